#pragma once
// The keyboard overlay editing the Sharp models share: a keyboard table of one
// row a key (function code plus look columns "Title", "BtnType", "Color",
// "FontName", "FontSize", "FontColor", the four font styles and "Picture")
// turned into the layout editor's function and key lists and back, and the
// control form whose "Keyboard" button runs the editor.
#include "core/forms/ButtonProps.h"
#include "core/forms/EcrPrgMntCtrl.h"
#include "core/forms/FuncKeys.h"

#include <QPushButton>

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace ecr {

class TDataSet;

class TSharpKeyboardEdit {
public:
    TSharpKeyboardEdit() = default;
    TSharpKeyboardEdit(const TSharpKeyboardEdit&) = delete;
    TSharpKeyboardEdit& operator=(const TSharpKeyboardEdit&) = delete;

    TFunctionList& Functions() { return functions_; }
    const TFunctionList& Functions() const { return functions_; }
    TKeyList& Keys() { return keys_; }

    // Appends a function (KeyNumber: its code, Tag: a second code).
    void AddFunction(const std::string& title, int keyNumber, int tag = 0);
    // Sorts the functions by title without regard to case, ties kept in order.
    void SortFunctions();
    // Inserts a function at its sorted place.
    void InsertSorted(const std::string& title, int keyNumber, int tag = 0);
    // The first function of the codes; the last function when none matches.
    int FindFunction(int keyNumber, int tag = 0) const;
    // The first function of the title; -1 none.
    int FindTitle(const std::string& title) const;

    // A key from the current row's look columns with the function at `index`
    // (-1: none): a null title shows the function's title, `emptyTitle` an empty one.
    void AddKey(const TDataSet& row, int index, const std::string& emptyTitle);
    // A key as given (its list text the title of its function).
    void AddKey(const TButtonProps& key);
    // The key's look into the row in edit state: an empty title is stored as
    // `emptyTitle`; the picture only when the key has one.
    static void StoreLook(TDataSet& row, const TButtonProps& key, const std::string& emptyTitle);
    // The function a key names; the function of `fallback` for none.
    const TFunctionKey& FunctionOf(const TButtonProps& key, int fallback) const;

    // Reverses each run of `rows` keys of [first, first + count): the register
    // numbers a column from the bottom, the editor fills it from the top.
    static void ReverseColumns(TKeyList& keys, std::size_t first, std::size_t count, std::size_t rows);

    // One key a row from the table's first row, at most `limit` keys, each with
    // the function `find` gives for the row; then each column of `rows` keys
    // reversed into the editor's order.
    void LoadColumns(TDataSet& table, std::size_t rows, const std::string& emptyTitle,
                     const std::function<int(const TDataSet&)>& find,
                     std::size_t limit = std::numeric_limits<std::size_t>::max());
    // The keys back over the table's rows from its first row, in the table's
    // order: each key's look, then `storeCodes` writes the code columns of its
    // function (the function of `fallback` for a key without one).
    void StoreColumns(TDataSet& table, std::size_t rows, const std::string& emptyTitle, int fallback,
                      const std::function<void(TDataSet&, const TFunctionKey&)>& storeCodes);

private:
    std::vector<std::unique_ptr<TFunctionKey>> owned_;
    std::vector<std::unique_ptr<TButtonProps>> props_;
    TFunctionList functions_;
    TKeyList keys_;
};

// A control form whose one working button runs the keyboard layout editor;
// OK only closes (the editor's close has written the table).
class TFrmEcrPrgSharpKeyboard : public TFrmEcrPrgMntCtrl {
    Q_OBJECT
public:
    explicit TFrmEcrPrgSharpKeyboard(QWidget* owner = nullptr);

    QPushButton* btnKeyBoard;

    virtual void btnKeyBoardClick() = 0;
    void btnOKClick(QObject* sender) override;

protected:
    // Runs the editor over one grid of columns x rows keys on Letter paper.
    void ExecuteOneGrid(TSharpKeyboardEdit& edit, int columns, int rows);
};

} // namespace ecr
