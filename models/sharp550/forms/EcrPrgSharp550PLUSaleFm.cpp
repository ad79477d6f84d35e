/*
 * Sets up the shared sale-list form for the 550 by naming its PLU class and passing list lines
 * through SaleListLines.
 */
#include "models/sharp550/forms/EcrPrgSharp550PLUSaleFm.h"

#include "core/framework/sharp/SharpCodecs.h"

#include "models/sharp550/Sharp550Plu.h"

namespace ecr {

namespace {
TSharpPluSaleLook Sharp550Look() {
    TSharpPluSaleLook look;
    look.pluClasses = {"tEcrPrgSharp550PLU"};
    return look; // "PLU Code", "Descriptor", "Price"; search by the index fields
}
} // namespace

// dtpBegin and dtpEnd are references bound to the base form's pointers, so both names reach the
// same date picker.
TfrmEcrPrgSharp550PLUSale::TfrmEcrPrgSharp550PLUSale(QWidget* owner)
    : TFrmEcrPrgSharpPLUSale(owner, Sharp550Look()), dtpBegin(dtpBeginDate), dtpEnd(dtpEndDate) {
    setObjectName("frmEcrPrgSharp550PLUSale");
}

std::vector<std::string> TfrmEcrPrgSharp550PLUSale::ListLines(const std::string& items) const {
    return SaleListLines(items);
}

} // namespace ecr
