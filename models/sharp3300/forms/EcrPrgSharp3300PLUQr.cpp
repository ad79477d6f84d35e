/*
 * Lays out the landscape PLU listing, with a page header and one detail band whose groups are the
 * 750's with the third line replaced.
 */
#include "models/sharp3300/forms/EcrPrgSharp3300PLUQr.h"

#include "models/sharp750/forms/EcrPrgSharp750PluQr.h"

#include <vector>

namespace ecr {

namespace {

// The 750's lines with the zero-price flags in place of the enabled items.
const std::vector<std::vector<TListingGroup>>& PluRows() {
    static const std::vector<std::vector<TListingGroup>> rows = [] {
        // Works on a copy, so the 750's own listing is unchanged. It must supply at least three
        // lines, because index 2 is overwritten unchecked.
        std::vector<std::vector<TListingGroup>> r = Sharp750PluListingRows();
        r[2] = {ListingValue("Tare Table", "Tare Tbl Num"),
                ListingNumbered("Allow Zero Price", "Zero Price ", 1, 5)};
        return r;
    }();
    return rows;
}

} // namespace

TfrmEcrPrgSharp3300PluQr::TfrmEcrPrgSharp3300PluQr(QObject* owner) : TFrmEcrPrgMntGrdQr(owner) {
    setObjectName("frmEcrPrgSharp3300PluQr");
    QuickRep.Page.Orientation = TQrOrientation::poLandscape;
    PageHeaderBand1 = AddListingPageHeader(*this, "PLU Listing");
    DetailBand1 = QuickRep.AddBand(TQrBandKind::Detail, "DetailBand1");
    AddListingGroups(*this, *DetailBand1, PluRows());
}

} // namespace ecr
