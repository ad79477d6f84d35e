// The T-LOG report of the 600.
#include "models/sharp600/EcrRptSharp600TLog.h"

#include "core/framework/TableScan.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "models/sharp600/Sharp600RptPrint.h"
#include "platform/db/Table.h"

#include <cstdio>
#include <limits>

namespace ecr {

namespace {

using TKind = tEcrRptSharp600TLog::TKind;

// The record types: a range, its "Descriptor" ("#" is the type's place in
// the range, from 1) and the fields it decodes.
struct TRecTypeDef {
    int from, to;
    const char* descriptor;
    TKind kind;
};
// KindOf takes the first row whose range holds the type. The ranges do not overlap, so their order
// is free; a new row overlapping an earlier one would lose the shared types to it. The Change row
// has an empty text because DecodeKind builds it from the record.
constexpr TRecTypeDef kRecTypes[] = {
    {1, 1, "Record Header", TKind::Header},
    {100, 100, "Department", TKind::Dept},
    {200, 200, "PLU/SUB Dept", TKind::Plu},
    {211, 211, "Link PLU Original", TKind::Plu},
    {212, 212, "Link PLU Tide", TKind::Plu},
    {250, 250, "Combo PLU Original", TKind::Plu},
    {251, 251, "Combo PLU Tide", TKind::Plu},
    {301, 309, "% #", TKind::Percent},
    {401, 409, "(-) #", TKind::Minus},
    {501, 509, "Subtotal % #", TKind::Percent},
    {601, 609, "Subtotal (-) #", TKind::AmountF2F3},
    {1201, 1202, "Cash #", TKind::Amount},
    {1301, 1304, "Check #", TKind::Amount},
    {1311, 1314, "Tax #", TKind::Amount},
    {1401, 1408, "Charge #", TKind::Amount},
    {1411, 1418, "Charge # Refund", TKind::Amount},
    {1420, 1420, "Max Tax Gross (+)", TKind::AmountF2},
    {1430, 1430, "Man Tax Refund (-)", TKind::AmountF2},
    {1501, 1508, "", TKind::Change},
    {1911, 1914, "Cash 1 Conversion #", TKind::Amount},
    {1921, 1924, "Cash 2 Conversion #", TKind::Amount},
    {2100, 2100, "Non-Add Non Compulsory", TKind::NonAdd},
    {2101, 2101, "Non-Add Compulsory", TKind::NonAdd},
    {2200, 2200, "No Sale", TKind::NoSale},
    {10001, 10002, "RA # (Direct)", TKind::Amount},
    {10101, 10102, "RA # (Tend Total)", TKind::Amount},
    {10301, 10302, "PO # (Direct)", TKind::Amount},
    {10401, 10402, "PO # (Tend Total)", TKind::Amount},
    {11800, 11800, "RA Empl Sales", TKind::Employee},
    {11801, 11801, "RA 1 Empl Sales", TKind::Employee},
    {11802, 11802, "RA 2 Empl Sales", TKind::Employee},
};

// The change records' kinds by the digits at 48.
constexpr const char* kChangeKinds[] = {"Change Cash ", "Change Check ", "Change Charge ", "Change Conv "};

// The item fields of the kinds (bits).
enum : unsigned {
    // Each value is one bit, so that FieldsOf can join them with | and DecodeKind can test them
    // with &. A further field needs an unused power of two, the next being 4096.
    fDeptCode = 1,
    fPluCode = 2,
    fPluDesc = 4,
    fDeptDesc = 8,
    fCombo = 16,
    fShift = 32,
    fQty = 64,
    fPrice = 128,
    fRate = 256,
    fAmount = 512,
    fF2 = 1024,
    fF3 = 2048,
};
// The bits tell which fields a kind has; their positions in the record are fixed in DecodeKind.
// Some bits exclude each other: fPrice and fRate read the same ten digits, and fDeptDesc and
// fPluDesc write the same field, so no kind here has both of a pair.
unsigned FieldsOf(TKind kind) {
    switch (kind) {
    case TKind::Dept:
        return fDeptCode | fDeptDesc | fQty | fPrice | fAmount | fF2 | fF3;
    case TKind::Plu:
        return fDeptCode | fPluCode | fPluDesc | fCombo | fShift | fQty | fPrice | fAmount | fF2 | fF3;
    case TKind::Percent:
        return fDeptCode | fPluCode | fPluDesc | fRate | fAmount | fF2 | fF3;
    case TKind::Minus:
        return fDeptCode | fPluCode | fPluDesc | fQty | fPrice | fAmount | fF2 | fF3;
    case TKind::AmountF2F3:
        return fAmount | fF2 | fF3;
    case TKind::Amount:
    case TKind::Change:
    case TKind::Employee:
        return fAmount;
    case TKind::AmountF2:
        return fAmount | fF2;
    default:
        // Header and NonAdd return from DecodeKind before asking for their bits. NoSale does ask
        // and gets 0, so its row receives a descriptor and no item fields.
        return 0;
    }
}

// "m/d/y" or "h:m" without leading zeros; a one-digit last part gets a "0" before it.
std::string JoinPadLast(int64_t a, int64_t b, const char* sep, const std::string& c = {}) {
    std::string text = std::to_string(a) + sep + std::to_string(b);
    if (!c.empty())
        text += sep + c;
    // With 9, 5 and ":" the text is "9:5"; its last but one character is the separator, so a "0"
    // goes in and gives "9:05". "12:30" has a digit there and is left alone. The size test keeps
    // size() - 2 from wrapping round.
    if (text.size() >= 2 && text[text.size() - 2] == sep[0])
        text.insert(text.size() - 1, "0");
    return text;
}

void SetLong(TDataSet& ds, const char* field, int64_t value) {
    // These fields hold 32 bits, while a record can carry more: the twelve digits of Employee Num
    // may exceed 2147483647. Such a value raises an error here instead of being cut down silently.
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw ETLogRecordError(std::string("value out of range for ") + field);
    ds.FieldByName(field).SetAsLargeInt(value);
}

} // namespace

TTableDef tEcrRptSharp600TLog::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},     {"Rec Counter", pxAutoInc},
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
             {"Train Mode", pxLogical},  {"Employee Num", pxLongInt},
             {"Not Calc", pxLogical},    {"Dept Code", pxLongInt},
             {"PLU Code", pxLongInt},    {"Employee Code", pxLongInt},
             {"Non Add Code", pxNumber}, {"Price Shift", pxShort},
             {"Quantity", pxNumber},     {"Price", pxMoney},
             {"Amount", pxMoney},        {"Combo Num", pxLongInt},
             {"F2", pxLongInt},          {"F3", pxLongInt},
             {"Rate", pxNumber},         {"Label", pxBytes, 52}},
            {PrimaryIndex(2)}};
}

tEcrRptSharp600TLog::TKind tEcrRptSharp600TLog::KindOf(int recType, std::string* descriptor) {
    for (const TRecTypeDef& d : kRecTypes) {
        if (recType < d.from || recType > d.to)
            continue;
        if (descriptor) {
            *descriptor = d.descriptor;
            const std::size_t at = descriptor->find('#');
            // Type 1302 lies in the row that starts at 1301, so its place is 2 and "Check #"
            // becomes "Check 2".
            if (at != std::string::npos)
                descriptor->replace(at, 1, std::to_string(recType - d.from + 1));
        }
        return d.kind;
    }
    if (descriptor)
        descriptor->clear();
    return TKind::None;
}

std::string tEcrRptSharp600TLog::ItemName(TRptPrgTable& prg, const char* keyField, int64_t key,
                                          const char* nameField) {
    try {
        TTable* t = prg.Open(Owner());
        if (t && t->Locate(keyField, {TVariant(static_cast<double>(key))}))
            return t->FieldByName(nameField).AsString();
    } catch (const std::exception&) {
    }
    return "Undefined";
}

void tEcrRptSharp600TLog::DecodeKind(TDataSet& ds, const tEcrBuf& buf, int rec, int recType, TKind kind) {
    auto num = [&](int at, int len) { return BcdNumFromBuf(buf, rec + at, len, false); };
    auto snum = [&](int at, int len) { return BcdNumFromBuf(buf, rec + at, len, true); };
    std::string descriptor;
    KindOf(recType, &descriptor);
    if (kind == TKind::Change) {
        // Change texts need the record itself. Type 1503 with 1 at 48 gives "Change Check 3"; a
        // value from 4 up has no entry in the array and leaves the text empty.
        const int64_t which = num(48, 2);
        descriptor = which >= 0 && which < 4 ? kChangeKinds[which] + std::to_string(recType - 1500) : "";
    }
    ds.FieldByName("Descriptor").SetAsString(descriptor);

    if (kind == TKind::Header) {
        ds.FieldByName("FMode").SetAsLargeInt(num(4, 2));
        // The record holds the date as year, month, day from 6 on, and the arguments turn it
        // round: 24, 3, 7 become "3/7/24". The longest result has eight characters, the width of
        // the field.
        ds.FieldByName("Date").SetAsString(
            JoinPadLast(num(8, 2), num(10, 2), "/", std::to_string(num(6, 2))));
        ds.FieldByName("Week").SetAsLargeInt(num(12, 2));
        ds.FieldByName("Time").SetAsString(JoinPadLast(num(14, 2), num(16, 2), ":"));
        SetLong(ds, "MNo", num(18, 6));
        SetLong(ds, "CCNo", num(24, 4));
        SetLong(ds, "Clerk Num", num(28, 4));
        const char* status1[] = {"Reorder", "Item On", "Final Key", "Print Tax Exists"};
        // A name's place in the array is its bit number, so the order of the names must not
        // change.
        for (int bit = 0; bit < 4; ++bit)
            ds.FieldByName(status1[bit]).SetAsBoolean(BoolFromBuf(buf, rec + 32, bit));
        const char* status2[] = {"Trans In", "Trans Out", "BT", "GC Rcpt", "Copy Rcpt", "Train Mode"};
        // These flags start at bit 1, hence bit - 1 for the index.
        for (int bit = 1; bit <= 6; ++bit)
            ds.FieldByName(status2[bit - 1]).SetAsBoolean(BoolFromBuf(buf, rec + 34, bit));
        SetLong(ds, "Employee Num", num(36, 12));
        ds.FieldByName("Not Calc").SetAsBoolean(BoolFromBuf(buf, rec + 48, 0));
        return;
    }
    if (kind == TKind::NonAdd) {
        // A code or amount that cannot be read or stored is stored as 0.
        try {
            // Code and amount have a try block each, so an unreadable code does not cost the row
            // its amount.
            ds.FieldByName("Non Add Code").SetAsFloat(static_cast<double>(num(4, 16)));
        } catch (const std::exception&) {
            ds.FieldByName("Non Add Code").SetAsFloat(0);
        }
        try {
            ds.FieldByName("Amount").SetAsFloat(static_cast<double>(snum(36, 10)));
        } catch (const std::exception&) {
            ds.FieldByName("Amount").SetAsFloat(0);
        }
        return;
    }
    // The employee code starts at 6, where other kinds have the PLU code. FieldsOf gives this kind
    // the amount alone, so the digits are not read a second time as a PLU.
    if (kind == TKind::Employee)
        SetLong(ds, "Employee Code", num(6, 10));
    const unsigned fields = FieldsOf(kind);
    if (fields & fDeptCode) {
        const int64_t dept = num(4, 2);
        SetLong(ds, "Dept Code", dept);
        if (fields & fDeptDesc)
            ds.FieldByName("PLU Desc").SetAsString(ItemName(dept_, "Dept Num", dept, "Descriptor"));
    }
    if (fields & fPluCode) {
        const int64_t plu = num(6, 6);
        SetLong(ds, "PLU Code", plu);
        if (fields & fPluDesc)
            ds.FieldByName("PLU Desc").SetAsString(ItemName(plu_, "PLU Num", plu, "Price Name 1"));
    }
    if (fields & fCombo)
        SetLong(ds, "Combo Num", num(12, 2));
    if (fields & fShift)
        ds.FieldByName("Price Shift").SetAsLargeInt(num(18, 2));
    // Quantity has three implied decimals, while price, rate and amount below have two: 1500 is a
    // quantity of 1.5, but an amount of 15.00.
    if (fields & fQty)
        ds.FieldByName("Quantity").SetAsFloat(FromScaled(snum(20, 8), 3));
    if (fields & fPrice)
        ds.FieldByName("Price").SetAsFloat(FromScaled(snum(28, 10), 2));
    if (fields & fRate)
        ds.FieldByName("Rate").SetAsFloat(FromScaled(snum(28, 10), 2));
    if (fields & fAmount)
        ds.FieldByName("Amount").SetAsFloat(FromScaled(snum(38, 10), 2));
    // Change records use these digits to pick their text, which is why their kind has no fF2.
    if (fields & fF2)
        SetLong(ds, "F2", num(48, 2));
    if (fields & fF3)
        SetLong(ds, "F3", num(50, 2));
}

void tEcrRptSharp600TLog::BufToRec(TDataSet& ds, const tEcrBuf& buf, int, int& off) {
    const int rec = off;
    // The offset is moved before anything can throw, so a caller that skips a failed record finds
    // it at the next one. The steps below turn their own failures into an ETLogRecordError that
    // names the step.
    off = rec + PrgRecSize();
    try {
        ds.FieldByName("Poll Id").SetAsInteger(PollId);
    } catch (const std::exception&) {
        throw ETLogRecordError("Could not set POLL ID");
    }
    int64_t recType = 0;
    try {
        recType = BcdNumFromBuf(buf, rec, 4, false);
    } catch (const std::exception&) {
        throw ETLogRecordError("Could not get record type");
    }
    try {
        ds.FieldByName("Rec Type").SetAsLargeInt(recType);
    } catch (const std::exception&) {
        throw ETLogRecordError("Could not set record type");
    }
    const TKind kind = KindOf(static_cast<int>(recType));
    // A type that is not listed is not an error: its row keeps Poll Id, Rec Type and the raw
    // Label, without a descriptor or item fields.
    if (kind != TKind::None) {
        try {
            DecodeKind(ds, buf, rec, static_cast<int>(recType), kind);
        } catch (const std::exception&) {
            throw ETLogRecordError("CASE Statement error on record type: " + std::to_string(recType));
        }
    }
    try {
        // The raw text is kept beside the decoded fields. Its 52 characters reach as far as F3 at
        // 50 and 51, and equal the width of Label. The length is given explicitly, so a zero
        // character does not end the copy; the buffer must hold that many characters from rec on.
        ds.FieldByName("Label").SetAsBytes(std::string(buf.data() + rec, 52));
    } catch (const std::exception&) {
        throw ETLogRecordError("Failed on moving buffer to db");
    }
}

TTable* tEcrRptSharp600TLog::ServerNames() {
    return SrvDescPrg.Open(Owner());
}

void tEcrRptSharp600TLog::Present(bool preview, int pollId) {
    PresentSharp600Printout(*this, preview, pollId, true);
}

} // namespace ecr
