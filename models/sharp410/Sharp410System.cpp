/*
 * Defines the tables and register records for the SRV parameters, the preset options, the grand
 * totals and the Z counters. Record layouts handle the regular fields, and separate steps add
 * values that need an offset, a combined code or a stricter check. When SRV parameters are sent,
 * these steps share characters with the layout's fields, so their order decides what the register
 * gets. The grand totals and Z counters are only received, and for them sending just moves past
 * the record.
 */
#include "models/sharp410/Sharp410Tables.h"

#include "core/framework/sharp/SharpSrvCodes.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"

#include <array>

namespace ecr {

using namespace ecr::layout;

// ---- SRV parameters ------------------------------------------------------------

TTableDef tEcrPrgSharp410SRVParameter::TableDefinition() const {
    // One row and no index; "Paper Near End Check" and "Num Of Sbtl Disc Per
    // Trns" are kept in the table but not carried by the record.
    return {{},
            {
                {"Tax System", pxShort},
                {"Rounding System", pxShort},
                {"Tab Setting", pxShort},
                {"IR Baud Rate", pxShort},
                {"Scale Symbol", pxShort},
                {"Tare Entry", pxLogical},
                {"Scale Weight Unit", pxShort},
                {"Food Stamp System", pxShort},
                {"Printing Of Date", pxLogical},
                {"Printing Of Consec Num", pxLogical},
                {"Tax 4 Subttl Print On XZ", pxLogical},
                {"Gross Refund Tax 4 Prn XZ", pxLogical},
                {"Net Tax 4 Print On XZ", pxLogical},
                {"Tax Print When 0 Taxable", pxLogical},
                {"Tax Print When GST is VAT", pxLogical},
                {"Tax Print When Tax Is 0", pxLogical},
                {"GST EXPT On XZ", pxLogical},
                {"Tax 1 2 Method", pxShort},
                {"Tax 3 Method", pxShort},
                {"Tax 4 Method", pxShort},
                {"Print PLU Code", pxLogical},
                {"Negative Stock PLU", pxShort},
                {"Hash Dept Setting", pxLogical},
                {"Bottle Return", pxLogical},
                {"Split Pricing", pxShort},
                {"Multiplication Entry", pxShort},
                {"Presetting Consec Num", pxLogical},
                {"Fractional Quantity", pxLogical},
                {"X Rpt Before CCD", pxLogical},
                {"Minus Dept PLU", pxLogical},
                {"CCD Compulsory", pxShort},
                {"GT1 On Z", pxLogical},
                {"GT2 On Z", pxLogical},
                {"GT3 On Z", pxLogical},
                {"GT1 On X", pxLogical},
                {"GT2 On X", pxLogical},
                {"GT3 On X", pxLogical},
                {"Void Mode Trns To Hourly", pxLogical},
                {"Area 1 In Area 2", pxLogical},
                {"Reset Consec Num In Z1", pxLogical},
                {"Printing Of XZ Report", pxShort},
                {"Z1 Resets GT", pxLogical},
                {"Print Train GT On X", pxLogical},
                {"Print Train GT On Z", pxLogical},
                {"Print Data On PLU Reset", pxLogical},
                {"Print Void Ttls On Z1", pxLogical},
                {"Print Void Ttls On Z2", pxLogical},
                {"Cashier Code Display", pxLogical},
                {"Auto Sign Off", pxShort},
                {"Fraction Treatment", pxShort},
                {"Date Print Format", pxShort},
                {"Time System", pxShort},
                {"After Transaction Receipt", pxShort},
                {"Copy Receipt Function", pxLogical},
                {"Footer Print Control", pxShort},
                {"Stamp Logo Msg Control", pxShort},
                {"Content Of Total VP", pxShort},
                {"Printing Of Subtotal", pxLogical},
                {"Printing Of MDSE Subtotal", pxLogical},
                {"Escape Compuls Bill Oper", pxLogical},
                {"Lock Error Buzzer", pxShort},
                {"Buffered Keyboard", pxLogical},
                {"Drawer Close Compulsory", pxLogical},
                {"Error System", pxShort},
                {"Key Touch Sound", pxLogical},
                {"Receipt At No Sale", pxLogical},
                {"No Sale Key Separation", pxLogical},
                {"Tax Delete", pxLogical},
                {"No Sale After Non Add", pxLogical},
                {"Void Mode", pxLogical},
                {"Non Add Code Compulsory", pxLogical},
                {"Manual Tax", pxLogical},
                {"Check Cashing", pxLogical},
                {"Non Add Code Entry", pxLogical},
                {"ST Repeat", pxShort},
                {"Paper Near End Check", pxLogical},
                {"Num Of Sbtl Disc Per Trns", pxShort},
                {"Action On Text Overlap", pxShort},
                {"Finalize By Charge", pxLogical},
                {"FS Sbtl Before Tend", pxLogical},
                {"Neg Merchandise Sbtl", pxLogical},
                {"Compuls Sbtl Before Tend", pxLogical},
                {"Compuls Sbtl Bfr Non Tend", pxLogical},
                {"Print Coupon PLU On XZ", pxLogical},
                {"Print Net Sales Sbtl XZ", pxLogical},
                {"Print Check Change On XZ", pxLogical},
                {"Print Tax 1 Sbtl XZ", pxLogical},
                {"Print Tax 1 Gross XZ", pxLogical},
                {"Print Tax 1 Net XZ", pxLogical},
                {"Print Tax 2 Sbtl XZ", pxLogical},
                {"Print Tax 2 Gross XZ", pxLogical},
                {"Print Tax 2 Net XZ", pxLogical},
                {"Print Tax 3 Sbtl XZ", pxLogical},
                {"Print Tax 3 Gross XZ", pxLogical},
                {"Print Tax 3 Net XZ", pxLogical},
                {"Print Total Tax On XZ", pxLogical},
                {"Print Gross Man Tax XZ", pxLogical},
                {"Print Net Man Tax XZ", pxLogical},
                {"Print Tied PLU", pxLogical},
                {"Direct Non Tend Finalize", pxLogical},
                {"Fract For Non Scale PLU", pxLogical},
                {"Check Srvr Num On GC", pxLogical},
                {"PBLU Num System", pxShort},
                {"PB Entry Compulsory", pxLogical},
                {"Print Amt If 0 PLU Price", pxLogical},
                {"Conversion Printing Sbtl", pxLogical},
                {"Foreign Curr Format", pxShort},
                {"Dispense Dollar Coins", pxLogical},
                {"PGM Reset In PGM2", pxLogical},
                {"Print Slip Logo Text", pxLogical},
                {"VP Message On Slip", pxShort},
                {"Header On Slip", pxLogical},
                {"Print PLU On Bill If 0", pxLogical},
                {"Print Tied PLU On Slip", pxLogical},
                {"Print PB/NBAL On Slip", pxLogical},
                {"Compuls Slip Print System", pxShort},
                {"Tax Status If New PLU", pxShort},
                {"Stock function Enabled", pxLogical},
                {"Hash Eff Hrly Sales TTl", pxLogical},
                {"RCPT Sep From RCPT_PO key", pxLogical},
                {"PLU Price 2 Enabled", pxLogical},
            },
            {}};
}

namespace {

// A multiple-choice option: its bit field and the base added to a value of 1
// or more (0: the value as it is, a negative one as 0).
struct TSrvChoice {
    // Position of the first of two record characters that together form one byte. Several options
    // may share it: IR Baud Rate and Scale Symbol both sit at 8, in different bits.
    int offset;
    // The lowest bit of the field, counted from 0 at the low end. The value takes the bits from
    // here up to firstBit + bitCount - 1.
    int firstBit;
    // Sets the largest stored number: 3 for two bits, 7 for three, 15 for four. The base counts
    // against it, so a field of four bits with base 7 takes values up to 8.
    int bitCount;
    // For example, Tax System has base 5 in three bits: 1 is stored as 6 and 2 as 7, while 3 would
    // need 8 and is refused. The value 0 is stored as 0, without the base.
    int base;
    // The column's name in the table. The encoding, the decoding and the limits all find the
    // column through it, so one entry serves the three of them.
    const char* name;
};

// clang-format off
const std::array kSrvChoices = std::to_array<TSrvChoice>({
    {0, 0, 3, 5, "Tax System"},
    {2, 4, 4, 7, "Rounding System"},
    {2, 0, 2, 0, "Tab Setting"},
    {8, 0, 2, 1, "Scale Symbol"},
    {10, 4, 2, 0, "Scale Weight Unit"},
    {10, 0, 2, 0, "Food Stamp System"},
    {20, 4, 2, 0, "Negative Stock PLU"},
    {22, 6, 1, 0, "Split Pricing"},
    {22, 4, 2, 0, "Multiplication Entry"},
    {26, 0, 2, 0, "CCD Compulsory"},
    {30, 2, 1, 0, "Printing Of XZ Report"},
    {36, 0, 1, 0, "Auto Sign Off"},
    {40, 4, 2, 0, "Fraction Treatment"},
    {44, 4, 2, 0, "Date Print Format"},
    {44, 0, 1, 0, "Time System"},
    {46, 6, 1, 0, "After Transaction Receipt"},
    {46, 4, 1, 0, "Footer Print Control"},
    {46, 0, 4, 0, "Stamp Logo Msg Control"},
    {48, 4, 1, 0, "Content Of Total VP"},
    {50, 5, 1, 0, "Lock Error Buzzer"},
    {50, 1, 1, 0, "Error System"},
    {58, 4, 2, 1, "ST Repeat"},
    {60, 4, 1, 0, "Action On Text Overlap"},
    {72, 0, 1, 0, "PBLU Num System"},
    {74, 0, 1, 0, "Foreign Curr Format"},
    {108, 1, 1, 0, "VP Message On Slip"},
    {110, 0, 2, 0, "Compuls Slip Print System"},
    {114, 0, 2, 1, "Tax Status If New PLU"},
});
// clang-format on

constexpr int kTaxCodeOffset = 18;
// The low four bits at this offset are set to a fixed value on each send. No column stands behind
// them, so receiving passes over them.
constexpr int kConstNibbleOffset = 38;

} // namespace

// Checks that the Tax 3 method is from 0 to 3 before asking for the combined code, and answers -1
// otherwise. The caller takes a negative answer as "no code" and then leaves the bits as they are.
int Sharp410TaxMethodCode(int tax4, int tax3, int tax12) {
    return tax3 >= 0 && tax3 <= 3 ? SharpTaxMethodCode(tax4, tax3, tax12) : -1;
}

// The filler spans all 128 characters and stands first, with the fields laid over it, so encoding
// this layout has to come before anything else is written to the record. An inverted flag is
// stored the other way round: "Printing Of Date" set to true clears its bit, and a received 0 bit
// reads as true.
const TRecordLayout* tEcrPrgSharp410SRVParameter::RecordLayout() const {
    // The yes/no options and the IR baud rate; the multiple-choice options and
    // the tax-method code follow in BufFromRec and BufToRec.
    // clang-format off
    static const TRecordLayout layout("SRV Parameters", {
        Filler(0, 128),
        Bits(8, 4, 3, "IR Baud Rate").Bias(4),
        Flag(10, 5, "Tare Entry"),
        Flag(12, 6, "Printing Of Date").Inverted(),
        Flag(12, 2, "Printing Of Consec Num").Inverted(),
        Flag(16, 6, "Tax 4 Subttl Print On XZ").Inverted(),
        Flag(16, 5, "Gross Refund Tax 4 Prn XZ").Inverted(),
        Flag(16, 4, "Net Tax 4 Print On XZ").Inverted(),
        Flag(16, 2, "Tax Print When 0 Taxable"),
        Flag(16, 1, "Tax Print When GST is VAT").Inverted(),
        Flag(16, 0, "Tax Print When Tax Is 0").Inverted(),
        Flag(18, 6, "GST EXPT On XZ").Inverted(),
        Flag(20, 6, "Print PLU Code"),
        Flag(20, 2, "Bottle Return"),
        Flag(20, 1, "Hash Dept Setting"),
        Flag(22, 1, "Presetting Consec Num").Inverted(),
        Flag(22, 0, "Fractional Quantity"),
        Flag(26, 6, "X Rpt Before CCD"),
        Flag(26, 4, "Minus Dept PLU"),
        Flag(28, 6, "GT1 On Z").Inverted(),
        Flag(28, 5, "GT2 On Z").Inverted(),
        Flag(28, 4, "GT3 On Z").Inverted(),
        Flag(28, 2, "GT1 On X"),
        Flag(28, 1, "GT2 On X"),
        Flag(28, 0, "GT3 On X"),
        Flag(30, 6, "Void Mode Trns To Hourly"),
        Flag(30, 5, "Area 1 In Area 2").Inverted(),
        Flag(30, 4, "Reset Consec Num In Z1"),
        Flag(30, 0, "Z1 Resets GT"),
        Flag(32, 5, "Print Train GT On X"),
        Flag(32, 4, "Print Train GT On Z").Inverted(),
        Flag(32, 2, "Print Data On PLU Reset").Inverted(),
        Flag(34, 6, "Print Void Ttls On Z2").Inverted(),
        Flag(34, 5, "Print Void Ttls On Z1").Inverted(),
        Flag(36, 1, "Cashier Code Display"),
        Flag(46, 5, "Copy Receipt Function"),
        Flag(48, 2, "Printing Of Subtotal"),
        Flag(48, 1, "Printing Of MDSE Subtotal"),
        Flag(48, 0, "Escape Compuls Bill Oper"),
        Flag(50, 4, "Buffered Keyboard").Inverted(),
        Flag(50, 2, "Drawer Close Compulsory"),
        Flag(50, 0, "Key Touch Sound").Inverted(),
        Flag(52, 6, "Receipt At No Sale").Inverted(),
        Flag(52, 5, "No Sale Key Separation").Inverted(),
        Flag(52, 4, "Tax Delete"),
        Flag(52, 0, "No Sale After Non Add"),
        Flag(54, 5, "Void Mode").Inverted(),
        Flag(54, 4, "Non Add Code Compulsory"),
        Flag(54, 2, "Manual Tax").Inverted(),
        Flag(54, 1, "Check Cashing"),
        Flag(54, 0, "Non Add Code Entry").Inverted(),
        Flag(60, 2, "Finalize By Charge"),
        Flag(60, 0, "FS Sbtl Before Tend"),
        Flag(62, 6, "Neg Merchandise Sbtl").Inverted(),
        Flag(62, 5, "Compuls Sbtl Before Tend"),
        Flag(62, 4, "Compuls Sbtl Bfr Non Tend"),
        Flag(62, 2, "Print Coupon PLU On XZ").Inverted(),
        Flag(62, 1, "Print Net Sales Sbtl XZ").Inverted(),
        Flag(62, 0, "Print Check Change On XZ").Inverted(),
        Flag(64, 6, "Print Tax 1 Sbtl XZ").Inverted(),
        Flag(64, 5, "Print Tax 1 Gross XZ").Inverted(),
        Flag(64, 4, "Print Tax 1 Net XZ").Inverted(),
        Flag(64, 2, "Print Tax 2 Sbtl XZ").Inverted(),
        Flag(64, 1, "Print Tax 2 Gross XZ").Inverted(),
        Flag(64, 0, "Print Tax 2 Net XZ").Inverted(),
        Flag(66, 6, "Print Tax 3 Sbtl XZ").Inverted(),
        Flag(66, 5, "Print Tax 3 Gross XZ").Inverted(),
        Flag(66, 4, "Print Tax 3 Net XZ").Inverted(),
        Flag(66, 2, "Print Total Tax On XZ").Inverted(),
        Flag(66, 1, "Print Gross Man Tax XZ").Inverted(),
        Flag(66, 0, "Print Net Man Tax XZ").Inverted(),
        Flag(68, 6, "Print Tied PLU").Inverted(),
        Flag(68, 5, "Direct Non Tend Finalize"),
        Flag(68, 0, "Fract For Non Scale PLU").Inverted(),
        Flag(72, 2, "Check Srvr Num On GC").Inverted(),
        Flag(74, 5, "PB Entry Compulsory"),
        Flag(74, 4, "Print Amt If 0 PLU Price"),
        Flag(74, 2, "Conversion Printing Sbtl").Inverted(),
        Flag(84, 0, "Dispense Dollar Coins"),
        Flag(100, 2, "PGM Reset In PGM2"),
        Flag(108, 4, "Print Slip Logo Text"),
        Flag(108, 0, "Header On Slip").Inverted(),
        Flag(110, 6, "Print PLU On Bill If 0").Inverted(),
        Flag(110, 5, "Print Tied PLU On Slip").Inverted(),
        Flag(110, 2, "Print PB/NBAL On Slip").Inverted(),
        Flag(116, 4, "Stock Function Enabled"),
        Flag(116, 0, "Hash Eff Hrly Sales TTl"),
        Flag(118, 1, "RCPT Sep From RCPT_PO Key"),
        Flag(118, 0, "PLU Price 2 Enabled").Inverted(),
    });
    // clang-format on
    return &layout;
}

// Adds the base to any value but 0 and writes the sum into the bit field. With base 1 in two bits,
// as for ST Repeat, 1 is stored as 2 and 2 as 3. With base 0 the value goes in unchanged and a
// negative one becomes 0. A value further below zero than the base can lift is also stored as 0.
void tEcrPrgSharp410SRVParameter::OffsetBitsToBuf(tEcrBuf& buf, int off, int firstBit, int bitCount, int base,
                                                  std::int64_t value) {
    // A value below 0 that the base lifts into the bits is a received one going back.
    const std::int64_t stored = value != 0 && value >= -base ? value + base : 0;
    // The check comes before the write, because a number wider than its field has no place in a
    // byte shared with other options. Tab Setting has two bits, so 3 is accepted and 4 raises the
    // error.
    if (stored >= (1 << bitCount))
        throw ERangeError(std::to_string(value) + " does not fit " + std::to_string(bitCount) + " bits");
    BitsToBuf(buf, off, firstBit, bitCount, static_cast<int>(stored));
}

// Reverses OffsetBitsToBuf: a stored 9 with base 7 gives 2.
int tEcrPrgSharp410SRVParameter::OffsetBitsFromBuf(const tEcrBuf& buf, int off, int firstBit, int bitCount,
                                                   int base) {
    const int stored = BitsFromBuf(buf, off, firstBit, bitCount);
    // Stored 0 means 0 for each base, so it must not have the base taken off. A stored number
    // smaller than the base gives a negative value: 3 with base 5 becomes -2, and sending -2
    // stores 3 again, so the register's setting survives the round trip.
    return stored == 0 ? 0 : stored - base;
}

TFieldLimits tEcrPrgSharp410SRVParameter::FieldLimits(const std::string& fieldName) const {
    // Built once, at the first call, from the same table that drives the encoding. A change to an
    // entry's width or base therefore changes the accepted range along with it.
    static const std::vector<TSrvValueBits> choices = [] {
        std::vector<TSrvValueBits> v;
        for (const TSrvChoice& c : kSrvChoices)
            v.push_back({c.name, c.offset, c.firstBit, c.bitCount, c.base});
        return v;
    }();
    // Three sets of limits are combined: those of the base class, those that follow from the
    // option's bits and base, and those of the tax methods. Each Within narrows the range further,
    // so a value has to satisfy them all.
    return tEcrPrgSharp410::FieldLimits(fieldName)
        .Within(SrvValueLimits(choices, fieldName))
        .Within(SharpTaxMethodLimits(fieldName));
}

// Builds the record in a fixed order: the layout, the multiple-choice options, the tax methods and
// last the constant bits. Each step works on bytes that an earlier one has already written, so
// moving one changes the result.
void tEcrPrgSharp410SRVParameter::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    // Runs before the buffer is touched, so that a row with a value outside its limits is not half
    // written into the record.
    RefuseSrvRowOutside(dataSet, *this);
    const int rec = off;
    // Has to be the first write, since the layout's filler covers the whole record and would wipe
    // out options written earlier.
    RecordLayout()->Encode(buf, rec, dataSet, LayoutContext());
    // Written after the yes/no options: Scale Weight Unit's high bit overlays Tare Entry.
    for (const TSrvChoice& c : kSrvChoices) {
        const TField& f = dataSet.FieldByName(c.name);
        // A null option is sent as 0. Only the option's own bits may change here: at offset 50,
        // Lock Error Buzzer and Error System share a byte with three flags already encoded by the
        // layout.
        OffsetBitsToBuf(buf, rec + c.offset, c.firstBit, c.bitCount, c.base, f.IsNull() ? 0 : f.AsLargeInt());
    }
    // Tax 1 2 Method into bit 0, then the code of the three methods when they form one.
    const TField& tax12 = dataSet.FieldByName("Tax 1 2 Method");
    // Unlike the other options, this one has no default, because its value is written to the
    // record and also goes into the combined code. A null in Tax 3 Method or Tax 4 Method is
    // milder and just means that no code is formed.
    if (tax12.IsNull())
        throw EConvertError("Could not convert variant of type (Null) into type (Integer)");
    const int t12 = tax12.AsInteger();
    // This bit stands by itself when no code can be formed. When there is one, the write below
    // covers bits 0 to 3 and replaces it.
    BitsToBuf(buf, rec + kTaxCodeOffset, 0, 1, t12);
    const TField& tax3 = dataSet.FieldByName("Tax 3 Method");
    const TField& tax4 = dataSet.FieldByName("Tax 4 Method");
    if (!tax3.IsNull() && !tax4.IsNull()) {
        // The arguments run from tax 4 down to tax 1 and 2, the reverse of the column order. All
        // three are integers, so a swap would compile and quietly give another code.
        const int code = Sharp410TaxMethodCode(tax4.AsInteger(), tax3.AsInteger(), t12);
        // Four bits are written from bit 0, which leaves bit 6 of the same byte, the flag "GST
        // EXPT On XZ", as the layout set it.
        if (code >= 0)
            BitsToBuf(buf, rec + kTaxCodeOffset, 0, 4, code);
    }
    // Written on every send, whatever the row contains. It comes after the layout, whose filler
    // covers these characters too.
    BitsToBuf(buf, rec + kConstNibbleOffset, 0, 4, 4);
    off = rec + PrgRecSize();
}

// Receiving takes the same parts as sending: layout, options, tax code. The two columns that the
// record does not carry are not assigned here and keep what the row already holds. All reads use
// rec, and off moves only at the end.
void tEcrPrgSharp410SRVParameter::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int, int& off) {
    const int rec = off;
    RecordLayout()->Decode(buf, rec, dataSet, LayoutContext());
    for (const TSrvChoice& c : kSrvChoices)
        dataSet.FieldByName(c.name).SetAsInteger(
            OffsetBitsFromBuf(buf, rec + c.offset, c.firstBit, c.bitCount, c.base));
    // The three tax methods share one four-bit code, so they cannot be read separately; the helper
    // splits the code and fills their columns.
    DecodeSharpTaxMethods(BitsFromBuf(buf, rec + kTaxCodeOffset, 0, 4), dataSet);
    off = rec + PrgRecSize();
}

// ---- preset options ------------------------------------------------------------

TTableDef tEcrPrgSharp410Preset::TableDefinition() const {
    // The columns are added in runs of one type, and the order of the names is the order of the
    // columns in the table. It is independent of the record, where the layout finds each column by
    // name.
    std::vector<TTableFieldDef> fields;
    for (const char* name : {"Op XZ Report",
                             "PO In Reg Mode",
                             "Refund Type In Reg Mode",
                             "RFND Key In Reg Mode",
                             "Direct Void In Reg",
                             "Indirect Void In Reg",
                             "Sbtl Void In Reg",
                             "Refund VP Compuls",
                             "First Item Last Void",
                             "PLU Shift Reset",
                             "PLU Level Shift",
                             "Print Num Of Purch",
                             "Time Print",
                             "Journal Select",
                             "Item VP",
                             "Disc VP Compuls",
                             "Zero Skip Cashier",
                             "Zero Skip Transaction",
                             "Zero Skip Department",
                             "Zero Skip PLU",
                             "Zero Skip Hourly",
                             "Zero Skip Daily Net",
                             "PLU Shift Auto Reset",
                             "PLU Price Shift",
                             "PLU Price Level Reset",
                             "PLU Reset Timing",
                             "No Sale In Reg",
                             "Final In Reg If St 0",
                             "Print PBLU Item On Slip",
                             "Check Cashing VP Comp",
                             "RA VP Compuls",
                             "PO VP Compuls",
                             "Print Birthday",
                             "Graphic Footer On Rcpt",
                             "Price Shift On Rcpt"})
        fields.push_back({name, pxLogical});
    // The order here also differs from the record: Till Timer comes before Num Lines After ST in
    // the table but after it in the register's characters.
    for (const char* name : {"Slip Initial Feed", "Slip Max Line", "Num Valid Print", "Till Timer",
                             "Num Lines After ST", "Hourly Report Type", "Hourly Report Start Time"})
        fields.push_back({name, pxShort});
    for (const char* name : {"PGM1 Secret Code", "Area 1 Secret Code", "Area 2 Secret Code"})
        fields.push_back({name, pxLongInt});
    // Power Saving Mode is a number column although the record has a single bit for it. A row can
    // thus hold a value such as 2, which is refused when it is sent.
    for (const char* name : {"Power Saving Time", "Power Saving Mode", "Doughnut Exempt Count"})
        fields.push_back({name, pxShort});
    return {{}, std::move(fields), {}};
}

// The filler over all 64 characters comes first and the fields are laid over it. Power Saving Mode
// is marked as decode only, so this layout reads the bit on receiving but does not write it;
// sending it is the task of HandCodedFields. The numeric fields are plain decimal digits: a Till
// Timer of 30 takes four characters, 0030.
const TRecordLayout* tEcrPrgSharp410Preset::RecordLayout() const {
    // "Inverted": the register's bit disables what the column allows.
    // clang-format off
    static const TRecordLayout layout("Preset Options", {
        Filler(0, 64),
        Flag(0, 7, "Op XZ Report").Inverted(),
        Flag(0, 6, "PO In Reg Mode").Inverted(),
        Flag(0, 5, "Refund Type In Reg Mode").Inverted(),
        Flag(0, 4, "RFND Key In Reg Mode"),
        Flag(0, 3, "Direct Void In Reg").Inverted(),
        Flag(0, 2, "Indirect Void In Reg").Inverted(),
        Flag(0, 1, "Sbtl Void In Reg").Inverted(),
        Flag(0, 0, "Refund VP Compuls"),
        Flag(2, 7, "First Item Last Void"),
        Flag(2, 6, "PLU Shift Reset"),
        Flag(2, 5, "PLU Level Shift"),
        Flag(2, 4, "Print Num Of Purch"),
        Flag(2, 3, "Time Print").Inverted(),
        Flag(2, 2, "Journal Select"),
        Flag(2, 1, "Item VP"),
        Flag(2, 0, "Disc VP Compuls"),
        Flag(4, 5, "Zero Skip Cashier").Inverted(),
        Flag(4, 4, "Zero Skip Transaction").Inverted(),
        Flag(4, 3, "Zero Skip Department").Inverted(),
        Flag(4, 2, "Zero Skip PLU").Inverted(),
        Flag(4, 1, "Zero Skip Hourly").Inverted(),
        Flag(4, 0, "Zero Skip Daily Net").Inverted(),
        Flag(6, 0, "PLU Shift Auto Reset"),
        Flag(8, 2, "PLU Price Shift"),
        Flag(8, 1, "PLU Price Level Reset"),
        Flag(8, 0, "PLU Reset Timing"),
        Flag(12, 5, "No Sale In Reg").Inverted(),
        Flag(12, 4, "Final In Reg If St 0").Inverted(),
        Flag(12, 3, "Print PBLU Item On Slip").Inverted(),
        Flag(14, 3, "Check Cashing VP Comp"),
        Flag(14, 2, "RA VP Compuls"),
        Flag(14, 1, "PO VP Compuls"),
        Flag(16, 5, "Print Birthday").Inverted(),
        Flag(16, 0, "Graphic Footer On Rcpt"),
        Flag(24, 4, "Price Shift On Rcpt").Inverted(),
        Bcd(26, 2, "Slip Initial Feed"),
        Bcd(28, 2, "Slip Max Line"),
        Bcd(30, 2, "Num Valid Print"),
        Bcd(32, 2, "Num Lines After ST"),
        Bcd(34, 4, "Till Timer"),
        Bcd(38, 2, "Hourly Report Type"),
        Bcd(40, 2, "Hourly Report Start Time"),
        Bcd(42, 4, "PGM1 Secret Code"),
        Bcd(46, 4, "Area 1 Secret Code"),
        Bcd(50, 4, "Area 2 Secret Code"),
        Bcd(56, 4, "Power Saving Time"),
        Flag(60, 7, "Power Saving Mode").DecodeOnly(),
        Bcd(62, 2, "Doughnut Exempt Count"),
    });
    // clang-format on
    return &layout;
}

// Names the same bit as the decode-only flag in RecordLayout, bit 7 at offset 60, so the two must
// move together if the position changes. There is no filler here, because this layout is encoded
// over a record that is already complete.
const TRecordLayout* tEcrPrgSharp410Preset::HandCodedFields() const {
    // The mode's one bit: 0 enabled, 1 disabled; a wider value is refused, not cut to its bit.
    static const TRecordLayout layout("Preset Options", {Bits(60, 7, 1, "Power Saving Mode")});
    return &layout;
}

// Encodes two layouts into the same record and collects the problems of both in one faults object,
// which is checked once afterwards.
void tEcrPrgSharp410Preset::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    const int rec = off;
    TRecordFaults faults;
    faults.Layout([&] { RecordLayout()->Encode(buf, rec, dataSet, LayoutContext()); });
    // Has to follow the main layout: that one's filler covers characters 60 and 61 and would clear
    // the mode bit if it were written later.
    faults.Layout([&] { HandCodedFields()->Encode(buf, rec, dataSet, LayoutContext()); });
    faults.Check("Preset Options");
    // Reached only after the check, so off moves on past a record that has been dealt with in
    // full.
    off = rec + PrgRecSize();
}

// ---- grand totals and Z counters ----------------------------------------------------

TTableDef tEcrPrgSharp410CurrentGT::TableDefinition() const {
    // The list of indexes is empty: the five totals are one set of values and need no key to be
    // found by.
    return {{},
            {{"GT 1", pxMoney},
             {"GT 2", pxMoney},
             {"GT 3", pxMoney},
             {"Train GT", pxMoney},
             {"Balance GT", pxMoney}},
            {}};
}

const TRecordLayout* tEcrPrgSharp410CurrentGT::RecordLayout() const {
    // Five signed totals of 14 characters stand back to back, from 0 to 69, each in hundredths:
    // the digits 123456 become 1234.56. The order in the record is that of the table's columns.
    static const TRecordLayout layout("Current GT", {
                                                        Bcd(0, 14, "GT 1").Signed().Scaled(2),
                                                        Bcd(14, 14, "GT 2").Signed().Scaled(2),
                                                        Bcd(28, 14, "GT 3").Signed().Scaled(2),
                                                        Bcd(42, 14, "Train GT").Signed().Scaled(2),
                                                        Bcd(56, 14, "Balance GT").Signed().Scaled(2),
                                                    });
    return &layout;
}

void tEcrPrgSharp410CurrentGT::BufFromRec(tEcrBuf&, TDataSet&, int, int& off) {
    off += PrgRecSize(); // received only: a send leaves the record as it is
}

TTableDef tEcrPrgSharp410CurrentZCount::TableDefinition() const {
    // General Z2 and Daily Z2 follow all the Z1 and Z counters, as they do in the record. No index
    // is defined, since the table holds one set of counters.
    return {{},
            {{"General Z1", pxLongInt},
             {"Hourly Z1", pxLongInt},
             {"PLU Z", pxLongInt},
             {"Cashier Z", pxLongInt},
             {"PBLU Z1", pxLongInt},
             {"General Z2", pxLongInt},
             {"Daily Z2", pxLongInt}},
            {}};
}

// Each counter has four digits and can show at most 9999. General Z1 ends at character 3 and
// Hourly Z1 starts at 8, so the offsets cannot be worked out from the column order alone.
const TRecordLayout* tEcrPrgSharp410CurrentZCount::RecordLayout() const {
    // Characters 4 to 7 hold a counter the system does not keep.
    static const TRecordLayout layout("Current Z Counters", {
                                                                Bcd(0, 4, "General Z1"),
                                                                Bcd(8, 4, "Hourly Z1"),
                                                                Bcd(12, 4, "PLU Z"),
                                                                Bcd(16, 4, "Cashier Z"),
                                                                Bcd(20, 4, "PBLU Z1"),
                                                                Bcd(24, 4, "General Z2"),
                                                                Bcd(28, 4, "Daily Z2"),
                                                            });
    return &layout;
}

void tEcrPrgSharp410CurrentZCount::BufFromRec(tEcrBuf&, TDataSet&, int, int& off) {
    // The record is left as it is, but off must still pass it, or the next record would be written
    // over this one.
    off += PrgRecSize();
}

} // namespace ecr
