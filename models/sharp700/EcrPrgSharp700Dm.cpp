/*
 * Converts item records of the 700 between a dataset row and the characters of a buffer, and
 * defines the tables of the items and the PLU menu. An item record is a fixed part described by a
 * layout, followed by prices, names and stock whose widths come from WidthSlots(), so the widths
 * have to be known before a record is coded. BufFromRec and BufToRec walk these sections in the
 * same order with a running position. The PLU menu has a fixed shape and needs just a layout.
 * Layouts, hand-written code and table definitions meet through the field names, which have to be
 * spelled alike.
 */
#include "models/sharp700/EcrPrgSharp700Dm.h"

#include "core/framework/sharp/ScaledNumbers.h"
#include "models/sharp750/Sharp750Plu.h"
#include "platform/base/Ansi.h"
#include "platform/base/Exception.h"
#include "platform/base/FieldLimits.h"
#include "platform/db/DataSet.h"

#include <algorithm>
#include <cmath>

namespace ecr {

namespace {

using namespace layout;

// Must equal the end of kPluFixed, whose last filler starts at 100 and is 4 long, because the
// prices start right behind it. Positions count characters; a group of eight bits takes two of
// them, so the bits at 16 are followed by those at 18.
constexpr int kFixedPart = 104;
constexpr int kPriceChars = 6;
// Two numbers of eight characters, the stock and the minimum stock. A slot of another width is
// treated as no stock section.
constexpr int kStockChars = 16;
constexpr int kPrices = 6;

// The fixed part of the item record; "Link PLU" is written and read apart.
const TRecordLayout kPluFixed("tEcrPrgSharp700PLU", {
                                                        Bcd(0, 14, "PLU Num"),
                                                        Bcd(14, 2, "Department"),
                                                        Bits(16, 0, 2, "Amt Entry Type"),
                                                        ZeroBits(16, 2, 2),
                                                        Flag(16, 4, "Repeat Round"),
                                                        Flag(16, 5, "Record Delete"),
                                                        ZeroBits(16, 6, 2),
                                                        Flag(18, 0, "Taxable#").Repeat(4),
                                                        Flag(18, 4, "FS"),
                                                        ZeroBits(18, 5, 2),
                                                        Flag(18, 7, "Sign"),
                                                        Bcd(20, 2, "Commission"),
                                                        Bits(22, 0, 4, "Tare Tbl Num"),
                                                        Bits(22, 4, 2, "Scale"),
                                                        ZeroBits(22, 6, 2),
                                                        ZeroBits(24, 0, 8),
                                                        ZeroBits(26, 0, 4),
                                                        Bits(26, 4, 2, "Price Shift"),
                                                        ZeroBits(26, 6, 2),
                                                        Bcd(28, 14, "Coupon PLU"),
                                                        Flag(42, 0, "Condiment Entry"),
                                                        Flag(42, 1, "Condiment Type"),
                                                        ZeroBits(42, 2, 6),
                                                        Bcd(44, 2, "Condiment Tbl Num"),
                                                        Flag(46, 2, "Zero Price #").Repeat(6),
                                                        Bcd(48, 2, "Set Link Tbl Num"),
                                                        Bcd(50, 2, "Mix Match Tbl Num"),
                                                        Bcd(52, 2, "Base Qty"),
                                                        Filler(54, 26),
                                                        Bcd(80, 6, "Group"),
                                                        Bcd(86, 2, "Priority Grp"),
                                                        Bits(88, 0, 4, "Output KP Num 2"),
                                                        Bits(88, 4, 4, "Output KP Num 1"),
                                                        Flag(90, 0, "Print Receipt"),
                                                        Flag(90, 1, "Modified Output"),
                                                        ZeroBits(90, 2, 2),
                                                        Bits(90, 4, 4, "Output KP Num 3"),
                                                        Filler(92, 2, '0'),
                                                        Filler(93, 1, 'E'),
                                                        Flag(94, 0, "Grp Disc#").Repeat(3),
                                                        ZeroBits(94, 3, 5),
                                                        Bcd(96, 2, "Age Limit"),
                                                        Bcd(98, 2, "Key Data"),
                                                        Filler(100, 4),
                                                    });

// What the record holds behind its fixed part, for the limits of the fields
// BufFromRec writes by hand: six prices and the stock.
const TRecordLayout kPluSections("tEcrPrgSharp700PLU", {
                                                           Bcd(0, 6, "Price #").Repeat(6).Scaled(2),
                                                           Bcd(0, 8, "Stock").Signed(),
                                                           Bcd(0, 8, "Minimum Stock").Scaled(1),
                                                       });
// Has to stay below the two layouts it joins, as objects of one source file are initialised from
// top to bottom. The offsets in kPluSections start again at 0, so the joined layout describes
// values and does not place them.
const TRecordLayout kPluRecord = TRecordLayout::Joined("tEcrPrgSharp700PLU", {&kPluFixed, &kPluSections});

// "Link PLU" is one bit, received as -1 when set: -1 and 1 both set it, 0 clears it.
const TFieldLimits kLinkLimits = TFieldLimits::Number(-1, 1);

// An empty field counts as zero, so a row without a price or stock is still coded, with 0 in that
// place.
double FloatOf(const TField& f) {
    return f.IsNull() ? 0.0 : f.AsFloat();
}

} // namespace

// ---- Item tables ---------------------------------------------------------------------------

int tEcrPrgSharp700PLU::GetPrgRecSize() const {
    // The length of one whole record, including slots whose sections are not coded here;
    // LayoutSize() counts just the coded ones.
    int size = 0;
    for (int i = 0; i < 80; ++i)
        size += WidthSlots()[static_cast<std::size_t>(i)];
    return size;
}

// The smallest record that holds the coded sections. With 36 characters of prices, 192 of names
// and a stock slot of 16 it is 104 + 36 + 192 + 16 = 348.
int tEcrPrgSharp700PLU::LayoutSize() const {
    return kFixedPart + WidthSlots()[3] + WidthSlots()[4] +
           (WidthSlots()[6] == kStockChars ? kStockChars : 0);
}

// Both directions call this before they touch a field. A size above LayoutSize() passes, as the
// surplus holds no field coded here.
void tEcrPrgSharp700PLU::CheckRecordSize(int size) const {
    // Without widths (no file-allocation row, no header received) or with widths
    // too small for the fields, a record would run into its neighbour.
    if (size < LayoutSize())
        throw EConvertError("The " + PrgName() + " record of " + std::to_string(size) +
                            " characters cannot hold its fields of " + std::to_string(LayoutSize()) +
                            " characters");
}

int tEcrPrgSharp700PLU::MaxRecsInBlk() const {
    // Counts the whole records in 1000 characters: a size of 348 gives 2. A size of 0 means no
    // widths are known and is caught first to avoid dividing by zero.
    const int size = PrgRecSize();
    return size == 0 ? 1000 : 1000 / size;
}

void tEcrPrgSharp700PLU::BufFromRec(tEcrBuf& buf, TDataSet& ds, int, int& off) {
    const int rec = off;
    const int priceArea = WidthSlots()[3], nameArea = WidthSlots()[4], stockSlot = WidthSlots()[6];
    const int size = PrgRecSize();
    // Both checks must come before the fill, which writes size characters from rec without looking
    // at the end of the buffer.
    CheckRecordSize(size);
    CheckBufRange(rec, size);
    // Characters the layout gives no value stay "0".
    std::fill(buf.begin() + rec, buf.begin() + rec + size, '0');
    TRecordFaults faults;
    faults.Layout([&] { kPluFixed.Encode(buf, rec, ds, LayoutContext()); });
    // "Link PLU": one bit, bit 1 cleared; a value the bit cannot carry is refused.
    const TField& link = ds.FieldByName("Link PLU");
    // The link shares its eight bits with "Zero Price 1" to "Zero Price 6", which the layout puts
    // in bits 2 to 7. That is why just two bits are written here, and why an empty link is written
    // as 0.
    faults.Field("Link PLU", link.AsString(), [&] {
        RefuseUnfit(kLinkLimits, link.AsString());
        BitsToBuf(buf, rec + 46, 0, 2, link.IsNull() ? 0 : (link.AsLargeInt() != 0 ? 1 : 0));
    });
    faults.Check(PrgName());

    int p = rec + kFixedPart;
    // Writes as many prices as fit the area: 36 characters take all six, 24 take four and leave
    // out "Price 5" and "Price 6".
    for (int i = 1; i <= kPrices && i * kPriceChars <= priceArea; ++i) {
        // Prices go out in hundredths: 12.34 becomes 1234. Six digits reach up to 9999.99.
        const std::int64_t units = ToScaled(FloatOf(ds.FieldByName("Price " + std::to_string(i))), 2);
        // A price too wide for its digits is refused, as every value is.
        BcdNumToBuf(buf, p + (i - 1) * kPriceChars, kPriceChars, false, units);
    }
    // Moves on by the full width of the area, not by the prices written, so the names start at the
    // right place even when the area is wider than six prices.
    p += priceArea;
    const int nameChars = NameChars(nameArea);
    // Without the test for nameChars above 0, a width of 0 would satisfy the area condition each
    // time and the loop would run for names that have no room.
    for (int i = 1; nameChars > 0 && i <= kPrices && i * nameChars <= nameArea; ++i) {
        std::string text = ds.FieldByName("Price Name " + std::to_string(i)).AsString();
        // A short name gets a zero character as its end mark and then blanks. With nameChars at
        // 32, "COLA" becomes 4 letters, the mark and 27 blanks.
        if (static_cast<int>(text.size()) + 1 < nameChars)
            text += '\0';
        if (static_cast<int>(text.size()) < nameChars)
            text.resize(static_cast<std::size_t>(nameChars), ' ');
        // The field holds nameChars div 2 characters: the blanks past them are padding,
        // a longer text is refused.
        StrToBuf(buf, p + (i - 1) * nameChars, nameChars, text);
    }
    p += nameArea;
    // The stock is signed and coded in whole units, the minimum stock is unsigned and coded in
    // tenths, so a minimum of 2.5 is written as 25. BufToRec has to use the same scales.
    if (stockSlot == kStockChars) {
        BcdNumToBuf(buf, p, 8, true, ToScaled(FloatOf(ds.FieldByName("Stock")), 0));
        BcdNumToBuf(buf, p + 8, 8, false, ToScaled(FloatOf(ds.FieldByName("Minimum Stock")), 1));
        p += kStockChars;
    }
    off = p;
}

void tEcrPrgSharp700PLU::BufToRec(TDataSet& ds, const tEcrBuf& buf, int, int& off) {
    const int rec = off;
    const int priceArea = WidthSlots()[3], nameArea = WidthSlots()[4], stockSlot = WidthSlots()[6];
    CheckRecordSize(PrgRecSize());
    kPluFixed.Decode(buf, rec, ds, LayoutContext());
    // A set bit is stored as -1, and BufFromRec turns -1 back into 1, so a received link survives
    // being sent again.
    ds.FieldByName("Link PLU").SetAsInteger(BoolFromBuf(buf, rec + 46, 0) ? -1 : 0);

    int p = rec + kFixedPart;
    // The area width goes along with the count of six, as an area may hold fewer prices than the
    // table has fields.
    DecodePluPrices(*this, ds, buf, p, priceArea, kPrices);
    p += priceArea;
    DecodePluTexts(*this, ds, buf, p, nameArea, NameChars(nameArea), kPrices, "Price Name ");
    p += nameArea;
    // Just a slot of exactly 16 has stock digits behind the names. With another width those
    // characters mean something else and must not be decoded as stock.
    if (stockSlot == kStockChars)
        DecodePluStock(*this, ds, buf, p, false, 1);
    else
        ClearPluStock(ds);
    off = p + kStockChars;
}

// Hands out the joined layout because RecordLayout() alone could not describe a record with
// sections of variable width. The pointer stays valid, as the layout lives as long as the program.
const TRecordLayout* tEcrPrgSharp700PLU::HandCodedFields() const {
    return &kPluRecord;
}

// "Link PLU" is in neither layout, so its range has to be given here; other fields go to the base
// class. BufFromRec checks against the same kLinkLimits.
TFieldLimits tEcrPrgSharp700PLU::FieldLimits(const std::string& fieldName) const {
    if (SameText(fieldName, "Link PLU"))
        return kLinkLimits;
    return tEcrPrgSharp700::FieldLimits(fieldName);
}

// The order of the add calls is the order of the table's fields, and the indexes at the end refer
// to fields by number.
TTableDef tEcrPrgSharp700PLU::TableDefinition() const {
    TTableDef def;
    auto add = [&def](const std::string& name, int type, int size = 1) {
        def.fields.push_back({name, type, size});
    };
    add("PLU Num", pxNumber);
    add("Price Name 1", pxAlpha, 16);
    add("Price 1", pxMoney);
    add("Department", pxShort);
    add("Amt Entry Type", pxShort);
    for (const char* f :
         {"Repeat Round", "Record Delete", "Taxable1", "Taxable2", "Taxable3", "Taxable4", "FS", "Sign"})
        add(f, pxLogical);
    for (const char* f : {"Commission", "Scale", "Tare Tbl Num", "Price Shift"})
        add(f, pxShort);
    add("Coupon PLU", pxLongInt);
    add("Condiment Type", pxLogical);
    add("Condiment Entry", pxLogical);
    add("Condiment Tbl Num", pxLongInt);
    add("Link PLU", pxShort);
    for (int i = 1; i <= 6; ++i)
        add("Zero Price " + std::to_string(i), pxLogical);
    for (const char* f : {"Set Link Tbl Num", "Mix Match Tbl Num", "Base Qty", "Group"})
        add(f, pxLongInt);
    add("Priority Grp", pxShort);
    add("Modified Output", pxLogical);
    add("Print Receipt", pxLogical);
    // The order 3, 1, 2 is the column order of the table; the layout finds these fields by name
    // and does not depend on it.
    for (int i : {3, 1, 2})
        add("Output KP Num " + std::to_string(i), pxShort);
    for (int i = 1; i <= 3; ++i)
        add("Grp Disc" + std::to_string(i), pxLogical);
    // "Last Modified" exists in the table alone: neither layout carries it, so coding a record
    // does not send it.
    for (const char* f : {"Age Limit", "Key Data", "Last Modified"})
        add(f, pxLongInt);
    for (int i = 2; i <= 6; ++i)
        add("Price " + std::to_string(i), pxMoney);
    for (int i = 2; i <= 6; ++i)
        add("Price Name " + std::to_string(i), pxAlpha, 16);
    add("Minimum Stock", pxNumber);
    add("Stock", pxNumber);
    // The 2 is the position of "Price Name 1", the second field added. Putting a field before it
    // would make the index point to another one.
    def.indexes = {PrimaryIndex(1), SecondaryIndex("Price Name 1", {2}, 1, 0)};
    return def;
}

// ---- PLU menu ------------------------------------------------------------------------------

const TRecordLayout* tEcrPrgSharp700PLUMenu::RecordLayout() const {
    // Fifteen numbers of 14 characters start at 2, so "PLU 3" is at 2 + 2 * 14 = 30 and the text
    // follows at 2 + 15 * 14 = 212. Its 32 characters match the 16 of the table's "Text" field.
    static const TRecordLayout layout(
        "tEcrPrgSharp700PLUMenu",
        {Bcd(0, 2, "Number"), Bcd(2, 14, "PLU #").Repeat(15, 14), Text(212, 32, "Text")});
    return &layout;
}

TTableDef tEcrPrgSharp700PLUMenu::TableDefinition() const {
    TTableDef def;
    def.fields = {{"Number", pxLongInt}, {"Text", pxAlpha, 16}};
    // The names must match those the layout makes from "PLU #", and the count must match its
    // repeat of 15.
    for (int i = 1; i <= 15; ++i)
        def.fields.push_back({"PLU " + std::to_string(i), pxLongInt});
    def.indexes = {PrimaryIndex(1)};
    return def;
}

void RegisterSharp700Plu() {
    TEcrModelTable table;
    // The second type of each entry names the parent class: the append and DynUpc classes hang
    // under the item class, the menu directly under tEcrPrgSharp700.
    table.prgs = {EcrClass<tEcrPrgSharp700PLU, tEcrPrgSharp700>(),
                  EcrClass<tEcrPrgSharp700PLUAppend, tEcrPrgSharp700PLU>(),
                  EcrClass<tEcrPrgSharp700DynUpc, tEcrPrgSharp700PLU>(),
                  EcrClass<tEcrPrgSharp700PLUMenu, tEcrPrgSharp700>()};
    RegisterEcrModels(table);
}

} // namespace ecr
