// The department, department-group and department-markdown reports of the 600.
#include "models/sharp600/EcrRptSharp600Depts.h"

#include "core/framework/TableScan.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "platform/db/Table.h"

#include <algorithm>

namespace ecr {

// ---- Department ----------------------------------------------------------------------------

TTableDef tEcrRptSharp600Dept::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Department", pxLongInt},
             {"Description", pxAlpha, 16},
             {"Amount", pxMoney},
             {"Quantity", pxNumber},
             {"OIL", pxNumber}},
            {PrimaryIndex(2)}};
}

// The record is the code (2 characters), the description (d, width slot 4), the amount (10), the
// quantity (8) and the "OIL" value (8), which gives the record size of d + 28. The Department
// Group report decodes its records here too, so a changed offset affects both reports. The "OIL"
// value is left to BufToRec.
tEcrRptSharp600Dept::TDeptRecord tEcrRptSharp600Dept::ReadDeptRecord(const tEcrBuf& buf, int off) {
    const int d = FieldWidths[4];
    const bool fractional = FirstRowFlag(SrvPrg, Owner(), "Fractional Quantity", false);
    TDeptRecord r;
    r.dept = BcdNumFromBuf(buf, off, 2, false);
    r.amount = FromScaled(BcdNumFromBuf(buf, off + 2 + d, 10, true), 2);
    const int64_t qty = BcdNumFromBuf(buf, off + 12 + d, 8, true);
    // A raw quantity of 1500 becomes 1.5 when the register keeps fractions and stays 1500 when it
    // does not. A missing flag counts as no fractions.
    r.quantity = fractional ? FromScaled(qty, 3) : static_cast<double>(qty);
    return r;
}

void tEcrRptSharp600Dept::BufToRec(TDataSet& ds, const tEcrBuf& buf, int, int& off) {
    const int rec = off;
    const int d = FieldWidths[4];
    const TDeptRecord r = ReadDeptRecord(buf, rec);
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Department").SetAsLargeInt(r.dept);
    // The width in the register's file may exceed the table's 16 characters, so the text is cut at
    // its first NUL and then to the field size.
    ds.FieldByName("Description").SetAsString(TextBeforeNul(StrFromBuf(buf, rec + 2, d)).substr(0, 16));
    ds.FieldByName("Amount").SetAsFloat(r.amount);
    ds.FieldByName("Quantity").SetAsFloat(r.quantity);
    ds.FieldByName("OIL").SetAsLargeInt(BcdNumFromBuf(buf, rec + 20 + d, 8, false));
    off = rec + PrgRecSize();
}

// ---- Department Group ----------------------------------------------------------------------

TTableDef tEcrRptSharp600DeptGrp::TableDefinition() const {
    return {{},
            {{"Poll Id", pxLongInt},
             {"Dept Group Num", pxLongInt},
             {"Index", pxLongInt},
             {"Dept Group Name", pxAlpha, 32},
             {"Amount", pxMoney},
             {"Quantity", pxNumber}},
            {PrimaryIndex(3), SecondaryIndex("GroupNum", {1, 2}, 256, 0)}};
}

// Leaves one zeroed row for each group that has departments and fills groupNums_, which BufToRec
// needs to find those rows. If either programming table is missing no row is built and the map
// stays empty, so later records add nothing.
void tEcrRptSharp600DeptGrp::BuildGroupRows(TTable& table) {
    groupNums_.clear();
    TTable* groups = DeptGrPrg.Open(Owner());
    TTable* depts = DeptPrg.Open(Owner());
    if (groups && depts) {
        int k = 0;
        for (groups->First(); !groups->Eof(); groups->Next()) {
            // The count also runs over groups that get no row, because a department's "Group" is
            // the place in the whole group table. With departments only in groups 1 and 3, the map
            // keys are 1 and 3, not 1 and 2.
            ++k;
            if (!depts->Locate("Group", {TVariant(k)})) {
                if (k == 1)
                    table.Delete(); // the row of block 1 holds no group
                continue;
            }
            // Block 1 has already left a row in the table, so the first group overwrites it
            // instead of appending. That row gets index 0, and later groups get their place k.
            if (k == 1)
                table.Edit(); // the row of block 1
            else
                table.Append();
            table.FieldByName("Index").SetAsInteger(k == 1 ? 0 : k);
            table.FieldByName("Poll Id").SetAsInteger(PollId);
            table.FieldByName("Dept Group Name").SetAsString(groups->FieldByName("Desc").AsString());
            const TField& number = groups->FieldByName("Dept Num");
            table.FieldByName("Dept Group Num").SetAsVariant(number.AsVariant());
            groupNums_[k] = number.IsNull() ? 0 : number.AsLargeInt();
            // The totals must start at 0, since BufToRec adds to what the row already holds.
            table.FieldByName("Amount").SetAsFloat(0);
            table.FieldByName("Quantity").SetAsFloat(0);
            table.Post();
        }
    }
}

void tEcrRptSharp600DeptGrp::RptBufToTbl(TTable& table, const tEcrBuf& buf) {
    // Block 1 starts a new poll: clearing the flag makes the next data block build its group rows
    // afresh.
    if (BlkCnt == 1) {
        groupsBuilt_ = false;
        tEcrRptSharp600::RptBufToTbl(table, buf);
        return;
    }
    // A slash in the third character marks a header block, which holds no records. The length test
    // keeps the read inside a short block.
    if (BlkLen > 2 && buf[2] == '/') {
        ReadHeader600(buf, BlkLen);
        return;
    }
    const std::vector<int> records = DataBlockRecords(BlkLen);
    if (!groupsBuilt_) {
        // The flag is set before the build, so later data blocks of the poll do not build the rows
        // again and reset the running totals.
        groupsBuilt_ = true;
        BuildGroupRows(table);
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        int off = records[i];
        try {
            BufToRec(table, buf, static_cast<int>(i), off);
            // BufToRec opens the edit but leaves the posting to this loop. A record that matched
            // no group opened no edit, so there is nothing to post.
            if (table.State() == dsEdit || table.State() == dsInsert)
                table.Post();
        } catch (...) {
            // A half-changed row is dropped before the error goes on to the caller; rows posted
            // earlier keep their sums.
            if (table.State() == dsEdit || table.State() == dsInsert)
                table.Cancel();
            throw;
        }
    }
}

// The record's department names its group ("Group" of the department table:
// the group's place in the group table, from 1); the group row of this poll
// built for that group takes the record, found by its "Dept Group Num".
void tEcrRptSharp600DeptGrp::BufToRec(TDataSet& ds, const tEcrBuf& buf, int, int& off) {
    const TDeptRecord r = ReadDeptRecord(buf, off);
    // The offset moves on before the early returns, so a skipped record still counts as consumed.
    off += PrgRecSize();
    if (r.dept <= 0)
        return;
    TTable* depts = DeptPrg.Open(Owner());
    if (!depts || !depts->Locate("Dept Num", {TVariant(r.dept)}))
        return;
    const TField& group = depts->FieldByName("Group");
    if (group.IsNull())
        return;
    // The place is translated into the group's own number. If the third group record has number 7,
    // a department with "Group" 3 adds to the row numbered 7. The search includes the poll id, so
    // rows of other polls are not touched.
    const auto row = groupNums_.find(group.AsLargeInt());
    if (row == groupNums_.end() ||
        !ds.Locate("Poll Id;Dept Group Num", {TVariant(PollId), TVariant(row->second)}))
        return;
    ds.Edit();
    TField& amount = ds.FieldByName("Amount");
    amount.SetAsFloat(amount.AsFloat() + r.amount);
    TField& qty = ds.FieldByName("Quantity");
    qty.SetAsFloat(qty.AsFloat() + r.quantity);
}

// ---- Dept. Markdown ------------------------------------------------------------------------

TTableDef tEcrRptSharp600DeptMrkDwn::TableDefinition() const {
    return tEcrRptSharp750DeptMrkDwn::MarkdownTable();
}

std::string tEcrRptSharp600DeptMrkDwn::MarkdownDesc(int id) {
    return tEcrRptSharp750DeptMrkDwn::MarkdownDesc(id, 5);
}

void tEcrRptSharp600DeptMrkDwn::BufToRec(TDataSet& ds, const tEcrBuf& buf, int, int& off) {
    const int rec = off;
    const int id = BlkCnt / 2; // blocks 2 and 3 the first markdown, 4 and 5 the second ...
    ds.FieldByName("Poll Id").SetAsInteger(PollId);
    ds.FieldByName("Markdown ID").SetAsInteger(id);
    const std::string desc = MarkdownDesc(id);
    // An id without a name leaves the description unset; the figures are stored all the same.
    if (!desc.empty())
        ds.FieldByName("Markdown Desc").SetAsString(desc);
    // The fields read take 2, 10 and 6 characters, 18 in all, which equals the record size when
    // width slot 0 is 2.
    ds.FieldByName("Department").SetAsLargeInt(BcdNumFromBuf(buf, rec, 2, false));
    ds.FieldByName("Amount").SetAsFloat(FromScaled(BcdNumFromBuf(buf, rec + 2, 10, true), 2));
    ds.FieldByName("Quantity").SetAsLargeInt(BcdNumFromBuf(buf, rec + 12, 6, true));
    off = rec + PrgRecSize();
}

} // namespace ecr
