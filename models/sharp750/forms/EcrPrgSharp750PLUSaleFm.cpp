/*
 * Fits the shared timed sale form to the 750 by giving it the PLU table classes, the field names
 * and the date picker's name pattern. Line and price texts come from the 750's PLU helpers, and an
 * added PLU gets its row stamped.
 */
#include "models/sharp750/forms/EcrPrgSharp750PLUSaleFm.h"

#include "models/sharp750/Sharp750Plu.h"
#include "platform/base/DateTime.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"

namespace ecr {

namespace {
TSharpPluSaleLook Sharp750Look() {
    TSharpPluSaleLook look;
    look.pluClasses = {"tEcrPrgSharp750PLU002", "tEcrPrgSharp750PLU"};
    look.codeField = "PLU Num";
    look.nameField = "Price Name 1";
    look.priceField = "Price 1";
    look.searchFields = {"PLU Num", "Price Name 1"};
    look.datePickerName = "dtp%1Date";
    return look;
}
} // namespace

TfrmEcrPrgSharp750PLUSale::TfrmEcrPrgSharp750PLUSale(QWidget* owner)
    : TFrmEcrPrgSharpPLUSale(owner, Sharp750Look()) {
    setObjectName("frmEcrPrgSharp750PLUSale");
}

std::vector<std::string> TfrmEcrPrgSharp750PLUSale::ListLines(const std::string& items) const {
    return SaleListLines(items);
}

std::string TfrmEcrPrgSharp750PLUSale::PriceText(double amount) const {
    return SalePriceText(amount);
}

// The stamp goes on the row `plu` stands on, so the caller must have positioned it.
void TfrmEcrPrgSharp750PLUSale::PluAdded(TTable& plu) {
    plu.Edit();
    plu.FieldByName("DtModified").SetAsDateTime(Now());
    plu.Post();
}

} // namespace ecr
