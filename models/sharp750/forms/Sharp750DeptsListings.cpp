/*
 * Builds the printed listings of departments, direct keys, employees and servers, with layout
 * helpers that other listings can share. The constructors do the whole job: they set up the page,
 * add a page header and place the detail controls, whose values are then read from the listing's
 * ReportData(). Departments print as a block of several captioned rows, the others as one line a
 * record under column headings. Positions are worked out once from the page's width, so a change
 * of orientation has to come before the bands are added.
 */
#include "models/sharp750/forms/Sharp750DeptsListings.h"

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace ecr {

namespace {

// Geometry in printout units (hundredths of an inch).
constexpr double kListingLineHeight = 18;

// "Enabled Item1" -> "EnabledItem1", for control names.
std::string ListingNameOf(const std::string& text) {
    // Letters and digits are kept and the rest dropped, so captions that differ only in spaces or
    // signs give the same name. The cast matters because isalnum is undefined for a negative char.
    std::string name;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
}

// What a listing prints in place of a sign-on code.
constexpr const char* kSecretMask = "****";

// A column of a one-line-a-record listing: its caption and its field ("" for
// a headed column without a field). A masked column prints kSecretMask, never
// the field's value.
struct TColumn {
    std::string caption;
    std::string field;
    bool masked = false;
};

// The column header and the detail line of a listing, the columns spread
// evenly over the page's width.
void AddColumns(TFrmEcrPrgMntGrdQr& listing, const std::vector<TColumn>& columns, TQrBand*& header,
                TQrBand*& detail) {
    // Each column gets an equal share: 13 columns on a width of 1300 are 100 wide each, the last
    // starting at 1200. The list must not be empty, as its size is the divisor.
    const double width = listing.QuickRep.AvailableWidth() / static_cast<double>(columns.size());
    header = listing.QuickRep.AddBand(TQrBandKind::ColumnHeader, "ColumnHeaderBand1");
    // Room for two lines of caption, since narrow columns wrap their headings; the detail band
    // below holds a single line.
    header->Height = 2 * kListingLineHeight + 4;
    detail = listing.QuickRep.AddBand(TQrBandKind::Detail, "DetailBand1");
    detail->Height = kListingLineHeight + 2;
    for (size_t i = 0; i < columns.size(); ++i) {
        const double left = width * static_cast<double>(i);
        const std::string name = ListingNameOf(columns[i].caption);
        auto* caption = header->AddLabel("QRLabel" + name, columns[i].caption, 0, 0);
        caption->Font.Bold = true;
        caption->WordWrap = true;
        // The 4 units taken off the width keep neighbouring columns apart.
        caption->SetBounds(left, 2, width - 4, 2 * kListingLineHeight);
        // A column without a field keeps its heading and stays blank in the detail lines.
        if (columns[i].field.empty())
            continue;
        // The mask is a fixed label with no data set behind it, so the code itself never reaches
        // the page. This test has to stay ahead of the data text below.
        if (columns[i].masked) {
            detail->AddLabel("QRLabelMask" + name, kSecretMask, 0, 0)
                ->SetBounds(left, 0, width - 4, kListingLineHeight);
            continue;
        }
        auto* value = detail->AddDBText("QRDBText" + name, columns[i].field, 0, 0);
        value->DataSet = &listing.ReportData();
        value->SetBounds(left, 0, width - 4, kListingLineHeight);
    }
}

} // namespace

TQrBand* AddListingPageHeader(TFrmEcrPrgMntGrdQr& listing, const std::string& title, bool withReportTitle) {
    TQrReport& rep = listing.QuickRep;
    const double width = rep.AvailableWidth();
    TQrBand* band = rep.AddBand(TQrBandKind::PageHeader, "PageHeaderBand1");
    band->Height = 36;
    band->AddLabel("QRLabelTime", "Time:", 0, 0)->SetBounds(0, 0, 45, kListingLineHeight);
    auto* printed = band->Add<TQrSysData>("QRSysData1");
    printed->Data = TQrSysDataType::qrsDateTime;
    printed->SetBounds(45, 0, 230, kListingLineHeight);
    auto* caption = band->AddLabel("QRLabelTitle", title, 0, 0);
    caption->Font.Size = 14;
    caption->Font.Bold = true;
    caption->Alignment = TQrAlignment::taCenter;
    // Centres a box 300 wide. On a width of 1000 it runs from 350 to 650; the report title, when
    // wanted, takes 650 to 800 and the page number the last 110.
    caption->SetBounds((width - 300) / 2, 0, 300, 26);
    if (withReportTitle) {
        auto* reportTitle = band->Add<TQrSysData>("QRSysData3");
        reportTitle->Data = TQrSysDataType::qrsReportTitle;
        reportTitle->SetBounds((width + 300) / 2, 0, 150, kListingLineHeight);
    }
    band->AddLabel("QRLabelPage", "Page:", 0, 0)->SetBounds(width - 110, 0, 50, kListingLineHeight);
    auto* page = band->Add<TQrSysData>("QRSysData2");
    page->Data = TQrSysDataType::qrsPageNumber;
    page->Alignment = TQrAlignment::taRightJustify;
    page->SetBounds(width - 60, 0, 60, kListingLineHeight);
    return band;
}

TListingGroup ListingValue(const std::string& caption, const std::string& field, double valueWidth) {
    // The empty number tells AddListingGroups to print the value without a small label in front.
    return {caption, {{"", field}}, valueWidth};
}

TListingGroup ListingNumbered(const std::string& caption, const std::string& stem, int from, int to) {
    // The bounds are both included. A stem of "Taxable" from 1 to 4 gives "Taxable1" to
    // "Taxable4", each with its number as label and 34 wide; a start above the end gives a caption
    // with no values.
    TListingGroup group{caption, {}, 34};
    for (int k = from; k <= to; ++k)
        group.values.emplace_back(std::to_string(k), stem + std::to_string(k));
    return group;
}

void AddListingGroups(TFrmEcrPrgMntGrdQr& listing, TQrBand& band,
                      const std::vector<std::vector<TListingGroup>>& rows) {
    // Lays the groups out left to right, row by row, with a running left and top. Nothing wraps,
    // so the caller has to choose rows that fit the page.
    double top = 2;
    int row = 0;
    for (const auto& groups : rows) {
        ++row;
        double left = 0;
        for (const TListingGroup& group : groups) {
            // The row number is part of the name, so a caption may come back on another row.
            // Within one row the captions must differ in letters or digits.
            const std::string stem = ListingNameOf(group.caption) + std::to_string(row);
            auto* caption = band.AddLabel("QRLabel" + stem, group.caption, 0, 0);
            caption->Font.Bold = true;
            // An estimate of 8 units a character plus 10. "Group" takes 50, so its first number
            // label stands at 50, the value at 64 and, with values 34 wide, the next number at
            // 104.
            const double captionWidth = 8.0 * static_cast<double>(group.caption.size()) + 10;
            caption->SetBounds(left, top, captionWidth, kListingLineHeight);
            left += captionWidth;
            for (const auto& [number, field] : group.values) {
                if (!number.empty()) {
                    band.AddLabel("QRLabel" + stem + "_" + number, number, 0, 0)
                        ->SetBounds(left, top, 12, kListingLineHeight);
                    left += 14;
                }
                // Named after the field alone, without the row, so a field printed twice in one
                // band would repeat its name.
                auto* value = band.AddDBText("QRDBText" + ListingNameOf(field), field, 0, 0);
                value->DataSet = &listing.ReportData();
                value->SetBounds(left, top, group.valueWidth, kListingLineHeight);
                left += group.valueWidth + 6;
            }
            left += 8;
        }
        top += kListingLineHeight + 2;
    }
    auto* rule = band.Add<TQrShape>("QRShapeRule");
    rule->Shape = TQrShapeType::qrsHorLine;
    rule->SetBounds(0, top + 2, listing.QuickRep.AvailableWidth(), 2);
    // Known only after the last row. Three rows bring top to 62, so the rule lies at 64 and the
    // band is 68 high.
    band.Height = top + 6;
}

// ---- departments -----------------------------------------------------------

namespace {

// One labelled value group of the department band: a caption and the fields
// printed after it.
struct TLabelledGroup {
    std::string caption;
    std::vector<std::string> fields;
    double width; // of the group, caption included
};

// The rows and groups of a department block, in printing order. The table is built on the first
// call and shared from then on. A group's width is a fixed slot: the first row starts its groups
// at 0, 130, 420 and 600, whatever the length of the values.
const std::vector<std::vector<TLabelledGroup>>& DeptRows() {
    static const std::vector<std::vector<TLabelledGroup>> rows = {
        {{"Number", {"Dept Num"}, 130},
         {"Descriptor", {"Descriptor"}, 290},
         {"Price", {"Price"}, 180},
         {"Sign", {"Sign"}, 150}},
        {{"Tare Table", {"Tare Table Num"}, 150},
         {"Scale Entry", {"Scale Entry"}, 150},
         {"Type", {"Dept Type"}, 120},
         {"Item VP", {"Item VP"}, 150},
         {"Amt Entry", {"Amt Entry Type"}, 150}},
        {{"Enabled Item %", {"Enabled Item Percent"}, 200},
         {"Modified Output", {"Modified Output"}, 220},
         {"CHIT Receipt", {"CHIT Receipt"}, 200},
         {"HALO", {"HALO"}, 120},
         {"LALO", {"LALO"}, 120}},
        {{"Enabled Items",
          {"Enabled Item1", "Enabled Item2", "Enabled Item3", "Enabled Item4", "Enabled Item5",
           "Enabled Item6", "Enabled Item7", "Enabled Item8", "Enabled Item9"},
          1000}},
        {{"KP Nums", {"Output KP Num 1", "Output KP Num 2"}, 220},
         {"CVM Char", {"CVM CTRL CHAR"}, 180},
         {"Server Group", {"Server Grp Num"}, 180}},
        {{"Group", {"Group"}, 130},
         {"Tax 1", {"Taxable1"}, 130},
         {"Tax 2", {"Taxable2"}, 130},
         {"Tax 3", {"Taxable3"}, 130},
         {"Tax 4", {"Taxable4"}, 130}},
    };
    return rows;
}

} // namespace

TfrmEcrPrgSharp750DeptQr::TfrmEcrPrgSharp750DeptQr(QObject* owner) : TFrmEcrPrgMntGrdQr(owner) {
    setObjectName("frmEcrPrgSharp750DeptQr");
    // Set before the header is added, because the header reads the available width at once and
    // does not adjust later.
    QuickRep.Page.Orientation = TQrOrientation::poLandscape;
    PageHeaderBand1 = AddListingPageHeader(*this, "Department Listing", true);

    DetailBand1 = QuickRep.AddBand(TQrBandKind::Detail, "DetailBand1");
    const auto& rows = DeptRows();
    double top = 2;
    for (const auto& row : rows) {
        double left = 0;
        for (const TLabelledGroup& group : row) {
            // Names come from the captions, so these must differ in letters or digits: "Enabled
            // Item %" gives EnabledItem and "Enabled Items" gives EnabledItems.
            auto* label =
                DetailBand1->AddLabel("QRLabel" + ListingNameOf(group.caption), group.caption, 0, 0);
            label->Font.Bold = true;
            // The same kind of estimate as in AddListingGroups, with 12 units of padding: "Number"
            // comes to 60.
            const double labelWidth = 8.0 * static_cast<double>(group.caption.size()) + 12;
            label->SetBounds(left, top, labelWidth, kListingLineHeight);
            // A single value fills what its slot leaves: 130 - 60 - 8 = 62 for "Number". A slot
            // must therefore be wider than its caption plus 8. Values of a list get 60 each, 4
            // apart, so the nine enabled items end near 690 in a slot of 1000.
            const double valueWidth = group.fields.size() == 1
                                          ? group.width - labelWidth - 8
                                          : 60.0; // a value of a list (items, KP numbers)
            double at = left + labelWidth;
            for (const std::string& field : group.fields) {
                auto* value = DetailBand1->AddDBText("QRDBText" + ListingNameOf(field), field, 0, 0);
                value->DataSet = &ReportData();
                value->SetBounds(at, top, valueWidth, kListingLineHeight);
                at += valueWidth + 4;
            }
            // Moves by the slot's width, not by where the last value ended, so a list that
            // outgrows its slot would run into the next group.
            left += group.width;
        }
        top += kListingLineHeight + 2;
    }
    auto* rule = DetailBand1->Add<TQrShape>("QRShapeRule");
    rule->Shape = TQrShapeType::qrsHorLine;
    rule->SetBounds(0, top + 2, QuickRep.AvailableWidth(), 2);
    // Six rows bring top to 122, which makes the band 128 high with the rule at 124.
    DetailBand1->Height = top + 6;
}

// ---- direct keys -----------------------------------------------------------

TfrmEcrPrgSharp750DirectKeyQr::TfrmEcrPrgSharp750DirectKeyQr(QObject* owner) : TFrmEcrPrgMntGrdQr(owner) {
    setObjectName("frmEcrPrgSharp750DirectKeyQr");
    QuickRep.Page.Orientation = TQrOrientation::poLandscape;
    PageHeaderBand1 = AddListingPageHeader(*this, "Direct Key");
    std::vector<TColumn> columns = {{"Key Num", "Number"}, {"Key Pos", "Key Pos"}, {"Key Type", "Key Type"}};
    // Ten level headings, but just the first five have a field; 6 to 10 print as headed, empty
    // columns.
    for (int k = 1; k <= 10; ++k)
        columns.push_back({"Level " + std::to_string(k), k <= 5 ? "Level" + std::to_string(k) : ""});
    AddColumns(*this, columns, ColumnHeaderBand1, DetailBand1);
}

// ---- employees -------------------------------------------------------------

TfrmEcrPrgSharp750EmployeeQr::TfrmEcrPrgSharp750EmployeeQr(QObject* owner) : TFrmEcrPrgMntGrdQr(owner) {
    setObjectName("frmEcrPrgSharp750EmployeeQr");
    PageHeaderBand1 = AddListingPageHeader(*this, "Employee");
    // The true on the secret code makes its column print the mask. The orientation is not set
    // here, so ten columns share the page's default width.
    AddColumns(*this,
               {{"Number", "Employee Code"},
                {"Name", "Name"},
                {"Secret Code", "Secret Code", true},
                {"Server Code", "Server Code"},
                {"Manager Code", "Manager Code"},
                {"STD Hours", "STD Hours"},
                {"Location 1", "Location 1"},
                {"Location 2", "Location 2"},
                {"Location 3", "Location 3"},
                {"Location 4", "Location 4"}},
               ColumnHeaderBand1, DetailBand1);
}

// ---- servers ---------------------------------------------------------------

TFrmEcrPrgSharp750ServerQr::TFrmEcrPrgSharp750ServerQr(QObject* owner) : TFrmEcrPrgMntGrdQr(owner) {
    setObjectName("FrmEcrPrgSharp750ServerQr");
    QuickRep.Page.Orientation = TQrOrientation::poLandscape;
    PageHeaderBand1 = AddListingPageHeader(*this, "Server");
    std::vector<TColumn> columns;
    // The field name serves as the caption too. The comparison goes through string_view to compare
    // the text and not the pointers. It is what masks the secret code, so if that field is renamed
    // in the list, the comparison must follow or the code would be printed.
    for (const char* field :
         {"Server Code", "Secret Code", "Server Name", "Drawer Num", "Compulsory", "Net Sales", "IRC",
          "Terminal Num", "GLU Start", "GLU End", "Drive Start", "Drive End", "Reg", "Ind Clk Z1"})
        columns.push_back({field, field, std::string_view(field) == "Secret Code"});
    AddColumns(*this, columns, ColumnHeaderBand1, DetailBand1);
}

} // namespace ecr
