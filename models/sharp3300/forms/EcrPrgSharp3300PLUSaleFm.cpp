#include "models/sharp3300/forms/EcrPrgSharp3300PLUSaleFm.h"

#include "core/framework/sharp/ScaledNumbers.h"
#include "models/sharp750/Sharp750Plu.h" // the sale-list text and prices
#include "platform/db/Field.h"

namespace ecr {

namespace {
TSharpPluSaleLook Sharp3300Look() {
    TSharpPluSaleLook look;
    look.pluClasses = {"tEcrPrgSharp3300PLU"};
    look.codeField = "PLU Num";
    look.nameField = "Price Name 1";
    look.priceField = "Price 1";
    look.listNumName = "DBEdit1";
    look.listNameName = "DBEdit2";
    look.top = 10;
    look.searchByHeight = 80;
    return look; // search by the index fields
}
} // namespace

TfrmEcrPrgSharp3300PLUSale::TfrmEcrPrgSharp3300PLUSale(QWidget* owner)
    : TFrmEcrPrgSharpPLUSale(owner, Sharp3300Look()), DBEdit1(edtListNum), DBEdit2(edtListName),
      dtpBegin(dtpBeginDate), dtpEnd(dtpEndDate) {
    setObjectName("frmEcrPrgSharp3300PLUSale");
}

std::vector<std::string> TfrmEcrPrgSharp3300PLUSale::ListLines(const std::string& items) const {
    std::vector<std::string> lines = SaleListLines(items);
    // A list shorter than its count is an error here, not a list of blanks.
    const long long n = StrToInt64(lines[0]);
    if (n > 0 && lines.size() < static_cast<size_t>(4 * n + 1))
        (void)lines.at(lines.size());
    return lines;
}

std::string TfrmEcrPrgSharp3300PLUSale::PriceText(double amount) const {
    return SalePriceText(amount);
}

double TfrmEcrPrgSharp3300PLUSale::RoundedSalePrice(double typed) const {
    // Four decimals, a half to the even neighbour.
    return static_cast<double>(ToScaled(typed, 4, TRounding::HalfEven)) / 10000.0;
}

} // namespace ecr
