#include "models/sharp770/forms/EcrPrgSharp770KeyboardFm.h"

#include "models/sharp770/Sharp770Keys.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

#include <cstdio>

namespace ecr {

namespace {

constexpr const char* kInhibit = "INHIBIT";
constexpr int kInhibitCode = 0xFFFF;

std::string Numbered(const char* format, int n) {
    char text[64];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

} // namespace

TdmEcrPrgSharp770Keyboard::TdmEcrPrgSharp770Keyboard() {
    auto add = [this](std::string title, int function, int sub) {
        auto key = std::make_unique<TFunctionKey>(std::move(title), function * 256 + sub);
        key->Name = "FunctionKey" + std::to_string(Components.size() + 1);
        Components.push_back(std::move(key));
    };
    // Sub-indexes from..to titled by `format` with the numbers first, first + 1, ...
    auto range = [&](const char* format, int function, int from, int to, int first) {
        for (int sub = from; sub <= to; ++sub)
            add(Numbered(format, sub - from + first), function, sub);
    };
    // Functions with one sub-index 0.
    auto single = [&](std::initializer_list<std::pair<const char*, int>> list) {
        for (const auto& [title, function] : list)
            add(title, function, 0);
    };
    add("Direct Key 0", 0, 0);
    add("New Check", 0, 36);
    range("%d Key", 1, 0, 9, 0);
    add("00 Key", 1, 10);
    add("000 Key", 1, 11);
    single({{"Decimal Pt", 2}, {"Clear", 3}, {"@/For", 4}});
    add("Sub Total", 5, 0);
    add("Merchandise Subtotal", 5, 1);
    add("Tray Subtotal", 5, 2);
    single({{"Mode", 6}});
    add("Cursor Up", 7, 0);
    add("Cursor Down", 7, 1);
    add("Cursor Left", 7, 2);
    add("Cursor Right", 7, 3);
    single({{"Cancel", 8}, {"Enter", 9}});
    add("CA/AT", 10, 1);
    add("Cash 2", 10, 2);
    add("Page Up", 11, 0);
    add("Page Down", 11, 1);
    single({{"Back Space", 12},
            {"Delete", 13},
            {"Non-Add Code", 14},
            {"No Sale", 15},
            {"Scale", 16},
            {"PLU/Sub Dept", 17}});
    range("Level %d", 19, 0, 9, 1);
    range("Price %d", 20, 0, 4, 1);
    range("Tax %d Shift", 21, 0, 3, 1);
    add("Bill", 22, 1);
    add("RCPT", 22, 2);
    add("Last Void", 23, 0);
    add("Past Void", 23, 1);
    add("Subtotal Void", 23, 2);
    add("Refund", 24, 0);
    add("Return", 24, 1);
    range("%%%d", 26, 1, 9, 1);
    range("(-)%d", 27, 1, 9, 1);
    single({{"Tax", 28}});
    range("Check %d", 29, 1, 4, 1);
    add("EMPLOYEE CHRG", 30, 0);
    range("Charge %d", 30, 1, 8, 1);
    range("Curr Conv %d", 31, 1, 4, 1);
    add("Received On Acct 1", 33, 1);
    add("Received On Acct 2", 33, 2);
    add("Paid Out 1", 34, 1);
    add("Paid Out 2", 34, 2);
    range("Auto Key %2d", 35, 1, 25, 1);
    add("GLU/PBLU", 36, 0);
    add("NC", 36, 1);
    add("GLU/PBLU2", 37, 0);
    add("NC2", 37, 1);
    add("Service", 38, 0);
    add("Final", 38, 1);
    single({{"COVER COUNT", 41}});
    add("Deposit", 42, 0);
    add("Deposit Refund", 42, 1);
    add("Bill Transfer", 43, 0);
    add("Transaction Out", 43, 1);
    add("Transaction In", 43, 2);
    add("BS", 43, 3);
    add("Cash Tip", 45, 0);
    add("CH Tip", 45, 1);
    add("Tip Paid", 45, 2);
    add("Server Number", 48, 0);
    add("Manager Number", 48, 1);
    add("Employee Number", 48, 2);
    range("Eat In %d", 52, 1, 3, 1);
    single({{"Remote Printer Send", 53},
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
    add("TIME OUT", 75, 0);
    add("TIME IN", 75, 1);
    add("Break In/Out", 75, 2);
    range("P Menu %2d", 77, 1, 50, 1);
    // The register shares this code with "P Menu  8".
    add("Charge Menu", 77, 8);
    range("Msg %d", 78, 1, 9, 1);
    add("MSG. MN", 79, 0);
    single({{"WASTE", 80},
            {"C-NEXT", 81},
            {"Edit Tip", 84},
            {"WAIT", 85},
            {"RECALL", 86},
            {"GLU Recall", 87},
            {"Rpt. Round", 90},
            {"DRIVE THRU", 93},
            {"NEXT$", 94}});
    add("PREV", 112, 1);
    add("INSERT", 112, 3);
    single({{"CHARACTER", 144}});
    auto inhibit = std::make_unique<TFunctionKey>(kInhibit, kInhibitCode);
    inhibit->Name = "FunctionKey" + std::to_string(Components.size() + 1);
    Components.push_back(std::move(inhibit));
}

TSharp770KeyboardEdit::TSharp770KeyboardEdit() {
    for (const auto& key : dm_.Components) {
        Functions().push_back({key->Title, key.get()});
        if (key->KeyNumber == 0)
            for (int n = 1; n <= kSharp770KeyCount; ++n)
                AddFunction("Direct Key " + std::to_string(n), n, n);
    }
    SortFunctions();
}

int TSharp770KeyboardEdit::FindFunction(int code) const {
    const TFunctionList& functions = Functions();
    for (std::size_t i = 0; i < functions.size(); ++i)
        if (functions[i].Object->KeyNumber == code)
            return static_cast<int>(i);
    return static_cast<int>(functions.size()) - 1;
}

void TSharp770KeyboardEdit::ReverseColumns(TKeyList& keys) {
    TSharpKeyboardEdit::ReverseColumns(keys, 0, keys.size(), kSharp770KeyRows);
}

void TSharp770KeyboardEdit::LoadFrom(TDataSet& table) {
    LoadColumns(
        table, kSharp770KeyRows, kSharp770EmptyLegend,
        [this](const TDataSet& row) { return FindFunction(row.FieldByName("Key Code 1").AsInteger()); },
        kSharp770KeyCount);
    if (static_cast<int>(Keys().size()) < kSharp770KeyCount)
        throw ERangeError("List index out of bounds (" + std::to_string(Keys().size()) + ")");
}

void TSharp770KeyboardEdit::StoreTo(TDataSet& table) {
    int inhibit = FindTitle(kInhibit);
    if (inhibit < 0)
        inhibit = static_cast<int>(Functions().size()) - 1;
    StoreColumns(table, kSharp770KeyRows, kSharp770EmptyLegend, inhibit,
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
    TSharp770KeyboardEdit edit;
    edit.LoadFrom(*tblToUse);
    ExecuteOneGrid(edit, kSharp770KeyColumns, kSharp770KeyRows);
    edit.StoreTo(*tblToUse);
}

void RegisterSharp770KeyboardForms() {
    RegisterMntFormClass<TfrmEcrPrgSharp770Keyboard>("TfrmEcrPrgSharp770Keyboard");
}

} // namespace ecr
