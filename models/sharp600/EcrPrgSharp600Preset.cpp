/*
 * Describes one fixed register record in two ways: as a table of 63 logical columns followed by
 * six integer columns, and as a layout that ties those columns to bits and digits of the record.
 * TableDefinition builds the columns from the two arrays of names, and RecordLayout hands out the
 * layout; the conversion itself is left to the base class. A column and its layout entry are
 * joined by name, so a change to a field has to reach both lists. Everything here is constant
 * data, and neither method changes any state.
 */
#include "models/sharp600/EcrPrgSharp600Preset.h"

namespace ecr {

using namespace ecr::layout;

namespace {

// Flags of the record: name, character, bit, stored inverted. "Employee Sales"
// has no place in the record; "First Last Item Void" is read from the bit of
// "Neg entry", which it therefore precedes (so that a send writes "Neg entry").
struct TPresetFlag {
    // Has to be spelled exactly like the entry in kPresetLayout, spaces and capitals included,
    // because the name is what joins a column to its place in the record.
    const char* name;
    // Offset in characters from the start of the record. The offsets in use are even because eight
    // bits span two characters: a flag at character 2 lies in the pair made of characters 2 and 3.
    int chr;
    // Runs from 0 to 7 within that pair, not from 0 to 3 within a single character.
    int bit;
    // When true, a cleared bit means that the option is on. If bits 4 and 0 of the pair at
    // character 12 are both clear, "Capture Data Full" (inverted) is true and "Server Popup"
    // (plain) is false; if both are set, the two values swap.
    bool inverted;
};

// Negative so that it can't be mistaken for a real place: offset 0 is in use, for instance by
// "Open GLU Display".
constexpr int kNoPlace = -1;

// The order here is the order of the table's columns and not that of the record: "UPC Learning
// Function" sits at character 0 but comes after flags of character 6. The order matters for the
// record only where two flags share a bit, and kPresetLayout keeps the same sequence there. With
// "First Last Item Void" true and "Neg entry" false, the later entry wins and the inverted bit
// ends up set. Characters 4 and 20 and some single bits have no flag, so no column shows their
// content.
const TPresetFlag kFlags[] = {
    {"Open GLU Display", 0, 6, true},
    {"Indirect VoidRefundReturn", 0, 5, true},
    {"Trans In Out In REG", 0, 4, true},
    {"Tip Paid In REG", 0, 3, true},
    {"Final In REG Zero Subttl", 0, 2, true},
    {"No Sale In REG", 0, 1, true},
    {"Void Mode In REG", 0, 0, true},
    {"Subtotal Void In REG", 2, 7, true},
    {"OP XZ Report", 2, 0, true},
    {"PO Operation In REG", 2, 1, true},
    {"Refund Return In REG", 2, 2, true},
    {"RFND SALES key", 2, 3, true},
    {"First Last Item Void", 2, 4, true},
    {"Neg entry", 2, 4, true},
    {"Indirect Void In REG", 2, 6, true},
    {"Direct Void In REG", 2, 5, true},
    {"Opening Customer File", 6, 1, true},
    {"UPC Price Change", 6, 0, true},
    {"UPC Learning Function", 0, 7, true},
    {"PLU Level Shift Mode", 8, 0, false},
    {"PLU Price Shift Type", 8, 1, false},
    {"PLU Price Shift Mode", 8, 2, false},
    {"Level Returns To One", 8, 3, false},
    {"Return Timing", 8, 4, false},
    {"Person Number Entry", 8, 5, false},
    {"Cover Count Entry", 8, 6, false},
    {"Tip Entry Method", 8, 7, false},
    {"PLU Level Shift Type", 10, 7, false},
    {"Tip In Paid VP", 10, 6, false},
    {"PO VP", 10, 5, false},
    {"RA VP", 10, 4, false},
    {"CACHK VP", 10, 3, false},
    {"Neg VP", 10, 2, false},
    {"Refund VP", 10, 1, false},
    {"Item VP", 10, 0, false},
    {"Capture Data Full", 12, 4, true},
    {"TLog full", 12, 1, false},
    {"Server Popup", 12, 0, false},
    {"Customer Data", 14, 7, false},
    {"Compuls Condmt Cancel", 14, 5, false},
    {"Price Entry", 14, 6, true},
    {"Auto Hourly Report", 14, 3, false},
    {"Employee Sales", kNoPlace, 0, false},
    {"Shift Key Action", 14, 1, false},
    {"Server Drawer Assignment", 14, 0, false},
    {"Birthday Printing", 16, 0, true},
    {"Tax Status RJ", 16, 1, false},
    {"Tax Status Bill", 16, 2, false},
    {"Tax Status KP", 16, 3, false},
    {"Print Num Of Purchases", 18, 0, false},
    {"Time Print", 18, 1, true},
    {"Journal Select", 18, 2, false},
    {"Print on Journal", 18, 3, true},
    {"Print GLU On Roll", 18, 4, true},
    {"Share Print Int Dept", 18, 5, true},
    {"Reorder KP", 18, 6, true},
    {"Nonpayment Customer Rpt", 18, 7, true},
    {"Zero Skip Server", 22, 0, true},
    {"Zero Skip Trans", 22, 2, true},
    {"Zero Skip Dept", 22, 3, true},
    {"Zero Skip PLU", 22, 4, true},
    {"Zero Skip Hourly", 22, 5, true},
    {"Zero Skip Daily", 22, 6, true},
};

// A setting stored as decimal digits, one per character. Unlike a flag it needs no bit and no
// inversion, so an offset and a width are enough to place it.
struct TPresetNumber {
    const char* name;
    int chr;
    // Counts characters, which also bounds the value: four digits hold 0 to 9999 and two hold 0 to
    // 99.
    int digits;
};
// The six numbers follow each other without a gap, so widening one would run into the next. "Till
// Timer" takes characters 24 to 27, "Screen Saver" starts at 28, and "Customer Delete Term" ends
// the run at character 37.
const TPresetNumber kNumbers[] = {{"Till Timer", 24, 4},      {"Screen Saver", 28, 2},
                                  {"Hourly Rpt Type", 30, 2}, {"Hourly Rpt Start", 32, 2},
                                  {"EAN Delete Term", 34, 2}, {"Customer Delete Term", 36, 2}};

// The flags and numbers above, as the record places them.
const TRecordLayout kPresetLayout("Preset600", {
                                                   Flag(0, 6, "Open GLU Display").Inverted(),
                                                   Flag(0, 5, "Indirect VoidRefundReturn").Inverted(),
                                                   Flag(0, 4, "Trans In Out In REG").Inverted(),
                                                   Flag(0, 3, "Tip Paid In REG").Inverted(),
                                                   Flag(0, 2, "Final In REG Zero Subttl").Inverted(),
                                                   Flag(0, 1, "No Sale In REG").Inverted(),
                                                   Flag(0, 0, "Void Mode In REG").Inverted(),
                                                   Flag(2, 7, "Subtotal Void In REG").Inverted(),
                                                   Flag(2, 0, "OP XZ Report").Inverted(),
                                                   Flag(2, 1, "PO Operation In REG").Inverted(),
                                                   Flag(2, 2, "Refund Return In REG").Inverted(),
                                                   Flag(2, 3, "RFND SALES key").Inverted(),
                                                   Flag(2, 4, "First Last Item Void").Inverted(),
                                                   Flag(2, 4, "Neg entry").Inverted(),
                                                   Flag(2, 6, "Indirect Void In REG").Inverted(),
                                                   Flag(2, 5, "Direct Void In REG").Inverted(),
                                                   Flag(6, 1, "Opening Customer File").Inverted(),
                                                   Flag(6, 0, "UPC Price Change").Inverted(),
                                                   Flag(0, 7, "UPC Learning Function").Inverted(),
                                                   Flag(8, 0, "PLU Level Shift Mode"),
                                                   Flag(8, 1, "PLU Price Shift Type"),
                                                   Flag(8, 2, "PLU Price Shift Mode"),
                                                   Flag(8, 3, "Level Returns To One"),
                                                   Flag(8, 4, "Return Timing"),
                                                   Flag(8, 5, "Person Number Entry"),
                                                   Flag(8, 6, "Cover Count Entry"),
                                                   Flag(8, 7, "Tip Entry Method"),
                                                   Flag(10, 7, "PLU Level Shift Type"),
                                                   Flag(10, 6, "Tip In Paid VP"),
                                                   Flag(10, 5, "PO VP"),
                                                   Flag(10, 4, "RA VP"),
                                                   Flag(10, 3, "CACHK VP"),
                                                   Flag(10, 2, "Neg VP"),
                                                   Flag(10, 1, "Refund VP"),
                                                   Flag(10, 0, "Item VP"),
                                                   Flag(12, 4, "Capture Data Full").Inverted(),
                                                   Flag(12, 1, "TLog full"),
                                                   Flag(12, 0, "Server Popup"),
                                                   Flag(14, 7, "Customer Data"),
                                                   Flag(14, 5, "Compuls Condmt Cancel"),
                                                   Flag(14, 6, "Price Entry").Inverted(),
                                                   Flag(14, 3, "Auto Hourly Report"),
                                                   Flag(14, 1, "Shift Key Action"),
                                                   Flag(14, 0, "Server Drawer Assignment"),
                                                   Flag(16, 0, "Birthday Printing").Inverted(),
                                                   Flag(16, 1, "Tax Status RJ"),
                                                   Flag(16, 2, "Tax Status Bill"),
                                                   Flag(16, 3, "Tax Status KP"),
                                                   Flag(18, 0, "Print Num Of Purchases"),
                                                   Flag(18, 1, "Time Print").Inverted(),
                                                   Flag(18, 2, "Journal Select"),
                                                   Flag(18, 3, "Print on Journal").Inverted(),
                                                   Flag(18, 4, "Print GLU On Roll").Inverted(),
                                                   Flag(18, 5, "Share Print Int Dept").Inverted(),
                                                   Flag(18, 6, "Reorder KP").Inverted(),
                                                   Flag(18, 7, "Nonpayment Customer Rpt").Inverted(),
                                                   Flag(22, 0, "Zero Skip Server").Inverted(),
                                                   Flag(22, 2, "Zero Skip Trans").Inverted(),
                                                   Flag(22, 3, "Zero Skip Dept").Inverted(),
                                                   Flag(22, 4, "Zero Skip PLU").Inverted(),
                                                   Flag(22, 5, "Zero Skip Hourly").Inverted(),
                                                   Flag(22, 6, "Zero Skip Daily").Inverted(),
                                                   Bcd(24, 4, "Till Timer"),
                                                   Bcd(28, 2, "Screen Saver"),
                                                   Bcd(30, 2, "Hourly Rpt Type"),
                                                   Bcd(32, 2, "Hourly Rpt Start"),
                                                   Bcd(34, 2, "EAN Delete Term"),
                                                   Bcd(36, 2, "Customer Delete Term"),
                                               });

} // namespace

// Takes the columns from the arrays rather than from kPresetLayout, because the layout has no
// entry for "Employee Sales". The table therefore has 63 + 6 = 69 columns against 68 layout
// entries, and the record supplies no value for the extra one.
TTableDef tEcrPrgSharp600Preset::TableDefinition() const {
    TTableDef def;
    // Flags go first, so they hold column positions 1 to 63 and the numbers hold 64 to 69. A new
    // flag moves the position of every number, which matters to code that addresses columns by
    // position instead of by name.
    for (const TPresetFlag& f : kFlags)
        def.fields.push_back({f.name, pxLogical});
    for (const TPresetNumber& n : kNumbers)
        def.fields.push_back({n.name, pxLongInt});
    return def; // one row, no key
}

// The layout is a constant of this file that lives as long as the program. The caller gets a
// pointer to that shared object and must not delete it.
const TRecordLayout* tEcrPrgSharp600Preset::RecordLayout() const {
    return &kPresetLayout;
}

} // namespace ecr
