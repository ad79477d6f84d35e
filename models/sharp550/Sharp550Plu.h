#pragma once
// The 550's PLU tables (whole, append, changes only, the RAC1F record), the
// sale lists kept on the workstation, and the PLU level range.
#include "models/sharp550/EcrPrgSharp550.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ecr {

class TTable;

// The amount of a stored sale price: the first character (the currency sign)
// dropped, the rest a plain decimal number (no digit grouping). EConvertError otherwise.
double Sharp550SalePriceFromText(const std::string& text);

// Timed sale lists: a list in force when a PLU is sent replaces its price.
// Kept here only: never sent or received.
class tEcrPrgSharp550PLUSale : public tEcrPrgSharp550 {
public:
    TTableDef TableDefinition() const override;
    // A new sale-list table is empty.
    void InitTable(TTable&) override {}
};

// The register's PLU file (file 17), laid out by the file allocation: while
// sending the sum of width slots 0 to 7, else 0 to 15; the descriptor takes slot 4.
class tEcrPrgSharp550PLU : public tEcrPrgSharp550 {
public:
    static constexpr int kNameSlot = 4;
    // Before the allocation is known: a descriptor of the 16 characters the table keeps.
    TFieldWidths WidestFieldWidths() const override { return TextSlotWidths(kNameSlot, 16); }

    tEcrPrgSharp550PLU();
    ~tEcrPrgSharp550PLU() override;

    int GetPrgRecSize() const override;
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    // The record with the sale price in force in place of "Price"; a PLU sent
    // at a sale price is marked changed five minutes on.
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    // The record, "DtModified" and "DtAdded" one minute before now (seconds
    // dropped), "DtDeleted" 0.
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;

    // The sale price in force now for a PLU: the first list in force (by key)
    // that names it, its last entry for the PLU.
    std::optional<double> SalePrice(std::int64_t pluCode);
    // The change mark of a PLU sent at a sale price: the minute of `now` plus five.
    static TDateTime SaleMarkStamp(TDateTime now);

private:
    void OpenCompanions();
    void MarkSaleSent(std::int64_t pluCode);
    bool companionsLooked_ = false;
    std::unique_ptr<TTable> sale_; // the machine's sale lists
    std::unique_ptr<TTable> plu_;  // the machine's PLU table, a cursor of its own
};

// The whole PLU table, sent with the append command.
class tEcrPrgSharp550PluAppend : public tEcrPrgSharp550PLU {};

// Sends the PLUs modified after the last PLU send, append, changes-only send
// and receive, and the PLUs on sale.
class tEcrPrgSharp550PluCO : public tEcrPrgSharp550PluAppend {
public:
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
    TDateTime ChangedSince() const;

private:
    tEcrPrg* plu_ = nullptr;    // the model's, not owned
    tEcrPrg* co_ = nullptr;     // the model's, not owned
    tEcrPrg* append_ = nullptr; // the model's, not owned
    bool looked_ = false;
};

// The PLU record of the RAC1F ROM: 72 more "0" characters after the
// descriptor. Created by no ROM version's list.
class tEcrPrgSharp550PLURAC1F : public tEcrPrgSharp550PLU {
public:
    int GetPrgRecSize() const override;
};

// The PLU level ranges: "Start" and "End", numbered from 1 on receive.
class tEcrPrgSharp550PLULevel : public tEcrPrgSharp550 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
};

// The number of received record `index` of the current block, counted from 1
// over the data blocks (block 2 the first).
int Sharp550RecordNumber(const tEcrPrgSharp550& prg, int index);

} // namespace ecr
