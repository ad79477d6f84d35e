/*
 * Supplies what the 410 adds to the shared grid classes: blank checks and defaults for PLU
 * records, the settings of the PLU grid, and a check of the search text in the transaction grid.
 * VerifyRecord and FillRecord share the rule list in PluRules, so a rule added there takes part in
 * both. The department grid sets nothing but its object name. The transaction grid hands a search
 * to its base class once WholeText has accepted the text.
 */
#include "models/sharp410/forms/EcrPrgSharp410PluGrd.h"

#include "platform/base/Messages.h"
#include "platform/db/Field.h"
#include "platform/ui/QtText.h"

#include <cerrno>
#include <cstdlib>

namespace ecr {

namespace {

using R = TSharpBlankRule;

// The fields Verify checks, in order; Fill Blanks fills all but "PLU Code"
// and "Descriptor" (which take the position and the code) the same way.
const std::vector<TSharpBlankRule>& PluRules() {
    static const std::vector<TSharpBlankRule> rules = {
        {"PLU Code", R::Text, nullptr},     {"Descriptor", R::TrimmedText, nullptr},
        {"Price 1", R::Text, "0"},          {"Price 2", R::Text, "0"},
        {"Dept Num", R::Text, "0"},         {"Amount Entry Type", R::Text, "0"},
        {"Set PLU", R::Null, "False"},      {"Link PLU", R::Null, "False"},
        {"Taxable 1", R::Null, "False"},    {"Taxable 2", R::Null, "False"},
        {"Taxable 3", R::Null, "False"},    {"Taxable 4", R::Null, "False"},
        {"Food Stamp", R::Null, "False"},   {"Sign", R::Null, "False"},
        {"Tare Table Num", R::Text, "0"},   {"Scale Entry", R::Text, "0"},
        {"Commission Group", R::Text, "0"}, {"Age Limitation", R::Text, "0"},
        {"Mix Match Table", R::Text, "0"},  {"Base Quantity", R::Text, "0"},
        {"Stock Quantity", R::Text, "0"},
    };
    return rules;
}

// Accepts text that strtoll or strtod reads to its last character. Empty text needs its own test,
// because the parser would stop at once on the terminating zero and look successful. "12.5" passes
// as a number but fails as an integer, where parsing stops at the point.
bool WholeText(const std::string& text, bool integer) {
    if (text.empty())
        return false;
    // Cleared first, since the parsers set errno on overflow but do not reset it on success.
    errno = 0;
    char* end = nullptr;
    if (integer)
        std::strtoll(text.c_str(), &end, 10);
    else
        std::strtod(text.c_str(), &end);
    return errno == 0 && end && *end == '\0';
}

// The mask, the high value and the maximum length each stand for 13 digits, so change them
// together.
TSharpPluGrdLook PluGrdLook() {
    TSharpPluGrdLook look;
    look.listingButton = "btnListingExport";
    look.pluCaption = "PLU Name";
    look.pluMask = "0000000000000";
    look.pluHigh = "9999999999999";
    look.pluLow = "0";
    look.pluMaxLength = 13;
    return look;
}

} // namespace

TfrmEcrPrgSharp410PluGrd::TfrmEcrPrgSharp410PluGrd(QWidget* owner)
    : TFrmEcrPrgSharpPluGrd(owner, PluGrdLook()) {
    setObjectName("frmEcrPrgSharp410PluGrd");
}

std::string TfrmEcrPrgSharp410PluGrd::VerifyRecord(TDataSet& record) {
    const std::string blank = FirstBlankField(record, PluRules());
    return blank.empty() ? std::string() : "Field " + blank + " is blank";
}

bool TfrmEcrPrgSharp410PluGrd::FillRecord(TDataSet& record, int position) {
    bool filled = false;
    TField& code = record.FieldByName("PLU Code");
    if (code.AsString().empty()) {
        code.SetAsString(std::to_string(position));
        filled = true;
    }
    // Comes after the code because the name is built from it: at position 7 a record with both
    // fields empty gets code "7" and descriptor "PLU#7".
    TField& name = record.FieldByName("Descriptor");
    if (name.AsString().empty()) {
        name.SetAsString("PLU#" + code.AsString());
        filled = true;
    }
    // The call stands left of the || so that it runs even when filled is already true; swapped,
    // the remaining defaults would be skipped.
    return FillBlankFields(record, PluRules()) || filled;
}

TSharpListingFields TfrmEcrPrgSharp410PluGrd::ListingFields() const {
    TSharpListingFields fields;
    fields.stock = "Stock Quantity";
    return fields;
}

TfrmEcrPrgSharp410DeptGrd::TfrmEcrPrgSharp410DeptGrd(QWidget* owner) : TFrmEcrPrgMntGrd(owner) {
    setObjectName("frmEcrPrgSharp410DeptGrd");
}

TfrmEcrPrgSharp410TransactionGrd::TfrmEcrPrgSharp410TransactionGrd(QWidget* owner) : TFrmEcrPrgMntGrd(owner) {
    setObjectName("frmEcrPrgSharp410TransactionGrd");
}

void TfrmEcrPrgSharp410TransactionGrd::btnSearchClick() {
    const std::string text = FromQ(edtSearchValue->text());
    const bool byLabel = rgpSearchBy->ItemIndex() == 1;
    if (!WholeText(text, !byLabel)) {
        ShowMessage(byLabel ? "A Valid Number must be entered." : "A Valid integer must be entered.");
        edtSearchValue->setFocus();
        return;
    }
    TFrmEcrPrgMntGrd::btnSearchClick();
}

} // namespace ecr
