/*
 * Delivers a focus-out event to the widget synchronously, without moving the application's real
 * focus.
 */
#include "platform/ui/testing/Focus.h"

#include <QApplication>
#include <QFocusEvent>
#include <QWidget>

namespace ecr::ui::test {

void LeaveFocus(QWidget* widget) {
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(widget, &out);
}

} // namespace ecr::ui::test
