/*
 * Runs a script of three actions (receive departments, poll a report, send departments) against a
 * simulated register and checks the traces it leaves: callback events, finish records, report
 * rows, downloads and log rows. The simulator needs its department image, and the machine must be
 * stored on the simulator's port, before the script is run. Results are read only after RunToEnd
 * has returned.
 */
#include "tests/polling/forms/CommAppFixture.h"

#include "polling/Scrpt.h"

#include <gtest/gtest.h>

namespace ecr::test {
namespace {

// Departments in the register's image: 4 digits, 6 digits with sign, 4 characters.
std::vector<std::string> DeptImage() {
    // Each record is 4 + 6 + 8 = 18 characters of text and there are two of them, which are the 18
    // and 2 passed last; a change to a field's width has to be made in all these places.
    return sim::ImageBlocks(sim::HeaderBlock(0x42, 1, 3, 1, 1, {2, 3, 4}),
                            std::string("0001001250"
                                        "41424344"
                                        "000200002D"
                                        "45460000"),
                            18, 2);
}

class ScrptRunTest : public CommAppTest {
protected:
    void SetUp() override {
        CommAppTest::SetUp();
        RegisterScriptUnit();
    }
    void TearDown() override {
        DoneScriptsUnit();
        CommAppTest::TearDown();
    }
};

TEST_F(ScrptRunTest, ThreeActionsRunAsThreeEventsEachReportingOnce) {
    sim::SharpSim& sim = AddSim(7);
    sim.setImage("42", "*", DeptImage());
    StoreMachine("REG1", "Direct to COM 7");
    std::unique_ptr<tMachine> machine = GetMachine("REG1");
    ASSERT_TRUE(machine);

    tEcrSharpLinkModel model;
    tScrpt script(&model);
    script.ScrptID = "Nightly";
    tActnPrgRec receive(nullptr, model);
    receive.SetActnObj(*model.FindPrgByClass("tEcrPrgSharpLinkDept"));
    tEcrPrg* dept = model.FindPrgByClass("tEcrPrgSharpLinkDept");
    tActnRpt report(nullptr, model);
    auto* rpt = model.FindRptByClass("tEcrRptSharpLinkDaily");
    rpt->SetOpt(1, 0);
    rpt->SetOpt(5, 0);
    rpt->SetOpt(6, 0);
    report.SetActnObj(*rpt);
    tActnPrgSnd send(nullptr, model);
    send.SetActnObj(*dept);
    script.AddActn(receive);
    script.AddActn(report);
    script.AddActn(send);

    // The callback fills this vector by reference while the script runs, so it must stay alive
    // until RunToEnd is done.
    std::vector<std::pair<int, int>> reported; // code, count
    script.Run(
        *machine, 0, [&](TObject*, int code, int count) { reported.emplace_back(code, count); }, 0, 0, "", 0,
        "User");
    ASSERT_TRUE(RunToEnd(30000));

    EXPECT_EQ(reported, (std::vector<std::pair<int, int>>{{2, 1}, {2, 2}, {2, 3}}));
    EXPECT_EQ(Finished(), (std::vector<std::string>{"REG1/8/2", "REG1/8/2", "REG1/8/2"}));
    EXPECT_EQ(ReportRows().size(), 3u);
    // The departments received first went back in the send.
    ASSERT_EQ(sim.downloads().size(), 1u);
    EXPECT_EQ(sim.downloads()[0].code, "42");
    EXPECT_TRUE(sim.downloads()[0].complete);
    // All three ran on one open line: one session, one log row.
    EXPECT_EQ(LogRows().size(), 1u);
}

} // namespace
} // namespace ecr::test
