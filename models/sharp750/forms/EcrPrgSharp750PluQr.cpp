#include "models/sharp750/forms/EcrPrgSharp750PluQr.h"

#include "models/sharp750/forms/Sharp750DeptsListings.h"

#include <string>
#include <utility>
#include <vector>

namespace ecr {

namespace {

constexpr double kLineHeight = 18;
constexpr double kValueWidth = 52;
constexpr double kItemWidth = 34;

// A bold caption and its values; a value of a numbered list has its number
// printed before it.
struct TPluGroup {
    std::string caption;
    std::vector<std::pair<std::string, std::string>> values; // number (may be empty), field
    double valueWidth = kValueWidth;
};

TPluGroup One(const std::string& caption, const std::string& field, double width = kValueWidth) {
    return {caption, {{"", field}}, width};
}

TPluGroup Numbered(const std::string& caption, const std::string& stem, int from, int to) {
    TPluGroup g{caption, {}, kItemWidth};
    for (int k = from; k <= to; ++k)
        g.values.emplace_back(std::to_string(k), stem + std::to_string(k));
    return g;
}

const std::vector<std::vector<TPluGroup>>& PluRows() {
    static const std::vector<std::vector<TPluGroup>> rows = {
        {One("Number", "PLU Num"), One("Name 1", "Price Name 1", 150), One("Price 1", "Price 1"),
         One("Department", "Department"), One("Commission", "Commission"), One("Entry Type", "Amt Entry Type")},
        {One("Scale", "Scale"), One("Tax 1", "Taxable1"), One("Tax 2", "Taxable2"), One("Tax 3", "Taxable3"),
         One("Tax 4", "Taxable4"), One("Price Shift", "Price Shift"), One("Sign", "Sign")},
        {One("Tare Table", "Tare Tbl Num"), Numbered("Enabled Items", "Enabled Item", 1, 9),
         One("Item Percent", "Enabled Item Percent")},
        {One("Condiment", "Condiment Type"), One("Cond Entry", "Condiment Entry"),
         One("Cond Table", "Condiment Tbl Num"), One("Menu Type", "Menu Type"), One("Link Table", "Set Link Tbl Num"),
         One("Mix Match Tbl", "Mix Match Tbl Num")},
        {Numbered("Recipe Tables", "Recipe Tbl ", 1, 5), One("Hrly Grp 1", "Hourly Grp 1"),
         One("Hrly Grp 2", "Hourly Grp 2"), One("Hrly Grp 3", "Hourly Grp 3")},
        {One("Group 1", "Group 1"), One("Group 2", "Group 2"), One("Group 3", "Group 3"),
         One("Priority Grp", "Priority Grp"), One("Base QTY", "Base Qty"), One("KP Num 1", "Output KP Num 1"),
         One("KP Num 2", "Output KP Num 2")},
        {One("Modified Output", "Modified Output"), One("CHIT Receipt", "CHIT Receipt"),
         One("Control Char", "CVM CTRL CHAR"), One("Stock", "Stock"), One("Min Stock", "Minimum Stock")},
        {{"Price", {{"2", "Price 2"}, {"3", "Price 3"}, {"4", "Price 4"}, {"5", "Price 5"}}, kValueWidth}},
        {{"Name", {{"2", "Price Name 2"}, {"3", "Price Name 3"}, {"4", "Price Name 4"}, {"5", "Price Name 5"}}, 130}},
    };
    return rows;
}

// A component name from a caption or field: its letters and digits.
std::string NameOf(const std::string& text) {
    std::string name;
    for (char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            name += c;
    return name;
}

} // namespace

TfrmEcrPrgSharp750PluQr::TfrmEcrPrgSharp750PluQr(QObject* owner) : TFrmEcrPrgMntGrdQr(owner) {
    setObjectName("frmEcrPrgSharp750PluQr");
    QuickRep.Page.Orientation = TQrOrientation::poLandscape;
    PageHeaderBand1 = AddListingPageHeader(*this, "PLU Listing");

    DetailBand1 = QuickRep.AddBand(TQrBandKind::Detail, "DetailBand1");
    double top = 2;
    int row = 0;
    for (const auto& groups : PluRows()) {
        ++row;
        double left = 0;
        for (const TPluGroup& group : groups) {
            const std::string stem = NameOf(group.caption) + std::to_string(row);
            auto* caption = DetailBand1->AddLabel("QRLabel" + stem, group.caption, 0, 0);
            caption->Font.Bold = true;
            const double captionWidth = 8.0 * static_cast<double>(group.caption.size()) + 10;
            caption->SetBounds(left, top, captionWidth, kLineHeight);
            left += captionWidth;
            for (const auto& [number, field] : group.values) {
                if (!number.empty()) {
                    DetailBand1->AddLabel("QRLabel" + stem + "_" + number, number, 0, 0)
                        ->SetBounds(left, top, 12, kLineHeight);
                    left += 14;
                }
                auto* value = DetailBand1->AddDBText("QRDBText" + NameOf(field), field, 0, 0);
                value->DataSet = &ReportData();
                value->SetBounds(left, top, group.valueWidth, kLineHeight);
                left += group.valueWidth + 6;
            }
            left += 8;
        }
        top += kLineHeight + 2;
    }
    auto* rule = DetailBand1->Add<TQrShape>("QRShapeRule");
    rule->Shape = TQrShapeType::qrsHorLine;
    rule->SetBounds(0, top + 2, QuickRep.AvailableWidth(), 2);
    DetailBand1->Height = top + 6;
}

} // namespace ecr
