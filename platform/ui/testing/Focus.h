#pragma once

class QWidget;

namespace ecr::ui::test {

// Sends `widget` the focus-out event a click elsewhere would: an edit then
// checks what it holds, as when the operator leaves it.
void LeaveFocus(QWidget* widget);

} // namespace ecr::ui::test
