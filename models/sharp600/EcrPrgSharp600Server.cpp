/*
 * Defines the columns and record layouts of several small register tables and adds the conversions
 * that a fixed layout can't express. The base class moves the plain fields; the overrides call it
 * first and then work from the saved start of the record, because the offset they pass on may have
 * moved. These additions are a constant stretch in the server record, row numbers worked out from
 * the block count, and tax break points, which the record holds as steps and the table as running
 * totals. The layouts are built on first use and shared by later calls.
 */
#include "models/sharp600/EcrPrgSharp600Server.h"

#include "core/framework/sharp/ScaledNumbers.h"
#include "core/framework/sharp/SharpTaxSteps.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

namespace ecr {

using namespace ecr::layout;

namespace {

// A hexadecimal F counts as 15 in its decimal place, so FF gives 15 * 10 + 15 = 165 and FF00 gives
// 15 * 1000 + 15 * 100 = 16500. Real steps can't reach these values at their own width, where 99
// and 9999 are the highest. The width has to be known, though: in a four-digit table 0165 is an
// ordinary step of 1.65.
constexpr int kEndOfSteps2 = 165;    // "FF" read as two digits
constexpr int kEndOfSteps4 = 16500;  // "FF00" read as four digits
constexpr int kFilledSteps4 = 16665; // "FFFF", which the sends close the table with

} // namespace

// ---- Server -------------------------------------------------------------------------------

TTableDef tEcrPrgSharp600Server::TableDefinition() const {
    TTableDef def;
    def.fields = {{"Server Code", pxLongInt},
                  {"Secret Code", pxLongInt},
                  {"Server Name", pxAlpha, 8},
                  {"Drawer Num", pxShort},
                  {"Rate", pxLongInt}};
    // These names must match the repeated "GLU#" entry of the layout. Its 50 groups of four digits
    // start at character 34, so GLU1 is at 34 and GLU50 at 230, ending right before the flags at
    // 234.
    for (int i = 1; i <= 50; ++i)
        def.fields.push_back({"GLU" + std::to_string(i), pxLongInt});
    def.fields.push_back({"Reg", pxLogical});
    def.fields.push_back({"Ind Clk Z1", pxLogical});
    def.fields.push_back({"Terminal Num", pxLongInt});
    def.fields.push_back({"IRC", pxLongInt});
    // The indexes refer to columns by position, counted from one: 3 is "Server Name". Inserting a
    // column before it would silently index another field.
    def.indexes = {PrimaryIndex(1), SecondaryIndex("Server Name", {3}, 256, 64)};
    return def;
}

const TRecordLayout* tEcrPrgSharp600Server::RecordLayout() const {
    static const TRecordLayout layout("Server600", {
                                                       Bcd(0, 4, "Server Code"),
                                                       Bcd(4, 4, "Secret Code"),
                                                       Bits(8, 0, 4, "Drawer Num"),
                                                       Bcd(28, 6, "Rate"),
                                                       Bcd(34, 4, "GLU#").Repeat(50, 4),
                                                       Flag(234, 1, "Reg"),
                                                       Flag(234, 2, "Ind Clk Z1"),
                                                       Bin(236, 2, "IRC"),
                                                       Bin(238, 2, "Terminal Num"),
                                                       Text(240, 16, "Server Name"),
                                                   });
    return &layout;
}

// Fills characters 10 to 27, the gap the layout leaves between "Drawer Num" and "Rate". No column
// keeps what was received there, so a sent record carries this constant whatever the register held
// before.
void tEcrPrgSharp600Server::BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) {
    const int rec = off;
    tEcrPrgSharp600Listed::BufFromRec(buf, dataSet, index, off);
    static const char kFixed[] = "000001000199999999";
    // Copies exactly 18 characters, without the terminating null, and so stops just short of
    // "Rate" at character 28.
    std::copy_n(kFixed, 18, buf.begin() + rec + 10);
}

// ---- Numbered tables ------------------------------------------------------------------------

void tEcrPrgSharp600Numbered::BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) {
    tEcrPrgSharp600Listed::BufToRec(dataSet, buf, index, off);
    // The record carries no number of its own, so it comes from the record's position. The first
    // block with records has BlkCnt 2, and index starts at 0: with 10 records per block, index 4
    // of block 3 gives (3 - 2) * 10 + 4 + 1 = 15. This holds only if the earlier blocks were full.
    dataSet.FieldByName("Number").SetAsInteger((BlkCnt - 2) * MaxRecsInBlk() + index + 1);
}

TTableDef tEcrPrgSharp600Ssp::TableDefinition() const {
    return {{}, {{"Number", pxLongInt}, {"SSP", pxLongInt}}, {PrimaryIndex(1)}};
}

const TRecordLayout* tEcrPrgSharp600Ssp::RecordLayout() const {
    static const TRecordLayout layout("Ssp600", {Bcd(0, 2, "SSP")});
    return &layout;
}

TTableDef tEcrPrgSharp600TaxQuantity::TableDefinition() const {
    return {{}, {{"Tax Qty", pxLongInt}}, {}};
}

const TRecordLayout* tEcrPrgSharp600TaxQuantity::RecordLayout() const {
    static const TRecordLayout layout("TaxQuantity600", {Bcd(0, 2, "Tax Qty")});
    return &layout;
}

// ---- Tax table ------------------------------------------------------------------------------

TTableDef tEcrPrgSharp600TaxTbl::TableDefinition() const {
    TTableDef def;
    def.fields = {{"Number", pxLongInt}, {"Type", pxShort},        {"Rate", pxNumber},
                  {"Cycle", pxMoney},    {"Lower Limit", pxMoney}, {"Initial Tax", pxMoney}};
    for (int n = 1; n <= kBreakPoints; ++n)
        def.fields.push_back({BreakPointField(n), pxMoney});
    def.indexes = {PrimaryIndex(1)};
    return def;
}

const TRecordLayout* tEcrPrgSharp600TaxTbl::RecordLayout() const {
    // Covers characters 0 to 31 only. The break points start at 32 and are left out because their
    // width depends on "Type". The scaling stores decimals as whole digits: a rate of 8.25 becomes
    // 00082500 and a cycle of 1.00 becomes 0100.
    static const TRecordLayout layout("TaxTbl600",
                                      {
                                          Bcd(0, 2, "Type"),
                                          Bcd(2, 8, "Rate").Scaled(4, TRounding::Truncate),
                                          Bcd(10, 4, "Cycle").Scaled(2, TRounding::Truncate),
                                          Bcd(14, 8, "Lower Limit").Scaled(2, TRounding::Truncate),
                                          Bcd(22, 4, "Initial Tax").Scaled(2, TRounding::Truncate),
                                          Filler(26, 6),
                                      });
    return &layout;
}

namespace {

std::int64_t Hundredths(const TField& f) {
    return f.IsNull() ? 0 : ToScaled(f.AsFloat(), 2, TRounding::Truncate);
}

const TTaxBreaks& BreakPoints() {
    static const TTaxBreaks breaks("Break Point ", TRounding::Truncate);
    return breaks;
}

} // namespace

TFieldLimits tEcrPrgSharp600TaxTbl::FieldLimits(const std::string& fieldName) const {
    // BreakOf gives 0 for a field that isn't a break point. Without a row the tax type is unknown,
    // so the widest limits have to do; RowFieldLimits narrows them.
    if (const int n = BreakPoints().BreakOf(fieldName))
        return TTaxBreaks::Widest(n);
    return tEcrPrgSharp600Numbered::FieldLimits(fieldName);
}

TFieldLimits tEcrPrgSharp600TaxTbl::RowFieldLimits(const std::string& fieldName, const TDataSet& row) const {
    if (const int n = BreakPoints().BreakOf(fieldName))
        return BreakPoints().RowLimits(n, row);
    return FieldLimits(fieldName);
}

void tEcrPrgSharp600TaxTbl::BufFromRec(tEcrBuf& buf, TDataSet& ds, int index, int& off) {
    const int rec = off;
    TRecordFaults faults;
    faults.Layout([&] { tEcrPrgSharp600Numbered::BufFromRec(buf, ds, index, off); });
    const TField& type = ds.FieldByName("Type");
    const int t = type.IsNull() ? 0 : type.AsInteger();
    // Types 0 and 1 have no steps, so the whole area of 146 characters, 32 to 177, is zeroed. A
    // null type was turned into 0 above and is treated the same way.
    if (t == 0 || t == 1)
        std::fill(buf.begin() + rec + 32, buf.begin() + rec + 178, '0');
    BreakPoints().WriteSteps(buf, rec + 32, ds, Codecs(), faults);
    // Type 3 has 36 steps of four digits, which end at character 175. The two characters left over
    // are set after WriteSteps so that this value is the one that stays.
    if (t == 3)
        std::copy_n("00", 2, buf.begin() + rec + 176);
    // Runs after both the layout fields and the steps are written, so one check covers the faults
    // gathered from the entire record.
    faults.Check(PrgName());
    off = rec + PrgRecSize();
}

void tEcrPrgSharp600TaxTbl::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    tEcrPrgSharp600Numbered::BufToRec(ds, buf, index, off);
    const int t = ds.FieldByName("Type").AsInteger();
    auto point = [&ds](int n) -> TField& { return ds.FieldByName(BreakPointField(n)); };
    if (t == 0 || t == 1) {
        for (int n = 1; n <= kBreakPoints; ++n)
            point(n).SetAsFloat(0);
    } else if (t == 2 || t == 3) {
        const int count = t == 2 ? kBreakPoints : 36;
        const int width = t == 2 ? 2 : 4;
        // The first step counts from the lower limit. With a limit of 0.10, the steps 07 and 12
        // give break points of 0.17 and 0.29. The base call must come first, since it fills in
        // both "Type" and this limit.
        std::int64_t previous = Hundredths(ds.FieldByName("Lower Limit"));
        bool ended = false;
        for (int n = 1; n <= kBreakPoints; ++n) {
            // Once the table has ended, the remaining characters are no longer read, so filler
            // after the end mark can't be added to the total. Unused break points become 0.
            if (n > count || ended) {
                point(n).SetAsFloat(0);
                continue;
            }
            const std::int64_t step = BcdNumFromBuf(buf, rec + 32 + width * (n - 1), width, false);
            // FF (two digits) or FF00 closes the table; so does FFFF, which the sends write.
            if ((t == 2 && step == kEndOfSteps2) ||
                (t == 3 && (step == kEndOfSteps4 || step == kFilledSteps4))) {
                ended = true;
                point(n).SetAsFloat(0);
                continue;
            }
            // A step of zero doesn't end the table; it repeats the previous break point.
            previous += step;
            point(n).SetAsFloat(FromScaled(previous, 2));
        }
    }
    off = rec + PrgRecSize();
}

// ---- VP text and Z counters -----------------------------------------------------------------

TTableDef tEcrPrgSharp600VPText::TableDefinition() const {
    // The number is part of the record here, in its first two digits, so the key needs no block
    // arithmetic.
    return {{}, {{"VP Num", pxLongInt}, {"VP Text", pxAlpha, 60}}, {PrimaryIndex(1)}};
}

const TRecordLayout* tEcrPrgSharp600VPText::RecordLayout() const {
    static const TRecordLayout layout("VPText600", {Bcd(0, 2, "VP Num"), Text(2, 60, "VP Text")});
    return &layout;
}

const std::vector<std::string>& tEcrPrgSharp600ZCounts::CounterFields() {
    // Sets the column order, which is also the record order: each counter has four digits, so the
    // ninth name, "Daily", is at character 32. The layout below repeats the names and has to be
    // changed together with this list.
    static const std::vector<std::string> names = {
        "Transaction Z1", "Cons Trans Z1", "Server", "Hourly",        "PLU",          "GLU",
        "Transaction Z2", "Cons Trans Z2", "Daily",  "Department Z1", "Department Z2"};
    return names;
}

TTableDef tEcrPrgSharp600ZCounts::TableDefinition() const {
    TTableDef def;
    for (const std::string& name : CounterFields())
        def.fields.push_back({name, pxLongInt});
    return def; // no key: one row
}

const TRecordLayout* tEcrPrgSharp600ZCounts::RecordLayout() const {
    static const TRecordLayout layout("ZCounts600", {
                                                        Bcd(0, 4, "Transaction Z1"),
                                                        Bcd(4, 4, "Cons Trans Z1"),
                                                        Bcd(8, 4, "Server"),
                                                        Bcd(12, 4, "Hourly"),
                                                        Bcd(16, 4, "PLU"),
                                                        Bcd(20, 4, "GLU"),
                                                        Bcd(24, 4, "Transaction Z2"),
                                                        Bcd(28, 4, "Cons Trans Z2"),
                                                        Bcd(32, 4, "Daily"),
                                                        Bcd(36, 4, "Department Z1"),
                                                        Bcd(40, 4, "Department Z2"),
                                                    });
    return &layout;
}

void tEcrPrgSharp600ZCounts::InitTable(TTable& table) {
    // The table has no key and consists of one row, so that row is created here without setting
    // any field.
    table.Append();
    table.Post();
}

} // namespace ecr
