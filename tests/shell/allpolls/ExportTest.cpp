// The All Polls export: the five layouts' exact lines, the rows chosen by the
// selection, the file's folder, appending, the automatic export after a poll.
#include "AllPollsFixture.h"

#include "platform/ui/testing/ScriptedFileDialogs.h"
#include "shell/allpolls/AllPollsExport.h"
#include "shell/allpolls/RowReport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

using namespace ecr;
using namespace ecr::test;

namespace {

// Checks the comma-separated text that ExportPolls writes for stored polls, reading the file back
// byte for byte. SetUp stores three polls with known report rows; a test then picks a poll by the
// table's cursor or by a selection list, names the target through the file override or a scripted
// save dialog, and exports. Exports append to a file that exists, so a test that wants the output
// of one run alone has to start without the file.
class ExportTest : public AllPollsTest {
protected:
    void SetUp() override {
        AllPollsTest::SetUp();
        CreateReportTable("tEcrRptTestDaily");
        TPollRow row;
        row.store = 7;
        row.machine = 2;
        row.pollDate = EncodeDate(2024, 3, 6) + EncodeTime(9, 15, 0);
        row.ecrDate = EncodeDate(2024, 3, 5);
        row.zCounter = 41;
        first = AddPoll(row);
        AddReportRows("tEcrRptTestDaily", first,
                      {{{"Line", 1}, {"Amount", 2.5}}, {{"Line", 2}, {"Amount", 10.0}}});
        // The same row is changed and added again, so later polls keep whatever is not set anew:
        // the third has store 9 but still Z counter 42 and type X.
        row.store = 8;
        row.zCounter = 42;
        row.pollType = "X";
        second = AddPoll(row);
        AddReportRows("tEcrRptTestDaily", second, {{{"Line", 1}, {"Amount", 3.0}}});
        row.store = 9;
        third = AddPoll(row);
        AddReportRows("tEcrRptTestDaily", third, {{{"Line", 5}, {"Amount", 1.25}}});
        file = (dataDir / "out" / "export.txt").string();
    }
    void SetFormat(int format) { OpenSettings("ExportFormat")->WriteInteger("Format", format); }
    // A failed ASSERT in a helper leaves the helper and not the test: the test is marked failed,
    // but its body goes on with the cursor where it was.
    void GotoPoll(int id) { ASSERT_TRUE(dmAllPolls().tblAllPolls.Locate("Poll Id", {TVariant(id)})); }

    int first = 0, second = 0, third = 0;
    std::string file;
};

struct LayoutCase {
    const char* name;
    int format;
    const char* bytes;
};

class ExportLayoutTest : public ExportTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(ExportLayoutTest, WritesTheLayoutsLinesOfThePoll) {
    SetFormat(GetParam().format);
    GotoPoll(first);
    AllPollsExportFileOverride() = file;
    // With an empty selection the poll under the cursor is exported, and with the override set the
    // returned name is that file.
    EXPECT_EQ(ExportPolls(TExportSender::Report, {}), file);
    EXPECT_EQ(ReadFileBytes(file), GetParam().bytes);
}

// The layouts differ in what precedes the row's own fields: 10.0 is written as 10, and lines end
// in CR LF. The case's name becomes the end of the test's name, so it must be unique and hold
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Formats, ExportLayoutTest,
    ::testing::Values(
        LayoutCase{"PollId", 0, "1,1,2.5\r\n1,2,10\r\n"},
        LayoutCase{"Location", 1, "7,2,3/5/2024,41,1,2.5\r\n7,2,3/5/2024,41,2,10\r\n"},
        LayoutCase{"ReportType", 2, "Daily,7,2,3/5/2024,41,1,2.5\r\nDaily,7,2,3/5/2024,41,2,10\r\n"},
        LayoutCase{"Area", 3, "7,2,3/5/2024,41,Z,AREA 1,1,2.5\r\n7,2,3/5/2024,41,Z,AREA 1,2,10\r\n"},
        LayoutCase{"FoodTrak", 4, "7,2,3/5/2024,1,1,2.5\r\n7,2,3/5/2024,1,2,10\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ExportTest, SelectedPollsGoInSelectionOrderAndFewerThanTwoTakeTheCurrentRow) {
    struct Case {
        const char* name;
        std::vector<int> selected;
        std::string want;
    };
    // The cursor is on the second poll in each case. A single selected poll is passed over for it,
    // giving 2,1,3; three selected polls come out in the order 3, 1, 2, the first poll with its
    // two rows.
    const std::vector<Case> cases = {
        {"none", {}, "2,1,3\r\n"},
        {"one", {third}, "2,1,3\r\n"},
        {"three", {third, first, second}, "3,5,1.25\r\n1,1,2.5\r\n1,2,10\r\n2,1,3\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the lines of the case before would still stand at the head of the file.
        std::filesystem::remove(file);
        GotoPoll(second);
        ui::test::ScriptedFileDialogs dialogs;
        dialogs.Expect(ui::FileDialogKind::Save, std::filesystem::path(file));
        ScriptedMessages boxes;
        boxes.Expect("Data exported to " + file);
        ExportPolls(TExportSender::ExportButton, c.selected);
        EXPECT_EQ(ReadFileBytes(file), c.want);
        EXPECT_TRUE(boxes.AllAnswered());
    }
}

TEST_F(ExportTest, ExportingTwiceAppendsAndACancelledDialogWritesNothing) {
    AllPollsExportFileOverride() = file;
    GotoPoll(second);
    ExportPolls(TExportSender::Report, {});
    GotoPoll(third);
    ExportPolls(TExportSender::Report, {});
    EXPECT_EQ(ReadFileBytes(file), "2,1,3\r\n3,5,1.25\r\n");

    // With the override empty the button asks for a file. The nullopt answer is a cancelled
    // dialog: the returned name is empty and the earlier lines stay.
    AllPollsExportFileOverride().clear();
    ui::test::ScriptedFileDialogs dialogs;
    dialogs.Expect(ui::FileDialogKind::Save, std::nullopt);
    ScriptedMessages boxes; // no box at all
    EXPECT_EQ(ExportPolls(TExportSender::ExportButton, {first}), "");
    EXPECT_EQ(ReadFileBytes(file), "2,1,3\r\n3,5,1.25\r\n");
}

TEST_F(ExportTest, ANameWithoutFolderGoesIntoTheProgramsFolder) {
    EXPECT_EQ(ExportFilePath("plain.txt"), ProgramDir() / "plain.txt");
    const auto deep = dataDir / "a" / "b" / "c.txt";
    // A path with a folder comes back unchanged, and its missing folders are created on the way.
    EXPECT_EQ(ExportFilePath(deep.string()), deep);
    EXPECT_TRUE(std::filesystem::is_directory(dataDir / "a" / "b"));
}

TEST_F(ExportTest, TheAutomaticExportWritesTheReportsNewestPollSilently) {
    InstallAllPollsExportHook();
    SetFormat(2);
    auto daily = CreateBareReport("tEcrRptTestDaily");
    tEcrTestShop shop;
    daily->SetOwner(&shop);
    daily->PollId = third;
    GotoPoll(first); // the browser's cursor elsewhere
    ScriptedMessages boxes;
    AllPollsExportFileOverride() = file;
    // The report's PollId decides, not the cursor: the line has store 9 and row 5 of the third
    // poll, where the cursor's poll would give store 7.
    EcrRptHooks().AutoExport(*daily);
    EXPECT_EQ(ReadFileBytes(file), "Daily,9,2,3/5/2024,42,5,1.25\r\n");
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST_F(ExportTest, AReportClassTheRegistryDoesNotKnowFailsItsExport) {
    TPollRow row;
    row.rptClass = "tEcrRptNobody";
    const int id = AddPoll(row);
    GotoPoll(id);
    AllPollsExportFileOverride() = file;
    EXPECT_ANY_THROW(ExportPolls(TExportSender::Report, {}));
}

} // namespace
