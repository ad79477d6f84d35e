#pragma once
// The 550's cashier and transaction reports: lines named from the model's
// transaction texts, cashier sections named from its cashier table, and the
// four grand-total rows ahead of a transaction reading.
#include "models/sharp550/EcrRptSharp550.h"

#include <cstdint>
#include <vector>

namespace ecr {

class TTable;
class tEcrPrg;

// The register's transaction codes in the order of the transaction texts:
// entry n (from 1) is named by the text row "Number" n.
const std::vector<std::uint16_t>& Sharp550TransCodes();
// The text number of a transaction code; 0 when the code has none.
int Sharp550TransTextNumber(std::int64_t code);

// What the two reports share: the model's transaction texts, looked up once.
// Registered by neither: the reports stream as children of tEcrRptSharp550.
class tEcrRptSharp550TextedRpt : public tEcrRptSharp550 {
protected:
    // The text of a transaction code; empty when there is none.
    std::string TransText(std::int64_t code);
    // The model's program of that class and its own open table (null when the
    // model has none); looked up on first use and kept.
    TTable* ModelTable(const char* className, tEcrPrg*& prg, TTable*& table);

    // "Trans Label", "Descriptor", "Amount" and "Quantity" of a 20-character
    // line at `off`; `off` moves past it.
    void DecodeLine(TDataSet& ds, const tEcrBuf& buf, int& off, std::int64_t code);

    tEcrPrg* TransTextPrg = nullptr;
    TTable* TransTextTbl = nullptr;
};

// "Cashier": a line with code 0x1201 opens the next cashier's section; the
// k-th section is named after the cashier row "Cashier Num" k.
class tEcrRptSharp550CashrTotal : public tEcrRptSharp550TextedRpt {
public:
    static constexpr std::int64_t kSectionCode = 0x1201;

    int GetPrgRecSize() const override;
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    // The range code of the selected registers: "" stand-alone, "0101" register
    // 01 alone, "0008" otherwise.
    std::string GetCode3() const override;

    int CashierCount = 0;

protected:
    void SetSQLGroupList() override;
    void SetSQLFieldsList() override;
    void SetSQLSumFieldsList() override;

private:
    tEcrPrg* CshrPresetPrg = nullptr;
    TTable* CshrPresetTbl = nullptr;
};

// "Transaction Totalizer": the first record of a reading is preceded by the
// grand totals 1 to 3 and the training total ("Trans Label" 1 to 4), from the
// consolidation totals when S-mode setting 920 has "Param 4" set, else from
// the current ones.
class tEcrRptSharp550TranactnTotal : public tEcrRptSharp550TextedRpt {
public:
    // The S-mode setting that marks a consolidating register.
    static constexpr int kConsolidationSetting = 920;

    int GetPrgRecSize() const override { return 20; }
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

private:
    void WriteGrandTotals(TDataSet& ds);
};

} // namespace ecr
