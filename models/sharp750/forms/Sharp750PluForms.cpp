/*
 * Builds the recipe table's record form and its landscape listing control by control, and
 * registers both along with the PLU and PLU sale forms. Form and listing each number the twenty
 * entries and derive the field names from that number, as in "Ingredient 07" and "Quantity 07", so
 * a renamed field has to change in both constructors. The form works in fixed pixels, while the
 * listing shares out whatever width the page offers.
 */
#include "models/sharp750/forms/Sharp750PluForms.h"

#include "core/forms/FormControls.h"
#include "core/forms/MntForms.h"
#include "models/sharp750/forms/EcrPrgSharp750PLUSaleFm.h"
#include "models/sharp750/forms/EcrPrgSharp750PluFm.h"
#include "models/sharp750/forms/EcrPrgSharp750PluGrd.h"
#include "models/sharp750/forms/EcrPrgSharp750PluQr.h"
#include "models/sharp750/forms/Sharp750DeptsListings.h"
#include "models/sharp750/forms/Sharp750Forms.h"
#include "platform/ui/QtText.h"

#include <QLabel>
#include <QWidget>

#include <string>

namespace ecr {

namespace {

constexpr int kPluRowHeight = 24;
constexpr double kPluLineHeight = 18;

// Pads numbers below ten, so 7 gives "07" and 12 stays "12"; the recipe's field names are built
// with this zero.
std::string PluTwoDigits(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The heights follow the 24-pixel row: a label of 20 and an edit of 22, which leaves 2 pixels
// between stacked edits.
constexpr TFormMetrics kPluMetrics{.labelWidth = 100,
                                   .labelDrop = 3,
                                   .labelHeight = kPluRowHeight - 4,
                                   .controlHeight = kPluRowHeight - 2,
                                   .editWidth = 80};

// A labelled data edit that keeps its own character limit over the one its
// data link sets from the field on every record change.
ui::TDBEdit* AddPluEdit(QWidget* parent, const std::string& name, const std::string& caption,
                        const std::string& field, int maxLength, int left, int top, int labelWidth = 0) {
    return LabelledEdit(parent, kPluMetrics, name, caption, field, maxLength, left, top, 0, labelWidth);
}

} // namespace

TFrmEcrPrgSharp750RecipeTbl::TFrmEcrPrgSharp750RecipeTbl(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("FrmEcrPrgSharp750RecipeTbl");
    setWindowTitle("Recipe Table");
    resize(460, 380);
    auto* panel = new QWidget(this);
    panel->setObjectName("pnlTableNumber");
    panel->setGeometry(0, 0, 460, 36);
    edtTableNumber =
        AddPluEdit(panel, "edtTableNumber", "Recipe Table Number", "Table Number", 3, 10, 6, 140);

    nbIngredients = new QTabWidget(this);
    nbIngredients->setObjectName("nbIngredients");
    nbIngredients->setGeometry(5, 40, 450, 290);
    for (int page = 0; page < 2; ++page) {
        auto* sheet = new QWidget;
        sheet->setObjectName(QString("tsIngredients%1").arg(page + 1));
        for (int row = 0; row < 10; ++row) {
            // Counts 1 to 20 across both pages while the arrays start at 0: page 1, row 4 is entry
            // 15, kept at index 14.
            const int n = page * 10 + row + 1;
            const std::string nn = PluTwoDigits(n);
            const int top = 6 + row * kPluRowHeight;
            edtIngredient[static_cast<size_t>(n - 1)] =
                AddPluEdit(sheet, "edtIngredient" + nn, "Ingredient #" + nn, "Ingredient " + nn, 3, 5, top);
            edtQuantity[static_cast<size_t>(n - 1)] =
                AddPluEdit(sheet, "edtQuantity" + nn, "Qty", "Quantity " + nn, 8, 200, top, 40);
        }
        // The sheet was made without a parent; addTab hands it to the notebook, which then owns
        // it.
        nbIngredients->addTab(sheet, page == 0 ? "Ingredients 1 - 10" : "Ingredients 11 - 20");
    }
}

TfrmEcrPrgSharp750RecipeQr::TfrmEcrPrgSharp750RecipeQr(QObject* owner) : TFrmEcrPrgMntGrdQr(owner) {
    setObjectName("frmEcrPrgSharp750RecipeQr");
    // Chosen before the width is read below, because the columns are measured from it.
    QuickRep.Page.Orientation = TQrOrientation::poLandscape;
    PageHeaderBand1 = AddListingPageHeader(*this, "Recipe Table");
    const double width = QuickRep.AvailableWidth();
    const double numberWidth = 80;
    // What the number column leaves is halved between ingredients and quantities, and each half
    // takes three columns, since twenty entries at eight a column fill 8, 8 and 4. A width of 1000
    // gives halves of 460 and columns of about 153.
    const double half = (width - numberWidth) / 2;
    const double column = half / 3;

    ColumnHeaderBand1 = QuickRep.AddBand(TQrBandKind::ColumnHeader, "ColumnHeaderBand1");
    ColumnHeaderBand1->Height = kPluLineHeight + 4;
    const struct {
        const char* name;
        const char* caption;
        double left;
    } headers[] = {{"QRLabelNumber", "Number", 0},
                   {"QRLabelIngredients", "Ingredients#", numberWidth},
                   {"QRLabelQuantities", "Quantities#", numberWidth + half}};
    for (const auto& h : headers) {
        auto* label = ColumnHeaderBand1->AddLabel(h.name, h.caption, 0, 0);
        label->Font.Bold = true;
        label->SetBounds(h.left, 2, 150, kPluLineHeight);
    }

    DetailBand1 = QuickRep.AddBand(TQrBandKind::Detail, "DetailBand1");
    // Eight lines of 18 and 6 to spare make 150, enough for the fullest column.
    DetailBand1->Height = 8 * kPluLineHeight + 6;
    auto* number = DetailBand1->AddDBText("QRDBTextTableNumber", "Table Number", 0, 0);
    number->DataSet = &ReportData();
    number->SetBounds(0, 0, numberWidth - 4, kPluLineHeight);
    for (int n = 1; n <= TFrmEcrPrgSharp750RecipeTbl::kIngredients; ++n) {
        const std::string nn = PluTwoDigits(n);
        // Entries run down before they run across: 13 lands in column 1 on the fifth line, at 4 *
        // 18 = 72.
        const int col = (n - 1) / 8;
        const double top = ((n - 1) % 8) * kPluLineHeight;
        for (int part = 0; part < 2; ++part) {
            const double left = numberWidth + part * half + col * column;
            const std::string kind = part == 0 ? "Ingredient" : "Quantity";
            DetailBand1->AddLabel("QRLabel" + kind + nn, std::to_string(n), 0, 0)
                ->SetBounds(left, top, 24, kPluLineHeight);
            auto* value = DetailBand1->AddDBText("QRDBText" + kind + nn, kind + " " + nn, 0, 0);
            value->DataSet = &ReportData();
            // The value starts 26 in, past the 24-wide number, and ends 4 short of the next
            // column.
            value->SetBounds(left + 26, top, column - 30, kPluLineHeight);
        }
    }
}

// The strings repeat the class names letter by letter, mixed "TFrm" and "Tfrm" included; forms and
// listings go through separate registration calls.
void RegisterSharp750PluForms() {
    RegisterMntFormClass<TfrmEcrPrgSharp750PluGrd>("TfrmEcrPrgSharp750PluGrd");
    RegisterMntFormClass<TFrmEcrPrgSharp750Plu>("TFrmEcrPrgSharp750Plu");
    RegisterGrdQrClass<TfrmEcrPrgSharp750PluQr>("TfrmEcrPrgSharp750PluQr");
    RegisterMntFormClass<TfrmEcrPrgSharp750PLUSale>("TfrmEcrPrgSharp750PLUSale");
    RegisterMntFormClass<TFrmEcrPrgSharp750RecipeTbl>("TFrmEcrPrgSharp750RecipeTbl");
    RegisterGrdQrClass<TfrmEcrPrgSharp750RecipeQr>("TfrmEcrPrgSharp750RecipeQr");
}

} // namespace ecr
