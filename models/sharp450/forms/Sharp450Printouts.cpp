/*
 * Builds the 450's printed reports from a table of layouts, with one class serving all of them.
 * Registration walks the table and stores a factory per class name; the factory's constructor
 * places the columns, the optional group header and footer and the summary, and hooks handlers
 * that run before the bands print. During printing the detail handler adds each line to the
 * group's subtotals and decides what shows, and the footer handler turns the sums into text and
 * clears them for the next group. Reports and factories refer to the layouts by address, so the
 * table must stay unchanged while the program runs.
 */
#include "models/sharp450/forms/Sharp450Printouts.h"

#include "core/framework/EcrRpt.h"
#include "platform/db/Field.h"
#include "platform/ui/FormRegistry.h"

#include <cmath>
#include <cstdio>

namespace ecr {

namespace {
// Masks of the detail columns. The group footer does not use them: its subtotals are formatted
// with two decimals in QRBand1BeforePrint.
constexpr const char* kQty = "###,###,##0.000";
constexpr const char* kAmt = "$###,###,##0.00";
} // namespace

// The order decides the place on paper: the constructor sets four pairs to a line, so "Discount
// Flag:" ends the first line, "Final:" ends the second and the last two pairs stand on a third.
const std::vector<TSharpQrColumn>& Sharp450PbluHeaderFields() {
    static const std::vector<TSharpQrColumn> fields = {{"PBLU Code:", "PBLU"},
                                                       {"Cashier Code:", "Cashier Code"},
                                                       {"Cashier Name:", "Cashier Name"},
                                                       {"Discount Flag:", "Discount Flag"},
                                                       {"Slip Print Line:", "Slip Print Line"},
                                                       {"Train Mode:", "Train Mode"},
                                                       {"Print Tax Exist:", "Print Tax"},
                                                       {"Final:", "Final"},
                                                       {"Item Entry Exist:", "Item Entry"},
                                                       {"Reorder:", "Reorder"}};
    return fields;
}

// The table is static inside the function, so it is built on the first call and can call
// Sharp450PbluHeaderFields() whatever the order of static initialization. The entries are
// positional: the trailing booleans and strings get their meaning only from the order of the
// struct's members. The constructor finds subtotal and PBLU columns by the field names "Quantity"
// and "Amount", so these spellings must be kept.
const std::vector<TSharp450QrLayout>& Sharp450QrLayouts() {
    static const std::vector<TSharp450QrLayout> layouts = {
        {"TQrEcrRptSharp450Daily",
         "Daily",
         {{"Day", "Day"}, {"Date", "Date"}, {"Quantity", "Quantity", kQty}, {"Amount", "Amount", kAmt}},
         {"Quantity", "Amount"}},
        {"TQrEcrRptSharp450Transaction",
         "Transaction",
         {{"Label", "Label"},
          {"Descriptor", "Descriptor"},
          {"Quantity", "Quantity", kQty},
          {"Amount", "Amount", kAmt}},
         {},
         false},
        {"TQrEcrRptSharp450Hourly",
         "Hourly",
         {{"Hour", "Hour"},
          {"Descriptor", "Descriptor"},
          {"Quantity", "Quantity", kQty},
          {"Amount", "Amount", kAmt}},
         {"Quantity", "Amount"}},
        {"TQrEcrRptSharp450Department",
         "Department",
         {{"Dept Num", "Department"},
          {"Descriptor", "Descriptor"},
          {"Quantity", "Quantity", kQty},
          {"Amount", "Amount", kAmt}},
         {"Quantity", "Amount"}},
        {"TQrEcrRptSharp450PLU",
         "PLU",
         {{"PLU Num", "PLU"},
          {"Descriptor", "Descriptor"},
          {"Quantity", "Quantity", kQty},
          {"Amount", "Amount", kAmt}},
         {"Quantity", "Amount"}},
        {"TQrEcrRptSharp450PLUByDept",
         "PLU By Dept",
         {{"PLU Num", "PLU"},
          {"Descriptor", "Descriptor"},
          {"Quantity", "Quantity", kQty},
          {"Amount", "Amount", kAmt}},
         {"Quantity", "Amount"},
         true,
         {"Dept", {{"Dept:", "Dept"}}, false, true, false},
         "Totals:"},
        {"TQrEcrRptSharp450UPCEAN",
         "UPC",
         {{"UPC Num", "UPCEAN"},
          {"Descriptor", "Descriptor"},
          {"Quantity", "Quantity", kQty},
          {"Amount", "Amount", kAmt},
          {"Price Level", "Level"}},
         {"Quantity", "Amount"}},
        {"TQrEcrRptSharp450UPCByDept",
         "UPC By Dept",
         {{"UPC Number", "UPCEAN"},
          {"Descriptor", "Descriptor"},
          {"Quantity", "Quantity", kQty},
          {"Amount", "Amount", kAmt},
          {"Price Level", "Level"}},
         {"Quantity", "Amount"},
         true,
         {"Dept", {{"Dept:", "Dept"}}, false, true, true},
         "Totals :"},
        {"TQrEcrRptSharp450Cashier",
         "Cashier",
         {{"Label", "Label"},
          {"Descriptor", "Descriptor"},
          {"Quantity", "Quantity", kQty},
          {"Amount", "Amount", kAmt}},
         {},
         false,
         {"Cashier", {{"", "Cashier"}, {"", "Cashier Name"}}, true}},
        {"TQrEcrRptSharp450PBLU",
         "PBLU",
         {{"Number", "Number"},
          {"Descriptor", "Descriptor"},
          {"Quantity", "Quantity", kQty},
          {"Amount", "Amount", kAmt}},
         {},
         false,
         {"PBLU", Sharp450PbluHeaderFields(), true},
         "",
         true},
    };
    return layouts;
}

// Keeps only a reference to the layout, which therefore has to outlive the report. The columns are
// placed first because the PBLU texts, the subtotals and the summary sums all take their positions
// from them.
TQrEcrRptSharp450::TQrEcrRptSharp450(tEcrRpt* owner, const TSharp450QrLayout& layout)
    : TQrEcrRptSharpColumns(owner, layout.title, 1, 250), layout_(layout) {
    edtMiscData1 = RegisterTexts()[0];
    const std::size_t n = layout.columns.size();
    const double width = ColumnWidth(n);
    const std::vector<TPlacedColumn> placed = PlaceColumns(layout.columns);
    // Remembers the two texts that DetailBand1BeforePrint switches on and off line by line; for
    // other layouts both stay null and that step is skipped.
    if (layout.pbluLines)
        for (const TPlacedColumn& p : placed) {
            if (p.field == "Quantity")
                lblQty = p.text;
            if (p.field == "Amount")
                lblAmount = p.text;
        }
    DetailBand1->BeforePrint = [this](TQrBand& band, bool& print) { DetailBand1BeforePrint(band, print); };

    const TSharp450QrGroup& g = layout.group;
    // An empty field name means the layout has no group, and QRGroup1 and QRBand1 then stay null.
    // The footer's name is passed only when subtotals are wanted.
    if (*g.field) {
        QRGroup1 = AddGroup("QRGroup1", g.field, g.subtotals ? "QRBand1" : "");
        QRGroup1->BeforePrint = [this](TQrBand& band, bool& print) { QRGroup1BeforePrint(band, print); };
        constexpr int kPerLine = 4;
        const double pairWidth = AvailableWidth() / kPerLine;
        double top = 0;
        for (std::size_t i = 0; i < g.header.size(); ++i) {
            const TSharp450QrColumn& c = g.header[i];
            const double left = pairWidth * static_cast<double>(i % kPerLine);
            top = QrPx(20) * static_cast<double>(i / kPerLine);
            const std::string id = std::to_string(i + 1);
            double at = left;
            if (*c.caption) {
                TQrLabel* caption = QRGroup1->AddLabel("lblGroup" + id, c.caption, left, top);
                caption->Width = pairWidth / 2;
                caption->Font.Bold = true;
                at += pairWidth / 2;
            }
            TQrDBText* text = QRGroup1->AddDBText("edtGroup" + id, c.field, at, top);
            // A field without a caption, as in the Cashier header, starts at the left edge of its
            // pair and takes the full width instead of half.
            text->Width = *c.caption ? pairWidth / 2 : pairWidth;
            text->Font.Bold = true;
        }
        // The captions go one line below the last header line, and the page's own column header is
        // turned off so that they are not printed twice. With the ten PBLU fields the last line is
        // at 40, the captions at 60 and the band is 80 high.
        if (g.captions) {
            top += QrPx(20);
            ColumnHeaderBand1->Enabled = false;
            for (std::size_t i = 0; i < n; ++i) {
                TQrLabel* caption =
                    QRGroup1->AddLabel("lblGroupColumn" + std::to_string(i + 1), layout.columns[i].caption,
                                       width * static_cast<double>(i), top);
                caption->Width = width;
                caption->Font.Bold = true;
            }
        }
        QRGroup1->Height = top + QrPx(20);
        if (g.subtotals) {
            // Looks up the footer by the name given to AddGroup above, so the two strings must
            // stay the same.
            QRBand1 = FindBand("QRBand1");
            QRBand1->Height = QrPx(24);
            QRBand1->BeforePrint = [this](TQrBand& band, bool& print) { QRBand1BeforePrint(band, print); };
            for (const TPlacedColumn& p : placed) {
                if (p.field != "Quantity" && p.field != "Amount")
                    continue;
                const bool qty = p.field == "Quantity";
                auto* expr = QRBand1->Add<TQrExpr>(qty ? "qlblSubQty" : "qlblSubAmt");
                expr->Left = p.left;
                expr->Width = width;
                // The text is fetched when the expression is evaluated, not now, so it shows what
                // QRBand1BeforePrint stored for the current group.
                expr->OnEvaluate = [this, qty] { return qty ? subQtyText_ : subAmtText_; };
                (qty ? qlblSubQty : qlblSubAmt) = expr;
            }
        }
    }

    // A layout without sums that leaves the summary enabled gets no summary band at all; one that
    // disables it still gets the band, switched off.
    if (!layout.sums.empty() || !layout.summaryEnabled) {
        SummaryBand1 = AddBand(TQrBandKind::Summary, "SummaryBand1");
        SummaryBand1->Height = QrPx(24);
        SummaryBand1->Enabled = layout.summaryEnabled;
        AddSums(*SummaryBand1, placed, layout.sums, width);
        if (*layout.summaryCaption) {
            TQrLabel* caption = SummaryBand1->AddLabel("lblTotals", layout.summaryCaption, 0, 0);
            caption->Font.Bold = true;
        }
    }
}

// Reads a number from the current record, taking an inactive table, an absent field and a null all
// as 0, so the subtotals can add it without checks.
double TQrEcrRptSharp450::Value(const char* field) const {
    TField* f = TheTable.Active() ? TheTable.FindField(field) : nullptr;
    return f && !f->IsNull() ? f->AsFloat() : 0;
}

// Runs before each detail line. The subtotals come first because the footer's visibility, set at
// the end, depends on sums that include this line.
void TQrEcrRptSharp450::DetailBand1BeforePrint(TQrBand&, bool& printBand) {
    if (QRBand1) {
        // The group's subtotals count every line, printed or skipped.
        SubQtyTotal += std::llround(Value("Quantity") * 10000);
        // Whole ten-thousandths keep rounding errors of binary fractions from building up: 19.99
        // is added as exactly 199900.
        SubAmtTotal += std::llround(Value("Amount") * 10000);
    }
    if (layout_.pbluLines && lblQty && lblAmount) {
        TField* number = TheTable.Active() ? TheTable.FindField("Number") : nullptr;
        // A missing or null number becomes -1, which matches neither row and so leaves the amount
        // showing.
        const long long k = number && !number->IsNull() ? number->AsInteger() : -1;
        lblQty->Enabled = k == 44 || k == 45;
        lblAmount->Enabled = !lblQty->Enabled;
    }
    // A line is dropped only when both values are empty. printBand is never set to true here, so a
    // refusal made earlier stands.
    if (PrintZeroSkip && Empty("Amount") && Empty("Quantity", layout_.pbluLines))
        printBand = false;
    // Set again on every line, so after the last line of a group it reflects the whole group. A
    // footer switched off this way has both sums at 0, so nothing is carried into the next group.
    if (QRBand1 && layout_.group.footerOnlyWhenNonZero)
        QRBand1->Enabled = !PrintZeroSkip || SubQtyTotal != 0 || SubAmtTotal != 0;
}

// Stores the texts before clearing the sums, because the footer's expressions read the texts and
// not the totals. A sum of 123450 prints as "12.35" or "12.34", depending on how 12.345 is held in
// binary.
void TQrEcrRptSharp450::QRBand1BeforePrint(TQrBand&, bool&) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(SubQtyTotal) / 10000);
    subQtyText_ = text;
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(SubAmtTotal) / 10000);
    subAmtText_ = text;
    SubQtyTotal = 0;
    SubAmtTotal = 0;
}

// Under zero skip a PBLU header is left out only when both the code and the cashier are absent or
// null; either one is enough to print it.
void TQrEcrRptSharp450::QRGroup1BeforePrint(TQrBand& band, bool& printBand) {
    band.Enabled = true;
    if (layout_.pbluLines && PrintZeroSkip && TheTable.Active()) {
        TField* pblu = TheTable.FindField("PBLU");
        TField* cashier = TheTable.FindField("Cashier Code");
        if ((!pblu || pblu->IsNull()) && (!cashier || cashier->IsNull()))
            printBand = false;
    }
}

void RegisterSharp450Printouts() {
    for (const TSharp450QrLayout& layout : Sharp450QrLayouts()) {
        // The factory runs long after this loop, so it captures a pointer to the entry in the
        // static table. The report it makes is owned by the handle it returns.
        const TSharp450QrLayout* l = &layout;
        ui::FormRegistry::Instance().Register(layout.className, [l](QObject*, ui::FormContext* context) {
            auto& c = ui::ContextAs<TEcrRptPrintContext>(context);
            return std::make_unique<TQrEcrRptHandle>(std::make_unique<TQrEcrRptSharp450>(c.Rpt, *l), c);
        });
    }
}

} // namespace ecr
