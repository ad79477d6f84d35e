/*
 * Turns the 770's keyboard table into a layout that can be edited on screen and writes the result
 * back. A function list pairs titles with register codes, and the editor object fills itself from
 * that list when it is built. One click on the Keyboard button makes a new editor, loads the table
 * rows into keys, runs the grid and stores the keys, in that order. The table's "Key Code 1" field
 * is the link: loading looks up the function by that code, and storing writes the chosen
 * function's code back.
 */
#include "models/sharp770/forms/EcrPrgSharp770KeyboardFm.h"

#include "models/sharp770/Sharp770Keys.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

#include <utility>

namespace ecr {

namespace {

constexpr const char* kInhibit = "INHIBIT";
// As a function number and sub-index this would be 255 and 255, well clear of the highest function
// number listed below, 144.
constexpr int kInhibitCode = 0xFFFF;

// The register's one code of a function: function number x 256 + sub-index.
std::pair<int, int> OneCode(int function, int sub) {
    // "Page Down" is function 11, sub-index 1, so its code is 11 * 256 + 1 = 2817. A sub-index has
    // to stay below 256, or the sum would run into the codes of the next function number. The
    // second value of the pair stays 0 because one code says everything here.
    return {function * 256 + sub, 0};
}

} // namespace

TdmEcrPrgSharp770Keyboard::TdmEcrPrgSharp770Keyboard() : TSharpKeyFunctionList(OneCode) {
    Add("Direct Key 0", 0, 0);
    Add("New Check", 0, 36);
    Range("%d Key", 1, 0, 9, 0);
    Add("00 Key", 1, 10);
    Add("000 Key", 1, 11);
    Singles({{"Decimal Pt", 2}, {"Clear", 3}, {"@/For", 4}});
    Add("Sub Total", 5, 0);
    Add("Merchandise Subtotal", 5, 1);
    Add("Tray Subtotal", 5, 2);
    Singles({{"Mode", 6}});
    Add("Cursor Up", 7, 0);
    Add("Cursor Down", 7, 1);
    Add("Cursor Left", 7, 2);
    Add("Cursor Right", 7, 3);
    Singles({{"Cancel", 8}, {"Enter", 9}});
    Add("CA/AT", 10, 1);
    Add("Cash 2", 10, 2);
    Add("Page Up", 11, 0);
    Add("Page Down", 11, 1);
    Singles({{"Back Space", 12},
             {"Delete", 13},
             {"Non-Add Code", 14},
             {"No Sale", 15},
             {"Scale", 16},
             {"PLU/Sub Dept", 17}});
    Range("Level %d", 19, 0, 9, 1);
    Range("Price %d", 20, 0, 4, 1);
    Range("Tax %d Shift", 21, 0, 3, 1);
    Add("Bill", 22, 1);
    Add("RCPT", 22, 2);
    Add("Last Void", 23, 0);
    Add("Past Void", 23, 1);
    Add("Subtotal Void", 23, 2);
    Add("Refund", 24, 0);
    Add("Return", 24, 1);
    // The doubled percent sign stands for a literal one, which gives titles such as "%1".
    Range("%%%d", 26, 1, 9, 1);
    Range("(-)%d", 27, 1, 9, 1);
    Singles({{"Tax", 28}});
    Range("Check %d", 29, 1, 4, 1);
    Add("EMPLOYEE CHRG", 30, 0);
    Range("Charge %d", 30, 1, 8, 1);
    Range("Curr Conv %d", 31, 1, 4, 1);
    Add("Received On Acct 1", 33, 1);
    Add("Received On Acct 2", 33, 2);
    Add("Paid Out 1", 34, 1);
    Add("Paid Out 2", 34, 2);
    Range("Auto Key %2d", 35, 1, 25, 1);
    Add("GLU/PBLU", 36, 0);
    Add("NC", 36, 1);
    Add("GLU/PBLU2", 37, 0);
    Add("NC2", 37, 1);
    Add("Service", 38, 0);
    Add("Final", 38, 1);
    Singles({{"COVER COUNT", 41}});
    Add("Deposit", 42, 0);
    Add("Deposit Refund", 42, 1);
    Add("Bill Transfer", 43, 0);
    Add("Transaction Out", 43, 1);
    Add("Transaction In", 43, 2);
    Add("BS", 43, 3);
    Add("Cash Tip", 45, 0);
    Add("CH Tip", 45, 1);
    Add("Tip Paid", 45, 2);
    Add("Server Number", 48, 0);
    Add("Manager Number", 48, 1);
    Add("Employee Number", 48, 2);
    Range("Eat In %d", 52, 1, 3, 1);
    Singles({{"Remote Printer Send", 53},
             {"Gratuity Exempt", 54},
             {"Open Tare", 55},
             {"Repeat", 58},
             {"Balance", 64},
             {"Person Number", 65},
             {"Indiv Payment", 66},
             {"Employee Sales", 67},
             {"Misc Menu", 68},
             {"Check Menu", 69},
             {"CH #", 70},
             {"Conversion Menu", 71},
             {"Receipt ON/OFF", 72}});
    Add("TIME OUT", 75, 0);
    Add("TIME IN", 75, 1);
    Add("Break In/Out", 75, 2);
    // The width of two pads single digits with a space, so that in a list sorted by title "P Menu
    // 8" comes before "P Menu 10".
    Range("P Menu %2d", 77, 1, 50, 1);
    // The register shares this code with "P Menu  8".
    Add("Charge Menu", 77, 8);
    Range("Msg %d", 78, 1, 9, 1);
    Add("MSG. MN", 79, 0);
    Singles({{"WASTE", 80},
             {"C-NEXT", 81},
             {"Edit Tip", 84},
             {"WAIT", 85},
             {"RECALL", 86},
             {"GLU Recall", 87},
             {"Rpt. Round", 90},
             {"DRIVE THRU", 93},
             {"NEXT$", 94}});
    Add("PREV", 112, 1);
    Add("INSERT", 112, 3);
    Singles({{"CHARACTER", 144}});
    // Added by its complete code, since 65535 is not put together from one of the function numbers
    // above.
    AddCodes(kInhibit, kInhibitCode);
}

TSharp770KeyboardEdit::TSharp770KeyboardEdit() {
    // The member dm_ is constructed before this body runs, so its function list is complete when
    // the editor is filled from it.
    dm_.FillEditor(*this, kSharp770KeyCount, true);
}

// Searches from the front, so the first of several functions with one code wins. Code 77 * 256 + 8
// = 19720 belongs to both "Charge Menu" and "P Menu  8"; sorted by title, "Charge Menu" is found
// first. An empty list gives -1.
int TSharp770KeyboardEdit::FindFunction(int code) const {
    const TFunctionList& functions = Functions();
    for (std::size_t i = 0; i < functions.size(); ++i)
        if (functions[i].Object->KeyNumber == code)
            return static_cast<int>(i);
    return static_cast<int>(functions.size()) - 1;
}

void TSharp770KeyboardEdit::ReverseColumns(TKeyList& keys) {
    // With 12 rows, key 0 changes places with key 11 and key 12 with key 23. Running it twice
    // restores the first order.
    TSharpKeyboardEdit::ReverseColumns(keys, 0, keys.size(), kSharp770KeyRows);
}

void TSharp770KeyboardEdit::LoadFrom(TDataSet& table) {
    LoadColumns(
        table, kSharp770KeyRows, kSharp770EmptyLegend,
        [this](const TDataSet& row) { return FindFunction(row.FieldByName("Key Code 1").AsInteger()); },
        kSharp770KeyCount);
    // Checked after the load, when the number of keys is known. The exception leaves
    // btnKeyBoardClick before the grid opens and before StoreTo runs.
    if (static_cast<int>(Keys().size()) < kSharp770KeyCount)
        throw ERangeError("List index out of bounds (" + std::to_string(Keys().size()) + ")");
}

void TSharp770KeyboardEdit::StoreTo(TDataSet& table) {
    StoreColumns(table, kSharp770KeyRows, kSharp770EmptyLegend, InhibitFunction(*this),
                 [](TDataSet& row, const TFunctionKey& f) {
                     row.FieldByName("Key Code 1").SetAsInteger(f.KeyNumber);
                 });
}

TfrmEcrPrgSharp770Keyboard::TfrmEcrPrgSharp770Keyboard(QWidget* owner) : TFrmEcrPrgSharpKeyboard(owner) {
    setObjectName("frmEcrPrgSharp770Keyboard");
    setWindowTitle("Keyboard Overlay");
    btnKeyBoard->setGeometry(232, 60, 89, 33);
}

void TfrmEcrPrgSharp770Keyboard::btnKeyBoardClick() {
    if (!tblToUse)
        return;
    // A local editor, so a click starts from what the table holds now and not from an earlier run.
    TSharp770KeyboardEdit edit;
    edit.LoadFrom(*tblToUse);
    ExecuteOneGrid(edit, kSharp770KeyColumns, kSharp770KeyRows);
    edit.StoreTo(*tblToUse);
}

void RegisterSharp770KeyboardForms() {
    RegisterMntFormClass<TfrmEcrPrgSharp770Keyboard>("TfrmEcrPrgSharp770Keyboard");
}

} // namespace ecr
