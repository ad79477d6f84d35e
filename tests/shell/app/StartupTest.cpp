// Start-up and program end: events an earlier run left pending fail before
// anything starts, a start with none touches neither file, the program end
// closes the object files before the shared database, and the built program
// starts and quits on the offscreen platform.
#include "tests/shell/app/AppFixture.h"

#include "core/objects/ObjectFile.h"
#include "platform/base/Paths.h"
#include "polling/Actn.h"
#include "polling/ComCtrl.h"
#include "polling/History.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace ecr::test {
namespace {

class StartupTest : public AppTest {
protected:
    // Leaves `count` report events of REG1 pending, as a run that ended with them queued.
    void LeaveEventsPending(int count) {
        // The order matters: the model, the report action and its events are built while the
        // machine unit is up, and each round passes a fresh event to the queue. For a count of 2
        // the events come out later as "000000" and "000001".
        StoreMachine("REG1");
        tEcrTest100 model;
        tActnRpt action(nullptr, model);
        action.SetActnObj(*model.FindRptByClass("tEcrRptTestDaily"));
        for (int i = 0; i < count; ++i) {
            tHistoryEvent e(nullptr, &action, "PORT1", "REG1", "Prompted", "User", false);
            History().AddPending(e);
        }
        // All three are closed again before the test starts the program, so the start-up has to
        // find the events in the data folder and not in objects left open by this helper.
        DoneHistory();
        DoneMachineUnit();
        CloseObjectDatabase();
    }
    // Answers id and status in file order. First is asked only when the file is not empty, and the
    // loop tests at its end because First already stands on a row. An empty file gives an empty
    // list.
    std::vector<std::pair<std::string, int>> HistoryRows() {
        std::vector<std::pair<std::string, int>> rows;
        tHistoryFile& file = History().HistoryFile();
        if (!file.IsEmpty() && file.First())
            do {
                const auto& e = file.CurObject<tHistoryEvent>();
                rows.emplace_back(e.HisEvId, e.Status);
            } while (file.Next());
        return rows;
    }
};

TEST_F(StartupTest, EventsLeftPendingMoveToTheHistoryAsFailedOnTheFirstActivation) {
    LeaveEventsPending(2);
    TfrmMainMenu& form = StartProgram();
    // StartProgram alone does not do the start-up work; it waits for the first FormActivate. That
    // is why the flag is checked on both sides of the call.
    EXPECT_TRUE(form.FirstActivationPending());
    form.FormActivate();
    EXPECT_FALSE(form.FirstActivationPending());
    EXPECT_TRUE(History().GetPendingList().empty());
    EXPECT_EQ(HistoryRows(),
              (std::vector<std::pair<std::string, int>>{{"000000", HisFailed}, {"000001", HisFailed}}));
    // Later activations do not repeat the start-up work.
    form.FormActivate();
    // The size is enough here: a second run of the start-up work that added rows would make it
    // more than 2.
    EXPECT_EQ(HistoryRows().size(), 2u);
}

TEST_F(StartupTest, AStartWithNothingPendingLeavesTheHistoryFileAlone) {
    TfrmMainMenu& form = StartProgram();
    form.FormActivate();
    EXPECT_NE(MachineFile(), nullptr);
    EXPECT_TRUE(History().GetPendingList().empty());
    // The test looks for the file on disk instead of calling HistoryRows, since that helper asks
    // for the history file and could itself bring it into being.
    EXPECT_FALSE(std::filesystem::exists(dataDir / "History.DB"));
}

TEST_F(StartupTest, TheSessionOwnerStartsTheQueuesSessions) {
    StartProgram();
    ASSERT_NE(program->ComCtrl(), nullptr);
    EXPECT_EQ(program->ComCtrl()->Count(), 0);
    EXPECT_EQ(dmEffector(), program->Effector());
}

TEST_F(StartupTest, ProgramEndClosesTheObjectFilesThenTheDatabase) {
    StoreMachine("REG1");
    DoneMachineUnit();
    TfrmMainMenu& form = StartProgram();
    form.FormActivate();
    // Called only for its effect. A start with nothing pending does not touch the history file, so
    // it is opened here to give the program end one more object file to close.
    History().HistoryFile();
    ASSERT_NE(ObjectDatabase(), nullptr);
    EXPECT_GT(OpenObjectFileCount(), 0);
    program->Shutdown();
    // The object files share one database, so "Machine" and "Pending and History" must come before
    // "object database". The comparison is exact: a step that is added, dropped or moved must be
    // changed here too.
    EXPECT_EQ(program->ShutdownSteps(),
              (std::vector<std::string>{"sessions", "Machine", "Pending and History", "Scripts", "shell",
                                        "ProgDatabase", "object database"}));
    EXPECT_EQ(OpenObjectFileCount(), 0);
    EXPECT_EQ(ObjectDatabase(), nullptr);
    EXPECT_EQ(HistoryIfAny(), nullptr);
    EXPECT_EQ(dmEffector(), nullptr);
    // A second end does nothing more.
    program->Shutdown();
    EXPECT_EQ(program->ShutdownSteps().size(), 7u);
}

TEST_F(StartupTest, ClosingTheMainFormEndsTheProgram) {
    // Each way is a path of menu captions from the top menu down, with the ampersand written as in
    // the caption.
    const std::vector<std::string> ways[] = {{"E&xit", "Exit Zentry"}, {"ShortCuts", "Exit"}};
    for (const std::vector<std::string>& way : ways) {
        TfrmMainMenu& form = StartProgram();
        int closed = 0;
        QObject::connect(&form, &TfrmMainMenu::Closed, [&] { ++closed; });
        form.show();
        form.MenuItem(way)->trigger();
        EXPECT_EQ(closed, 1) << way.back();
        EXPECT_FALSE(form.isVisible());
        // Ends this round's program before the next round starts another one, and before the
        // counter that the connected lambda refers to goes out of scope.
        program->Shutdown();
    }
}

// The built program with a data alias in a fresh engine folder.
class ProgramRunTest : public AppTest {
protected:
    // Answers the exit code, or -1 after a crash, so a crash cannot be taken for the expected 0 or
    // 1. The error output is read only when the caller passes a string for it.
    int RunProgram(const std::string& engineConfig, QString* errors = nullptr) {
        const std::filesystem::path engine = MakeTempDir("engine");
        WriteFileBytes(engine / "engine.cfg", engineConfig);
        QProcess process;
        // Starting from the system environment keeps what the program needs to load and run; an
        // environment with only the two added variables would replace it whole.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ECRPOLL_ENGINE_DIR", QString::fromStdString(engine.string()));
        env.insert("ECRPOLL_QUIT_AFTER_MS", "300");
        process.setProcessEnvironment(env);
        process.start(ECRPOLL_EXE, {"-platform", "offscreen"});
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be
        // used in a function that answers an int.
        EXPECT_TRUE(process.waitForFinished(60000));
        if (errors)
            *errors = QString::fromLocal8Bit(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }
};

TEST_F(ProgramRunTest, StartsOnTheOffscreenPlatformAndQuits) {
    // The alias points at this test's data folder, which is why the files the program makes can be
    // looked for there once it has ended.
    const std::string config = std::string("[SYSTEM]\nDLLPath=") + TBLSCN_DIR + "\n\n[ALIAS " +
                               GetDataAlias() + "]\nTYPE=STANDARD\nPATH=" + dataDir.string() +
                               "\nDEFAULT DRIVER=PARADOX\n";
    EXPECT_EQ(RunProgram(config), 0);
    // The first activation opened the machine file and the queue.
    EXPECT_TRUE(std::filesystem::exists(dataDir / "Machine.DB"));
    EXPECT_TRUE(std::filesystem::exists(dataDir / "Pending.DB"));
}

TEST_F(ProgramRunTest, WithoutTheDataAliasItReportsTheErrorAndEnds) {
    QString errors;
    // The same system section but no alias section. Exit code 1 means the program ended by itself
    // after reporting, as a crash would give -1.
    EXPECT_EQ(RunProgram(std::string("[SYSTEM]\nDLLPath=") + TBLSCN_DIR + "\n", &errors), 1);
    EXPECT_TRUE(errors.contains("This program has generated an error - ")) << errors.toStdString();
}

} // namespace
} // namespace ecr::test
