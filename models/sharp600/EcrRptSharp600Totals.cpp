// The daily, transaction and hourly reports of the 600.
#include "models/sharp600/EcrRptSharp600Totals.h"

#include "core/framework/TableScan.h"
#include "platform/db/Table.h"

#include <cstdio>
#include <memory>

namespace ecr {

using namespace ecr::layout;

// ---- Daily Net -----------------------------------------------------------------------------

TTableDef tEcrRptSharp600Daily::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt}, {"Date", pxAlpha, 10}, {"Amount", pxMoney}, {"Quantity", pxNumber}},
            {PrimaryIndex(2)}};
}

// The date (year, month, day: two digits each) is written as text by BufToRec.
const TRecordLayout* tEcrRptSharp600Daily::RecordLayout() const {
    static const TRecordLayout layout(
        "Daily Net", {Bcd(6, 10, "Amount").Signed().Scaled(2), Bcd(16, 6, "Quantity").Signed()});
    return &layout;
}

void tEcrRptSharp600Daily::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    // The record's start is kept, because the base call gets off by reference and can move it.
    const int rec = off;
    const long long year = BcdNumFromBuf(buf, rec, 2, false);
    const long long month = BcdNumFromBuf(buf, rec + 2, 2, false);
    const long long day = BcdNumFromBuf(buf, rec + 4, 2, false);
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    tEcrRptSharp600::BufToRec(ds, buf, index, off);
    char date[32];
    // Digits 24, 03 and 07 give "03/07/2024", which fills the ten characters of Date exactly. The
    // year counts from 2000.
    std::snprintf(date, sizeof date, "%02lld/%02lld/%04lld", month, day, 2000 + year);
    ds.FieldByName("Date").SetAsString(date);
}

// ---- Transactions --------------------------------------------------------------------------

TTableDef tEcrRptSharp600Trans::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Label", pxLongInt},
             {"Function", pxLongInt},
             {"Desc", pxAlpha, 24},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(2)}};
}

const TRecordLayout* tEcrRptSharp600Trans::RecordLayout() const {
    static const TRecordLayout layout(
        "Transactions",
        {Bin(0, 4, "Label"), Bcd(4, 10, "Amount").Signed().Scaled(2), Bcd(14, 8, "Quantity").Signed()});
    return &layout;
}

void tEcrRptSharp600Trans::AddGrandTotals(TDataSet& ds) {
    TTable* srv = srv_.Open(Owner());
    // The server table decides which grand totals are taken. Without the table, a row or the
    // field, the flag is false and the current totals are used.
    const TField* inlineField = srv && !srv->IsEmpty() ? srv->FindField("InLine System") : nullptr;
    const bool inlineSystem = inlineField && inlineField->AsBoolean();
    TRptPrgTable source(inlineSystem ? "tEcrPrgSharp600GTCnsldt" : "tEcrPrgSharp600GTCurnt");
    TTable* gt = source.Open(Owner());
    // If the chosen table has no row, the four total rows are still written, with their
    // descriptions but no amount.
    const bool hasRow = gt && !gt->IsEmpty();
    const std::string prefix = inlineSystem ? "Consolidated" : "Current";
    static const char* const kTotals[4][2] = {
        {"GT 1", " GT 1"}, {"GT 2", " GT 2"}, {"GT 3", " GT 3"}, {"Training GT", " Training GT"}};
    for (int n = 0; n < 4; ++n) {
        // The method expects a new row to be open already, so the first total goes into it and the
        // next three append their own. The Append after the loop gives the record being decoded a
        // fresh row. The four rows have Function 996 to 999 and Label 1 to 4.
        if (n > 0)
            ds.Append();
        ds.FieldByName("Poll Id").SetAsInteger(PollId);
        ds.FieldByName("Function").SetAsInteger(996 + n);
        ds.FieldByName("Label").SetAsInteger(n + 1);
        ds.FieldByName("Desc").SetAsString(prefix + kTotals[n][1]);
        if (hasRow)
            if (const TField* f = gt->FindField(kTotals[n][0]))
                ds.FieldByName("Amount").SetAsVariant(f->AsVariant());
        ds.Post();
    }
    ds.Append(); // the record's own row
}

void tEcrRptSharp600Trans::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    TTable* texts = functionText_.Open(Owner(), "Label");
    // This must come before the base call: AddGrandTotals posts the current row, and fields
    // decoded earlier would end up in the first total instead of in the record's own row. The test
    // lets it run for the first record when BlkCnt is 2.
    if (BlkCnt == 2 && index == 0)
        AddGrandTotals(ds);
    tEcrRptSharp600::BufToRec(ds, buf, index, off);
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Function").SetAsInteger(PollRecordNo(index));
    std::string desc = "Undefined";
    // Label is read back from ds, so the base call must have stored it first. A label without a
    // text keeps "Undefined".
    if (texts && texts->FindKey({TVariant(ds.FieldByName("Label").AsInteger())}))
        desc = texts->FieldByName("Text").AsString();
    ds.FieldByName("Desc").SetAsString(desc);
}

// ---- Hourly --------------------------------------------------------------------------------

void tEcrRptSharp600Hourly::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    tEcrRptSharp600::BufToRec(ds, buf, index, off);
    // The helper shared with the 750's report adds the poll and the hour to the row once the
    // record is decoded.
    tEcrRptSharp750Hourly::SetPollAndHour(*this, ds);
}

// ---- Hourly Group --------------------------------------------------------------------------

TTableDef tEcrRptSharp600HourlyGrp::TableDefinition() const {
    // The shape comes from the 750's report, so a change there reaches this table too.
    return tEcrRptSharp750HourlyGrp::HourlyGroupTable(3);
}

const TRecordLayout* tEcrRptSharp600HourlyGrp::RecordLayout() const {
    static const TRecordLayout layout("Hourly Group",
                                      {Bcd(0, 2, "Hourly Label"), Bcd(2, 10, "Amount").Signed().Scaled(2),
                                       Bcd(12, 8, "Quantity").Signed()});
    return &layout;
}

void tEcrRptSharp600HourlyGrp::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    TTable* groups = hourlyGrp_.Open(Owner());
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    tEcrRptSharp600::BufToRec(ds, buf, index, off);
    // The header block before the records carries the group number as its first block.
    ds.FieldByName("Group Number").SetAsInteger(FirstBlock);
    // Without the group table or a group of that number the name stays empty.
    std::string name;
    // The table pointer may be null, hence the test before the search. The key is the same
    // FirstBlock value that was stored as Group Number, so number and name belong together.
    if (groups && groups->FindKey({TVariant(static_cast<int>(FirstBlock))}))
        name = groups->FieldByName("Text").AsString();
    ds.FieldByName("Group Name").SetAsString(name);
}

} // namespace ecr
