#include "models/sharp750/forms/EcrPrgSharp750KeyboardFm.h"

#include "models/sharp750/EcrPrgSharp750Keyboard.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

#include <cstdio>

namespace ecr {

namespace {

constexpr const char* kInhibit = "INHIBIT";

std::string Numbered(const char* format, int n) {
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

} // namespace

TdmEcrPrgSharp750Keyboard::TdmEcrPrgSharp750Keyboard() {
    auto add = [this](std::string title, int code1, int code2) {
        auto key = std::make_unique<TFunctionKey>(std::move(title), code1, code2);
        key->Name = "FunctionKey" + std::to_string(Components.size() + 1);
        Components.push_back(std::move(key));
    };
    auto range = [&](const char* format, int code1, int from, int to, int firstNumber) {
        for (int c2 = from; c2 <= to; ++c2)
            add(Numbered(format, c2 - from + firstNumber), code1, c2);
    };
    add("Direct Key 0", 0, 0);
    range("%d Key", 1, 0, 9, 0);
    add("00 Key", 1, 10);
    add("000 Key", 1, 11);
    add("Decimal Pt", 2, 0);
    add("Clear", 3, 0);
    add("@/For", 4, 0);
    add("Sub Total", 5, 0);
    add("Merchandise Subtotal", 5, 1);
    add("Tray Subtotal", 5, 2);
    add("Mode", 6, 0);
    add("Cursor Up", 7, 0);
    add("Cursor Down", 7, 1);
    add("Cursor Left", 7, 2);
    add("Cursor Right", 7, 3);
    add("Cancel", 8, 0);
    add("Enter", 9, 0);
    add("CA/AT", 10, 1);
    add("Cash 2", 10, 2);
    add("Page Up", 11, 0);
    add("Page Down", 11, 1);
    add("Back Space", 12, 0);
    add("Delete", 13, 0);
    add("Non-Add Code", 14, 0);
    add("No Sale", 15, 0);
    add("Scale", 16, 0);
    add("PLU/Sub Dept", 17, 0);
    range("Level %d", 19, 0, 4, 1);
    range("Price %d", 20, 0, 4, 1);
    range("Tax %d Shift", 21, 0, 3, 1);
    add("Bill", 22, 1);
    add("Copy After Trans Rcpt", 22, 2);
    add("Last Void", 23, 0);
    add("Indirect Void", 23, 1);
    add("Subtotal Void", 23, 2);
    add("Refund", 24, 0);
    add("Return", 24, 1);
    range("%%%d", 26, 1, 9, 1);
    range("(-)%d", 27, 1, 9, 1);
    add("Tax", 28, 0);
    range("Check %d", 29, 1, 4, 1);
    range("Charge %d", 30, 1, 8, 1);
    range("Curr Conv %d", 31, 1, 4, 1);
    add("Received On Acct 1", 33, 1);
    add("Received On Acct 2", 33, 2);
    add("Paid Out 1", 34, 1);
    add("Paid Out 2", 34, 2);
    range("Auto Key %2d", 35, 1, 25, 1);
    add("GLU/PBAL", 36, 0);
    add("New Check", 36, 1);
    add("Drive Thru (Reorder)", 37, 0);
    add("Drive Thru (New Check)", 37, 1);
    add("Service", 38, 0);
    add("Final", 38, 1);
    add("Cover Count", 41, 0);
    add("Deposit", 42, 0);
    add("Deposit Refund", 42, 1);
    add("Bill Transfer", 43, 0);
    add("Transaction Out", 43, 1);
    add("Transaction In", 43, 2);
    add("Cash Tip", 45, 0);
    add("Non Cash Tip", 45, 1);
    add("Tip Paid", 45, 2);
    add("Server Number", 48, 0);
    add("Manager Number", 48, 1);
    add("Employee Number", 48, 2);
    range("Eat In %d", 52, 1, 3, 1);
    add("Remote Printer Send", 53, 0);
    add("Gratuity Exempt", 54, 0);
    add("Open Tare", 55, 0);
    add("Repeat", 58, 0);
    add("Balance", 64, 0);
    add("Person Number", 65, 0);
    add("Indiv Payment", 66, 0);
    add("Employee Sales", 67, 0);
    add("Misc Menu", 68, 0);
    add("Check Menu", 69, 0);
    add("Charge Menu", 70, 0);
    add("Conversion Menu", 71, 0);
    add("Receipt ON/OFF", 72, 0);
    range("P Menu %2d", 77, 1, 10, 1);
    add(kInhibit, 255, 255);
}

TSharp750KeyboardEdit::TSharp750KeyboardEdit() {
    for (const auto& key : dm_.Components) {
        Functions().push_back({key->Title, key.get()});
        if (key->KeyNumber == 0)
            for (int n = 1; n <= 255; ++n)
                AddFunction("Direct Key " + std::to_string(n), 0, n);
    }
    SortFunctions();
}

void TSharp750KeyboardEdit::ReverseColumns(TKeyList& keys) {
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
    int inhibit = FindTitle(kInhibit);
    if (inhibit < 0)
        inhibit = static_cast<int>(Functions().size()) - 1;
    StoreColumns(table, kSharp750KeyRows, kSharp750EmptyLegend, inhibit,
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
    TSharp750KeyboardEdit edit;
    edit.LoadFrom(*tblToUse);
    ExecuteOneGrid(edit, kSharp750KeyColumns, kSharp750KeyRows);
    edit.StoreTo(*tblToUse);
}

} // namespace ecr
