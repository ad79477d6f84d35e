// The transaction log of the 750: the record types as one table of kinds, each
// kind naming its descriptor, the fields it carries and its name look-up.
#include "models/sharp750/EcrRptSharp750.h"

#include "core/framework/Ecr.h"
#include "core/framework/TableScan.h"
#include "models/sharp750/Sharp750RptPrint.h"
#include "platform/db/Table.h"

#include <exception>

namespace ecr {

using namespace ecr::layout;

namespace {

// Place of the change kind, counted from the start of the record. Other kinds of record hold "F2"
// in these same two digits.
constexpr int kChangeKindOff = 48;

// The rows of kKinds point into this object, so it has to last as long as that table does.
const TSharp750TLogLayouts kLayouts("T-LOG");

// Says which table, if any, supplies the "PLU Desc" of a record.
enum class TLookup { None, Plu, Dept };

// Record types from..to: "Descriptor" is prefix, then (with base >= 0) the
// type less base in decimal, then suffix.
struct TLogKind {
    // Both ends belong to the range.
    int from, to;
    const char* prefix;
    // The number to subtract from the type: in the row 1411 to 1418 the base is 1410, so type 1413
    // reads "Charge 3 Refund".
    int base;
    const char* suffix;
    // Borrowed from kLayouts, not owned.
    const TRecordLayout* fields;
    TLookup lookup;
};

constexpr int kNoNumber = -1;

// The ranges don't overlap, so the order of the rows has no effect on a search. A new record type
// needs a row here, plus a layout if none of the present ones fits.
const TLogKind kKinds[] = {
    {1, 1, "Record Header", kNoNumber, "", &kLayouts.header, TLookup::None},
    {100, 100, "Department", kNoNumber, "", &kLayouts.dept, TLookup::Dept},
    {200, 200, "PLU/SUB Dept", kNoNumber, "", &kLayouts.plu, TLookup::Plu},
    {211, 211, "Link PLU Original", kNoNumber, "", &kLayouts.plu, TLookup::Plu},
    {212, 212, "Link PLU Tide", kNoNumber, "", &kLayouts.plu, TLookup::Plu},
    {250, 250, "Combo PLU Original", kNoNumber, "", &kLayouts.plu, TLookup::Plu},
    {251, 251, "Combo PLU Tide", kNoNumber, "", &kLayouts.plu, TLookup::Plu},
    {301, 309, "% ", 300, "", &kLayouts.itemRate, TLookup::Plu},
    {401, 409, "(-) ", 400, "", &kLayouts.itemDisc, TLookup::Plu},
    {501, 509, "Subtotal % ", 500, "", &kLayouts.itemRate, TLookup::Plu},
    {601, 609, "Subtotal (-) ", 600, "", &kLayouts.amountF2F3, TLookup::None},
    {1201, 1202, "Cash ", 1200, "", &kLayouts.amount, TLookup::None},
    {1301, 1304, "Check ", 1300, "", &kLayouts.amount, TLookup::None},
    {1311, 1314, "Tax ", 1310, "", &kLayouts.amount, TLookup::None},
    {1401, 1408, "Charge ", 1400, "", &kLayouts.amount, TLookup::None},
    {1411, 1418, "Charge ", 1410, " Refund", &kLayouts.amount, TLookup::None},
    {1420, 1420, "Max Tax Gross (+)", kNoNumber, "", &kLayouts.amountF2, TLookup::None},
    {1430, 1430, "Man Tax Refund (-)", kNoNumber, "", &kLayouts.amountF2, TLookup::None},
    {1501, 1508, "", 1500, "", &kLayouts.amount, TLookup::None}, // the prefix follows the change kind
    {1911, 1914, "Cash 1 Conversion ", 1910, "", &kLayouts.amount, TLookup::None},
    {1921, 1924, "Cash 2 Conversion ", 1920, "", &kLayouts.amount, TLookup::None},
    {2100, 2100, "Non-Add Non Compulsory", kNoNumber, "", &kLayouts.nonAdd, TLookup::None},
    {2101, 2101, "Non-Add Compulsory", kNoNumber, "", &kLayouts.nonAdd, TLookup::None},
    {2200, 2200, "No Sale", kNoNumber, "", &kLayouts.none, TLookup::None},
    {10001, 10002, "RA ", 10000, " (Direct)", &kLayouts.amount, TLookup::None},
    {10101, 10102, "RA ", 10100, " (Tend Total)", &kLayouts.amount, TLookup::None},
    {10301, 10302, "PO ", 10300, " (Direct)", &kLayouts.amount, TLookup::None},
    {10401, 10402, "PO ", 10400, " (Tend Total)", &kLayouts.amount, TLookup::None},
    {11800, 11800, "RA Empl Sales", kNoNumber, "", &kLayouts.raEmpl, TLookup::None},
    {11801, 11801, "RA 1 Empl Sales", kNoNumber, "", &kLayouts.raEmpl, TLookup::None},
    {11802, 11802, "RA 2 Empl Sales", kNoNumber, "", &kLayouts.raEmpl, TLookup::None},
};

// Returns null for a type between or beyond the ranges, such as 310; callers must check for it.
const TLogKind* FindKind(int recType) {
    for (const TLogKind& k : kKinds)
        if (recType >= k.from && recType <= k.to)
            return &k;
    return nullptr;
}

// Indexed by the change kind, 0 to 3. The closing blank separates the text from the number that
// Descriptor() appends.
const char* const kChangeKinds[] = {"Change Cash ", "Change Check ", "Change Charge ", "Change Conv "};

// The text field of the row keyed by `key`; "Undefined" when there is none or
// the look-up fails (the model may lack the table).
std::string LookUpName(TTable* table, int64_t key, const char* field) {
    // A failed look-up costs the row its name and nothing else: the exception ends here, so the
    // rest of the record is still stored.
    try {
        if (table && table->Active() && table->FindKey({TVariant(key)}))
            if (TField* f = table->FindField(field))
                return f->AsString();
    } catch (const std::exception&) {
    }
    return "Undefined";
}

// Two digits of the header at `at`, as a number.
int64_t Digits(tEcrRptSharp750& rpt, const tEcrBuf& buf, int at) {
    return rpt.BcdNumFromBuf(buf, at, 2, false);
}

} // namespace

// The fields each kind of record carries beside "Rec Type" and "Label".
#define TLOG_AMOUNT Bcd(38, 10, "Amount").Signed().Scaled(2)
// The offsets of these macros count from the start of the record, whose first four digits are the
// type. F2 follows the amount (38+10=48), and F3 ends at 52.
#define TLOG_F2 Bcd(48, 2, "F2")
#define TLOG_F3 Bcd(50, 2, "F3")
// Quantity, price and amount adjoin: 20+8=28 and 28+10=38.
#define TLOG_QTY Bcd(20, 8, "Quantity").Signed().Scaled(3)
#define TLOG_PRICE Bcd(28, 10, "Price").Signed().Scaled(2)
// Takes the same digits as the price, so a layout uses one or the other.
#define TLOG_RATE Bcd(28, 10, "Rate").Signed().Scaled(2)
// Expands to two fields. BufToRec() reads these digits again for its name look-ups, at 4 for the
// department and at 6 for the PLU, so a change of offset must be made there too.
#define TLOG_ITEM Bcd(4, 2, "Dept Code"), Bcd(6, 6, "PLU Code")

// The name goes in front of each layout's own name, so another log can build the same set under
// its name. The header's date and time digits, 6 to 11 and 14 to 17, are left out here because
// BufToRec() joins them into texts.
TSharp750TLogLayouts::TSharp750TLogLayouts(const std::string& name)
    : header(name + " Record Header",
             {Bcd(4, 2, "FMode"), Bcd(12, 2, "Week"), Bcd(18, 6, "MNo"), Bcd(24, 4, "CCNo"),
              Bcd(28, 4, "Clerk Num"), Flag(32, 0, "Reorder"), Flag(32, 1, "Item On"),
              Flag(32, 2, "Final Key"), Flag(32, 3, "Print Tax Exists"), Flag(34, 1, "Trans In"),
              Flag(34, 2, "Trans Out"), Flag(34, 3, "BT"), Flag(34, 4, "GC Rcpt"), Flag(34, 5, "Copy Rcpt"),
              Flag(34, 6, "Train Mode"), Bcd(36, 12, "Employee Num"), Flag(48, 0, "Not Calc")}),
      dept(name + " Department",
           {Bcd(4, 2, "Dept Code"), TLOG_QTY, TLOG_PRICE, TLOG_AMOUNT, TLOG_F2, TLOG_F3}),
      plu(name + " PLU", {TLOG_ITEM, Bcd(12, 2, "Combo Num"), Bcd(18, 2, "Price Shift"), TLOG_QTY, TLOG_PRICE,
                          TLOG_AMOUNT, TLOG_F2, TLOG_F3}),
      itemRate(name + " Percent", {TLOG_ITEM, TLOG_RATE, TLOG_AMOUNT, TLOG_F2, TLOG_F3}),
      itemDisc(name + " Discount", {TLOG_ITEM, TLOG_QTY, TLOG_PRICE, TLOG_AMOUNT, TLOG_F2, TLOG_F3}),
      amountF2F3(name + " Subtotal Discount", {TLOG_AMOUNT, TLOG_F2, TLOG_F3}),
      amountF2(name + " Manual Tax", {TLOG_AMOUNT, TLOG_F2}), amount(name + " Amount", {TLOG_AMOUNT}),
      nonAdd(name + " Non-Add", {Bcd(4, 16, "Non Add Code"), TLOG_AMOUNT}),
      raEmpl(name + " RA Employee", {Bcd(6, 10, "Employee Code"), TLOG_AMOUNT}), none(name, {}) {}

#undef TLOG_AMOUNT
#undef TLOG_F2
#undef TLOG_F3
#undef TLOG_QTY
#undef TLOG_PRICE
#undef TLOG_RATE
#undef TLOG_ITEM

// The key is the poll plus an automatic counter, so records that are alike in all their fields can
// still stand side by side. "Label" has room for 52 bytes, the point where the last mapped field,
// F3, ends.
TTableDef Sharp750TLogTableDef() {
    return {{},
            {{"Poll Id", pxLongInt},     {"Recor Counter", pxAutoInc},
             {"Rec Type", pxLongInt},    {"Descriptor", pxAlpha, 30},
             {"PLU Desc", pxAlpha, 30},  {"FMode", pxShort},
             {"Date", pxAlpha, 8},       {"Week", pxShort},
             {"Time", pxAlpha, 5},       {"MNo", pxLongInt},
             {"CCNo", pxLongInt},        {"Clerk Num", pxLongInt},
             {"Reorder", pxLogical},     {"Item On", pxLogical},
             {"Final Key", pxLogical},   {"Print Tax Exists", pxLogical},
             {"Mode", pxShort},          {"Trans In", pxLogical},
             {"Trans Out", pxLogical},   {"BT", pxLogical},
             {"GC Rcpt", pxLogical},     {"Copy Rcpt", pxLogical},
             {"Train Mode", pxLogical},  {"Employee Num", pxNumber},
             {"Not Calc", pxLogical},    {"Dept Code", pxLongInt},
             {"PLU Code", pxLongInt},    {"Employee Code", pxLongInt},
             {"Non Add Code", pxNumber}, {"Price Shift", pxShort},
             {"Quantity", pxNumber},     {"Price", pxMoney},
             {"Amount", pxMoney},        {"Combo Num", pxLongInt},
             {"F2", pxLongInt},          {"F3", pxLongInt},
             {"Rate", pxNumber},         {"Label", pxBytes, 52}},
            {PrimaryIndex(2)}};
}

TTableDef tEcrRptSharp750TLog::TableDefinition() const {
    return Sharp750TLogTableDef();
}

// Builds the text from the kind's prefix, the number and the suffix. Type 305 gives "% 5"; type
// 1503 with change kind 1 gives "Change Check 3". The result is empty for an unknown type, or for
// types 1501 to 1508 with a change kind outside 0 to 3.
std::string tEcrRptSharp750TLog::Descriptor(int recType, int64_t changeKind) {
    const TLogKind* kind = FindKind(recType);
    if (!kind)
        return {};
    std::string text = kind->prefix;
    if (recType >= 1501 && recType <= 1508) {
        if (changeKind < 0 || changeKind > 3)
            return {};
        text = kChangeKinds[changeKind];
    }
    if (kind->base != kNoNumber)
        text += std::to_string(recType - kind->base);
    return text + kind->suffix;
}

// Picks the PLU table by the owner's model name; without an owner it is the 750's. The result
// points to a member and isn't null, so callers may use it unchecked.
TRptPrgTable* tEcrRptSharp750TLog::Plus() {
    const tEcr* model = Owner();
    return model && model->ModelName() == "3300" ? &plu3300_ : &plu750_;
}

TRptPrgTable* tEcrRptSharp750TLog::Depts() {
    const tEcr* model = Owner();
    return model && model->ModelName() == "3300" ? &dept3300_ : &dept750_;
}

// Decodes through the layout of the record's kind and doesn't call the base method, so the poll id
// and the new offset are set by hand here.
void tEcrRptSharp750TLog::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    const TLayoutContext ctx = LayoutContext(index + 1);
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    const int recType = static_cast<int>(BcdNumFromBuf(buf, rec, 4, false));
    ds.FieldByName("Rec Type").SetAsInteger(recType);
    // An unknown type still gets its row, with poll id, type and raw bytes.
    if (const TLogKind* kind = FindKind(recType)) {
        // These two digits are read for each known kind, but Descriptor() looks at them for types
        // 1501 to 1508 alone.
        const std::string desc = Descriptor(recType, BcdNumFromBuf(buf, rec + kChangeKindOff, 2, false));
        if (!desc.empty())
            ds.FieldByName("Descriptor").SetAsString(desc);
        kind->fields->Decode(buf, rec, ds, ctx);
        // The log carries numbers without names, so the name comes from the programmed tables as
        // they stand when the record is stored.
        if (kind->lookup == TLookup::Plu)
            ds.FieldByName("PLU Desc")
                .SetAsString(
                    LookUpName(Plus()->Open(Owner()), BcdNumFromBuf(buf, rec + 6, 6, false), "Price Name 1"));
        else if (kind->lookup == TLookup::Dept)
            ds.FieldByName("PLU Desc")
                .SetAsString(
                    LookUpName(Depts()->Open(Owner()), BcdNumFromBuf(buf, rec + 4, 2, false), "Descriptor"));
        if (recType == 1) {
            // The header keeps the register's two-digit year.
            const int64_t year = Digits(*this, buf, rec + 6);
            // The parts come from digits 8, 10 and 6, in that order, and just the year is padded:
            // 3, 15 and 7 give "3/15/07". The longest result has eight characters, the width of
            // the field.
            ds.FieldByName("Date").SetAsString(std::to_string(Digits(*this, buf, rec + 8)) + "/" +
                                               std::to_string(Digits(*this, buf, rec + 10)) + "/" +
                                               (year < 10 ? "0" : "") + std::to_string(year));
            // The minute is padded and the hour isn't: 9 and 5 give "9:05".
            const int64_t minute = Digits(*this, buf, rec + 16);
            ds.FieldByName("Time").SetAsString(std::to_string(Digits(*this, buf, rec + 14)) + ":" +
                                               (minute < 10 ? "0" : "") + std::to_string(minute));
        }
    }
    // Stored for known and unknown types alike, so the whole record stays available beside the
    // decoded fields.
    ds.FieldByName("Label").SetAsBytes(std::string(buf.begin() + rec, buf.begin() + rec + PrgRecSize()));
    off = rec + PrgRecSize();
}

// Decides by the tenth character of the class name: in "tEcrSharp750RAC1A" it is '7', the first
// digit of the model number. A shorter name or another character there leads to the 3300 table.
// The size is tested first, so a short name isn't read past its end.
TTable* tEcrRptSharp750TLog::EmployeeNames(const std::string& ecrClass) {
    TRptPrgTable& prg = ecrClass.size() >= 10 && ecrClass[9] == '7' ? EmpDescPrg : Emp3300DescPrg;
    return prg.Open(Owner());
}

TTable* tEcrRptSharp750TLog::ServerNames() {
    return SrvDescPrg.Open(Owner());
}

void tEcrRptSharp750TLog::Present(bool preview, int pollId) {
    PresentTitledPrintout(*this, preview, pollId);
}

} // namespace ecr
