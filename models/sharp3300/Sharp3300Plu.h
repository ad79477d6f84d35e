#pragma once
// The 3300's PLU tables: the whole table, its append and its changes only.
#include "models/sharp3300/EcrPrgSharp3300.h"
#include "models/sharp750/EcrRptSharp750.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ecr {

// The register's item file. The record is a fixed part of 80 characters, then
// the prices (width slot 3), the price names (slot 4), stock and minimum stock
// when slot 6 is 16, and the key texts (slot 20). A received record is stamped
// as added and modified one minute before the receive, seconds dropped.
class tEcrPrgSharp3300PLU : public tEcrPrgSharp3300 {
public:
    static constexpr int kFixedPart = 80;
    static constexpr int kPriceSlot = 3;
    static constexpr int kNameSlot = 4;
    static constexpr int kStockSlot = 6;
    static constexpr int kKeyTextSlot = 20;
    static constexpr int kStockWidth = 16;
    static constexpr int kMaxPrices = 5;
    // The PLU file's receive pattern code (B400100).
    static constexpr int kReceivePattern = 188743936;

    tEcrPrgSharp3300PLU();

    std::string TableName() const override { return "tEcrPrgSharp3300PLU"; }
    bool HasKeyText() const override { return true; }
    // 80 + slots 3, 4, 6 and 20.
    int GetPrgRecSize() const override;
    // 1000 div the record size.
    int MaxRecsInBlk() const override;

    TTableDef TableDefinition() const override;
    // The fixed part of the record (offsets 0 to 79).
    const TRecordLayout* RecordLayout() const override;
    // The prices and the minimum stock behind it.
    const TRecordLayout* HandCodedFields() const override;
    // "Stock" holds thousandths where fractional quantities are on.
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;

    // Characters of one price name: slot 4 div 5 when the slot exceeds 32, else slot 4.
    int NameWidth() const;
    // Characters of one key text: twice the name width, 32 when a name has 32.
    int KeyTextWidth() const;
    // Whether stock travels in thousandths: "Fractional Quantity" of the
    // system options (false without them).
    bool FractionalQty();
    // The sale price in force now for a PLU: the first list in force that
    // names it, its last entry for the PLU.
    std::optional<double> SalePrice(std::int64_t pluNum);

protected:
    TRptPrgTable srv_{"tEcrPrgSharp3300Srv"};
    TRptPrgTable sale_{"tEcrPrgSharp3300PLUSale"};
};

// The whole PLU table, sent with the append code; the last table of the
// keyboard send chain.
class tEcrPrgSharp3300PluAppend : public tEcrPrgSharp3300PLU {
public:
    std::string TableName() const override { return "tEcrPrgSharp3300Plu"; }
    // None; ends the keyboard chain of a 3300 descriptor.
    TClassRef GetNextSendClass() const override;
};

// Sends the rows modified since the table last went to or came from the
// register, and the rows of PLUs on a sale list that covers today.
class tEcrPrgSharp3300PluCO : public tEcrPrgSharp3300PluAppend {
public:
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
    // A row must be modified after this to be sent.
    TDateTime ChangedSince() const;
    // Whether a sale list covering today (calendar days) holds the PLU; its
    // sale amount must convert.
    bool OnSaleToday(std::int64_t pluNum);

private:
    tEcrPrg* plu_ = nullptr;    // the owning model's, not owned
    tEcrPrg* co_ = nullptr;     // the owning model's, not owned
    tEcrPrg* append_ = nullptr; // the owning model's, not owned
    bool looked_ = false;
};

} // namespace ecr
