/*
 * Holds the functions a 750 key can carry and moves the keyboard layout between the table and the
 * layout editor. The data module's constructor fills the list, and FillEditor hands the editor
 * pointers to its entries, adds the direct keys and sorts. The Keyboard button loads the table,
 * runs the editor and stores the result, in that order. Both directions identify a function by its
 * two codes, kept in KeyNumber and Tag.
 */
#include "models/sharp750/forms/EcrPrgSharp750KeyboardFm.h"

#include "models/sharp750/EcrPrgSharp750Keyboard.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

#include <cstdio>

namespace ecr {

namespace {

constexpr const char* kInhibit = "INHIBIT";

// `format` must hold exactly one int conversion. Text past 63 characters is cut off by snprintf.
std::string Numbered(const char* format, int n) {
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

std::pair<int, int> BothParts(int function, int sub) {
    return {function, sub};
}

} // namespace

void TSharpKeyFunctionList::AddCodes(std::string title, int keyNumber, int tag) {
    // Each function is allocated on its own, so its address stays the same while Components grows;
    // the pointers given out by FillEditor rely on that.
    auto key = std::make_unique<TFunctionKey>(std::move(title), keyNumber, tag);
    key->Name = "FunctionKey" + std::to_string(Components.size() + 1);
    Components.push_back(std::move(key));
}

void TSharpKeyFunctionList::Add(std::string title, int function, int sub) {
    const auto [keyNumber, tag] = codes_(function, sub);
    AddCodes(std::move(title), keyNumber, tag);
}

void TSharpKeyFunctionList::Range(const char* format, int function, int from, int to, int first) {
    // `to` is included. Range("Price %d", 20, 0, 4, 1) runs from "Price 1" with sub-index 0 to
    // "Price 5" with sub-index 4.
    for (int sub = from; sub <= to; ++sub)
        Add(Numbered(format, sub - from + first), function, sub);
}

void TSharpKeyFunctionList::Singles(std::initializer_list<std::pair<const char*, int>> list) {
    for (const auto& [title, function] : list)
        Add(title, function, 0);
}

void TSharpKeyFunctionList::FillEditor(TSharpKeyboardEdit& edit, int directKeys, bool directNumber) const {
    for (const auto& key : Components) {
        // The editor gets a raw pointer, so this list must outlive the editor's use of its
        // functions.
        edit.Functions().push_back({key->Title, key.get()});
        if (key->KeyNumber == 0)
            for (int n = 1; n <= directKeys; ++n)
                edit.AddFunction("Direct Key " + std::to_string(n), directNumber ? n : 0, n);
    }
    // Sorting comes last because it moves entries: an index taken earlier may no longer fit.
    edit.SortFunctions();
}

int InhibitFunction(const TSharpKeyboardEdit& edit) {
    const int inhibit = edit.FindTitle(kInhibit);
    // With an empty function list the fallback is -1, which is no valid index.
    return inhibit < 0 ? static_cast<int>(edit.Functions().size()) - 1 : inhibit;
}

// The order of the calls gives the components their numbered names, so a function added in the
// middle renames those after it.
TdmEcrPrgSharp750Keyboard::TdmEcrPrgSharp750Keyboard() : TSharpKeyFunctionList(BothParts) {
    Add("Direct Key 0", 0, 0);
    Range("%d Key", 1, 0, 9, 0);
    Add("00 Key", 1, 10);
    Add("000 Key", 1, 11);
    Add("Decimal Pt", 2, 0);
    Add("Clear", 3, 0);
    Add("@/For", 4, 0);
    Add("Sub Total", 5, 0);
    Add("Merchandise Subtotal", 5, 1);
    Add("Tray Subtotal", 5, 2);
    Add("Mode", 6, 0);
    Add("Cursor Up", 7, 0);
    Add("Cursor Down", 7, 1);
    Add("Cursor Left", 7, 2);
    Add("Cursor Right", 7, 3);
    Add("Cancel", 8, 0);
    Add("Enter", 9, 0);
    Add("CA/AT", 10, 1);
    Add("Cash 2", 10, 2);
    Add("Page Up", 11, 0);
    Add("Page Down", 11, 1);
    Add("Back Space", 12, 0);
    Add("Delete", 13, 0);
    Add("Non-Add Code", 14, 0);
    Add("No Sale", 15, 0);
    Add("Scale", 16, 0);
    Add("PLU/Sub Dept", 17, 0);
    // Levels, prices and tax shifts start at sub-index 0 but are titled from 1, so "Level 1" is
    // 19/0. Checks and charges start at sub-index 1, so "Check 1" is 29/1.
    Range("Level %d", 19, 0, 4, 1);
    Range("Price %d", 20, 0, 4, 1);
    Range("Tax %d Shift", 21, 0, 3, 1);
    Add("Bill", 22, 1);
    Add("Copy After Trans Rcpt", 22, 2);
    Add("Last Void", 23, 0);
    Add("Indirect Void", 23, 1);
    Add("Subtotal Void", 23, 2);
    Add("Refund", 24, 0);
    Add("Return", 24, 1);
    // The doubled percent sign prints one, giving "%1" to "%9".
    Range("%%%d", 26, 1, 9, 1);
    Range("(-)%d", 27, 1, 9, 1);
    Add("Tax", 28, 0);
    Range("Check %d", 29, 1, 4, 1);
    Range("Charge %d", 30, 1, 8, 1);
    Range("Curr Conv %d", 31, 1, 4, 1);
    Add("Received On Acct 1", 33, 1);
    Add("Received On Acct 2", 33, 2);
    Add("Paid Out 1", 34, 1);
    Add("Paid Out 2", 34, 2);
    // The width of two pads single digits with a blank, so plain character order puts 2 before 10.
    Range("Auto Key %2d", 35, 1, 25, 1);
    Add("GLU/PBAL", 36, 0);
    Add("New Check", 36, 1);
    Add("Drive Thru (Reorder)", 37, 0);
    Add("Drive Thru (New Check)", 37, 1);
    Add("Service", 38, 0);
    Add("Final", 38, 1);
    Add("Cover Count", 41, 0);
    Add("Deposit", 42, 0);
    Add("Deposit Refund", 42, 1);
    Add("Bill Transfer", 43, 0);
    Add("Transaction Out", 43, 1);
    Add("Transaction In", 43, 2);
    Add("Cash Tip", 45, 0);
    Add("Non Cash Tip", 45, 1);
    Add("Tip Paid", 45, 2);
    Add("Server Number", 48, 0);
    Add("Manager Number", 48, 1);
    Add("Employee Number", 48, 2);
    Range("Eat In %d", 52, 1, 3, 1);
    Add("Remote Printer Send", 53, 0);
    Add("Gratuity Exempt", 54, 0);
    Add("Open Tare", 55, 0);
    Add("Repeat", 58, 0);
    Add("Balance", 64, 0);
    Add("Person Number", 65, 0);
    Add("Indiv Payment", 66, 0);
    Add("Employee Sales", 67, 0);
    Add("Misc Menu", 68, 0);
    Add("Check Menu", 69, 0);
    Add("Charge Menu", 70, 0);
    Add("Conversion Menu", 71, 0);
    Add("Receipt ON/OFF", 72, 0);
    Range("P Menu %2d", 77, 1, 10, 1);
    Add(kInhibit, 255, 255);
}

TSharp750KeyboardEdit::TSharp750KeyboardEdit() {
    // dm_ is a member and so is fully built before this body runs.
    dm_.FillEditor(*this, 255, false);
}

void TSharp750KeyboardEdit::ReverseColumns(TKeyList& keys) {
    // The whole list is reversed in blocks of one column's rows. Doing it twice restores the
    // order, so one method serves both directions.
    TSharpKeyboardEdit::ReverseColumns(keys, 0, keys.size(), kSharp750KeyRows);
}

void TSharp750KeyboardEdit::LoadFrom(TDataSet& table) {
    LoadColumns(table, kSharp750KeyRows, kSharp750EmptyLegend, [this](const TDataSet& row) {
        return FindFunction(row.FieldByName("Key Code 1").AsInteger(),
                            row.FieldByName("Key Code 2").AsInteger());
    });
    // The 750's legends keep the default character set.
    for (const auto& key : Keys())
        key.Object->Font.Charset = TFontProps{}.Charset;
}

void TSharp750KeyboardEdit::StoreTo(TDataSet& table) {
    // A key without a function is written with the codes of the inhibit function, 255/255 here.
    // The two fields set below mirror the lookup in LoadFrom.
    StoreColumns(table, kSharp750KeyRows, kSharp750EmptyLegend, InhibitFunction(*this),
                 [](TDataSet& row, const TFunctionKey& f) {
                     row.FieldByName("Key Code 1").SetAsInteger(f.KeyNumber);
                     row.FieldByName("Key Code 2").SetAsInteger(f.Tag);
                 });
}

TfrmEcrPrgSharp750Keyboard::TfrmEcrPrgSharp750Keyboard(QWidget* owner) : TFrmEcrPrgSharpKeyboard(owner) {
    setObjectName("frmEcrPrgSharp750Keyboard");
    setWindowTitle("Keyboard Overlay");
}

void TfrmEcrPrgSharp750Keyboard::btnKeyBoardClick() {
    if (!tblToUse)
        return;
    // The editor lives for one click only, so a changed layout exists just in `edit` until StoreTo
    // writes it.
    TSharp750KeyboardEdit edit;
    edit.LoadFrom(*tblToUse);
    ExecuteOneGrid(edit, kSharp750KeyColumns, kSharp750KeyRows);
    edit.StoreTo(*tblToUse);
}

} // namespace ecr
