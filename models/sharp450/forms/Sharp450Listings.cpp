/*
 * Prints the tables from layout data: one report class reads a layout and builds its bands,
 * captions and values, so a new listing needs a table entry and no class. Registration walks the
 * same table and gives each class name a factory that holds a pointer to its layout, which is why
 * the layouts live in a static vector that does not change once built. A layout is drawn as
 * columns if it has any, otherwise as blocks. Positions are shares of the page width, so the
 * orientation must be set before anything is placed.
 */
#include "models/sharp450/forms/Sharp450Listings.h"

#include "platform/ui/FormRegistry.h"

#include <algorithm>
#include <deque>

namespace ecr {

namespace {
// The height of a text line. Stacked lines are spaced by this plus 2, so they start 18 apart.
constexpr double kListingLine = 16;

// Makes one column for each number from `from` to `to`, both included. Numbered("", "Soft Key ",
// 1, 25) starts with caption "1" over field "Soft Key 1"; a `from` above `to` gives no columns.
std::vector<TSharp450ListingColumn> Numbered(const char* captionPrefix, const char* fieldPrefix, int from,
                                             int to) {
    static std::deque<std::string>
        texts; // the names live as long as the layouts; a deque keeps them in place
    std::vector<TSharp450ListingColumn> columns;
    for (int n = from; n <= to; ++n) {
        texts.push_back(std::string(captionPrefix) + std::to_string(n));
        // This pointer must survive the next push_back. Adding at the end of a deque does not move
        // its elements, while a growing vector would move the strings and could leave the caption
        // dangling.
        const char* caption = texts.back().c_str();
        texts.push_back(std::string(fieldPrefix) + std::to_string(n));
        columns.push_back({caption, texts.back().c_str()});
    }
    return columns;
}

// For fields whose name serves as the caption too. The pointers are stored without copying the
// text, so the arguments have to be literals or live as long as the layouts.
std::vector<TSharp450ListingColumn> Same(std::initializer_list<const char*> fields) {
    std::vector<TSharp450ListingColumn> columns;
    for (const char* f : fields)
        columns.push_back({f, f});
    return columns;
}

// The first list is taken by value, extended and returned; its columns stay in front of those of
// the second.
template <class T> std::vector<T> Join(std::vector<T> a, const std::vector<T>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

const std::vector<TSharp450ListingLayout>& Sharp450ListingLayouts() {
    // Built on the first call and kept until the program ends, so pointers to its entries stay
    // valid.
    static const std::vector<TSharp450ListingLayout> layouts = [] {
        std::vector<TSharp450ListingLayout> l;
        // Room for more than the ten entries below, so the vector does not reallocate while it is
        // filled.
        l.reserve(16);
        // One-character captions make the constructor give this block a narrow caption column; the
        // heading "Taxable #" above it supplies the rest of the meaning.
        const auto taxes = std::vector<TSharp450ListingColumn>{
            {"1", "Taxable 1"}, {"2", "Taxable 2"}, {"3", "Taxable 3"}, {"4", "Taxable 4"}};
        // The empty columns select the block form. The headers match the five blocks by index, and
        // the empty ones print nothing.
        l.push_back({"TFrmEcrPrgSharp450PLUQr",
                     "PLU",
                     true,
                     {},
                     {Same({"PLU Code", "Descriptor", "Price"}),
                      Same({"Dept Num", "Base Quantity", "Amount Entry Type"}),
                      Same({"Link PLU", "Food Stamp", "Sign"}), taxes,
                      Same({"Tare Table Num", "Scale Entry", "Age Limitation"})},
                     {"", "", "", "Taxable #", ""}});
        // No block headers are given, which the constructor accepts. Caption and field differ in
        // places, as with "EAN", which prints the field "Type".
        l.push_back({"TFrmEcrPrgSharp450UPCEANQr",
                     "UPC/EAN",
                     true,
                     {},
                     {{{"UPC/EAN Code", "UPCEAN Code"},
                       {"Descriptor", "Descriptor"},
                       {"Dept Num", "Dept Num"},
                       {"Base Quantity", "Base Quantity"},
                       {"Record Delete", "Record Delete"}},
                      {{"EAN", "Type"},
                       {"Link UPC/EAN", "Link UPCEAN"},
                       {"Price", "Price"},
                       {"Price 2", "Price 2"},
                       {"Price 3", "Price 3"}},
                      Same({"Food Stamp", "Taxable 1", "Taxable 2", "Taxable 3", "Taxable 4"}),
                      Same({"Tare Table Num", "Sign", "Scale Entry", "Age Limitation", "Price Shift"}),
                      {{"Mix Match Table", "Mix Match Table"},
                       {"Last Purch Date Day", "Last Purch Date Day"},
                       {"Last Purch Date Month", "Last Purch Date Mo"}}}});
        // The 26 columns share the landscape width, and with a heading set the captions "1" to
        // "25" repeat in each record.
        l.push_back({"TFrmEcrPrgSharp450AutoKeyQr",
                     "Auto Key",
                     true,
                     Join({{"Auto Key Number", "Auto Key Num"}}, Numbered("", "Soft Key ", 1, 25)),
                     {},
                     {},
                     "Soft Key #"});
        l.push_back({"TFrmEcrPrgSharp450DirectKeyQr", "Direct Key", false, Same({"Number", "Type", "Code"})});
        l.push_back({"TFrmEcrPrgSharp450LogoTextQr", "Logo Text", false, Same({"Number", "Logo"})});
        l.push_back(
            {"TFrmEcrPrgSharp450TransTextQr", "Transaction Text", false, Same({"Number", "Descriptor"})});
        l.push_back({"TFrmEcrPrgSharp450LinkPLUQr", "Link PLU", false,
                     Join(Same({"PLU Code"}), Numbered("Link PLU ", "Link PLU ", 1, 5))});
        l.push_back({"TFrmEcrPrgSharp450MixMatchQr",
                     "Mix And Match",
                     false,
                     {{"Table Number", "Table Num"},
                      {"Match Count", "Match Count"},
                      {"Adjust Amount", "Adjust Amount"}}});
        // Two columns share the caption "Length Field" but read different fields. That causes no
        // clash, since the control names come from a counter and not from the caption.
        l.push_back({"TFrmEcrPrgSharp450NonPLUQr",
                     "Non PLU",
                     true,
                     {{"Number", "Number"},
                      {"Data Type", "Data Type"},
                      {"System Sign", "System Sign"},
                      {"Length Field", "Length Field 1"},
                      {"Length Field", "Length Field 2"},
                      {"Meaning Field", "Meaning Field 2"},
                      {"Check Digit Used", "Check Digit Used"},
                      {"Tab Field 2", "Tab Field 2"}}});
        l.push_back({"TFrmEcrPrgSharp450UPCEANLinkQr", "UPC/EAN Link", false,
                     Join(Same({"UPC Code"}), Numbered("Link PLU ", "Link PLU ", 1, 5))});
        return l;
    }();
    return layouts;
}

TFrmEcrPrgSharp450Listing::TFrmEcrPrgSharp450Listing(const TSharp450ListingLayout& layout, QObject* owner)
    : TFrmEcrPrgMntGrdQr(owner) {
    // The object name is the class name without its leading T: "TFrmEcrPrgSharp450PLUQr" becomes
    // "FrmEcrPrgSharp450PLUQr". The class name must not be empty, or substr throws.
    std::string name = layout.className;
    setObjectName(QString::fromStdString(name.substr(1)));
    if (layout.landscape)
        QuickRep.Page.Orientation = TQrOrientation::poLandscape;
    QuickRep.ReportTitle = layout.title;
    // Read after the orientation is set, because the available width depends on it.
    const double width = QuickRep.AvailableWidth();

    PageHeaderBand1 = QuickRep.AddBand(TQrBandKind::PageHeader, "PageHeaderBand1");
    PageHeaderBand1->Height = 36;
    auto* printed = PageHeaderBand1->Add<TQrSysData>("QRSysData1");
    printed->Data = TQrSysDataType::qrsDateTime;
    printed->SetBounds(0, 0, 230, kListingLine);
    auto* title = PageHeaderBand1->AddLabel("QRLabelTitle", layout.title, 0, 0);
    title->Font.Size = 14;
    title->Font.Bold = true;
    title->Alignment = TQrAlignment::taCenter;
    // Centred by its left edge: a width of 700 puts the 300 wide title at 200.
    title->SetBounds((width - 300) / 2, 0, 300, 26);
    auto* page = PageHeaderBand1->Add<TQrSysData>("QRSysData2");
    page->Data = TQrSysDataType::qrsPageNumber;
    page->Alignment = TQrAlignment::taRightJustify;
    page->SetBounds(width - 60, 0, 60, kListingLine);

    ColumnHeaderBand1 = QuickRep.AddBand(TQrBandKind::ColumnHeader, "ColumnHeaderBand1");
    DetailBand1 = QuickRep.AddBand(TQrBandKind::Detail, "DetailBand1");
    // Shared by a caption and its value, so "QRLabel3" belongs to "QRDBText3".
    int id = 0;
    if (!layout.columns.empty()) {
        const double column = width / static_cast<double>(layout.columns.size());
        // Without a heading the captions stand once in the column header band; with one, this is
        // switched to the detail band.
        TQrBand* captions = ColumnHeaderBand1;
        double valueTop = 0;
        if (layout.heading) {
            auto* heading = ColumnHeaderBand1->AddLabel("QRLabelHeading", layout.heading, 0, 0);
            heading->Font.Bold = true;
            // Starts at the second column, because the first holds the record's own number and not
            // one of the headed values.
            heading->SetBounds(column, 0, width - column, kListingLine);
            captions = DetailBand1;
            // The values move down to 18, below the captions now in the same band, and the band
            // grows to 2 * 18 + 4 = 40 to hold both lines.
            valueTop = kListingLine + 2;
            DetailBand1->Height = 2 * (kListingLine + 2) + 4;
        }
        for (std::size_t i = 0; i < layout.columns.size(); ++i) {
            const TSharp450ListingColumn& c = layout.columns[i];
            auto* caption = captions->AddLabel("QRLabel" + std::to_string(++id), c.caption, 0, 0);
            caption->Font.Bold = true;
            caption->SetBounds(column * static_cast<double>(i), 0, column, kListingLine);
            auto* value = DetailBand1->AddDBText("QRDBText" + std::to_string(id), c.field, 0, 0);
            value->DataSet = &ReportData();
            value->SetBounds(column * static_cast<double>(i), valueTop, column, kListingLine);
        }
        // The block layout below must not run as well: its block count would be zero and is used
        // as a divisor.
        return;
    }
    const double column = width / static_cast<double>(layout.blocks.size());
    std::size_t lines = 0;
    for (std::size_t c = 0; c < layout.blocks.size(); ++c) {
        // There may be fewer headers than blocks. The first character is read to detect an empty
        // text, so a header pointer must not be null.
        if (c < layout.blockHeaders.size() && *layout.blockHeaders[c])
            ColumnHeaderBand1->AddLabel("QRLabelHeader" + std::to_string(c + 1), layout.blockHeaders[c], 0, 0)
                ->SetBounds(column * static_cast<double>(c), 0, column, kListingLine);
        const auto& block = layout.blocks[c];
        lines = std::max(lines, block.size());
        // Short captions (the tax column's "1" to "4") leave the value more room.
        const bool narrow = block.front().caption[1] == '\0';
        // The first caption decides for the whole block, so a block needs at least one line and
        // that caption at least one character. A column 200 wide gives 110 to the caption and 200
        // - 110 - 4 = 86 to the value.
        const double captionWidth = narrow ? 20 : column * 0.55;
        for (std::size_t line = 0; line < block.size(); ++line) {
            const double top = static_cast<double>(line) * (kListingLine + 2);
            const double left = column * static_cast<double>(c);
            ++id;
            DetailBand1->AddLabel("QRLabel" + std::to_string(id), block[line].caption, 0, 0)
                ->SetBounds(left, top, captionWidth, kListingLine);
            auto* value = DetailBand1->AddDBText("QRDBText" + std::to_string(id), block[line].field, 0, 0);
            value->DataSet = &ReportData();
            value->SetBounds(left + captionWidth, top, column - captionWidth - 4, kListingLine);
        }
    }
    // The tallest block sets the height for all: five lines need 5 * 18 + 6 = 96.
    DetailBand1->Height = static_cast<double>(lines) * (kListingLine + 2) + 6;
}

void RegisterSharp450Listings() {
    for (const TSharp450ListingLayout& layout : Sharp450ListingLayouts()) {
        // The factory runs long after this loop, so it captures a pointer into the static layouts.
        // The owner it is passed is not used; the handle owns the report.
        const TSharp450ListingLayout* l = &layout;
        ui::FormRegistry::Instance().Register(layout.className, [l](QObject*, ui::FormContext*) {
            return std::make_unique<TListingHandle>(std::make_unique<TFrmEcrPrgSharp450Listing>(*l));
        });
    }
}

} // namespace ecr
