#pragma once
// The 600's keyboard overlay: its key positions in the keyboard layout editor
// (14 columns of 6), with the "Receipt" and "Journal" display cells among
// them, and the editor's result written back by position.
#include "core/framework/sharp/forms/SharpKeyboardFm.h"

namespace ecr {

class TDataSet;

class TSharp600KeyboardEdit : public TSharpKeyboardEdit {
public:
    static constexpr int kColumns = 14;
    static constexpr int kRows = 6;
    static constexpr int kCells = kColumns * kRows; // 82 key positions and the two display cells
    static constexpr int kReceiptPlace = 5;
    static constexpr int kJournalPlace = 11; // counted after the receipt cell is in
    // The positions after the edited keys that take the key of the receipt cell.
    static constexpr int kFollowers = 12;
    static constexpr const char* kEmptyTitle = "\x01";

    // The 246 fixed functions and "Direct Key 1" .. "Direct Key 142" sorted by
    // title without regard to case, with "INHIBIT" at its sorted place.
    TSharp600KeyboardEdit();

    // One key a row in "Key Num" order, the display cells inserted, each
    // column of 6 turned upside down (the register numbers a column from the
    // bottom); the first 84 entries stay for the editor. Fewer than 82 rows
    // raise EStringListError.
    void LoadFrom(TDataSet& table);
    // Back into the table's order without the display cells; the 82 keys and
    // 12 copies of the receipt cell's key are written to the rows "Key Num"
    // 1 to 94 (a missing row is appended).
    void StoreTo(TDataSet& table);
};

// "Keyboard Overlay": the Keyboard button runs the editor over the table and
// writes its result back; OK only closes.
class TfrmEcrPrgSharp600Keyboard : public TFrmEcrPrgSharpKeyboard {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp600Keyboard(QWidget* owner = nullptr);

    void btnKeyBoardClick() override;
};

} // namespace ecr
