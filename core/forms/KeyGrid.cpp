/*
 * Draws a field's cell grid, passes its mouse and drag events to the host with the field number,
 * and keeps one widget per key on top. The grid decides nothing about keys itself. Sync has to run
 * after the layout changes, because it makes, places and removes the widgets to match the current
 * keys; the map from key address to widget carries them from one call to the next.
 */
#include "core/forms/KeyGrid.h"

#include "platform/ui/Guard.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace ecr {

TKeyGrid::TKeyGrid(TKeyFieldHost* host, int field, QWidget* parent)
    : QWidget(parent), host(host), field(field) {
    setAcceptDrops(true);
    setAutoFillBackground(false);
}

// cellW + line and cellH + line must stay above zero, because ColAt and RowAt divide by these
// sums.
void TKeyGrid::SetCells(int c, int r, int w, int h, int l) {
    cols = c, rows = r, cellW = w, cellH = h, line = l;
    update();
}

void TKeyGrid::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    const QColor lines(192, 192, 192);
    // Each line closes its cell: with cells of 50 and lines of 1, the first is at 51 - 1 = 50 and
    // the second at 102 - 1 = 101.
    for (int c = 1; c <= cols; ++c)
        p.fillRect(c * (cellW + line) - line, 0, line, height(), lines);
    for (int r = 1; r <= rows; ++r)
        p.fillRect(0, r * (cellH + line) - line, width(), line, lines);
}

void TKeyGrid::mousePressEvent(QMouseEvent* event) {
    ui::Guard([&] {
        host->FieldMousePress(field, event->position().toPoint(), event->button(),
                              event->globalPosition().toPoint());
    });
}

void TKeyGrid::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasFormat(kPepKeyMime))
        event->acceptProposedAction();
}

void TKeyGrid::dragMoveEvent(QDragMoveEvent* event) {
    // Starts false, so the move is refused unless the host says yes.
    bool ok = false;
    ui::Guard([&] { ok = host->FieldDragOver(field, event->position().toPoint()); });
    if (ok)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TKeyGrid::dropEvent(QDropEvent* event) {
    ui::Guard([&] { host->FieldDrop(field, event->position().toPoint()); });
    event->acceptProposedAction();
}

} // namespace ecr

#include "core/forms/KeyboardLayout.h"
#include "core/forms/PepBtn1.h"

#include <cmath>
#include <set>

namespace ecr {

void TKeyButtons::Sync(const TKeyboardLayout& layout, const std::vector<TKeyGrid*>& grids, double factor) {
    std::set<const TPepKey*> alive;
    for (int f = 0; f < layout.FieldCount() && f < static_cast<int>(grids.size()); ++f) {
        for (const auto& k : layout.Field(f).Keys) {
            const TPepKey* key = k.get();
            alive.insert(key);
            TPepBtn*& btn = buttons[key];
            // A key moved to another field needs a widget on that field's grid, so the old one is
            // replaced.
            if (btn && btn->parentWidget() != grids[f]) {
                // Keys are synced from inside their own event handlers: free later.
                btn->hide();
                btn->deleteLater();
                btn = nullptr;
            }
            if (!btn) {
                btn = new TPepBtn(grids[f]);
                btn->Host = host;
            }
            btn->setObjectName(
                QStringLiteral("PepBtn%1_%2_%3").arg(f + 1).arg(key->Col + 1).arg(key->Row + 1));
            btn->Key = const_cast<TPepKey*>(key);
            btn->Field = f;
            const TKeyRect r = layout.KeyRect(*key);
            btn->setGeometry(static_cast<int>(std::lround(r.Left * factor)),
                             static_cast<int>(std::lround(r.Top * factor)),
                             static_cast<int>(std::lround(r.Width * factor)),
                             static_cast<int>(std::lround(r.Height * factor)));
            btn->SetLook(key->Props, factor);
            btn->show();
            // Raising in layout order leaves a field's last key on top, the same one KeyAt finds
            // first.
            btn->raise();
        }
    }
    for (auto it = buttons.begin(); it != buttons.end();) {
        // A key gone from the layout may already be freed, so it is matched by address and not
        // dereferenced.
        if (!alive.count(it->first)) {
            it->second->hide();
            it->second->deleteLater();
            it = buttons.erase(it);
        } else {
            ++it;
        }
    }
}

TPepBtn* TKeyButtons::ButtonOf(const TPepKey* key) const {
    auto it = buttons.find(key);
    return it == buttons.end() ? nullptr : it->second;
}

std::vector<TPepBtn*> TKeyButtons::Buttons() const {
    std::vector<TPepBtn*> all;
    // The order follows the key addresses, not the layout.
    for (const auto& [key, btn] : buttons)
        all.push_back(btn);
    return all;
}

} // namespace ecr
