/*
 * Builds the entry forms for the 410 programming tables, each from a list of field boxes that one
 * of two base classes lays out in a column and keeps in a map by field name. Some forms only bind;
 * the cashier and department forms add range checks when a box is left, and the department and
 * direct key forms add combo boxes. The combos are not bound, so FormActivate loads them from
 * tblToUse and btnOKClick stores them before the base handler runs. The handlers check tblToUse
 * before using it, since it may be null or closed.
 */
#include "models/sharp410/forms/Sharp410RecordForms.h"

#include "core/forms/MntForms.h"
#include "models/sharp410/forms/EcrPrgSharp410PluFm.h"
#include "models/sharp410/forms/EcrPrgSharp410PluGrd.h"
#include "models/sharp410/forms/Sharp410FormKit.h"
#include "platform/base/Messages.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

namespace ecr {

using namespace sharp410;

namespace {

constexpr int kLeft = 10;
constexpr int kLabelWidth = 140;

// Makes count boxes, numbered from 1 after the stem. With a caption stem, "Tare" and the tail "
// Weight" give "Tare 1 Weight"; without one the caption stays empty and LayBoxes shows the field
// name.
std::vector<TSharp410FieldBox> Numbered(const std::string& stem, int count, int maxLength,
                                        const std::string& captionStem = {},
                                        const std::string& captionTail = {}) {
    std::vector<TSharp410FieldBox> boxes;
    for (int k = 1; k <= count; ++k)
        boxes.push_back(
            {stem + " " + std::to_string(k),
             captionStem.empty() ? std::string() : captionStem + " " + std::to_string(k) + captionTail,
             maxLength});
    return boxes;
}

std::vector<TSharp410FieldBox> Join(std::vector<TSharp410FieldBox> a,
                                    const std::vector<TSharp410FieldBox>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Lays one edit a row from top and returns the first free y below them, which the callers use to
// size the form or to add more controls. The edits are filed under their field name, so a field
// listed twice would leave only its second edit reachable through Edit.
int LayBoxes(QWidget* form, const std::vector<TSharp410FieldBox>& boxes, int top,
             std::map<std::string, ui::TDBEdit*>& edits) {
    int y = top;
    for (const TSharp410FieldBox& box : boxes) {
        edits[box.field] =
            AddEdit(form, Sharp410EditName(box.field), box.caption.empty() ? box.field : box.caption,
                    box.field, box.maxLength, kLeft, y, 160, kLabelWidth);
        y += kRowHeight;
    }
    return y;
}

// A null reads as 0, which the range check in Validate accepts, so an empty box draws no message.
int IntOf(const TDataSet& table, const char* field) {
    const TField& f = table.FieldByName(field);
    return f.IsNull() ? 0 : f.AsInteger();
}

void SetZero(TTable& table, const char* field) {
    EnsureEditing(table);
    table.FieldByName(field).SetAsInteger(0);
}

} // namespace

std::string Sharp410EditName(const std::string& field) {
    // Only spaces go: "Drawer Open" gives "edtDrawerOpen", and other characters stay.
    std::string name = "edt";
    for (char c : field)
        if (c != ' ')
            name += c;
    return name;
}

// ---- the two bases -------------------------------------------------------------------------

TSharp410RecordFieldsForm::TSharp410RecordFieldsForm(QWidget* owner, const char* name, const char* title,
                                                     const std::vector<TSharp410FieldBox>& boxes, int top)
    : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName(name);
    setWindowTitle(title);
    // Kept so that a derived form can place its own controls below the boxes, as the department
    // form does.
    nextTop_ = LayBoxes(this, boxes, top, edits_);
    resize(560, std::max(200, nextTop_ + 80));
}

ui::TDBEdit* TSharp410RecordFieldsForm::Edit(const std::string& field) const {
    // Null for a field that has no box. Callers here pass fixed names and use the result at once,
    // so a field renamed in a constructor's box list must be renamed in those calls too.
    const auto it = edits_.find(field);
    return it == edits_.end() ? nullptr : it->second;
}

TSharp410ControlFieldsForm::TSharp410ControlFieldsForm(QWidget* owner, const char* name, const char* title,
                                                       const std::vector<TSharp410FieldBox>& boxes,
                                                       bool readOnly)
    : TFrmEcrPrgMntCtrl(owner), readOnly_(readOnly) {
    setObjectName(name);
    setWindowTitle(title);
    const int bottom = LayBoxes(this, boxes, 20, edits_);
    if (readOnly)
        for (auto& [field, edit] : edits_)
            edit->setEnabled(false);
    resize(420, std::max(160, bottom + 70));
}

ui::TDBEdit* TSharp410ControlFieldsForm::Edit(const std::string& field) const {
    const auto it = edits_.find(field);
    return it == edits_.end() ? nullptr : it->second;
}

void TSharp410ControlFieldsForm::btnOKClick(QObject* sender) {
    // Cancelling comes before the base handler, so that it finds no pending edit to act on. Forms
    // that are not read-only go straight to the base.
    if (readOnly_ && tblToUse && tblToUse->State() == dsEdit)
        tblToUse->Cancel(); // a display-only form never changes its table
    TFrmEcrPrgMntCtrl::btnOKClick(sender);
}

// ---- cashier -------------------------------------------------------------------------------

TfrmEcrPrgSharp410Cashier::TfrmEcrPrgSharp410Cashier(QWidget* owner)
    : TSharp410RecordFieldsForm(owner, "frmEcrPrgSharp410Cashier", "Cashier",
                                {{"Cashier Num", "", 2},
                                 {"Descriptor", "", 0},
                                 {"Code", "", 4},
                                 {"Drawer Open", "Drawer Open  (0-2)", 1}}) {
    // Leaving any of these three boxes checks all three, not just the one left. Descriptor has no
    // range and is not hooked.
    for (const char* field : {"Cashier Num", "Code", "Drawer Open"})
        OnExit(Edit(field), [this] { Validate(); });
}

void TfrmEcrPrgSharp410Cashier::Validate() {
    if (!tblToUse || !tblToUse->Active())
        return;
    TTable& t = *tblToUse;
    struct TRange {
        const char* field;
        int high;
        const char* above;
        const char* below;
    };
    // Checked in this order, with both ends of a range allowed. A cashier number of 25 is above
    // 20, so it shows "Max Amount is 20", becomes 0 and ends the check; a bad code in the same
    // record is then reported only at the next exit.
    const TRange ranges[] = {
        {"Cashier Num", 20, "Max Amount is 20", "Min Amount is 0"},
        {"Code", 9999, "Max Amount is 9999", "Min Amount is 0"},
        {"Drawer Open", 2, "Drawer Open can only be from 0-2", "Drawer Open can only be from 0-2"}};
    for (const TRange& r : ranges) {
        const int value = IntOf(t, r.field);
        if (value > r.high || value < 0) {
            ShowMessage(value > r.high ? r.above : r.below);
            SetZero(t, r.field);
            return;
        }
    }
}

// ---- grand totals and Z counters -----------------------------------------------------------

TFrmEcrPrgSharp410CurrentGT::TFrmEcrPrgSharp410CurrentGT(QWidget* owner)
    : TSharp410ControlFieldsForm(owner, "FrmEcrPrgSharp410CurrentGT", "Current GT",
                                 {{"GT 1", "", 0},
                                  {"GT 2", "", 0},
                                  {"GT 3", "", 0},
                                  {"Train GT", "Train Mode GT", 0},
                                  {"Balance GT", "", 0}},
                                 true) {}

// The closing true makes the form display-only, as for the grand totals: its edits are disabled
// and OK cancels a pending edit.
TFrmEcrPrgSharp410CurrentZCount::TFrmEcrPrgSharp410CurrentZCount(QWidget* owner)
    : TSharp410ControlFieldsForm(owner, "FrmEcrPrgSharp410CurrentZCount", "Current Z Counters",
                                 {{"General Z1", "", 0},
                                  {"Hourly Z1", "", 0},
                                  {"PLU Z", "", 0},
                                  {"Cashier Z", "", 0},
                                  {"PBLU Z1", "", 0},
                                  {"General Z2", "", 0},
                                  {"Daily Z2", "", 0}},
                                 true) {}

// ---- department ----------------------------------------------------------------------------

namespace {

// Ties each combo's object name to its table field. The names must match those passed to AddCombo
// in the constructor, because findChild searches by object name and returns null when there is
// none.
const std::pair<const char*, const char*> kDeptLists[] = {{"cbxAmtEntry", "Amount Entry Type"},
                                                          {"cbxSign", "Sign"},
                                                          {"cbxScale", "Scale Entry"},
                                                          {"cbxRegistrationType", "Registration Type"},
                                                          {"cbxDepartmentType", "Department Type"}};

} // namespace

TfrmEcrPrgSharp410Dept::TfrmEcrPrgSharp410Dept(QWidget* owner)
    : TSharp410RecordFieldsForm(owner, "frmEcrPrgSharp410Dept", "Department",
                                {{"Dept Code", "", 2},
                                 {"HALO", "", 2},
                                 {"Descriptor", "", 16},
                                 {"Tare Table Num", "Tare Table", 6},
                                 {"Price", "", 7},
                                 {"Group Num", "Group", 1}}) {
    int y = nextTop_ + 6;
    chkItemVP = AddCheck(this, "chkItemVP", "Item VP Compulsory", "Item VP", kLeft, y);
    chkFoodStamp = AddCheck(this, "chkFoodStamp", "Food Stamp", "Food Stamp", kLeft + 180, y);
    y += kRowHeight;
    for (int k = 1; k <= 4; ++k)
        chkTaxable.push_back(AddCheck(this, "chkTaxable" + std::to_string(k), "Taxable " + std::to_string(k),
                                      "Taxable " + std::to_string(k), kLeft + (k - 1) * 130, y, 120));
    y += kRowHeight + 6;
    cbxAmtEntry = AddCombo(this, "cbxAmtEntry", "Amount Entry",
                           {"Inhibit", "Open", "Preset", "Open & Preset"}, kLeft, y);
    y += kRowHeight;
    cbxSign = AddCombo(this, "cbxSign", "Sign", {"Plus (+)", "Minus (-)"}, kLeft, y);
    y += kRowHeight;
    cbxScale = AddCombo(this, "cbxScale", "Scale Entry", {"Inhibited", "Allowed", "Compulsory"}, kLeft, y);
    y += kRowHeight;
    cbxRegistrationType =
        AddCombo(this, "cbxRegistrationType", "Registration Type", {"Normal", "SICS", "SIF"}, kLeft, y);
    y += kRowHeight;
    cbxDepartmentType =
        AddCombo(this, "cbxDepartmentType", "Department Type", {"Normal", "HASH", "Bottle Return"}, kLeft, y);
    // Replaces the size set by the base constructor, which allowed only for the boxes.
    resize(560, y + 90);
    OnExit(Edit("Price"), [this] { Validate(); });
}

void TfrmEcrPrgSharp410Dept::FormActivate() {
    // The base runs first, then the combos are set from the current record; edits and checks got
    // their field when they were made, the combos did not.
    TSharp410RecordFieldsForm::FormActivate();
    if (!tblToUse || !tblToUse->Active())
        return;
    for (const auto& [name, field] : kDeptLists)
        ShowCombo(findChild<QComboBox*>(name), *tblToUse, field);
}

void TfrmEcrPrgSharp410Dept::btnOKClick(QObject* sender) {
    // Stores each combo's choice before the base handler runs, so that the record holds it when
    // that handler takes over. Without this step a changed choice would stay on the screen only.
    if (tblToUse && tblToUse->Active())
        for (const auto& [name, field] : kDeptLists)
            StoreCombo(findChild<QComboBox*>(name), *tblToUse, field);
    TSharp410RecordFieldsForm::btnOKClick(sender);
}

void TfrmEcrPrgSharp410Dept::Validate() {
    if (!tblToUse || !tblToUse->Active())
        return;
    const double price = CurrencyOf(*tblToUse, "Price");
    if (price > 9999.99 || price < 0) {
        // Only a price above 9999.99 or below 0 gets here, so its sign is enough to pick the text:
        // 10000 gives the maximum, -1 the minimum.
        ShowMessage(price > 0 ? "Max Amount is $9999.99" : "Min Amount is 0");
        EnsureEditing(*tblToUse);
        tblToUse->FieldByName("Price").SetAsFloat(0);
    }
}

// ---- direct key ----------------------------------------------------------------------------

TfrmEcrPrgSharp410DirectKey::TfrmEcrPrgSharp410DirectKey(QWidget* owner)
    : TSharp410RecordFieldsForm(
          owner, "frmEcrPrgSharp410DirectKey", "Direct Key",
          {{"Code1", "Key Code 1", 0}, {"Code2", "Key Code 2", 0}, {"Code3", "Key Code 3", 0}},
          50 + kRowHeight) {
    // Placed at 50, the row the base left free by starting the boxes at 50 + kRowHeight.
    cbxType =
        AddCombo(this, "cbxType", "Key Type", {"Inhibited", "Dept", "PLU"}, kLeft, 50, 160, kLabelWidth);
    // Qt sends activated only when the user picks an item, not when code sets one. Loading a
    // record through ShowCombo therefore does not run cbxTypeChange, which could overwrite stored
    // codes with 0.
    ui::ConnectGuarded(cbxType, qOverload<int>(&QComboBox::activated), this,
                       [this](int) { cbxTypeChange(); });
}

void TfrmEcrPrgSharp410DirectKey::EnableCodes() {
    // The index follows the list given to AddCombo: 0 Inhibited opens no code, 1 Dept opens Code1,
    // 2 PLU opens all three. With nothing selected the index is -1 and the codes stay disabled.
    const int type = cbxType->currentIndex();
    Edit("Code1")->setEnabled(type == 1 || type == 2);
    Edit("Code2")->setEnabled(type == 2);
    Edit("Code3")->setEnabled(type == 2);
}

void TfrmEcrPrgSharp410DirectKey::FormActivate() {
    TSharp410RecordFieldsForm::FormActivate();
    if (!tblToUse || !tblToUse->Active())
        return;
    // The combo has to be set first, since EnableCodes reads its index.
    ShowCombo(cbxType, *tblToUse, "Type");
    EnableCodes();
}

void TfrmEcrPrgSharp410DirectKey::cbxTypeChange() {
    EnableCodes();
    if (!tblToUse || !tblToUse->Active())
        return;
    const int type = cbxType->currentIndex();
    // Codes the new type does not use go to 0: Inhibited clears all three, Dept keeps Code1, and
    // PLU changes nothing. The codes change in the record at once, whereas the type itself is
    // stored only on OK.
    if (type == 0 || type == 1) {
        EnsureEditing(*tblToUse);
        for (const char* field : {"Code1", "Code2", "Code3"})
            if (type == 0 || std::string(field) != "Code1")
                tblToUse->FieldByName(field).SetAsString("0");
    }
}

void TfrmEcrPrgSharp410DirectKey::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active())
        StoreCombo(cbxType, *tblToUse, "Type");
    TSharp410RecordFieldsForm::btnOKClick(sender);
}

// ---- the forms that only bind --------------------------------------------------------------

TfrmEcrPrgSharp410LinkPLU::TfrmEcrPrgSharp410LinkPLU(QWidget* owner)
    : TSharp410RecordFieldsForm(owner, "frmEcrPrgSharp410LinkPLU", "Link PLU",
                                Join({{"Number", "", 5}, {"PLU Code", "", 10}}, Numbered("Link PLU", 5, 6))) {
}

TFrmEcrPrgSharp410MixMatchFm::TFrmEcrPrgSharp410MixMatchFm(QWidget* owner)
    : TSharp410RecordFieldsForm(
          owner, "FrmEcrPrgSharp410MixMatchFm", "Mix And Match",
          {{"Table Num", "Table Number", 2}, {"Match Count", "", 2}, {"Adjust Amount", "", 7}}) {}

TFrmEcrPrgSharp410PBLUCode::TFrmEcrPrgSharp410PBLUCode(QWidget* owner)
    : TSharp410ControlFieldsForm(
          owner, "FrmEcrPrgSharp410PBLUCode", "PBLU Code Format",
          {{"Start Code", "", 4}, {"End Code", "", 4}, {"Current Code", "Current Auto Code", 4}}) {}

TFrmEcrPrgSharp410PGM2Code::TFrmEcrPrgSharp410PGM2Code(QWidget* owner)
    : TSharp410ControlFieldsForm(owner, "FrgAelYkuWbxsw953ZNL5Hruw", "PGM 2 Secret Code",
                                 {{"Secret Code", "PGM 2 Secret Code", 4}}) {}

TFrmEcrPrgSharp410ScaleTare::TFrmEcrPrgSharp410ScaleTare(QWidget* owner)
    : TSharp410ControlFieldsForm(owner, "FrmEcrPrgSharp410ScaleTare", "Scale Tare Preset",
                                 Numbered("Tare", 9, 5, "Tare", " Weight")) {}

// Twelve boxes: the two fixed ones, then "Tied PLU 1" to "Tied PLU 10", captioned by their field
// names.
TFrmEcrPrgSharp410SetPLU::TFrmEcrPrgSharp410SetPLU(QWidget* owner)
    : TSharp410RecordFieldsForm(owner, "FrmEcrPrgSharp410SetPLU", "Set PLU",
                                Join({{"Number", "", 6}, {"PLU Code", "", 6}}, Numbered("Tied PLU", 10, 6))) {
}

TFrmEcrPrgSharp410SlipText::TFrmEcrPrgSharp410SlipText(QWidget* owner)
    : TSharp410ControlFieldsForm(owner, "FrmEcrPrgSharp410SlipText", "Slip Logo Text",
                                 Numbered("Logo", 3, 24)) {}

// Form classes are registered under their own names; a form added above needs its line here too.
// The grid and PLU forms go in by the same call.
void RegisterSharp410RecordForms() {
    RegisterMntFormClass<TfrmEcrPrgSharp410PluGrd>("TfrmEcrPrgSharp410PluGrd");
    RegisterMntFormClass<TfrmEcrPrgSharp410Plu>("TfrmEcrPrgSharp410Plu");
    RegisterMntFormClass<TfrmEcrPrgSharp410DeptGrd>("TfrmEcrPrgSharp410DeptGrd");
    RegisterMntFormClass<TfrmEcrPrgSharp410TransactionGrd>("TfrmEcrPrgSharp410TransactionGrd");
    RegisterMntFormClass<TfrmEcrPrgSharp410Cashier>("TfrmEcrPrgSharp410Cashier");
    RegisterMntFormClass<TFrmEcrPrgSharp410CurrentGT>("TFrmEcrPrgSharp410CurrentGT");
    RegisterMntFormClass<TFrmEcrPrgSharp410CurrentZCount>("TFrmEcrPrgSharp410CurrentZCount");
    RegisterMntFormClass<TfrmEcrPrgSharp410Dept>("TfrmEcrPrgSharp410Dept");
    RegisterMntFormClass<TfrmEcrPrgSharp410DirectKey>("TfrmEcrPrgSharp410DirectKey");
    RegisterMntFormClass<TfrmEcrPrgSharp410LinkPLU>("TfrmEcrPrgSharp410LinkPLU");
    RegisterMntFormClass<TFrmEcrPrgSharp410MixMatchFm>("TFrmEcrPrgSharp410MixMatchFm");
    RegisterMntFormClass<TFrmEcrPrgSharp410PBLUCode>("TFrmEcrPrgSharp410PBLUCode");
    RegisterMntFormClass<TFrmEcrPrgSharp410PGM2Code>("TFrgAelYkuWbxsw953ZNL5Hruw");
    RegisterMntFormClass<TFrmEcrPrgSharp410ScaleTare>("TFrmEcrPrgSharp410ScaleTare");
    RegisterMntFormClass<TFrmEcrPrgSharp410SetPLU>("TFrmEcrPrgSharp410SetPLU");
    RegisterMntFormClass<TFrmEcrPrgSharp410SlipText>("TFrmEcrPrgSharp410SlipText");
}

} // namespace ecr
