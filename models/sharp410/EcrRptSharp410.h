#pragma once
#include "core/framework/TableScan.h"
#include "core/framework/sharp/EcrRptSharp.h"
#include "models/sharp410/Sharp410Catalogue.h"

#include <string>

namespace ecr {

class tEcrPrg;
class tEcrRptSharp410;
class TTable;

// A programming table of the report's own model that a report reads, named by
// its suffix ("SRVParameter"): the 410 class for a tEcrRptSharp410... report,
// the 420 class for a tEcrRptSharp420... one. Looked up by exact class name
// while not found (a failing lookup counts as none); the program and its table
// belong to the model.
class TSharp410PrgRef {
public:
    explicit TSharp410PrgRef(const char* suffix) : suffix_(suffix) {}

    // The program's table, opened when it is not (OpenPrgTable: on its first
    // row); null without the program or when the table cannot be opened.
    TTable* Table(const tEcrRptSharp410& rpt);
    tEcrPrg* Prg() const { return prg_; }

private:
    const char* suffix_;
    tEcrPrg* prg_ = nullptr;
};

// The base of every Sharp 410 and 420 report: 13 characters of a data block are
// not records, a block holds at most 1000 div the record size, and the poll's
// row of all polls carries the Z counter of a reset from the model's current Z
// counters and the register text "Stand Alone Register". The report's
// constants come from its row of Sharp410Reports().
class tEcrRptSharp410 : public tEcrRptSharp {
public:
    static constexpr int kBlockOverhead = 13;

    uint8_t RptCode() const override;
    std::string GetRptName() const override;
    std::string GetOptFrmClass() const override;
    std::string GetQrClass() const override;
    std::string TableName() const override;
    std::string GetRjeCode() const override;
    std::string GetCode3() const override;
    int GetPrgRecSize() const override;

    int RecsInThisBlock(int bytes, int recSize, int maxRecs) override;
    int GetMaxRecsInBlk() const override;
    TAllPollsRowValues AllPollsValues() override;

    const TSharp410RptSpec* Spec() const;
    // The class of the model's table with that suffix: "tEcrPrgSharp410" (or
    // "tEcrPrgSharp420" for a 420 report) and the suffix.
    std::string PrgClass(const std::string& suffix) const;
    // The field of "Current Z Counters" this report counts in; empty for none.
    std::string ZCounterField() const;
    // A reset's counter: the model's count plus 1; 0 for a read, for a report
    // without a counter or without the table.
    int ZCounter() const;
    // The running number within the reading of record `index` of the current
    // data block, from 1.
    int RecordOrdinal(int index) const;
    // Whether the SRV parameters' first row has "Fractional Quantity" set;
    // false without the table or its row.
    bool FractionalQuantity(TSharp410PrgRef& srv) const;
};

// The 420 report base: the same answers as the 410's. No report class derives
// from it (every 420 report derives from its 410 twin); it is kept for streams.
class tEcrRptSharp420 : public tEcrRptSharp {
public:
    int RecsInThisBlock(int bytes, int recSize, int maxRecs) override;
    std::string GetOptFrmClass() const override { return "TfmEcrRptOptSharp410"; }
    int GetMaxRecsInBlk() const override;
    TAllPollsRowValues AllPollsValues() override;
};

} // namespace ecr
