/*
 * Describes the printed PLU listing as a table of captions and fields and builds the report's
 * bands from it. The constructor turns the page to landscape, adds the titled page header and then
 * one detail band, into which the shared listing code places the groups line by line. What is
 * printed for a PLU is therefore decided by the table and not by drawing code.
 */
#include "models/sharp750/forms/EcrPrgSharp750PluQr.h"

#include <string>
#include <utility>
#include <vector>

namespace ecr {

namespace {

// Makes a group of one caption and one field. The width of 52 suits numbers and flags; the first
// name asks for 150.
TListingGroup One(const std::string& caption, const std::string& field, double width = 52) {
    return ListingValue(caption, field, width);
}

} // namespace

const std::vector<std::vector<TListingGroup>>& Sharp750PluListingRows() {
    // Each inner list is one printed line, in this order. The last two lines are written out as
    // single groups: "Price" and "Name" are the common captions, and 2 to 5 label the values under
    // them. Number 1 of both is on the first line, so it is not repeated. The table is built once,
    // and the reference handed out stays valid.
    static const std::vector<std::vector<TListingGroup>> rows = {
        {One("Number", "PLU Num"), One("Name 1", "Price Name 1", 150), One("Price 1", "Price 1"),
         One("Department", "Department"), One("Commission", "Commission"),
         One("Entry Type", "Amt Entry Type")},
        {One("Scale", "Scale"), One("Tax 1", "Taxable1"), One("Tax 2", "Taxable2"), One("Tax 3", "Taxable3"),
         One("Tax 4", "Taxable4"), One("Price Shift", "Price Shift"), One("Sign", "Sign")},
        {One("Tare Table", "Tare Tbl Num"), ListingNumbered("Enabled Items", "Enabled Item", 1, 9),
         One("Item Percent", "Enabled Item Percent")},
        {One("Condiment", "Condiment Type"), One("Cond Entry", "Condiment Entry"),
         One("Cond Table", "Condiment Tbl Num"), One("Menu Type", "Menu Type"),
         One("Link Table", "Set Link Tbl Num"), One("Mix Match Tbl", "Mix Match Tbl Num")},
        {ListingNumbered("Recipe Tables", "Recipe Tbl ", 1, 5), One("Hrly Grp 1", "Hourly Grp 1"),
         One("Hrly Grp 2", "Hourly Grp 2"), One("Hrly Grp 3", "Hourly Grp 3")},
        {One("Group 1", "Group 1"), One("Group 2", "Group 2"), One("Group 3", "Group 3"),
         One("Priority Grp", "Priority Grp"), One("Base QTY", "Base Qty"), One("KP Num 1", "Output KP Num 1"),
         One("KP Num 2", "Output KP Num 2")},
        {One("Modified Output", "Modified Output"), One("CHIT Receipt", "CHIT Receipt"),
         One("Control Char", "CVM CTRL CHAR"), One("Stock", "Stock"), One("Min Stock", "Minimum Stock")},
        {{"Price", {{"2", "Price 2"}, {"3", "Price 3"}, {"4", "Price 4"}, {"5", "Price 5"}}, 52}},
        {{"Name",
          {{"2", "Price Name 2"}, {"3", "Price Name 3"}, {"4", "Price Name 4"}, {"5", "Price Name 5"}},
          130}},
    };
    return rows;
}

// The owner goes to the base report, and the two bands are made here in printing order, header
// before detail.
TfrmEcrPrgSharp750PluQr::TfrmEcrPrgSharp750PluQr(QObject* owner) : TFrmEcrPrgMntGrdQr(owner) {
    setObjectName("frmEcrPrgSharp750PluQr");
    QuickRep.Page.Orientation = TQrOrientation::poLandscape;
    PageHeaderBand1 = AddListingPageHeader(*this, "PLU Listing");

    DetailBand1 = QuickRep.AddBand(TQrBandKind::Detail, "DetailBand1");
    // All groups go into the one detail band, so another field on the listing needs just an entry
    // in the rows above.
    AddListingGroups(*this, *DetailBand1, Sharp750PluListingRows());
}

} // namespace ecr
