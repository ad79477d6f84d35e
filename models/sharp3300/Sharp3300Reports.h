#pragma once
// The 3300's own reports: departments, drive-thru, employee sales and time,
// PLU sales and stock, and the financial totals. The 3300 also lists ten 750
// reports unchanged.
#include "models/sharp3300/EcrRptSharp3300.h"

#include <cstdint>
#include <string>

namespace ecr {

// "Department": a record a department, its text over width slot 4.
class tEcrRptSharp3300Dept : public tEcrRptSharp3300 {
public:
    std::string GetRptName() const override { return "Department"; }
    uint8_t RptCode() const override { return 1; }
    std::string GetRjeCode() const override { return "10"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp3300Dept"; }
    int GetPrgRecSize() const override { return FieldWidth[4] + 20; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    // The quantity in thousandths when the system options keep fractional quantities.
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

    TRptPrgTable SrvPrg{"tEcrPrgSharp3300Srv"};
};

// "Drive Thru": 94-character records whose data number says what they hold:
// a car's opening (1), its totals (6) or an item line (200).
class tEcrRptSharp3300DrvThru : public tEcrRptSharp3300 {
public:
    std::string GetRptName() const override { return "Drive Thru"; }
    uint8_t RptCode() const override { return 147; }
    std::string GetRjeCode() const override { return "85"; }
    std::string GetCode3() const override { return "800000000000"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp3300DrvThru"; }
    int GetPrgRecSize() const override { return 94; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    // Prints through its own printout, titled with the report's name.
    void Present(bool preview, int pollId) override;

    TRptPrgTable PLUPrg{"tEcrPrgSharp3300PLU"};
};

// "Employee Sales": two records an employee; the second of each pair gives the row.
class tEcrRptSharp3300EmplSls : public tEcrRptSharp3300 {
public:
    std::string GetRptName() const override { return "Employee Sales"; }
    uint8_t RptCode() const override { return 92; }
    std::string GetRjeCode() const override { return {}; }
    std::string GetCode3() const override { return "800000000000"; }
    std::string GetOptFrmClass() const override { return "TfmEcrRptOptSharp3300EmpSales"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp3300EmplSls"; }
    int GetPrgRecSize() const override { return 40; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "Employee Time": each employee's first record (entry 0) gives the count of
// clock events that follow; each later one is a clock event, named from the
// employee and job-location tables.
class tEcrRptSharp3300EmplTim : public tEcrRptSharp3300 {
public:
    std::string GetRptName() const override { return "Employee Time"; }
    uint8_t RptCode() const override { return 93; }
    std::string GetCode3() const override { return "800000000000"; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp3300EmplTime"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp3300EmplTim"; }
    int GetPrgRecSize() const override { return 48; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

    TRptPrgTable EmployeePrg{"tEcrPrgSharp3300Employee"};
    TRptPrgTable JobPrg{"tEcrPrgSharp750JobLocTbl"};

private:
    int entry_ = 0;
};

// "PLU": the sales of each PLU at each price level; a number not above the one
// before starts the next level. The record is as long as all widths together.
class tEcrRptSharp3300Plu : public tEcrRptSharp3300 {
public:
    tEcrRptSharp3300Plu();
    std::string GetRptName() const override;
    uint8_t RptCode() const override { return 17; }
    std::string GetRjeCode() const override { return "20"; }
    // Stand-alone: "010000000000" (area 1) or "008000000000"; otherwise "001000000000".
    std::string GetCode3() const override;
    std::string GetQrClass() const override { return "TQrEcrRptSharp3300PLU"; }
    int GetPrgRecSize() const override;
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    // Whether the records carry amount and quantity: one of width slots 8 to 13 is set.
    bool HasTotals() const;

    TRptPrgTable SrvPrg{"tEcrPrgSharp3300Srv"};
    TRptPrgTable PluPrg{"tEcrPrgSharp3300PLU"};

private:
    int64_t lastPlu_ = -1;
    int16_t level_ = 1;
};

// "PLU Stock": the stock and minimum stock of each PLU, with the first fifth
// of the name area as its name.
class tEcrRptSharp3300PluStck : public tEcrRptSharp3300 {
public:
    std::string GetRptName() const override { return "PLU Stock"; }
    uint8_t RptCode() const override { return 17; }
    std::string GetCode3() const override { return "140000000000"; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp3300NoArea2NoZNoZero"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp3300PLUStck"; }
    int GetPrgRecSize() const override { return FieldWidth[0] + FieldWidth[4] + FieldWidth[6]; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "Transactions": a record a financial totaliser, named from the 750 function
// texts; the poll's first record brings the three grand totals before it.
class tEcrRptSharp3300Trans : public tEcrRptSharp3300 {
public:
    std::string GetRptName() const override { return "Transactions"; }
    uint8_t RptCode() const override { return 49; }
    std::string GetRjeCode() const override { return "30"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750Trans"; }
    int GetPrgRecSize() const override { return 20; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

private:
    void AddGrandTotals(TDataSet& ds);
    TRptPrgTable functionText_{"tEcrPrgSharp750FunctionText"};
    TRptPrgTable srv_{"tEcrPrgSharp3300Srv"};
};

} // namespace ecr
