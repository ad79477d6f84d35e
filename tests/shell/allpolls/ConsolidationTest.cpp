// The consolidation: which reports can be summed, the sums per key over the
// qualifying polls, the texts taken from the latest poll, the exported block,
// and the temporary poll gone afterwards, also when the run fails.
#include "AllPollsFixture.h"

#include "shell/allpolls/AllPollsExport.h"
#include "shell/allpolls/Consolidation.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

using namespace ecr;
using namespace ecr::test;

namespace {

// The decision rests on names alone, so no class has to be registered. The lower-case class name
// shows that case is ignored. A DeptTransZ report is refused for a Sharp register but allowed for
// another make, while the transaction log is refused for that other make too.
TEST(CanConsolidate, RefusesTheSharpKindsThatCannotBeSummedAndTheTLog) {
    struct Case {
        const char* ecr;
        const char* rpt;
        const char* name;
        bool can;
    };
    const Case cases[] = {
        {"tEcrSharp750", "tEcrRptSharp750Daily", "Daily", true},
        {"tEcrSharp750", "tEcrRptSharp750DeptTransZ", "Dept", false},
        {"tEcrSharp750", "tecrrptsharp750plustck", "PLU", false},
        {"tEcrSharp3300", "tEcrRptSharp3300GLUClsd", "GLU", false},
        {"tEcrSharp750", "tEcrRptSharp750EmplTime", "Time", false},
        {"tEcrOther", "tEcrRptOtherDeptTransZ", "Dept", true},
        {"tEcrOther", "tEcrRptOtherLog", "t-log", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanConsolidate(c.ecr, c.rpt, c.name), c.can) << c.rpt;
}

// Gives each test both report tables and ranges that its polls are placed inside or outside of.
// The default machine number 1 of a poll row is always within the machine range.
class ConsolidationTest : public AllPollsTest {
protected:
    void SetUp() override {
        AllPollsTest::SetUp();
        CreateReportTable("tEcrRptTestDaily");
        CreateReportTable("tEcrRptTestSales");
        // The end day is stored as midnight but counts as a whole day: a poll at 23:59:59 on March
        // 3 still qualifies. Poll type and area keep their defaults, which narrow nothing.
        ranges.startDay = EncodeDate(2024, 3, 1);
        ranges.endDay = EncodeDate(2024, 3, 3);
        ranges.firstStore = 1;
        ranges.lastStore = 2;
        ranges.firstMachine = 1;
        ranges.lastMachine = 9;
    }
    // Adds one poll with its daily report, one row per pair of line and amount, and answers the
    // poll's id. Machine and area keep the defaults of the poll row.
    int Daily(int store, TDateTime day, const std::vector<std::pair<int, double>>& lines,
              const char* type = "Z") {
        TPollRow row;
        row.store = store;
        row.pollDate = day;
        row.pollType = type;
        const int id = AddPoll(row);
        std::vector<Values> rows;
        for (auto [line, amount] : lines)
            rows.push_back({{"Line", line}, {"Amount", amount}});
        AddReportRows("tEcrRptTestDaily", id, rows);
        return id;
    }
    // Runs on the poll, exporting the result; answers the exported block.
    std::string RunExported(int pollId) {
        // Run is given ranges but no poll. It takes the report to sum from the current record of
        // the shared table, so the record must be located first.
        EXPECT_TRUE(dmAllPolls().tblAllPolls.Locate("Poll Id", {TVariant(pollId)}));
        const std::string file = (dataDir / "cons.txt").string();
        // An old file is removed so that a run without an export gives an empty string and not the
        // block of an earlier run.
        std::filesystem::remove(file);
        TConsolidation cons;
        ranges.exportToFile = true;
        // The callback is called inside Run, while the temporary poll still exists, and that is
        // the only time its rows can be exported. The file name override is set just around the
        // export.
        cons.OnExport = [&] {
            AllPollsExportFileOverride() = file;
            ExportPolls(TExportSender::ConsolidateButton, {});
            AllPollsExportFileOverride().clear();
        };
        ScriptedMessages boxes;
        // The test report has no form to show, so a run that gets as far as the printout raises
        // this box and still succeeds.
        boxes.Expect("ReportFormClass is NIL.");
        EXPECT_TRUE(cons.Run(ranges));
        EXPECT_TRUE(boxes.AllAnswered());
        return std::filesystem::exists(file) ? ReadFileBytes(file) : "";
    }

    // RunExported switches on exportToFile here and leaves it on for later runs in the same test.
    TConsolidationRanges ranges;
};

TEST_F(ConsolidationTest, SumsTheListedFieldsPerGroupOverTheQualifyingPolls) {
    const TDateTime day1 = EncodeDate(2024, 3, 1) + EncodeTime(8, 0, 0);
    // The last second of the end day, to test the upper edge of the range.
    const TDateTime day3 = EncodeDate(2024, 3, 3) + EncodeTime(23, 59, 59);
    const int a = Daily(1, day1, {{1, 2.5}, {2, 10.0}});
    Daily(2, day3, {{1, 1.25}, {3, 4.0}});
    Daily(3, day1, {{1, 100.0}});                   // store outside
    Daily(1, EncodeDate(2024, 3, 4), {{1, 100.0}}); // day outside
    Daily(2, day1, {{2, 0.5}});
    const auto pollsBefore = PollIds();
    const auto rowsBefore = TableLines("tEcrRptTestDaily");

    const std::string block = RunExported(a);
    // The temporary poll is appended after the existing ones, so its id is the last id plus one.
    const int temp = pollsBefore.back() + 1;
    EXPECT_EQ(block, "!CONSOLIDATED,Daily,3/1/2024,3/3/2024,1,2,1,9\r\n" + std::to_string(temp) +
                         ",1,3.75\r\n" + std::to_string(temp) + ",2,10.5\r\n" + std::to_string(temp) +
                         ",3,4\r\n!ENDCONSOLIDATED\r\n");
    // The temporary poll and its report rows must both be gone, so both tables are compared with
    // their state before the run.
    EXPECT_EQ(PollIds(), pollsBefore);
    EXPECT_EQ(TableLines("tEcrRptTestDaily"), rowsBefore);
}

TEST_F(ConsolidationTest, TheChosenPollTypeAndAreaNarrowThePolls) {
    const TDateTime day = EncodeDate(2024, 3, 2);
    const int z = Daily(1, day, {{1, 1.0}}, "Z");
    Daily(1, day, {{1, 20.0}}, "X");
    ranges.pollType = "Z";
    const std::string block = RunExported(z);
    // The amount is 1 and not 21, so the X poll was left out.
    EXPECT_NE(block.find(",1,1\r\n"), std::string::npos) << block;
    // "ALL" lifts the limit on type, which leaves the area as the sole reason for finding nothing:
    // both polls are in AREA 1.
    ranges.pollType = "ALL";
    ranges.pollArea = "AREA 2";
    // The first run moved the shared cursor, so the poll is located again.
    EXPECT_TRUE(dmAllPolls().tblAllPolls.Locate("Poll Id", {TVariant(z)}));
    ScriptedMessages boxes;
    boxes.Expect("No reports of selected type in these ranges.");
    TConsolidation cons;
    EXPECT_FALSE(cons.Run(ranges));
}

// Polls in the ranges whose report is another (another register model's) are
// not summed with this one: the run says which polls of which machines it
// summed, and names those it left out, before the printout shows.
TEST_F(ConsolidationTest, ThePollsLeftOutForAnotherReportAreNamedBesideThoseSummed) {
    const TDateTime day = EncodeDate(2024, 3, 2);
    auto poll = [&](const char* machine, int store, const char* rptClass, const char* name, const char* ecr) {
        TPollRow row;
        row.machineId = machine;
        row.store = store;
        row.pollDate = day;
        row.rptClass = rptClass;
        row.reportName = name;
        row.ecrClass = ecr;
        return AddPoll(row);
    };
    const int a = poll("600A", 1, "tEcrRptTestDaily", "Daily", "tEcrTestShop");
    AddReportRows("tEcrRptTestDaily", a, {{{"Line", 1}, {"Amount", 2.0}}});
    const int b = poll("600A", 1, "tEcrRptTestDaily", "Daily", "tEcrTestShop");
    AddReportRows("tEcrRptTestDaily", b, {{{"Line", 1}, {"Amount", 3.0}}});
    // This poll gets no report rows, because a poll that is left out is named from its own record.
    const int c = poll("3300B", 2, "tEcrRptTestSales", "Sales", "tEcrTestSharpShop");
    poll("OUT", 3, "tEcrRptTestSales", "Sales", "tEcrTestSharpShop"); // store outside the ranges
    const struct {
        bool others;
        std::string summary;
    } cases[] = {
        {false, "Summed 2 polls of machine 600A (2 polls)."},
        {true, "Summed 2 polls of machine 600A (2 polls).\r\rLeft out, their report differs from this one: "
               "1 poll.\rPoll " +
                   std::to_string(c) + " of machine 3300B: Sales (tEcrTestSharpShop)"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.others);
        // With last store 1 the 3300B poll is out of range and is not mentioned at all. With 2 it
        // is in range but has another report, so it counts as left out. Store 3 is beyond both
        // limits.
        ranges.lastStore = k.others ? 2 : 1;
        ASSERT_TRUE(dmAllPolls().tblAllPolls.Locate("Poll Id", {TVariant(a)}));
        std::vector<std::string> statuses;
        TConsolidation cons;
        cons.OnStatus = [&](const std::string& text) { statuses.push_back(text); };
        ScriptedMessages boxes;
        // The summary is shown as a box only when polls were left out, and it comes before the box
        // of the printout. The status callback receives it in both cases.
        if (k.others)
            boxes.Expect(k.summary);
        boxes.Expect("ReportFormClass is NIL.");
        ASSERT_TRUE(cons.Run(ranges));
        EXPECT_TRUE(boxes.AllAnswered());
        EXPECT_NE(std::find(statuses.begin(), statuses.end(), k.summary), statuses.end());
        ASSERT_EQ(cons.SummedPolls().size(), 2u);
        // The summed polls are listed in the order they were added, so the second is b.
        EXPECT_EQ(cons.SummedPolls()[1].pollId, b);
        ASSERT_EQ(cons.LeftOutPolls().size(), k.others ? 1u : 0u);
        if (k.others) {
            EXPECT_EQ(cons.LeftOutPolls()[0].machineId, "3300B");
        }
    }
}

// Machines are listed in order of first appearance and their polls counted together, even when
// another machine's poll lies between: A, B, A gives A 2 and B 1. Singular and plural follow each
// count.
TEST(ConsolidatedPollsText, CountsThePollsOfEachMachineAndNamesTwentyLeftOut) {
    std::vector<TConsolidatedPoll> summed = {
        {1, "A", "Daily", "m"}, {2, "B", "Daily", "m"}, {3, "A", "Daily", "m"}};
    EXPECT_EQ(ConsolidatedPollsText(summed, {}), "Summed 3 polls of machines A (2 polls), B (1 poll).");
    std::vector<TConsolidatedPoll> out;
    // The ids run from 100 to 121. Twenty are named, 100 to 119, and the other two appear only as
    // a number in the last line.
    for (int i = 0; i < 22; ++i)
        out.push_back({100 + i, "C", "Sales", "x"});
    const std::string text = ConsolidatedPollsText({summed[0]}, out);
    // A backward search limited to position 0 tests whether the text starts with this.
    EXPECT_EQ(
        text.rfind("Summed 1 poll of machine A (1 poll).\r\rLeft out, their report differs from this one: "
                   "22 polls.\rPoll 100 of machine C: Sales (x)",
                   0),
        0u);
    EXPECT_NE(text.find("\rPoll 119 of machine C"), std::string::npos);
    EXPECT_EQ(text.find("Poll 120"), std::string::npos);
    EXPECT_EQ(text.substr(text.rfind('\r')), "\r... and 2 polls more.");
}

TEST_F(ConsolidationTest, NoQualifyingPollLeavesTheTableOfAllPollsAsItWas) {
    // Store 5 is outside the ranges. The poll is the current record all the same, which shows that
    // being selected does not make a poll qualify.
    const int id = Daily(5, EncodeDate(2024, 3, 2), {{1, 1.0}});
    const auto before = PollIds();
    ASSERT_TRUE(dmAllPolls().tblAllPolls.Locate("Poll Id", {TVariant(id)}));
    ScriptedMessages boxes;
    boxes.Expect("No reports of selected type in these ranges.");
    TConsolidation cons;
    EXPECT_FALSE(cons.Run(ranges));
    EXPECT_EQ(PollIds(), before);
    // An id of 0 means that no temporary poll was written, so there was nothing to remove.
    EXPECT_EQ(cons.TempPollId(), 0);
}

TEST_F(ConsolidationTest, WithoutListsTheNumbersAreSummedPerKeyAndTextsComeFromTheLatestPoll) {
    const TDateTime day = EncodeDate(2024, 3, 2);
    auto sales = [&](int store, const std::vector<Values>& rows) {
        TPollRow row;
        row.rptClass = "tEcrRptTestSales";
        row.reportName = "Sales";
        row.store = store;
        row.pollDate = day;
        const int id = AddPoll(row);
        AddReportRows("tEcrRptTestSales", id, rows);
        return id;
    };
    const int a = sales(1, {{{"Number", 1}, {"Description", "COLA"}, {"Quantity", 2.0}, {"Amount", 3.0}},
                            {{"Number", 2}, {"Description", "CHIPS"}, {"Quantity", 1.0}, {"Amount", 1.5}}});
    // Both polls have the same date and time, so the one added later counts as the latest and its
    // COKE replaces COLA.
    sales(2, {{{"Number", 1}, {"Description", "COKE"}, {"Quantity", 1.5}, {"Amount", 2.25}, {"Void", true}}});
    const auto before = TableLines("tEcrRptTestSales");

    std::vector<std::string> consolidated;
    ASSERT_TRUE(dmAllPolls().tblAllPolls.Locate("Poll Id", {TVariant(a)}));
    TConsolidation cons;
    // At this point the shared table stands on the temporary poll, which is marked by -1 in "Misc
    // Info 3". Its rows have to be collected here because they are gone when Run returns.
    cons.OnExport = [&] {
        const int temp = dmAllPolls().tblAllPolls.FieldByName("Poll Id").AsInteger();
        EXPECT_EQ(dmAllPolls().tblAllPolls.FieldByName("Misc Info 3").AsInteger(), -1);
        // The comma in the prefix keeps id 1 from matching 12. The id is then cut off, so the
        // expected lines do not depend on it.
        for (const std::string& line : TableLines("tEcrRptTestSales"))
            if (line.rfind(std::to_string(temp) + ",", 0) == 0)
                consolidated.push_back(line.substr(line.find(',') + 1));
    };
    ranges.exportToFile = true;
    ScriptedMessages boxes;
    boxes.Expect("ReportFormClass is NIL.");
    ASSERT_TRUE(cons.Run(ranges));
    // Number 1 sums to 2 + 1.5 = 3.5 and 3 + 2.25 = 5.25. Number 2 is in the first poll alone and
    // keeps its values and text. The trailing comma is the blank Void field: a logical value is
    // not carried over, although one poll had it set.
    EXPECT_EQ(consolidated, (std::vector<std::string>{"1,COKE,3.5,5.25,", "2,CHIPS,1,1.5,"}));
    EXPECT_EQ(TableLines("tEcrRptTestSales"), before);
}

// The texts of a key come from the latest poll holding that key, whether or not
// it is among the polls summed; a key of an older poll only takes that poll's.
TEST_F(ConsolidationTest, EachKeyTakesItsTextFromTheLatestPollHoldingIt) {
    const TDateTime day = EncodeDate(2024, 3, 2);
    auto sales = [&](int store, const std::vector<Values>& rows) {
        TPollRow row;
        row.rptClass = "tEcrRptTestSales";
        row.reportName = "Sales";
        row.store = store;
        row.pollDate = day;
        const int id = AddPoll(row);
        AddReportRows("tEcrRptTestSales", id, rows);
        return id;
    };
    const int a = sales(1, {{{"Number", 1}, {"Description", "COLA"}, {"Quantity", 2.0}, {"Amount", 3.0}},
                            {{"Number", 2}, {"Description", "CHIPS"}, {"Quantity", 1.0}, {"Amount", 1.5}},
                            {{"Number", 3}, {"Description", "GUM"}, {"Quantity", 1.0}, {"Amount", 0.5}}});
    sales(2, {{{"Number", 1}, {"Description", "COKE"}, {"Quantity", 1.5}, {"Amount", 2.25}},
              {{"Number", 3}, {"Quantity", 2.0}, {"Amount", 1.0}}});
    // This poll supplies the text for number 2 although it is not summed; its 9.0 values must not
    // show up in the result.
    sales(7,
          {{{"Number", 2}, {"Description", "CRISPS"}, {"Quantity", 9.0}, {"Amount", 9.0}}}); // store outside

    std::vector<std::string> consolidated;
    ASSERT_TRUE(dmAllPolls().tblAllPolls.Locate("Poll Id", {TVariant(a)}));
    TConsolidation cons;
    cons.OnExport = [&] {
        const int temp = dmAllPolls().tblAllPolls.FieldByName("Poll Id").AsInteger();
        for (const std::string& line : TableLines("tEcrRptTestSales"))
            if (line.rfind(std::to_string(temp) + ",", 0) == 0)
                consolidated.push_back(line.substr(line.find(',') + 1));
    };
    ranges.exportToFile = true;
    ScriptedMessages boxes;
    boxes.Expect("ReportFormClass is NIL.");
    ASSERT_TRUE(cons.Run(ranges));
    // Number 2 reads CRISPS with the sums of the first poll, 1 and 1.5. Number 3 sums to 1 + 2 = 3
    // and 0.5 + 1 = 1.5, and its text is blank because the latest poll holding it has none: a
    // blank is taken as it is and GUM is not brought back.
    EXPECT_EQ(consolidated, (std::vector<std::string>{"1,COKE,3.5,5.25,", "2,CRISPS,1,1.5,", "3,,3,1.5,"}));
}

TEST_F(ConsolidationTest, AFailureAfterTheTemporaryPollWasWrittenStillRemovesIt) {
    const int a = Daily(1, EncodeDate(2024, 3, 2), {{1, 1.0}, {2, 2.0}});
    const auto polls = PollIds();
    const auto rows = TableLines("tEcrRptTestDaily");
    ASSERT_TRUE(dmAllPolls().tblAllPolls.Locate("Poll Id", {TVariant(a)}));
    TConsolidation cons;
    ranges.exportToFile = true;
    // The export is called after the temporary poll was written, so throwing here stands for a
    // failure at the point where there is something to clean up.
    cons.OnExport = [] { throw EDatabaseError("disk full"); };
    ScriptedMessages boxes;
    boxes.Expect("ReportFormClass is NIL.");
    // Run has to clean up and still pass the error on to its caller.
    EXPECT_THROW(cons.Run(ranges), EDatabaseError);
    // The id is kept after the removal. It shows that a temporary poll did exist, without which
    // the comparisons below would prove nothing.
    EXPECT_GT(cons.TempPollId(), 0);
    EXPECT_EQ(PollIds(), polls);
    EXPECT_EQ(TableLines("tEcrRptTestDaily"), rows);
}

} // namespace
