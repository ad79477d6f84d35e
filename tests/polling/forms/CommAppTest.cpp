#include "platform/ui/testing/Shots.h"
#include "platform/ui/testing/TextFit.h"
#include "tests/polling/forms/CommAppFixture.h"

#include "core/framework/sharp/EcrSharp.h"
#include "platform/base/Paths.h"
#include "platform/print/QrRender.h"
#include "platform/settings/StRegIni.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace ecr::test {
namespace {

TEST_F(CommAppTest, QueuedEventRunsToSuccessfulWithReportHistoryAndLogRow) {
    sim::SharpSim& sim = AddSim(7);
    StoreMachine("REG1", "Direct to COM 7");
    Queue("REG1", "Direct to COM 7");
    History().StartNextEvent("Direct to COM 7");
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_EQ(Windows()[0]->windowTitle().toStdString(), "Communicating with: REG1");
    // A pseudo-terminal has no modem lines: their lights show off, unlike a lit light.
    for (const char* light : {"CTS", "DSR", "DCD", "ERROR"})
        EXPECT_EQ(Windows()[0]->LightColor(light), TfrmCommunicate::LightOffColor()) << light;
    EXPECT_NE(TfrmCommunicate::LightOffColor(), QColor(Qt::yellow));
    EXPECT_NE(TfrmCommunicate::LightOffColor(), QColor(Qt::green));
    // The window as the operator sees it while the report comes in.
    RunUntil(
        [&] { return Windows().empty() || Windows()[0]->Memo()->toPlainText().contains("Reading Report"); },
        20000);
    // The register's answers wait while the window is looked at, so the
    // session cannot end and take the window away meanwhile.
    sim.holdAnswers(true);
    if (!Windows().empty()) {
        TfrmCommunicate* window = Windows()[0];
        ui::test::ShowAndShoot(window, "Communicate");
        ASSERT_EQ(Windows().size(), 1u);
        ui::test::ExpectTextFits(window, "Communicate");
    }
    sim.holdAnswers(false);
    ASSERT_TRUE(RunToEnd());

    EXPECT_EQ(Finished(), std::vector<std::string>{"REG1/" + std::to_string(kSuccessful) + "/2"});
    EXPECT_EQ(callbacks, std::vector<std::string>{"REG1:2"});
    EXPECT_EQ(ReportRows(), (std::vector<std::string>{"1:1:1.23", "1:2:0.45", "1:3:1000"}));
    EXPECT_FALSE(sim.commands().empty());

    const auto rows = LogRows();
    ASSERT_EQ(rows.size(), 1u);
    const auto& row = rows[0];
    EXPECT_EQ(row.at("Result"), "Successful");
    EXPECT_EQ(row.at("MachineID"), "REG1");
    EXPECT_EQ(row.at("StoreNumber"), "12");
    EXPECT_EQ(row.at("MachineNumber"), "1");
    EXPECT_EQ(row.at("CommType"), "Calendar");
    EXPECT_EQ(row.at("Timed"), "yes");
    // Its form, whatever the machine's speed: hours, minutes and seconds.
    EXPECT_TRUE(std::regex_match(row.at("Duration"), std::regex(R"(\d+:\d\d:\d\d)"))) << row.at("Duration");
    const std::vector<std::string> log = SplitLogLines(row.at("LogEntry"));
    const std::regex timed(R"(\d{1,2}:\d\d:\d\d [AP]M .*)");
    ASSERT_GE(log.size(), 4u);
    EXPECT_TRUE(std::regex_match(log.front(), timed)) << log.front();
    for (const char* text : {"Initiating Communications", "Using Direct to COM 7",
                             "Reading Report Daily Report", "Terminating Communications"})
        EXPECT_TRUE(HasLine(log, text)) << text;
    EXPECT_TRUE(HasLine(log, "CTS: OFF  DSR: OFF  DCD: OFF")); // a pseudo-terminal has no modem lines
    EXPECT_TRUE(std::filesystem::exists(EngineDir() / "APRO.LOG"));
    EXPECT_FALSE(History().IsPortActive("Direct to COM 7"));
}

// The closing wait of a session rides on the line timers (one of the session's own is
// running), and the port is freed only once it has run.
TEST_F(CommAppTest, ClosingWaitRunsOnTheLineTimersAndFreesThePortAfterIt) {
    AddSim(7);
    StoreMachine("REG1", "Direct to COM 7");
    Queue("REG1", "Direct to COM 7");
    History().StartNextEvent("Direct to COM 7");
    TPollSession* session = ctrl->Session(1);
    ASSERT_NE(session, nullptr);
    const QPointer<TPollSession> alive(session);
    ASSERT_TRUE(RunUntil([&] { return !alive || alive->State() == MpsDone; }, 20000));
    ASSERT_TRUE(alive);
    const auto timers = session->findChildren<TLinkTimer*>();
    EXPECT_TRUE(std::any_of(timers.begin(), timers.end(), [](TLinkTimer* t) { return t->isActive(); }));
    EXPECT_TRUE(History().IsPortActive("Direct to COM 7"));
    ASSERT_TRUE(RunToEnd());
    EXPECT_FALSE(History().IsPortActive("Direct to COM 7"));
    EXPECT_EQ(callbacks, std::vector<std::string>{"REG1:2"});
}

// The memo shows the progress lines as they stand, lines extended in place
// included, once its batch has been drawn in.
TEST_F(CommAppTest, MemoShowsTheProgressLinesAsTheyStand) {
    AddSim(7).setSilent(true); // the session keeps asking: its window stays open
    StoreMachine("REG1", "Direct to COM 7");
    Queue("REG1", "Direct to COM 7");
    History().StartNextEvent("Direct to COM 7");
    ASSERT_EQ(Windows().size(), 1u);
    QPointer<TfrmCommunicate> window = Windows()[0];
    TProgressLines* lines = window.data();
    lines->Add("first");
    lines->AppendToLast(" and more");
    lines->Add("second");
    // The window is up, alone: its memo is there once it has painted.
    QPlainTextEdit* memo = nullptr;
    ASSERT_TRUE(RunUntil(
        [&] { return !window || (memo = window->findChild<QPlainTextEdit*>("mmoProgress")); }, 2000));
    ASSERT_NE(memo, nullptr) << "the window closed before it painted";
    auto shown = [&] {
        std::string all;
        for (int i = 0; i < lines->Count(); ++i)
            all += (i ? "\n" : "") + lines->Line(i);
        return all;
    };
    ASSERT_TRUE(RunUntil([&] { return !window || memo->toPlainText().toStdString() == shown(); }, 2000));
    ASSERT_TRUE(window) << "the window closed before its memo caught up";
    EXPECT_NE(shown().find("first and more\nsecond"), std::string::npos);
    window->btnCancel->click();
    ASSERT_TRUE(RunToEnd());
}

// A slot's window is built once: the slot's next session gets it back emptied,
// and its title, progress lines and log row are that session's alone.
TEST_F(CommAppTest, ASlotsWindowServesItsNextSessionWithThatSessionsLinesAlone) {
    sim::SharpSim& sim = AddSim(7);
    StoreMachine("REG1", "Direct to COM 7");
    StoreMachine("REG2", "Direct to COM 7");
    Queue("REG1", "Direct to COM 7");
    History().StartNextEvent("Direct to COM 7");
    ASSERT_EQ(Windows().size(), 1u);
    QPointer<TfrmCommunicate> first = Windows()[0];
    ASSERT_TRUE(RunToEnd());
    ASSERT_TRUE(first) << "the slot's window was freed with its session";
    EXPECT_FALSE(first->isVisible());
    EXPECT_TRUE(first->Lines().empty());
    for (const char* light : {"TXD", "RXD", "CTS", "DSR", "DCD", "ERROR"})
        EXPECT_EQ(first->LightColor(light), TfrmCommunicate::LightOffColor()) << light;

    sim.setSilent(true); // the second session keeps asking: its window stays open
    Queue("REG2", "Direct to COM 7");
    History().StartNextEvent("Direct to COM 7");
    ASSERT_EQ(Windows().size(), 1u);
    TfrmCommunicate* second = Windows()[0];
    EXPECT_EQ(second, first.data());
    EXPECT_EQ(second->windowTitle().toStdString(), "Communicating with: REG2");
    for (const std::string& line : second->Lines())
        EXPECT_EQ(line.find("Terminating Communications"), std::string::npos) << line;
    ASSERT_TRUE(
        RunUntil([&] { return second->Memo()->toPlainText().contains("Using Direct to COM 7"); }, 20000));
    EXPECT_EQ(second->Memo()->toPlainText().count("Initiating Communications"), 1);
    EXPECT_FALSE(second->Memo()->toPlainText().contains("Terminating Communications"));
    ui::test::ShowAndShoot(second, "CommunicateReused");
    second->btnCancel->click();
    ASSERT_TRUE(RunToEnd());

    EXPECT_EQ(Finished(), (std::vector<std::string>{"REG1/8/2", "REG2/3/1"}));
    const auto rows = LogRows();
    ASSERT_EQ(rows.size(), 2u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].at("MachineID"), i == 0 ? "REG1" : "REG2");
        const std::vector<std::string> log = SplitLogLines(rows[i].at("LogEntry"));
        for (const char* text : {"Initiating Communications", "Terminating Communications"})
            EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                    [&](const std::string& l) { return l.find(text) != std::string::npos; }),
                      1)
                << rows[i].at("MachineID") << ": " << text;
    }
}

// TXD and RXD light with what the line carries and go out once the line has
// been quiet for their time (the register answers each frame after 60 ms),
// while the session goes on.
TEST_F(CommAppTest, LineLightsLightWithTheLineAndGoOutWhenItIsQuiet) {
    AddSim(7).setAnswerDelay(60);
    CommunicateTimes().lightMs = 20;
    StoreMachine("REG1", "Direct to COM 7");
    Queue("REG1", "Direct to COM 7");
    History().StartNextEvent("Direct to COM 7");
    ASSERT_EQ(Windows().size(), 1u);
    QPointer<TfrmCommunicate> w = Windows()[0];
    const auto running = [&] { return w && w->InUse(); };
    for (const char* light : {"TXD", "RXD"}) {
        RunUntil([&] { return !running() || w->LightColor(light) == QColor(Qt::yellow); }, 20000);
        ASSERT_TRUE(running()) << light << " was never lit while the session ran";
        RunUntil([&] { return !running() || w->LightColor(light) == TfrmCommunicate::LightOffColor(); },
                 20000);
        ASSERT_TRUE(running()) << light << " stayed lit while the session ran";
    }
    ASSERT_TRUE(RunToEnd(30000));
    EXPECT_EQ(Finished(), std::vector<std::string>{"REG1/8/2"});
}

TEST_F(CommAppTest, MonitorSettingPortTrueLeavesTheLineLogUnwritten) {
    OpenSettings("COMM_MONITOR")->WriteBoolean("PORT", true);
    AddSim(7);
    StoreMachine("REG1", "Direct to COM 7");
    Queue("REG1", "Direct to COM 7");
    History().StartNextEvent("Direct to COM 7");
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Finished(), std::vector<std::string>{"REG1/8/2"});
    EXPECT_FALSE(std::filesystem::exists(EngineDir() / "APRO.LOG"));
}

// Faults of the register: each ends failed (one try of each kind allowed) with
// no report rows and the log row's result "Failed".
struct FaultCase {
    const char* name;
    std::function<void(sim::SharpSim&, CommAppTest&)> misbehave;
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }
};

class CommAppFaultTest : public CommAppTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(CommAppFaultTest, FaultEndsTheEventFailedWithNothingStored) {
    sim::SharpSim& sim = AddSim(7);
    GetParam().misbehave(sim, *this);
    StoreMachine("REG1", "Direct to COM 7");
    Queue("REG1", "Direct to COM 7");
    History().StartNextEvent("Direct to COM 7");
    ASSERT_TRUE(RunToEnd(30000));
    const auto finished = Finished();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].substr(0, 7), "REG1/" + std::to_string(kFailed) + "/");
    EXPECT_EQ(callbacks, std::vector<std::string>{"REG1:4"});
    EXPECT_TRUE(ReportRows().empty());
    const auto rows = LogRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().at("Result"), "Failed");
}

INSTANTIATE_TEST_SUITE_P(
    Faults, CommAppFaultTest,
    ::testing::Values(FaultCase{"NakStorm", [](sim::SharpSim& s, CommAppTest&) { s.nakNextFrames(100000); }},
                      // Silent from the report's command on. The status check that
                      // follows asks up to 500 times, so the link's time-out is cut short.
                      FaultCase{"Silent",
                                [](sim::SharpSim& s, CommAppTest&) {
                                    s.setTrace([&s](const std::string& t) {
                                        if (t.find("/20-") == std::string::npos)
                                            return;
                                        s.setSilent(true);
                                        DefaultLinkTimes().blockMs = 5;
                                        for (TfrmCommunicate* w : CommAppTest::Windows())
                                            if (w->Link())
                                                w->Link()->Times().blockMs = 5;
                                    });
                                }},
                      FaultCase{"DroppedLine",
                                [](sim::SharpSim& s, CommAppTest&) { s.dropLineAfterBlocks(1); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommAppTest, EventThatSucceedsAfterARetryIsSuccessWithRetry) {
    sim::SharpSim& sim = AddSim(7);
    sim.nakNextFrames(4); // the first log-on fails; the retry finds the register answering
    StoreMachine("REG1", "Direct to COM 7");
    Queue("REG1", "Direct to COM 7");
    History().StartNextEvent("Direct to COM 7");
    ASSERT_TRUE(RunToEnd(30000));
    EXPECT_EQ(Finished(), std::vector<std::string>{"REG1/" + std::to_string(kSuccessWithRetry) + "/2"});
    EXPECT_EQ(ReportRows().size(), 3u);
    EXPECT_EQ(LogRows().size(), 2u); // one row a session
}

TEST_F(CommAppTest, LineThatCannotOpenFailsAtOnce) {
    TComPort::SetComDevice(9, (root / "no-such-device").string());
    StoreMachine("REG1", "Direct to COM 9");
    Queue("REG1", "Direct to COM 9");
    History().StartNextEvent("Direct to COM 9");
    // The watchdog (60 s) is not what ends it.
    ASSERT_TRUE(RunToEnd(10000));
    EXPECT_EQ(Finished(), std::vector<std::string>{"REG1/4/1"});
    // Tried four times in all (one immediate retry in each of two rounds), a log row each.
    const auto rows = LogRows();
    ASSERT_EQ(rows.size(), 4u);
    for (const auto& row : rows) {
        EXPECT_EQ(row.at("Result"), "Failed");
        EXPECT_TRUE(HasLine(SplitLogLines(row.at("LogEntry")), "Logon Failed"));
    }
}

TEST_F(CommAppTest, UnconfiguredModemFailsAtOnce) {
    StoreMachine("REG1", "Office Modem");
    Queue("REG1", "Office Modem");
    History().StartNextEvent("Office Modem");
    ASSERT_TRUE(RunToEnd(10000));
    EXPECT_EQ(Finished(), std::vector<std::string>{"REG1/4/1"});
    EXPECT_TRUE(TapiDevicesInUse().empty());
}

TEST_F(CommAppTest, TwoPortsPollSideBySide) {
    AddSim(7);
    AddSim(8);
    StoreMachine("REG1", "Direct to COM 7");
    StoreMachine("REG2", "Direct to COM 8");
    Queue("REG1", "Direct to COM 7");
    Queue("REG2", "Direct to COM 8");
    History().StartNextEvent("Direct to COM 7");
    History().StartNextEvent("Direct to COM 8");
    EXPECT_EQ(ctrl->Count(), 2);
    EXPECT_EQ(Windows().size(), 2u);
    ASSERT_TRUE(RunToEnd());
    auto finished = Finished();
    std::sort(finished.begin(), finished.end());
    EXPECT_EQ(finished, (std::vector<std::string>{"REG1/8/2", "REG2/8/2"}));
    EXPECT_EQ(LogRows().size(), 2u);
    EXPECT_EQ(ReportRows().size(), 6u);
}

// ---- Cancel and Cancel All ---------------------------------------------------------------

struct CancelCase {
    const char* name;
    tMpState state; // the session's state when the button is pressed
    bool all;       // "Cancel All"
    std::vector<std::string> finished;
    friend void PrintTo(const CancelCase& c, std::ostream* os) { *os << c.name; }
};

class CommAppCancelTest : public CommAppTest, public ::testing::WithParamInterface<CancelCase> {};

TEST_P(CommAppCancelTest, ButtonEndsTheEventsItShould) {
    const CancelCase& c = GetParam();
    sim::SharpSim& sim = AddSim(7);
    sim.setAnswerDelay(60);
    StoreMachine("REG1", "Direct to COM 7");
    Queue("REG1", "Direct to COM 7");
    Queue("REG1", "Direct to COM 7");
    History().StartNextEvent("Direct to COM 7");
    ASSERT_TRUE(RunUntil(
        [&] {
            TPollSession* s = ctrl->Session(1);
            return s && s->State() == c.state && !Windows().empty() && Windows()[0]->btnCancel->isEnabled();
        },
        10000));
    TfrmCommunicate* w = Windows()[0];
    (c.all ? w->btnCancelAll : w->btnCancel)->click();
    ASSERT_TRUE(RunToEnd(30000));
    EXPECT_EQ(Finished(), c.finished);
    const auto rows = LogRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front().at("Result"),
              c.finished.back().find("/8/") != std::string::npos ? "Successful" : "User Cancel");
}

INSTANTIATE_TEST_SUITE_P(Buttons, CommAppCancelTest,
                         ::testing::Values(
                             // During the log-on both buttons cancel every event of the machine.
                             // (The waiting event keeps its state, 5.)
                             CancelCase{"CancelLoggingOn", MpsLoggingOn, false, {"REG1/3/5", "REG1/3/1"}},
                             CancelCase{"CancelAllLoggingOn", MpsLoggingOn, true, {"REG1/3/5", "REG1/3/1"}},
                             // During a transfer "Cancel" ends only the running event; the next one runs.
                             CancelCase{"CancelPolling", MpsPolling, false, {"REG1/3/2", "REG1/8/2"}},
                             CancelCase{"CancelAllPolling", MpsPolling, true, {"REG1/3/1", "REG1/3/5"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CommAppTest, CancelWhileWaitingForADeferredRetryCancelsTheMachinesEvents) {
    AddSim(7);
    History().SetWaitTime(600);
    StoreMachine("REG1", "Direct to COM 7");
    Queue("REG1", "Direct to COM 7");
    {
        // The event was deferred a moment ago.
        auto event = History().GetPendingEvent(History().GetPendingList().front().HisEvId);
        event->LastTry = Now();
        History().UpdateEvent(*event);
    }
    History().StartNextEvent("Direct to COM 7");
    ASSERT_EQ(Windows().size(), 1u);
    EXPECT_TRUE(HasLine(Windows()[0]->Lines(), "Waiting for Deferred Retry in"));
    EXPECT_TRUE(Windows()[0]->BusyTimer->isActive());
    Windows()[0]->btnCancel->click();
    ASSERT_TRUE(RunToEnd());
    EXPECT_EQ(Finished(), std::vector<std::string>{"REG1/3/1"});
}

} // namespace
} // namespace ecr::test
