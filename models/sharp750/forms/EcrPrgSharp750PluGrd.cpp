#include "models/sharp750/forms/EcrPrgSharp750PluGrd.h"

#include "platform/base/DateTime.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"

#include <QTimer>

#include <utility>
#include <vector>

namespace ecr {

namespace {

std::vector<std::string> Numbered(const std::string& stem, int from, int to) {
    std::vector<std::string> names;
    for (int k = from; k <= to; ++k)
        names.push_back(stem + std::to_string(k));
    return names;
}

void Append(std::vector<std::pair<std::string, std::string>>& to, const std::vector<std::string>& names,
            const std::string& value) {
    for (const auto& n : names)
        to.emplace_back(n, value);
}

// The fields Fill Blanks sets when empty, with their defaults, in the order
// Verify checks them ("Price Name 1" is filled from the PLU number).
const std::vector<std::pair<std::string, std::string>>& CheckedFields() {
    static const auto fields = [] {
        std::vector<std::pair<std::string, std::string>> f;
        f.emplace_back("Price Name 1", "");
        f.emplace_back("Price 1", "0");
        f.emplace_back("Department", "1");
        f.emplace_back("Amt Entry Type", "2");
        Append(f, Numbered("Taxable", 1, 4), "False");
        Append(f, {"Commission", "Scale", "Tare Tbl Num"}, "0");
        Append(f, Numbered("Enabled Item", 1, 9), "True");
        f.emplace_back("Enabled Item Percent", "True");
        f.emplace_back("Sign", "False");
        Append(f, {"Price Shift", "Coupon PLU"}, "0");
        Append(f, {"Condiment Type", "Condiment Entry"}, "False");
        Append(f, {"Condiment Tbl Num", "Menu Type", "Set Link Tbl Num", "Mix Match Tbl Num", "Base Qty"},
               "0");
        Append(f, Numbered("Recipe Tbl ", 1, 5), "0");
        Append(f, Numbered("Hourly Grp ", 1, 3), "0");
        Append(f, Numbered("Group ", 1, 3), "0");
        f.emplace_back("Priority Grp", "0");
        Append(f, {"Modified Output", "CHIT Receipt"}, "False");
        Append(f, {"Output KP Num 1", "Output KP Num 2", "CVM CTRL CHAR"}, "0");
        Append(f, Numbered("Price ", 2, 5), "0");
        Append(f, {"Minimum Stock", "Stock"}, "0");
        return f;
    }();
    return fields;
}

// The checked fields as blank rules ("Price Name 1" is filled from the PLU number).
const std::vector<TSharpBlankRule>& BlankRules() {
    static const std::vector<TSharpBlankRule> rules = [] {
        std::vector<TSharpBlankRule> r;
        for (const auto& [name, value] : CheckedFields())
            r.push_back(
                {name.c_str(), TSharpBlankRule::Text, name == "Price Name 1" ? nullptr : value.c_str()});
        return r;
    }();
    return rules;
}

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

} // namespace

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

TfrmEcrPrgSharp750PluGrd::TfrmEcrPrgSharp750PluGrd(QWidget* owner)
    : TFrmEcrPrgSharpPluGrd(owner, Sharp750PluLook()), btnInvtExp(btnListingExport) {
    setObjectName("frmEcrPrgSharp750PluGrd");
}

bool TfrmEcrPrgSharp750PluGrd::StampColumnsReadOnly() const {
    const auto& columns = DBGrid1->Columns();
    if (static_cast<int>(columns.size()) < kFirstStampColumn + kStampColumns)
        return false;
    for (int i = kFirstStampColumn; i < kFirstStampColumn + kStampColumns; ++i)
        if (!columns[static_cast<size_t>(i)].readOnly)
            return false;
    return true;
}

void TfrmEcrPrgSharp750PluGrd::MarkStampColumns(bool readOnly) {
    wantReadOnly_ = readOnly;
    // Rebuilding the columns resets the grid: never inside a post or a new record.
    QTimer::singleShot(0, this, [this] {
        std::vector<ui::TGridColumn> columns = DBGrid1->Columns();
        if (static_cast<int>(columns.size()) < kFirstStampColumn + kStampColumns ||
            StampColumnsReadOnly() == wantReadOnly_)
            return;
        for (int i = kFirstStampColumn; i < kFirstStampColumn + kStampColumns; ++i)
            columns[static_cast<size_t>(i)].readOnly = wantReadOnly_;
        DBGrid1->SetColumns(std::move(columns));
    });
}

void TfrmEcrPrgSharp750PluGrd::FormActivate() {
    TFrmEcrPrgSharpPluGrd::FormActivate();
    if (tblToUse)
        MarkStampColumns(true);
}

void TfrmEcrPrgSharp750PluGrd::tblToUseBeforePost(TDataSet& dataSet) {
    MarkStampColumns(false);
    TFrmEcrPrgSharpPluGrd::tblToUseBeforePost(dataSet);
}

void TfrmEcrPrgSharp750PluGrd::tblToUseNewRecord(TDataSet& dataSet) {
    MarkStampColumns(false);
    dataSet.FieldByName("DtModified").SetAsDateTime(Now());
    TFrmEcrPrgMntGrd::tblToUseNewRecord(dataSet);
    dataSet.FieldByName("DtDeleted").SetAsDateTime(0);
    dataSet.FieldByName("DtAdded").SetAsDateTime(Now());
    MarkStampColumns(true);
    dataSet.FieldByName("Price Name 1")
        .SetAsString(DefaultPluName(dataSet.FieldByName("PLU Num").AsLargeInt()));
    dataSet.FieldByName("Department").SetAsInteger(1);
    dataSet.FieldByName("Amt Entry Type").SetAsInteger(2);
    for (const auto& name : Numbered("Enabled Item", 1, 9))
        dataSet.FieldByName(name).SetAsBoolean(true);
    dataSet.FieldByName("Enabled Item Percent").SetAsBoolean(true);
}

void TfrmEcrPrgSharp750PluGrd::btnCopyClick() {
    TFrmEcrPrgMntGrd::btnCopyClick();
    MarkStampColumns(true);
}

std::string TfrmEcrPrgSharp750PluGrd::VerifyRecord(TDataSet& record) {
    if (record.FieldByName("PLU Num").AsLargeInt() < 1)
        return "Field PLU Num must be greater than 0";
    const std::string blank = FirstBlankField(record, BlankRules());
    return blank.empty() ? std::string() : "Field " + blank + " is blank";
}

bool TfrmEcrPrgSharp750PluGrd::FillRecord(TDataSet& record, int) {
    bool filled = false;
    TField& name = record.FieldByName("Price Name 1");
    if (name.IsNull() || name.AsString().empty()) {
        name.SetAsString(DefaultPluName(record.FieldByName("PLU Num").AsLargeInt()));
        filled = true;
    }
    return FillBlankFields(record, BlankRules()) || filled;
}

} // namespace ecr
