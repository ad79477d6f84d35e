#pragma once
#include "core/framework/sharp/SharpRptSpec.h"
// The 3300's own reports: departments, drive-thru, employee sales and time,
// PLU sales and stock, and the financial totals. The 3300 also lists ten 750
// reports unchanged.
#include "models/sharp3300/EcrRptSharp3300.h"

#include <cstdint>
#include <string>

namespace ecr {

// "Department": a record a department, its text over width slot 4.
inline constexpr TSharpRptSpec kEcrRptSharp3300DeptSpec("Department", 1, "10", kBase, kBase, kBase,
                                                        "TQrEcrRptSharp3300Dept");
class tEcrRptSharp3300Dept : public TSharpRpt<tEcrRptSharp3300, kEcrRptSharp3300DeptSpec> {
public:
    int GetPrgRecSize() const override { return FieldWidth[4] + 20; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    // The quantity in thousandths when the system options keep fractional quantities.
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

    TRptPrgTable SrvPrg{"tEcrPrgSharp3300Srv"};
};

// "Drive Thru": 94-character records whose data number says what they hold:
// a car's opening (1), its totals (6) or an item line (200).
inline constexpr TSharpRptSpec kEcrRptSharp3300DrvThruSpec("Drive Thru", 147, "85", "800000000000", kBase,
                                                           kBase, "TQrEcrRptSharp3300DrvThru", 94);
class tEcrRptSharp3300DrvThru : public TSharpRpt<tEcrRptSharp3300, kEcrRptSharp3300DrvThruSpec> {
public:
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    // Prints through its own printout, titled with the report's name.
    void Present(bool preview, int pollId) override;

    TRptPrgTable PLUPrg{"tEcrPrgSharp3300PLU"};
};

// "Employee Sales": two records an employee; the second of each pair gives the row.
inline constexpr TSharpRptSpec kEcrRptSharp3300EmplSlsSpec("Employee Sales", 92, "", "800000000000", kBase,
                                                           "TfmEcrRptOptSharp3300EmpSales",
                                                           "TQrEcrRptSharp3300EmplSls", 40);
class tEcrRptSharp3300EmplSls : public TSharpRpt<tEcrRptSharp3300, kEcrRptSharp3300EmplSlsSpec> {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "Employee Time": each employee's first record (entry 0) gives the count of
// clock events that follow; each later one is a clock event, named from the
// employee and job-location tables.
inline constexpr TSharpRptSpec kEcrRptSharp3300EmplTimSpec("Employee Time", 93, kBase, "800000000000", kBase,
                                                           "TfrmEcrRptOptSharp3300EmplTime",
                                                           "TQrEcrRptSharp3300EmplTim", 48);
class tEcrRptSharp3300EmplTim : public TSharpRpt<tEcrRptSharp3300, kEcrRptSharp3300EmplTimSpec> {
public:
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
inline constexpr TSharpRptSpec kEcrRptSharp3300PluSpec(kBase, 17, "20", kBase, kBase, kBase,
                                                       "TQrEcrRptSharp3300PLU");
class tEcrRptSharp3300Plu : public TSharpRpt<tEcrRptSharp3300, kEcrRptSharp3300PluSpec> {
public:
    tEcrRptSharp3300Plu();
    std::string GetRptName() const override;
    // Stand-alone: "010000000000" (area 1) or "008000000000"; otherwise "001000000000".
    std::string GetCode3() const override;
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
inline constexpr TSharpRptSpec kEcrRptSharp3300PluStckSpec("PLU Stock", 17, kBase, "140000000000", kBase,
                                                           "TfrmEcrRptOptSharp3300NoArea2NoZNoZero",
                                                           "TQrEcrRptSharp3300PLUStck");
class tEcrRptSharp3300PluStck : public TSharpRpt<tEcrRptSharp3300, kEcrRptSharp3300PluStckSpec> {
public:
    int GetPrgRecSize() const override { return FieldWidth[0] + FieldWidth[4] + FieldWidth[6]; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "Transactions": the 750's transactions records, the inline system read from
// the 3300's system options.
inline constexpr TSharpRptSpec kEcrRptSharp3300TransSpec("Transactions", 49, "30", kBase, kBase, kBase,
                                                         "TQrEcrRptSharp750Trans", 20);
class tEcrRptSharp3300Trans : public TSharpRpt<tEcrRptSharp3300, kEcrRptSharp3300TransSpec> {
public:
    TTableDef TableDefinition() const override { return TSharp750TransRecords::TableDefinition(); }
    const TRecordLayout* RecordLayout() const override { return TSharp750TransRecords::RecordLayout(); }
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

private:
    TSharp750TransRecords records_{"tEcrPrgSharp3300Srv"};
};

} // namespace ecr
