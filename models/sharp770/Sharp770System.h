#pragma once
// The 770's grand-total and Z-counter tables: received and shown, never sent.
#include "models/sharp770/EcrPrgSharp770.h"

namespace ecr {

// The register's four grand totals (13 digits in hundredths and a sign
// character each); the base of the current and consolidated tables, listed by no model.
class tEcrPrgSharp770GT : public tEcrPrgSharp770 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    // One row with the four totals 0.
    void InitTable(TTable& table) override;
};

// "Grand Totals, Current".
class tEcrPrgSharp770GTCurnt : public tEcrPrgSharp770GT {};

// "Grand Totals, Consolidated": each received data block also writes the four
// totals into the first four rows of the latest transaction poll of a group of
// registers that the table of all polls marks, and clears the mark.
class tEcrPrgSharp770GTCnsldt : public tEcrPrgSharp770GT {
public:
    static constexpr int kConsolidatedMark = -13;
    // Rows of the table of all polls looked at, from its last backwards.
    static constexpr int kRowsSearched = 9;

    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;

private:
    void WriteTotalsToReport(TDataSet& totals);
};

// "Z Counters": thirteen four-digit counters.
class tEcrPrgSharp770ZCounts : public tEcrPrgSharp770 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    // One row with every counter empty.
    void InitTable(TTable& table) override;
};

} // namespace ecr
