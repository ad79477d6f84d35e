#pragma once
// The 450's tax tables (rate or break tables, and the doughnut tax quantity)
// and the stack report record, which travels undecoded.
#include "models/sharp450/EcrPrgSharp450.h"

namespace ecr {

// A tax table: inhibited, a rate, or breaks. The table keeps absolute break
// amounts ("Pitch 1" to "Pitch 73"), the register increments in cents: 73 of
// two digits (type 2, FF ends the list) or 36 of four (type 3, FFFF).
class tEcrPrgSharp450TaxTable : public tEcrPrgSharp450 {
public:
    TTableDef TableDefinition() const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
};

class tEcrPrgSharp450TaxQuantity : public tEcrPrgSharp450 {
public:
    const TRecordLayout* RecordLayout() const override;
    TTableDef TableDefinition() const override;
};

// The stack report list as the register holds it: 142 characters in "Data".
// An empty "Data" is the empty list (the end mark FF, then "F").
class tEcrPrgSharp450StackReport : public tEcrPrgSharp450 {
public:
    TTableDef TableDefinition() const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
};

} // namespace ecr
