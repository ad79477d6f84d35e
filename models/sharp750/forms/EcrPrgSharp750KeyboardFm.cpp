#include "models/sharp750/forms/EcrPrgSharp750KeyboardFm.h"

#include "core/forms/PEPClass.h"
#include "models/sharp750/EcrPrgSharp750Keyboard.h"
#include "platform/base/Ansi.h"
#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <algorithm>
#include <cstdio>

namespace ecr {

namespace {

constexpr const char* kStyles[] = {"FontBold", "FontItalic", "FontUnderline", "FontStrikeOut"};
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
        functions_.push_back({key->Title, key.get()});
        if (key->KeyNumber == 0)
            for (int n = 1; n <= 255; ++n) {
                direct_.push_back(std::make_unique<TFunctionKey>("Direct Key " + std::to_string(n), 0, n));
                functions_.push_back({direct_.back()->Title, direct_.back().get()});
            }
    }
    std::stable_sort(functions_.begin(), functions_.end(),
                     [](const auto& a, const auto& b) { return AnsiCompareText(a.Text, b.Text) < 0; });
}

int TSharp750KeyboardEdit::FindFunction(int code1, int code2) const {
    for (size_t i = 0; i < functions_.size(); ++i)
        if (functions_[i].Object->KeyNumber == code1 && functions_[i].Object->Tag == code2)
            return static_cast<int>(i);
    return static_cast<int>(functions_.size()) - 1;
}

void TSharp750KeyboardEdit::ReverseColumns(TKeyList& keys) {
    for (size_t col = 0; (col + 1) * kSharp750KeyRows <= keys.size(); ++col)
        std::reverse(keys.begin() + static_cast<std::ptrdiff_t>(col * kSharp750KeyRows),
                     keys.begin() + static_cast<std::ptrdiff_t>((col + 1) * kSharp750KeyRows));
}

void TSharp750KeyboardEdit::LoadFrom(TDataSet& table) {
    keys_.clear();
    props_.clear();
    for (table.First(); !table.Eof(); table.Next()) {
        const int index = FindFunction(table.FieldByName("Key Code 1").AsInteger(),
                                       table.FieldByName("Key Code 2").AsInteger());
        auto props = std::make_unique<TButtonProps>();
        const TField& title = table.FieldByName("Title");
        if (title.IsNull())
            props->Title = functions_[static_cast<size_t>(index)].Text;
        else if (title.AsString() != kSharp750EmptyLegend)
            props->Title = title.AsString();
        props->Type = table.FieldByName("BtnType").AsInteger();
        props->FunctionIndex = index;
        props->Color = table.FieldByName("Color").AsInteger();
        props->Font.Name = table.FieldByName("FontName").AsString();
        props->Font.Bold = table.FieldByName("FontBold").AsBoolean();
        props->Font.Italic = table.FieldByName("FontItalic").AsBoolean();
        props->Font.Underline = table.FieldByName("FontUnderline").AsBoolean();
        props->Font.StrikeOut = table.FieldByName("FontStrikeOut").AsBoolean();
        props->Font.Size = table.FieldByName("FontSize").AsInteger();
        props->Font.Color = table.FieldByName("FontColor").AsInteger();
        const TField& picture = table.FieldByName("Picture");
        if (!picture.IsNull()) {
            props->Picture = picture.AsBytes();
            props->HasPicture = true;
        }
        keys_.push_back({functions_[static_cast<size_t>(index)].Text, props.get()});
        props_.push_back(std::move(props));
    }
    ReverseColumns(keys_);
}

void TSharp750KeyboardEdit::StoreTo(TDataSet& table) {
    ReverseColumns(keys_);
    int inhibit = static_cast<int>(functions_.size()) - 1;
    for (size_t i = 0; i < functions_.size(); ++i)
        if (functions_[i].Text == kInhibit)
            inhibit = static_cast<int>(i);
    table.First();
    for (const auto& item : keys_) {
        if (table.Eof())
            break;
        const TButtonProps& p = *item.Object;
        table.Edit();
        table.FieldByName("Title").SetAsString(p.Title.empty() ? std::string(kSharp750EmptyLegend) : p.Title);
        int index = p.FunctionIndex == -1 ? inhibit : p.FunctionIndex;
        if (index < 0 || index >= static_cast<int>(functions_.size()))
            index = inhibit;
        const TFunctionKey& f = *functions_[static_cast<size_t>(index)].Object;
        table.FieldByName("Key Code 1").SetAsInteger(f.KeyNumber);
        table.FieldByName("Key Code 2").SetAsInteger(f.Tag);
        table.FieldByName("BtnType").SetAsInteger(p.Type);
        table.FieldByName("Color").SetAsInteger(p.Color);
        table.FieldByName("FontName").SetAsString(p.Font.Name);
        table.FieldByName("FontColor").SetAsInteger(p.Font.Color);
        table.FieldByName("FontSize").SetAsInteger(p.Font.Size);
        const bool styles[] = {p.Font.Bold, p.Font.Italic, p.Font.Underline, p.Font.StrikeOut};
        for (size_t s = 0; s < 4; ++s)
            table.FieldByName(kStyles[s]).SetAsBoolean(styles[s]);
        if (p.HasPicture)
            table.FieldByName("Picture").SetAsBytes(p.Picture);
        table.Post();
        table.Next();
    }
    ReverseColumns(keys_);
}

TfrmEcrPrgSharp750Keyboard::TfrmEcrPrgSharp750Keyboard(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("frmEcrPrgSharp750Keyboard");
    setWindowTitle("Keyboard Overlay");
    resize(553, 158);
    btnKeyBoard = new QPushButton("Keyboard", this);
    btnKeyBoard->setObjectName("btnKeyBoard");
    btnKeyBoard->setGeometry(232, 48, 89, 33);
    connect(btnKeyBoard, &QPushButton::clicked, this, [this] { btnKeyBoardClick(); });
}

void TfrmEcrPrgSharp750Keyboard::btnKeyBoardClick() {
    if (!tblToUse)
        return;
    TSharp750KeyboardEdit edit;
    edit.LoadFrom(*tblToUse);
    TPEP::Execute(false, kSharp750KeyColumns, kSharp750KeyRows, 0, 0, 0.689, 0.578, 0.042, 0.03, 0.13, false,
                  edit.Functions(), edit.Keys(), true, true, this);
    edit.StoreTo(*tblToUse);
}

void TfrmEcrPrgSharp750Keyboard::btnOKClick(QObject*) {
    SetModalResult(mrOk);
    close();
}

} // namespace ecr
