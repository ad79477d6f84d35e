// The 750's ingredient table (record size from the register's file widths) and
// its tax table (break points as increases with an end mark).
#include "core/framework/sharp/ScaledNumbers.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "models/sharp750/Sharp750Texts.h"
#include "platform/db/DataSet.h"

#include <algorithm>
#include <numeric>

namespace ecr {

using namespace ecr::layout;

// ---- ingredients -----------------------------------------------------------

TTableDef tEcrPrgSharp750Ingrdnt::TableDefinition() const {
    // Stock is in the table definition whether or not the record carries it; BufToRec fills it
    // with 0 when HasStock() is false.
    return {{},
            {{"Ingredient Tbl Num", pxLongInt},
             {"Descriptor", pxAlpha, 8},
             {"Cost", pxMoney},
             {"Stock", pxNumber}},
            {PrimaryIndex(1)}};
}

// Picks the layout at each call, since HasStock() may change with the register's file widths. The
// plain record fills characters 0 to 25 and stock adds 8 digits at 26, so a signed 1.5 travels as
// 1500 thousandths. Both layouts are static, so the returned pointer stays valid.
const TRecordLayout* tEcrPrgSharp750Ingrdnt::RecordLayout() const {
    static const TRecordLayout plain("Ingredient", {Bcd(0, 4, "Ingredient Tbl Num"),
                                                    Bcd(4, 6, "Cost").Scaled(2), Text(10, 16, "Descriptor")});
    static const TRecordLayout withStock(
        "Ingredient", {Bcd(0, 4, "Ingredient Tbl Num"), Bcd(4, 6, "Cost").Scaled(2),
                       Text(10, 16, "Descriptor"), Bcd(26, 8, "Stock").Signed().Scaled(3)});
    return HasStock() ? &withStock : &plain;
}

// Describes Stock even while RecordLayout() returns the plain record, so its place and scale must
// be kept equal to those in withStock.
const TRecordLayout* tEcrPrgSharp750Ingrdnt::HandCodedFields() const {
    static const TRecordLayout stock("Ingredient", {Bcd(26, 8, "Stock").Signed().Scaled(3)});
    return &stock;
}

// While receiving, the first 31 file widths are added up, and a total of kRecSizeWide selects the
// wide record. With another total, or when sending, HasStock() decides between the two remaining
// sizes.
int tEcrPrgSharp750Ingrdnt::GetPrgRecSize() const {
    if (Receiving) {
        const int sum = std::accumulate(FieldWidth.begin(), FieldWidth.begin() + 31, 0);
        if (sum == kRecSizeWide)
            return kRecSizeWide;
    }
    return HasStock() ? kRecSizeStock : kRecSize;
}

// The flag must be cleared before the base class builds the block, because GetPrgRecSize() reads
// it; a flag left over from a receive could select the wide size for sending.
void tEcrPrgSharp750Ingrdnt::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    Receiving = false;
    tEcrPrgSharp750::BufFromTbl(buf, blkNo, blkLen, dataSet);
}

// Set before the base class splits the block into records, so that the wide size is considered.
// The flag stays set until the next BufFromTbl.
void tEcrPrgSharp750Ingrdnt::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    Receiving = true;
    tEcrPrgSharp750::BufToTbl(dataSet, buf);
}

// The plain layout has no Stock entry, so the field is set to 0 here after the base class has
// decoded the rest.
void tEcrPrgSharp750Ingrdnt::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    tEcrPrgSharp750::BufToRec(dataSet, buf, index, off);
    if (!HasStock())
        dataSet.FieldByName("Stock").SetAsFloat(0);
}

// ---- tax table -------------------------------------------------------------

std::string TaxBreakPointName(int n) {
    return "Break Point " + std::to_string(n);
}

namespace {

constexpr int kBreakArea = 32;     // first character of the break points
constexpr int kBreakAreaLen = 146; // 73 two-digit places
constexpr int kType3Breaks = 36;   // four-digit increases of a type-3 table
constexpr int kType3EndPad = 176;  // "00" after them

// A place of the break-point list holding anything but decimal digits is the
// end mark (the encoder writes FF or FFFF there).
bool IsEndMark(const tEcrBuf& buf, int off, int len) {
    const std::string chars = GetChars(buf, off, len);
    // One non-digit is enough: "0F" ends the list just as "FF" does.
    return !std::all_of(chars.begin(), chars.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

TTableDef tEcrPrgSharp750TaxTbl::TableDefinition() const {
    std::vector<TTableFieldDef> fields = {{"Number", pxLongInt},    {"Type", pxShort},
                                          {"Rate", pxNumber},       {"Cycle", pxMoney},
                                          {"Lower Limit", pxMoney}, {"Initial Tax", pxMoney}};
    // The break point fields follow the six fixed ones under the names that BufToRec and
    // BufFromRec look up, so all three must go through TaxBreakPointName.
    for (int n = 1; n <= kBreakPoints; ++n)
        fields.push_back({TaxBreakPointName(n), pxMoney});
    return {{}, std::move(fields), {PrimaryIndex(1)}};
}

// The leading fields and the unused tail; the break points between them go by
// type (BufToRec, BufFromRec). Amounts are cut to whole units on the way out.
const TRecordLayout* tEcrPrgSharp750TaxTbl::RecordLayout() const {
    // With four decimals a rate of 8.25 goes out as 00082500. Characters 32 to 177 are missing
    // here on purpose, as they hold the break points.
    static const TRecordLayout layout("Tax Table",
                                      {Bcd(0, 2, "Type"), Bcd(2, 8, "Rate").Scaled(4, TRounding::Truncate),
                                       Bcd(10, 4, "Cycle").Scaled(2, TRounding::Truncate),
                                       Bcd(14, 8, "Lower Limit").Scaled(2, TRounding::Truncate),
                                       Bcd(22, 4, "Initial Tax").Scaled(2, TRounding::Truncate),
                                       Filler(26, 6), Filler(178, kRecSize - 178)});
    return &layout;
}

// Turns the increases back into absolute amounts. The base class advances the scratch variable
// end, while rec keeps the record's start for the break point offsets.
void tEcrPrgSharp750TaxTbl::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    int end = off;
    tEcrPrgSharp750::BufToRec(dataSet, buf, index, end);
    // The record does not hold its own number, so it is worked out from its position: BlkCnt 2 and
    // index 0 give table 1.
    dataSet.FieldByName("Number").SetAsInteger(MaxRecsInBlk() * (BlkCnt - 2) + index + 1);
    const int64_t type = dataSet.FieldByName("Type").AsInteger();
    int places = 0, digits = 0;
    if (type == 2) {
        places = kBreakPoints;
        digits = 2;
    } else if (type == 3) {
        places = kType3Breaks;
        digits = 4;
    }
    // Counting is in whole hundredths from the lower limit. For type 2, a limit of 0.10 followed
    // by "05", "10", "FF" gives 0.15 and 0.25, then zeros.
    int64_t prev = ToScaled(dataSet.FieldByName("Lower Limit").AsFloat(), 2);
    bool ended = false;
    for (int n = 1; n <= kBreakPoints; ++n) {
        TField& f = dataSet.FieldByName(TaxBreakPointName(n));
        const int at = rec + kBreakArea + (n - 1) * digits;
        // The test on places comes first, so that the buffer is not read beyond the type's list.
        // With types other than 2 and 3 places is 0 and every break point becomes 0.
        if (n > places || ended || IsEndMark(buf, at, digits)) {
            ended = n <= places;
            f.SetAsFloat(0);
            continue;
        }
        prev += BcdNumFromBuf(buf, at, digits, false);
        f.SetAsFloat(FromScaled(prev, 2));
    }
    off = rec + kRecSize;
}

void tEcrPrgSharp750TaxTbl::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) {
    const int rec = off;
    int end = off;
    tEcrPrgSharp750::BufFromRec(buf, dataSet, index, end);
    const int64_t type = dataSet.FieldByName("Type").AsInteger();
    // Set before the early returns below, so that they too move on by one full record.
    off = rec + kRecSize;
    if (type == 0 || type == 1) {
        PutChars(buf, rec + kBreakArea, std::string(kBreakAreaLen, '0'));
        return;
    }
    if (type != 2 && type != 3)
        return;
    const int places = type == 2 ? kBreakPoints : kType3Breaks;
    const int digits = type == 2 ? 2 : 4;
    // Cut in the same way as the layout cuts Lower Limit, so that the first increase starts from
    // the very amount the record carries.
    int64_t prev = ToScaled(dataSet.FieldByName("Lower Limit").AsFloat(), 2, TRounding::Truncate);
    bool ended = false;
    for (int n = 1; n <= places; ++n) {
        const int at = rec + kBreakArea + (n - 1) * digits;
        const TField& f = dataSet.FieldByName(TaxBreakPointName(n));
        const int64_t units = f.IsNull() ? 0 : ToScaled(f.AsFloat(), 2, TRounding::Truncate);
        // The first null or zero break point ends the list, and the remaining places get F even if
        // a later field holds an amount. Break points of 0.15, 0.25 and 0 above a limit of 0.10 go
        // out as "05", "10", "FF".
        ended = ended || units == 0;
        if (ended) {
            PutChars(buf, at, std::string(static_cast<size_t>(digits), 'F'));
            continue;
        }
        // A break point below the one before it has no increase to travel as.
        BcdNumToBuf(buf, at, digits, false, units - prev);
        prev = units;
    }
    if (type == 3)
        PutChars(buf, rec + kType3EndPad, "00");
}

} // namespace ecr
