#pragma once
// The 450's item tables: PLU (file 17) and UPC/EAN (file 49), each with its
// Append and Changes-only sends. An item on a sale list active today is sent
// with the list's sale price, and its row is stamped five minutes ahead so
// that the next Changes-only send carries it again.
#include "models/sharp450/EcrPrgSharp450.h"
#include "models/sharp450/Sharp450Depts.h"

#include <functional>
#include <string>
#include <vector>

namespace ecr {

class TTable;

// The sale list and the item program an item table reads while it sends:
// found by class name on the owning model on first use and kept.
class TSharp450SaleRefs {
public:
    TSharp450SaleRefs(const char* saleClass, const char* itemClass)
        : saleClass_(saleClass), itemClass_(itemClass) {}

    // The sale price of the code on a list active today; false without one
    // (or without the sale-list program).
    bool SalePrice(tEcrPrgSharp450& owner, const std::string& code, double& price);
    // Stamps the item's row "DtModified" to the minute plus five, in the model's
    // item table; `sending` is the table being sent, whose position is kept.
    void MarkSold(tEcrPrgSharp450& owner, TDataSet& sending, const std::vector<std::string>& keyFields);

private:
    void Find(tEcrPrgSharp450& owner);
    const char* saleClass_;
    const char* itemClass_;
    bool looked_ = false;
    tEcrPrg* sale_ = nullptr;
    tEcrPrg* item_ = nullptr;
};

// The stamp of a row sent at a sale price: now cut to the minute, plus five minutes.
TDateTime Sharp450SaleMarkStamp(TDateTime now);

// An item table with sale lists: the record's price is the sale price while a list runs.
class tEcrPrgSharp450ItemBase : public tEcrPrgSharp450 {
public:
    // The code text the sale lists hold for the current row.
    virtual std::string SaleCode(TDataSet& dataSet) const = 0;
    // Whether the current row is on a sale list active today.
    bool OnSale(TDataSet& dataSet);
    // Before the allocation is known: the widest descriptor, Sharp450WidestItemWidths.
    TFieldWidths WidestFieldWidths() const override { return Sharp450WidestItemWidths(); }

protected:
    // Received rows are stamped as the department table's.
    static void StampReceived(TDataSet& dataSet);
    virtual TSharp450SaleRefs& SaleRefs() = 0;
    // The Append send: every row, a row on sale twice in a row.
    void AppendSendBlock(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet);
    // The Changes-only send of the table class `tableClass` and its two send programs.
    void ChangesOnlySend(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet, const char* tableClass,
                         const char* appendClass, const char* changesClass);

private:
    tEcrPrg* table_ = nullptr;
    tEcrPrg* changesOnly_ = nullptr;
    tEcrPrg* append_ = nullptr;
};

// "PLU": 26 + width 4 + widths 5 to 15 characters a record.
class tEcrPrgSharp450PLU : public tEcrPrgSharp450ItemBase {
public:
    int GetPrgRecSize() const override;
    const TRecordLayout* RecordLayout() const override;
    TTableDef TableDefinition() const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    std::string SaleCode(TDataSet& dataSet) const override;

protected:
    TSharp450SaleRefs& SaleRefs() override { return refs_; }

private:
    TSharp450SaleRefs refs_{"tEcrPrgSharp450PLUSale", "tEcrPrgSharp450PLU"};
};

// "PLU Append": the PLU table, every row (a row on sale twice).
class tEcrPrgSharp450PLUAppend : public tEcrPrgSharp450PLU {
public:
    std::string TableName() const override { return "tEcrPrgSharp450Plu"; }
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
};

// "PLU Changes Only": the rows changed since the last transfer and those on sale.
class tEcrPrgSharp450PluCO : public tEcrPrgSharp450PLUAppend {
public:
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
};

// The 14 code digits of a UPC/EAN item: the type's prefix and the code padded
// to the type's digit count. ERangeError for a type other than 0..3 or a code
// too long for it.
std::string Sharp450UpcDigits(int type, long long code);
// The type and code of 14 received digits; false when no prefix matches.
bool Sharp450UpcFromDigits(const std::string& digits, int& type, long long& code);

// "UPC/EAN": 32 + widths 2 to 15 characters a record; the last-purchase date
// only with width 2, three prices unless width 3 is 6.
class tEcrPrgSharp450UPCEAN : public tEcrPrgSharp450ItemBase {
public:
    tEcrPrgSharp450UPCEAN();
    // Reading the name marks the receive request with the option 180 ("B4").
    std::string PrgName() const override;
    int GetPrgRecSize() const override;
    TTableDef TableDefinition() const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    std::string SaleCode(TDataSet& dataSet) const override;
    // The record's parts, for the field limits: the code (the widest
    // symbology, 13 digits of an EAN 13) and its type, the fixed part, the
    // purchase date, three prices and the descriptor.
    const TRecordLayout* HandCodedFields() const override;

protected:
    TSharp450SaleRefs& SaleRefs() override { return refs_; }

private:
    bool PurchaseDate() const { return FieldWidth[2] > 0; }
    bool OnePrice() const { return FieldWidth[3] == 6; }
    TSharp450SaleRefs refs_{"tEcrPrgSharp450UPCSale", "tEcrPrgSharp450UPCEAN"};
};

// "UPC/EAN Append": every row, a row on sale twice in a row.
class tEcrPrgSharp450UPCAppend : public tEcrPrgSharp450UPCEAN {
public:
    tEcrPrgSharp450UPCAppend();
    std::string PrgName() const override;
    std::string TableName() const override { return "tEcrPrgSharp450UPCEAN"; }
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
};

// "UPC/EAN Changes Only".
class tEcrPrgSharp450UPCCO : public tEcrPrgSharp450UPCAppend {
public:
    std::string PrgName() const override;
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
};

} // namespace ecr
