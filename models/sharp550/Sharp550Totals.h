#pragma once
// The 550's grand-total and Z-counter tables: one-row RAM programs, received
// and shown, never sent.
#include "models/sharp550/EcrPrgSharp550.h"

namespace ecr {

// "Current GT": three grand totals and the training total, 13 digits in
// hundredths and a sign character each.
class tEcrPrgSharp550CurrentGT : public tEcrPrgSharp550 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// "Consolidation GT": a received block also completes the grand-total rows of
// the newest consolidated Transaction Totalizer poll still marked in the table
// of all polls, and clears the mark.
class tEcrPrgSharp550ConsolidationGT : public tEcrPrgSharp550CurrentGT {
public:
    // The "Misc Info 2" mark of a poll waiting for the consolidated totals.
    static constexpr int kWaitingMark = -13;
    // Rows of the table of all polls looked at, from its last backwards.
    static constexpr int kRowsSearched = 9;

    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;

private:
    void CompleteConsolidatedPoll(TDataSet& totals);
};

// "Current Z Counter": eight four-digit counters.
class tEcrPrgSharp550CurrentZ : public tEcrPrgSharp550 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

} // namespace ecr
