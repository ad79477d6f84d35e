/*
 * Builds the entry dialogs for the 3300's list tables and carries values between their controls
 * and the current record of tblToUse. Edits and check boxes are tied to a field by name, while the
 * drop-down lists are plain controls: FormActivate sets them from the record, and they are written
 * back either before the base's OK handler runs or from a BeforePost hook. Two forms install that
 * hook when activated and take it off in FormClose. In the lists that stand for Logical fields,
 * the first item means false and the second true. The handlers here accept a null or closed table
 * and then skip the table work.
 */
#include "models/sharp3300/forms/Sharp3300ListsForms.h"

#include "core/forms/FormControls.h"
#include "models/sharp3300/Sharp3300Keys.h"
#include "models/sharp3300/Sharp3300Lists.h"
#include "models/sharp3300/forms/Sharp3300FormTools.h"
#include "platform/base/Messages.h"
#include "platform/db/Table.h"

#include <QLabel>
#include <QPointer>

#include <cstdio>

namespace ecr {

namespace {

// A control is 22 high, which leaves a gap of 6 between rows.
constexpr int kRowHeight = 28;
constexpr int kLabelWidth = 130;
constexpr int kEditWidth = 90;
// Shared by AddEdit and AddList, so that all the forms line up alike. The label and edit widths
// are also passed explicitly in each call, because many forms need their own.
constexpr TFormMetrics kMetrics{.labelWidth = kLabelWidth,
                                .labelDrop = 0,
                                .labelHeight = 22,
                                .controlHeight = 22,
                                .editWidth = kEditWidth,
                                .listWidth = 140,
                                .buddies = true};

// Gives "07" for 7, the form used in numbered field names such as "PLU 07" and in captions.
std::string TwoDigits(int n) {
    char s[8];
    std::snprintf(s, sizeof s, "%02d", n);
    return s;
}

// A data-aware edit "edt<name>" with its label "lbl<name>" to the left.
ui::TDBEdit* AddEdit(QWidget* parent, const std::string& name, const std::string& caption, const char* field,
                     int maxLength, int x, int y, int labelWidth = kLabelWidth, int editWidth = kEditWidth) {
    const TLabelled<ui::TDBEdit> made =
        LabelledEdit(parent, kMetrics, "edt" + name, caption, field, maxLength, x, y, editWidth, labelWidth);
    made.label->setObjectName(QString::fromStdString("lbl" + name));
    // The labelled pair converts to the edit alone, so a caller that wants the label later has to
    // find it by its object name.
    return made;
}

QComboBox* AddList(QWidget* parent, const std::string& name, const std::string& caption,
                   const std::vector<std::string>& items, int x, int y, int labelWidth = kLabelWidth) {
    const TLabelled<QComboBox> made =
        LabelledList(parent, kMetrics, name, caption, items, x, y, 0, labelWidth);
    // The name comes in with its own prefix here, unlike in AddEdit, so the label of "cbxColor" is
    // called "lblcbxColor".
    made.label->setObjectName(QString::fromStdString("lbl" + name));
    return made;
}

// Index 0 for a false (or empty) Logical field, 1 for true.
int FlagIndex(TTable* table, const char* field) {
    // A null or closed table, a missing field and an empty value all lead to index 0, so a list
    // shows its first item when there is nothing to read.
    if (!table || !table->Active())
        return 0;
    TField* f = table->FindField(field);
    return f && !f->IsNull() && f->AsBoolean() ? 1 : 0;
}

// Puts the caller's table into edit mode when it is being browsed.
void EditWhenBrowsing(TTable* table) {
    // A table already in edit or insert state is left as it is, and an empty one is not touched
    // because it has no record to edit.
    if (table && table->Active() && table->State() == dsBrowse && !table->IsEmpty())
        table->Edit();
}

} // namespace

// ---- condiment tables ------------------------------------------------------

TFrmEcrPrgSharp3300CondTbl::TFrmEcrPrgSharp3300CondTbl(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    // The PLU edits run down in columns of 15. PLU 17 has column 1 and row 1, so it stands at x =
    // 12 + 170 = 182 and y = 50 + 28 = 78.
    setObjectName("FrmEcrPrgSharp3300CondTbl");
    setWindowTitle("Condiment Table");
    edtCondTblNum = AddEdit(this, "CondTblNum", "Condiment Table Number", "Cond Tbl Num", 2, 12, 12, 160);
    edtNextTblNum = AddEdit(this, "NextTblNum", "Next Table Number", "Next Tbl Num", 2, 300, 12, 140);
    const int top = 12 + kRowHeight + 10;
    for (int n = 1; n <= tEcrPrgSharp3300CondTbl::kPluCount; ++n) {
        const int column = (n - 1) / 15;
        const int row = (n - 1) % 15;
        const std::string nn = TwoDigits(n);
        edtPLU.push_back(AddEdit(this, "PLU" + nn, "PLU # " + nn, ("PLU " + nn).c_str(), 6, 12 + column * 170,
                                 top + row * kRowHeight, 70, 80));
    }
    // "Repeat" follows the last column's six PLUs.
    edtRepeat = AddEdit(this, "Repeat", "Repeat", "Repeat", 1, 12 + 3 * 170, top + 6 * kRowHeight, 70, 80);
    resize(12 + 4 * 170 + 20, top + 15 * kRowHeight + 70);
}

void TFrmEcrPrgSharp3300CondTbl::btnOKClick(QObject* sender) {
    // The base's OK handling comes first, and the gaps are closed afterwards in what it leaves in
    // the table. The table is therefore tested after this call, not before it.
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
    if (!tblToUse || !tblToUse->Active() || tblToUse->IsEmpty())
        return;
    // The user is told only when the call reports a change, since the numbers may then differ from
    // those typed.
    if (CloseCondimentGaps(*tblToUse))
        ShowMessage(kCondimentGapMessage);
}

// ---- employees -------------------------------------------------------------

TFrmEcrPrgSharp3300Employee::TFrmEcrPrgSharp3300Employee(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    // Two columns share one running y: a left and a right edit are placed at the same height
    // before y moves down a row.
    setObjectName("FrmEcrPrgSharp3300Employee");
    setWindowTitle("Employee");
    const int c1 = 10, c2 = 250;
    int y = 10;
    edtEmployeeCode = AddEdit(this, "EmployeeCode", "Employee Code", "Employee Code", 10, c1, y, 110);
    edtSecretCode = AddEdit(this, "SecretCode", "Secret Code", "Secret Code", 4, c2, y, 110);
    // Hides the digits on the screen only; the edit still works on the real field value.
    edtSecretCode->setEchoMode(QLineEdit::Password);
    y += kRowHeight;
    edtName = AddEdit(this, "Name", "Name", "Name", 12, c1, y, 110);
    edtServerCode = AddEdit(this, "ServerCode", "Server Code", "Server Code", 4, c2, y, 110);
    y += kRowHeight;
    edtManagerCode = AddEdit(this, "ManagerCode", "Manager Code", "Manager Code", 2, c1, y, 110);
    edtSTDHours = AddEdit(this, "STDHours", "STD. Hours", "STD Hours", 3, c2, y, 110);
    y += kRowHeight;
    edtEmpSalLimit = AddEdit(this, "EmpSalLimit", "Emp. Salary Limit", "Empl Sal Limit", 2, c1, y, 110);
    y += kRowHeight;
    static const char* const fields[] = {"Location 1", "Location 2", "Location 3", "Location 4",
                                         "Location 5", "Location 6", "Location 7"};
    // Fills left, then right, then the next row. Location 5 (k = 4) goes to the left column of the
    // third row, at y + 56; Location 7 stands alone in the fourth, which is why the form is sized
    // for four rows.
    for (int k = 0; k < 7; ++k)
        edtLocation[static_cast<size_t>(k)] =
            AddEdit(this, "Location" + std::to_string(k + 1), "Location#" + std::to_string(k + 1), fields[k],
                    2, k % 2 ? c2 : c1, y + (k / 2) * kRowHeight, 110);
    resize(500, y + 4 * kRowHeight + 70);
}

// ---- GLU ranges ------------------------------------------------------------

TFrmEcrPrgSharp3300Glu::TFrmEcrPrgSharp3300Glu(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("FrmEcrPrgSharp3300Glu");
    setWindowTitle("GLU");
    gbxGlu = new QGroupBox("GLU/PBLU", this);
    gbxGlu->setObjectName("gbxGlu");
    // Two rows of 28 and 20 for the title make a height of 76. The next box starts at 16 + 76 =
    // 92, which is 8 below this one.
    gbxGlu->setGeometry(8, 8, 260, 20 + 2 * kRowHeight);
    gbxDriveThru = new QGroupBox("Drive Thru", this);
    gbxDriveThru->setObjectName("gbxDriveThru");
    gbxDriveThru->setGeometry(8, 16 + 20 + 2 * kRowHeight, 260, 20 + 3 * kRowHeight);
    // The group box is the parent, so these positions count from its corner, and the 20 keeps the
    // first row clear of the title.
    edtGluStartCode = AddEdit(gbxGlu, "GluStartCode", "Start Code", "GLU Start Code", 8, 8, 20, 100);
    edtGluEndCode = AddEdit(gbxGlu, "GluEndCode", "End Code", "GLU End Code", 8, 8, 20 + kRowHeight, 100);
    edtDriveThruStartCode =
        AddEdit(gbxDriveThru, "DriveThruStartCode", "Start Code", "Drive Thru Start Code", 8, 8, 20, 100);
    edtDriveThruEndCode = AddEdit(gbxDriveThru, "DriveThruEndCode", "End Code", "Drive Thru End Code", 8, 8,
                                  20 + kRowHeight, 100);
    // The register's four digits of the drive-thru code read as a time.
    edtTime = AddEdit(gbxDriveThru, "Time", "Time", "Drive Thru Code", 4, 8, 20 + 2 * kRowHeight, 100);
    resize(290, 16 + 20 + 2 * kRowHeight + 20 + 3 * kRowHeight + 80);
}

// ---- key size --------------------------------------------------------------

TfrmEcrPrgSharp3300KeySize::TfrmEcrPrgSharp3300KeySize(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("frmEcrPrgSharp3300KeySize");
    setWindowTitle("Key Size Table");
    // The order of the items carries the stored value: "3 x 8" is false and "4 x 8" is true.
    // Swapping them would change the meaning of existing records.
    cbxKeySize = AddList(this, "cbxKeySize", "Key Size", {"3 x 8", "4 x 8"}, 12, 12, 100);
    edtWindowSize = AddEdit(this, "WindowSize", "Window Size", "Window Size", 0, 12, 12 + kRowHeight, 100);
    resize(300, 12 + 2 * kRowHeight + 70);
}

void TfrmEcrPrgSharp3300KeySize::FormActivate() {
    TFrmEcrPrgMntCtrl::FormActivate();
    // The list is not tied to the field, so it has to be set by hand at each activation.
    cbxKeySize->setCurrentIndex(FlagIndex(tblToUse, "Key Size"));
}

void TfrmEcrPrgSharp3300KeySize::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        // The field is to be changed, so a table that is only being browsed goes into edit mode
        // first.
        EditWhenBrowsing(tblToUse);
        tblToUse->FieldByName("Key Size").SetAsBoolean(cbxKeySize->currentIndex() != 0);
    }
    // The base handler comes last, so that the chosen size is already in the record when it runs.
    TFrmEcrPrgMntCtrl::btnOKClick(sender);
}

// ---- combo meals -----------------------------------------------------------

TFrmEcrPrgSharp3300Combo::TFrmEcrPrgSharp3300Combo(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    // Above the PLU and price rows, the key box on the left and three lists on the right share one
    // stretch of the form. The box is 76 high and the lists take 84, so y moves on by three rows
    // and a gap of 10.
    setObjectName("FrmEcrPrgSharp3300Combo");
    setWindowTitle("Combo Meal");
    const int c1 = 10, c2 = 330;
    int y = 10;
    edtText = AddEdit(this, "Text", "Combo Title", "Text", 16, c1, y, 120, 150);
    edtCondTblNum = AddEdit(this, "CondTblNum", "Condiment Tbl Num", "Cond. Tbl Num", 2, c2, y, 130, 60);
    y += kRowHeight;
    edtKpNo1 = AddEdit(this, "KpNo1", "Output KP No1", "Kp. No 1", 1, c1, y, 120, 60);
    edtKpNo2 = AddEdit(this, "KpNo2", "Output KP No2", "Kp. No 2", 1, c2, y, 130, 60);
    y += kRowHeight;
    edtIrcCntrlChar = AddEdit(this, "IrcCntrlChar", "CVM CTRL Char", "IRC Cntrl Char", 3, c1, y, 120, 60);
    edtPriorityGroup = AddEdit(this, "PriorityGroup", "Priority Group", "Priority Group", 6, c2, y, 130, 60);
    y += kRowHeight;
    auto* key = new QGroupBox("Key", this);
    key->setObjectName("gbxKey");
    key->setGeometry(c1, y, 300, 20 + 2 * kRowHeight);
    edtKeyText = AddEdit(key, "KeyText", "Text", "Key Text", 16, 8, 20, 60, 150);
    cbxColor = AddList(key, "cbxColor", "Color", {}, 8, 20 + kRowHeight, 60);
    // The list is created empty and gets its colours here. The position of a colour is the number
    // kept in "Key Attribute", so their order matters.
    AddSharp3300KeyColours(*cbxColor);
    shpColor = new QFrame(key);
    shpColor->setObjectName("shpColor");
    shpColor->setGeometry(220, 20 + kRowHeight, 60, 22);
    shpColor->setAutoFillBackground(true);
    cbxCondEntry =
        AddList(this, "cbxCondEntry", "Condiment Entry", {"Non-Compulsory", "Compulsory"}, c2, y, 130);
    cbxModified = AddList(this, "cbxModified", "Modified Output", {"No", "Yes"}, c2, y + kRowHeight, 130);
    cbxChitReceipt =
        AddList(this, "cbxChitReceipt", "Chit Receipt", {"No", "Yes"}, c2, y + 2 * kRowHeight, 130);
    y += 3 * kRowHeight + 10;
    // Each PLU shares its row with the price of the same number, and both vectors are filled in
    // step: index 0 of each belongs to entry 1.
    for (int n = 1; n <= tEcrPrgSharp3300ComboMealTbl::kPluCount; ++n) {
        const std::string nn = TwoDigits(n);
        edtPLU.push_back(AddEdit(this, "PLU" + nn, "PLU#" + nn, ("PLU " + nn).c_str(), 6, c1, y, 70, 90));
        edtPrice.push_back(AddEdit(this, "Price" + nn, "Price#" + std::to_string(n), ("Price " + nn).c_str(),
                                   7, c2, y, 70, 90));
        y += kRowHeight;
    }
    resize(640, y + 70);
    // Connected last, because ShowColor paints shpColor. Filling the empty list above already
    // changes its index, at a moment when the swatch does not yet exist.
    connect(cbxColor, &QComboBox::currentIndexChanged, this, [this] { ShowColor(); });
}

void TFrmEcrPrgSharp3300Combo::ShowColor() {
    // A combo box without a selection reports -1, which is raised to 0 so that the first colour is
    // painted.
    PaintSharp3300KeySwatch(*shpColor, std::max(0, cbxColor->currentIndex()));
}

void TFrmEcrPrgSharp3300Combo::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    if (!tblToUse || !tblToUse->Active())
        return;
    // Choosing from an unbound list does not start an edit by itself. With the record in edit mode
    // from the beginning, a change made only in the lists can be posted too.
    EditWhenBrowsing(tblToUse);
    // The form may go before the table: a gone form writes nothing.
    tblToUse->BeforePost = [self = QPointer<TFrmEcrPrgSharp3300Combo>(this)](TDataSet& ds) {
        if (self)
            self->TableBeforePost(ds);
    };
    TField* attr = tblToUse->FindField("Key Attribute");
    // A missing field and an empty value count as colour 0. So does a number outside 0 to 15: 20
    // is shown as 0, and a post then stores 0.
    const int colour = attr && !attr->IsNull() ? attr->AsInteger() : 0;
    cbxColor->setCurrentIndex(colour >= 0 && colour < 16 ? colour : 0);
    // Called directly because the list sends no change signal when the new index equals the old
    // one, and the swatch would then keep its earlier look.
    ShowColor();
    cbxCondEntry->setCurrentIndex(FlagIndex(tblToUse, "Cond. Entry To Menu Item"));
    cbxModified->setCurrentIndex(FlagIndex(tblToUse, "Modified"));
    cbxChitReceipt->setCurrentIndex(FlagIndex(tblToUse, "Chit Receipt"));
}

// Runs through the hook set in FormActivate, just before the table stores the record, and copies
// the four lists into it. Which button or step led to the post makes no difference.
void TFrmEcrPrgSharp3300Combo::TableBeforePost(TDataSet& ds) {
    ds.FieldByName("Key Attribute").SetAsInteger(std::max(0, cbxColor->currentIndex()));
    ds.FieldByName("Cond. Entry To Menu Item").SetAsBoolean(cbxCondEntry->currentIndex() != 0);
    ds.FieldByName("Modified").SetAsBoolean(cbxModified->currentIndex() != 0);
    ds.FieldByName("Chit Receipt").SetAsBoolean(cbxChitReceipt->currentIndex() != 0);
}

void TFrmEcrPrgSharp3300Combo::FormClose(TCloseAction& action) {
    // The hook is removed before the base closes the form; from then on a post no longer takes
    // values from these lists.
    if (tblToUse)
        tblToUse->BeforePost = nullptr;
    TFrmEcrPrgMntCtrlDtl::FormClose(action);
}

// ---- direct keys -----------------------------------------------------------

TFrmEcrPrgSharp3300DirectKey::TFrmEcrPrgSharp3300DirectKey(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("FrmEcrPrgSharp3300DirectKey");
    setWindowTitle("Direct Key");
    edtKeyNum = AddEdit(this, "KeyNum", "Key Position", "Key Num", 0, 10, 10, 100);
    // The position and the screen tell the user which key is being edited, so both are for display
    // only.
    edtKeyNum->SetOwnReadOnly(true);
    edtScreen = AddEdit(this, "Screen", "Screen", "Screen", 0, 230, 10, 60, 120);
    edtScreen->SetOwnReadOnly(true);
    // The order follows the stored key type, 0 for "UNUSED" to 3 for "COMBO PLU"; the index is
    // written to the field as it stands.
    cbxKeyType = AddList(this, "cbxKeyType", "Key Type", {"UNUSED", "DEPT", "PLU", "COMBO PLU"}, 10,
                         10 + kRowHeight, 100);
    const int top = 10 + 2 * kRowHeight + 8;
    // Both panels start at the same place, and ShowPanels shows at most one of them. The
    // department code and level 1 are the same field, "Level1", whose meaning depends on the key
    // type.
    pnlDept = new QFrame(this);
    pnlDept->setObjectName("pnlDept");
    pnlDept->setGeometry(10, top, 400, kRowHeight + 8);
    edtDeptCode = AddEdit(pnlDept, "DeptCode", "Dept. Code", "Level1", 2, 0, 4, 100);
    pnlLevels = new QFrame(this);
    pnlLevels->setObjectName("pnlLevels");
    pnlLevels->setGeometry(10, top, 440, 5 * kRowHeight + 8);
    static const char* const fields[] = {"Level1", "Level2", "Level3", "Level4", "Level5",
                                         "Level6", "Level7", "Level8", "Level9", "Level10"};
    // Two columns of five: level 7 goes to x = 220 and y = 4 + 28 = 32 inside the panel.
    for (int n = 1; n <= 10; ++n)
        edtLevel[static_cast<size_t>(n - 1)] =
            AddEdit(pnlLevels, "Level" + std::to_string(n), "Level " + std::to_string(n), fields[n - 1], 6,
                    (n - 1) / 5 * 220, 4 + (n - 1) % 5 * kRowHeight, 70);
    resize(470, top + 5 * kRowHeight + 80);
    // Connected once both panels exist, since ShowPanels uses them.
    connect(cbxKeyType, &QComboBox::currentIndexChanged, this, [this] { ShowPanels(); });
}

// An unused key shows neither panel, and the two PLU types share the panel with the levels.
void TFrmEcrPrgSharp3300DirectKey::ShowPanels() {
    const int type = cbxKeyType->currentIndex();
    pnlDept->setVisible(type == tEcrPrgSharp3300DirectKey::Dept);
    pnlLevels->setVisible(type == tEcrPrgSharp3300DirectKey::Plu ||
                          type == tEcrPrgSharp3300DirectKey::ComboPlu);
}

void TFrmEcrPrgSharp3300DirectKey::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    // Undoes the lock that an unused key may have left from an earlier activation, even when the
    // table is closed and the rest is skipped.
    cbxKeyType->setEnabled(true);
    cbxKeyType->setToolTip({});
    if (!tblToUse || !tblToUse->Active())
        return;
    EditWhenBrowsing(tblToUse);
    tblToUse->BeforePost = [self = QPointer<TFrmEcrPrgSharp3300DirectKey>(this)](TDataSet& ds) {
        if (self)
            self->TableBeforePost(ds);
    };
    TField* type = tblToUse->FindField("Key Type");
    // An empty type or one outside 0 to 3 is treated as unused, which also locks the list below.
    const int value = type && !type->IsNull() ? type->AsInteger() : 0;
    cbxKeyType->setCurrentIndex(value >= 0 && value <= 3 ? value : 0);
    // Needed even after setting the index: when it does not change, no signal comes and the panels
    // would stay as they were.
    ShowPanels();
    // The lock depends on the type found at activation. A key that was in use can still be set to
    // "UNUSED" while the form is open.
    if (cbxKeyType->currentIndex() == tEcrPrgSharp3300DirectKey::Unused) {
        cbxKeyType->setEnabled(false);
        cbxKeyType->setToolTip("You can not edit this key.");
    }
}

void TFrmEcrPrgSharp3300DirectKey::TableBeforePost(TDataSet& ds) {
    // Without a selection the index is -1, and 0, the unused type, is stored instead.
    ds.FieldByName("Key Type").SetAsInteger(std::max(0, cbxKeyType->currentIndex()));
}

void TFrmEcrPrgSharp3300DirectKey::FormClose(TCloseAction& action) {
    // The base closes the form while the hook is still in place, so a post made during that call
    // still receives the key type. Only then is the hook taken off the table, which may live on
    // after the form.
    TFrmEcrPrgMntCtrlDtl::FormClose(action);
    if (tblToUse)
        tblToUse->BeforePost = nullptr;
}

// ---- PLU menus -------------------------------------------------------------

TFrmEcrPrgSharp3300PluMenuFm::TFrmEcrPrgSharp3300PluMenuFm(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("FrmEcrPrgSharp3300PluMenuFm");
    setWindowTitle("PLU Menu");
    edtNumber = AddEdit(this, "Number", "Menu Number", "Number", 2, 10, 10, 100, 60);
    edtText = AddEdit(this, "Text", "Menu Title", "Text", 16, 200, 10, 80, 150);
    const int top = 10 + kRowHeight + 10;
    for (int i = 1; i <= tEcrPrgSharp3300PLUMenu::kEntries; ++i) {
        // Ten entries to a column: entry 14 has column 1 and row 3, so it stands at x = 240 and y
        // = 48 + 84 = 132.
        const int column = (i - 1) / 10;
        const int row = (i - 1) % 10;
        const int x = 10 + column * 230;
        const int y = top + row * kRowHeight;
        const std::string field = "PLU " + std::to_string(i);
        edtPLU[static_cast<size_t>(i - 1)] =
            AddEdit(this, "PLU" + std::to_string(i), "# " + TwoDigits(i), field.c_str(), 6, x, y, 40, 80);
        auto* list = new QComboBox(this);
        list->setObjectName(QString::fromStdString("cbxMenu" + std::to_string(i)));
        // The trailing space in three of the lists is only part of the caption; the code here goes
        // by the index, 0 for a PLU and 1 for a menu.
        list->addItem(i == 3 || i == 4 || i == 6 ? "PLU " : "PLU");
        list->addItem("Menu");
        list->setGeometry(x + 125, y, 80, 22);
        cbxMenu[static_cast<size_t>(i - 1)] = list;
    }
    // This signal comes only from a choice by the user. Setting the lists in FormActivate
    // therefore neither alters numbers nor brings up the message.
    for (QComboBox* list : cbxMenu)
        connect(list, &QComboBox::activated, this, [this] { onChange(); });
    resize(10 + 3 * 230 + 10, top + 10 * kRowHeight + 70);
}

void TFrmEcrPrgSharp3300PluMenuFm::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    for (int i = 1; i <= tEcrPrgSharp3300PLUMenu::kEntries; ++i) {
        const std::string field = "Is Menu " + std::to_string(i);
        cbxMenu[static_cast<size_t>(i - 1)]->setCurrentIndex(FlagIndex(tblToUse, field.c_str()));
    }
}

// Goes through all entries, whichever list was used, and sets the edit length to fit: six digits
// for a PLU, two for a menu number. The lengths are set even without an open table; only the check
// of the stored number needs one.
void TFrmEcrPrgSharp3300PluMenuFm::onChange() {
    for (int i = 1; i <= tEcrPrgSharp3300PLUMenu::kEntries; ++i) {
        ui::TDBEdit* edit = edtPLU[static_cast<size_t>(i - 1)];
        if (cbxMenu[static_cast<size_t>(i - 1)]->currentIndex() != 1) {
            edit->SetOwnMaxLength(6);
            continue;
        }
        edit->SetOwnMaxLength(2);
        if (!tblToUse || !tblToUse->Active())
            continue;
        TField& plu = tblToUse->FieldByName("PLU " + std::to_string(i));
        // An empty entry counts as 0 and so passes the check below.
        const int64_t value = plu.IsNull() ? 0 : plu.AsLargeInt();
        // A menu number has at most two digits: 45 stays, while 1234 is replaced by what
        // MenuEntryNumber makes of it. The loop ends at the first such entry, so one choice brings
        // up one message at most.
        if (value > 99) {
            EditWhenBrowsing(tblToUse);
            plu.SetAsLargeInt(MenuEntryNumber(static_cast<int>(value), true));
            ShowMessage(kMenuNumberMessage);
            return;
        }
    }
}

void TFrmEcrPrgSharp3300PluMenuFm::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        // The menu flags are written for every entry, changed or not, and before the base's OK
        // handler, so that they are in the record when it runs.
        EditWhenBrowsing(tblToUse);
        for (int i = 1; i <= tEcrPrgSharp3300PLUMenu::kEntries; ++i)
            tblToUse->FieldByName("Is Menu " + std::to_string(i))
                .SetAsBoolean(cbxMenu[static_cast<size_t>(i - 1)]->currentIndex() != 0);
    }
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

// ---- presets ---------------------------------------------------------------

namespace {

// Holds pointers to literals only, so the table can be constexpr and the names stay valid for the
// whole run.
struct TPresetCheck {
    const char* name;
    const char* caption;
    const char* field;
};
// The position of a row decides its group box and its height there. An entry put in the middle
// shifts the later ones, and the limits 14 and 20 in the form's constructor must then move too.
constexpr TPresetCheck kPresetChecks[] = {
    {"DBCheckBox1", "Server Report In OP X Z", "OP XZ Report"},
    {"DBCheckBox2", "PO Entry In REG Mode", "PO Operation In REG"},
    {"DBCheckBox3", "Refund/Return Key In REG Mode", "Refund Return In REG"},
    {"DBCheckBox4", "First Last Item Void", "First Last Item Void"},
    {"DBCheckBox5", "Direct Void In REG Mode", "Direct Void In REG"},
    {"DBCheckBox6", "Indirect Void In REG Mode", "Indirect Void In REG"},
    {"DBCheckBox7", "Subtotal Void In REG Mode", "Subtotal Void In REG"},
    {"DBCheckBox8", "Void Mode In REG Mode", "Void Mode In REG"},
    {"DBCheckBox9", "(-) Entry In REG Mode", "Disc Entry In REG"},
    {"DBCheckBox10", "No Sale In REG Mode", "No Sale In REG"},
    {"DBCheckBox11", "Pay When Subtotal = 0", "Final In REG Zero Subttl"},
    {"DBCheckBox12", "Tip Paid In REG Mode", "Tip Paid In REG"},
    {"DBCheckBox13", "TR In/Out In REG Mode", "Trans In Out In REG"},
    {"DBCheckBox14", "Indirect Void In GLU", "Indirect Void At GLU"},
    {"chkServer", "Server", "Zero Skip Server"},
    {"chkTransRpt", "Transaction", "Zero Skip Trans"},
    {"chkDept", "Department", "Zero Skip Dept"},
    {"chkPLU", "PLU", "Zero Skip PLU"},
    {"chkHourly", "Hourly", "Zero Skip Hourly"},
    {"chkDailyNet", "Daily Net", "Zero Skip Daily"},
    {"chkPrintNumPrchs", "Print Number Of Purchase", "Print Num Of Purchases"},
    {"chkTimePrint", "Time Print", "Time Print"},
    {"PrintonRollPrinter", "Item On Bill", "Print GLU On Roll"},
    {"SharePrintDeptRpt", "Share %", "Share Print Int Dept"},
};

// item0 is shown for false and item1 for true, whatever the words say: for "Auto Hourly Report"
// true means "Disable". The page picks the notebook page, and the constructor works out the list's
// place from tab.
struct TPresetCombo {
    const char* name;
    const char* caption;
    const char* field;
    const char* item0;
    const char* item1;
    int page, tab;
};
// In the order OK writes them back.
constexpr TPresetCombo kPresetCombos[] = {
    {"cbxPLUMethod", "Method", "PLU Level Shift Type", "Auto", "Manual", 1, 0},
    {"cbxPLUIn", "In Mode", "PLU Level Shift Mode", "Mgr & Reg", "Mgr", 1, 1},
    {"cbxPriceMethod", "Method", "PLU Price Shift Type", "Auto", "Manual", 1, 10},
    {"cbxPriceIN", "In Mode", "PLU Price Shift Mode", "Mgr & Reg", "Mgr", 1, 11},
    {"cbxReturnToLev1", "Return To Level 1", "Level Returns To One", "By One Item", "By One Receipt", 1, 2},
    {"cbxReturnToPrice1", "Return To Price 1", "Return Timing", "By One Item", "By One Receipt", 1, 3},
    {"cbxPersonNumber", "Person Number", "Person Number Entry", "Inhibit", "Compulsory", 1, 4},
    {"cbxCoverCount", "Cover Count", "Cover Count Entry", "Non compulsory", "Compulsory", 1, 5},
    {"cbxTableNumber", "Table Number", "Table Number Entry", "Inhibit", "Compulsory", 1, 6},
    {"cbxTipEntry", "Tip Entry Method", "Tip Entry Method", "Amount entry", "Fix-rate", 1, 7},
    {"cbxSrvrDrwr", "Server Drawer Assign", "Server Drawer Assignment", "Inhibit", "Compulsory", 1, 12},
    {"cbxShiftKey", "Shift Key Action", "Shift Key Action", "Shift", "Caps Lock", 1, 13},
    {"cbxEmployeeSale", "Employee Sale", "Employee Sales", "Charge Amount", "Detail", 1, 14},
    {"cbxAutoHourly", "Auto Hourly Report", "Auto Hourly Report", "Enable", "Disable", 1, 15},
    {"cbxDriveScreen", "Drive Screen", "Drive Screen", "Auto", "Manual", 1, 16},
    {"cbxCompulsCond", "Compulsory Condiment Cancel", "Compuls Condmt Cancel", "Mgr & Reg", "Mgr", 1, 17},
    {"cbxJournalSelect", "Journal Select", "Journal Select", "Full Print", "Journal Select", 0, 24},
    {"cbxJournalLetter", "Journal Letter", "Journal Letters", "Small letters", "Normal letters", 0, 25},
};

} // namespace

TfrmEcrPrgSharp3300Preset::TfrmEcrPrgSharp3300Preset(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("frmEcrPrgSharp3300Preset");
    setWindowTitle("Preset");
    TabbedNotebook1 = new QTabWidget(this);
    TabbedNotebook1->setObjectName("TabbedNotebook1");
    TabbedNotebook1->setGeometry(4, 4, 640, 470);
    // Created without a parent; adding them to the notebook makes it their owner.
    QWidget* pages[2] = {new QWidget, new QWidget};
    TabbedNotebook1->addTab(pages[0], "Funciton Prohibit/Print Select/Report Skip");
    TabbedNotebook1->addTab(pages[1], "Function Select/Other");
    auto group = [](QWidget* page, const char* name, const char* title, int x, int y, int w, int h) {
        auto* g = new QGroupBox(QString::fromLatin1(title), page);
        g->setObjectName(name);
        g->setGeometry(x, y, w, h);
        return g;
    };
    // Checks 0-13 prohibit functions, 14-19 skip zeros, 20-23 select printing.
    gbxFunctionProhibit =
        group(pages[0], "gbxFunctionProhibit", "Function Prohibit", 4, 4, 300, 20 + 14 * 24);
    gbxZeroSkip = group(pages[0], "gbxZeroSkip", "Zero Skip In Report", 312, 4, 300, 20 + 6 * 24);
    // The box above ends at 4 + 20 + 144 = 168, so this one, at 172, leaves a gap of 4.
    gbxPrintSelect = group(pages[0], "gbxPrintSelect", "Print Select", 312, 28 + 6 * 24, 300, 20 + 4 * 24);
    int i = 0;
    for (const TPresetCheck& c : kPresetChecks) {
        // Check 16, for example, falls in the zero skip box as row 2, at y = 18 + 48 = 66.
        QGroupBox* g = i < 14 ? gbxFunctionProhibit : i < 20 ? gbxZeroSkip : gbxPrintSelect;
        const int row = i < 14 ? i : i < 20 ? i - 14 : i - 20;
        auto* box = new ui::TDBCheckBox(g);
        box->setObjectName(c.name);
        box->setText(QString::fromUtf8(c.caption));
        // Tied to its field here, so the check boxes need no code in FormActivate or btnOKClick,
        // unlike the lists.
        box->SetDataField(c.field);
        box->setGeometry(8, 18 + row * 24, 285, 22);
        checks.push_back(box);
        ++i;
    }
    // The level shift system (tabs 0, 1) and the price shift system (tabs 10, 11)
    // are groups; the other lists stand on the page.
    gbxLevelShift = group(pages[1], "gbxLevelShift", "PLU Level Shift System", 4, 4, 300, 84);
    gbxPriceShift = group(pages[1], "gbxPriceShift", "PLU Price Level Shift System", 316, 4, 300, 84);
    for (const TPresetCombo& c : kPresetCombos) {
        QWidget* parent = pages[c.page];
        int x = 0, y = 0;
        if (c.page == 0) {
            x = 320;
            // Tabs 24 and 25 give y = 292 and 320, just under the print select box, which ends at
            // 288.
            y = 52 + 10 * 24 + (c.tab - 24) * 28;
        } else if (c.tab == 0 || c.tab == 1 || c.tab == 10 || c.tab == 11) {
            parent = c.tab < 10 ? gbxLevelShift : gbxPriceShift;
            x = 8;
            // Tabs 10 and 11 give rows 0 and 1, as tabs 0 and 1 do in the other box.
            y = 20 + (c.tab % 10) * 30;
        } else {
            // Tabs below 10 go to the left column, the others to the right, and the last digit
            // gives the row: tab 13 stands at x = 330 and y = 96 + 32 = 128.
            x = 10 + (c.tab >= 10 ? 320 : 0);
            y = 96 + (c.tab % 10 - 2) * 32;
        }
        // Keeps each list with its field name, so that loading and saving can run over the same
        // pairs. The name points to a literal in the table above and stays valid.
        combos.emplace_back(AddList(parent, c.name, c.caption, {c.item0, c.item1}, x, y, 150), c.field);
    }
    // The lists end with tabs 7 and 17 at y = 256, so this row, at 288, is the next free one in
    // both columns.
    edtTillTimer = AddEdit(pages[1], "TillTimer", "Till Timer", "Till Timer", 4, 10, 96 + 6 * 32, 150, 60);
    edtTillTimer->setObjectName("edtTillTimer");
    ScreenSave =
        AddEdit(pages[1], "ScreenSave", "Screen Save Code", "Save Secret Code", 4, 10, 96 + 7 * 32, 150, 60);
    // Drops the "edt" prefix AddEdit puts on the name; the label stays "lblScreenSave".
    ScreenSave->setObjectName("ScreenSave");
    DBEdit1 = AddEdit(pages[1], "DBEdit1", "Hourly Report Start Time", "Hourly Report Start Time", 2, 330,
                      96 + 6 * 32, 150, 60);
    DBEdit1->setObjectName("DBEdit1");
    resize(650, 550);
}

void TfrmEcrPrgSharp3300Preset::FormActivate() {
    TFrmEcrPrgMntCtrl::FormActivate();
    // The form opens on its first page each time, whichever page was left open before.
    TabbedNotebook1->setCurrentIndex(0);
    for (const auto& [list, field] : combos)
        list->setCurrentIndex(FlagIndex(tblToUse, field));
}

void TfrmEcrPrgSharp3300Preset::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        // An empty table gets a new record here, which EditWhenBrowsing would not do, so that
        // presets can be entered before a first record exists. A table already in edit or insert
        // state keeps its pending record.
        if (tblToUse->State() == dsBrowse) {
            if (tblToUse->IsEmpty())
                tblToUse->Append();
            else
                tblToUse->Edit();
        }
        // All the lists are written, including those the user did not touch, so a field that was
        // empty becomes false when its list still shows the first item.
        for (const auto& [list, field] : combos)
            tblToUse->FieldByName(field).SetAsBoolean(list->currentIndex() != 0);
    }
    TFrmEcrPrgMntCtrl::btnOKClick(sender);
}

} // namespace ecr
