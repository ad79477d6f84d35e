/*
 * Converts tax tables, the tax quantity and the stack report list between database rows and the
 * characters of a register record. The tax table is coded by hand in both directions, because its
 * break amounts are absolute in the row but increments in the record. The tax quantity needs one
 * layout field. The stack report record passes its characters through, while the free functions
 * turn that string into entries and back, with a report list giving names and codes.
 */
#include "models/sharp450/Sharp450TaxStack.h"

#include "core/framework/Ecr.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "core/framework/sharp/SharpTaxSteps.h"
#include "models/sharp450/EcrSharp450FieldUtils.h"
#include "models/sharp450/Sharp450Families.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"

#include <string>

namespace ecr {

using namespace ecr::layout;

namespace {

std::string Pitch(int n) {
    return "Pitch " + std::to_string(n);
}

struct TBreakFormat {
    int count;  // breaks the register holds
    int digits; // characters of one increment
};
// By "Type" 2 and 3.
constexpr TBreakFormat kBreaks2{73, 2};
constexpr TBreakFormat kBreaks3{36, 4};

// The pitches in whole cents, as the amounts are sent.
const TTaxBreaks& PitchBreaks() {
    // The prefix must match the names Pitch() builds, or the pitch columns would no longer be
    // recognised as breaks.
    static const TTaxBreaks breaks("Pitch ", TRounding::HalfEven);
    return breaks;
}

} // namespace

// ---- Tax Table -----------------------------------------------------------------------------

TTableDef tEcrPrgSharp450TaxTable::TableDefinition() const {
    TTableDef def;
    def.fields = {{"Number", pxLongInt},   {"Type", pxShort},        {"Rate", pxNumber},
                  {"Cycle", pxMoney},      {"Lower Limit", pxMoney}, {"Initial Tax", pxMoney},
                  {"Break Point", pxMoney}};
    // Seventy-three columns serve the longer list of type 2; a type 3 row uses the first 36 and
    // has the others set to 0 when received.
    for (int n = 1; n <= 73; ++n)
        def.fields.push_back({Pitch(n), pxMoney});
    def.indexes = {PrimaryIndex(1)};
    return def;
}

const TRecordLayout* tEcrPrgSharp450TaxTable::HandCodedFields() const {
    // Covers characters 0 to 31, the part before the increments. "Number" is left out because the
    // record does not carry it; BufToRec works it out from the position instead.
    static const TRecordLayout fields(
        "Tax Table", {Bcd(0, 2, "Type"), Bcd(2, 8, "Rate").Scaled(4), Bcd(10, 4, "Cycle").Scaled(2),
                      Bcd(14, 8, "Lower Limit").Scaled(2), Bcd(22, 4, "Initial Tax").Scaled(2),
                      Bcd(26, 6, "Break Point").Scaled(2)});
    return &fields;
}

TFieldLimits tEcrPrgSharp450TaxTable::FieldLimits(const std::string& fieldName) const {
    // BreakOf yields 0 for a column that is not a pitch. Without a row the type is unknown, so a
    // pitch gets its widest limits here; RowFieldLimits uses the row's own.
    if (const int n = PitchBreaks().BreakOf(fieldName))
        return TTaxBreaks::Widest(n);
    return tEcrPrgSharp450::FieldLimits(fieldName);
}

TFieldLimits tEcrPrgSharp450TaxTable::RowFieldLimits(const std::string& fieldName,
                                                     const TDataSet& row) const {
    if (const int n = PitchBreaks().BreakOf(fieldName))
        return PitchBreaks().RowLimits(n, row);
    return FieldLimits(fieldName);
}

void tEcrPrgSharp450TaxTable::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    const int base = off;
    PutChars(buf, base, std::string(static_cast<std::size_t>(PrgRecSize()), '0'));
    TRecordFaults faults;
    faults.Layout([&] { HandCodedFields()->Encode(buf, base, dataSet, LayoutContext()); });
    PitchBreaks().WriteSteps(buf, base + 32, dataSet, Codecs(), faults);
    faults.Check(PrgName());
    off = base + PrgRecSize();
}

void tEcrPrgSharp450TaxTable::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    const int base = off;
    const int type = static_cast<int>(BcdNumFromBuf(buf, base, 2, false));
    // The number comes from the position: index 0 of the block counted as 2 gives 1, and each
    // further block adds MaxRecsInBlk().
    dataSet.FieldByName("Number").SetAsInteger((BlkCnt - 2) * MaxRecsInBlk() + index + 1);
    dataSet.FieldByName("Type").SetAsInteger(type);
    dataSet.FieldByName("Rate").SetAsFloat(FromScaled(BcdNumFromBuf(buf, base + 2, 8, false), 4));
    dataSet.FieldByName("Cycle").SetAsFloat(FromScaled(BcdNumFromBuf(buf, base + 10, 4, false), 2));
    const std::int64_t lower = BcdNumFromBuf(buf, base + 14, 8, false);
    dataSet.FieldByName("Lower Limit").SetAsFloat(FromScaled(lower, 2));
    dataSet.FieldByName("Initial Tax").SetAsFloat(FromScaled(BcdNumFromBuf(buf, base + 22, 4, false), 2));
    dataSet.FieldByName("Break Point").SetAsFloat(FromScaled(BcdNumFromBuf(buf, base + 26, 6, false), 2));
    int filled = 0;
    if (type == 2 || type == 3) {
        const TBreakFormat f = type == 2 ? kBreaks2 : kBreaks3;
        // Each increment is added to a running sum in cents that starts at the lower limit. With a
        // limit of 10 and increments 12 and 17 the pitches become 0.22 and 0.39. Summing integers
        // avoids rounding drift.
        std::int64_t sum = lower;
        for (int n = 1; n <= f.count; ++n) {
            const int at = base + 32 + f.digits * (n - 1);
            // FF (FFFF) ends the list.
            if (GetChars(buf, at, 2) == "FF")
                break;
            sum += BcdNumFromBuf(buf, at, f.digits, false);
            dataSet.FieldByName(Pitch(n)).SetAsFloat(FromScaled(sum, 2));
            filled = n;
        }
    }
    // Clears the pitches past the last one read, and all 73 for a type without breaks, so amounts
    // from an earlier record do not remain.
    for (int n = filled + 1; n <= 73; ++n)
        dataSet.FieldByName(Pitch(n)).SetAsFloat(0);
    off = base + PrgRecSize();
}

// ---- Tax Quantity --------------------------------------------------------------------------

const TRecordLayout* tEcrPrgSharp450TaxQuantity::RecordLayout() const {
    static const TRecordLayout layout("Tax Quantity Table", {Bcd(0, 2, "Dougnut Tax")});
    return &layout;
}

TTableDef tEcrPrgSharp450TaxQuantity::TableDefinition() const {
    return {{}, {{"Dougnut Tax", pxLongInt}}, {}};
}

// ---- Stack Report --------------------------------------------------------------------------

TTableDef tEcrPrgSharp450StackReport::TableDefinition() const {
    return {{}, {{"Data", pxBytes, 142}}, {}};
}

void tEcrPrgSharp450StackReport::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    std::string data = dataSet.FieldByName("Data").AsBytes();
    if (data.empty())
        data = "FF";
    // Resizing pads shorter data with "F" and cuts longer data, so 142 characters go out whatever
    // the row holds.
    data.resize(142, 'F');
    PutChars(buf, off, data);
    off += PrgRecSize();
}

void tEcrPrgSharp450StackReport::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int, int& off) {
    dataSet.FieldByName("Data").SetAsBytes(GetChars(buf, off, 142));
    off += PrgRecSize();
}

// Codes stay below F0 because Sharp450ReadStack takes F0 and above as a range prefix and FF as the
// end. The list is static, so pointers returned by Sharp450StackReportByName stay valid.
const std::vector<TSharp450StackReportKind>& Sharp450StackReports() {
    static const std::vector<TSharp450StackReportKind> reports = {
        {"General", 0x00, 0},
        {"UPC Zero Sales", 0x07, 0},
        {"All UPC", 0x09, 0},
        {"Department", 0x10, 0},
        {"Department All Group", 0x13, 0},
        {"PLU", 0x20, 6},
        {"PLU Zero Sales", 0x27, 6},
        {"PLU Category", 0x29, 6},
        {"Transaction", 0x30, 0},
        {"CID", 0x31, 0},
        {"All Cashier", 0x50, 0},
        {"Hourly", 0x60, 4},
        {"Daily Net", 0x70, 0},
        {"PBLU", 0x80, 4},
    };
    return reports;
}

const TSharp450StackReportKind* Sharp450StackReportByName(const std::string& name) {
    for (const TSharp450StackReportKind& r : Sharp450StackReports())
        if (name == r.name)
            return &r;
    return nullptr;
}

std::string Sharp450StackReportName(int code) {
    for (const TSharp450StackReportKind& r : Sharp450StackReports())
        if (code == r.code)
            return r.name;
    return {};
}

// Walks the string two hex characters per byte. A range such as F620000100000199 reads as 6
// digits, code 20 hex, first 100 and last 199, and moves on 16 characters.
std::vector<TSharp450StackEntry> Sharp450ReadStack(const std::string& data) {
    // The buffer starts as all "F", so empty or short data runs into an end mark instead of stray
    // characters.
    tEcrBuf buf = MakeEcrBuf(std::string(kEcrBufSize, 'F'), 'F');
    if (!data.empty())
        PutChars(buf, 0, data.substr(0, 142));
    std::vector<TSharp450StackEntry> entries;
    int pos = 0;
    while (pos + 2 <= 142) {
        const int b = static_cast<int>(EcrSharp450FieldUtils::HexStrToNum(buf, pos, 2));
        // This test must precede the range test, because FF would otherwise pass for a range of 15
        // digits.
        if (b == 0xFF)
            break;
        TSharp450StackEntry e;
        if (b >= 0xF0) {
            e.digits = b - 0xF0;
            e.code = static_cast<int>(EcrSharp450FieldUtils::HexStrToNum(buf, pos + 2, 2));
            e.first =
                static_cast<long long>(EcrSharp450FieldUtils::BcdStrToNum(buf, pos + 4, e.digits, false));
            e.last = static_cast<long long>(
                EcrSharp450FieldUtils::BcdStrToNum(buf, pos + 4 + e.digits, e.digits, false));
            pos += 4 + 2 * e.digits;
        } else {
            e.code = b;
            pos += 2;
        }
        entries.push_back(e);
    }
    return entries;
}

// Builds the string that Sharp450ReadStack takes apart. Entries must fit in 70 bytes: that is 140
// characters, plus two for the end mark, giving 142. A longer list would lose its tail in the
// final cut.
std::string Sharp450WriteStack(const std::vector<TSharp450StackEntry>& entries) {
    tEcrBuf buf = MakeEcrBuf(std::string(kEcrBufSize, 'F'), 'F');
    int pos = 0;
    for (const TSharp450StackEntry& e : entries) {
        if (e.digits == 0) {
            EcrSharp450FieldUtils::NumToHexStr(buf, pos, 2, e.code);
        } else {
            EcrSharp450FieldUtils::NumToHexStr(buf, pos, 2, 0xF0 + e.digits);
            EcrSharp450FieldUtils::NumToHexStr(buf, pos + 2, 2, e.code);
            EcrSharp450FieldUtils::NumToBcdStr(buf, pos + 4, e.digits, false, e.first);
            EcrSharp450FieldUtils::NumToBcdStr(buf, pos + 4 + e.digits, e.digits, false, e.last);
        }
        pos += 2 * e.Bytes();
    }
    PutChars(buf, pos, "FF");
    return GetChars(buf, 0, 142);
}

void RegisterSharp450TaxStack() {
    TEcrModelTable table;
    table.prgs = {
        EcrClass<tEcrPrgSharp450TaxTable, tEcrPrgSharp450>(),
        EcrClass<tEcrPrgSharp450TaxQuantity, tEcrPrgSharp450>(),
        EcrClass<tEcrPrgSharp450StackReport, tEcrPrgSharp450>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
