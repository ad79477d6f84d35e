#pragma once
#include "models/sharp600/Sharp600TablesCatalogue.h"

namespace ecr {

// "Auto Key": an auto number and 50 cells; a cell of 0 travels as FFFF.
class tEcrPrgSharp600AutoKey : public tEcrPrgSharp600Listed {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
};

// "Capture Job Preset": four entries of data kind, print flag, maximum,
// minimum and text.
class tEcrPrgSharp600CaptureJob : public tEcrPrgSharp600Listed {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// "Capture Key Preset".
class tEcrPrgSharp600CaptureKey : public tEcrPrgSharp600Listed {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// "Customer Preset": code, guest counts, two dates (kept as m/d/yyyy text,
// sent as yymmdd), name and address.
class tEcrPrgSharp600Customer : public tEcrPrgSharp600Listed {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    // The dates hold a date text mm/dd/yyyy at most; the rest as the record.
    TFieldLimits FieldLimits(const std::string& fieldName) const override;

    // The six digits yymmdd of a date text m/d/yyyy; "000000" for an empty
    // text; EConvertError for one that is not a date of that form.
    static std::string DateDigits(const std::string& text);
    // The date text of six digits yymmdd: month/day/(2000 + year).
    static std::string DateText(const std::string& digits);
    // "Customer Sales" goes before every "Customer Preset" send.
    std::string SentBefore() const override {
        return PrgName() == "Customer Preset" ? "tEcrPrgSharp600CustomerSls" : std::string();
    }
};

// "Customer Sales": sent before every "Customer Preset" send, two records a
// customer (its code, then its code with "2" at 47), starting again with the
// first kind at every block.
class tEcrPrgSharp600CustomerSls : public tEcrPrgSharp600Customer {
public:
    std::string TableName() const override { return "tEcrPrgSharp600Customer"; }
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;

private:
    bool secondKind_ = false;
};

// "Customer Preset Maint D/L": the customer table without the sales transfer before it.
class tEcrPrgSharp600CustomerMaintDL : public tEcrPrgSharp600Customer {
public:
    std::string TableName() const override { return "tEcrPrgSharp600Customer"; }
};

// "Combo Meal Table": nine PLUs with two prices each; the header carries all 80 widths.
class tEcrPrgSharp600ComboMealTbl : public tEcrPrgSharp600Listed {
public:
    bool HasExtraFieldWidth() const override { return true; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// "Condiment Table": fifteen PLUs chained by a next-table number.
class tEcrPrgSharp600CondTbl : public tEcrPrgSharp600Listed {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// "Direct Key": a key position and five level slots whose form follows "Key Type"
// (0 unused, 1 department, 2 PLU, 3 combo PLU).
class tEcrPrgSharp600DirectKey : public tEcrPrgSharp600Listed {
public:
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    // Its codes hold what the key's kind writes: limits by the row's kind, the
    // widest of the kinds where the row is not known.
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    TFieldLimits RowFieldLimits(const std::string& fieldName, const TDataSet& row) const override;
};

} // namespace ecr
