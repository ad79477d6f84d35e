/*
 * Converts a record of system settings between the register's characters and a table with one
 * column a setting. RecordLayout places the flags, numbers and list values that have bits of their
 * own; the list values are decode-only there, so a send writes them in a separate pass driven by
 * ValueBits. Five more fields share codes that no single entry can express and go through
 * DecodeSharp750SrvCodes and EncodeSharp750SrvCodes. BufToRec and BufFromRec run layout, values
 * and codes in that order, and a send first checks the row and clears the record.
 */
#include "models/sharp750/EcrPrgSharp750SrvDm.h"

#include "platform/base/Ansi.h"
#include "platform/db/DataSet.h"

#include <algorithm>

namespace ecr {

using namespace ecr::layout;

namespace {

// A flag whose set bit means false.
constexpr TLayoutField Inv(int off, int bit, const char* name) {
    // A clear bit reads true: a byte of 00 at offset 12 gives both "Printing Of Date" and
    // "Printing Of Consec Num" as true, and sending false sets the bit.
    return Flag(off, bit, name).Inverted();
}
// A list index in the bits; written by the value pass of BufFromRec.
constexpr TLayoutField Value(int off, int firstBit, int count, const char* name) {
    // DecodeOnly keeps the layout's Encode away from these bits and leaves them to
    // EncodeSrvValues. An entry made with plain Bits would be written by the layout itself.
    return Bits(off, firstBit, count, name).DecodeOnly();
}
// A list index stored with a bias (0 stored as 0).
constexpr TLayoutField Biased(int off, int firstBit, int count, int bias, const char* name) {
    // Index 0 is the exception to the bias, so taking the bias off a stored 0 would give a wrong
    // index. That is why DecodeSrvValues reads these fields again after the layout has.
    return Bits(off, firstBit, count, name).Bias(bias).DecodeOnly();
}

// Fields outside the layout: pairs sharing one code, and a value with a gap.
constexpr const char* kStampLogo = "Stamp Logo Msg Control";
// The message control takes bits 0 to 2 of the byte at 46. Bits 4 to 6 of the same byte belong to
// three layout entries and must survive when this code is written.
constexpr int kStampLogoOff = 46;
constexpr const char* kGluSystem = "GLU PBLU System";
constexpr const char* kGluCompulsory = "GLU PBLU Code Entry Compu";
// Bits 4 to 6 of this byte carry both GLU PBLU fields, while bits 0 and 2 are the layout's "GC num
// System" and "Check Srvr Num On GC".
constexpr int kGluOff = 72;
constexpr const char* kSrnSpeed = "SRN Trans Speed";
constexpr const char* kSrnWait = "SRN Carrier Off Wait";
// The code fills characters 86 and 87, where the layout has no entry.
constexpr int kSrnOff = 86;

// The whole byte at 86 for each pair of speed and carrier wait.
struct TSrnCode {
    int code, speed, wait;
};
// The codes follow no formula, so both directions look them up here. No code and no pair occurs
// twice, which keeps the lookup reversible: 18 reads as speed 1 and wait 2, and that pair is sent
// as 18. Note that 0 is a real code, speed 0 with wait 3, and does not mean an empty setting.
constexpr TSrnCode kSrnCodes[] = {{1, 0, 0}, {2, 0, 1},  {4, 0, 2},  {0, 0, 3},
                                  {9, 1, 0}, {16, 1, 1}, {18, 1, 2}, {8, 1, 3}};

// Bits 4-6 at 72: 2 and 3 "PBLU", 4 and 5 "GLU"; the odd codes compulsory.
constexpr int kGluPblu = 0;
// The other codes are built from this one by adding 2 for GLU and 1 for compulsory, so a
// compulsory GLU is 2 + 2 + 1 = 5.
constexpr int kGluCode = 2; // code of PBLU, not compulsory

} // namespace

// The columns of the table in their order, which is the order of the record. The five fields
// outside the layout stand where their bytes are, for example "Stamp Logo Msg Control" after the
// other fields of offset 46. TableDefinition makes columns from this list alone, so a new layout
// entry needs its name here too, or decoding would look for a field the table does not have.
const std::vector<std::string>& tEcrPrgSharp750Srv::FieldNames() {
    static const std::vector<std::string> names = {"Rounding System",
                                                   "Tab Setting",
                                                   "InLine System",
                                                   "IR Baud Rate",
                                                   "Symbol Of Scale Entry",
                                                   "Scale Entry System",
                                                   "Tare Allowed",
                                                   "Unit Weight For Scale",
                                                   "Printing Of Date",
                                                   "Printing Of Consec Num",
                                                   "Tax 4 Subttl Print On XZ",
                                                   "Gross Refund Tax 4 Prn XZ",
                                                   "Net Tax 4 Print On XZ",
                                                   "Tax Print When 0 Taxable",
                                                   "Tax Print When Tax Is 0",
                                                   "Print Dept And PLU Code",
                                                   "Entry Makes PLU Stk Neg",
                                                   "Hash Dept Setting",
                                                   "Split Price Count",
                                                   "Multiplication Entry",
                                                   "Presetting Consec Num",
                                                   "Fractional Quantity",
                                                   "Minus Dept PLU",
                                                   "GT1 On Z",
                                                   "GT2 On Z",
                                                   "GT3 On Z",
                                                   "GT1 On X",
                                                   "GT2 On X",
                                                   "GT3 On X",
                                                   "Void Mode Trns To Hourly",
                                                   "Reset Consec Num In Z1",
                                                   "Printing Of XZ Report",
                                                   "Z1 Resets GT",
                                                   "Print Train GT On X",
                                                   "Print Train GT On Z",
                                                   "Print Data On PLU Reset",
                                                   "Print Void Ttls On Z1",
                                                   "Print Void Ttls On Z2",
                                                   "Drawer Open Srvr On Off",
                                                   "Server Entry System",
                                                   "Fraction Treatment",
                                                   "Receipt Slip Header Fmt",
                                                   "Data Print Format",
                                                   "Time System",
                                                   "After Transaction Receipt",
                                                   "Copy Receipt Function",
                                                   "Footer Print Control",
                                                   "Stamp Logo Msg Control",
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
                                                   "Machine Lock Receipt",
                                                   "Void Mode",
                                                   "Non Add Code Compulsory",
                                                   "Manual Tax",
                                                   "Check Cashing",
                                                   "Non Add Code Entry",
                                                   "Amount Symbol",
                                                   "PO System",
                                                   "Paper Near End Check",
                                                   "Num Of Sbtl Disc Per Trns",
                                                   "RA System",
                                                   "Action On Text Overlap",
                                                   "Finalize By Charge",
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
                                                   "Print Text For Assoc PLU",
                                                   "Direct Non Tend Finalize",
                                                   "Output Combo Meal To KP",
                                                   "Print Red If 0 PLU Price",
                                                   "Fract For Non Scale PLU",
                                                   "KP Recap",
                                                   "Print PLU on KP in Dbl",
                                                   "Tip Paid Incl Cash Tip",
                                                   "Clear Tip Ttl On Servr Z1",
                                                   "Print Tip Ttl On Srvr Rpt",
                                                   "GLU PBLU System",
                                                   "GLU PBLU Code Entry Compu",
                                                   "Check Srvr Num On GC",
                                                   "GC num System",
                                                   "PB Entry Compulsory",
                                                   "Print Amt If 0 PLU Price",
                                                   "Conversion Printing Sbtl",
                                                   "Foreign Curr Format",
                                                   "Back Up Master Exists",
                                                   "System Report In Backup",
                                                   "Broadcast Comm",
                                                   "Program At Satelite",
                                                   "Register Is",
                                                   "GLU System",
                                                   "Drive Thru System",
                                                   "Compulsory Drive Thru",
                                                   "SRN Trans Speed",
                                                   "SRN Carrier Off Wait",
                                                   "Record Num TLog",
                                                   "TLog Enabled",
                                                   "Polling Cycle",
                                                   "Lock After Daily Net Z",
                                                   "Lock After Trans Z",
                                                   "Various Indiv Reset",
                                                   "Rpt Print When Consol Dly",
                                                   "Reset If Server Signed On",
                                                   "Reset In Open Store",
                                                   "Print Last Void On KP",
                                                   "Print Past Void On KP",
                                                   "Send Refund Data To KP",
                                                   "Open Close Store StndAlon",
                                                   "Send AT With Open Store",
                                                   "Send AT With Close Store",
                                                   "Reverse OnLine Channel",
                                                   "Print PLU On Bill If 0",
                                                   "Print Assoc PLU On Bill",
                                                   "Compuls Bill Print System",
                                                   "KP PRint Format Final",
                                                   "When Closed File Full",
                                                   "Tax Amount On Screen"};
    return names;
}

// Built on the first call and shared by all objects from then on; nothing in it depends on the
// object. The stamp, GLU PBLU and SRN codes have no entries here because their stored numbers need
// translating, not just a place. An entry added for their bits would compete with
// EncodeSharp750SrvCodes over the same characters.
const TRecordLayout* tEcrPrgSharp750Srv::RecordLayout() const {
    // Offsets count characters, two to a byte: the first holds bits 4 to 7, the second bits 0 to
    // 3. A one-character Filler thus fixes half a byte and leaves the other half to fields. At 38,
    // a "Server Entry System" of 1 sets bit 5, which makes the first character 2, and with the
    // fixed 4 the byte is sent as 24. Shifting such a Filler by one character would overwrite the
    // half that the fields use.
    static const TRecordLayout layout("tEcrPrgSharp750Srv",
                                      {Biased(2, 4, 4, 7, "Rounding System"),
                                       Biased(2, 0, 2, 1, "Tab Setting"),
                                       Flag(4, 4, "InLine System"),
                                       Biased(8, 4, 4, 2, "IR Baud Rate"),
                                       Biased(8, 0, 2, 1, "Symbol Of Scale Entry"),
                                       Value(10, 6, 1, "Scale Entry System"),
                                       Flag(10, 5, "Tare Allowed"),
                                       Value(10, 4, 1, "Unit Weight For Scale"),
                                       Inv(12, 6, "Printing Of Date"),
                                       Inv(12, 2, "Printing Of Consec Num"),
                                       Inv(16, 6, "Tax 4 Subttl Print On XZ"),
                                       Inv(16, 5, "Gross Refund Tax 4 Prn XZ"),
                                       Inv(16, 4, "Net Tax 4 Print On XZ"),
                                       Flag(16, 2, "Tax Print When 0 Taxable"),
                                       Inv(16, 0, "Tax Print When Tax Is 0"),
                                       Filler(18, 1, '0'),
                                       Filler(19, 1, '5'), // the byte 05
                                       Flag(20, 6, "Print Dept And PLU Code"),
                                       Value(20, 4, 2, "Entry Makes PLU Stk Neg"),
                                       Inv(20, 1, "Hash Dept Setting"),
                                       Value(22, 6, 1, "Split Price Count"),
                                       Biased(22, 4, 2, 1, "Multiplication Entry"),
                                       Flag(22, 1, "Presetting Consec Num"),
                                       Flag(22, 0, "Fractional Quantity"),
                                       Flag(26, 4, "Minus Dept PLU"),
                                       Inv(28, 6, "GT1 On Z"),
                                       Inv(28, 5, "GT2 On Z"),
                                       Inv(28, 4, "GT3 On Z"),
                                       Flag(28, 2, "GT1 On X"),
                                       Flag(28, 1, "GT2 On X"),
                                       Flag(28, 0, "GT3 On X"),
                                       Flag(30, 6, "Void Mode Trns To Hourly"),
                                       Flag(30, 4, "Reset Consec Num In Z1"),
                                       Value(30, 2, 1, "Printing Of XZ Report"),
                                       Flag(30, 0, "Z1 Resets GT"),
                                       Flag(32, 5, "Print Train GT On X"),
                                       Inv(32, 4, "Print Train GT On Z"),
                                       Inv(32, 2, "Print Data On PLU Reset"),
                                       Inv(34, 6, "Print Void Ttls On Z1"),
                                       Inv(34, 5, "Print Void Ttls On Z2"),
                                       Flag(36, 5, "Drawer Open Srvr On Off"),
                                       Value(38, 5, 1, "Server Entry System"),
                                       Filler(39, 1, '4'), // bits 0-3 at 38: 4
                                       Value(40, 4, 2, "Fraction Treatment"),
                                       Value(42, 1, 2, "Receipt Slip Header Fmt"),
                                       Value(44, 4, 2, "Data Print Format"),
                                       Value(44, 0, 1, "Time System"),
                                       Value(46, 6, 1, "After Transaction Receipt"),
                                       Flag(46, 5, "Copy Receipt Function"),
                                       Value(46, 4, 1, "Footer Print Control"),
                                       Flag(48, 2, "Printing Of Subtotal"),
                                       Flag(48, 1, "Printing Of MDSE Subtotal"),
                                       Flag(48, 0, "Escape Compuls Bill Oper"),
                                       Value(50, 5, 1, "Lock Error Buzzer"),
                                       Inv(50, 4, "Buffered Keyboard"),
                                       Flag(50, 2, "Drawer Close Compulsory"),
                                       Value(50, 1, 1, "Error System"),
                                       Inv(50, 0, "Key Touch Sound"),
                                       Inv(52, 6, "Receipt At No Sale"),
                                       Inv(52, 5, "No Sale Key Separation"),
                                       Flag(52, 4, "Tax Delete"),
                                       Flag(52, 0, "No Sale After Non Add"),
                                       Value(54, 6, 1, "Machine Lock Receipt"),
                                       Inv(54, 5, "Void Mode"),
                                       Flag(54, 4, "Non Add Code Compulsory"),
                                       Inv(54, 2, "Manual Tax"),
                                       Flag(54, 1, "Check Cashing"),
                                       Inv(54, 0, "Non Add Code Entry"),
                                       Value(56, 4, 2, "Amount Symbol"),
                                       Value(56, 0, 1, "PO System"),
                                       Inv(58, 6, "Paper Near End Check"),
                                       Value(58, 5, 1, "Num Of Sbtl Disc Per Trns"),
                                       Value(58, 4, 1, "RA System"),
                                       Value(60, 4, 1, "Action On Text Overlap"),
                                       Flag(60, 2, "Finalize By Charge"),
                                       Inv(62, 6, "Neg Merchandise Sbtl"),
                                       Flag(62, 5, "Compuls Sbtl Before Tend"),
                                       Flag(62, 4, "Compuls Sbtl Bfr Non Tend"),
                                       Inv(62, 2, "Print Coupon PLU On XZ"),
                                       Inv(62, 1, "Print Net Sales Sbtl XZ"),
                                       Inv(62, 0, "Print Check Change On XZ"),
                                       Inv(64, 6, "Print Tax 1 Sbtl XZ"),
                                       Inv(64, 5, "Print Tax 1 Gross XZ"),
                                       Inv(64, 4, "Print Tax 1 Net XZ"),
                                       Inv(64, 2, "Print Tax 2 Sbtl XZ"),
                                       Inv(64, 1, "Print Tax 2 Gross XZ"),
                                       Inv(64, 0, "Print Tax 2 Net XZ"),
                                       Inv(66, 6, "Print Tax 3 Sbtl XZ"),
                                       Inv(66, 5, "Print Tax 3 Gross XZ"),
                                       Inv(66, 4, "Print Tax 3 Net XZ"),
                                       Inv(66, 2, "Print Total Tax On XZ"),
                                       Inv(66, 1, "Print Gross Man Tax XZ"),
                                       Inv(66, 0, "Print Net Man Tax XZ"),
                                       Inv(68, 6, "Print Text For Assoc PLU"),
                                       Flag(68, 5, "Direct Non Tend Finalize"),
                                       Value(68, 4, 1, "Output Combo Meal To KP"),
                                       Flag(68, 1, "Print Red If 0 PLU Price"),
                                       Inv(68, 0, "Fract For Non Scale PLU"),
                                       Inv(70, 5, "KP Recap"),
                                       Inv(70, 4, "Print PLU on KP in Dbl"),
                                       Inv(70, 2, "Tip Paid Incl Cash Tip"),
                                       Flag(70, 1, "Clear Tip Ttl On Servr Z1"),
                                       Flag(70, 0, "Print Tip Ttl On Srvr Rpt"),
                                       Inv(72, 2, "Check Srvr Num On GC"),
                                       Value(72, 0, 1, "GC num System"),
                                       Flag(74, 5, "PB Entry Compulsory"),
                                       Flag(74, 4, "Print Amt If 0 PLU Price"),
                                       Inv(74, 2, "Conversion Printing Sbtl"),
                                       Value(74, 0, 1, "Foreign Curr Format"),
                                       Flag(76, 4, "Back Up Master Exists"),
                                       Flag(76, 2, "System Report In Backup"),
                                       Value(78, 6, 1, "Broadcast Comm"),
                                       Flag(78, 4, "Program At Satelite"),
                                       Value(78, 0, 2, "Register Is"),
                                       Value(80, 2, 1, "GLU System"),
                                       Value(80, 1, 1, "Drive Thru System"),
                                       Flag(80, 0, "Compulsory Drive Thru"),
                                       Bcd(88, 2, "Record Num TLog"),
                                       Flag(90, 4, "TLog Enabled"),
                                       Value(90, 0, 4, "Polling Cycle"),
                                       Filler(92, 1, '1'),
                                       Filler(93, 1, '4'), // bits 4-7 at 92: 1, bits 0-3: 4
                                       Filler(94, 1, '3'), // bits 4-7 at 94: 3
                                       Inv(94, 1, "Lock After Daily Net Z"),
                                       Inv(94, 0, "Lock After Trans Z"),
                                       Flag(96, 0, "Various Indiv Reset"),
                                       Value(98, 4, 2, "Rpt Print When Consol Dly"),
                                       Flag(98, 1, "Reset If Server Signed On"),
                                       Flag(98, 0, "Reset In Open Store"),
                                       Value(100, 5, 1, "Print Last Void On KP"),
                                       Value(100, 4, 1, "Print Past Void On KP"),
                                       Inv(100, 1, "Send Refund Data To KP"),
                                       Flag(102, 6, "Open Close Store StndAlon"),
                                       Flag(102, 5, "Send AT With Open Store"),
                                       Flag(102, 4, "Send AT With Close Store"),
                                       Flag(102, 2, "Reverse OnLine Channel"),
                                       Inv(110, 6, "Print PLU On Bill If 0"),
                                       Inv(110, 5, "Print Assoc PLU On Bill"),
                                       Value(110, 0, 2, "Compuls Bill Print System"),
                                       Value(112, 4, 1, "KP Print Format Final"),
                                       Filler(113, 1, '1'), // bits 0-3 at 112: 1
                                       Value(114, 4, 1, "When Closed File Full"),
                                       Flag(116, 6, "Tax Amount On Screen")});
    return &layout;
}

// Joins the two lists: FieldNames supplies the columns and their order, the layout supplies the
// type through the codec of the entry with the same name.
TTableDef tEcrPrgSharp750Srv::TableDefinition() const {
    // Types follow the codings: flags Logical, the two-digit number Long
    // Integer, every value Short.
    const auto& entries = RecordLayout()->Entries();
    TTableDef def;
    for (const std::string& name : FieldNames()) {
        // Short also serves the names that have no layout entry, namely the stamp control, the GLU
        // PBLU system and the two SRN fields.
        int type = pxShort;
        // This is the one yes/no field outside the layout. The codec test further down cannot
        // recognise it, so its type is set by name.
        if (name == kGluCompulsory)
            type = pxLogical;
        // The comparison ignores case because the lists do not spell all names alike: FieldNames
        // has "KP PRint Format Final" where the layout has "KP Print Format Final". The column
        // takes the spelling of FieldNames.
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const TLayoutEntry& e) { return SameText(e.name, name); });
        // Entries made with Value or Biased match neither codec and stay Short. "Record Num TLog"
        // is the one Bcd entry and so the one Long Integer column.
        if (it != entries.end() && it->field.codec == TImageCodec::Flag)
            type = pxLogical;
        else if (it != entries.end() && it->field.codec == TImageCodec::Bcd)
            type = pxLongInt;
        def.fields.push_back({name, type});
    }
    return def; // no index
}

// Fills the five fields that the layout does not know. The argument rec is the position of the
// record's first character, since the offsets used here count from there; a position already moved
// past the record would read the next one.
void DecodeSharp750SrvCodes(const TImageCodecs& codecs, const tEcrBuf& buf, int rec, TDataSet& dataSet) {
    // A stored 4 or 5 is "3 Line Hdr & Ftr" (4).
    const int stamp = codecs.BitsFromBuf(buf, rec + kStampLogoOff, 0, 3);
    // Only 5 is changed, the other codes pass as they are. A record received with 4 is therefore
    // sent back with 5, because EncodeSharp750SrvCodes writes 5 for that choice.
    dataSet.FieldByName(kStampLogo).SetAsInteger(stamp == 5 ? 4 : stamp);

    // Both GLU PBLU fields come from this one number of three bits, so it can be 0 to 7 although
    // the known codes are 2 to 5.
    const int glu = codecs.BitsFromBuf(buf, rec + kGluOff, 4, 3);
    // Whatever is not 2 or 3 counts as GLU, including the numbers outside the known codes. Code 4,
    // for instance, gives system 1 and, in the next line, not compulsory.
    dataSet.FieldByName(kGluSystem).SetAsInteger(glu == 2 || glu == 3 ? kGluPblu : 1);
    // The test names the two codes that are not compulsory. For 2 to 5 this equals a test for odd
    // numbers, but another even number, such as 0 or 6, reads as compulsory.
    dataSet.FieldByName(kGluCompulsory).SetAsBoolean(!(glu == 2 || glu == 4));

    // A code outside the table leaves both fields unset.
    const int srn = static_cast<int>(codecs.BinNumFromBuf(buf, rec + kSrnOff, 2));
    // Code 16 gives speed 1 and wait 1, while code 3 has no entry and touches neither field. As a
    // code occurs once in the table, the search can stop at the first match.
    for (const TSrnCode& c : kSrnCodes)
        if (c.code == srn) {
            dataSet.FieldByName(kSrnSpeed).SetAsInteger(c.speed);
            dataSet.FieldByName(kSrnWait).SetAsInteger(c.wait);
            break;
        }
}

// The counterpart of DecodeSharp750SrvCodes for a send. It addresses just the bits of its own
// fields, so it can follow the layout, which has by then filled other bits of the bytes at 46 and
// 72. Changing a translation here means changing it in the decoder too, or a received record would
// not be sent back with the same meaning.
void EncodeSharp750SrvCodes(const TImageCodecs& codecs, tEcrBuf& buf, int rec, TDataSet& dataSet) {
    const int stamp = SrvIntOf(dataSet, kStampLogo);
    // A negative number is raised to 0, as the three bits can only hold 0 to 7. Choice 4 is stored
    // as 5, choice 2 stays 2.
    const int stored = stamp == 4 ? 5 : std::max(stamp, 0);
    codecs.BitsToBuf(buf, rec + kStampLogoOff, 0, 3, stored);

    // Only system 0 selects the PBLU codes; a different number starts from the GLU code 4.
    const int glu = SrvIntOf(dataSet, kGluSystem) == kGluPblu ? kGluCode : kGluCode + 2;
    // Held by reference because it is asked twice: an empty field must count as not compulsory, so
    // IsNull is tested before the value is read.
    const TField& compulsory = dataSet.FieldByName(kGluCompulsory);
    // System 1 with a true flag stores 4 + 1 = 5, and system 0 with an empty flag stores 2. The
    // sum stays within 2 to 5, so it cannot spill out of the three bits.
    codecs.BitsToBuf(buf, rec + kGluOff, 4, 3,
                     glu + (!compulsory.IsNull() && compulsory.AsBoolean() ? 1 : 0));

    // A pair outside the table writes nothing.
    const int speed = SrvIntOf(dataSet, kSrnSpeed);
    const int wait = SrvIntOf(dataSet, kSrnWait);
    // Speed and wait must match the same entry. Speed 0 with wait 1 sends code 2; speed 1 with
    // wait 4 matches none, and the two characters keep what the clearing of the record left there.
    for (const TSrnCode& c : kSrnCodes)
        if (c.speed == speed && c.wait == wait) {
            codecs.BinNumToBuf(buf, rec + kSrnOff, 2, c.code);
            break;
        }
}

// Ranges for the fields that the two code functions handle. They have to be given by hand, because
// ValueBits is derived from the layout and the layout does not contain these fields.
TFieldLimits Sharp750SrvCodeLimits(const std::string& fieldName) {
    // The full range of three bits, wider than the list of choices that the encoder treats
    // specially.
    if (SameText(fieldName, kStampLogo))
        return TFieldLimits::Number(0, 7);
    if (SameText(fieldName, kGluSystem) || SameText(fieldName, kSrnSpeed))
        return TFieldLimits::Number(0, 1);
    // Together with speeds 0 and 1 this allows eight pairs, and kSrnCodes has an entry for all
    // eight. A row within these limits therefore finds its code on a send. Widening a limit needs
    // new entries in that table first.
    if (SameText(fieldName, kSrnWait))
        return TFieldLimits::Number(0, 3);
    // Other names get no limits from here, among them the compulsory flag, which is a Boolean and
    // needs no number range. FieldLimits can thus ask for a name without knowing whether it is a
    // code field.
    return {};
}

// Combines the base class's limits with two further sources: the range that a list value's bits
// allow, and the ranges of the code fields. Those two do not overlap, since a field is either in
// the layout or handled by the code functions, so their order does not matter.
TFieldLimits tEcrPrgSharp750Srv::FieldLimits(const std::string& fieldName) const {
    return tEcrPrgSharp750::FieldLimits(fieldName)
        .Within(SrvValueLimits(ValueBits(), fieldName))
        .Within(Sharp750SrvCodeLimits(fieldName));
}

// The list of bit positions that the value passes and FieldLimits share, so that reading, writing
// and checking a value agree on its width and bias.
const std::vector<TSrvValueBits>& tEcrPrgSharp750Srv::ValueBits() const {
    // Derived from the layout once, at the first call, and then kept for all objects. A subclass
    // with a different RecordLayout could not use this list, as it stays that of the object which
    // asked first.
    static const std::vector<TSrvValueBits> values = SrvValueBitsOf(*RecordLayout());
    return values;
}

// Reads a record in three passes over the same characters. The first two must keep their order:
// the layout also decodes the list values, and DecodeSrvValues has to come after it so that its
// reading of biased fields is the one that remains.
void tEcrPrgSharp750Srv::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int, int& off) {
    RecordLayout()->Decode(buf, off, dataSet, LayoutContext());
    // A biased value reads 0 as 0.
    DecodeSrvValues(Codecs(), buf, off, dataSet, ValueBits());
    // Independent of the two passes before it, since these five fields appear in neither the
    // layout nor ValueBits.
    DecodeSharp750SrvCodes(Codecs(), buf, off, dataSet);
    // Moved only at the end, because the passes use off as the start of the record; the caller
    // finds it at the next record.
    off += PrgRecSize();
}

// Builds a record from the row alone: nothing that was in the buffer before is meant to show
// through. The index is not used, as the position comes from off and the values from the current
// row.
void tEcrPrgSharp750Srv::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    // Comes before the first write, so a refused row leaves the buffer as it was. No result is
    // looked at here, which means that a refusal has to end the method by an exception.
    RefuseSrvRowOutside(dataSet, *this);
    const int size = PrgRecSize();
    // The passes that follow set single bits and characters, and some offsets, such as 0, 6 and
    // 24, have no field at all. Without this step those places would send whatever the buffer held
    // before.
    ClearSrvRecord(buf, off, size);
    // Writes the flags, the number and the fixed characters, and passes over the list values
    // because they are decode-only.
    RecordLayout()->Encode(buf, off, dataSet, LayoutContext());
    // Supplies the list values that the layout left out. Dropping this pass would send these
    // settings as cleared, whatever the row says.
    EncodeSrvValues(Codecs(), buf, off, dataSet, ValueBits());
    // The five fields sharing codes come last. They use bits that the two earlier passes do not
    // write, so they need the cleared record but no particular place after it.
    EncodeSharp750SrvCodes(Codecs(), buf, off, dataSet);
    // Advanced by the same size that was cleared, so that records following one another neither
    // overlap nor leave a gap.
    off += size;
}

} // namespace ecr
