/*
 * Shows the recently used keys on a small key grid and lets the operator mark one of them or place
 * the copy buffer there. The tools work on the layout alone, and buttons.Sync then brings the
 * widgets on the grid in line with it, so a change of the layout needs a Sync after it. A right
 * click only remembers its key or point and opens a menu, whose action uses them later. A marked
 * key waits in chosen until the editor takes it.
 */
#include "core/forms/Clipboard.h"

#include "core/forms/PepBtn1.h"
#include "platform/ui/Guard.h"

#include <QCloseEvent>
#include <QEvent>

namespace ecr {

TClipboardfrm::TClipboardfrm(const TKeyGeometry& editorCells, QWidget* owner)
    : QWidget(owner, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                         Qt::WindowCloseButtonHint | Qt::WindowTitleHint),
      layout(editorCells, kCols, kRows), tools(layout), buttons(this) {
    setObjectName("Clipboardfrm");
    setWindowTitle("Clipboard For Recently Used Keys");
    const TKeyGeometry& g = layout.Geometry();
    // A cell takes its own width plus one line, and one pixel more closes the grid: 13 cells of 40
    // with lines of 1 give 13 * 41 + 1 = 534, a panel of 536 and a window of 544.
    const int gridW = kCols * (g.CellW + g.Line) + 1, gridH = kRows * (g.CellH + g.Line) + 1;
    Panel1 = new QFrame(this);
    Panel1->setObjectName("pnlUsedKeys");
    Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
    Panel1->setGeometry(4, 4, gridW + 2, gridH + 2);
    StringGrid1 = new TKeyGrid(this, 0, Panel1);
    StringGrid1->setObjectName("grdUsedKeys");
    StringGrid1->setGeometry(1, 1, gridW, gridH);
    StringGrid1->SetCells(kCols, kRows, g.CellW, g.CellH, g.Line);
    StringGrid1->setAcceptDrops(false);
    CloseBtn = new QPushButton("&Close", this);
    CloseBtn->setObjectName("CloseBtn");
    CloseBtn->setGeometry((gridW + 10) / 2 - 37, gridH + 12, 75, 25);
    setFixedSize(gridW + 10, gridH + 45);

    KeyPopup = new QMenu(this);
    KeyPopup->setObjectName("UsedKeyPopup");
    Copy1 = KeyPopup->addAction("Copy");
    Copy1->setObjectName("CopyUsedKey1");
    GridPopup = new QMenu(this);
    GridPopup->setObjectName("UsedGridPopup");
    Paste1 = GridPopup->addAction("Paste");
    Paste1->setObjectName("PasteUsedKeys1");
    Paste1->setEnabled(false);

    connect(CloseBtn, &QPushButton::clicked, this, &QWidget::hide);
    ui::ConnectGuarded(Copy1, &QAction::triggered, this, [this] {
        if (popupKey)
            CopyKey(popupKey);
    });
    ui::ConnectGuarded(Paste1, &QAction::triggered, this, [this] { PasteAt(popupAt); });
}

TClipboardfrm::~TClipboardfrm() {
    destroying = true;
}

void TClipboardfrm::Refresh() {
    // The remembered key may not outlive the new layout, so it is dropped first; a Copy without a
    // key does nothing.
    popupKey = nullptr;
    TKeyEditTools::LayOutUsed(tools.UsedDescriptions(), layout);
    buttons.Sync(layout, {StringGrid1}, 1);
}

std::optional<TButtonProps> TClipboardfrm::TakeChosenKey() {
    auto c = chosen;
    chosen.reset();
    return c;
}

void TClipboardfrm::CopyKey(TPepKey* key) {
    chosen = key->Description();
}

void TClipboardfrm::PasteAt(QPoint at) {
    const int col = StringGrid1->ColAt(at.x()), row = StringGrid1->RowAt(at.y());
    tools.PasteBlock(0, col, row, false);
    // Placeholders for empty positions stay out of the used list: two keys and one gap add two
    // entries.
    for (const TButtonProps& entry : tools.CopyBuffer)
        if (entry.Title != kNoKeyTitle)
            tools.AddUsed(entry);
    buttons.Sync(layout, {StringGrid1}, 1);
}

void TClipboardfrm::FieldMousePress(int, QPoint at, Qt::MouseButton button, QPoint globalAt) {
    if (button != Qt::RightButton)
        return;
    popupAt = at;
    GridPopup->popup(globalAt);
}

void TClipboardfrm::KeyMousePress(TPepBtn* key, QPoint at, Qt::MouseButton button, QPoint globalAt) {
    if (button != Qt::RightButton)
        return;
    popupKey = key->Key;
    popupAt = at;
    KeyPopup->popup(globalAt);
}

void TClipboardfrm::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) {
        // Set before the signal, so that a slot already finds WasLeft true. Hiding the window does
        // not count as leaving it.
        left = true;
        emit WindowLeft();
    }
}

void TClipboardfrm::closeEvent(QCloseEvent* event) {
    // Closing only hides the window, which keeps its layout and its copies for the next showing.
    event->ignore();
    hide();
}

} // namespace ecr
