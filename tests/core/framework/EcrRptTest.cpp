// Reports: a poll read from a recorded work file into its report table (the
// "Backup" copy first), the hand-over to export and print, and their failures.
#include "FrameworkFixture.h"

#include "core/framework/EcrRpt.h"
#include "core/framework/WorkFile.h"
#include "platform/db/Table.h"
#include "platform/db/TableFileOps.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

using namespace ecr;
using namespace ecr::test;

namespace {

// The daily report with a log of its hand-overs; it names the daily report's table.
class LoggedDaily : public tEcrRptTestDaily {
public:
    // Without this the table would not carry the daily report's name, and Rows, which opens
    // "tEcrRptTestDaily", would not find what was stored. The record in the table of all polls
    // still uses the class name "LoggedDaily".
    std::string TableName() const override { return "tEcrRptTestDaily"; }
    // The name stays empty unless a test sets it, and an empty name means the report has no
    // printout.
    std::string GetQrClass() const override { return printout; }
    // The entry marks when this step runs relative to the export, which writes to the same log.
    void AfterRptWorkFileToTbl(TWorkFile&) override { log.push_back("after"); }
    std::vector<std::string> log;
    std::string printout;
};

class EcrRptTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        model = std::make_unique<tEcrTest100>();
        auto r = std::make_unique<LoggedDaily>();
        // The model takes ownership in the next step, so the plain pointer is taken first. It
        // stays valid until the model is reset in TearDown.
        rpt = r.get();
        model->AddRpt(std::move(r));
    }
    void TearDown() override {
        // The installed export holds a pointer to this fixture, so it has to go before the fixture
        // does. PrintZeroSkip is global too and is put back for the next test.
        SetEcrRptHooks({});
        PrintZeroSkip = true;
        model.reset();
        FrameworkTest::TearDown();
    }

    // Works on a copy under the test's own folder, so the recorded poll in the test data stays as
    // it is.
    TWorkFile Recorded() {
        const auto path = root / "EcrWORKFILE1.ECR";
        WriteFileBytes(path, ReadFileBytes(TestDataDir() / "framework" / "daily-poll.ecr"));
        return TWorkFile(path);
    }

    void InstallExport() {
        // Starts from the hooks already in place and changes just one, so the others keep working.
        TEcrRptHooks h = EcrRptHooks();
        h.AutoExport = [this](tEcrRpt& r) {
            EXPECT_EQ(&r, rpt);
            // The file name is read at the moment of the export, because the override is cleared
            // once the export is done.
            rpt->log.push_back("export " + AllPollsExportFileOverride());
        };
        SetEcrRptHooks(h);
    }

    // The rows of a daily table: "poll line amount".
    static std::vector<std::string> Rows(const std::filesystem::path& folder) {
        TTable t;
        t.SetDatabaseName(folder.string());
        t.SetTableName("tEcrRptTestDaily");
        t.Open();
        std::vector<std::string> rows;
        for (t.First(); !t.Eof(); t.Next())
            rows.push_back(t.FieldByName("Poll Id").AsString() + " " + t.FieldByName("Line").AsString() +
                           " " + t.FieldByName("Amount").AsString());
        return rows;
    }

    std::unique_ptr<tEcrTest100> model;
    LoggedDaily* rpt = nullptr;
};

TEST_F(EcrRptTest, APollFromARecordedWorkFileIsStoredAfterTheBackupCopy) {
    ScriptedMessages messages; // no box may appear
    {
        // The inner block closes this table before the poll starts, so the poll's own opening
        // finds poll 7 already stored and copies it.
        TTable earlier;
        rpt->OpenRptTable(earlier);
        earlier.Append();
        earlier.FieldByName("Poll Id").SetAsInteger(7);
        earlier.FieldByName("Line").SetAsInteger(1);
        earlier.FieldByName("Amount").SetAsFloat(3);
        earlier.Post();
    }
    FakeAllPolls allPolls;
    // The fake hands out this number as the next poll id, and the report has to store its rows
    // under it.
    allPolls.NextId = 8;
    TWorkFile wf = Recorded();
    rpt->RptWorkFileToTbl(wf);

    EXPECT_EQ(allPolls.Added, (std::vector<std::string>{"LoggedDaily"}));
    EXPECT_EQ(rpt->PollId, 8);
    EXPECT_EQ(rpt->BlkCnt, 3);
    // The new rows are added beside poll 7, numbered from 1 within their own poll, one for each of
    // the three blocks counted above.
    EXPECT_EQ(Rows(dataDir), (std::vector<std::string>{"7 1 3", "8 1 12.34", "8 2 -5", "8 3 0.07"}));
    // The copy was taken when the table was opened for this poll: it holds the earlier poll only.
    WaitForTableCopies();
    EXPECT_EQ(Rows(dataDir / "Backup"), (std::vector<std::string>{"7 1 3"}));
    // The index file is not part of the copy.
    EXPECT_FALSE(std::filesystem::exists(dataDir / "Backup" / "tEcrRptTestDaily.PX"));
    EXPECT_EQ(rpt->log, (std::vector<std::string>{"after"})) << "no export without AutoExport";
}

// The engine keeps the folder's listing while the folder stays as it was; a
// companion another program adds between two opens is copied at the second. The
// folder's times are set back before the first opens, so that their listing is kept.
TEST_F(EcrRptTest, ACompanionFileAddedBetweenTwoOpensIsCopiedAtTheSecond) {
    const auto settle = [&] {
        // Both the access and the modification time are set 10 seconds back, so the folder does
        // not look as if it had just changed.
        const timespec times[2] = {{time(nullptr) - 10, 0}, {time(nullptr) - 10, 0}};
        // A failed ASSERT leaves only this lambda, not the test that calls it.
        ASSERT_EQ(::utimensat(AT_FDCWD, dataDir.c_str(), times, 0), 0);
    };
    // The second name differs from the table's in upper and lower case. It has to be recognised as
    // a companion and copied under the name it was written with.
    const struct {
        const char* added; // the companion's name as the other program writes it
    } cases[] = {{"tEcrRptTestDaily.HBK"}, {"TECRRPTTESTDAILY.hbk"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.added);
        // Repeated for each case, because the files written and removed in the round before
        // changed the folder's times.
        settle();
        // Two opens without a companion let the second one meet a listing that is already kept.
        // Each table closes at the end of its round.
        for (int open = 0; open < 2; ++open) {
            TTable t;
            rpt->OpenRptTable(t);
            ASSERT_TRUE(t.Active());
        }
        WaitForTableCopies();
        EXPECT_FALSE(std::filesystem::exists(dataDir / "Backup" / c.added));
        WriteFileBytes(dataDir / c.added, std::string("index of ") + c.added);
        {
            TTable t;
            rpt->OpenRptTable(t);
        }
        WaitForTableCopies();
        EXPECT_EQ(ReadFileBytes(dataDir / "Backup" / c.added), std::string("index of ") + c.added);
        // Both files are removed so that the next case starts without a companion and its first
        // check means something.
        std::filesystem::remove(dataDir / c.added);
        std::filesystem::remove(dataDir / "Backup" / c.added);
    }
}

TEST_F(EcrRptTest, AutoExportHandsTheNewestPollToTheExportWithItsFileThenClearsTheOverride) {
    FakeAllPolls allPolls;
    InstallExport();
    rpt->AutoExport = 1;
    rpt->FileName = "daily.txt";
    TWorkFile wf = Recorded();
    rpt->RptWorkFileToTbl(wf);
    // The export runs before the closing step and sees the report's file name as the override.
    EXPECT_EQ(rpt->log, (std::vector<std::string>{"export daily.txt", "after"}));
    EXPECT_EQ(AllPollsExportFileOverride(), "");
}

TEST_F(EcrRptTest, WithoutTheShellsExportAPollIsStoredButNotExported) {
    // The fake is needed even though nothing is exported, since a poll cannot be stored without an
    // id from the table of all polls.
    FakeAllPolls allPolls;
    rpt->AutoExport = 1;
    rpt->FileName = "daily.txt";
    TWorkFile wf = Recorded();
    rpt->RptWorkFileToTbl(wf);
    EXPECT_EQ(Rows(dataDir).size(), 3u);
    EXPECT_EQ(rpt->log, (std::vector<std::string>{"after"}));
}

// The failed poll is rolled back, so there is nothing of it to export (the newest
// poll would be an earlier one).
TEST_F(EcrRptTest, ADecodingErrorStillClosesTheTableAndExportsNothingBeforeItReachesTheCaller) {
    FakeAllPolls allPolls;
    InstallExport();
    rpt->AutoExport = 1;
    rpt->AutoReport = 1;
    rpt->FileName = "x.txt";
    TWorkFile wf(root / "w.ECR");
    wf.Rewrite();
    // The first block is accepted as a header, but the second does not decode as a record of this
    // report, which raises ERecMismatch. The count is written last, when both blocks are in the
    // file.
    wf.AppendBlock("HDR");
    wf.AppendBlock(HexBytes("01 00 00 01 0C 02 00"));
    wf.WriteCount();
    ScriptedMessages messages; // no printout follows a failed poll
    EXPECT_THROW(rpt->RptWorkFileToTbl(wf), ERecMismatch);
    // The closing step still runs after the error, while the export does not, although AutoExport
    // is on and a hook is installed.
    EXPECT_EQ(rpt->log, (std::vector<std::string>{"after"}));
    // The table was closed: it opens again at once.
    TTable again;
    rpt->OpenRptTable(again);
    EXPECT_TRUE(again.Active());
}

TEST_F(EcrRptTest, WithoutTheTableOfAllPollsAPollCannotBeStored) {
    TWorkFile wf = Recorded();
    // No FakeAllPolls exists in this test, so there is nothing to give the poll an id.
    EXPECT_THROW(rpt->RptWorkFileToTbl(wf), ERptTransferError);
}

struct ZeroSkipCase {
    const char* setting; // "" for no key
    bool expected;
};

class AutoReport : public EcrRptTest, public ::testing::WithParamInterface<ZeroSkipCase> {};

TEST_P(AutoReport, ReadsZeroSkipThenPreviewsThePoll) {
    // An empty setting writes no key at all, so that case checks the default, which is to skip
    // zeros.
    if (*GetParam().setting)
        OpenSettings("Reports")->WriteString("Zero Skip", GetParam().setting);
    // Starts with the opposite of the expected value, so the check passes only if the poll really
    // reads the setting.
    PrintZeroSkip = !GetParam().expected;
    FakeAllPolls allPolls;
    allPolls.NextId = 41;
    rpt->printout = "TQrEcrRptTestDaily";
    int shown = 0;
    // The form is registered under the name that the report gives as its printout. The fake checks
    // what it was handed and counts its calls, so a preview that never opens fails the test too.
    RegisterFakeForm("TQrEcrRptTestDaily", [&](ui::FormContext* c, const std::string&) {
        auto& ctx = ui::ContextAs<TEcrRptPrintContext>(c);
        EXPECT_EQ(ctx.Rpt, rpt);
        EXPECT_EQ(ctx.PollId, 41);
        EXPECT_TRUE(ctx.Preview);
        // Checked inside the form because the setting has to be in force by the time the printout
        // is built.
        EXPECT_EQ(PrintZeroSkip, GetParam().expected);
        ++shown;
        return int(mrOk);
    });
    rpt->AutoReport = 1;
    TWorkFile wf = Recorded();
    rpt->RptWorkFileToTbl(wf);
    EXPECT_EQ(shown, 1);
}

INSTANTIATE_TEST_SUITE_P(Settings, AutoReport,
                         ::testing::Values(ZeroSkipCase{"", true}, ZeroSkipCase{"FALSE", false},
                                           ZeroSkipCase{"TRUE", true}));

TEST_F(EcrRptTest, PresentWithoutAPrintoutSaysSo) {
    ScriptedMessages messages;
    messages.Expect("ReportFormClass is NIL.");
    // The report's printout name is empty here, so a message appears in place of a form.
    rpt->Present(true, 1);
    EXPECT_TRUE(messages.AllAnswered());
}

TEST_F(EcrRptTest, ADamagedReportTableIsReportedAndStaysClosed) {
    WriteFileBytes(dataDir / "tEcrRptTestDaily.DB", "not a table at all");
    ScriptedMessages messages;
    messages.AnswerAll(mrOk);
    TTable t;
    // Opening does not throw for a damaged file; the caller has to look at Active to learn that it
    // failed.
    rpt->OpenRptTable(t);
    EXPECT_FALSE(t.Active());
    const auto texts = messages.SeenTexts();
    ASSERT_FALSE(texts.empty());
    // Searching backwards from position 0 can match only at the start of the text, so this
    // compares the beginning and leaves the end of the message open.
    EXPECT_EQ(
        texts.back().rfind("The table tEcrRptTestDaily has been corrupted.  Please report this error to ", 0),
        0u)
        << texts.back();
}

TEST_F(EcrRptTest, ConsolidationListsComeFromTheClassAndTheBaseHasNone) {
    // The lists are returned as pointers and may be null, so this check has to stop the test
    // before they are read.
    ASSERT_NE(rpt->SQLGroupList(), nullptr);
    EXPECT_EQ(*rpt->SQLGroupList(), (std::vector<std::string>{"Line"}));
    EXPECT_EQ(*rpt->SQLFieldsList(), (std::vector<std::string>{"Line", "Amount"}));
    EXPECT_EQ(*rpt->SQLSumFieldsList(), (std::vector<std::string>{"Amount"}));
    tEcrRpt base;
    EXPECT_EQ(base.SQLGroupList(), nullptr);
    EXPECT_EQ(base.SQLFieldsList(), nullptr);
    EXPECT_EQ(base.SQLSumFieldsList(), nullptr);
    EXPECT_EQ(base.RptName(), "Undefined");
    // The base names no option dialog, and having nothing to ask counts as accepted.
    EXPECT_TRUE(base.MntRptOpts());
}

TEST_F(EcrRptTest, TheOptionDialogIsOpenedByNameWithTheReportAsOwner) {
    struct WithOptions : tEcrRptTestDaily {
        std::string GetOptFrmClass() const override { return "TfmEcrRptOptTest"; }
    } withOptions;
    // The dialog is not registered yet, so a name that leads to no form raises an error and is not
    // taken as accepted.
    EXPECT_THROW(withOptions.MntRptOpts(), ui::EClassNotFound);
    RegisterFakeForm("TfmEcrRptOptTest", [&](ui::FormContext* c, const std::string& title) {
        EXPECT_EQ(ui::ContextAs<TEcrFnctFormContext>(c).Function, &withOptions);
        EXPECT_EQ(title, "Daily");
        return int(mrCancel);
    });
    // Cancelling the dialog is reported as false, so a caller can tell it from a report that has
    // no options.
    EXPECT_FALSE(withOptions.MntRptOpts());
}

} // namespace
