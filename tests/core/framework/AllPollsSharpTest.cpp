// A polled Sharp report completes its row of the table of all polls. Its own
// executable: linking the Sharp bases registers the Sharp manufacturer, which
// the framework's selection tests do not expect.
#include "FrameworkFixture.h"

#include "core/framework/AllPolls.h"
#include "core/framework/AllPollsSharp.h"
#include "core/framework/Machine.h"
#include "core/framework/sharp/EcrRptSharp.h"
#include "core/objects/ObjectFile.h"

#include <gtest/gtest.h>

using namespace ecr;
using namespace ecr::test;

namespace {

// Adds the machine unit and the Sharp row support on top of the framework fixture, and takes them
// down again before the base does its own cleanup.
class AllPollsSharpTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        RegisterMachineUnit();
        RegisterSharpAllPolls();
    }
    void TearDown() override {
        // The row writer and the report hooks are emptied first, so that neither carries over into
        // another test.
        SetAllPollsRowWriter({});
        SetEcrRptHooks({});
        FreeAllPolls();
        DoneMachineUnit();
        FrameworkTest::TearDown();
    }
};

TEST_F(AllPollsSharpTest, SharpReportsWriteTheirHeaderValuesIntoTheirRow) {
    tMachine m;
    m.MachineId = "M1";
    m.StoreNumber = 4;
    m.SetEcr(std::make_unique<tEcrTest100>());
    auto sharp = std::make_unique<tEcrRptSharp>();
    // The pointer is taken before ownership moves to the model, which keeps the report alive while
    // the machine exists.
    tEcrRptSharp* rpt = sharp.get();
    m.FEcr()->AddRpt(std::move(sharp));

    // The first pass sets option 5 to 0 and option 1 to 1, giving "X" and "AREA 2"; the second
    // swaps them, giving "Z" and "AREA 1".
    for (int z : {0, 1}) {
        rpt->Opts[5] = z;
        rpt->Opts[1] = 1 - z;
        rpt->BufToAllPoll();
        TTable& t = dmAllPolls().tblAllPolls;
        ASSERT_TRUE(t.Locate("Poll Id", {TVariant(rpt->PollId)}));
        EXPECT_EQ(t.FieldByName("EcrRptClass").AsString(), "tEcrRptSharp");
        EXPECT_EQ(t.FieldByName("Machine Id").AsString(), "M1");
        EXPECT_EQ(t.FieldByName("Store Number").AsInteger(), 4);
        EXPECT_EQ(t.FieldByName("Poll Type").AsString(), z ? "Z" : "X");
        EXPECT_EQ(t.FieldByName("Polled Area").AsString(), z ? "AREA 1" : "AREA 2");
        EXPECT_EQ(t.FieldByName("Z Counter").AsInteger(), 0);
        EXPECT_FALSE(t.FieldByName("Ecr Date").IsNull());
    }
    // Each pass added a row of its own instead of overwriting the previous one.
    EXPECT_EQ(dmAllPolls().tblAllPolls.RecordCount(), 2);
}

} // namespace
