#pragma once
// The 450's sale lists: named, dated lists of items with a sale price each,
// kept on the workstation only. A PLU or UPC/EAN item on a list active today
// is sent with the list's sale price.
#include "models/sharp450/EcrPrgSharp450.h"

#include <string>
#include <vector>

namespace ecr {

class TTable;

// "PLU Sale" and "UPC/EAN Sale": maintenance only, never transferred.
class tEcrPrgSharp450PLUSale : public tEcrPrgSharp450 {
public:
    TTableDef TableDefinition() const override;
};
class tEcrPrgSharp450UPCSale : public tEcrPrgSharp450PLUSale {};

// One item of a list: its code (shortest number text), descriptor, regular
// and sale price (currency texts).
struct TSharp450SaleItem {
    std::string code;
    std::string descriptor;
    std::string regPrice;
    std::string salePrice;
};

// The lines of a "List Items" text (each ended by CR LF); an empty text is "0".
std::vector<std::string> Sharp450ListLines(const std::string& text);
// The items of a "List Items" text: line 0 the count n, then four lines an
// item. EConvertError when line 0 is not a number or the lines end inside an item.
std::vector<TSharp450SaleItem> Sharp450ListItems(const std::string& text);
// The "List Items" text of the items: the count, then four lines an item.
std::string Sharp450ListText(const std::vector<TSharp450SaleItem>& items);

// An amount as currency text with two decimals ("$1.25", "-$1.25").
std::string Sharp450CurrencyText(double amount);
// A currency text read back: its first character (the currency sign) dropped,
// thousands separators ignored. EConvertError when the rest is no number.
double Sharp450CurrencyValue(const std::string& text);

// Whether a list active on `today` (its begin date at most today, its end date
// at least today; times of day play no part) holds the code; the first such
// list in table order gives the price, a later equal code line of that list
// replacing an earlier one. Walks the table from its first row.
bool Sharp450SalePrice(TTable& lists, const std::string& code, TDateTime today, double& price);

} // namespace ecr
