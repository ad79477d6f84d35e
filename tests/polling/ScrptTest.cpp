// Scripts: the "Scripts" file, the script list, a run queueing one event per
// action with the caller's callback, and the listing band's cut-off.
#include "tests/core/framework/FrameworkFixture.h"
#include "tests/support/ScriptedMessages.h"

#include "core/framework/Machine.h"
#include "core/objects/Array.h"
#include "platform/db/DbError.h"
#include "polling/Actn.h"
#include "polling/History.h"
#include "polling/PollingLibrary.h"
#include "polling/Scrpt.h"

#include <gtest/gtest.h>

using namespace ecr;
using namespace ecr::test;

namespace {

// Scripts are run against a start hook that only takes notes, so no session ever polls: queued
// events stay pending until a test finishes them by hand.
class ScrptTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        RegisterPollingLibrary();
        RegisterScriptUnit();
        model = std::make_unique<tEcrTest100>();
        machine.MachineId = "REG1";
        machine.CommPort = "PORT1";
        machine.SetEcr(std::make_unique<tEcrTest100>());
        tMachineFile& file = OpenMachineFile();
        file.SetCurObject(&machine);
        file.Insert();
        previousHook =
            SetStartSessionHook([this](std::unique_ptr<tMachine> m, std::unique_ptr<tHistoryEvent> e) {
                // The machine and the event handed over end with this call. The queue's own record
                // of the event is untouched and can still be listed and finished.
                started.push_back(e->HisEvId + "/" + m->MachineId);
            });
    }
    void TearDown() override {
        // The hook captures this fixture, so it is put back before anything else is taken down.
        SetStartSessionHook(previousHook);
        DoneScriptsUnit();
        DoneHistory();
        DoneMachineUnit();
        CurrentActnMachineId().clear();
        ScriptMachineId().clear();
        FrameworkTest::TearDown();
    }

    // A script of `actions` report polls for `ecr`'s class.
    std::unique_ptr<tScrpt> MakeScript(const std::string& id, const tEcr& ecr, int actions) {
        auto s = std::make_unique<tScrpt>(&ecr);
        s->ScrptID = id;
        for (int i = 0; i < actions; ++i) {
            // The actions come from `model` even when the script is made for another class, so
            // `ecr` settles only which model the script belongs to.
            tActnRpt action(nullptr, *model);
            action.SetActnObj(*model->FindRptByClass("tEcrRptTestDaily"));
            s->AddActn(action);
        }
        return s;
    }

    tMachine machine;
    std::unique_ptr<tEcr> model;
    TStartSessionHook previousHook;
    std::vector<std::string> started;
};

TEST_F(ScrptTest, RunQueuesOneEventPerActionAndReportsEachThroughTheCallerOnce) {
    std::unique_ptr<tScrpt> script = MakeScript("Nightly", *model, 3);
    std::vector<std::pair<int, int>> reported; // code, count
    std::vector<TObject*> senders;
    // The values differ where they can, so a swapped argument shows: 2 must arrive in AppendFile,
    // while AutoReport and AutoExport are both 1.
    script->Run(
        machine, 1,
        [&](TObject* sender, int code, int count) {
            senders.push_back(sender);
            reported.emplace_back(code, count);
        },
        1, 2, "out.txt", 1, "Sched7");

    // The port was started: the first event went to the session.
    EXPECT_EQ(started, (std::vector<std::string>{"000001/REG1"}));
    std::vector<std::unique_ptr<tHistoryEvent>> events = History().PortPendingEvents("PORT1");
    ASSERT_EQ(events.size(), 3u);
    for (const auto& e : events) {
        EXPECT_EQ(e->ScriptId, "Nightly");
        EXPECT_EQ(e->SchedId, "Sched7");
        EXPECT_EQ(e->MachId, "REG1");
        EXPECT_TRUE(e->Calendar);
        ASSERT_TRUE(e->GetActn());
        EXPECT_EQ(e->GetActn()->AutoReport, 1);
        EXPECT_EQ(e->GetActn()->AutoExport, 1);
        EXPECT_EQ(e->GetActn()->AppendFile, 2);
        EXPECT_EQ(e->GetActn()->FileName, "out.txt");
    }
    History().Finish(*events[0], HisSuccessful, HisCallbackSuccess);
    History().Finish(*events[1], HisFailed, HisCallbackFailure);
    // The caller may free its copy of the script while events are still pending.
    tScrpt* const first = script.get();
    script.reset();
    History().Finish(*events[2], HisSuccessful, HisCallbackSuccess);
    // Sent with the failure code on purpose: were it passed on, a fourth entry would appear in
    // `reported`.
    events[0]->Report(HisCallbackFailure); // an event reports once only

    // The count goes on to 3 after the script is freed, so it cannot be kept in the script. The
    // third sender is null because there is no script left to name.
    EXPECT_EQ(reported, (std::vector<std::pair<int, int>>{{2, 1}, {4, 2}, {2, 3}}));
    EXPECT_EQ(senders, (std::vector<TObject*>{first, first, nullptr}));
}

// With no callback given, the events carry an empty one and not a wrapper around nothing, so code
// that tests Callback sees the truth.
TEST_F(ScrptTest, RunWithoutCallbackQueuesEventsWithoutOneAndEmptyScriptQueuesNothing) {
    std::unique_ptr<tScrpt> script = MakeScript("Plain", *model, 2);
    script->Run(machine, 0, nullptr, 0, 0, "", 0, "User");
    std::vector<std::unique_ptr<tHistoryEvent>> events = History().PortPendingEvents("PORT1");
    ASSERT_EQ(events.size(), 2u);
    for (const auto& e : events)
        EXPECT_FALSE(e->Callback);
    std::unique_ptr<tScrpt> empty = MakeScript("Empty", *model, 0);
    empty->Run(machine, 0, nullptr, 0, 0, "", 0, "User");
    EXPECT_EQ(History().PortPendingEvents("PORT1").size(), 2u);
}

TEST_F(ScrptTest, StoredScriptKeepsItsActionsInOrderAndAnIdClashIsRefused) {
    std::unique_ptr<tScrpt> script = MakeScript("Daily", *model, 2);
    tActnPrgRec receive(nullptr, *model);
    script->AddActn(receive);
    ASSERT_TRUE(TryInsertScript(*script));

    ScriptedMessages boxes;
    boxes.Expect("Script ID Already In Use, Please Use A Different ID");
    std::unique_ptr<tScrpt> clash = MakeScript("Daily", *model, 1);
    EXPECT_FALSE(TryInsertScript(*clash));
    EXPECT_TRUE(boxes.AllAnswered());
    // Still one record: the refused script neither replaced the stored one nor was added beside
    // it.
    EXPECT_EQ(OpenScriptsFile().RecordCount(), 1);

    // Set before the script is read, as the actions of the loaded script get their machine from
    // this id.
    ScriptMachineId() = "REG1";
    std::unique_ptr<tScrpt> stored = GetScript("Daily");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetEcrClass(), ClassOf<tEcrTest100>());
    std::vector<std::string> titles;
    // A null action asks for the first one; after that each call moves on from the action passed
    // in, and false ends the loop.
    tActn* a = nullptr;
    while (stored->GetNextActn(a)) {
        titles.push_back(a->GetActnTitle());
        ASSERT_TRUE(a->Machine());
        EXPECT_EQ(a->Machine()->MachineId, "REG1");
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"REPORT POLL", "REPORT POLL", "PROGRAM RECEIVE"}));
    EXPECT_TRUE(stored->GetNextActn(a)); // the cursor went back to the start
    EXPECT_FALSE(GetScript("Missing"));
}

TEST_F(ScrptTest, OtherDatabaseErrorsOnInsertAreReportedAsThemselves) {
    ScriptedMessages boxes; // no "already in use" box may appear
    // Throws from inside the insert, so the error takes the same way out as a real one. The code
    // is checked below to show that it was not replaced.
    OpenScriptsFile().OnBeforeInsert = [](TObjectFile&) {
        throw EDBEngineError(13059, "Table is read only.");
    };
    std::unique_ptr<tScrpt> script = MakeScript("Daily", *model, 1);
    try {
        TryInsertScript(*script);
        FAIL() << "the insert succeeded";
    } catch (const EDBKeyViolation&) {
        FAIL() << "reported as a key violation";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.LastErrorCode(), 13059);
    }
    // The busy mark has to be taken back when the insert throws, not just when it succeeds.
    EXPECT_FALSE(ScriptsBusy());
    OpenScriptsFile().OnBeforeInsert = nullptr;
}

TEST_F(ScrptTest, ListIsPerModelAndKeepsScriptsWhoseModelIsUnresolved) {
    tEcrTest200 other;
    ASSERT_TRUE(TryInsertScript(*MakeScript("B100", *model, 1)));
    ASSERT_TRUE(TryInsertScript(*MakeScript("A200", other, 1)));
    std::unique_ptr<tScrpt> lost = MakeScript("Lost", *model, 1);
    lost->SetEcrClass(nullptr); // stored as the plain model: its own class is unknown
    ASSERT_TRUE(TryInsertScript(*lost));

    ScriptedMessages boxes;
    // Two boxes, because the unresolved script is reported once by each of the two list calls
    // below.
    boxes.Expect("Lost").Expect("Lost");
    EXPECT_EQ(GetScriptList(model.get()), (std::vector<std::string>{"B100"}));
    // Null lists the scripts of all known models. A200 was stored after B100 and comes first, so
    // the order is by id and not by insertion.
    EXPECT_EQ(GetScriptList(nullptr), (std::vector<std::string>{"A200", "B100"}));
    EXPECT_TRUE(boxes.AllAnswered());
    // Leaving "Lost" out of the lists must not delete it: its record stays and can still be
    // fetched by id.
    EXPECT_EQ(OpenScriptsFile().RecordCount(), 3);
    EXPECT_TRUE(GetScript("Lost"));
    EXPECT_FALSE(ScriptsBusy());
}

// The first action needs a band of 32 and each further line adds 17, with the memo 15 less than
// the band. For height 134 the limit is 84: 32+34 and 49+34 still fit, 66+34 does not, so the
// fourth line is the notice and the band ends at 83.
TEST(ScriptBandLayout, GrowsPerActionAndCutsOffWhereThePageEnds) {
    struct Case {
        int actions;
        int reportHeight;
        int band, memo;
        size_t lines;
        bool cut;
    };
    const Case cases[] = {
        {0, 1000, 32, 17, 0, false},
        {1, 1000, 32, 17, 1, false},
        {3, 1000, 66, 51, 3, false},
        // 32+34 > 110-50: the second action no longer fits.
        {3, 110, 49, 34, 2, true},
        // Limit 84: the band reaches 66 after three actions and 66+34 > 84 cuts the fourth.
        {5, 134, 83, 68, 4, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> titles;
        for (int i = 1; i <= c.actions; ++i)
            titles.push_back("REPORT POLL - R" + std::to_string(i));
        TScriptBandLayout l = LayoutScriptBand(titles, c.reportHeight);
        SCOPED_TRACE(std::to_string(c.actions) + " actions, height " + std::to_string(c.reportHeight));
        EXPECT_EQ(l.BandHeight, c.band);
        EXPECT_EQ(l.MemoHeight, c.memo);
        ASSERT_EQ(l.Lines.size(), c.lines);
        // With no actions there is no last line to look at. The notice counts as a line, so three
        // actions at height 110 give one title and the notice.
        if (c.lines) {
            EXPECT_EQ(l.Lines.back() == "More Events Not Listed.", c.cut);
        }
    }
}

} // namespace
