#pragma once
#include <functional>
#include <vector>

#include <QRect>

class QWidget;

namespace ecr::ui {

// Windows a dialog opened now must not cover: the session windows whose
// progress the operator follows. The polling forms install the source.
using TKeepClearWindows = std::function<std::vector<QWidget*>()>;
TKeepClearWindows SetKeepClearWindows(TKeepClearWindows windows);

// Where a window of `size` (its frame) goes so that it covers as little as
// possible of `keep`, within `screen`: beside the first of them (right, left,
// below, above), else cascaded past its title bar. Pure, for the tests.
QRect PlaceClearOf(const QSize& size, const std::vector<QRect>& keep, const QRect& screen);

// Each time `dialog` is shown it moves clear of the windows above, when any
// is visible; otherwise it stays where the window system puts it.
void KeepClearWhenShown(QWidget* dialog);

} // namespace ecr::ui
