// Schedules: stored form, the "Sched" file and its repair, run planning, the
// export file, and events running their scripts through the queue.
#include "tests/shell/schedules/SchedFixture.h"
#include "tests/support/ScriptedMessages.h"

#include "core/framework/Globals.h"
#include "core/objects/ObjectStream.h"
#include "platform/db/Table.h"
#include "polling/CommLog.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>

using namespace ecr;
using namespace ecr::test;

namespace {

// Reads the stream piece by piece with a plain reader, so a change in field order or type shows
// here even if writing and reading change together. The order is marker, id, file name, append
// choice, the two flags, the events and the export id.
TEST_F(SchedTest, StoredFormHoldsTheMarkerThenTheFieldsInOrder) {
    auto s = MakeSchedule("Morning", {{"REG1", At(9, 30)}});
    s->FileName = "Export.txt";
    s->AppendFile = 2;
    s->AutoExport = true;
    s->ExportProcId = "proc";
    TObjectStream stream;
    stream.WriteObject(*s);
    stream.Rewind();
    TMemoryStream& bytes = stream.Stream();
    TObjectReader r(stream, bytes);
    char sig[4];
    r.Read(sig, 4);
    EXPECT_EQ(std::string(sig, 4), "TPF0");
    EXPECT_EQ(r.ReadString(), "tSchedule");
    // The length is given because the second byte is zero and would end a plain literal after one
    // character.
    EXPECT_EQ(r.ReadBytes(2), std::string("\x01\x00", 2)); // one writer: version 1
    // The marker stands where the older layout has the schedule id, so a reader can tell the two
    // layouts apart by the first string.
    EXPECT_EQ(r.ReadString(), "VERSION2(9-27-2001)");
    EXPECT_EQ(r.ReadString(), "Morning");
    EXPECT_EQ(r.ReadString(), "Export.txt");
    EXPECT_EQ(r.ReadInteger(), 2);
    EXPECT_TRUE(r.ReadBoolean());
    // The second flag is AutoReport, left off here so that swapping it with AutoExport would be
    // noticed.
    EXPECT_FALSE(r.ReadBoolean());
    std::unique_ptr<TArray> events = TObjectStream::ReadNestedObjectAs<TArray>(r);
    ASSERT_EQ(events->Count(), 1);
    EXPECT_EQ(r.ReadString(), "proc");

    // Event: machine, script, run time.
    TObjectStream es;
    // Events are counted from 1, not from 0.
    es.WriteObject(*s->Event(1));
    es.Rewind();
    TObjectReader er(es, es.Stream());
    er.Read(sig, 4);
    EXPECT_EQ(er.ReadString(), "tSchEvent");
    er.ReadBytes(2);
    EXPECT_EQ(er.ReadString(), "REG1");
    EXPECT_EQ(er.ReadString(), "Nightly");
    EXPECT_DOUBLE_EQ(er.ReadFloat(), At(9, 30));

    std::unique_ptr<tSchedule> back = Clone(*s);
    EXPECT_EQ(back->ScheduleId, "Morning");
    EXPECT_EQ(back->FileName, "Export.txt");
    EXPECT_EQ(back->AppendFile, 2);
    EXPECT_TRUE(back->AutoExport);
    EXPECT_EQ(back->ExportProcId, "proc");
    ASSERT_EQ(back->EventCount(), 1);
    EXPECT_EQ(back->RunMode, 0);
    EXPECT_EQ(back->Event(1)->ScriptId, "Nightly");
}

// Writes the older layout by hand, because storing a schedule now puts the marker in front. The
// first string is not the marker, so it has to be taken as the id, with the two flags straight
// after it and no file name or append choice between.
TEST_F(SchedTest, OlderLayoutWithoutMarkerReadsWithEmptyFileNameAndAppendZero) {
    TObjectStream stream;
    TObjectWriter w(stream, stream.Stream());
    w.Write("TPF0", 4);
    w.WriteString("tSchedule");
    w.Write("\x01\x00", 2);
    w.WriteString("Old");
    // AutoExport comes first and AutoReport second. Their values differ, so reading them in the
    // wrong order would fail the checks below.
    w.WriteBoolean(false);
    w.WriteBoolean(true);
    TArray events(ClassOf<tSchEvent>(), &CompareSchEvent, 1, 1);
    tSchEvent e;
    e.MachineId = "REG1";
    e.ScriptId = "S";
    events.Add(CloneObject(e));
    TObjectStream::WriteNestedObject(w, &events);
    // The export id closes the record in this layout too; here it is empty.
    w.WriteString("");
    stream.Rewind();
    std::unique_ptr<tSchedule> s = stream.ReadObjectAs<tSchedule>();
    ASSERT_TRUE(s);
    EXPECT_EQ(s->ScheduleId, "Old");
    EXPECT_EQ(s->FileName, "");
    EXPECT_EQ(s->AppendFile, 0);
    EXPECT_FALSE(s->AutoExport);
    EXPECT_TRUE(s->AutoReport);
    ASSERT_EQ(s->EventCount(), 1);
    EXPECT_EQ(s->Event(1)->MachineId, "REG1");
}

// The date part is dropped: 27 September 2001, 14:05, leaves 845 / 1440, about 0.5868. The
// tolerance of 1e-9 days is under a tenth of a millisecond and allows for the digits lost when the
// large day number is taken off.
TEST_F(SchedTest, RunTimeKeepsOnlyTheTimeOfDay) {
    tSchEvent e;
    e.SetRunTime(EncodeDate(2001, 9, 27) + At(14, 5));
    EXPECT_NEAR(e.RunTime(), At(14, 5), 1e-9);
    std::unique_ptr<tSchEvent> back = Clone(e);
    EXPECT_NEAR(back->RunTime(), At(14, 5), 1e-9);
}

TEST_F(SchedTest, LinesOfTheDialogsAndTheRunWindow) {
    tSchEvent e;
    e.MachineId = "REG1";
    e.ScriptId = "Nightly";
    e.SetRunTime(At(14, 7, 9));
    // The list line uses a 12-hour clock without a leading zero, while the run line below has 24
    // hours and two digits.
    EXPECT_EQ(e.ListText(), "REG1                 Nightly              2:07:09 PM");
    e.NextRun = EncodeDate(2001, 9, 7) + At(4, 5, 6);
    e.Status = SchPartial;
    EXPECT_EQ(e.RunText(), "2001/09/07  04:05:06   REG1  Nightly  Partial");
    // A status number outside the known ones still gives a text.
    EXPECT_EQ(SchEvStatusText(9), "UNDEFINED");
    e.MachineId = std::string(25, 'M');
    // The column width is a minimum. A longer id is not cut and still has a space after it, so it
    // does not run into the script id.
    EXPECT_EQ(e.ListText().substr(0, 26), std::string(25, 'M') + " ");
}

// All cases are planned at 10:00. Mode 0 keeps a time still ahead today and moves the others to
// tomorrow. Mode 1 gives each event the current time, and mode 2 adds the delay to it. Mode 3
// shifts the events together, so the gaps between them stay.
TEST_F(SchedTest, RunModesWorkOutEachEventsNextRun) {
    const TDateTime today = EncodeDate(2026, 3, 4);
    struct Case {
        const char* name;
        int mode;
        TDateTime delay;
        std::vector<TDateTime> times;
        std::vector<TDateTime> expected;
    };
    // In the first interval case the next time ahead, 12:00, is put at 10:00 plus one hour. That
    // shifts each event by minus one hour, so 8:00 becomes 7:00. With none ahead, the earliest
    // counts: 8:00 goes to 11:00 and 9:00 to 12:00. In the last case a time equal to the current
    // one already goes to tomorrow.
    const Case cases[] = {
        {"as scheduled", 0, 0, {At(9, 0), At(11, 0)}, {today + 1 + At(9, 0), today + At(11, 0)}},
        {"list now", 1, 0, {At(9, 0), At(11, 0)}, {today + At(10, 0), today + At(10, 0)}},
        {"list after delay", 2, At(1, 30), {At(9, 0)}, {today + At(11, 30)}},
        {"intervals",
         3,
         At(1, 0),
         {At(8, 0), At(12, 0), At(13, 0)},
         {today + At(7, 0), today + At(11, 0), today + At(12, 0)}},
        {"intervals, all earlier", 3, At(1, 0), {At(9, 0), At(8, 0)}, {today + At(12, 0), today + At(11, 0)}},
        {"unknown mode as scheduled", 7, 0, {At(10, 0)}, {today + 1 + At(10, 0)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tSchedule s;
        s.RunMode = c.mode;
        s.RunDelay = c.delay;
        for (TDateTime t : c.times) {
            tSchEvent e;
            e.SetRunTime(t);
            // Starts from a failed status so that the return to pending can be seen.
            e.Status = SchFailed;
            s.AddEvent(e);
        }
        PlanScheduleRun(s, today + At(10, 0));
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_NEAR(s.Event(int(i) + 1)->NextRun, c.expected[i], 1e-7) << i;
            EXPECT_EQ(s.Event(int(i) + 1)->Status, SchPending);
        }
    }
}

TEST_F(SchedTest, ExportFileIsPreparedByTheAppendChoice) {
    const std::string file = (root / "Export.txt").string();
    const std::string dated = (root / "Export 9-27-2001 14.5.9.txt").string();
    const TDateTime when = EncodeDate(2001, 9, 27) + At(14, 5, 9);
    // The stamp goes before the extension, or at the end when there is none. It has no leading
    // zeros and uses dots in the time: 14:05:09 becomes 14.5.9.
    EXPECT_EQ(DatedExportFileName(file, when), dated);
    EXPECT_EQ(DatedExportFileName("noext", when), "noext 9-27-2001 14.5.9");

    struct Case {
        int append;
        std::string name;
        uint8_t flag;
        bool plainKept;
    };
    // Choice 0 deletes the old file and writes anew. Choice 1 keeps it and sets the append flag.
    // Choice 2 goes to the dated name, deletes a file already there and leaves the plain one
    // alone. An unknown choice such as 5 acts like 1.
    const Case cases[] = {{0, file, 0, false}, {1, file, 1, true}, {2, dated, 0, true}, {5, file, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.append);
        // Both files are written again for each case, since the case before may have deleted one
        // of them.
        WriteFileBytes(file, "old");
        WriteFileBytes(dated, "old");
        tSchedule s;
        s.FileName = file;
        s.AppendFile = c.append;
        s.AutoReport = true;
        TScheduleRunOptions o = PrepareExportFile(s, when);
        EXPECT_EQ(o.FileName, c.name);
        EXPECT_EQ(o.AppendFile, c.flag);
        EXPECT_EQ(o.AutoReport, 1);
        EXPECT_EQ(o.AutoExport, 0);
        EXPECT_EQ(std::filesystem::exists(file), c.plainKept);
        EXPECT_EQ(std::filesystem::exists(dated), c.append != 2);
    }
}

TEST_F(SchedTest, RunHandsThePlannedScheduleAndOptionsToTheRunWindow) {
    auto s = MakeSchedule("Now", {{"REG1", At(9, 0)}});
    s->RunMode = 1;
    s->AutoExport = true;
    s->AppendFile = 1;
    s->FileName = "x.txt";
    // Planning and export options are finished before the window factory is called, so the
    // recorder sees what a real window would get. The second argument comes out as RunFlag.
    tSchedule::Run(std::move(s), 1);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]->RunFlag, 1);
    EXPECT_NEAR(runs[0]->Event(1)->NextRun, clock.now, 1e-9);
    EXPECT_EQ(runOptions[0].AutoExport, 1);
    EXPECT_EQ(runOptions[0].AppendFile, 1);
    EXPECT_EQ(runOptions[0].FileName, "x.txt");
}

TEST_F(SchedTest, FileStoresFindsRenamesAndDeletes) {
    EXPECT_FALSE(GetSchedule("None")); // empty file
    InsertSchedule(*MakeSchedule("A", {{"REG1", At(1, 0)}}));
    InsertSchedule(*MakeSchedule("B", {{"REG1", At(2, 0)}}));
    auto renamed = GetSchedule("A");
    ASSERT_TRUE(renamed);
    renamed->ScheduleId = "C";
    // The old id finds the record and the schedule brings the new one; without the old id the
    // renamed record could not be found.
    UpdateSchedule("A", *renamed);
    EXPECT_FALSE(GetSchedule("A"));
    ASSERT_TRUE(GetSchedule("C"));
    EXPECT_NEAR(GetSchedule("C")->Event(1)->RunTime(), At(1, 0), 1e-9);
    DeleteSchedule("B");
    EXPECT_FALSE(GetSchedule("B"));
    EXPECT_EQ(OpenSchedFile().RecordCount(), 1);
    // A file still marked busy would hold up the next user, so the mark must be gone after these
    // calls.
    EXPECT_FALSE(SchedBusy());
}

// Loading the list also repairs the file. Events whose machine or script is gone are removed from
// the stored schedules, and a schedule left without events is deleted. The schedules are read
// again afterwards to show that the change was saved.
TEST_F(SchedTest, LoadScheduleListDropsEventsOfMissingMachinesAndScripts) {
    AddScript("Nightly", 1);
    InsertSchedule(*MakeSchedule("Keep", {{"REG1", At(1, 0)}, {"GONE", At(2, 0)}, {"REG1", At(3, 0)}}));
    auto missingScript = MakeSchedule("Mixed", {{"REG1", At(4, 0)}});
    tSchEvent e;
    e.MachineId = "REG1";
    e.ScriptId = "NoScript";
    missingScript->AddEvent(e);
    InsertSchedule(*missingScript);
    InsertSchedule(*MakeSchedule("Lost", {{"GONE", At(5, 0)}}));

    EXPECT_EQ(LoadScheduleList(), (std::vector<std::string>{"Keep", "Mixed"}));
    auto keep = GetSchedule("Keep");
    // The removed event sat between two good ones. The 3:00 event moves up to place 2 and must not
    // be skipped or dropped with it.
    ASSERT_EQ(keep->EventCount(), 2);
    EXPECT_NEAR(keep->Event(1)->RunTime(), At(1, 0), 1e-9);
    EXPECT_NEAR(keep->Event(2)->RunTime(), At(3, 0), 1e-9);
    EXPECT_EQ(GetSchedule("Mixed")->EventCount(), 1);
    EXPECT_FALSE(GetSchedule("Lost"));
    EXPECT_FALSE(SchedBusy());
}

TEST_F(SchedTest, LoadScheduleListDeletesTheOnlyScheduleWhenAllItsEventsAreGone) {
    AddScript("Nightly", 1);
    // Deleting the only record leaves no next or previous one to go on from, so the walk through
    // the file has to end there.
    InsertSchedule(*MakeSchedule("Z", {{"GONE", At(5, 0)}}));
    EXPECT_TRUE(LoadScheduleList().empty());
    EXPECT_TRUE(OpenSchedFile().IsEmpty());
    // The last record deleted while others precede it: each listed once.
    InsertSchedule(*MakeSchedule("A", {{"REG1", At(5, 0)}}));
    InsertSchedule(*MakeSchedule("Z", {{"GONE", At(5, 0)}}));
    EXPECT_EQ(LoadScheduleList(), (std::vector<std::string>{"A"}));
}

class SchEventRunTest : public SchedTest {
protected:
    // Runs an event of a script of `actions` actions and finishes its poll events with `codes`.
    tSchEvent& Start(int actions) {
        AddScript("Nightly", actions);
        event.MachineId = "REG1";
        event.ScriptId = "Nightly";
        // The values are told apart where they arrive: the first 1 becomes AutoReport, the 2
        // AppendFile, the later 1 the Calendar mark and "Sched7" the schedule id. The callback
        // only notes the status.
        event.Run(
            1, 0, [this](tSchEvent*, int status) { reported.push_back(status); }, 2, "out.txt", 1, "Sched7");
        return event;
    }
    // Finishes the polls waiting on PORT1 in queue order. The size check also catches polls left
    // over from an earlier event.
    void FinishAll(const std::vector<int>& codes) {
        auto pending = History().PortPendingEvents("PORT1");
        ASSERT_EQ(pending.size(), codes.size());
        for (size_t i = 0; i < codes.size(); ++i)
            History().Finish(*pending[i], codes[i] == 2 ? HisSuccessful : HisFailed, codes[i]);
    }
    tSchEvent event;
    std::vector<int> reported;
};

TEST_F(SchEventRunTest, OutcomeGathersTheScriptsActions) {
    struct Case {
        std::vector<int> codes;
        int status;
    };
    // Only all successes give success and only all failures give failure. A mix is partial
    // whichever comes last, as {2, 4, 2} and {4, 2} show.
    const Case cases[] = {
        {{2, 4, 2}, SchPartial}, {{4, 4}, SchFailed}, {{2, 2}, SchSuccessfull}, {{4, 2}, SchPartial}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(n);
        tSchEvent e;
        // Each case stores its script under an id of its own, S0, S1 and so on, because the
        // scripts share one file.
        const std::string script = "S" + std::to_string(n++);
        AddScript(script, int(c.codes.size()));
        e.MachineId = "REG1";
        e.ScriptId = script;
        std::vector<int> got;
        e.Run(
            0, 0, [&](tSchEvent*, int status) { got.push_back(status); }, 0, "", 1, "Sched");
        // Run returns while the polls are still queued; the outcome is known only after the last
        // of them is finished.
        EXPECT_EQ(e.Status, SchInProcess);
        EXPECT_EQ(e.CommPort, "PORT1");
        FinishAll(c.codes);
        EXPECT_EQ(e.Status, c.status);
        EXPECT_EQ(got, (std::vector<int>{c.status})); // reported once, at the last action
    }
}

TEST_F(SchEventRunTest, QueuedEventsCarryTheSchedulesOptions) {
    Start(2);
    // Two actions make two queued events but start one poll session for the port.
    EXPECT_EQ(started.size(), 1u);
    auto pending = History().PortPendingEvents("PORT1");
    ASSERT_EQ(pending.size(), 2u);
    for (const auto& e : pending) {
        EXPECT_EQ(e->SchedId, "Sched7");
        EXPECT_EQ(e->ScriptId, "Nightly");
        EXPECT_TRUE(e->Calendar);
        EXPECT_EQ(e->GetActn()->AutoReport, 1);
        EXPECT_EQ(e->GetActn()->AppendFile, 2);
        EXPECT_EQ(e->GetActn()->FileName, "out.txt");
    }
}

// Nobody need be there when an event starts: the message becomes a row of the
// communication log instead of a box.
TEST_F(SchEventRunTest, UnattendedMissingMachineFailsAtOnceWithoutCallbackAndIsLogged) {
    ScriptedMessages boxes;
    event.MachineId = "GONE";
    event.ScriptId = "Nightly";
    event.Run(
        0, 0, [this](tSchEvent*, int s) { reported.push_back(s); }, 0, "", 0, "X");
    // The failure can be read from Status as soon as Run returns. No callback comes for a missing
    // machine, so a caller that waits for one would not learn of it.
    EXPECT_EQ(event.Status, SchFailed);
    EXPECT_TRUE(reported.empty());
    EXPECT_TRUE(boxes.Seen().empty());
    std::vector<std::string> rows;
    TTable log;
    OpenCommLogTable(log, GetDataAlias());
    const std::string reason = "Machine GONE does not exist";
    for (log.First(); !log.Eof(); log.Next()) {
        const std::string entry = log.FieldByName("LogEntry").AsString(); // "<time> <line>"
        rows.push_back(log.FieldByName("MachineID").AsString() + "|" +
                       log.FieldByName("CommType").AsString() + "|" + log.FieldByName("Result").AsString() +
                       "|" + (entry.ends_with(" " + reason) ? reason : entry));
    }
    log.Close();
    EXPECT_EQ(rows, (std::vector<std::string>{"GONE|Nightly|Message|Machine GONE does not exist"}));
}

// Two run windows start events of two machines at once: the second start runs
// and reads its script while the first waits for the "Scripts" file. Each script's actions are read
// for its own event's machine.
TEST_F(SchEventRunTest, UnattendedStartsWaitingForTheScriptsFileKeepTheirOwnMachine) {
    AddMachine("REG2", "PORT2");
    AddScript("Nightly", 1);
    tSchEvent first, second;
    first.MachineId = "REG1";
    second.MachineId = "REG2";
    first.ScriptId = second.ScriptId = "Nightly";
    WaitScriptsBusy(); // another window holds the file
    // Runs only when first.Run lets events through while it waits for the file. The second start
    // is then nested in that wait and finishes before the first goes on. The first must still bind
    // its action to REG1, not to the machine used last.
    QTimer::singleShot(0, [&] {
        ReleaseScriptsBusy(); // that window is done; the second start takes the file first
        second.Run(0, 0, {}, 0, "", 1, "B");
    });
    first.Run(0, 0, {}, 0, "", 1, "A");
    ASSERT_TRUE(first.Script());
    ASSERT_TRUE(second.Script());
    const auto boundTo = [](const tSchEvent& e) {
        // Null is caught at each step, so an action without a machine shows as "(none)" instead of
        // crashing the test.
        const tActn* a = e.Script()->Actions().Items<tActn>(1);
        return a && a->Machine() ? a->Machine()->MachineId : std::string("(none)");
    };
    EXPECT_EQ(boundTo(second), "REG2");
    EXPECT_EQ(boundTo(first), "REG1");
    EXPECT_FALSE(ScriptsBusy());
}

// A missing script fails the event and, unlike a missing machine, is reported through the
// callback. A script without actions has nothing to wait for and counts as successful. Both
// reports arrive during Run, as no poll is finished here.
TEST_F(SchEventRunTest, MissingScriptOrEmptyScriptEndsTheEventAndReports) {
    event.MachineId = "REG1";
    event.ScriptId = "Deleted";
    event.Run(
        0, 0, [this](tSchEvent*, int s) { reported.push_back(s); }, 0, "", 0, "X");
    EXPECT_EQ(event.Status, SchFailed);
    AddScript("Empty", 0);
    tSchEvent empty;
    empty.MachineId = "REG1";
    empty.ScriptId = "Empty";
    empty.Run(
        0, 0, [this](tSchEvent*, int s) { reported.push_back(s); }, 0, "", 0, "X");
    EXPECT_EQ(empty.Status, SchSuccessfull);
    EXPECT_EQ(reported, (std::vector<int>{SchFailed, SchSuccessfull}));
}

// The queued poll outlives its event. Finishing it afterwards must neither reach the freed event
// nor call the callback.
TEST_F(SchEventRunTest, ReportsAfterTheEventIsFreedAreDropped) {
    AddScript("Nightly", 1);
    {
        tSchEvent gone;
        gone.MachineId = "REG1";
        gone.ScriptId = "Nightly";
        gone.Run(
            0, 0, [this](tSchEvent*, int s) { reported.push_back(s); }, 0, "", 0, "X");
    }
    FinishAll({2});
    EXPECT_TRUE(reported.empty());
}

// The first line takes 31 and each further one 17, so five lines need 31 + 68 = 99.
TEST(ScheduleListing, CutsABandThatWouldPassThePage) {
    std::vector<std::string> lines(5, "line");
    TScheduleBandLayout fits = LayoutScheduleBand(lines, 1000);
    EXPECT_EQ(fits.BandHeight, 31 + 4 * 17);
    EXPECT_EQ(fits.Lines.size(), 5u);
    // Limit 100: the band reaches 82 after four events and 82+34 > 100 cuts the fifth.
    TScheduleBandLayout cut = LayoutScheduleBand(lines, 150);
    EXPECT_EQ(cut.Lines,
              (std::vector<std::string>{"line", "line", "line", "line", "More Events Not Listed."}));
    // The notice takes the place of the fifth line, so the cut band is as high as the full one,
    // 99.
    EXPECT_EQ(cut.BandHeight, 31 + 4 * 17);
    EXPECT_EQ(cut.MemoHeight, 17 + 4 * 17);
}

} // namespace
