/*
 * Describes two option records of the Sharp 450 in which most settings are single bits, and
 * converts the first of them, the SRV parameters. A record layout covers the plain bits and
 * digits. Four value groups stored with an offset and the tax method code lie outside that layout,
 * so BufFromRec and BufToRec add them in separate steps over the same buffer. Those steps have to
 * stay mirrored between sending and receiving. The preset options take both their positions and
 * their columns from one layout. RegisterSharp450Options enters both classes in the model
 * registry.
 */
#include "models/sharp450/Sharp450Options.h"

#include "core/framework/Ecr.h"
#include "core/framework/sharp/SharpSrvCodes.h"
#include "models/sharp450/Sharp450Families.h"
#include "platform/db/DataSet.h"

#include <algorithm>
#include <string>

namespace ecr {

using namespace ecr::layout;

namespace {

// Flag stored as it is, and stored inverted (bit set when false).
constexpr TLayoutField F(int off, int bit, const char* name) {
    // The offsets used with this are even, because a pair of characters holds one group of bits
    // and several options can share it. A true option sets its bit, so a pair left at "00" reads
    // as false.
    return Flag(off, bit, name);
}
constexpr TLayoutField I(int off, int bit, const char* name) {
    return Flag(off, bit, name).Inverted();
}

// The bit groups of the system options stored with an offset.
const std::vector<TSrvValueBits> kSrvOffsetGroups = {
    {"Tax System", 0, 0, 3, 5},
    {"Rounding System", 2, 4, 4, 7},
    {"IR Baud Rate", 8, 4, 4, 2},
    {"Tax Status If New PLU", 114, 0, 2, 1},
};

// The system options' table, in its definition order; the rest are Logical.
constexpr const char* kSrvFields[] = {
    "Tax System",
    "Rounding System",
    "Tab Setting",
    "IR Baud Rate",
    "Food Stamp System",
    "Printing Of Date",
    "Printing Of Consec Num",
    "Tax 4 Subttl Print On XZ",
    "Gross Refund Tax 4 Prn XZ",
    "Net Tax 4 Print On XZ",
    "Tax Print When 0 Taxable",
    "Tax Print When GST is VAT",
    "Tax Print When Tax Is 0",
    "GST EXPT On XZ",
    "Tax 1 2 Method",
    "Tax 3 Method",
    "Tax 4 Method",
    "Print Dept And PLU Code",
    "Hash Dept Setting",
    "Bottle Return",
    "Split Pricing",
    "Multiplication Entry",
    "UPC Lookup At Refund",
    "Presetting Consec Num",
    "Fractional Quantity",
    "UPC Code On Journal",
    "UPC Code On Receipt",
    "Minus Dept PLU",
    "GT1 On Z",
    "GT2 On Z",
    "GT3 On Z",
    "GT1 On X",
    "GT2 On X",
    "GT3 On X",
    "Void Mode Trns To Hourly",
    "Area 1 In Area 2",
    "Reset Consec Num In Z1",
    "Printing Of XZ Report",
    "Z1 Resets GT",
    "Print Train GT On X",
    "Print Train GT On Z",
    "Print Data On PLU Reset",
    "Print Data On UPC Reset",
    "Print Void Ttls On Z1",
    "Print Void Ttls On Z2",
    "Cashier Code Display",
    "Auto Sign Off",
    "Fraction Treatment",
    "CD Check Of UPC",
    "CD At PBLU Code",
    "Date Print Format",
    "Time System",
    "After Transaction Receipt",
    "Copy Receipt Function",
    "Footer Print Control",
    "Stamp Logo Msg Control",
    "Content Of Total VP",
    "Printing Of Subtotal",
    "Printing Of MDSE Subtotal",
    "Escape Compuls Bill Oper",
    "Lock Error Buzzer",
    "Buffered Keyboard",
    "Drawer Close Compulsory",
    "Error System",
    "Key Touch Sound",
    "Receipt At No Sale",
    "No Sale Key Separation",
    "Tax Delete",
    "No Sale After Non Add",
    "Paper Near End Lock",
    "Void Mode",
    "Non Add Code Compulsory",
    "Manual Tax",
    "Check Cashing",
    "Non Add Code Entry",
    "Amount Symbol",
    "Paper Near End Check",
    "Num Of Sbtl Disc Per Trns",
    "Action On Text Overlap",
    "Finalize By Charge",
    "FS Sbtl Before Tend",
    "Neg Merchandise Sbtl",
    "Compuls Sbtl Before Tend",
    "Compuls Sbtl Bfr Non Tend",
    "Print Coupon PLU On XZ",
    "Print Net Sales Sbtl XZ",
    "Print Check Change On XZ",
    "Print Tax 1 Sbtl XZ",
    "Print Tax 1 Gross XZ",
    "Print Tax 1 Net XZ",
    "Print Tax 2 Sbtl XZ",
    "Print Tax 2 Gross XZ",
    "Print Tax 2 Net XZ",
    "Print Tax 3 Sbtl XZ",
    "Print Tax 3 Gross XZ",
    "Print Tax 3 Net XZ",
    "Print Total Tax On XZ",
    "Print Gross Man Tax XZ",
    "Print Net Man Tax XZ",
    "Direct Non Tend Finalize",
    "Fract For Non Scale PLU",
    "Check Srvr Num On GC",
    "PBLU Num System",
    "PB Entry Compulsory",
    "Print Amt If 0 PLU Price",
    "Conversion Printing Sbtl",
    "Foreign Curr Format",
    "PGM Reset In PGM2",
    "Open Close Store StndAlon",
    "Send AT With Open Store",
    "Send AT With Close Store",
    "Connect Online In Close",
    "Print Slip Logo Text",
    "VP Message On Slip",
    "Header On Slip",
    "Print PLU On Bill If 0",
    "Print PB On Slip",
    "Compuls Bill Print System",
    "Tax Status If New PLU",
};
// The columns that hold a number instead of yes or no. The list has to agree with the record: it
// names each field the layout declares with Bits, the four groups stored with an offset and the
// three tax methods. A Bits field missing here would become a Logical column, which cannot hold a
// value such as 3. The names are compared exactly, so spelling and case must match the list above.
constexpr const char* kSrvShortFields[] = {
    "Tax System",
    "Rounding System",
    "Tab Setting",
    "IR Baud Rate",
    "Food Stamp System",
    "Tax 1 2 Method",
    "Tax 3 Method",
    "Tax 4 Method",
    "Split Pricing",
    "Multiplication Entry",
    "Printing Of XZ Report",
    "Auto Sign Off",
    "Fraction Treatment",
    "Date Print Format",
    "Time System",
    "After Transaction Receipt",
    "Footer Print Control",
    "Stamp Logo Msg Control",
    "Content Of Total VP",
    "Lock Error Buzzer",
    "Error System",
    "Paper Near End Lock",
    "Amount Symbol",
    "Num Of Sbtl Disc Per Trns",
    "Action On Text Overlap",
    "PBLU Num System",
    "Foreign Curr Format",
    "VP Message On Slip",
    "Compuls Bill Print System",
    "Tax Status If New PLU",
};

} // namespace

// ---- SRV Parameters ------------------------------------------------------------------------

const TRecordLayout* tEcrPrgSharp450SRVParameter::RecordLayout() const {
    // Each entry gives the position of a character pair and a bit in it, and Bits also a width. At
    // 28, for example, the three Z options are inverted and the three X options are not: all six
    // true gives 07, all six false gives 70. Seven columns of the table are absent on purpose: the
    // four offset groups at 0, 2, 8 and 114, and the three tax methods, which share one code at
    // 18. The filler at 38 is filled with "4" and not with the default. The last filler brings the
    // record to 120 characters.
    static const TRecordLayout layout("SRV Parameters", {
                                                            Bits(2, 0, 2, "Tab Setting"),
                                                            Bits(10, 0, 4, "Food Stamp System"),
                                                            I(12, 6, "Printing Of Date"),
                                                            I(12, 2, "Printing Of Consec Num"),
                                                            I(16, 6, "Tax 4 Subttl Print On XZ"),
                                                            I(16, 5, "Gross Refund Tax 4 Prn XZ"),
                                                            I(16, 4, "Net Tax 4 Print On XZ"),
                                                            F(16, 2, "Tax Print When 0 Taxable"),
                                                            I(16, 1, "Tax Print When GST is VAT"),
                                                            I(16, 0, "Tax Print When Tax Is 0"),
                                                            I(18, 6, "GST EXPT On XZ"),
                                                            F(20, 6, "Print Dept And PLU Code"),
                                                            F(20, 2, "Bottle Return"),
                                                            F(20, 1, "Hash Dept Setting"),
                                                            Bits(22, 6, 1, "Split Pricing"),
                                                            Bits(22, 4, 2, "Multiplication Entry"),
                                                            I(22, 2, "UPC Lookup At Refund"),
                                                            I(22, 1, "Presetting Consec Num"),
                                                            F(22, 0, "Fractional Quantity"),
                                                            I(24, 1, "UPC Code On Journal"),
                                                            I(24, 0, "UPC Code On Receipt"),
                                                            F(26, 4, "Minus Dept PLU"),
                                                            I(28, 6, "GT1 On Z"),
                                                            I(28, 5, "GT2 On Z"),
                                                            I(28, 4, "GT3 On Z"),
                                                            F(28, 2, "GT1 On X"),
                                                            F(28, 1, "GT2 On X"),
                                                            F(28, 0, "GT3 On X"),
                                                            F(30, 6, "Void Mode Trns To Hourly"),
                                                            I(30, 5, "Area 1 In Area 2"),
                                                            F(30, 4, "Reset Consec Num In Z1"),
                                                            Bits(30, 2, 1, "Printing Of XZ Report"),
                                                            F(30, 0, "Z1 Resets GT"),
                                                            F(32, 5, "Print Train GT On X"),
                                                            I(32, 4, "Print Train GT On Z"),
                                                            I(32, 2, "Print Data On PLU Reset"),
                                                            I(32, 0, "Print Data On UPC Reset"),
                                                            I(34, 6, "Print Void Ttls On Z2"),
                                                            I(34, 5, "Print Void Ttls On Z1"),
                                                            F(36, 1, "Cashier Code Display"),
                                                            Bits(36, 0, 1, "Auto Sign Off"),
                                                            Filler(38, 2, '4'),
                                                            Bits(40, 4, 2, "Fraction Treatment"),
                                                            F(40, 2, "CD Check Of UPC"),
                                                            F(40, 1, "CD At PBLU Code"),
                                                            Bits(44, 4, 2, "Date Print Format"),
                                                            Bits(44, 0, 1, "Time System"),
                                                            Bits(46, 6, 1, "After Transaction Receipt"),
                                                            F(46, 5, "Copy Receipt Function"),
                                                            Bits(46, 4, 1, "Footer Print Control"),
                                                            Bits(46, 0, 4, "Stamp Logo Msg Control"),
                                                            Bits(48, 4, 1, "Content Of Total VP"),
                                                            F(48, 2, "Printing Of Subtotal"),
                                                            F(48, 1, "Printing Of MDSE Subtotal"),
                                                            F(48, 0, "Escape Compuls Bill Oper"),
                                                            Bits(50, 5, 1, "Lock Error Buzzer"),
                                                            I(50, 4, "Buffered Keyboard"),
                                                            F(50, 2, "Drawer Close Compulsory"),
                                                            Bits(50, 1, 1, "Error System"),
                                                            I(50, 0, "Key Touch Sound"),
                                                            I(52, 6, "Receipt At No Sale"),
                                                            I(52, 5, "No Sale Key Separation"),
                                                            F(52, 4, "Tax Delete"),
                                                            F(52, 0, "No Sale After Non Add"),
                                                            Bits(54, 6, 1, "Paper Near End Lock"),
                                                            I(54, 5, "Void Mode"),
                                                            F(54, 4, "Non Add Code Compulsory"),
                                                            I(54, 2, "Manual Tax"),
                                                            F(54, 1, "Check Cashing"),
                                                            I(54, 0, "Non Add Code Entry"),
                                                            Bits(56, 4, 2, "Amount Symbol"),
                                                            I(58, 6, "Paper Near End Check"),
                                                            Bits(58, 5, 1, "Num Of Sbtl Disc Per Trns"),
                                                            Bits(60, 4, 1, "Action On Text Overlap"),
                                                            F(60, 2, "Finalize By Charge"),
                                                            F(60, 0, "FS Sbtl Before Tend"),
                                                            I(62, 6, "Neg Merchandise Sbtl"),
                                                            F(62, 5, "Compuls Sbtl Before Tend"),
                                                            F(62, 4, "Compuls Sbtl Bfr Non Tend"),
                                                            I(62, 2, "Print Coupon PLU On XZ"),
                                                            I(62, 1, "Print Net Sales Sbtl XZ"),
                                                            I(62, 0, "Print Check Change On XZ"),
                                                            I(64, 6, "Print Tax 1 Sbtl XZ"),
                                                            I(64, 5, "Print Tax 1 Gross XZ"),
                                                            I(64, 4, "Print Tax 1 Net XZ"),
                                                            I(64, 2, "Print Tax 2 Sbtl XZ"),
                                                            I(64, 1, "Print Tax 2 Gross XZ"),
                                                            I(64, 0, "Print Tax 2 Net XZ"),
                                                            I(66, 6, "Print Tax 3 Sbtl XZ"),
                                                            I(66, 5, "Print Tax 3 Gross XZ"),
                                                            I(66, 4, "Print Tax 3 Net XZ"),
                                                            I(66, 2, "Print Total Tax On XZ"),
                                                            I(66, 1, "Print Gross Man Tax XZ"),
                                                            I(66, 0, "Print Net Man Tax XZ"),
                                                            F(68, 5, "Direct Non Tend Finalize"),
                                                            I(68, 0, "Fract For Non Scale PLU"),
                                                            I(72, 2, "Check Srvr Num On GC"),
                                                            Bits(72, 0, 1, "PBLU Num System"),
                                                            F(74, 5, "PB Entry Compulsory"),
                                                            F(74, 4, "Print Amt If 0 PLU Price"),
                                                            I(74, 2, "Conversion Printing Sbtl"),
                                                            Bits(74, 0, 1, "Foreign Curr Format"),
                                                            F(100, 2, "PGM Reset In PGM2"),
                                                            F(102, 6, "Open Close Store StndAlon"),
                                                            F(102, 5, "Send AT With Open Store"),
                                                            F(102, 4, "Send AT With Close Store"),
                                                            F(102, 2, "Connect Online In Close"),
                                                            F(108, 4, "Print Slip Logo Text"),
                                                            Bits(108, 1, 1, "VP Message On Slip"),
                                                            I(108, 0, "Header On Slip"),
                                                            I(110, 6, "Print PLU On Bill If 0"),
                                                            I(110, 2, "Print PB On Slip"),
                                                            Bits(110, 0, 2, "Compuls Bill Print System"),
                                                            Filler(118, 2),
                                                        });
    return &layout;
}

// Builds the columns from the two name lists and not from the layout, because the layout lacks the
// columns that are encoded separately. No index is defined.
TTableDef tEcrPrgSharp450SRVParameter::TableDefinition() const {
    TTableDef def;
    for (const char* name : kSrvFields) {
        // Comparing through std::string compares the text; comparing the two char pointers would
        // compare addresses, and equal names from the two lists need not share one. The search is
        // linear, which is enough for a list of this length.
        const bool isShort = std::any_of(std::begin(kSrvShortFields), std::end(kSrvShortFields),
                                         [name](const char* s) { return std::string(s) == name; });
        def.fields.push_back({name, isShort ? pxShort : pxLogical});
    }
    return def;
}

// Turns the three tax methods into the one code the record holds. A negative tax 3 method gives -1
// at once, without asking SharpTaxMethodCode, and BufFromRec takes any negative result to mean
// that there is no code to write.
int Sharp450TaxMethodCode(int tax4, int tax3, int tax12) {
    return tax3 < 0 ? -1 : SharpTaxMethodCode(tax4, tax3, tax12);
}

// The way back from a code to the three methods, returned through the references. The order of the
// parameters is tax 4, tax 3, tax 1 and 2, as in Sharp450TaxMethodCode; all three are ints, so a
// mix-up would compile.
void Sharp450TaxMethods(int code, int& tax4, int& tax3, int& tax12) {
    const TSharpTaxMethods m = SharpTaxMethodsOf(code);
    tax4 = m.tax4;
    tax3 = m.tax3;
    tax12 = m.tax12;
}

// A field is held to every source that knows it: the record layout, the offset groups and the tax
// methods. "Tab Setting" is bounded by its two bits in the layout, while "Tax System" has no entry
// there and gets its bounds from kSrvOffsetGroups. A new option kept outside the layout needs a
// source of its own here, or nothing in this function would bound it.
TFieldLimits tEcrPrgSharp450SRVParameter::FieldLimits(const std::string& fieldName) const {
    return tEcrPrgSharp450::FieldLimits(fieldName)
        .Within(SrvValueLimits(kSrvOffsetGroups, fieldName))
        .Within(SharpTaxMethodLimits(fieldName));
}

void tEcrPrgSharp450SRVParameter::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    // Comes before the first write, so a row that is refused leaves the buffer and off as they
    // were. It is handed this object because the limits to check against are those of FieldLimits.
    RefuseSrvRowOutside(dataSet, *this);
    const int base = off;
    // Clears the whole record first. Some positions, such as 4, 42 and 70, belong to no field and
    // no filler, and without this they would carry whatever the buffer held before. The tax code
    // bits also rely on it when there is no code to write.
    PutChars(buf, base, std::string(static_cast<std::size_t>(PrgRecSize()), '0'));
    RecordLayout()->Encode(buf, base, dataSet, LayoutContext());
    // Adds the four groups the layout leaves out. It has to follow the clearing above, which would
    // wipe them, and it must use the same table as the decoding in BufToRec, or a value would come
    // back shifted.
    EncodeSrvValues(Codecs(), buf, base, dataSet, kSrvOffsetGroups);
    // The arguments go in the order tax 4, tax 3, tax 1 and 2. The three columns have no positions
    // of their own in the record; only their combined code is sent, so none of them can be encoded
    // alone.
    const int code =
        Sharp450TaxMethodCode(SrvIntOf(dataSet, "Tax 4 Method"), SrvIntOf(dataSet, "Tax 3 Method"),
                              SrvIntOf(dataSet, "Tax 1 2 Method"));
    // The code takes bits 0 to 3 of the pair at 18. Bit 6 of the same pair is "GST EXPT On XZ",
    // already written by the layout, so only these four bits are set and not the whole pair. With
    // a negative code they stay 0 from the clearing above.
    if (code >= 0)
        BitsToBuf(buf, base + 18, 0, 4, code);
    // The next record starts a full record size after this one, whatever the steps above wrote.
    off = base + PrgRecSize();
}

// Reads in the same three parts as BufFromRec writes: the layout fields, the offset groups and the
// tax code. Each part fills different columns, so a part left out would leave its columns unset
// without any error. The index is not needed, as the table has no number column.
void tEcrPrgSharp450SRVParameter::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int, int& off) {
    const int base = off;
    RecordLayout()->Decode(buf, base, dataSet, LayoutContext());
    DecodeSrvValues(Codecs(), buf, base, dataSet, kSrvOffsetGroups);
    // The four bits at 18 are spread over the three tax method columns. The position, first bit
    // and width have to equal those in BufFromRec, otherwise the inverted flag in the same pair
    // would slip into the code.
    DecodeSharpTaxMethods(BitsFromBuf(buf, base + 18, 0, 4), dataSet);
    off = base + PrgRecSize();
}

// ---- Preset Options ------------------------------------------------------------------------

const TRecordLayout* tEcrPrgSharp450Preset::RecordLayout() const {
    // Up to position 26 the pairs hold flags or fillers; from 28 on come decimal digits. In the
    // pair at 0, bits 7 to 1 are inverted and bit 0 is not, so all eight options true gives 01 and
    // all eight false gives FE. The three secret codes and the till timer take four digits, 0 to
    // 9999, the other numbers two. TableDefinition takes its columns from the names here, so
    // renaming, adding or moving an entry changes the table as well as the record.
    static const TRecordLayout layout("Preset Options", {
                                                            I(0, 7, "Op XZ Report"),
                                                            I(0, 6, "PO In Reg Mode"),
                                                            I(0, 5, "Refund Type In Reg Mode"),
                                                            I(0, 4, "RFND Key In Reg Mode"),
                                                            I(0, 3, "Direct Void In Reg"),
                                                            I(0, 2, "Indirect Void In Reg"),
                                                            I(0, 1, "Sbtl Void In Reg"),
                                                            F(0, 0, "Refund VP Compuls"),
                                                            F(2, 7, "First Item Last Void"),
                                                            F(2, 4, "Print Num Of Purch"),
                                                            I(2, 3, "Time Print"),
                                                            I(2, 2, "Journal Select"),
                                                            F(2, 1, "Item VP"),
                                                            F(2, 0, "Disc VP Compuls"),
                                                            I(4, 7, "Zero Skip UPC"),
                                                            I(4, 5, "Zero Skip Cashier"),
                                                            I(4, 4, "Zero Skip Transaction"),
                                                            I(4, 3, "Zero Skip Department"),
                                                            I(4, 2, "Zero Skip PLU"),
                                                            I(4, 1, "Zero Skip Hourly"),
                                                            I(4, 0, "Zero Skip Daily Net"),
                                                            Filler(6, 2),
                                                            F(8, 2, "UPC Price Shift Mgr"),
                                                            F(8, 1, "UPC Price Shift Auto"),
                                                            F(8, 0, "Return Timing"),
                                                            Filler(10, 2),
                                                            I(12, 5, "No Sale In Reg"),
                                                            I(12, 4, "Final In Reg If St 0"),
                                                            I(12, 3, "Print PBLU Item On Slip"),
                                                            F(14, 3, "Check Cashing VP Comp"),
                                                            F(14, 2, "RA VP Compuls"),
                                                            F(14, 1, "PO VP Compuls"),
                                                            I(16, 5, "Print Birthday"),
                                                            F(16, 0, "Graphic Footer On Rcpt"),
                                                            I(18, 5, "Learning Func UPC"),
                                                            Filler(20, 2),
                                                            I(22, 0, "Price Change In Reg"),
                                                            I(24, 4, "Price Shift On Rcpt"),
                                                            I(24, 2, "EAN8 Code 200 As PLU"),
                                                            I(24, 0, "Price Entry ISBN or ISSN"),
                                                            Filler(26, 2),
                                                            Bcd(28, 2, "Slip Initial Feed"),
                                                            Bcd(30, 2, "Slip Max Line"),
                                                            Bcd(32, 2, "Num Valid Print"),
                                                            Filler(34, 2),
                                                            Bcd(36, 4, "PGM1 Secret Code"),
                                                            Bcd(40, 4, "Area 1 Secret Code"),
                                                            Bcd(44, 4, "Area 2 Secret Code"),
                                                            Bcd(48, 4, "Till Timer"),
                                                            Bcd(52, 2, "Hourly Report Mem Type"),
                                                            Bcd(54, 2, "Hourly Report Start Time"),
                                                            Bcd(56, 2, "UPC Record Delete"),
                                                        });
    return &layout;
}

TTableDef tEcrPrgSharp450Preset::TableDefinition() const {
    TTableDef def;
    // The columns follow the layout's names in the layout's order, so table and record cannot
    // drift apart. The layout does not tell this loop which column type a field needs, so that is
    // decided from the name.
    for (const std::string& name : RecordLayout()->FieldNames()) {
        int type = pxLogical;
        // A name that matches neither test stays Logical. A new numeric entry in the layout
        // therefore has to be added here too, or its digits would land in a yes/no column. "Secret
        // Code" may stand anywhere in the name and so covers all three codes, while "Hourly
        // Report" must begin it, which rfind with position 0 checks.
        if (name.find("Secret Code") != std::string::npos)
            type = pxLongInt;
        else if (name == "Slip Initial Feed" || name == "Slip Max Line" || name == "Num Valid Print" ||
                 name == "Till Timer" || name.rfind("Hourly Report", 0) == 0 || name == "UPC Record Delete")
            type = pxShort;
        def.fields.push_back({name, type});
    }
    return def;
}

// Both classes are registered under tEcrPrgSharp450. An options class added to this group needs an
// entry here as well, since defining it does not register it.
void RegisterSharp450Options() {
    TEcrModelTable table;
    table.prgs = {
        EcrClass<tEcrPrgSharp450SRVParameter, tEcrPrgSharp450>(),
        EcrClass<tEcrPrgSharp450Preset, tEcrPrgSharp450>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
