/*
 * Describes the small settings records of the 450, each as a buffer layout plus a matching table
 * definition. Layout and table are tied together by field name, so a field renamed in one must be
 * renamed in the other. Most records need no more than these two descriptions. The date and time
 * record also has code of its own, which can fill the buffer from the computer's clock instead of
 * from the row.
 */
#include "models/sharp450/Sharp450Settings.h"

#include "core/framework/Ecr.h"
#include "models/sharp450/Sharp450Families.h"
#include "platform/db/Table.h"

#include <cmath>

namespace ecr {

using namespace ecr::layout;

namespace {
// Builds a table whose fields all share one type and carry no size, so tables with text fields
// spell out their definition instead. With primaryKeys at 0 the table gets no index.
TTableDef AllOf(std::initializer_list<const char*> names, TPxFieldType type, int primaryKeys = 0) {
    TTableDef def;
    for (const char* n : names)
        def.fields.push_back({n, type});
    if (primaryKeys > 0)
        def.indexes = {PrimaryIndex(primaryKeys)};
    return def;
}
} // namespace

int Sharp450DayOfWeek(TDateTime value) {
    // Day 0 (1899-12-30) was a Saturday.
    const long long day = static_cast<long long>(std::floor(value));
    // Gives 0 for Sunday to 6 for Saturday: day 0 yields (0 + 6) % 7 = 6 and day 1 yields 0. The
    // second + 7 and % 7 keep days before 1899-12-30 in range, as C++ remainders of negative
    // numbers are negative: day -8 gives -2, then 5, a Friday.
    return static_cast<int>(((day + 6) % 7 + 7) % 7);
}

const TRecordLayout* tEcrPrgSharp450Cashier::RecordLayout() const {
    // The static layout is built on the first call and then shared, so the returned pointer stays
    // valid and callers must not delete it. The other layouts here work the same way.
    static const TRecordLayout layout("Cashier",
                                      {Bcd(0, 2, "Cashier Num"), Bits(2, 0, 2, "Drawer Open"),
                                       Bcd(4, 2, "Code"), Filler(6, 6), Text(12, 16, "Descriptor")});
    return &layout;
}
TTableDef tEcrPrgSharp450Cashier::TableDefinition() const {
    return {{},
            {{"Cashier Num", pxLongInt},
             {"Descriptor", pxAlpha, 8},
             {"Code", pxLongInt},
             {"Drawer Open", pxShort}},
            {PrimaryIndex(1)}};
}

const TRecordLayout* tEcrPrgSharp450CurrentGT::RecordLayout() const {
    // Four signed totals of 14 positions each, laid end to end, so each offset is the previous one
    // plus 14.
    static const TRecordLayout layout("Current GT",
                                      {Bcd(0, 14, "GT 1").Signed().Scaled(2).DecodeOnly(),
                                       Bcd(14, 14, "GT 2").Signed().Scaled(2).DecodeOnly(),
                                       Bcd(28, 14, "GT 3").Signed().Scaled(2).DecodeOnly(),
                                       Bcd(42, 14, "Train GT").Signed().Scaled(2).DecodeOnly()});
    return &layout;
}
TTableDef tEcrPrgSharp450CurrentGT::TableDefinition() const {
    return AllOf({"GT 1", "GT 2", "GT 3", "Train GT"}, pxMoney);
}

const TRecordLayout* tEcrPrgSharp450CurrentZCount::RecordLayout() const {
    // Positions 4 to 7 belong to no field, so the offsets must not be closed up to run on from
    // General Z1.
    static const TRecordLayout layout(
        "Current Z Counters", {Bcd(0, 4, "General Z1").DecodeOnly(), Bcd(8, 4, "Hourly Z1").DecodeOnly(),
                               Bcd(12, 4, "PLU Z").DecodeOnly(), Bcd(16, 4, "Cashier Z").DecodeOnly(),
                               Bcd(20, 4, "PBLU Z1").DecodeOnly(), Bcd(24, 4, "General Z2").DecodeOnly(),
                               Bcd(28, 4, "Daily Z2").DecodeOnly()});
    return &layout;
}
TTableDef tEcrPrgSharp450CurrentZCount::TableDefinition() const {
    return AllOf({"General Z1", "Hourly Z1", "PLU Z", "Cashier Z", "PBLU Z1", "General Z2", "Daily Z2"},
                 pxLongInt);
}

const TRecordLayout* tEcrPrgSharp450DateTime::RecordLayout() const {
    static const TRecordLayout layout("Date And Time",
                                      {Bcd(0, 2, "Year"), Bcd(2, 2, "Month"), Bcd(4, 2, "Day"),
                                       Bcd(6, 2, "Day of Week"), Bcd(8, 2, "Hour"), Bcd(10, 2, "Minute")});
    return &layout;
}
TTableDef tEcrPrgSharp450DateTime::TableDefinition() const {
    // "Computer" exists only in the table, not in the layout: it steers BufFromRec and has no
    // place in the record.
    return AllOf({"Year", "Month", "Day", "Day of Week", "Hour", "Minute", "Computer"}, pxLongInt, 1);
}

void tEcrPrgSharp450DateTime::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) {
    // Only a value of 1 sends the date and time stored in the row. Any other value sends the
    // clock's.
    if (dataSet.FieldByName("Computer").AsInteger() == 1) {
        tEcrPrgSharp450::BufFromRec(buf, dataSet, index, off);
        return;
    }
    // The clock is read once, so the date, weekday and time belong to the same moment even around
    // midnight.
    const TDateTime now = Now();
    const DateParts p = DecodeDateTime(now);
    // The order must follow the layout, since value i goes to offset 2 * i: the year at 0, the
    // minute at 10. The year keeps two digits to fit its field, so 2024 becomes 24.
    const int values[6] = {p.year % 100, p.month, p.day, Sharp450DayOfWeek(now), p.hour, p.minute};
    for (int i = 0; i < 6; ++i)
        BcdNumToBuf(buf, off + 2 * i, 2, false, values[i]);
    // Moves past the whole record, so that the caller's offset stands at the next one.
    off += PrgRecSize();
}

// Adds one row holding the current time. Its "Computer" value of 0 makes BufFromRec use the clock
// at sending time, so these stored values go out only once the field is set to 1.
void tEcrPrgSharp450DateTime::InitTable(TTable& table) {
    const TDateTime now = Now();
    const DateParts p = DecodeDateTime(now);
    table.Append();
    table.FieldByName("Year").SetAsInteger(p.year % 100);
    table.FieldByName("Month").SetAsInteger(p.month);
    table.FieldByName("Day").SetAsInteger(p.day);
    table.FieldByName("Day of Week").SetAsInteger(Sharp450DayOfWeek(now));
    table.FieldByName("Hour").SetAsInteger(p.hour);
    table.FieldByName("Minute").SetAsInteger(p.minute);
    table.FieldByName("Computer").SetAsInteger(0);
    table.Post();
}

const TRecordLayout* tEcrPrgSharp450PBLUCode::RecordLayout() const {
    static const TRecordLayout layout(
        "PBLU Code Format", {Bcd(0, 4, "Start Code"), Bcd(4, 4, "End Code"), Bcd(8, 4, "Current Code")});
    return &layout;
}
TTableDef tEcrPrgSharp450PBLUCode::TableDefinition() const {
    return AllOf({"Start Code", "End Code", "Current Code"}, pxLongInt);
}

const TRecordLayout* tEcrPrgSharp450PGM2Code::RecordLayout() const {
    static const TRecordLayout layout("PGM 2 Secret Code", {Bcd(0, 4, "Secret Code")});
    return &layout;
}
TTableDef tEcrPrgSharp450PGM2Code::TableDefinition() const {
    return AllOf({"Secret Code"}, pxLongInt);
}

const TRecordLayout* tEcrPrgSharp450ScaleTare::RecordLayout() const {
    // One field description repeated nine times at a step of 4 positions, so Tare 1 is at 0 and
    // Tare 9 at 32. The # gives way to the repeat's number, which must yield the names in the
    // table below.
    static const TRecordLayout layout("Scale Tare Preset", {Bcd(0, 4, "Tare #").Scaled(2).Repeat(9, 4)});
    return &layout;
}
TTableDef tEcrPrgSharp450ScaleTare::TableDefinition() const {
    return AllOf({"Tare 1", "Tare 2", "Tare 3", "Tare 4", "Tare 5", "Tare 6", "Tare 7", "Tare 8", "Tare 9"},
                 pxNumber);
}

// Each class registered here has tEcrPrgSharp450 as its parent. A new settings class must be added
// to this list to be registered with the others.
void RegisterSharp450Settings() {
    TEcrModelTable table;
    table.prgs = {
        EcrClass<tEcrPrgSharp450Cashier, tEcrPrgSharp450>(),
        EcrClass<tEcrPrgSharp450CurrentGT, tEcrPrgSharp450>(),
        EcrClass<tEcrPrgSharp450CurrentZCount, tEcrPrgSharp450>(),
        EcrClass<tEcrPrgSharp450DateTime, tEcrPrgSharp450>(),
        EcrClass<tEcrPrgSharp450PBLUCode, tEcrPrgSharp450>(),
        EcrClass<tEcrPrgSharp450PGM2Code, tEcrPrgSharp450>(),
        EcrClass<tEcrPrgSharp450ScaleTare, tEcrPrgSharp450>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
