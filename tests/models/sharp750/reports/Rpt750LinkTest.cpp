// 750 reports polled through the Sharp link from the register simulator on a
// real tEcrSharp750RAC1A: the commands the link builds from the reports'
// codes, patterns and remote jobs, and a department report read end to end
// into its table and its row of all polls.
#include "tests/polling/LinkFixture.h"

#include "core/framework/AllPolls.h"
#include "core/framework/AllPollsSharp.h"
#include "core/framework/Globals.h"
#include "core/framework/TableScan.h"
#include "models/sharp750/EcrRptSharp750.h"
#include "models/sharp750/EcrSharp750.h"
#include "platform/base/Paths.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "tests/sim/SharpImage.h"
#include "tests/sim/SharpSim.h"
#include "tests/support/EngineFixture.h"

#include <gtest/gtest.h>

namespace ecr::test {
namespace {

using ecr::sim::SharpSim;

// Joins the engine fixture with the Sharp link test base, so a test has a database, a machine and
// a live link together. The simulator sits on the far end of the line and keeps the commands it
// received, which lets a test check both what was sent and what was stored.
class Rpt750LinkTest : public EngineFixture<LinkTestBase<TdmCommSharp>> {
protected:
    // The model and the table of all polls are registered before the register object is created
    // and before the link is bound. NestedReceive and the register names are not members of this
    // fixture, so they are reset here to keep one test's leftovers out of the next.
    void SetUp() override {
        EngineFixture::SetUp();
        RegisterMachineUnit();
        RegisterSharpAllPolls();
        RegisterSharp750();
        link->Times().blockMs = 3500;
        link->Times().lineCheckWaitMs = 0;
        TdmCommSharp::NestedReceive = false;
        ClearSharpRegisterNames();
        machine.SetEcr(std::make_unique<tEcrSharp750RAC1A>());
        sim = std::make_unique<SharpSim>(1);
        Bind(sim->slavePath());
    }
    // Stops the link first, while the register and the simulator still exist, then takes the
    // register out of the machine. The row writer and the report hooks are cleared before the
    // table of all polls is freed. The simulator goes last, after the base has been torn down.
    void TearDown() override {
        link->StopAll();
        machine.SetEcr(nullptr);
        SetAllPollsRowWriter({});
        SetEcrRptHooks({});
        FreeAllPolls();
        DoneMachineUnit();
        EngineFixture::TearDown();
        sim.reset();
    }
    tEcrRpt& Rpt(const std::string& cls) {
        tEcrRpt* r = machine.FEcr()->FindRptByClass(cls);
        if (!r)
            throw std::runtime_error("no " + cls);
        return *r;
    }
    // True means only that some message was posted within 20000 ms, not that the poll succeeded,
    // so the caller has to compare sink.posts. Clearing the posts first keeps the message of an
    // earlier poll from ending the wait at once.
    bool Poll(tEcrRpt& rpt) {
        sink.posts.clear();
        link->ReadRpt(rpt);
        return RunUntil([&] { return !sink.posts.empty(); }, 20000);
    }
    std::vector<sim::SimCommand> Commands(const std::string& command) const {
        std::vector<sim::SimCommand> out;
        for (const auto& c : sim->commands())
            if (c.command == command)
                out.push_back(c);
        return out;
    }
    std::unique_ptr<SharpSim> sim;
};

struct CmdCase {
    const char* cls;
    int area, mode, registers; // Opts[1], Opts[5], Opts[7]
    const char* report;        // frame bodies with sequence digit 0; "" not checked
    const char* remoteJob;
};

// In the Daily rows mode 1 with registers 2 turns 32-00/0170 into 32-01/1170. The EmplSls row has
// mode 1 with registers 0 and expects 32-01/0159, so the 01 goes with the mode and the leading 1
// with the registers. The report frame stays at 20-00 in either mode, and TLog expects 31-00 even
// in mode 1.
const CmdCase kCmdCases[] = {
    {"tEcrRptSharp750Daily", 0, 0, 0, "0/20-00/71///010000000000/", "0/32-00/0170/"},
    {"tEcrRptSharp750Daily", 0, 1, 2, "0/20-00/71///001000000000/", "0/32-01/1170/"},
    {"tEcrRptSharp750Plu", 1, 0, 0, "0/20-00/11///008000000000/", "0/32-00/0220/"},
    {"tEcrRptSharp750EmplSls", 0, 1, 0, "0/20-00/5C///800000000000/", "0/32-01/0159/"},
    {"tEcrRptSharp750TLog", 0, 1, 0, "0/20-00/88/", "0/31-00/5999/"},
    {"tEcrRptSharp750DrvThruClsd", 0, 0, 0, "0/20-00/94///800000000000/", "0/32-00/0187/"},
};

// Builds the commands without polling. The Daily report comes up twice, so each row sets all four
// options again rather than relying on what the row before left.
TEST_F(Rpt750LinkTest, CommandsFromTheReportsCodesAndPatterns) {
    for (const CmdCase& c : kCmdCases) {
        SCOPED_TRACE(std::string(c.cls) + " " + std::to_string(c.mode) + "/" + std::to_string(c.registers));
        tEcrRpt& rpt = Rpt(c.cls);
        rpt.SetOpt(1, c.area);
        rpt.SetOpt(5, c.mode);
        rpt.SetOpt(6, 1);
        rpt.SetOpt(7, c.registers);
        EXPECT_EQ(link->ReportCommand(rpt).Body(0), c.report);
        EXPECT_EQ(link->RemoteJobCommand(rpt).Body(0), c.remoteJob);
    }
}

// Department X read: the header's width slot 4 sizes the records, two data
// blocks fill the table, the row of all polls carries the register text, and
// the remote job follows.
TEST_F(Rpt750LinkTest, DepartmentReadIsStoredWithItsRowOfAllPolls) {
    // Each record has 36 hex digits: number, eight text bytes, five amount bytes and four quantity
    // bytes. The last digit of a value is its sign: 0000123450 is 12345 and reads as 123.45,
    // 000000050D reads as -0.5, and 00000020 is 2.
    const std::string records = "01"
                                "4D65617400000000"
                                "0000123450"
                                "00000020"
                                "02"
                                "4672756974000000"
                                "000000050D"
                                "00000010"
                                "03"
                                "0000000000000000"
                                "0000000000"
                                "00000000";
    // With 36 digits to a record and 2 records to a block, the three records need two data blocks.
    sim->setImage("01", "*",
                  sim::ImageBlocks(sim::HeaderBlock(0x01, 1, 3, 1, 2, {1, 1, 1, 1, 8}), records, 36, 2));
    tEcrRpt& rpt = Rpt("tEcrRptSharp750Dept");
    rpt.SetOpt(1, 0);
    rpt.SetOpt(5, 0);
    rpt.SetOpt(6, 1);
    ASSERT_TRUE(Poll(rpt));
    EXPECT_EQ(sink.posts, (std::vector<std::pair<int, int>>{{2, MpmSuccessfull}}));
    const auto reports = Commands("20");
    // One read command is expected, so a repeated request fails here, before reports[0] is used.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].field(1), "01");

    TTable t;
    rpt.OpenRptTable(t);
    std::vector<std::string> rows;
    for (t.First(); !t.Eof(); t.Next())
        rows.push_back(t.FieldByName("Poll Id").AsString() + "|" + t.FieldByName("Department").AsString() +
                       "|" + t.FieldByName("Description").AsString() + "|" +
                       t.FieldByName("Amount").AsString() + "|" + t.FieldByName("Quantity").AsString());
    t.Close();
    // The record of zeros still becomes a row, with an empty description.
    EXPECT_EQ(rows, (std::vector<std::string>{"1|1|Meat|123.45|2", "1|2|Fruit|-0.5|1", "1|3||0|0"}));

    TTable& all = dmAllPolls().tblAllPolls;
    dmAllPolls().OpenAllPolls(rpt.DataBaseName(), rpt.TableType());
    ASSERT_EQ(all.RecordCount(), 1);
    all.First();
    EXPECT_EQ(all.FieldByName("EcrRptClass").AsString(), "tEcrRptSharp750Dept");
    EXPECT_EQ(all.FieldByName("Report Name").AsString(), "Department");
    EXPECT_EQ(all.FieldByName("Machine Id").AsString(), "REG1");
    EXPECT_EQ(all.FieldByName("Poll Type").AsString(), "X");
    EXPECT_EQ(all.FieldByName("Polled Area").AsString(), "AREA 1");
    EXPECT_EQ(all.FieldByName("Z Counter").AsInteger(), 0);
    EXPECT_EQ(all.FieldByName("Misc Data 1").AsString(), "Stand Alone Register");
    all.Close();
    ASSERT_EQ(sim->remoteJobs().size(), 1u);
    EXPECT_EQ(sim->remoteJobs()[0].body, "0/32-00/0110/");
}

} // namespace
} // namespace ecr::test
