#pragma once
// How the poll sessions' windows paint. Sessions on one port place their windows
// at one of a few places, so most of 128 windows lie wholly under another one;
// they raise their windows over one another many times a second; and a window
// builds and paints the same captions in the same font as every other. So:
// - the windows are kept in one stack: a window wholly under another one paints
//   nothing until it comes up;
// - the window on top of a place paints at most once a paint interval after the
//   last paint there, whichever window made it;
// - of the activations asked for in one pass of the loop, the last one reaches the platform;
// - text is measured once a key for all windows, and the lights of all windows
//   go on one shared tick.
// What the platform exposes is never held back: an uncovered window is painted
// and put on the screen as the exposure comes, whatever its place's turn.
#include <QElapsedTimer>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace ecr {

// A top-level window of a poll session's slot, stacked and painted as above.
// A derived window builds what it shows lazily (Seen) and keeps changes back
// while covered (CatchUp takes them in).
class TSlotWindow : public QWidget {
public:
    explicit TSlotWindow(Qt::WindowFlags flags);
    ~TSlotWindow() override;

    // Raises the window and gives it the focus (asked of the platform on the
    // loop's next pass, unless another window asks after it).
    void BringToFront();
    // Asks the platform now to activate the shown window.
    void Activate();
    // Wholly under another slot window shown after it or raised since: it
    // paints nothing until it is uncovered.
    bool Covered() const;
    // No longer covered: on its next turn it takes what changed and paints.
    void Uncovered();

protected:
    // The least time between two paints at one place, in milliseconds.
    virtual int PaintInterval() const { return 250; }
    // Before a paint goes through: what the window shows must exist.
    virtual void Seen() {}
    // Before the window paints after lying covered or being exposed: it takes
    // in what it kept back meanwhile.
    virtual void CatchUp() { Seen(); }
    // A session's window emptied for the next one: no paint is owed.
    void ForgetPaint();

    void showEvent(QShowEvent* e) override;
    // The platform's exposures of the window.
    bool eventFilter(QObject* watched, QEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    // Update requests of a covered window wait until it comes up; those of the
    // window on top wait for the place's turn.
    bool event(QEvent* e) override;

private:
    void PaintTurn();
    bool Exposure(QEvent* e);

    QTimer* paintTimer_ = nullptr;
    bool paintDue_ = false;
    bool exposeWatched_ = false;
    bool showActivation_ = false;  // shown, not yet exposed
    bool askedActivation_ = false; // BringToFront asked for an activation still to come
};

// Windows ticked together on one shared timer: a timer a window would wake the one
// thread 128 times as often, and put its starts into the one timer list of the
// program. A window whose tick answers false leaves until it is inserted again.
template <class Window> class TWindowTicker {
public:
    TWindowTicker(std::function<int()> intervalMs, std::function<bool(Window&)> tick)
        : intervalMs_(std::move(intervalMs)), tick_(std::move(tick)) {}
    void insert(Window* window) {
        windows_.insert(window);
        if (!timer_) {
            timer_ = new QTimer;
            QObject::connect(timer_, &QTimer::timeout, [this] {
                // A window may close while the others tick: tick a copy.
                const std::set<Window*> windows = windows_;
                for (Window* w : windows)
                    if (windows_.count(w) && !tick_(*w))
                        windows_.erase(w);
                if (windows_.empty())
                    timer_->stop();
            });
        }
        if (!timer_->isActive())
            timer_->start(std::max(1, intervalMs_()));
    }
    void erase(Window* window) {
        windows_.erase(window);
        if (windows_.empty() && timer_)
            timer_->stop();
    }
    bool contains(Window* window) const { return windows_.count(window) > 0; }

private:
    std::function<int()> intervalMs_;
    std::function<bool(Window&)> tick_;
    std::set<Window*> windows_;
    QTimer* timer_ = nullptr; // kept to the end of the program, as the windows' lamps are
};

// What `measure` gives for `key`, measured at the first call with that key at
// its call site and kept to the end of the program: every session's window has
// the same captions in the same font, and text shaping is most of its build.
template <class Key, class Measure> auto MeasuredOnce(const Key& key, Measure measure) {
    using Value = decltype(measure());
    static auto* measured = new std::vector<std::pair<Key, Value>>;
    for (const auto& [k, v] : *measured)
        if (k == key)
            return v;
    measured->emplace_back(key, measure());
    return measured->back().second;
}

} // namespace ecr
