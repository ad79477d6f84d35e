#pragma once
// The 550's keyboard overlay: its 160 key positions in the keyboard layout
// editor, on Letter (two grids) or Legal paper (one grid).
#include "core/forms/RadioGroup.h"
#include "core/framework/sharp/forms/SharpKeyboardFm.h"

#include <array>

namespace ecr {

class TDataSet;

// The editor's view of the 550 keyboard table and back.
class TSharp550KeyboardEdit : public TSharpKeyboardEdit {
public:
    static constexpr int kKeys = 160;
    static constexpr int kRows = 10;
    static constexpr int kInhibit = 65535;

    // The 69 fixed functions and "Direct Key 1" .. "Direct Key 160", sorted by
    // title, with "INHIBIT" at its sorted place.
    TSharp550KeyboardEdit();

    // The key position (1 to 160) of each editor cell, filled column by column
    // from the top: the register numbers a column from the bottom, except that
    // the top cells of the first two columns hold positions 160 and 159.
    static const std::array<int, kKeys>& PositionOfCell();

    // One key a row from the table's first row ("Number" order), in the editor's order.
    void LoadFrom(TDataSet& table);
    // Each key back into the row of its position (a missing row is appended).
    void StoreTo(TDataSet& table);

private:
    std::array<int, kKeys> positions_{}; // the position each loaded key was read from
    int loaded_ = 0;
};

// "Keyboard Overlay": the Keyboard button runs the editor over the table on
// the paper chosen in "Size of Paper" and writes its result back.
class TfrmEcrPrgSharp550Keyboard : public TFrmEcrPrgSharpKeyboard {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp550Keyboard(QWidget* owner = nullptr);

    TRadioGroup* rgSize;

    void btnKeyBoardClick() override;
};

void RegisterSharp550KeyboardForm();

} // namespace ecr
