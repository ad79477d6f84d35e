// The linkrun tool against the register simulator: exit codes, progress lines
// as they come, work-file blocks in hexadecimal.
#include "tests/platform/comm/TestPty.h"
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
    int Run(QStringList args) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        args.prepend(QString::fromStdString(sim.slavePath()));
        args.prepend("--device");
        p.start(LINKRUN_PATH, args);
        EXPECT_TRUE(p.waitForStarted());
        RunUntil([&] { return p.state() == QProcess::NotRunning; }, 20000);
        output = p.readAll().toStdString();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    sim::SharpSim sim{1};
    std::string output;
};

TEST_F(LinkrunTest, ProbeExitCodesAndOutput) {
    sim.setImage("71", "110000000000", {"HEAD", "00000001XY"});
    struct {
        QStringList args;
        int exit;
        std::vector<std::string> shown;
    } cases[] = {
        {{"--probe", "99-00"}, 0, {"Probe 99-00", "Ia>aPE", "result: MpmSuccessfull"}},
        {{"--probe", "20-00/71///110000000000/", "--hex"},
         0,
         {"Ia>aPPE", "work file: 2 blocks", "block 1 (9): 02 31 48 45 41 44"}},
        {{"--probe", "20-00/72///110000000000/"}, 1, {"Ia> BAD COMMAND F", "result: MpmFailed"}},
        {{"--probe", "99-00", "--machine", "2", "--block-ms", "300"}, 1, {"IIIIF", "result: MpmFailed"}},
        {{"--probe", "99-00", "--machine", "1234567"}, 1, {"too long for the register selection"}},
        {{"--model", "tEcrSharp460", "--receive", "tEcrPrgSharp460PLU"},
         1,
         {"no transfer for a receive yet"}},
        {{"--probe", "nonsense"}, 2, {"usage"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(Run(c.args), c.exit) << output;
        for (const std::string& s : c.shown)
            EXPECT_NE(output.find(s), std::string::npos) << s << "\n" << output;
    }
}

} // namespace
