/*
 * Adapts the shared sale-list form to the 770 by naming the PLU table's fields and supplying the
 * text and price formatting, which it takes from the 750's helpers.
 */
#include "models/sharp770/forms/EcrPrgSharp770PLUSaleFm.h"

#include "models/sharp750/Sharp750Plu.h" // the sale-list text and prices

namespace ecr {

namespace {
TSharpPluSaleLook Sharp770Look() {
    TSharpPluSaleLook look;
    look.pluClasses = {"tEcrPrgSharp770PLU"};
    look.codeField = "PLU Num";
    look.nameField = "Price Name 1";
    look.priceField = "Price 1";
    look.searchFields = {"PLU Num", "Price Name 1"};
    look.itemsLineEnded = true;
    return look;
}
} // namespace

// The two date members are references to the base form's pointers, which exist by then because the
// base is constructed first.
TfrmEcrPrgSharp770PLUSale::TfrmEcrPrgSharp770PLUSale(QWidget* owner)
    : TFrmEcrPrgSharpPLUSale(owner, Sharp770Look()), dtpBegin(dtpBeginDate), dtpEnd(dtpEndDate) {
    setObjectName("frmEcrPrgSharp770PLUSale");
}

std::vector<std::string> TfrmEcrPrgSharp770PLUSale::ListLines(const std::string& items) const {
    return SaleListLines(items);
}

std::string TfrmEcrPrgSharp770PLUSale::PriceText(double amount) const {
    return SalePriceText(amount);
}

} // namespace ecr
