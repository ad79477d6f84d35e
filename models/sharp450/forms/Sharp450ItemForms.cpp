/*
 * Edits one PLU or UPC/EAN item at a time in a record form. The lists are not bound to the table:
 * dtsToUseDataChange fills them from the current row and StoreLists writes them back on OK.
 * Leaving the code edit, or pressing Enter in it, settles the row in hand and moves to the item of
 * the typed code. The two concrete forms supply the code field, the prefix and the controls, and
 * their constructors must set edtCode, which the shared methods use without a test.
 */
#include "models/sharp450/forms/Sharp450ItemForms.h"

#include "core/forms/EcrPrgMnt.h"
#include "core/framework/sharp/forms/SharpPluGrd.h"
#include "models/sharp450/Sharp450ItemGrids.h"
#include "models/sharp450/forms/Sharp450SettingsForms.h"
#include "platform/base/DateTime.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"

#include <QKeyEvent>
#include <QLabel>

namespace ecr {

// Both texts are kept as pointers, not copied, so they must outlive the form, as the literals
// passed by the derived forms do.
TfrmEcrPrgSharp450ItemForm::TfrmEcrPrgSharp450ItemForm(QWidget* owner, const char* codeField,
                                                       const char* prefix)
    : TFrmEcrPrgMntCtrlDtl(owner), codeField_(codeField), prefix_(prefix) {}

// The table's data source may still report changes later; without this it would call into a
// destroyed form.
TfrmEcrPrgSharp450ItemForm::~TfrmEcrPrgSharp450ItemForm() {
    if (dtsToUse)
        dtsToUse->OnDataChange = nullptr;
}

// The position of an item is the value stored, so texts can be reworded but not reordered, and new
// ones belong at the end. A logical list needs two items, the one for false first.
QComboBox* TfrmEcrPrgSharp450ItemForm::AddList(const char* name, const char* label, const char* field,
                                               bool logical, std::initializer_list<const char*> items,
                                               int y) {
    auto* l = new QLabel(label, this);
    l->setGeometry(330, y + 3, 110, 16);
    auto* box = new QComboBox(this);
    box->setObjectName(name);
    for (const char* item : items)
        box->addItem(item);
    box->setGeometry(450, y, 150, 22);
    l->setBuddy(box);
    // The field name is kept as a pointer here too and is looked up again at each display and
    // store.
    lists_.push_back({box, field, logical});
    return box;
}

// A check box carries its own field name and is not entered in lists_, so StoreLists leaves it
// alone.
void TfrmEcrPrgSharp450ItemForm::AddCheck(const char* name, const char* caption, const char* field, int x,
                                          int y) {
    auto* box = new ui::TDBCheckBox(this);
    box->setObjectName(name);
    box->setText(caption);
    box->SetDataField(field);
    box->setGeometry(x, y, 160, 20);
    CheckBoxes.push_back(box);
}

void TfrmEcrPrgSharp450ItemForm::dtsToUseDataChange() {
    if (!tblToUse || !tblToUse->Active())
        return;
    for (const TSharp450ItemList& l : lists_) {
        const TField& f = tblToUse->FieldByName(l.field);
        // A null field counts as 0 and so shows the first item of its list.
        const int v = f.IsNull() ? 0 : l.logical ? (f.AsBoolean() ? 1 : 0) : static_cast<int>(f.AsInteger());
        // A value the list has no item for shows as no choice: 3 in a list of three items gives
        // -1.
        l.box->setCurrentIndex(v >= 0 && v < l.box->count() ? v : -1);
    }
    const TField& code = tblToUse->FieldByName(codeField_);
    edtCode->SetFloatValue(code.IsNull() ? 0 : code.AsFloat());
}

void TfrmEcrPrgSharp450ItemForm::FormActivate() {
    TFrmEcrPrgMntCtrlDtl::FormActivate();
    // The code typed here becomes the row's: it holds what the register's code field holds.
    if (Prg())
        LimitNumberEdit(*edtCode, Prg()->FieldLimits(codeField_));
    if (dtsToUse)
        dtsToUse->OnDataChange = [this](TDataSource&, TField*) { dtsToUseDataChange(); };
    // The handler reports only later changes, so the row already open is shown by a direct call.
    dtsToUseDataChange();
}

void TfrmEcrPrgSharp450ItemForm::StoreLists() {
    if (!tblToUse || !tblToUse->Active())
        return;
    // Every choice is read first: each field written shows the row again in the lists.
    std::vector<int> chosen;
    for (const TSharp450ItemList& l : lists_)
        chosen.push_back(l.box->currentIndex());
    // A row already being edited or inserted is written as it stands; only a browsing table has to
    // be put in edit state first.
    if (tblToUse->State() == dsBrowse)
        tblToUse->Edit();
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        const TSharp450ItemList& l = lists_[i];
        // A list without a choice leaves its field as stored, so a value the list could not show
        // survives an OK.
        if (chosen[i] < 0)
            continue;
        if (l.logical)
            tblToUse->FieldByName(l.field).SetAsBoolean(chosen[i] == 1);
        else
            tblToUse->FieldByName(l.field).SetAsInteger(chosen[i]);
    }
}

// The lists must reach the row before the base handles OK, as nothing else in the form writes
// them.
void TfrmEcrPrgSharp450ItemForm::btnOKClick(QObject* sender) {
    StoreLists();
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

// The default name uses the code edit and not the row, because edtCodeExit puts the code into the
// row only after Append has returned.
void TfrmEcrPrgSharp450ItemForm::tblToUseNewRecord(TDataSet& dataSet) {
    TFrmEcrPrgMntCtrlDtl::tblToUseNewRecord(dataSet);
    TField& descriptor = dataSet.FieldByName("Descriptor");
    if (descriptor.IsNull() || descriptor.AsString().empty())
        descriptor.SetAsString(Sharp450DefaultDescriptor(prefix_, std::to_string(edtCode->GetIntValue())));
}

// If the row of code 10 is being edited and 25 is typed, row 10 is posted; then row 25 is opened
// for editing, or a new row is appended with that code.
void TfrmEcrPrgSharp450ItemForm::edtCodeExit() {
    if (!tblToUse || !tblToUse->Active())
        return;
    // The handler is off during the whole move. Showing a row also writes its code into edtCode,
    // so a change reported by Post or Cancel would overwrite the typed code before it is read
    // below.
    if (dtsToUse)
        dtsToUse->OnDataChange = nullptr;
    TTable& t = *tblToUse;
    // A row whose code is null, zero or negative is cancelled, and its other entries are lost with
    // it.
    if (t.State() == dsEdit || t.State() == dsInsert) {
        const TField& code = t.FieldByName(codeField_);
        if (!code.IsNull() && code.AsFloat() > 0)
            t.Post();
        else
            t.Cancel();
    }
    // The chosen index is given up before the lookup and is not put back afterwards.
    if (!t.IndexName().empty())
        t.SetIndexName("");
    const double code = edtCode->GetFloatValue();
    // Both branches leave the table in edit or insert state, so what is entered next goes to this
    // row.
    if (t.Locate(codeField_, {code})) {
        t.Edit();
    } else {
        t.Append();
        t.FieldByName(codeField_).SetAsFloat(code);
    }
    // Changes made during the move went unreported, so after the handler is back the final row is
    // shown by a direct call.
    if (dtsToUse)
        dtsToUse->OnDataChange = [this](TDataSource&, TField*) { dtsToUseDataChange(); };
    dtsToUseDataChange();
}

// ---- PLU -----------------------------------------------------------------------------------

namespace {

// The high limit comes before the low one in the parameters. Enter and leaving the edit lead to
// the same step, so one entry can run it twice; for a code above 0 the second run posts the row
// and finds it again.
TZentryEdit* CodeEdit(TfrmEcrPrgSharp450ItemForm& form, const char* name, const char* label, const char* mask,
                      const char* high, const char* low, int maxLength) {
    auto* l = new QLabel(label, &form);
    l->setGeometry(12, 15, 130, 16);
    auto* edit = new TZentryEdit(&form);
    edit->setObjectName(name);
    edit->Configure(mask, high, low, TDataType::DTDouble);
    edit->setMaxLength(maxLength);
    edit->setGeometry(150, 12, 150, 22);
    l->setBuddy(edit);
    ui::ConnectGuarded(edit, &TZentryEdit::Exit, &form, [&form] { form.edtCodeExit(); });
    ui::ConnectGuarded(edit, &QLineEdit::returnPressed, &form, [&form] { form.edtCodeExit(); });
    return edit;
}

// The edits below the code edit.
std::vector<ui::TDBEdit*> EditsBelowCode(QWidget& form, const std::vector<TSharp450EditSpec>& specs) {
    // The edits are moved down by 28 to make room for the code edit. Labels are picked by the
    // "lbl" start of their object name, so any label of the form named like that moves as well;
    // those made by CodeEdit and AddList have no object name.
    std::vector<ui::TDBEdit*> edits = AddSharp450Edits(form, specs);
    for (ui::TDBEdit* e : edits)
        e->move(e->x(), e->y() + 28);
    for (QLabel* l : form.findChildren<QLabel*>())
        if (l->objectName().startsWith("lbl"))
            l->move(l->x(), l->y() + 28);
    return edits;
}

} // namespace

TfrmEcrPrgSharp450PLU::TfrmEcrPrgSharp450PLU(QWidget* owner)
    : TfrmEcrPrgSharp450ItemForm(owner, "PLU Code", "PLU") {
    setObjectName("frmEcrPrgSharp450PLU");
    setWindowTitle("PLU");
    Edits = EditsBelowCode(*this, {{"Descriptor", "Descriptor"},
                                   {"Price", "Price"},
                                   {"Dept Num", "Department", 2},
                                   {"Base Quantity", "Base Quantity"},
                                   {"Tare Table Num", "Tare Table", 1},
                                   {"Age Limitation", "Age Limitation", 2}});
    // The form's own name and the base's edtCode point to the same edit. Seven places leave room
    // for the minus sign of the low limit "-999999".
    edtPLUCode = edtCode = CodeEdit(*this, "edtPLUCode", "PLU Code", "000000", "999999", "-999999", 7);
    cbxAmtEntry = AddList("cbxAmtEntry", "Amount Entry", "Amount Entry Type", false,
                          {"Inhibited", "Open", "Preset", "Open & Preset"}, 12);
    // Sign is a logical field: "+" is stored as false and "-" as true.
    cbxSign = AddList("cbxSign", "Sign", "Sign", true, {"+", "-"}, 40);
    cbxScale =
        AddList("cbxScale", "Scale Entry", "Scale Entry", false, {"Inhibited", "Allowed", "Compulsory"}, 68);
    AddCheck("chkLinkPLU", "Link PLU", "Link PLU", 330, 110);
    AddCheck("chkTaxable1", "Taxable 1", "Taxable 1", 12, 230);
    AddCheck("chkTaxable2", "Taxable 2", "Taxable 2", 180, 230);
    AddCheck("chkTaxable3", "Taxable 3", "Taxable 3", 12, 254);
    AddCheck("chkTaxable4", "Taxable 4", "Taxable 4", 180, 254);
    AddCheck("chkFoodStamp", "Food Stamp", "Food Stamp", 330, 230);
    resize(620, 330);
}

// The shared step fills only a blank descriptor; here the default replaces any text the base has
// put there.
void TfrmEcrPrgSharp450PLU::tblToUseNewRecord(TDataSet& dataSet) {
    TfrmEcrPrgSharp450ItemForm::tblToUseNewRecord(dataSet);
    dataSet.FieldByName("Descriptor")
        .SetAsString(Sharp450DefaultDescriptor("PLU", std::to_string(edtCode->GetIntValue())));
    dataSet.FieldByName("Taxable 1").SetAsBoolean(true);
}

// Goes straight to the maintenance base, as the shared OK would store the lists a second time.
// StoreLists comes first because it puts a browsing table in edit state, which the write to
// DtModified needs.
void TfrmEcrPrgSharp450PLU::btnOKClick(QObject* sender) {
    StoreLists();
    if (tblToUse && tblToUse->Active())
        tblToUse->FieldByName("DtModified").SetAsDateTime(Now());
    TFrmEcrPrgMntCtrlDtl::btnOKClick(sender);
}

// ---- UPC/EAN -------------------------------------------------------------------------------

TfrmEcrPrgSharp450UPCEAN::TfrmEcrPrgSharp450UPCEAN(QWidget* owner)
    : TfrmEcrPrgSharp450ItemForm(owner, "UPCEAN Code", "UPC") {
    setObjectName("frmEcrPrgSharp450UPCEAN");
    setWindowTitle("UPC/EAN");
    Edits = EditsBelowCode(*this, {{"Descriptor", "Descriptor"},
                                   {"Price", "Price", 7},
                                   {"Price 2", "Price 2", 7},
                                   {"Price 3", "Price 3", 7},
                                   {"Dept Num", "Department", 2},
                                   {"Base Quantity", "Base Quantity", 2},
                                   {"Tare Table Num", "Tare Table", 1},
                                   {"Age Limitation", "Age Limitation", 2},
                                   {"Mix Match Table", "Mix and Match", 2},
                                   {"Last Purch Date Day", "Last Purchase Day"},
                                   {"Last Purch Date Mo", "Last Purchase Month"}});
    edtUPCEANCode = edtCode =
        CodeEdit(*this, "edtUPCEANCode", "UPC/EAN Code", "0000000000000", "9999999999999", "0", 14);
    // The stored types run from 0 for UPC-E to 3 for EAN 13, in the same order as in the UPC/EAN
    // link form.
    cbxEAN = AddList("cbxEAN", "EAN Code", "Type", false, {"UPC-E", "UPC-A", "EAN 8", "EAN 13"}, 12);
    cbxRecDel =
        AddList("cbxRecDel", "Record Delete", "Record Delete", true, {"Delete At XZ", "Non Delete"}, 40);
    cbxSign = AddList("cbxSign", "Sign", "Sign", true, {"+", "-"}, 68);
    cbxScale =
        AddList("cbxScale", "Scale Entry", "Scale Entry", false, {"Inhibited", "Allowed", "Compulsory"}, 96);
    // Here 0 is "Allowed" and 1 is "Inhibited", the other way round from Scale Entry, so the two
    // lists cannot share their texts.
    cbxPriceShift = AddList("cbxPriceShift", "Price Shift", "Price Shift", false,
                            {"Allowed", "Inhibited", "Compulsory"}, 124);
    AddCheck("chkLinkUPCEAN", "Link UPC/EAN", "Link UPCEAN", 330, 160);
    AddCheck("chkTaxable1", "Taxable 1", "Taxable 1", 330, 184);
    AddCheck("chkTaxable2", "Taxable 2", "Taxable 2", 460, 184);
    AddCheck("chkTaxable3", "Taxable 3", "Taxable 3", 330, 208);
    AddCheck("chkTaxable4", "Taxable 4", "Taxable 4", 460, 208);
    AddCheck("chkFoodStamp", "Food Stamp", "Food Stamp", 330, 232);
    resize(620, 420);
}

// The shared item form stays unregistered: it needs a code field and a prefix from a derived form.
void RegisterSharp450ItemForms() {
    RegisterMntFormClass<TfrmEcrPrgSharp450PLU>("TfrmEcrPrgSharp450PLU");
    RegisterMntFormClass<TfrmEcrPrgSharp450UPCEAN>("TfrmEcrPrgSharp450UPCEAN");
}

} // namespace ecr
