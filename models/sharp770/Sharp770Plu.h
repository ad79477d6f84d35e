#pragma once
// The 770's PLU tables (whole, append, changes only) and the timed sale lists
// kept on the workstation.
#include "models/sharp750/EcrRptSharp750.h"
#include "models/sharp770/EcrPrgSharp770.h"

#include <optional>
#include <string>

namespace ecr {

// Timed sale lists: a list in force when a PLU row is sent replaces the row's
// first price. Kept here only: no record image, never sent or received.
class tEcrPrgSharp770PluSale : public tEcrPrgSharp770 {
public:
    TTableDef TableDefinition() const override;
    // A new sale-list table is empty.
    void InitTable(TTable&) override {}
};

// The register's file 17. The record is a fixed part of 80 characters, then
// the prices (width slot 3, six characters a price), the price names (slot 4),
// the stock (16 characters, only when slot 6 is 16) and the kitchen-printer
// texts (slot 36, 24 characters a text); the record size counts all 48 slots.
class tEcrPrgSharp770PLU : public tEcrPrgSharp770 {
public:
    static constexpr int kFixedPart = 80;
    static constexpr int kPriceSlot = 3;
    static constexpr int kNameSlot = 4;
    static constexpr int kStockSlot = 6;
    static constexpr int kKpTextSlot = 36;
    static constexpr int kStockWidth = 16;
    static constexpr int kKpTextWidth = 24;
    static constexpr int kMaxItems = 5;

    tEcrPrgSharp770PLU();

    int GetPrgRecSize() const override;
    // 1000 div the record size.
    int MaxRecsInBlk() const override;
    std::string GetPtrnStr() const override { return "B4001000100000000000"; }
    bool HasExtraFieldWidth() const override { return true; }

    TTableDef TableDefinition() const override;
    // The fixed part (offsets 0 to 79).
    const TRecordLayout* RecordLayout() const override;
    // The prices and the minimum stock behind it.
    const TRecordLayout* HandCodedFields() const override;
    // "Stock" holds thousandths where the system parameters count fractional quantities.
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    // One row: PLU 1 "PLU00001", numbers 0, flags false, the other texts "0".
    void InitTable(TTable& table) override;

    // Characters of one price name: slot 4 div 5 above 32, else the whole slot.
    static int NameWidth(int slot4);
    // The sale price in force now for a PLU: the first list in force (by
    // "List Num") that names it, its last entry for the PLU. EConvertError for
    // a price text that is no amount.
    std::optional<double> SalePrice(const std::string& pluNum);

protected:
    // "Fractional Quantity" of the system parameters' current row; a null (or
    // no row) counts as whole quantities. EConvertError when the parameters
    // are not there.
    bool FractionalQty(bool forSend);

private:
    void MarkSaleSent(std::int64_t pluNum);

    TRptPrgTable srv_{"tEcrPrgSharp3300Srv"};
    TRptPrgTable sale_{"tEcrPrgSharp770PluSale"};
    TRptPrgTable plu_{"tEcrPrgSharp770PLU"};
};

// The whole PLU table, sent with the append code.
class tEcrPrgSharp770PLUAppend : public tEcrPrgSharp770PLU {
public:
    std::string TableName() const override { return "tEcrPrgSharp770Plu"; }
};

// Sends the rows modified after the last send of this program and of the PLU
// program, and the rows on a sale list in force.
class tEcrPrgSharp770PluCO : public tEcrPrgSharp770PLUAppend {
public:
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;

private:
    bool Selected(TDataSet& row);
    tEcrPrg* plu_ = nullptr; // the owning model's, not owned
};

} // namespace ecr
