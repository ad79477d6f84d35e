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
        if (owned_)
            delete owned_.data();
    }

    void Add(TLinkTimer *timer, Clock::time_point at) {
        timer->deadline_ = at;
        timer->seq_ = nextSeq_++;
        timers_.emplace(Key{at, timer->seq_}, timer);
        Arm();
    }

    // A restart moves the timer's entry to its new deadline (no new entry to make).
    void Move(TLinkTimer *timer, Clock::time_point at) {
        auto node = timers_.extract(Key{timer->deadline_, timer->seq_});
        timer->deadline_ = at;
        timer->seq_ = nextSeq_++;
        node.key() = Key{at, timer->seq_};
        timers_.insert(std::move(node));
        Arm();
    }

    // The Qt timer stays armed: when it fires before the next deadline it simply re-arms.
    void Remove(TLinkTimer *timer) { timers_.erase(Key{timer->deadline_, timer->seq_}); }

    std::size_t Count() const { return timers_.size(); }

private:
    // Arms the Qt timer for the earliest deadline unless it fires at or before it.
    void Arm() {
        if (timers_.empty())
            return;
        const Clock::time_point at = timers_.begin()->first.first;
        QTimer *qt = QtTimer();
        if (qt->isActive() && armedFor_ <= at)
            return;
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(at - Clock::now());
        armedFor_ = at;
        qt->start(static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
    }

    QTimer *QtTimer() {
        if (!qt_) {
            // With the application when it lives in this thread (freed before its event
            // dispatcher), else this scheduler's own.
            QCoreApplication *app = QCoreApplication::instance();
            const bool withApp = app && app->thread() == QThread::currentThread();
            auto *qt = new QTimer(withApp ? app : nullptr);
            qt->setSingleShot(true);
            qt->setTimerType(Qt::PreciseTimer);
            QObject::connect(qt, &QTimer::timeout, qt, [this] { Fire(); });
            qt_ = qt;
            if (!withApp)
                owned_ = qt;
        }
        return qt_;
    }

    // Times out every timer due now that was started before this pass, one at a time: a
    // handler may stop, start or free any timer, or run a nested event loop.
    void Fire() {
        const Clock::time_point now = Clock::now();
        const std::uint64_t passSeq = nextSeq_;
        for (;;) {
            auto it = timers_.begin();
            while (it != timers_.end() && it->first.first <= now && it->first.second >= passSeq)
                ++it;
            if (it == timers_.end() || it->first.first > now)
                break;
            TLinkTimer *timer = it->second;
            timers_.erase(it);
            if (timer->singleShot_) {
                timer->active_ = false;
            } else {
                Clock::time_point next = timer->deadline_ + std::chrono::milliseconds(timer->interval_);
                if (next <= now)
                    next = now + std::chrono::milliseconds(timer->interval_);
                Add(timer, next);
            }
            // Armed before the handler runs, so that a nested event loop serves the rest.
            Arm();
            emit timer->timeout();
        }
        Arm();
    }

    std::map<Key, TLinkTimer *> timers_;
    std::uint64_t nextSeq_ = 0;
    QPointer<QTimer> qt_;
    QPointer<QTimer> owned_;
    Clock::time_point armedFor_{};
};

namespace {
TLinkTimerScheduler &Scheduler() {
    thread_local TLinkTimerScheduler scheduler;
    return scheduler;
}
} // namespace

TLinkTimer::TLinkTimer(QObject *parent) : QObject(parent) {}

TLinkTimer::~TLinkTimer() {
    stop();
}

void TLinkTimer::start() {
    Schedule(Clock::now() + std::chrono::milliseconds(std::max(interval_, 0)));
}

void TLinkTimer::start(int ms) {
    interval_ = ms;
    start();
}

void TLinkTimer::Schedule(Clock::time_point at) {
    TLinkTimerScheduler &scheduler = Scheduler();
    if (active_) {
        scheduler.Move(this, at);
        return;
    }
    active_ = true;
    scheduler.Add(this, at);
}

void TLinkTimer::stop() {
    if (!active_)
        return;
    active_ = false;
    Scheduler().Remove(this);
}

std::size_t TLinkTimer::ActiveCount() {
    return Scheduler().Count();
}

} // namespace ecr
