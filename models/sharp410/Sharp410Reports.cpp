/*
 * Turns register report records into table rows for the daily, department, hourly and PLU reports.
 * Those classes describe their columns, give a layout of fixed character positions where they do
 * not inherit one, and add in BufToRec what the layout leaves out: the poll id and values that are
 * computed or looked up in another table. Because off is passed by reference to the base
 * conversion, they keep the record's start in rec and read their extra characters relative to it.
 * The department/trans Z report stands apart, borrowing the 450's table and passing only header
 * blocks to the base.
 */
#include "models/sharp410/Sharp410Reports.h"

#include "core/framework/sharp/ScaledNumbers.h"
#include "models/sharp450/EcrRptSharp450.h"
#include "platform/base/DateTime.h"
#include "platform/db/Table.h"

namespace ecr {

using namespace ecr::layout;

namespace {

// "Poll Id", then the report's own columns.
TTableDef RptTable(std::vector<TTableFieldDef> columns, int keyColumns) {
    // The poll id goes in front of the report's columns, so keyColumns has to count it: 3 for the
    // daily table means Poll Id, Day and Date.
    columns.insert(columns.begin(), {"Poll Id", pxLongInt});
    return {{}, std::move(columns), {PrimaryIndex(keyColumns)}};
}

double Quantity(tEcrRptSharp& rpt, const tEcrBuf& buf, int off, int len, bool thousandths) {
    // The same digits mean different quantities: 12500 becomes 12.5 when the register counts in
    // thousandths and 12500 when it does not.
    const std::int64_t n = rpt.BcdNumFromBuf(buf, off, len, true);
    return thousandths ? FromScaled(n, 3) : static_cast<double>(n);
}

} // namespace

// ---- Daily Net -------------------------------------------------------------------------------

TTableDef tEcrRptSharp410Daily::TableDefinition() const {
    return RptTable({{"Day", pxLongInt}, {"Date", pxDate}, {"Amount", pxMoney}, {"Quantity", pxNumber}}, 3);
}

const TRecordLayout* tEcrRptSharp410Daily::RecordLayout() const {
    // Characters 0 to 5 hold the date and are absent here, because BufToRec must check them as a
    // whole. The layout is static, so the returned pointer stays valid after the call.
    static const TRecordLayout layout("Daily Net", {
                                                       Bcd(6, 10, "Amount").Signed().Scaled(2),
                                                       Bcd(16, 6, "Quantity").Signed(),
                                                   });
    return &layout;
}

void tEcrRptSharp410Daily::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    // Day is a running number, not the day of the month, which goes into Date.
    ds.FieldByName("Day").SetAsInteger(RecordOrdinal(index));
    // Year, month and day are two digits each and the century is fixed: 24 03 15 gives 15 March
    // 2024.
    const auto yy = static_cast<int>(BcdNumFromBuf(buf, rec, 2, false));
    const auto mm = static_cast<int>(BcdNumFromBuf(buf, rec + 2, 2, false));
    const auto dd = static_cast<int>(BcdNumFromBuf(buf, rec + 4, 2, false));
    TDateTime date = 0;
    // Digits that form no date, such as month 13 or all zeros, become 1 January 2000, so the key
    // column Date still gets a value.
    if (!TryEncodeDate(2000 + yy, mm, dd, date))
        date = EncodeDate(2000, 1, 1);
    ds.FieldByName("Date").SetAsDateTime(date);
    tEcrRptSharp410::BufToRec(ds, buf, index, off);
}

// ---- Department --------------------------------------------------------------------------------

TTableDef tEcrRptSharp410Department::TableDefinition() const {
    return RptTable(
        {{"Department", pxLongInt}, {"Descriptor", pxAlpha, 16}, {"Amount", pxMoney}, {"Quantity", pxNumber}},
        2);
}

const TRecordLayout* tEcrRptSharp410Department::RecordLayout() const {
    // Quantity is left out because its scale depends on a register parameter, which a static
    // layout shared by all reports cannot follow.
    static const TRecordLayout layout("Department", {
                                                        Bcd(0, 2, "Department"),
                                                        Text(2, 32, "Descriptor"),
                                                        Bcd(34, 10, "Amount").Signed().Scaled(2),
                                                    });
    return &layout;
}

void tEcrRptSharp410Department::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    const bool fractional = FractionalQuantity(srv_);
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    tEcrRptSharp410::BufToRec(ds, buf, index, off);
    // The eight digits directly follow Amount, which ends at 34 + 10 = 44.
    ds.FieldByName("Quantity").SetAsFloat(Quantity(*this, buf, rec + 44, 8, fractional));
}

// ---- Department/Trans Z Out -----------------------------------------------------------------------

TTableDef tEcrRptSharp410DepartmentTransZ::TableDefinition() const {
    return Sharp450DptZTableDefinition();
}

// Lets through block 1 and later blocks with a slash as their third character. The length test
// comes first so that buf[2] is looked at only when the block has it.
void tEcrRptSharp410DepartmentTransZ::RptBufToTbl(TTable& table, const tEcrBuf& buf) {
    // Header blocks as the base; whatever records the register sends are not stored.
    if (BlkCnt == 1 || (BlkLen > 2 && buf[2] == '/'))
        tEcrRptSharp410::RptBufToTbl(table, buf);
}

// ---- Hourly --------------------------------------------------------------------------------------

TTableDef tEcrRptSharp410Hourly::TableDefinition() const {
    return RptTable(
        {{"Hour", pxLongInt}, {"Descriptor", pxAlpha, 20}, {"Amount", pxMoney}, {"Quantity", pxNumber}}, 2);
}

const TRecordLayout* tEcrRptSharp410Hourly::RecordLayout() const {
    static const TRecordLayout layout("Hourly", {
                                                    Bcd(0, 2, "Hour"),
                                                    Bcd(2, 10, "Amount").Signed().Scaled(2),
                                                    Bcd(12, 6, "Quantity").Signed(),
                                                });
    return &layout;
}

void tEcrRptSharp410Hourly::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    // The 24-hour form is the default: it stays when the preset table is missing, closed or empty,
    // or when its field is missing, null or 0.
    bool twelveHour = false;
    TTable* preset = preset_.Table(*this);
    if (preset && preset->Active() && !preset->IsEmpty())
        if (const TField* f = preset->FindField("Hourly Report Type"))
            twelveHour = !f->IsNull() && f->AsInteger() != 0;
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    tEcrRptSharp410::BufToRec(ds, buf, index, off);
    const auto h = static_cast<int>(BcdNumFromBuf(buf, rec, 2, false));
    ds.FieldByName("Descriptor").SetAsString(tEcrRptSharp450Hourly::HalfHourText(h, twelveHour));
}

// ---- PLU and PLU By Dept ---------------------------------------------------------------------------

TTableDef tEcrRptSharp410PLU::TableDefinition() const {
    return RptTable(
        {{"PLU", pxLongInt}, {"Descriptor", pxAlpha, 16}, {"Amount", pxMoney}, {"Quantity", pxNumber}}, 2);
}

const TRecordLayout* tEcrRptSharp410PLU::RecordLayout() const {
    // Characters 56 to 73 are not read.
    static const TRecordLayout layout("PLU", {
                                                 Bcd(0, 6, "PLU"),
                                                 Text(6, 32, "Descriptor"),
                                                 Bcd(38, 10, "Amount").Signed().Scaled(2),
                                             });
    return &layout;
}

void tEcrRptSharp410PLU::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    const bool fractional = FractionalQuantity(srv_);
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    tEcrRptSharp410::BufToRec(ds, buf, index, off);
    // Read from rec, not off, with the quantity starting where Amount ends, at 38 + 10 = 48.
    ds.FieldByName("Quantity").SetAsFloat(Quantity(*this, buf, rec + 48, 8, fractional));
}

TTableDef tEcrRptSharp410PLUByDept::TableDefinition() const {
    return RptTable({{"Dept", pxLongInt},
                     {"PLU", pxLongInt},
                     {"Descriptor", pxAlpha, 16},
                     {"Amount", pxMoney},
                     {"Quantity", pxNumber}},
                    3);
}

void tEcrRptSharp410PLUByDept::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    tEcrRptSharp410PLU::BufToRec(ds, buf, index, off);
    // The PLU report has filled the row by now; the code is read again from the record's start to
    // serve as the lookup key.
    const std::int64_t plu = BcdNumFromBuf(buf, rec, 6, false);
    std::int64_t dept = 0;
    TTable* plus = plu_.Table(*this);
    // Dept also stays 0 when the PLU table cannot be opened or its department number is null, so
    // the key column is filled in each case.
    if (plus && plus->Active() && plus->Locate("PLU Code", {static_cast<long long>(plu)})) {
        const TField& f = plus->FieldByName("Dept Num");
        dept = f.IsNull() ? 0 : f.AsLargeInt();
    }
    ds.FieldByName("Dept").SetAsLargeInt(dept);
}

} // namespace ecr
