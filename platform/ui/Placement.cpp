/*
 * Moves a dialog off the windows being watched whenever it is shown. The filter attached by
 * KeepClearWhenShown catches the Show event, collects the visible windows' frames from the shared
 * source and lets PlaceClearOf pick the spot. The source is read at each show, so it may be
 * installed or replaced after the dialogs are set up.
 */
#include "platform/ui/Placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace ecr::ui {

namespace {

TKeepClearWindows& Source() {
    static TKeepClearWindows source;
    return source;
}

// Sums the overlap with each window, so an area where two of them overlap counts twice.
long long Covered(const QRect& place, const std::vector<QRect>& keep) {
    long long area = 0;
    for (const QRect& k : keep) {
        const QRect both = place.intersected(k);
        if (!both.isEmpty())
            area += static_cast<long long>(both.width()) * both.height();
    }
    return area;
}

QRect Within(QRect place, const QRect& screen) {
    // The left and top edges are corrected last, so a window larger than the screen keeps its top
    // left corner in view and runs off the right or bottom.
    place.moveRight(std::min(place.right(), screen.right()));
    place.moveBottom(std::min(place.bottom(), screen.bottom()));
    place.moveLeft(std::max(place.left(), screen.left()));
    place.moveTop(std::max(place.top(), screen.top()));
    return place;
}

class ClearPlacer : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType())
            Place(static_cast<QWidget*>(watched));
        // False lets the event travel on to the dialog, which still has to handle its own showing.
        return false;
    }

private:
    static void Place(QWidget* dialog) {
        if (!Source())
            return;
        std::vector<QRect> keep;
        for (QWidget* w : Source()())
            if (w && w != dialog && w->isVisible())
                keep.push_back(w->frameGeometry());
        if (keep.empty())
            return;
        QScreen* screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        // A window's position is its frame's; before the first show the frame
        // is not known and the client area stands for it.
        const QRect place = PlaceClearOf(dialog->frameGeometry().size(), keep, screen->availableGeometry());
        dialog->move(place.topLeft());
    }
};

} // namespace

TKeepClearWindows SetKeepClearWindows(TKeepClearWindows windows) {
    // After the swap the parameter holds the former source, which the caller can put back later.
    std::swap(Source(), windows);
    return windows;
}

QRect PlaceClearOf(const QSize& size, const std::vector<QRect>& keep, const QRect& screen) {
    if (keep.empty())
        return QRect(screen.center() - QPoint(size.width() / 2, size.height() / 2), size);
    const QRect& k = keep.front();
    constexpr int kGap = 8;
    constexpr int kTitle = 32; // a cascade leaves the title bar and first line in sight
    // right() is the last column inside, hence the + 1: a window at 100, 200 wide, has right() 299
    // and the first candidate starts at 308.
    const QRect candidates[] = {
        QRect(QPoint(k.right() + 1 + kGap, k.top()), size),
        QRect(QPoint(k.left() - kGap - size.width(), k.top()), size),
        QRect(QPoint(k.left(), k.bottom() + 1 + kGap), size),
        QRect(QPoint(k.left(), k.top() - kGap - size.height()), size),
        QRect(QPoint(k.left() + kTitle, k.top() + kTitle), size),
    };
    QRect best;
    long long bestCovered = -1;
    for (const QRect& c : candidates) {
        const QRect inside = Within(c, screen);
        const long long covered = Covered(inside, keep);
        // Strictly less, so on a tie the earlier candidate wins; -1 marks that none has been
        // measured yet.
        if (bestCovered < 0 || covered < bestCovered) {
            best = inside;
            bestCovered = covered;
        }
    }
    return best;
}

void KeepClearWhenShown(QWidget* dialog) {
    // The dialog is the filter's parent and deletes it.
    dialog->installEventFilter(new ClearPlacer(dialog));
}

} // namespace ecr::ui
