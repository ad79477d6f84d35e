#pragma once
#include "platform/base/FieldLimits.h"
// The 450's function keys: one 318-character record of the options of keys 1
// to 40, a row a key in the table, and the options of each kind of key as the
// key editors show them.
#include "models/sharp450/EcrPrgSharp450.h"

#include <array>
#include <string>

namespace ecr {

// Characters of key 1..40 in the register's record (0 for any other number).
int Sharp450FunctionKeyWidth(int key);
// Character offset of key 1..40 in the record.
int Sharp450FunctionKeyOffset(int key);

// The record streams through the rows in table order, the n-th row giving the
// characters of key n; a receive makes the 40 rows.
class tEcrPrgSharp450FunctionKey : public tEcrPrgSharp450 {
public:
    static constexpr int kKeys = 40;
    static constexpr int kOptionChars = 14;

    TTableDef TableDefinition() const override;
    // One character of the current row's options; the row's character counter moves on.
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;

private:
    int charIndex_ = 0;
    int keyCounter_ = 1;
};

// The kinds of editable keys.
enum class TSharp450KeyKind { None, Percent, Discount, Conversion, RaPo, Tender, TenderNoHalo, CID, CaChk };
TSharp450KeyKind Sharp450KeyKind(int key);

// A key's options as its editor shows them (only the fields of its kind count).
struct TSharp450KeyOptions {
    double rate = 0;         // Percent (%), Conversion
    double halo = 0;         // Percent (%), CID and CA/CHK limits
    double amount = 0;       // Discount
    long long haloWhole = 0; // Discount, RA/PO, Tender
    std::array<bool, 4> taxDelete{};
    bool foodStamp = false;
    bool itemEntry = false; // item rather than subtotal
    bool minus = false;
    // Tender flags.
    bool amountCompulsory = false, openDrawer = false, vpCompulsory = false, changeDue = false,
         nonAddCompulsory = false, footerCompulsory = false, slipCompulsory = false;
};

// Reads the 14 option characters of a key (empty: all "0").
TSharp450KeyOptions Sharp450ReadKeyOptions(int key, const std::string& options);
// The 14 option characters of a key, written over the characters `read` from
// the table (all "0" when empty): only what the key's editor shows changes, so
// bits and characters no control shows stay as the register sent them.
// Numbers are truncated toward zero at their scale and written unsigned; a
// number with more digits than its field is refused (EConvertError naming it)
// rather than cut.
std::string Sharp450WriteKeyOptions(int key, const TSharp450KeyOptions& o, const std::string& read = {});
// What the option of a key kind holds where Sharp450WriteKeyOptions writes it
// ("Rate", "Halo" or "Amount"): its digits and decimals; none where the kind
// writes no such option.
TFieldLimits Sharp450KeyOptionLimits(TSharp450KeyKind kind, const std::string& option);

} // namespace ecr
