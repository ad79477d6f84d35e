// The main form: its menu tree and buttons by caption, the invisible shortcut
// menu, commands of other shell parts reached through the command table, the
// application-wide error message, the history window, activations.
#include "tests/shell/app/AppFixture.h"

#include "tests/core/framework/forms/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

#include "platform/base/Exception.h"
#include "polling/History.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QElapsedTimer>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace ecr::test {
namespace {

using Path = std::vector<std::string>;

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
        {"&Data", "Polled Data"},
        {"&Data", "Polling Logs"},
        {"&Data", "Open Data Directory"},
        {"&Data", "History"},
        {"Maintai&n", "Maintain Programs"},
        {"&Setup", "Schedules"},
        {"&Setup", "Scripts"},
        {"&Setup", "Machines"},
        {"E&xit", "Exit Zentry"},
        {"&Help", "Contents"},
        {"&Help", "About"},
    };
    for (const Path& path : items)
        EXPECT_NE(form.MenuItem(path), nullptr) << path.back();

    // Top-level menus in order; "ShortCuts" exists but never shows.
    std::vector<std::string> menus;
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
    struct Case {
        const char* name;
        const char* caption;
        const char* hint;
        const char* shortcut; // the invisible menu's item
        const char* keys;
    };
    const Case cases[] = {
        {"bbtnComm", "Co&mmunicate", "Send and Save Information ", "Communicate", "Ctrl+M"},
        {"bbtnData", "&Data", "Display and Print Polled Reports", "Data", "Ctrl+D"},
        {"bbtnMaint", "Maintai&n", "Maintain ECR Programs", "Maintain", "Ctrl+N"},
        {"bbtnSetup", "&Setup", "", "Setup", "Ctrl+S"},
        {"bbtnHelp", "&Help", "", "Help", "Ctrl+H"},
        {"BBtnClose", "E&xit", "", "Exit", "Ctrl+X"},
    };
    for (const Case& c : cases) {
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
    EXPECT_EQ(form.theTimer->interval(), 1000);
    EXPECT_TRUE(form.theTimer->isActive());
}

// Commands that other shell parts carry out: each reaches its installed
// function with its owner, or says it is not available.
struct HookCase {
    const char* command;
    Path menuPath; // empty: the dispatcher operation is called directly
    const char* missingText;
};

class ShellCommandTest : public AppTest, public ::testing::WithParamInterface<HookCase> {};

TEST_P(ShellCommandTest, RunsTheInstalledFunctionElseSaysItIsMissing) {
    const HookCase& c = GetParam();
    TfrmMainMenu& form = StartProgram();
    auto trigger = [&] {
        if (!c.menuPath.empty()) {
            QAction* item = form.MenuItem(c.menuPath);
            ASSERT_NE(item, nullptr);
            item->trigger();
        } else {
            Effector().DoExports();
        }
    };
    // Without the part that carries it out (the program installs the shell's parts at start-up).
    InstallCommand(c.command, nullptr);
    {
        ScriptedMessages boxes;
        boxes.Expect(c.missingText);
        trigger();
        EXPECT_TRUE(boxes.AllAnswered());
    }
    int runs = 0;
    QObject* owner = nullptr;
    InstallCommand(c.command, [&](QObject* o) {
        ++runs;
        owner = o;
    });
    ScriptedMessages none;
    trigger();
    EXPECT_EQ(runs, 1);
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

TEST_F(AppTest, AnErrorInACommandIsShownAndTheFormStaysUsable) {
    TfrmMainMenu& form = StartProgram();
    int runs = 0;
    InstallCommand(shellcmd::DoReports, [&](QObject*) {
        ++runs;
        throw Exception("the browser failed");
    });
    ScriptedMessages boxes;
    boxes.Expect("This program has generated an error - the browser failed");
    boxes.Expect("This program has generated an error - the browser failed");
    form.bbtnData->click();
    form.MenuItem({"&Data", "Polled Data"})->trigger();
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(boxes.AllAnswered());
    EXPECT_TRUE(form.bbtnData->isEnabled());
}

TEST_F(AppTest, HistoryItemOpensOneHistoryWindowAndBringsItBack) {
    TfrmMainMenu& form = StartProgram();
    auto historyWindows = [] {
        int n = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->inherits("ecr::TfmHistoryMaint") && w->isVisible())
                ++n;
        return n;
    };
    form.MenuItem({"&Data", "History"})->trigger();
    Pump(20);
    EXPECT_EQ(historyWindows(), 1);
    form.MenuItem({"&Data", "History"})->trigger();
    Pump(20);
    EXPECT_EQ(historyWindows(), 1);
}

TEST_F(AppTest, EveryActivationBroadcastsAndTheSetupMenuAddsOneOnClosing) {
    TfrmMainMenu& form = StartProgram();
    form.FormActivate();
    // Coming back from another program activates the window again.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&form, &activate);
    EXPECT_EQ(form.OndrelOpenCount(), 2);
    DriveModals({[](QDialog& setup) {
                    EXPECT_EQ(setup.windowTitle().toStdString(), "Setup Menu");
                    setup.reject();
                }},
                [&] { form.bbtnSetup->click(); });
    EXPECT_EQ(form.OndrelOpenCount(), 3);
}

TEST_F(AppTest, CommunicationsMenuRunsItsCommandsAndStaysOpen) {
    TfrmMainMenu& form = StartProgram();
    int schedules = 0;
    InstallCommand(shellcmd::PollASchedule, [&](QObject*) { ++schedules; });
    DriveModals({[&](QDialog& menu) {
                    EXPECT_EQ(menu.windowTitle().toStdString(), "Communications Menu");
                    const std::pair<const char*, const char*> buttons[] = {
                        {"btnPrompted", "Prompted"},           {"btnScript", "Script"},
                        {"btnSchedule", "Schedule"},           {"btnSaveAPrg", "Save a Program"},
                        {"BitBtnSavePrgs", "Save Programs"},   {"BitBtnSaveAll", "Save All Programs"},
                        {"btnSndAPrg", "Send a Program"},      {"BitBtnSendPrgs", "Send Programs"},
                        {"BitBtnSendAll", "Send All Programs"}};
                    for (auto [name, caption] : buttons) {
                        auto* b = Named<QToolButton>(menu, name);
                        ASSERT_NE(b, nullptr) << name;
                        EXPECT_EQ(b->text().toStdString(), caption);
                    }
                    Named<QToolButton>(menu, "btnSchedule")->click();
                    Named<QToolButton>(menu, "btnSchedule")->click();
                    EXPECT_TRUE(menu.isVisible());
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
    InstallCommand(shellcmd::TimerTick, [&](QObject*) {
        ticks.push_back({timer->isActive(), timer->interval()});
        if (ticks.size() == 1)
            throw Exception("a damaged calendar file"); // the timer goes on all the same
    });
    std::vector<std::string> errors;
    ui::SetExceptionHandler([&](std::exception_ptr e) { errors.push_back(ui::ExceptionText(e)); });
    QElapsedTimer waited;
    waited.start();
    while (ticks.empty() && waited.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    ASSERT_EQ(ticks.size(), 1u);
    EXPECT_FALSE(ticks[0].active) << "the timer runs during its tick";
    EXPECT_EQ(ticks[0].interval, 60000);
    EXPECT_EQ(errors, (std::vector<std::string>{"a damaged calendar file"}));
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 60000);
    // A second tick (forced rather than waited a minute for) keeps both.
    QMetaObject::invokeMethod(timer, "timeout");
    ASSERT_EQ(ticks.size(), 2u);
    EXPECT_FALSE(ticks[1].active);
    EXPECT_EQ(ticks[1].interval, 60000);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 60000);
}

TEST_F(AppTest, TheMainFormKnowsTheDataFolder) {
    TfrmMainMenu& form = StartProgram();
    EXPECT_EQ(form.DataFolder(), dataDir.string() + "/");
}

} // namespace
} // namespace ecr::test
