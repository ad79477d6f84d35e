#pragma once
// The Sharp 410 tables of departments, cashiers, PLUs, system (SRV)
// parameters, preset options, grand totals and Z counters, and their 420
// twins. Each 420 class adds nothing but its name, so it keeps a table file
// of its own; the identity of every class comes from its catalogue row.
#include "models/sharp410/EcrPrgSharp410.h"

namespace ecr {

class TTable;

// ---- items -------------------------------------------------------------------

// The department file: one record of 90 characters a department. A received
// row is stamped as added and modified one minute before the receive.
class tEcrPrgSharp410Dept : public tEcrPrgSharp410 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
};
class tEcrPrgSharp420Dept : public tEcrPrgSharp410Dept {};

// The cashier file: number, secret code, drawer and an 8-character name.
class tEcrPrgSharp410Cashier : public tEcrPrgSharp410 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    // The cashier's secret code number is never shown.
    std::vector<std::string> SecretFields() const override { return {"Code"}; }
};
class tEcrPrgSharp420Cashier : public tEcrPrgSharp410Cashier {};

// The PLU file. Its record size follows the field widths (146 characters with
// its own); the stock quantity travels in thousandths when the model's SRV
// parameter "Fractional Quantity" is on (or has no value), else whole. A
// received row is stamped like a department.
class tEcrPrgSharp410PLU : public tEcrPrgSharp410 {
public:
    TTableDef TableDefinition() const override;
    // The layout with the option on; the record codecs pick the layout of the
    // option as it stands.
    const TRecordLayout* RecordLayout() const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;

    // The option as it stands now: on when true or without a value. A model
    // without an SRV parameter table of its kind raises the field-not-found error.
    bool FractionalQuantity();
    // The SRV parameter class this table reads: the 410's under a tEcrSharp410, else the 420's.
    std::string SrvParameterClass() const;

private:
    const TRecordLayout& LayoutFor(bool fractional) const;
};
class tEcrPrgSharp420PLU : public tEcrPrgSharp410PLU {};

// ---- system -----------------------------------------------------------------

// The system options: one record of 64 bytes, mostly single (often inverted)
// bits; multiple-choice options are stored with an offset (value + base when
// the value is 1 or more, else 0), and three tax-method columns share one code.
class tEcrPrgSharp410SRVParameter : public tEcrPrgSharp410 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    // The layout's fields, the values the multiple-choice options' bits carry
    // (-base to the largest that fits with its base) and the methods the
    // tax-method code holds.
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    // Refuses a row with a field outside its limits, naming each.
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;

    // value + base into the bit field, but 0 (and a value below -base) as 0.
    void OffsetBitsToBuf(tEcrBuf& buf, int off, int firstBit, int bitCount, int base, std::int64_t value);
    // The stored s: 0 gives 0, else s - base, so that a stored value below the
    // base reads as a negative value and goes back as it came.
    int OffsetBitsFromBuf(const tEcrBuf& buf, int off, int firstBit, int bitCount, int base);
};
class tEcrPrgSharp420SRVParameter : public tEcrPrgSharp410SRVParameter {};

// The code of the three tax-method columns (Tax 4, Tax 3, Tax 1 2); -1 when
// the combination has no code.
int Sharp410TaxMethodCode(int tax4, int tax3, int tax12);

// The machine-wide preset options: one record of 64 characters.
class tEcrPrgSharp410Preset : public tEcrPrgSharp410 {
public:
    std::vector<std::string> SecretFields() const override {
        return {"PGM1 Secret Code", "Area 1 Secret Code", "Area 2 Secret Code"};
    }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    // "Power Saving Mode", bit 7 at 60.
    const TRecordLayout* HandCodedFields() const override;
    // The layout, then "Power Saving Mode"; names every field that does not fit.
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
};
class tEcrPrgSharp420Preset : public tEcrPrgSharp410Preset {};

// The register's running grand totals (received only; a send writes nothing).
class tEcrPrgSharp410CurrentGT : public tEcrPrgSharp410 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
};
class tEcrPrgSharp420CurrentGT : public tEcrPrgSharp410CurrentGT {};

// The register's Z counters per report group (received only).
class tEcrPrgSharp410CurrentZCount : public tEcrPrgSharp410 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
};
class tEcrPrgSharp420CurrentZCount : public tEcrPrgSharp410CurrentZCount {};

} // namespace ecr
