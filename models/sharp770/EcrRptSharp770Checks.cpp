// The 770's drive-thru and guest look-up reports and their closed kinds.
#include "models/sharp770/Sharp770Reports.h"

#include "core/framework/TableScan.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "models/sharp750/Sharp750RptPrint.h"
#include "platform/db/Table.h"

#include <memory>

namespace ecr {

using namespace ecr::layout;

namespace {

// These values of "Data Num" decide which further fields a record fills; a record of another kind
// gets only its identifying fields.
constexpr int kOpening = 1;
constexpr int kCheckTotals = 6;
constexpr int kItem = 200;

} // namespace

std::string Sharp770DateText(int64_t year, int64_t month, int64_t day) {
    // Month and day are not padded: 24, 3, 7 gives "3/7/2024". With two-digit parts the longest
    // result has 10 characters, the size of the "Date" field.
    return std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(2000 + year);
}

std::string Sharp770TimeText(int64_t hours, int64_t minutes) {
    // Only the minutes are padded: 9 and 5 give "9:05", and two-digit hours give at most the 5
    // characters of the "Time" field.
    return std::to_string(hours) + (minutes < 10 ? ":0" : ":") + std::to_string(minutes);
}

// ---- Drive Thru ---------------------------------------------------------------------------

TTableDef tEcrRptSharp770DrvThru::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Rec Num", pxLongInt},
             {"Car Code", pxLongInt},
             {"Data Num", pxLongInt},
             {"Date", pxAlpha, 10},
             {"Time", pxAlpha, 5},
             {"Server", pxLongInt},
             {"PLU Num", pxLongInt},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(2)}};
}

void tEcrRptSharp770DrvThru::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    // Positions are relative to the start of the record, so off must stay unchanged until the last
    // field has been read.
    auto dec = [&](int pos, int len) { return BcdNumFromBuf(buf, off + pos, len, false); };
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    // Record numbers of a poll count from 0, while the stored number starts at 1.
    ds.FieldByName("Rec Num").SetAsInteger(PollRecordNo(index) + 1);
    ds.FieldByName("Car Code").SetAsLargeInt(dec(0, 8));
    const int64_t data = dec(8, 4);
    ds.FieldByName("Data Num").SetAsLargeInt(data);
    if (data == kOpening) {
        // The register sends year, month and day in that order, two digits each: "240307" at 14
        // becomes "3/7/2024".
        ds.FieldByName("Date").SetAsString(Sharp770DateText(dec(14, 2), dec(16, 2), dec(18, 2)));
        ds.FieldByName("Time").SetAsString(Sharp770TimeText(dec(22, 2), dec(24, 2)));
        ds.FieldByName("Server").SetAsLargeInt(dec(38, 4));
    } else if (data == kCheckTotals) {
        // The same characters mean something else in this kind of record. The amount has three
        // decimals and the quantity one, so 12500 is stored as 12.5 and 35 as 3.5.
        ds.FieldByName("Amount").SetAsFloat(FromScaled(dec(12, 10), 3));
        ds.FieldByName("Quantity").SetAsFloat(FromScaled(dec(22, 10), 1));
    }
    // Advances by the full record size whatever the kind, since the fields read do not cover the
    // whole record and the next one would otherwise be misread.
    off += PrgRecSize();
}

void tEcrRptSharp770DrvThru::Present(bool preview, int pollId) {
    PresentTitledPrintout(*this, preview, pollId);
}

// ---- Drive Thru Closed --------------------------------------------------------------------

TTableDef tEcrRptSharp770DrvThruClsd::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Rec Num", pxLongInt},
             {"Bill Code", pxLongInt},
             {"Car Code", pxLongInt},
             {"Data Num", pxLongInt},
             {"Date", pxAlpha, 10},
             {"Time", pxAlpha, 5},
             {"Server", pxLongInt},
             {"PLU Num", pxLongInt},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(4)}};
}

// Only the fields named here are taken from the record; "Data Num", "Date", "Time", "PLU Num" and
// "Quantity" are in the table but are not filled by this layout. The amount has two decimals, so
// 1250 becomes 12.5.
const TRecordLayout* tEcrRptSharp770DrvThruClsd::RecordLayout() const {
    // The amount starts at the odd character 269.
    static const TRecordLayout layout("Drive Thru Closed 770",
                                      {Bcd(0, 4, "Bill Code"), Bcd(30, 4, "Server"), Bcd(34, 8, "Car Code"),
                                       Bcd(269, 10, "Amount").Scaled(2)});
    return &layout;
}

void tEcrRptSharp770DrvThruClsd::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    // The poll and record numbers are not part of the record's layout, so they are set here before
    // the base decodes the rest. This method does not move off itself; that is left to the base
    // call.
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Rec Num").SetAsInteger(PollRecordNo(index) + 1);
    tEcrRptSharp770::BufToRec(ds, buf, index, off);
}

// ---- GLU ----------------------------------------------------------------------------------

TTableDef tEcrRptSharp770Glu::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Rec Num", pxLongInt},
             {"GLU Code", pxLongInt},
             {"Data Num", pxLongInt},
             {"Date", pxAlpha, 10},
             {"Time", pxAlpha, 5},
             {"Server", pxLongInt},
             {"PLU Num", pxLongInt},
             {"Amount", pxMoney},
             {"Quantity", pxNumber},
             {"Machine", pxNumber},
             {"Table", pxNumber}},
            {PrimaryIndex(4)}};
}

// Decodes what the open and the closed GLU report have in common and answers the record's kind, so
// that each caller can add its own fields. It takes off by value: the caller still has the
// record's start afterwards and must advance it itself.
int64_t tEcrRptSharp770Glu::DecodeHead(TDataSet& ds, const tEcrBuf& buf, int index, int off) {
    auto dec = [&](int pos, int len) { return BcdNumFromBuf(buf, off + pos, len, false); };
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Rec Num").SetAsInteger(PollRecordNo(index) + 1);
    ds.FieldByName("GLU Code").SetAsLargeInt(dec(0, 8));
    const int64_t data = dec(8, 4);
    ds.FieldByName("Data Num").SetAsLargeInt(data);
    if (data == kOpening) {
        ds.FieldByName("Date").SetAsString(Sharp770DateText(dec(14, 2), dec(16, 2), dec(18, 2)));
        ds.FieldByName("Time").SetAsString(Sharp770TimeText(dec(22, 2), dec(24, 2)));
        ds.FieldByName("Server").SetAsLargeInt(dec(38, 4));
        // The machine number lies between the time, which ends at 25, and the server at 38.
        ds.FieldByName("Machine").SetAsFloat(static_cast<double>(dec(26, 6)));
    } else if (data == kCheckTotals) {
        ds.FieldByName("Amount").SetAsFloat(FromScaled(dec(12, 10), 3));
        ds.FieldByName("Quantity").SetAsFloat(FromScaled(dec(22, 10), 1));
    }
    return data;
}

void tEcrRptSharp770Glu::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    // The table number is present only in an opening record, so other kinds leave "Table" unset.
    if (DecodeHead(ds, buf, index, off) == kOpening)
        ds.FieldByName("Table").SetAsFloat(static_cast<double>(BcdNumFromBuf(buf, off + 58, 4, false)));
    off += PrgRecSize();
}

void tEcrRptSharp770Glu::Present(bool preview, int pollId) {
    PresentTitledPrintout(*this, preview, pollId);
}

// ---- GLU Closed ---------------------------------------------------------------------------

void tEcrRptSharp770GluClsd::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    // DecodeHead fills neither quantity nor amount for this kind, so the values set here replace
    // nothing.
    if (DecodeHead(ds, buf, index, off) == kItem) {
        auto dec = [&](int pos, int len) { return BcdNumFromBuf(buf, off + pos, len, false); };
        ds.FieldByName("PLU Num").SetAsLargeInt(dec(12, 6));
        // The quantity in hundredths, rounded to whole items, halves to even.
        const int64_t quantity = ToScaled(FromScaled(dec(20, 8), 2), 0);
        ds.FieldByName("Quantity").SetAsFloat(static_cast<double>(quantity));
        // The price has three decimals and is multiplied by the rounded quantity, not by the one
        // sent: a quantity of 250 is 2.5 and rounds to 2, so a price of 1500, or 1.5, gives an
        // amount of 3.
        ds.FieldByName("Amount").SetAsFloat(FromScaled(dec(28, 10), 3) * static_cast<double>(quantity));
    }
    off += PrgRecSize();
}

} // namespace ecr
