/*
 * Defines a set of small tables, each as a list of columns plus a record layout that says where
 * those columns sit in the transferred characters. The layouts are static, built on first use and
 * shared by all objects of their class. Most tables leave the conversion to the inherited code.
 * The PLU menu converts its entries by hand around that inherited step, because an entry's kind
 * has to be worked out from its code and its number together.
 */
#include "models/sharp600/EcrPrgSharp600Texts.h"

#include "platform/base/Ansi.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"

namespace ecr {

using namespace ecr::layout;

// Unlike the other tables here, this one is defined without a primary index.
TTableDef tEcrPrgSharp600GLUCode::TableDefinition() const {
    return {{},
            {{"GLU Start Code", pxLongInt},
             {"GLU End Code", pxLongInt},
             {"GLU Time", pxTime},
             {"Drive Thru Code", pxLongInt},
             {"Drive Thru Start Code", pxLongInt},
             {"Drive Thru End Code", pxLongInt}},
            {}};
}

// The two codes take eight characters and the filler the next sixteen. The other four columns are
// not in the layout, so a transfer does not carry them.
const TRecordLayout* tEcrPrgSharp600GLUCode::RecordLayout() const {
    static const TRecordLayout layout(
        "GLUCode600", {Bcd(0, 4, "GLU Start Code"), Bcd(4, 4, "GLU End Code"), Filler(8, 16)});
    return &layout;
}

TTableDef tEcrPrgSharp600KPMessage::TableDefinition() const {
    return {{},
            {{"Message Num", pxLongInt},
             {"KP No.", pxLongInt},
             {"Location", pxLongInt},
             {"Message Text", pxAlpha, 60}},
            {PrimaryIndex(1)}};
}

// The message has 32 characters in the record, while the column is 60 wide, so the column can hold
// more text than the record takes.
const TRecordLayout* tEcrPrgSharp600KPMessage::RecordLayout() const {
    static const TRecordLayout layout("KPMessage600", {Bcd(0, 2, "Message Num"), Bcd(2, 2, "KP No."),
                                                       Bcd(4, 2, "Location"), Text(6, 32, "Message Text")});
    return &layout;
}

TTableDef tEcrPrgSharp600LnkPLUTbl::TableDefinition() const {
    TTableDef def;
    def.fields.push_back({"Link Tbl Num", pxLongInt});
    for (int n = 1; n <= 5; ++n)
        def.fields.push_back({"Linked PLU " + std::to_string(n), pxLongInt});
    def.indexes = {PrimaryIndex(1)};
    return def;
}

// The five numbers start at 2, 16, 30, 44 and 58 and end at 72, the fixed part of the record size.
// The # stands for the repeat's number and must give the column names built in the table
// definition.
const TRecordLayout* tEcrPrgSharp600LnkPLUTbl::RecordLayout() const {
    // The characters beyond 72 (width slot 10) keep the record's "0".
    static const TRecordLayout layout("LnkPLUTbl600",
                                      {Bcd(0, 2, "Link Tbl Num"), Bcd(2, 14, "Linked PLU #").Repeat(5, 14)});
    return &layout;
}

TTableDef tEcrPrgSharp600LogoText::TableDefinition() const {
    return {{}, {{"Logo Num", pxLongInt}, {"Logo Text", pxAlpha, 30}}, {PrimaryIndex(1)}};
}

// The 60 record characters hold the 30 characters of the column, two for each.
const TRecordLayout* tEcrPrgSharp600LogoText::RecordLayout() const {
    static const TRecordLayout layout("LogoText600", {Bcd(0, 2, "Logo Num"), Text(2, 60, "Logo Text")});
    return &layout;
}

TTableDef tEcrPrgSharp600MixandMtchTbl::TableDefinition() const {
    return {{}, {{"Tbl Num", pxLongInt}, {"Base Qty", pxLongInt}, {"Price", pxMoney}}, {PrimaryIndex(1)}};
}

// The price travels as eight digits with two implied decimals, so 00001250 is 12.50.
const TRecordLayout* tEcrPrgSharp600MixandMtchTbl::RecordLayout() const {
    static const TRecordLayout layout("MixandMtch600", {Bcd(0, 2, "Tbl Num"), Bcd(2, 2, "Base Qty"),
                                                        Bcd(4, 8, "Price").Scaled(2), Filler(12, 10)});
    return &layout;
}

TTableDef tEcrPrgSharp600Negative::TableDefinition() const {
    return {{}, {{"Customer", pxNumber}, {"Inhibit", pxShort}}, {PrimaryIndex(1)}};
}

// The inhibit code is the two lowest bits of its byte, so it ranges from 0 to 3.
const TRecordLayout* tEcrPrgSharp600Negative::RecordLayout() const {
    static const TRecordLayout layout("Negative600", {Bcd(0, 16, "Customer"), Bits(16, 0, 2, "Inhibit")});
    return &layout;
}

TTableDef tEcrPrgSharp600Positive::TableDefinition() const {
    return {{}, {{"Customer", pxNumber}}, {PrimaryIndex(1)}};
}

const TRecordLayout* tEcrPrgSharp600Positive::RecordLayout() const {
    static const TRecordLayout layout("Positive600", {Bcd(0, 16, "Customer")});
    return &layout;
}

// ---- PLU menu -------------------------------------------------------------------------------

namespace {

// F counts 15 and C counts 12, so 15 * 10 + 12 = 162. Two true decimal digits reach 99 at most, so
// no ordinary code can be mistaken for it.
constexpr int kMenuCode = 162; // "FC" read as two decimal digits
// The field limits run from the inhibit kind to the PLU kind, so the three values must stay next
// to each other with these two at the ends.
constexpr int kKindMenu = 1, kKindPlu = 2, kKindInhibit = 0;

std::string MenuType(int n) {
    return "MenuType " + std::to_string(n);
}
std::string MenuPlu(int n) {
    return "PLU " + std::to_string(n);
}

} // namespace

TTableDef tEcrPrgSharp600PLUMenu::TableDefinition() const {
    TTableDef def;
    def.fields = {{"Number", pxLongInt}, {"Text", pxAlpha, 16}};
    // Kind and number columns alternate, one pair for each entry.
    for (int n = 1; n <= kEntries; ++n) {
        def.fields.push_back({MenuType(n), pxLongInt});
        def.fields.push_back({MenuPlu(n), pxNumber});
    }
    def.indexes = {PrimaryIndex(1)};
    return def;
}

// The gap from 2 to 212 is the fifteen entries of 14 characters, which the two conversion methods
// below fill and read themselves.
const TRecordLayout* tEcrPrgSharp600PLUMenu::RecordLayout() const {
    static const TRecordLayout layout("PLUMenu600", {Bcd(0, 2, "Number"), Text(212, 32, "Text")});
    return &layout;
}

// The numbers start at 4, 18 and so on up to 200. This must agree with the offsets computed in the
// conversion methods, where a number begins two characters into its entry.
const TRecordLayout* tEcrPrgSharp600PLUMenu::HandCodedFields() const {
    // Each entry's number, twelve digits behind its kind code.
    static const TRecordLayout fields("PLU Menu", {Bcd(4, 12, "PLU #").Repeat(kEntries, 14)});
    return &fields;
}

TFieldLimits tEcrPrgSharp600PLUMenu::FieldLimits(const std::string& fieldName) const {
    // An entry's kind is one of the three its code tells apart on the way back.
    for (int n = 1; n <= kEntries; ++n)
        if (SameText(fieldName, MenuType(n)))
            return TFieldLimits::Number(kKindInhibit, kKindPlu);
    return tEcrPrgSharp600Listed::FieldLimits(fieldName);
}

// Sends the number and text through the layout, then writes the entries over their gap. The faults
// object wraps every step and is checked only after the last entry, so a record with a bad field
// is still worked through to its end.
void tEcrPrgSharp600PLUMenu::BufFromRec(tEcrBuf& buf, TDataSet& ds, int index, int& off) {
    const int rec = off;
    // A kind or a number the record cannot hold is refused, not sent as another.
    auto refuseUnfit = [this](const TField& f) { RefuseUnfit(FieldLimits(f.FieldName()), f.AsString()); };
    TRecordFaults faults;
    faults.Layout([&] { tEcrPrgSharp600Listed::BufFromRec(buf, ds, index, off); });
    for (int n = 1; n <= kEntries; ++n) {
        // Entry 1 starts at 2 and entry 15 at 198, counted from the saved start because the
        // inherited step has the use of off.
        const int at = rec + 2 + 14 * (n - 1);
        const TField& kindField = ds.FieldByName(MenuType(n));
        const TField& number = ds.FieldByName(MenuPlu(n));
        const std::int64_t kind = kindField.IsNull() ? 0 : kindField.AsLargeInt();
        faults.Field(kindField.FieldName(), kindField.AsString(), [&] {
            refuseUnfit(kindField);
            // PLU and inhibit both travel as 00 and differ only in the number behind it. A PLU
            // entry with number 0 therefore comes back as inhibit.
            std::copy_n(kind == kKindMenu ? "FC" : "00", 2, buf.begin() + at);
        });
        faults.Field(number.FieldName(), number.AsString(), [&] {
            refuseUnfit(number); // as its edit does, whatever the kind
            // An inhibited entry is sent with number 0 even if the row holds one, since any other
            // number would make it read as a PLU. An empty number is also sent as 0.
            const std::int64_t value =
                kind != kKindInhibit && !number.IsNull() ? ToScaled(number.AsFloat(), 0) : 0;
            BcdNumToBuf(buf, at + 2, 12, false, value);
        });
    }
    faults.Check(PrgName());
    off = rec + PrgRecSize();
}

void tEcrPrgSharp600PLUMenu::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    tEcrPrgSharp600Listed::BufToRec(ds, buf, index, off);
    for (int n = 1; n <= kEntries; ++n) {
        const int at = rec + 2 + 14 * (n - 1);
        const std::int64_t code = BcdNumFromBuf(buf, at, 2, false);
        const std::int64_t number = BcdNumFromBuf(buf, at + 2, 12, false);
        // The menu code decides first, so a menu entry with number 0 stays a menu. Without that
        // code a number such as 12 makes the entry a PLU, and 0 makes it inhibited.
        const int kind = code == kMenuCode ? kKindMenu : number != 0 ? kKindPlu : kKindInhibit;
        ds.FieldByName(MenuType(n)).SetAsInteger(kind);
        ds.FieldByName(MenuPlu(n)).SetAsFloat(static_cast<double>(number));
    }
    off = rec + PrgRecSize();
}

} // namespace ecr
