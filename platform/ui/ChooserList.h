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
void MakeChooserList(QListWidget* list, std::function<void(QListWidgetItem*)> choose);

} // namespace ecr::ui
