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

// kKinds keeps addresses of its members, so it must live as long as that table does.
const TSharp750TLogLayouts kLayouts("T-LOG 770");

// What BufToRec adds to a record beyond the fields its layout decodes.
enum class TExtra { None, PluName, Header, NonAdd };

// Record types from..to and what their records carry.
struct TLogKind {
    // Both ends belong to the range; a lone type stands in both.
    int from, to;
    const TRecordLayout* fields;
    TExtra extra;
};

// The ranges do not overlap, so their order has no effect on what FindKind returns.
const TLogKind kKinds[] = {
    {1, 1, &kLayouts.header, TExtra::Header},        {100, 100, &kLayouts.dept, TExtra::None},
    {200, 200, &kLayouts.plu, TExtra::PluName},      {211, 212, &kLayouts.plu, TExtra::PluName},
    {250, 251, &kLayouts.plu, TExtra::PluName},      {301, 309, &kLayouts.itemRate, TExtra::PluName},
    {401, 409, &kLayouts.itemDisc, TExtra::PluName}, {501, 509, &kLayouts.itemRate, TExtra::PluName},
    {601, 609, &kLayouts.amountF2F3, TExtra::None},  {1201, 1202, &kLayouts.amount, TExtra::None},
    {1301, 1304, &kLayouts.amount, TExtra::None},    {1311, 1314, &kLayouts.amount, TExtra::None},
    {1401, 1408, &kLayouts.amount, TExtra::None},    {1411, 1418, &kLayouts.amount, TExtra::None},
    {1420, 1420, &kLayouts.amountF2, TExtra::None},  {1430, 1430, &kLayouts.amountF2, TExtra::None},
    {1501, 1508, &kLayouts.amount, TExtra::None},    {1911, 1914, &kLayouts.amount, TExtra::None},
    {1921, 1924, &kLayouts.amount, TExtra::None},    {2100, 2101, &kLayouts.amount, TExtra::NonAdd},
    {2200, 2200, &kLayouts.none, TExtra::None},      {10001, 10002, &kLayouts.amount, TExtra::None},
    {10101, 10102, &kLayouts.amount, TExtra::None},  {10301, 10302, &kLayouts.amount, TExtra::None},
    {10401, 10402, &kLayouts.amount, TExtra::None},  {11800, 11802, &kLayouts.raEmpl, TExtra::None},
};

const TLogKind* FindKind(int recType) {
    for (const TLogKind& k : kKinds)
        if (recType >= k.from && recType <= k.to)
            return &k;
    // Types between the ranges end here too: 205 lies past 200 and before 211.
    return nullptr;
}

// A "0" before the last character when the one before it is `sep`: "12/31/5" -> "12/31/05".
std::string PadLast(std::string text, char sep) {
    // Only the last part is padded: "9:5" becomes "9:05", the hour staying as it is. The length
    // test keeps the look at the last character but one within the string.
    if (text.size() >= 2 && text[text.size() - 2] == sep)
        text.insert(text.size() - 1, "0");
    return text;
}

} // namespace

// The 750's table, counting its rows in "Rec Num" and keeping "Non Add Code" as a whole number.
TTableDef tEcrRptSharp770TLog::TableDefinition() const {
    TTableDef def = Sharp750TLogTableDef();
    for (TTableFieldDef& f : def.fields)
        if (f.name == "Recor Counter")
            f = {"Rec Num", pxLongInt};
        else if (f.name == "Non Add Code")
            f.type = pxLongInt;
    return def;
}

// A record of any type gets its number, type and raw bytes stored, while the descriptor, the
// layout's fields and the extras need a row in kKinds.
void tEcrRptSharp770TLog::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    // Offsets are taken from the record's start, and off is set from it at the end, so the step to
    // the next record does not depend on which fields were read.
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
            // A table without the field "Price Name 1" also leaves "Undefined" standing.
            if (plu && plu->Active() && plu->FindKey({TVariant(dec(6, 6))}))
                if (TField* f = plu->FindField("Price Name 1"))
                    name = f->AsString();
            ds.FieldByName("PLU Desc").SetAsString(name);
            break;
        }
        case TExtra::Header:
            // The digits 051231 from position 6 are read as 12, 31 and 5; to_string drops the
            // leading zero and PadLast restores it, for "12/31/05". The first two parts stay
            // unpadded, as in "1/2/05".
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
            // Sixteen digits less two can reach 99999999999999, far beyond the 2147483647 the
            // field takes. Such a code stops the record with an error, before its raw bytes are
            // stored, instead of being cut to a wrong number.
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
    // The undecoded record goes in whole, so the buffer must hold all PrgRecSize bytes from rec
    // on.
    ds.FieldByName("Label").SetAsBytes(std::string(buf.begin() + rec, buf.begin() + rec + PrgRecSize()));
    off = rec + PrgRecSize();
}

void tEcrRptSharp770TLog::Present(bool preview, int pollId) {
    PresentTitledPrintout(*this, preview, pollId);
}

} // namespace ecr
