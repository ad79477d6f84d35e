#pragma once
// The 450's option records: the "SRV Parameters" (system options, 120
// characters) and the "Preset Options" (58 characters), one row each.
#include "models/sharp450/EcrPrgSharp450.h"

namespace ecr {

// Bits and bit groups of the system options. Four groups are stored with an
// offset (an index of 1 or more as index + k, 0 as 0) and the three tax
// methods share one 4-bit code in the byte at 18.
class tEcrPrgSharp450SRVParameter : public tEcrPrgSharp450 {
public:
    const TRecordLayout* RecordLayout() const override;
    // The layout's fields, the indexes the offset groups' bits carry and the
    // methods the tax-method code holds.
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    TTableDef TableDefinition() const override;
    // Refuses a row with a field outside its limits, naming each.
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
};

// The tax-method code of "Tax 4 Method", "Tax 3 Method" and "Tax 1 2 Method"
// (SharpTaxMethodCode); -1 when the methods have no code, as for a tax 3
// method below 0.
int Sharp450TaxMethodCode(int tax4, int tax3, int tax12);
// The methods a code reads back as (SharpTaxMethodsOf); tax3 -1 (not set) for codes 10 to 15.
void Sharp450TaxMethods(int code, int& tax4, int& tax3, int& tax12);

class tEcrPrgSharp450Preset : public tEcrPrgSharp450 {
public:
    std::vector<std::string> SecretFields() const override {
        return {"PGM1 Secret Code", "Area 1 Secret Code", "Area 2 Secret Code"};
    }
    const TRecordLayout* RecordLayout() const override;
    TTableDef TableDefinition() const override;
};

} // namespace ecr
