#pragma once
#include "core/framework/sharp/SharpRptSpec.h"
#include "models/sharp600/EcrRptSharp600.h"
#include "models/sharp750/EcrRptSharp750.h"

#include <cstdint>
#include <map>
#include <string>

namespace ecr {

// "Department": one record a department; the description takes width slot 4,
// the quantity is in thousandths when the register keeps fractional quantities.
inline constexpr TSharpRptSpec kEcrRptSharp600DeptSpec("Department", 1, "10", kBase, kBase, kBase,
                                                       "TQrEcrRptSharp750Dept");
class tEcrRptSharp600Dept : public TSharpRpt<tEcrRptSharp600, kEcrRptSharp600DeptSpec> {
public:
    int GetPrgRecSize() const override { return FieldWidths[4] + 28; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

    // A department record's values.
    struct TDeptRecord {
        int64_t dept = 0;
        double amount = 0;
        double quantity = 0;
    };
    TDeptRecord ReadDeptRecord(const tEcrBuf& buf, int off);

    TRptPrgTable SrvPrg{"tEcrPrgSharp600Srv"};
    TRptPrgTable DeptPrg{"tEcrPrgSharp600Dept"};
    TRptPrgTable DeptGrPrg{"tEcrPrgSharp750DeptGrp"};
};

// "Department Group": the department records added up into one row a
// department group of the machine's programming. The group rows are written
// before the first data block's records; each record adds to the row of its
// department's group.
inline constexpr TSharpRptSpec kEcrRptSharp600DeptGrpSpec("Department Group", kBaseCode, "13", kBase, kBase,
                                                          "TfrmEcrRptOptSharp600NoZNoZero",
                                                          "TQrEcrRptSharp600DeptGroup");
class tEcrRptSharp600DeptGrp : public TSharpRpt<tEcrRptSharp600Dept, kEcrRptSharp600DeptGrpSpec> {
public:
    TTableDef TableDefinition() const override;
    void RptBufToTbl(TTable& table, const tEcrBuf& buf) override;
    // Adds the record to its group row (left in edit mode); a record without one adds nothing.
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

private:
    // The group rows of the poll: one a group record with departments, in group-table order.
    void BuildGroupRows(TTable& table);
    bool groupsBuilt_ = false;
    // The "Dept Group Num" of the row built for the k-th group record, by k
    // (a department's "Group"): the group table's numbers need not run from 1.
    std::map<std::int64_t, std::int64_t> groupNums_;
};

// "Dept. Markdown": the department lines of each item markdown; two blocks
// (a header and a data block) a markdown.
inline constexpr TSharpRptSpec kEcrRptSharp600DeptMrkDwnSpec("Dept. Markdown", 2, "19", kBase,
                                                             "tEcrRptSharp600DptMdn",
                                                             "TfrmEcrRptOptSharp600NoZNoZero",
                                                             "TQrEcrRptSharp750DeptMrkDwn");
class tEcrRptSharp600DeptMrkDwn : public TSharpRpt<tEcrRptSharp600, kEcrRptSharp600DeptMrkDwnSpec> {
public:
    int GetPrgRecSize() const override { return FieldWidths[0] + 16; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    // "Item (-) 1" .. "Item (-) 5" for 1..5, "Item % 1" .. "Item % 5" for 6..10, else empty.
    static std::string MarkdownDesc(int id);
};

} // namespace ecr
