/*
 * Feeds the rows of a key table to the shared keyboard layout editor and writes the edited keys
 * back. The edit object builds its function list first, LoadFrom then adds a key for each entry of
 * EditorPositions, the editor works on those keys, and StoreTo walks the same positions again. A
 * key is tied to its row by its index in that order alone, so loading and storing must not differ
 * in it. A list of codes parallel to the keys carries what the function list cannot name. The logo
 * form just sets up its base class with this model's picture size.
 */
#include "models/sharp450/forms/Sharp450KeyboardLogoForms.h"

#include "core/forms/EcrPrgMnt.h"
#include "core/forms/PEPClass.h"
#include "models/sharp450/Sharp450KeyboardLogo.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"

#include <cstdio>

namespace ecr {

namespace {

// A run of `count` functions from code `first`, titled by `format` with the
// numbers from `number` (a format without "%d" is one title).
struct TFunctionRun {
    // Goes to snprintf with one int, so a percent sign meant for the title is doubled: "%%%d" with
    // 1 gives "%1". A format without "%d" ignores the number.
    const char* format;
    int first;
    int count = 1;
    int number = 1;
};

// The order is free because the constructor sorts afterwards. {"AUTO %d", 0x1B02, 8, 2} gives
// "AUTO 2" at 0x1B02 up to "AUTO 9" at 0x1B09; "AUTO10" is its own entry because its title has no
// space.
const TFunctionRun kNamedFunctions[] = {
    {"%d Key", 0x100, 10, 0}, {"00 Key", 0x10A},
    {"000 Key", 0xED},        {"DECIMAL POINT", 0x200},
    {"CLEAR", 0x300},         {"@/FOR", 0x400},
    {"SUB TOTAL", 0x500},     {"CA/AT", 0x601},
    {"MDSE SBTL", 0x501},     {"#", 0x700},
    {"NO SALE", 0x800},       {"PLU/SUB", 0xA00},
    {"REFUND SALES", 0x1100}, {"TAX%d SHIFT", 0xD00, 4},
    {"FS SHIFT", 0xD04},      {"PRINT", 0xE00},
    {"RCPT", 0xE02},          {"VOID", 0xF00},
    {"REFUND   ", 0x1000},    {"%%%d", 0x1201, 4},
    {"(-)%d", 0x1301, 4},     {"TAX", 0x1400},
    {"AUTO", 0x1B01},         {"AUTO %d", 0x1B02, 8, 2},
    {"AUTO10", 0x1B0A},       {"CASH2", 0x602},
    {"CHECK", 0x1501},        {"CHECK2", 0x1502},
    {"CH%d", 0x1601, 5},      {"CONV%d", 0x1701, 4},
    {"FS TEND", 0x1800},      {"RA", 0x1901},
    {"RA2", 0x1902},          {"PO", 0x1A01},
    {"PO2", 0x1A02},          {"CASHIER NO.", 0x2800},
    {"BIRTHDAY", 0x2000},     {"UPC", 0x2B00},
    {"AMT", 0xB00},           {"DEPT#", 0x2A00},
    {"REPEAT", 0x2900},       {"INQUIRE", 0x2E00},
    {"NO DELETE", 0x2D01},    {"PRICE CHANGE", 0x2C00},
    {"PRICE %d", 0x1F00, 3},  {"SLIP", 0xE01},
    {"PBLU", 0x1C00},         {"N.C.", 0x1C01},
    {"SERVICE", 0x1D00},      {"FINAL", 0x1D01},
    {"DEPOSIT", 0x2200},      {"DEPOSIT RFND", 0x2201},
    {"SCALE", 0x900},         {"OPEN TARE", 0x2F00},
};
// The direct key codes 1 to 68 stay below the lowest named code, 0xED (237), so a code never
// stands for two functions.
constexpr int kDirectKeys = 68;
constexpr const char* kInhibit = "INHIBIT";

// The key blocks of the editor: first position, keys a column, columns.
struct TSharp450KeyBlock {
    int first, rows, cols;
};
// The first block covers positions 1 to 28 and the second 33 to 68, which makes 64 keys. A key's
// position is first + column * rows + row.
constexpr TSharp450KeyBlock kBlocks[] = {{1, 4, 7}, {33, 6, 6}};
// The positions between the blocks, never on the keyboard.
constexpr int kHiddenFirst = 29, kHiddenLast = 32;

} // namespace

// ---- the editor's view of the table --------------------------------------------------------

TSharp450KeyboardEdit::TSharp450KeyboardEdit() {
    for (const TFunctionRun& run : kNamedFunctions)
        for (int i = 0; i < run.count; ++i) {
            // snprintf cuts a title longer than 39 characters instead of writing past the buffer.
            char title[40];
            std::snprintf(title, sizeof title, run.format, run.number + i);
            AddFunction(title, run.first + i);
        }
    for (int n = 1; n <= kDirectKeys; ++n)
        AddFunction("Direct Key " + std::to_string(n), n);
    AddFunction(kInhibit, kSharp450Inhibit);
    // Keys refer to functions by index, so sorting has to follow the last AddFunction and come
    // before an index is looked up.
    SortFunctions();
}

const std::vector<int>& TSharp450KeyboardEdit::EditorPositions() {
    static const std::vector<int> positions = [] {
        // Rows run downwards in number: in the second block, column 1 and row 5 give 33 + 6 + 5 =
        // 44, the first key taken from that column.
        std::vector<int> p;
        for (const TSharp450KeyBlock& block : kBlocks)
            for (int col = 0; col < block.cols; ++col)
                for (int row = block.rows - 1; row >= 0; --row)
                    p.push_back(block.first + col * block.rows + row);
        return p;
    }();
    return positions;
}

// Positions 4 and 8 are in the editor's order and can be edited there, but StoreTo overrides the
// choice. Positions 29 to 32 never reach the editor.
bool TSharp450KeyboardEdit::IsFixedInhibit(int position) {
    return position == 4 || position == 8 || (position >= kHiddenFirst && position <= kHiddenLast);
}

void TSharp450KeyboardEdit::LoadFrom(TTable& table) {
    const int inhibit = FindTitle(kInhibit);
    // Both paths of the loop below add one key and one code, which keeps the two lists parallel.
    loadedCodes_.clear();
    for (int position : EditorPositions()) {
        if (!table.FindKey({position})) {
            TButtonProps blank;
            blank.Type = ktSingle;
            blank.Color = kSharp450KeyColor;
            blank.FunctionIndex = inhibit;
            blank.Title = kInhibit;
            AddKey(blank);
            // The blank key already has a function, so there is no code to preserve; StoreTo will
            // create its row.
            loadedCodes_.push_back(-1);
            continue;
        }
        const int code = table.FieldByName("Code").AsInteger();
        // The result is not taken as an exact match, so the code is compared again. 0x1603 finds
        // "CH3"; 0x1606 is not in the list, so the index becomes -1 and the code itself is
        // remembered. The index is used before that test and must therefore be valid.
        int index = FindFunction(code);
        if (Functions()[static_cast<std::size_t>(index)].Object->KeyNumber != code)
            index = -1; // no function has the code: the key shows none and keeps it
        AddKey(table, index, kSharp450EmptyTitle);
        loadedCodes_.push_back(index < 0 ? code : -1);
    }
    table.First();
}

void TSharp450KeyboardEdit::StoreTo(TTable& table) {
    // Leaves the table in edit or insert state on the row of the position, so the caller has to
    // Post before asking for the next one.
    auto rowOf = [&table](int position) {
        if (table.FindKey({position})) {
            table.Edit();
        } else {
            table.Append();
            table.FieldByName("Number").SetAsInteger(position);
        }
    };
    const int inhibit = FindTitle(kInhibit);
    const std::vector<int>& positions = EditorPositions();
    for (std::size_t i = 0; i < positions.size() && i < Keys().size(); ++i) {
        const int position = positions[i];
        const TButtonProps& key = *Keys()[i].Object;
        rowOf(position);
        StoreLook(table, key, kSharp450EmptyTitle);
        // A key loaded with the unlisted code 0x1606 and left alone still has index -1 and gets
        // 0x1606 back. Once a function such as "CHECK" is chosen, the key is named and 0x1501 is
        // stored.
        const bool named = key.FunctionIndex >= 0 && key.FunctionIndex < static_cast<int>(Functions().size());
        int code = FunctionOf(key, inhibit).KeyNumber;
        if (!named && i < loadedCodes_.size() && loadedCodes_[i] >= 0)
            code = loadedCodes_[i];
        // The fixed positions win over everything before: "CLEAR" chosen for position 4 is still
        // stored as 0xFFFF.
        table.FieldByName("Code").SetAsInteger(IsFixedInhibit(position) ? kSharp450Inhibit : code);
        table.Post();
    }
    // Only the code is set here, so an existing row keeps its title and look.
    for (int position = kHiddenFirst; position <= kHiddenLast; ++position) {
        rowOf(position);
        table.FieldByName("Code").SetAsInteger(kSharp450Inhibit);
        table.Post();
    }
    table.First();
}

// ---- forms ---------------------------------------------------------------------------------

TfrmEcrPrgSharp450Keyboard::TfrmEcrPrgSharp450Keyboard(QWidget* owner) : TFrmEcrPrgSharpKeyboard(owner) {
    setObjectName("frmEcrPrgSharp450Keyboard");
    setWindowTitle("Keyboard Overlay");
}

void TfrmEcrPrgSharp450Keyboard::btnKeyBoardClick() {
    if (!tblToUse)
        return;
    // The row the activation opened (a new one in an empty table) is not kept.
    if (tblToUse->State() == dsEdit || tblToUse->State() == dsInsert)
        tblToUse->Cancel();
    // A new object for each click, so keys and remembered codes start empty.
    TSharp450KeyboardEdit edit;
    edit.LoadFrom(*tblToUse);
    // The editor takes columns before rows, the reverse of their order in TSharp450KeyBlock.
    TPEP::Execute(true, kBlocks[0].cols, kBlocks[0].rows, kBlocks[1].cols, kBlocks[1].rows, 0.5, 0.5, 0.25,
                  0.25, 0.25, false, edit.Functions(), edit.Keys(), true, true, this);
    // Runs however the editor was closed, so missing rows are created even when no key was
    // changed.
    edit.StoreTo(*tblToUse);
}

TFrmEcrPrgSharp450GraphicLogo::TFrmEcrPrgSharp450GraphicLogo(QWidget* owner)
    : TFrmEcrPrgSharpGraphicLogo(owner, tEcrPrgSharp450GraphicLogo1::kWidth,
                                 tEcrPrgSharp450GraphicLogo1::kLines) {
    setObjectName("FrmEcrPrgSharp450GraphicLogo");
    // The buttons come from the base class, so they are hidden rather than deleted and its
    // pointers to them stay valid.
    btnExport->hide();
    btnImport->hide();
}

void RegisterSharp450KeyboardLogoForms() {
    RegisterMntFormClass<TfrmEcrPrgSharp450Keyboard>("TfrmEcrPrgSharp450Keyboard");
    RegisterMntFormClass<TFrmEcrPrgSharp450GraphicLogo>("TFrmEcrPrgSharp450GraphicLogo");
}

} // namespace ecr
