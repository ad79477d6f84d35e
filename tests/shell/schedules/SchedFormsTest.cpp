// The run window, the overdue prompt and the schedule dialogs, driven by their
// named controls on the offscreen platform with a test clock.
#include "tests/core/framework/forms/ModalDriver.h"
#include "tests/shell/schedules/SchedFixture.h"
#include "tests/support/ScriptedMessages.h"

#include "core/forms/RadioGroup.h"
#include "platform/ui/QtText.h"
#include "platform/ui/testing/Shots.h"
#include "shell/schedules/forms/RunWindow.h"
#include "shell/schedules/forms/SchedForms.h"
#include "shell/schedules/forms/SchedulesShell.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

using namespace ecr;
using namespace ecr::test;

namespace {

// The text is cut down to whole units: 150 s reads as 2 minutes. The interval is 1 s when less
// than a minute remains; otherwise it is 20 s or the time to the end of the clock's minute,
// whichever is shorter. With the clock at second 50 that gives 10000 ms, at second 45 it gives
// 15000, and at second 30 the full 20000.
TEST(ScheduleCountdown, TextAndNextTick) {
    // A TDateTime counts days, so one second is 1/86400.
    const TDateTime sec = 1.0 / 86400;
    struct Case {
        TDateTime remaining;
        int nowSeconds; // seconds of the clock's current minute
        const char* text;
        int interval;
    };
    const Case cases[] = {
        {150 * sec, 15, "2 minutes.", 20000},
        {150 * sec, 50, "2 minutes.", 10000},
        {45 * sec, 0, "45 seconds.", 1000},
        {3660 * sec, 0, "One hour and One minute.", 20000},
        {3600 * sec, 0, "One hour and 0 minutes.", 20000},
        {(3 * 3600 + 5 * 60) * sec, 30, "3 hours and 5 minutes.", 20000},
        {61 * sec, 45, "One minute.", 15000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TDateTime now = EncodeDate(2026, 3, 4) + EncodeTime(10, 0, c.nowSeconds);
        EXPECT_EQ(ScheduleCountdownText(c.remaining), c.text);
        EXPECT_EQ(ScheduleCountdownInterval(c.remaining, now), c.interval);
    }
}

class SchedFormsTest : public SchedTest {
protected:
    void SetUp() override {
        SchedTest::SetUp();
        RegisterSchedulesShell();
        // Must follow the base SetUp, which puts in the recording factory. From here on a run
        // opens the real window and runs stays empty.
        InstallScheduleRunWindow();
    }
    void TearDown() override {
        // A leftover window can still hold a schedule and a live timer, so it is deleted before
        // the base class shuts the units down. The loop walks a list returned by value, which the
        // deletions do not change.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "TfmSchedule" || w->objectName() == "TfrmOvedueSched")
                delete w;
        SchedTest::TearDown();
    }
    // Finds the window among the top-level widgets, because tSchedule::Run hands back no pointer
    // to it. Null means no window is open; with several open, the first one found is returned.
    static TfmSchedule* RunWindow() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<TfmSchedule*>(w))
                return f;
        return nullptr;
    }
    // Finishes the queued polls of PORT1 in queue order, one code each. Code 2 counts as success
    // and another code as failure. A wrong number of codes stops the helper before it finishes a
    // poll.
    void FinishPending(const std::vector<int>& codes) {
        auto pending = History().PortPendingEvents("PORT1");
        ASSERT_EQ(pending.size(), codes.size());
        for (size_t i = 0; i < codes.size(); ++i)
            History().Finish(*pending[i], codes[i] == 2 ? HisSuccessful : HisFailed, codes[i]);
    }
};

TEST_F(SchedFormsTest, RunWindowStartsDueEventsAndKeepsTheirFinalColours) {
    AddScript("Nightly", 1);
    AddScript("Twice", 2);
    auto s = MakeSchedule("Now", {{"REG1", At(9, 0)}});
    tSchEvent second;
    second.MachineId = "REG1";
    second.ScriptId = "Twice";
    s->AddEvent(second);
    // Mode 1 plans both events for the current time, so the line shows 10:00:00 although the first
    // event was set to 9:00 and the second has no time.
    s->RunMode = 1;
    tSchedule::Run(std::move(s), 0);
    TfmSchedule* w = RunWindow();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->PollTimer->isActive());
    EXPECT_EQ(w->PollTimer->interval(), 100);
    ASSERT_EQ(w->lbSchedule->count(), 2);
    EXPECT_EQ(w->LineText(0), "2026/03/04  10:00:00   REG1  Nightly  Pending");

    // The tick handler is called directly, so the test does not wait for the timer. Each of the
    // first two ticks starts one event and moves NextIndex on by one; the 100 ms interval stays
    // until both are started.
    w->PollTimerTimer();
    EXPECT_EQ(w->NextIndex(), 1);
    EXPECT_EQ(w->LineText(0), "2026/03/04  10:00:00   REG1  Nightly  In Process");
    EXPECT_EQ(w->LineColor(0), 255 << 16);
    w->PollTimerTimer();
    EXPECT_EQ(w->NextIndex(), 2);
    EXPECT_EQ(w->PollTimer->interval(), 100);

    // Events remain in process: the window looks again every 10 s.
    w->PollTimerTimer();
    EXPECT_TRUE(w->HoldsSchedule());
    EXPECT_EQ(w->PollTimer->interval(), 10000);

    // The codes follow the queue: the first belongs to Nightly's single action, the other two to
    // Twice. The line colours are checked before another tick, so the change has to come from the
    // finished polls and not from the timer.
    FinishPending({2, 4, 2}); // Nightly succeeds; Twice fails once, succeeds once
    EXPECT_EQ(w->LineColor(0), 128 << 8);
    EXPECT_EQ(w->LineText(1), "2026/03/04  10:00:00   REG1  Twice  Partial");
    EXPECT_EQ(w->LineColor(1), 128);
    // With no event in process any more, this tick gives up the schedule and stops the timer. The
    // lines have to keep their text and colour by themselves, since there is no schedule left to
    // read them from.
    w->PollTimerTimer();
    EXPECT_FALSE(w->HoldsSchedule());
    EXPECT_FALSE(w->PollTimer->isActive());
    EXPECT_EQ(w->LineText(1), "2026/03/04  10:00:00   REG1  Twice  Partial");
    EXPECT_EQ(w->LineColor(1), 128);
    w->SchEventCallBack(); // redraw without a schedule keeps the lines
    EXPECT_EQ(w->LineColor(0), 128 << 8);

    // A selected line shows its colour on yellow, never the style's white.
    w->lbSchedule->setCurrentRow(0);
    ui::test::ShowAndShoot(w, "ScheduleRun");
    const QImage image = w->lbSchedule->viewport()->grab().toImage();
    const QRect line = w->lbSchedule->visualItemRect(w->lbSchedule->item(0));
    int yellow = 0, green = 0, white = 0;
    for (int y = line.top(); y <= line.bottom(); ++y)
        for (int x = line.left(); x <= line.right(); ++x) {
            // The grabbed image can have more pixels than the widget has units on a scaled screen,
            // so the position is converted: with an image twice as wide, x = 10 reads pixel 20.
            const QColor c = image.pixelColor(x * image.width() / w->lbSchedule->viewport()->width(),
                                              y * image.height() / w->lbSchedule->viewport()->height());
            // The limits are loose because smoothed text edges blend the two colours. Each
            // comparison adds 0 or 1, so the sums count pixels. Green stands for the line's own
            // colour, 128 << 8, drawn on the yellow selection.
            yellow += c.red() > 200 && c.green() > 200 && c.blue() < 80;
            green += c.green() > 90 && c.red() < 90 && c.blue() < 90;
            white += c.red() > 240 && c.green() > 240 && c.blue() > 240;
        }
    EXPECT_GT(yellow, 0);
    EXPECT_GT(green, 0);
    EXPECT_EQ(white, 0);
}

TEST_F(SchedFormsTest, RunWindowCountsDownToTheNextEventAndSkipsAMissingMachine) {
    AddScript("Nightly", 1);
    auto s = MakeSchedule("Later", {{"GONE", At(10, 0)}, {"REG1", At(10, 2, 30)}});
    s->RunMode = 0;
    // The schedule is planned one second before the first event. Planned at 10:00:00 sharp, mode 0
    // would move an event set for 10:00 to the next day.
    clock.now = EncodeDate(2026, 3, 4) + At(9, 59, 59);
    tSchedule::Run(std::move(s), 1);
    TfmSchedule* w = RunWindow();
    ASSERT_TRUE(w);
    clock.now = EncodeDate(2026, 3, 4) + At(10, 0, 0);
    {
        ScriptedMessages boxes; // the start is unattended: its message goes into the log
        w->PollTimerTimer();
        EXPECT_TRUE(boxes.Seen().empty());
    }
    EXPECT_EQ(w->LineText(0), "2026/03/04  10:00:00   GONE  Nightly  Failed");
    EXPECT_EQ(w->LineColor(0), 255);
    // The failed event is behind, so this tick counts down to 10:02:30. From 10:00:00 that is 150
    // s, shown as 2 minutes, and the clock is at second 0, so the next look comes after the full
    // 20 s. The waiting event's row becomes the current one.
    w->PollTimerTimer();
    EXPECT_EQ(FromQ(w->lbNextPollTime->text()), "2 minutes.");
    EXPECT_EQ(w->PollTimer->interval(), 20000);
    EXPECT_EQ(w->lbSchedule->currentRow(), 1);
    // 45 s are left now, so the text changes to seconds and the timer to one tick a second.
    clock.now = EncodeDate(2026, 3, 4) + At(10, 1, 45);
    w->PollTimerTimer();
    EXPECT_EQ(FromQ(w->lbNextPollTime->text()), "45 seconds.");
    EXPECT_EQ(w->PollTimer->interval(), 1000);
    // The missing machine opened no poll session, so the one counted below belongs to REG1. It
    // starts when the clock equals its planned time, not a tick later.
    EXPECT_TRUE(started.empty());
    clock.now = EncodeDate(2026, 3, 4) + At(10, 2, 30);
    w->PollTimerTimer();
    EXPECT_EQ(started.size(), 1u);
    EXPECT_TRUE(History().PortPendingEvents("PORT1")[0]->Calendar); // the run flag of the calendar
}

TEST_F(SchedFormsTest, EmptyScheduleIsFreedOnTheFirstTickAndClosingFreesTheWindow) {
    tSchedule::Run(MakeSchedule("Empty", {}), 0);
    // QPointer turns null when the window is destroyed, which lets the last check see the deletion
    // without touching freed memory.
    QPointer<TfmSchedule> w = RunWindow();
    ASSERT_TRUE(w);
    w->PollTimerTimer();
    EXPECT_FALSE(w->HoldsSchedule());
    EXPECT_EQ(w->lbSchedule->count(), 0);
    w->btnCancel->click();
    // No event loop runs in the test, so a deletion put off with deleteLater happens only when
    // these events are sent by hand.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w);
}

TEST_F(SchedFormsTest, OverduePromptRunsTheScheduleAfterAHundredSecondsUnlessToldNot) {
    // Puts the recorder back in place of the real run window, so the schedule the prompt starts
    // can be inspected in runs.
    SetScheduleWindowFactory([this](std::unique_ptr<tSchedule> s, const TScheduleRunOptions& o) {
        runs.push_back(std::move(s));
        runOptions.push_back(o);
    });
    auto* prompt = new TfrmOvedueSched(nullptr, MakeSchedule("Late", {{"REG1", At(9, 0)}}));
    QPointer<TfrmOvedueSched> guard(prompt);
    EXPECT_EQ(FromQ(prompt->lblName->text()), "Late");
    EXPECT_EQ(FromQ(prompt->lblTimeLeft->text()), "000");
    EXPECT_TRUE(prompt->TheTimer->isActive());
    // The first tick takes the label from 000 to 99, and 99 ticks bring it to 1. The hundredth
    // tick, after the loop, runs the schedule. Comparing numbers leaves the label free to pad with
    // zeros.
    for (int left = 99; left >= 1; --left) {
        prompt->TheTimerTimer();
        ASSERT_EQ(prompt->lblTimeLeft->text().toInt(), left);
    }
    EXPECT_TRUE(runs.empty());
    prompt->TheTimerTimer();
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0]->ScheduleId, "Late");
    EXPECT_EQ(runs[0]->RunFlag, 1);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(guard);

    // Answering No must not add a second run. If the prompt is still there at the end, TearDown
    // finds it by its object name.
    auto* declined = new TfrmOvedueSched(nullptr, MakeSchedule("Skip", {{"REG1", At(9, 0)}}));
    declined->btnNo->click();
    EXPECT_EQ(runs.size(), 1u);
}

TEST_F(SchedFormsTest, MaintenanceAcceptRefusesWhatCannotBeSaved) {
    InsertSchedule(*MakeSchedule("Taken", {{"REG1", At(1, 0)}}));
    struct Case {
        const char* name;
        std::string id;
        bool events;
        bool autoExport;
        std::string file;
        const char* message; // null: accepted
    };
    // Each refused case breaks one rule only, so the message expected does not depend on the order
    // of the checks.
    const Case cases[] = {
        {"no events", "Mine", false, false, "", "This schedule contains no events."},
        {"export without file", "Mine", true, true, "", "You must have a filename selected"},
        {"empty id", "", true, false, "", "Schedule ID required"},
        {"id of another", "Taken", true, false, "", "This Schedule Id is already in use."},
        {"own id", "Mine", true, true, "out.txt", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = c.events ? MakeSchedule("Mine", {{"REG1", At(1, 0)}}) : MakeSchedule("Mine", {});
        TScheduleMaintContext ctx;
        ctx.Schedule = s.get();
        // The list holds the schedule's own id too. The last case shows that keeping that id is
        // accepted, while "Taken" is refused.
        ctx.IdsInUse = {"Mine", "Taken"};
        TfmScheduleMaint form(nullptr, &ctx);
        EXPECT_EQ(form.edtFileName->isEnabled(), false);
        form.edSchId->setText(ToQ(c.id));
        if (c.autoExport)
            form.cbxAutoExport->click();
        // The field starts disabled, but setText works on a disabled field as well, so each case
        // can fill it.
        form.edtFileName->setText(ToQ(c.file));
        ScriptedMessages boxes;
        if (c.message)
            boxes.Expect(c.message);
        form.btnAccept->click();
        EXPECT_TRUE(boxes.AllAnswered());
        // A dialog that has not been closed has the result 0, so 0 here means the accept was
        // refused and the form stays open.
        EXPECT_EQ(form.result(), c.message ? 0 : int(QDialog::Accepted));
        if (!c.message) {
            // An accepted form writes into the schedule the context points to; there is no
            // separate result object to fetch.
            EXPECT_TRUE(s->AutoExport);
            EXPECT_EQ(s->FileName, "out.txt");
            EXPECT_EQ(s->EventCount(), 1);
        }
    }
}

TEST_F(SchedFormsTest, FileNameGetsTxtUnlessItEndsInTxtOrCsv) {
    auto s = MakeSchedule("Mine", {{"REG1", At(1, 0)}});
    TScheduleMaintContext ctx;
    ctx.Schedule = s.get();
    TfmScheduleMaint form(nullptr, &ctx);
    // The ending is compared without regard to case and the typed spelling is kept. Another
    // extension is not replaced: x.doc becomes x.doc.txt. An empty name becomes plain .txt.
    const std::pair<const char*, const char*> cases[] = {
        {"out", "out.txt"}, {"out.CSV", "out.CSV"}, {"a.Txt", "a.Txt"}, {"", ".txt"}, {"x.doc", "x.doc.txt"}};
    for (const auto& [typed, expected] : cases) {
        form.edtFileName->setText(typed);
        // setText does not emit editingFinished, the signal that leads to the correction, so the
        // test emits it.
        emit form.edtFileName->editingFinished();
        EXPECT_EQ(FromQ(form.edtFileName->text()), expected);
    }
}

TEST_F(SchedFormsTest, ScheduleListRunUseSetsRunModeAndDelay) {
    AddScript("Nightly", 1);
    InsertSchedule(*MakeSchedule("Alpha", {{"REG1", At(1, 0)}}));
    TSchedSelectContext ctx;
    TfmSchedSelct form(nullptr, &ctx);
    ASSERT_EQ(form.SchedList->count(), 1);
    EXPECT_TRUE(form.btnSelect->isEnabled());
    form.rgMode->SetItemIndex(2);
    // 01:30 is read as hours and minutes: 1.5 hours, or 1.5 / 24 = 0.0625 of a day.
    form.edtListTime->setText("01:30");
    form.SchedList->item(0)->setSelected(true);
    form.btnSelect->click();
    ASSERT_TRUE(ctx.Chosen);
    EXPECT_EQ(ctx.Chosen->ScheduleId, "Alpha");
    EXPECT_EQ(ctx.Chosen->RunMode, 2);
    EXPECT_NEAR(ctx.Chosen->RunDelay, 1.5 / 24, 1e-9);
    EXPECT_EQ(form.result(), int(QDialog::Accepted));

    TSchedSelectContext maint;
    maint.MaintOnly = true;
    TfmSchedSelct list(nullptr, &maint);
    EXPECT_FALSE(list.btnSelect->isEnabled());
    // isHidden is asked because the form itself is not shown, and isVisible would be false for
    // each of its controls.
    EXPECT_TRUE(list.rgMode->isHidden());
}

// The list opens at half of the main form's left and top coordinates.
TEST_F(SchedFormsTest, ScheduleListIsPlacedOverTheMainForm) {
    QWidget mainForm;
    // The list form gets no parent, so this object name is what the test offers it to find the
    // main form by.
    mainForm.setObjectName("frmMainMenu");
    mainForm.move(400, 300);
    mainForm.show();
    // Makes sure the window really went where it was put; otherwise the expected half, 200 and
    // 150, would mean nothing.
    ASSERT_EQ(mainForm.pos(), QPoint(400, 300));
    TSchedSelectContext ctx;
    TfmSchedSelct form(nullptr, &ctx);
    EXPECT_EQ(form.pos(), QPoint(200, 150));
}

TEST_F(SchedFormsTest, EditRenamesTheRecordAndDuplicateCancelledChangesNothing) {
    AddScript("Nightly", 1);
    InsertSchedule(*MakeSchedule("Old", {{"REG1", At(1, 0)}}));
    TSchedSelectContext ctx;
    ctx.MaintOnly = true;
    TfmSchedSelct form(nullptr, &ctx);
    form.SchedList->item(0)->setSelected(true);
    // The click does not return while the modal dialog is open, so the steps for that dialog are
    // handed over beforehand as a function.
    DriveModals({[](QDialog& d) {
                    Named<QLineEdit>(d, "edSchId")->setText("New");
                    Named<QPushButton>(d, "btnAccept")->click();
                }},
                [&] { form.btnEdit->click(); });
    // The changed id has to replace the old record rather than add a second one.
    EXPECT_FALSE(GetSchedule("Old"));
    ASSERT_TRUE(GetSchedule("New"));
    EXPECT_EQ(form.ListedIds(), (std::vector<std::string>{"New"}));

    form.SchedList->item(0)->setSelected(true);
    DriveModals({[](QDialog& d) { Named<QPushButton>(d, "btnCancel")->click(); }},
                [&] { form.btnDuplicate->click(); });
    // A cancelled duplicate must not leave a copy in the file, so the count is still one.
    EXPECT_EQ(OpenSchedFile().RecordCount(), 1);
    EXPECT_EQ(form.ListedIds(), (std::vector<std::string>{"New"}));
}

TEST_F(SchedFormsTest, EventOfADeletedMachineOpensWithoutMachineAndNeedsOne) {
    AddScript("Nightly", 1);
    tSchEvent e;
    e.MachineId = "GONE";
    e.ScriptId = "Nightly";
    e.SetRunTime(At(7, 15));
    TSchEventMaintContext ctx;
    ctx.Event = &e;
    ScriptedMessages boxes;
    // Both messages are listed before the form is built, because the first one comes from its
    // constructor. The second answers the accept without a machine.
    boxes.Expect("GONE was deleted, select a new machine.").Expect("Machine must be specified");
    TfmSchedEventMaint form(nullptr, &ctx);
    EXPECT_EQ(form.cbMachId->currentIndex(), -1);
    EXPECT_EQ(form.cbMachId->count(), 1);
    // The stale id is cleared in the caller's event as soon as the form opens, before anything is
    // accepted.
    EXPECT_EQ(e.MachineId, "");
    EXPECT_EQ(form.DateTimePicker1->time(), QTime(7, 15));
    form.btnAccept->click();
    EXPECT_EQ(form.result(), 0);

    form.cbMachId->setCurrentIndex(0);
    // Setting the index from code does not emit activated. It is emitted here as if the user had
    // picked the machine, and the script box must then offer one script.
    emit form.cbMachId->activated(0);
    ASSERT_EQ(form.cbScrptId->count(), 1);
    form.cbScrptId->setCurrentIndex(0);
    form.DateTimePicker1->setTime(QTime(8, 30));
    form.btnAccept->click();
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    EXPECT_EQ(e.MachineId, "REG1");
    EXPECT_EQ(e.ScriptId, "Nightly");
    EXPECT_NEAR(e.RunTime(), At(8, 30), 1e-9);
    EXPECT_TRUE(boxes.AllAnswered());
}

// The time is typed as a person types it: hours, minutes, seconds and AM/PM
// in turn, the separators optional.
TEST_F(SchedFormsTest, TimeToPollTakesTypedHoursAndMinutes) {
    tSchEvent e;
    e.SetRunTime(At(7, 15));
    TSchEventMaintContext ctx;
    ctx.Event = &e;
    ScriptedMessages boxes;
    // The event names no machine or script, so message boxes are answered as they come and not
    // checked.
    boxes.AnswerAll(mrOk);
    TfmSchedEventMaint form(nullptr, &ctx);
    form.show();
    struct Case {
        const char* typed;
        QTime time;
    };
    // One letter is enough for the last part: A gives the morning and P the afternoon, so 2:00:00
    // P is 14:00.
    const Case cases[] = {
        {"10:45:00 PM", QTime(22, 45)},
        {"9:05:30 AM", QTime(9, 5, 30)},
        {"11:30:00 A", QTime(11, 30)},
        {"2:00:00 P", QTime(14, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        form.DateTimePicker1->setFocus();
        // The same form serves all cases, so each one goes back to the hours and types over the
        // time left by the one before.
        form.DateTimePicker1->setSelectedSection(QDateTimeEdit::HourSection);
        QTest::keyClicks(form.DateTimePicker1, c.typed);
        EXPECT_EQ(form.DateTimePicker1->time(), c.time) << form.DateTimePicker1->text().toStdString();
    }
}

} // namespace
