/*
 * Converts the rows of small register tables to fixed-width records and back. For the simple
 * tables, ShapeOf matches the program's spec suffix against kShapes, which supplies both the table
 * definition and the record layout, and the conversion itself is left to the base class.
 * Transaction texts, the clock, the stack report and the tax table override it where a value comes
 * from the record's position, the current time, raw bytes or a running sum. The conversions
 * written out in full here start at off and finish by moving it on by PrgRecSize, so that the next
 * record follows.
 */
#include "models/sharp410/Sharp410SmallTables.h"

#include "core/framework/sharp/ScaledNumbers.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "core/framework/sharp/SharpTaxSteps.h"
#include "platform/base/DateTime.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace ecr {

using namespace ecr::layout;

namespace {

// Digits beyond the scale are cut off, not rounded: at two decimals, 1.239 is sent as 123.
constexpr TRounding kCut = TRounding::Truncate;

// Numbers the columns from 1, as in "Tare 1" to "Tare 9". The repeated layout fields below,
// written with a # in their names, have to arrive at the same column names.
std::vector<TTableFieldDef> Numbered(const char* stem, int count, int type, int size = 1) {
    std::vector<TTableFieldDef> fields;
    for (int k = 1; k <= count; ++k)
        fields.push_back({std::string(stem) + " " + std::to_string(k), type, size});
    return fields;
}

// The columns of a stay in front, which matters because the primary index of these tables is on
// the first column.
std::vector<TTableFieldDef> Join(std::vector<TTableFieldDef> a, const std::vector<TTableFieldDef>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The shape of one simple table: its Paradox definition and its record layout.
struct TSimpleShape {
    // Compared with the suffix of the program's spec, including upper and lower case.
    const char* suffix;
    TTableDef (*definition)();
    // Returns a reference to a static object inside the function, so RecordLayout can hand out its
    // address. The layout is built at the first request and shared from then on.
    const TRecordLayout& (*layout)();
};

// clang-format off
const TSimpleShape kShapes[] = {
    {"LinkPLU",
     [] { return TTableDef{{}, Join({{"Number", pxShort}, {"PLU Code", pxLongInt}}, Numbered("Link PLU", 5, pxLongInt)),
                           {PrimaryIndex(1)}}; },
     []() -> const TRecordLayout& {
         // The five linked codes follow each other from character 8 in steps of six: 8, 14, 20, 26
         // and 32.
         static const TRecordLayout l("Link PLU", {Bcd(0, 2, "Number"), Bcd(2, 6, "PLU Code"),
                                                   Bcd(8, 6, "Link PLU #").Repeat(5)});
         return l; }},
    {"MixMatch",
     [] { return TTableDef{{}, {{"Table Num", pxLongInt}, {"Match Count", pxShort}, {"Adjust Amount", pxMoney}},
                           {PrimaryIndex(1)}}; },
     []() -> const TRecordLayout& {
         // The amount travels as six digits of hundredths, so 2.50 is 000250.
         static const TRecordLayout l("Mix And Match", {Bcd(0, 2, "Table Num"), Bcd(2, 2, "Match Count"),
                                                        Bcd(4, 6, "Adjust Amount").Scaled(2)});
         return l; }},
    {"PBLUCode",
     [] { return TTableDef{{}, {{"Start Code", pxLongInt}, {"End Code", pxLongInt}, {"Current Code", pxLongInt}}, {}}; },
     []() -> const TRecordLayout& {
         static const TRecordLayout l("PBLU Code Format", {Bcd(0, 4, "Start Code"), Bcd(4, 4, "End Code"),
                                                           Bcd(8, 4, "Current Code")});
         return l; }},
    {"PGM2Code",
     [] { return TTableDef{{}, {{"Secret Code", pxLongInt}}, {}}; },
     []() -> const TRecordLayout& {
         static const TRecordLayout l("PGM 2 Secret Code", {Bcd(0, 4, "Secret Code")});
         return l; }},
    {"ScaleTare",
     [] { return TTableDef{{}, Numbered("Tare", 9, pxNumber), {}}; },
     []() -> const TRecordLayout& {
         // Nine weights of four digits stand back to back: 0.25 is sent as 0025, and the fourth
         // tare starts at character 12.
         static const TRecordLayout l("Scale Tare Preset", {Bcd(0, 4, "Tare #").Repeat(9).Scaled(2, kCut)});
         return l; }},
    {"SetPLU",
     [] { return TTableDef{{}, Join({{"Number", pxShort}, {"PLU Code", pxLongInt}}, Numbered("Tied PLU", 10, pxLongInt)),
                           {PrimaryIndex(1)}}; },
     []() -> const TRecordLayout& {
         // Ten tied codes of six digits run from character 8 to 67.
         static const TRecordLayout l("Set PLU", {Bcd(0, 2, "Number"), Bcd(2, 6, "PLU Code"),
                                                  Bcd(8, 6, "Tied PLU #").Repeat(10)});
         return l; }},
    {"SlipText",
     [] { return TTableDef{{}, Numbered("Logo", 3, pxAlpha, 24), {}}; },
     []() -> const TRecordLayout& {
         // Each line takes 48 record characters for a column of 24, so the lines start at 0, 48
         // and 96.
         static const TRecordLayout l("Slip Logo Text", {Text(0, 48, "Logo #").Repeat(3)});
         return l; }},
    {"TransactionText",
     [] { return TTableDef{{}, {{"Number", pxShort}, {"Label", pxNumber}, {"Descriptor", pxAlpha, 16}},
                           {PrimaryIndex(1), SecondaryIndex("Label", {2}, 259, 72)}}; },
     []() -> const TRecordLayout& {
         // The record carries no "Number"; BufToRec supplies it on receiving. The text's 16 record
         // characters hold 8 characters of text.
         static const TRecordLayout l("Transaction Text", {Bin(0, 4, "Label"), Text(4, 16, "Descriptor")});
         return l; }},
    {"DateTime",
     [] { return TTableDef{{}, {{"Year", pxLongInt}, {"Month", pxLongInt}, {"Day", pxLongInt},
                                {"Day of Week", pxLongInt}, {"Hour", pxLongInt}, {"Minute", pxLongInt},
                                {"Computer", pxLongInt}},
                           {PrimaryIndex(1)}}; },
     []() -> const TRecordLayout& {
         // The year has two digits here, so a received row holds 24 where InitTable would store
         // 2024; BufFromRec accepts both. "Computer" is a choice kept in the table and is not part
         // of the record.
         static const TRecordLayout l("Date And Time", {Bcd(0, 2, "Year"), Bcd(2, 2, "Month"), Bcd(4, 2, "Day"),
                                                        Bcd(6, 2, "Day of Week"), Bcd(8, 2, "Hour"),
                                                        Bcd(10, 2, "Minute")});
         return l; }},
};
// clang-format on

const TSimpleShape& ShapeOf(const tEcrPrgSharp410& prg) {
    const TSharp410PrgSpec* spec = prg.Spec();
    for (const TSimpleShape& s : kShapes)
        if (spec && std::strcmp(spec->suffix, s.suffix) == 0)
            return s;
    // Reached when the program has no spec or its suffix has no entry in kShapes, so a new class
    // derived from the simple one needs an entry there.
    throw Exception("No record shape for " + prg.ClassName());
}

// Null counts as 0, which lets unfilled columns be sent.
std::int64_t IntOf(const TField& f) {
    return f.IsNull() ? 0 : f.AsLargeInt();
}

} // namespace

TTableDef tEcrPrgSharp410Simple::TableDefinition() const {
    return ShapeOf(*this).definition();
}

const TRecordLayout* tEcrPrgSharp410Simple::RecordLayout() const {
    return &ShapeOf(*this).layout();
}

// ---- transaction texts ------------------------------------------------------------------

void tEcrPrgSharp410TransactionText::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    // The position is the primary key, and only the index of the record tells it.
    dataSet.FieldByName("Number").SetAsInteger(UploadPosition(index));
    tEcrPrgSharp410Simple::BufToRec(dataSet, buf, index, off);
}

// ---- date and time -----------------------------------------------------------------------

int Sharp410DayOfWeek(TDateTime value) {
    // Day 0 (30 December 1899) was a Saturday.
    const auto day = static_cast<long long>(std::floor(value));
    // Day 0 gives 6, Saturday, and day 1 gives 7 % 7 = 0, Sunday. For dates before day 0 the first
    // remainder can be negative, so 7 is added: day -8 gives -2, then 5, Friday.
    return static_cast<int>(((day + 6) % 7 + 7) % 7);
}

void tEcrPrgSharp410DateTime::InitTable(TTable& table) {
    // The clock is read once, so that date, weekday and time belong to the same moment even around
    // midnight.
    const TDateTime now = Now();
    const DateParts p = DecodeDateTime(now);
    table.Append();
    table.FieldByName("Year").SetAsInteger(p.year);
    table.FieldByName("Month").SetAsInteger(p.month);
    table.FieldByName("Day").SetAsInteger(p.day);
    table.FieldByName("Day of Week").SetAsInteger(Sharp410DayOfWeek(now));
    table.FieldByName("Hour").SetAsInteger(p.hour);
    table.FieldByName("Minute").SetAsInteger(p.minute);
    // With 0 the new row sends the workstation's clock, and the values stored above count only
    // once this is set to 1.
    table.FieldByName("Computer").SetAsInteger(0);
    table.Post();
    table.First();
}

void tEcrPrgSharp410DateTime::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    std::int64_t v[6];
    if (IntOf(dataSet.FieldByName("Computer")) == 1) {
        // These names, the clock values below and the character positions in the record share one
        // order, as the index i ties them together.
        const char* names[] = {"Year", "Month", "Day", "Day of Week", "Hour", "Minute"};
        for (int i = 0; i < 6; ++i)
            v[i] = IntOf(dataSet.FieldByName(names[i]));
    } else {
        const TDateTime now = Now();
        const DateParts p = DecodeDateTime(now);
        const std::int64_t clock[] = {p.year, p.month, p.day, Sharp410DayOfWeek(now), p.hour, p.minute};
        std::copy(std::begin(clock), std::end(clock), v);
    }
    // Applies to both sources: 2024 becomes 24, and a received two-digit year stays as it is.
    v[0] %= 100; // a four-digit year keeps its last two digits
    for (int i = 0; i < 6; ++i)
        BcdNumToBuf(buf, off + 2 * i, 2, false, v[i]);
    off += PrgRecSize();
}

// ---- stack report -------------------------------------------------------------------------

TTableDef tEcrPrgSharp410StackReport::TableDefinition() const {
    return {{}, {{"Data", pxBytes, kRecordChars}}, {}};
}

void tEcrPrgSharp410StackReport::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    // Starting from 142 zero bytes gives a null or short value a defined tail, so no old buffer
    // contents go out. A longer value is cut to 142 by the copy below.
    std::string data(kRecordChars, '\0');
    const TField& f = dataSet.FieldByName("Data");
    if (!f.IsNull()) {
        const std::string raw = f.AsBytes();
        std::copy_n(raw.begin(), std::min<std::size_t>(raw.size(), kRecordChars), data.begin());
    }
    std::copy(data.begin(), data.end(), buf.begin() + off);
    off += PrgRecSize();
}

void tEcrPrgSharp410StackReport::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int, int& off) {
    // The length is given explicitly because the data may contain zero bytes, which would
    // otherwise end the string early.
    dataSet.FieldByName("Data").SetAsBytes(std::string(buf.data() + off, kRecordChars));
    off += PrgRecSize();
}

// ---- tax table -----------------------------------------------------------------------------

namespace {

// The steps begin where the layout ends: its filler covers characters 26 to 31.
constexpr int kStepsAt = 32;

// Two-digit steps for type 2, four-digit steps for type 3; 0 for types without steps.
int StepDigits(std::int64_t type) {
    return TaxStepsOf(type).digits;
}
int StepCount(std::int64_t type) {
    return TaxStepsOf(type).count;
}

// The breaks are added up in whole cents, so 1.25 becomes 125.
std::int64_t Cents(const TField& f) {
    return f.IsNull() ? 0 : ToScaled(f.AsFloat(), 2, kCut);
}

// The trailing blank belongs to the prefix, since the columns are named "Pitch 1", "Pitch 2" and
// so on.
const TTaxBreaks& PitchBreaks() {
    static const TTaxBreaks breaks("Pitch ", kCut);
    return breaks;
}

} // namespace

TTableDef tEcrPrgSharp410TaxTable::TableDefinition() const {
    std::vector<TTableFieldDef> fields = {{"Number", pxLongInt},    {"Type", pxShort},
                                          {"Rate", pxNumber},       {"Cycle", pxMoney},
                                          {"Lower Limit", pxMoney}, {"Initial Tax", pxMoney}};
    return {{}, Join(std::move(fields), Numbered("Pitch", kPitches, pxMoney)), {PrimaryIndex(1)}};
}

const TRecordLayout* tEcrPrgSharp410TaxTable::RecordLayout() const {
    // Rate has four decimals, so 7.25 is sent as 00072500. The pitches are missing here because
    // the record holds differences whose width depends on the type.
    static const TRecordLayout layout("Tax Table", {
                                                       Bcd(0, 2, "Type"),
                                                       Bcd(2, 8, "Rate").Scaled(4, kCut),
                                                       Bcd(10, 4, "Cycle").Scaled(2, kCut),
                                                       Bcd(14, 8, "Lower Limit").Scaled(2, kCut),
                                                       Bcd(22, 4, "Initial Tax").Scaled(2, kCut),
                                                       Filler(26, 6),
                                                   });
    return &layout;
}

// No row is known here, so a pitch gets the widest limits a row could give it; RowFieldLimits
// narrows them. BreakOf returns 0 for the other columns, which go to the base.
TFieldLimits tEcrPrgSharp410TaxTable::FieldLimits(const std::string& fieldName) const {
    if (const int n = PitchBreaks().BreakOf(fieldName))
        return TTaxBreaks::Widest(n);
    return tEcrPrgSharp410::FieldLimits(fieldName);
}

TFieldLimits tEcrPrgSharp410TaxTable::RowFieldLimits(const std::string& fieldName,
                                                     const TDataSet& row) const {
    if (const int n = PitchBreaks().BreakOf(fieldName))
        return PitchBreaks().RowLimits(n, row);
    return FieldLimits(fieldName);
}

// Problems in the layout fields and in the steps are gathered in one faults object and dealt with
// by Check, before off moves on.
void tEcrPrgSharp410TaxTable::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    const int rec = off;
    TRecordFaults faults;
    faults.Layout([&] { RecordLayout()->Encode(buf, rec, dataSet, LayoutContext()); });
    const std::int64_t type = IntOf(dataSet.FieldByName("Type"));
    // These types have no steps, so the whole area, 2 * 73 = 146 characters from 32 to 177, is
    // filled with zeros.
    if (type == 0 || type == 1)
        PutChars(buf, rec + kStepsAt, std::string(2 * kPitches, '0'));
    PitchBreaks().WriteSteps(buf, rec + kStepsAt, dataSet, Codecs(), faults);
    // Four-digit steps do not divide 146 characters evenly: 36 of them end at 32 + 144 = 176, and
    // the two characters left over are set here.
    if (type == 3)
        PutChars(buf, rec + 176, "00");
    faults.Check(PrgName());
    off = rec + PrgRecSize();
}

void tEcrPrgSharp410TaxTable::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    dataSet.FieldByName("Number").SetAsInteger(UploadPosition(index));
    // The layout must be decoded before the steps, because Type decides how they are read and
    // Lower Limit is where their sum starts.
    RecordLayout()->Decode(buf, rec, dataSet, LayoutContext());
    const std::int64_t type = IntOf(dataSet.FieldByName("Type"));
    auto pitch = [&](int n) -> TField& { return dataSet.FieldByName("Pitch " + std::to_string(n)); };
    if (type == 0 || type == 1) {
        for (int n = 1; n <= kPitches; ++n)
            pitch(n).SetAsFloat(0);
    } else if (const int digits = StepDigits(type)) {
        // The end marker: FF in a two-digit field; FF00 (as the register writes
        // it) or FFFF (as a send writes it) in a four-digit one.
        const std::int64_t marks[] = {digits == 2 ? 165 : 16500, digits == 2 ? 165 : 16665};
        bool ended = false;
        // With a lower limit of 0.10 and steps of 12 and 25, the sum goes 10, 22, 47 and the
        // pitches become 0.22 and 0.47.
        std::int64_t before = Cents(dataSet.FieldByName("Lower Limit"));
        for (int n = 1; n <= kPitches; ++n) {
            // The table has 73 pitches whatever the type. Those beyond the type's step count are
            // set to 0 without reading, as four-digit steps up to 73 would run far past the step
            // area.
            if (n > StepCount(type)) {
                pitch(n).SetAsFloat(0);
                continue;
            }
            const std::int64_t step = BcdNumFromBuf(buf, rec + kStepsAt + digits * (n - 1), digits, false);
            // An F digit counts as 15 in its decimal place: FF reads as 15 * 10 + 15 = 165, FF00
            // as 15000 + 1500 = 16500, and FFFF as 16665.
            if (step == marks[0] || step == marks[1])
                ended = true;
            // Once the marker is seen, the rest of the list is 0 and whatever characters follow it
            // are ignored.
            if (ended) {
                pitch(n).SetAsFloat(0);
                continue;
            }
            before += step;
            pitch(n).SetAsFloat(FromScaled(before, 2));
        }
    }
    off = rec + PrgRecSize();
}

} // namespace ecr
