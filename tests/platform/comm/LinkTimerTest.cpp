/*
 * Runs TLinkTimer and TLinkShots on a live Qt event loop and checks the order, timing and number
 * of their timeouts, also when handlers stop, restart or free timers. The fixture makes timers by
 * name on first use, and each timeout appends that name to one shared list, which most tests
 * compare with an expected order. RunUntil turns the loop until a condition holds; a RunFor after
 * it gives stray timeouts time to show up. TearDown frees the timers and expects the static count
 * of active ones to be back at zero.
 */
#include "platform/comm/LinkTimer.h"
#include "tests/platform/comm/TestPty.h"

#include <gtest/gtest.h>

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QElapsedTimer>

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace ecr {
namespace {

using test::RunFor;
using test::RunUntil;

// Named single-shot line timers; every timeout is recorded by name.
class LinkTimerTest : public ::testing::Test {
protected:
    // The recorder is connected when the timer is made, ahead of any handler a test adds. Qt calls
    // direct connections in the order they were made, so the name is in the list before the test's
    // own handler runs.
    TLinkTimer& T(const std::string& name) {
        auto& slot = timers[name];
        if (!slot) {
            slot = std::make_unique<TLinkTimer>();
            slot->setSingleShot(true);
            QObject::connect(slot.get(), &TLinkTimer::timeout, [this, name] { fired.push_back(name); });
        }
        return *slot;
    }

    // Timers still running are freed here, so the count reaches zero only if freeing a timer also
    // takes it off the active ones.
    void TearDown() override {
        timers.clear();
        EXPECT_EQ(TLinkTimer::ActiveCount(), 0u);
    }

    std::map<std::string, std::unique_ptr<TLinkTimer>> timers;
    std::vector<std::string> fired;
};

// One step of a case: start a timer with an interval, or stop it (ms < 0).
struct TimerStep {
    const char* timer;
    // Zero is a real start that falls due at once, which is why stopping needs a negative value.
    int ms;
};

// The expected list is the complete record of timeouts, so an extra one fails the case just as a
// missing one does.
struct OrderCase {
    const char* name;
    std::vector<TimerStep> steps;
    std::vector<std::string> expected;
};

// Names the case in test listings and failure messages.
void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class LinkTimerOrderTest : public LinkTimerTest, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(LinkTimerOrderTest, TimeoutsComeInDeadlineOrderOnceEach) {
    // The steps run without returning to the event loop, so no timeout comes between them. In
    // restart_moves_the_deadline, "a" is set to 5 and then to 50 before it can fire, leaving b at
    // 20 ahead of a at 50.
    for (const TimerStep& s : GetParam().steps) {
        if (s.ms < 0)
            T(s.timer).stop();
        else
            T(s.timer).start(s.ms);
    }
    const std::vector<std::string>& expected = GetParam().expected;
    // Waiting for at least the expected count lets a surplus timeout through to the comparison
    // below instead of running into the time limit.
    ASSERT_TRUE(RunUntil([&] { return fired.size() >= expected.size(); }));
    // Longer than the largest interval in the table, 60 ms, so a deadline that a restart or stop
    // should have dropped would show up here.
    RunFor(80); // nothing more
    EXPECT_EQ(fired, expected);
    for (const auto& [name, timer] : timers)
        EXPECT_FALSE(timer->isActive()) << name;
}

// Timers with equal intervals come in the order they were started, and a restart counts as a new
// start: with a, b and again a at 0, the result is b, a.
INSTANTIATE_TEST_SUITE_P(
    Schedules, LinkTimerOrderTest,
    ::testing::Values(
        OrderCase{"by_deadline", {{"a", 40}, {"b", 5}, {"c", 20}}, {"b", "c", "a"}},
        OrderCase{"one_deadline_start_order", {{"a", 0}, {"b", 0}, {"c", 0}}, {"a", "b", "c"}},
        OrderCase{"restart_moves_the_deadline", {{"a", 5}, {"b", 20}, {"a", 50}}, {"b", "a"}},
        OrderCase{"restart_to_an_earlier_deadline", {{"a", 60}, {"b", 30}, {"a", 0}}, {"a", "b"}},
        OrderCase{"stopped_never_fires", {{"a", 5}, {"b", 20}, {"a", -1}}, {"b"}},
        OrderCase{
            "stop_of_the_earliest_keeps_the_rest", {{"a", 0}, {"b", 30}, {"a", -1}, {"c", 10}}, {"c", "b"}},
        OrderCase{"stop_of_an_idle_timer", {{"a", -1}, {"b", 0}}, {"b"}},
        OrderCase{"stopped_then_started_for_later", {{"a", 5}, {"a", -1}, {"b", 20}, {"a", 40}}, {"b", "a"}},
        OrderCase{
            "stopped_then_started_for_earlier", {{"a", 40}, {"a", -1}, {"b", 20}, {"a", 0}}, {"a", "b"}},
        OrderCase{"restarted_for_later_twice", {{"a", 5}, {"b", 30}, {"a", 10}, {"a", 60}}, {"b", "a"}},
        OrderCase{"restart_goes_behind_one_started_since", {{"a", 0}, {"b", 0}, {"a", 0}}, {"b", "a"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The clock starts before the timers, so the elapsed time can only be longer than the interval.
// There is no upper bound, since a busy machine may deliver late.
TEST_F(LinkTimerTest, ATimeoutNeverComesEarlyAndNoQtTimerIsItsOwn) {
    QElapsedTimer clock;
    clock.start();
    T("a").start(30);
    T("b").start(60);
    EXPECT_TRUE(T("a").isActive());
    // Every line timer rides on the thread's one shared Qt timer.
    auto* dispatcher = QAbstractEventDispatcher::instance();
    // The dispatcher lists Qt timers by the object they are registered for; an empty list for an
    // active line timer means it has none under its own name.
    EXPECT_TRUE(dispatcher->registeredTimers(&T("a")).isEmpty());
    EXPECT_TRUE(dispatcher->registeredTimers(&T("b")).isEmpty());
    EXPECT_EQ(TLinkTimer::ActiveCount(), 2u);
    ASSERT_TRUE(RunUntil([&] { return fired.size() == 1; }));
    EXPECT_GE(clock.elapsed(), 30);
    ASSERT_TRUE(RunUntil([&] { return fired.size() == 2; }));
    EXPECT_GE(clock.elapsed(), 60);
}

TEST_F(LinkTimerTest, ARepeatingTimerGoesOnUntilStopped) {
    TLinkTimer& r = T("r");
    // T() makes its timers single-shot, so this has to be undone before the start.
    r.setSingleShot(false);
    r.start(5);
    ASSERT_TRUE(RunUntil([&] { return fired.size() >= 3; }));
    EXPECT_TRUE(r.isActive());
    r.stop();
    // Counted after the stop, as more than three timeouts may have come by then. The 40 ms that
    // follow would hold eight more periods of 5 ms.
    const std::size_t count = fired.size();
    RunFor(40);
    EXPECT_EQ(fired.size(), count);
}

TEST_F(LinkTimerTest, AZeroTimeChainLetsPostedEventsRun) {
    // A handler that starts a zero-time timer again and again must not hold the loop.
    int links = 0;
    // Stays at -1 until the posted call runs, which tells "not run" apart from "run before the
    // first link".
    int linksWhenPosted = -1;
    // Each timeout restarts the timer from inside its own handler until link 1000, which leaves it
    // stopped.
    QObject::connect(&T("chain"), &TLinkTimer::timeout, [&] {
        if (++links < 1000)
            T("chain").start(0);
    });
    T("chain").start(0);
    // Posted after the chain was started, so it has to get its turn among the zero-time timeouts.
    // Any value from 0 to 999 proves that it did before the chain ended.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { linksWhenPosted = links; }, Qt::QueuedConnection);
    ASSERT_TRUE(RunUntil([&] { return links >= 1000; }, 20000));
    EXPECT_GE(linksWhenPosted, 0);
    EXPECT_LT(linksWhenPosted, 1000);
}

TEST_F(LinkTimerTest, ANestedLoopInAHandlerServesTheOtherDueTimers) {
    QObject::connect(&T("a"), &TLinkTimer::timeout, [&] {
        fired.push_back("a begin");
        // "a" and "a begin" are already recorded, so reaching four entries needs both b and c to
        // fire inside this nested loop, while a's handler is still on the stack.
        RunUntil([&] { return fired.size() >= 4; });
        fired.push_back("a end");
    });
    T("a").start(0);
    T("b").start(0);
    T("c").start(5);
    ASSERT_TRUE(RunUntil([&] { return fired.size() >= 5; }));
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "a begin", "b", "c", "a end"}));
}

// One timer is freed after a stop, the other while active with its deadline moved from 0 to 30.
// Running on to c at 40 passes all their old deadlines.
TEST_F(LinkTimerTest, ATimerStoppedOrRestartedAndThenFreedIsForgotten) {
    T("stopped").start(0);
    T("stopped").stop();
    T("restarted").start(0);
    T("restarted").start(30);
    timers.erase("stopped");
    timers.erase("restarted");
    EXPECT_EQ(TLinkTimer::ActiveCount(), 0u);
    T("b").start(10);
    T("c").start(40); // after the freed ones' deadlines
    ASSERT_TRUE(RunUntil([&] { return fired.size() >= 2; }));
    EXPECT_EQ(fired, (std::vector<std::string>{"b", "c"}));
}

TEST_F(LinkTimerTest, AHandlerMayStopRestartOrFreeTheOtherTimers) {
    bool again = true;
    QObject::connect(&T("a"), &TLinkTimer::timeout, [&] {
        // The exchange returns true on the first timeout and false afterwards, so a's second
        // timeout changes nothing and the chain ends.
        if (!std::exchange(again, false))
            return;
        timers.erase("b"); // due with a: freed, never fires
        T("c").stop();     // due with a: stopped
        T("d").start(10);  // due with a: pushed on
        T("a").start(20);  // itself again
    });
    // All four are due together and a was started first, so its handler runs while the other three
    // are still waiting.
    for (const char* name : {"a", "b", "c", "d"})
        T(name).start(0);
    ASSERT_TRUE(RunUntil([&] { return fired.size() >= 3; }));
    RunFor(60);
    EXPECT_EQ(fired, (std::vector<std::string>{"a", "d", "a"}));
}

// Continuations of an owner's waits: each once, never early, in deadline order with
// the line timers; none on a Qt timer of its own, and the timers used again.
TEST_F(LinkTimerTest, ShotsRunOnceNeverEarlyInOrderWithTheLineTimers) {
    QObject owner;
    TLinkShots shots(&owner);
    QElapsedTimer clock;
    clock.start();
    std::map<std::string, qint64> at;
    auto shot = [&](const std::string& name) {
        // The name is copied because shot's parameter is gone when the continuation runs; the
        // list, map and clock are used by reference and outlive the waits.
        return [&, name] {
            fired.push_back(name);
            at[name] = clock.elapsed();
        };
    };
    // The calls are made out of deadline order on purpose: 40, 20, 10 and -5 have to come back as
    // now, early, line, late.
    shots.After(40, shot("late"));
    T("line").start(20);
    shots.After(10, shot("early"));
    shots.After(-5, shot("now")); // a time below zero is none
    auto* dispatcher = QAbstractEventDispatcher::instance();
    EXPECT_TRUE(dispatcher->registeredTimers(&owner).isEmpty());
    for (QObject* child : owner.children())
        EXPECT_TRUE(dispatcher->registeredTimers(child).isEmpty());
    ASSERT_TRUE(RunUntil([&] { return fired.size() >= 4; }));
    RunFor(60); // nothing more
    EXPECT_EQ(fired, (std::vector<std::string>{"now", "early", "line", "late"}));
    EXPECT_GE(at["early"], 10);
    EXPECT_GE(at["late"], 40);
    // Three shots were pending at once, so three timers exist; "line" belongs to the fixture and
    // not to the owner. This local hides the fixture's map of the same name for the rest of the
    // test.
    const auto timers = owner.findChildren<TLinkTimer*>().size();
    EXPECT_EQ(timers, 3u);
    // Waits one after the other take the timers that have run.
    for (int i = 0; i < 3; ++i) {
        fired.clear();
        shots.After(0, shot("again"));
        ASSERT_TRUE(RunUntil([&] { return fired.size() == 1; }));
    }
    EXPECT_EQ(owner.findChildren<TLinkTimer*>().size(), timers);
}

TEST_F(LinkTimerTest, AShotWaitingInANestedLoopKeepsItsTimerAndTheOthersRun) {
    QObject owner;
    TLinkShots shots(&owner);
    shots.After(0, [&] {
        fired.push_back("outer begin");
        // The outer shot's timer is still busy with this continuation, so the inner wait needs a
        // second one, hence the two children counted at the end.
        shots.After(5, [&] { fired.push_back("inner"); });
        RunUntil([&] { return fired.size() >= 2; });
        fired.push_back("outer end");
    });
    ASSERT_TRUE(RunUntil([&] { return fired.size() >= 3; }));
    EXPECT_EQ(fired, (std::vector<std::string>{"outer begin", "inner", "outer end"}));
    EXPECT_EQ(owner.findChildren<TLinkTimer*>().size(), 2u);
}

TEST_F(LinkTimerTest, AShotOfAnOwnerFreedNeverRunsAndOneMayFreeItsOwner) {
    auto gone = std::make_unique<QObject>();
    TLinkShots goneShots(gone.get());
    goneShots.After(0, [&] { fired.push_back("gone"); });
    // The owner goes while its shot is due but before the loop has run; goneShots itself lives on.
    gone.reset();
    auto owner = std::make_unique<QObject>();
    auto shots = std::make_unique<TLinkShots>(owner.get());
    shots->After(5, [&] {
        fired.push_back("frees its owner");
        // Frees the object that started this very continuation, then its owner. The "after" timer
        // shows that the loop goes on serving timers.
        shots.reset();
        owner.reset();
    });
    T("after").start(20);
    ASSERT_TRUE(RunUntil([&] { return fired.size() >= 2; }));
    RunFor(40);
    EXPECT_EQ(fired, (std::vector<std::string>{"frees its owner", "after"}));
}

} // namespace
} // namespace ecr
