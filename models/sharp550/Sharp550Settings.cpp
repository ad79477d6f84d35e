/*
 * Defines the cashier, option, network and clock tables and turns their rows into register records
 * and back. Where a record is a plain run of fields a layout describes it; hand-written steps
 * handle bits that overlap, register numbers kept as text, and a clock read at the moment of
 * sending. Those steps work from the offset they are given and then move it on by one record, so
 * that the next record starts in the right place. Option and clock values are matched to columns
 * by their position in the two name arrays, whose order is therefore part of the record format.
 */
#include "models/sharp550/Sharp550Settings.h"

#include "core/framework/Ecr.h"
#include "models/sharp550/Sharp550Families.h"
#include "models/sharp550/Sharp550Plu.h"
#include "platform/base/DateTime.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <array>
#include <cmath>
#include <cstdio>

namespace ecr {

using namespace ecr::layout;

namespace {

constexpr const char* kParams[] = {"Param 1", "Param 2", "Param 3", "Param 4"};
constexpr const char* kClock[] = {"Year", "Month", "Day", "Day of Week", "Hour", "Minute"};

std::string Numbered(const char* word, int n) {
    return std::string(word) + " " + std::to_string(n);
}

} // namespace

int Sharp550DayOfWeek(TDateTime value) {
    // 1899-12-30, day 0, was a Saturday.
    const auto day = static_cast<long long>(std::floor(value));
    // Day 1, a Sunday, gives (1 + 6) % 7 = 0. The second step is for days before day 0, where the
    // C++ remainder can be negative: day -8 gives -2, then 5, a Friday.
    return static_cast<int>(((day + 6) % 7 + 7) % 7);
}

// ---- cashiers ----------------------------------------------------------------------

TTableDef tEcrPrgSharp550CshrPreset::TableDefinition() const {
    return {{},
            {{"Cashier Num", pxLongInt},
             {"Drawer Num", pxLongInt},
             {"Cashier Code", pxLongInt},
             {"Stand Alone Flg", pxLongInt},
             {"IRC", pxLongInt},
             {"Descriptor", pxAlpha, 16}},
            {PrimaryIndex(1)}};
}

const TRecordLayout* tEcrPrgSharp550CshrPreset::RecordLayout() const {
    // The drawer's byte is described twice because the two directions differ: a drawer of 5
    // (binary 101) is sent with all three bits, while a received 5 reads as 1. The text ends the
    // record at character 28.
    static const TRecordLayout layout("Cashier", {
                                                     Bcd(0, 2, "Cashier Num"),
                                                     Bits(2, 0, 2, "Drawer Num").DecodeOnly(),
                                                     Filler(2, 2),
                                                     Bits(2, 0, 3, "Drawer Num").EncodeOnly(),
                                                     Bcd(4, 2, "Cashier Code"),
                                                     Bcd(6, 2, "Stand Alone Flg"),
                                                     Bcd(8, 2, "IRC"),
                                                     Filler(10, 2),
                                                     Text(12, 16, "Descriptor"),
                                                 });
    return &layout;
}

// ---- S-mode options ------------------------------------------------------------------

TTableDef tEcrPrgSharp550SModeOptions::TableDefinition() const {
    TTableDef def;
    // The number is not part of the record. It is worked out on receive from the record's place in
    // the reading.
    def.fields.push_back({"Number", pxLongInt});
    for (const char* name : kParams)
        def.fields.push_back({name, pxLongInt});
    def.indexes.push_back(PrimaryIndex(1));
    return def;
}

const TRecordLayout* tEcrPrgSharp550SModeOptions::HandCodedFields() const {
    // With 5 in "Param 1" and 9 in "Param 2" the first byte is 5 x 16 + 9 = 89, hex 59.
    static const TRecordLayout layout("S Mode Options", {Bits(0, 4, 3, "Param 1"), Bits(0, 0, 4, "Param 2"),
                                                         Bits(2, 4, 3, "Param 3"), Bits(2, 0, 4, "Param 4")});
    return &layout;
}

void tEcrPrgSharp550SModeOptions::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    // Each byte holds a high parameter in bits 4-6 and a low one in bits 0-3, bit 7
    // clear; a parameter too wide for its bits is refused.
    BinNumToBuf(buf, off, 4, 0);
    // Comes after the four characters are zeroed, since zeroing them later would wipe the
    // parameters.
    HandCodedFields()->Encode(buf, off, dataSet, LayoutContext());
    off += PrgRecSize();
}

// The first record of a reading becomes 901 and the second 902, the number kInlineMaster stands
// for.
void tEcrPrgSharp550SModeOptions::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    // Numbered over the whole reading, so that a second block does not repeat the first's numbers.
    dataSet.FieldByName("Number").SetAsInteger(kFirstNumber - 1 + Sharp550RecordNumber(*this, index));
    for (int b = 0; b < 2; ++b) {
        const int at = off + 2 * b;
        // Bits 3 to 6 are read as one number, and halving it drops bit 3, which belongs to the low
        // parameter. Hex 59 gives 11, halved to 5, and its low four bits give 9.
        dataSet.FieldByName(kParams[2 * b]).SetAsInteger(BitsFromBuf(buf, at, 3, 4) / 2);
        dataSet.FieldByName(kParams[2 * b + 1]).SetAsInteger(BitsFromBuf(buf, at, 0, 4));
    }
    off += PrgRecSize();
}

// ---- inline preset and broadcast ---------------------------------------------------------

TTableDef tEcrPrgSharp550InlinePreset::TableDefinition() const {
    TTableDef def;
    def.fields = {{"Self Num", pxLongInt}, {"Master Num", pxLongInt}, {"Manager Retry", pxLogical}};
    // The column names are built from the same count as the layout's repeats and the receive loop,
    // so kRegisters governs all three.
    for (int n = 1; n <= kRegisters; ++n)
        def.fields.push_back({Numbered("Register", n), pxAlpha, 6});
    for (int n = 1; n <= kRegisters; ++n)
        def.fields.push_back({Numbered("Terminal", n), pxShort});
    def.fields.push_back({"Exec End Flag", pxLogical});
    return def; // no index
}

const TRecordLayout* tEcrPrgSharp550InlinePreset::HandCodedFields() const {
    // Sixteen numbers of six digits fill characters 6 to 101, and sixteen terminals of two fill
    // 102 to 133. The yes/no values at 4 and 134 are read by hand in BufToRec and are not listed
    // here.
    static const TRecordLayout layout("Inline Preset", {Bin(0, 2, "Self Num"), Bin(2, 2, "Master Num"),
                                                        Bcd(6, 6, "Register #").Repeat(kRegisters),
                                                        Bin(102, 2, "Terminal #").Repeat(kRegisters)});
    return &layout;
}

void tEcrPrgSharp550InlinePreset::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int, int& off) {
    const int rec = off;
    dataSet.FieldByName("Self Num").SetAsInteger(static_cast<int>(BinNumFromBuf(buf, rec, 2)));
    dataSet.FieldByName("Master Num").SetAsInteger(static_cast<int>(BinNumFromBuf(buf, rec + 2, 2)));
    // Any value other than 0 counts as yes.
    dataSet.FieldByName("Manager Retry").SetAsBoolean(BcdNumFromBuf(buf, rec + 4, 2, false) != 0);
    for (int n = 1; n <= kRegisters; ++n) {
        char number[16];
        // The number is stored as text with its leading zeros, so 123 becomes 000123 and fills the
        // six-character column.
        std::snprintf(number, sizeof number, "%06lld",
                      static_cast<long long>(BcdNumFromBuf(buf, rec + 6 + 6 * (n - 1), 6, false)));
        dataSet.FieldByName(Numbered("Register", n)).SetAsString(number);
        dataSet.FieldByName(Numbered("Terminal", n))
            .SetAsInteger(static_cast<int>(BinNumFromBuf(buf, rec + 102 + 2 * (n - 1), 2)));
    }
    // Follows directly on the last terminal: 102 + 16 x 2 = 134.
    dataSet.FieldByName("Exec End Flag").SetAsBoolean(BcdNumFromBuf(buf, rec + 134, 2, false) != 0);
    off = rec + PrgRecSize();
}

TTableDef tEcrPrgSharp550InlineBroadcast::TableDefinition() const {
    return {{}, {{"Broadcast", pxLogical}}, {}};
}

// ---- date and time ----------------------------------------------------------------------------

TTableDef tEcrPrgSharp550DateTime::TableDefinition() const {
    TTableDef def;
    for (const char* name : kClock)
        def.fields.push_back({name, pxLongInt});
    def.fields.push_back({"Computer", pxLongInt});
    def.indexes.push_back(PrimaryIndex(1));
    return def;
}

const TRecordLayout* tEcrPrgSharp550DateTime::RecordLayout() const {
    // A received year has two digits, while InitTable stores the full year. Both send the same,
    // because BufFromRec cuts the year to two digits.
    static const TRecordLayout layout("Date And Time",
                                      {Bcd(0, 2, kClock[0]), Bcd(2, 2, kClock[1]), Bcd(4, 2, kClock[2]),
                                       Bcd(6, 2, kClock[3]), Bcd(8, 2, kClock[4]), Bcd(10, 2, kClock[5])});
    return &layout;
}

namespace {
// Returns the values in the order of kClock, which both callers rely on when they match them by
// index. All six come from the same moment, so the weekday cannot disagree with the date when
// midnight passes.
std::array<int, 6> ClockValues(TDateTime now) {
    const DateParts p = DecodeDateTime(now);
    return {p.year, p.month, p.day, Sharp550DayOfWeek(now), p.hour, p.minute};
}
} // namespace

void tEcrPrgSharp550DateTime::InitTable(TTable& table) {
    const auto values = ClockValues(Now());
    table.Append();
    for (std::size_t i = 0; i < values.size(); ++i)
        table.FieldByName(kClock[i]).SetAsInteger(values[i]);
    // With 0 here the time stored above is not what goes out: BufFromRec reads the clock again.
    table.FieldByName("Computer").SetAsInteger(0);
    table.Post();
}

void tEcrPrgSharp550DateTime::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    const TField& computer = dataSet.FieldByName("Computer");
    std::array<int, 6> values{};
    // Only exactly 1 selects the row's own values; an empty field counts as anything else and
    // takes the live clock.
    if (!computer.IsNull() && computer.AsInteger() == 1) {
        for (std::size_t i = 0; i < values.size(); ++i)
            values[i] = static_cast<int>(dataSet.FieldByName(kClock[i]).AsLargeInt());
    } else {
        values = ClockValues(Now());
    }
    // Two digits each: the year is the register's two-digit year (2024 goes
    // down as 24); any other value too wide for its two digits ends the send.
    values[0] %= 100;
    // Value i goes to characters 2i and 2i + 1, the places RecordLayout gives it: the hour, at
    // index 4, lands at 8.
    for (std::size_t i = 0; i < values.size(); ++i)
        BcdNumToBuf(buf, off + 2 * static_cast<int>(i), 2, false, values[i]);
    off += PrgRecSize();
}

// Each entry pairs a class with its direct base, so the append class names the cashier preset
// class and not the common base.
void RegisterSharp550Settings() {
    TEcrModelTable table;
    table.prgs = {
        EcrClass<tEcrPrgSharp550CshrPreset, tEcrPrgSharp550>(),
        EcrClass<tEcrPrgSharp550CshrAppend, tEcrPrgSharp550CshrPreset>(),
        EcrClass<tEcrPrgSharp550SModeOptions, tEcrPrgSharp550>(),
        EcrClass<tEcrPrgSharp550InlinePreset, tEcrPrgSharp550>(),
        EcrClass<tEcrPrgSharp550InlineBroadcast, tEcrPrgSharp550>(),
        EcrClass<tEcrPrgSharp550DateTime, tEcrPrgSharp550>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
