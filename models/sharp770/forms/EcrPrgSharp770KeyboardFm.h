#pragma once
// The 770's keyboard overlay: the functions a key can carry and the run of the
// keyboard layout editor over the keyboard table.
#include "core/forms/FuncKeys.h"
#include "core/framework/sharp/forms/SharpKeyboardFm.h"
#include "models/sharp750/forms/EcrPrgSharp750KeyboardFm.h"

namespace ecr {

class TDataSet;

// The 240 functions that can lie on a 770 key; KeyNumber is the register's
// code (function number × 256 + sub-index, 65535 "INHIBIT").
class TdmEcrPrgSharp770Keyboard : public TSharpKeyFunctionList {
public:
    TdmEcrPrgSharp770Keyboard();
};

// The editor's view of the keyboard table and back.
class TSharp770KeyboardEdit : public TSharpKeyboardEdit {
public:
    // The data module's functions plus "Direct Key 1".."Direct Key 156", sorted by title.
    TSharp770KeyboardEdit();

    // Index of the first function of the code; the last function when none has it.
    int FindFunction(int code) const;
    // One key a position from the table's first 156 rows, in the editor's order
    // (each column of 12 from the top). ERangeError when the table has fewer rows.
    void LoadFrom(TDataSet& table);
    // Writes the keys back over the table's rows, from its first row.
    void StoreTo(TDataSet& table);
    // Table order to the editor's and back: each group of 12 reversed.
    static void ReverseColumns(TKeyList& keys);

private:
    TdmEcrPrgSharp770Keyboard dm_;
};

// "Keyboard Overlay": the Keyboard button runs the layout editor over the
// table and stores its result; OK only closes the form.
class TfrmEcrPrgSharp770Keyboard : public TFrmEcrPrgSharpKeyboard {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp770Keyboard(QWidget* owner = nullptr);

    void btnKeyBoardClick() override;
};

// Registers the form (called by RegisterSharp770Forms).
void RegisterSharp770KeyboardForms();

} // namespace ecr
