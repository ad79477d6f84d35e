/*
 * Builds a 13 by 12 keyboard in memory and drives widgets with synthetic mouse events. The
 * constructor sorts the functions, then lists them, then gives each key an index into that list,
 * so the list must have its final order before the first key is made. Dialog callbacks are queued
 * on the event loop, which is why they have to be set up before the call that opens the dialog.
 */
#include "KeyboardFixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>

#include <algorithm>

namespace ecr::test {

Keyboard750::Keyboard750() {
    // A part of the 750's functions, sorted by title as its form sorts them.
    std::vector<std::pair<std::string, std::pair<int, int>>> fs = {
        {"0 Key", {1, 0}},         {"00 Key", {1, 10}},
        {"1 Key", {1, 1}},         {"2 Key", {1, 2}},
        {"3 Key", {1, 3}},         {"4 Key", {1, 4}},
        {"5 Key", {1, 5}},         {"6 Key", {1, 6}},
        {"7 Key", {1, 7}},         {"8 Key", {1, 8}},
        {"9 Key", {1, 9}},         {"@/For", {4, 0}},
        {"CA/AT", {10, 1}},        {"Cancel", {8, 0}},
        {"Charge 1", {30, 1}},     {"Check 1", {29, 1}},
        {"Clear", {3, 0}},         {"Decimal Pt", {2, 0}},
        {"Direct Key 0", {0, 0}},  {"Direct Key 1", {0, 1}},
        {"Direct Key 2", {0, 2}},  {"Direct Key 3", {0, 3}},
        {"INHIBIT", {255, 255}},   {"Last Void", {23, 0}},
        {"Mode", {6, 0}},          {"No Sale", {15, 0}},
        {"PLU/Sub Dept", {17, 0}}, {"Receipt ON/OFF", {72, 0}},
        {"Refund", {24, 0}},       {"Sub Total", {5, 0}},
        {"Tax", {28, 0}}};
    std::sort(fs.begin(), fs.end());
    for (const auto& [title, code] : fs) {
        functions.push_back(std::make_unique<TFunctionKey>(title, code.first, code.second));
        // The list borrows a raw pointer; the function object lives on the heap, so its address
        // holds while `functions` grows.
        functionList.push_back({title, functions.back().get()});
    }
    // A position in the sorted list, here 18, not the function's code {0, 0}.
    const int direct = FunctionIndex("Direct Key 0");
    // 156 is 13 columns x 12 rows; `At(2, 3)` reads entry 2 x 12 + 3 = 27.
    for (int i = 0; i < 156; ++i) {
        auto p = std::make_unique<TButtonProps>();
        p->Type = ktSingle;
        p->FunctionIndex = direct;
        p->Title = "Direct Key 0";
        p->Color = clGray;
        keys.push_back({"Direct Key 0", p.get()});
        props.push_back(std::move(p));
    }
}

// Returns the first match, or -1 for an unlisted title.
int Keyboard750::FunctionIndex(const std::string& title) const {
    for (size_t i = 0; i < functionList.size(); ++i)
        if (functionList[i].Text == title)
            return static_cast<int>(i);
    return -1;
}

TPepParams Keyboard750::Params() const {
    TPepParams p;
    p.Cols = 13;
    p.Rows = 12;
    p.Width = 0.689;
    p.Height = 0.578;
    p.GapH = 0.042;
    p.GapV = 0.03;
    p.Margin = 0.13;
    p.ColumnOrder = true;
    p.Landscape = true;
    return p;
}

void WhenModal(std::function<void(QWidget*)> fill) {
    // `fill` is copied because the timer fires after this function has returned; it gets null if
    // no modal dialog is active by then.
    QTimer::singleShot(0, [fill] {
        QWidget* dialog = QApplication::activeModalWidget();
        fill(dialog);
    });
}

void Click(QWidget* target, QPoint at, Qt::MouseButton button) {
    const QPointF global = target->mapToGlobal(QPointF(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, button, button, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    // The buttons still held are passed as none, since a release event reports the state after the
    // button went up.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

// Sends the double-click event alone, without the press and release that precede it in real input.
void DoubleClick(QWidget* target, QPoint at) {
    const QPointF global = target->mapToGlobal(QPointF(at));
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
    QApplication::sendEvent(target, &dbl);
}

} // namespace ecr::test
