/*
 * Defines the Sharp 600 editing forms: a department grid, record forms for the larger tables and
 * small forms for single records. Helper functions build lists of control descriptions, and the
 * base constructors turn these into widgets tied to record fields. Forms with extra needs override
 * FormActivate to show what the lists cannot express, and btnOKClick to check or tidy the record
 * before or after the inherited step. Handlers that touch the record first test for an open table
 * and write through EditField. The last function registers the forms by class name, along with two
 * declared in other headers.
 */
#include "models/sharp600/forms/Sharp600TableForms.h"

#include "core/forms/MntForms.h"
#include "models/sharp600/forms/EcrPrgSharp600GraphicLogoFm.h"
#include "models/sharp600/forms/EcrPrgSharp600KeyboardFm.h"
#include "platform/base/DateTime.h"
#include "platform/base/Messages.h"
#include "platform/db/Table.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <string>
#include <vector>

namespace ecr {

namespace {

using C = TSharp600Control;

// Pads to two digits, so 7 gives "07" and 12 gives "12". The combo and condiment tables name their
// fields this way ("PLU 07"), while the menu and server tables use plain numbers ("PLU 7",
// "GLU7"), so the two styles cannot be swapped.
std::string Two(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

// The position is the stored meaning: No is 0 or false, Yes is 1 or true. Flag and List rows share
// it, so reversing the two words would turn around the fields of several forms.
const std::vector<std::string> kNoYes = {"No", "Yes"};

// Describes the department form. An empty Column row starts the next column, and numbered controls
// are appended in loops so that caption and field are formed from the same counter.
std::vector<TSharp600Control> DeptControls() {
    std::vector<C> c = {
        {C::Edit, "edtDeptNum", "Dept Num", "Dept Num", 2},
        {C::Edit, "edtDescriptor", "Descriptor", "Descriptor", 16},
        {C::Edit, "edtPrice", "Price", "Price", 7},
        {C::Flag, "cbxSign", "Sign", "Sign", 0, {"POSITIVE", "NEGATIVE"}},
        {C::List, "cbxDepartment", "Department Type", "Dept Type", 0, {"NORMAL", "HASH", "BR", "GAS"}},
        {C::List, "cbxScale", "Scale", "Scale Entry", 0, {"INHIBIT", "ENABLE", "COMPULSORY "}},
        {C::List,
         "cbxAmtEntryType",
         "Amount Entry Type",
         "Amt Entry Type",
         0,
         {"IHIBIT", "OPEN", "PRESET", "OPEN & PRESET"}},
        {C::List, "cbxSIF", "SIF", "SIF", 0, {"Normal", "SICS", "SIF"}},
        {C::DBList,
         "chkTareTableNum",
         "Tare Table No.",
         "Tare Table Num",
         0,
         {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {C::Edit, "edtHalo", "HALO", "HALO"},
        {C::Edit, "edtLalo", "LALO", "LALO"},
        {C::Edit, "edtServerGrpNum", "Server Grp Num", "Server Grp Num"},
        {C::Edit, "edtGroup", "Group", "Group"},
        {C::Edit, "edtKeyData", "Key Data", "Key Data"},
        {C::Edit, "edtAgeLimit", "Age Limit", "Age Limit"},
        {C::Column, ""},
    };
    // The names are literals in a static array, so the pointers handed to the rows stay valid
    // after this function returns. ServerControls needs extra care for the same reason, because
    // its names are put together at run time.
    static const char* const outputs[] = {"edtOutputKPNum1", "edtOutputKPNum2", "edtOutputKPNum3"};
    for (int k = 1; k <= 3; ++k)
        c.push_back({C::Edit, outputs[k - 1], "Output KP Num " + std::to_string(k),
                     "Output KP Num " + std::to_string(k)});
    c.push_back({C::Check, "chkModifiedOutput", "Modified Output", "Modified Output"});
    c.push_back({C::Check, "chkCHITReceipt", "CHIT Receipt", "Print on Receipt"});
    c.push_back({C::Check, "chkItemVP", "Item VP", "Item VP"});
    // Caption and field are spelled differently here: the user reads "Taxable 1" but the field is
    // "Taxable1" without a space. The discounts below follow suit, with "Group Discount 1" shown
    // for "Grp Disc1".
    static const char* const taxable[] = {"chkTaxable1", "chkTaxable2", "chkTaxable3", "chkTaxable4"};
    for (int k = 1; k <= 4; ++k)
        c.push_back(
            {C::Check, taxable[k - 1], "Taxable " + std::to_string(k), "Taxable" + std::to_string(k)});
    static const char* const discounts[] = {"chkGrpDisc1", "chkGrpDisc2", "chkGrpDisc3"};
    for (int k = 1; k <= 3; ++k)
        c.push_back({C::Check, discounts[k - 1], "Group Discount " + std::to_string(k),
                     "Grp Disc" + std::to_string(k)});
    c.push_back({C::Check, "chkFS", "Food Stamp", "FS"});
    return c;
}

// Describes a combo meal: general settings in the first column, then nine component lines in the
// second. The three name arrays run in parallel and must each hold nine entries, since the loop
// indexes them with the same counter.
std::vector<TSharp600Control> ComboControls() {
    static const char* const plu[] = {"edtPLU01", "edtPLU02", "edtPLU03", "edtPLU04", "edtPLU05",
                                      "edtPLU06", "edtPLU07", "edtPLU08", "edtPLU09"};
    static const char* const price[] = {"edtPrice01", "edtPrice02", "edtPrice03", "edtPrice04", "edtPrice05",
                                        "edtPrice06", "edtPrice07", "edtPrice08", "edtPrice09"};
    static const char* const price2[] = {"edtPrice201", "edtPrice202", "edtPrice203",
                                         "edtPrice204", "edtPrice205", "edtPrice206",
                                         "edtPrice207", "edtPrice208", "edtPrice209"};
    std::vector<C> c = {
        {C::Edit, "edtText", "Text", "Text", 16},
        {C::Edit, "edtTableNumber", "Table Number", "Table Number"},
        {C::Flag, "cbCondEntry", "Condiment Entry", "Cond Entry", 0, {"Non-Compulsory", "Compulsory"}},
        {C::Flag, "cbCondType", "Condiment Type", "Cond Type", 0, kNoYes},
        {C::Edit, "edtCondTblNum", "Cond Tbl Num", "Cond Tbl Num"},
        {C::Flag, "cbModOut", "Modified Output", "Modified", 0, kNoYes},
        {C::Flag, "cbChitReceipt", "Chit Receipt", "Chit Receipt", 0, kNoYes},
        {C::Edit, "edtKPText", "KP Text", "KP Text", 12},
        {C::Edit, "edtKpNo1", "Kp. No 1", "Kp. No 1"},
        {C::Edit, "edtKpNo2", "Kp. No 2", "Kp. No 2"},
        {C::Edit, "edtKpNo3", "Kp. No 3", "Kp. No 3"},
        {C::Edit, "edtCVM", "CVM", "CVM"},
        {C::Edit, "edtAttribute", "Attribute", "Attribute"},
        {C::Edit, "edtKeyEntry", "Key Entry", "Key Entry"},
        {C::Column, ""},
    };
    // Each pass adds one component as three edits, so n = 1 gives "PLU 01", "Price 01" and "Price2
    // 01", and the loop adds 27 edits in all.
    for (int n = 1; n <= 9; ++n) {
        c.push_back({C::Edit, plu[n - 1], "PLU " + Two(n), "PLU " + Two(n)});
        c.push_back({C::Edit, price[n - 1], "Price " + Two(n), "Price " + Two(n)});
        c.push_back({C::Edit, price2[n - 1], "Price2 " + Two(n), "Price2 " + Two(n)});
    }
    return c;
}

// Describes a condiment table with fifteen PLU slots. TFrmEcrPrgSharp600CondTbl::btnOKClick walks
// the same fifteen "PLU 01" to "PLU 15" fields, so a change in number or naming has to be made in
// both places.
std::vector<TSharp600Control> CondControls() {
    static const char* const plu[] = {"edtPLU01", "edtPLU02", "edtPLU03", "edtPLU04", "edtPLU05",
                                      "edtPLU06", "edtPLU07", "edtPLU08", "edtPLU09", "edtPLU10",
                                      "edtPLU11", "edtPLU12", "edtPLU13", "edtPLU14", "edtPLU15"};
    std::vector<C> c = {{C::Edit, "edtCondTblNum", "Cond Tbl Num", "Cond Tbl Num"},
                        {C::Edit, "edtNextTblNum", "Next Tbl Num", "Next Tbl Num"},
                        {C::Edit, "edtRepeat", "Repeat", "Repeat"},
                        {C::Column, ""}};
    for (int n = 1; n <= 15; ++n)
        c.push_back({C::Edit, plu[n - 1], "PLU # " + Two(n), "PLU " + Two(n)});
    return c;
}

// These five rows leave out the two dates of the customer record. The form's constructor places
// date pickers at rows five and six, counted from zero, so a row added here would collide with
// them unless those positions move too.
std::vector<TSharp600Control> CustomerControls() {
    return {{C::Edit, "edtCode", "Code", "Code", 14},
            {C::Edit, "edtName", "Name", "Name", 16},
            {C::Edit, "edtAddress", "Address", "Address", 40},
            {C::List, "cbxGuestUse", "Guest Use", "Guest Use", 0, kNoYes},
            {C::List, "cbxNewGuest", "New Guest", "New Guest", 0, kNoYes}};
}

// Describes a capture job: its number and four equal groups of text, print flag, entry type,
// maximum and minimum.
std::vector<TSharp600Control> CaptureJobControls() {
    static const char* const text[] = {"edtText1", "edtText2", "edtText3", "edtText4"};
    static const char* const print[] = {"chkPrintCapture1", "chkPrintCapture2", "chkPrintCapture3",
                                        "chkPrintCapture4"};
    static const char* const entry[] = {"cbxDataEntry1", "cbxDataEntry2", "cbxDataEntry3", "cbxDataEntry4"};
    static const char* const max[] = {"edtMax1", "edtMax2", "edtMax3", "edtMax4"};
    static const char* const min[] = {"edtMin1", "edtMin2", "edtMin3", "edtMin4"};
    std::vector<C> c = {{C::Edit, "edtCaptureNo", "Capture No", "Capture No"}};
    for (int n = 1; n <= 4; ++n) {
        const std::string k = std::to_string(n);
        // Breaks after the second group, which puts 1 + 2 * 5 = 11 controls in the first column
        // and 10 in the second.
        if (n == 3)
            c.push_back({C::Column, ""});
        c.push_back({C::Edit, text[n - 1], "Text " + k, "Text " + k, 12});
        c.push_back({C::Check, print[n - 1], "Print Capture Key Text " + k, "Print Capture " + k});
        c.push_back({C::List,
                     entry[n - 1],
                     "Data Entry Type " + k,
                     "Data Entry " + k,
                     0,
                     {"Inhibit", "Character", "Numeric"}});
        c.push_back({C::Edit, max[n - 1], "Max " + k, "Max " + k});
        c.push_back({C::Edit, min[n - 1], "Min " + k, "Min " + k});
    }
    return c;
}

// The choices of "Data Capture" are stored by position, so End is 1 and Begin is 2, the reverse of
// the order one might expect.
std::vector<TSharp600Control> CaptureKeyControls() {
    return {{C::Edit, "edtCaptureNo", "Capture No", "Capture No", 6},
            {C::Edit, "edtJobNo", "Job No", "Job No", 2},
            {C::Edit, "edtText", "Text", "Text", 12},
            {C::Check, "chkPrintCapture", "Print Capture Key Text", "Print Capture"},
            {C::List, "cbxCapture", "Enforcing Data Capture", "Data Capture", 0, {"No", "End", "Begin"}}};
}

// Describes a key that can hold a department or PLUs. Each group sits between Panel and EndPanel,
// so that ShowPanels can show or hide it as a whole by its name.
std::vector<TSharp600Control> DirectKeyControls() {
    std::vector<C> c = {
        {C::ReadOnly, "txtKeyPos", "Key Pos", "Key Pos"},
        {C::List, "cbxType", "Key Type", "Key Type", 0, {"UNUSED", "DEPT", "PLU", "COMBO PLU"}},
        {C::Panel, "pnlPLU", "", "", 5}};
    static const char* const level[] = {"edtLevel1", "edtLevel2", "edtLevel3", "edtLevel4", "edtLevel5"};
    for (int n = 1; n <= 5; ++n)
        c.push_back({C::Edit, level[n - 1], "Level " + std::to_string(n), "Level" + std::to_string(n), 6});
    c.push_back({C::EndPanel, ""});
    c.push_back({C::Column, ""});
    c.push_back({C::Panel, "pnlDept", "", "", 1});
    // The department code shares the field "Level1" with the first PLU level. The key type decides
    // how that number is to be read, which is why the two panels are never shown together.
    c.push_back({C::Edit, "edtDeptCode", "Dept. Code", "Level1", 2});
    c.push_back({C::EndPanel, ""});
    return c;
}

std::vector<TSharp600Control> KPMessageControls() {
    return {{C::Edit, "edtMessageText", "Message Text", "Message Text", 16},
            {C::Edit, "edtKPNo", "Reomote Printer", "KP No.", 1},
            {C::List, "cbxLocation", "Print Location", "Location", 0, {"Top", "Bottom"}}};
}

// Runs in parallel with kMenuEdits: entry n - 1 of both arrays belongs to menu line n. The
// constructor uses these names to create the lists, and the load and OK steps use them to find the
// lists again.
const char* const kMenuLists[] = {"cbMenu1",  "cbMenu2",  "cbMenu3",  "cbMenu4",  "cbMenu5",
                                  "cbMenu6",  "cbMenu7",  "cbMenu8",  "cbMenu9",  "cbMenu10",
                                  "cbMenu11", "cbMenu12", "cbMenu13", "cbMenu14", "cbMenu15"};
const char* const kMenuEdits[] = {"edtPLU1",  "edtPLU2",  "edtPLU3",  "edtPLU4",  "edtPLU5",
                                  "edtPLU6",  "edtPLU7",  "edtPLU8",  "edtPLU9",  "edtPLU10",
                                  "edtPLU11", "edtPLU12", "edtPLU13", "edtPLU14", "edtPLU15"};

// Describes the menu's number, title and fifteen PLU numbers.
std::vector<TSharp600Control> MenuControls() {
    std::vector<C> c = {{C::Edit, "edtNumber", "Menu Number", "Number", 2},
                        {C::Edit, "edtText", "Menu Title", "Text", 16}};
    for (int n = 1; n <= 15; ++n) {
        if (n == 8)
            c.push_back({C::Column, ""});
        // The kind lists beside these edits are added by the form; its OK step writes them.
        c.push_back({C::Edit, kMenuEdits[n - 1], "PLU " + std::to_string(n), "PLU " + std::to_string(n), 5});
    }
    return c;
}

// Describes a server record with its sign-on settings, followed by fifty GLU numbers.
std::vector<TSharp600Control> ServerControls() {
    std::vector<C> c = {{C::Edit, "edtServerCode", "Server Number", "Server Code"},
                        {C::Edit, "edtServerName", "Server Name", "Server Name"},
                        {C::Secret, "edtSecretCode", "Secret Code", "Secret Code", 4},
                        {C::Edit, "edtDrawerNum", "Drawer Num", "Drawer Num", 1},
                        {C::Edit, "edtRate", "Rate", "Rate", 5},
                        {C::Edit, "edtTerminalNum", "Terminal Num", "Terminal Num"},
                        {C::Edit, "edtIRC", "IRC", "IRC"},
                        {C::Check, "chkRegister", "Register", "Reg"},
                        {C::Check, "chkIndClkZ1", "Ind Clk Z1", "Ind Clk Z1"}};
    // The rows take these names as plain character pointers through c_str(), so the strings have
    // to outlive this call. The static list is filled once by the lambda and not changed
    // afterwards, which keeps those pointers valid for each form built later.
    static std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (int n = 1; n <= 50; ++n)
            v.push_back("edtGLU" + std::to_string(n));
        return v;
    }();
    for (int n = 1; n <= 50; ++n) {
        // The remainder is zero for n = 1, 18 and 35, so the GLU edits start a column of their own
        // and fill three columns of 17, 17 and 16.
        if ((n - 1) % 17 == 0)
            c.push_back({C::Column, ""});
        c.push_back({C::Edit, names[static_cast<size_t>(n - 1)].c_str(), "GLU" + std::to_string(n),
                     "GLU" + std::to_string(n)});
    }
    return c;
}

} // namespace

// ---- department grid ---------------------------------------------------------------------------

TFrmEcrPrgSharp600DeptGrd::TFrmEcrPrgSharp600DeptGrd(QWidget* owner)
    : TSharp750StampedGrd(owner, "FrmEcrPrgSharp600DeptGrd", kFirstStampColumn, false) {}

// ---- record forms -------------------------------------------------------------------------------

TfrmEcrPrgSharp600Dept::TfrmEcrPrgSharp600Dept(QWidget* owner)
    : TSharp600RecordForm(owner, "frmEcrPrgSharp600Dept", "Department", DeptControls()) {}

TFrmEcrPrgSharp600Combo::TFrmEcrPrgSharp600Combo(QWidget* owner)
    : TSharp600RecordForm(owner, "FrmEcrPrgSharp600Combo", "Combo Meal", ComboControls()) {}

TFrmEcrPrgSharp600CondTbl::TFrmEcrPrgSharp600CondTbl(QWidget* owner)
    : TSharp600RecordForm(owner, "FrmEcrPrgSharp600CondTbl", "Condiment Table", CondControls()) {}

// Closes gaps in the PLU list after the inherited step has dealt with the user's entries. Filled
// slots move up in their original order: with 10, 0, 30 in the first three, slot 1 stays, slot 2
// is skipped, and 30 goes to slot 2 while slot 3 becomes 0, giving 10, 30, 0.
void TFrmEcrPrgSharp600CondTbl::btnOKClick(QObject* sender) {
    TSharp600RecordForm::btnOKClick(sender);
    if (!tblToUse || !tblToUse->Active())
        return;
    bool moved = false;
    int k = 0;
    for (int n = 1; n <= 15; ++n) {
        // An empty field counts as 0, meaning an unused slot. The number is copied out before
        // anything is written, so later assignments cannot change it.
        const TField& f = tblToUse->FieldByName("PLU " + Two(n));
        const std::int64_t value = f.IsNull() ? 0 : f.AsLargeInt();
        if (value == 0)
            continue;
        // k counts the filled slots so far and is thus the place this value belongs. While it
        // equals n there has been no gap yet and nothing needs to move.
        ++k;
        if (k == n)
            continue;
        // Here k is less than n, so the target was already read and is either empty or has been
        // moved up itself. Writing there loses nothing, and clearing slot n afterwards keeps the
        // PLU from appearing twice.
        EditField("PLU " + Two(k)).SetAsLargeInt(value);
        EditField("PLU " + Two(n)).SetAsLargeInt(0);
        moved = true;
    }
    // The record is posted again, and the user told, only when something moved. A list without
    // gaps, or one that is entirely empty, stays as the inherited step left it.
    if (moved) {
        tblToUse->Post();
        ShowMessage(kGapMessage);
    }
}

// Adds two date pickers to the listed controls. Each is paired with a hidden edit bound to the
// same date field: the edit reports changes in the record, the picker reports changes by the user,
// and syncing_ keeps one from setting off the other in a circle.
TFrmEcrPrgSharp600Customer::TFrmEcrPrgSharp600Customer(QWidget* owner)
    : TSharp600RecordForm(owner, "FrmEcrPrgSharp600Customer", "Customer Preset", CustomerControls()) {
    auto picker = [this](const char* name, const char* caption, int top) {
        auto* label = new QLabel(ToQ(caption), this);
        label->setGeometry(10, top + 3, 130, 20);
        auto* p = new QDateEdit(this);
        p->setObjectName(name);
        p->setDisplayFormat("M/d/yyyy");
        p->setGeometry(140, top, 130, 22);
        return p;
    };
    // The edit is never seen. Being tied to the field, its text changes with the record, and that
    // signal is what updates the picker.
    auto hidden = [this](const char* name, const char* field) {
        auto* e = new ui::TDBEdit(this);
        e->setObjectName(name);
        e->SetDataField(field);
        e->hide();
        return e;
    };
    // The pickers follow the five listed rows, at 10 + 120 = 130 and 10 + 144 = 154.
    edtMakeDate2 = picker("edtMakeDate2", "Guest Code Make Date", 10 + 5 * 24);
    edtBuyDate2 = picker("edtBuyDate2", "New Buy Date", 10 + 6 * 24);
    edtMakeDate = hidden("edtMakeDate", "Make Date");
    edtBuyDate = hidden("edtBuyDate", "Buy Date");
    // The height is set by hand to 10 + 192 + 70 = 272, which makes room for the added rows and
    // the area below them.
    resize(width(), 10 + 8 * 24 + 70);
    ui::ConnectGuarded(edtMakeDate, &QLineEdit::textChanged, this,
                       [this](const QString&) { edtDateChange(edtMakeDate, edtMakeDate2); });
    ui::ConnectGuarded(edtBuyDate, &QLineEdit::textChanged, this,
                       [this](const QString&) { edtDateChange(edtBuyDate, edtBuyDate2); });
    ui::ConnectGuarded(edtMakeDate2, &QDateEdit::dateChanged, this,
                       [this](const QDate&) { edtDate2Change(edtMakeDate2, "Make Date"); });
    ui::ConnectGuarded(edtBuyDate2, &QDateEdit::dateChanged, this,
                       [this](const QDate&) { edtDate2Change(edtBuyDate2, "Buy Date"); });
}

// Fills both pickers explicitly after the record is loaded. The signals fire only when a text
// changes, so a picker could otherwise keep an old date when the text happens to stay the same.
void TFrmEcrPrgSharp600Customer::FormActivate() {
    TSharp600RecordForm::FormActivate();
    edtDateChange(edtMakeDate, edtMakeDate2);
    edtDateChange(edtBuyDate, edtBuyDate2);
}

// Carries a date from the record to its picker. The edit passed in serves just to tell which field
// is meant; the value itself is read from the table.
void TFrmEcrPrgSharp600Customer::edtDateChange(ui::TDBEdit* text, QDateEdit* picker) {
    if (syncing_ || !tblToUse || !tblToUse->Active())
        return;
    const std::string field = text == edtMakeDate ? "Make Date" : "Buy Date";
    const std::string value = tblToUse->FieldByName(field).AsString();
    // Setting the picker sends dateChanged, which would call edtDate2Change and write to the
    // record. The flag makes that call return at once, so merely showing a record does not begin
    // an edit.
    syncing_ = true;
    const QDate d = QDate::fromString(ToQ(value), "M/d/yyyy");
    // An empty or unreadable value leaves the picker on its former date.
    if (d.isValid())
        picker->setDate(d);
    syncing_ = false;
    // Raised after the flag is cleared, so later changes are still followed. An empty field is
    // accepted silently, but text that does not fit the month/day/year pattern, such as one with
    // 13 in the month place, is reported.
    if (!value.empty() && !d.isValid())
        throw EConvertError("'" + value + "' is not a valid date");
}

// Carries a date chosen by the user to the record, in the same text pattern that edtDateChange
// reads.
void TFrmEcrPrgSharp600Customer::edtDate2Change(QDateEdit* picker, const char* field) {
    if (syncing_ || !tblToUse || !tblToUse->Active())
        return;
    const std::string text = FromQ(picker->date().toString("M/d/yyyy"));
    // Comparing first avoids opening an edit when the record already holds this date. The flag
    // then stops the change of the bound edit from coming back to the picker.
    if (tblToUse->FieldByName(field).AsString() != text) {
        syncing_ = true;
        EditField(field).SetAsString(text);
        syncing_ = false;
    }
}

TFrmEcrPrgSharp600CaptureJob::TFrmEcrPrgSharp600CaptureJob(QWidget* owner)
    : TSharp600RecordForm(owner, "FrmEcrPrgSharp600CaptureJob", "Capture Job Preset", CaptureJobControls()) {}

TFrmEcrPrgSharp600CaptureKey::TFrmEcrPrgSharp600CaptureKey(QWidget* owner)
    : TSharp600RecordForm(owner, "FrmEcrPrgSharp600CaptureKey", "Capture Key Preset", CaptureKeyControls()) {}

TFrmEcrPrgSharp600DirectKey::TFrmEcrPrgSharp600DirectKey(QWidget* owner)
    : TSharp600RecordForm(owner, "FrmEcrPrgSharp600DirectKey", "Direct Key", DirectKeyControls()) {
    auto* type = ControlAs<QComboBox>("cbxType");
    // The activated signal comes from a choice by the user and not from setting the index in code,
    // so loading a record does not write the type back.
    ui::ConnectGuarded(type, &QComboBox::activated, this, [this](int) { cbxTypeChange(); });
}

// Type 1 (DEPT) shows the department panel, and types 2 and 3 (PLU and COMBO PLU) show the PLU
// levels. UNUSED, or no selection at -1, hides both.
void TFrmEcrPrgSharp600DirectKey::ShowPanels(int type) {
    Control("pnlDept")->setVisible(type == 1);
    Control("pnlPLU")->setVisible(type >= 2);
}

void TFrmEcrPrgSharp600DirectKey::FormActivate() {
    auto* type = ControlAs<QComboBox>("cbxType");
    // An earlier record may have left the list disabled with a hint, as happens below for unused
    // keys. Both are reset before the new record is loaded.
    type->setEnabled(true);
    type->setToolTip({});
    TSharp600RecordForm::FormActivate();
    if (!tblToUse || !tblToUse->Active())
        return;
    const int t = type->currentIndex();
    ShowPanels(t);
    // A key loaded as UNUSED cannot be given another type here, and the tooltip tells the user so.
    // This is decided on activation alone: choosing UNUSED by hand hides the panels but leaves the
    // list enabled until the next activation.
    if (t == 0) {
        type->setEnabled(false);
        type->setToolTip(kUnusedHint);
    }
}

// Follows the user's choice by switching the panels and storing the position as "Key Type". With
// no selection the index is -1, and the record is left alone.
void TFrmEcrPrgSharp600DirectKey::cbxTypeChange() {
    const int t = ControlAs<QComboBox>("cbxType")->currentIndex();
    ShowPanels(t);
    if (tblToUse && tblToUse->Active() && t >= 0)
        EditField("Key Type").SetAsInteger(t);
}

TFrmEcrPrgSharp600KPMessageFM::TFrmEcrPrgSharp600KPMessageFM(QWidget* owner)
    : TSharp600RecordForm(owner, "FrmEcrPrgSharp600KPMessageFM", "Message Text", KPMessageControls()) {
    auto* location = ControlAs<QComboBox>("cbxLocation");
    // Stores the choice at once, Top as 0 and Bottom as 1, instead of waiting for OK.
    ui::ConnectGuarded(location, &QComboBox::activated, this, [this](int index) {
        if (tblToUse && tblToUse->Active() && index >= 0)
            EditField("Location").SetAsInteger(index);
    });
}

void TFrmEcrPrgSharp600KPMessageFM::FormActivate() {
    TSharp600RecordForm::FormActivate();
}

TFrmEcrPrgSharp600PLUMenuFm::TFrmEcrPrgSharp600PLUMenuFm(QWidget* owner)
    : TSharp600RecordForm(owner, "FrmEcrPrgSharp600PLUMenuFm", "PLU Menu", MenuControls()) {
    // A kind list beside each number edit.
    for (int n = 1; n <= 15; ++n) {
        // The list gets the same parent as the edit, so the edit's coordinates can be used for it
        // unchanged.
        QWidget* edit = Control(kMenuEdits[n - 1]);
        auto* combo = new QComboBox(edit->parentWidget());
        combo->setObjectName(kMenuLists[n - 1]);
        for (const char* item : {"INHIBIT", "MENU", "PLU"})
            combo->addItem(item);
        combo->setGeometry(edit->x() + edit->width() + 6, edit->y(), 90, edit->height());
        // The edit is cut to 60 pixels and the list moved to 66, a gap of 6. The move replaces the
        // position set above, while the width of 90 and the height from there remain.
        edit->resize(60, edit->height());
        combo->move(edit->x() + 66, edit->y());
    }
    resize(width() + 40, height());
}

// Loads the fifteen kind lists, which have no rows in MenuControls and so are not known to the
// base.
void TFrmEcrPrgSharp600PLUMenuFm::FormActivate() {
    TSharp600RecordForm::FormActivate();
    if (!tblToUse || !tblToUse->Active())
        return;
    for (int n = 1; n <= 15; ++n) {
        auto* combo = findChild<QComboBox*>(kMenuLists[n - 1]);
        const TField& f = tblToUse->FieldByName("MenuType " + std::to_string(n));
        const int kind = f.IsNull() ? 0 : f.AsInteger();
        // An empty field shows INHIBIT, and a stored number outside 0 to 2 shows no selection
        // rather than a wrong kind.
        combo->setCurrentIndex(kind >= 0 && kind < 3 ? kind : -1);
    }
}

// Stores the kinds and numbers line by line, then runs the inherited step. A line with kind MENU
// or PLU needs a number, and the first one without stops the whole OK.
void TFrmEcrPrgSharp600PLUMenuFm::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        for (int n = 1; n <= 15; ++n) {
            auto* combo = findChild<QComboBox*>(kMenuLists[n - 1]);
            auto* edit = findChild<QLineEdit*>(kMenuEdits[n - 1]);
            // A list without a selection has index -1, which is stored as 0, INHIBIT.
            const int kind = std::max(0, combo->currentIndex());
            const std::string number = "PLU " + std::to_string(n);
            EditField("MenuType " + std::to_string(n)).SetAsInteger(kind);
            const std::string text = FromQ(edit->text()).empty() ? "0" : FromQ(edit->text());
            // The line is refused when neither the field nor the edit holds a number other than
            // zero. With kind PLU, field 0 and text "000", no character differs from '0' and the
            // message appears; typing "12" passes. An empty edit was turned into "0" above and is
            // treated alike.
            if (kind != 0 &&
                (tblToUse->FieldByName(number).IsNull() || tblToUse->FieldByName(number).AsFloat() == 0) &&
                (text == "0" || text.find_first_not_of('0') == std::string::npos)) {
                MessageDlg(kZeroMessage, TMsgDlgType::mtInformation, mbOK);
                // Leaves without the inherited step, so the user can correct the line. The earlier
                // lines and this line's kind are already assigned to the record, which stays in
                // edit.
                return;
            }
            // An inhibited line has its number reset to 0, whatever was typed beside it.
            if (kind != 0)
                EditField(number).SetAsString(text);
            else
                EditField(number).SetAsInteger(0);
        }
    }
    TSharp600RecordForm::btnOKClick(sender);
}

TFrmEcrPrgSharp600Server::TFrmEcrPrgSharp600Server(QWidget* owner)
    : TSharp600RecordForm(owner, "FrmEcrPrgSharp600Server", "Server", ServerControls()) {}

// ---- one-record forms -----------------------------------------------------------------------------

TFrmEcrPrgSharp600Glu::TFrmEcrPrgSharp600Glu(QWidget* owner)
    : TSharp600SingleForm(owner, "FrmEcrPrgSharp600Glu", "GLU",
                          {{C::Edit, "edtStartCode", "Start Code", "GLU Start Code", 4},
                           {C::Edit, "edtEndCode", "End Code", "GLU End Code", 4}}) {}

// Shows the totals through ReadOnly rows, so this form offers nothing to type into.
TfrmEcrPrgSharp600GT::TfrmEcrPrgSharp600GT(QWidget* owner)
    : TSharp600SingleForm(owner, "frmEcrPrgSharp600GT", "Grand Total",
                          {{C::ReadOnly, "edtGT1", "GT 1", "GT 1"},
                           {C::ReadOnly, "edtGT2", "GT 2", "GT 2"},
                           {C::ReadOnly, "edtGT3", "GT 3 (-)", "GT 3"},
                           {C::ReadOnly, "edtTrainingGT", "Training GT", "Training GT"},
                           {C::ReadOnly, "edtBalanceGT", "Balance GT", "Balance GT"}}) {}

void TfrmEcrPrgSharp600GT::btnOKClick(QObject* sender) {
    // In browse state nothing is pending, so the form reports OK and closes without the inherited
    // step. If the record is already being edited or inserted, the base handler finishes it as
    // usual.
    if (tblToUse && tblToUse->Active() && tblToUse->State() == dsBrowse) {
        SetModalResult(mrOk);
        close();
        return;
    }
    TSharp600SingleForm::btnOKClick(sender);
}

// The counters are split over two columns of six and five. "Server" and "PLU" are each one field,
// although their captions name both Z1 and Z2.
TFrmEcrPrgSharp600ZCounts::TFrmEcrPrgSharp600ZCounts(QWidget* owner)
    : TSharp600SingleForm(owner, "FrmEcrPrgSharp600ZCounts", "Z Counts",
                          {{C::ReadOnly, "txtTransactionZ1", "Transaction Z1", "Transaction Z1"},
                           {C::ReadOnly, "txtConsTransZ1", "Cons Trans Z1", "Cons Trans Z1"},
                           {C::ReadOnly, "txtServer", "Server Z1/Z2", "Server"},
                           {C::ReadOnly, "txtHourly", "Hourly Z1", "Hourly"},
                           {C::ReadOnly, "txtPLU", "PLU Z1/Z2", "PLU"},
                           {C::ReadOnly, "txtGLU", "GLU Z1", "GLU"},
                           {C::Column, ""},
                           {C::ReadOnly, "txtTransactionZ2", "Transaction Z2", "Transaction Z2"},
                           {C::ReadOnly, "txtConsTransZ2", "Cons Trans Z2", "Cons Trans Z2"},
                           {C::ReadOnly, "txtDaily", "Daily Net Z2", "Daily"},
                           {C::ReadOnly, "txtDepartmentZ1", "Department Z1", "Department Z1"},
                           {C::ReadOnly, "txtDepartmentZ2", "Department Z2", "Department Z2"}}) {}

TFrmEcrPrgSharp600TaxQuantity::TFrmEcrPrgSharp600TaxQuantity(QWidget* owner)
    : TSharp600SingleForm(owner, "FrmEcrPrgSharp600TaxQuantity", "Tax Quantity",
                          {{C::Edit, "edtTaxQty", "Tax Quantity", "Tax Qty"}}) {
    resize(510, 120); // room for the button row
}

// Registers the forms by class name, after the common ones. A new form class needs its own line
// here to be reachable by name.
void RegisterSharp600TableFormClasses() {
    RegisterMntForms();
    RegisterMntFormClass<TFrmEcrPrgSharp600DeptGrd>("TFrmEcrPrgSharp600DeptGrd");
    RegisterMntFormClass<TfrmEcrPrgSharp600Dept>("TfrmEcrPrgSharp600Dept");
    RegisterMntFormClass<TFrmEcrPrgSharp600Combo>("TFrmEcrPrgSharp600Combo");
    RegisterMntFormClass<TFrmEcrPrgSharp600CondTbl>("TFrmEcrPrgSharp600CondTbl");
    RegisterMntFormClass<TFrmEcrPrgSharp600Customer>("TFrmEcrPrgSharp600Customer");
    RegisterMntFormClass<TFrmEcrPrgSharp600CaptureJob>("TFrmEcrPrgSharp600CaptureJob");
    RegisterMntFormClass<TFrmEcrPrgSharp600CaptureKey>("TFrmEcrPrgSharp600CaptureKey");
    RegisterMntFormClass<TFrmEcrPrgSharp600DirectKey>("TFrmEcrPrgSharp600DirectKey");
    RegisterMntFormClass<TFrmEcrPrgSharp600KPMessageFM>("TFrmEcrPrgSharp600KPMessageFM");
    RegisterMntFormClass<TFrmEcrPrgSharp600PLUMenuFm>("TFrmEcrPrgSharp600PLUMenuFm");
    RegisterMntFormClass<TFrmEcrPrgSharp600Server>("TFrmEcrPrgSharp600Server");
    RegisterMntFormClass<TFrmEcrPrgSharp600Glu>("TFrmEcrPrgSharp600Glu");
    RegisterMntFormClass<TfrmEcrPrgSharp600GT>("TfrmEcrPrgSharp600GT");
    RegisterMntFormClass<TFrmEcrPrgSharp600ZCounts>("TFrmEcrPrgSharp600ZCounts");
    RegisterMntFormClass<TFrmEcrPrgSharp600TaxQuantity>("TFrmEcrPrgSharp600TaxQuantity");
    // These two classes come from the keyboard and graphic logo headers included above; just their
    // registration is done here.
    RegisterMntFormClass<TfrmEcrPrgSharp600Keyboard>("TfrmEcrPrgSharp600Keyboard");
    RegisterMntFormClass<TFrmEcrPrgSharp600GraphicLogo>("TFrmEcrPrgSharp600GraphicLogo");
}

} // namespace ecr
