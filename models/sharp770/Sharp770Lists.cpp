/*
 * Defines six programming tables of the 770 twice over, as database tables and as fixed records of
 * characters in a transfer block: preset options, combo meals, direct keys, ingredients, key sizes
 * and linked PLUs. Where the record layout is enough, a class gives only its fields and that
 * layout, and the two are tied together by field name. Direct keys are coded by hand because the
 * meaning of their slots depends on a type byte. Ingredients join a fixed layout with an optional
 * stock part, and their record size depends on whether a send or a receive is running.
 */
#include "models/sharp770/Sharp770Lists.h"

#include "core/framework/Ecr.h"
#include "core/framework/sharp/SharpFieldLimits.h"
#include "models/sharp770/Sharp770Families.h"
#include "platform/db/DataSet.h"

#include <algorithm>
#include <string>

namespace ecr {

using namespace ecr::layout;

namespace {

// The Preset's option fields in table order; the layout says where each lies.
constexpr const char* kPresetOptions[] = {
    "Open GLU Display",
    "Indirect VoidRefundReturn",
    "Trans In Out In REG",
    "Tip Paid In REG",
    "Final In REG Zero Subttl",
    "No Sale In REG",
    "OP XZ Report",
    "PO Operation In REG",
    "Refund Return In REG",
    "First Last Item Void",
    "Direct Void In REG",
    "Indirect Void In REG",
    "Subtotal Void In REG",
    "Void Mode In REG",
    "Server PopUp",
    "Compuls Condmt Cancel",
    "Drive Screen",
    "Auto Hourly Report",
    "Employee Sales",
    "Shift Key Action",
    "Server Drawer Assignment",
    "Tip Entry Method",
    "PLU Level Shift Type",
    "PLU Level Shift Mode",
    "PLU Price Shift Type",
    "PLU Price Shift Mode",
    "Level Returns To One",
    "Return Timing",
    "Person Number Entry",
    "Cover Count Entry",
    "TLog Full",
    "EJ Full",
    "Last 5 EJ",
    "Print Num Of Purchases",
    "Time Print",
    "Journal Select",
    "Journal Letters",
    "Print GLU On Roll",
    "Share Print Int Dept",
    "Reorder KP",
    "Zero Skip Server",
    "Zero Skip Trans",
    "Zero Skip Mgr",
    "Zero Skip Dept",
    "Zero Skip PLU",
    "Zero Skip Hourly",
    "Zero Skip Daily",
};

// Type bytes of a direct-key level slot.
constexpr int kSlotEmpty = 0xFF;
// A type byte takes the first two of a slot's six characters. A slot with a PLU holds six decimal
// digits there, so its first pair is at most 99 and cannot be mistaken for one of these values.
constexpr int kSlotDept = 0xFE;
constexpr int kSlotCombo = 0xFC;

// Levels count from 1. The result must agree with the "Level#" pattern of the limit layouts
// further down, or the limits would no longer find the column.
std::string LevelName(int i) {
    return "Level" + std::to_string(i);
}

} // namespace

TTableDef tEcrPrgSharp770Preset::TableDefinition() const {
    TTableDef def;
    // The order of the columns is free of the order in the record: "Zero Skip Trans" comes before
    // "Zero Skip Mgr" here, but takes bit 2 where the other takes bit 1. A renamed option must be
    // renamed in the layout too.
    for (const char* name : kPresetOptions)
        def.fields.push_back({name, pxLogical});
    def.fields.push_back({"Till Timer", pxLongInt});
    def.fields.push_back({"Screen Saver", pxLongInt});
    // This column has no entry in the record layout, unlike the two before it, which follow the
    // flags as decimal digits.
    def.fields.push_back({"Hourly Rpt", pxLongInt});
    def.indexes = {PrimaryIndex(1)};
    def.headerIndexCount = 0;
    return def;
}

// Offsets count characters, two to a byte, so the groups of eight flags start at 0, 2, 4 and so
// on. An inverted flag holds the opposite of its column: with "Time Print" True, bit 1 at 14 is
// clear. The last field starts at 28 and has four characters, so the layout spans 32.
const TRecordLayout* tEcrPrgSharp770Preset::RecordLayout() const {
    // Bits 6-7 at 0 and 3-7 at 10 are never written: they keep the send block's "0".
    static const TRecordLayout layout("Preset770", {
                                                       Flag(0, 0, "No Sale In REG").Inverted(),
                                                       Flag(0, 1, "Final In REG Zero Subttl").Inverted(),
                                                       Flag(0, 2, "Tip Paid In REG").Inverted(),
                                                       Flag(0, 3, "Trans In Out In REG").Inverted(),
                                                       Flag(0, 4, "Indirect VoidRefundReturn").Inverted(),
                                                       Flag(0, 5, "Open GLU Display").Inverted(),
                                                       Flag(2, 0, "OP XZ Report").Inverted(),
                                                       Flag(2, 1, "PO Operation In REG").Inverted(),
                                                       Flag(2, 2, "Refund Return In REG").Inverted(),
                                                       Flag(2, 3, "First Last Item Void").Inverted(),
                                                       Flag(2, 4, "Direct Void In REG").Inverted(),
                                                       Flag(2, 5, "Indirect Void In REG").Inverted(),
                                                       Flag(2, 6, "Subtotal Void In REG").Inverted(),
                                                       Flag(2, 7, "Void Mode In REG").Inverted(),
                                                       Flag(4, 0, "Tip Entry Method"),
                                                       Flag(4, 1, "Server Drawer Assignment"),
                                                       Flag(4, 2, "Shift Key Action"),
                                                       Flag(4, 3, "Employee Sales"),
                                                       Flag(4, 4, "Auto Hourly Report"),
                                                       Flag(4, 5, "Drive Screen"),
                                                       Flag(4, 6, "Compuls Condmt Cancel"),
                                                       Flag(4, 7, "Server PopUp"),
                                                       Flag(6, 0, "PLU Level Shift Type"),
                                                       Flag(6, 1, "PLU Level Shift Mode"),
                                                       Flag(6, 2, "PLU Price Shift Type"),
                                                       Flag(6, 3, "PLU Price Shift Mode"),
                                                       Flag(6, 4, "Level Returns To One"),
                                                       Flag(6, 5, "Return Timing"),
                                                       Flag(6, 6, "Person Number Entry"),
                                                       Flag(6, 7, "Cover Count Entry"),
                                                       Filler(8, 2),
                                                       Flag(10, 0, "TLog Full"),
                                                       Flag(10, 1, "EJ Full"),
                                                       Flag(10, 2, "Last 5 EJ"),
                                                       Filler(12, 2),
                                                       Flag(14, 0, "Print Num Of Purchases"),
                                                       Flag(14, 1, "Time Print").Inverted(),
                                                       Flag(14, 2, "Journal Select"),
                                                       Flag(14, 3, "Journal Letters"),
                                                       Flag(14, 4, "Print GLU On Roll").Inverted(),
                                                       Flag(14, 5, "Share Print Int Dept").Inverted(),
                                                       Flag(14, 6, "Reorder KP"),
                                                       ZeroBits(14, 7, 1),
                                                       Filler(16, 2),
                                                       Flag(18, 0, "Zero Skip Server").Inverted(),
                                                       Flag(18, 1, "Zero Skip Mgr").Inverted(),
                                                       Flag(18, 2, "Zero Skip Trans").Inverted(),
                                                       Flag(18, 3, "Zero Skip Dept").Inverted(),
                                                       Flag(18, 4, "Zero Skip PLU").Inverted(),
                                                       Flag(18, 5, "Zero Skip Hourly").Inverted(),
                                                       Flag(18, 6, "Zero Skip Daily").Inverted(),
                                                       ZeroBits(18, 7, 1),
                                                       Bcd(20, 8, "Till Timer"),
                                                       Bcd(28, 4, "Screen Saver"),
                                                   });
    return &layout;
}

TTableDef tEcrPrgSharp770ComboMealTbl::TableDefinition() const {
    TTableDef def;
    def.fields = {{"Table Number", pxLongInt}, {"Text", pxAlpha, 16},   {"Priority Group", pxLongInt},
                  {"Kp. No 1", pxLongInt},     {"Kp. No 2", pxLongInt}, {"Kp. No 3", pxLongInt},
                  {"Chit Receipt", pxLogical}, {"Modified", pxLogical}, {"IRC Cntrl Char", pxLongInt}};
    // Adds "PLU 01" to "PLU 09" and then "Price 01" to "Price 09", the names that "PLU ##" and
    // "Price ##" stand for in the layout. The leading "0" is fixed text, so this way of naming
    // holds for one digit only. The kind is compared as a string because comparing the bare
    // pointers would not compare the text.
    for (const char* kind : {"PLU", "Price"})
        for (int i = 1; i <= 9; ++i)
            def.fields.push_back({std::string(kind) + " 0" + std::to_string(i),
                                  std::string(kind) == "PLU" ? pxLongInt : pxMoney});
    def.fields.push_back({"Cond. Entry To Menu Item", pxLogical});
    def.fields.push_back({"Cond. Tbl Num", pxLongInt});
    def.fields.push_back({"KP Text", pxAlpha, 16});
    def.indexes = {PrimaryIndex(1)};
    return def;
}

// The repeated groups must meet exactly: nine PLUs of six digits run from 16 to 70, nine prices
// from 70 to 124, and the two texts follow up to 180. PLU n lies at 16 + 6 * (n - 1), so the third
// is at 28. The printer numbers have four bits each, which limits them to 0 to 15; numbers 1 and 2
// share the byte at 8. The two fillers put the fixed characters "0E" before the control character.
const TRecordLayout* tEcrPrgSharp770ComboMealTbl::RecordLayout() const {
    static const TRecordLayout layout("ComboMeal770", {
                                                          Bcd(0, 2, "Table Number"),
                                                          Bcd(2, 2, "Cond. Tbl Num"),
                                                          Flag(4, 0, "Cond. Entry To Menu Item"),
                                                          Bcd(6, 2, "Priority Group"),
                                                          Bits(8, 0, 4, "Kp. No 2"),
                                                          Bits(8, 4, 4, "Kp. No 1"),
                                                          Flag(10, 0, "Chit Receipt"),
                                                          Flag(10, 1, "Modified"),
                                                          Bits(10, 4, 4, "Kp. No 3"),
                                                          Filler(12, 1, '0'),
                                                          Filler(13, 1, 'E'),
                                                          Bin(14, 2, "IRC Cntrl Char"),
                                                          Bcd(16, 6, "PLU ##").Repeat(9),
                                                          Bcd(70, 6, "Price ##").Scaled(2).Repeat(9),
                                                          Text(124, 32, "Text"),
                                                          Text(156, 24, "KP Text"),
                                                      });
    return &layout;
}

TTableDef tEcrPrgSharp770DirectKey::TableDefinition() const {
    TTableDef def;
    def.fields = {{"Number", pxLongInt}, {"Key Pos", pxLongInt}, {"Key Type", pxShort}};
    // One column a level. The same column holds a department, a PLU or a combo meal number, and
    // "Key Type" tells which.
    for (int i = 1; i <= kLevels; ++i)
        def.fields.push_back({LevelName(i), pxLongInt});
    def.indexes = {PrimaryIndex(1)};
    return def;
}

// Decodes one direct key: two characters of position, then a slot of six characters for each
// level. The first slot alone decides the key type, and the levels are then read by that type. The
// types stored are 0 for empty, 1 for a department, 2 for PLUs and 3 for combo meals, the same
// values that BufFromRec expects.
void tEcrPrgSharp770DirectKey::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    ds.FieldByName("Number").SetAsInteger(MaxRecsInBlk() * (BlkCnt - 1) + index + 1);
    ds.FieldByName("Key Pos").SetAsInteger(static_cast<int>(BinNumFromBuf(buf, rec, 2)));
    // Level 1 starts at rec + 2, level 2 at rec + 8 and level 3 at rec + 14.
    auto slot = [rec](int i) { return rec + 2 + 6 * (i - 1); };
    const int type = static_cast<int>(BinNumFromBuf(buf, slot(1), 2));
    // Stands unless the first slot has one of the three type bytes: a PLU slot has no type byte of
    // its own.
    int keyType = 2;
    for (int i = 1; i <= kLevels; ++i) {
        std::int64_t level = 0;
        switch (type) {
        case kSlotEmpty:
            keyType = 0;
            break;
        case kSlotDept:
            keyType = 1;
            // A department belongs to the key as a whole, so the levels above the first are stored
            // as 0.
            if (i == 1)
                level = BcdNumFromBuf(buf, rec + 6, 2, false);
            break;
        case kSlotCombo:
            keyType = 3;
            // The type byte is skipped for each level. An unused level, sent as "FF0000",
            // therefore reads as 0 without a test of its own.
            level = BcdNumFromBuf(buf, slot(i) + 2, 4, false);
            break;
        default:
            // All six characters are the PLU number here, so "000123" gives 123. A later level may
            // still be marked unused by a type byte, which the next test turns into 0.
            level = BcdNumFromBuf(buf, slot(i), 6, false);
            if (level > 999999) // the slot holds a type byte
                level = 0;
        }
        ds.FieldByName(LevelName(i)).SetAsInteger(static_cast<int>(level));
    }
    ds.FieldByName("Key Type").SetAsInteger(keyType);
    // Steps by the record size and not by the characters read, so the next record starts in the
    // right place whichever branch ran.
    off = rec + PrgRecSize();
}

// The reverse of BufToRec. Slot 1 must always show the key type, because the receiving side looks
// nowhere else for it.
void tEcrPrgSharp770DirectKey::BufFromRec(tEcrBuf& buf, TDataSet& ds, int, int& off) {
    const int rec = off;
    BinNumToBuf(buf, rec, 2, ds.FieldByName("Key Pos").AsInteger());
    auto level = [&](int i) { return static_cast<std::int64_t>(ds.FieldByName(LevelName(i)).AsInteger()); };
    // Writes a slot as a type byte and four digits: department 12 in slot 1 becomes "FE0012". The
    // four digits limit departments and combo meals to 9999, while a plain PLU slot has room for
    // 999999.
    auto typed = [&](int i, int typeByte, std::int64_t value) {
        const int at = rec + 2 + 6 * (i - 1);
        BinNumToBuf(buf, at, 2, typeByte);
        BcdNumToBuf(buf, at + 2, 4, false, value);
    };
    auto empty = [&](int i) { typed(i, kSlotEmpty, 0); };
    switch (ds.FieldByName("Key Type").AsInteger()) {
    case 0:
        for (int i = 1; i <= kLevels; ++i)
            empty(i);
        break;
    case 1:
        // The remaining slots are marked empty, whatever their columns hold.
        typed(1, kSlotDept, level(1));
        for (int i = 2; i <= kLevels; ++i)
            empty(i);
        break;
    case 2:
        // With Level1 = 123 and Level2 = 0 the slots are "000123" and "FF0000". With Level1 = 0
        // every slot is written as zeros, even where a higher level has a number. An empty mark in
        // slot 1 would bring the key back as type 0, while zeros bring it back as type 2.
        for (int i = 1; i <= kLevels; ++i) {
            const int at = rec + 2 + 6 * (i - 1);
            if (level(1) == 0 || level(i) != 0)
                BcdNumToBuf(buf, at, 6, false, level(1) == 0 ? 0 : level(i));
            else
                empty(i);
        }
        break;
    case 3:
        // Written as a combo meal even when the number is 0, so that the key keeps its type. Only
        // the later levels may become empty slots.
        typed(1, kSlotCombo, level(1));
        for (int i = 2; i <= kLevels; ++i)
            if (level(i) != 0)
                typed(i, kSlotCombo, level(i));
            else
                empty(i);
        break;
    default: // an unknown type writes no slot: they stay "0"
        // Slots of zeros read back as key type 2 with all levels 0, so the unknown type does not
        // survive a round trip.
        std::fill_n(buf.begin() + rec + 2, 6 * kLevels, '0');
        break;
    }
    off = rec + PrgRecSize();
}

// ---- limits ---------------------------------------------------------------------------------

namespace {
// The record is coded by hand, so these small layouts tell the limits how wide each field is for
// each key type. They are not used to encode: their levels start at 0, not behind the key
// position. The widths must follow BufFromRec, with four digits for a department or a combo meal
// and six for a PLU.
const TKindLimits& tEcrPrgSharp770DirectKeyKinds() {
    static const TRecordLayout position("Direct Key", {layout::Bin(0, 2, "Key Pos")});
    static const TRecordLayout department("Direct Key", {layout::Bcd(0, 4, "Level1")});
    static const TRecordLayout plus("Direct Key",
                                    {layout::Bcd(0, 6, "Level#").Repeat(tEcrPrgSharp770DirectKey::kLevels)});
    static const TRecordLayout combos(
        "Direct Key", {layout::Bcd(0, 4, "Level#").Repeat(tEcrPrgSharp770DirectKey::kLevels)});
    // Empty, a department, PLUs by level, combo meals.
    static const TKindLimits kinds("Key Type", &position,
                                   {{0, nullptr}, {1, &department}, {2, &plus}, {3, &combos}});
    return kinds;
}
} // namespace

// Without a row the key type is unknown, so the widest of the kinds counts: Level1 may then have
// the six digits of a PLU.
TFieldLimits tEcrPrgSharp770DirectKey::FieldLimits(const std::string& fieldName) const {
    return tEcrPrgSharp770DirectKeyKinds().Widest(fieldName);
}

// With a row its "Key Type" picks the kind: the same Level1 is held to four digits on a department
// key.
TFieldLimits tEcrPrgSharp770DirectKey::RowFieldLimits(const std::string& fieldName,
                                                      const TDataSet& row) const {
    return tEcrPrgSharp770DirectKeyKinds().ForRow(fieldName, row);
}

// The size of one ingredient record. The parts add up to 4 + 6 + 16 = 26 characters, and the stock
// adds 8 to make 34. During a receive, field widths that add up to 50 take precedence over both.
int tEcrPrgSharp770Ingrdnt::GetPrgRecSize() const {
    if (receiving_) {
        // Adds up the first 31 field widths. Any sum other than 50 is ignored and the size falls
        // back to the model's own.
        int sum = 0;
        for (int i = 0; i <= 30; ++i)
            sum += FieldWidth[static_cast<std::size_t>(i)];
        if (sum == 50)
            return 50;
    }
    return HasStock() ? 34 : 26;
}

TTableDef tEcrPrgSharp770Ingrdnt::TableDefinition() const {
    return {{},
            {{"Ingredient Tbl Num", pxLongInt},
             {"Descriptor", pxAlpha, 8},
             {"Cost", pxMoney},
             {"Stock", pxNumber}},
            {PrimaryIndex(1)}};
}

// Holds only the 26 characters present in every record. The stock is kept out because a model
// without it has no room for it. The descriptor takes 16 characters for a column of 8, two for
// each letter.
const TRecordLayout* tEcrPrgSharp770Ingrdnt::RecordLayout() const {
    static const TRecordLayout layout("Ingredient770", {
                                                           Bcd(0, 4, "Ingredient Tbl Num"),
                                                           Bcd(4, 6, "Cost").Scaled(2),
                                                           Text(10, 16, "Descriptor"),
                                                       });
    return &layout;
}

namespace {
// Starts at 26, right behind the fixed part, and must move if that part grows. It is signed and
// has three decimals, so a stock below zero can be kept.
const TRecordLayout& IngredientStock() {
    static const TRecordLayout layout("Ingredient770Stock", {Bcd(26, 8, "Stock").Signed().Scaled(3)});
    return layout;
}
} // namespace

// Makes the stock known to the base class as a field of the record, since RecordLayout does not
// mention it.
const TRecordLayout* tEcrPrgSharp770Ingrdnt::HandCodedFields() const {
    return &IngredientStock();
}

// Both layouts count their offsets from the start of the record, so rec stays fixed while they
// run. Moving on by the record size also passes over the tail of a 50-character record, whose last
// 16 characters lie beyond the fields decoded here.
void tEcrPrgSharp770Ingrdnt::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    RecordLayout()->Decode(buf, rec, ds, LayoutContext(index));
    // Without stock in the record the column is set to 0 and not left null.
    if (HasStock())
        IngredientStock().Decode(buf, rec, ds, LayoutContext(index));
    else
        ds.FieldByName("Stock").SetAsFloat(0);
    off = rec + PrgRecSize();
}

void tEcrPrgSharp770Ingrdnt::BufFromRec(tEcrBuf& buf, TDataSet& ds, int index, int& off) {
    const int rec = off;
    // Both parts are tried, so that a refusal names every field that does not fit.
    TRecordFaults faults;
    // The faults are gathered by this object and checked once, after both parts. A check between
    // them would report the first part alone.
    faults.Layout([&] { RecordLayout()->Encode(buf, rec, ds, LayoutContext(index)); });
    if (HasStock())
        faults.Layout([&] { IngredientStock().Encode(buf, rec, ds, LayoutContext(index)); });
    faults.Check(PrgName());
    off = rec + PrgRecSize();
}

// The flag is cleared before the base class starts, as it decides the record size. Otherwise field
// widths left from an earlier receive could make a send use 50 characters a record.
void tEcrPrgSharp770Ingrdnt::BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) {
    receiving_ = false;
    tEcrPrgSharp770::BufFromTbl(buf, blkNo, blkLen, dataSet);
}

// Set before the base class splits the block into records, so that the received widths count. The
// flag stays set until the next send clears it.
void tEcrPrgSharp770Ingrdnt::BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) {
    receiving_ = true;
    tEcrPrgSharp770::BufToTbl(dataSet, buf);
}

TTableDef tEcrPrgSharp770KeySizeTable::TableDefinition() const {
    return {{}, {{"Key Size", pxLogical}, {"Window Size", pxLongInt}}, {PrimaryIndex(1)}};
}

// Two bytes a record: the flag in the first, the window size as a binary number of 0 to 255 in the
// second.
const TRecordLayout* tEcrPrgSharp770KeySizeTable::RecordLayout() const {
    static const TRecordLayout layout("KeySize770", {Flag(0, 0, "Key Size"), Bin(2, 2, "Window Size")});
    return &layout;
}

TTableDef tEcrPrgSharp770LnkPLUTbl::TableDefinition() const {
    TTableDef def;
    def.fields = {{"Link Tbl Num", pxLongInt}};
    // Gives "Linked PLU 1" to "Linked PLU 5"; the count must match the repeat in the layout.
    for (int i = 1; i <= 5; ++i)
        def.fields.push_back({"Linked PLU " + std::to_string(i), pxLongInt});
    def.indexes = {PrimaryIndex(1)};
    return def;
}

// A record has 2 + 5 * 6 = 32 characters, and linked PLU n starts at 2 + 6 * (n - 1), so the third
// is at 14. The table number has two digits and ends at 99.
const TRecordLayout* tEcrPrgSharp770LnkPLUTbl::RecordLayout() const {
    static const TRecordLayout layout("LnkPLU770",
                                      {Bcd(0, 2, "Link Tbl Num"), Bcd(2, 6, "Linked PLU #").Repeat(5)});
    return &layout;
}

// Makes the classes known to the framework by name. A class left out here is skipped without an
// error when a model is built, even if the list of 770 tables names it.
void RegisterSharp770Lists() {
    TEcrModelTable table;
    table.prgs = {
        EcrClass<tEcrPrgSharp770ComboMealTbl, tEcrPrgSharp770>(),
        EcrClass<tEcrPrgSharp770DirectKey, tEcrPrgSharp770>(),
        EcrClass<tEcrPrgSharp770Ingrdnt, tEcrPrgSharp770>(),
        EcrClass<tEcrPrgSharp770LnkPLUTbl, tEcrPrgSharp770>(),
        EcrClass<tEcrPrgSharp770Preset, tEcrPrgSharp770>(),
        EcrClass<tEcrPrgSharp770KeySizeTable, tEcrPrgSharp770>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
