#pragma once
#include "core/framework/TableScan.h"
#include "core/framework/sharp/EcrRptSharp.h"
#include "core/framework/sharp/SharpRptSpec.h"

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
inline constexpr TSharpRptSpec kEcrRptSharp450Spec(kBase, kBaseCode, kBase, kBase, kBase,
                                                   "TfmEcrRptOptSharp450");
class tEcrRptSharp450 : public TSharpRpt<tEcrRptSharp, kEcrRptSharp450Spec> {
public:
    static constexpr int kBlockOverhead = 13;

    int RecsInThisBlock(int bytes, int recSize, int maxRecs) override;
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
inline constexpr TSharpSqlLists kEcrRptSharp450DailySql{"Day;Date", "Day;Date;Amount;Quantity",
                                                        "Amount;Quantity"};
inline constexpr TSharpRptSpec kEcrRptSharp450DailySpec("Daily", 113, "70", "2100", "tEcrRptSharp450Dly",
                                                        "TfmEcrRptOptSharp450NoArea1",
                                                        "TQrEcrRptSharp450Daily", 22,
                                                        &kEcrRptSharp450DailySql);
class tEcrRptSharp450Daily : public TSharpRpt<tEcrRptSharp450, kEcrRptSharp450DailySpec> {
public:
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// The table of the Transaction reports of the 450 and the 410: "Poll Id", "Label",
// "Descriptor", "Amount" and "Quantity", the primary index on the first two.
TTableDef Sharp450TransactionTableDefinition();
// Appends the four grand-total rows opening a Transaction poll, labels 1 to 4,
// their amounts from the fields "GT 1" to "GT 3" and "Train GT" of the current
// row of `gt` (none without it); each row is posted and another appended.
void Sharp450AppendGrandTotals(TDataSet& ds, int pollId, const TTable* gt);

// "Transaction": four rows of the current grand totals, then one row a
// totaliser, named from the register's transaction texts or the code table.
inline constexpr TSharpRptSpec kEcrRptSharp450TransactionSpec("Transaction", 33, "30", kBase,
                                                              "tEcrRptSharp450Tran",
                                                              "TfmEcrRptOptSharp450NoZ",
                                                              "TQrEcrRptSharp450Transaction", 20);
class tEcrRptSharp450Transaction : public TSharpRpt<tEcrRptSharp450, kEcrRptSharp450TransactionSpec> {
public:
    TTableDef TableDefinition() const override { return Sharp450TransactionTableDefinition(); }
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

private:
    void AddGrandTotals(TDataSet& ds);
    TSharp450PrgRef texts_{"tEcrPrgSharp450TransactionText"};
    TSharp450PrgRef grandTotals_{"tEcrPrgSharp450CurrentGT"};
};

// "Hourly": one row a half hour, described in the 24-hour or the 12-hour form
// as the preset options choose.
inline constexpr TSharpRptSpec kEcrRptSharp450HourlySpec("Hourly", 97, "60", kBase, kBase,
                                                         "TfmEcrRptOptSharp450NoArea2",
                                                         "TQrEcrRptSharp450Hourly", 18);
class tEcrRptSharp450Hourly : public TSharpRpt<tEcrRptSharp450, kEcrRptSharp450HourlySpec> {
public:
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
inline constexpr TSharpRptSpec kEcrRptSharp450DepartmentTransZSpec("Department/Trans Z Out", 1, "00", kBase,
                                                                   kSharp450DptZTableName,
                                                                   "TfmEcrRptOptSharp450NoX",
                                                                   "TQrEcrRptSharp450Department", 1);
class tEcrRptSharp450DepartmentTransZ
    : public TSharpRpt<tEcrRptSharp450, kEcrRptSharp450DepartmentTransZSpec> {
public:
    int GetMaxRecsInBlk() const override { return 1000; }
    TTableDef TableDefinition() const override { return Sharp450DptZTableDefinition(); }
    void BufToRec(TDataSet&, const tEcrBuf&, int, int&) override {}
    // Header blocks as the base; the records of other blocks are not decoded.
    void RptBufToTbl(TTable& table, const tEcrBuf& buf) override;
};

} // namespace ecr
