#pragma once
#include "core/forms/ButtonProps.h"
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/FuncKeys.h"

#include <QPushButton>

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
class TSharp750KeyboardEdit {
public:
    // The data module's functions plus "Direct Key 1".."Direct Key 255", sorted by title.
    TSharp750KeyboardEdit();

    TFunctionList& Functions() { return functions_; }
    TKeyList& Keys() { return keys_; }
    // Index of the first function of the codes; the last function when none matches.
    int FindFunction(int code1, int code2) const;
    // One key description a row, in the editor's column order (rows from the top).
    void LoadFrom(TDataSet& table);
    // Writes the descriptions back over the table's rows, from its first row.
    void StoreTo(TDataSet& table);
    // Table order (rows from the bottom) to the editor's and back: each column reversed.
    static void ReverseColumns(TKeyList& keys);

private:
    TdmEcrPrgSharp750Keyboard dm_;
    std::vector<std::unique_ptr<TFunctionKey>> direct_;
    std::vector<std::unique_ptr<TButtonProps>> props_;
    TFunctionList functions_;
    TKeyList keys_;
};

// "Keyboard Overlay": the Keyboard button runs the keyboard layout editor
// over the table and stores its result; OK only closes the form.
class TfrmEcrPrgSharp750Keyboard : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TfrmEcrPrgSharp750Keyboard(QWidget* owner = nullptr);

    QPushButton* btnKeyBoard;

    virtual void btnKeyBoardClick();
    void btnOKClick(QObject* sender) override;
};

} // namespace ecr
