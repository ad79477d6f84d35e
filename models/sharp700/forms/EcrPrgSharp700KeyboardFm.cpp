/*
 * Lets the user edit the keyboard overlay: the key table is copied into a grid of places, the
 * overlay editor runs on them, and the places are written back. TSharp700Functions supplies the
 * functions sorted by title, and a key's FunctionIndex is a position in that list, not a key code.
 * LoadFrom adds places that have no row, and StoreTo takes them out again or stops before them, so
 * that places and rows pair up. The table must therefore keep its rows and their order between the
 * two calls.
 */
#include "models/sharp700/forms/EcrPrgSharp700KeyboardFm.h"

#include "core/forms/PEPClass.h"
#include "models/sharp700/EcrPrgSharp700KeyboardDm.h"
#include "platform/base/Ansi.h"
#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"

#include <algorithm>
#include <cstdio>

namespace ecr {

namespace {

// In the order of the styles array in StoreTo, which is matched to these names by index.
constexpr const char* kStyles[] = {"FontBold", "FontItalic", "FontUnderline", "FontStrikeOut"};
constexpr const char* kInhibit = "INHIBIT";

// A run of `count` functions from code `first`, titled by `format` with the
// numbers from `number` (a format without "%d" is one title).
struct TFunctionRun {
    const char* format;
    int first;
    // Code and number rise together: {"AUTO %d", 0x2302, 24, 2} gives "AUTO 2" at 0x2302 up to
    // "AUTO 25" at 0x2319. In "%%%d" the first pair prints a percent sign, so the titles are "%1"
    // to "%5".
    int count = 1;
    int number = 1;
};

// The fixed functions in the register's order.
const TFunctionRun kFixedFunctions[] = {
    {"%d Key", 0x100, 10, 0},  {"00 Key", 0x10A},
    {"000 Key", 0xED},         {"DECIMAL POINT", 0x200},
    {"CLEAR", 0x300},          {"@/FOR", 0x400},
    {"SUBTOTAL", 0x500},       {"CURSOR UP", 0x700},
    {"CURSOR DOWN", 0x701},    {"CURSOR LEFT", 0x702},
    {"CURSOR RIGHT", 0x703},   {"CANCEL", 0x800},
    {"ENTER", 0x900},          {"CA/AT", 0xA01},
    {"PAGE UP", 0xB00},        {"PAGE DOWN", 0xB01},
    {"BACKSPACE", 0xC00},      {"DELETE", 0xD00},
    {"MDSE SBTL", 0x501},      {"TRAY SBTL", 0x502},
    {"GAS ST", 0x503},         {"#", 0xE00},
    {"NO SALE", 0xF00},        {"SCALE", 0x1000},
    {"PLU/UPC", 0x1100},       {"LEVEL SHIFT", 0x130A},
    {"L%d", 0x1300, 5},        {"PRICE SHIFT", 0x140A},
    {"P%d", 0x1400, 6},        {"TAX%d SHIFT", 0x1500, 4},
    {"FS SHIFT", 0x1504},      {"GD%dSFT", 0x6200, 3},
    {"PRINT", 0x1600},         {"BILL", 0x1601},
    {"RCPT", 0x1602},          {"CH TIP", 0x2D01},
    {"CA TIP", 0x2D00},        {"TIP PD", 0x2D02},
    {"VOID", 0x1700},          {"I. VOID", 0x1701},
    {"ST. VOID", 0x1702},      {"REFUND", 0x1800},
    {"RETURN", 0x1801},        {"%%%d", 0x1A01, 5},
    {"(-)%d", 0x1B01, 5},      {"GDSC%%%d", 0x6301, 3},
    {"TAX", 0x1C00},           {"COVER CNT", 0x2900},
    {"AUTO", 0x2301},          {"AUTO %d", 0x2302, 24, 2},
    {"CASH%d", 0xA02, 4, 2},   {"CHECK", 0x1D01},
    {"CHECK%d", 0x1D02, 4, 2}, {"CH%d", 0x1E01, 9},
    {"CONV%d", 0x1F01, 4},     {"PBAL", 0x2400},
    {"N.C.", 0x2401},          {"SERVICE", 0x2600},
    {"FINAL", 0x2601},         {"DEPOSIT", 0x2A00},
    {"DEPOSIT RFD", 0x2A01},   {"BILL TRANS", 0x2B00},
    {"FS TEND", 0x3F00},       {"RA", 0x2101},
    {"RA2", 0x2102},           {"PO", 0x2201},
    {"PO2", 0x2202},           {"SERVER #", 0x3000},
    {"EAT IN%d", 0x3401, 3},   {"REMOTE PTR", 0x3500},
    {"GRT EX", 0x3600},        {"OPEN TARE", 0x3700},
    {"BALANCE", 0x4000},       {"REPEAT", 0x3A00},
    {"AMOUNT", 0x1200},        {"DEPT #", 0x3800},
    {"INQUIRE", 0x3E00},       {"PRICE CHANGE", 0x3B00},
    {"CUSTOMER", 0x3C00},      {"BIRTHDAY", 0x6400},
    {"TRANS OUT", 0x2B01},     {"TRANS IN", 0x2B02},
    {"TABLE #", 0x4100},       {"I. PAY", 0x4200},
    {"MISC", 0x4400},          {"CA MENU", 0x6100},
    {"CHK MENU", 0x4500},      {"CH MENU", 0x4600},
    {"CNV MENU", 0x4700},      {"VOID MENU", 0x6500},
    {"REFUND SALES", 0x6600},  {"RECEIPT ON/OFF", 0x4800},
    {"B.S.", 0x2B03},          {"WASTE", 0x5000},
    {"COND. NEXT", 0x5100},    {"NEXT $", 0x5E00},
    {"EDIT TIP", 0x5400},      {"REPEAT ROUND", 0x5A00},
    {"GLU RECALL", 0x5700},    {"MSG%d", 0x4E01, 5},
    {"MSG MENU", 0x4F00},      {"PLU MENU%d", 0x4D01, 50},
    {"MACRO%d", 0x6701, 4},    {"UP SIZE", 0x6800},
    {"CAPTURE%d", 0x6901, 10}, {"FNC MENU", 0x6A00},
};

// Ignores case. The sort and the later insertion must both use this order, or "INHIBIT" could land
// in the wrong place.
bool TitleLess(const TListItem<TFunctionKey>& a, const TListItem<TFunctionKey>& b) {
    return AnsiCompareText(a.Text, b.Text) < 0;
}

// A printer place or a blank place of the editor: no function of the list.
std::unique_ptr<TButtonProps> NoFunctionKey(int type, int functionIndex) {
    auto p = std::make_unique<TButtonProps>();
    p->Type = type;
    p->FunctionIndex = functionIndex;
    p->Color = clWhite;
    p->Font = TFontProps{};
    return p;
}

} // namespace

// ---- Functions -----------------------------------------------------------------------------

TSharp700Functions::TSharp700Functions() {
    // keys_ owns the functions and list_ points at them. When keys_ grows, the pointers move but
    // the functions do not, so list_ stays valid. The names count in the order of adding, before
    // the sort: "FunctionKey1" is "0 Key".
    auto add = [this](std::string title, int code) {
        keys_.push_back(std::make_unique<TFunctionKey>(std::move(title), code));
        keys_.back()->Name = "FunctionKey" + std::to_string(keys_.size());
        list_.push_back({keys_.back()->Title, keys_.back().get()});
    };
    for (const TFunctionRun& run : kFixedFunctions)
        for (int i = 0; i < run.count; ++i) {
            char title[40];
            // A format without "%d" ignores the number. The buffer holds titles of up to 39
            // characters; longer ones are cut.
            std::snprintf(title, sizeof title, run.format, run.number + i);
            add(title, run.first + i);
        }
    for (int n = 1; n <= kDirectKeys; ++n)
        add("Direct Key " + std::to_string(n), n);
    // Stable, so equal titles keep the order in which they were added.
    std::stable_sort(list_.begin(), list_.end(), TitleLess);
    // The list stays sorted: "INHIBIT" takes its place among the titles.
    keys_.push_back(std::make_unique<TFunctionKey>(kInhibit, kSharp700InhibitCode));
    const TListItem<TFunctionKey> inhibit{kInhibit, keys_.back().get()};
    // From here on the positions must not change, because keys store them as FunctionIndex.
    list_.insert(std::upper_bound(list_.begin(), list_.end(), inhibit, TitleLess), inhibit);
}

// Searches one by one because the list is sorted by title, not by code; if two entries share a
// code, the first by title wins. An unknown code gives the last entry instead of -1, so LoadFrom
// can use the result as a subscript without a test.
int TSharp700Functions::FindFunction(int code) const {
    for (std::size_t i = 0; i < list_.size(); ++i)
        if (list_[i].Object->KeyNumber == code)
            return static_cast<int>(i);
    return static_cast<int>(list_.size()) - 1;
}

// Gives the position of "INHIBIT" in the sorted list, not its key code.
int TSharp700Functions::InhibitIndex() const {
    for (std::size_t i = 0; i < list_.size(); ++i)
        if (list_[i].Text == kInhibit)
            return static_cast<int>(i);
    return static_cast<int>(list_.size()) - 1;
}

// ---- Editor view ---------------------------------------------------------------------------

void TSharp700KeyboardEdit::ReverseColumns(TKeyList& keys) {
    for (std::size_t col = 0; (col + 1) * kSharp700EditorRows <= keys.size(); ++col)
        std::reverse(keys.begin() + static_cast<std::ptrdiff_t>(col * kSharp700EditorRows),
                     keys.begin() + static_cast<std::ptrdiff_t>((col + 1) * kSharp700EditorRows));
}

void TSharp700KeyboardEdit::LoadFrom(TDataSet& table) {
    // keys_ points into props_, so the two are emptied together.
    keys_.clear();
    props_.clear();
    const TFunctionList& list = functions_.List();
    for (table.First(); !table.Eof(); table.Next()) {
        const int index = functions_.FindFunction(table.FieldByName("Key Code 1").AsInteger());
        auto props = std::make_unique<TButtonProps>();
        const TField& title = table.FieldByName("Title");
        // An empty title shows the function's own, so a key with code 0x900 reads "ENTER". The
        // mark kSharp700EmptyTitle leaves the caption blank, and other text is shown as stored.
        if (title.AsString().empty())
            props->Title = list[static_cast<std::size_t>(index)].Text;
        else if (title.AsString() != kSharp700EmptyTitle)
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
        if (!picture.IsNull() && !picture.AsBytes().empty()) {
            props->Picture = picture.AsBytes();
            props->HasPicture = true;
        }
        keys_.push_back({list[static_cast<std::size_t>(index)].Text, props.get()});
        props_.push_back(std::move(props));
    }
    // The printer places; their function index is no entry of the list.
    for (auto [at, title] :
         {std::pair{kSharp700ReceiptPlace, "Receipt"}, std::pair{kSharp700JournalPlace, "Journal"}}) {
        props_.push_back(NoFunctionKey(ktSingle, kSharp700InhibitCode));
        // The receipt goes in first, so the journal's place already counts it. In a table too
        // short to reach the place, the entry goes to the end.
        const auto pos = std::min<std::size_t>(static_cast<std::size_t>(at), keys_.size());
        keys_.insert(keys_.begin() + static_cast<std::ptrdiff_t>(pos), {title, props_.back().get()});
    }
    // A table of fewer rows than the editor has places shows blank places.
    while (keys_.size() < static_cast<std::size_t>(kSharp700EditorPlaces)) {
        props_.push_back(NoFunctionKey(ktNone, -1));
        keys_.push_back({"", props_.back().get()});
    }
    // Comes last because the inserts and the padding count places in table order.
    ReverseColumns(keys_);
}

void TSharp700KeyboardEdit::StoreTo(TDataSet& table) {
    // Back to table order for the copy; the second call below gives the editor's view its order
    // again.
    ReverseColumns(keys_);
    TKeyList rows = keys_;
    // Taking out the receipt moves the journal down by one, hence the - 1. This needs the
    // receipt's place to come before the journal's.
    for (int at : {kSharp700ReceiptPlace, kSharp700JournalPlace - 1})
        if (static_cast<std::size_t>(at) < rows.size())
            rows.erase(rows.begin() + at);
    ReverseColumns(keys_);
    const TFunctionList& list = functions_.List();
    const int inhibit = functions_.InhibitIndex();
    table.First();
    for (const auto& item : rows) {
        // The blank places of a short table stand behind its rows and are dropped here.
        if (table.Eof())
            break;
        const TButtonProps& p = *item.Object;
        // Key Num is not written, so the row keeps its position and Next leads to the row of the
        // next place.
        table.Edit();
        // An empty caption is stored as the mark, since an empty string would come back as the
        // function's title at the next LoadFrom.
        table.FieldByName("Title").SetAsString(p.Title.empty() ? std::string(kSharp700EmptyTitle) : p.Title);
        int index = p.FunctionIndex;
        // An index outside the list, such as the -1 of a blank place, becomes "INHIBIT".
        if (index < 0 || index >= static_cast<int>(list.size()))
            index = inhibit;
        table.FieldByName("Key Code 1").SetAsInteger(list[static_cast<std::size_t>(index)].Object->KeyNumber);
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
}

// ---- Form ----------------------------------------------------------------------------------

TfrmEcrPrgSharp700Keyboard::TfrmEcrPrgSharp700Keyboard(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    setObjectName("frmEcrPrgSharp700Keyboard");
    setWindowTitle("Keyboard Overlay");
    resize(553, 190);
    rgSize = new TRadioGroup(this);
    rgSize->setObjectName("rgSize");
    rgSize->setTitle("Size of Paper");
    rgSize->SetItems({"2 - 8 1/2 x 11 Sheets  ( Letter )", "1 - 8 1/2 x 14 Sheet  ( Legal )"});
    rgSize->SetItemIndex(0);
    rgSize->setGeometry(16, 16, 265, 81);
    btnKeyBoard = new QPushButton("Keyboard", this);
    btnKeyBoard->setObjectName("btnKeyBoard");
    btnKeyBoard->setGeometry(320, 40, 89, 33);
    connect(btnKeyBoard, &QPushButton::clicked, this, [this] { btnKeyBoardClick(); });
}

void TfrmEcrPrgSharp700Keyboard::btnKeyBoardClick() {
    if (!tblToUse)
        return;
    // Owns the functions and keys the editor is given, so it has to live until StoreTo is done.
    TSharp700KeyboardEdit edit;
    edit.LoadFrom(*tblToUse);
    TPepParams params;
    if (rgSize->ItemIndex() == 1) {
        params.Cols = kSharp700EditorColumns;
        params.Rows = kSharp700EditorRows;
    } else {
        // The letter choice spreads the columns over two fields, 10 and 6, with the same rows in
        // both.
        params.TwoFields = true;
        params.Cols = 10;
        params.Rows = kSharp700EditorRows;
        params.Cols2 = 6;
        params.Rows2 = kSharp700EditorRows;
    }
    params.Width = 0.689;
    params.Height = 0.578;
    params.GapH = 0.042;
    params.GapV = 0.030;
    params.Margin = 0.130;
    params.Centimetres = false;
    // Places run down the columns, the order ReverseColumns works on.
    params.ColumnOrder = true;
    params.Landscape = true;
    TPEP::Execute(params, edit.Functions().List(), edit.Keys(), this);
    edit.StoreTo(*tblToUse);
}

void TfrmEcrPrgSharp700Keyboard::btnOKClick(QObject*) {
    // The row the form's activation put into edit mode is not left open.
    if (tblToUse && (tblToUse->State() == dsEdit || tblToUse->State() == dsInsert))
        tblToUse->Post();
    SetModalResult(mrOk);
    close();
}

} // namespace ecr
