/*
 * Converts a keyboard table into the function and key lists of the layout editor and writes the
 * edited keys back. Both lists hold plain pointers to objects owned by separate vectors of unique
 * pointers, and a key refers to its function by position in the function list. The functions must
 * therefore be complete and in final order before keys are loaded. Loading and storing pair keys
 * with rows by position and reverse each column to bridge the two orders.
 */
#include "core/framework/sharp/forms/SharpKeyboardFm.h"

#include "core/forms/PEPClass.h"
#include "platform/base/Ansi.h"
#include "platform/base/Messages.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/ui/Guard.h"

#include <algorithm>

namespace ecr {

namespace {

// In the same order as the styles array in StoreLook, which pairs the two by index.
constexpr const char* kStyles[] = {"FontBold", "FontItalic", "FontUnderline", "FontStrikeOut"};

// The one ordering for both the full sort and the sorted insert; the binary search of InsertSorted
// relies on the list being sorted by it.
bool TitleLess(const TListItem<TFunctionKey>& a, const TListItem<TFunctionKey>& b) {
    return AnsiCompareText(a.Text, b.Text) < 0;
}

} // namespace

// The list entry points to the object held in owned_. Growth of that vector moves the unique
// pointers but not the objects, so earlier entries stay valid.
void TSharpKeyboardEdit::AddFunction(const std::string& title, int keyNumber, int tag) {
    owned_.push_back(std::make_unique<TFunctionKey>(title, keyNumber, tag));
    functions_.push_back({title, owned_.back().get()});
}

void TSharpKeyboardEdit::SortFunctions() {
    std::stable_sort(functions_.begin(), functions_.end(), TitleLess);
}

// Needs a list already sorted by TitleLess. The upper bound puts the new entry after those of
// equal title, as the stable sort would. Entries behind it move up by one, which shifts the
// positions that keys refer to.
void TSharpKeyboardEdit::InsertSorted(const std::string& title, int keyNumber, int tag) {
    owned_.push_back(std::make_unique<TFunctionKey>(title, keyNumber, tag));
    const TListItem<TFunctionKey> item{title, owned_.back().get()};
    functions_.insert(std::upper_bound(functions_.begin(), functions_.end(), item, TitleLess), item);
}

// Both codes must match. With no match the result is the last position, which is -1 for an empty
// list, and AddKey takes that as no function.
int TSharpKeyboardEdit::FindFunction(int keyNumber, int tag) const {
    for (std::size_t i = 0; i < functions_.size(); ++i)
        if (functions_[i].Object->KeyNumber == keyNumber && functions_[i].Object->Tag == tag)
            return static_cast<int>(i);
    return static_cast<int>(functions_.size()) - 1;
}

int TSharpKeyboardEdit::FindTitle(const std::string& title) const {
    for (std::size_t i = 0; i < functions_.size(); ++i)
        if (functions_[i].Text == title)
            return static_cast<int>(i);
    return -1;
}

// An index outside the list gives the key an empty list text but is still kept in FunctionIndex,
// where FunctionOf later replaces it by the fallback.
void TSharpKeyboardEdit::AddKey(const TDataSet& row, int index, const std::string& emptyTitle) {
    const bool named = index >= 0 && index < static_cast<int>(functions_.size());
    const std::string function = named ? functions_[static_cast<std::size_t>(index)].Text : std::string();
    auto props = std::make_unique<TButtonProps>();
    const TField& title = row.FieldByName("Title");
    // Three cases: null takes the function's title, a text equal to emptyTitle leaves the title
    // unset, and anything else is used as it stands. StoreLook writes an unset title as emptyTitle
    // again, so a deliberately blank key does not come back with its function's title.
    if (title.IsNull())
        props->Title = function;
    else if (title.AsString() != emptyTitle)
        props->Title = title.AsString();
    props->Type = row.FieldByName("BtnType").AsInteger();
    props->FunctionIndex = index;
    props->Color = row.FieldByName("Color").AsInteger();
    props->Font.Name = row.FieldByName("FontName").AsString();
    props->Font.Charset = 0;
    props->Font.Bold = row.FieldByName("FontBold").AsBoolean();
    props->Font.Italic = row.FieldByName("FontItalic").AsBoolean();
    props->Font.Underline = row.FieldByName("FontUnderline").AsBoolean();
    props->Font.StrikeOut = row.FieldByName("FontStrikeOut").AsBoolean();
    props->Font.Size = row.FieldByName("FontSize").AsInteger();
    props->Font.Color = row.FieldByName("FontColor").AsInteger();
    const TField& picture = row.FieldByName("Picture");
    if (!picture.IsNull()) {
        props->Picture = picture.AsBytes();
        props->HasPicture = true;
    }
    // The plain pointer is taken before ownership moves to props_; the object stays at the same
    // address.
    keys_.push_back({function, props.get()});
    props_.push_back(std::move(props));
}

void TSharpKeyboardEdit::AddKey(const TButtonProps& key) {
    props_.push_back(std::make_unique<TButtonProps>(key));
    const int index = key.FunctionIndex;
    const bool named = index >= 0 && index < static_cast<int>(functions_.size());
    keys_.push_back(
        {named ? functions_[static_cast<std::size_t>(index)].Text : std::string(), props_.back().get()});
}

void TSharpKeyboardEdit::StoreLook(TDataSet& row, const TButtonProps& key, const std::string& emptyTitle) {
    row.FieldByName("Title").SetAsString(key.Title.empty() ? emptyTitle : key.Title);
    row.FieldByName("BtnType").SetAsInteger(key.Type);
    row.FieldByName("Color").SetAsInteger(key.Color);
    row.FieldByName("FontName").SetAsString(key.Font.Name);
    row.FieldByName("FontColor").SetAsInteger(key.Font.Color);
    row.FieldByName("FontSize").SetAsInteger(key.Font.Size);
    const bool styles[] = {key.Font.Bold, key.Font.Italic, key.Font.Underline, key.Font.StrikeOut};
    for (std::size_t s = 0; s < 4; ++s)
        row.FieldByName(kStyles[s]).SetAsBoolean(styles[s]);
    if (key.HasPicture)
        row.FieldByName("Picture").SetAsBytes(key.Picture);
}

// The fallback is looked up with a range check, so a fallback outside the list throws instead of
// reading past its end.
const TFunctionKey& TSharpKeyboardEdit::FunctionOf(const TButtonProps& key, int fallback) const {
    int index = key.FunctionIndex;
    if (index < 0 || index >= static_cast<int>(functions_.size()))
        index = fallback;
    return *functions_.at(static_cast<std::size_t>(index)).Object;
}

// With 3 rows the keys A B C D E F G become C B A F E D G: full columns are turned round and an
// incomplete last one stays as it is. The end is cut to the list size, and rows must be at least 1
// for the loop to advance.
void TSharpKeyboardEdit::ReverseColumns(TKeyList& keys, std::size_t first, std::size_t count,
                                        std::size_t rows) {
    const std::size_t end = std::min(keys.size(), first + count);
    for (std::size_t col = first; col + rows <= end; col += rows)
        std::reverse(keys.begin() + static_cast<std::ptrdiff_t>(col),
                     keys.begin() + static_cast<std::ptrdiff_t>(col + rows));
}

// Replaces the keys of an earlier load but keeps the functions, which find needs for its
// positions. The key list is emptied first, as it points into props_.
void TSharpKeyboardEdit::LoadColumns(TDataSet& table, std::size_t rows, const std::string& emptyTitle,
                                     const std::function<int(const TDataSet&)>& find, std::size_t limit) {
    keys_.clear();
    props_.clear();
    for (table.First(); !table.Eof() && keys_.size() < limit; table.Next())
        AddKey(table, find(table), emptyTitle);
    ReverseColumns(keys_, 0, keys_.size(), rows);
}

void TSharpKeyboardEdit::StoreColumns(TDataSet& table, std::size_t rows, const std::string& emptyTitle,
                                      int fallback,
                                      const std::function<void(TDataSet&, const TFunctionKey&)>& storeCodes) {
    // Reversing twice restores the order, so this puts the keys into table order and the call at
    // the end returns them to the editor's order.
    ReverseColumns(keys_, 0, keys_.size(), rows);
    table.First();
    for (const auto& item : keys_) {
        // Rows are neither added nor removed: keys beyond the last row are not written, and rows
        // beyond the last key stay unchanged.
        if (table.Eof())
            break;
        table.Edit();
        StoreLook(table, *item.Object, emptyTitle);
        storeCodes(table, FunctionOf(*item.Object, fallback));
        table.Post();
        table.Next();
    }
    ReverseColumns(keys_, 0, keys_.size(), rows);
}

TFrmEcrPrgSharpKeyboard::TFrmEcrPrgSharpKeyboard(QWidget* owner) : TFrmEcrPrgMntCtrl(owner) {
    resize(553, 158);
    btnKeyBoard = new QPushButton("Keyboard", this);
    btnKeyBoard->setObjectName("btnKeyBoard");
    btnKeyBoard->setGeometry(232, 48, 89, 33);
    ui::ConnectGuarded(btnKeyBoard, &QPushButton::clicked, this, [this] { btnKeyBoardClick(); });
}

// Hands the editor both lists of the edit object, so the functions and keys must be loaded before
// the call. Columns and rows are cast to unsigned and must not be negative.
void TFrmEcrPrgSharpKeyboard::ExecuteOneGrid(TSharpKeyboardEdit& edit, int columns, int rows) {
    TPEP::Execute(false, static_cast<unsigned>(columns), static_cast<unsigned>(rows), 0, 0, 0.689, 0.578,
                  0.042, 0.03, 0.13, false, edit.Functions(), edit.Keys(), true, true, this);
}

// Does not pass on to the base's OK; it sets the modal result and closes.
void TFrmEcrPrgSharpKeyboard::btnOKClick(QObject*) {
    SetModalResult(mrOk);
    close();
}

} // namespace ecr
