// Poll sessions and their owner, against a fake "Communicate" window whose line
// and link answer from a script: log-on and transfers to the history, the
// retry rules, cancels, the machine's next event on the open line, slots, the
// one-more-operation offer, a model without a link and unexpected messages.
#include "tests/polling/QueueFixture.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempEnv.h"

#include "core/framework/Globals.h"
#include "core/framework/Machine.h"
#include "core/framework/sharp/EcrSharp.h"
#include "core/objects/ObjectStream.h"
#include "platform/base/Messages.h"
#include "platform/comm/CommErrors.h"
#include "platform/db/TableFile.h"
#include "polling/Actn.h"
#include "polling/ComCtrl.h"
#include "polling/CommLog.h"
#include "polling/History.h"
#include "polling/PollSession.h"
#include "polling/PollingLibrary.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <map>

using namespace ecr;
using namespace ecr::test;

namespace {

// What the fake line does when it is opened.
enum class OpenResult { Answer, AlreadyOpen, NoLink };

// One instance serves all the fake windows of a test, so the queues run on from one session to the
// next: an answer the first machine leaves unused goes to the following one. Tests count the
// answers exactly for this reason.
struct Script {
    std::deque<int> answers;          // posted, one each, on OpenLink and on every DoActn
    std::deque<OpenResult> opens;     // default: Answer
    std::vector<std::string> lines;   // every progress line, in order
    std::vector<std::string> opened;  // machine id per OpenLink
    std::vector<std::string> actions; // machine id per DoActn
    std::vector<int> closed;          // CloseLink messages
    std::vector<std::string> reasons; // CloseLink reasons
    int loggedOn = 0;
    // Must be set before a session arms the busy timer, because SetBusyTimer writes through it
    // without a check. The fixture's SetUp points it at its own clock.
    test::SettableClock* clock = nullptr;
};

// Holds no results of its own: all it sees goes into the shared Script, so a test can still read
// it after the session and its window are gone.
class FakeWindow : public TCommunicateWindow {
public:
    // The script is held by reference and must outlive the window; the machine id is copied, so
    // the machine itself need not.
    FakeWindow(Script& script, const tMachine& machine, int slot, QObject* target)
        : s(script), machineId(machine.MachineId), slot(slot), target(target) {}
    void OpenLink(const std::string&, const std::string&) override {
        // Recorded before the scripted result is looked at, so an open that throws counts as well.
        // A busy port that answers at the second try gives two entries.
        s.opened.push_back(machineId);
        OpenResult r = OpenResult::Answer;
        if (!s.opens.empty()) {
            r = s.opens.front();
            s.opens.pop_front();
        }
        // Both throwing results leave before Answer(), so a refused open uses up no answer. With
        // opens {AlreadyOpen} and answers {S, S}, the second open still finds both.
        if (r == OpenResult::AlreadyOpen)
            throw EAlreadyOpen("in use");
        if (r == OpenResult::NoLink)
            throw ENoCommModule("The register model Test 100 has no link: it cannot be polled.");
        Answer();
    }
    void CloseLink(int message, const std::string& reason) override {
        s.closed.push_back(message);
        s.reasons.push_back(reason);
    }
    void AddStatusLine(const std::string& text) override { s.lines.push_back(text); }
    std::string LastLine() const override { return s.lines.empty() ? std::string() : s.lines.back(); }
    void FocusWindow() override {}
    // The busy timer fires at once, the clock moved on by its interval.
    void SetBusyTimer(bool enabled, int intervalMs) override {
        // Switching the timer off must post nothing, or a session that stops its timer would get a
        // timeout it no longer waits for.
        if (!enabled)
            return;
        // The clock counts in days, so milliseconds are divided by 86,400,000: 30,000 ms move it
        // on by about 0.000347. It moves before the message is posted, so whoever handles the
        // timeout already sees the interval as elapsed.
        s.clock->now += intervalMs / 86400000.0;
        PostPollSession(target, slot, MpmBusyTimeOut);
    }
    // Does nothing, so a session that gets no answer stays where it is for as long as the test
    // likes. The cancel tests depend on that.
    void SetNoActivityTimer(bool) override {}
    void SetCancelButtonsEnabled(bool) override {}
    TdmCommBase* Link() override { return nullptr; }
    void LinkDoActn(tActn&) override {
        s.actions.push_back(machineId);
        Answer();
    }
    void LinkLoggedOn() override { ++s.loggedOn; }

private:
    // Gives out one answer per call. With none left it posts nothing and the session keeps waiting
    // in its state, which is how a test stops a poll halfway and then posts a message of its own.
    void Answer() {
        if (s.answers.empty())
            return;
        // Goes through the event loop instead of calling the session, so OpenLink or LinkDoActn
        // has returned before the result is handled, as with a real line.
        PostPollSession(target, slot, s.answers.front());
        s.answers.pop_front();
    }
    Script& s;
    std::string machineId;
    int slot;
    QObject* target;
};

constexpr int S = MpmSuccessfull;
constexpr int F = MpmFailed;

// Joins the stored machines, a session owner and the fake window, and collects callbacks in
// `reports` and waits in `waits`. The usual order in a test is Queue, script the answers,
// StartNextEvent, Drain, then compare.
class PollSessionTest : public QueueTest {
protected:
    void SetUp() override {
        QueueTest::SetUp();
        script.clock = &clock;
        // REG1 and REG2 share a port so that tests can see one machine follow another on it; REG3
        // has its own port for sessions that are open side by side.
        for (const char* id : {"REG1", "REG2"})
            Store(id, "PORT1");
        Store("REG3", "PORT2");
        ctrl = std::make_unique<TfmComCtrl>();
        ctrl->InstallStartSessionHook();
        // The factory and the wait function are process-wide settings that capture this fixture,
        // so the previous ones are kept and put back in TearDown.
        previousFactory = SetCommunicateFactory(
            [this](TPollSession&, uint8_t commType, const tMachine& m, int slot, QObject* target) {
                EXPECT_EQ(commType, 9);
                return std::make_unique<FakeWindow>(script, m, slot, target);
            });
        // Waits are written down and not slept through, which keeps the tests quick. The "m" marks
        // a wait that lets messages run: 18 ticks with messages is "18m".
        previousWait = SetSessionWait([this](int ticks, bool withMessages) {
            waits.push_back(std::to_string(ticks) + (withMessages ? "m" : ""));
        });
    }
    void TearDown() override {
        // Goes first, so sessions a test left open end while the fake factory, the history and the
        // settable clock are still in place.
        ctrl.reset();
        SetCommunicateFactory(previousFactory);
        SetSessionWait(previousWait);
        QueueTest::TearDown();
    }

    // Queues a report poll; its callback records "<machine>:<code>".
    std::string Queue(const std::string& machine, const std::string& port,
                      const std::string& eventName = "Calendar") {
        tActnRpt action(nullptr, *model);
        action.SetActnObj(*model->FindRptByClass("tEcrRptTestDaily"));
        // The sender of an event's callback is the event itself, which the unchecked cast relies
        // on. A successful poll of REG1 is recorded as "REG1:2", a failed or cancelled one as
        // "REG1:4".
        auto cb = [this](TObject* sender, int code) {
            reports.push_back(static_cast<tHistoryEvent*>(sender)->MachId + ":" + std::to_string(code));
        };
        tHistoryEvent e(cb, &action, port, machine, eventName, "User", false);
        History().AddPending(e);
        return e.HisEvId;
    }

    // Lets posted messages run until every session is closed.
    void Drain() {
        // A fixed number of passes, with no look at the sessions: one that waits for an answer
        // stays open and the loop still ends. Several tests drain on purpose into such a halt and
        // go on from there.
        for (int i = 0; i < 200; ++i)
            QCoreApplication::processEvents();
    }

    // Status of each finished event, in history order: "<machine>/<status>/<state>".
    std::vector<std::string> Finished() {
        std::vector<std::string> rows;
        tHistoryFile& file = History().HistoryFile();
        // An empty history gives an empty list. The loop tests at its end because First() already
        // stands on a record, and each row is built before Next() moves away from it.
        if (!file.IsEmpty() && file.First())
            do {
                const auto& e = file.CurObject<tHistoryEvent>();
                rows.push_back(e.MachId + "/" + std::to_string(e.Status) + "/" + std::to_string(e.State));
            } while (file.Next());
        return rows;
    }

    // Compares whole lines, leading blanks included, so "    REG1" is found only with its four
    // spaces.
    bool Contains(const std::string& line) const {
        return std::find(script.lines.begin(), script.lines.end(), line) != script.lines.end();
    }

    Script script;
    std::unique_ptr<TfmComCtrl> ctrl;
    TCommunicateFactory previousFactory;
    TSessionWait previousWait;
    std::vector<std::string> reports;
    std::vector<std::string> waits;
};

TEST_F(PollSessionTest, EventRunsThroughLogonAndPollToTheHistory) {
    Queue("REG1", "PORT1");
    // The first answer goes to the log-on made by OpenLink, the second to the transfer started by
    // LinkDoActn.
    script.answers = {S, S};
    int updates = 0;
    // Hooked up after Queue, so that what queuing does to the file is not counted and the number
    // below belongs to the session alone.
    History().PendingFile().OnAfterUpdate = [&](TObjectFile&) { ++updates; };
    History().StartNextEvent("PORT1");
    EXPECT_EQ(ctrl->Count(), 1);
    ASSERT_TRUE(ctrl->Session(1));
    // Still logging on although the answer is scripted: it has only been posted and no message has
    // run yet.
    EXPECT_EQ(ctrl->Session(1)->State(), MpsLoggingOn);
    Drain();
    // The handler refers to the local `updates`, while the file lives on until TearDown, so it has
    // to go before the test returns.
    History().PendingFile().OnAfterUpdate = nullptr;
    // Logging on; polling, the log-on's success written with it; the final status before the move.
    EXPECT_EQ(updates, 3);
    EXPECT_EQ(Finished(), std::vector<std::string>{"REG1/8/2"});
    EXPECT_EQ(reports, std::vector<std::string>{"REG1:2"});
    EXPECT_EQ(script.loggedOn, 1);
    EXPECT_EQ(script.closed, std::vector<int>{MpmSuccessfull});
    EXPECT_EQ(MpMessageResultText(script.closed[0]), "Successful");
    EXPECT_EQ(waits, std::vector<std::string>{"18m"});
    EXPECT_EQ(ctrl->Count(), 0);
    EXPECT_FALSE(History().IsPortActive("PORT1"));
    EXPECT_TRUE(History().GetPendingList().empty());
}

struct RetryCase {
    const char* name;
    // Both count what comes after the first attempt: initRetry 1 means two tries in a round,
    // defRetry 1 means two rounds.
    int initRetry, defRetry;
    std::vector<int> answers;
    const char* finished; // "<status>/<state>"
    int code;
    // Counts log-on tries, failed ones included, while `actions` counts transfers. Together they
    // tell a repeat on the open line from a new log-on.
    size_t opens;
    size_t actions;
};

class PollSessionRetryTest : public PollSessionTest, public ::testing::WithParamInterface<RetryCase> {};

// Runs one event through the scripted answers. Too many tries would find no answer and leave the
// session open, too few would leave a different outcome, so the counts and the empty pending list
// pin the number of tries from both sides.
TEST_P(PollSessionRetryTest, RetryRulesDecideTheOutcome) {
    const RetryCase& c = GetParam();
    History().SetInitRetry(c.initRetry);
    History().SetDefRetry(c.defRetry);
    Queue("REG1", "PORT1");
    script.answers.assign(c.answers.begin(), c.answers.end());
    History().StartNextEvent("PORT1");
    Drain();
    EXPECT_EQ(Finished(), std::vector<std::string>{std::string("REG1/") + c.finished});
    EXPECT_EQ(reports, std::vector<std::string>{"REG1:" + std::to_string(c.code)});
    EXPECT_EQ(script.opened.size(), c.opens);
    EXPECT_EQ(script.actions.size(), c.actions);
    EXPECT_TRUE(History().GetPendingList().empty());
    EXPECT_EQ(ctrl->Count(), 0);
}

// A success that needed a retry ends with status 14, where an undisturbed poll has 8.
// TransferFailsEveryTry reads: S logs on, F and F are two failed transfers, then the deferred
// round logs on again with S and fails twice more, giving 2 opens and 4 actions.
INSTANTIATE_TEST_SUITE_P(
    Cases, PollSessionRetryTest,
    ::testing::Values(RetryCase{"LogonRetriedThenSuccess", 2, 1, {F, S, S}, "14/2", 2, 2, 1},
                      RetryCase{"TransferRetriedOnTheOpenLine", 2, 1, {S, F, S}, "14/2", 2, 1, 2},
                      // Two tries a round, two rounds: four tries, then the event fails.
                      RetryCase{"NeverAnswersTriedFourTimes", 1, 1, {F, F, F, F}, "4/1", 4, 4, 0},
                      RetryCase{"DeferredRoundSucceeds", 1, 1, {F, F, S, S}, "14/2", 2, 3, 1},
                      RetryCase{"TransferFailsEveryTry", 1, 1, {S, F, F, S, F, F}, "4/2", 4, 2, 4}),
    [](const auto& info) { return std::string(info.param.name); });

// With one retry, the two F answers use up the first round and the deferred wait begins. The
// settable clock has not moved by then, so the full 30 seconds remain and the line names 30. The
// second round then logs on and polls.
TEST_F(PollSessionTest, DeferredRetryWaitsTheRestOfWaitTime) {
    History().SetInitRetry(1);
    History().SetDefRetry(2);
    History().SetWaitTime(30);
    Queue("REG1", "PORT1");
    script.answers = {F, F, S, S};
    History().StartNextEvent("PORT1");
    Drain();
    EXPECT_TRUE(Contains("Waiting for Deferred Retry in 30 seconds"));
    EXPECT_EQ(Finished(), std::vector<std::string>{"REG1/14/2"});
}

TEST_F(PollSessionTest, CancelDuringLogonCancelsEveryEventOfTheMachine) {
    Queue("REG1", "PORT1");
    Queue("REG1", "PORT1");
    Queue("REG2", "PORT1");
    History().StartNextEvent("PORT1"); // REG1 logs on and gets no answer
    // Set only after the start: had they been there before, REG1's log-on would have taken the
    // first one and there would be no log-on left to cancel.
    script.answers = {S, S};           // for REG2's session
    PostPollSession(ctrl.get(), 1, MpmUserCancel);
    Drain();
    EXPECT_TRUE(Contains("Cancelling Initializing Communications"));
    EXPECT_TRUE(Contains("    REG1"));
    // The message posted was MpmUserCancel, yet the line is closed with MpmUserCancelAll, because
    // a cancel before the log-on succeeds gives up the whole machine. REG2 then gets a session of
    // its own.
    EXPECT_EQ(script.closed, (std::vector<int>{MpmUserCancelAll, MpmSuccessfull}));
    EXPECT_EQ(MpMessageResultText(script.closed[0]), "User Cancel");
    EXPECT_EQ(script.opened, (std::vector<std::string>{"REG1", "REG2"}));
    EXPECT_EQ(std::count(reports.begin(), reports.end(), "REG1:4"), 2);
    EXPECT_EQ(reports.back(), "REG2:2");
    EXPECT_TRUE(History().GetPendingList().empty());
}

TEST_F(PollSessionTest, CancelDuringTransferCancelsOnlyTheRunningEvent) {
    Queue("REG1", "PORT1");
    Queue("REG1", "PORT1");
    script.answers = {S}; // log-on; the first transfer never answers
    History().StartNextEvent("PORT1");
    Drain();
    ASSERT_EQ(ctrl->Session(1)->State(), MpsPolling);
    // One answer is enough, since the second event needs no log-on: it runs on the line that is
    // already open, as the single open below confirms.
    script.answers = {S};
    PostPollSession(ctrl.get(), 1, MpmUserCancel);
    Drain();
    EXPECT_EQ(Finished(), (std::vector<std::string>{"REG1/3/2", "REG1/8/2"}));
    EXPECT_EQ(reports, (std::vector<std::string>{"REG1:4", "REG1:2"}));
    EXPECT_EQ(script.opened.size(), 1u);
    // At 18 ticks a second, the cancel brings a wait of two seconds and the end of the session the
    // usual one second.
    EXPECT_EQ(waits, (std::vector<std::string>{"36m", "18m"}));
}

TEST_F(PollSessionTest, NextEventsOfTheMachineRunOnTheOpenLineThenThePortGoesOn) {
    Queue("REG1", "PORT1");
    Queue("REG2", "PORT1");
    Queue("REG1", "PORT1");
    // Five answers: log-on and two transfers for REG1, then log-on and transfer for REG2. REG1's
    // second event was queued last and still runs before REG2's, as it can use the open line.
    script.answers = {S, S, S, S, S};
    History().StartNextEvent("PORT1");
    Drain();
    EXPECT_EQ(script.opened, (std::vector<std::string>{"REG1", "REG2"}));
    EXPECT_EQ(script.actions, (std::vector<std::string>{"REG1", "REG1", "REG2"}));
    EXPECT_EQ(reports, (std::vector<std::string>{"REG1:2", "REG1:2", "REG2:2"}));
    EXPECT_EQ(script.closed.size(), 2u);
}

TEST_F(PollSessionTest, TapiClosedFailsTheEventAndTheMachineGoesOn) {
    Queue("REG1", "PORT1");
    Queue("REG1", "PORT1");
    script.answers = {S};
    History().StartNextEvent("PORT1");
    Drain();
    // A single answer also shows that the line is kept: a new log-on would use it up, and the
    // second transfer would never finish.
    script.answers = {S};
    PostPollSession(ctrl.get(), 1, MpmTapiClosed);
    Drain();
    EXPECT_EQ(Finished(), (std::vector<std::string>{"REG1/4/2", "REG1/8/2"}));
}

// No answers are scripted, so the sessions stay at their log-on and hold their slots. The count is
// the highest slot in use, not the number of sessions: freeing slot 2 while slot 1 is already
// empty brings it from 2 straight to 0.
TEST_F(PollSessionTest, SlotsCountFromTheTopAndAreReusedWhenAllAreTaken) {
    Queue("REG1", "PORT1");
    Queue("REG3", "PORT2");
    History().StartNextEvent("PORT1");
    History().StartNextEvent("PORT2");
    EXPECT_EQ(ctrl->Count(), 2);
    ctrl->ReleaseSession(1);
    EXPECT_EQ(ctrl->Count(), 2); // a lower slot does not lower the count
    ctrl->ReleaseSession(2);
    EXPECT_EQ(ctrl->Count(), 0);
    EXPECT_EQ(ctrl->Session(2), nullptr);

    // All 128 slots busy: the next port's event waits until one is freed.
    std::unique_ptr<tMachine> m = GetMachine("REG1");
    tActnRpt action(nullptr, *model);
    action.SetActnObj(*model->FindRptByClass("tEcrRptTestDaily"));
    // These sessions are handed to the owner directly, past the queue, each with a port name of
    // its own, "P0" to "P127", until the table is full.
    for (int i = 0; i < TfmComCtrl::kMaxSessions; ++i) {
        tHistoryEvent e(nullptr, &action, "P" + std::to_string(i), "REG1", "Calendar", "User", false);
        ctrl->StartNewSessionHistory(*m, e);
    }
    EXPECT_EQ(ctrl->Count(), 128);
    const std::string waiting = Queue("REG3", "PORT9");
    History().StartNextEvent("PORT9");
    // A start that finds no slot must not leave the port marked active, or the waiting event could
    // be held back for good.
    EXPECT_FALSE(History().IsPortActive("PORT9"));
    EXPECT_EQ(History().GetPendingEvent(waiting)->Status, HisPending);
    // Freeing the slot is all it takes: the waiting event gets slot 5 without another call of
    // StartNextEvent.
    ctrl->ReleaseSession(5);
    ASSERT_TRUE(ctrl->Session(5));
    EXPECT_EQ(ctrl->Session(5)->Event().HisEvId, waiting);
    EXPECT_TRUE(History().IsPortActive("PORT9"));
}

struct OfferCase {
    const char* name;
    const char* eventName;
    bool accept;
    const char* reports;
};

class PollSessionOfferTest : public PollSessionTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(PollSessionOfferTest, PromptedPollOffersOneMoreOperationOnTheOpenLine) {
    const OfferCase& c = GetParam();
    int asked = 0;
    RegisterFakeForm("TfmEcrRptSlct", [&](ui::FormContext* ctx, const std::string&) {
        ++asked;
        auto& sel = ui::ContextAs<TEcrSelectContext>(ctx);
        // Accepts at most once. The offer comes again after each extra operation, so a form that
        // always accepted would keep the session going until the answers ran out.
        if (!c.accept || asked > 1)
            return int(mrCancel);
        sel.ChosenRpt = sel.Ecr->CloneRptByName("Daily");
        return int(mrOk);
    });
    Queue("REG1", "PORT1", c.eventName);
    // Log-on, the queued poll and the extra operation. When the offer is declined or not made, the
    // third answer is simply left over.
    script.answers = {S, S, S};
    History().StartNextEvent("PORT1");
    Drain();
    EXPECT_EQ(asked, std::string(c.eventName) == "Prompted" ? (c.accept ? 2 : 1) : 0);
    std::string got;
    for (const std::string& r : reports)
        got += r + " ";
    // The event's callback is called once even when an extra operation ran, so an accepted offer
    // gives the same text as a declined one.
    EXPECT_EQ(got, c.reports);
    EXPECT_EQ(script.opened.size(), 1u);
    EXPECT_EQ(ctrl->Count(), 0);
}

// NotOffered has a form that would accept, which shows that the event name decides whether the
// question is asked at all.
INSTANTIATE_TEST_SUITE_P(Cases, PollSessionOfferTest,
                         ::testing::Values(OfferCase{"Accepted", "Prompted", true, "REG1:2 "},
                                           OfferCase{"Declined", "Prompted", false, "REG1:2 "},
                                           OfferCase{"NotOffered", "Calendar", true, "REG1:2 "}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PollSessionTest, ModelWithoutLinkFailsTheSessionAtOnce) {
    Queue("REG1", "PORT1");
    Queue("REG2", "PORT1");
    // Only the first open fails; later ones would answer. A retry would therefore turn REG1's
    // event into a success, so its status 4 shows that none was made.
    script.opens = {OpenResult::NoLink};
    script.answers = {S, S};
    ScriptedMessages boxes; // nobody need be there: the reason is a progress line
    History().StartNextEvent("PORT1");
    Drain();
    EXPECT_EQ(Finished(), (std::vector<std::string>{"REG1/4/1", "REG2/8/2"}));
    EXPECT_EQ(script.closed, (std::vector<int>{MpmFailed, MpmSuccessfull}));
    EXPECT_TRUE(Contains("The register model Test 100 has no link: it cannot be polled."));
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(PollSessionTest, BusyPortIsTriedAgainAfterTheBusyTimer) {
    Queue("REG1", "PORT1");
    script.opens = {OpenResult::AlreadyOpen};
    script.answers = {S, S};
    History().StartNextEvent("PORT1");
    Drain();
    EXPECT_TRUE(Contains("Device Busy"));
    EXPECT_EQ(script.opened.size(), 2u);
    // Status 8 and not 14: an open refused because the port is in use does not count as a retry.
    EXPECT_EQ(Finished(), std::vector<std::string>{"REG1/8/2"});
}

TEST_F(PollSessionTest, UnexpectedMessagesBecomeProgressLinesAndChangeNothing) {
    Queue("REG1", "PORT1");
    // Enough for the log-on alone, so the session stands in MpsPolling when the stray messages
    // arrive.
    script.answers = {S};
    History().StartNextEvent("PORT1");
    Drain();
    ScriptedMessages boxes; // a session never waits for a person
    PostPollSession(ctrl.get(), 1, MpmDone);
    PostPollSession(ctrl.get(), 77, MpmFailed); // empty slot: ignored
    Drain();
    EXPECT_EQ(ctrl->Session(1)->State(), MpsPolling);
    EXPECT_TRUE(Contains("Unexpected Message: MpmDone State: MpsPolling"));
    EXPECT_TRUE(boxes.Seen().empty());
}

// The machine is deleted (or renamed: its id no longer stored) while its poll
// runs: storing it after the transfer fails the event with a line naming the
// machine, its other pending events fail with it, the port is freed and the
// next machine's event on the port runs.
TEST_F(PollSessionTest, UnattendedMachineGoneWhileItPollsFailsItsEventsAndThePortGoesOn) {
    Queue("REG1", "PORT1");
    Queue("REG1", "PORT1");
    Queue("REG2", "PORT1");
    script.answers = {S}; // log-on; the transfer answers below
    History().StartNextEvent("PORT1");
    Drain();
    ASSERT_EQ(ctrl->Session(1)->State(), MpsPolling);
    {
        tMachineFile& file = OpenMachineFile();
        file.SetIndexName("MachineId");
        tMachine probe;
        probe.MachineId = "REG1";
        file.SetCurObject(&probe);
        ASSERT_TRUE(file.Find());
        file.Delete();
        // Without this a cached copy of REG1 could still be found and the deletion would go
        // unnoticed.
        ClearMachineCache();
    }
    ScriptedMessages boxes;
    // Both are for REG2. REG1's transfer is answered by the message posted next, and its second
    // event must not reach the line.
    script.answers = {S, S};
    PostPollSession(ctrl.get(), 1, MpmSuccessfull);
    Drain();
    EXPECT_TRUE(Contains("Machine REG1 does not exist"));
    // The last number tells the two failures apart: 2 for the event that was being polled, 5 for
    // the one that failed without being started.
    EXPECT_EQ(Finished(), (std::vector<std::string>{"REG1/4/2", "REG1/4/5", "REG2/8/2"}));
    EXPECT_EQ(reports, (std::vector<std::string>{"REG1:4", "REG1:4", "REG2:2"}));
    EXPECT_EQ(script.closed, (std::vector<int>{MpmFailed, MpmSuccessfull}));
    EXPECT_EQ(ctrl->Count(), 0);
    EXPECT_FALSE(History().IsPortActive("PORT1"));
    EXPECT_TRUE(History().GetPendingList().empty());
    EXPECT_TRUE(boxes.Seen().empty());
}

// A read-only data folder (a full disk alike): the session's first write of
// "Pending" fails. Each event ends Failed with the reason as a progress line and
// its caller hears of it; nothing is run twice, the port is freed, and the
// files stay as they were (the next start fails what is left in "Pending").
TEST_F(PollSessionTest, UnattendedWriteFailureEndsEachEventFailedAndFreesThePort) {
    Queue("REG1", "PORT1");
    Queue("REG2", "PORT1");
    script.answers = {S, S, S, S};
    History().HistoryFile(); // both files exist before the folder turns read-only
    std::vector<std::shared_ptr<db::TableFile>> readOnly;
    std::map<std::filesystem::path, std::string> before;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir)) {
        std::string name = entry.path().filename().string();
        // The file names are compared in lower case because the prefixes below are, whatever
        // spelling the files have on disk.
        std::transform(name.begin(), name.end(), name.begin(), ::tolower);
        if (name.rfind("pending", 0) != 0 && name.rfind("history", 0) != 0)
            continue;
        // SQLite's side files share the prefix but are not databases to open; left in, they would
        // also upset the count of two.
        if (name.find("-journal") != std::string::npos || name.find("-wal") != std::string::npos ||
            name.find("-shm") != std::string::npos)
            continue;
        readOnly.push_back(db::TableFile::Open(entry.path()));
        readOnly.back()->Exec("PRAGMA query_only=1");
        before[entry.path()] = ReadFileBytes(entry.path());
    }
    ASSERT_EQ(readOnly.size(), 2u);
    ScriptedMessages boxes;
    EXPECT_NO_THROW(History().StartNextEvent("PORT1"));
    Drain();
    EXPECT_EQ(reports, (std::vector<std::string>{"REG1:4", "REG2:4"}));
    // Neither got as far as its line; each session's reason is a row of the communication log.
    EXPECT_TRUE(script.opened.empty());
    std::vector<std::string> logged;
    {
        TTable log;
        OpenCommLogTable(log, GetDataAlias());
        for (log.First(); !log.Eof(); log.Next()) {
            const std::string entry = log.FieldByName("LogEntry").AsString();
            logged.push_back(log.FieldByName("MachineID").AsString() + "/" +
                             log.FieldByName("Result").AsString() +
                             (entry.find("readonly") != std::string::npos ? "/reason" : "/" + entry));
        }
        log.Close();
    }
    EXPECT_EQ(logged, (std::vector<std::string>{"REG1/Message/reason", "REG2/Message/reason"}));
    EXPECT_EQ(ctrl->Count(), 0);
    EXPECT_FALSE(History().IsPortActive("PORT1"));
    EXPECT_TRUE(History().GetPendingList().empty());
    EXPECT_TRUE(boxes.Seen().empty());
    for (const auto& [path, bytes] : before)
        EXPECT_EQ(ReadFileBytes(path), bytes) << path;
    for (auto& file : readOnly)
        file->Exec("PRAGMA query_only=0");
    // The next start finds both events still pending and fails them.
    readOnly.clear();
    DoneHistory();
    EXPECT_EQ(History().GetPendingList().size(), 2u);
}

TEST(PollSessionTexts, ResultAndTypeTexts) {
    EXPECT_EQ(MpMessageResultText(MpmBusyTimeOut), "Timeout");
    // The 0x80 bit is ignored when the text is looked up, so a message with it set reads the same
    // as without.
    EXPECT_EQ(MpMessageResultText(MpmTapiClosed | 0x80), "TAPI CLOSED");
    EXPECT_EQ(MpMessageResultText(MpmPollStart), "");
    EXPECT_EQ(CommTypeText(8), "Script");
    EXPECT_EQ(CommTypeText(9), "");
    // Eighteen ticks to the second, which is how "18m" and "36m" in the tests above come to mean
    // one and two seconds.
    EXPECT_EQ((std::vector<int>{SecondsToTicks(1), SecondsToTicks(2), SecondsToTicks(3)}),
              (std::vector<int>{18, 36, 54}));
}

} // namespace
