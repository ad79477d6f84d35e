#pragma once
// The 770's system presets and its smaller tables: combo meals, direct keys,
// ingredients, key sizes and link PLUs.
#include "models/sharp770/EcrPrgSharp770.h"

namespace ecr {

// RAM file 209: one record of on/off options (many stored inverted) and the
// till timer and screen saver settings.
class tEcrPrgSharp770Preset : public tEcrPrgSharp770 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// File 172: combo meals of up to nine PLUs with their prices.
class tEcrPrgSharp770ComboMealTbl : public tEcrPrgSharp770 {
public:
    bool HasExtraFieldWidth() const override { return true; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// File 179: a key position, its key type and ten level values. The slots hold
// a type byte (FF empty, FE department, FC combo PLU) and four digits, or six
// digits for a PLU key; "Number" is a running number made on receipt.
class tEcrPrgSharp770DirectKey : public tEcrPrgSharp770 {
public:
    static constexpr int kLevels = 10;

    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    // Its codes hold what the key's kind writes: limits by the row's kind, the
    // widest of the kinds where the row is not known.
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    TFieldLimits RowFieldLimits(const std::string& fieldName, const TDataSet& row) const override;
};

// File 23: ingredients with their cost, and their stock where the register
// keeps it (width slot 6 is 8). The record is 26 characters, 34 with stock;
// a receive whose widths 0 to 30 add up to 50 reads records of 50.
class tEcrPrgSharp770Ingrdnt : public tEcrPrgSharp770 {
public:
    int GetPrgRecSize() const override;
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    // The stock where the file has it: its limits also before the allocation is known.
    const TRecordLayout* HandCodedFields() const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;

    bool HasStock() const { return FieldWidth[6] == 8; }

private:
    bool receiving_ = false;
};

// RAM file 204: the key size flag and the window size.
class tEcrPrgSharp770KeySizeTable : public tEcrPrgSharp770 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// File 18: link tables of up to five PLUs.
class tEcrPrgSharp770LnkPLUTbl : public tEcrPrgSharp770 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

} // namespace ecr
