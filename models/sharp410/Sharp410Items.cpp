/*
 * Defines the tables of departments, cashiers and PLUs and ties their columns to character
 * positions in the register's record. Each class pairs a table definition with a static record
 * layout, and a layout field finds its column by name, so the two lists must agree. Departments
 * and cashiers hand over one fixed layout. PLUs choose between two layouts at each conversion, by
 * an option stored in the owner's SRVParameter table, so that table has to exist before a PLU
 * record can be converted either way. Received department and PLU rows are stamped once their
 * fields are filled.
 */
#include "models/sharp410/Sharp410Tables.h"

#include "core/framework/Ecr.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"

namespace ecr {

using namespace ecr::layout;

namespace {

// With Scaled(2), a price of 1.239 is written as 123, where rounding up would give 124.
constexpr TRounding kItemAmountCut = TRounding::Truncate; // amounts go to the register cut to whole cents

// The primary index is made from the first column, so each list passed in must begin with its key.
TTableDef Keyed(std::vector<TTableFieldDef> fields) {
    return {{}, std::move(fields), {PrimaryIndex(1)}};
}

} // namespace

// ---- departments -------------------------------------------------------------

TTableDef tEcrPrgSharp410Dept::TableDefinition() const {
    // The three Dt columns have no place in the record layout, so they never travel to the
    // register. "Taxable 1" to "Taxable 4" are reached through the layout's repeated "Taxable #"
    // field, so their numbering must stay unbroken.
    return Keyed({{"Dept Code", pxLongInt},
                  {"Descriptor", pxAlpha, 16},
                  {"Price", pxMoney},
                  {"Group Num", pxLongInt},
                  {"HALO", pxShort},
                  {"Amount Entry Type", pxShort},
                  {"Department Type", pxShort},
                  {"Registration Type", pxShort},
                  {"Item VP", pxLogical},
                  {"Taxable 1", pxLogical},
                  {"Taxable 2", pxLogical},
                  {"Taxable 3", pxLogical},
                  {"Taxable 4", pxLogical},
                  {"Food Stamp", pxLogical},
                  {"Sign", pxLogical},
                  {"Tare Table Num", pxShort},
                  {"Scale Entry", pxShort},
                  {"Age Limitation", pxShort},
                  {"Commission Group", pxShort},
                  {"DtModified", pxTimestamp},
                  {"DtDeleted", pxTimestamp},
                  {"DtAdded", pxTimestamp}});
}

// Offsets and widths count characters, and two characters hold one byte, so the flags at 6, 8 and
// 10 are three neighbouring bytes. The filler comes first because the later fields are written
// over it; positions 54 to 89 belong to no field and keep it. Price has six digits with two
// decimals: 12.34 is written as 001234 and 9999.99 is the largest that fits. The 16-character
// descriptor takes 32 characters.
const TRecordLayout* tEcrPrgSharp410Dept::RecordLayout() const {
    static const TRecordLayout layout("Department", {
                                                        Filler(0, 90),
                                                        Bcd(0, 2, "Dept Code"),
                                                        Bcd(2, 2, "Group Num"),
                                                        Bcd(4, 2, "HALO"),
                                                        Bits(6, 0, 2, "Amount Entry Type"),
                                                        Bits(6, 2, 2, "Department Type"),
                                                        Bits(6, 4, 2, "Registration Type"),
                                                        Flag(6, 7, "Item VP"),
                                                        Bits(8, 0, 2, "Scale Entry"),
                                                        Bits(8, 2, 4, "Tare Table Num"),
                                                        Flag(10, 0, "Taxable #").Repeat(4),
                                                        Flag(10, 4, "Food Stamp"),
                                                        Flag(10, 7, "Sign"),
                                                        Bcd(12, 2, "Commission Group"),
                                                        Bcd(14, 2, "Age Limitation"),
                                                        Bcd(16, 6, "Price").Scaled(2, kItemAmountCut),
                                                        Text(22, 32, "Descriptor"),
                                                    });
    return &layout;
}

// The base does the conversion and moves the offset on; the stamp follows, when the row already
// holds the received values.
void tEcrPrgSharp410Dept::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    tEcrPrgSharp410::BufToRec(dataSet, buf, index, off);
    StampSharp410Receive(dataSet);
}

// ---- cashiers ----------------------------------------------------------------

TTableDef tEcrPrgSharp410Cashier::TableDefinition() const {
    // There are no Dt columns here, so this class needs no stamping step on receive as departments
    // and PLUs do.
    return Keyed({{"Cashier Num", pxLongInt},
                  {"Descriptor", pxAlpha, 8},
                  {"Code", pxLongInt},
                  {"Drawer Open", pxShort}});
}

// The code has four digits, so 9999 is the largest that fits although the column is a long
// integer. "Drawer Open" is a two-bit number from 0 to 3, which is why its column is a short and
// not a logical. Characters 8 and 9 keep the filler.
const TRecordLayout* tEcrPrgSharp410Cashier::RecordLayout() const {
    static const TRecordLayout layout("Cashier", {
                                                     Filler(0, 26),
                                                     Bcd(0, 2, "Cashier Num"),
                                                     Bcd(2, 4, "Code"),
                                                     Bits(6, 0, 2, "Drawer Open"),
                                                     Text(10, 16, "Descriptor"),
                                                 });
    return &layout;
}

// ---- PLUs --------------------------------------------------------------------

TTableDef tEcrPrgSharp410PLU::TableDefinition() const {
    // The quantities are floating-point columns because the stock may carry thousandths. The Dt
    // columns stay outside the record, as for departments.
    return Keyed({{"PLU Code", pxLongInt},
                  {"Descriptor", pxAlpha, 16},
                  {"Price 1", pxMoney},
                  {"Price 2", pxMoney},
                  {"Dept Num", pxLongInt},
                  {"Amount Entry Type", pxShort},
                  {"Set PLU", pxLogical},
                  {"Link PLU", pxLogical},
                  {"Taxable 1", pxLogical},
                  {"Taxable 2", pxLogical},
                  {"Taxable 3", pxLogical},
                  {"Taxable 4", pxLogical},
                  {"Food Stamp", pxLogical},
                  {"Sign", pxLogical},
                  {"Tare Table Num", pxShort},
                  {"Scale Entry", pxShort},
                  {"Commission Group", pxLongInt},
                  {"Age Limitation", pxLongInt},
                  {"Mix Match Table", pxLongInt},
                  {"Base Quantity", pxNumber},
                  {"Stock Quantity", pxNumber},
                  {"DtModified", pxTimestamp},
                  {"DtDeleted", pxTimestamp},
                  {"DtAdded", pxTimestamp}});
}

namespace {

// The PLU record; the stock quantity in thousandths or whole. The record is
// first filled with blanks, which is what its last 72 characters carry.
#define SHARP410_PLU_FIELDS(stock)                                                                           \
    Filler(0, 146, ' '), Bcd(0, 6, "PLU Code"), Bcd(6, 2, "Dept Num"), Bcd(8, 2, "Base Quantity"),           \
        Bits(10, 0, 2, "Amount Entry Type").DecodeOnly(), Bits(10, 0, 3, "Amount Entry Type").EncodeOnly(),  \
        Flag(10, 3, "Link PLU"), Flag(10, 4, "Set PLU"), ZeroBits(10, 5, 3), Bits(12, 0, 2, "Scale Entry"),  \
        Bits(12, 2, 4, "Tare Table Num"), ZeroBits(12, 6, 2), Flag(14, 0, "Taxable #").Repeat(4),            \
        Flag(14, 4, "Food Stamp"), ZeroBits(14, 5, 2), Flag(14, 7, "Sign"), Bcd(16, 2, "Commission Group"),  \
        Bcd(18, 2, "Age Limitation"), Bcd(20, 2, "Mix Match Table"),                                         \
        Bcd(22, 6, "Price 1").Scaled(2, kItemAmountCut), Bcd(28, 6, "Price 2").Scaled(2, kItemAmountCut),    \
        Text(34, 32, "Descriptor"), stock

} // namespace

// Both layouts are built once and differ only in the scale of the stock quantity, so offsets and
// record size are the same for either. A stock of 1.5 is written as 1500 by the first; the second
// would read those digits as 1500 whole units. Send and receive must therefore choose by the same
// option.
const TRecordLayout& tEcrPrgSharp410PLU::LayoutFor(bool fractional) const {
    static const TRecordLayout thousandths(
        "PLU", {SHARP410_PLU_FIELDS(Bcd(66, 8, "Stock Quantity").Signed().Scaled(3))});
    static const TRecordLayout whole("PLU", {SHARP410_PLU_FIELDS(Bcd(66, 8, "Stock Quantity").Signed())});
    return fractional ? thousandths : whole;
}
#undef SHARP410_PLU_FIELDS

// Answers with the thousandths layout whatever the option says. The conversions below do not rely
// on it and ask LayoutFor themselves.
const TRecordLayout* tEcrPrgSharp410PLU::RecordLayout() const {
    return &LayoutFor(true);
}

// An owner of any class but tEcrSharp410, or no owner at all, leads to the 420 name.
std::string tEcrPrgSharp410PLU::SrvParameterClass() const {
    const bool is410 = Owner() && Owner()->ClassName() == "tEcrSharp410";
    return std::string(is410 ? kSharp410PrgPrefix : kSharp420PrgPrefix) + "SRVParameter";
}

// Tells whether stock quantities travel in thousandths. The answer is yes unless the option is
// present and switched off.
bool tEcrPrgSharp410PLU::FractionalQuantity() {
    static const char* const kOption = "Fractional Quantity";
    // Looked up on every conversion: the model's lists may have been replaced
    // since the last one (a machine read back from its file).
    tEcrPrg* srv = Owner() ? Owner()->FindPrgByClass(SrvParameterClass()) : nullptr;
    // Without the parameter table the scale is unknown, and a wrong choice would change the stock
    // a thousandfold, so the conversion is stopped.
    if (!srv)
        throw EDatabaseError(std::string("Field '") + kOption + "' not found");
    // The parameter table may not have been opened yet when a PLU is converted, so it is opened on
    // demand.
    TTable* t = srv->Table();
    if (!t || !t->Active())
        t = &srv->OpenPrgTable();
    // Tested before the field is read, since an empty table has no row to read from.
    if (t->IsEmpty())
        return true;
    const TField& f = t->FieldByName(kOption);
    return f.IsNull() || f.AsBoolean();
}

// Encodes with the layout chosen for this call, then steps over the full record size so that the
// next record starts in the right place.
void tEcrPrgSharp410PLU::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    LayoutFor(FractionalQuantity()).Encode(buf, off, dataSet, LayoutContext());
    off += PrgRecSize();
}

// Mirrors BufFromRec. It does not go through the base's conversion, so it has to advance the
// offset and stamp the row itself.
void tEcrPrgSharp410PLU::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int, int& off) {
    LayoutFor(FractionalQuantity()).Decode(buf, off, dataSet, LayoutContext());
    off += PrgRecSize();
    StampSharp410Receive(dataSet);
}

} // namespace ecr
