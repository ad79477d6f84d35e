#pragma once
// The 450's tax tables (rate or break tables, and the doughnut tax quantity)
// and the stack report record, which travels undecoded.
#include "models/sharp450/EcrPrgSharp450.h"

#include <string>
#include <vector>

namespace ecr {

// A tax table: inhibited, a rate, or breaks. The table keeps absolute break
// amounts ("Pitch 1" to "Pitch 73"), the register increments in cents: 73 of
// two digits (type 2, FF ends the list) or 36 of four (type 3, FFFF).
class tEcrPrgSharp450TaxTable : public tEcrPrgSharp450 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* HandCodedFields() const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    // A pitch holds a step the row's type writes above the pitch before it
    // (the lower limit for the first), or 0, which ends the list.
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    TFieldLimits RowFieldLimits(const std::string& fieldName, const TDataSet& row) const override;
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

// A report of the stack report list: its name, code and the digits of its range (0 none).
struct TSharp450StackReportKind {
    const char* name;
    int code;
    int rangeDigits;
};
const std::vector<TSharp450StackReportKind>& Sharp450StackReports();
// The report of a name (null for none) and the name of a code ("" for none).
const TSharp450StackReportKind* Sharp450StackReportByName(const std::string& name);
std::string Sharp450StackReportName(int code);

// One entry of the list: a whole report (1 byte) or a report over a range (digits + 2 bytes).
struct TSharp450StackEntry {
    int code = 0;
    int digits = 0; // 0: the whole report
    long long first = 0, last = 0;
    int Bytes() const { return digits == 0 ? 1 : digits + 2; }
};
// The 70 bytes the register holds for the list.
inline constexpr int kSharp450StackBudget = 70;
// The entries of a 142-character record, up to its end mark FF (an empty record: none).
std::vector<TSharp450StackEntry> Sharp450ReadStack(const std::string& data);
// The 142 characters of the entries: each entry, the end mark FF, then "F".
std::string Sharp450WriteStack(const std::vector<TSharp450StackEntry>& entries);

} // namespace ecr
