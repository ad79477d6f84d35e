#pragma once
#include "models/sharp600/EcrPrgSharp600.h"

#include <optional>
#include <string>

namespace ecr {

// "PLU/UPC": the items of register file 17. A record is a fixed part of 104
// characters and five sections sized by the width slots: prices (slot 3),
// price names (slot 4), stock (slot 6 = 16), the CVM byte and the
// kitchen-printer texts (slot 36). The item code joins "Type" and "PLU Num".
// A price on a sale list in force replaces "Price 1" when sent.
// An item number as the sale lists write it: its shortest decimal form ("0" for null).
std::string Sharp600ItemNumberText(const TField& f);

class tEcrPrgSharp600PLU : public tEcrPrgSharp600 {
public:
    int GetPrgRecSize() const override;
    // 1000 div PrgRecSize (1000 for a record size of 0): numbers the received rows.
    int MaxRecsInBlk() const override;
    bool HasExtraFieldWidth() const override { return true; }
    std::string GetPtrnStr() const override { return "F4000800100000000000"; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    // One default row: PLU 1, "PLU0001", department 1.
    void InitTable(TTable& table) override;

    // The record's fixed part and its sections, for the field limits.
    const TRecordLayout* HandCodedFields() const override;
    bool HasAllocatedSections() const override { return true; }
    // The price names hold what the width of their area gives (before it is
    // known: the widest, 16 characters); the stock has three decimals where
    // the service parameters count fractional quantities; the type is one of
    // the item code types, as long as the longest of their names.
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    // "PLU Num" holds the digits of the row's type (five for a PLU, thirteen for an EAN-13).
    TFieldLimits RowFieldLimits(const std::string& fieldName, const TDataSet& row) const override;

    // The 14 digits of an item code, and the type and number of received digits.
    static std::string ItemCode(const std::string& type, const std::string& pluNum);
    static void SplitItemCode(const std::string& digits, std::string& type, std::string& pluNum);
    // The sale price of an item on the first sale list in force that holds it.
    std::optional<double> SalePrice(const std::string& pluNum);

protected:
    // Whether the "Srv Parameters" row counts fractional quantities (the stock goes in thousandths).
    bool FractionalStock() const;
    // The program whose sale lists replace "Price 1" of a sent item.
    virtual const char* SaleListsClass() const { return "tEcrPrgSharp600PluSale"; }
    // The model's program of the class with its open table; null when missing.
    TTable* ModelTable(const char* className);
    // SalePrice over the sale lists of the program of `listsClass`.
    std::optional<double> SalePriceOn(const char* listsClass, const std::string& pluNum);
};

// "PLU/UPC Append": every row of the item table under the append command, an
// item on sale twice (the second copy brings the sale price in force).
class tEcrPrgSharp600PLUAppend : public tEcrPrgSharp600PLU {
public:
    std::string TableName() const override { return "tEcrPrgSharp600Plu"; }
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;

protected:
    // Whether the row travels (once more when its item is on sale).
    virtual bool SelectRow(TDataSet& dataSet);
};

// "PLU/UPC Changes Only": the rows changed since the last sends and receives
// of the item programs, and every item on sale.
class tEcrPrgSharp600PluCO : public tEcrPrgSharp600PLUAppend {
protected:
    bool SelectRow(TDataSet& dataSet) override;
};

// "PLU Sale": dated sale lists kept on the workstation, never transferred.
class tEcrPrgSharp600PluSale : public tEcrPrgSharp600 {
public:
    TTableDef TableDefinition() const override;
    void InitTable(TTable&) override {}
};

} // namespace ecr
