/*
 * Moves the 550's key table into the keyboard layout editor and back. The register numbers its
 * keys differently from the editor's cells, so PositionOfCell translates between the two. LoadFrom
 * arranges the rows by cell and remembers the position of each loaded key; StoreTo uses that
 * record to find the rows again, so both must be called on the same object. The form's button runs
 * load, editor and store in that order.
 */
#include "models/sharp550/forms/EcrPrgSharp550KeyboardFm.h"

#include "core/forms/MntForms.h"
#include "core/forms/PEPClass.h"
#include "platform/db/DataSet.h"
#include "platform/db/Field.h"
#include "platform/db/Table.h"

#include <vector>

namespace ecr {

namespace {

// Loading and storing pass the same marker, so a key without a title has to use one value in both
// directions.
constexpr const char* kEmptyTitle = "\x01";

struct TFixedFunction {
    const char* title;
    int code;
};
// The codes start at 256, above the direct keys' 1 to 160, so the two groups cannot collide. The
// order here does not matter, as the constructor sorts by title.
const TFixedFunction kFixed[] = {
    {"0 Key", 256},         {"1 Key", 257},       {"2 Key", 258},         {"3 Key", 259},
    {"4 Key", 260},         {"5 Key", 261},       {"6 Key", 262},         {"7 Key", 263},
    {"8 Key", 264},         {"9 Key", 265},       {"00 Key", 266},        {"000 Key", 267},
    {"DECIMAL POINT", 512}, {"CLEAR", 768},       {"@/FOR", 1024},        {"SUB TOTAL", 1280},
    {"CA/AT", 1537},        {"MDSE SBTL", 1281},  {"TRAY SBTL", 1282},    {"#", 1792},
    {"NO SALE", 2048},      {"PLU/SUB", 2560},    {"REFUND SALES", 4352}, {"L1", 3072},
    {"L2", 3073},           {"L3", 3074},         {"TAX1 SHIFT", 3328},   {"TAX2 SHIFT", 3329},
    {"TAX3 SHIFT", 3330},   {"TAX4 SHIFT", 3331}, {"FS SHIFT", 3332},     {"PRINT", 3584},
    {"RCPT", 3586},         {"VOID", 3840},       {"REFUND", 4096},       {"%1", 4609},
    {"%2", 4610},           {"%3", 4611},         {"%4", 4612},           {"(-)1", 4865},
    {"(-)2", 4866},         {"(-)3", 4867},       {"(-)4", 4868},         {"TAX", 5120},
    {"AUTO", 6913},         {"AUTO 2", 6914},     {"AUTO 3", 6915},       {"AUTO 4", 6916},
    {"AUTO 5", 6917},       {"CASH2", 1538},      {"CHECK", 5377},        {"CH1", 5633},
    {"CH2", 5634},          {"CH3", 5635},        {"CH4", 5636},          {"CH5", 5637},
    {"CH6", 5638},          {"CH7", 5639},        {"CH8", 5640},          {"CONV1", 5889},
    {"CONV2", 5890},        {"CONV3", 5891},      {"CONV4", 5892},        {"FS TEND", 6144},
    {"RA", 6401},           {"RA2", 6402},        {"PO", 6657},           {"PO2", 6658},
    {"SCALE", 2304},
};

// The editor's grids and printing sizes for each paper.
struct TPaper {
    bool twoGrids;
    unsigned cols, rows, cols2, rows2;
};
// Indexed by the "Size of Paper" choice. Both entries hold all 160 keys: 7 x 10 plus 9 x 10 on two
// Letter sheets, 16 x 10 on one Legal sheet.
constexpr TPaper kPapers[] = {{true, 7, 10, 9, 10}, {false, 16, 10, 0, 0}};

} // namespace

TSharp550KeyboardEdit::TSharp550KeyboardEdit() {
    for (const TFixedFunction& f : kFixed)
        AddFunction(f.title, f.code);
    for (int n = 1; n <= kKeys; ++n)
        AddFunction("Direct Key " + std::to_string(n), n);
    SortFunctions();
    // INHIBIT goes in after the sort because InsertSorted needs a list that is already in order.
    InsertSorted("INHIBIT", kInhibit);
}

const std::array<int, TSharp550KeyboardEdit::kKeys>& TSharp550KeyboardEdit::PositionOfCell() {
    static const std::array<int, kKeys> positions = [] {
        std::array<int, kKeys> p{};
        for (int col = 1; col <= kKeys / kRows; ++col)
            for (int row = 0; row < kRows; ++row) {
                // In column 1 the top cell is 160 and the rest run from 9 down to 1; in column 2
                // it is 159, then 18 down to 10. From column 3 on all ten cells are regular: 28 to
                // 19 there, 158 to 149 in column 16. Each position from 1 to 160 thus occurs once.
                int position;
                if (col <= 2)
                    position = row == 0 ? kKeys + 1 - col : 9 * col + 1 - row;
                else
                    position = 10 * col - 2 - row;
                p[static_cast<std::size_t>((col - 1) * kRows + row)] = position;
            }
        return p;
    }();
    return positions;
}

void TSharp550KeyboardEdit::LoadFrom(TDataSet& table) {
    // The rows in table order, then each into the cell of its position.
    std::vector<TButtonProps> rows;
    std::vector<int> numbers;
    for (table.First(); !table.Eof(); table.Next()) {
        const int index = FindFunction(table.FieldByName("Code").AsInteger());
        AddKey(table, index, kEmptyTitle);
        // AddKey builds the key in the editor's own list; a copy is taken because that list is
        // cleared and refilled in cell order below.
        rows.push_back(*Keys().back().Object);
        numbers.push_back(table.FieldByName("Number").AsInteger());
    }
    Keys().clear();
    loaded_ = 0;
    for (std::size_t cell = 0; cell < PositionOfCell().size(); ++cell) {
        const int position = PositionOfCell()[cell];
        // The first row with a position wins. A position without a row adds no key, so later keys
        // move up in the list, and positions_ keeps their true numbers. Rows numbered outside 1 to
        // 160 are neither shown nor written back.
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (numbers[r] == position) {
                AddKey(rows[r]);
                positions_[static_cast<std::size_t>(loaded_++)] = position;
                break;
            }
    }
}

void TSharp550KeyboardEdit::StoreTo(TDataSet& table) {
    const int inhibit = FindFunction(kInhibit);
    // Keys are matched to positions by index, so the list must still be in the order LoadFrom gave
    // it. The second bound covers a list that came back shorter.
    for (int i = 0; i < loaded_ && i < static_cast<int>(Keys().size()); ++i) {
        const TButtonProps& key = *Keys()[static_cast<std::size_t>(i)].Object;
        const int position = positions_[static_cast<std::size_t>(i)];
        if (table.Locate("Number", {TVariant(position)})) {
            table.Edit();
        } else {
            table.Append();
            // A new row needs its number before posting, or a later load could not place the key.
            table.FieldByName("Number").SetAsInteger(position);
        }
        StoreLook(table, key, kEmptyTitle);
        table.FieldByName("Code").SetAsInteger(FunctionOf(key, inhibit).KeyNumber);
        table.Post();
    }
}

TfrmEcrPrgSharp550Keyboard::TfrmEcrPrgSharp550Keyboard(QWidget* owner) : TFrmEcrPrgSharpKeyboard(owner) {
    setObjectName("frmEcrPrgSharp550Keyboard");
    setWindowTitle("Keyboard Overlay");
    resize(553, 230);
    rgSize = new TRadioGroup(this);
    rgSize->setObjectName("rgSize");
    rgSize->setTitle("Size of Paper");
    // The order must match kPapers: item 0 is Letter, item 1 Legal.
    rgSize->SetItems({"2 - 8 1/2 x 11 Sheets  ( Letter )", "1 - 8 1/2 x 14 Sheet  ( Legal )"});
    rgSize->SetItemIndex(0);
    rgSize->setGeometry(130, 95, 300, 80);
}

void TfrmEcrPrgSharp550Keyboard::btnKeyBoardClick() {
    if (!tblToUse)
        return;
    TSharp550KeyboardEdit edit;
    edit.LoadFrom(*tblToUse);
    // Any index other than 1, including no selection, gives Letter.
    const TPaper& paper = kPapers[rgSize->ItemIndex() == 1 ? 1 : 0];
    TPEP::Execute(paper.twoGrids, paper.cols, paper.rows, paper.cols2, paper.rows2, 0.687625, 0.5625,
                  0.0319875, 0.0456875, 0.375, false, edit.Functions(), edit.Keys(), true, true, this);
    edit.StoreTo(*tblToUse);
}

void RegisterSharp550KeyboardForm() {
    RegisterMntFormClass<TfrmEcrPrgSharp550Keyboard>("TfrmEcrPrgSharp550Keyboard");
}

} // namespace ecr
