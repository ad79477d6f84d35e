#pragma once
#include <QObject>
#include <QPointer>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ecr {

// A timer of the line, with QTimer's interface for what the link uses: an interval in
// milliseconds, single-shot or repeating, start (restarting an active timer), stop.
//
// All the line timers of a thread share one Qt timer, armed for the earliest deadline:
// every session keeps several line timers running (block timer, packet time-outs, the
// log's hold time), and with many sessions each start of a Qt timer of its own would
// walk the thread's list of hundreds of active timers. Starting one here costs at most a
// lookup in an ordered map, restarting it for later or stopping it none (its entry moves
// on or goes when it comes due).
//
// A timeout never comes early. Timers due together time out in the order of their
// deadlines, those of one deadline in the order they were started; a timer started
// while timeouts run (a zero interval included) waits for the next pass of the event
// loop, so posted events run in between. A handler may run a nested event loop: other
// due timers time out inside it.
class TLinkTimer : public QObject {
    Q_OBJECT
public:
    explicit TLinkTimer(QObject* parent = nullptr);
    ~TLinkTimer() override;

    void setInterval(int ms) { interval_ = ms; }
    int interval() const { return interval_; }
    void setSingleShot(bool on) { singleShot_ = on; }
    bool isSingleShot() const { return singleShot_; }
    bool isActive() const { return active_; }

    void start();
    void start(int ms);
    void stop();

    // Active timers of this thread (tests).
    static std::size_t ActiveCount();

signals:
    void timeout();

private:
    friend class TLinkTimerScheduler;
    using Clock = std::chrono::steady_clock;
    void Schedule(Clock::time_point at);

    int interval_ = 0;
    bool singleShot_ = false;
    bool active_ = false;
    Clock::time_point deadline_{};
    std::uint64_t seq_ = 0; // tells timers of one deadline apart, in start order
    // The timer's entry in the thread's map: at or before its deadline while it is active.
    bool queued_ = false;
    Clock::time_point entryAt_{};
    std::uint64_t entrySeq_ = 0;
};

// Continuations that run once after their time on line timers, for an owner that
// may wait for several things at once (the waits of a session, of its window):
// never early, in the line timers' order, and not at all once the owner is gone.
// The timers are the owner's children and serve later waits once theirs has run.
class TLinkShots {
public:
    explicit TLinkShots(QObject* owner) : owner_(owner) {}
    TLinkShots(const TLinkShots&) = delete;
    TLinkShots& operator=(const TLinkShots&) = delete;

    void After(int ms, std::function<void()> then);

private:
    struct TShot {
        QPointer<TLinkTimer> timer;
        std::function<void()> then;
        bool running = false; // its continuation is on the stack (it may run a nested loop)
    };
    QObject* owner_;
    std::vector<std::shared_ptr<TShot>> shots_; // a running continuation may free them
};

} // namespace ecr
