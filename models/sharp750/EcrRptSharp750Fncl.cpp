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
    static const TRecordLayout layout(
        "Daily Net", {Bcd(6, 10, "Amount").Signed().Scaled(2), Bcd(16, 6, "Quantity").Signed()});
    return &layout;
}

void tEcrRptSharp750Daily::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    const int64_t year = BcdNumFromBuf(buf, rec, 2, false);
    const int64_t month = BcdNumFromBuf(buf, rec + 2, 2, false);
    const int64_t day = BcdNumFromBuf(buf, rec + 4, 2, false);
    tEcrRptSharp750::BufToRec(ds, buf, index, off);
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Date").SetAsString(std::to_string(month) + "/" + std::to_string(day) + "/" +
                                       std::to_string(year + 2000));
}

// ---- Transactions --------------------------------------------------------------------------

TTableDef tEcrRptSharp750Trans::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Label", pxLongInt},
             {"Function", pxLongInt},
             {"Desc", pxAlpha, 30},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(2)}};
}

const TRecordLayout* tEcrRptSharp750Trans::RecordLayout() const {
    static const TRecordLayout layout(
        "Transactions",
        {Bin(0, 4, "Label"), Bcd(4, 10, "Amount").Signed().Scaled(2), Bcd(14, 6, "Quantity").Signed()});
    return &layout;
}

void tEcrRptSharp750Trans::AddGrandTotals(TDataSet& ds) {
    TTable* srv = srv_.Open(Owner());
    if (!srv)
        return;
    const TField* inlineField = srv->IsEmpty() ? nullptr : srv->FindField("InLine System");
    const bool inlineSystem = inlineField && inlineField->AsBoolean();
    TRptPrgTable source(inlineSystem ? "tEcrPrgSharp750GTCnsldt" : "tEcrPrgSharp750GTCurnt");
    TTable* gt = source.Open(Owner());
    if (!gt)
        return;
    const std::string word = inlineSystem ? "Consolidated" : "Current";
    const bool hasRow = !gt->IsEmpty();
    for (int n = 1; n <= 3; ++n) {
        if (n > 1)
            ds.Append();
        const std::string total = "GT " + std::to_string(n);
        ds.FieldByName("Poll Id").SetAsInteger(PollId);
        ds.FieldByName("Function").SetAsInteger(995 + n);
        ds.FieldByName("Label").SetAsInteger(n);
        ds.FieldByName("Desc").SetAsString(word + " " + total);
        if (hasRow)
            ds.FieldByName("Amount").SetAsVariant(gt->FieldByName(total).AsVariant());
        ds.Post();
    }
    ds.Append(); // the record's own row
}

void tEcrRptSharp750Trans::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    TTable* texts = functionText_.Open(Owner(), "Label");
    if (BlkCnt == 2 && index == 0)
        AddGrandTotals(ds);
    tEcrRptSharp750::BufToRec(ds, buf, index, off);
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Function").SetAsInteger(PollRecordNo(index) + 1);
    std::string desc = "Undefined";
    if (texts && texts->FindKey({TVariant(ds.FieldByName("Label").AsInteger())}))
        desc = texts->FieldByName("Text").AsString();
    ds.FieldByName("Desc").SetAsString(desc);
}

} // namespace ecr
