/*
 * Lays out the record form of one PLU in three columns at fixed pixel positions and carries the
 * values of its drop-down lists to and from the current row. Edits and check boxes are tied to
 * table fields by name when they are created, so the form copies nothing for them. The lists are
 * plain combo boxes: activation shows their fields and OK stores them, both through the one
 * pairing that Lists() returns. On activation the base form goes first, then the lists, the
 * data-change binding and the PLU number.
 */
#include "models/sharp750/forms/EcrPrgSharp750PluFm.h"

#include "core/forms/FormControls.h"
#include "core/framework/sharp/forms/SharpPluGrd.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QLabel>

#include <string>
#include <utility>
#include <vector>

namespace ecr {

namespace {

// Rows are 24 pixels apart and the controls 22 high, so stacked controls keep a gap of 2. The
// layout below counts in this step, and changing it moves everything under the PLU number.
constexpr int kRowHeight = 24;
constexpr int kLabelWidth = 110;
constexpr TFormMetrics kMetrics{.labelWidth = kLabelWidth,
                                .labelDrop = 3,
                                .labelHeight = kRowHeight - 4,
                                .controlHeight = kRowHeight - 2,
                                .checkHeight = kRowHeight - 2,
                                .editWidth = 80,
                                .listWidth = 130,
                                .checkWidth = 130};

void AddLabel(QWidget* parent, const std::string& caption, int left, int top) {
    FormLabel(parent, kMetrics, caption, left, top);
}

// The five name edits pass a width of 130; the other callers leave it at 0.
ui::TDBEdit* AddEdit(QWidget* parent, const std::string& name, const std::string& caption,
                     const std::string& field, int maxLength, int left, int top, int width = 0) {
    return LabelledEdit(parent, kMetrics, name, caption, field, maxLength, left, top, width);
}

ui::TDBCheckBox* AddCheck(QWidget* parent, const std::string& name, const std::string& caption,
                          const std::string& field, int left, int top) {
    return FormCheck(parent, kMetrics, name, caption, field, left, top);
}

QComboBox* AddList(QWidget* parent, const char* name, const char* caption,
                   const std::vector<std::string>& items, int left, int top) {
    return LabelledList(parent, kMetrics, name, caption, items, left, top);
}

} // namespace

TFrmEcrPrgSharp750Plu::TFrmEcrPrgSharp750Plu(QWidget* owner) : TFrmEcrPrgSharpPluRecord(owner, "PLU Num") {
    setObjectName("FrmEcrPrgSharp750Plu");
    setWindowTitle("PLU");
    resize(780, 560);
    // The columns are 260 apart: a label of 110 and a control of up to 130 take 240 and leave a
    // gap of 20. The third column ends at 530 + 240 = 770, inside the form's width of 780.
    const int c1 = 10, c2 = 270, c3 = 530;
    int y = 50;

    AddLabel(this, "PLU Number", c1, y);
    // The number edit comes from the base form instead of AddEdit because it is not bound to a
    // field. It stands at x = 120, past the label's width.
    MakePluCodeEdit("000000", "999999.", 7, c1 + kLabelWidth, y, kRowHeight - 2);

    // y1 runs down the first two columns from 74, one row below the PLU number. The third column
    // has its own counter, y3, which starts at 50.
    int y1 = y + kRowHeight;
    // k counts from 1 because the control and field names carry that number, while the arrays
    // start at 0: "Price Name 1" belongs to edtName[0].
    for (int k = 1; k <= 5; ++k) {
        const std::string n = std::to_string(k);
        edtName[static_cast<size_t>(k - 1)] =
            AddEdit(this, "edtName" + n, "Name " + n, "Price Name " + n, 16, c1, y1, 130);
        edtPrice[static_cast<size_t>(k - 1)] =
            AddEdit(this, "edtPrice" + n, "Price " + n, "Price " + n, 7, c2, y1);
        y1 += kRowHeight;
    }
    edtCPObjectPLU = AddEdit(this, "edtCPObjectPLU", "CP Object PLU", "Coupon PLU", 6, c1, y1);
    edtCouponPLU = AddEdit(this, "edtCouponPLU", "Coupon PLU", "Coupon PLU", 7, c2, y1);
    y1 += kRowHeight;
    edtDept = AddEdit(this, "edtDept", "Associated Dept", "Department", 2, c1, y1);
    edtBaseQty = AddEdit(this, "edtBaseQty", "Base Qty", "Base Qty", 2, c2, y1);
    y1 += kRowHeight;
    for (int k = 1; k <= 5; ++k) {
        const std::string n = std::to_string(k);
        edtRecipeTbl[static_cast<size_t>(k - 1)] =
            AddEdit(this, "edtRecipeTbl" + n, "Recipe Table " + n, "Recipe Tbl " + n, 3, c1, y1);
        // The group and hourly arrays hold three entries, so rows 4 and 5 fill the recipe column
        // alone. Without this test the loop would write past both arrays.
        if (k <= 3) {
            edtGroup[static_cast<size_t>(k - 1)] =
                AddEdit(this, "edtGroup" + n, "Group " + n, "Group " + n, 2, c2, y1);
            edtHourlyNo[static_cast<size_t>(k - 1)] =
                AddEdit(this, "edtHourlyNo" + n, "Hourly No " + n, "Hourly Grp " + n, 1, c3, y1);
        }
        y1 += kRowHeight;
    }
    edtSetLinkTbl = AddEdit(this, "edtSetLinkTbl", "Set/Link Tbl", "Set Link Tbl Num", 2, c1, y1);
    edtMixMatchTbl = AddEdit(this, "edtMixMatchTbl", "Mix Match Tbl", "Mix Match Tbl Num", 2, c2, y1);
    edtCondimentTbl = AddEdit(this, "edtCondimentTbl", "Condiment Tbl", "Condiment Tbl Num", 2, c3, y1);
    y1 += kRowHeight;
    edtTareTblNum = AddEdit(this, "edtTareTblNum", "Tare Table Num", "Tare Tbl Num", 1, c1, y1);
    edtPriorityGroup = AddEdit(this, "edtPriorityGroup", "Priority Group", "Priority Grp", 1, c2, y1);
    edtCvmCtrlChar = AddEdit(this, "edtCvmCtrlChar", "Cvm Ctrl Char", "CVM CTRL CHAR", 3, c3, y1);
    y1 += kRowHeight;
    edtOutputKPNo1 = AddEdit(this, "edtOutputKPNo1", "Output KP No. 1", "Output KP Num 1", 1, c1, y1);
    edtOutputKPNo2 = AddEdit(this, "edtOutputKPNo2", "Output KP No. 2", "Output KP Num 2", 1, c2, y1);
    y1 += kRowHeight;
    edtMinimumStock = AddEdit(this, "edtMinimumStock", "Mininum Stock", "Minimum Stock", 8, c1, y1);
    edtStock = AddEdit(this, "edtStock", "Stock", "Stock", 0, c2, y1);

    // The seven lists take y = 50 to 194 in the third column, and the last ends above y = 242,
    // where the "Hourly No" edits begin. An eighth list would still fit at 218, a ninth would
    // cover the first of those edits.
    int y3 = y;
    cbxSign = AddList(this, "cbxSign", "Sign", {"Positive", "Negative"}, c3, y3);
    y3 += kRowHeight;
    cbxAmtEntryType = AddList(this, "cbxAmtEntryType", "Amt Entry Type",
                              {"Inhibit", "Open", "Preset", "Open And Preset"}, c3, y3);
    y3 += kRowHeight;
    cbxPriceShift =
        AddList(this, "cbxPriceShift", "Price Shift", {"Enable", "Inhibit", "Compulsory"}, c3, y3);
    y3 += kRowHeight;
    cbxMenuType = AddList(this, "cbxMenuType", "Menu Type", {"Normal", "Link"}, c3, y3);
    y3 += kRowHeight;
    cbxCondimentEntry =
        AddList(this, "cbxCondimentEntry", "Condiment Entry", {"Non-Compulsory", "Compulsory"}, c3, y3);
    y3 += kRowHeight;
    cbxScale = AddList(this, "cbxScale", "Scale", {"Inhibit", "Enable", "Compulsory"}, c3, y3);
    y3 += kRowHeight;
    cbxCondimentType = AddList(this, "cbxCondimentType", "Condiment Type", {"No", "Yes"}, c3, y3);

    // y1 is 434 at the stock row, so the check boxes start at 464: one row further down and 6
    // pixels of extra space.
    int yc = y1 + kRowHeight + 6;
    for (int k = 1; k <= 4; ++k)
        chkTaxable[static_cast<size_t>(k - 1)] =
            AddCheck(this, "chkTaxable" + std::to_string(k), "Taxable " + std::to_string(k),
                     "Taxable" + std::to_string(k), c1 + (k - 1) * 135, yc);
    chkModifiedOutput =
        AddCheck(this, "chkModifiedOutput", "Modified Output", "Modified Output", c1 + 4 * 135, yc);
    yc += kRowHeight;
    for (int k = 1; k <= 9; ++k)
        chkEnableItem[static_cast<size_t>(k - 1)] = AddCheck(
            this, "chkEnableItem" + std::to_string(k), "Enable Item " + std::to_string(k),
            "Enabled Item" + std::to_string(k), c1 + ((k - 1) % 5) * 135, yc + ((k - 1) / 5) * kRowHeight);
    chkEnableItemPercent = AddCheck(this, "chkEnableItemPercent", "Enable Item %", "Enabled Item Percent",
                                    c1 + 4 * 135, yc + kRowHeight);
    chkCHITReceipt =
        AddCheck(this, "chkCHITReceipt", "CHIT Receipt", "CHIT Receipt", c1 + 5 * 135, yc + kRowHeight);
}

// The single pairing of list and field, used for both showing and storing. A list left out here
// would neither show its field nor save the operator's choice.
TFrmEcrPrgSharp750Plu::TLists TFrmEcrPrgSharp750Plu::Lists() const {
    return {{cbxSign, "Sign"},
            {cbxAmtEntryType, "Amt Entry Type"},
            {cbxPriceShift, "Price Shift"},
            {cbxMenuType, "Menu Type"},
            {cbxCondimentEntry, "Condiment Entry"},
            {cbxScale, "Scale"},
            {cbxCondimentType, "Condiment Type"}};
}

// The base activation runs before the lists are shown, as they read from the table that the form
// works on. The call names TFrmEcrPrgMntCtrlDtl and not the direct base, so the steps particular
// to a PLU record are made here.
void TFrmEcrPrgSharp750Plu::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    ShowLists(Lists());
    BindDataChange(true);
    ShowPluCode();
}

// The lists are not bound, so their choices must be in the row before the base handler finishes
// the OK. Stored afterwards, they would miss whatever it does with the row.
void TFrmEcrPrgSharp750Plu::btnOKClick(QObject* sender) {
    StoreLists(Lists());
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

} // namespace ecr
