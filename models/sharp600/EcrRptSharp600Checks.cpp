// The GLU and key capture reports of the 600.
#include "models/sharp600/EcrRptSharp600Checks.h"

#include "core/framework/TableScan.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "models/sharp600/Sharp600RptPrint.h"
#include "platform/db/Table.h"

#include <cstdio>
#include <limits>

namespace ecr {

namespace {

// Refuses a value that a 32-bit column cannot hold and names the field in the error. Fields read
// with many digits go through here, since 14 digits can go far beyond the limit of 2147483647.
void SetCheckLong(TDataSet& ds, const char* field, int64_t value) {
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw ERptTransferError(std::string("Value ") + std::to_string(value) + " too large for \"" + field +
                                "\"");
    ds.FieldByName(field).SetAsLargeInt(value);
}

} // namespace

// ---- GLU -----------------------------------------------------------------------------------

TTableDef tEcrRptSharp600Glu::TableDefinition() const {
    // The key is the poll and the record's running number, so records of several polls can share
    // the table.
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
             {"Check Num", pxLongInt},
             {"Table Num", pxLongInt},
             {"Machine", pxLongInt}},
            {PrimaryIndex(2)}};
}

// Fills the columns that open and closed GLU records have in common. The running number depends on
// the current block count, so records must be converted while their own block is the current one.
void tEcrRptSharp600Glu::CommonFields(TDataSet& ds, const tEcrBuf& buf, int index, int rec) {
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Rec Num").SetAsInteger(PollRecordNo(index));
    ds.FieldByName("GLU Code").SetAsLargeInt(BcdNumFromBuf(buf, rec, 4, false));
}

void tEcrRptSharp600Glu::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    // off moves on by a full record before the fields are read, so a record of a kind not handled
    // below is still stepped over correctly.
    off = rec + PrgRecSize();
    auto num = [&](int at, int len) { return BcdNumFromBuf(buf, rec + at, len, false); };
    CommonFields(ds, buf, index, rec);
    const int64_t kind = num(4, 4);
    ds.FieldByName("Data Num").SetAsLargeInt(kind);
    // The kind decides how the rest of the record is read, as the same characters mean different
    // things in a header, a total and an item.
    switch (kind) {
    case 1: // the check's header
        ds.FieldByName("Date").SetAsString(Sharp600DateText(num(10, 2), num(12, 2), num(14, 2)));
        ds.FieldByName("Time").SetAsString(Sharp600TimeText(num(18, 2), num(20, 2)));
        SetCheckLong(ds, "Machine", num(22, 6));
        SetCheckLong(ds, "Server", num(34, 4));
        break;
    case 6: // the check total
        // The total has three implied decimals and its quantity one, so the digits 12500 are an
        // amount of 12.5 and the digits 25 a quantity of 2.5.
        ds.FieldByName("Amount").SetAsFloat(FromScaled(num(8, 10), 3));
        ds.FieldByName("Quantity").SetAsFloat(FromScaled(num(18, 10), 1));
        break;
    case 200: { // an item: the quantity in tenths (rounded to whole items) and the unit price
        SetCheckLong(ds, "PLU Num", num(10, 14));
        // A half goes to the even neighbour: 25 tenths become 2 and 35 tenths become 4.
        const int64_t qty = RoundTenthsHalfEven(num(25, 7));
        ds.FieldByName("Quantity").SetAsLargeInt(qty);
        // The unit price has four implied decimals and is multiplied by the rounded quantity, not
        // the tenths. Price digits 12500 with quantity 3 give 1.25 * 3 = 3.75.
        ds.FieldByName("Amount").SetAsFloat(FromScaled(num(31, 12), 4) * static_cast<double>(qty));
        break;
    }
    // Other kinds still produce a row, holding just the common columns and the kind.
    default:
        break;
    }
}

void tEcrRptSharp600Glu::Present(bool preview, int pollId) {
    PresentSharp600Printout(*this, preview, pollId);
}

// A closed GLU is one record with header and amount together, so there is no kind to switch on and
// Data Num is not set. The amount sits far behind the header, at character 278, with three implied
// decimals.
void tEcrRptSharp600GluClsd::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    off = rec + PrgRecSize();
    auto num = [&](int at, int len) { return BcdNumFromBuf(buf, rec + at, len, false); };
    CommonFields(ds, buf, index, rec);
    ds.FieldByName("Date").SetAsString(Sharp600DateText(num(6, 2), num(8, 2), num(10, 2)));
    ds.FieldByName("Time").SetAsString(Sharp600TimeText(num(14, 2), num(16, 2)));
    SetCheckLong(ds, "Machine", num(18, 6));
    SetCheckLong(ds, "Server", num(30, 4));
    SetCheckLong(ds, "Table Num", num(34, 4));
    ds.FieldByName("Amount").SetAsFloat(FromScaled(num(278, 12), 3));
}

// ---- Key Capture ---------------------------------------------------------------------------

TTableDef tEcrRptSharp600KeyCapture::TableDefinition() const {
    // The key is the poll and the running index, not the entry number, which starts again at 0
    // with each header entry.
    return {{},
            {{"Poll ID", pxLongInt},
             {"Index", pxLongInt},
             {"Table No", pxShort},
             {"Entry No", pxShort},
             {"Date", pxAlpha, 10},
             {"Time", pxAlpha, 5},
             {"CC No", pxLongInt},
             {"CLK No", pxLongInt},
             {"Type", pxAlpha, 9},
             {"Length", pxLongInt},
             {"Text", pxAlpha, 15},
             {"SKSN", pxLongInt},
             {"Code", pxNumber}},
            {PrimaryIndex(2)}};
}

// Every type other than 0 and 2 counts as numeric, including values not otherwise known here.
std::string tEcrRptSharp600KeyCapture::EntryType(int64_t type) {
    return type == 0 ? "Inhibit" : type == 2 ? "Character" : "Numeric";
}

void tEcrRptSharp600KeyCapture::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    off = rec + PrgRecSize();
    auto num = [&](int at, int len) { return BcdNumFromBuf(buf, rec + at, len, false); };
    ds.FieldByName("Index").SetAsInteger(PollRecordNo(index));
    const int64_t entry = num(4, 2);
    ds.FieldByName("Entry No").SetAsLargeInt(entry);
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    // Entry 0 describes the capture as a whole, with its table, date, time and the CC and CLK
    // numbers. It returns early because the same characters hold type, length and text in the
    // other entries.
    if (entry == 0) {
        ds.FieldByName("Table No").SetAsLargeInt(num(0, 2));
        char date[32];
        // The year has two digits and is always placed in the 2000s, so 24 becomes 2024. It is
        // printed last although it comes first in the record. The casts match the long long that
        // the format expects.
        std::snprintf(date, sizeof date, "%02lld/%02lld/%lld", static_cast<long long>(num(8, 2)),
                      static_cast<long long>(num(10, 2)), static_cast<long long>(2000 + num(6, 2)));
        ds.FieldByName("Date").SetAsString(date);
        ds.FieldByName("Time").SetAsString(Sharp600TimeText(num(12, 2), num(14, 2)));
        ds.FieldByName("CC No").SetAsLargeInt(num(16, 4));
        ds.FieldByName("CLK No").SetAsLargeInt(num(22, 4));
        return;
    }
    ds.FieldByName("Type").SetAsString(EntryType(num(6, 2)));
    ds.FieldByName("Length").SetAsLargeInt(num(8, 2));
    // Thirty record characters give the 15 of the column, and the text ends at the first NUL so
    // that padding is not stored.
    ds.FieldByName("Text").SetAsString(TextBeforeNul(StrFromBuf(buf, rec + 10, 30)));
    ds.FieldByName("SKSN").SetAsLargeInt(num(40, 4));
    // Fourteen digits are too many for a 32-bit column, but a double still holds every such whole
    // number exactly.
    ds.FieldByName("Code").SetAsFloat(static_cast<double>(num(46, 14)));
}

TTable* tEcrRptSharp600KeyCapture::ServerNames() {
    return servers_.Open(Owner());
}

TTable* tEcrRptSharp600KeyCapture::CaptureKeyNames() {
    return captureKeys_.Open(Owner());
}

void tEcrRptSharp600KeyCapture::Present(bool preview, int pollId) {
    PresentSharp600Printout(*this, preview, pollId);
}

} // namespace ecr
