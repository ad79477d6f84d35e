// The 770's transaction log: the record types as one table of kinds, each
// naming the fields its records carry; the descriptors are the 750's.
#include "core/framework/Ecr.h"
#include "core/framework/TableScan.h"
#include "models/sharp750/Sharp750RptPrint.h"
#include "models/sharp770/Sharp770Reports.h"
#include "platform/base/Exception.h"
#include "platform/db/Table.h"

#include <cstdint>
#include <limits>

namespace ecr {

using namespace ecr::layout;

namespace {

constexpr int kChangeKindOff = 48;

#define TLOG_AMOUNT Bcd(38, 10, "Amount").Signed().Scaled(2)
#define TLOG_F2 Bcd(48, 2, "F2")
#define TLOG_F3 Bcd(50, 2, "F3")
#define TLOG_QTY Bcd(20, 8, "Quantity").Signed().Scaled(3)
#define TLOG_PRICE Bcd(28, 10, "Price").Signed().Scaled(2)
#define TLOG_ITEM Bcd(4, 2, "Dept Code"), Bcd(6, 6, "PLU Code")

const TRecordLayout kHeader("T-LOG 770 Record Header",
                            {Bcd(4, 2, "FMode"), Bcd(12, 2, "Week"), Bcd(18, 6, "MNo"), Bcd(24, 4, "CCNo"),
                             Bcd(28, 4, "Clerk Num"), Flag(32, 0, "Reorder"), Flag(32, 1, "Item On"),
                             Flag(32, 2, "Final Key"), Flag(32, 3, "Print Tax Exists"),
                             Flag(34, 1, "Trans In"), Flag(34, 2, "Trans Out"), Flag(34, 3, "BT"),
                             Flag(34, 4, "GC Rcpt"), Flag(34, 5, "Copy Rcpt"), Flag(34, 6, "Train Mode"),
                             Bcd(36, 12, "Employee Num"), Flag(48, 0, "Not Calc")});
const TRecordLayout kDept("T-LOG 770 Department",
                          {Bcd(4, 2, "Dept Code"), TLOG_QTY, TLOG_PRICE, TLOG_AMOUNT, TLOG_F2, TLOG_F3});
const TRecordLayout kPlu("T-LOG 770 PLU", {TLOG_ITEM, Bcd(12, 2, "Combo Num"), Bcd(18, 2, "Price Shift"),
                                           TLOG_QTY, TLOG_PRICE, TLOG_AMOUNT, TLOG_F2, TLOG_F3});
const TRecordLayout kItemRate("T-LOG 770 Percent", {TLOG_ITEM, Bcd(28, 10, "Rate").Signed().Scaled(2),
                                                    TLOG_AMOUNT, TLOG_F2, TLOG_F3});
const TRecordLayout kItemDisc("T-LOG 770 Discount",
                              {TLOG_ITEM, TLOG_QTY, TLOG_PRICE, TLOG_AMOUNT, TLOG_F2, TLOG_F3});
const TRecordLayout kAmountF2F3("T-LOG 770 Subtotal Discount", {TLOG_AMOUNT, TLOG_F2, TLOG_F3});
const TRecordLayout kAmountF2("T-LOG 770 Manual Tax", {TLOG_AMOUNT, TLOG_F2});
const TRecordLayout kAmount("T-LOG 770 Amount", {TLOG_AMOUNT});
const TRecordLayout kRAEmpl("T-LOG 770 RA Employee", {Bcd(6, 10, "Employee Code"), TLOG_AMOUNT});
const TRecordLayout kNone("T-LOG 770", {});

#undef TLOG_AMOUNT
#undef TLOG_F2
#undef TLOG_F3
#undef TLOG_QTY
#undef TLOG_PRICE
#undef TLOG_ITEM

enum class TExtra { None, PluName, Header, NonAdd };

// Record types from..to and what their records carry.
struct TLogKind {
    int from, to;
    const TRecordLayout* fields;
    TExtra extra;
};

const TLogKind kKinds[] = {
    {1, 1, &kHeader, TExtra::Header},        {100, 100, &kDept, TExtra::None},
    {200, 200, &kPlu, TExtra::PluName},      {211, 212, &kPlu, TExtra::PluName},
    {250, 251, &kPlu, TExtra::PluName},      {301, 309, &kItemRate, TExtra::PluName},
    {401, 409, &kItemDisc, TExtra::PluName}, {501, 509, &kItemRate, TExtra::PluName},
    {601, 609, &kAmountF2F3, TExtra::None},  {1201, 1202, &kAmount, TExtra::None},
    {1301, 1304, &kAmount, TExtra::None},    {1311, 1314, &kAmount, TExtra::None},
    {1401, 1408, &kAmount, TExtra::None},    {1411, 1418, &kAmount, TExtra::None},
    {1420, 1420, &kAmountF2, TExtra::None},  {1430, 1430, &kAmountF2, TExtra::None},
    {1501, 1508, &kAmount, TExtra::None},    {1911, 1914, &kAmount, TExtra::None},
    {1921, 1924, &kAmount, TExtra::None},    {2100, 2101, &kAmount, TExtra::NonAdd},
    {2200, 2200, &kNone, TExtra::None},      {10001, 10002, &kAmount, TExtra::None},
    {10101, 10102, &kAmount, TExtra::None},  {10301, 10302, &kAmount, TExtra::None},
    {10401, 10402, &kAmount, TExtra::None},  {11800, 11802, &kRAEmpl, TExtra::None},
};

const TLogKind* FindKind(int recType) {
    for (const TLogKind& k : kKinds)
        if (recType >= k.from && recType <= k.to)
            return &k;
    return nullptr;
}

// A "0" before the last character when the one before it is `sep`: "12/31/5" -> "12/31/05".
std::string PadLast(std::string text, char sep) {
    if (text.size() >= 2 && text[text.size() - 2] == sep)
        text.insert(text.size() - 1, "0");
    return text;
}

} // namespace

TTableDef tEcrRptSharp770TLog::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},      {"Rec Num", pxLongInt},
             {"Rec Type", pxLongInt},     {"Descriptor", pxAlpha, 30},
             {"PLU Desc", pxAlpha, 30},   {"FMode", pxShort},
             {"Date", pxAlpha, 8},        {"Week", pxShort},
             {"Time", pxAlpha, 5},        {"MNo", pxLongInt},
             {"CCNo", pxLongInt},         {"Clerk Num", pxLongInt},
             {"Reorder", pxLogical},      {"Item On", pxLogical},
             {"Final Key", pxLogical},    {"Print Tax Exists", pxLogical},
             {"Mode", pxShort},           {"Trans In", pxLogical},
             {"Trans Out", pxLogical},    {"BT", pxLogical},
             {"GC Rcpt", pxLogical},      {"Copy Rcpt", pxLogical},
             {"Train Mode", pxLogical},   {"Employee Num", pxNumber},
             {"Not Calc", pxLogical},     {"Dept Code", pxLongInt},
             {"PLU Code", pxLongInt},     {"Employee Code", pxLongInt},
             {"Non Add Code", pxLongInt}, {"Price Shift", pxShort},
             {"Quantity", pxNumber},      {"Price", pxMoney},
             {"Amount", pxMoney},         {"Combo Num", pxLongInt},
             {"F2", pxLongInt},           {"F3", pxLongInt},
             {"Rate", pxNumber},          {"Label", pxBytes, 52}},
            {PrimaryIndex(2)}};
}

void tEcrRptSharp770TLog::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    const int rec = off;
    auto dec = [&](int at, int len) { return BcdNumFromBuf(buf, rec + at, len, false); };
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Rec Num").SetAsInteger(PollRecordNo(index) + 1);
    const int recType = static_cast<int>(dec(0, 4));
    ds.FieldByName("Rec Type").SetAsInteger(recType);
    if (const TLogKind* kind = FindKind(recType)) {
        const std::string desc = tEcrRptSharp750TLog::Descriptor(recType, dec(kChangeKindOff, 2));
        if (!desc.empty())
            ds.FieldByName("Descriptor").SetAsString(desc);
        kind->fields->Decode(buf, rec, ds, LayoutContext(index + 1));
        switch (kind->extra) {
        case TExtra::PluName: {
            // A PLU the table does not hold, or a model without the table, reads "Undefined".
            std::string name = "Undefined";
            TTable* plu = plu_.Open(Owner());
            if (plu && plu->Active() && plu->FindKey({TVariant(dec(6, 6))}))
                if (TField* f = plu->FindField("Price Name 1"))
                    name = f->AsString();
            ds.FieldByName("PLU Desc").SetAsString(name);
            break;
        }
        case TExtra::Header:
            ds.FieldByName("Date").SetAsString(PadLast(std::to_string(dec(8, 2)) + "/" +
                                                           std::to_string(dec(10, 2)) + "/" +
                                                           std::to_string(dec(6, 2)),
                                                       '/'));
            ds.FieldByName("Time").SetAsString(
                PadLast(std::to_string(dec(14, 2)) + ":" + std::to_string(dec(16, 2)), ':'));
            break;
        case TExtra::NonAdd: {
            // Hundredths of the sixteen digits, kept as a whole number.
            const std::int64_t code = dec(6, 16) / 100;
            if (code > std::numeric_limits<std::int32_t>::max())
                throw EConvertError("T-LOG record " + std::to_string(PollRecordNo(index) + 1) +
                                    ": Non Add Code " + std::to_string(code) + " does not fit its field");
            ds.FieldByName("Non Add Code").SetAsLargeInt(code);
            break;
        }
        case TExtra::None:
            break;
        }
    }
    ds.FieldByName("Label").SetAsBytes(std::string(buf.begin() + rec, buf.begin() + rec + PrgRecSize()));
    off = rec + PrgRecSize();
}

void tEcrRptSharp770TLog::Present(bool preview, int pollId) {
    PresentTitledPrintout(*this, preview, pollId);
}

} // namespace ecr
