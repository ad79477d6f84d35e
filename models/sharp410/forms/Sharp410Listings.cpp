/*
 * Builds printed listings of register programming tables from plain data: a layout function
 * returns a description, a small listing class passes it to the shared TSharp410Listing
 * constructor, and that constructor turns it into bands, labels and data-bound texts. The page
 * header has the same parts for each listing; what follows depends on which parts of the layout
 * are filled, since empty parts are skipped. Columns, blocks, the side stack and the numbered
 * values share the detail band, whose height is set last from the lowest row placed.
 * RegisterSharp410Listings makes the listing classes known by name.
 */
#include "models/sharp410/forms/Sharp410Listings.h"

#include "platform/print/QrReport.h"

#include <algorithm>

namespace ecr {

namespace {

constexpr double kListingLine = 18;
constexpr double kListingLabelWidth = 120;
constexpr double kValueWidth = 60;
constexpr double kNumberWidth = 20;

// A component name from a text: its letters and digits.
std::string NameOf(const std::string& text) {
    // Characters outside the ASCII letters and digits are dropped, so "Mix/Match Tbl" gives
    // "MixMatchTbl" and "Pitch #" gives "Pitch". Two texts that differ only in dropped characters
    // give the same name.
    std::string name;
    for (char c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            name += c;
    return name;
}

} // namespace

TSharp410Listing::TSharp410Listing(QObject* owner, const TLayout& layout) : TFrmEcrPrgMntGrdQr(owner) {
    setObjectName(layout.name);
    if (layout.landscape)
        QuickRep.Page.Orientation = TQrOrientation::poLandscape;
    // Read after the orientation is set, because the column, cell and page-number positions below
    // are worked out from it.
    const double width = QuickRep.AvailableWidth();

    PageHeaderBand1 = QuickRep.AddBand(TQrBandKind::PageHeader, "PageHeaderBand1");
    PageHeaderBand1->Height = kListingLine + 12;
    auto* title = PageHeaderBand1->AddLabel("QRLabelTitle", layout.title, 0, 0);
    title->Font.Size = 14;
    title->Font.Bold = true;
    title->SetBounds(0, 0, 250, kListingLine + 6);
    auto* printed = PageHeaderBand1->Add<TQrSysData>("QRSysData1");
    printed->Data = TQrSysDataType::qrsDateTime;
    printed->SetBounds(width / 2 - 100, 0, 230, kListingLine);
    PageHeaderBand1->AddLabel("QRLabelPage", "Page:", 0, 0)->SetBounds(width - 110, 0, 50, kListingLine);
    auto* page = PageHeaderBand1->Add<TQrSysData>("QRSysData2");
    page->Data = TQrSysDataType::qrsPageNumber;
    page->Alignment = TQrAlignment::taRightJustify;
    page->SetBounds(width - 60, 0, 60, kListingLine);

    auto field = [this](TQrBand* band, const std::string& name, double left, double top, double w) {
        auto* value = band->AddDBText("QRDBText" + NameOf(name), name, 0, 0);
        value->DataSet = &ReportData();
        value->SetBounds(left, top, w, kListingLine);
    };
    DetailBand1 = QuickRep.AddBand(TQrBandKind::Detail, "DetailBand1");
    // Lowest edge reached so far in the detail band. It starts at one line, which is enough for a
    // layout made only of columns.
    double bottom = kListingLine;

    // The branches below that put captions on this band each test one of these two conditions, so
    // the band exists whenever they use it; otherwise ColumnHeaderBand1 stays null.
    if (!layout.columns.empty() || !layout.columnHeader.empty()) {
        ColumnHeaderBand1 = QuickRep.AddBand(TQrBandKind::ColumnHeader, "ColumnHeaderBand1");
        ColumnHeaderBand1->Height = kListingLine + 4;
    }
    if (!layout.columns.empty()) {
        // Columns share the width equally but are capped at 140: on a width of 700, four columns
        // get 140 each, not 175, and seven get 100. The 4 taken off below leaves a gap between
        // neighbours.
        const double w = std::min(140.0, width / static_cast<double>(layout.columns.size()));
        double left = 0;
        for (const auto& [caption, name] : layout.columns) {
            auto* head = ColumnHeaderBand1->AddLabel("QRLabel" + NameOf(caption), caption, 0, 0);
            head->Font.Bold = true;
            head->SetBounds(left, 0, w - 4, kListingLine);
            // The list is matched against the field name, not the caption. A match puts a fixed
            // label in the detail, so the column is not bound to the field at all. Blocks, the
            // side stack and the numbered values do not consult this list.
            if (std::find(layout.secret.begin(), layout.secret.end(), name) != layout.secret.end())
                DetailBand1->AddLabel("QRLabelMask" + NameOf(caption), "****", 0, 0)
                    ->SetBounds(left, 0, w - 4, kListingLine);
            else
                field(DetailBand1, name, left, 0, w - 4);
            left += w;
        }
    }
    if (!layout.columnHeader.empty()) {
        auto* head =
            ColumnHeaderBand1->AddLabel("QRLabel" + NameOf(layout.columnHeader), layout.columnHeader, 0, 0);
        head->Font.Bold = true;
        head->SetBounds(kListingLabelWidth + kValueWidth + 10, 0, 120, kListingLine);
    }
    // Blocks of labelled fields, four a line.
    double top = 0;
    for (const auto& line : layout.block) {
        double left = 0;
        // Four cells fill the width, each split 55 to 45 between caption and value. A line with
        // fewer items leaves its right-hand cells blank; a fifth item would start beyond the
        // width.
        const double cell = width / 4;
        for (const TLabelled& item : line) {
            const std::string label = item.label.empty() ? item.field : item.label;
            auto* caption = DetailBand1->AddLabel("QRLabel" + NameOf(label), label, 0, 0);
            caption->Font.Bold = true;
            caption->SetBounds(left, top, cell * 0.55, kListingLine);
            field(DetailBand1, item.field, left + cell * 0.55, top, cell * 0.45 - 4);
            left += cell;
        }
        top += kListingLine + 2;
        bottom = std::max(bottom, top);
    }
    // A labelled stack on the left, then the numbered values in columns.
    double numberedLeft = 0;
    if (!layout.side.empty()) {
        double y = 0;
        for (const TLabelled& item : layout.side) {
            const std::string label = item.label.empty() ? item.field : item.label;
            auto* caption = DetailBand1->AddLabel("QRLabel" + NameOf(label), label, 0, 0);
            caption->Font.Bold = true;
            caption->SetBounds(0, y, kListingLabelWidth, kListingLine);
            field(DetailBand1, item.field, kListingLabelWidth, y, kValueWidth);
            y += kListingLine + 2;
        }
        numberedLeft = kListingLabelWidth + kValueWidth + 10;
        bottom = std::max(bottom, y);
    }
    if (!layout.numbered.columns.empty()) {
        double y0 = 0;
        if (!layout.numbered.caption.empty()) {
            auto* caption = DetailBand1->AddLabel("QRLabel" + NameOf(layout.numbered.caption),
                                                  layout.numbered.caption, 0, 0);
            caption->Font.Bold = true;
            caption->SetBounds(numberedLeft, 0, 200, kListingLine);
            y0 = kListingLine + 2;
        }
        // On a width of 890 with a side stack, seven ranges get (890 - 190) / 7 = 100 each: 20 for
        // the number, 76 for the value and a gap of 4.
        const double colWidth = (width - numberedLeft) / static_cast<double>(layout.numbered.columns.size());
        double left = numberedLeft;
        for (const auto& [from, to] : layout.numbered.columns) {
            double y = y0;
            // Both ends of a range are included, so {11, 18} gives eight rows. The number also
            // goes into the object names, so ranges that overlap would repeat a name.
            for (int n = from; n <= to; ++n) {
                const std::string number = std::to_string(n);
                DetailBand1->AddLabel("QRLabelN" + number, number, 0, 0)
                    ->SetBounds(left, y, kNumberWidth, kListingLine);
                field(DetailBand1, layout.numbered.stem + " " + number, left + kNumberWidth, y,
                      colWidth - kNumberWidth - 4);
                y += kListingLine + 2;
            }
            // Ranges may differ in length, and the longest decides. In the Auto Key listing the
            // caption takes 20 and eight rows take 160, so bottom is 180 and the band becomes 184
            // high.
            bottom = std::max(bottom, y);
            left += colWidth;
        }
    }
    DetailBand1->Height = bottom + 4;
}

namespace {

using L = TSharp410Listing::TLayout;

L AutoKeyLayout() {
    L l{"FrmEcrPrgSharp410AutoKeyQr", "Auto Key", true};
    l.side = {{"Auto Key Number", "Auto Key Num"}};
    l.numbered = {
        "Soft Key Number", "Soft Key", {{1, 5}, {6, 10}, {11, 18}, {19, 26}, {27, 34}, {35, 42}, {43, 50}}};
    return l;
}

L CashierLayout() {
    L l{"FrmEcrPrgSharp410CashierQr", "Cashier"};
    l.columns = {{"Cashier Number", "Cashier Num"},
                 {"Descriptor", "Descriptor"},
                 {"Code", "Code"},
                 {"Drawer Open", "Drawer Open"}};
    // Must repeat the field half of the column pair exactly, or the column prints its value.
    l.secret = {"Code"};
    return l;
}

L DeptLayout() {
    L l{"FrmEcrPrgSharp410DeptQr", "Department"};
    // Read across, line by line: the fourth items of the first four lines form the Taxable column.
    // An empty label means the field name is printed.
    l.block = {{{"", "Dept Code"}, {"", "Amount Entry Type"}, {"", "Sign"}, {"", "Taxable 1"}},
               {{"", "Descriptor"}, {"", "Registration Type"}, {"", "Item VP"}, {"", "Taxable 2"}},
               {{"", "Price"}, {"", "Department Type"}, {"", "Food Stamp"}, {"", "Taxable 3"}},
               {{"", "HALO"}, {"", "Tare Table Num"}, {"", "Group Num"}, {"", "Taxable 4"}},
               {{"", "Scale Entry"}, {"", "Commission Group"}}};
    return l;
}

L DirectKeyLayout() {
    L l{"FrmEcrPrgSharp410DirectKeyQr", "Direct Key"};
    l.columns = {{"Number", "Number"},
                 {"Type", "Type"},
                 {"Code 1", "Code1"},
                 {"Code 2", "Code2"},
                 {"Code 3", "Code3"}};
    return l;
}

L LinkPluLayout() {
    L l{"FrmEcrPrgSharp410LinkPLUQr", "Link PLU"};
    l.columns = {{"Number", "Number"}, {"PLU Code", "PLU Code"}};
    for (int k = 1; k <= 5; ++k)
        l.columns.emplace_back("Link PLU " + std::to_string(k), "Link PLU " + std::to_string(k));
    return l;
}

L PluLayout() {
    L l{"FrmEcrPrgSharp410PLUQr", "PLU"};
    l.block = {{{"", "PLU Code"}, {"", "Tare Table Num"}, {"", "Sign"}, {"", "Taxable 1"}},
               {{"", "Descriptor"}, {"", "Age Limitation"}, {"", "Scale Entry"}, {"", "Taxable 2"}},
               {{"", "Price 1"}, {"", "Dept Num"}, {"Mix/Match Tbl", "Mix Match Table"}, {"", "Taxable 3"}},
               {{"", "Price 2"}, {"Commission Grp", "Commission Group"}, {"", "Set PLU"}, {"", "Taxable 4"}},
               {{"", "Base Quantity"},
                {"Amount Entry Typw", "Amount Entry Type"},
                {"", "Link PLU"},
                {"", "Food Stamp"}},
               {{"", "Stock Quantity"}}};
    return l;
}

L TaxTableLayout() {
    L l{"FrmEcrPrgSharp410TaxTableQr", "Tax Table", true};
    l.columnHeader = "Pitch #";
    l.side = {{"", "Number"}, {"", "Type"},        {"", "Rate"},
              {"", "Cycle"},  {"", "Lower Limit"}, {"", "Initial Tax"}};
    // The caption is empty, so pitch 1 sits level with "Number" in the stack; "Pitch #" goes in
    // the column header instead. Seven ranges of ten and a last one of three reach 73, so the band
    // is ten rows, 204 high.
    l.numbered = {
        "", "Pitch", {{1, 10}, {11, 20}, {21, 30}, {31, 40}, {41, 50}, {51, 60}, {61, 70}, {71, 73}}};
    return l;
}

} // namespace

// The layout is a temporary that lasts only until the base constructor returns; the base reads it
// while building and keeps no reference to it.
TFrmEcrPrgSharp410AutoKeyQr::TFrmEcrPrgSharp410AutoKeyQr(QObject* owner)
    : TSharp410Listing(owner, AutoKeyLayout()) {}
TFrmEcrPrgSharp410CashierQr::TFrmEcrPrgSharp410CashierQr(QObject* owner)
    : TSharp410Listing(owner, CashierLayout()) {}
TFrmEcrPrgSharp410DeptQr::TFrmEcrPrgSharp410DeptQr(QObject* owner) : TSharp410Listing(owner, DeptLayout()) {}
TFrmEcrPrgSharp410DirectKeyQr::TFrmEcrPrgSharp410DirectKeyQr(QObject* owner)
    : TSharp410Listing(owner, DirectKeyLayout()) {}
TFrmEcrPrgSharp410LinkPLUQr::TFrmEcrPrgSharp410LinkPLUQr(QObject* owner)
    : TSharp410Listing(owner, LinkPluLayout()) {}
TFrmEcrPrgSharp410PLUQr::TFrmEcrPrgSharp410PLUQr(QObject* owner) : TSharp410Listing(owner, PluLayout()) {}
TFrmEcrPrgSharp410TaxTableQr::TFrmEcrPrgSharp410TaxTableQr(QObject* owner)
    : TSharp410Listing(owner, TaxTableLayout()) {}

// A new listing needs a line here as well as its layout function and class; the string repeats the
// class name.
void RegisterSharp410Listings() {
    RegisterGrdQrClass<TFrmEcrPrgSharp410AutoKeyQr>("TFrmEcrPrgSharp410AutoKeyQr");
    RegisterGrdQrClass<TFrmEcrPrgSharp410CashierQr>("TFrmEcrPrgSharp410CashierQr");
    RegisterGrdQrClass<TFrmEcrPrgSharp410DeptQr>("TFrmEcrPrgSharp410DeptQr");
    RegisterGrdQrClass<TFrmEcrPrgSharp410DirectKeyQr>("TFrmEcrPrgSharp410DirectKeyQr");
    RegisterGrdQrClass<TFrmEcrPrgSharp410LinkPLUQr>("TFrmEcrPrgSharp410LinkPLUQr");
    RegisterGrdQrClass<TFrmEcrPrgSharp410PLUQr>("TFrmEcrPrgSharp410PLUQr");
    RegisterGrdQrClass<TFrmEcrPrgSharp410TaxTableQr>("TFrmEcrPrgSharp410TaxTableQr");
}

} // namespace ecr
