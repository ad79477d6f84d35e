#pragma once
#include "models/sharp750/EcrPrgSharp750.h"

namespace ecr {

// The register's three grand totals (13 digits in hundredths and a sign
// character each); the base of the current and consolidated tables, created by
// no model.
class tEcrPrgSharp750GT : public tEcrPrgSharp750 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    // Only the sign character "D" makes a total negative.
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    // One record with the three totals 0.
    void InitTable(TTable& table) override;
};

// "Grand Totals, Current".
class tEcrPrgSharp750GTCurnt : public tEcrPrgSharp750GT {};

// "Grand Totals, Consolidated": each received data block also writes the
// totals into the grand-total rows of the latest consolidated transaction poll
// that the table of all polls marks, clearing the mark.
class tEcrPrgSharp750GTCnsldt : public tEcrPrgSharp750GT {
public:
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;
    // The marker of "Misc Info 2" that a consolidated transaction poll carries.
    static constexpr int kConsolidatedMark = -13;
    // Rows of the table of all polls looked at, from its last backwards.
    static constexpr int kRowsSearched = 9;

private:
    void WriteTotalsToReport(TDataSet& totals);
};

// The consolidated grand totals written into the latest consolidated poll of
// the financial report rptClass that the table of all polls marks (the mark is
// cleared first): after rowsSkipped rows of the poll, one row a total field, in
// order. Nothing without a table of all polls, a marked poll or the report.
void WriteConsolidatedTotals(TDataSet& totals, const std::string& rptClass, int rowsSkipped,
                             const std::vector<std::string>& totalFields);

// "Z Counters": twelve four-digit counters.
class tEcrPrgSharp750ZCounts : public tEcrPrgSharp750 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    // One record with every counter empty.
    void InitTable(TTable& table) override;
};

} // namespace ecr
