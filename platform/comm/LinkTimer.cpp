#include "platform/comm/LinkTimer.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace ecr {

// The active line timers of one thread by (deadline, start order), and the one Qt timer
// armed for the earliest of them.
class TLinkTimerScheduler {
public:
    using Clock = TLinkTimer::Clock;
    using Key = std::pair<Clock::time_point, std::uint64_t>;

    ~TLinkTimerScheduler() {
        // Timers that outlive the thread's scheduler find themselves stopped.
        for (auto& [key, timer] : timers_)
            timer->queued_ = timer->active_ = false;
        if (owned_)
            delete owned_.data();
    }

    // Starts (or restarts) the timer for `at`. Each active timer has one entry in the map,
    // never later than its deadline: a restart that puts the deadline later leaves the
    // entry where it is (no map work), and the entry moves on when it comes due.
    void Schedule(TLinkTimer* timer, Clock::time_point at) {
        timer->deadline_ = at;
        timer->seq_ = nextSeq_++;
        if (!timer->active_) {
            timer->active_ = true;
            ++active_;
        }
        if (timer->queued_) {
            if (timer->entryAt_ <= at)
                return;
            auto node = timers_.extract(EntryOf(timer));
            node.key() = Key{at, timer->seq_};
            timers_.insert(std::move(node));
        } else {
            timers_.emplace(Key{at, timer->seq_}, timer);
            timer->queued_ = true;
        }
        timer->entryAt_ = at;
        timer->entrySeq_ = timer->seq_;
        Arm();
    }

    // The entry stays until it comes due (or the timer is freed).
    void Stop(TLinkTimer* timer) {
        if (!timer->active_)
            return;
        timer->active_ = false;
        --active_;
    }

    void Forget(TLinkTimer* timer) {
        Stop(timer);
        if (timer->queued_)
            timers_.erase(EntryOf(timer));
        timer->queued_ = false;
    }

    std::size_t Count() const { return active_; }

private:
    // Arms the Qt timer for the earliest deadline unless it fires at or before it.
    void Arm() {
        // Entries in front that stand for no deadline go (a stopped timer) or move on (one
        // started again for later), so that the Qt timer is not armed for them.
        while (!timers_.empty()) {
            const auto it = timers_.begin();
            TLinkTimer* timer = it->second;
            if (!timer->active_) {
                timer->queued_ = false;
                timers_.erase(it);
            } else if (it->first != Key{timer->deadline_, timer->seq_}) {
                MoveOn(it);
            } else {
                break;
            }
        }
        if (timers_.empty())
            return;
        const Clock::time_point at = timers_.begin()->first.first;
        QTimer* qt = QtTimer();
        if (qt->isActive() && armedFor_ <= at)
            return;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(at - Clock::now());
        armedFor_ = at;
        qt->start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
    }

    QTimer* QtTimer() {
        if (!qt_) {
            // With the application when it lives in this thread (freed before its event
            // dispatcher), else this scheduler's own.
            QCoreApplication* app = QCoreApplication::instance();
            const bool withApp = app && app->thread() == QThread::currentThread();
            auto* qt = new QTimer(withApp ? app : nullptr);
            qt->setSingleShot(true);
            qt->setTimerType(Qt::PreciseTimer);
            QObject::connect(qt, &QTimer::timeout, qt, [this] { Fire(); });
            qt_ = qt;
            if (!withApp)
                owned_ = qt;
        }
        return qt_;
    }

    static Key EntryOf(const TLinkTimer* timer) { return Key{timer->entryAt_, timer->entrySeq_}; }

    // Moves the entry of a timer started again for later to its deadline.
    void MoveOn(std::map<Key, TLinkTimer*>::iterator it) {
        TLinkTimer* timer = it->second;
        auto node = timers_.extract(it);
        node.key() = Key{timer->deadline_, timer->seq_};
        timer->entryAt_ = timer->deadline_;
        timer->entrySeq_ = timer->seq_;
        timers_.insert(std::move(node));
    }

    // Times out every timer due now that was started before this pass, one at a time: a
    // handler may stop, start or free any timer, or run a nested event loop. An entry due
    // whose timer was stopped goes; one whose timer was started again moves to its deadline.
    void Fire() {
        const Clock::time_point now = Clock::now();
        const std::uint64_t passSeq = nextSeq_;
        for (;;) {
            auto it = timers_.begin();
            while (it != timers_.end() && it->first.first <= now) {
                TLinkTimer* timer = it->second;
                if (!timer->active_) {
                    timer->queued_ = false;
                    it = timers_.erase(it);
                    continue;
                }
                if (it->first != Key{timer->deadline_, timer->seq_}) {
                    MoveOn(it);
                    it = timers_.begin();
                    continue;
                }
                if (it->first.second < passSeq)
                    break;
                ++it; // started during this pass: the next pass times it out
            }
            if (it == timers_.end() || it->first.first > now)
                break;
            TLinkTimer* timer = it->second;
            timers_.erase(it);
            timer->queued_ = false;
            if (timer->singleShot_) {
                Stop(timer);
            } else {
                Clock::time_point next = timer->deadline_ + std::chrono::milliseconds(timer->interval_);
                if (next <= now)
                    next = now + std::chrono::milliseconds(timer->interval_);
                Schedule(timer, next);
            }
            // Armed before the handler runs, so that a nested event loop serves the rest.
            Arm();
            emit timer->timeout();
        }
        Arm();
    }

    std::map<Key, TLinkTimer*> timers_;
    std::uint64_t nextSeq_ = 0;
    QPointer<QTimer> qt_;
    QPointer<QTimer> owned_;
    Clock::time_point armedFor_{};
    std::size_t active_ = 0;
};

namespace {
TLinkTimerScheduler& Scheduler() {
    thread_local TLinkTimerScheduler scheduler;
    return scheduler;
}
} // namespace

TLinkTimer::TLinkTimer(QObject* parent) : QObject(parent) {}

TLinkTimer::~TLinkTimer() {
    if (active_ || queued_)
        Scheduler().Forget(this);
}

void TLinkTimer::start() {
    Schedule(Clock::now() + std::chrono::milliseconds(std::max(interval_, 0)));
}

void TLinkTimer::start(int ms) {
    interval_ = ms;
    start();
}

void TLinkTimer::Schedule(Clock::time_point at) {
    Scheduler().Schedule(this, at);
}

void TLinkTimer::stop() {
    if (active_)
        Scheduler().Stop(this);
}

std::size_t TLinkTimer::ActiveCount() {
    return Scheduler().Count();
}

void TLinkShots::After(int ms, std::function<void()> then) {
    TShot* shot = nullptr;
    for (const auto& s : shots_)
        if (s->timer && !s->running && !s->timer->isActive()) {
            shot = s.get();
            break;
        }
    if (!shot) {
        auto made = std::make_shared<TShot>();
        made->timer = new TLinkTimer(owner_);
        made->timer->setSingleShot(true);
        QObject::connect(made->timer, &TLinkTimer::timeout, made->timer, [weak = std::weak_ptr<TShot>(made)] {
            std::function<void()> run;
            if (const auto s = weak.lock()) {
                run = std::move(s->then);
                s->then = nullptr;
                s->running = true;
            }
            if (run)
                run();
            // The owner, or these shots, may have gone meanwhile.
            if (const auto s = weak.lock())
                s->running = false;
        });
        shot = made.get();
        shots_.push_back(std::move(made));
    }
    shot->then = std::move(then);
    shot->timer->start(std::max(ms, 0));
}

} // namespace ecr
