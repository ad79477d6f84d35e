/*
 * Edits, checks and completes the PLU table, one row at a time in a record form or many at once in
 * a grid, and sets up sale lists over two PLU classes. In the grid, filling blanks supplies a
 * value for each field that verifying demands, so the two field lists must stay in step. The
 * record form follows the table through a hooked data-change handler and, when another number is
 * entered, posts or cancels the current row before finding or appending the new one. Both share
 * the type names and the default text.
 */
#include "models/sharp600/forms/Sharp600PluForms.h"

#include "core/forms/MntForms.h"
#include "models/sharp750/Sharp750Plu.h"
#include "platform/base/Ansi.h"
#include "platform/base/DateTime.h"
#include "platform/base/Messages.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QHBoxLayout>

#include <cmath>
#include <cstdio>

namespace ecr {

namespace {

TSharpPluGrdLook GridLook() {
    TSharpPluGrdLook look;
    look.listingButton = "btnInvtExp";
    look.pluCaption = "PLU Num";
    look.pluMask = "0000000000000";
    look.pluHigh = "9999999999999";
    look.pluLow = "0";
    look.pluMaxLength = 14;
    look.codeField = "PLU Num";
    look.nameField = "Price Name 1";
    look.nameCaption = "Price Name 1";
    return look;
}

// The order is fixed: btnSearchClick decides by position, 0 for number and type, 1 for number, 2
// for type and 3 for name.
constexpr const char* kSearchItems[] = {"PLU NUM, Type", "PLU Num", "Type", "Price Name 1"};
constexpr const char* kNumberNeeded = "\n\r\n\rYou must enter a valid PLU Num";

// The blank check of the second phase, in order; the message names of two fields differ.
const std::vector<std::string>& BlankFields() {
    // Built once, on the first call, and shared afterwards. The first blank field in this order is
    // the one reported, so moving an entry changes which message the user sees first. A field
    // added here also needs a default in FillRecord, or filling blanks would no longer satisfy the
    // check.
    static const std::vector<std::string> fields = [] {
        std::vector<std::string> f = {"PLU Num",    "Index",          "Price Name 1", "Price 1",
                                      "Department", "Amt Entry Type", "Repeat Round", "Record Delete"};
        for (int k = 1; k <= 4; ++k)
            f.push_back("Taxable" + std::to_string(k));
        for (const char* n :
             {"FS", "Sign", "Commission", "Scale", "Tare Tbl Num", "Price Shift", "Coupon PLU",
              "Condiment Type", "Condiment Entry", "Condiment Tbl Num", "Link PLU"})
            f.push_back(n);
        for (int k = 1; k <= 6; ++k)
            f.push_back("Zero Price " + std::to_string(k));
        for (const char* n :
             {"Set Link Tbl Num", "Mix Match Tbl Num", "Base Qty", "Group 1", "Group 2", "Group 3",
              "Priority Grp", "Modified Output", "Print Receipt", "Output KP Num 1", "Output KP Num 2",
              "Output KP Num 3", "Grp Disc1", "Grp Disc2", "Grp Disc3", "Age Limit", "Key Data"})
            f.push_back(n);
        for (int k = 2; k <= 6; ++k)
            f.push_back("Price " + std::to_string(k));
        for (const char* n : {"Minimum Stock", "Stock", "CVM Character"})
            f.push_back(n);
        return f;
    }();
    return fields;
}

// A boolean is blank only when null, so a stored false counts as filled in. Other fields are blank
// when their text is empty.
bool Blank(const TField& f) {
    return f.DataType() == ftBoolean ? f.IsNull() : f.AsString().empty();
}

std::string Upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Accepts the text only if strtod consumes all of it: "12" passes, "12a" stops at the "a" and
// fails. The value may have been overwritten even when the result is false, so callers must test
// the result first.
bool ParseNumber(const std::string& text, double& value) {
    if (text.empty())
        return false;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    return end && *end == '\0';
}

} // namespace

// ---- PLU grid ------------------------------------------------------------------------------------

TfrmEcrPrgSharp600PluGrd::TfrmEcrPrgSharp600PluGrd(QWidget* owner)
    : TFrmEcrPrgSharpPluGrd(owner, GridLook()) {
    setObjectName("frmEcrPrgSharp600PluGrd");
    btnListingExport->setText("Listing  Export");
    btnFillBlanks->setObjectName("btnFill");
    lblVerify->setText("This button checks for incorrect PLU Fields. ");
    lblFillBlanks->setText("This button fills in blank PLU fields with\ndefault values.");
    cbxType = new QComboBox(PnlBtm);
    cbxType->setObjectName("cbxType");
    for (const char* t : kTypes)
        cbxType->addItem(t);
    cbxType->setCurrentIndex(0);
    auto* label = new QLabel("Type", PnlBtm);
    label->setObjectName("lblType");
    // With a box layout the type picker goes in front of the existing controls, label first.
    // Without one, nothing would place the two widgets, so they get fixed positions.
    if (auto* box = qobject_cast<QBoxLayout*>(PnlBtm->layout())) {
        box->insertWidget(0, label);
        box->insertWidget(1, cbxType);
    } else {
        label->setGeometry(8, 70, 40, 20);
        cbxType->setGeometry(50, 68, 100, 22);
    }
}

void TfrmEcrPrgSharp600PluGrd::FormActivate() {
    TFrmEcrPrgSharpPluGrd::FormActivate();
    if (!tblToUse)
        return;
    // Empty handlers replace whatever was set on the table up to this point, the base activation
    // included, so this has to come after the base call.
    tblToUse->BeforeInsert = [](TDataSet&) {};
    tblToUse->AfterInsert = [](TDataSet&) {};
    // The "Type" column picks from the five item code types.
    const auto& columns = DBGrid1->Columns();
    // The pick list is attached by column position, so the position is looked up by field name on
    // each activation instead of being assumed.
    for (size_t i = 0; i < columns.size(); ++i)
        if (SameText(columns[i].fieldName, "Type"))
            DBGrid1->SetPickList(static_cast<int>(i),
                                 std::vector<std::string>(std::begin(kTypes), std::end(kTypes)));
    // The items are replaced only if they are not yet this form's own. Doing it on each activation
    // would throw the user's choice back to the first item.
    if (rgpSearchBy->Count() != static_cast<int>(std::size(kSearchItems)) ||
        rgpSearchBy->Item(0) != kSearchItems[0]) {
        rgpSearchBy->SetItems(std::vector<std::string>(std::begin(kSearchItems), std::end(kSearchItems)));
        rgpSearchBy->SetItemIndex(0);
    }
}

// Pads the number to five digits behind "PL" and cuts the result to seven characters: 42 gives
// "PL00042", while 1234567 gives "PL1234567" and is cut to "PL12345". A null number counts as 0
// and gives "PL00000". The record form uses the same method for its new records.
std::string TfrmEcrPrgSharp600PluGrd::DefaultText(const TField& pluNum) {
    char digits[40];
    std::snprintf(digits, sizeof digits, "%.0f", pluNum.IsNull() ? 0.0 : pluNum.AsFloat());
    std::string n = digits;
    while (n.size() < 5)
        n.insert(0, "0");
    return ("PL" + n).substr(0, 7);
}

// The base handler runs after DtModified is set but before the other defaults, so the values
// assigned below it win over its own. The text is derived from the PLU number as it stands after
// the base call. FillRecord uses the same department, entry type and first zero-price default.
void TfrmEcrPrgSharp600PluGrd::tblToUseNewRecord(TDataSet& ds) {
    ds.FieldByName("DtModified").SetAsDateTime(Now());
    TFrmEcrPrgSharpPluGrd::tblToUseNewRecord(ds);
    ds.FieldByName("DtDeleted").SetAsDateTime(0);
    ds.FieldByName("DtAdded").SetAsDateTime(Now());
    ds.FieldByName("Index").SetAsInteger(ds.RecordCount() + 1);
    ds.FieldByName("Type").SetAsString("PLU");
    const std::string text = DefaultText(ds.FieldByName("PLU Num"));
    ds.FieldByName("Price Name 1").SetAsString(text);
    for (int k = 1; k <= 6; ++k)
        ds.FieldByName("KP Text " + std::to_string(k)).SetAsString(text);
    ds.FieldByName("Department").SetAsInteger(1);
    ds.FieldByName("Amt Entry Type").SetAsInteger(2);
    ds.FieldByName("Zero Price 1").SetAsBoolean(true);
}

void TfrmEcrPrgSharp600PluGrd::btnCopyClick() {
    if (!tblToUse || !tblToUse->Active())
        return;
    TTable& t = *tblToUse;
    LeaveEdit();
    // The values are taken as text before Insert, because afterwards the table's fields belong to
    // the new row and the source can no longer be read through them.
    std::vector<std::pair<std::string, std::string>> values;
    for (int i = 0; i < t.FieldCount(); ++i)
        values.emplace_back(t.Fields(i).FieldName(),
                            t.Fields(i).IsNull() ? std::string() : t.Fields(i).AsString());
    t.Insert();
    // Blank source fields are skipped, so they keep what the new row already holds instead of
    // being overwritten with empty text.
    for (const auto& [field, text] : values)
        if (!text.empty())
            t.FieldByName(field).SetAsString(text);
    // Set after the copying loop, which has just put the source row's own index here. With 20
    // records the copy gets 21. The row is not posted by this method, so the user can still change
    // it.
    t.FieldByName("Index").SetAsInteger(t.RecordCount() + 1);
    DBGrid1->setFocus();
}

void TfrmEcrPrgSharp600PluGrd::btnSearchClick() {
    if (!tblToUse || !tblToUse->Active())
        return;
    TTable& t = *tblToUse;
    const int choice = rgpSearchBy->ItemIndex();
    const std::string text = FromQ(edtSearchValue->text());
    const std::string type = FromQ(cbxType->currentText());
    double number = 0;
    const bool byType = choice == 2, byName = choice == 3;
    // Only the two searches that use the number need it to be valid. The test comes before
    // LeaveEdit, so bad input leaves a row under edit untouched.
    if (!byType && !byName) {
        if (text.empty()) {
            ShowMessage(std::string("No Search Criteria!") + kNumberNeeded);
            return;
        }
        if (!ParseNumber(text, number)) {
            ShowMessage(std::string("Invalid PLU Num!") + kNumberNeeded);
            return;
        }
    }
    LeaveEdit();
    // Compares beginnings without regard to case, so "col" finds "Cola". Empty search text is a
    // beginning of any name and stops at the first row.
    auto starts = [](const TField& f, const std::string& with) {
        return Upper(f.AsString()).rfind(Upper(with), 0) == 0;
    };
    // The search walks the table itself, always from the first row, and a match simply leaves the
    // cursor there. The bookmark is needed only to return to the old row when nothing matches.
    const TBookmark mark = t.GetBookmark();
    for (t.First(); !t.Eof(); t.Next()) {
        const TField& num = t.FieldByName("PLU Num");
        const bool numberMatches = !num.IsNull() && num.AsFloat() == number;
        bool match = false;
        if (byType)
            match = starts(t.FieldByName("Type"), type);
        else if (byName)
            match = starts(t.FieldByName("Price Name 1"), text);
        else if (choice == 1)
            match = numberMatches;
        else
            match = numberMatches && starts(t.FieldByName("Type"), type);
        if (match)
            return;
    }
    t.GotoBookmark(mark);
    ShowMessage("Item not found");
}

// Gives the first number too large for the type, ten to the power of its digit count: PLU has five
// digits, so 99999 fits and 100000 does not. The powers have to agree with TypeDigits in the
// record form. Zero marks an unknown type, which btnVerifyClick tests before comparing.
double TfrmEcrPrgSharp600PluGrd::TypeLimit(const std::string& type) {
    if (type == "PLU")
        return 100000;
    if (type == "EAN_13")
        return 10000000000000.0;
    if (type == "EAN_8")
        return 100000000;
    if (type == "UPC_A")
        return 1000000000000.0;
    if (type == "UPC_E")
        return 1000000;
    return 0;
}

// Returns the message for the first blank field in BlankFields order, or an empty string if the
// record is complete. It only reads the record and leaves showing the message to the caller.
std::string TfrmEcrPrgSharp600PluGrd::VerifyRecord(TDataSet& record) {
    for (const std::string& field : BlankFields())
        if (Blank(record.FieldByName(field))) {
            if (field == "Key Data")
                return "Field Key Date is blank";
            if (field == "Minimum Stock")
                return "Field MinimumStock is blank";
            return "Field " + field + " is blank";
        }
    return {};
}

// Runs two passes, first over types, ranges and duplicates, then over blank fields, and stops at
// the first fault with the cursor near the row concerned. The success message appears only after
// both passes have reached the end.
void TfrmEcrPrgSharp600PluGrd::btnVerifyClick() {
    if (!tblToUse || !tblToUse->Active())
        return;
    TTable& t = *tblToUse;
    LeaveEdit();
    // The duplicate test below compares a row only with the one after it, so it depends on equal
    // numbers standing next to each other. The table is left in this order afterwards.
    t.SetIndexName("PLU Num");
    // Item codes: a known type, a number in its range, no two rows alike.
    for (t.First(); !t.Eof();) {
        const std::string type = t.FieldByName("Type").AsString();
        // A null number counts as 0 here and passes the range test. It is caught in the second
        // pass, where PLU Num heads the list of fields that must not be blank.
        const double number = t.FieldByName("PLU Num").IsNull() ? 0 : t.FieldByName("PLU Num").AsFloat();
        const double limit = TypeLimit(type);
        if (limit == 0) {
            ShowMessage(
                "This file will not send correctly because not all PLUs have a correct type.  Please fill in "
                "all PLU types before sending!");
            return;
        }
        if (number >= limit) {
            ShowMessage("This file will not send correctly because there is a " + type +
                        " type mismatch.  Please check the type with the " + type +
                        " number before sending!");
            return;
        }
        // The step forward happens inside the body so that the next row can be compared with the
        // values just saved. The loop header therefore has no step of its own.
        t.Next();
        if (t.Eof())
            break;
        const TField& next = t.FieldByName("PLU Num");
        // The same number under two different types is not a duplicate: 1234 as PLU and 1234 as
        // UPC_E may both stay. Null numbers are left out of the comparison.
        if (!next.IsNull() && next.AsFloat() == number && t.FieldByName("Type").AsString() == type) {
            ShowMessage("This file will not send correctly because There is a duplicate PLU/UPC.  Please "
                        "remove/change duplicate before sending!");
            return;
        }
    }
    for (t.First(); !t.Eof(); t.Next()) {
        const std::string fault = VerifyRecord(t);
        if (!fault.empty()) {
            ShowMessage(fault);
            return;
        }
    }
    ShowMessage(VerifiedMessage());
}

// Sets defaults only in fields that are blank and returns whether it changed anything, which
// btnFillBlanksClick uses to choose between posting and cancelling. The record must already be in
// edit state. PLU Num, Type and Index are filled by that caller beforehand, because the texts here
// are derived from the number.
bool TfrmEcrPrgSharp600PluGrd::FillRecord(TDataSet& ds, int) {
    bool filled = false;
    // Runs the setter only on a blank field and notes the change. Existing values are never
    // replaced, so a second run over the same record returns false.
    auto fill = [&](const std::string& field, auto&& set) {
        TField& f = ds.FieldByName(field);
        if (Blank(f)) {
            set(f);
            filled = true;
        }
    };
    const auto zero = [](TField& f) { f.SetAsInteger(0); };
    const auto no = [](TField& f) { f.SetAsBoolean(false); };
    fill("Price Name 1", [&](TField& f) {
        char digits[40];
        std::snprintf(digits, sizeof digits, "%.0f", ds.FieldByName("PLU Num").AsFloat());
        std::string n = digits;
        if (n.size() < 5)
            while (n.size() < 4)
                n.insert(0, "0");
        f.SetAsString("PLU" + n);
    });
    fill("Price 1", zero);
    fill("Department", [](TField& f) { f.SetAsInteger(1); });
    fill("Amt Entry Type", [](TField& f) { f.SetAsInteger(2); });
    fill("Zero Price 1", [](TField& f) { f.SetAsBoolean(true); });
    for (const char* n : {"Repeat Round",   "Record Delete",   "Taxable1",     "Taxable2",
                          "Taxable3",       "Taxable4",        "FS",           "Sign",
                          "Condiment Type", "Condiment Entry", "Zero Price 2", "Zero Price 3",
                          "Zero Price 4",   "Zero Price 5",    "Zero Price 6", "Modified Output",
                          "Print Receipt",  "Grp Disc1",       "Grp Disc2",    "Grp Disc3"})
        fill(n, no);
    for (const char* n :
         {"Commission",        "Scale",           "Tare Tbl Num",     "Price Shift",       "Coupon PLU",
          "Condiment Tbl Num", "Link PLU",        "Set Link Tbl Num", "Mix Match Tbl Num", "Base Qty",
          "Group 1",           "Group 2",         "Group 3",          "Priority Grp",      "Output KP Num 1",
          "Output KP Num 2",   "Output KP Num 3", "Age Limit",        "Key Data",          "Last Modified",
          "Price 2",           "Price 3",         "Price 4",          "Price 5",           "Price 6",
          "Minimum Stock",     "Stock",           "CVM Character"})
        fill(n, zero);
    const std::string text = DefaultText(ds.FieldByName("PLU Num"));
    for (int k = 1; k <= 6; ++k)
        fill("KP Text " + std::to_string(k), [&text](TField& f) { f.SetAsString(text); });
    return filled;
}

void TfrmEcrPrgSharp600PluGrd::btnFillBlanksClick() {
    if (!tblToUse || !tblToUse->Active())
        return;
    TTable& t = *tblToUse;
    LeaveEdit();
    // New numbers continue from the last row in the table's current order: if that row holds 250,
    // the first row without a number gets 251 and the next 252. This counts on the order ending
    // with the highest number. An empty table or a null in the last row starts the count at 0.
    t.Last();
    double highest =
        t.IsEmpty() || t.FieldByName("PLU Num").IsNull() ? 0 : t.FieldByName("PLU Num").AsFloat();
    for (t.First(); !t.Eof();) {
        // Remembered before the edit, because posting a changed key can put the row elsewhere in
        // the order.
        const int position = t.RecNo();
        t.Edit();
        bool keyFilled = false;
        if (t.FieldByName("PLU Num").IsNull()) {
            highest += 1;
            t.FieldByName("PLU Num").SetAsFloat(highest);
            keyFilled = true;
        }
        if (t.FieldByName("Type").AsString().empty()) {
            t.FieldByName("Type").SetAsString("PLU");
            keyFilled = true;
        }
        if (t.FieldByName("Index").IsNull()) {
            t.FieldByName("Index").SetAsInteger(0);
            keyFilled = true;
        }
        // FillRecord stands first in the expression so that it runs even when a key was filled.
        // With the operands swapped, the short circuit would skip the other blanks of such a row.
        const bool filled = FillRecord(t, position) || keyFilled;
        if (filled)
            t.Post();
        else
            t.Cancel();
        // From position 5 the loop takes three steps from the first row and resumes at row 4. Rows
        // met again are already complete, so they are cancelled and passed. The walk ends because
        // a row whose number, type and index are set no longer takes this branch.
        if (keyFilled) {
            // The row may have moved in the key order: go on from the place before it.
            t.First();
            for (int k = 1; k < position - 1 && !t.Eof(); ++k)
                t.Next();
            continue;
        }
        t.Next();
    }
    ShowMessage(FilledMessage());
}

TSharpListingFields TfrmEcrPrgSharp600PluGrd::ListingFields() const {
    TSharpListingFields f;
    f.code = "PLU Num";
    f.name = "Price Name 1";
    f.price = "Price 1";
    f.sign = "Sign";
    f.dept = "Department";
    f.stock = "Stock";
    return f;
}

// ---- PLU record form -----------------------------------------------------------------------------

namespace {

// Declares the form's controls as data, in the order they are handed to the base form. Each entry
// ties an object name to a caption and a table field, and the last two can differ: "Food Stamp"
// edits FS and "CHIT Receipt" edits Print Receipt. The object names matter beyond this list, since
// cbxTypeChange looks up chkRecordDelete by name.
std::vector<TSharp600Control> PluControls() {
    using C = TSharp600Control;
    std::vector<C> c = {
        {C::Flag, "cbxSign", "Sign", "Sign", 0, {"Positive", "Negative"}},
        {C::Flag,
         "cbxCondimentEntry",
         "Condiment Entry",
         "Condiment Entry",
         0,
         {"Non-Compulsory", "Compulsory"}},
        {C::Flag, "cbxCondimentType", "Condiment Type", "Condiment Type", 0, {"No", "Yes"}},
        {C::List, "cbxLinkPLU", "Link PLU", "Link PLU", 0, {"Normal", "Link PLU"}},
        {C::List, "cbxScale", "Scale", "Scale", 0, {"Inhibit", "Enable", "Compulsory"}},
        {C::List,
         "cbxAmtEntryType",
         "Amt Entry Type",
         "Amt Entry Type",
         0,
         {"Inhibit", "Open", "Preset", "Open And Preset"}},
        {C::List, "cbxPriceShift", "Price Shift", "Price Shift", 0, {"Enable", "Inhibit", "Compulsory"}},
        {C::Edit, "edtDepartment", "Department", "Department"},
        {C::Edit, "edtCouponPLU", "Coupon PLU", "Coupon PLU"},
        {C::Edit, "edtSetLinkTblNum", "Set Link Tbl Num", "Set Link Tbl Num"},
        {C::Edit, "edtMixMatchTblNum", "Mix Match Tbl Num", "Mix Match Tbl Num"},
        {C::Edit, "edtCondimentTblNum", "Condiment Tbl Num", "Condiment Tbl Num"},
        {C::Edit, "edtTareTblNum", "Tare Tbl Num", "Tare Tbl Num"},
        {C::Edit, "edtPriorityGrp", "Priority Grp", "Priority Grp"},
        {C::Edit, "edtAgeLimit", "Age Limit", "Age Limit"},
        {C::Edit, "edtKeyData", "Key Data", "Key Data"},
        {C::Edit, "edtCommission", "Commission", "Commission"},
        {C::Edit, "edtLastModified", "Last Modified", "Last Modified"},
        {C::Edit, "edtCVMCharacter", "CVM Character", "CVM Character"},
        {C::Edit, "edtBaseQty", "Base Qty", "Base Qty"},
        {C::Edit, "edtMinimumStock", "Minimum Stock", "Minimum Stock"},
        {C::Edit, "edtStock", "Stock", "Stock"},
        {C::Column, ""},
    };
    static const char* const kp[] = {"edtOutputKPNum1", "edtOutputKPNum2", "edtOutputKPNum3"};
    static const char* const grp[] = {"edtGroup1", "edtGroup2", "edtGroup3"};
    for (int k = 1; k <= 3; ++k) {
        c.push_back(
            {C::Edit, kp[k - 1], "Output KP Num " + std::to_string(k), "Output KP Num " + std::to_string(k)});
        c.push_back({C::Edit, grp[k - 1], "Group " + std::to_string(k), "Group " + std::to_string(k)});
    }
    static const char* const checks[][3] = {{"chkModifiedOutput", "Modified Output", "Modified Output"},
                                            {"chkCHITReceipt", "CHIT Receipt", "Print Receipt"},
                                            {"chkTaxable1", "Taxable 1", "Taxable1"},
                                            {"chkTaxable2", "Taxable 2", "Taxable2"},
                                            {"chkTaxable3", "Taxable 3", "Taxable3"},
                                            {"chkTaxable4", "Taxable 4", "Taxable4"},
                                            {"chkRepeatRound", "Repeat Round", "Repeat Round"},
                                            {"chkFoodStamp", "Food Stamp", "FS"},
                                            {"chkRecordDelete", "Record Delete", "Record Delete"},
                                            {"chkGrpDisc1", "Group Discount 1", "Grp Disc1"},
                                            {"chkGrpDisc2", "Group Discount 2", "Grp Disc2"},
                                            {"chkGrpDisc3", "Group Discount 3", "Grp Disc3"}};
    for (const auto& k : checks)
        c.push_back({C::Check, k[0], k[1], k[2]});
    c.push_back({C::Column, ""});
    static const char* const names[] = {"edtPriceName1", "edtPriceName2", "edtPriceName3",
                                        "edtPriceName4", "edtPriceName5", "edtPriceName6"};
    static const char* const prices[] = {"edtPrice1", "edtPrice2", "edtPrice3",
                                         "edtPrice4", "edtPrice5", "edtPrice6"};
    static const char* const zeros[] = {"chkZeroPrice1", "chkZeroPrice2", "chkZeroPrice3",
                                        "chkZeroPrice4", "chkZeroPrice5", "chkZeroPrice6"};
    static const char* const texts[] = {"edtKPText1", "edtKPText2", "edtKPText3",
                                        "edtKPText4", "edtKPText5", "edtKPText6"};
    // Each pass adds the name, price, zero-price flag and kitchen text of one level, so the four
    // stay together. The level counts from 1 and the name arrays from 0, hence n - 1.
    for (int n = 1; n <= 6; ++n) {
        const std::string k = std::to_string(n);
        c.push_back({C::Edit, names[n - 1], "Level " + k, "Price Name " + k, 16});
        c.push_back({C::Edit, prices[n - 1], "Price " + k, "Price " + k, 7});
        c.push_back({C::Check, zeros[n - 1], "Allow Zero Price " + k, "Zero Price " + k});
        c.push_back({C::Edit, texts[n - 1], "KP Text " + k, "KP Text " + k, 12});
    }
    return c;
}

} // namespace

TFrmEcrPrgSharp600Plu::TFrmEcrPrgSharp600Plu(QWidget* owner)
    : TSharp600RecordForm(owner, "FrmEcrPrgSharp600Plu", "PLU", PluControls()) {
    auto* numberLabel = new QLabel("PLU Num", this);
    edtPluNumber = new TZentryEdit(this);
    edtPluNumber->setObjectName("edtPluNumber");
    edtPluNumber->Configure("00000000000000", "99999999999999", "-99999999999999", TDataType::DTDouble);
    auto* typeLabel = new QLabel("Type", this);
    cbxType = new QComboBox(this);
    cbxType->setObjectName("cbxType");
    for (const char* t : TfrmEcrPrgSharp600PluGrd::kTypes)
        cbxType->addItem(t);
    // Above the controls of the first column.
    const int top = height() - 60;
    numberLabel->setGeometry(10, top, 130, 20);
    edtPluNumber->setGeometry(140, top, 130, 22);
    typeLabel->setGeometry(300, top, 130, 20);
    cbxType->setGeometry(430, top, 130, 22);
    resize(width(), height() + 30);
    // The activated signal comes only from a choice by the user. ShowRecord can therefore set the
    // box from the record without triggering the shortening in cbxTypeExit.
    ui::ConnectGuarded(cbxType, &QComboBox::activated, this, [this](int) {
        cbxTypeChange();
        cbxTypeExit();
    });
    // Only typing raises textEdited, while setText does not. The flag thus means that the user
    // entered a number, and showing a record never looks like a request to move.
    ui::ConnectGuarded(edtPluNumber, &QLineEdit::textEdited, this,
                       [this](const QString&) { numberChanged_ = true; });
    // Leaving the box and pressing Enter take the same path. When both happen in turn, the second
    // call finds numberChanged_ already cleared and does nothing.
    ui::ConnectGuarded(edtPluNumber, &TZentryEdit::Exit, this, [this] { edtPluNumberExit(); });
    ui::ConnectGuarded(edtPluNumber, &QLineEdit::returnPressed, this, [this] { edtPluNumberExit(); });
}

// The hooked handler captures this form, so the earlier one has to be put back before the form is
// gone. Without the hook there is nothing to restore.
TFrmEcrPrgSharp600Plu::~TFrmEcrPrgSharp600Plu() {
    if (dtsToUse && hooked_)
        dtsToUse->OnDataChange = previousDataChange_;
}

int TFrmEcrPrgSharp600Plu::TypeDigits(const std::string& type) {
    if (type == "PLU")
        return 5;
    if (type == "EAN_13")
        return 13;
    if (type == "EAN_8")
        return 8;
    if (type == "UPC_A")
        return 12;
    if (type == "UPC_E")
        return 6;
    return 0;
}

// Limits the number box to what both the type and the register's field allow. For PLU the loop
// builds 99999 from five nines, and that range is intersected with the field's. If no field limits
// are known, only the length is restricted, and an unknown type gets 32767, the default of a Qt
// line edit.
void TFrmEcrPrgSharp600Plu::LimitNumberToType(const std::string& type) {
    const int digits = TypeDigits(type);
    const TFieldLimits field = Prg() ? Prg()->FieldLimits("PLU Num") : TFieldLimits{};
    if (!field.Any()) {
        edtPluNumber->setMaxLength(digits > 0 ? digits : 32767);
        return;
    }
    // What the register's item number holds, in no more digits than the type gives.
    std::int64_t typeHigh = 0;
    for (int i = 0; i < digits; ++i)
        typeHigh = typeHigh * 10 + 9;
    LimitNumberEdit(*edtPluNumber, digits > 0 ? field.Within(TFieldLimits::Number(0, typeHigh)) : field);
    // Set after LimitNumberEdit so that the type's digit count is the length that stands.
    if (digits > 0)
        edtPluNumber->setMaxLength(digits);
}

void TFrmEcrPrgSharp600Plu::ShowRecord() {
    if (!tblToUse || !tblToUse->Active())
        return;
    LoadLists();
    const std::string type = tblToUse->FieldByName("Type").AsString();
    // A type that is not in the list gives index -1 and leaves the box without a choice, which
    // btnOKClick refuses to save.
    cbxType->setCurrentIndex(cbxType->findText(ToQ(type)));
    // Has to come before setText. Going from a PLU record to an EAN_13 one, the box would
    // otherwise still hold five characters at most and cut the new number.
    LimitNumberToType(type);
    const TField& number = tblToUse->FieldByName("PLU Num");
    char text[40];
    std::snprintf(text, sizeof text, "%.0f", number.IsNull() ? 0.0 : number.AsFloat());
    edtPluNumber->setText(text);
    numberChanged_ = false;
    cbxTypeChange();
}

void TFrmEcrPrgSharp600Plu::FormActivate() {
    TSharp600RecordForm::FormActivate();
    if (!tblToUse || !tblToUse->Active())
        return;
    // Hooks once only. A second pass would save this form's own handler as the previous one, and
    // it would then call itself without end.
    if (dtsToUse && !hooked_) {
        hooked_ = true;
        previousDataChange_ = dtsToUse->OnDataChange;
        dtsToUse->OnDataChange = [this](TDataSource& source, TField* field) {
            if (previousDataChange_)
                previousDataChange_(source, field);
            dtsToUseDataChange();
        };
    }
    ShowRecord();
}

// While edtPluNumberExit moves through the table, intermediate rows must not be shown, as that
// would overwrite the number box and clear numberChanged_. The move shows the final record itself.
void TFrmEcrPrgSharp600Plu::dtsToUseDataChange() {
    if (!moving_)
        ShowRecord();
}

void TFrmEcrPrgSharp600Plu::cbxTypeChange() {
    // The record-delete mark belongs to the codes of the other types.
    Control("chkRecordDelete")->setVisible(FromQ(cbxType->currentText()) != "PLU");
}

void TFrmEcrPrgSharp600Plu::cbxTypeExit() {
    const int digits = TypeDigits(FromQ(cbxType->currentText()));
    if (digits <= 0)
        return;
    LimitNumberToType(FromQ(cbxType->currentText()));
    const QString text = edtPluNumber->text();
    if (text.size() > digits)
        edtPluNumber->setText(text.left(digits));
}

void TFrmEcrPrgSharp600Plu::edtPluNumberExit() {
    if (!numberChanged_ || !tblToUse || !tblToUse->Active())
        return;
    TTable& t = *tblToUse;
    // Kept in a local because the steps below may rewrite the box. Text that is no number, empty
    // text included, reads as 0.
    const double number = edtPluNumber->text().toDouble();
    moving_ = true;
    try {
        if (t.State() == dsEdit || t.State() == dsInsert) {
            const TField& current = t.FieldByName("PLU Num");
            // A pending row is posted only if it has a number above 0. A row without one is
            // dropped, so leaving a barely started record stores nothing.
            if (!current.IsNull() && current.AsFloat() > 0)
                t.Post();
            else
                t.Cancel();
        }
        // The number is looked up under its own index, then the previous order is put back whether
        // or not it was found.
        const std::string index = t.IndexName();
        t.SetIndexName("PLU Num");
        const bool found = t.Locate("PLU Num", {TVariant(number)});
        t.SetIndexName(index);
        if (found) {
            // Located again under the restored order, so that the edit starts on the row that was
            // found.
            t.Locate("PLU Num", {TVariant(number)});
            t.Edit();
        } else {
            t.Append();
            t.FieldByName("PLU Num").SetAsFloat(number);
        }
    } catch (...) {
        // Without this reset the form would ignore later data changes. numberChanged_ stays set,
        // so leaving the box again repeats the attempt.
        moving_ = false;
        throw;
    }
    moving_ = false;
    numberChanged_ = false;
    ShowRecord();
}

// Gives a record started in this form the same index, type, department, entry type and texts as
// one started in the grid, so the two lists of defaults must change together. The type box and the
// number limit are then brought into line with the new type.
void TFrmEcrPrgSharp600Plu::tblToUseNewRecord(TDataSet& ds) {
    TSharp600RecordForm::tblToUseNewRecord(ds);
    ds.FieldByName("Index").SetAsInteger(ds.RecordCount() + 1);
    ds.FieldByName("Amt Entry Type").SetAsInteger(2);
    ds.FieldByName("Department").SetAsInteger(1);
    ds.FieldByName("Type").SetAsString("PLU");
    ds.FieldByName("Zero Price 1").SetAsBoolean(true);
    const std::string text = TfrmEcrPrgSharp600PluGrd::DefaultText(ds.FieldByName("PLU Num"));
    for (int k = 1; k <= 6; ++k)
        ds.FieldByName("KP Text " + std::to_string(k)).SetAsString(text);
    ds.FieldByName("Price Name 1").SetAsString(text);
    cbxType->setCurrentIndex(0);
    LimitNumberToType("PLU");
}

void TFrmEcrPrgSharp600Plu::btnOKClick(QObject* sender) {
    if (tblToUse && tblToUse->Active()) {
        // The lists and the type are written into the record below, which needs edit state. A
        // record already being edited or inserted keeps its state.
        if (tblToUse->State() == dsBrowse)
            tblToUse->Edit();
        SaveLists();
        if (cbxType->currentIndex() < 0) {
            MessageDlg(kNoType, TMsgDlgType::mtInformation, mbOK);
            // Returns before the base handler, so the form's normal OK handling does not run and
            // the table stays in edit state for the user to choose a type.
            return;
        }
        tblToUse->FieldByName("Type").SetAsString(FromQ(cbxType->currentText()));
    }
    TSharp600RecordForm::btnOKClick(sender);
}

// Pending changes are dropped before the record is shown again, so the controls go back to stored
// values before the base handler runs.
void TFrmEcrPrgSharp600Plu::btnCancelClick() {
    if (tblToUse && tblToUse->Active() && (tblToUse->State() == dsEdit || tblToUse->State() == dsInsert))
        tblToUse->Cancel();
    ShowRecord();
    TSharp600RecordForm::btnCancelClick();
}

// ---- sale lists -----------------------------------------------------------------------------------

namespace {

// Both sale lists use the same fields and differ only in the PLU class given here.
TSharpPluSaleLook SaleLook(const char* pluClass) {
    TSharpPluSaleLook look;
    look.pluClasses = {pluClass};
    look.codeField = "PLU Num";
    look.nameField = "Price Name 1";
    look.priceField = "Price 1";
    look.searchFields = {"PLU Num", "Type", "Index", "Price Name 1"};
    return look;
}

} // namespace

TfrmEcrPrgSharp600PLUSale::TfrmEcrPrgSharp600PLUSale(QWidget* owner)
    : TfrmEcrPrgSharp600PLUSale(owner, "tEcrPrgSharp600PLU") {
    setObjectName("frmEcrPrgSharp600PLUSale");
}

TfrmEcrPrgSharp600PLUSale::TfrmEcrPrgSharp600PLUSale(QWidget* owner, const char* pluClass)
    : TFrmEcrPrgSharpPLUSale(owner, SaleLook(pluClass)) {
    setWindowTitle("PLU Sale List");
}

std::vector<std::string> TfrmEcrPrgSharp600PLUSale::ListLines(const std::string& items) const {
    return SaleListLines(items);
}

std::string TfrmEcrPrgSharp600PLUSale::PriceText(double amount) const {
    return SalePriceText(amount);
}

// Reuses the PLU sale list with another table class. The object name is set in the body, after the
// base constructors have run, so this one stands.
TfrmEcrPrgSharp600DynUPCSale::TfrmEcrPrgSharp600DynUPCSale(QWidget* owner)
    : TfrmEcrPrgSharp600PLUSale(owner, "tEcrPrgSharp600DynUpc") {
    setObjectName("frmEcrPrgSharp600DynUPCSale");
}

void RegisterSharp600PluFormClasses() {
    RegisterMntForms();
    RegisterMntFormClass<TfrmEcrPrgSharp600PluGrd>("TfrmEcrPrgSharp600PluGrd");
    RegisterMntFormClass<TFrmEcrPrgSharp600Plu>("TFrmEcrPrgSharp600Plu");
    RegisterMntFormClass<TfrmEcrPrgSharp600PLUSale>("TfrmEcrPrgSharp600PLUSale");
    RegisterMntFormClass<TfrmEcrPrgSharp600DynUPCSale>("TfrmEcrPrgSharp600DynUPCSale");
}

} // namespace ecr
