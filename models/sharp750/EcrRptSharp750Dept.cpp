// The department and department-markdown reports of the 750.
#include "models/sharp750/EcrRptSharp750.h"

#include "core/framework/TableScan.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "platform/db/DataSet.h"

namespace ecr {

using namespace ecr::layout;

// ---- Department ----------------------------------------------------------------------------

TTableDef tEcrRptSharp750Dept::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Department", pxLongInt},
             {"Description", pxAlpha, 16},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(2)}};
}

// The description takes width slot 4; the quantity is in thousandths when the
// register keeps fractional quantities.
const TRecordLayout* tEcrRptSharp750Dept::RecordLayout() const {
    // Amount and quantity have no fixed offset: each starts where the field before it ends, so a
    // change in the description's width moves both.
    constexpr int next = TLayoutField::FollowPrevious;
    // Both layouts are function statics, built once and returned by address, so the pointer stays
    // valid after the call.
    static const TRecordLayout whole(
        "Department", {Bcd(0, 2, "Department"), Text(2, 0, "Description").Width(4),
                       Bcd(next, 10, "Amount").Signed().Scaled(2), Bcd(next, 8, "Quantity").Signed()});
    static const TRecordLayout fractional("Department",
                                          {Bcd(0, 2, "Department"), Text(2, 0, "Description").Width(4),
                                           Bcd(next, 10, "Amount").Signed().Scaled(2),
                                           Bcd(next, 8, "Quantity").Signed().Scaled(3)});
    // BufToRec sets fractional_ before the base class decodes the record. With it set, a quantity
    // of 1500 is stored as 1.5, otherwise as 1500.
    return fractional_ ? &fractional : &whole;
}

void tEcrRptSharp750Dept::BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) {
    // Without the system options the quantities are taken as whole numbers.
    fractional_ = FirstRowFlag(SrvPrg, Owner(), "Fractional Quantity", false);
    // The base call fills the layout's fields and moves off past the record. The poll id is not in
    // the layout, so it is set afterwards.
    tEcrRptSharp750::BufToRec(ds, buf, index, off);
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    // The stored description (at most 16 characters) without the characters from 128 up.
    TField& desc = ds.FieldByName("Description");
    std::string text = desc.AsString();
    // The cast matters where char is signed: bytes from 128 up would be negative there and never
    // pass the comparison.
    std::erase_if(text, [](char c) { return static_cast<unsigned char>(c) >= 128; });
    desc.SetAsString(text);
}

// ---- Dept. Markdown ------------------------------------------------------------------------

int tEcrRptSharp750DeptMrkDwn::GetPrgRecSize() const {
    int size = 0;
    for (std::int16_t w : FieldWidth)
        size += w;
    return size;
}

TTableDef tEcrRptSharp750DeptMrkDwn::MarkdownTable() {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Markdown ID", pxLongInt},
             {"Department", pxLongInt},
             {"Markdown Desc", pxAlpha, 20},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(3)}};
}

TTableDef tEcrRptSharp750DeptMrkDwn::TableDefinition() const {
    return MarkdownTable();
}

std::string tEcrRptSharp750DeptMrkDwn::MarkdownDesc(int id) {
    return MarkdownDesc(id, 9);
}

std::string tEcrRptSharp750DeptMrkDwn::MarkdownDesc(int id, int perKind) {
    // With nine per kind, id 3 gives "Item (-) 3" and id 12 gives "Item % 3". Ids below 1 or above
    // 18 give an empty string.
    if (id >= 1 && id <= perKind)
        return "Item (-) " + std::to_string(id);
    if (id > perKind && id <= 2 * perKind)
        return "Item % " + std::to_string(id - perKind);
    return {};
}

void tEcrRptSharp750DeptMrkDwn::BufToRec(TDataSet& ds, const tEcrBuf& buf, int, int& off) {
    const int rec = off;
    const int size = PrgRecSize();
    // Each markdown's lines come in a data block of their own after a header block.
    const int id = BlkCnt / 2 + BlkCnt % 2;
    // The id is BlkCnt halved and rounded up, so blocks 1 and 2 give 1, blocks 3 and 4 give 2.
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Markdown ID").SetAsInteger(id);
    // An id outside both ranges still gets its row, with the description left unset.
    const std::string desc = MarkdownDesc(id);
    if (!desc.empty())
        ds.FieldByName("Markdown Desc").SetAsString(desc);
    ds.FieldByName("Department").SetAsLargeInt(BcdNumFromBuf(buf, rec, 2, false));
    // A record of two digits holds the department alone. Reading on would take digits of the next
    // record, so amount and quantity stay unset.
    if (size > 2) {
        ds.FieldByName("Amount").SetAsFloat(FromScaled(BcdNumFromBuf(buf, rec + 2, 10, true), 2));
        ds.FieldByName("Quantity").SetAsLargeInt(BcdNumFromBuf(buf, rec + 12, 6, true));
    }
    // The step is the full record size, whether or not the amounts were read, so the next record
    // starts in the right place.
    off = rec + size;
}

} // namespace ecr
