#pragma once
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
class tEcrRptSharp600Plu : public tEcrRptSharp600 {
public:
    tEcrRptSharp600Plu(); // option 8 is 1
    std::string GetRptName() const override { return "PLU/UPC"; }
    uint8_t RptCode() const override { return 17; }
    std::string GetRjeCode() const override { return "20"; }
    // Reads the file allocation of file 17 (AmtAfterCode, NamePerLevel) and
    // answers the range pattern; the area option asks for area 2.
    std::string GetCode3() const override;
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp600NoInline"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp600PLU"; }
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
    void SetSQLGroupList() override;
    void SetSQLFieldsList() override;
    void SetSQLSumFieldsList() override;
    // The PLU row of an item: the first one of (number, type) in key order.
    TTable* FindPlu(int64_t number, const std::string& type);

private:
    TRptPrgTable printNames_{"tEcrPrgSharp600PLU"};
};

// "PLU/UPC By Dept": the PLU/UPC records with the item's department from the
// PLU table, ordered by department; a level starts at a code below the last.
class tEcrRptSharp600PluByDept : public tEcrRptSharp600Plu {
public:
    tEcrRptSharp600PluByDept();
    std::string GetRptName() const override { return "PLU/UPC By Dept"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp600PLUByDept"; }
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
class tEcrRptSharp600DynUpc : public tEcrRptSharp600Plu {
public:
    std::string GetRptName() const override { return "Dynamic UPC"; }
    uint8_t RptCode() const override { return 50; }
    std::string GetRjeCode() const override { return "69"; }
    std::string TableName() const override { return "tEcrRptSharp600DynUPC"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp600UPC"; }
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
class tEcrRptSharp600DynUpcByDept : public tEcrRptSharp600 {
public:
    std::string GetRptName() const override { return "Dynamic UPC By Dept"; }
    uint8_t RptCode() const override { return 50; }
    std::string GetRjeCode() const override { return "69"; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp600NoInline"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp600UPCByDept"; }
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
class tEcrRptSharp600PluStck : public tEcrRptSharp600 {
public:
    std::string GetRptName() const override { return "PLU/UPC Stock"; }
    uint8_t RptCode() const override { return 17; }
    std::string GetRjeCode() const override { return "24"; }
    std::string GetCode3() const override { return "140000000000"; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp600NoInlineNoArea2NoZ"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp600PLUstk"; }
    int GetPrgRecSize() const override { return FieldWidths[4] + 30; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

    TRptPrgTable PLUPrg{"tEcrPrgSharp600PLU"};
};

} // namespace ecr
