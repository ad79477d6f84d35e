#pragma once
#include "core/framework/sharp/SharpRptSpec.h"
#include "models/sharp600/EcrRptSharp600.h"
#include "models/sharp750/EcrRptSharp750.h"

#include <cstdint>
#include <string>

namespace ecr {

// The item code of the 600's PLU/UPC files: 14 decimal digits whose leading
// digits give the item type ("PLU", "EAN_13", "EAN_8", "UPC_A", "UPC_E") and
// the rest the item number. False (type and number untouched) for a code
// with none of the prefixes.
bool SplitSharp600ItemCode(int64_t code, std::string& type, int64_t& number);

// "PLU/UPC": one row an item and price level. The register lists the items of
// each level in ascending order, so a code not above the last starts the next
// level. The record is as long as all 80 widths together; its amounts follow
// the item code or the item name, as the file allocation of file 17 says.
inline constexpr TSharpSqlLists kEcrRptSharp600PluSql{
    "Level;PLU NUM;Type", "PLU NUM;Level;Type;Amount;Quantity;Combo Amt;Combo Qty;Waste",
    "Amount;Quantity;Combo Amt;Combo Qty;Waste"};
inline constexpr TSharpRptSpec kEcrRptSharp600PluSpec("PLU/UPC", 17, "20", kBase, kBase,
                                                      "TfrmEcrRptOptSharp600NoInline", "TQrEcrRptSharp600PLU",
                                                      0, &kEcrRptSharp600PluSql);
class tEcrRptSharp600Plu : public TSharpRpt<tEcrRptSharp600, kEcrRptSharp600PluSpec> {
public:
    tEcrRptSharp600Plu(); // option 8 is 1
    // A reset job of table 08.
    void InlineResetFields(std::string& field3, std::string& field5) const override {
        (void)field3;
        field5 = "08";
    }
    // Reads the file allocation of file 17 (AmtAfterCode, NamePerLevel) and
    // answers the range pattern; the area option asks for area 2.
    std::string GetCode3() const override;
    int GetPrgRecSize() const override;
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

    // The PLU table of the printout's description refresh; null without one.
    TTable* PluNames();

    // The first record of the poll's data: block 2, record 0.
    bool FirstDataRecord(int index) const { return PollRecordNo(index) == 1; }
    // The running number of the PLU/UPC reports: the header block counts as a block.
    int ItemRecordNo(int index) const { return (BlkCnt - 1) * GetMaxRecsInBlk() + index + 1; }
    // Characters of the record before its amounts.
    int AmountBlock() const { return AmtAfterCode ? 14 : 14 + FieldWidths[4]; }

    mutable TRptPrgTable SrvPrg{"tEcrPrgSharp600Srv"};
    mutable TRptPrgTable PLUPrg{"tEcrPrgSharp600PLU"};
    mutable TRptPrgTable DescPrg{"tEcrPrgSharp600FileAlloc"};
    int32_t CurLevel = 1;
    double PrevItemCode = -1.0;
    mutable bool AmtAfterCode = false;
    mutable bool NamePerLevel = false;

protected:
    // The PLU row of an item: the first one of (number, type) in key order.
    TTable* FindPlu(int64_t number, const std::string& type);

private:
    TRptPrgTable printNames_{"tEcrPrgSharp600PLU"};
};

// "PLU/UPC By Dept": the PLU/UPC records with the item's department from the
// PLU table, ordered by department; a level starts at a code below the last.
inline constexpr TSharpRptSpec kEcrRptSharp600PluByDeptSpec("PLU/UPC By Dept", kBaseCode, kBase, kBase, kBase,
                                                            kBase, "TQrEcrRptSharp600PLUByDept");
class tEcrRptSharp600PluByDept : public TSharpRpt<tEcrRptSharp600Plu, kEcrRptSharp600PluByDeptSpec> {
public:
    tEcrRptSharp600PluByDept();
    // Registered as a 600 report, not a PLU report: the reset job of every 600 report.
    void InlineResetFields(std::string& field3, std::string& field5) const override {
        tEcrRptSharp::InlineResetFields(field3, field5);
    }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    void Present(bool preview, int pollId) override;

protected:
    void SetSQLGroupList() override { sqlGroupList_.reset(); }
    void SetSQLFieldsList() override { sqlFieldsList_.reset(); }
    void SetSQLSumFieldsList() override { sqlSumFieldsList_.reset(); }
};

// "Dynamic UPC": one row an item number and level with its sales, waste,
// refund and coupon counts and amounts; named at print time.
inline constexpr TSharpRptSpec kEcrRptSharp600DynUpcSpec("Dynamic UPC", 50, "69", kBase,
                                                         "tEcrRptSharp600DynUPC", kBase,
                                                         "TQrEcrRptSharp600UPC");
class tEcrRptSharp600DynUpc : public TSharpRpt<tEcrRptSharp600Plu, kEcrRptSharp600DynUpcSpec> {
public:
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    void Present(bool preview, int pollId) override;

    // The dynamic UPC table the printouts name the items from; null without one.
    TTable* UpcNames();

protected:
    void SetSQLGroupList() override { sqlGroupList_.reset(); }
    void SetSQLFieldsList() override { sqlFieldsList_.reset(); }
    void SetSQLSumFieldsList() override { sqlSumFieldsList_.reset(); }

private:
    TRptPrgTable upcNames_{"tEcrPrgSharp600DynUpc"};
};

// The sales, waste, refund and coupon values of a dynamic UPC record from its amount block.
void ReadSharp600DynUpcAmounts(tEcrRptSharp600& rpt, TDataSet& ds, const tEcrBuf& buf, int amounts,
                               bool fractional);

// "Dynamic UPC By Dept": the dynamic UPC records with the item's department.
inline constexpr TSharpRptSpec kEcrRptSharp600DynUpcByDeptSpec("Dynamic UPC By Dept", 50, "69", kBase, kBase,
                                                               "TfrmEcrRptOptSharp600NoInline",
                                                               "TQrEcrRptSharp600UPCByDept");
class tEcrRptSharp600DynUpcByDept : public TSharpRpt<tEcrRptSharp600, kEcrRptSharp600DynUpcByDeptSpec> {
public:
    int GetPrgRecSize() const override;
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    void Present(bool preview, int pollId) override;

    TTable* UpcNames();

    TRptPrgTable DynUpcPrg{"tEcrPrgSharp600DynUpc"};
    TRptPrgTable SrvPrg{"tEcrPrgSharp600Srv"};
    int64_t PrevItemCode = 0;
    int32_t CurLevel = 1;

private:
    TRptPrgTable upcNames_{"tEcrPrgSharp600DynUpc"};
};

// "PLU/UPC Stock": one row an item with its stock, minimum stock and the
// stock's value at the item's first price.
inline constexpr TSharpRptSpec kEcrRptSharp600PluStckSpec("PLU/UPC Stock", 17, "24", "140000000000", kBase,
                                                          "TfrmEcrRptOptSharp600NoInlineNoArea2NoZ",
                                                          "TQrEcrRptSharp600PLUstk");
class tEcrRptSharp600PluStck : public TSharpRpt<tEcrRptSharp600, kEcrRptSharp600PluStckSpec> {
public:
    int GetPrgRecSize() const override { return FieldWidths[4] + 30; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

    TRptPrgTable PLUPrg{"tEcrPrgSharp600PLU"};
};

} // namespace ecr
