/*
 * Prints the 410 and 420 reports from a table of layouts: a registered factory hands one layout to
 * TQrEcrRptSharp410, whose constructor adds the group, headings, detail fields and summary to the
 * columns base. While printing, the BeforePrint handlers decide which bands appear; the detail
 * handler adds to GroupQuantity and GroupAmount, and the group footer prints them and sets them
 * back to 0. The summary sums are separate TQrSum items and do not use those two totals. Layouts
 * are referred to, not copied, so they must outlive the printouts.
 */
#include "models/sharp410/forms/Sharp410Printouts.h"

#include "core/framework/EcrRpt.h"
#include "models/sharp450/forms/Sharp450Printouts.h"
#include "platform/db/Field.h"
#include "platform/ui/FormRegistry.h"

#include <cstdio>

namespace ecr {

namespace {

// Used for the detail fields and the summary sums. Group footers go through Sharp410TotalText
// instead, so a quantity of 12.5 shows three decimals in its line and "12.50" in the footer.
constexpr const char* kQty = "###,###,##0.000";
constexpr const char* kAmt = "$###,###,##0.00";
constexpr int kPolledRegisterTop = 88;
constexpr int kLine = 18;

// The four columns most printouts share: a code, a text, quantity and amount.
std::vector<TSharp410QrColumn> Columns(const char* codeCaption, const char* codeField) {
    // The constructor looks for the field names "Quantity" and "Amount", and the group footers
    // place their totals in the third and fourth column, so this order and these names must stay.
    return {{codeCaption, codeField},
            {"Descriptor", "Descriptor"},
            {"Quantity", "Quantity", kQty},
            {"Amount", "Amount", kAmt}};
}

} // namespace

const std::vector<TSharp410QrLayout>& Sharp410QrLayouts() {
    using K = TSharp410QrKind;
    // Built on the first call and kept until the program ends. Printouts hold references into it
    // and the factories hold pointers, so it must not change. The flags after the columns are
    // sums, miscData23 and kind; Daily leaves them out and so gets sums, no extra misc texts and
    // no group.
    static const std::vector<TSharp410QrLayout> layouts = {
        {"TQrEcrRptSharp410Cashier", "Cashier", Columns("Label", "Label"), false, false, K::Cashier},
        {"TQrEcrRptSharp410Daily",
         "Daily",
         {{"Day", "Day"}, {"Date", "Date"}, {"Quantity", "Quantity", kQty}, {"Amount", "Amount", kAmt}}},
        {"TQrEcrRptSharp410Department", "Department", Columns("Dept Num", "Department"), true, true},
        {"TQrEcrRptSharp410Hourly", "Hourly", Columns("Hour", "Hour"), true, true},
        {"TQrEcrRptSharp410PBLU", "PBLU", Columns("Number", "Number"), false, true, K::PBLU},
        {"TQrEcrRptSharp410PLU", "PLU", Columns("PLU Num", "PLU"), true, true},
        {"TQrEcrRptSharp410PLUByDept", "PLU By Dept", Columns("PLU Num", "PLU"), true, true, K::PLUByDept},
        {"TQrEcrRptSharp410Transaction", "Transaction", Columns("Label", "Label"), false},
    };
    return layouts;
}

std::string Sharp410TotalText(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

TQrEcrRptSharp410::TQrEcrRptSharp410(tEcrRpt* owner, const TSharp410QrLayout& layout)
    : TQrEcrRptSharpColumns(owner, layout.title, 1, 250), layout_(layout) {
    using K = TSharp410QrKind;
    edtMiscData1 = RegisterTexts()[0];
    if (layout.miscData23) {
        edtMiscData2 =
            TitleBand1->AddDBText("edtMiscData2", "Misc Data 2", QrPx(380), QrPx(kPolledRegisterTop));
        edtMiscData3 =
            TitleBand1->AddDBText("edtMiscData3", "Misc Data 3", QrPx(560), QrPx(kPolledRegisterTop));
        for (TQrDBText* t : {edtMiscData2, edtMiscData3}) {
            t->DataSet = &AllPollsRow;
            t->Width = QrPx(170);
        }
    }

    const std::size_t n = layout.columns.size();
    const double width = ColumnWidth(n);
    auto leftOf = [&](std::size_t i) { return width * static_cast<double>(i); };

    // The group, its header fields and its footer.
    const bool headingsInGroup = layout.kind == K::Cashier || layout.kind == K::PBLU;
    double headingsTop = 0;
    if (layout.kind == K::Cashier) {
        QRGroup1 = AddGroup("QRGroup1", "Cashier", "qrFooterBand");
        QRGroup1->AddDBText("edtCashier", "Cashier", 0, 0)->Width = width;
        QRGroup1->AddDBText("edtCashierName", "Cashier Name", leftOf(1), 0)->Width = width;
        headingsTop = QrPx(kLine + 2);
        qrFooterBand = QRGroup1->FooterBand;
        qrFooterBand->AddLabel("lblTotal", "Total:", leftOf(1), 0)->Width = width;
        qlblQty = qrFooterBand->AddLabel("qlblQty", "", leftOf(2), 0);
        qlblAmt = qrFooterBand->AddLabel("qlblAmt", "", leftOf(3), 0);
        qrFooterBand->BeforePrint = [this](TQrBand& b, bool& p) { qrFooterBandBeforePrint(b, p); };
    } else if (layout.kind == K::PBLU) {
        QRGroup1 = AddGroup("QRGroup1", "PBLU");
        int k = 0;
        for (const TSharpQrColumn& p : Sharp450PbluHeaderFields()) {
            // Two fields a row: k = 0 and 1 share the top row, k = 2 starts the next one at the
            // left. k is raised only when the id is made, after both positions are worked out, so
            // ids count from 1.
            const double left = (k % 2) * AvailableWidth() / 2;
            const double top = QrPx(kLine * (k / 2));
            const std::string id = std::to_string(++k);
            QRGroup1->AddLabel("lblGroup" + id, p.caption, left, top)->Width = QrPx(120);
            QRGroup1->AddDBText("edtGroup" + id, p.field, left + QrPx(125), top)->Width = QrPx(150);
        }
        // Leaves room for five rows, so up to ten header fields fit above the captions.
        headingsTop = QrPx(kLine * 5 + 2);
    } else if (layout.kind == K::PLUByDept) {
        QRGroup1 = AddGroup("QRGroup1", "Dept", "QRBand1");
        QRGroup1->AddLabel("lblDept", "Dept:", 0, 0)->Width = QrPx(40);
        QRGroup1->AddDBText("edtDept", "Dept", QrPx(45), 0)->Width = width;
        QRGroup1->Height = QrPx(kLine + 4);
        QRBand1 = QRGroup1->FooterBand;
        qlblSubQty = QRBand1->AddLabel("qlblSubQty", "", leftOf(2), 0);
        qlblSubAmt = QRBand1->AddLabel("qlblSubAmt", "", leftOf(3), 0);
        QRBand1->BeforePrint = [this](TQrBand& b, bool& p) { QRBand1BeforePrint(b, p); };
    }
    if (QRGroup1) {
        QRGroup1->BeforePrint = [this](TQrBand& b, bool& p) { QRGroup1BeforePrint(b, p); };
        if (headingsInGroup)
            QRGroup1->Height = headingsTop + QrPx(kLine + 4);
    }
    for (TQrLabel* l : {qlblQty, qlblAmt, qlblSubQty, qlblSubAmt})
        if (l)
            l->Width = width;

    // Headings (in the column header band, or in the group header) and the detail fields.
    ColumnHeaderBand1->Enabled = !headingsInGroup;
    TQrBand* headings = headingsInGroup ? QRGroup1 : ColumnHeaderBand1;
    for (std::size_t i = 0; i < n; ++i) {
        const TSharp410QrColumn& c = layout.columns[i];
        const std::string id = std::to_string(i + 1);
        TQrLabel* caption = headings->AddLabel("lblColumn" + id, c.caption, leftOf(i), headingsTop);
        caption->Width = width;
        caption->Font.Bold = true;
        const std::string field = c.field;
        std::string name = "edtColumn" + id;
        if (layout.kind == K::PBLU && field == "Quantity")
            name = "lblQty";
        if (layout.kind == K::PBLU && field == "Amount")
            name = "lblAmount";
        TQrDBText* text = DetailBand1->AddDBText(name, c.field, leftOf(i), 0);
        text->Mask = c.mask;
        text->Width = width;
        // Set for each kind, not just PBLU. The PBLU branch of the detail handler uses both
        // pointers without a check, so a PBLU layout must have both columns.
        if (field == "Quantity")
            lblQty = text;
        if (field == "Amount")
            lblAmount = text;
    }
    DetailBand1->BeforePrint = [this](TQrBand& band, bool& print) { DetailBand1BeforePrint(band, print); };

    SummaryBand1 = AddBand(TQrBandKind::Summary, "SummaryBand1");
    SummaryBand1->Height = QrPx(24);
    SummaryBand1->Enabled = layout.sums;
    if (layout.kind == K::PLUByDept)
        SummaryBand1->AddLabel("lblTotals", "Totals:", leftOf(1), 0)->Width = width;
    for (std::size_t i = 0; i < n && layout.sums; ++i) {
        const TSharp410QrColumn& c = layout.columns[i];
        if (std::string(c.field) != "Quantity" && std::string(c.field) != "Amount")
            continue;
        auto* sum = SummaryBand1->Add<TQrSum>(std::string("sum") + c.field);
        sum->DataField = c.field;
        sum->Mask = c.mask;
        sum->Left = leftOf(i);
        sum->Width = width;
    }
}

double TQrEcrRptSharp410::Value(const char* field) const {
    // A closed table, an unknown field and a null all read as 0, so a misspelt field name shows up
    // as zeros, not as an error.
    TField* f = TheTable.Active() ? TheTable.FindField(field) : nullptr;
    return !f || f->IsNull() ? 0.0 : f->AsFloat();
}

std::string TQrEcrRptSharp410::Text(const char* field) const {
    TField* f = TheTable.Active() ? TheTable.FindField(field) : nullptr;
    return !f || f->IsNull() ? std::string() : f->AsString();
}

void TQrEcrRptSharp410::DetailBand1BeforePrint(TQrBand&, bool& printBand) {
    using K = TSharp410QrKind;
    // Both must be empty for the line to be dropped. This test comes first because the cashier
    // case below reads its result.
    if (PrintZeroSkip && Empty("Amount") && Empty("Quantity"))
        printBand = false;
    switch (layout_.kind) {
    case K::PBLU: {
        // Numbers 44 and 45 show their quantity, the others their amount; one of the two fields is
        // switched off on each line. A null number reads as 0 and so shows the amount.
        const double number = Value("Number");
        const bool quantityLine = number == 44 || number == 45;
        lblQty->Enabled = quantityLine;
        lblAmount->Enabled = !quantityLine;
        break;
    }
    case K::Cashier:
        if (printBand) {
            GroupQuantity += Value("Quantity");
            GroupAmount += Value("Amount");
        }
        break;
    case K::PLUByDept: // every line counts, printed or not
        GroupQuantity += Value("Quantity");
        GroupAmount += Value("Amount");
        break;
    case K::Plain:
        break;
    }
}

void TQrEcrRptSharp410::QRGroup1BeforePrint(TQrBand&, bool& printBand) {
    // A cashier group without a name prints no header, whatever the zero-skip setting; a PBLU
    // group is dropped only under zero skip and with both fields empty.
    if (layout_.kind == TSharp410QrKind::Cashier)
        printBand = !Text("Cashier Name").empty();
    else if (layout_.kind == TSharp410QrKind::PBLU && PrintZeroSkip && Empty("PBLU") && Empty("Cashier Code"))
        printBand = false;
}

void TQrEcrRptSharp410::qrFooterBandBeforePrint(TQrBand&, bool& printBand) {
    if (Text("Cashier Name").empty()) {
        // No cashier to close: the totals carry into the next group.
        printBand = false;
        qlblQty->Caption.clear();
        qlblAmt->Caption.clear();
        return;
    }
    qlblQty->Caption = Sharp410TotalText(GroupQuantity);
    qlblAmt->Caption = Sharp410TotalText(GroupAmount);
    // Only the path that prints the totals resets them. If a nameless group adds up to 5.00 and
    // the next, named one to 10.00, the second footer prints 15.00.
    GroupQuantity = GroupAmount = 0;
}

void TQrEcrRptSharp410::QRBand1BeforePrint(TQrBand&, bool&) {
    qlblSubQty->Caption = Sharp410TotalText(GroupQuantity);
    qlblSubAmt->Caption = Sharp410TotalText(GroupAmount);
    GroupQuantity = GroupAmount = 0;
}

void RegisterSharp410Printouts() {
    for (const TSharp410QrLayout& layout : Sharp410QrLayouts()) {
        // The factory runs after this loop has ended, so it captures a pointer to an element of
        // the static table. The context passed in must be a TEcrRptPrintContext; the handle
        // receives ownership of the new printout.
        const TSharp410QrLayout* l = &layout;
        ui::FormRegistry::Instance().Register(layout.className, [l](QObject*, ui::FormContext* context) {
            auto& c = ui::ContextAs<TEcrRptPrintContext>(context);
            return std::make_unique<TQrEcrRptHandle>(std::make_unique<TQrEcrRptSharp410>(c.Rpt, *l), c);
        });
    }
}

} // namespace ecr
