#pragma once
#include "models/sharp600/EcrRptSharp600.h"
#include "models/sharp750/EcrRptSharp750.h"

#include <string>

namespace ecr {

// "Customer Sales 2": the customer sales file: for each customer a header
// record, a totals record and the customer's item records (dates,
// departments, PLU or UPC items); names from the customer, department and PLU tables.
class tEcrRptSharp600CustSales : public tEcrRptSharp600 {
public:
    std::string GetRptName() const override { return "Customer Sales 2"; }
    uint8_t RptCode() const override { return 175; }
    std::string GetRjeCode() const override { return "89"; }
    std::string GetCode3() const override { return "800000000000"; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp600NoArea1NoZero"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp600CustomerSales"; }
    int GetPrgRecSize() const override { return 50; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

    // Record kinds ("Record Type").
    enum { kHeader = 1, kTotals = 2, kDate = 3, kDept = 4, kItem = 5 };

    TRptPrgTable CustomerPrg{"tEcrPrgSharp600Customer"};
    TRptPrgTable DeptPrg{"tEcrPrgSharp600Dept"};
    TRptPrgTable PLUPrg{"tEcrPrgSharp600PLU"};

private:
    // The "nameField" of the row whose "keyField" holds `key`; "Undefined" without one.
    std::string Name(TRptPrgTable& prg, const char* keyField, double key, const std::string& nameField);
    bool header_ = false;
    bool totals_ = false;
    double customer_ = -1;
};

// "Customer Sales 1": the same file, polled with its own remote job into a table of its own.
class tEcrRptSharp600CustSales1 : public tEcrRptSharp600CustSales {
public:
    std::string GetRptName() const override { return "Customer Sales 1"; }
    std::string GetRjeCode() const override { return "85"; }
};

// "Server": the function totals of each server; function 0x1001 opens the
// next server's run, the n-th server being the n-th row of the Server table.
class tEcrRptSharp600Srvr : public tEcrRptSharp600 {
public:
    std::string GetRptName() const override { return "Server"; }
    uint8_t RptCode() const override { return 82; }
    std::string GetRjeCode() const override { return "40"; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp600NoInlineNoZero"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750Srvr"; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    static constexpr int kServerStart = 0x1001;

protected:
    void SetSQLGroupList() override;
    void SetSQLFieldsList() override;
    void SetSQLSumFieldsList() override;

private:
    TRptPrgTable functionText_{"tEcrPrgSharp750FunctionText"};
    TRptPrgTable server_{"tEcrPrgSharp600Server"};
    int counter_ = 0;
};

} // namespace ecr
