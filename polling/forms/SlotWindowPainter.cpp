#include "polling/forms/SlotWindowPainter.h"

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QWindow>

#include <unordered_set>

namespace ecr {

namespace {

// The shown slot windows, bottom to top as they were last shown or raised.
// Sessions on one port place their windows at one of three places, so most of
// 128 windows lie wholly under another one: such a window paints nothing and
// lays out nothing new until it is uncovered.
class TSlotWindowStack {
public:
    // Raised or shown, a window covers what it contains and uncovers nothing
    // but itself: no walk of the whole stack (sessions raise their windows
    // twice a poll, and a window shown is often raised at once after).
    void Top(TSlotWindow* window) {
        if (!order_.empty() && order_.back().window == window)
            return;
        const bool covered = Covers(window); // a covered window raised comes up
        Erase(window);
        const QRect area = window->geometry();
        for (TEntry& e : order_)
            if (!e.covered && area.contains(e.window->geometry()))
                SetCovered(e, true);
        order_.push_back({window, false});
        if (covered)
            window->Uncovered();
    }
    void Remove(TSlotWindow* window) {
        if (Erase(window))
            Recompute();
    }
    void Moved(TSlotWindow* window) {
        if (Find(window) != order_.end())
            Recompute();
    }
    // Asked at every change and paint of every window: no walk of the stack.
    bool Covers(const TSlotWindow* window) const { return covered_.count(window) > 0; }

private:
    struct TEntry {
        TSlotWindow* window;
        bool covered;
    };
    std::vector<TEntry>::const_iterator Find(const TSlotWindow* window) const {
        return std::find_if(order_.begin(), order_.end(),
                            [&](const TEntry& e) { return e.window == window; });
    }
    bool Erase(const TSlotWindow* window) {
        covered_.erase(window);
        return std::erase_if(order_, [&](const TEntry& e) { return e.window == window; }) > 0;
    }
    void SetCovered(TEntry& e, bool covered) {
        e.covered = covered;
        if (covered)
            covered_.insert(e.window);
        else
            covered_.erase(e.window);
    }
    // From the top down; containment is transitive, so only the uncovered
    // windows above need to be looked at. Runs on every hide and move: it
    // allocates nothing once its lists have grown.
    void Recompute() {
        open_.clear();
        uncovered_.clear();
        for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
            const QRect area = it->window->geometry();
            const bool covered =
                std::any_of(open_.begin(), open_.end(), [&](const QRect& r) { return r.contains(area); });
            if (!covered)
                open_.push_back(area);
            if (it->covered && !covered)
                uncovered_.push_back(it->window);
            if (it->covered != covered)
                SetCovered(*it, covered);
        }
        // Uncovered only marks the window for its next paint: it changes no order.
        for (TSlotWindow* w : uncovered_)
            w->Uncovered();
    }
    std::vector<TEntry> order_;
    std::unordered_set<const TSlotWindow*> covered_; // the entries marked covered
    std::vector<QRect> open_;
    std::vector<TSlotWindow*> uncovered_;
};

TSlotWindowStack& SlotWindowStack() {
    static TSlotWindowStack stack;
    return stack;
}

// When a window last painted at each place (its geometry): sessions raise their
// windows over one another at three places many times a second, and each window
// coming up paints; a person sees no more than the window on top a moment later.
// So the window on top of a place paints at most every interval after the last
// paint there, whichever window made it; one raised over it meanwhile takes its
// turn, and one covered meanwhile paints nothing.
class TPlacePaints {
public:
    // Milliseconds until a window at `place` may paint (0: now).
    int Wait(const QRect& place, qint64 interval) const {
        for (const TPlace& p : places_)
            if (p.rect == place) {
                const qint64 since = p.painted.elapsed();
                return since < interval ? int(interval - since) : 0;
            }
        return 0;
    }
    void Painted(const QRect& place, qint64 interval) {
        // Places that painted longer ago than that hold nothing back any more.
        std::erase_if(places_,
                      [&](const TPlace& p) { return p.rect != place && p.painted.elapsed() >= interval; });
        for (TPlace& p : places_)
            if (p.rect == place) {
                p.painted.restart();
                return;
            }
        places_.push_back({place, {}});
        places_.back().painted.start();
    }

private:
    struct TPlace {
        QRect rect;
        QElapsedTimer painted;
    };
    std::vector<TPlace> places_;
};

TPlacePaints& PlacePaints() {
    static TPlacePaints paints;
    return paints;
}

// The activations the windows ask for reach the platform once a pass of the
// loop, for the last window that asked: sessions ask for many in one pass (each
// start and each log-on that ends asks), each activation walks every widget of
// the program, and only the last one stays. Windows shown meanwhile come up
// without the focus, so the asker keeps it.
class TPendingActivation {
public:
    void Ask(TSlotWindow* window) {
        window_ = window;
        // A call posted to an application object that has gone since never comes.
        if (!postedTo_) {
            postedTo_ = qApp;
            QMetaObject::invokeMethod(
                qApp,
                [this] {
                    postedTo_ = nullptr;
                    Send();
                },
                Qt::QueuedConnection);
        }
    }
    void Send() {
        if (TSlotWindow* w = window_.data()) {
            window_ = nullptr;
            w->Activate();
        }
    }
    void Forget(const TSlotWindow* window) {
        if (window_.data() == window)
            window_ = nullptr;
    }

private:
    QPointer<TSlotWindow> window_;
    QPointer<QObject> postedTo_; // the application object the call is posted to, until it comes
};

TPendingActivation& PendingActivation() {
    static TPendingActivation pending;
    return pending;
}

} // namespace

TSlotWindow::TSlotWindow(Qt::WindowFlags flags) : QWidget(nullptr, flags) {
    // A session's window comes up without taking the focus from the operator;
    // the session gives it the focus when it asks to (BringToFront).
    setAttribute(Qt::WA_ShowWithoutActivating);
    paintTimer_ = new QTimer(this);
    paintTimer_->setSingleShot(true);
    connect(paintTimer_, &QTimer::timeout, this, [this] { PaintTurn(); });
}

TSlotWindow::~TSlotWindow() {
    SlotWindowStack().Remove(this);
}

void TSlotWindow::PaintTurn() {
    if (!paintDue_ || Covered())
        return;
    if (const int wait = PlacePaints().Wait(geometry(), PaintInterval())) {
        paintTimer_->start(wait); // another window painted here a moment ago
        return;
    }
    paintDue_ = false;
    CatchUp(); // what came in while it was covered
    PlacePaints().Painted(geometry(), PaintInterval());
    QEvent request(QEvent::UpdateRequest);
    QWidget::event(&request);
}

void TSlotWindow::ForgetPaint() {
    paintTimer_->stop();
    paintDue_ = false;
}

void TSlotWindow::showEvent(QShowEvent* e) {
    PendingActivation().Forget(this); // asked while hidden: nothing, as activating a hidden window is
    QWidget::showEvent(e);
    SlotWindowStack().Top(this);
    // A platform that activates every window it shows does so before the
    // window's first exposure; that activation is not the operator's.
    showActivation_ = true;
    if (!exposeWatched_ && windowHandle()) {
        windowHandle()->installEventFilter(this);
        exposeWatched_ = true;
    }
}

bool TSlotWindow::eventFilter(QObject* watched, QEvent* e) {
    // Qt hands a platform's exposure of a window already exposed to it as a
    // paint event first, and as an expose event when that is not taken.
    if ((e->type() == QEvent::Expose || e->type() == QEvent::Paint) && watched == windowHandle() &&
        windowHandle()->isExposed())
        return Exposure(e);
    return QWidget::eventFilter(watched, e);
}

// Sessions started together show their windows one on the other: by the time
// their exposures come, only the windows left on top paint; those covered by
// then paint when they come up. A window on top is painted and put on the
// screen as the exposure comes: until it is, the screen shows what lay over it
// (a closed dialog, a menu), so no turn of its place holds it back. Its opaque
// children (the memo, the lights) are painted too: an update of the window
// alone leaves their parts of the screen as they are.
bool TSlotWindow::Exposure(QEvent* e) {
    showActivation_ = false;
    setAttribute(Qt::WA_Mapped);
    const QRegion exposed =
        e->type() == QEvent::Paint ? static_cast<QPaintEvent*>(e)->region() : QRegion(rect());
    if (Covered()) {
        update();
        paintDue_ = true;
        e->accept();
        return true;
    }
    paintTimer_->stop();
    paintDue_ = false;
    CatchUp();
    update(exposed);
    for (QWidget* child : findChildren<QWidget*>())
        if (child->isVisible())
            if (const QRegion part = exposed.translated(-child->mapTo(this, QPoint())) & child->rect();
                !part.isEmpty())
                child->update(part);
    PlacePaints().Painted(geometry(), PaintInterval());
    return false; // the window's own handling paints the exposed region and puts it on the screen now
}

void TSlotWindow::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    PendingActivation().Forget(this);
    showActivation_ = false;
    askedActivation_ = false;
    SlotWindowStack().Remove(this);
}

void TSlotWindow::moveEvent(QMoveEvent* e) {
    QWidget::moveEvent(e);
    SlotWindowStack().Moved(this);
}

void TSlotWindow::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    SlotWindowStack().Moved(this);
}

void TSlotWindow::BringToFront() {
    raise();
    if (isVisible())
        SlotWindowStack().Top(this);
    PendingActivation().Ask(this);
}

void TSlotWindow::Activate() {
    if (!isVisible())
        return;
    // The activation asked for here arrives later, when other windows may have
    // been shown or raised since: it restacks nothing.
    if (!isActiveWindow())
        askedActivation_ = true;
    activateWindow();
}

bool TSlotWindow::Covered() const {
    return SlotWindowStack().Covers(this);
}

void TSlotWindow::Uncovered() {
    // The window takes what changed on its next turn, when it is still
    // uncovered: windows come up and go under again many times in one pass of
    // the loop while sessions start and end together. Update requests swallowed
    // while covered left the window's dirty parts pending: they alone are
    // painted (the window's image holds the rest; a platform that lost it
    // exposes the window, which paints it whole at once).
    paintDue_ = true;
    paintTimer_->start(0);
}

bool TSlotWindow::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) {
        if (showActivation_ || askedActivation_) {
            // Stacked when it was shown or raised.
            showActivation_ = false;
            askedActivation_ = false;
        } else if (isVisible()) {
            SlotWindowStack().Top(this); // the operator brought it up
        }
    }
    if (e->type() == QEvent::WindowDeactivate)
        askedActivation_ = false; // an activation asked for while it was active never comes
    if (e->type() == QEvent::UpdateRequest && Covered()) {
        // Nobody sees it: the dirty parts wait until it is uncovered.
        paintDue_ = true;
        return true;
    }
    // Before its first exposure a window paints nothing: no turn of its place is taken.
    if (e->type() == QEvent::UpdateRequest && windowHandle() && windowHandle()->isExposed()) {
        if (const int wait = PlacePaints().Wait(geometry(), PaintInterval())) {
            // Painted there a moment ago: the dirty parts wait for the place's next paint.
            paintDue_ = true;
            if (!paintTimer_->isActive())
                paintTimer_->start(wait);
            return true;
        }
        PlacePaints().Painted(geometry(), PaintInterval());
        Seen(); // what the window shows is there from its first paint on
    }
    return QWidget::event(e);
}

} // namespace ecr
