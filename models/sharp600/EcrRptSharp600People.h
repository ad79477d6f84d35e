#pragma once
#include "core/framework/sharp/SharpRptSpec.h"
#include "models/sharp600/EcrRptSharp600.h"
#include "models/sharp750/EcrRptSharp750.h"

#include <string>

namespace ecr {

// "Customer Sales 2": the customer sales file: for each customer a header
// record, a totals record and the customer's item records (dates,
// departments, PLU or UPC items); names from the customer, department and PLU tables.
inline constexpr TSharpRptSpec kEcrRptSharp600CustSalesSpec("Customer Sales 2", 175, "89", "800000000000",
                                                            kBase, "TfrmEcrRptOptSharp600NoArea1NoZero",
                                                            "TQrEcrRptSharp600CustomerSales", 50);
class tEcrRptSharp600CustSales : public TSharpRpt<tEcrRptSharp600, kEcrRptSharp600CustSalesSpec> {
public:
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
inline constexpr TSharpRptSpec kEcrRptSharp600CustSales1Spec("Customer Sales 1", kBaseCode, "85");
class tEcrRptSharp600CustSales1 : public TSharpRpt<tEcrRptSharp600CustSales, kEcrRptSharp600CustSales1Spec> {
};

// "Server": the function totals of each server; function 0x1001 opens the
// next server's run, the n-th server being the n-th row of the Server table.
inline constexpr TSharpRptSpec kEcrRptSharp600SrvrSpec("Server", 82, "40", kBase, kBase,
                                                       "TfrmEcrRptOptSharp600NoInlineNoZero",
                                                       "TQrEcrRptSharp750Srvr", 0, &kSharpServerSqlLists);
class tEcrRptSharp600Srvr : public TSharpRpt<tEcrRptSharp600, kEcrRptSharp600SrvrSpec> {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    static constexpr int kServerStart = 0x1001;

private:
    TRptPrgTable functionText_{"tEcrPrgSharp750FunctionText"};
    TRptPrgTable server_{"tEcrPrgSharp600Server"};
    int counter_ = 0;
};

} // namespace ecr
