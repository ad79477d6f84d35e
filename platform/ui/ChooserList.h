#pragma once
#include <functional>

class QListWidget;
class QListWidgetItem;

namespace ecr::ui {

// Makes a list a chooser: a click on an item, or Enter on the highlighted one,
// chooses it (`choose` gets the item); the arrow keys only move the highlight and
// Escape is the dialog's own cancel. A click that comes within the double-click
// time after any chooser chose is the second click of that double click: it is
// swallowed, so that it never falls through into the dialog the choice opened.
//
// Where a choice starts something that cannot be undone (a transfer on an open
// line), a click only highlights: Enter or a double click chooses, as does the
// dialog's own button (ChooseHighlighted).
enum class TChooseOn { Click, DoubleClick };
void MakeChooserList(QListWidget* list, std::function<void(QListWidgetItem*)> choose,
                     TChooseOn on = TChooseOn::Click);
// Chooses the list's highlighted item as a click or Enter would; false when none is highlighted.
bool ChooseHighlighted(QListWidget* list);

} // namespace ecr::ui
