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
inline constexpr TSharpRptSpec kEcrRptSharp450DepartmentSpec("Department", 1, "10", kBase,
                                                             "tEcrRptSharp450Dpt", "TfmEcrRptOptSharp450NoZ",
                                                             "TQrEcrRptSharp450Department");
class tEcrRptSharp450Department : public TSharpRpt<tEcrRptSharp450Counted, kEcrRptSharp450DepartmentSpec> {
public:
    int GetPrgRecSize() const override { return FieldWidth[4] + 20; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// The table of the Cashier reports of the 450 and the 410: a row a totaliser of
// a cashier, the primary index on its first `keyFields` fields.
TTableDef Sharp450CashierTableDefinition(int keyFields);

// "Cashier": runs of totaliser records, a run a cashier (0x1001 opens the
// next), named from the Cashier table and labelled as the Transaction report.
inline constexpr TSharpSqlLists kEcrRptSharp450CashierSql{
    "Cashier;Cashier Name;Label;Descriptor", "Cashier;Label;Descriptor;Cashier Name;Amount;Quantity",
    "Amount;Quantity"};
inline constexpr TSharpRptSpec kEcrRptSharp450CashierSpec("Cashier", 66, "50", kBase, kBase,
                                                          "TfmEcrRptOptSharp450NoZero",
                                                          "TQrEcrRptSharp450Cashier", 20,
                                                          &kEcrRptSharp450CashierSql);
class tEcrRptSharp450Cashier : public TSharpRpt<tEcrRptSharp450, kEcrRptSharp450CashierSpec> {
public:
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

    int CashierCount = 0;

private:
    TSharp450PrgRef texts_{"tEcrPrgSharp450TransactionText"};
    TSharp450PrgRef cashiers_{"tEcrPrgSharp450Cashier"};
};

// The table of the PBLU reports of the 450 and the 410: a row a PBLU line, the
// primary index on its first `keyFields` fields.
TTableDef Sharp450PBLUTableDefinition(int keyFields);

// "PBLU": a PBLU code a record, stored as its row 0 (cashier and flags) and
// rows 8 to 47 (its balances and tax totals).
inline constexpr TSharpRptSpec kEcrRptSharp450PBLUSpec("PBLU", 149, "80", "8000", kBase,
                                                       "TfmEcrRptOptSharp450NoArea2", "TQrEcrRptSharp450PBLU",
                                                       420);
class tEcrRptSharp450PBLU : public TSharpRpt<tEcrRptSharp450Counted, kEcrRptSharp450PBLUSpec> {
public:
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    // The descriptor of row k (8..47).
    static const char* TotalLabel(int k);
    // Decodes the record at `base`: its row 0 (cashier, named from `cashiers`
    // while that table is open, and flags), posted, then rows 8 to 47 (its
    // balances and tax totals, rows 44 and 45 quantities, whole or in tenths),
    // the last left unposted. `codec` reads the numbers, as the calling report does.
    static void DecodeRecord(tEcrRptSharp& codec, TDataSet& ds, const tEcrBuf& buf, int base, int pollId,
                             TTable* cashiers, bool fractional);

private:
    static void AppendTotalRows(tEcrRptSharp& codec, TDataSet& ds, const tEcrBuf& buf, int base, int pollId,
                                std::int64_t pblu, bool fractional);
    TSharp450PrgRef cashiers_{"tEcrPrgSharp450Cashier"};
};

// "PLU": a PLU a record, W4 + 24 characters.
inline constexpr TSharpRptSpec kEcrRptSharp450PLUSpec("PLU", 17, "20", kBase, kBase, kBase,
                                                      "TQrEcrRptSharp450PLU");
class tEcrRptSharp450PLU : public TSharpRpt<tEcrRptSharp450Counted, kEcrRptSharp450PLUSpec> {
public:
    int GetPrgRecSize() const override { return FieldWidth[4] + 24; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "PLU By Dept": the PLU records with their department from the PLU table.
inline constexpr TSharpRptSpec kEcrRptSharp450PLUByDeptSpec("PLU By Dept", kBaseCode, kBase, kBase, kBase,
                                                            kBase, "TQrEcrRptSharp450PLUByDept");
class tEcrRptSharp450PLUByDept : public TSharpRpt<tEcrRptSharp450PLU, kEcrRptSharp450PLUByDeptSpec> {
public:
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
inline constexpr TSharpRptSpec kEcrRptSharp450UPCEANSpec("UPCEAN", 49, "09", kBase, kBase, kBase,
                                                         "TQrEcrRptSharp450UPCEAN");
class tEcrRptSharp450UPCEAN : public TSharpRpt<tEcrRptSharp450Counted, kEcrRptSharp450UPCEANSpec> {
public:
    // Decides the price-level mode from file 49's allocation and starts the
    // levels again: "0100" in that mode, else empty.
    std::string GetCode3() const override;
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

// "UPC By Department": the UPC/EAN records with the item's department, level 1
// (no third link code).
inline constexpr TSharpSqlLists kEcrRptSharp450UPCByDeptSql{
    "Dept;UPCType;UPCEAN;Descriptor;Level", "Dept;UPCType;UPCEAN;Descriptor;Amount;Level;Quantity",
    "Amount;Quantity"};
inline constexpr TSharpRptSpec kEcrRptSharp450UPCByDeptSpec("UPC By Department", kBaseCode, kBase, "", kBase,
                                                            kBase, "TQrEcrRptSharp450UPCByDept", 0,
                                                            &kEcrRptSharp450UPCByDeptSql);
class tEcrRptSharp450UPCByDept : public TSharpRpt<tEcrRptSharp450UPCEAN, kEcrRptSharp450UPCByDeptSpec> {
public:
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

} // namespace ecr
