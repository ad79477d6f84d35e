// The daily and transaction reports of the 750.
#include "models/sharp750/EcrRptSharp750.h"

#include "core/framework/Ecr.h"
#include "core/framework/TableScan.h"
#include "platform/db/Table.h"

namespace ecr {

using namespace ecr::layout;

// ---- Daily Net -----------------------------------------------------------------------------

std::string tEcrRptSharp750Daily::GetCode3() const {
    return StandAlone() ? "010000000000" : "001000000000";
}

TTableDef tEcrRptSharp750Daily::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt}, {"Date", pxAlpha, 10}, {"Amount", pxMoney}, {"Quantity", pxNumber}},
            {PrimaryIndex(2)}};
}

// The date (year, month, day: two digits each) is written as text by BufToRec.
const TRecordLayout* tEcrRptSharp750Daily::RecordLayout() const {
    // The amount starts at 6 because the date's six digits come first.
    static const TRecordLayout layout(
        "Daily Net", {Bcd(6, 10, "Amount").Signed().Scaled(2), Bcd(16, 6, "Quantity").Signed()});
    return &layout;
}

void tEcrRptSharp750Daily::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    // The start is kept because off is the caller's running position, which the base call moves on
    // to the next record.
    const int rec = off;
    const int64_t year = BcdNumFromBuf(buf, rec, 2, false);
    const int64_t month = BcdNumFromBuf(buf, rec + 2, 2, false);
    const int64_t day = BcdNumFromBuf(buf, rec + 4, 2, false);
    tEcrRptSharp750::BufToRec(ds, buf, index, off);
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    // Digits 24, 03, 07 become "3/7/2024", without leading zeros. Nothing checks the calendar, so
    // a month of 0 is written as it is. The longest form, "12/31/2024", just fills the ten
    // characters of the field.
    ds.FieldByName("Date").SetAsString(std::to_string(month) + "/" + std::to_string(day) + "/" +
                                       std::to_string(year + 2000));
}

// ---- Transactions --------------------------------------------------------------------------

TTableDef TSharp750TransRecords::TableDefinition() {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Label", pxLongInt},
             {"Function", pxLongInt},
             {"Desc", pxAlpha, 30},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(2)}};
}

const TRecordLayout* TSharp750TransRecords::RecordLayout() {
    static const TRecordLayout layout(
        "Transactions",
        {Bin(0, 4, "Label"), Bcd(4, 10, "Amount").Signed().Scaled(2), Bcd(14, 6, "Quantity").Signed()});
    return &layout;
}

// Expects ds to stand on a new, unposted row. The first total uses that row, the next two append
// their own, and a last append gives the caller a fresh one. Both early returns come before
// anything is written, so the caller's row is then still unused.
void TSharp750TransRecords::AddGrandTotals(tEcrRptSharp750& rpt, TDataSet& ds) {
    TTable* srv = srv_.Open(rpt.Owner());
    if (!srv)
        return;
    // An empty options table or a missing field counts as not inline, which selects the current
    // totals.
    const TField* inlineField = srv->IsEmpty() ? nullptr : srv->FindField("InLine System");
    const bool inlineSystem = inlineField && inlineField->AsBoolean();
    TRptPrgTable source(inlineSystem ? "tEcrPrgSharp750GTCnsldt" : "tEcrPrgSharp750GTCurnt");
    TTable* gt = source.Open(rpt.Owner());
    if (!gt)
        return;
    const std::string word = inlineSystem ? "Consolidated" : "Current";
    const bool hasRow = !gt->IsEmpty();
    for (int n = 1; n <= 3; ++n) {
        if (n > 1)
            ds.Append();
        const std::string total = "GT " + std::to_string(n);
        ds.FieldByName("Poll Id").SetAsInteger(rpt.PollId);
        // The three totals take functions 996 to 998 and labels 1 to 3.
        ds.FieldByName("Function").SetAsInteger(995 + n);
        ds.FieldByName("Label").SetAsInteger(n);
        ds.FieldByName("Desc").SetAsString(word + " " + total);
        // Without a source row the three totals are still posted, with no amount.
        if (hasRow)
            ds.FieldByName("Amount").SetAsVariant(gt->FieldByName(total).AsVariant());
        ds.Post();
    }
    ds.Append(); // the record's own row
}

void TSharp750TransRecords::BufToRec(tEcrRptSharp750& rpt, TDataSet& ds, const tEcrBuf& buf, int index,
                                     int& off) {
    TTable* texts = functionText_.Open(rpt.Owner(), "Label");
    // This must run before the record is decoded, since it posts the row ds stands on. Testing
    // both block and index puts the totals in front of the first record of block 2 alone.
    if (rpt.BlkCnt == 2 && index == 0)
        AddGrandTotals(rpt, ds);
    // The class is named to bypass virtual dispatch. tEcrRptSharp750Trans::BufToRec forwards to
    // this method, so a plain virtual call would recurse without end.
    rpt.tEcrRptSharp::BufToRec(ds, buf, index, off);
    ds.FieldByName("Poll Id").SetAsInteger(rpt.PollId);
    ds.FieldByName("Function").SetAsInteger(rpt.PollRecordNo(index) + 1);
    // A function without a text, or a text table without "Text", reads "Undefined".
    std::string desc = "Undefined";
    // The label is read back from the row just decoded, so the look-up has to follow the base
    // call. The table was opened by "Label" to make that the key searched. A text that is found
    // but blank is stored blank, not as "Undefined".
    if (texts && texts->FindKey({TVariant(ds.FieldByName("Label").AsInteger())}))
        if (TField* f = texts->FindField("Text"))
            desc = f->AsString();
    ds.FieldByName("Desc").SetAsString(desc);
}

void tEcrRptSharp750Trans::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    records_.BufToRec(*this, ds, buf, index, off);
}

} // namespace ecr
