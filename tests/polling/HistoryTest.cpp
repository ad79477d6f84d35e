// The event queue: ids of both files, the choice of a port's next event across
// deferral rounds, the retry rules and their bound, moving to the history,
// callbacks reported once, a vanished machine, start-up clean-up, and queue
// operations entered from inside the session hook.
#include "tests/polling/QueueFixture.h"
#include "tests/support/ScriptedMessages.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrRpt.h"
#include "core/framework/Machine.h"
#include "core/objects/Array.h"
#include "core/objects/ObjectStream.h"
#include "platform/base/Messages.h"
#include "platform/db/DbError.h"
#include "platform/db/Table.h"
#include "polling/Actn.h"
#include "polling/History.h"
#include "polling/PollingLibrary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <map>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace ecr;
using namespace ecr::test;

namespace {

class HistoryTest : public QueueTest {
protected:
    void SetUp() override {
        QueueTest::SetUp();
        Store("REG1", "PORT1");
        Store("REG2", "PORT1");
        Store("REG3", "PORT2");
        previousHook =
            SetStartSessionHook([this](std::unique_ptr<tMachine> m, std::unique_ptr<tHistoryEvent> e) {
                started.push_back(e->HisEvId + "/" + m->MachineId);
                if (onStart)
                    onStart(*e);
            });
    }
    void TearDown() override {
        SetStartSessionHook(previousHook);
        QueueTest::TearDown();
    }

    // Queues a report poll of `machine` on `port`; its callback records every code.
    std::string Queue(const std::string& machine, const std::string& port, int defRetryCount = -1) {
        tActnRpt action(nullptr, *model);
        action.SetActnObj(*model->FindRptByClass("tEcrRptTestDaily"));
        action.AutoExport = 1;
        action.FileName = "out.txt";
        auto cb = [this](TObject* sender, int code) {
            reports[static_cast<tHistoryEvent*>(sender)->MachId + "#" + std::to_string(++reportSeq)] = code;
            codes.push_back(code);
        };
        tHistoryEvent e(cb, &action, port, machine, "Prompted", "User", false);
        e.DefRetryCount = defRetryCount;
        History().AddPending(e);
        return e.HisEvId;
    }
    std::vector<std::string> PendingIds() {
        std::vector<std::string> ids;
        for (const TPendingEntry& p : History().GetPendingList())
            ids.push_back(p.HisEvId);
        return ids;
    }
    // A move to "History" cut short: the final status written into the event's
    // "Pending" record and, with `inHistory`, the event inserted into "History".
    void CutMove(tHistoryEvent& e, int status, bool inHistory) {
        e.Status = status;
        e.Mode = "History";
        tPendingFile& pending = History().PendingFile();
        pending.SetCurObject(&e);
        ASSERT_TRUE(pending.Find());
        pending.SetCurObject(&e);
        pending.Update();
        if (inHistory) {
            e.HisEvId = History().NextHistoryId();
            History().HistoryFile().SetCurObject(&e);
            History().HistoryFile().Insert();
        }
    }
    std::vector<std::string> HistoryIds() {
        std::vector<std::string> ids;
        tHistoryFile& file = History().HistoryFile();
        if (!file.IsEmpty() && file.First())
            do
                ids.push_back(file.CurObject<tHistoryEvent>().HisEvId);
            while (file.Next());
        return ids;
    }

    TStartSessionHook previousHook;
    std::vector<std::string> started; // "<event id>/<machine id>" per session started
    std::function<void(const tHistoryEvent&)> onStart;
    std::map<std::string, int> reports;
    std::vector<int> codes;
    int reportSeq = 0;
};

TEST_F(HistoryTest, PendingIdsRestartWhenTheQueueEmptiesAndHistoryIdsCountFromZero) {
    EXPECT_EQ(Queue("REG1", "PORT1"), "000001");
    EXPECT_EQ(Queue("REG1", "PORT1"), "000002");
    EXPECT_EQ(Queue("REG1", "PORT1"), "000003");
    // The port's events come with their callbacks; each reports once.
    std::vector<std::unique_ptr<tHistoryEvent>> events = History().PortPendingEvents("PORT1");
    ASSERT_EQ(events.size(), 3u);
    for (const std::unique_ptr<tHistoryEvent>& e : events)
        History().Finish(*e, HisSuccessful, HisCallbackSuccess);
    events.front()->Report(HisCallbackFailure);
    EXPECT_TRUE(PendingIds().empty());
    EXPECT_EQ(HistoryIds(), (std::vector<std::string>{"000000", "000001", "000002"}));
    EXPECT_EQ(Queue("REG1", "PORT1"), "000001");
    EXPECT_EQ(codes, (std::vector<int>{2, 2, 2}));
    // The highest history id deleted is given again: the next id follows the file's highest.
    History().DeleteHistoryEvent("000002");
    std::unique_ptr<tHistoryEvent> next = History().GetPendingEvent("000001");
    ASSERT_TRUE(next);
    History().Finish(*next, HisSuccessful, HisCallbackSuccess);
    EXPECT_EQ(HistoryIds(), (std::vector<std::string>{"000000", "000001", "000002"}));
    EXPECT_EQ(FormatEventId(1234567), "1234567");
    EXPECT_EQ(FormatEventId(-42), "000042");
}

TEST_F(HistoryTest, StoredEventKeepsItsFieldsAndTheActionJoinsItsMachine) {
    const std::string id = Queue("REG1", "PORT1", 0);
    std::unique_ptr<tHistoryEvent> e = History().GetPendingEvent(id);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->MachId, "REG1");
    EXPECT_EQ(e->Mode, "PORT1");
    EXPECT_EQ(e->ComPort, "PORT1");
    EXPECT_EQ(e->ScriptId, "Prompted");
    EXPECT_EQ(e->SchedId, "User");
    EXPECT_EQ(e->Status, HisPending);
    EXPECT_EQ(e->State, HisPending);
    EXPECT_EQ(e->DefRetryCount, 0);
    EXPECT_EQ(e->InitRetryCount, -1);
    EXPECT_DOUBLE_EQ(e->Created, clock.now);
    EXPECT_EQ(e->LastTry, 0);
    EXPECT_FALSE(e->Callback); // not stored
    ASSERT_TRUE(e->GetActn());
    EXPECT_EQ(e->GetActn()->DispTitle(), "REPORT POLL - Daily");
    EXPECT_EQ(e->GetActn()->AutoExport, 0); // run options live beside the pending id
    ASSERT_TRUE(e->GetActn()->Machine());
    EXPECT_EQ(e->GetActn()->Machine()->MachineId, "REG1");
    EXPECT_EQ(History().GetPendingEvent("999999"), nullptr);
    EXPECT_EQ(tHistory::StatusText(14), "Success With Retry");
    EXPECT_EQ(tHistory::StatusText(9), "Undefined");
}

// An update writes the event itself over its "Pending" record, once a change: the
// same status and state again are no write. The files keep no copy of the event.
// Its move writes the final status into "Pending", inserts it into "History" and
// deletes the "Pending" record.
TEST_F(HistoryTest, AnEventsUpdatesWriteEachChangeOnceAndItsMoveThreeTimes) {
    const std::string id = Queue("REG1", "PORT1");
    std::unique_ptr<tHistoryEvent> e = History().GetPendingEvent(id);
    ASSERT_TRUE(e);
    tPendingFile& pending = History().PendingFile();
    tHistoryFile& history = History().HistoryFile();
    EXPECT_FALSE(pending.HasCurObject()) << "the event read is handed on";
    int updates = 0, inserts = 0, deletes = 0;
    pending.OnAfterUpdate = [&](TObjectFile&) { ++updates; };
    pending.OnAfterDelete = [&](TObjectFile&) { ++deletes; };
    history.OnAfterInsert = [&](TObjectFile&) { ++inserts; };
    struct Step {
        int state;
        int updates; // so far
    };
    for (const Step& step :
         {Step{HisLogon, 1}, {HisLogon, 1}, {HisLogonSuccessful, 2}, {HisPolling, 3}, {HisPolling, 3}}) {
        e->Status = HisActive;
        e->State = step.state;
        History().UpdateEvent(*e);
        EXPECT_EQ(updates, step.updates) << "state " << step.state;
        EXPECT_FALSE(pending.HasCurObject());
        std::unique_ptr<tHistoryEvent> back = History().GetPendingEvent(id);
        ASSERT_TRUE(back);
        EXPECT_EQ(back->Status, HisActive);
        EXPECT_EQ(back->State, step.state);
    }
    History().Finish(*e, HisSuccessful, HisCallbackSuccess);
    EXPECT_EQ(updates, 4) << "the final status is written into \"Pending\" first";
    EXPECT_EQ(inserts, 1);
    EXPECT_EQ(deletes, 1);
    EXPECT_FALSE(history.HasCurObject());
    pending.OnAfterUpdate = nullptr;
    pending.OnAfterDelete = nullptr;
    history.OnAfterInsert = nullptr;
    EXPECT_EQ(History().GetPendingEvent(id), nullptr);
    std::unique_ptr<tHistoryEvent> moved = History().GetHistoryEvent("000000");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->Status, HisSuccessful);
    EXPECT_EQ(moved->State, HisPolling);
    EXPECT_EQ(moved->Mode, "History");
    ASSERT_TRUE(moved->GetActn());
    EXPECT_EQ(moved->GetActn()->DispTitle(), "REPORT POLL - Daily");
}

// The reason of a failure is stored with the event; a record written before
// events carried one (version 1) reads with none.
TEST_F(HistoryTest, ReasonIsStoredAndARecordWithoutOneReadsEmpty) {
    const std::string id = Queue("REG1", "PORT1");
    std::unique_ptr<tHistoryEvent> e = History().GetPendingEvent(id);
    e->Reason = "6:42:47 PM Line Lost: /dev/ttyUSB0 was unplugged or closed at its far end";
    e->Status = HisRetry;
    History().UpdateEvent(*e);
    EXPECT_EQ(History().GetPendingEvent(id)->Reason, e->Reason);

    History().PendingFile().OnBeforeWrite = [](TObjectFile&, TMemoryStream& stream) {
        // Version 2 ends with the empty reason ("\x06\x00"): the same record as version 1.
        std::string bytes = stream.Bytes();
        const std::string head = std::string("TPF0\x06\x0dtHistoryEvent", 19);
        ASSERT_EQ(bytes.compare(0, head.size(), head), 0);
        ASSERT_EQ(bytes.substr(head.size(), 2), std::string("\x02\x00", 2));
        ASSERT_EQ(bytes.substr(bytes.size() - 2), std::string("\x06\x00", 2));
        bytes[head.size()] = '\x01';
        stream.LoadFromString(bytes.substr(0, bytes.size() - 2));
    };
    const std::string old = Queue("REG2", "PORT1");
    History().PendingFile().OnBeforeWrite = nullptr;
    std::unique_ptr<tHistoryEvent> read = History().GetPendingEvent(old);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->MachId, "REG2");
    EXPECT_EQ(read->Reason, "");
    ASSERT_TRUE(read->GetActn());
}

struct ChoiceCase {
    const char* name;
    std::vector<int> defRetryCounts; // of the port's events, in queue order
    int defRetry;
    int chosen; // index into the events, -1 for none
};
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}
class HistoryChoiceTest : public HistoryTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(HistoryChoiceTest, FewestDeferralsFirstThenQueueOrder) {
    const ChoiceCase& c = GetParam();
    History().SetDefRetry(c.defRetry);
    Queue("REG3", "PORT2"); // another port's event is never chosen for PORT1
    std::vector<std::string> ids;
    for (int dc : c.defRetryCounts)
        ids.push_back(Queue("REG1", "PORT1", dc));
    History().StartNextEvent("PORT1");
    if (c.chosen < 0) {
        EXPECT_TRUE(started.empty());
        EXPECT_FALSE(History().IsPortActive("PORT1"));
        return;
    }
    EXPECT_EQ(started, std::vector<std::string>{ids[size_t(c.chosen)] + "/REG1"});
    EXPECT_TRUE(History().IsPortActive("PORT1"));
    // The port is busy: nothing more starts on it.
    History().StartNextEvent("PORT1");
    EXPECT_EQ(started.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Rounds, HistoryChoiceTest,
                         ::testing::Values(ChoiceCase{"LaterNeverDeferredGoesFirst", {0, -1}, 1, 1},
                                           ChoiceCase{"EqualsInQueueOrder", {-1, -1}, 1, 0},
                                           ChoiceCase{"SecondRound", {1, 0, 1}, 2, 1},
                                           ChoiceCase{"BeyondTheRoundsNever", {3}, 1, -1},
                                           ChoiceCase{"NothingForThePort", {}, 1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct RetryCase {
    int initRetry, defRetry;
    int initCount, defCount; // before
    int status, initAfter, defAfter;
};
class HistoryRetryRuleTest : public HistoryTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(HistoryRetryRuleTest, ThreeOutcomes) {
    const RetryCase& c = GetParam();
    History().SetInitRetry(c.initRetry);
    History().SetDefRetry(c.defRetry);
    const std::string id = Queue("REG1", "PORT1", c.defCount);
    {
        std::unique_ptr<tHistoryEvent> e = History().GetPendingEvent(id);
        e->InitRetryCount = c.initCount;
        History().UpdateEvent(*e);
    }
    History().RetryLater("REG1");
    if (c.status == HisFailed) {
        EXPECT_TRUE(PendingIds().empty());
        std::unique_ptr<tHistoryEvent> h = History().GetHistoryEvent("000000");
        ASSERT_TRUE(h);
        EXPECT_EQ(h->Status, HisFailed);
        EXPECT_EQ(h->Mode, "History");
        EXPECT_EQ(codes, std::vector<int>{4});
        return;
    }
    std::unique_ptr<tHistoryEvent> e = History().GetPendingEvent(id);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Status, c.status);
    EXPECT_EQ(e->InitRetryCount, c.initAfter);
    EXPECT_EQ(e->DefRetryCount, c.defAfter);
    EXPECT_TRUE(codes.empty()); // a retry reports nothing
}

INSTANTIATE_TEST_SUITE_P(Rule, HistoryRetryRuleTest,
                         ::testing::Values(RetryCase{2, 1, -1, -1, HisRetry, 0, -1}, // immediate
                                           RetryCase{1, 2, 0, -1, HisRetry, -1, 0},  // deferred
                                           RetryCase{1, 1, 0, 0, HisFailed, 0, 0})); // used up

struct BoundCase {
    int initRetry, defRetry;
};
class HistoryRetryBoundTest : public HistoryTest, public ::testing::WithParamInterface<BoundCase> {};

TEST_P(HistoryRetryBoundTest, TriedAtMostInitRetryPlusOneTimesDefRetryPlusOne) {
    const BoundCase& c = GetParam();
    History().SetInitRetry(c.initRetry);
    History().SetDefRetry(c.defRetry);
    Queue("REG1", "PORT1");
    int attempts = 0;
    while (!PendingIds().empty() && attempts < 100) {
        ++attempts; // one failed attempt, then the rule
        History().RetryLater("REG1");
    }
    EXPECT_EQ(attempts, (c.initRetry + 1) * (c.defRetry + 1));
    EXPECT_EQ(codes, std::vector<int>{4});
}

INSTANTIATE_TEST_SUITE_P(Bound, HistoryRetryBoundTest,
                         ::testing::Values(BoundCase{0, 0}, BoundCase{1, 1}, BoundCase{2, 1},
                                           BoundCase{1, 3}));

TEST_F(HistoryTest, DeferralTimeStaysBesideThePendingEvent) {
    History().SetInitRetry(0);
    History().SetDefRetry(2);
    const std::string id = Queue("REG1", "PORT1");
    clock.now += 1;
    History().RetryLater("REG1");
    std::unique_ptr<tHistoryEvent> stored = History().GetPendingEvent(id);
    EXPECT_EQ(stored->LastTry, 0); // not stored
    EXPECT_EQ(stored->DefRetryCount, 0);
    std::unique_ptr<tHistoryEvent> e;
    onStart = [&](const tHistoryEvent& ev) { e = Clone(ev), e->LastTry = ev.LastTry; };
    History().StartNextEvent("PORT1");
    ASSERT_TRUE(e);
    EXPECT_DOUBLE_EQ(e->LastTry, clock.now); // the session's wait before dialling counts from here
}

TEST_F(HistoryTest, ASessionThatCannotStartLeavesThePortIdle) {
    Queue("REG1", "PORT1");
    onStart = [](const tHistoryEvent&) { throw Exception("no window"); };
    EXPECT_THROW(History().StartNextEvent("PORT1"), Exception);
    EXPECT_FALSE(History().IsPortActive("PORT1"));
}

// A start that fails for the files' sake (a full disk) ends its event Failed with
// SQLite's reason and frees the port: no event stays pending in memory for the run.
TEST_F(HistoryTest, AnEventThatCannotStartForAStorageFailureEndsFailedAndFreesThePort) {
    const std::string first = Queue("REG1", "PORT1");
    const std::string second = Queue("REG2", "PORT1");
    const std::string reason = "database or disk is full.\nFile: /data/Pending.DB";
    onStart = [&](const tHistoryEvent&) { throw EDBEngineError(reason, {dbierr::EngineFailure}); };
    ScriptedMessages rows;
    rows.Expect("Event " + first + " cannot be started: database or disk is full");
    rows.Expect("Event " + second + " cannot be started: database or disk is full");
    History().StartNextEvent("PORT1");
    EXPECT_TRUE(rows.AllAnswered());
    EXPECT_TRUE(PendingIds().empty());
    EXPECT_FALSE(History().IsPortActive("PORT1"));
    EXPECT_EQ(codes, (std::vector<int>{4, 4}));
    for (const char* id : {"000000", "000001"}) {
        std::unique_ptr<tHistoryEvent> h = History().GetHistoryEvent(id);
        ASSERT_TRUE(h) << id;
        EXPECT_EQ(h->Status, HisFailed);
        EXPECT_EQ(h->Reason, reason);
    }
}

// A machine record that cannot be read, first in the file (a length field of
// 0x7FFFFFFF), stops neither the machine file nor the queue: its events fail at
// once, the record named, and the port goes on.
TEST_F(HistoryTest, EventsOfAnUnreadableFirstMachineRecordFailAtOnce) {
    Store("AAA", "PORT1");
    DoneMachineUnit();
    {
        TTable t;
        t.SetDatabaseName(dataDir.string());
        t.SetTableName("Machine.DB");
        t.Open();
        t.First();
        ASSERT_EQ(t.FieldByName("MachineId").AsString(), "AAA");
        const std::string record = t.FieldByName("Object").AsBytes();
        const size_t head = 4 + 1 + 1 + std::string("tMachine").size() + 2; // signature, class, version
        ASSERT_EQ(record.substr(4, 10), "\x06\x08tMachine");
        t.Edit();
        t.FieldByName("Object").SetAsBytes(record.substr(0, head) + "\x0c\xff\xff\xff\x7f" +
                                           record.substr(head));
        t.Post();
    }
    ScriptedMessages rows;
    rows.AnswerAll(mrOk);
    for (int i = 0; i < 3; ++i)
        Queue("AAA", "PORT1");
    const std::string next = Queue("REG1", "PORT1");
    History().StartNextEvent("PORT1");
    EXPECT_EQ(started, std::vector<std::string>{next + "/REG1"});
    EXPECT_EQ(PendingIds(), std::vector<std::string>{next});
    EXPECT_EQ(codes, (std::vector<int>{4, 4, 4}));
    const std::string unreadable =
        "The machine record \"AAA\" in " + (dataDir / "Machine.DB").string() + " cannot be read";
    const std::vector<std::string> texts = rows.SeenTexts();
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(texts[0].find(unreadable), std::string::npos) << texts[0];
    // Each event's stored reason is the read error, not a missing machine.
    for (const std::string id : {"000000", "000001", "000002"}) {
        std::unique_ptr<tHistoryEvent> h = History().GetHistoryEvent(id);
        ASSERT_TRUE(h) << id;
        EXPECT_EQ(h->MachId, "AAA");
        EXPECT_EQ(h->Status, HisFailed);
        EXPECT_EQ(h->Reason.rfind(unreadable, 0), 0u) << h->Reason;
    }
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "Machine AAA does not exist"), 0);
}

TEST_F(HistoryTest, VanishedMachineFailsItsEventAndThePortGoesOn) {
    const std::string gone = Queue("GONE", "PORT1");
    const std::string next = Queue("REG1", "PORT1");
    ScriptedMessages boxes;
    boxes.Expect("Machine GONE does not exist");
    History().StartNextEvent("PORT1");
    EXPECT_TRUE(boxes.AllAnswered());
    EXPECT_EQ(started, std::vector<std::string>{next + "/REG1"});
    EXPECT_EQ(PendingIds(), std::vector<std::string>{next});
    std::unique_ptr<tHistoryEvent> h = History().GetHistoryEvent("000000");
    ASSERT_TRUE(h);
    EXPECT_EQ(h->MachId, "GONE");
    EXPECT_EQ(h->Status, HisFailed);
    EXPECT_EQ(h->Reason, "Machine GONE does not exist");
    EXPECT_EQ(codes, std::vector<int>{4});
    EXPECT_TRUE(History().IsPortActive("PORT1"));
}

TEST_F(HistoryTest, SessionGetsTheCallbackAndRunOptionsBack) {
    Queue("REG1", "PORT1");
    onStart = [](const tHistoryEvent& e) {
        ASSERT_TRUE(e.GetActn());
        EXPECT_EQ(e.GetActn()->AutoExport, 1);
        EXPECT_EQ(e.GetActn()->FileName, "out.txt");
        EXPECT_TRUE(e.Callback);
    };
    History().StartNextEvent("PORT1");
    EXPECT_EQ(started.size(), 1u);
}

// The started event's action shares the session's machine: its report belongs to
// that machine's model.
TEST_F(HistoryTest, TheStartedEventsActionSharesTheSessionsMachine) {
    Queue("REG1", "PORT1");
    bool checked = false;
    const TStartSessionHook fixtureHook =
        SetStartSessionHook([&](std::unique_ptr<tMachine> m, std::unique_ptr<tHistoryEvent> e) {
            auto* action = dynamic_cast<tActnRpt*>(e->GetActn());
            ASSERT_TRUE(action && action->Rpt());
            EXPECT_EQ(action->Machine(), m.get());
            EXPECT_EQ(action->Rpt()->Owner(), m->FEcr());
            EXPECT_EQ(m->MachineId, "REG1");
            // The session frees the event before its machine.
            e.reset();
            checked = true;
        });
    History().StartNextEvent("PORT1");
    SetStartSessionHook(fixtureHook);
    EXPECT_TRUE(checked);
}

// A session that ends inside the hook: it finishes its event, flags the port
// idle and starts the next one, all from inside StartNextEvent.
TEST_F(HistoryTest, QueueOperationsFromInsideTheSessionHookRunTheWholePort) {
    Queue("REG1", "PORT1");
    Queue("REG2", "PORT1");
    Queue("REG1", "PORT1");
    onStart = [this](const tHistoryEvent& e) {
        std::unique_ptr<tHistoryEvent> own = Clone(e);
        own->Callback = e.Callback;
        own->State = HisPolling;
        History().Finish(*own, HisSuccessful, HisCallbackSuccess);
        History().SetPortActive(own->ComPort, false);
        History().StartNextEvent(own->ComPort);
    };
    History().StartNextEvent("PORT1");
    EXPECT_EQ(started, (std::vector<std::string>{"000001/REG1", "000002/REG2", "000003/REG1"}));
    EXPECT_TRUE(PendingIds().empty());
    EXPECT_EQ(codes, (std::vector<int>{2, 2, 2}));
    EXPECT_FALSE(History().IsPortActive("PORT1"));
    EXPECT_EQ(History().PortIndex("PORT1"), -1); // idle without a window: no record
}

TEST_F(HistoryTest, CancelAndFailLeaveTheRunningEventAndReportOnce) {
    const std::string running = Queue("REG1", "PORT1");
    Queue("REG1", "PORT1");
    Queue("REG2", "PORT1");
    Queue("REG1", "PORT1");
    {
        std::unique_ptr<tHistoryEvent> e = History().GetPendingEvent(running);
        e->Status = HisActive;
        History().UpdateEvent(*e);
    }
    History().CancelMachineEvents("REG1");
    EXPECT_EQ(PendingIds(), (std::vector<std::string>{running, "000003"}));
    EXPECT_EQ(codes, (std::vector<int>{4, 4}));
    for (const std::string& id : HistoryIds())
        EXPECT_EQ(History().GetHistoryEvent(id)->Status, HisUserCancel);

    // The line failed for REG2: its events failed, nobody cancelled them.
    History().FailPendingList("REG2");
    History().FailPendingList("REG2");
    EXPECT_EQ(PendingIds(), std::vector<std::string>{running});
    EXPECT_EQ(codes, (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(History().GetHistoryEvent("000002")->Status, HisFailed);
    EXPECT_EQ(History().GetHistoryEvent("000002")->MachId, "REG2");
}

TEST_F(HistoryTest, FailAllPendingMovesEveryEventLeftByAnEarlierRunOnce) {
    Queue("REG1", "PORT1");
    Queue("REG2", "PORT1");
    Queue("REG3", "PORT2");
    DoneHistory(); // the program ends with three events pending
    EXPECT_EQ(PendingIds(), (std::vector<std::string>{"000001", "000002", "000003"}));
    EXPECT_FALSE(History().GetPendingList()[0].Options);
    History().FailAllPending();
    EXPECT_TRUE(PendingIds().empty());
    EXPECT_TRUE(History().PendingFile().IsEmpty());
    const std::vector<std::string> ids = HistoryIds();
    ASSERT_EQ(ids, (std::vector<std::string>{"000000", "000001", "000002"}));
    std::vector<std::string> machines;
    for (const std::string& id : ids) {
        std::unique_ptr<tHistoryEvent> h = History().GetHistoryEvent(id);
        EXPECT_EQ(h->Status, HisFailed);
        EXPECT_EQ(h->Mode, "History");
        EXPECT_EQ(h->Reason, "Still pending when the program last ended");
        machines.push_back(h->MachId);
    }
    // From the last pending id to the first.
    EXPECT_EQ(machines, (std::vector<std::string>{"REG3", "REG2", "REG1"}));
    EXPECT_TRUE(codes.empty()); // the earlier run's callbacks are gone
}

// Reads of many events share one machine an id while a cache lives; each event
// keeps its machine and its report's model after the cache and the other events are gone.
TEST_F(HistoryTest, EventsReadUnderOneMachineCacheShareTheirMachine) {
    const std::string a = Queue("REG1", "PORT1");
    const std::string b = Queue("REG1", "PORT1");
    const std::string c = Queue("REG3", "PORT2");
    std::unique_ptr<tHistoryEvent> first, second, other;
    {
        TActnMachineCache cache;
        first = History().GetPendingEvent(a);
        second = History().GetPendingEvent(b);
        other = History().GetPendingEvent(c);
    }
    std::unique_ptr<tHistoryEvent> outside = History().GetPendingEvent(a);
    for (tHistoryEvent* e : {first.get(), second.get(), other.get(), outside.get()}) {
        ASSERT_TRUE(e && e->GetActn() && e->GetActn()->Machine());
        EXPECT_EQ(e->GetActn()->Machine()->MachineId, e->MachId);
        auto* action = dynamic_cast<tActnRpt*>(e->GetActn());
        ASSERT_TRUE(action && action->Rpt());
        EXPECT_EQ(action->Rpt()->Owner(), e->GetActn()->Machine()->FEcr());
    }
    EXPECT_EQ(first->GetActn()->Machine(), second->GetActn()->Machine());
    EXPECT_NE(first->GetActn()->Machine(), other->GetActn()->Machine());
    EXPECT_NE(first->GetActn()->Machine(), outside->GetActn()->Machine());
    first.reset();
    EXPECT_EQ(second->GetActn()->Machine()->FEcr()->FindRptByClass("tEcrRptTestDaily")->RptName(),
              dynamic_cast<tActnRpt*>(second->GetActn())->Rpt()->RptName());
}

TEST_F(HistoryTest, NextEventForMachineOnTheOpenLine) {
    const std::string first = Queue("REG1", "PORT1");
    Queue("REG2", "PORT1");
    const std::string third = Queue("REG1", "PORT1");
    Queue("REG1", "PORT1", 1); // deferred more often than the running event: not now
    std::unique_ptr<tHistoryEvent> running = History().GetPendingEvent(first);
    History().Finish(*running, HisSuccessful, HisCallbackSuccess);
    ASSERT_TRUE(History().NextEventForMachine(running, first));
    EXPECT_EQ(running->HisEvId, third);
    EXPECT_TRUE(running->Callback);
    EXPECT_EQ(History().PortEvent("PORT1"), third);
    // A deferred event is not run again at once on the same line.
    running->Status = HisRetry;
    History().UpdateEvent(*running);
    EXPECT_FALSE(History().NextEventForMachine(running, third));
}

// Pending ids start again at 1 once "Pending" is empty; "History" counts on. An
// event finished carries its history id, which may be the pending id of the
// machine's next event: that one still runs next on the open line.
TEST_F(HistoryTest, TheNextEventRunsWhenTheFinishedOnesHistoryIdIsItsPendingId) {
    for (int i = 0; i < 2; ++i) {
        std::unique_ptr<tHistoryEvent> earlier = History().GetPendingEvent(Queue("REG9", "PORT9"));
        History().Finish(*earlier, HisSuccessful, HisCallbackSuccess);
    }
    ASSERT_TRUE(History().GetPendingList().empty());
    const std::string first = Queue("REG1", "PORT1");
    const std::string second = Queue("REG1", "PORT1");
    std::unique_ptr<tHistoryEvent> running = History().GetPendingEvent(first);
    History().Finish(*running, HisSuccessful, HisCallbackSuccess);
    ASSERT_EQ(running->HisEvId, second) << "the finished event's history id is the next one's pending id";
    ASSERT_TRUE(History().NextEventForMachine(running, first));
    EXPECT_EQ(running->HisEvId, second);
    EXPECT_EQ(History().PortEvent("PORT1"), second);
}

TEST_F(HistoryTest, PendingPortsAndPortEvents) {
    EXPECT_TRUE(History().GetPendingPorts().empty());
    Queue("REG3", "PORT2");
    Queue("REG1", "PORT1");
    Queue("REG3", "PORT2");
    EXPECT_EQ(History().GetPendingPorts(), (std::vector<std::string>{"PORT2", "PORT1"}));
    EXPECT_EQ(History().PortPendingEvents("PORT2").size(), 2u);
}

TEST_F(HistoryTest, FilesAreCreatedWhenMissingAndCounted) {
    const int before = OpenObjectFileCount();
    History().PendingFile();
    History().HistoryFile();
    EXPECT_EQ(OpenObjectFileCount(), before + 2);
    DoneHistory();
    EXPECT_EQ(OpenObjectFileCount(), before);
}

TEST_F(HistoryTest, MoveToPendingTakesTheNextIdOfThePendingFile) {
    const std::string id = Queue("REG1", "PORT1");
    std::unique_ptr<tHistoryEvent> e = History().GetPendingEvent(id);
    History().Finish(*e, HisFailed, HisCallbackFailure);
    std::unique_ptr<tHistoryEvent> h = History().GetHistoryEvent("000000");
    ASSERT_TRUE(h);
    h->Status = HisPending;
    h->Mode = h->ComPort;
    History().MoveToPending(*h);
    EXPECT_EQ(h->HisEvId, "000000");
    EXPECT_EQ(PendingIds(), std::vector<std::string>{"000000"});
    EXPECT_TRUE(HistoryIds().empty());
}

// A record that cannot be read goes when it is looked up, and when the queue lists the file.
TEST_F(HistoryTest, UnreadablePendingRecordsAreDeleted) {
    Queue("REG1", "PORT1");
    History().PendingFile().OnBeforeWrite = [](TObjectFile&, TMemoryStream& stream) {
        stream.LoadFromString("TPF0\x06\x0dtHistoryEvent\x01");
    };
    const std::string bad = Queue("REG1", "PORT1");
    History().PendingFile().OnBeforeWrite = nullptr;
    Queue("REG1", "PORT1");
    EXPECT_EQ(History().PendingFile().RecordCount(), 3);

    DoneHistory(); // the next run lists what it can read
    EXPECT_EQ(PendingIds(), (std::vector<std::string>{"000001", "000003"}));
    EXPECT_EQ(History().PendingFile().RecordCount(), 2);
    EXPECT_EQ(History().GetPendingEvent(bad), nullptr);
}

// An unreadable "Pending" record goes with one log row naming the file and its
// key, whether the start-up listing or a read finds it.
TEST_F(HistoryTest, AnUnreadablePendingRecordIsRemovedWithOneRowNamingFileAndKey) {
    const auto spoilNext = [this] {
        History().PendingFile().OnBeforeWrite = [](TObjectFile&, TMemoryStream& stream) {
            stream.LoadFromString("TPF0\x06\x0dtHistoryEvent\x01");
        };
        const std::string id = Queue("REG1", "PORT1");
        History().PendingFile().OnBeforeWrite = nullptr;
        return id;
    };
    const std::string pending = (dataDir / "Pending.DB").string();
    for (bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "start-up" : "read");
        Queue("REG1", "PORT1");
        const std::string bad = spoilNext();
        ScriptedMessages rows;
        rows.Expect("The event record \"" + bad + "\" in " + pending + " cannot be read (");
        if (atStart) {
            DoneHistory(); // the next run lists what it can read
            EXPECT_EQ(PendingIds().size(), 1u);
        } else
            EXPECT_EQ(History().GetPendingEvent(bad), nullptr);
        EXPECT_TRUE(rows.AllAnswered());
        EXPECT_EQ(rows.Seen().size(), 1u);
        EXPECT_EQ(History().GetPendingEvent(bad), nullptr);
        History().FailAllPending();
    }
}

// The running event's record is never read back to be written: one that went
// bad is written over by the event's next update and moved by its end.
TEST_F(HistoryTest, ARunningEventsUnreadableRecordIsWrittenOverAndMoved) {
    const std::string id = Queue("REG1", "PORT1");
    std::unique_ptr<tHistoryEvent> e = History().GetPendingEvent(id);
    ASSERT_TRUE(e);
    tPendingFile& pending = History().PendingFile();
    pending.OnBeforeWrite = [](TObjectFile&, TMemoryStream& stream) {
        stream.LoadFromString("TPF0\x06\x0dtHistoryEvent\x01");
    };
    e->Status = HisActive;
    History().UpdateEvent(*e);
    pending.OnBeforeWrite = nullptr;
    e->State = HisPolling;
    History().UpdateEvent(*e);
    std::unique_ptr<tHistoryEvent> read = History().GetPendingEvent(id);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->State, HisPolling);
    History().Finish(*e, HisSuccessful, HisCallbackSuccess);
    EXPECT_TRUE(PendingIds().empty());
    EXPECT_TRUE(pending.IsEmpty());
    std::unique_ptr<tHistoryEvent> moved = History().GetHistoryEvent("000000");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->Status, HisSuccessful);
}

// An unreadable record at the end of "History" neither loses the next finished
// event nor stops the queue: the event gets the next free id after it.
TEST_F(HistoryTest, AnUnreadableHistoryRecordLosesNoLaterEvent) {
    const std::string first = Queue("REG1", "PORT1");
    const std::string second = Queue("REG2", "PORT1");
    const std::string third = Queue("REG3", "PORT2");
    History().Finish(*History().GetPendingEvent(first), HisSuccessful, HisCallbackSuccess);
    History().HistoryFile().OnBeforeWrite = [](TObjectFile&, TMemoryStream& stream) {
        stream.LoadFromString("TPF0\x06\x0dtHistoryEvent\x01");
    };
    History().Finish(*History().GetPendingEvent(second), HisFailed, HisCallbackFailure);
    History().HistoryFile().OnBeforeWrite = nullptr;
    History().Finish(*History().GetPendingEvent(third), HisSuccessful, HisCallbackSuccess);
    EXPECT_TRUE(PendingIds().empty());
    EXPECT_TRUE(History().PendingFile().IsEmpty());
    std::unique_ptr<tHistoryEvent> moved = History().GetHistoryEvent("000002");
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->MachId, "REG3");
    EXPECT_EQ(moved->Status, HisSuccessful);
}

// A move cut short by a crash: the "Pending" record already holds the final
// status; "History" may or may not hold the event. The start finishes the move once.
TEST_F(HistoryTest, TheStartFinishesAnInterruptedMoveOnce) {
    for (bool historyWritten : {true, false}) {
        SCOPED_TRACE(historyWritten ? "History written" : "History not written");
        clock.now += 1; // another event than the one before
        const std::string id = Queue("REG1", "PORT1");
        std::unique_ptr<tHistoryEvent> e = History().GetPendingEvent(id);
        const size_t before = HistoryIds().size();
        CutMove(*e, HisSuccessful, historyWritten);
        DoneHistory(); // the crash; the next start
        EXPECT_TRUE(PendingIds().empty());
        EXPECT_TRUE(History().PendingFile().IsEmpty());
        const std::vector<std::string> ids = HistoryIds();
        ASSERT_EQ(ids.size(), before + 1);
        std::unique_ptr<tHistoryEvent> h = History().GetHistoryEvent(ids.back());
        EXPECT_EQ(h->Status, HisSuccessful);
        EXPECT_EQ(h->MachId, "REG1");
    }
}

// Forked children queue events and finish them until they are killed at a
// random moment; after every kill each event is once in "Pending" or "History".
TEST_F(HistoryTest, KilledMovesLeaveEveryEventInPendingOrHistory) {
    std::mt19937 random(20261218);
    std::set<std::string> queued, finished; // event names the children reported
    int next = 0;
    for (int kill = 0; kill < 50; ++kill) {
        DoneHistory();
        DoneMachineUnit(); // nothing of the engine open across the fork
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const int firstName = next;
        next += 1000;
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            int rc = 0;
            try {
                tActnRpt action(nullptr, *model);
                action.SetActnObj(*model->FindRptByClass("tEcrRptTestDaily"));
                for (int n = firstName;; ++n) {
                    tHistoryEvent e(nullptr, &action, "PORT1", "REG1", "E" + std::to_string(n), "User",
                                    false);
                    History().AddPending(e);
                    int word = n * 2;
                    if (write(fds[1], &word, sizeof word) != sizeof word)
                        break;
                    History().Finish(e, HisSuccessful, HisCallbackSuccess);
                    word = n * 2 + 1;
                    if (write(fds[1], &word, sizeof word) != sizeof word)
                        break;
                }
            } catch (const std::exception& e) {
                fprintf(stderr, "queue: %s\n", e.what());
                rc = 1;
            }
            _exit(rc);
        }
        close(fds[1]);
        auto note = [&](int word) { (word % 2 ? finished : queued).insert("E" + std::to_string(word / 2)); };
        const int wanted = int(random() % 4);
        int word = 0;
        for (int got = 0; got < wanted && read(fds[0], &word, sizeof word) == sizeof word; ++got)
            note(word);
        for (volatile unsigned spin = random() % 2000000; spin > 0;) {
            spin = spin - 1;
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        while (read(fds[0], &word, sizeof word) == sizeof word)
            note(word);
        close(fds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";

        // The next start: every event once, in either file.
        std::map<std::string, int> seen, inHistory;
        for (tHistoryEventFile* file : {static_cast<tHistoryEventFile*>(&History().PendingFile()),
                                        static_cast<tHistoryEventFile*>(&History().HistoryFile())}) {
            if (!file->IsEmpty() && file->First())
                do {
                    const std::string name = file->CurObject<tHistoryEvent>().ScriptId;
                    ++seen[name];
                    if (file == &History().HistoryFile())
                        ++inHistory[name];
                } while (file->Next());
        }
        for (const auto& [name, count] : seen)
            EXPECT_EQ(count, 1) << name << " after kill " << kill;
        for (const std::string& name : queued)
            EXPECT_EQ(seen.count(name), 1u) << name << " lost after kill " << kill;
        for (const std::string& name : finished)
            EXPECT_EQ(inHistory.count(name), 1u) << name << " not in History after kill " << kill;
        if (HasFailure())
            return;
    }
    EXPECT_GT(queued.size(), 30u);
}

// The start-up moves (the finishing of a move a crash cut short, then
// FailAllPending) killed at each of their steps: a forked start ends by SIGKILL
// at its n-th write or commit. The next start, itself killed at each step or
// not, and the one after it leave every event once in "History", in the order
// of a start never cut, and nothing in "Pending".
class HistoryCutStartTest : public HistoryTest {
protected:
    // What "Pending" holds besides three events left pending (E1 to E3): a
    // session's move to "History" cut short after its status was written (E4,
    // Successful), with or without its "History" record.
    enum Leftover { kNone, kMarked, kMarkedAndInHistory };

    void MakeFiles(Leftover leftover) {
        DoneHistory();
        for (tHistoryEventFile* file : {static_cast<tHistoryEventFile*>(&History().PendingFile()),
                                        static_cast<tHistoryEventFile*>(&History().HistoryFile())})
            while (!file->IsEmpty() && file->First())
                file->Delete();
        DoneHistory();
        for (const char* name : {"H0", "H1"}) { // two events finished before
            tHistoryEvent e(nullptr, nullptr, "PORT1", "REG1", name, "User", false);
            History().AddPending(e);
            History().Finish(e, HisSuccessful, HisCallbackSuccess);
        }
        for (const char* name : {"E1", "E2", "E3", "E4"}) {
            tActnRpt action(nullptr, *model);
            action.SetActnObj(*model->FindRptByClass("tEcrRptTestDaily"));
            tHistoryEvent e(nullptr, &action, "PORT1", "REG1", name, "User", false);
            History().AddPending(e);
        }
        std::unique_ptr<tHistoryEvent> e4 = History().GetPendingEvent("000004");
        if (leftover == kNone)
            History().RemovePending(*e4);
        else
            CutMove(*e4, HisSuccessful, leftover == kMarkedAndInHistory);
        DoneHistory();
        DoneMachineUnit(); // nothing of the engine open across a fork
    }

    // The program's start: the queue made, what it found pending failed.
    static void Start() {
        History();
        if (!History().GetPendingList().empty())
            History().FailAllPending();
    }

    // A start in this process; answers how many steps it took.
    int CountedStart() {
        int steps = 0;
        TMoveStepHook previous = SetMoveStepHook([&steps] { ++steps; });
        Start();
        SetMoveStepHook(previous);
        DoneHistory();
        DoneMachineUnit();
        return steps;
    }

    // A start in a child killed at its `step`-th step; false when it ended first.
    bool CutStart(int step) {
        const pid_t pid = fork();
        if (pid == 0) {
            int rc = 0;
            try {
                SetMoveStepHook([step, n = 0]() mutable {
                    if (++n == step)
                        raise(SIGKILL);
                });
                Start();
            } catch (const std::exception& e) {
                fprintf(stderr, "start: %s\n", e.what());
                rc = 1;
            }
            _exit(rc);
        }
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
        return WIFSIGNALED(status);
    }

    // "History" by names in id order, or a note of what is wrong.
    std::string Outcome() {
        Start();
        std::string names;
        tHistoryFile& file = History().HistoryFile();
        if (!file.IsEmpty() && file.First())
            do {
                const tHistoryEvent& e = file.CurObject<tHistoryEvent>();
                const bool failed =
                    e.Status == HisFailed && e.Reason == "Still pending when the program last ended";
                names += e.ScriptId + (failed ? "" : e.Status == HisSuccessful ? "+" : "?") + " ";
            } while (file.Next());
        if (!History().PendingFile().IsEmpty() || !History().GetPendingList().empty())
            names += "and Pending not empty";
        DoneHistory();
        DoneMachineUnit();
        return names;
    }
};

TEST_F(HistoryCutStartTest, EveryEventOnceInHistoryAfterACutAtAnyStep) {
    struct Case {
        Leftover leftover;
        bool cutTwice; // the next start is cut at each of its steps too
        std::string history;
    };
    const Case cases[] = {
        {kNone, true, "H0+ H1+ E3 E2 E1 "},
        {kMarked, false, "H0+ H1+ E4+ E3 E2 E1 "},
        {kMarkedAndInHistory, false, "H0+ H1+ E4+ E3 E2 E1 "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("leftover " + std::to_string(c.leftover));
        MakeFiles(c.leftover);
        const int steps = CountedStart();
        ASSERT_EQ(Outcome(), c.history) << "never cut";
        EXPECT_GE(steps, 6); // at least the three commits and three updates
        for (int first = 1; first <= steps; ++first) {
            const int lastSecond = c.cutTwice ? steps : 0;
            for (int second = 0; second <= lastSecond; ++second) {
                MakeFiles(c.leftover);
                ASSERT_TRUE(CutStart(first)) << "step " << first;
                const bool cutAgain = second > 0 && CutStart(second);
                ASSERT_EQ(Outcome(), c.history) << "cut at step " << first << ", then at " << second;
                if (second > 0 && !cutAgain)
                    break; // the next start had fewer steps left
            }
        }
    }
}

TEST_F(HistoryTest, AnOperationEnteredUnderTheBusyFlagIsRefused) {
    Queue("REG1", "PORT1");
    bool refused = false;
    History().PendingFile().OnBeforeWrite = [&](TObjectFile&, TMemoryStream&) {
        try {
            History().GetPendingEvent("000001");
        } catch (const EQueueBusy&) {
            refused = true;
        }
    };
    Queue("REG1", "PORT1");
    History().PendingFile().OnBeforeWrite = nullptr;
    EXPECT_TRUE(refused);
    EXPECT_FALSE(History().Busy());
    EXPECT_EQ(PendingIds().size(), 2u);
}

TEST_F(HistoryTest, WalksShowTheirProgressCaptions) {
    std::vector<std::string> captions;
    THistoryProgressFactory previous = SetHistoryProgressFactory([&](const std::string& caption) {
        captions.push_back(caption);
        return std::unique_ptr<TProgressView>();
    });
    Queue("REG1", "PORT1");
    History().RetryLater("REG1");
    History().CancelMachineEvents("REG1");
    History().FailPendingList("REG1");
    SetHistoryProgressFactory(previous);
    EXPECT_EQ(captions, (std::vector<std::string>{"History List to Retry Later", "Cancelling History List",
                                                  "Failing History List"}));
}

TEST_F(HistoryTest, PortRecordsFollowTheActiveFlagAndTheWindow) {
    std::vector<std::string> shown;
    RegisterFakeForm("TfmHistoryMaint", [&](ui::FormContext* ctx, const std::string&) {
        shown.push_back(ui::ContextAs<THistoryMaintContext>(ctx).Mode);
        return int(mrOk);
    });
    History().SetPortActive("PORT1", true);
    History().ShowPortHistory("PORT2");
    History().ShowPortHistory("PORT2"); // the window exists: shown again, not made again
    EXPECT_EQ(shown, (std::vector<std::string>{"PORT2", "PORT2"}));
    EXPECT_EQ(History().PortIndex("PORT1"), 0);
    EXPECT_EQ(History().PortIndex("PORT2"), 1);
    EXPECT_FALSE(History().IsPortActive("PORT2"));
    History().SetPortActive("PORT2", true);
    History().SetPortActive("PORT2", false); // the window keeps the record
    EXPECT_EQ(History().PortIndex("PORT2"), 1);
    History().PortWindowClosed("PORT2");
    EXPECT_EQ(History().PortIndex("PORT2"), -1);
    History().SetPortActive("PORT1", false);
    EXPECT_EQ(History().PortIndex("PORT1"), -1);
}

// The operator's commands with the machine list and the choosers scripted.
class HistoryCommandTest : public HistoryTest {
protected:
    void SetUp() override {
        HistoryTest::SetUp();
        RegisterFakeForm("TfmMachSelct", [this](ui::FormContext* ctx, const std::string&) {
            auto& sel = ui::ContextAs<TMachineSelectContext>(ctx);
            if (machine.empty())
                return int(mrCancel);
            sel.Chosen = GetMachine(machine);
            return int(mrOk);
        });
        RegisterFakeForm("TfmEcrPrgSlct", [this](ui::FormContext* ctx, const std::string&) {
            auto& sel = ui::ContextAs<TEcrSelectContext>(ctx);
            if (!choose)
                return int(mrCancel);
            if (sel.Several)
                sel.ChosenPrgs.emplace_back("Departments", sel.Ecr->ClonePrgByName("Departments"));
            else
                sel.ChosenPrg = sel.Ecr->ClonePrgByName("Departments");
            return int(mrOk);
        });
        RegisterFakeForm("TfmEcrRptSlct", [this](ui::FormContext* ctx, const std::string&) {
            auto& sel = ui::ContextAs<TEcrSelectContext>(ctx);
            if (!choose)
                return int(mrCancel);
            sel.ChosenRpt = sel.Ecr->CloneRptByName("Daily");
            return int(mrOk);
        });
        RegisterFakeForm("TfmActnSelect", [this](ui::FormContext* ctx, const std::string&) {
            auto& sel = ui::ContextAs<TActnSelectContext>(ctx);
            if (!choose)
                return int(mrCancel);
            auto a = std::make_unique<tActnRpt>(nullptr, *sel.Ecr);
            a->SetActnObj(*sel.Ecr->FindRptByClass("tEcrRptTestDaily"));
            *sel.Action = std::move(a);
            return int(mrOk);
        });
    }
    std::vector<std::unique_ptr<tHistoryEvent>> Pending() { return History().PortPendingEvents("PORT1"); }

    std::string machine = "REG1";
    bool choose = true;
};

struct CommandCase {
    const char* name;
    void (tHistory::*command)();
    const char* eventName;
    const char* kind;
};
void PrintTo(const CommandCase& c, std::ostream* os) {
    *os << c.name;
}
class HistoryCommandCaseTest : public HistoryCommandTest,
                               public ::testing::WithParamInterface<CommandCase> {};

TEST_P(HistoryCommandCaseTest, QueuesForThePickedMachineAndStartsItsPort) {
    const CommandCase& c = GetParam();
    // Cancelling the machine list or the chooser queues nothing and starts nothing.
    machine.clear();
    (History().*c.command)();
    machine = "REG1";
    choose = false;
    if (std::string(c.name).find("All") == std::string::npos) // the "All" commands choose nothing
        (History().*c.command)();
    EXPECT_TRUE(PendingIds().empty());
    EXPECT_TRUE(started.empty());

    choose = true;
    {
        ScriptedMessages boxes;
        if (std::string(c.name) == "SendAll")
            boxes.Expect("Send All Programs sends", mrYes);
        (History().*c.command)();
        EXPECT_TRUE(boxes.AllAnswered());
    }
    std::vector<std::unique_ptr<tHistoryEvent>> events = Pending();
    ASSERT_FALSE(events.empty());
    if (std::string(c.name).find("All") != std::string::npos) {
        std::vector<std::string> expected;
        if (std::string(c.eventName) == "Send All")
            model->PrgsToSendAll(expected);
        else
            model->PrgsToSave(expected);
        EXPECT_EQ(events.size(), expected.size());
    } else {
        EXPECT_EQ(events.size(), 1u);
    }
    for (const auto& e : events) {
        EXPECT_EQ(e->ScriptId, c.eventName);
        EXPECT_EQ(e->SchedId, "User");
        EXPECT_EQ(e->MachId, "REG1");
        EXPECT_FALSE(e->Calendar);
        ASSERT_TRUE(e->GetActn());
        EXPECT_EQ(e->GetActn()->ClassName(), c.kind);
    }
    EXPECT_EQ(started, std::vector<std::string>{events.front()->HisEvId + "/REG1"});
}

INSTANTIATE_TEST_SUITE_P(
    Commands, HistoryCommandCaseTest,
    ::testing::Values(
        CommandCase{"SendAll", &tHistory::QueueSendAll, "Send All", "tActnPrgSnd"},
        CommandCase{"SaveAll", &tHistory::QueueSaveAll, "Save All", "tActnPrgRec"},
        CommandCase{"SendSelected", &tHistory::QueueSendSelected, "Send Programs", "tActnPrgSnd"},
        CommandCase{"SaveSelected", &tHistory::QueueSaveSelected, "Save Programs", "tActnPrgRec"},
        CommandCase{"SendAPrg", &tHistory::QueueSendAPrg, "Send a Prog", "tActnPrgSnd"},
        CommandCase{"SaveAPrg", &tHistory::QueueSaveAPrg, "Save a Prog", "tActnPrgRec"},
        CommandCase{"Prompted", &tHistory::QueuePrompted, "Prompted", "tActnRpt"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(HistoryCommandTest, SendAllAsksOnceNamingTheTablesAndThoseNeverReceived) {
    {
        ScriptedMessages boxes;
        boxes.Expect("Send All Programs sends", mrNo);
        History().QueueSendAll();
        EXPECT_TRUE(boxes.AllAnswered());
        // Replacing the register's programming is not undone: Enter answers No.
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(boxes.Seen()[0].flags & (MB_YESNO | MB_DEFBUTTON2), unsigned(MB_YESNO | MB_DEFBUTTON2));
    }
    EXPECT_TRUE(PendingIds().empty());
    EXPECT_TRUE(started.empty());

    tMachine m;
    m.MachineId = "REG1";
    m.SetEcr(std::make_unique<tEcrTest100>());
    std::vector<std::string> names;
    m.FEcr()->PrgsToSendAll(names);
    ASSERT_EQ(names.size(), 1u);
    const std::string asked = "Send All Programs sends 1 table to REG1.";
    EXPECT_EQ(SendAllQuestion(m, names), asked +
                                             " Never received from this register: 1 (their default contents "
                                             "would replace the register's programming). Send them?");
    for (int i = 1; i <= m.FEcr()->PrgCount(); ++i)
        m.FEcr()->Prg(i)->SetLastSvd(46000.5);
    EXPECT_EQ(SendAllQuestion(m, names), asked + " Send them?");
    // Counted over the tables sent only, by name.
    for (int i = 1; i <= m.FEcr()->PrgCount(); ++i)
        if (m.FEcr()->Prg(i)->PrgName() == names[0])
            m.FEcr()->Prg(i)->SetLastSvd(0);
    names = {names[0], names[0] + " too"};
    EXPECT_EQ(SendAllQuestion(m, names), "Send All Programs sends 2 tables to REG1. Never received from this "
                                         "register: 1 (their default contents would replace the register's "
                                         "programming). Send them?");
}

TEST_F(HistoryCommandTest, AskNextOperationOffersOneMoreOfTheSameKind) {
    const std::string id = Queue("REG1", "PORT1");
    std::unique_ptr<tMachine> m = GetMachine("REG1");
    std::unique_ptr<tHistoryEvent> finished = History().GetPendingEvent(id);
    History().Finish(*finished, HisSuccessful, HisCallbackSuccess);

    choose = false;
    EXPECT_FALSE(History().AskNextOperation(finished, *m));
    EXPECT_TRUE(PendingIds().empty());

    choose = true;
    ASSERT_TRUE(History().AskNextOperation(finished, *m));
    EXPECT_EQ(PendingIds(), std::vector<std::string>{finished->HisEvId});
    EXPECT_EQ(finished->ScriptId, "Prompted");
    EXPECT_EQ(finished->SchedId, "User");
    EXPECT_EQ(finished->GetActn()->DispTitle(), "REPORT POLL - Daily");
    EXPECT_TRUE(finished->Callback);
}

} // namespace
