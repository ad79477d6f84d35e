/*
 * Builds eight data-entry forms from rows of control definitions and carries drop-down choices
 * between the widgets and the current row. A constructor makes a body widget and hands its
 * definitions to BuildSharp770Controls, which ties edits and check boxes to their fields by name.
 * Drop-down lists have no such tie: they are gathered in a TSharp770Lists, which a form loads when
 * it is shown or activated and saves before the inherited OK handler runs. The direct key form
 * loads and saves its one list, the key type, by itself, and that choice also decides which panel
 * is visible.
 */
#include "models/sharp770/forms/Sharp770DetailForms.h"

#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include <cctype>

namespace ecr {

namespace {

using D = TSharp770ControlDef;

// The top of the forms' own controls, under the button panel.
constexpr int kBodyTop = 48;

// Keeps letters and digits and drops the rest, so that a field name can serve as part of an object
// name: "Cond. Tbl Num" gives "CondTblNum", and EditOf makes "edtCondTblNum" of it. The cast to
// unsigned char is needed because isalnum is undefined for negative values other than EOF.
std::string Compact(const std::string& field) {
    std::string name;
    for (char c : field)
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
}

// The object name comes from the field and not from the caption, so a caption can be reworded
// without changing the name that findChild or a style sheet would look for.
D EditOf(const std::string& field, const std::string& caption, int maxLength = 0) {
    return {D::Edit, "edt" + Compact(field), caption, field, maxLength};
}
D TextOf(const std::string& field, const std::string& caption) {
    return {D::ReadOnly, "edt" + Compact(field), caption, field};
}
D CheckOf(const std::string& field, const std::string& caption) {
    return {D::Check, "chk" + Compact(field), caption, field};
}
// The order of the items is part of the data format, since the item index is what gets stored:
// inserting or moving an item changes the meaning of rows already saved. The name is passed in
// full because some forms look their lists up by it.
D ListOf(const char* name, const std::string& caption, const std::string& field,
         std::vector<std::string> items) {
    return {D::List, name, caption, field, 0, std::move(items)};
}

// A page under the button panel of `form`.
QWidget* Body(QWidget* form, int width, int height) {
    auto* body = new QWidget(form);
    body->setObjectName("pnlBody");
    body->setGeometry(0, kBodyTop, width, height);
    // The form is made to fit the body: the strip above it, the body itself and a margin of 10. A
    // body of 760 by 300 gives a form of 760 by 358.
    form->resize(width, kBodyTop + height + 10);
    return body;
}

// The result is used as a field name as well as a caption, so stem and padding must match the
// table exactly: "PLU " with 3 and two digits gives "PLU 03", while "GLU" with 3 gives "GLU3".
std::string Numbered(const std::string& stem, int k, bool twoDigits = false) {
    return stem + (twoDigits && k < 10 ? "0" : "") + std::to_string(k);
}

} // namespace

// A logical field is turned into 0 or 1 first, so both kinds share one range check. A number with
// no matching item, such as 2 in a list of two, clears the selection instead of showing a wrong
// item. The caller must make sure that the data set is active.
void TSharp770Lists::Load(TDataSet& row) const {
    for (const auto& [box, field] : lists_) {
        const TField& f = row.FieldByName(field);
        const int value = f.DataType() == ftBoolean ? (f.AsBoolean() ? 1 : 0) : f.AsInteger();
        box->setCurrentIndex(value >= 0 && value < box->count() ? value : -1);
    }
}

void TSharp770Lists::Save(TDataSet& row) const {
    for (const auto& [box, field] : lists_) {
        TField& f = row.FieldByName(field);
        if (f.DataType() != ftBoolean && box->currentIndex() < 0)
            continue; // nothing chosen: the number stays
        // Edit is called just before a value is written and just from browse state, so a row
        // already being edited or inserted stays as it is. If each list was skipped above, the row
        // is not put into edit state here at all.
        if (row.State() == dsBrowse)
            row.Edit();
        if (f.DataType() == ftBoolean)
            f.SetAsBoolean(box->currentIndex() != 0);
        else
            f.SetAsInteger(box->currentIndex());
    }
}

// Controls run down each column before starting the next, and each column takes two grid columns,
// one for the label and one for the control. The number of rows is rounded up: 26 definitions in 3
// columns give 9 rows, so index 10 lands in row 1, grid column 2. The parameter columns must be at
// least 1. With no definitions the row count is 0, but the loop that divides by it does not run.
void BuildSharp770Controls(QWidget* page, const std::vector<TSharp770ControlDef>& defs, int columns,
                           TSharp770Lists& lists) {
    // A grid already on the page is reused, so callers can fetch it from the page after this call
    // and add further widgets to it.
    auto* grid = qobject_cast<QGridLayout*>(page->layout());
    if (!grid)
        grid = new QGridLayout(page);
    const int rows = static_cast<int>((defs.size() + static_cast<std::size_t>(columns) - 1) /
                                      static_cast<std::size_t>(columns));
    for (std::size_t i = 0; i < defs.size(); ++i) {
        const D& d = defs[i];
        const int row = static_cast<int>(i) % rows, col = 2 * (static_cast<int>(i) / rows);
        QWidget* control = nullptr;
        if (d.kind == D::Check) {
            auto* check = new ui::TDBCheckBox(page);
            check->setText(ToQ(d.caption));
            check->SetDataField(d.field);
            control = check;
            // A check box carries its own caption, so it spans both the label and the control
            // column.
            grid->addWidget(check, row, col, 1, 2);
        } else {
            auto* label = new QLabel(ToQ(d.caption), page);
            grid->addWidget(label, row, col);
            if (d.kind == D::List) {
                auto* box = new QComboBox(page);
                for (const auto& item : d.items)
                    box->addItem(ToQ(item));
                // This is the one kind of control that is not bound to its field here. Unless the
                // form later calls Load and Save on lists, the box neither shows nor stores
                // anything.
                lists.Add(box, d.field);
                control = box;
            } else {
                auto* edit = new ui::TDBEdit(page);
                edit->SetDataField(d.field);
                edit->SetOwnMaxLength(d.maxLength);
                if (d.kind == D::ReadOnly)
                    edit->SetOwnReadOnly(true);
                // Password echo hides the characters on the screen and nothing more; the field
                // behind the edit still receives the text as typed.
                if (d.kind == D::Secret)
                    edit->setEchoMode(QLineEdit::Password);
                control = edit;
            }
            grid->addWidget(control, row, col + 1);
        }
        // The name is set for each kind of control, since the constructors below find their lists
        // again with findChild.
        control->setObjectName(QString::fromStdString(d.name));
    }
}

// ---- Combo meal -------------------------------------------------------------------------------

TFrmEcrPrgSharp770Combo::TFrmEcrPrgSharp770Combo(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("FrmEcrPrgSharp770Combo");
    setWindowTitle("Combo Meal");
    std::vector<D> defs = {EditOf("Text", "Combo Title"),
                           EditOf("Cond. Tbl Num", "Condiment Tbl Num", 2),
                           EditOf("KP Text", "KP Text"),
                           EditOf("Priority Group", "Priority Group", 6),
                           EditOf("IRC Cntrl Char", "CVM CTRL Char", 6),
                           ListOf("cbCondEntry", "Condiment Entry", "Cond. Entry To Menu Item",
                                  {"Non-Compulsory", "Compulsory"}),
                           ListOf("cbModOut", "Modified Output", "Modified", {"No", "Yes"}),
                           ListOf("cbChitReceipt", "Chit Receipt", "Chit Receipt", {"No", "Yes"})};
    for (int k = 1; k <= 9; ++k)
        defs.push_back(EditOf(Numbered("PLU ", k, true), Numbered("PLU#", k, true), 6));
    // The fields are padded ("Price 01") but the captions are not ("Price#1"). The first five
    // prices take at most 6 characters; for the other four, 0 leaves the limit to the field.
    for (int k = 1; k <= 9; ++k)
        defs.push_back(EditOf(Numbered("Price ", k, true), Numbered("Price#", k), k <= 5 ? 6 : 0));
    QWidget* body = Body(this, 760, 300);
    BuildSharp770Controls(body, defs, 3, lists_);
    auto* kp = new QGroupBox("Output KP", body);
    kp->setObjectName("gbOutputKP");
    BuildSharp770Controls(
        kp, {EditOf("Kp. No 1", "No1"), EditOf("Kp. No 2", "No2", 6), EditOf("Kp. No 3", "No3", 6)}, 3,
        lists_);
    // The 26 controls above fill grid rows 0 to 8, so row 20 puts the group below them with room
    // to spare, and 6 grid columns cover the three label-and-control pairs. The body gets its
    // layout from the first BuildSharp770Controls call, so this must come after it.
    qobject_cast<QGridLayout*>(body->layout())->addWidget(kp, 20, 0, 1, 6);
    // findChild searches nested children too and returns null for an unknown name, so these
    // strings must equal the names given to ListOf above, and the look-up must follow the
    // building.
    cbCondEntry = findChild<QComboBox*>("cbCondEntry");
    cbModOut = findChild<QComboBox*>("cbModOut");
    cbChitReceipt = findChild<QComboBox*>("cbChitReceipt");
}

void TFrmEcrPrgSharp770Combo::showEvent(QShowEvent* event) {
    TFrmEcrPrgMntCtrlDtl::showEvent(event);
    ui::Guard([this] { FormShow(); });
}

// The lists are filled again at each show, because they do not follow the current row by
// themselves. Without an active table they keep what they had.
void TFrmEcrPrgSharp770Combo::FormShow() {
    if (tblToUse && tblToUse->Active())
        lists_.Load(*tblToUse);
}

// The row is put into edit state even if no list has a choice, because Post needs a row in edit or
// insert state. Lists are saved before Post so that their values go out with the edits of the same
// row, and the inherited handler then finds the row posted.
void TFrmEcrPrgSharp770Combo::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        if (tblToUse->State() == dsBrowse)
            tblToUse->Edit();
        lists_.Save(*tblToUse);
        tblToUse->Post();
    }
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

// ---- Preset -----------------------------------------------------------------------------------

TfrmEcrPrgSharp770Preset::TfrmEcrPrgSharp770Preset(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("frmEcrPrgSharp770Preset");
    setWindowTitle("Preset");
    QWidget* body = Body(this, 820, 460);
    Notebook1 = new QTabWidget(body);
    Notebook1->setObjectName("Notebook1");
    Notebook1->setGeometry(0, 0, 820, 460);
    // The pages are created without a parent; addTab hands them over to the tab widget, which then
    // owns them together with their controls.
    auto* first = new QWidget;
    first->setObjectName("pgProhibit");
    auto* second = new QWidget;
    second->setObjectName("pgSelect");
    Notebook1->addTab(first, "Funciton Prohibit/Print Select/Report Skip");
    Notebook1->addTab(second, "Function Select/Other");

    auto* skip = new QGroupBox("Zero Skip In Report", first);
    skip->setObjectName("gbZeroSkip");
    BuildSharp770Controls(skip,
                          {CheckOf("Zero Skip Server", "Server"), CheckOf("Zero Skip Trans", "Transaction"),
                           CheckOf("Zero Skip Dept", "Department"), CheckOf("Zero Skip PLU", "PLU"),
                           CheckOf("Zero Skip Hourly", "Hourly"), CheckOf("Zero Skip Daily", "Daily Net"),
                           CheckOf("Zero Skip Mgr", "Manager")},
                          1, lists_);
    // Eighteen check boxes in two columns make nine rows. They are bound to their fields directly,
    // so lists_ gains nothing from this call or from the one before it.
    auto* others = new QWidget(first);
    BuildSharp770Controls(others,
                          {CheckOf("Print Num Of Purchases", "Print Number Of Purchase"),
                           CheckOf("Time Print", "Time Print"), CheckOf("Print GLU On Roll", "Item On Bill"),
                           CheckOf("Share Print Int Dept", "Share %"),
                           CheckOf("OP XZ Report", "Server Report In OP X Z"),
                           CheckOf("PO Operation In REG", "PO Entry In REG Mode"),
                           CheckOf("Refund Return In REG", "Refund/Return Key In REG Mode"),
                           CheckOf("First Last Item Void", "First Last Item Void"),
                           CheckOf("Direct Void In REG", "Direct Void In REG Mode"),
                           CheckOf("Indirect Void In REG", "Indirect Void In REG Mode"),
                           CheckOf("Subtotal Void In REG", "Subtotal Void In REG Mode"),
                           CheckOf("Void Mode In REG", "Void Mode In REG Mode"),
                           CheckOf("Indirect VoidRefundReturn", "Indirect Void/Refund/Return"),
                           CheckOf("No Sale In REG", "No Sale In REG Mode"),
                           CheckOf("Final In REG Zero Subttl", "Pay When Subtotal = 0"),
                           CheckOf("Tip Paid In REG", "Tip Paid In REG Mode"),
                           CheckOf("Trans In Out In REG", "TR In/Out In REG Mode"),
                           CheckOf("Open GLU Display", "Open GLU Display")},
                          2, lists_);
    auto* firstLayout = new QHBoxLayout(first);
    firstLayout->addWidget(skip);
    // The stretch of 2 against the default 0 of the skip group gives the spare width of the page
    // to this widget.
    firstLayout->addWidget(others, 2);

    // Several fields share these item pairs, and the position is the stored value: "Auto" is 0 and
    // "Manual" is 1. A change to one pair therefore affects each list that uses it; for example,
    // inhibitCompulsory serves both the person number and the server drawer.
    const std::vector<std::string> autoManual = {"Auto", "Manual"}, mgrReg = {"Mgr & Reg", "Mgr"},
                                   itemReceipt = {"By One Item", "By One Receipt"},
                                   inhibitCompulsory = {"Inhibit", "Compulsory"},
                                   enableDisable = {"Enable", "Disable"}, lockContinue = {"Lock", "Continue"};
    // The 23 controls fall into 12 rows, 12 on the left and 11 on the right. The drop-down lists
    // join lists_ and need Load and Save, while the two edits at the end are bound by field.
    BuildSharp770Controls(
        second,
        {ListOf("cbxPLUMethod", "Method", "PLU Level Shift Type", autoManual),
         ListOf("cbxPLUIn", "In Mode", "PLU Level Shift Mode", mgrReg),
         ListOf("cbxPriceMethod", "Method", "PLU Price Shift Type", autoManual),
         ListOf("cbxPriceIN", "In Mode", "PLU Price Shift Mode", mgrReg),
         ListOf("cbxReturnToLev1", "Return To Level 1", "Level Returns To One", itemReceipt),
         ListOf("cbxReturnToPrice1", "Return To Price 1", "Return Timing", itemReceipt),
         ListOf("cbxPersonNumber", "Person Number", "Person Number Entry", inhibitCompulsory),
         ListOf("cbxCoverCount", "Cover Count", "Cover Count Entry", {"Non compulsory", "Compulsory"}),
         ListOf("cbxServerPopUp", "Server PopUp", "Server PopUp", enableDisable),
         ListOf("cbxTipEntry", "Tip Entry Method", "Tip Entry Method", {"Amount entry", "Fix-rate"}),
         ListOf("cbxSrvrDrwr", "Server Drawer Assign", "Server Drawer Assignment", inhibitCompulsory),
         ListOf("cbxShiftKey", "Shift Key Action", "Shift Key Action", {"Shift", "Caps Lock"}),
         ListOf("cbxEmployeeSale", "Employee Sale", "Employee Sales", {"Charge Amount", "Detail"}),
         ListOf("cbxAutoHourly", "Auto Hourly Report", "Auto Hourly Report", enableDisable),
         ListOf("cbxDriveScreen", "Drive Screen", "Drive Screen", autoManual),
         ListOf("cbxCompulsCond", "Compulsory Condiment Cancel", "Compuls Condmt Cancel", mgrReg),
         ListOf("cbxJournalSelect", "Journal Select", "Journal Select", {"Full Print", "Journal Select"}),
         ListOf("cbxJournalLetter", "Journal Letter", "Journal Letters", {"Small letters", "Normal letters"}),
         ListOf("cbxTLog", "T-Log Full", "TLog Full", lockContinue),
         ListOf("cbxEJ", "EJ Full", "EJ Full", lockContinue),
         ListOf("cbxLastEJ", "Last 5 EJ Printing", "Last 5 EJ", mgrReg),
         EditOf("Till Timer", "Till Timer", 8),
         EditOf("Screen Saver", "Screen Saver", 4)},
        2, lists_);
}

// Each activation goes back to the first tab and reads the lists afresh, after the inherited
// activation has run, so that they show the row current at that moment.
void TfrmEcrPrgSharp770Preset::FormActivate() {
    TFrmEcrPrgMntCtrl::FormActivate();
    Notebook1->setCurrentIndex(0);
    if (tblToUse && tblToUse->Active())
        lists_.Load(*tblToUse);
}

// The lists must reach the row before the inherited handler runs. Unlike the combo form, this one
// does not post by itself; Save at most leaves the row in edit state.
void TfrmEcrPrgSharp770Preset::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active())
        lists_.Save(*tblToUse);
    TFrmEcrPrgMntCtrl::btnOKClick(sender);
}

// ---- Server -----------------------------------------------------------------------------------

TFrmEcrPrgSharp770Server::TFrmEcrPrgSharp770Server(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("FrmEcrPrgSharp770Server");
    setWindowTitle("Server");
    QWidget* body = Body(this, 820, 520);
    // The upper controls take the first 170 pixels and the group box starts at 175 and is 340
    // high, ending at 515 within the body of 520. Changing one height means moving the other part
    // as well.
    auto* top = new QWidget(body);
    top->setGeometry(0, 0, 820, 170);
    BuildSharp770Controls(top,
                          {EditOf("Server Code", "Server Number", 4),
                           EditOf("Server Name", "Server Name", 8),
                           {D::Secret, "edtSecretCode", "Secret Code", "Secret Code", 4},
                           EditOf("Drawer Num", "Drawer Number", 2),
                           EditOf("GLU Start", "Start Code(GLU)", 8),
                           EditOf("GLU End", "End Code(GLU)", 8),
                           EditOf("Drive Start", "Start Code (DT)", 8),
                           EditOf("Drive End", "End Code (DT)", 8),
                           EditOf("Net Sales", "Net Sales % Rate", 5),
                           EditOf("Terminal Num", "Terminal Num"),
                           CheckOf("Reg", "Register"),
                           CheckOf("Ind Clk Z1", "Ind Clk Z1"),
                           ListOf("cbxEnterCompulsory", "Entry Compulsory ", "Compulsory",
                                  {"Non-Compulsory", "Drive Thru", "GLU (PBLU)"})},
                          3, lists_);
    auto* glu = new QGroupBox("GLU Codes", body);
    glu->setObjectName("gbGLUCodes");
    glu->setGeometry(0, 175, 820, 340);
    // Fifty codes in five columns give ten rows, so 1 to 10 run down the first column and 11 to 20
    // down the second. The fields are "GLU1" to "GLU50", without space or padding.
    std::vector<D> codes;
    for (int k = 1; k <= 50; ++k)
        codes.push_back(EditOf(Numbered("GLU", k), std::to_string(k), 4));
    BuildSharp770Controls(glu, codes, 5, lists_);
    cbxEnterCompulsory = findChild<QComboBox*>("cbxEnterCompulsory");
}

// The inherited activation comes first; the entry list is then read from whatever row is current
// after it.
void TFrmEcrPrgSharp770Server::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    if (tblToUse && tblToUse->Active())
        lists_.Load(*tblToUse);
}

// The choice in the entry list is written before the inherited handler, as nothing else carries it
// into the row.
void TFrmEcrPrgSharp770Server::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active())
        lists_.Save(*tblToUse);
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

// ---- Z counters -------------------------------------------------------------------------------

TFrmEcrPrgSharp770ZCounts::TFrmEcrPrgSharp770ZCounts(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("FrmEcrPrgSharp770ZCounts");
    setWindowTitle("Z Counts");
    // A local list collection is enough here: the definitions contain no drop-down list, so it
    // stays empty and may vanish when the constructor ends. The read-only edits hold their field
    // names themselves. Thirteen of them in two columns make seven rows on the left and six on the
    // right.
    TSharp770Lists none;
    BuildSharp770Controls(
        Body(this, 520, 260),
        {TextOf("Transaction Z1", "Transaction Z1"), TextOf("Cons Trans Z1", "Cons Trans Z1"),
         TextOf("Server", "Server Z1/Z2"), TextOf("Manager", "Manager Z1/Z2"), TextOf("Hourly", "Hourly Z1"),
         TextOf("PLU", "PLU Z1/Z2"), TextOf("GLU", "GLU Z1"), TextOf("Drive Thru", "Drive Thru Z1"),
         TextOf("Transaction Z2", "Transaction Z2"), TextOf("Cons Trans Z2", "Cons Trans Z2"),
         TextOf("Daily", "Daily Net Z2"), TextOf("Department Z1", "Department Z1"),
         TextOf("Department Z2", "Department Z2")},
        2, none);
}

// ---- Direct key -------------------------------------------------------------------------------

TFrmEcrPrgSharp770DirectKey::TFrmEcrPrgSharp770DirectKey(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("FrmEcrPrgSharp770DirectKey");
    setWindowTitle("Direct Key");
    QWidget* body = Body(this, 520, 330);
    auto* head = new QWidget(body);
    head->setGeometry(0, 0, 520, 70);
    TSharp770Lists none;
    BuildSharp770Controls(head, {TextOf("Key Pos", "Key Position")}, 1, none);
    auto* headGrid = qobject_cast<QGridLayout*>(head->layout());
    // The single definition above took grid row 0, so the key type goes by hand into row 1 of the
    // same two columns.
    headGrid->addWidget(new QLabel("Key Type", head), 1, 0);
    cbxType = new QComboBox(head);
    cbxType->setObjectName("cbxType");
    // The order is fixed by two users: the index is stored as "Key Type", and cbxTypeChange
    // switches on it, with 0 for UNUSED, 1 for DEPT, 2 for PLU and 3 for COMBO PLU.
    for (const char* item : {"UNUSED", "DEPT", "PLU", "COMBO PLU"})
        cbxType->addItem(item);
    headGrid->addWidget(cbxType, 1, 1);
    // Both panels start at the same height and overlap, so cbxTypeChange has to hide one whenever
    // it shows the other.
    pnlDept = new QWidget(body);
    pnlDept->setObjectName("pnlDept");
    pnlDept->setGeometry(0, 75, 520, 40);
    // The department code lives in the field "Level1", the same one that the first PLU level uses;
    // here it is limited to 2 characters, there to 6.
    BuildSharp770Controls(pnlDept, {{D::Edit, "edtDeptCode", "Dept. Code", "Level1", 2}}, 1, none);
    pnlPLU = new QWidget(body);
    pnlPLU->setObjectName("pnlPLU");
    pnlPLU->setGeometry(0, 75, 520, 250);
    std::vector<D> levels;
    for (int k = 1; k <= 10; ++k)
        levels.push_back({D::Edit, Numbered("edtLevel", k), Numbered("Level ", k), Numbered("Level", k), 6});
    BuildSharp770Controls(pnlPLU, levels, 2, none);
    // The activated signal is sent when the user picks an item and not when the index is set from
    // code. That is why the code that calls ShowKeyType also calls cbxTypeChange afterwards.
    connect(cbxType, &QComboBox::activated, this, [this](int) { ui::Guard([this] { cbxTypeChange(); }); });
}

void TFrmEcrPrgSharp770DirectKey::showEvent(QShowEvent* event) {
    TFrmEcrPrgMntCtrlDtl::showEvent(event);
    ui::Guard([this] { FormShow(); });
}

// An inactive table and a number outside the four items both end as -1, no selection, which
// cbxTypeChange treats as nothing chosen.
void TFrmEcrPrgSharp770DirectKey::ShowKeyType() {
    const int type = tblToUse && tblToUse->Active() ? tblToUse->FieldByName("Key Type").AsInteger() : -1;
    cbxType->setCurrentIndex(type >= 0 && type < cbxType->count() ? type : -1);
}

// The box is unlocked and its tip cleared first, because an unused key at an earlier show may have
// left both set. ShowKeyType must come before cbxTypeChange, which reads the index, and the tip is
// decided last from the same index.
void TFrmEcrPrgSharp770DirectKey::FormShow() {
    cbxType->setEnabled(true);
    cbxType->setToolTip("");
    ShowKeyType();
    cbxTypeChange();
    if (cbxType->currentIndex() == 0)
        cbxType->setToolTip("You can not edit this key.");
}

// Type 0 hides both panels and also disables the box, so a user who picks UNUSED cannot pick again
// until another row or a new show unlocks it. Types 2 and 3 share the level panel. With no
// selection the panels and the box stay as the previous row left them.
void TFrmEcrPrgSharp770DirectKey::cbxTypeChange() {
    switch (cbxType->currentIndex()) {
    case 0:
        pnlDept->setVisible(false);
        pnlPLU->setVisible(false);
        cbxType->setEnabled(false);
        break;
    case 1:
        pnlDept->setVisible(true);
        pnlPLU->setVisible(false);
        cbxType->setEnabled(true);
        break;
    case 2:
    case 3:
        pnlDept->setVisible(false);
        pnlPLU->setVisible(true);
        cbxType->setEnabled(true);
        break;
    default: // nothing chosen
        break;
    }
}

// An empty selection leaves "Key Type" untouched, so a number that the list could not show is not
// overwritten. The field is set before the inherited handler so that it belongs to the same edit.
void TFrmEcrPrgSharp770DirectKey::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active() && cbxType->currentIndex() >= 0) {
        if (tblToUse->State() == dsBrowse)
            tblToUse->Edit();
        tblToUse->FieldByName("Key Type").SetAsInteger(cbxType->currentIndex());
    }
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

// The inherited step runs first, so the key type is read from the row that is current afterwards;
// the panels are then matched to it. PrevButtonClick keeps the same order.
void TFrmEcrPrgSharp770DirectKey::NextButtonClick() {
    TFrmEcrPrgMntCtrlDtl::NextButtonClick();
    ShowKeyType();
    cbxTypeChange();
}

void TFrmEcrPrgSharp770DirectKey::PrevButtonClick() {
    TFrmEcrPrgMntCtrlDtl::PrevButtonClick();
    ShowKeyType();
    cbxTypeChange();
}

// ---- Employee, grand totals, job locations ----------------------------------------------------

TFrmEcrPrgSharp770Employee::TFrmEcrPrgSharp770Employee(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("FrmEcrPrgSharp770Employee");
    setWindowTitle("Employee");
    std::vector<D> defs = {EditOf("Employee Code", "Employee Code", 10),
                           {D::Secret, "edtSecretCode", "Secret Code", "Secret Code", 4},
                           EditOf("Name", "Name", 12),
                           EditOf("Server Code", "Server Code", 4),
                           EditOf("Manager Code", "Manager Code", 2),
                           EditOf("Daily STD Hours", "Daily STD Hours", 3),
                           EditOf("Daily Overtime", "Daily OT Hours", 3),
                           EditOf("Weekly STD Hours", "Weekly STD Hours", 3),
                           EditOf("Weekly Overtime", "Weekly OT Hours", 3),
                           EditOf("Halo", "HALO", 3)};
    // These seven follow the ten definitions above, which makes 17 in two columns: nine on the
    // left and eight on the right. The field names have a space before the digit ("Location 1").
    for (int k = 1; k <= 7; ++k)
        defs.push_back(EditOf(Numbered("Location ", k), Numbered("Location#", k), 2));
    TSharp770Lists none;
    BuildSharp770Controls(Body(this, 560, 300), defs, 2, none);
}

TfrmEcrPrgSharp770GT::TfrmEcrPrgSharp770GT(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("frmEcrPrgSharp770GT");
    setWindowTitle("Grand Total");
    TSharp770Lists none;
    BuildSharp770Controls(Body(this, 400, 140),
                          {TextOf("GT 1", "GT 1"), TextOf("GT 2", "GT 2"), TextOf("GT 3", "GT 3 (-)"),
                           TextOf("GT 4", "Training GT")},
                          1, none);
}

// With no data set, or one that is merely browsing, the inherited handler is bypassed: the result
// is set to mrOk and the form closes. The null test stands first because State cannot be read
// without a data set. Any other state takes the inherited path.
void TfrmEcrPrgSharp770GT::btnOKClick(QObject* sender) {
    if (!dtsToUse || dtsToUse->State() == dsBrowse) {
        SetModalResult(mrOk);
        close();
        return;
    }
    TFrmEcrPrgMntCtrl::btnOKClick(sender);
}

// Five bound edits in one column, with no drop-down list, so the form needs no loading or saving
// code of its own.
TFrmEcrPrgSharp770JobLocTbl::TFrmEcrPrgSharp770JobLocTbl(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("FrmEcrPrgSharp770JobLocTbl");
    setWindowTitle("Job Location Table");
    TSharp770Lists none;
    BuildSharp770Controls(Body(this, 420, 170),
                          {EditOf("Tbl Num", "Job Location Table Number", 2), EditOf("Text", "Text", 8),
                           EditOf("Salary Amount", "Salary Amount", 4),
                           EditOf("Overtime Rate 1", "Over-Time Rate 1", 3),
                           EditOf("Overtime Rate 2", "Over-Time Rate 2", 3)},
                          1, none);
}

// Each string repeats the spelling of its class, and both "TFrm" and "Tfrm" occur among them, so
// copy the exact form when adding or looking up a name.
void RegisterSharp770DetailForms() {
    RegisterMntFormClass<TFrmEcrPrgSharp770Combo>("TFrmEcrPrgSharp770Combo");
    RegisterMntFormClass<TfrmEcrPrgSharp770Preset>("TfrmEcrPrgSharp770Preset");
    RegisterMntFormClass<TFrmEcrPrgSharp770Server>("TFrmEcrPrgSharp770Server");
    RegisterMntFormClass<TFrmEcrPrgSharp770ZCounts>("TFrmEcrPrgSharp770ZCounts");
    RegisterMntFormClass<TFrmEcrPrgSharp770DirectKey>("TFrmEcrPrgSharp770DirectKey");
    RegisterMntFormClass<TFrmEcrPrgSharp770Employee>("TFrmEcrPrgSharp770Employee");
    RegisterMntFormClass<TfrmEcrPrgSharp770GT>("TfrmEcrPrgSharp770GT");
    RegisterMntFormClass<TFrmEcrPrgSharp770JobLocTbl>("TFrmEcrPrgSharp770JobLocTbl");
}

} // namespace ecr
