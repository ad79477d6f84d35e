/*
 * Holds the 550's printed listings as a table of specs and builds a report from one of them.
 * Registration puts a factory for each spec into the form registry, and the constructor of
 * TSharp550ListingQr turns the spec into bands. Whether the spec's lines are empty decides the
 * layout: without lines it prints one caption and value per column, with lines a block of labelled
 * values for each row. The values come from ReportData(), whose fields are looked up by the names
 * in the specs.
 */
#include "models/sharp550/forms/Sharp550PrgListings.h"

#include <algorithm>

namespace ecr {

namespace {

using TItems = std::vector<TSharp550ListingItem>;

TItems Same(std::initializer_list<const char*> names) {
    TItems items;
    for (const char* n : names)
        items.push_back({n, n});
    return items;
}
TItems Linked(int count) {
    // The count leaves out the code: Linked(5) gives six columns, PLU Code and Linked PLU 1 to 5.
    TItems items = Same({"PLU Code"});
    for (int n = 1; n <= count; ++n)
        items.push_back({"Linked PLU " + std::to_string(n), "Linked PLU " + std::to_string(n)});
    return items;
}
// The auto keys numbered down three lines: line 1 keys 1, 4, .. 25 after the
// number, lines 2 and 3 keys 2, 5, .. 23 and 3, 6, .. 24.
std::vector<TItems> AutoKeyLines() {
    std::vector<TItems> lines(3);
    lines[0].push_back({"Number", "Number", 0});
    for (int key = 1; key <= 25; ++key) {
        const int line = (key - 1) % 3, slot = (key - 1) / 3 + 1;
        lines[static_cast<std::size_t>(line)].push_back(
            {std::to_string(key), "Key " + std::to_string(key), slot});
    }
    return lines;
}

// A column listing: one line a row under the captions.
TSharp550ListingSpec Columns(const char* cls, const char* title, bool landscape, TItems columns,
                             bool titleOnce = false) {
    // The values follow the member order of TSharp550ListingSpec, so a member added in the middle
    // must be added here and in Record too. The empty lines make the constructor choose the column
    // layout.
    return {cls, title, landscape, std::move(columns), {}, titleOnce, 20, {}, 0};
}
// A record listing: lines of labelled values a row.
TSharp550ListingSpec Record(const char* cls, const char* title, bool landscape, std::vector<TItems> lines,
                            double titleSize, TItems head = {}, int places = 0) {
    return {cls, title, landscape, {}, std::move(lines), false, titleSize, std::move(head), places};
}

} // namespace

const std::vector<TSharp550ListingSpec>& Sharp550Listings() {
    // Must not change once built, because the registered factories keep pointers to its entries.
    // Department gives explicit slots since its lines skip places: the line with just Taxable 2
    // has to stand at slot 3. The PLU listing gives none, so each value takes its position in the
    // line.
    static const std::vector<TSharp550ListingSpec> specs = {
        Columns("TFrmEcrPrgSharp550CshrPresetQr", "Cashier Preset", false,
                {{"Cashier Num", "Cashier Num"},
                 {"Drawer Num", "Drawer Num"},
                 {"Cashier Code", "Cashier Code"},
                 {"Stand Alone Flag", "Stand Alone Flg"},
                 {"IRC", "IRC"},
                 {"Descriptor", "Descriptor"}}),
        Columns("TFrmEcrPrgSharp550DirectKeyQr", "Direct Key", false,
                Same({"Key Number", "Code", "Is PLU", "Inhibit"})),
        Columns("TFrmEcrPrgSharp550FreeKeyLayoutQr", "Free Key Layout", false,
                {{"Pos Number", "Pos Number"}, {"Key Number", "Key Number"}, {"Hex", "hex"}}),
        Columns("TFrmEcrPrgSharp550LinkPLUQr", "Link PLU", false, Linked(5)),
        Columns("TFrmEcrPrgSharp550PLULevelQr", "PLU Level Range", false, Same({"Number", "Start", "End"})),
        Columns("TFrmEcrPrgSharp550PLUSaleQr", "PLU Sale", false,
                {{"List Number", "List Num"},
                 {"List Name", "List Name"},
                 {"List Begin Date", "List Begin Date"},
                 {"List End Date", "List End Date"},
                 {"List Items", "List Items"}},
                true),
        Columns("TFrmEcrPrgSharp550ScaleTableQr", "Scale Table", false, Same({"Number", "Tare Weight"})),
        Columns("TFrmEcrPrgSharp550SetPLUQr", "Set PLU", true, Linked(10)),
        Columns("TFrmEcrPrgSharp550SModeOptsQr", "S Mode Options", false,
                Same({"Number", "Param 1", "Param 2", "Param 3", "Param 4"})),
        Columns("TFrmEcrPrgSharp550TransTextQr", "TransText", false, Same({"Number", "Text"})),
        // The tax values stand in one column under "Tax#".
        Record("TFrmEcrPrgSharp550DeptQr", "Department", false,
               {{{"Tax#", "", 3}},
                {{"Dept Num", "Dept Num", 0},
                 {"Amt type", "Amt Type", 1},
                 {"SIF", "SIF", 2},
                 {"1", "Taxable 1", 3},
                 {"Food Stamp", "Food Stampable", 4},
                 {"Sign", "Sign", 5}},
                {{"2", "Taxable 2", 3}},
                {{"Group Num", "Group Num", 0},
                 {"Print", "Print", 1},
                 {"Scale Entry", "Scale Entry", 2},
                 {"Descriptor", "Descriptor", 4},
                 {"Price", "Price", 5}},
                {{"3", "Taxable 3", 3}},
                {{"Halo", "Halo", 0},
                 {"Dept type", "Dept Type", 1},
                 {"Item VP", "Item VP", 2},
                 {"4", "Taxable 4", 3},
                 {"Tare Tbl#", "Tare Tbl Num", 4}}},
               20, {}, 6),
        Record("TFrmEcrPrgSharp550PLUQr", "PLU", true,
               {{{"PLU Code", "PLU Code"},
                 {"Print Station", "Print Station"},
                 {"Set PLU", "Set PLU"},
                 {"Tax 2", "Taxable 2"},
                 {"Food Stamp", "Food Stampable"},
                 {"Price", "Price"}},
                {{"Dept Num", "Dept Num"},
                 {"PLU Type", "PLU Type"},
                 {"Scale Entry", "Scale Entry"},
                 {"Tax 3", "Taxable 3"},
                 {"Negative", "Negative"},
                 {"Descriptor", "Descriptor"}},
                {{"Base Qty", "Base Qty"},
                 {"Is Link PLU", "Is Link PLU"},
                 {"Tax 1", "Taxable 1"},
                 {"Tax 4", "Taxable 4"},
                 {"Tare tbl Num", "Tare Tbl Num"}}},
               24),
        Record("TFrmEcrPrgSharp550AutoKeyQr", "Auto Key", true, AutoKeyLines(), 20, {{"Key #", ""}}, 10),
    };
    return specs;
}

TSharp550ListingQr::TSharp550ListingQr(const TSharp550ListingSpec& spec) {
    // Set ahead of AvailableWidth, so that the width used for the positions below is that of the
    // chosen orientation.
    QuickRep.Page.Orientation = spec.landscape ? TQrOrientation::poLandscape : TQrOrientation::poPortrait;
    QuickRep.ReportTitle = spec.title;
    const double width = QuickRep.AvailableWidth();

    PageHeaderBand1 = QuickRep.AddBand(TQrBandKind::PageHeader, "PageHeaderBand1");
    // The taller header leaves room for the title under the date and page number; with the title
    // in a band of its own, one line of text is enough.
    PageHeaderBand1->Height = QrPx(spec.titleOnFirstPageOnly ? 24 : 44);
    auto* printed = PageHeaderBand1->Add<TQrSysData>("QRSysData1");
    printed->Data = TQrSysDataType::qrsDateTime;
    printed->SetBounds(0, 0, QrPx(200), QrPx(17));
    auto* page = PageHeaderBand1->Add<TQrSysData>("QRSysData2");
    page->Data = TQrSysDataType::qrsPageNumber;
    page->Text = "Page ";
    page->SetBounds(width - QrPx(80), 0, QrPx(80), QrPx(17));
    page->Alignment = TQrAlignment::taRightJustify;
    TQrBand* titleBand = PageHeaderBand1;
    if (spec.titleOnFirstPageOnly) {
        TitleBand1 = QuickRep.AddBand(TQrBandKind::Title, "TitleBand1");
        TitleBand1->Height = QrPx(44);
        titleBand = TitleBand1;
    }
    TQrLabel* title =
        titleBand->AddLabel("lblTitle", spec.title, width / 4, spec.titleOnFirstPageOnly ? 0 : QrPx(18));
    title->Width = width / 2;
    title->Height = QrPx(spec.titleSize * 1.4);
    title->Alignment = TQrAlignment::taCenter;
    title->Font.Size = spec.titleSize;

    // A record listing without a columnHeader, such as PLU, gets no column header band, and
    // ColumnHeaderBand1 stays null.
    const TItems& heads = spec.lines.empty() ? spec.columns : spec.columnHeader;
    if (!heads.empty()) {
        ColumnHeaderBand1 = QuickRep.AddBand(TQrBandKind::ColumnHeader, "ColumnHeaderBand1");
        ColumnHeaderBand1->Height = QrPx(22);
    }
    DetailBand1 = QuickRep.AddBand(TQrBandKind::Detail, "DetailBand1");
    int n = 0;
    if (spec.lines.empty()) {
        // One column a field: the caption over its value.
        DetailBand1->Height = QrPx(20);
        // Equal shares of the width: the four Direct Key columns get a quarter each. The minimum
        // of 1 avoids a division by zero for a spec without columns.
        const double step = width / static_cast<double>(std::max<std::size_t>(spec.columns.size(), 1));
        for (std::size_t i = 0; i < spec.columns.size(); ++i) {
            const double left = step * static_cast<double>(i);
            const std::string k = std::to_string(i + 1);
            ColumnHeaderBand1->AddLabel("QRLabel" + k, spec.columns[i].caption, left, 0)->Width = step;
            TQrDBText* text = DetailBand1->AddDBText("QRDBText" + k, spec.columns[i].field, left, 0);
            text->DataSet = &ReportData();
            text->Width = step;
        }
        return;
    }
    // A block of labelled values a row, each at its slot.
    std::size_t places = static_cast<std::size_t>(spec.places);
    // spec.places is a minimum that a longer line raises. Items are counted here, not slots, so an
    // explicit slot must stay below the result or it starts at or beyond the right edge.
    for (const TItems& line : spec.lines)
        places = std::max(places, line.size());
    const double step = width / static_cast<double>(std::max<std::size_t>(places, 1));
    // The band is tested in the loop condition because it is null for a record listing without
    // heads.
    for (std::size_t i = 0; ColumnHeaderBand1 && i < spec.columnHeader.size(); ++i)
        ColumnHeaderBand1->AddLabel("QRLabelHead" + std::to_string(i + 1), spec.columnHeader[i].caption,
                                    step * static_cast<double>(i), 0);
    const double lineHeight = QrPx(18);
    // 18 for each line and 10 to spare below the last: the three PLU lines make 64.
    DetailBand1->Height = lineHeight * static_cast<double>(spec.lines.size()) + QrPx(10);
    for (std::size_t l = 0; l < spec.lines.size(); ++l) {
        const double top = lineHeight * static_cast<double>(l);
        for (std::size_t i = 0; i < spec.lines[l].size(); ++i) {
            const TSharp550ListingItem& item = spec.lines[l][i];
            // With six places, as in Department, slot 3 starts at half the width; an item with
            // slot -1 at index 2 would start at a third.
            const double left = step * static_cast<double>(item.slot >= 0 ? item.slot : static_cast<int>(i));
            // Counts on through all lines, so names stay unique in the band and a label shares its
            // number with its value. A heading uses up a number too.
            const std::string k = std::to_string(++n);
            TQrLabel* label = DetailBand1->AddLabel("QRLabel" + k, item.caption, left, top);
            // A heading such as Tax# has no value beside it, so its label takes the whole place.
            if (item.field.empty()) {
                label->Width = step;
                continue;
            }
            // The caption gets half the place but no more than QrPx(90), so on a wide place the
            // value gains the rest.
            const double labelWidth = std::min(step / 2, QrPx(90));
            label->Width = labelWidth;
            TQrDBText* text = DetailBand1->AddDBText("QRDBText" + k, item.field, left + labelWidth, top);
            text->DataSet = &ReportData();
            text->Width = step - labelWidth;
        }
    }
}

void RegisterSharp550Listings() {
    for (const TSharp550ListingSpec& spec : Sharp550Listings()) {
        // The factory keeps this pointer, which stays valid because the specs live in a static
        // vector; each call builds a new report from it.
        const TSharp550ListingSpec* s = &spec;
        ui::FormRegistry::Instance().Register(spec.className, [s](QObject*, ui::FormContext*) {
            return std::make_unique<TListingHandle>(std::make_unique<TSharp550ListingQr>(*s));
        });
    }
}

} // namespace ecr
