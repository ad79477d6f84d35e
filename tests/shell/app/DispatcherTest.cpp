// The dispatcher's own operations over the framework's and the polling
// engine's dialogs, each replaced by a scripted stand-in: program maintenance
// loops until the selection is cancelled, cancelled selections queue nothing,
// the preferences and log windows open by name.
#include "tests/shell/app/AppFixture.h"

#include "tests/core/framework/forms/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

#include "core/framework/EcrForms.h"
#include "polling/History.h"
#include "polling/Scrpt.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace ecr::test {
namespace {

// Each test starts with one stored machine, REG1, and a running program whose main form is not
// shown. The machine is stored before the program starts.
class DispatcherTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        StoreMachine("REG1");
        StartProgram();
    }
    // "Program Selector" answers the programs named, one a showing, then cancels.
    void FakeProgramSelector(std::vector<std::string> answers) {
        // The answers are copied into the lambda because it runs long after this function has
        // returned. The counters are reached through the fixture, so the test can read them
        // afterwards.
        RegisterFakeForm("TfmEcrPrgSlct", [this, answers](ui::FormContext* c, const std::string&) {
            auto& ctx = ui::ContextAs<TEcrSelectContext>(c);
            // Noted before the choice to cancel, so the cancelled showing counts too: two answers
            // give three entries.
            kinds.push_back(ctx.Kind);
            // With two answers, the first two showings return mrOk and the third finds selections
            // at 2 and cancels. That cancel is what ends the caller's loop.
            if (selections >= answers.size())
                return int(mrCancel);
            ctx.ChosenPrg = ctx.Ecr->ClonePrgByName(answers[selections++]);
            return int(mrOk);
        });
    }
    std::vector<int> kinds;
    size_t selections = 0;
};

TEST_F(DispatcherTest, MaintainingProgramsReturnsToTheSelectionUntilCancelled) {
    FakeMachineList("REG1");
    FakeProgramSelector({"Departments", "Departments"});
    std::vector<std::string> maintained;
    RegisterFakeForm("TfrmEcrPrgTestDeptGrd", [&](ui::FormContext* c, const std::string&) {
        maintained.push_back(ui::ContextAs<TEcrPrgMntContext>(c).Prg->PrgName());
        return int(mrOk);
    });
    Effector().TestFm();
    // One showing for two maintained programs: the loop goes back to the program selection, not to
    // the machine list.
    EXPECT_EQ(machineListUses, (std::vector<bool>{false}));
    EXPECT_EQ(maintained, (std::vector<std::string>{"Departments", "Departments"}));
    // Two choices and the cancel, all from the list of maintainable programs.
    EXPECT_EQ(kinds, (std::vector<int>{2, 2, 2}));
}

TEST_F(DispatcherTest, CancelledSelectionsEndTheOperationQuietly) {
    FakeMachineList("");
    int scriptLists = 0;
    RegisterFakeForm("TfmScrptSelct", [&](ui::FormContext*, const std::string&) {
        ++scriptLists;
        return int(mrCancel);
    });
    FakeProgramSelector({});
    ScriptedMessages none;
    Effector().TestFm();
    Effector().PollAScript();
    Effector().ScriptMaint();
    // Each of the three operations asks for its machine once and stops there, so neither the
    // script list nor the program selector is reached.
    EXPECT_EQ(machineListUses.size(), 3u);
    EXPECT_EQ(scriptLists, 0);
    EXPECT_TRUE(kinds.empty());
    EXPECT_EQ(Effector().CurrentMachine(), nullptr);
}

TEST_F(DispatcherTest, ACancelledScriptListQueuesNothingAndReleasesTheMachine) {
    FakeMachineList("REG1");
    std::vector<bool> scriptUses;
    RegisterFakeForm("TfmScrptSelct", [&](ui::FormContext* c, const std::string&) {
        auto& ctx = ui::ContextAs<TScrptSelectContext>(c);
        // The same list serves both operations; only this flag tells polling (false) from
        // maintenance (true).
        scriptUses.push_back(ctx.MaintOnly);
        EXPECT_EQ(ctx.Machine->MachineId, "REG1");
        return int(mrCancel);
    });
    Effector().PollAScript();
    Effector().ScriptMaint();
    EXPECT_EQ(scriptUses, (std::vector<bool>{false, true}));
    EXPECT_TRUE(History().GetPendingList().empty());
    // A machine was chosen both times, so this checks that cancelling the later step lets it go
    // again.
    EXPECT_EQ(Effector().CurrentMachine(), nullptr);
}

TEST_F(DispatcherTest, MachineMaintenanceKeepsWhatTheListAnswers) {
    FakeMachineList("REG1");
    Effector().DoMachineMaint();
    EXPECT_EQ(machineListUses, (std::vector<bool>{true}));
    // Fatal, because the next line reads through the pointer. Here the chosen machine stays
    // current after the operation, unlike after a cancelled script list.
    ASSERT_NE(Effector().CurrentMachine(), nullptr);
    EXPECT_EQ(Effector().CurrentMachine()->MachineId, "REG1");
}

TEST_F(DispatcherTest, PreferencesAndTheLogOpenByName) {
    std::vector<std::string> opened;
    RegisterFakeForm("TfrmFiles", [&](ui::FormContext*, const std::string&) {
        opened.push_back("TfrmFiles");
        return int(mrOk);
    });
    RegisterFakeForm("TfrmViewComLog", [&](ui::FormContext*, const std::string&) {
        opened.push_back("TfrmViewComLog");
        return int(mrNone);
    });
    Effector().DoFileNames();
    Effector().ShowLog();
    EXPECT_EQ(opened, (std::vector<std::string>{"TfrmFiles", "TfrmViewComLog"}));
}

TEST_F(DispatcherTest, PromptedPollAsksForAMachineThroughTheQueue) {
    // Cancelling at the machine list ends the prompted poll after one question, with nothing
    // queued.
    FakeMachineList("");
    Effector().PromptedPoll();
    EXPECT_EQ(machineListUses.size(), 1u);
    EXPECT_TRUE(History().GetPendingList().empty());
}

// The program's own dialogs, opened by name and driven as the operator would.
TEST_F(DispatcherTest, TheRealDialogsOpenAndCancelCleanly) {
    struct Case {
        const char* title;
        const char* cancelButton;
        // A pointer to member lets one loop body run each operation on the same dispatcher.
        void (TdmEffector::*operation)();
    };
    const Case cases[] = {{"Preferences", "Button1", &TdmEffector::DoFileNames},
                          {"Machine List", "btnCancel", &TdmEffector::TestFm},
                          {"Machine List", "btnCancel", &TdmEffector::PollAScript},
                          {"Machine List", "btnCancel", &TdmEffector::DoMachineMaint}};
    for (const Case& c : cases) {
        ScriptedMessages none;
        // The step acts on the dialog while the operation in the last argument is still waiting
        // for it, so it has to press a button that closes the dialog. A result of 1 means that one
        // dialog was handled.
        const size_t steps = DriveModals({[&c](QDialog& d) {
                                             EXPECT_EQ(d.windowTitle().toStdString(), c.title);
                                             Named<QPushButton>(d, c.cancelButton)->click();
                                         }},
                                         [&] { (Effector().*c.operation)(); });
        EXPECT_EQ(steps, 1u) << c.title;
        EXPECT_EQ(Effector().CurrentMachine(), nullptr);
    }
    EXPECT_TRUE(History().GetPendingList().empty());
}

} // namespace
} // namespace ecr::test
