#pragma once
// The 3300's keyboard overlay: one screen of the soft keyboard in the keyboard
// layout editor, its captions and colours taken from and written back to the
// direct-key, department, PLU, combo-meal and attribute tables.
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/RadioGroup.h"
#include "core/framework/sharp/forms/SharpKeyboardFm.h"

#include <QPushButton>

#include <string>

namespace ecr {

class TTable;
class tEcr;

// The tables a key's caption and colour live in (null: not open) and the
// levels the operator chose.
struct TSharp3300KeyLinks {
    const tEcr* Model = nullptr; // whose programs give the captions' register widths
    TTable* DirectKey = nullptr;
    TTable* Dept = nullptr;
    TTable* Plu = nullptr;
    TTable* ComboMeal = nullptr;
    TTable* Attribute = nullptr;
    int DirectKeyLevel = 1; // the direct key's "Level1".."Level10" naming the PLU or combo meal
    int PriceLevel = 1;     // the PLU's "Key Text1".."Key Text5"
};

// One screen of the keyboard table in the layout editor's terms and back. The
// keys are the screen's rows in key order (the row closing the screen left
// out), one a grid position row by row; a key numbered n stands at position
// n - 1.
class TSharp3300KeyboardScreen {
public:
    // `screen` 1 to 18; the rows used are those of the screen, or of the
    // screen + 18 under the large key size.
    TSharp3300KeyboardScreen(TTable& keyboard, const TSharp3300KeyLinks& links, int screen, int windowSize,
                             bool largeKeys);

    // Builds the function list and the keys; false (and the operator told)
    // when the screen has no key 1 or no usable cell size.
    bool Load();
    // Writes the edited keys over the screen's rows and their captions and
    // colours into the linked tables. A caption longer than its linked field
    // holds (the register's width, or the table's own) is not stored: the
    // linked row keeps its text and one message names every such key.
    void Store();

    TSharpKeyboardEdit& Edit() { return edit_; }
    int Cols() const { return cols_; }
    int Rows() const { return rows_; }
    // The cell size the register's grid gives: its height and width in characters.
    int CellHeight() const { return height_; }
    int CellWidth() const { return width_; }

    // The linked row of a key of that function, current in its table; null
    // when the table is not open or holds no such row.
    TTable* LinkedRow(int code, int attributeNum, std::string& textField, std::string& colorField) const;
    // The most characters a caption holds for a key of the function at that
    // index of the list (its linked field's, as Store checks); 0 when the
    // function links to no row.
    int CaptionLength(int functionIndex) const;

private:
    TTable& keyboard_;
    TSharp3300KeyLinks links_;
    int screen_;
    int tableScreen_;
    int windowSize_;
    TSharpKeyboardEdit edit_;
    int height_ = 0, width_ = 0, rows_ = 0, cols_ = 0;
};

// "Keyboard Overlay": the screen, direct-key level and PLU price level to show,
// and "Display Keyboard Screen", which runs the layout editor over that screen
// and stores the result.
class TfrmEcrPrgSharp3300Keyboard : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp3300Keyboard(QWidget* owner = nullptr);

    TRadioGroup* rgKeyBoardScreen;
    TRadioGroup* rgDirectKeyLevel;
    TRadioGroup* rgPLUPriceLevel;
    QPushButton* btnDisplayKeyboardScreen;

    // The model's tables of the linked programs (not owned; null when the
    // model has no such program).
    TTable* tblKeySize = nullptr;
    TTable* tblAttribute = nullptr;
    TTable* tblDirectKey = nullptr;
    TTable* tblPLU = nullptr;
    TTable* tblDept = nullptr;
    TTable* tblComboMeal = nullptr;

    // The base activation (never leaving a blank key row inserted), then the
    // linked tables opened.
    void FormActivate() override;
    // The base close; the linked tables but the key sizes are closed.
    void FormClose(TCloseAction& action) override;
    virtual void btnDisplayKeyboardScreenClick();

    TSharp3300KeyLinks Links() const;
};

} // namespace ecr
