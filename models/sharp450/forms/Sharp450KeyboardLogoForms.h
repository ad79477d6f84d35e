#pragma once
// The 450's keyboard overlay (the free key table in the keyboard layout
// editor: 28 keys in 7 columns of 4, then 36 in 6 columns of 6) and its
// graphic logo editor (288 x 140 pixels).
#include "core/framework/sharp/forms/SharpGraphicLogoFm.h"
#include "core/framework/sharp/forms/SharpKeyboardFm.h"

#include <vector>

namespace ecr {

class TTable;

// The stand-in of an empty caption in "Title", and the code of "INHIBIT".
inline constexpr const char* kSharp450EmptyTitle = "\x01";
inline constexpr int kSharp450Inhibit = 0xFFFF;

// The 450 keyboard in the layout editor's terms.
class TSharp450KeyboardEdit : public TSharpKeyboardEdit {
public:
    // The 88 named functions, "Direct Key 1" to "Direct Key 68" (codes 1 to
    // 68) and "INHIBIT", sorted by name without regard to case.
    TSharp450KeyboardEdit();

    // The key positions in the editor's order: each column of the first block
    // (4 keys) and of the second (6 keys) from its last position to its first,
    // so 4, 3, 2, 1, 8, ... 25, then 38 ... 33, 44 ... 39, ... 68 ... 63.
    // Positions 29 to 32 and 69 are not on the keyboard.
    static const std::vector<int>& EditorPositions();
    // The positions always stored as "INHIBIT" (the keys beside the ones the
    // register keeps for itself, and the four positions not shown).
    static bool IsFixedInhibit(int position);

    // One key a position of EditorPositions, each from its own row; a
    // position without a row is a blank "INHIBIT" key. A code that names no
    // function gives a key without one.
    void LoadFrom(TTable& table);
    // Each key into the row of its position (made when missing), then
    // positions 29 to 32 as "INHIBIT". A key still without a function keeps
    // the code it was loaded with, so a code the list does not know survives.
    void StoreTo(TTable& table);

private:
    std::vector<int> loadedCodes_; // a key's code when it named no function, else -1
};

// "Keyboard Overlay": the Keyboard button runs the layout editor over the
// table and writes every key back; OK only closes.
class TfrmEcrPrgSharp450Keyboard : public TFrmEcrPrgSharpKeyboard {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp450Keyboard(QWidget* owner = nullptr);
    void btnKeyBoardClick() override;
};

// "Graphic Logo": the shared logo editor on a 288 x 140 picture; Export and
// Import are hidden.
class TFrmEcrPrgSharp450GraphicLogo : public TFrmEcrPrgSharpGraphicLogo {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharp450GraphicLogo(QWidget* owner = nullptr);
};

void RegisterSharp450KeyboardLogoForms();

} // namespace ecr
