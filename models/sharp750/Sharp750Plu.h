#pragma once
// The 750's PLU tables (whole, append, changes only), the timed sale lists
// kept on the workstation, and the recipe table.
#include "core/framework/sharp/SharpCodecs.h"
#include "models/sharp750/EcrPrgSharp750.h"
#include "models/sharp750/EcrRptSharp750.h"

#include "platform/base/DateTime.h"

#include <optional>
#include <string>
#include <vector>

namespace ecr {

// ---- sale lists ------------------------------------------------------------

// A sale price as "List Items" holds it: "$" and two decimals ("$1.25").
std::string SalePriceText(double amount);
// The amount of a stored price text: the first character (the currency sign)
// dropped, thousands separators ignored. EConvertError when it is no amount.
double SalePriceFromText(const std::string& text);
// The sale price in force at `now` for a PLU number: the first list of
// `lists` in force that names it, its last entry for the PLU. EConvertError
// for an entry without its prices.
std::optional<double> SalePriceInForce(TTable& lists, const std::string& pluNum, TDateTime now);

// ---- the areas of a PLU record after its fixed part ------------------------
// The 750 family's PLU records follow the fixed part with prices ("Price n",
// six digits each), texts of a width each ("Price Name n" and the like), and
// stock; an area holds as many of its `count` items as its characters allow.

// Characters of one price name: a fifth of the name area when it exceeds 32.
int PluNameWidth(int area);
// What the areas hold, for the field limits: "Price 1" to "Price 5" six
// digits in hundredths, "Minimum Stock" eight digits with `minDecimals`
// decimals (4 or 1). The stock's scale follows the service options
// (PluStockLimits).
const TRecordLayout* PluAreaFields(int minDecimals);
// "Stock": eight characters, signed; thousandths when `fractional`, else units.
TFieldLimits PluStockLimits(bool fractional);
// A text of the record `fieldName` ("Price Name 1".."Price Name 5") names when it
// begins with `stem`: the characters of its place, `width` characters of the
// image (none for 0). Empty limits for another field.
TFieldLimits PluTextLimits(const std::string& fieldName, const char* stem, int width);
// The prices at `at`: the first `firstAlways` even when the area is narrower
// (then `sale`, when given, in its place, cut to hundredths). A price that does
// not fit is kept in `faults` under its field.
void EncodePluPrices(tEcrPrgSharp& prg, tEcrBuf& buf, TDataSet& ds, int at, int area, int count,
                     std::optional<double> sale, bool firstAlways, TRecordFaults& faults);
// The prices from `at`; those the area does not hold 0.
void DecodePluPrices(tEcrPrgSharp& prg, TDataSet& ds, const tEcrBuf& buf, int at, int area, int count);
// The texts `stem` 1.. of `width` characters at `at` (none for width 0).
void EncodePluTexts(tEcrPrgSharp& prg, tEcrBuf& buf, TDataSet& ds, int at, int area, int width, int count,
                    const char* stem, TRecordFaults& faults);
// The texts from `at`, cut at a NUL; those the area does not hold empty.
void DecodePluTexts(tEcrPrgSharp& prg, TDataSet& ds, const tEcrBuf& buf, int at, int area, int width,
                    int count, const char* stem);
// "Stock" (signed; thousandths when `fractional`, else units) and "Minimum
// Stock" (`minDecimals` decimals), eight digits each at `at`.
void EncodePluStock(tEcrPrgSharp& prg, tEcrBuf& buf, TDataSet& ds, int at, bool fractional, int minDecimals,
                    TRecordFaults& faults);
void DecodePluStock(tEcrPrgSharp& prg, TDataSet& ds, const tEcrBuf& buf, int at, bool fractional,
                    int minDecimals);
// A record without the stock area: both 0.
void ClearPluStock(TDataSet& ds);

// Timed sale lists: a list in force when a PLU row is sent replaces the row's
// first price. Kept here only: no record image, never sent or received.
class tEcrPrgSharp750PLUSale : public tEcrPrgSharp750 {
public:
    std::string PrgName() const override { return "PLU Sale"; }
    uint8_t PrgCode() const override { return 0; }
    tEcrPrgCapSet PrgCapSet() const override { return {EcrPrgMaint}; }
    int GetPrgRecSize() const override { return 0; }
    int MaxRecsInBlk() const override { return tEcrPrgSharp::MaxRecsInBlk(); }
    std::string GetPrgRjeCode() const override { return {}; }
    std::string TableName() const override { return "tEcrPrgSharp750PLUSale"; }
    std::string GetFormClass() const override { return kGridForm; }
    std::string GetDetailForm() const override { return "TfrmEcrPrgSharp750PLUSale"; }
    std::string GetGrdRptForm() const override { return {}; }

    TTableDef TableDefinition() const override;
    // A new sale-list table is empty.
    void InitTable(TTable&) override {}
};

// ---- PLU -------------------------------------------------------------------

// The register's item file. The record is the PLU code and a fixed part of 72
// characters, then the prices (width slot 3), the price names (slot 4) and,
// when slot 6 is 16, stock and minimum stock.
class tEcrPrgSharp750PLU : public tEcrPrgSharp750 {
public:
    static constexpr int kFixedPart = 78;
    static constexpr int kFixedSlot = 1;
    static constexpr int kPriceSlot = 3;
    static constexpr int kNameSlot = 4;
    static constexpr int kStockSlot = 6;
    static constexpr int kStockWidth = 16;
    static constexpr int kMaxPrices = 5;

    tEcrPrgSharp750PLU();

    std::string PrgName() const override { return "PLU"; }
    uint8_t PrgCode() const override { return 17; }
    tEcrPrgCapSet PrgCapSet() const override;
    std::string GetPrgRjeCode() const override { return "5200"; }
    int MaxRecsInBlk() const override { return 4; }
    std::string TableName() const override { return "tEcrPrgSharp750PLU"; }
    std::string GetFormClass() const override { return "TfrmEcrPrgSharp750PluGrd"; }
    std::string GetDetailForm() const override { return "TFrmEcrPrgSharp750Plu"; }
    std::string GetGrdRptForm() const override { return "TfrmEcrPrgSharp750PluQr"; }
    // Slot 1 + 6 + slots 3, 4 and 6; while slot 1 is unset (0) the 72
    // characters the codec always writes stand in for it.
    int GetPrgRecSize() const override;

    TTableDef TableDefinition() const override;
    // The fixed part of the record (offsets 0 to 77).
    const TRecordLayout* RecordLayout() const override;
    // The prices and the minimum stock behind it.
    const TRecordLayout* HandCodedFields() const override;
    // "Stock" holds thousandths where fractional quantities are on.
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    void InitTable(TTable& table) override;
    // A transfer reads "Fractional Quantity" once, not once a record.
    void TblToWorkFile(TWorkFile& workFile, bool newFile = true) override;
    void WorkFileToTbl(TWorkFile& workFile) override;

    // Whether stock travels in thousandths: "Fractional Quantity" of the
    // system options true or empty (also without system options).
    bool FractionalQty();
    // The sale price in force now for a PLU: the first list in force (by
    // "List Num") that names it, its last entry for the PLU.
    std::optional<double> SalePrice(std::int64_t pluNum);
    // The change mark of a row sent at a sale price: five minutes on, seconds dropped.
    static TDateTime SaleMarkStamp(TDateTime now);

private:
    void MarkSaleSent(std::int64_t pluNum);
    // Runs a transfer with "Fractional Quantity" read once for all its records.
    template <class F> void WithFractionalQty(F transfer);

    std::optional<bool> transferFractional_; // set while a transfer runs

    TRptPrgTable srv_{"tEcrPrgSharp750Srv"};
    TRptPrgTable sale_{"tEcrPrgSharp750PLUSale"};
    TRptPrgTable plu002_{"tEcrPrgSharp750PLU002"};
};

// The PLU table under the name the RAC1A and RAC1B registers list.
class tEcrPrgSharp750PLU002 : public tEcrPrgSharp750PLU {};

// The whole PLU table, sent with the append code.
class tEcrPrgSharp750PluAppend : public tEcrPrgSharp750PLU {
public:
    std::string PrgName() const override { return "PLU Append"; }
    tEcrPrgCapSet PrgCapSet() const override { return {EcrPrgSend}; }
    std::string TableName() const override { return "tEcrPrgSharp750Plu"; }
};

// Sends only the rows modified after the last send of this program, of the
// PLU002 program and of the append.
class tEcrPrgSharp750PluCO : public tEcrPrgSharp750PluAppend {
public:
    std::string PrgName() const override { return "PLU Changes Only"; }
    tEcrPrgCapSet PrgCapSet() const override { return {EcrPrgSend, EcrPrgNotSendAll}; }
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;

    // A row must be modified after this to be sent.
    TDateTime ChangedSince() const;

private:
    tEcrPrg* plu002_ = nullptr; // the owning model's, not owned
    tEcrPrg* append_ = nullptr; // the owning model's, not owned
    bool appendLooked_ = false;
};

// ---- recipes ---------------------------------------------------------------

// One record a recipe: up to twenty ingredients with a quantity each.
class tEcrPrgSharp750RecipeTbl : public tEcrPrgSharp750 {
public:
    static constexpr int kRecSize = 244;
    static constexpr int kIngredients = 20;

    std::string PrgName() const override { return "Recipe Table"; }
    uint8_t PrgCode() const override { return 22; }
    tEcrPrgCapSet PrgCapSet() const override { return {EcrPrgSend, EcrPrgReceive, EcrPrgMaint}; }
    int GetPrgRecSize() const override { return kRecSize; }
    int MaxRecsInBlk() const override { return tEcrPrgSharp::MaxRecsInBlk(); }
    std::string GetPrgRjeCode() const override { return "4226"; }
    std::string GetFormClass() const override { return kGridForm; }
    std::string GetDetailForm() const override { return "TFrmEcrPrgSharp750RecipeTbl"; }
    std::string GetGrdRptForm() const override { return "TfrmEcrPrgSharp750RecipeQr"; }

    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

} // namespace ecr
