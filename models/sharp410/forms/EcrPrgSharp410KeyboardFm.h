#pragma once
// The "Free Key (Keyboard)" overlays of the 410 and the 420 on the shared Sharp
// keyboard form: the model's function list, the register's key numbering
// (each column from the bottom) turned into the editor's (from the top), and
// the editor's result written back by key position.
#include "core/forms/RadioGroup.h"
#include "core/framework/sharp/forms/SharpKeyboardFm.h"

namespace ecr {

class TTable;

// The model's shape of the keyboard.
struct TSharp410KeyboardShape {
    int keys;              // key positions, records "Number" 1 to keys
    int directKeys;        // "Direct Key n" functions
    int rcptCode;          // the code of "RCPT"
    int fixedPositions[2]; // always stored with the code 65535
    // Columns of keys in the editor's order: first key, rows, columns.
    struct TGrid {
        int first, rows, cols;
    };
    std::vector<TGrid> grids;
};
const TSharp410KeyboardShape& Sharp410KeyboardShape();
const TSharp410KeyboardShape& Sharp420KeyboardShape();

// The stand-in of an empty legend in "Title".
inline constexpr const char* kSharp410EmptyTitle = "\x01";
inline constexpr int kSharp410Inhibit = 65535;

class TSharp410KeyboardEdit : public TSharpKeyboardEdit {
public:
    // The fixed functions and the direct keys sorted by title, "INHIBIT" at its place.
    explicit TSharp410KeyboardEdit(const TSharp410KeyboardShape& shape);
    // One key a record from the first (keys missing from a short table are
    // blank INHIBIT keys), in the editor's order.
    void LoadFrom(TTable& table);
    // Writes the keys back by "Number" 1 to the key count (a missing record
    // is appended); the fixed positions keep code 65535.
    void StoreTo(TTable& table);
    // Register order to the editor's and back (the same column reversal).
    void Reorder();

private:
    const TSharp410KeyboardShape& shape_;
};

class TfrmEcrPrgSharp410Keyboard : public TFrmEcrPrgSharpKeyboard {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp410Keyboard(QWidget* owner = nullptr);
    void btnKeyBoardClick() override;
};

class TfrmEcrPrgSharp420Keyboard : public TFrmEcrPrgSharpKeyboard {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp420Keyboard(QWidget* owner = nullptr);

    // "Size of Paper": Letter gives the editor two grids (two sheets), Legal one.
    TRadioGroup* rgSize;

    void btnKeyBoardClick() override;
};

} // namespace ecr
