/*
 * Carries the keyboard table through the layout editor and back. LoadFrom turns the rows into 84
 * cells in screen order, the editor changes that list in place, and StoreTo undoes the arrangement
 * step by step and writes 94 rows. Both directions rely on the same places and column height, so a
 * change in one needs its counterpart in the other.
 */
#include "models/sharp600/forms/EcrPrgSharp600KeyboardFm.h"

#include "core/forms/PEPClass.h"
#include "models/sharp600/EcrPrgSharp600Keyboard.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"

namespace ecr {

namespace {

using Edit = TSharp600KeyboardEdit;

// The function position of the display cells: no entry of the list.
constexpr int kNoFunction = 65535;

// Takes the place or count that failed, so the message tells how far the table reached.
[[noreturn]] void IndexError(std::size_t index) {
    throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

// A display cell: a white single key of its caption, Arial 8 black, no function.
TButtonProps DisplayKey(const char* caption) {
    TButtonProps key;
    key.Title = caption;
    key.Type = ktSingle;
    key.FunctionIndex = kNoFunction;
    key.Color = clWhite;
    key.Font = TFontProps{};
    key.Font.Charset = 0;
    return key;
}

} // namespace

TSharp600KeyboardEdit::TSharp600KeyboardEdit() {
    for (const TSharp600KeyFunction& f : tEcrPrgSharp600Keyboard::Functions())
        AddFunction(f.title, f.code);
    // The sort must come before InsertSorted, which looks for the place of INHIBIT in a list
    // already in order.
    SortFunctions();
    InsertSorted("INHIBIT", tEcrPrgSharp600Keyboard::kInhibit);
}

void TSharp600KeyboardEdit::LoadFrom(TDataSet& table) {
    TKeyList& keys = Keys();
    keys.clear();
    for (table.First(); !table.Eof(); table.Next())
        AddKey(table, FindFunction(table.FieldByName("Key Code 1").AsInteger()), kEmptyTitle);
    // Receipt goes in first, because the journal place 11 counts it. After the columns are turned,
    // 5 becomes cell 0 and 11 becomes cell 6, the tops of the first two columns.
    for (auto [at, caption] : {std::pair{kReceiptPlace, "Receipt"}, std::pair{kJournalPlace, "Journal"}}) {
        const auto place = static_cast<std::size_t>(at);
        if (place > keys.size())
            IndexError(place);
        AddKey(DisplayKey(caption));
        TListItem<TButtonProps> item = keys.back();
        keys.pop_back();
        item.Text = caption;
        keys.insert(keys.begin() + at, item);
    }
    if (keys.size() < static_cast<std::size_t>(kCells))
        IndexError(keys.size());
    // Drops what lies beyond 84 cells, such as the 12 follower rows an earlier StoreTo wrote.
    keys.resize(kCells);
    ReverseColumns(keys, 0, kCells, kRows);
}

void TSharp600KeyboardEdit::StoreTo(TDataSet& table) {
    TKeyList& keys = Keys();
    ReverseColumns(keys, 0, kCells, kRows);
    const TListItem<TButtonProps> receipt = keys.at(kReceiptPlace);
    // The copies are added while the display cells are still in: 84 + 12 - 2 gives the 94 rows.
    keys.insert(keys.end(), kFollowers, receipt);
    keys.erase(keys.begin() + kReceiptPlace);
    // One less than its place, since erasing the receipt cell moved the journal cell from 11 to
    // 10.
    keys.erase(keys.begin() + (kJournalPlace - 1));
    const int inhibit = FindTitle("INHIBIT");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const TButtonProps& key = *keys[i].Object;
        const int keyNum = static_cast<int>(i) + 1;
        if (table.Locate("Key Num", {TVariant(keyNum)})) {
            table.Edit();
        } else {
            table.Append();
            table.FieldByName("Key Num").SetAsInteger(keyNum);
        }
        StoreLook(table, key, kEmptyTitle);
        table.FieldByName("Key Code 1").SetAsInteger(FunctionOf(key, inhibit).KeyNumber);
        table.Post();
    }
}

TfrmEcrPrgSharp600Keyboard::TfrmEcrPrgSharp600Keyboard(QWidget* owner) : TFrmEcrPrgSharpKeyboard(owner) {
    setObjectName("frmEcrPrgSharp600Keyboard");
    setWindowTitle("Keyboard Overlay");
}

void TfrmEcrPrgSharp600Keyboard::btnKeyBoardClick() {
    if (!tblToUse)
        return;
    Edit edit;
    edit.LoadFrom(*tblToUse);
    TPEP::Execute(false, Edit::kColumns, Edit::kRows, 0, 0, 0.689, 0.578, 0.042, 0.03, 0.13, false,
                  edit.Functions(), edit.Keys(), true, true, this);
    edit.StoreTo(*tblToUse);
}

} // namespace ecr
