// The linkrun tool against the register simulator: exit codes, progress lines
// as they come, work-file blocks in hexadecimal.
#include "platform/base/Paths.h"
#include "tests/platform/comm/TestPty.h"
#include "tests/sim/SharpImage.h"
#include "tests/sim/SharpSim.h"
#include "tests/support/TempEnv.h"

#include <QProcess>

#include <gtest/gtest.h>

using namespace ecr;
using namespace ecr::test;

namespace {

class LinkrunTest : public TempEnvTest {
protected:
    // Runs linkrun with `args` while the simulator answers from this process's event loop.
    // `program`: linkrun on the small test model, or (LINKRUN_PATH) on the build's models.
    int Run(QStringList args, const char* program = LINKRUN_TESTMODEL_PATH) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        args.prepend(QString::fromStdString(sim.slavePath()));
        args.prepend("--device");
        p.start(program, args);
        EXPECT_TRUE(p.waitForStarted());
        RunUntil([&] { return p.state() == QProcess::NotRunning; }, 20000);
        output = p.readAll().toStdString();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    sim::SharpSim sim{1};
    std::string output;
};

// A receive of the link model's "Departments": exit codes and the lines shown.
TEST_F(LinkrunTest, ReceiveExitCodesAndOutput) {
    WriteFileBytes(EngineConfigPath(), std::string("[SYSTEM]\nDLLPath=") + TBLSCN_DIR + "\n");
    sim.setImage(
        "42", "*",
        sim::ImageBlocks(sim::HeaderBlock(0x42, 1, 1, 1, 1, {2, 3, 4}), "000100125041424344", 18, 2));
    const QStringList model{"--model", "tEcrSharpLinkModel", "--data",
                            QString::fromStdString(dataDir.string())};
    const QStringList dept{"--receive", "tEcrPrgSharpLinkDept"};
    struct {
        QStringList args;
        int exit;
        std::vector<std::string> shown;
    } cases[] = {
        {model + dept, 0, {"Saving Program Departments", "Ia>aPPE", "result: MpmSuccessfull"}},
        {model + dept + QStringList{"--hex"},
         0,
         {"Ia>aPPE", "work file: 2 blocks", "block 1 (", ": 02 31 2F 48 44 52 31 2F"}},
        {model + dept + QStringList{"--machine", "2", "--block-ms", "300"},
         1,
         {"IIIIF", "result: MpmFailed"}},
        {model + dept + QStringList{"--machine", "1234567"}, 1, {"too long for the register selection"}},
        {model + QStringList{"--receive", "nonsense"}, 2, {"usage"}},
        {{"--probe", "99-00"}, 2, {"unknown argument --probe", "usage"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(Run(c.args), c.exit) << output;
        for (const std::string& s : c.shown)
            EXPECT_NE(output.find(s), std::string::npos) << s << "\n" << output;
    }
}

// A programming table received by class name into its table, then sent back.
TEST_F(LinkrunTest, ReceiveAndSendOfAProgramByClassName) {
    WriteFileBytes(EngineConfigPath(), std::string("[SYSTEM]\nDLLPath=") + TBLSCN_DIR + "\n");
    sim.setImage("42", "*",
                 sim::ImageBlocks(sim::HeaderBlock(0x42, 1, 2, 1, 1, {2, 3, 4}),
                                  "0001001250414243440002"
                                  "00002D45460000",
                                  18, 2));
    const QStringList model{"--model", "tEcrSharpLinkModel", "--data",
                            QString::fromStdString(dataDir.string())};
    struct {
        QStringList args;
        std::vector<std::string> shown;
    } cases[] = {
        {model + QStringList{"--receive", "tEcrPrgSharpLinkDept", "--hex"},
         {"Saving Program Departments", "Ia>aPPE", "Saving Program to Database ", "Save Completed",
          "$ANN:Saving To Database", "work file: 2 blocks", "result: MpmSuccessfull"}},
        {model + QStringList{"--send", "tEcrPrgSharpLinkDept"},
         {"Sending Program Departments", "Ia>aAA\n", "Ia>aPEE", "Status Check", "No Data for: Texts",
          "result: MpmSuccessfull"}},
        // Nothing stored for the table: refused, and the status check calls it skipped.
        {model + QStringList{"--receive", "tEcrPrgSharpLinkText"},
         {"Ia> Exception ", "  Got Status: 4 2.", " File Skipped ", "result: MpmSuccessfull"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(Run(c.args), 0) << output;
        for (const std::string& s : c.shown)
            EXPECT_NE(output.find(s), std::string::npos) << s << "\n" << output;
    }
    ASSERT_EQ(sim.downloads().size(), 1u);
    EXPECT_EQ(sim.downloads()[0].subCommand, "01");
    EXPECT_EQ(sim.downloads()[0].blocks.size(), 2u);
}

// A report polled by class name into its table and a row of all polls; a Z
// read ends with its remote job.
TEST_F(LinkrunTest, ReportByClassNameWithItsOptions) {
    WriteFileBytes(EngineConfigPath(), std::string("[SYSTEM]\nDLLPath=") + TBLSCN_DIR + "\n");
    sim.setImage("51", "*",
                 sim::ImageBlocks(sim::HeaderBlock(0x51, 1, 3, 1, 2, {1, 9}),
                                  "01000001230"
                                  "02000000450"
                                  "03001000000",
                                  11, 2));
    const QStringList args{"--model",  "tEcrSharpLinkModel",
                           "--data",   QString::fromStdString(dataDir.string()),
                           "--report", "tEcrRptSharpLinkDaily",
                           "--opt",    "5=1",
                           "--opt",    "6=1",
                           "--opt",    "2=3"};
    EXPECT_EQ(Run(args), 0) << output;
    for (const char* s :
         {"Reading Report Daily Report", "Ia>aPPPE", "Save Completed", "RJE ", "result: MpmSuccessfull",
          "all polls: Poll Id 1, Poll Type Z, Polled Area AREA 1", "report rows: 3"})
        EXPECT_NE(output.find(s), std::string::npos) << s << "\n" << output;
    ASSERT_EQ(sim.remoteJobs().size(), 1u);
    EXPECT_EQ(sim.remoteJobs()[0].body, "0/32-31/0151/");
}

// Every model class of the build is taken by --model: the list names the ROM
// versions, and a 750 RAC1B table goes to the register on a new data folder
// with its "/HDR1/" header first.
TEST_F(LinkrunTest, EveryRegisteredModelIsTakenByModel) {
    WriteFileBytes(EngineConfigPath(), std::string("[SYSTEM]\nDLLPath=") + TBLSCN_DIR + "\n");
    QProcess list;
    list.setProcessChannelMode(QProcess::MergedChannels);
    list.start(LINKRUN_PATH, {"--list"});
    ASSERT_TRUE(list.waitForFinished(20000));
    const std::string classes = list.readAll().toStdString();
    for (const char* cls : {"tEcrSharp750RAC1B", "tEcrSharp33002A", "tEcrSharp770", "tEcrSharp600",
                            "tEcrSharp700", "tEcrSharp550", "tEcrSharp450", "tEcrSharp410", "tEcrSharp420"})
        EXPECT_NE(classes.find(std::string(cls) + "\n"), std::string::npos) << cls << "\n" << classes;

    const QStringList args{"--model", "tEcrSharp750RAC1B",
                           "--data",  QString::fromStdString(dataDir.string()),
                           "--send",  "tEcrPrgSharp750Dept"};
    EXPECT_EQ(Run(args, LINKRUN_PATH), 0) << output;
    EXPECT_NE(output.find("Sending Program Department"), std::string::npos) << output;
    ASSERT_EQ(sim.downloads().size(), 1u);
    EXPECT_FALSE(sim.downloads()[0].rejected);
    EXPECT_EQ(sim.downloads()[0].blocks.at(0).substr(0, 6), "/HDR1/");
}

} // namespace
