/*
 * Fits the shared Sharp PLU grid to the 750 table by giving it field names, default values,
 * listing columns and the handling of the stamp columns. Checking a record and filling its blanks
 * use the same rules, derived once from one list of fields and defaults, so both agree on what
 * counts as blank. The stamp columns are locked on activation, for a new row and after a copy, and
 * released when a row is about to be posted.
 */
#include "models/sharp750/forms/EcrPrgSharp750PluGrd.h"

#include "platform/db/Field.h"
#include "platform/db/Table.h"

#include <vector>

namespace ecr {

namespace {

// The fields Fill Blanks sets when empty, with their defaults, in the order
// Verify checks them ("Price Name 1" is filled from the PLU number).
const TSharpCheckedFields& CheckedFields() {
    // NumberedNames appends the number directly, so the blank at the end of a prefix matters:
    // "Taxable" gives Taxable1, but "Recipe Tbl " gives "Recipe Tbl 1". "Price 1" stands apart
    // from prices 2 to 5 so that it is checked near the start.
    static const TSharpCheckedFields fields = CheckedFieldsOf({
        {{"Price Name 1"}, ""},
        {{"Price 1"}, "0"},
        {{"Department"}, "1"},
        {{"Amt Entry Type"}, "2"},
        {NumberedNames("Taxable", 1, 4), "False"},
        {{"Commission", "Scale", "Tare Tbl Num"}, "0"},
        {NumberedNames("Enabled Item", 1, 9), "True"},
        {{"Enabled Item Percent"}, "True"},
        {{"Sign"}, "False"},
        {{"Price Shift", "Coupon PLU"}, "0"},
        {{"Condiment Type", "Condiment Entry"}, "False"},
        {{"Condiment Tbl Num", "Menu Type", "Set Link Tbl Num", "Mix Match Tbl Num", "Base Qty"}, "0"},
        {NumberedNames("Recipe Tbl ", 1, 5), "0"},
        {NumberedNames("Hourly Grp ", 1, 3), "0"},
        {NumberedNames("Group ", 1, 3), "0"},
        {{"Priority Grp"}, "0"},
        {{"Modified Output", "CHIT Receipt"}, "False"},
        {{"Output KP Num 1", "Output KP Num 2", "CVM CTRL CHAR"}, "0"},
        {NumberedNames("Price ", 2, 5), "0"},
        {{"Minimum Stock", "Stock"}, "0"},
    });
    return fields;
}

const std::vector<TSharpBlankRule>& BlankRules() {
    // Built on the first call and kept for the life of the program, so the returned reference
    // stays valid. A new checked field needs an entry in CheckedFields() and nothing here.
    static const std::vector<TSharpBlankRule> rules = CheckedBlankRules(CheckedFields(), "Price Name 1");
    return rules;
}

} // namespace

// The code and name fields given here are also named in Sharp750ListingFields() and in the record
// handlers below; a renamed field must change in all of them.
TSharpPluGrdLook Sharp750PluLook() {
    TSharpPluGrdLook look;
    look.listingButton = "btnInvtExp";
    look.pluCaption = "PLU Num";
    look.pluMask = "000000";
    look.pluHigh = "999999.";
    look.pluLow = "0";
    look.pluMaxLength = 7;
    look.codeField = "PLU Num";
    look.nameField = "Price Name 1";
    look.nameCaption = "Price Name 1";
    return look;
}

std::string DefaultPluName(std::int64_t pluNum) {
    return SharpDefaultPluName(pluNum);
}

TPluListingOptions ReadPluListingOptions() {
    return ReadSharpListingOptions();
}

TSharpListingFields Sharp750ListingFields() {
    TSharpListingFields fields;
    fields.code = "PLU Num";
    fields.name = "Price Name 1";
    // The price column is headed with the name of its field.
    fields.price = fields.priceTitle = "Price 1";
    fields.sign = "Sign";
    fields.dept = "Department";
    fields.stock = "Stock";
    fields.emptyPriceFails = true;
    return fields;
}

void WritePluListing(TDataSet& table, const std::filesystem::path& path, const TPluListingOptions& options) {
    WriteSharpPluListing(table, path, options, Sharp750ListingFields());
}

// btnInvtExp is a reference to the base's button pointer, a second name and not a second button.
// The base constructor must have made DBGrid1 by now, since stamps_ is handed the grid itself.
TfrmEcrPrgSharp750PluGrd::TfrmEcrPrgSharp750PluGrd(QWidget* owner)
    : TFrmEcrPrgSharpPluGrd(owner, Sharp750PluLook()), btnInvtExp(btnListingExport),
      stamps_(*DBGrid1, kFirstStampColumn) {
    setObjectName("frmEcrPrgSharp750PluGrd");
}

void TfrmEcrPrgSharp750PluGrd::FormActivate() {
    TFrmEcrPrgSharpPluGrd::FormActivate();
    if (tblToUse)
        stamps_.Mark(true);
}

// The stamp columns are released before the shared handler runs. The next new row or copy locks
// them again.
void TfrmEcrPrgSharp750PluGrd::tblToUseBeforePost(TDataSet& dataSet) {
    stamps_.Mark(false);
    TFrmEcrPrgSharpPluGrd::tblToUseBeforePost(dataSet);
}

// The shared stamping gets the base's new-record step as a callback, and both come before the
// defaults below. The order matters because the default name is made from "PLU Num", which has to
// be in the row by then.
void TfrmEcrPrgSharp750PluGrd::tblToUseNewRecord(TDataSet& dataSet) {
    StampSharpNewRow(dataSet, [this](TDataSet& row) { TFrmEcrPrgMntGrd::tblToUseNewRecord(row); });
    stamps_.Mark(true);
    dataSet.FieldByName("Price Name 1")
        .SetAsString(DefaultPluName(dataSet.FieldByName("PLU Num").AsLargeInt()));
    // These values repeat the defaults in CheckedFields() that are not 0 or False. Keep the two in
    // step, or a new row will differ from one completed by Fill Blanks.
    dataSet.FieldByName("Department").SetAsInteger(1);
    dataSet.FieldByName("Amt Entry Type").SetAsInteger(2);
    for (const auto& name : NumberedNames("Enabled Item", 1, 9))
        dataSet.FieldByName(name).SetAsBoolean(true);
    dataSet.FieldByName("Enabled Item Percent").SetAsBoolean(true);
}

void TfrmEcrPrgSharp750PluGrd::btnCopyClick() {
    TFrmEcrPrgMntGrd::btnCopyClick();
    stamps_.Mark(true);
}

std::string TfrmEcrPrgSharp750PluGrd::VerifyRecord(TDataSet& record) {
    return VerifySharpPluRecord(record, "PLU Num", record.FieldByName("PLU Num").AsLargeInt(), BlankRules());
}

// The position is not used. The name field is passed separately because its default depends on the
// PLU number of this record.
bool TfrmEcrPrgSharp750PluGrd::FillRecord(TDataSet& record, int) {
    return FillSharpPluRecord(record, &record.FieldByName("Price Name 1"),
                              record.FieldByName("PLU Num").AsLargeInt(), BlankRules());
}

} // namespace ecr
