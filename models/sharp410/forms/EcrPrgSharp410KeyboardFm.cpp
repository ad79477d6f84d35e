/*
 * Lets the user lay out the register's keys in an overlay editor and writes the result back. Each
 * click handler drops a pending edit, builds a TSharp410KeyboardEdit for its model, loads the
 * keys, runs the editor on them and stores them. The function list is complete and sorted before
 * the load, because keys refer to it by position. The table is read and written in the register's
 * key order while the editor works in its own; Reorder flips between the two, using the columns
 * given in the model's shape.
 */
#include "models/sharp410/forms/EcrPrgSharp410KeyboardFm.h"

#include "core/forms/PEPClass.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"

#include <algorithm>
#include <string>

namespace ecr {

namespace {

struct TFixed {
    const char* title;
    int code; // "RCPT": the model's
};

// clang-format off
const TFixed kFixed[] = {
    {"0 Key", 1}, {"1 Key", 257}, {"2 Key", 513}, {"3 Key", 769}, {"4 Key", 1025}, {"5 Key", 1281},
    {"6 Key", 1537}, {"7 Key", 1793}, {"8 Key", 2049}, {"9 Key", 2305}, {"00 Key", 2561}, {"000 Key", 2817},
    {". KEY", 2}, {"CLEAR", 3}, {"@/FOR", 4}, {"SBTL", 5}, {"CA/AT", 262}, {"MDS ST", 261}, {"TRY ST", 517},
    {"#/TM", 7}, {"NS", 8}, {"PLU/SB", 10}, {"RF SAL", 17}, {"L1", 12}, {"L2", 268}, {"L3", 524},
    {"P. SFT", 31}, {"TAX1SF", 13}, {"TAX2SF", 269}, {"TAX3SF", 525}, {"TAX4SF", 781}, {"FS SFT", 1037},
    {"PRINT", 14}, {"SLIP", 270}, {"VOID", 15}, {"RFND", 16}, {"%1", 274}, {"%2", 530}, {"%3", 786},
    {"%4", 1042}, {"(-)1", 275}, {"(-)2", 531}, {"(-)3", 787}, {"(-)4", 1043}, {"TAX", 20}, {"AUTO", 283},
    {"AUTO2", 539}, {"AUTO3", 795}, {"AUTO4", 1051}, {"AUTO5", 1307}, {"CA2", 518}, {"CHECK", 277},
    {"CHECK2", 533}, {"CH1", 278}, {"CH2", 534}, {"CH3", 790}, {"CH4", 1046}, {"CH5", 1302}, {"CONV1", 279},
    {"CONV2", 535}, {"CONV3", 791}, {"CONV4", 1047}, {"PBLU", 28}, {"N.C.", 284}, {"SRVC", 29},
    {"FINAL", 285}, {"DEPO", 34}, {"DEP.RF", 290}, {"FSTEND", 24}, {"RA", 281}, {"RA 2", 537},
    {"RCPT/PO", 282}, {"PO 2", 538}, {"CASH#", 40}, {"BIRTH", 32}, {"DEPT#", 42}, {"SCALE", 9},
    {"OPN TR", 47}, {"RCPT", -1},
};
// clang-format on

// "Direct Key" and the number, padded with blanks so that every title has
// the length of the largest number's.
std::string DirectTitle(int n, int count) {
    // When titles are sorted as text, a blank comes before a digit, so key 9 stands before key 10.
    // n must not exceed count, or the unsigned subtraction for the padding wraps around.
    const size_t width = std::to_string(count).size();
    const std::string number = std::to_string(n);
    return "Direct Key " + std::string(width - number.size(), ' ') + number;
}

// Reports nothing about how the editor ended, so the callers store whatever Keys() holds
// afterwards.
void RunEditor(TSharp410KeyboardEdit& edit, bool twoGrids, int cols, int rows, int cols2, int rows2,
               double width, double height, double s1, double s2, double s3, QWidget* owner) {
    TPEP::Execute(twoGrids, static_cast<unsigned>(cols), static_cast<unsigned>(rows),
                  static_cast<unsigned>(cols2), static_cast<unsigned>(rows2), width, height, s1, s2, s3,
                  false, edit.Functions(), edit.Keys(), true, true, owner);
}

} // namespace

// The two grids cover all 82 positions: 2 columns of 5 are keys 1 to 10, and 12 columns of 6 are
// keys 11 to 82. The object is static because TSharp410KeyboardEdit keeps a reference to it.
const TSharp410KeyboardShape& Sharp410KeyboardShape() {
    static const TSharp410KeyboardShape shape{82, 82, 3586, {4, 8}, {{1, 5, 2}, {11, 6, 12}}};
    return shape;
}

// A single grid of 17 columns of 7 makes 119 positions, against 114 direct keys. The fixed
// positions 7 and 14 end the first two columns in register order.
const TSharp410KeyboardShape& Sharp420KeyboardShape() {
    static const TSharp410KeyboardShape shape{119, 114, 526, {7, 14}, {{1, 7, 17}}};
    return shape;
}

TSharp410KeyboardEdit::TSharp410KeyboardEdit(const TSharp410KeyboardShape& shape) : shape_(shape) {
    for (const TFixed& f : kFixed)
        AddFunction(f.title, f.code < 0 ? shape.rcptCode : f.code);
    // Direct key n has the code n * 256, so key 82 gives 20992. None of the fixed codes is a
    // multiple of 256, so the two sets can't collide.
    for (int n = 1; n <= shape.directKeys; ++n)
        AddFunction(DirectTitle(n, shape.directKeys), n * 256);
    // The sort has to come before InsertSorted, which looks for its place in an ordered list.
    SortFunctions();
    InsertSorted("INHIBIT", kSharp410Inhibit);
}

// Turns each column upside down in place, so a second call undoes the first. In a column of 5, key
// 1 trades places with key 5 and key 3 stays. Keys() must already hold a key for every position of
// the grids.
void TSharp410KeyboardEdit::Reorder() {
    for (const auto& grid : shape_.grids)
        ReverseColumns(Keys(), static_cast<size_t>(grid.first - 1),
                       static_cast<size_t>(grid.rows * grid.cols), static_cast<size_t>(grid.rows));
}

void TSharp410KeyboardEdit::LoadFrom(TTable& table) {
    int loaded = 0;
    // Records are taken in table order without a look at "Number"; those beyond the key count are
    // ignored.
    for (table.First(); !table.Eof() && loaded < shape_.keys; table.Next(), ++loaded)
        AddKey(table, FindFunction(table.FieldByName("Code").AsInteger()), kSharp410EmptyTitle);
    // A short table: blank INHIBIT keys stand for the missing positions.
    for (; loaded < shape_.keys; ++loaded) {
        TButtonProps blank;
        blank.Type = ktSingle;
        blank.Color = 0xFFFFFF;
        blank.FunctionIndex = FindTitle("INHIBIT");
        AddKey(blank);
    }
    Reorder();
}

void TSharp410KeyboardEdit::StoreTo(TTable& table) {
    // Back in register order, index i belongs to "Number" i + 1. The second call at the end
    // restores the editor's order.
    Reorder();
    const int inhibit = FindTitle("INHIBIT");
    const size_t count = std::min(Keys().size(), static_cast<size_t>(shape_.keys));
    for (size_t i = 0; i < count; ++i) {
        const int number = static_cast<int>(i) + 1;
        const TButtonProps& key = *Keys()[i].Object;
        if (table.FindKey({number})) {
            table.Edit();
        } else {
            table.Append();
            table.FieldByName("Number").SetAsInteger(number);
        }
        StoreLook(table, key, kSharp410EmptyTitle);
        // A fixed position still stores the look chosen in the editor; only its code is
        // overridden.
        const bool fixed = number == shape_.fixedPositions[0] || number == shape_.fixedPositions[1];
        table.FieldByName("Code").SetAsInteger(fixed ? kSharp410Inhibit : FunctionOf(key, inhibit).KeyNumber);
        table.Post();
    }
    Reorder();
    table.First();
}

TfrmEcrPrgSharp410Keyboard::TfrmEcrPrgSharp410Keyboard(QWidget* owner) : TFrmEcrPrgSharpKeyboard(owner) {
    setObjectName("frmEcrPrgSharp410Keyboard");
    setWindowTitle("Free Key (Keyboard)");
}

void TfrmEcrPrgSharp410Keyboard::btnKeyBoardClick() {
    if (!tblToUse)
        return;
    // LoadFrom moves through the records, so an unsaved edit of the current one is discarded
    // first.
    if (tblToUse->State() == dsEdit || tblToUse->State() == dsInsert)
        tblToUse->Cancel();
    TSharp410KeyboardEdit edit(Sharp410KeyboardShape());
    edit.LoadFrom(*tblToUse);
    // The sizes must match the grids of the shape. Columns come before rows here, while TGrid has
    // rows before columns.
    RunEditor(edit, true, 2, 5, 12, 6, 0.5, 0.5, 0.25, 0.25, 0.25, this);
    edit.StoreTo(*tblToUse);
}

TfrmEcrPrgSharp420Keyboard::TfrmEcrPrgSharp420Keyboard(QWidget* owner) : TFrmEcrPrgSharpKeyboard(owner) {
    setObjectName("frmEcrPrgSharp420Keyboard");
    setWindowTitle("Free Key (Keyboard)");
    resize(553, 220);
    rgSize = new TRadioGroup(this);
    rgSize->setObjectName("rgSize");
    rgSize->setTitle("Size of Paper");
    rgSize->SetItems({"2 - 8 1/2 x 11 Sheets  ( Letter )", "1 - 8 1/2 x 14 Sheet  ( Legal )"});
    rgSize->SetItemIndex(0);
    rgSize->setGeometry(120, 90, 313, 70);
}

void TfrmEcrPrgSharp420Keyboard::btnKeyBoardClick() {
    if (!tblToUse)
        return;
    if (tblToUse->State() == dsEdit || tblToUse->State() == dsInsert)
        tblToUse->Cancel();
    TSharp410KeyboardEdit edit(Sharp420KeyboardShape());
    edit.LoadFrom(*tblToUse);
    // Both layouts hold the same 119 keys in the same sequence: 12 and 5 columns of 7 are 84 and
    // 35 keys. The split falls between columns, so the single grid of the shape serves Reorder for
    // either paper size.
    if (rgSize->ItemIndex() == 1)
        RunEditor(edit, false, 17, 7, 0, 0, 0.656, 0.51, 0.03, 0.0625, 0.0625, this);
    else
        RunEditor(edit, true, 12, 7, 5, 7, 0.656, 0.51, 0.03, 0.0625, 0.0625, this);
    edit.StoreTo(*tblToUse);
}

} // namespace ecr
