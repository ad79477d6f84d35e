/*
 * Builds the record forms in code and registers them, with their listings, by class name. Each
 * constructor places labelled controls on a running top position, and a data-aware control is tied
 * to its table field by name there and then. The plain combo boxes have no such tie: activation
 * turns the field's number into a list position, and OK or the operator's pick writes the position
 * back. These handlers work on the base form's tblToUse, which may be null or closed, so they test
 * it before use.
 */
#include "models/sharp750/forms/Sharp750DeptsForms.h"

#include "core/forms/FormControls.h"
#include "core/forms/MntForms.h"
#include "models/sharp750/forms/Sharp750DeptsListings.h"
#include "models/sharp750/forms/Sharp750Forms.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <string>
#include <vector>

namespace ecr {

namespace {

// The height of one form row; the metrics below and the running top positions derive from it, so
// changing it moves the whole layout.
constexpr int kDeptRowHeight = 24;
// With a row of 24, labels are 20 high and controls 22, which leaves a gap of 2 between one
// control and the next.
constexpr TFormMetrics kDeptMetrics{.labelWidth = 120,
                                    .labelDrop = 3,
                                    .labelHeight = kDeptRowHeight - 4,
                                    .controlHeight = kDeptRowHeight - 2,
                                    .checkHeight = kDeptRowHeight - 2,
                                    .editWidth = 90,
                                    .listWidth = 140,
                                    .checkWidth = 150};

// Keeps an edit's own limit and read-only mark over the ones its data link
// sets from the field each time the record changes.
void KeepEditLimits(ui::TDBEdit* edit, int maxLength, bool readOnly) {
    edit->SetOwnMaxLength(maxLength);
    edit->SetOwnReadOnly(readOnly);
}

// A labelled data edit of at most `maxLength` characters (0: the field's size).
ui::TDBEdit* AddDeptEdit(QWidget* parent, const char* name, const char* caption, const char* field,
                         int maxLength, int left, int top, int width = 0) {
    return LabelledEdit(parent, kDeptMetrics, name, caption, field, maxLength, left, top, width);
}

ui::TDBCheckBox* AddDeptCheck(QWidget* parent, const std::string& name, const std::string& caption,
                              const std::string& field, int left, int top, int width = 0) {
    return FormCheck(parent, kDeptMetrics, name, caption, field, left, top, width);
}

QComboBox* AddDeptList(QWidget* parent, const char* name, const char* caption,
                       const std::vector<std::string>& items, int left, int top, int width = 0) {
    return LabelledList(parent, kDeptMetrics, name, caption, items, left, top, width);
}

ui::TDBComboBox* AddDBList(QWidget* parent, const char* name, const char* caption, const char* field,
                           const std::vector<std::string>& items, int left, int top, int width = 160) {
    return LabelledDBList(parent, kDeptMetrics, name, caption, field, items, left, top, width);
}

// A field of the form's table for writing: the record is put into edit mode first.
TField& EditField(TTable& table, const char* name) {
    // Edit() is called only from browse state, so a record already being edited or inserted keeps
    // its pending changes. When several fields are written in a row, the first call opens the edit
    // and the later ones join it.
    if (table.State() == dsBrowse)
        table.Edit();
    return table.FieldByName(name);
}

// The combo box's item of the field's number (no item when out of range).
void ShowIndex(QComboBox* combo, TTable* table, const char* field) {
    // The number counts from 0, like the list. With three items a stored 2 selects the last one,
    // while 3, a negative number or a null table selects nothing.
    const int value = table ? table->FieldByName(field).AsInteger() : -1;
    combo->setCurrentIndex(value >= 0 && value < combo->count() ? value : -1);
}

} // namespace

// ---- department grid -------------------------------------------------------

TFrmEcrPrgSharp750DeptGrd::TFrmEcrPrgSharp750DeptGrd(QWidget* owner)
    : TSharp750StampedGrd(owner, "FrmEcrPrgSharp750DeptGrd", kFirstStampColumn, true) {}

// ---- department record form ------------------------------------------------

TfrmEcrPrgSharp750Dept::TfrmEcrPrgSharp750Dept(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("frmEcrPrgSharp750Dept");
    setWindowTitle("Department");
    resize(760, 470);
    // Left edges of the three columns: two of fields and one of check boxes.
    const int c1 = 10, c2 = 250, c3 = 540;
    int y = 10;
    edtDeptNum = AddDeptEdit(this, "edtDeptNum", "Department Number", "Dept Num", 2, c1, y);
    edtDescriptor = AddDeptEdit(this, "edtDescriptor", "Descriptor", "Descriptor", 16, c2, y, 140);
    y += kDeptRowHeight;
    // Ten choices, "0" to "9". Despite its chk prefix the control is a data-aware combo box, so it
    // needs no code on activation or OK.
    std::vector<std::string> tares;
    for (int i = 0; i <= 9; ++i)
        tares.push_back(std::to_string(i));
    chkTareTableNum =
        AddDBList(this, "chkTareTableNum", "Tare Table No.", "Tare Table Num", tares, c1, y, 60);
    // The position in the list is what gets stored: INHIBIT is 0, ENABLE 1, COMPULSORY 2.
    // Reordering or inserting items would change the meaning of records already saved; the wording
    // is for display only.
    cbxScale = AddDeptList(this, "cbxScale", "Scale", {"INHIBIT", "ENABLE", "COMPULSORY "}, c2, y);
    y += kDeptRowHeight;
    // Stored by position as well: NORMAL 0, HASH 1, BR 2.
    cbxDepartment =
        AddDeptList(this, "cbxDepartment", "Department Type", {"NORMAL", "HASH", "BR"}, c1, y, 100);
    // Stored by position, 0 to 3 in the order given.
    cbxAmtEntryType = AddDeptList(this, "cbxAmtEntryType", "Amount Entry Type",
                                  {"IHIBIT", "OPEN", "PRESET", "OPEN & PRESET"}, c2, y);
    y += kDeptRowHeight;
    edtHalo = AddDeptEdit(this, "edtHalo", "HALO", "HALO", 2, c1, y);
    edtLalo = AddDeptEdit(this, "edtLalo", "LALO", "LALO", 2, c2, y);
    y += kDeptRowHeight;
    edtServerGrpNo = AddDeptEdit(this, "edtServerGrpNo", "Server Grp Num", "Server Grp Num", 1, c1, y);
    edtGroupNo = AddDeptEdit(this, "edtGroupNo", "Group Num", "Group", 1, c2, y);
    y += kDeptRowHeight;
    edtPrice = AddDeptEdit(this, "edtPrice", "Price", "Price", 7, c1, y);
    // The field behind this list is a boolean, not a number: POSITIVE stands for false and
    // NEGATIVE for true.
    cbxSign = AddDeptList(this, "cbxSign", "Sign", {"POSITIVE", "NEGATIVE"}, c2, y);
    y += kDeptRowHeight;
    edtOutputKPNo1 = AddDeptEdit(this, "edtOutputKPNo1", "Output KP 1", "Output KP Num 1", 1, c1, y);
    edtOutputKPNo2 = AddDeptEdit(this, "edtOutputKPNo2", "Output KP 2", "Output KP Num 2", 1, c2, y);
    y += kDeptRowHeight;
    edtCVMCTRLCHAR = AddDeptEdit(this, "edtCVMCTRLCHAR", "CVM Ctrl Char", "CVM CTRL CHAR", 3, c1, y);
    // The flags: the register's "disable" items, the taxes and the three options.
    int fy = 10;
    // The array counts from 0 but names, captions and fields count from 1, so chkDisableItem[0] is
    // tied to "Enabled Item1". Flags step by 22 instead of 24: the nine boxes run from 10 to 186
    // and the percent box follows at 208.
    for (int i = 0; i < 9; ++i, fy += kDeptRowHeight - 2)
        chkDisableItem[static_cast<size_t>(i)] = AddDeptCheck(this, "chkDisableItem" + std::to_string(i + 1),
                                                              "Disable Item (-)" + std::to_string(i + 1),
                                                              "Enabled Item" + std::to_string(i + 1), c3, fy);
    chkDisableItemPercent =
        AddDeptCheck(this, "chkDisableItemPercent", "Disable Item (-)/%", "Enabled Item Percent", c3, fy);
    fy += kDeptRowHeight - 2;
    // The same shift by one applies: chkTaxable[0] is tied to "Taxable1". The four boxes stand at
    // 230 to 296, and the three options end at 362, inside the form's height of 470.
    for (int i = 0; i < 4; ++i, fy += kDeptRowHeight - 2)
        chkTaxable[static_cast<size_t>(i)] =
            AddDeptCheck(this, "chkTaxable" + std::to_string(i + 1), "Taxable " + std::to_string(i + 1),
                         "Taxable" + std::to_string(i + 1), c3, fy);
    chkModifiedOutput = AddDeptCheck(this, "chkModifiedOutput", "Modified Output", "Modified Output", c3, fy);
    fy += kDeptRowHeight - 2;
    chkCHITReceipt = AddDeptCheck(this, "chkCHITReceipt", "CHIT Receipt", "CHIT Receipt", c3, fy);
    fy += kDeptRowHeight - 2;
    chkItemVP = AddDeptCheck(this, "chkItemVP", "Item VP", "Item VP", c3, fy);
}

// Fills the four plain lists from the current record once the base has activated. Without an open
// table they are left as they are.
void TfrmEcrPrgSharp750Dept::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    if (!tblToUse || !tblToUse->Active())
        return;
    ShowIndex(cbxScale, tblToUse, "Scale Entry");
    ShowIndex(cbxDepartment, tblToUse, "Dept Type");
    ShowIndex(cbxAmtEntryType, tblToUse, "Amt Entry Type");
    // Sign does not go through ShowIndex because it is boolean; one of the two items is selected
    // either way.
    cbxSign->setCurrentIndex(tblToUse->FieldByName("Sign").AsBoolean() ? 1 : 0);
}

// Copies the plain lists into the record before the base handles OK, so that whatever it does with
// the record already includes them.
void TfrmEcrPrgSharp750Dept::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        auto write = [this](QComboBox* combo, const char* field) {
            // With no item selected the field is left alone. A stored number outside the list, say
            // 7 for the scale entry, shows as blank on activation and survives OK unless the
            // operator picks something.
            if (combo->currentIndex() >= 0)
                EditField(*tblToUse, field).SetAsInteger(combo->currentIndex());
        };
        write(cbxScale, "Scale Entry");
        write(cbxDepartment, "Dept Type");
        write(cbxAmtEntryType, "Amt Entry Type");
        // Written on each OK with an open table, unlike the three above, so the record is put into
        // edit mode even when nothing was changed. Position 1 gives true; position 0 or no
        // selection gives false.
        EditField(*tblToUse, "Sign").SetAsBoolean(cbxSign->currentIndex() > 0);
    }
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

// ---- direct-key record form ------------------------------------------------

TFrmEcrPrgSharp750DirectKey::TFrmEcrPrgSharp750DirectKey(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("FrmEcrPrgSharp750DirectKey");
    setWindowTitle("Direct Key");
    resize(420, 290);
    txtKeyPos = AddDeptEdit(this, "txtKeyPos", "Key Pos", "Key Pos", 0, 10, 10, 60);
    // The key position is for display. Marking the edit itself read-only keeps it so when the data
    // link moves to another record.
    KeepEditLimits(txtKeyPos, 0, true);
    // UNUSED is 0, DEPT 1 and PLU 2. ShowPanels and FormActivate test these numbers directly, so
    // the order of the items must not change.
    cbxType =
        AddDeptList(this, "cbxType", "Key Type", {"UNUSED", "DEPT", "PLU"}, 10, 10 + kDeptRowHeight, 100);
    // Both panels sit at the same place, left 10 and top 62, and ShowPanels shows one of them at
    // most.
    pnlPLU = new QFrame(this);
    pnlPLU->setObjectName("pnlPLU");
    pnlPLU->setGeometry(10, 10 + 2 * kDeptRowHeight + 4, 260, 5 * kDeptRowHeight + 8);
    for (int k = 0; k < 5; ++k) {
        const std::string n = std::to_string(k + 1);
        // The panel is the parent, so positions are relative to it: the five edits stand at tops
        // 4, 28, 52, 76 and 100. Element 0 is tied to "Level1".
        edtLevel[static_cast<size_t>(k)] = LabelledEdit(pnlPLU, kDeptMetrics, "edtLevel" + n, "Level " + n,
                                                        "Level" + n, 6, 0, 4 + k * kDeptRowHeight);
    }
    pnlDept = new QFrame(this);
    pnlDept->setObjectName("pnlDept");
    pnlDept->setGeometry(10, 10 + 2 * kDeptRowHeight + 4, 260, kDeptRowHeight + 8);
    // Tied to "Level1", the same field as the first PLU level, but limited to 2 characters instead
    // of 6. Which panel is visible decides how the operator enters that field.
    edtDeptCode = AddDeptEdit(pnlDept, "edtDeptCode", "Dept. Code", "Level1", 2, 0, 4, 60);
    // Qt sends activated only for a pick by the user, not for setCurrentIndex. Filling the list on
    // activation therefore never writes to the table.
    ui::ConnectGuarded(cbxType, &QComboBox::activated, this, [this](int) { cbxTypeChange(); });
}

// Type 1 shows the department code and 2 or more the PLU levels; 0 and negative values hide both.
void TFrmEcrPrgSharp750DirectKey::ShowPanels(int type) {
    pnlDept->setVisible(type == 1);
    pnlPLU->setVisible(type >= 2);
}

void TFrmEcrPrgSharp750DirectKey::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    // The lock and hint are cleared first because the same form can be activated again on another
    // key. Otherwise the lock left by an unused key would still hold on one that may be changed.
    cbxType->setEnabled(true);
    cbxType->setToolTip({});
    if (!tblToUse || !tblToUse->Active())
        return;
    const int type = tblToUse->FieldByName("Key Type").AsInteger();
    // The list is guarded against numbers it has no item for, but the panels get the number as
    // stored. A type of 5 shows no item in the list, yet still the PLU panel.
    cbxType->setCurrentIndex(type >= 0 && type < cbxType->count() ? type : -1);
    ShowPanels(type);
    if (type == 0) {
        // An unused key cannot be changed here.
        cbxType->setEnabled(false);
        cbxType->setToolTip(kUnusedHint);
    }
}

// The pick goes into the record at once, without waiting for OK. Only the key type is written: the
// level fields keep their contents when the kind changes. Picking UNUSED hides both panels, but
// the list stays enabled until the form is next activated.
void TFrmEcrPrgSharp750DirectKey::cbxTypeChange() {
    const int type = cbxType->currentIndex();
    ShowPanels(type);
    if (tblToUse && tblToUse->Active() && type >= 0)
        EditField(*tblToUse, "Key Type").SetAsInteger(type);
}

// ---- employee record form --------------------------------------------------

TFrmEcrPrgSharp750Employee::TFrmEcrPrgSharp750Employee(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    // The controls here are all data-aware, so the form needs no activation or OK code of its own.
    setObjectName("FrmEcrPrgSharp750Employee");
    setWindowTitle("Employee");
    resize(500, 260);
    const int c1 = 10, c2 = 250;
    int y = 10;
    edtEmployeeCode = AddDeptEdit(this, "edtEmployeeCode", "Employee Code", "Employee Code", 10, c1, y);
    edtSecretCode = AddDeptEdit(this, "edtSecretCode", "Secret Code", "Secret Code", 4, c2, y);
    edtSecretCode->setEchoMode(QLineEdit::Password); // a sign-on code is never shown
    y += kDeptRowHeight;
    edtName = AddDeptEdit(this, "edtName", "Name", "Name", 12, c1, y);
    edtSTDHours = AddDeptEdit(this, "edtSTDHours", "STD. Hours", "STD Hours", 3, c2, y);
    y += kDeptRowHeight;
    edtServerCode = AddDeptEdit(this, "edtServerCode", "Server Code", "Server Code", 4, c1, y);
    edtManagerCode = AddDeptEdit(this, "edtManagerCode", "Manager Code", "Manager Code", 2, c2, y);
    y += kDeptRowHeight;
    // Three parallel lists read with one index: entry k of each describes the same location edit.
    static const char* const names[] = {"edtLocation1", "edtLocation2", "edtLocation3", "edtLocation4"};
    static const char* const captions[] = {"Location#1", "Location#2", "Location#3", "Location#4"};
    static const char* const fields[] = {"Location 1", "Location 2", "Location 3", "Location 4"};
    // Fills a grid two wide: k % 2 picks the column and k / 2 the row. Location 3 (k = 2) lands in
    // the left column, one row of 24 below Location 1.
    for (int k = 0; k < 4; ++k)
        edtLocation[static_cast<size_t>(k)] = AddDeptEdit(this, names[k], captions[k], fields[k], 2,
                                                          k % 2 ? c2 : c1, y + (k / 2) * kDeptRowHeight);
}

// ---- printer form ----------------------------------------------------------

TFrmEcrPrgSharp750Prntr::TFrmEcrPrgSharp750Prntr(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("FrmEcrPrgSharp750Prntr");
    setWindowTitle("Printer Programming");
    int y = 10;
    cbxPrinterName = AddDBList(this, "cbxPrinterName", "Printer Name", "Printer Name",
                               {"EPSON TM-300", "SHARP ER-03/04RP", "EPSON TM-T85", "EPSON TM-T80"}, 10, y);
    y += kDeptRowHeight;
    // Thirteen items: the four fixed printers, then "KP #1" to "KP #9" from position 4 on.
    std::vector<std::string> types = {"J PRINTER", "R PRINTER", "BILL PRINTER", "REPORT PRINTER"};
    for (int i = 1; i <= 9; ++i)
        types.push_back("KP #" + std::to_string(i));
    cbxPrinterType = AddDBList(this, "cbxPrinterType", "Printer Type", "Printer Type", types, 10, y);
    y += kDeptRowHeight;
    cbxPaperSheet =
        AddDBList(this, "cbxPaperSheet", "Paper Sheet", "Paper Sheet", {"TWO OR MORE ", "ONE SHEET"}, 10, y);
    y += kDeptRowHeight;
    chkAutoCutter = AddDeptCheck(this, "chkAutoCutter", "Auto Cutter", "Auto Cutter", 10, y);
    // Sets the texts that stand for the ticked and the cleared state of this field.
    chkAutoCutter->SetValueChecked("True");
    chkAutoCutter->SetValueUnchecked("False");
    y += kDeptRowHeight;
    edtTrayStFeed = AddDeptEdit(this, "edtTrayStFeed", "Tray ST Feed#", "Tray ST Feed#", 1, 10, y, 40);
}

// ---- server record form ----------------------------------------------------

TFrmEcrPrgSharp750Server::TFrmEcrPrgSharp750Server(QWidget* owner) : TFrmEcrPrgMntCtrlDtl(owner) {
    setObjectName("FrmEcrPrgSharp750Server");
    setWindowTitle("Server");
    resize(520, 300);
    const int c1 = 10, c2 = 260;
    int y = 10;
    // The control is called a number, but the field it edits is "Server Code".
    edtServerNumber = AddDeptEdit(this, "edtServerNumber", "Server Number", "Server Code", 4, c1, y);
    edtSecretCode = AddDeptEdit(this, "edtSecretCode", "Secret Code", "Secret Code", 4, c2, y);
    edtSecretCode->setEchoMode(QLineEdit::Password); // a sign-on code is never shown
    y += kDeptRowHeight;
    edtServerName = AddDeptEdit(this, "edtServerName", "Server Name", "Server Name", 8, c1, y);
    edtDrawerNumber = AddDeptEdit(this, "edtDrawerNumber", "Drawer Number", "Drawer Num", 1, c2, y);
    y += kDeptRowHeight;
    edtNetSales = AddDeptEdit(this, "edtNetSales", "Net Sales % Rate", "Net Sales", 6, c1, y);
    y += kDeptRowHeight;
    edtGluStart = AddDeptEdit(this, "edtGluStart", "Start Code(GLU)", "GLU Start", 8, c1, y);
    edtGluEnd = AddDeptEdit(this, "edtGluEnd", "End Code(GLU)", "GLU End", 8, c2, y);
    y += kDeptRowHeight;
    edtDtStart = AddDeptEdit(this, "edtDtStart", "Start Code (DT)", "Drive Start", 8, c1, y);
    edtDtEnd = AddDeptEdit(this, "edtDtEnd", "End Code (DT)", "Drive End", 8, c2, y);
    y += kDeptRowHeight;
    // A limit of 0 leaves the length of this edit and the next to the field's own size.
    edtTerminalNum = AddDeptEdit(this, "edtTerminalNum", "Terminal Num", "Terminal Num", 0, c1, y);
    edtIRC = AddDeptEdit(this, "edtIRC", "lRC", "IRC", 0, c2, y);
    y += kDeptRowHeight;
    // A plain list stored by position in "Compulsory": 0 for none, 1 for drive-thru, 2 for GLU.
    cbxEnterCompulsory = AddDeptList(this, "cbxEnterCompulsory", "Entry Compulsory ",
                                     {"Non-Compulsory", "Drive Thru", "GLU (PBLU)"}, c1, y);
    y += kDeptRowHeight;
    chkRegister = AddDeptCheck(this, "chkRegister", "Register", "Reg", c1, y);
    chkIndClkZ1 = AddDeptCheck(this, "chkIndClkZ1", "Ind Clk Z1", "Ind Clk Z1", c2, y);
}

// The compulsory entry is the only control here that is not data-aware, so it alone is loaded by
// hand. A number other than 0 to 2 shows as no item.
void TFrmEcrPrgSharp750Server::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    if (tblToUse && tblToUse->Active())
        ShowIndex(cbxEnterCompulsory, tblToUse, "Compulsory");
}

void TFrmEcrPrgSharp750Server::btnOKClick(QObject* sender) {
    // Written ahead of the base's OK handling, and only when an item is selected. With nothing
    // selected the record is not put into edit mode here and keeps its stored number.
    if (tblToUse && tblToUse->Active() && cbxEnterCompulsory->currentIndex() >= 0)
        EditField(*tblToUse, "Compulsory").SetAsInteger(cbxEnterCompulsory->currentIndex());
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

// ---- registration ----------------------------------------------------------

void RegisterSharp750DeptsForms() {
    // The shared maintenance forms are registered ahead of this model's own.
    RegisterMntForms();
    // The text repeats the class name letter for letter, including the lower-case f some classes
    // have. Renaming a class means changing its text too.
    RegisterMntFormClass<TFrmEcrPrgSharp750DeptGrd>("TFrmEcrPrgSharp750DeptGrd");
    RegisterMntFormClass<TfrmEcrPrgSharp750Dept>("TfrmEcrPrgSharp750Dept");
    RegisterMntFormClass<TFrmEcrPrgSharp750DirectKey>("TFrmEcrPrgSharp750DirectKey");
    RegisterMntFormClass<TFrmEcrPrgSharp750Employee>("TFrmEcrPrgSharp750Employee");
    RegisterMntFormClass<TFrmEcrPrgSharp750Prntr>("TFrmEcrPrgSharp750Prntr");
    RegisterMntFormClass<TFrmEcrPrgSharp750Server>("TFrmEcrPrgSharp750Server");
    // Listings are registered through a call of their own, apart from the forms. The printer form
    // has no listing here.
    RegisterGrdQrClass<TfrmEcrPrgSharp750DeptQr>("TfrmEcrPrgSharp750DeptQr");
    RegisterGrdQrClass<TfrmEcrPrgSharp750DirectKeyQr>("TfrmEcrPrgSharp750DirectKeyQr");
    RegisterGrdQrClass<TfrmEcrPrgSharp750EmployeeQr>("TfrmEcrPrgSharp750EmployeeQr");
    RegisterGrdQrClass<TFrmEcrPrgSharp750ServerQr>("TFrmEcrPrgSharp750ServerQr");
}

} // namespace ecr
