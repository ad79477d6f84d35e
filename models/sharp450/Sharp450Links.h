#pragma once
// The 450's Link PLU, UPC/EAN Link, Mix And Match and Non PLU Format tables.
#include "models/sharp450/EcrPrgSharp450.h"

namespace ecr {

// A PLU and the five PLUs it rings up with it.
class tEcrPrgSharp450LinkPLU : public tEcrPrgSharp450 {
public:
    const TRecordLayout* RecordLayout() const override;
    TTableDef TableDefinition() const override;
};

// A UPC/EAN code (with its type) and five linked PLUs; a type other than 0..3
// sends the code as it is. The code holds the digits of its type's format.
class tEcrPrgSharp450UPCEANLink : public tEcrPrgSharp450 {
public:
    const TRecordLayout* RecordLayout() const override;
    TTableDef TableDefinition() const override;
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    TFieldLimits RowFieldLimits(const std::string& fieldName, const TDataSet& row) const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
};

// What "UPC Code" holds under a "Type": the digits of the type's format; for
// any other type the widest of them.
TFieldLimits Sharp450UpcLinkCodeLimits(int type);

// "Adjust Amount" holds the register's value times 100 (sent divided by 100,
// to the nearest whole number, halves to even).
class tEcrPrgSharp450MixMatch : public tEcrPrgSharp450 {
public:
    const TRecordLayout* RecordLayout() const override;
    TTableDef TableDefinition() const override;
    // "Adjust Amount": the register's six digits, times 100.
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
};

// How the register reads EAN codes with an embedded price or quantity; records
// are numbered within their block.
class tEcrPrgSharp450NonPLU : public tEcrPrgSharp450 {
public:
    const TRecordLayout* RecordLayout() const override;
    // The system sign as BufFromRec writes it (two decimal digits), for its limits.
    const TRecordLayout* HandCodedFields() const override;
    TTableDef TableDefinition() const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
};

} // namespace ecr
