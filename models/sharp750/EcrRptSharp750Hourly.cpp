// The hourly and hourly-group reports of the 750.
#include "models/sharp750/EcrRptSharp750.h"

#include "core/framework/TableScan.h"
#include "platform/db/Table.h"

namespace ecr {

using namespace ecr::layout;

// ---- Hourly --------------------------------------------------------------------------------

TTableDef tEcrRptSharp750Hourly::HourlyTable() {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Period", pxShort},
             {"Hour", pxTime},
             {"Amount", pxMoney},
             {"Quantity", pxNumber},
             {"Guest Count", pxNumber}},
            {PrimaryIndex(3)}};
}

const TRecordLayout* tEcrRptSharp750Hourly::HourlyLayout() {
    // Offsets and widths count digits, and the fields adjoin: 0+2=2, 2+10=12, 12+6=18, so a record
    // fills 24 digits. The layout is built on the first call and keeps its address, so a caller
    // may hold on to the pointer.
    static const TRecordLayout layout("Hourly",
                                      {Bcd(0, 2, "Period"), Bcd(2, 10, "Amount").Signed().Scaled(2),
                                       Bcd(12, 6, "Quantity").Signed(), Bcd(18, 6, "Guest Count").Signed()});
    return &layout;
}

// Fills the two fields that the record itself doesn't carry. The period must already be in the
// row, so this has to run after the record has been decoded.
void tEcrRptSharp750Hourly::SetPollAndHour(tEcrRpt& rpt, TDataSet& ds) {
    ds.FieldByName("Poll Id").SetAsInteger(rpt.PollId);
    const int period = ds.FieldByName("Period").AsInteger();
    // Periods count from 1 and last half an hour, and a date-time holds the time as a fraction of
    // a day. Period 1 gives 0 (00:00), period 2 gives 0.5/24 (00:30) and period 48 gives 23.5/24
    // (23:30).
    ds.FieldByName("Hour").SetAsDateTime((period - 1) * 0.5 / 24.0);
}

void tEcrRptSharp750Hourly::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    tEcrRptSharp750::BufToRec(ds, buf, index, off);
    SetPollAndHour(*this, ds);
}

// ---- Hourly Group --------------------------------------------------------------------------

TTableDef tEcrRptSharp750HourlyGrp::HourlyGroupTable(int keyFields) {
    // The caller sets the number of key fields, so one column list can serve tables with different
    // keys.
    return {{},
            {{"Poll Id", pxLongInt},
             {"Group Number", pxShort},
             {"Hourly Label", pxLongInt},
             {"Group Name", pxAlpha, 16},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(keyFields)}};
}

const TRecordLayout* tEcrRptSharp750HourlyGrp::RecordLayout() const {
    static const TRecordLayout layout("Hourly Group",
                                      {Bcd(0, 2, "Hourly Label"), Bcd(2, 10, "Amount").Signed().Scaled(2),
                                       Bcd(12, 8, "Quantity").Signed().Scaled(3)});
    return &layout;
}

void tEcrRptSharp750HourlyGrp::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    TTable* groups = hourlyGrp_.Open(Owner());
    tEcrRptSharp750::BufToRec(ds, buf, index, off);
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    // The header block before the records carries the group number as its first block.
    ds.FieldByName("Group Number").SetAsInteger(FirstBlock);
    std::string name = "Undefined";
    // A table that didn't open, or a group without a row, leaves the name at "Undefined"; the
    // record's figures are kept either way.
    if (groups && groups->FindKey({TVariant(static_cast<int>(FirstBlock))}))
        name = groups->FieldByName("Text").AsString();
    ds.FieldByName("Group Name").SetAsString(name);
}

} // namespace ecr
