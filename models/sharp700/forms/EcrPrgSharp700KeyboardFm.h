#pragma once
#include "core/forms/ButtonProps.h"
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/FuncKeys.h"
#include "core/forms/RadioGroup.h"

#include <QPushButton>

#include <memory>
#include <vector>

namespace ecr {

class TDataSet;

// Editor geometry of the 700 overlay: 16 columns of 9 key places (142 table
// rows and the two printer places).
inline constexpr int kSharp700EditorColumns = 16;
inline constexpr int kSharp700EditorRows = 9;
inline constexpr int kSharp700EditorPlaces = kSharp700EditorColumns * kSharp700EditorRows;
// The list indexes of the printer places, in table order.
inline constexpr int kSharp700ReceiptPlace = 8;
inline constexpr int kSharp700JournalPlace = 17;
// The function code of "INHIBIT".
inline constexpr int kSharp700InhibitCode = 0xFFFF;

// The functions that can lie on the 700 keyboard: 246 fixed ones, the direct
// keys 1 to 142 and "INHIBIT", sorted by title ignoring case.
class TSharp700Functions {
public:
    TSharp700Functions();
    const TFunctionList& List() const { return list_; }
    TFunctionList& List() { return list_; }
    // Index of the first function of the code; the last function when none has it.
    int FindFunction(int code) const;
    int InhibitIndex() const;

    // Number of the fixed entries.
    static constexpr int kFixedCount = 246;
    static constexpr int kDirectKeys = 142;

private:
    std::vector<std::unique_ptr<TFunctionKey>> keys_;
    TFunctionList list_;
};

// The editor's view of the 700 keyboard table and back: the rows as keys, the
// two printer places, each column of nine turned upside down.
class TSharp700KeyboardEdit {
public:
    TSharp700Functions& Functions() { return functions_; }
    TKeyList& Keys() { return keys_; }
    // One key a row, the printer places "Receipt" and "Journal", blank places
    // up to the editor's 144, in the editor's order.
    void LoadFrom(TDataSet& table);
    // The printer places taken out again, the keys written over the table's
    // rows from its first one.
    void StoreTo(TDataSet& table);
    // Table order to the editor's and back: each group of nine reversed.
    static void ReverseColumns(TKeyList& keys);

private:
    TSharp700Functions functions_;
    std::vector<std::unique_ptr<TButtonProps>> props_;
    TKeyList keys_;
};

// "Keyboard Overlay": the Keyboard button runs the keyboard layout editor over
// the table on one key area of 16 columns ("Legal") or two of 10 and 6
// columns ("Letter") and stores its result; OK only closes the form.
class TfrmEcrPrgSharp700Keyboard : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp700Keyboard(QWidget* owner = nullptr);

    TRadioGroup* rgSize;
    QPushButton* btnKeyBoard;

    virtual void btnKeyBoardClick();
    void btnOKClick(QObject* sender) override;
};

} // namespace ecr
