#include "models/sharp770/forms/EcrPrgSharp770KeyboardFm.h"

#include "core/forms/PEPClass.h"
#include "models/sharp770/Sharp770Keys.h"
#include "platform/base/Ansi.h"
#include "platform/base/Exception.h"
#include "platform/base/Messages.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"

#include <algorithm>
#include <cstdio>

namespace ecr {

namespace {

constexpr const char* kStyles[] = {"FontBold", "FontItalic", "FontUnderline", "FontStrikeOut"};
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
        functions_.push_back({key->Title, key.get()});
        if (key->KeyNumber == 0)
            for (int n = 1; n <= kSharp770KeyCount; ++n) {
                auto direct = std::make_unique<TFunctionKey>("Direct Key " + std::to_string(n), n, n);
                functions_.push_back({direct->Title, direct.get()});
                direct_.push_back(std::move(direct));
            }
    }
    std::stable_sort(functions_.begin(), functions_.end(),
                     [](const auto& a, const auto& b) { return AnsiCompareText(a.Text, b.Text) < 0; });
}

int TSharp770KeyboardEdit::FindFunction(int code) const {
    for (std::size_t i = 0; i < functions_.size(); ++i)
        if (functions_[i].Object->KeyNumber == code)
            return static_cast<int>(i);
    return static_cast<int>(functions_.size()) - 1;
}

void TSharp770KeyboardEdit::ReverseColumns(TKeyList& keys) {
    for (std::size_t col = 0; (col + 1) * kSharp770KeyRows <= keys.size(); ++col)
        std::reverse(keys.begin() + static_cast<std::ptrdiff_t>(col * kSharp770KeyRows),
                     keys.begin() + static_cast<std::ptrdiff_t>((col + 1) * kSharp770KeyRows));
}

void TSharp770KeyboardEdit::LoadFrom(TDataSet& table) {
    keys_.clear();
    props_.clear();
    for (table.First(); !table.Eof() && static_cast<int>(keys_.size()) < kSharp770KeyCount; table.Next()) {
        const int index = FindFunction(table.FieldByName("Key Code 1").AsInteger());
        auto props = std::make_unique<TButtonProps>();
        const TField& title = table.FieldByName("Title");
        if (title.IsNull())
            props->Title = functions_[static_cast<std::size_t>(index)].Text;
        else if (title.AsString() != kSharp770EmptyLegend)
            props->Title = title.AsString();
        props->Type = table.FieldByName("BtnType").AsInteger();
        props->FunctionIndex = index;
        props->Color = table.FieldByName("Color").AsInteger();
        props->Font.Name = table.FieldByName("FontName").AsString();
        props->Font.Charset = 0;
        props->Font.Bold = table.FieldByName("FontBold").AsBoolean();
        props->Font.Italic = table.FieldByName("FontItalic").AsBoolean();
        props->Font.Underline = table.FieldByName("FontUnderline").AsBoolean();
        props->Font.StrikeOut = table.FieldByName("FontStrikeOut").AsBoolean();
        props->Font.Size = table.FieldByName("FontSize").AsInteger();
        props->Font.Color = table.FieldByName("FontColor").AsInteger();
        const TField& picture = table.FieldByName("Picture");
        props->HasPicture = !picture.IsNull();
        if (props->HasPicture)
            props->Picture = picture.AsBytes();
        keys_.push_back({functions_[static_cast<std::size_t>(index)].Text, props.get()});
        props_.push_back(std::move(props));
    }
    if (static_cast<int>(keys_.size()) < kSharp770KeyCount)
        throw ERangeError("List index out of bounds (" + std::to_string(keys_.size()) + ")");
    ReverseColumns(keys_);
}

void TSharp770KeyboardEdit::StoreTo(TDataSet& table) {
    ReverseColumns(keys_);
    int inhibit = static_cast<int>(functions_.size()) - 1;
    for (std::size_t i = 0; i < functions_.size(); ++i)
        if (functions_[i].Text == kInhibit)
            inhibit = static_cast<int>(i);
    table.First();
    for (const auto& item : keys_) {
        if (table.Eof())
            break;
        const TButtonProps& p = *item.Object;
        table.Edit();
        table.FieldByName("Title").SetAsString(p.Title.empty() ? std::string(kSharp770EmptyLegend) : p.Title);
        int index = p.FunctionIndex;
        if (index < 0 || index >= static_cast<int>(functions_.size()))
            index = inhibit;
        table.FieldByName("Key Code 1")
            .SetAsInteger(functions_[static_cast<std::size_t>(index)].Object->KeyNumber);
        table.FieldByName("BtnType").SetAsInteger(p.Type);
        table.FieldByName("Color").SetAsInteger(p.Color);
        table.FieldByName("FontName").SetAsString(p.Font.Name);
        table.FieldByName("FontColor").SetAsInteger(p.Font.Color);
        table.FieldByName("FontSize").SetAsInteger(p.Font.Size);
        const bool styles[] = {p.Font.Bold, p.Font.Italic, p.Font.Underline, p.Font.StrikeOut};
        for (std::size_t s = 0; s < 4; ++s)
            table.FieldByName(kStyles[s]).SetAsBoolean(styles[s]);
        if (p.HasPicture)
            table.FieldByName("Picture").SetAsBytes(p.Picture);
        table.Post();
        table.Next();
    }
    ReverseColumns(keys_);
}

TfrmEcrPrgSharp770Keyboard::TfrmEcrPrgSharp770Keyboard(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("frmEcrPrgSharp770Keyboard");
    setWindowTitle("Keyboard Overlay");
    resize(553, 158);
    btnKeyBoard = new QPushButton("Keyboard", this);
    btnKeyBoard->setObjectName("btnKeyBoard");
    btnKeyBoard->setGeometry(232, 60, 89, 33);
    ui::ConnectGuarded(btnKeyBoard, &QPushButton::clicked, this, [this] { btnKeyBoardClick(); });
}

void TfrmEcrPrgSharp770Keyboard::btnKeyBoardClick() {
    if (!tblToUse)
        return;
    TSharp770KeyboardEdit edit;
    edit.LoadFrom(*tblToUse);
    TPEP::Execute(false, kSharp770KeyColumns, kSharp770KeyRows, 0, 0, 0.689, 0.578, 0.042, 0.03, 0.13, false,
                  edit.Functions(), edit.Keys(), true, true, this);
    edit.StoreTo(*tblToUse);
}

void TfrmEcrPrgSharp770Keyboard::btnOKClick(QObject*) {
    SetModalResult(mrOk);
    close();
}

void RegisterSharp770KeyboardForms() {
    RegisterMntFormClass<TfrmEcrPrgSharp770Keyboard>("TfrmEcrPrgSharp770Keyboard");
}

} // namespace ecr
