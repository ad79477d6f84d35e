#pragma once
#include "models/sharp600/Sharp600TablesCatalogue.h"

#include <memory>
#include <string>

namespace ecr {

// The register's grand totals, one RAM record of five totals (13 digits in
// hundredths and a sign character each); the base of the current and
// consolidated tables, listed by no model.
class tEcrPrgSharp600GT : public tEcrPrgSharp600Listed {
public:
    static const std::vector<std::string>& TotalFields(); // "GT 1" .. "Balance GT"
    TTableDef TableDefinition() const override;
    // Only the sign character "D" makes a total negative.
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    // Each total times 1000 as 14 digits of its magnitude (never sent).
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
};

// "Grand Totals, Current".
class tEcrPrgSharp600GTCurnt : public tEcrPrgSharp600GT {};

// "Grand Totals, Consolidated": a received block also writes GT 1, GT 2, GT 3
// and the training total into the first four rows of the newest transactions
// poll of an inline system that the table of all polls marks (-13 in "Misc
// Info 2", among its last nine rows), and clears the mark.
class tEcrPrgSharp600GTCnsldt : public tEcrPrgSharp600GT {
public:
    static constexpr int kConsolidatedMark = -13;
    static constexpr int kRowsSearched = 9;
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;
    // The blank row of a new table carries no totals: it fills no report.
    void InitTable(TTable& table) override;

private:
    void WriteTotalsToReport(TDataSet& totals);
    bool initialising_ = false;
};

// "Inline Preset": the registers of the inline network. The register file is
// three data blocks whose 990 characters after the block head join into one
// image of 2,970 characters, decoded as one row when the third arrives.
class tEcrPrgSharp600InlinePreset : public tEcrPrgSharp600Listed {
public:
    static constexpr int kRegisters = 254;
    static constexpr int kListFields = 26;
    static constexpr int kBlockChars = 990;
    TTableDef TableDefinition() const override;
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    void BufFromRec(tEcrBuf&, TDataSet&, int, int&) override {}
    // One row with the numbers 0.
    void InitTable(TTable& table) override;

    // The register number of entry k (1 to 254) of the row: six characters,
    // "000000" when the entry is empty.
    static std::string RegisterEntry(TDataSet& row, int k);

private:
    std::unique_ptr<tEcrBuf> image_;
};

} // namespace ecr
