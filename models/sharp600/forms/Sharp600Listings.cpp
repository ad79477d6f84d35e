/*
 * Draws the printed listings of the 600's programming tables from descriptions instead of
 * hand-placed controls. A spec function, or List for plain tables, fills a TSharp600ListingSpec;
 * the TSharp600Listing constructor turns it into bands, labels and data-bound texts; each report
 * class only picks its spec. A spec with columns becomes a table of one line a record, any other a
 * card with labelled cells and numbered grids. Horizontal places are fractions of the usable page
 * width and vertical places are line numbers, so one description fits either orientation.
 * RegisterSharp600Listings makes the classes available by name.
 */
#include "models/sharp600/forms/Sharp600Listings.h"

#include <algorithm>
#include <cctype>

namespace ecr {

namespace {

// Height of one text line. Cards step by this plus 2, so line n starts at 4 + 20 * n.
constexpr double kLineHeight = 18;

// Reduces a caption to letters and digits for use in a control name: "Price Name #" gives
// "PriceName". Captions that differ only in blanks or signs give the same result, which is why the
// cells of a card also get a serial number.
std::string NameOf(const std::string& text) {
    std::string name;
    // The cast matters: std::isalnum is undefined for a negative char, which a letter outside
    // ASCII can be.
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
}

// Pads to two digits for field names that are stored that way: 7 gives "07" and 12 gives "12".
std::string ListingTwo(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

using TCells = std::vector<TSharp600Cell>;

// A numbered grid: cell n (from `first`) labelled `label(n)` shows `field(n)`;
// column c holds `perColumn` cells downwards from `line`.
template <class L, class F>
void AddGrid(TCells& cells, int first, int last, int perColumn, double left, double columnWidth, int line,
             L label, F field) {
    for (int n = first; n <= last; ++n) {
        // Counted from the first cell, so a grid that begins at 2 still starts at the top of its
        // first column.
        const int k = n - first;
        cells.push_back({label(n), field(n), left + columnWidth * (k / perColumn), line + k % perColumn,
                         columnWidth, false, true});
    }
}

// Labelled values block by block: rows[line][block] = {label, field}.
void AddBlocks(TCells& cells, const std::vector<std::vector<std::pair<std::string, std::string>>>& rows,
               double left, double blockWidth) {
    // Line and block come from the position in the lists, not from a count of cells made. An empty
    // label or an empty row thus leaves a gap and does not pull the following cells up, and the
    // rows may differ in length.
    for (size_t line = 0; line < rows.size(); ++line)
        for (size_t b = 0; b < rows[line].size(); ++b)
            if (!rows[line][b].first.empty())
                cells.push_back({rows[line][b].first, rows[line][b].second,
                                 left + blockWidth * static_cast<double>(b), static_cast<int>(line),
                                 blockWidth});
}

} // namespace

// Builds the whole report once from the spec, which is read here and not kept. The order matters
// in two places: the page must be turned before its width is read, and the content must be placed
// before the rules and the band height, which depend on its lowest edge.
TSharp600Listing::TSharp600Listing(QObject* owner, const TSharp600ListingSpec& spec)
    : TFrmEcrPrgMntGrdQr(owner) {
    setObjectName(QString::fromLatin1(spec.objectName));
    QuickRep.Page.Orientation = spec.landscape ? TQrOrientation::poLandscape : TQrOrientation::poPortrait;
    // Read after the orientation is set, because every fraction below is multiplied by it.
    const double width = QuickRep.AvailableWidth();

    // The page header: date and time, the title, the page number.
    PageHeaderBand1 = QuickRep.AddBand(TQrBandKind::PageHeader, "PageHeaderBand1");
    PageHeaderBand1->Height = 40;
    auto* printed = PageHeaderBand1->Add<TQrSysData>("QRSysData1");
    printed->Data = TQrSysDataType::qrsDateTime;
    printed->SetBounds(0, 0, 230, kLineHeight);
    auto* title = PageHeaderBand1->AddLabel("QRLabelTitle", spec.title, 0, 0);
    title->Font.Size = 20;
    title->Alignment = TQrAlignment::taCenter;
    // Half of what 400 leaves over goes to each side, which centres the title on either
    // orientation.
    title->SetBounds((width - 400) / 2, 0, 400, 34);
    // The caption fills the 80 units from width - 140 to width - 60, ending where the page number
    // begins.
    if (spec.pageNumLabel)
        PageHeaderBand1->AddLabel("QRLabelPage", "Page Num:", 0, 0)
            ->SetBounds(width - 140, 0, 80, kLineHeight);
    auto* page = PageHeaderBand1->Add<TQrSysData>("QRSysData2");
    page->Data = TQrSysDataType::qrsPageNumber;
    page->Alignment = TQrAlignment::taRightJustify;
    page->SetBounds(width - 60, 0, 60, kLineHeight);

    // Both branches below add a detail band, so the code after them may use it without a test.
    DetailBand1 = nullptr;
    // Lowest edge of the content so far; it later places the bottom rule and sets the band height.
    double bottom = 0;
    // Columns take precedence: with at least one, cells and both kinds of headings in the spec are
    // ignored.
    if (!spec.columns.empty()) {
        ColumnHeaderBand1 = QuickRep.AddBand(TQrBandKind::ColumnHeader, "ColumnHeaderBand1");
        // Room for captions that wrap onto a second line, plus 4 for the margins.
        ColumnHeaderBand1->Height = 2 * kLineHeight + 4;
        DetailBand1 = QuickRep.AddBand(TQrBandKind::Detail, "DetailBand1");
        // All columns are equally wide, whatever their captions: five columns get a fifth of the
        // page each. The 4 taken off below keep neighbours apart.
        const double w = width / static_cast<double>(spec.columns.size());
        for (size_t i = 0; i < spec.columns.size(); ++i) {
            const auto& [caption, field] = spec.columns[i];
            auto* heading = ColumnHeaderBand1->AddLabel("QRLabel" + NameOf(caption), caption, 0, 0);
            heading->Font.Bold = true;
            heading->WordWrap = true;
            heading->SetBounds(w * static_cast<double>(i), 2, w - 4, 2 * kLineHeight);
            auto* value = DetailBand1->AddDBText("QRDBText" + NameOf(caption), field, 0, 0);
            value->DataSet = &ReportData();
            value->SetBounds(w * static_cast<double>(i), 3, w - 4, kLineHeight);
        }
        // The value line starts at 3 and is one line high, so the detail band becomes 18 + 3 + 6 =
        // 27 high.
        bottom = kLineHeight + 3;
    } else {
        // These headings stand in the column header band, apart from the records. Without them no
        // such band is created.
        if (!spec.gridHeadings.empty()) {
            ColumnHeaderBand1 = QuickRep.AddBand(TQrBandKind::ColumnHeader, "ColumnHeaderBand1");
            ColumnHeaderBand1->Height = kLineHeight + 4;
            for (const auto& [text, left] : spec.gridHeadings) {
                auto* heading = ColumnHeaderBand1->AddLabel("QRLabel" + NameOf(text), text, 0, 0);
                heading->Font.Bold = true;
                heading->Font.Underline = true;
                heading->SetBounds(width * left, 2, 160, kLineHeight);
            }
        }
        DetailBand1 = QuickRep.AddBand(TQrBandKind::Detail, "DetailBand1");
        // These headings belong to the detail band and so repeat with each record. That allows a
        // heading halfway down a card, above a second row of grids.
        for (const auto& [text, left, line] : spec.bandHeadings) {
            const double top = 4 + (kLineHeight + 2) * line;
            auto* heading = DetailBand1->AddLabel("QRLabel" + NameOf(text), text, 0, 0);
            heading->Font.Bold = true;
            heading->Font.Underline = true;
            heading->SetBounds(width * left, top, 160, kLineHeight);
            // The maximum is kept, since headings and cells come in no fixed vertical order.
            bottom = std::max(bottom, top + kLineHeight);
        }
        int serial = 0;
        for (const TSharp600Cell& c : spec.cells) {
            const double left = width * c.left, cellWidth = width * c.width;
            const double top = 4 + (kLineHeight + 2) * c.line;
            // A small cell gets 24, enough for a bare number. Otherwise the label gets 7 a
            // character plus 10, but at most 60 percent of the cell. In a cell 200 wide "Rate"
            // takes 38, while the 24 characters of "Print Capture Key Text 1" would need 178 and
            // are held to 120.
            const double labelWidth =
                c.small ? 24 : std::min(cellWidth * 0.6, 7.0 * static_cast<double>(c.label.size()) + 10);
            // Named after the field where there is one, else after the label. The serial number
            // keeps the names apart: "Rate", the second cell of the server card, gives "Rate2".
            const std::string id = NameOf(c.field.empty() ? c.label : c.field) + std::to_string(++serial);
            auto* label = DetailBand1->AddLabel("QRLabel" + id, c.label, 0, 0);
            label->Font.Bold = true;
            label->SetBounds(left, top, labelWidth, kLineHeight);
            // A masked cell prints the fixed mask text in place of the value. No data control is
            // made for it, so the field is not read for this cell.
            if (c.masked) {
                DetailBand1->AddLabel("QRLabelMask" + id, kMask, 0, 0)
                    ->SetBounds(left + labelWidth, top, cellWidth - labelWidth - 4, kLineHeight);
            } else if (!c.field.empty()) {
                // The value takes what the label leaves of the cell, less 4 as a gap to the next
                // one.
                auto* value = DetailBand1->AddDBText("QRDBText" + id, c.field, 0, 0);
                value->DataSet = &ReportData();
                value->SetBounds(left + labelWidth, top, cellWidth - labelWidth - 4, kLineHeight);
            }
            bottom = std::max(bottom, top + kLineHeight);
        }
    }
    if (spec.rules) {
        for (const char* name : {"QRShapeTop", "QRShapeBottom"}) {
            auto* rule = DetailBand1->Add<TQrShape>(name);
            rule->Shape = TQrShapeType::qrsHorLine;
            // The character after "QRShape" tells the two apart: T for the rule at the top edge, B
            // for the one 2 below the content.
            rule->SetBounds(0, name[7] == 'T' ? 0 : bottom + 2, width, 2);
        }
    }
    // The 6 cover the gap and thickness of the bottom rule with 2 to spare. They are added without
    // rules too, as the space between records.
    DetailBand1->Height = bottom + 6;
}

// ---- the fifteen layouts ------------------------------------------------------------------------

namespace {

// Describes a table of one line a record, as pairs of caption and field name. Rules are drawn
// unless the caller passes false, as the customer and linked PLU listings do.
TSharp600ListingSpec List(const char* name, const char* title, bool landscape,
                          std::vector<std::pair<std::string, std::string>> columns, bool rules = true) {
    TSharp600ListingSpec s;
    s.objectName = name;
    s.title = title;
    s.landscape = landscape;
    s.rules = rules;
    s.columns = std::move(columns);
    return s;
}

// Describes a card. The columns stay empty, which is what sends the constructor into its card
// branch, and the rules keep the default of the spec type.
TSharp600ListingSpec Card(const char* name, const char* title, bool landscape, TCells cells,
                          std::vector<std::pair<std::string, double>> headings = {}) {
    TSharp600ListingSpec s;
    s.objectName = name;
    s.title = title;
    s.landscape = landscape;
    s.cells = std::move(cells);
    s.gridHeadings = std::move(headings);
    return s;
}

// Label of a grid cell that stands under a heading of its own: the bare number, short enough for
// the narrow label of a small cell.
auto Number = [](int n) { return std::to_string(n); };

TSharp600ListingSpec AutoKeySpec() {
    TCells c = {{"Auto Key Number", "Auto Num", 0, 0, 0.2}};
    AddGrid(c, 1, 50, 6, 0.2, 0.8 / 9, 0, Number, [](int n) { return "SKSN " + ListingTwo(n); });
    return Card("FrmEcrPrgSharp600AutoKeyQr", "Auto Key", true, c, {{"SKSN #", 0.2}});
}

// Four equal blocks side by side, one for each key of the job, under the capture number.
TSharp600ListingSpec CaptureJobSpec() {
    TCells c = {{"Capture Number", "Capture No", 0, 0, 0.3}};
    for (int n = 1; n <= 4; ++n) {
        const std::string k = std::to_string(n);
        const double left = 0.25 * (n - 1);
        AddBlocks(c,
                  {{},
                   {{"Text " + k, "Text " + k}},
                   {{"Data Entry Type " + k, "Data Entry " + k}},
                   {{"Minimum Length " + k, "Min " + k}},
                   {{"Maximum Length " + k, "Max " + k}},
                   {{"Print Capture Key Text " + k, "Print Capture " + k}}},
                  left, 0.25);
    }
    return Card("FrmEcrPrgSharp600CaptureJobQr", "Capture Job Preset", true, c);
}

TSharp600ListingSpec CondTblSpec() {
    TCells c;
    AddBlocks(c,
              {{{"Condiment Table Number", "Cond Tbl Num"}},
               {{"Next Table Number", "Next Tbl Num"}},
               {{"Repeat", "Repeat"}}},
              0, 0.35);
    // Fifteen PLUs at 3 a column make five columns of 0.13, which fill the page from 0.35 to its
    // right edge.
    AddGrid(c, 1, 15, 3, 0.35, 0.13, 0, Number, [](int n) { return "PLU " + ListingTwo(n); });
    return Card("FrmEcrPrgSharp600CondTblQr", "Condiment Table", false, c, {{"PLU #", 0.35}});
}

TSharp600ListingSpec DeptSpec() {
    TCells c;
    // Read across, not down: each inner list is one printed line of five blocks. The blocks take 5
    // * 0.18 = 0.9 of the width and leave the last tenth to the tax grid. The second text of a
    // pair is the field name and often differs from the label, as with "Scale" and "Scale Entry".
    AddBlocks(c,
              {{{"Descriptor Number", "Dept Num"},
                {"Output KP 1", "Output KP Num 1"},
                {"Department Type", "Dept Type"},
                {"HALO", "HALO"},
                {"Group Discount 1", "Grp Disc1"}},
               {{"Descriptor", "Descriptor"},
                {"Output KP 2", "Output KP Num 2"},
                {"Scale", "Scale Entry"},
                {"LALO", "LALO"},
                {"Group Discount 2", "Grp Disc2"}},
               {{"Price", "Price"},
                {"Output KP 3", "Output KP Num 3"},
                {"SIF", "SIF"},
                {"Server Group Number", "Server Grp Num"},
                {"Group Discount 3", "Grp Disc3"}},
               {{"Sign", "Sign"},
                {"Key Date Entry Number", "Key Data"},
                {"Age Limit", "Age Limit"},
                {"Food Stamp", "FS"},
                {"Modified Output", "Modified Output"}},
               {{"Tare Table Number", "Tare Table Num"},
                {"Amount Entry Type", "Amt Entry Type"},
                {"Group Number", "Group"},
                {"Item VP", "Item VP"},
                {"Printing on Receipt", "Print on Receipt"}}},
              0, 0.18);
    // This field name has no blank before the number: "Taxable1", not "Taxable 1".
    AddGrid(c, 1, 4, 4, 0.9, 0.1, 0, Number, [](int n) { return "Taxable" + std::to_string(n); });
    return Card("FrmEcrPrgSharp600DeptQr", "Department", true, c, {{"Taxable #", 0.9}});
}

TSharp600ListingSpec PluMenuSpec() {
    TCells c;
    AddBlocks(c, {{{"Menu Number", "Number"}}, {{"Menu Text", "Text"}}}, 0, 0.3);
    // Label and field differ here: the cell labelled "PLU 01" reads the field "PLU 1". The
    // condiment table pads its field names, so the two cannot share one function.
    AddGrid(
        c, 1, 15, 3, 0.3, 0.14, 0, [](int n) { return "PLU " + ListingTwo(n); },
        [](int n) { return "PLU " + std::to_string(n); });
    // The first two cells are the menu number and text; the rest come from the grid. Their labels,
    // such as "PLU 01", need more than the 24 of a small cell, so they go back to the width by
    // length.
    for (size_t i = 2; i < c.size(); ++i)
        c[i].small = false;
    return Card("FrmEcrPrgSharp600PLUMenuQr", "PLU Menu", false, c);
}

// The fullest card: three blocks of single values on ten lines, with a fourth block for Stock on
// the last, fill the left 0.6 of the page. Eight grids in two rows take the remainder.
TSharp600ListingSpec PluSpec() {
    TCells c;
    AddBlocks(
        c,
        {{{"PLU Num", "PLU Num"}, {"Modified Output", "Modified Output"}, {"Base Qty", "Base Qty"}},
         {{"Price Name 1", "Price Name 1"}, {"Food Stamp", "FS"}, {"Age Limit", "Age Limit"}},
         {{"Price 1", "Price 1"}, {"Set Link Tbl Num", "Set Link Tbl Num"}, {"Key Data", "Key Data"}},
         {{"Department", "Department"}, {"Coupon PLU", "Coupon PLU"}, {"Sign", "Sign"}},
         {{"Amt Entry Type", "Amt Entry Type"}, {"Cond Type", "Condiment Type"}, {"Menu Type", "Link PLU"}},
         {{"Repeat Round", "Repeat Round"},
          {"Cond Entry", "Condiment Entry"},
          {"Price Shift", "Price Shift"}},
         {{"Record Delete", "Record Delete"},
          {"Cond Tbl Num", "Condiment Tbl Num"},
          {"Priority Grp", "Priority Grp"}},
         {{"Tare Tbl Num", "Tare Tbl Num"},
          {"Min Stock", "Minimum Stock"},
          {"Last Modified", "Last Modified"}},
         {{"Commission", "Commission"},
          {"Mix Match Tbl", "Mix Match Tbl Num"},
          {"Print Receipt", "Print Receipt"}},
         {{"Type", "Type"}, {"CVM Character", "CVM Character"}, {"Scale", "Scale"}, {"Stock", "Stock"}}},
        0, 0.15);
    // The numbered grids at the right, each under its heading: levels 2 to 6
    // of price and name on the lines of their numbers.
    struct TGrid {
        const char* heading;
        // Start of the field name, to which the number is joined directly. A blank at the end is
        // part of it: "Price " gives "Price 2", while "Grp Disc" gives "Grp Disc1".
        const char* field;
        // Both ends are included.
        int first, last;
        // Fractions of the page width, as in the cells.
        double left, width;
        int line; // of the heading; the cells below it
    };
    const TGrid grids[] = {
        {"KP Text #", "KP Text ", 1, 6, 0.6, 0.08, 0}, {"Zero Price #", "Zero Price ", 1, 6, 0.68, 0.08, 0},
        {"Price #", "Price ", 2, 6, 0.76, 0.1, 0},     {"Price Name #", "Price Name ", 2, 6, 0.86, 0.14, 0},
        {"Group #", "Group ", 1, 3, 0.6, 0.08, 7},     {"Group Disc #", "Grp Disc", 1, 3, 0.68, 0.08, 7},
        {"Tax #", "Taxable", 1, 4, 0.76, 0.1, 7},      {"Output KP #", "Output KP Num ", 1, 3, 0.86, 0.14, 7},
    };
    // Made without cells, because c is still growing; it is moved in after the loop.
    TSharp600ListingSpec s = Card("FrmEcrPrgSharp600PLUQr", "PLU/UPC", true, {});
    for (const TGrid& g : grids) {
        const std::string field = g.field;
        AddGrid(c, g.first, g.last, g.last - g.first + 1, g.left, g.width, g.line + 1, Number,
                [&field](int n) { return field + std::to_string(n); });
        // Placed in the detail band and not in the column header, since half of the headings stand
        // in the middle of the card.
        s.bandHeadings.push_back({g.heading, g.left, g.line});
    }
    s.cells = std::move(c);
    // The one listing here that prints "Page Num:" before the number.
    s.pageNumLabel = true;
    return s;
}

TSharp600ListingSpec ServerSpec() {
    TCells c;
    // The last pair is empty and makes no cell; it only fills out the second block on that line.
    AddBlocks(c,
              {{{"Server Code", "Server Code"}, {"Rate", "Rate"}},
               {{"Server Name", "Server Name"}, {"IRC", "IRC"}},
               {{"Secret Code", "Secret Code"}, {"Ind Clk Z1", "Ind Clk Z1"}},
               {{"Drawer Number", "Drawer Num"}, {"Register", "Reg"}},
               {{"Terminal Number", "Terminal Num"}, {"", ""}}},
              0, 0.17);
    // Recognised by field name, not by label or position, so the cell may move or be renamed on
    // paper. Renaming the field means changing this text too, or its value would print.
    for (TSharp600Cell& cell : c)
        cell.masked = cell.field == "Secret Code";
    // The same nine-column split as the auto keys, in the 0.64 of the page right of the two
    // blocks, which end at 0.34.
    AddGrid(c, 1, 50, 6, 0.36, 0.64 / 9, 0, Number, [](int n) { return "GLU" + std::to_string(n); });
    return Card("FrmEcrPrgSharp600ServerQr", "Server", true, c, {{"GLU Code #", 0.36}});
}

} // namespace

// These constructors hold no layout code. The spec is a temporary that lasts until the base
// constructor has returned, which is enough because all controls are made there.
TFrmEcrPrgSharp600AutoKeyQr::TFrmEcrPrgSharp600AutoKeyQr(QObject* owner)
    : TSharp600Listing(owner, AutoKeySpec()) {}
TFrmEcrPrgSharp600CaptureJobQr::TFrmEcrPrgSharp600CaptureJobQr(QObject* owner)
    : TSharp600Listing(owner, CaptureJobSpec()) {}
TFrmEcrPrgSharp600CaptureKeyQr::TFrmEcrPrgSharp600CaptureKeyQr(QObject* owner)
    : TSharp600Listing(owner, List("FrmEcrPrgSharp600CaptureKeyQr", "Capture Key Preset", false,
                                   {{"Capture Number", "Capture No"},
                                    {"Text", "Text"},
                                    {"Print Capture Key Text", "Print Capture"},
                                    {"Enforcing Data Capture", "Data Capture"},
                                    {"Job Number", "Job No"}})) {}
TFrmEcrPrgSharp600CondTblQr::TFrmEcrPrgSharp600CondTblQr(QObject* owner)
    : TSharp600Listing(owner, CondTblSpec()) {}
// Seven columns of equal width on a landscape page, without rules between the customers.
TFrmEcrPrgSharp600CustomerQr::TFrmEcrPrgSharp600CustomerQr(QObject* owner)
    : TSharp600Listing(owner, List("FrmEcrPrgSharp600CustomerQr", "Customer Preset", true,
                                   {{"Code", "Code"},
                                    {"Name", "Name"},
                                    {"Address", "Address"},
                                    {"Guest Code Make Date", "Make Date"},
                                    {"New Buy Date", "Buy Date"},
                                    {"Guest Use", "Guest Use"},
                                    {"New Guest", "New Guest"}},
                                   false)) {}
TFrmEcrPrgSharp600DeptQr::TFrmEcrPrgSharp600DeptQr(QObject* owner) : TSharp600Listing(owner, DeptSpec()) {}
TFrmEcrPrgSharp600DirectKeyQr::TFrmEcrPrgSharp600DirectKeyQr(QObject* owner)
    : TSharp600Listing(owner, List("FrmEcrPrgSharp600DirectKeyQr", "Direct Key", false,
                                   {{"Number", "Number"},
                                    {"Key Position", "Key Pos"},
                                    {"Key Type", "Key Type"},
                                    {"Level 1", "Level1"},
                                    {"Level 2", "Level2"},
                                    {"Level 3", "Level3"},
                                    {"Level 4", "Level4"},
                                    {"Level 5", "Level5"}})) {}
TFrmEcrPrgSharp600KPMessageQr::TFrmEcrPrgSharp600KPMessageQr(QObject* owner)
    : TSharp600Listing(owner, List("FrmEcrPrgSharp600KPMessageQr", "Message Text", false,
                                   {{"Message Num", "Message Num"},
                                    {"KP No.", "KP No."},
                                    {"Location", "Location"},
                                    {"Message Text", "Message Text"}})) {}
// The captions pad the number and the fields do not: "Linked PLU #01" shows "Linked PLU 1".
TFrmEcrPrgSharp600LnkPLUTblQr::TFrmEcrPrgSharp600LnkPLUTblQr(QObject* owner)
    : TSharp600Listing(owner, List("FrmEcrPrgSharp600LnkPLUTblQr", "Linked PLU Table", false,
                                   {{"Linked PLU Table Number", "Link Tbl Num"},
                                    {"Linked PLU #01", "Linked PLU 1"},
                                    {"Linked PLU #02", "Linked PLU 2"},
                                    {"Linked PLU #03", "Linked PLU 3"},
                                    {"Linked PLU #04", "Linked PLU 4"},
                                    {"Linked PLU #05", "Linked PLU 5"}},
                                   false)) {}
TFrmEcrPrgSharp600NegativeQr::TFrmEcrPrgSharp600NegativeQr(QObject* owner)
    : TSharp600Listing(owner, List("FrmEcrPrgSharp600NegativeQr", "Negative", false,
                                   {{"Customer", "Customer"}, {"Inhibit", "Inhibit"}})) {}
TFrmEcrPrgSharp600PLUMenuQr::TFrmEcrPrgSharp600PLUMenuQr(QObject* owner)
    : TSharp600Listing(owner, PluMenuSpec()) {}
TFrmEcrPrgSharp600PLUQr::TFrmEcrPrgSharp600PLUQr(QObject* owner) : TSharp600Listing(owner, PluSpec()) {}
TFrmEcrPrgSharp600PositiveQr::TFrmEcrPrgSharp600PositiveQr(QObject* owner)
    : TSharp600Listing(owner,
                       List("FrmEcrPrgSharp600PositiveQr", "Positive", false, {{"Customer", "Customer"}})) {}
TFrmEcrPrgSharp600ServerQr::TFrmEcrPrgSharp600ServerQr(QObject* owner)
    : TSharp600Listing(owner, ServerSpec()) {}
TFrmEcrPrgSharp600VPTextQr::TFrmEcrPrgSharp600VPTextQr(QObject* owner)
    : TSharp600Listing(owner, List("FrmEcrPrgSharp600VPTextQr", "VP Text", false,
                                   {{"VP Num", "VP Num"}, {"VP Text", "VP Text"}})) {}

// The strings are the print layout names used in the rows of Sharp600TablesCatalogue, so a name
// changed here has to change there as well. They carry a leading T that the object names set by
// the specs leave out.
void RegisterSharp600Listings() {
    RegisterGrdQrClass<TFrmEcrPrgSharp600AutoKeyQr>("TFrmEcrPrgSharp600AutoKeyQr");
    RegisterGrdQrClass<TFrmEcrPrgSharp600CaptureJobQr>("TFrmEcrPrgSharp600CaptureJobQr");
    RegisterGrdQrClass<TFrmEcrPrgSharp600CaptureKeyQr>("TFrmEcrPrgSharp600CaptureKeyQr");
    RegisterGrdQrClass<TFrmEcrPrgSharp600CondTblQr>("TFrmEcrPrgSharp600CondTblQr");
    RegisterGrdQrClass<TFrmEcrPrgSharp600CustomerQr>("TFrmEcrPrgSharp600CustomerQr");
    RegisterGrdQrClass<TFrmEcrPrgSharp600DeptQr>("TFrmEcrPrgSharp600DeptQr");
    RegisterGrdQrClass<TFrmEcrPrgSharp600DirectKeyQr>("TFrmEcrPrgSharp600DirectKeyQr");
    RegisterGrdQrClass<TFrmEcrPrgSharp600KPMessageQr>("TFrmEcrPrgSharp600KPMessageQr");
    RegisterGrdQrClass<TFrmEcrPrgSharp600LnkPLUTblQr>("TFrmEcrPrgSharp600LnkPLUTblQr");
    RegisterGrdQrClass<TFrmEcrPrgSharp600NegativeQr>("TFrmEcrPrgSharp600NegativeQr");
    RegisterGrdQrClass<TFrmEcrPrgSharp600PLUMenuQr>("TFrmEcrPrgSharp600PLUMenuQr");
    RegisterGrdQrClass<TFrmEcrPrgSharp600PLUQr>("TFrmEcrPrgSharp600PLUQr");
    RegisterGrdQrClass<TFrmEcrPrgSharp600PositiveQr>("TFrmEcrPrgSharp600PositiveQr");
    RegisterGrdQrClass<TFrmEcrPrgSharp600ServerQr>("TFrmEcrPrgSharp600ServerQr");
    RegisterGrdQrClass<TFrmEcrPrgSharp600VPTextQr>("TFrmEcrPrgSharp600VPTextQr");
}

} // namespace ecr
