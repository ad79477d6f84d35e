#pragma once
#include "core/framework/TableScan.h"
#include "core/framework/sharp/EcrRptSharp.h"

#include <string>

namespace ecr {

class tEcr;
class tEcrPrg;
class TTable;

// A programming table of the owning model that a report reads: found by class
// name on first need (a failing lookup counts as none) and kept with its own
// table for the report's life; the program belongs to the model.
class TSharp450PrgRef {
public:
    explicit TSharp450PrgRef(const char* className) : className_(className) {}

    // The program's table, opened (OpenPrgTable: on its first row) while the
    // program has not been found or its table is closed; null without the program.
    TTable* Table(const tEcr* model);
    tEcrPrg* Prg() const { return prg_; }

private:
    const char* className_;
    tEcrPrg* prg_ = nullptr;
};

// The base of every Sharp 450 report: 13 characters of a data block are not
// records, a block holds at most 1000 div the record size, and the poll's row
// of all polls carries the Z counter of a reset from the model's current Z
// counters and the register text "Stand Alone Register".
class tEcrRptSharp450 : public tEcrRptSharp {
public:
    static constexpr int kBlockOverhead = 13;

    int RecsInThisBlock(int bytes, int recSize, int maxRecs) override;
    std::string GetOptFrmClass() const override { return "TfmEcrRptOptSharp450"; }
    int GetMaxRecsInBlk() const override;
    TAllPollsRowValues AllPollsValues() override;

    // The field of "Current Z Counters" this report counts in; empty for none.
    std::string ZCounterField() const;
    // A reset's counter: the model's count plus 1; 0 for a read, for a report
    // without a counter or without the table.
    int ZCounter() const;
    // The running number within the poll of record `index` of the current data
    // block: (BlkCnt - 2) * GetMaxRecsInBlk() + index + 1.
    int PollRecordNo(int index) const;
};

// ---- The reports -------------------------------------------------------------------------------

// "Daily": one row a day of the daily net file.
class tEcrRptSharp450Daily : public tEcrRptSharp450 {
public:
    std::string GetRptName() const override { return "Daily"; }
    uint8_t RptCode() const override { return 113; }
    std::string GetRjeCode() const override { return "70"; }
    std::string GetCode3() const override { return "2100"; }
    std::string TableName() const override { return "tEcrRptSharp450Dly"; }
    std::string GetOptFrmClass() const override { return "TfmEcrRptOptSharp450NoArea1"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp450Daily"; }
    int GetPrgRecSize() const override { return 22; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

protected:
    void SetSQLGroupList() override;
    void SetSQLFieldsList() override;
    void SetSQLSumFieldsList() override;
};

// "Transaction": four rows of the current grand totals, then one row a
// totaliser, named from the register's transaction texts or the code table.
class tEcrRptSharp450Transaction : public tEcrRptSharp450 {
public:
    std::string GetRptName() const override { return "Transaction"; }
    uint8_t RptCode() const override { return 33; }
    std::string GetRjeCode() const override { return "30"; }
    std::string TableName() const override { return "tEcrRptSharp450Tran"; }
    std::string GetOptFrmClass() const override { return "TfmEcrRptOptSharp450NoZ"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp450Transaction"; }
    int GetPrgRecSize() const override { return 20; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

private:
    void AddGrandTotals(TDataSet& ds);
    TSharp450PrgRef texts_{"tEcrPrgSharp450TransactionText"};
    TSharp450PrgRef grandTotals_{"tEcrPrgSharp450CurrentGT"};
};

// "Hourly": one row a half hour, described in the 24-hour or the 12-hour form
// as the preset options choose.
class tEcrRptSharp450Hourly : public tEcrRptSharp450 {
public:
    std::string GetRptName() const override { return "Hourly"; }
    uint8_t RptCode() const override { return 97; }
    std::string GetRjeCode() const override { return "60"; }
    std::string GetOptFrmClass() const override { return "TfmEcrRptOptSharp450NoArea2"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp450Hourly"; }
    int GetPrgRecSize() const override { return 18; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    // The text of half hour h (1..48): "13:00 - 13:30", or "1:00 - 1:30 PM" in the 12-hour form.
    static std::string HalfHourText(int h, bool twelveHour);

private:
    TSharp450PrgRef preset_{"tEcrPrgSharp450Preset"};
};

// The table of the Department/Trans Z Out polls, shared with the 410 and 420:
// one column "Poll Id" with the primary index on it.
inline constexpr const char* kSharp450DptZTableName = "tEcrRptSharp450DptZ";
TTableDef Sharp450DptZTableDefinition();

// "Department/Trans Z Out": a reset-only poll that stores no data, only the
// poll (its row here and its row of all polls); the remote job then resets the
// register's department and transaction totals.
class tEcrRptSharp450DepartmentTransZ : public tEcrRptSharp450 {
public:
    std::string GetRptName() const override { return "Department/Trans Z Out"; }
    uint8_t RptCode() const override { return 1; }
    std::string GetRjeCode() const override { return "00"; }
    std::string TableName() const override { return kSharp450DptZTableName; }
    std::string GetOptFrmClass() const override { return "TfmEcrRptOptSharp450NoX"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp450Department"; }
    int GetPrgRecSize() const override { return 1; }
    int GetMaxRecsInBlk() const override { return 1000; }
    TTableDef TableDefinition() const override { return Sharp450DptZTableDefinition(); }
    void BufToRec(TDataSet&, const tEcrBuf&, int, int&) override {}
    // Header blocks as the base; the records of other blocks are not decoded.
    void RptBufToTbl(TTable& table, const tEcrBuf& buf) override;
};

} // namespace ecr
