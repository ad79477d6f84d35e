/*
 * Lays out the department and PLU record forms by hand and moves radio group choices to and from
 * the current table row. Edits and check boxes are given a column name when they are made, while
 * the radio groups have no binding, so ShowGroup and StoreGroup carry their values. Each form
 * therefore has to call ShowGroup when it opens, and StoreGroup before the inherited OK handler
 * runs. The last function registers the forms under their class names.
 */
#include "models/sharp550/forms/Sharp550RecordForms.h"

#include "core/forms/FormControls.h"
#include "core/forms/MntForms.h"
#include "core/framework/sharp/forms/SharpPluGrd.h"
#include "models/sharp550/forms/EcrPrgSharp550PLUSaleFm.h"
#include "models/sharp550/forms/Sharp550GridForms.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QLabel>

#include <string>
#include <utility>

namespace ecr {

namespace {

constexpr int kRowHeight = 24;
constexpr int kLabelWidth = 100;
// Rows are 24 pixels apart and controls are 22 high, which leaves a 2 pixel gap between stacked
// controls. Changing kRowHeight moves both the row steps in the constructors and these heights
// together.
constexpr TFormMetrics kMetrics{.labelWidth = kLabelWidth,
                                .labelDrop = 3,
                                .labelHeight = kRowHeight - 4,
                                .controlHeight = kRowHeight - 2,
                                .checkHeight = kRowHeight - 2,
                                .editWidth = 80,
                                .checkWidth = 150};

void AddLabel(QWidget* parent, const std::string& caption, int left, int top) {
    FormLabel(parent, kMetrics, caption, left, top);
}

ui::TDBEdit* AddEdit(QWidget* parent, const char* name, const char* caption, const char* field, int maxLength,
                     int left, int top, int width = 0) {
    return LabelledEdit(parent, kMetrics, name, caption, field, maxLength, left, top, width);
}

ui::TDBCheckBox* AddCheck(QWidget* parent, const std::string& name, const std::string& caption,
                          const std::string& field, int left, int top) {
    return FormCheck(parent, kMetrics, name, caption, field, left, top);
}

TRadioGroup* AddGroup(QWidget* parent, const char* name, const char* caption, std::vector<std::string> items,
                      int left, int top, int width, int columns = 1) {
    return FormGroup(parent, name, caption, items, left, top, width, columns);
}

// A radio group shows its integer column (an item outside the group: none).
void ShowGroup(TTable* table, TRadioGroup* group, const char* field) {
    // A missing or closed table leaves the group as it was, so the forms can be shown without
    // data.
    if (!table || !table->Active())
        return;
    const TField& f = table->FieldByName(field);
    // A null column clears the selection instead of showing item 0, because 0 is a real choice
    // such as Normal or Inhibit.
    group->SetItemIndex(f.IsNull() ? -1 : f.AsInteger());
}

// The chosen item into the integer column (no choice: the column stays).
void StoreGroup(TTable* table, TRadioGroup* group, const char* field) {
    // The table is left untouched when nothing is chosen, so merely pressing OK does not turn a
    // null column into 0.
    if (!table || !table->Active() || group->ItemIndex() < 0)
        return;
    // A field can be set only while the record is being edited or inserted. Edit is called just
    // from browse state, so a second StoreGroup on the same row, or a row being appended, goes on
    // with the change already open.
    if (table->State() == dsBrowse)
        table->Edit();
    table->FieldByName(field).SetAsInteger(group->ItemIndex());
}

} // namespace

// ---- department ----------------------------------------------------------------------------

TfrmEcrPrgSharp550Dept::TfrmEcrPrgSharp550Dept(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("frmEcrPrgSharp550Dept");
    setWindowTitle("Department");
    resize(560, 430);
    const int c1 = 10, c2 = 290;
    // y is the running top of the current row. Here it goes 50, 74, 98, 122 for the edits, 152,
    // 176, 200 for the checks and 230 for the groups; the two larger steps of 30 set the blocks
    // apart.
    int y = 50;
    edtGroupNum = AddEdit(this, "edtGroupNum", "Group Number", "Group Num", 1, c1, y);
    edtHalo = AddEdit(this, "edtHalo", "HALO", "Halo", 2, c2, y);
    y += kRowHeight;
    edtPrint = AddEdit(this, "edtPrint", "Print Station", "Print", 1, c1, y);
    edtTareTblNum = AddEdit(this, "edtTareTblNum", "Tare Table", "Tare Tbl Num", 1, c2, y);
    y += kRowHeight;
    edtPrice = AddEdit(this, "edtPrice", "Price", "Price", 7, c1, y);
    y += kRowHeight;
    edtDescriptor = AddEdit(this, "edtDescriptor", "Descriptor", "Descriptor", 16, c1, y, 160);
    y += kRowHeight + 6;
    // k counts from 1 because it is part of the control name, the caption and the column name,
    // while the array counts from 0. For k = 3 this makes chkTax3 on column "Taxable 3" at x =
    // 250, kept in chkTax[2].
    for (int k = 1; k <= 4; ++k)
        chkTax[static_cast<size_t>(k - 1)] =
            AddCheck(this, "chkTax" + std::to_string(k), "Tax " + std::to_string(k),
                     "Taxable " + std::to_string(k), c1 + (k - 1) * 120, y);
    y += kRowHeight;
    chkFoodStampable = AddCheck(this, "chkFoodStampable", "Food Stampable", "Food Stampable", c1, y);
    chkSign = AddCheck(this, "chkSign", "Sign Is Negative", "Sign", c1 + 160, y);
    y += kRowHeight;
    chkScaleEntry = AddCheck(this, "chkScaleEntry", "Scale Entry Allowed", "Scale Entry", c1, y);
    chkItemVP = AddCheck(this, "chkItemVP", "Item VP Compulsory", "Item VP", c1 + 160, y);
    y += kRowHeight + 6;
    // The order of the items is the stored value, so items must not be reordered or inserted in
    // the middle. In rgp1, Normal is 0, SICS is 1 and SIF is 2, and the number goes into the
    // column named "SIF".
    rgp1 = AddGroup(this, "rgp1", "", {"Normal", "SICS", "SIF"}, c1, y, 120);
    rgpType = AddGroup(this, "rgpType", "Dept Type", {"Normal", "HASH", "Bottle Return"}, c1 + 130, y, 130);
    rgpAmount = AddGroup(this, "rgpAmount", "Amount Type", {"Inhibit", "Open", "Preset", "Open And Preset"},
                         c1 + 270, y, 150);
}

void TfrmEcrPrgSharp550Dept::ShowGroups() {
    ShowGroup(tblToUse, rgp1, "SIF");
    ShowGroup(tblToUse, rgpType, "Dept Type");
    ShowGroup(tblToUse, rgpAmount, "Amt Type");
}

void TfrmEcrPrgSharp550Dept::FormShow() {
    ShowGroups();
}

void TfrmEcrPrgSharp550Dept::showEvent(QShowEvent* event) {
    TFrmEcrPrgMntCtrlDtl::showEvent(event);
    ui::Guard([this] { FormShow(); });
}

void TfrmEcrPrgSharp550Dept::NextButtonClick() {
    // The base handler goes first, and the groups are then reloaded from the row that is current
    // afterwards. Without the reload they would keep the previous department's choices, and the
    // next OK would write those into this row.
    TFrmEcrPrgMntCtrlDtl::NextButtonClick();
    ShowGroups();
}

void TfrmEcrPrgSharp550Dept::PrevButtonClick() {
    TFrmEcrPrgMntCtrlDtl::PrevButtonClick();
    ShowGroups();
}

void TfrmEcrPrgSharp550Dept::btnOKClick(QObject* sender) {
    // The groups are stored before the base handler is called, so their values are already in the
    // record when it does its part of OK.
    StoreGroup(tblToUse, rgp1, "SIF");
    StoreGroup(tblToUse, rgpType, "Dept Type");
    StoreGroup(tblToUse, rgpAmount, "Amt Type");
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

// ---- PLU -------------------------------------------------------------------------------------

TFrmEcrPrgSharp550Plu::TFrmEcrPrgSharp550Plu(QWidget* owner) : TFrmEcrPrgSharpPluRecord(owner, "PLU Code") {
    setObjectName("FrmEcrPrgSharp550Plu");
    setWindowTitle("PLU");
    resize(560, 430);
    const int c1 = 10, c2 = 290;
    int y = 50;
    AddLabel(this, "PLU Code", c1, y);
    // The code edit is not made through AddEdit, so its label is placed separately above and its
    // left edge is worked out here: 10 + 100 = 110, in line with the edits below it.
    MakePluCodeEdit("0000", "9999.", 5, c1 + kLabelWidth, y, kRowHeight - 2);
    y += kRowHeight;
    edtDescriptor = AddEdit(this, "edtDescriptor", "Descriptor", "Descriptor", 16, c1, y, 160);
    y += kRowHeight;
    edtPrice = AddEdit(this, "edtPrice", "Price", "Price", 7, c1, y);
    edtDeptNum = AddEdit(this, "edtDeptNum", "Dept Number", "Dept Num", 2, c2, y);
    y += kRowHeight;
    edtTareTblNum = AddEdit(this, "edtTareTblNum", "Tare tbl Num", "Tare Tbl Num", 1, c1, y);
    edtBaseQty = AddEdit(this, "edtBaseQty", "Base Qty", "Base Qty", 2, c2, y);
    y += kRowHeight;
    edtPrintStation = AddEdit(this, "edtPrintStation", "Print Station", "Print Station", 1, c1, y);
    y += kRowHeight + 6;
    chkIsLinkPLU = AddCheck(this, "chkIsLinkPLU", "Is Link PLU", "Is Link PLU", c1, y);
    chkSetPLU = AddCheck(this, "chkSetPLU", "Set PLU", "Set PLU", c1 + 130, y);
    chkFoodStampable = AddCheck(this, "chkFoodStampable", "Food Stampable", "Food Stampable", c1 + 260, y);
    chkNegative = AddCheck(this, "chkNegative", "Negative", "Negative", c1 + 390, y);
    y += kRowHeight;
    for (int k = 1; k <= 4; ++k) {
        const std::string n = std::to_string(k);
        chkTaxable[static_cast<size_t>(k - 1)] =
            AddCheck(this, "chkTaxable" + n, "Taxable " + n, "Taxable " + n, c1 + (k - 1) * 130, y);
    }
    y += kRowHeight + 6;
    // Two columns put the four items in two rows. The column count changes just the layout; the
    // stored values stay 0 for Inhibit to 3 for Open and Preset.
    rgpPLUType = AddGroup(this, "rgpPLUType", "PLU Type", {"Inhibit", "Open", "Preset", "Open and Preset"},
                          c1, y, 260, 2);
    rgpScale =
        AddGroup(this, "rgpScale", "Scale Entry", {"Inhibit", "Allow", "Compulsory"}, c1 + 270, y, 150);
}

void TFrmEcrPrgSharp550Plu::FormActivate() {
    // After the inherited activation the groups and the code edit are filled from the current row,
    // and BindDataChange is switched on last, once they already show that row.
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    ShowGroup(tblToUse, rgpPLUType, "PLU Type");
    ShowGroup(tblToUse, rgpScale, "Scale Entry");
    ShowPluCode();
    BindDataChange(true);
}

void TFrmEcrPrgSharp550Plu::tblToUseNewRecord(TDataSet& dataSet) {
    // The starting values of a new PLU come from a shared function, so this form holds no defaults
    // of its own.
    Sharp550PluNewRecord(dataSet);
}

void TFrmEcrPrgSharp550Plu::btnOKClick(QObject* sender) {
    StoreGroup(tblToUse, rgpPLUType, "PLU Type");
    StoreGroup(tblToUse, rgpScale, "Scale Entry");
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

void RegisterSharp550RecordForms() {
    // The string is the key by which a form is found, so it has to match the name used to open it.
    // It keeps the leading T, which the object name set in the constructor drops.
    RegisterMntFormClass<TfrmEcrPrgSharp550Dept>("TfrmEcrPrgSharp550Dept");
    RegisterMntFormClass<TFrmEcrPrgSharp550Plu>("TFrmEcrPrgSharp550Plu");
    RegisterMntFormClass<TfrmEcrPrgSharp550PLUSale>("TfrmEcrPrgSharp550PLUSale");
}

} // namespace ecr
