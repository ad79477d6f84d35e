/*
 * Converts one row of the table to and from one fixed-size record in a Sharp 3300 block, and
 * limits what each field may hold. On/off fields go through RecordLayout, small numbers through
 * ValueFields, the three tax methods through one shared code and the record count through two
 * digits; shared 750 routines handle further codes. BufToRec and BufFromRec visit these groups in
 * the same order, so a change to one needs its counterpart in the other. Both take the record's
 * start in off and leave off at the next record. The lists are built once and then only read.
 */
#include "models/sharp3300/EcrPrgSharp3300SrvDm.h"

#include "core/framework/Ecr.h"
#include "models/sharp3300/Sharp3300Families.h"
#include "models/sharp750/EcrPrgSharp750SrvDm.h"
#include "platform/base/Ansi.h"
#include "platform/db/DataSet.h"

namespace ecr {

using namespace ecr::layout;

namespace {

// A flag whose set bit means false.
constexpr TLayoutField Inv(int off, int bit, const char* name) {
    // Works in both directions: a clear bit decodes to true, and true is encoded by leaving the
    // bit clear. With Inv(12, 6, "Printing Of Date"), a row that prints the date has bit 6 at 12
    // clear; a row that does not has it set, which makes the character at 12 a 4 when the other
    // bits of that half are clear.
    return Flag(off, bit, name).Inverted();
}

// The 153 fields of the table, in order.
const std::vector<TTableFieldDef>& SrvFields() {
    // The names are the keys by which ValueFields, RecordLayout, kTLog and the tax step of
    // BufFromRec find their fields, so a spelling such as "Program At Satelite" must stay the same
    // in every list. Every entry of ValueFields is pxShort here, and every flag of RecordLayout is
    // pxLogical. Five fields have no position in this code's own lists: "Stamp Logo Msg Control",
    // "GLU PBLU System", "GLU PBLU Code Entry Compu", "SRN Trans Speed" and "SRN Carrier Off
    // Wait". The one step left for them is the pair of Sharp750SrvCodes calls.
    static const std::vector<TTableFieldDef> fields = {{"Tax System", pxShort},
                                                       {"Rounding System", pxShort},
                                                       {"Tab Setting", pxShort},
                                                       {"InLine System", pxLogical},
                                                       {"IR Baud Rate", pxShort},
                                                       {"Symbol Of Scale Entry", pxShort},
                                                       {"Scale Entry System", pxShort},
                                                       {"Tare Allowed", pxLogical},
                                                       {"Unit Weight For Scale", pxShort},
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
                                                       {"Print Dept And PLU Code", pxLogical},
                                                       {"Entry Makes PLU Stk Neg", pxShort},
                                                       {"Hash Dept Setting", pxLogical},
                                                       {"Multiplication Entry", pxShort},
                                                       {"Presetting Consec Num", pxLogical},
                                                       {"Fractional Quantity", pxLogical},
                                                       {"Minus Dept PLU", pxLogical},
                                                       {"GT1 On Z", pxLogical},
                                                       {"GT2 On Z", pxLogical},
                                                       {"GT3 On Z", pxLogical},
                                                       {"GT1 On X", pxLogical},
                                                       {"GT2 On X", pxLogical},
                                                       {"GT3 On X", pxLogical},
                                                       {"Void Mode Trns To Hourly", pxLogical},
                                                       {"Reset Consec Num In Z1", pxLogical},
                                                       {"Printing Of XZ Report", pxShort},
                                                       {"Z1 Resets GT", pxLogical},
                                                       {"Print Train GT On X", pxLogical},
                                                       {"Print Train GT On Z", pxLogical},
                                                       {"Print Data On PLU Reset", pxLogical},
                                                       {"Print Void Ttls On Z1", pxLogical},
                                                       {"Print Void Ttls On Z2", pxLogical},
                                                       {"Drawer Open Srvr On Off", pxLogical},
                                                       {"Server Entry System", pxShort},
                                                       {"Fraction Treatment", pxShort},
                                                       {"Receipt Slip Header Fmt", pxShort},
                                                       {"Data Print Format", pxShort},
                                                       {"Time System", pxShort},
                                                       {"After Transaction Receipt", pxShort},
                                                       {"Copy Receipt Function", pxLogical},
                                                       {"Footer Print Control", pxShort},
                                                       {"Stamp Logo Msg Control", pxShort},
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
                                                       {"Amount Symbol", pxShort},
                                                       {"PO System", pxShort},
                                                       {"Paper Near End Check", pxLogical},
                                                       {"Num Of Sbtl Disc Per Trns", pxShort},
                                                       {"RA System", pxShort},
                                                       {"Action On Text Overlap", pxShort},
                                                       {"Finalize By Charge", pxLogical},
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
                                                       {"Print Text For Assoc PLU", pxLogical},
                                                       {"Direct Non Tend Finalize", pxLogical},
                                                       {"Output Combo Meal To KP", pxShort},
                                                       {"Print Red If 0 PLU Price", pxLogical},
                                                       {"Fract For Non Scale PLU", pxLogical},
                                                       {"KP Recap", pxLogical},
                                                       {"Print PLU on KP in Dbl", pxLogical},
                                                       {"Tip Paid Incl Cash Tip", pxLogical},
                                                       {"Clear Tip Ttl On Servr Z1", pxLogical},
                                                       {"Print Tip Ttl On Srvr Rpt", pxLogical},
                                                       {"GLU PBLU System", pxShort},
                                                       {"GLU PBLU Code Entry Compu", pxLogical},
                                                       {"Check Srvr Num On GC", pxLogical},
                                                       {"GC num System", pxShort},
                                                       {"PB Entry Compulsory", pxLogical},
                                                       {"Print Amt If 0 PLU Price", pxLogical},
                                                       {"Conversion Printing Sbtl", pxLogical},
                                                       {"Foreign Curr Format", pxShort},
                                                       {"Item Print Disp Recap", pxLogical},
                                                       {"Back Up Master Exists", pxLogical},
                                                       {"System Report In Backup", pxLogical},
                                                       {"Broadcast Comm", pxShort},
                                                       {"Program At Satelite", pxLogical},
                                                       {"Register Is", pxShort},
                                                       {"GLU System", pxShort},
                                                       {"Drive Thru System", pxShort},
                                                       {"Compulsory Drive Thru", pxLogical},
                                                       {"Tip Paid Is Auto", pxLogical},
                                                       {"Drive Thru Location", pxShort},
                                                       {"SRN Trans Speed", pxShort},
                                                       {"SRN Carrier Off Wait", pxShort},
                                                       {"Record Num TLog", pxLongInt},
                                                       {"TLog Enabled", pxLogical},
                                                       {"Polling Cycle", pxShort},
                                                       {"Lock After Daily Net Z", pxLogical},
                                                       {"Lock After Trans Z", pxLogical},
                                                       {"Various Indiv Reset", pxLogical},
                                                       {"Rpt Print When Consol Dly", pxShort},
                                                       {"Reset If Server Signed On", pxLogical},
                                                       {"Reset In Open Store", pxLogical},
                                                       {"Print Last Void On KP", pxShort},
                                                       {"Print Past Void On KP", pxShort},
                                                       {"Send Refund Data To KP", pxLogical},
                                                       {"Server On Off Of CAT Term", pxLogical},
                                                       {"Open Close Store StndAlon", pxLogical},
                                                       {"Send AT With Open Store", pxLogical},
                                                       {"Send AT With Close Store", pxLogical},
                                                       {"Print PLU On Bill If 0", pxLogical},
                                                       {"Print Assoc PLU On Bill", pxLogical},
                                                       {"Compuls Bill Print System", pxShort},
                                                       {"KP PRint Format Final", pxShort},
                                                       {"When Closed File Full", pxShort},
                                                       {"Method Of Presenting Tax", pxShort},
                                                       {"Hash Dept Effect Hrly Sls", pxLogical},
                                                       {"Tax Amount On Screen", pxLogical},
                                                       {"Past Void BS Method", pxShort},
                                                       {"Repeat Method By Touch", pxShort},
                                                       {"Function Menu Returns", pxShort}};
    return fields;
}

// The three tax methods share bits 0-3 at 18.
constexpr int kTaxOff = 18;
// Two digits at 88: the record count in hundreds.
constexpr int kTLogOff = 88;
// FieldLimits, BufToRec and BufFromRec all look the field up by this constant, and it must match
// the name in SrvFields. The field is in neither RecordLayout nor ValueFields, because its value
// is rounded to hundreds and not stored as it is.
constexpr const char* kTLog = "Record Num TLog";
// The largest count whose hundreds, rounded, still take two digits.
constexpr int kTLogHighest = 9949;

// Record Num TLog in hundreds, half to even (more than two digits are refused).
int TLogHundreds(std::int64_t value) {
    // Zero and negative counts end here, so the division below sees positive numbers only. Without
    // this, -150 would give -1 with a remainder of -50, and the rounding test would not work as
    // meant.
    if (value <= 0)
        return 0;
    // Integer division drops the rest: 9949 gives 99 here and leaves 49 as the remainder.
    std::int64_t q = value / 100;
    const std::int64_t r = value % 100;
    // A remainder above 50 rounds up, and exactly 50 goes to the even neighbour: 250 gives 2, 350
    // gives 4, 251 gives 3 and 50 gives 0. At the top, 9949 stays at 99, but 9950 has the odd 99
    // with a remainder of 50 and becomes 100, one digit too many. That is where kTLogHighest comes
    // from; a change to the rounding changes that limit too.
    if (r > 50 || (r == 50 && q % 2 == 1))
        ++q;
    // For counts up to kTLogHighest the result is at most 99, so the narrowing loses nothing. No
    // cap is applied here; keeping larger counts out is left to the limits.
    return static_cast<int>(q);
}

} // namespace

// Number fields that take a few neighbouring bits each. Bits 4-7 lie in the character at the
// offset and bits 0-3 in the one after it, so "Rounding System" fills the character at 2 while
// "Tab Setting" takes two bits of the character at 3. Decoding, encoding and FieldLimits all use
// this list, so an entry changed here changes all three. No two entries share a bit, and none
// takes a bit that RecordLayout uses. That must stay so, because both lists are written into the
// same characters.
const std::vector<TSrvValueBits>& tEcrPrgSharp3300Srv::ValueFields() {
    // name, offset, first bit, bit count, bias
    static const std::vector<TSrvValueBits> fields = {{"Tax System", 0, 0, 3, 5},
                                                      {"Rounding System", 2, 4, 4, 7},
                                                      {"Tab Setting", 2, 0, 2, 1},
                                                      {"IR Baud Rate", 8, 4, 4, 2},
                                                      {"Symbol Of Scale Entry", 8, 0, 2, 1},
                                                      {"Scale Entry System", 10, 6, 1, 0},
                                                      {"Unit Weight For Scale", 10, 4, 1, 0},
                                                      {"Entry Makes PLU Stk Neg", 20, 4, 2, 0},
                                                      {"Multiplication Entry", 22, 4, 2, 2},
                                                      {"Printing Of XZ Report", 30, 2, 1, 0},
                                                      {"Server Entry System", 38, 5, 1, 0},
                                                      {"Fraction Treatment", 40, 4, 2, 0},
                                                      {"Receipt Slip Header Fmt", 42, 1, 2, 0},
                                                      {"Data Print Format", 44, 4, 2, 0},
                                                      {"Time System", 44, 0, 1, 0},
                                                      {"After Transaction Receipt", 46, 6, 1, 0},
                                                      {"Footer Print Control", 46, 4, 1, 0},
                                                      {"Lock Error Buzzer", 50, 5, 1, 0},
                                                      {"Error System", 50, 1, 1, 0},
                                                      {"Amount Symbol", 56, 4, 2, 0},
                                                      {"PO System", 56, 0, 1, 0},
                                                      {"Num Of Sbtl Disc Per Trns", 58, 5, 1, 0},
                                                      {"RA System", 58, 4, 1, 0},
                                                      {"Action On Text Overlap", 60, 4, 1, 0},
                                                      {"Output Combo Meal To KP", 68, 4, 1, 0},
                                                      {"GC num System", 72, 0, 1, 0},
                                                      {"Foreign Curr Format", 74, 0, 1, 0},
                                                      {"Broadcast Comm", 78, 6, 1, 0},
                                                      {"Register Is", 78, 0, 2, 0},
                                                      {"GLU System", 80, 2, 1, 0},
                                                      {"Drive Thru System", 80, 1, 1, 0},
                                                      {"Drive Thru Location", 82, 0, 2, 0},
                                                      {"Polling Cycle", 90, 0, 4, 0},
                                                      {"Rpt Print When Consol Dly", 98, 4, 2, 0},
                                                      {"Print Last Void On KP", 100, 5, 1, 0},
                                                      {"Print Past Void On KP", 100, 4, 1, 0},
                                                      {"Compuls Bill Print System", 110, 0, 2, 0},
                                                      {"KP PRint Format Final", 112, 4, 1, 0},
                                                      {"When Closed File Full", 114, 4, 1, 0},
                                                      {"Method Of Presenting Tax", 114, 2, 1, 0},
                                                      {"Past Void BS Method", 120, 4, 1, 0},
                                                      {"Repeat Method By Touch", 122, 2, 1, 0},
                                                      {"Function Menu Returns", 122, 1, 1, 0}};
    return fields;
}

// Holds the on/off fields and the fixed characters; a number field belongs in ValueFields instead.
// The two lists interleave: at 50, bits 4, 2 and 0 are flags here, while bits 5 and 1 are "Lock
// Error Buzzer" and "Error System" there. Flag and Inv also mix within one pair of characters, so
// the sense of a bit has to be checked field by field. At 28 the three "On Z" fields are inverted
// and the three "On X" fields are not: all six false gives "70", all six true gives "07".
const TRecordLayout* tEcrPrgSharp3300Srv::RecordLayout() const {
    // Built on the first call and kept until the program ends, so the returned pointer stays valid
    // and the caller must not delete it. Unlike the flags, a Filler names a single character:
    // position 39 is bits 0-3 of the pair at 38. The other half of such a pair can still carry
    // fields. At 94 the filler is the 3, and the two inverted lock flags sit in the character
    // after it: both false gives "33", both true gives "30".
    static const TRecordLayout layout("tEcrPrgSharp3300Srv",
                                      {
                                          Flag(4, 4, "InLine System"),
                                          Flag(10, 5, "Tare Allowed"),
                                          Inv(12, 6, "Printing Of Date"),
                                          Inv(12, 2, "Printing Of Consec Num"),
                                          Inv(16, 6, "Tax 4 Subttl Print On XZ"),
                                          Inv(16, 5, "Gross Refund Tax 4 Prn XZ"),
                                          Inv(16, 4, "Net Tax 4 Print On XZ"),
                                          Flag(16, 2, "Tax Print When 0 Taxable"),
                                          Inv(16, 1, "Tax Print When GST is VAT"),
                                          Inv(16, 0, "Tax Print When Tax Is 0"),
                                          Inv(18, 6, "GST EXPT On XZ"),
                                          Flag(20, 6, "Print Dept And PLU Code"),
                                          Flag(20, 1, "Hash Dept Setting"),
                                          Inv(22, 1, "Presetting Consec Num"),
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
                                          Flag(30, 0, "Z1 Resets GT"),
                                          Flag(32, 5, "Print Train GT On X"),
                                          Inv(32, 4, "Print Train GT On Z"),
                                          Inv(32, 2, "Print Data On PLU Reset"),
                                          Inv(34, 5, "Print Void Ttls On Z1"),
                                          Inv(34, 6, "Print Void Ttls On Z2"),
                                          Flag(36, 5, "Drawer Open Srvr On Off"),
                                          Flag(46, 5, "Copy Receipt Function"),
                                          Flag(48, 2, "Printing Of Subtotal"),
                                          Flag(48, 1, "Printing Of MDSE Subtotal"),
                                          Flag(48, 0, "Escape Compuls Bill Oper"),
                                          Inv(50, 4, "Buffered Keyboard"),
                                          Flag(50, 2, "Drawer Close Compulsory"),
                                          Inv(50, 0, "Key Touch Sound"),
                                          Inv(52, 6, "Receipt At No Sale"),
                                          Inv(52, 5, "No Sale Key Separation"),
                                          Flag(52, 4, "Tax Delete"),
                                          Flag(52, 0, "No Sale After Non Add"),
                                          Inv(54, 5, "Void Mode"),
                                          Flag(54, 4, "Non Add Code Compulsory"),
                                          Inv(54, 2, "Manual Tax"),
                                          Flag(54, 1, "Check Cashing"),
                                          Inv(54, 0, "Non Add Code Entry"),
                                          Inv(58, 6, "Paper Near End Check"),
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
                                          Flag(68, 1, "Print Red If 0 PLU Price"),
                                          Inv(68, 0, "Fract For Non Scale PLU"),
                                          Inv(70, 5, "KP Recap"),
                                          Flag(70, 4, "Print PLU on KP in Dbl"),
                                          Inv(70, 2, "Tip Paid Incl Cash Tip"),
                                          Flag(70, 1, "Clear Tip Ttl On Servr Z1"),
                                          Flag(70, 0, "Print Tip Ttl On Srvr Rpt"),
                                          Inv(72, 2, "Check Srvr Num On GC"),
                                          Flag(74, 5, "PB Entry Compulsory"),
                                          Flag(74, 4, "Print Amt If 0 PLU Price"),
                                          Inv(74, 2, "Conversion Printing Sbtl"),
                                          Inv(76, 6, "Item Print Disp Recap"),
                                          Flag(76, 4, "Back Up Master Exists"),
                                          Flag(76, 2, "System Report In Backup"),
                                          Flag(78, 4, "Program At Satelite"),
                                          Flag(80, 0, "Compulsory Drive Thru"),
                                          Inv(82, 2, "Tip Paid Is Auto"),
                                          Flag(90, 4, "TLog Enabled"),
                                          Inv(94, 1, "Lock After Daily Net Z"),
                                          Inv(94, 0, "Lock After Trans Z"),
                                          Flag(96, 0, "Various Indiv Reset"),
                                          Flag(98, 1, "Reset If Server Signed On"),
                                          Flag(98, 0, "Reset In Open Store"),
                                          Inv(100, 1, "Send Refund Data To KP"),
                                          Flag(100, 0, "Server On Off Of CAT Term"),
                                          Flag(102, 6, "Open Close Store StndAlon"),
                                          Flag(102, 5, "Send AT With Open Store"),
                                          Flag(102, 4, "Send AT With Close Store"),
                                          Inv(110, 6, "Print PLU On Bill If 0"),
                                          Inv(110, 5, "Print Assoc PLU On Bill"),
                                          Flag(116, 0, "Hash Dept Effect Hrly Sls"),
                                          Flag(120, 6, "Tax Amount On Screen"),
                                          // Nibbles no field holds: 4 in bits 0-3 at 38, "14" at 92, 3 in
                                          // bits 4-7 at 94, 1 in bits 0-3 at 112.
                                          Filler(39, 1, '4'),
                                          Filler(92, 1, '1'),
                                          Filler(93, 1, '4'),
                                          Filler(94, 1, '3'),
                                          Filler(113, 1, '1'),
                                      });
    return &layout;
}

// Fills in the field list only; the rest of the definition keeps its defaults. The names come from
// the same list the other methods rely on, so a table created from this definition has every field
// that FieldLimits, BufToRec and BufFromRec ask for. With no index there is no key, so the
// definition itself does not keep two rows apart.
TTableDef tEcrPrgSharp3300Srv::TableDefinition() const {
    TTableDef def;
    def.fields = SrvFields();
    return def; // no index
}

// Starts from the base class's limits and narrows them source by source, so a later source can
// tighten a range but not widen it. The sources match the steps of BufFromRec: ValueFields, the
// tax methods, the 750 codes and the record count. A field that gets a new way of encoding needs
// its limit added here as well, or a row could hold a value that its bits cannot carry.
TFieldLimits tEcrPrgSharp3300Srv::FieldLimits(const std::string& fieldName) const {
    TFieldLimits limits = tEcrPrgSharp3300::FieldLimits(fieldName)
                              .Within(SrvValueLimits(ValueFields(), fieldName))
                              .Within(SharpTaxMethodLimits(fieldName))
                              .Within(Sharp750SrvCodeLimits(fieldName));
    // The limit is in single records, not in hundreds, and does not ask for a round number: 150 is
    // accepted, is sent as 2 and reads back as 200.
    if (SameText(fieldName, kTLog))
        limits = limits.Within(TFieldLimits::Number(0, kTLogHighest));
    return limits;
}

// Fills the fields of the current row from the record that starts at off; adding and posting the
// row are left to the caller. Each step gets the fixed start rec and counts its positions from
// there, so one step's reading does not move another's. The unnamed parameter is not used. off
// changes only in the last line, so an exception on the way leaves it at the start of this record.
void tEcrPrgSharp3300Srv::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int, int& off) {
    const int rec = off;
    RecordLayout()->Decode(buf, rec, dataSet, LayoutContext());
    // These numbers share characters with the flags just decoded. Each step picks out its own bits
    // by offset and bit number, so neither has to strip the other's bits first.
    DecodeSrvValues(Codecs(), buf, rec, dataSet, ValueFields());
    // One four-bit code stands for all three tax methods, so they are decoded together and cannot
    // be entries of ValueFields. Asking for bits 0-3 only keeps out the other half of the pair at
    // 18, where bit 6 is "GST EXPT On XZ" and has already been read through the layout.
    DecodeSharpTaxMethods(BitsFromBuf(buf, rec + kTaxOff, 0, 4), dataSet);
    // No positions are passed, only the start of the record, so the routine itself fixes where its
    // codes lie. A change to those positions in the shared 750 code therefore moves them for this
    // table as well.
    DecodeSharp750SrvCodes(Codecs(), buf, rec, dataSet);
    // The two digits count hundreds, so "37" at 88 becomes 3700 and the field comes back as a
    // multiple of 100. A row sent with 9949 returns with 9900. Sending a value read here again
    // changes nothing, since 3700 gives 37 once more.
    dataSet.FieldByName(kTLog).SetAsInteger(BcdNumFromBuf(buf, rec + kTLogOff, 2, false) * 100);
    // Steps by the record size and not by the last position read, just as BufFromRec does, so
    // reading and writing find the next record at the same place.
    off = rec + PrgRecSize();
}

// Writes the current row as one record at off, the reverse of BufToRec. The row is checked first,
// then the record is cleared, and then each group of fields adds its bits. Checking and clearing
// must stay ahead of the encoding steps, whereas those steps use separate bits of the record.
// Several of them share characters, so a new step has to set its own bits and leave its
// neighbours' alone. As in BufToRec, off moves last and stays put if a step throws.
void tEcrPrgSharp3300Srv::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int, int& off) {
    // Stands before the first write, so a refused row leaves the buffer as it was. The steps below
    // count on this check: TLogHundreds, for one, would turn 9950 into 100, which does not fit its
    // two digits.
    RefuseSrvRowOutside(dataSet, *this);
    const int rec = off;
    // Read once, so that the stretch cleared below and the step to the next record have the same
    // length.
    const int size = PrgRecSize();
    // Gives a known value to every bit that no later step sets. The tax step can be skipped
    // altogether, and without the clearing its bits would keep whatever the buffer held from an
    // earlier block or record.
    ClearSrvRecord(buf, rec, size);
    // Writes the fixed characters as well as the flags, so it has to come after the clearing,
    // which would wipe them out.
    RecordLayout()->Encode(buf, rec, dataSet, LayoutContext());
    // Adds bits to characters the layout has already written. At 90, "TLog Enabled" is bit 4 and
    // "Polling Cycle" is bits 0-3 with no bias, so an enabled log with cycle 5 gives "15". At 112,
    // "KP PRint Format Final" is bit 4 beside the fixed 1, so the pair is "01" for 0 and "11" for
    // 1.
    EncodeSrvValues(Codecs(), buf, rec, dataSet, ValueFields());

    // A combination no code stands for leaves the bits 0.
    const int tax = SharpTaxMethodCode(SrvIntOf(dataSet, "Tax 4 Method"), SrvIntOf(dataSet, "Tax 3 Method"),
                                       SrvIntOf(dataSet, "Tax 1 2 Method"));
    // A negative result means that the combination has no code, while 0 is a code like the others,
    // hence the test for 0 or more. A skipped write and code 0 leave the same four bits, so
    // BufToRec cannot tell the two apart and decodes both as code 0. Only bits 0-3 are written,
    // which keeps the "GST EXPT On XZ" flag in the other half of the pair.
    if (tax >= 0)
        BitsToBuf(buf, rec + kTaxOff, 0, 4, tax);
    // Counterpart of the DecodeSharp750SrvCodes call in BufToRec, given the same record start. It
    // works on a record that is already partly filled, so it cannot move ahead of the clearing.
    EncodeSharp750SrvCodes(Codecs(), buf, rec, dataSet);

    const TField& tlog = dataSet.FieldByName(kTLog);
    // An empty field counts as 0, and IsNull is asked first so that nothing depends on what a null
    // field returns as a number. The value is read as a large integer to match the parameter of
    // TLogHundreds, so it is not narrowed before the rounding. A count of 1234 is sent as 12, 1250
    // also as 12 and 1350 as 14; BufToRec turns these into 1200, 1200 and 1400.
    BcdNumToBuf(buf, rec + kTLogOff, 2, false, TLogHundreds(tlog.IsNull() ? 0 : tlog.AsLargeInt()));
    off = rec + size;
}

// Makes the table class known to the model registry. Only the list of programming tables is
// filled; the other parts of TEcrModelTable keep their defaults. The second class given to
// EcrClass is the parent, and it has to agree with the real base class, the one whose FieldLimits
// this table builds on. A further table class of this group would be added to the same list.
void RegisterSharp3300System() {
    TEcrModelTable table;
    table.prgs = {EcrClass<tEcrPrgSharp3300Srv, tEcrPrgSharp3300>()};
    RegisterEcrModels(table);
}

} // namespace ecr
