/*
 * Describes a set of register lists twice over, once as a database table and once as a fixed
 * record of characters, and converts rows between the two. TableDefinition gives the columns and
 * RecordLayout maps the same field names to character offsets, so the two are tied together by
 * name alone. Most lists leave the conversion to the base class or go straight to the layout; auto
 * keys, GLU ranges and PLU menus add hand-written steps for values the layout cannot express.
 * Those steps run after the layout pass and work from the record's start offset, saved beforehand.
 * RegisterSharp3300Lists makes the classes known to the framework.
 */
#include "models/sharp3300/Sharp3300Lists.h"

#include "core/framework/Ecr.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "core/framework/sharp/SharpFieldLimits.h"
#include "core/objects/Streamable.h"
#include "models/sharp3300/EcrSharp3300.h"
#include "models/sharp3300/Sharp3300Families.h"
#include "models/sharp750/EcrPrgSharp750Preset.h"
#include "platform/db/DataSet.h"

#include <cmath>
#include <cstdio>

namespace ecr {

using namespace ecr::layout;

namespace {

// Pads the number to two digits, so ("PLU", 7) gives "PLU 07". This must agree with the "##" of
// the layouts' repeated fields, because tables and layouts meet only through the finished name.
// The result is cut at 31 characters, well above the short words used here.
std::string TwoDigitName(const char* word, int n) {
    char name[32];
    std::snprintf(name, sizeof name, "%s %02d", word, n);
    return name;
}

// Encodes the layout.
void EncodeLayout(const tEcrPrgSharp3300& prg, tEcrBuf& buf, TDataSet& dataSet, int& off) {
    // Encode receives the record's start by value; off moves on by one record size only once it
    // has returned. If Encode throws, off still points at the start of the record.
    prg.RecordLayout()->Encode(buf, off, dataSet, prg.LayoutContext());
    off += prg.PrgRecSize();
}

} // namespace

// ---- auto keys -------------------------------------------------------------

TTableDef tEcrPrgSharp3300AutoKey::TableDefinition() const {
    // Columns follow the pattern "SKSN 01", "SKSN 02" and so on, which BufFromRec and BufToRec
    // rebuild to find each key. The primary index covers the first column, "Auto Num", so that
    // column has to stay in front.
    std::vector<TTableFieldDef> f = {{"Auto Num", pxLongInt}};
    for (int n = 1; n <= kKeyCount; ++n)
        f.push_back({TwoDigitName("SKSN", n), pxLongInt});
    return {{}, std::move(f), {PrimaryIndex(1)}};
}

// The layout is a function-local static: it is built on the first call, shared by all instances,
// and the returned pointer stays valid. It must therefore not depend on the state of one object.
// The keys fill characters 4 to 103 at four characters each, directly followed by 50 characters of
// filler.
const TRecordLayout* tEcrPrgSharp3300AutoKey::RecordLayout() const {
    static const TRecordLayout layout(
        "Auto Key", {Bcd(0, 4, "Auto Num"), Bin(4, 4, "SKSN ##").Repeat(kKeyCount), Filler(104, 50)});
    return &layout;
}

// The base class limits are worked out first and passed in as the starting point, so AutoKeyLimits
// decides the final answer for every field name.
TFieldLimits tEcrPrgSharp3300AutoKey::FieldLimits(const std::string& fieldName) const {
    return AutoKeyLimits(fieldName, tEcrPrgSharp3300::FieldLimits(fieldName));
}

// An unused key is 0 in the table but kNoKey in the record. The layout pass writes the zeros as
// they are, and the loop then overwrites exactly those places, so it has to come second.
void tEcrPrgSharp3300AutoKey::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) {
    // Runs before anything is written, so a row refused here leaves both the buffer and off as
    // they were.
    RefuseAutoKeyEnds(dataSet, kKeyCount, PrgName());
    const int recOff = off;
    tEcrPrgSharp3300::BufFromRec(buf, dataSet, index, off);
    // Key n starts at recOff + 4 * n: the four digits of "Auto Num" take the place of a key 0. Key
    // 1 is thus at character 4 and key 3 at character 12, matching the layout.
    for (int n = 1; n <= kKeyCount; ++n)
        if (dataSet.FieldByName(TwoDigitName("SKSN", n)).AsInteger() == 0)
            BinNumToBuf(buf, recOff + 4 * n, 4, kNoKey);
}

// Mirror of BufFromRec: the layout pass first stores the raw numbers, then each kNoKey is turned
// back into 0. Without the second step an unused key would show up as a real number and would not
// compare equal to the row that was sent.
void tEcrPrgSharp3300AutoKey::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    tEcrPrgSharp3300::BufToRec(dataSet, buf, index, off);
    for (int n = 1; n <= kKeyCount; ++n) {
        TField& key = dataSet.FieldByName(TwoDigitName("SKSN", n));
        if (key.AsInteger() == kNoKey)
            key.SetAsInteger(0);
    }
}

// ---- condiment tables ------------------------------------------------------

TTableDef tEcrPrgSharp3300CondTbl::TableDefinition() const {
    // The two control columns stand before the PLUs here but after them in the record. That is
    // harmless since fields are matched by name, though the index relies on "Cond Tbl Num" being
    // the first column.
    std::vector<TTableFieldDef> f = {
        {"Cond Tbl Num", pxLongInt}, {"Next Tbl Num", pxLongInt}, {"Repeat", pxLongInt}};
    for (int n = 1; n <= kPluCount; ++n)
        f.push_back({TwoDigitName("PLU", n), pxLongInt});
    return {{}, std::move(f), {PrimaryIndex(1)}};
}

// Every PLU place takes six digits, so the largest number it can carry is 999999. The places run
// from character 2 up to 307, and the next table number and repeat count follow at 308 and 310;
// changing kPluCount means moving both.
const TRecordLayout* tEcrPrgSharp3300CondTbl::RecordLayout() const {
    static const TRecordLayout layout("Condiment Table",
                                      {Bcd(0, 2, "Cond Tbl Num"), Bcd(2, 6, "PLU ##").Repeat(kPluCount),
                                       Bcd(308, 2, "Next Tbl Num"), Bcd(310, 2, "Repeat")});
    return &layout;
}

// Moves the PLUs forward over empty places, keeping their order, and returns whether anything
// moved. At each step places 1 to k are filled and those from k + 1 up to n - 1 are empty, so a
// move never overwrites a PLU. For example 5, 0, 7, 0, 9 first becomes 5, 7, 0, 0, 9 and then 5,
// 7, 9, 0, 0.
bool CloseCondimentGaps(TDataSet& dataSet) {
    bool moved = false;
    int k = 0;
    for (int n = 1; n <= tEcrPrgSharp3300CondTbl::kPluCount; ++n) {
        TField& place = dataSet.FieldByName(TwoDigitName("PLU", n));
        // Null and 0 both count as an empty place. Empty places that nothing is moved out of keep
        // whichever of the two they had.
        const int64_t plu = place.IsNull() ? 0 : place.AsLargeInt();
        if (plu == 0)
            continue;
        // Place k + 1 is where the next PLU belongs. When n is already that place the row is left
        // alone, so a list without gaps is neither edited nor posted.
        if (n != k + 1) {
            // Edit is called only from browse state, so an edit or insert the caller has already
            // opened is continued. The Post below then also saves the caller's pending changes,
            // and a later move in the same call opens a new edit.
            if (dataSet.State() == dsBrowse)
                dataSet.Edit();
            dataSet.FieldByName(TwoDigitName("PLU", k + 1)).SetAsLargeInt(plu);
            place.SetAsLargeInt(0);
            dataSet.Post();
            moved = true;
        }
        ++k;
    }
    return moved;
}

// ---- recipes ---------------------------------------------------------------

TTableDef tEcrPrgSharp3300RecipeTbl::TableDefinition() const {
    // Ingredient and quantity alternate as columns, while the record holds all ingredients first
    // and all quantities after them.
    std::vector<TTableFieldDef> f = {{"Table Number", pxLongInt}};
    for (int n = 1; n <= kIngredients; ++n) {
        f.push_back({TwoDigitName("Ingredient", n), pxLongInt});
        f.push_back({TwoDigitName("Quantity", n), pxNumber});
    }
    return {{}, std::move(f), {PrimaryIndex(1)}};
}

// Quantities travel as eight digits with three implied decimals: 1.5 is sent as 00001500, and the
// largest value is 99999.999. Ingredients have four digits each, filling characters 4 to 83.
const TRecordLayout* tEcrPrgSharp3300RecipeTbl::RecordLayout() const {
    static const TRecordLayout layout("Recipe Table",
                                      {
                                          Bcd(0, 4, "Table Number"),
                                          Bcd(4, 4, "Ingredient ##").Repeat(kIngredients, 4),
                                          Bcd(84, 8, "Quantity ##").Scaled(3).Repeat(kIngredients, 8),
                                      });
    return &layout;
}

// ---- employees -------------------------------------------------------------

TTableDef tEcrPrgSharp3300Employee::TableDefinition() const {
    // "Employee Code" is a pxNumber because its ten digits can exceed a 32-bit integer. The
    // secondary index refers to "Name" by column position 2, so inserting a column before it would
    // index the wrong field.
    std::vector<TTableFieldDef> f = {{"Employee Code", pxNumber}, {"Name", pxAlpha, 8},
                                     {"Secret Code", pxLongInt},  {"Server Code", pxLongInt},
                                     {"Manager Code", pxShort},   {"STD Hours", pxShort}};
    for (int n = 1; n <= 7; ++n)
        f.push_back({"Location " + std::to_string(n), pxShort});
    f.push_back({"Empl Sal Limit", pxShort});
    return {{}, std::move(f), {PrimaryIndex(1), SecondaryIndex("Name", {2}, 256, 64)}};
}

// The name is last in the record although it is the second column. Its eight characters occupy
// sixteen record characters, two for each. "Location #" has a single mark and so yields unpadded
// names, "Location 1" to "Location 7", as the table definition builds them.
const TRecordLayout* tEcrPrgSharp3300Employee::RecordLayout() const {
    static const TRecordLayout layout("Employee", {
                                                      Bcd(0, 10, "Employee Code"),
                                                      Bcd(10, 4, "Secret Code"),
                                                      Bcd(14, 4, "Server Code"),
                                                      Bcd(18, 2, "Manager Code"),
                                                      Bcd(20, 4, "STD Hours"),
                                                      Bcd(24, 2, "Location #").Repeat(7),
                                                      Bcd(38, 2, "Empl Sal Limit"),
                                                      Text(40, 16, "Name"),
                                                  });
    return &layout;
}

// ---- GLU ranges ------------------------------------------------------------

TTableDef tEcrPrgSharp3300GLUCode::TableDefinition() const {
    // The table has no index: no column here serves as a key that tells rows apart.
    return {{},
            {{"GLU Start Code", pxLongInt},
             {"GLU End Code", pxLongInt},
             {"GLU Time", pxTime},
             {"Drive Thru Code", pxLongInt},
             {"Drive Thru Start Code", pxLongInt},
             {"Drive Thru End Code", pxLongInt}},
            {}};
}

// "GLU Time" is missing from the named fields on purpose: its four characters are reserved as
// filler, and BufFromRec and BufToRec code them by hand at the same kGluTimeOffset.
const TRecordLayout* tEcrPrgSharp3300GLUCode::RecordLayout() const {
    static const TRecordLayout layout("GLU Table",
                                      {Bcd(0, 8, "GLU Start Code"), Bcd(8, 8, "GLU End Code"),
                                       Filler(kGluTimeOffset, 4), Bcd(20, 8, "Drive Thru Start Code"),
                                       Bcd(28, 8, "Drive Thru End Code"), Bcd(36, 4, "Drive Thru Code")});
    return &layout;
}

// The layout pass writes filler over the time's place, so the digits must be put in afterwards.
// The start is saved first because the base call receives off by reference and may advance it.
void tEcrPrgSharp3300GLUCode::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) {
    const int recOff = off;
    tEcrPrgSharp3300::BufFromRec(buf, dataSet, index, off);
    TField& time = dataSet.FieldByName("GLU Time");
    // The date-time value is a count of days, and only a whole number of them fits the four
    // digits. In the default rounding mode 2.5 becomes 2 and 3.5 becomes 4; a null field is sent
    // as 0.
    const double days = time.IsNull() ? 0.0 : std::nearbyint(time.AsDateTime()); // half to even
    BcdNumToBuf(buf, recOff + kGluTimeOffset, 4, false, static_cast<int64_t>(days));
}

// The four digits are read back as whole days, so any fraction the field had before sending does
// not return.
void tEcrPrgSharp3300GLUCode::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    const int recOff = off;
    tEcrPrgSharp3300::BufToRec(dataSet, buf, index, off);
    const int64_t days = BcdNumFromBuf(buf, recOff + kGluTimeOffset, 4, false);
    dataSet.FieldByName("GLU Time").SetAsDateTime(static_cast<TDateTime>(days));
}

// ---- key size --------------------------------------------------------------

TTableDef tEcrPrgSharp3300KeySizeTable::TableDefinition() const {
    return {{}, {{"Key Size", pxLogical}, {"Window Size", pxLongInt}}, {PrimaryIndex(1)}};
}

// The flag takes one bit of the first byte and the other seven are declared as zero bits, which
// accounts for the whole byte. "Window Size" follows as a two-character binary number.
const TRecordLayout* tEcrPrgSharp3300KeySizeTable::RecordLayout() const {
    static const TRecordLayout layout("Key Size Table",
                                      {Flag(0, 0, "Key Size"), ZeroBits(0, 1, 7), Bin(2, 2, "Window Size")});
    return &layout;
}

// ---- combo meals -----------------------------------------------------------

TClassRef tEcrPrgSharp3300ComboMealTbl::GetNextSendClass() const {
    // Continues the send chain that the keyboard starts: after the combo meals comes the
    // department append class, looked up by its registered name. Without an owning model, or when
    // the combo meals are sent on their own, null ends the sending here.
    const tEcrSharp3300* model = Sharp3300Owner(*this);
    if (!model || !model->SendChainActive)
        return nullptr;
    return FindStreamableClass("tEcrPrgSharp3300DeptAppend");
}

TTableDef tEcrPrgSharp3300ComboMealTbl::TableDefinition() const {
    // All PLU columns come before all price columns, unlike the recipes, where the pairs
    // alternate. Column order does not affect the record, but "Table Number" must stay first for
    // the primary index.
    std::vector<TTableFieldDef> f = {{"Table Number", pxLongInt},  {"Priority Group", pxLongInt},
                                     {"Kp. No 1", pxLongInt},      {"Kp. No 2", pxLongInt},
                                     {"Chit Receipt", pxLogical},  {"Modified", pxLogical},
                                     {"Key Attribute", pxLongInt}, {"IRC Cntrl Char", pxLongInt}};
    for (int n = 1; n <= kPluCount; ++n)
        f.push_back({TwoDigitName("PLU", n), pxLongInt});
    for (int n = 1; n <= kPluCount; ++n)
        f.push_back({TwoDigitName("Price", n), pxMoney});
    f.push_back({"Cond. Entry To Menu Item", pxLogical});
    f.push_back({"Cond. Type", pxLogical});
    f.push_back({"Cond. Tbl Num", pxLongInt});
    f.push_back({"Text", pxAlpha, 16});
    f.push_back({"Key Text", pxAlpha, 16});
    return {{}, std::move(f), {PrimaryIndex(1)}};
}

// Several fields share a byte here. "Kp. No 2" has bits 0 to 3 and "Kp. No 1" bits 4 to 7, so with
// bit 0 the lowest, 3 for No 1 and 5 for No 2 give 35 hexadecimal. Prices carry two implied
// decimals in six digits: 12.34 is sent as 001234 and 9999.99 is the largest. Each text of 16
// characters takes 32 record characters.
const TRecordLayout* tEcrPrgSharp3300ComboMealTbl::RecordLayout() const {
    static const TRecordLayout layout("Combo Meal Table",
                                      {
                                          Bcd(0, 2, "Table Number"),
                                          Bcd(2, 2, "Cond. Tbl Num"),
                                          Flag(4, 0, "Cond. Entry To Menu Item"),
                                          Flag(4, 1, "Cond. Type"),
                                          ZeroBits(4, 2, 6),
                                          Bcd(6, 2, "Priority Group"),
                                          Bits(8, 0, 4, "Kp. No 2"),
                                          Bits(8, 4, 4, "Kp. No 1"),
                                          Flag(10, 0, "Chit Receipt"),
                                          Flag(10, 1, "Modified"),
                                          ZeroBits(10, 2, 6),
                                          Bin(12, 2, "Key Attribute"),
                                          Bin(14, 2, "IRC Cntrl Char"),
                                          Bcd(16, 6, "PLU ##").Repeat(kPluCount),
                                          Bcd(70, 6, "Price ##").Scaled(2).Repeat(kPluCount),
                                          Text(124, 32, "Text"),
                                          Text(156, 32, "Key Text"),
                                      });
    return &layout;
}

// Uses the layout alone and bypasses the base class's BufFromRec; the row index plays no part, and
// off still advances by one record.
void tEcrPrgSharp3300ComboMealTbl::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    EncodeLayout(*this, buf, dataSet, off);
}

// ---- presets ---------------------------------------------------------------

TTableDef tEcrPrgSharp3300Preset::TableDefinition() const {
    // The columns are derived from the layout, so a named entry added there becomes a column
    // without a change here, and the column order is the record order. Entries with no name only
    // hold places in the record and get no column.
    TTableDef def;
    for (const TLayoutEntry& e : RecordLayout()->Entries()) {
        if (e.name.empty())
            continue;
        // The type follows the codec: flags become logical columns and other fields short
        // integers, with the hourly start time singled out by name as a long integer. Renaming
        // that entry in the layout without changing this test would silently alter its column
        // type.
        const int type = e.field.codec == TImageCodec::Flag     ? pxLogical
                         : e.name == "Hourly Report Start Time" ? pxLongInt
                                                                : pxShort;
        def.fields.push_back({e.name, type});
    }
    return def; // no index
}

// Each pair of characters is one byte of option bits, up to the numeric fields from character 16.
// An inverted flag is stored as the opposite bit, so true is sent as 0; dropping Inverted() would
// reverse the option on the register while the table looked unchanged. Unused bits and bytes are
// spelled out so that later offsets hold.
const TRecordLayout* tEcrPrgSharp3300Preset::RecordLayout() const {
    static const TRecordLayout layout("Preset", {
                                                    Flag(0, 0, "Disc Entry In REG").Inverted(),
                                                    Flag(0, 1, "No Sale In REG").Inverted(),
                                                    Flag(0, 2, "Final In REG Zero Subttl").Inverted(),
                                                    Flag(0, 3, "Tip Paid In REG").Inverted(),
                                                    Flag(0, 4, "Trans In Out In REG").Inverted(),
                                                    Flag(0, 5, "Indirect Void At GLU").Inverted(),
                                                    ZeroBits(0, 6, 2),
                                                    Flag(2, 0, "OP XZ Report").Inverted(),
                                                    Flag(2, 1, "PO Operation In REG").Inverted(),
                                                    Flag(2, 2, "Refund Return In REG").Inverted(),
                                                    Flag(2, 3, "First Last Item Void").Inverted(),
                                                    Flag(2, 4, "Direct Void In REG").Inverted(),
                                                    Flag(2, 5, "Indirect Void In REG").Inverted(),
                                                    Flag(2, 6, "Subtotal Void In REG").Inverted(),
                                                    Flag(2, 7, "Void Mode In REG").Inverted(),
                                                    Flag(4, 0, "Table Number Entry"),
                                                    Flag(4, 1, "Tip Entry Method"),
                                                    Flag(4, 2, "Server Drawer Assignment"),
                                                    Flag(4, 3, "Shift Key Action"),
                                                    Flag(4, 4, "Employee Sales"),
                                                    Flag(4, 5, "Auto Hourly Report"),
                                                    Flag(4, 6, "Drive Screen"),
                                                    Flag(4, 7, "Compuls Condmt Cancel"),
                                                    Flag(6, 0, "PLU Level Shift Type"),
                                                    Flag(6, 1, "PLU Level Shift Mode"),
                                                    Flag(6, 2, "PLU Price Shift Type"),
                                                    Flag(6, 3, "PLU Price Shift Mode"),
                                                    Flag(6, 4, "Level Returns To One"),
                                                    Flag(6, 5, "Return Timing"),
                                                    Flag(6, 6, "Person Number Entry"),
                                                    Flag(6, 7, "Cover Count Entry"),
                                                    Filler(8, 2),
                                                    Flag(10, 0, "Print Num Of Purchases"),
                                                    Flag(10, 1, "Time Print").Inverted(),
                                                    Flag(10, 2, "Journal Select"),
                                                    Flag(10, 3, "Journal Letters"),
                                                    Flag(10, 4, "Print GLU On Roll").Inverted(),
                                                    Flag(10, 5, "Share Print Int Dept").Inverted(),
                                                    Flag(10, 6, "Print At Time In Out"),
                                                    ZeroBits(10, 7, 1),
                                                    Filler(12, 2),
                                                    Flag(14, 0, "Zero Skip Server").Inverted(),
                                                    Flag(14, 1, "Zero Skip Trans").Inverted(),
                                                    Flag(14, 2, "Zero Skip Dept").Inverted(),
                                                    Flag(14, 3, "Zero Skip PLU").Inverted(),
                                                    Flag(14, 4, "Zero Skip Hourly").Inverted(),
                                                    Flag(14, 5, "Zero Skip Daily").Inverted(),
                                                    ZeroBits(14, 6, 2),
                                                    Bcd(16, 4, "Till Timer"),
                                                    Bcd(20, 2, "Save Secret Code"),
                                                    Bcd(22, 4, "Hourly Report Start Time"),
                                                    Filler(26, 2),
                                                });
    return &layout;
}

// As with the combo meals, the layout is the whole record, so nothing is left to patch afterwards.
void tEcrPrgSharp3300Preset::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    EncodeLayout(*this, buf, dataSet, off);
}

// ---- PLU menus -------------------------------------------------------------

TTableDef tEcrPrgSharp3300PLUMenu::TableDefinition() const {
    // Each entry is a pair of columns, a number and a flag that says whether the number refers to
    // another menu. The numbers in these names are not padded: "PLU 1", not "PLU 01".
    std::vector<TTableFieldDef> f = {{"Number", pxLongInt}, {"Text", pxAlpha, 16}};
    for (int i = 1; i <= kEntries; ++i) {
        f.push_back({"PLU " + std::to_string(i), pxLongInt});
        f.push_back({"Is Menu " + std::to_string(i), pxLogical});
    }
    return {{}, std::move(f), {PrimaryIndex(1)}};
}

// The title's length is not fixed: Text has size 0 and takes its width from slot 4 of the layout
// context. It stands at the end, so a different width shifts no other field.
const TRecordLayout* tEcrPrgSharp3300PLUMenu::RecordLayout() const {
    // The entries between them are coded by BufFromRec and BufToRec.
    static const TRecordLayout layout("PLU Menu",
                                      {Bcd(0, 2, "Number"), Filler(2, 180), Text(182, 0, "Text").Width(4)});
    return &layout;
}

const TRecordLayout* tEcrPrgSharp3300PLUMenu::HandCodedFields() const {
    // An entry's six digits (a menu reference keeps four of them behind "FC").
    static const TRecordLayout fields("PLU Menu", {Bcd(2, 6, "PLU #").Repeat(kEntries, 6)});
    return &fields;
}

// Supplies 16 characters as the title's greatest width, the size of the "Text" column.
TFieldWidths tEcrPrgSharp3300PLUMenu::WidestFieldWidths() const {
    return TextSlotWidths(kTitleSlot, 16);
}

// The layout pass comes first because its filler covers the entries' characters 2 to 181. Entries
// are then placed from recOff, not off, so they can still be tried when the layout pass failed and
// off did not advance.
void tEcrPrgSharp3300PLUMenu::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    RefuseUnknownWidths(": its menu titles have no width");
    const int recOff = off;
    // Every part is tried, so that a refusal names every field that does not fit.
    TRecordFaults faults;
    faults.Layout([&] { EncodeLayout(*this, buf, dataSet, off); });
    const TImageCodecs& codecs = Codecs();
    for (int i = 1; i <= kEntries; ++i) {
        // Entry 1 starts at character 2 of the record, entry 2 at 8, and so on in steps of six.
        const int at = recOff + 2 + 6 * (i - 1);
        const std::string name = "PLU " + std::to_string(i);
        TField& plu = dataSet.FieldByName(name);
        TField& isMenu = dataSet.FieldByName("Is Menu " + std::to_string(i));
        faults.Field(name, plu.AsString(), [&] {
            // The digits carry no sign: a negative entry is refused, not sent as its magnitude.
            RefuseUnfit(FieldLimits(name), plu.AsString());
            const int64_t value = plu.IsNull() ? 0 : plu.AsLargeInt();
            // A menu reference gives up two of its six digits for the marker: menu 12 is sent as
            // FC0012, PLU 12 as 000012. A null flag counts as a plain PLU.
            if (!isMenu.IsNull() && isMenu.AsBoolean()) {
                buf[static_cast<size_t>(at)] = 'F';
                buf[static_cast<size_t>(at + 1)] = 'C';
                codecs.BcdNumToBuf(buf, at + 2, 4, false, value);
            } else {
                codecs.BcdNumToBuf(buf, at, 6, false, value);
            }
        });
    }
    // Faults collected above are raised only here, after the title and all entries were tried. The
    // buffer may be partly written by then, so a refused record must not be used.
    faults.Check(PrgName());
}

// The layout restores the number and title, then the entries are decoded by hand. F and C are not
// decimal digits, so the marker cannot be confused with a PLU number: FC0012 gives 12 with the
// flag set, 000012 gives 12 without it.
void tEcrPrgSharp3300PLUMenu::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    const int recOff = off;
    tEcrPrgSharp3300::BufToRec(dataSet, buf, index, off);
    for (int i = 1; i <= kEntries; ++i) {
        const int at = recOff + 2 + 6 * (i - 1);
        const bool isMenu = buf[static_cast<size_t>(at)] == 'F' && buf[static_cast<size_t>(at + 1)] == 'C';
        const int64_t value =
            isMenu ? BcdNumFromBuf(buf, at + 2, 4, false) : BcdNumFromBuf(buf, at, 6, false);
        dataSet.FieldByName("PLU " + std::to_string(i)).SetAsLargeInt(value);
        dataSet.FieldByName("Is Menu " + std::to_string(i)).SetAsBoolean(isMenu);
    }
}

// Keeps the first two decimal digits of a menu reference, since a menu's own number has only two:
// 1234 becomes 12 and 100 becomes 10. PLU numbers, and menu numbers up to 99, are returned
// unchanged.
int MenuEntryNumber(int number, bool isMenu) {
    if (!isMenu || number <= 99)
        return number;
    return std::stoi(std::to_string(number).substr(0, 2));
}

// ---- sale lists ------------------------------------------------------------

TTableDef tEcrPrgSharp3300PLUSale::TableDefinition() const {
    // A whole sale list is one row: its name, the period it applies to, and all its items together
    // in a single binary column.
    return {{},
            {{"List Num", pxLongInt},
             {"List Name", pxAlpha, 20},
             {"List Begin Date", pxTimestamp},
             {"List End Date", pxTimestamp},
             {"List Items", pxBinary, 1}},
            {PrimaryIndex(1)}};
}

// ---- registration ----------------------------------------------------------

void RegisterSharp3300Lists() {
    // Each entry pairs a class with tEcrPrgSharp3300 as its base. A new list class in this group
    // needs its own entry here to be registered along with the others.
    TEcrModelTable table;
    table.prgs = {
        EcrClass<tEcrPrgSharp3300AutoKey, tEcrPrgSharp3300>(),
        EcrClass<tEcrPrgSharp3300CondTbl, tEcrPrgSharp3300>(),
        EcrClass<tEcrPrgSharp3300Employee, tEcrPrgSharp3300>(),
        EcrClass<tEcrPrgSharp3300GLUCode, tEcrPrgSharp3300>(),
        EcrClass<tEcrPrgSharp3300PLUMenu, tEcrPrgSharp3300>(),
        EcrClass<tEcrPrgSharp3300PLUSale, tEcrPrgSharp3300>(),
        EcrClass<tEcrPrgSharp3300Preset, tEcrPrgSharp3300>(),
        EcrClass<tEcrPrgSharp3300RecipeTbl, tEcrPrgSharp3300>(),
        EcrClass<tEcrPrgSharp3300ComboMealTbl, tEcrPrgSharp3300>(),
        EcrClass<tEcrPrgSharp3300KeySizeTable, tEcrPrgSharp3300>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
