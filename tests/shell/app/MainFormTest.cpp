// The main form: its menu tree and buttons by caption, the invisible shortcut
// menu, commands of other shell parts reached through the command table, the
// application-wide error message, the history window, activations.
#include "platform/ui/testing/Shots.h"
#include "platform/ui/testing/TextFit.h"
#include "tests/shell/app/AppFixture.h"

#include "tests/core/framework/forms/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

#include "core/framework/Globals.h"
#include "platform/base/Exception.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/testing/ScriptedFileDialogs.h"
#include "polling/Actn.h"
#include "polling/History.h"
#include "tests/support/TestModel.h"

#include <QAction>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <fstream>

namespace ecr::test {
namespace {

using Path = std::vector<std::string>;

// Items are looked up by the captions on the way down from the menu bar, ampersands included, so
// changing an access key breaks a path just as renaming the item does.
TEST_F(AppTest, MainMenuHoldsEveryItemUnderItsCaption) {
    TfrmMainMenu& form = StartProgram();
    EXPECT_EQ(form.windowTitle().toStdString(), "Zentry Systems");
    const Path items[] = {
        {"Co&mmunicate", "Prompted"},
        {"Co&mmunicate", "Scripted"},
        {"Co&mmunicate", "Scheduled"},
        {"Co&mmunicate", "Save Programs", "A Program"},
        {"Co&mmunicate", "Save Programs", "Programs"},
        {"Co&mmunicate", "Save Programs", "All Programs"},
        {"Co&mmunicate", "Send Programs", "A Program"},
        {"Co&mmunicate", "Send Programs", "Programs"},
        {"Co&mmunicate", "Send Programs", "All Programs"},
        {"Co&mmunicate", "Communications Menu"},
        {"&Data", "Polled Data"},
        {"&Data", "Polling Logs"},
        {"&Data", "Open Data Directory"},
        {"&Data", "History"},
        {"Maintai&n", "Maintain Programs"},
        {"&Setup", "Schedules"},
        {"&Setup", "Scripts"},
        {"&Setup", "Machines"},
        {"&Setup", "Communications Setup"},
        {"&Setup", "Setup Menu"},
        {"E&xit", "Exit Zentry"},
        {"&Help", "Contents"},
        {"&Help", "About"},
    };
    // A non-fatal check, so one run names each missing item instead of stopping at the first.
    for (const Path& path : items)
        EXPECT_NE(form.MenuItem(path), nullptr) << path.back();

    // Top-level menus in order; "ShortCuts" exists but never shows.
    std::vector<std::string> menus;
    // Hidden menus are left out before the comparison, which also fixes the order from left to
    // right.
    for (QAction* a : form.mnuMain->actions())
        if (a->isVisible())
            menus.push_back(a->text().toStdString());
    EXPECT_EQ(menus, (Path{"Co&mmunicate", "&Data", "Maintai&n", "&Setup", "E&xit", "&Help"}));
    QAction* shortcuts = form.MenuItem({"ShortCuts"});
    ASSERT_NE(shortcuts, nullptr);
    EXPECT_FALSE(shortcuts->isVisible());
}

TEST_F(AppTest, ButtonsAndShortcutsCarryTheirCaptionsAndKeys) {
    TfrmMainMenu& form = StartProgram();
    ui::test::ShowAndShoot(&form, "MainForm");
    ui::test::ExpectTextFits(&form, "MainForm");
    struct Case {
        const char* name;
        const char* caption;
        const char* hint;
        const char* shortcut; // the invisible menu's item
        const char* keys;
    };
    // Texts are compared exactly. The first hint ends with a blank that belongs to it, and an
    // empty hint means the button must have no tool tip.
    const Case cases[] = {
        {"bbtnComm", "Co&mmunicate", "Send and Save Information ", "Communicate", "Ctrl+M"},
        {"bbtnData", "&Data", "Display and Print Polled Reports", "Data", "Ctrl+D"},
        {"bbtnMaint", "Maintai&n", "Maintain ECR Programs", "Maintain", "Ctrl+N"},
        {"bbtnSetup", "&Setup", "", "Setup", "Ctrl+S"},
        {"bbtnHelp", "&Help", "", "Help", "Ctrl+H"},
        {"BBtnClose", "E&xit", "", "Exit", "Ctrl+X"},
    };
    for (const Case& c : cases) {
        // The search starts at the button panel and goes by object name, so a button that is
        // renamed or moved off the panel is not found.
        auto* button = form.pnlBitButtons->findChild<QToolButton*>(c.name);
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_EQ(button->text().toStdString(), c.caption);
        EXPECT_EQ(button->toolTip().toStdString(), c.hint);
        QAction* item = form.MenuItem({"ShortCuts", c.shortcut});
        ASSERT_NE(item, nullptr) << c.shortcut;
        EXPECT_EQ(item->shortcut().toString().toStdString(), c.keys);
        // Shortcuts work although their menu never shows.
        EXPECT_TRUE(form.actions().contains(item));
    }
    EXPECT_NE(form.findChild<QTimer*>("theTimer"), nullptr);
    // This is the state before the first tick; once a tick has run, the interval is a minute.
    EXPECT_EQ(form.theTimer->interval(), 1000);
    EXPECT_TRUE(form.theTimer->isActive());
}

// Each key belongs to two actions, the visible item and its twin in the invisible menu. Qt treats
// a key shared by two active window shortcuts as ambiguous and triggers neither, so the visible
// item may only display its key and must keep the narrower context.
TEST_F(AppTest, TheVisibleMenusShowTheShortcutsThatWork) {
    TfrmMainMenu& form = StartProgram();
    const std::pair<Path, const char*> cases[] = {
        {{"Co&mmunicate", "Communications Menu"}, "Ctrl+M"},
        {{"&Data", "Polled Data"}, "Ctrl+D"},
        {{"Maintai&n", "Maintain Programs"}, "Ctrl+N"},
        {{"&Setup", "Setup Menu"}, "Ctrl+S"},
        {{"E&xit", "Exit Zentry"}, "Ctrl+X"},
        {{"&Help", "Contents"}, "Ctrl+H"},
    };
    for (const auto& [path, keys] : cases) {
        QAction* item = form.MenuItem(path);
        ASSERT_NE(item, nullptr) << path.back();
        EXPECT_EQ(item->shortcut().toString().toStdString(), keys) << path.back();
        // Only while its menu is open: the window's key stays with the invisible menu's item.
        EXPECT_EQ(item->shortcutContext(), Qt::WidgetShortcut) << path.back();
    }
    // "Setup Menu" does what the Setup button does.
    DriveModals({[](QDialog& setup) {
                    EXPECT_EQ(setup.windowTitle().toStdString(), "Setup Menu");
                    // The dialog has to be closed here, because trigger() below does not return
                    // while the modal menu is open.
                    setup.reject();
                }},
                [&] {
                    form.MenuItem({"&Setup", "Setup Menu"})->trigger();
                });
}

// Commands that other shell parts carry out: each reaches its installed
// function with its owner, or says it is not available.
struct HookCase {
    // The name under which the function stands in the shell's command table.
    const char* command;
    Path menuPath; // empty: the dispatcher operation is called directly
    // The message expected when the table holds no function for the command.
    const char* missingText;
};

// The fixture is set up and torn down for each parameter, so each command is tried against a
// freshly started program.
class ShellCommandTest : public AppTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(ShellCommandTest, RunsTheInstalledFunctionElseSaysItIsMissing) {
    const HookCase& c = GetParam();
    TfrmMainMenu& form = StartProgram();
    // Used twice, without and with an installed function. A failed ASSERT inside returns from the
    // lambda only, and the checks after the call still run.
    auto trigger = [&] {
        if (!c.menuPath.empty()) {
            QAction* item = form.MenuItem(c.menuPath);
            ASSERT_NE(item, nullptr);
            item->trigger();
        } else {
            // Only the exports case has an empty path, so the direct call can be fixed here.
            Effector().DoExports();
        }
    };
    // Without the part that carries it out (the program installs the shell's parts at start-up).
    InstallCommand(c.command, nullptr);
    {
        // The inner block ends this script of messages before the second half begins, where no
        // message is expected.
        ScriptedMessages boxes;
        boxes.Expect(c.missingText);
        trigger();
        EXPECT_TRUE(boxes.AllAnswered());
    }
    int runs = 0;
    QObject* owner = nullptr;
    // This is the second install under the same name. The fixture saves the previous function with
    // emplace, which leaves an existing entry alone, so teardown puts back the program's own
    // function and not the null set above.
    InstallCommand(c.command, [&](QObject* o) {
        ++runs;
        owner = o;
    });
    ScriptedMessages none;
    trigger();
    EXPECT_EQ(runs, 1);
    // The installed function must be handed an owner object; which object it is stays open here.
    EXPECT_NE(owner, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ShellCommandTest,
    ::testing::Values(
        HookCase{shellcmd::DoReports, {"&Data", "Polled Data"}, "Polled Data is not available."},
        HookCase{
            shellcmd::PollASchedule, {"Co&mmunicate", "Scheduled"}, "Scheduled polling is not available."},
        HookCase{shellcmd::DoSchedMaint, {"&Setup", "Schedules"}, "Schedule maintenance is not available."},
        HookCase{shellcmd::DoExports, {}, "Exports is not available."}));

// The same failing command is run from the button and from the menu item, and both ways must end
// in the application's message instead of an exception that leaves the click.
TEST_F(AppTest, AnErrorInACommandIsShownAndTheFormStaysUsable) {
    TfrmMainMenu& form = StartProgram();
    int runs = 0;
    InstallCommand(shellcmd::DoReports, [&](QObject*) {
        ++runs;
        throw Exception("the browser failed");
    });
    ScriptedMessages boxes;
    // Expected twice, once for each way of starting the command.
    boxes.Expect("This program has generated an error - the browser failed");
    boxes.Expect("This program has generated an error - the browser failed");
    form.bbtnData->click();
    form.MenuItem({"&Data", "Polled Data"})->trigger();
    // A count of 2 shows that the first error did not keep the command from being run again.
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(boxes.AllAnswered());
    EXPECT_TRUE(form.bbtnData->isEnabled());
}

TEST_F(AppTest, HistoryItemOpensOneHistoryWindowAndBringsItBack) {
    TfrmMainMenu& form = StartProgram();
    // Counts visible windows by their qualified class name, so a window that exists but is hidden
    // does not count.
    auto historyWindows = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("ecr::TfmHistoryMaint") && w->isVisible())
                ++n;
        return n;
    };
    form.MenuItem({"&Data", "History"})->trigger();
    // The event loop gets 20 ms to handle whatever opening the window has posted.
    Pump(20);
    EXPECT_EQ(historyWindows(), 1);
    form.MenuItem({"&Data", "History"})->trigger();
    Pump(20);
    // A second window would make this 2; the item must bring back the one already open.
    EXPECT_EQ(historyWindows(), 1);
}

TEST_F(AppTest, DataMenuOffersOneItemPerPendingPortThatOpensThatPortsWindow) {
    TfrmMainMenu& form = StartProgram();
    // Declared before the action that is built on it, so it is destroyed after the action.
    tEcrTest100 model;
    tActnRpt action(nullptr, model);
    action.SetActnObj(*model.FindRptByClass("tEcrRptTestDaily"));
    // COM3 is queued twice and comes first, which tests two rules at once: one item for each port,
    // and the order in which ports first appear rather than the alphabet.
    for (const char* port : {"Direct to COM3", "Direct to COM1", "Direct to COM3"}) {
        tHistoryEvent e(nullptr, &action, port, "REG1", "Prompted", "User", false);
        History().AddPending(e);
    }
    auto captions = [&] {
        // The port items are brought up to date when the menu is about to open. Emitting the
        // signal by hand does this without showing the menu; without it the list would lag behind
        // the queue.
        emit form.mnuData->aboutToShow();
        Path out;
        for (QAction* a : form.mnuData->actions())
            out.push_back(a->text().toStdString());
        return out;
    };
    // The menu's own four items come first. The three events then give two ports, COM3 before
    // COM1.
    const Path expected{"Polled Data", "Polling Logs",   "Open Data Directory",
                        "History",     "Direct to COM3", "Direct to COM1"};
    EXPECT_EQ(captions(), expected);
    // Opening again rebuilds the port items instead of adding more.
    EXPECT_EQ(captions(), expected);

    // The lookup works because captions() has just rebuilt the menu with the port items.
    form.MenuItem({"&Data", "Direct to COM1"})->trigger();
    Pump(20);
    QStringList open;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->inherits("ecr::TfmHistoryMaint") && w->isVisible())
            open << w->windowTitle();
    // Comparing the whole list also proves that no other history window is visible.
    EXPECT_EQ(open, QStringList{"Direct to COM1"});

    // No pending events: only the menu's own items.
    History().FailAllPending();
    // Once the pending events have been failed, the next opening of the menu must also remove the
    // port items built earlier.
    EXPECT_EQ(captions(), (Path{"Polled Data", "Polling Logs", "Open Data Directory", "History"}));
}

TEST_F(AppTest, CommunicationsSetupOpensWithoutWaitingAndWritesHistoryTxt) {
    TfrmMainMenu& form = StartProgram();
    QAction* item = form.MenuItem({"&Setup", "Communications Setup"});
    ASSERT_NE(item, nullptr);
    // The dialog is not modal, so trigger() returns while it is still open. It is therefore looked
    // up among the top-level windows and not driven by DriveModals.
    item->trigger();
    // A QPointer turns null when its object is destroyed, so the test can ask later whether the
    // dialog is gone without touching freed memory.
    QPointer<QDialog> setup;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->windowTitle() == "Communications Setup" && w->isVisible())
            setup = qobject_cast<QDialog*>(w);
    ASSERT_TRUE(setup);
    EXPECT_FALSE(setup->isModal());
    // The leading zero is deliberate: the file must keep the text as entered, while the setting is
    // read as the number 7.
    Named<QLineEdit>(*setup, "edtInitRetry")->setText("07");
    Named<QPushButton>(*setup, "btnAccept")->click();
    // Objects released with deleteLater wait for a DeferredDelete event. No event loop runs at
    // this point, so those events are delivered by hand; otherwise the dialog would still exist at
    // the next check.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(setup); // it frees itself
    // Opened in binary mode so that line ends are not translated on any platform.
    std::ifstream in(dataDir / "History.txt", std::ios::binary);
    ASSERT_TRUE(in);
    std::string first;
    std::getline(in, first);
    // getline stops at the line feed and drops it, so the remaining carriage return shows that the
    // line ends in CR LF.
    EXPECT_EQ(first, "07\r");
    EXPECT_EQ(History().InitRetry(), 7);
}

// Follows the close question through its outcomes: No keeps the program open, Yes closes it, and
// with nothing running or queued there is no question. The closed counter is carried through the
// whole test, so each expected value builds on the one before.
TEST_F(AppTest, ExitAsksWhileSessionsRunAndStaysOnNo) {
    TfrmMainMenu& form = StartProgram();
    int closed = 0;
    QObject::connect(&form, &TfrmMainMenu::Closed, [&] { ++closed; });
    int running = 2;
    // The function reads the variable by reference, so later changes to running reach the form
    // without setting it again.
    form.SetRunningSessions([&] { return running; });
    {
        ScriptedMessages boxes;
        boxes.Expect(
            "2 poll sessions are still running. If the program ends now, their events end as failed at "
            "the next start. Exit anyway?",
            mrNo);
        form.MenuItem({"E&xit", "Exit Zentry"})->trigger();
        EXPECT_TRUE(boxes.AllAnswered());
        // Ending sessions is not undone: Enter answers No.
        ASSERT_EQ(boxes.Seen().size(), 1u);
        // Masking leaves other flags, such as an icon, out of the comparison; both the Yes/No
        // buttons and the second button as default must be present.
        EXPECT_EQ(boxes.Seen()[0].flags & (MB_YESNO | MB_DEFBUTTON2), unsigned(MB_YESNO | MB_DEFBUTTON2));
    }
    EXPECT_EQ(closed, 0);
    {
        ScriptedMessages boxes;
        // Only a fragment of the message is given this time, as its full wording was checked
        // above.
        boxes.Expect("poll sessions are still running", mrYes);
        form.BBtnClose->click();
        EXPECT_TRUE(boxes.AllAnswered());
    }
    EXPECT_EQ(closed, 1);
    // Queued events end as failed too: they are counted beside the running sessions.
    struct QueueCase {
        int running, pending;
        const char* asked;
    };
    // The pending count includes the events of running sessions: 1 running and 3 pending are
    // reported as 1 session and 2 queued events. The first row checks the singular wording, the
    // second the plural.
    const QueueCase queued[] = {
        {0, 1,
         "1 event is queued. If the program ends now, its event ends as failed at the next start. "
         "Exit anyway?"},
        {0, 3, "3 events are queued. If the program ends now, their events end as failed"},
        {1, 3,
         "1 poll session is still running and 2 events are queued. If the program ends now, their events "
         "end as failed"},
    };
    for (const QueueCase& c : queued) {
        SCOPED_TRACE(c.asked);
        running = c.running;
        // The row is captured by reference, which holds because the array outlives the loop and
        // the function is cleared right after it.
        form.SetPendingEvents([&] { return c.pending; });
        // The form was already closed by the Yes above, so it is shown again before it is asked to
        // close.
        form.show();
        ScriptedMessages boxes;
        boxes.Expect(c.asked, mrNo);
        form.close();
        EXPECT_TRUE(boxes.AllAnswered());
        // Still 1 from the earlier Yes: answering No must not add to it.
        EXPECT_EQ(closed, 1);
    }
    // Without this, the last row's 3 pending events would still raise the question in the final
    // step.
    form.SetPendingEvents({});
    // Nothing running: no question.
    running = 0;
    form.show();
    ScriptedMessages none;
    form.close();
    EXPECT_EQ(closed, 2);
}

TEST_F(AppTest, OpenDataDirectoryWithoutAFileManagerShowsThePath) {
    TfrmMainMenu& form = StartProgram();
    std::vector<std::filesystem::path> opened;
    // Read by the opener at each call, so changing it turns the same opener from failing to
    // succeeding.
    bool fileManager = false;
    // The previous opener is kept, because this setting belongs to the whole process and not to
    // the program under test.
    ui::DesktopOpener previous = ui::SetDesktopOpener([&](const std::filesystem::path& p) {
        opened.push_back(p);
        return fileManager;
    });
    {
        ScriptedMessages boxes;
        boxes.Expect("No file manager could open the data folder. The data folder is:\n" +
                     GetAliasDirectory(GetDataAlias()).string());
        form.MenuItem({"&Data", "Open Data Directory"})->trigger();
        EXPECT_TRUE(boxes.AllAnswered());
    }
    fileManager = true;
    {
        ScriptedMessages none;
        form.MenuItem({"&Data", "Open Data Directory"})->trigger();
    }
    // Both attempts reached the opener, the failed one included, so the message is a fallback
    // after trying and not a replacement for it.
    EXPECT_EQ(opened.size(), 2u);
    // The opener refers to local variables of this test, so it must be replaced before they go out
    // of scope.
    ui::SetDesktopOpener(previous);
}

TEST_F(AppTest, FileDialogsStartInTheDataFoldersExportFolder) {
    StartProgram();
    ui::test::ScriptedFileDialogs dialogs;
    // Neither dialog returns a file name, as only the folder it starts in matters here.
    dialogs.Expect(ui::FileDialogKind::Save, std::nullopt);
    dialogs.Expect(ui::FileDialogKind::Save, std::nullopt);
    ui::SaveFileName("Export File", "Text|*.txt");
    ui::SaveFileName("Export File", "Text|*.txt", "x.txt",
                     dataDir / "elsewhere"); // a folder of its own stays
    // Built from the data alias, so the expected folder follows wherever the test data lives.
    const std::filesystem::path exports = GetAliasDirectory(GetDataAlias()) / "Program Exports";
    ASSERT_EQ(dialogs.Seen().size(), 2u);
    EXPECT_EQ(dialogs.Seen()[0].initialDir, exports);
    // Naming the folder is not enough; it has to exist by the time the dialog starts in it.
    EXPECT_TRUE(std::filesystem::is_directory(exports));
    EXPECT_EQ(dialogs.Seen()[1].initialDir, dataDir / "elsewhere");
}

// The counter is followed through three steps: the direct call makes it 1, the window event 2, and
// closing the setup menu 3.
TEST_F(AppTest, EveryActivationBroadcastsAndTheSetupMenuAddsOneOnClosing) {
    TfrmMainMenu& form = StartProgram();
    form.FormActivate();
    // Coming back from another program activates the window again.
    QEvent activate(QEvent::WindowActivate);
    // sendEvent delivers the event before it returns, so the counter can be checked on the next
    // line.
    QApplication::sendEvent(&form, &activate);
    EXPECT_EQ(form.OndrelOpenCount(), 2);
    DriveModals({[](QDialog& setup) {
                    EXPECT_EQ(setup.windowTitle().toStdString(), "Setup Menu");
                    setup.reject();
                }},
                [&] { form.bbtnSetup->click(); });
    // Only one more than before, although the setup menu was both opened and closed.
    EXPECT_EQ(form.OndrelOpenCount(), 3);
}

TEST_F(AppTest, CommunicationsMenuRunsItsCommandsAndStaysOpen) {
    TfrmMainMenu& form = StartProgram();
    int schedules = 0;
    // Replaces the real schedule polling, so the button can be pressed without starting a poll.
    InstallCommand(shellcmd::PollASchedule, [&](QObject*) { ++schedules; });
    DriveModals({[&](QDialog& menu) {
                    EXPECT_EQ(menu.windowTitle().toStdString(), "Communications Menu");
                    const std::pair<const char*, const char*> buttons[] = {
                        {"btnPrompted", "Prompted"},           {"btnScript", "Script"},
                        {"btnSchedule", "Schedule"},           {"btnSaveAPrg", "Save a Program"},
                        {"BitBtnSavePrgs", "Save Programs"},   {"BitBtnSaveAll", "Save All Programs"},
                        {"btnSndAPrg", "Send a Program"},      {"BitBtnSendPrgs", "Send Programs"},
                        {"BitBtnSendAll", "Send All Programs"}};
                    // Buttons are found by object name and then compared by caption, so a caption
                    // that has ended up on the wrong button is noticed.
                    for (auto [name, caption] : buttons) {
                        auto* b = Named<QToolButton>(menu, name);
                        ASSERT_NE(b, nullptr) << name;
                        EXPECT_EQ(b->text().toStdString(), caption);
                    }
                    // Pressed twice within one showing. Had the first command closed the menu, the
                    // visibility check below would fail.
                    Named<QToolButton>(menu, "btnSchedule")->click();
                    Named<QToolButton>(menu, "btnSchedule")->click();
                    EXPECT_TRUE(menu.isVisible());
                    // Ends the modal menu, so that the click that opened it can return.
                    menu.reject();
                }},
                [&] { form.bbtnComm->click(); });
    EXPECT_EQ(schedules, 2);
}

// The calendar's clock: the first tick after a second, then one a minute, and
// the timer off for the whole of each tick, so that a tick that lets messages
// run is never entered twice (and the calendar files are not read every second).
TEST_F(AppTest, UnattendedCalendarTimerTicksEveryMinuteAndRestsDuringATick) {
    TfrmMainMenu& form = StartProgram();
    QTimer* timer = form.theTimer;
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->interval(), 1000);
    EXPECT_TRUE(timer->isActive());
    struct Seen {
        bool active;
        int interval;
    };
    std::vector<Seen> ticks;
    // Replaces the real calendar tick and records the timer's state from inside the tick, the only
    // place where it can be seen at rest.
    InstallCommand(shellcmd::TimerTick, [&](QObject*) {
        ticks.push_back({timer->isActive(), timer->interval()});
        if (ticks.size() == 1)
            throw Exception("a damaged calendar file"); // the timer goes on all the same
    });
    std::vector<std::string> errors;
    // Collects the error texts instead of showing a message, which would wait for an answer in the
    // middle of the tick. The fixture removes the handler at teardown.
    ui::SetExceptionHandler([&](std::exception_ptr e) { errors.push_back(ui::ExceptionText(e)); });
    QElapsedTimer waited;
    waited.start();
    // Ends as soon as the first tick has come, normally after about a second. The limit of five
    // seconds keeps a timer that never fires from hanging the test.
    while (ticks.empty() && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_FALSE(ticks[0].active) << "the timer runs during its tick";
    // The interval is already a minute inside the first tick, so it is changed before the command
    // runs and an exception cannot leave it at a second.
    EXPECT_EQ(ticks[0].interval, 60000);
    EXPECT_EQ(errors, (std::vector<std::string>{"a damaged calendar file"}));
    // The first tick ended in an exception, so this shows that the timer is started again on the
    // failing path as well.
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 60000);
    // A second tick (forced rather than waited a minute for) keeps both.
    QMetaObject::invokeMethod(timer, "timeout");
    // Timer and test share a thread, so the forced tick has finished when the call returns and no
    // events need to be processed. The check is fatal because the next lines read the second
    // entry.
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_FALSE(ticks[1].active);
    EXPECT_EQ(ticks[1].interval, 60000);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 60000);
}

TEST_F(AppTest, TheMainFormKnowsTheDataFolder) {
    TfrmMainMenu& form = StartProgram();
    // The folder is returned with a slash at its end, which dataDir itself lacks, so a file name
    // can be appended directly.
    EXPECT_EQ(form.DataFolder(), dataDir.string() + "/");
}

} // namespace
} // namespace ecr::test
