#pragma once
#include "core/forms/FuncKeys.h"
#include "core/framework/sharp/forms/SharpKeyboardFm.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ecr {

class TDataSet;

// The functions a keyboard data module of the 750 family lists, in list order,
// each component named "FunctionKey<n>". A function is given as its function
// number and sub-index; the model says how the two become its codes.
class TSharpKeyFunctionList {
public:
    std::vector<std::unique_ptr<TFunctionKey>> Components;

    // The functions into the editor's list, "Direct Key 1".."Direct Key
    // <directKeys>" after the function of KeyNumber 0 (KeyNumber `directNumber`
    // ? n : 0, Tag n), then sorted by title.
    void FillEditor(TSharpKeyboardEdit& edit, int directKeys, bool directNumber) const;

protected:
    // KeyNumber and Tag of a function number and sub-index.
    using TCodes = std::pair<int, int> (*)(int function, int sub);
    explicit TSharpKeyFunctionList(TCodes codes) : codes_(codes) {}

    void Add(std::string title, int function, int sub);
    // A function of its codes as given.
    void AddCodes(std::string title, int keyNumber, int tag = 0);
    // Sub-indexes from..to titled by `format` with the numbers first, first + 1, ...
    void Range(const char* format, int function, int from, int to, int first);
    // Functions with the one sub-index 0.
    void Singles(std::initializer_list<std::pair<const char*, int>> list);

private:
    TCodes codes_;
};

// The editor's index of the "INHIBIT" function, the last function when none
// has that title: where a key without a function is stored.
int InhibitFunction(const TSharpKeyboardEdit& edit);

// The functions that can lie on the 750's keyboard: one per key code, the
// first part in KeyNumber, the second in Tag.
class TdmEcrPrgSharp750Keyboard : public TSharpKeyFunctionList {
public:
    TdmEcrPrgSharp750Keyboard();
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
