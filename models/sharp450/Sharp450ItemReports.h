#pragma once
// The 450's department, cashier, PBLU, PLU and UPC/EAN reports. Quantities of
// the department, PBLU and item reports follow the "Fractional Quantity"
// switch of the model's SRV parameters.
#include "models/sharp450/EcrRptSharp450.h"

#include <cstdint>
#include <string>

namespace ecr {

// A report whose quantities are in thousandths (tenths for PBLU) when the
// register counts fractional quantities.
class tEcrRptSharp450Counted : public tEcrRptSharp450 {
protected:
    // "Fractional Quantity" of the SRV parameters' current row; false without it.
    bool FractionalQuantity();
    // Amount in hundredths and quantity, signed, at `at` and `at` + 10.
    void AmountAndQuantity(TDataSet& ds, const tEcrBuf& buf, int at);

private:
    TSharp450PrgRef srv_{"tEcrPrgSharp450SRVParameter"};
};

// "Department": one row a department, its descriptor as wide as field width 4.
class tEcrRptSharp450Department : public tEcrRptSharp450Counted {
public:
    std::string GetRptName() const override { return "Department"; }
    uint8_t RptCode() const override { return 1; }
    std::string GetRjeCode() const override { return "10"; }
    std::string TableName() const override { return "tEcrRptSharp450Dpt"; }
    std::string GetOptFrmClass() const override { return "TfmEcrRptOptSharp450NoZ"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp450Department"; }
    int GetPrgRecSize() const override { return FieldWidth[4] + 20; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "Cashier": runs of totaliser records, a run a cashier (0x1001 opens the
// next), named from the Cashier table and labelled as the Transaction report.
class tEcrRptSharp450Cashier : public tEcrRptSharp450 {
public:
    std::string GetRptName() const override { return "Cashier"; }
    uint8_t RptCode() const override { return 66; }
    std::string GetRjeCode() const override { return "50"; }
    std::string GetOptFrmClass() const override { return "TfmEcrRptOptSharp450NoZero"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp450Cashier"; }
    int GetPrgRecSize() const override { return 20; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

    int CashierCount = 0;

protected:
    void SetSQLGroupList() override;
    void SetSQLFieldsList() override;
    void SetSQLSumFieldsList() override;

private:
    TSharp450PrgRef texts_{"tEcrPrgSharp450TransactionText"};
    TSharp450PrgRef cashiers_{"tEcrPrgSharp450Cashier"};
};

// "PBLU": a PBLU code a record, stored as its row 0 (cashier and flags) and
// rows 8 to 47 (its balances and tax totals).
class tEcrRptSharp450PBLU : public tEcrRptSharp450Counted {
public:
    std::string GetRptName() const override { return "PBLU"; }
    uint8_t RptCode() const override { return 149; }
    std::string GetRjeCode() const override { return "80"; }
    std::string GetCode3() const override { return "8000"; }
    std::string GetOptFrmClass() const override { return "TfmEcrRptOptSharp450NoArea2"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp450PBLU"; }
    int GetPrgRecSize() const override { return 420; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    // The descriptor of row k (8..47).
    static const char* TotalLabel(int k);
    // Appends rows 8 to 47 of the record at `base` (its balances and tax totals,
    // rows 44 and 45 quantities, whole or in tenths); the last row is left unposted.
    // `codec` reads the numbers, as the calling report does.
    static void AppendTotalRows(tEcrRptSharp& codec, TDataSet& ds, const tEcrBuf& buf, int base, int pollId,
                                std::int64_t pblu, bool fractional);

private:
    TSharp450PrgRef cashiers_{"tEcrPrgSharp450Cashier"};
};

// "PLU": a PLU a record, W4 + 24 characters.
class tEcrRptSharp450PLU : public tEcrRptSharp450Counted {
public:
    std::string GetRptName() const override { return "PLU"; }
    uint8_t RptCode() const override { return 17; }
    std::string GetRjeCode() const override { return "20"; }
    std::string GetOptFrmClass() const override { return "TfmEcrRptOptSharp450"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp450PLU"; }
    int GetPrgRecSize() const override { return FieldWidth[4] + 24; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "PLU By Dept": the PLU records with their department from the PLU table.
class tEcrRptSharp450PLUByDept : public tEcrRptSharp450PLU {
public:
    std::string GetRptName() const override { return "PLU By Dept"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp450PLUByDept"; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

private:
    TSharp450PrgRef plus_{"tEcrPrgSharp450PLU"};
};

// The number and type of a report's 14 item digits; type -1 and the whole
// number when no prefix matches.
void Sharp450SplitItemCode(std::int64_t digits, double& code, int& type);

// "UPCEAN": an item a record; in the price-level mode (more than three fields
// in the file's allocation) the register sends no descriptors, the items are
// named from the UPC/EAN table and each row carries its price level.
class tEcrRptSharp450UPCEAN : public tEcrRptSharp450Counted {
public:
    std::string GetRptName() const override { return "UPCEAN"; }
    uint8_t RptCode() const override { return 49; }
    std::string GetRjeCode() const override { return "09"; }
    // Decides the price-level mode from file 49's allocation and starts the
    // levels again: "0100" in that mode, else empty.
    std::string GetCode3() const override;
    std::string GetOptFrmClass() const override { return "TfmEcrRptOptSharp450"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp450UPCEAN"; }
    int GetPrgRecSize() const override { return 14 + FieldWidth[4] + FieldWidth[8] + FieldWidth[9]; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

    // Set by GetCode3, which the link calls before the poll's records arrive.
    mutable bool PriceLevelMode = false;
    mutable int CurLevel = 1;

protected:
    // The code, type and (by department) the department of the record at `base`.
    void DecodeItem(TDataSet& ds, const tEcrBuf& buf, int base, bool byDept);
    TSharp450PrgRef upcs_{"tEcrPrgSharp450UPCEAN"};

private:
    mutable std::int64_t previous_ = 0;
    mutable TSharp450PrgRef fileAlloc_{"tEcrPrgSharp450FileAlloc"};
};

// "UPC By Department": the UPC/EAN records with the item's department, level 1.
class tEcrRptSharp450UPCByDept : public tEcrRptSharp450UPCEAN {
public:
    std::string GetRptName() const override { return "UPC By Department"; }
    std::string GetCode3() const override { return {}; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp450UPCByDept"; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

protected:
    void SetSQLGroupList() override;
    void SetSQLFieldsList() override;
    void SetSQLSumFieldsList() override;
};

} // namespace ecr
