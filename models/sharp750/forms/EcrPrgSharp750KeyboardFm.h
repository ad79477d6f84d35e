#pragma once
#include "core/forms/FuncKeys.h"
#include "core/framework/sharp/forms/SharpKeyboardFm.h"

#include <memory>
#include <vector>

namespace ecr {

class TDataSet;

// The functions that can lie on the 750's keyboard: one per key code, the
// first part in KeyNumber, the second in Tag.
class TdmEcrPrgSharp750Keyboard {
public:
    TdmEcrPrgSharp750Keyboard();
    std::vector<std::unique_ptr<TFunctionKey>> Components;
};

// The editor's view of the keyboard table and back.
class TSharp750KeyboardEdit : public TSharpKeyboardEdit {
public:
    // The data module's functions plus "Direct Key 1".."Direct Key 255", sorted by title.
    TSharp750KeyboardEdit();

    // One key description a row, in the editor's column order (rows from the top).
    void LoadFrom(TDataSet& table);
    // Writes the descriptions back over the table's rows, from its first row.
    void StoreTo(TDataSet& table);
    // Table order (rows from the bottom) to the editor's and back: each column reversed.
    static void ReverseColumns(TKeyList& keys);

private:
    TdmEcrPrgSharp750Keyboard dm_;
};

// "Keyboard Overlay": the Keyboard button runs the keyboard layout editor
// over the table and stores its result; OK only closes the form.
class TfrmEcrPrgSharp750Keyboard : public TFrmEcrPrgSharpKeyboard {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp750Keyboard(QWidget* owner = nullptr);

    void btnKeyBoardClick() override;
};

} // namespace ecr
