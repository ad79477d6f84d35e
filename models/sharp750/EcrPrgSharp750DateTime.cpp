/*
 * Converts two register tables between rows and record text: a clock that is encoded for sending,
 * and an inline setup that is only decoded. The clock's encoder collects six numbers in layout
 * order, from the row or from the workstation, and writes them at the layout's offsets. The
 * setup's decoder lets the base fill the row and then pads the register texts. Both initial rows
 * are set field by field, not decoded from a blank image as the base does.
 */
#include "models/sharp750/EcrPrgSharp750DateTime.h"

#include "platform/base/DateTime.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace ecr {

using namespace ecr::layout;

namespace {

// The order must match the layout entries, because BufFromRec pairs value i with entry i.
constexpr const char* kDateTimeFields[] = {"Year", "Month", "Day", "Day of Week", "Hour", "Minute"};
constexpr int kRegisters = 16;

std::string RegisterName(int n) {
    return "Register " + std::to_string(n);
}

} // namespace

int SundayBasedDayOfWeek(TDateTime value) {
    // Day 0, 30 December 1899, was a Saturday.
    const auto day = static_cast<long long>(std::floor(value));
    // Day 0 gives 6 (Saturday) and day 1 gives 0 (Sunday). Adding 7 before the second remainder
    // keeps earlier, negative days from giving a negative result.
    return static_cast<int>(((day + 6) % 7 + 7) % 7);
}

// ---- date and time ----------------------------------------------------------

TTableDef tEcrPrgSharp750DateTime::TableDefinition() const {
    TTableDef def;
    for (const char* name : kDateTimeFields)
        def.fields.push_back({name, pxLongInt});
    // Not in the record layout, so it stays in the table and only steers BufFromRec.
    def.fields.push_back({"Computer", pxLongInt});
    def.indexes = {PrimaryIndex(1)};
    return def;
}

const TRecordLayout* tEcrPrgSharp750DateTime::RecordLayout() const {
    static const TRecordLayout layout("tEcrPrgSharp750DateTime",
                                      {Bcd(0, 2, "Year"), Bcd(2, 2, "Month"), Bcd(4, 2, "Day"),
                                       Bcd(6, 2, "Day of Week"), Bcd(8, 2, "Hour"), Bcd(10, 2, "Minute")});
    return &layout;
}

void tEcrPrgSharp750DateTime::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    // The values in layout order: the table's, or the clock read now.
    int values[6];
    if (dataSet.FieldByName("Computer").AsInteger() == 1) {
        for (int i = 0; i < 6; ++i)
            values[i] = dataSet.FieldByName(kDateTimeFields[i]).AsInteger();
    } else {
        // One reading serves both the date and the weekday, so they cannot disagree around
        // midnight.
        const TDateTime now = Now();
        const DateParts p = DecodeDateTime(now);
        const int clock[6] = {p.year, p.month, p.day, SundayBasedDayOfWeek(now), p.hour, p.minute};
        std::copy(std::begin(clock), std::end(clock), values);
    }
    // Two digits of the year: a four-digit year keeps its last two.
    values[0] %= 100;
    const auto& entries = RecordLayout()->Entries();
    for (std::size_t i = 0; i < entries.size(); ++i)
        BcdNumToBuf(buf, off + entries[i].field.offset, entries[i].field.length, false, values[i]);
    off += PrgRecSize();
}

void tEcrPrgSharp750DateTime::InitTable(TTable& table) {
    const TDateTime now = Now();
    const DateParts p = DecodeDateTime(now);
    table.Append();
    // Stored as two digits, 2024 as 24, which the remainder in BufFromRec leaves unchanged.
    table.FieldByName("Year").SetAsInteger(p.year - 2000);
    table.FieldByName("Month").SetAsInteger(p.month);
    table.FieldByName("Day").SetAsInteger(p.day);
    table.FieldByName("Day of Week").SetAsInteger(SundayBasedDayOfWeek(now));
    table.FieldByName("Hour").SetAsInteger(p.hour);
    table.FieldByName("Minute").SetAsInteger(p.minute);
    table.FieldByName("Computer").SetAsInteger(0);
    table.Post();
}

// ---- inline preset ----------------------------------------------------------

TTableDef tEcrPrgSharp750InlinePreset::TableDefinition() const {
    TTableDef def;
    def.fields = {{"Self Terminal Num", pxShort},
                  {"Mstr Terminal Num", pxShort},
                  {"Bckp Mstr Term Num", pxShort},
                  {"Retry", pxLogical}};
    for (int n = 1; n <= kRegisters; ++n)
        def.fields.push_back({RegisterName(n), pxAlpha, 6});
    for (int n = 1; n <= kRegisters; ++n)
        def.fields.push_back({"Terminal " + std::to_string(n), pxShort});
    def.fields.push_back({"Exec End Flag", pxLogical});
    return def; // no index
}

const TRecordLayout* tEcrPrgSharp750InlinePreset::RecordLayout() const {
    // Sixteen registers of 6 characters from 12 end at 108, where the terminals begin; sixteen of
    // 2 end at 140, where the last flag lies. A change of kRegisters must move these offsets too.
    static const TRecordLayout layout(
        "tEcrPrgSharp750InlinePreset",
        {Bin(0, 2, "Self Terminal Num"), Bin(2, 2, "Mstr Terminal Num"), Bin(4, 2, "Bckp Mstr Term Num"),
         Flag(8, 0, "Retry"), Bcd(12, 6, "Register #").Repeat(kRegisters, 6),
         Bin(108, 2, "Terminal #").Repeat(kRegisters, 2), Flag(140, 0, "Exec End Flag")});
    return &layout;
}

// A decoded text shorter than six characters is filled from the left: 1234 becomes 001234, an
// empty text 000000.
void tEcrPrgSharp750InlinePreset::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    tEcrPrgSharp750::BufToRec(dataSet, buf, index, off);
    for (int n = 1; n <= kRegisters; ++n) {
        TField& f = dataSet.FieldByName(RegisterName(n));
        std::string text = f.AsString();
        if (text.size() < 6)
            text.insert(0, 6 - text.size(), '0');
        f.SetAsString(text);
    }
}

// The offset still moves past the record, so a caller walking the records keeps its place.
void tEcrPrgSharp750InlinePreset::BufFromRec(tEcrBuf&, TDataSet&, int, int& off) {
    off += PrgRecSize();
}

// The register texts are left unset here, as the zero padding happens only in BufToRec.
void tEcrPrgSharp750InlinePreset::InitTable(TTable& table) {
    table.Append();
    table.FieldByName("Self Terminal Num").SetAsInteger(0);
    table.FieldByName("Mstr Terminal Num").SetAsInteger(0);
    table.FieldByName("Bckp Mstr Term Num").SetAsInteger(0);
    table.Post();
}

} // namespace ecr
