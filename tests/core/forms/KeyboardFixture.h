#pragma once
#include "core/forms/NewPEP.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;

namespace ecr::test {

// The 750 keyboard as its form hands it to the editor: 13 columns of 12
// positions, column by column from the top, every position a grey Single key
// of the function "Direct Key 0" unless a test changes it.
struct Keyboard750 {
    Keyboard750();
    TButtonProps& At(int col, int row) { return *props.at(col * 12 + row); }
    int FunctionIndex(const std::string& title) const;
    TPepParams Params() const;

    std::vector<std::unique_ptr<TButtonProps>> props;
    TKeyList keys;
    std::vector<std::unique_ptr<TFunctionKey>> functions;
    TFunctionList functionList;
};

// Runs `fill` on the modal dialog the next call opens (from inside its event loop).
void WhenModal(std::function<void(QWidget*)> fill);

void Click(QWidget* target, QPoint at, Qt::MouseButton button = Qt::LeftButton);
void DoubleClick(QWidget* target, QPoint at);

} // namespace ecr::test
