// The table of all polls: its definition, its creation with and without the
// table-definition library, new poll rows, and deleting a poll with its report rows.
#include "FrameworkFixture.h"

#include "core/framework/AllPolls.h"
#include "core/framework/Machine.h"
#include "core/framework/PollStore.h"
#include "core/objects/ObjectFile.h"
#include "platform/base/DateTime.h"
#include "platform/base/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/ui/FormRegistry.h"
#include "tests/support/FixedClock.h"
#include "tests/support/ScriptedMessages.h"

#include "core/framework/WorkFile.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <random>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace ecr;
using namespace ecr::test;

namespace {

// Writes a record as one line, text in quotes and numbers bare, separated by single spaces, so
// that a mismatch can be read directly in the test output.
std::string Dump(TTsValueList& l) {
    std::string out;
    const TsValue* v = l.Data();
    for (int i = 0; i < l.Count(); ++i) {
        if (i)
            out += ' ';
        // The type tells which member of the value holds its content; only that one is read.
        out += v[i].type == tsText ? "\"" + std::string(v[i].text) + "\"" : std::to_string(v[i].number);
    }
    return out;
}

// A clock that stands still, installed for its lifetime.
using TFixedClock = ecr::test::FixedClock;

TEST(AllPollsDefinition, RecordsHandedToTheLibrary) {
    auto recs = DefinitionRecords(AllPollsTableDef());
    // The first record carries the counts, 24 fields and 5 indexes, which must agree with the
    // records of kind 2 and 3 that follow. The index records name their fields by position: 11 and
    // 5 are Machine Id and Poll Date, so moving a field in the definition changes these numbers
    // too.
    const std::vector<std::string> want = {
        R"(1 "AllPolls.DB" "" "DBWINUS0" 24 5 0 0 0)",
        R"(2 "Poll Id" 271 0 1 0)",
        R"(2 "EcrRptClass" 257 0 32 0)",
        R"(2 "Report Name" 257 0 24 0)",
        R"(2 "EcrClass" 257 0 24 0)",
        R"(2 "Poll Date" 269 0 1 0)",
        R"(2 "Ecr Date" 269 0 1 0)",
        R"(2 "From Date" 269 0 1 0)",
        R"(2 "To Date" 269 0 1 0)",
        R"(2 "Poll Type" 257 0 16 0)",
        R"(2 "Polled Area" 257 0 16 0)",
        R"(2 "Machine Id" 257 0 24 0)",
        R"(2 "Store Number" 267 0 1 0)",
        R"(2 "Machine Number" 267 0 1 0)",
        R"(2 "Z Counter" 267 0 1 0)",
        R"(2 "Data Type" 257 0 24 0)",
        R"(2 "ROM" 267 0 1 0)",
        R"(2 "Misc Info 1" 267 0 1 0)",
        R"(2 "Misc Info 2" 267 0 1 0)",
        R"(2 "Misc Info 3" 267 0 1 0)",
        R"(2 "Misc Info 4" 267 0 1 0)",
        R"(2 "Misc Info 5" 267 0 1 0)",
        R"(2 "Misc Data 1" 257 0 32 0)",
        R"(2 "Misc Data 2" 257 0 32 0)",
        R"(2 "Misc Data 3" 257 0 32 0)",
        R"(3 "" "" "" "" 1 2 -1 0 2 0 2048 6)",
        R"(3 "Machine Id" "" "" "" 11 5 -1 256 2 0 2048 64)",
        R"(3 "Ecr Date" "" "" "" 6 -1 6 1 0 2048 0)",
        R"(3 "Poll Date" "" "" "" 5 -1 5 1 0 2048 0)",
        R"(3 "Report Name" "" "" "" 3 -1 257 1 0 2048 64)",
    };
    // Stops on a different count, since the loop below indexes both lists by the wanted size.
    ASSERT_EQ(recs.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(Dump(recs[i]), want[i]) << "record " << i;
}

// Gives each test an empty data folder with the machine unit and the table of all polls
// registered, plus helpers to store machines and polls and to read back what is on disk.
class AllPollsTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        RegisterMachineUnit();
        RegisterAllPolls();
    }
    void TearDown() override {
        // The shared tables are freed before the machine unit is shut down, and the hooks are
        // cleared last, so no test sees the state of another.
        FreeAllPolls();
        DoneMachineUnit();
        SetEcrRptHooks({});
        SetPollStoreHooks({});
        FrameworkTest::TearDown();
    }

    // A stored machine with the test model; its copy is returned.
    std::unique_ptr<tMachine> StoreMachine(const std::string& id) {
        auto m = std::make_unique<tMachine>();
        m->MachineId = id;
        m->ProgramID = "P1";
        m->StoreNumber = 7;
        m->MachineNumber = 2;
        m->SetEcr(std::make_unique<tEcrTest100>());
        tMachineFile& file = OpenMachineFile();
        // The file works on the object through a plain pointer, so the machine has to stay alive
        // until the insertion is done.
        file.SetCurObject(m.get());
        file.Insert();
        return GetMachine(id);
    }
    static tEcrRpt& Daily(tMachine& m) { return *m.FEcr()->FindRptByClass("tEcrRptTestDaily"); }

    // A poll of the report with `rows` report rows; `finished` false leaves it as
    // a crash in the middle of its store does.
    int Poll(tEcrRpt& rpt, int rows, bool finished = true) {
        // The poll row comes first because its new id is what ties the report rows to it. The
        // steps follow the order of a real store: poll row, report rows, completion.
        const int id = AddAllPollsRec(rpt);
        TTable t;
        rpt.OpenRptTable(t);
        for (int i = 1; i <= rows; ++i) {
            t.Append();
            t.FieldByName("Poll Id").SetAsInteger(id);
            t.FieldByName("Line").SetAsInteger(i);
            t.FieldByName("Amount").SetAsFloat(i * 1.5);
            t.Post();
        }
        // Until this call the poll counts as unfinished and the next start would remove it.
        if (finished)
            CompleteAllPollsRec(rpt);
        return id;
    }

    // Poll ids of the rows of AllPolls.DB, and of the report table's rows.
    std::vector<int> PollIds() {
        // A table object of its own reads the file independently of the shared one, so this also
        // works after FreeAllPolls.
        TTable t;
        t.SetDatabaseName(GetDataAlias());
        t.SetTableName("AllPolls");
        t.Open();
        std::vector<int> ids;
        for (t.First(); !t.Eof(); t.Next())
            ids.push_back(t.FieldByName("Poll Id").AsInteger());
        return ids;
    }
    // Gives one id for each report row, so a poll with four rows appears four times. The report
    // table must already exist.
    std::vector<int> ReportRowPolls() {
        TTable t;
        t.SetDatabaseName(GetDataAlias());
        t.SetTableName("tEcrRptTestDaily");
        t.Open();
        std::vector<int> ids;
        for (t.First(); !t.Eof(); t.Next())
            ids.push_back(t.FieldByName("Poll Id").AsInteger());
        return ids;
    }
    // Expands pairs of id and count into the form ReportRowPolls returns: {{1, 2}, {2, 3}} becomes
    // 1 1 2 2 2.
    static std::vector<int> Repeat(std::vector<std::pair<int, int>> runs) {
        std::vector<int> out;
        for (auto [id, n] : runs)
            out.insert(out.end(), n, id);
        return out;
    }
};

// A fresh data folder: the first open creates the table, through the library
// when it is there and through the engine when it is not.
class AllPollsCreateTest : public AllPollsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AllPollsCreateTest, FreshFolderGetsTheFieldsAndIndexes) {
    ScriptedMessages boxes;
    if (!GetParam()) {
        // The configured library folder is an empty one and the loaded library is dropped, so the
        // next search fails with the scripted message and the engine has to create the table
        // itself. The alias is set after the configuration is rewritten, so that the table name
        // still leads to the data folder.
        const auto empty = MakeTempDir("nolib");
        UnloadTableScanDll();
        WriteFileBytes(EngineConfigPath(), "[SYSTEM]\nDLLPath=" + empty.string() + "\n");
        Session().AddStandardAlias(GetDataAlias(), dataDir);
        boxes.Expect("Could not find TBLSCN.DLL");
    }
    auto m = StoreMachine("M1");
    OpenAllPolls(Daily(*m));
    EXPECT_TRUE(dmAllPolls().tblAllPolls.Active());
    EXPECT_TRUE(std::filesystem::exists(dataDir / "AllPolls.DB"));

    TTable t;
    t.SetDatabaseName(GetDataAlias());
    t.SetTableName("AllPolls.DB");
    // Reads the fields and indexes from the stored table, so the comparison covers what was really
    // written.
    t.UpdateFieldDefs();
    std::vector<std::string> fields;
    for (const TFieldDef& f : t.FieldDefs())
        fields.push_back(f.Name + ":" + ParadoxTypeName(f.DataType) + ":" + std::to_string(f.Size));
    std::vector<std::string> want;
    for (const TTableFieldDef& f : AllPollsTableDef().fields) {
        // Translates the types of the definition into those the engine reports. Only text fields
        // carry a size, so Poll Type ends in 16 and Store Number in 0.
        const TFieldType type = f.type == pxAutoInc   ? ftAutoInc
                                : f.type == pxAlpha   ? ftString
                                : f.type == pxLongInt ? ftInteger
                                                      : ftDateTime;
        want.push_back(f.name + ":" + ParadoxTypeName(type) + ":" +
                       std::to_string(f.type == pxAlpha ? f.size : 0));
    }
    EXPECT_EQ(fields, want);
    // The wanted list comes from the definition itself, so a field lost there would go unnoticed
    // without this fixed count.
    ASSERT_EQ(fields.size(), 24u);

    std::vector<std::string> indexes;
    for (const TIndexDef& ix : t.IndexDefs())
        indexes.push_back(ix.Name + "=" + ix.Fields + (ix.Options & ixPrimary ? " primary" : "") +
                          (ix.Options & ixUnique ? " unique" : "") +
                          (ix.Options & ixCaseInsensitive ? " nocase" : ""));
    // Sorted because the order of the indexes may depend on who created the table. The primary
    // index has no name and so comes first.
    std::sort(indexes.begin(), indexes.end());
    EXPECT_EQ(indexes, (std::vector<std::string>{"=Poll Id;EcrRptClass primary unique", "Ecr Date=Ecr Date",
                                                 "Machine Id=Machine Id;Poll Date nocase",
                                                 "Poll Date=Poll Date", "Report Name=Report Name nocase"}));
    EXPECT_TRUE(boxes.AllAnswered());
}

INSTANTIATE_TEST_SUITE_P(Creation, AllPollsCreateTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Library" : "Engine"; });

// Two sessions store at once: the second opens the table while the first lets
// the application catch up before opening it.
TEST_F(AllPollsTest, ATableOpenedByAnotherSessionDuringTheWaitIsTakenAsItIs) {
    auto m = StoreMachine("M1");
    bool nested = false;
    // The queued call runs only when events are processed, which happens inside the outer
    // OpenAllPolls. That puts the second opening in the middle of the first, and the flag proves
    // that it took place.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            OpenAllPolls(Daily(*m));
            nested = true;
        },
        Qt::QueuedConnection);
    EXPECT_NO_THROW(OpenAllPolls(Daily(*m)));
    EXPECT_TRUE(nested);
    EXPECT_TRUE(dmAllPolls().tblAllPolls.Active());
}

TEST_F(AllPollsTest, NewPollsGetConsecutiveIdsAndTheMachinesFields) {
    auto m = StoreMachine("M1");
    tEcrRpt& rpt = Daily(*m);
    // With the time standing still, the poll date can be compared exactly.
    TFixedClock clock(EncodeDate(2024, 3, 5) + EncodeTime(14, 30, 0, 0));
    const int first = Poll(rpt, 2);
    const int second = Poll(rpt, 3);
    EXPECT_EQ(second, first + 1);
    // The report remembers the id of its latest poll, which DeleteLastPoll later relies on.
    EXPECT_EQ(rpt.PollId, second);
    EXPECT_EQ(ReportRowPolls(), Repeat({{first, 2}, {second, 3}}));

    TTable& t = dmAllPolls().tblAllPolls;
    ASSERT_TRUE(t.Locate("Poll Id", {TVariant(second)}));
    EXPECT_EQ(t.FieldByName("EcrRptClass").AsString(), "tEcrRptTestDaily");
    EXPECT_EQ(t.FieldByName("Report Name").AsString(), "Daily");
    EXPECT_EQ(t.FieldByName("EcrClass").AsString(), "tEcrTest100");
    EXPECT_EQ(t.FieldByName("Poll Date").AsDateTime(), clock.Now());
    EXPECT_EQ(t.FieldByName("Machine Id").AsString(), "M1");
    EXPECT_EQ(t.FieldByName("Store Number").AsInteger(), 7);
    EXPECT_EQ(t.FieldByName("Machine Number").AsInteger(), 2);
}

TEST_F(AllPollsTest, AReportOutsideAMachineCannotAddARow) {
    // The row takes its machine fields from the owner of the report. Here the model has no
    // machine, and the loose report below has no model either; both fail before a row can be
    // added.
    tEcrTest100 model; // no machine owns it
    EXPECT_THROW(AddAllPollsRec(*model.FindRptByClass("tEcrRptTestDaily")), ui::EInvalidCast);
    tEcrRptTestDaily loose;
    EXPECT_THROW(AddAllPollsRec(loose), ui::EInvalidCast);
}

TEST_F(AllPollsTest, DeleteLastPollTakesItsReportRowsWithIt) {
    auto m = StoreMachine("M1");
    tEcrRpt& rpt = Daily(*m);
    const int first = Poll(rpt, 4);
    const int last = Poll(rpt, 10);
    rpt.DeleteLastPoll(); // through the report's hook
    EXPECT_EQ(PollIds(), std::vector<int>{first});
    EXPECT_EQ(ReportRowPolls(), Repeat({{first, 4}}));
    EXPECT_FALSE(dmAllPolls().tblAllPolls.Active()) << "closed after the deletion";
    EXPECT_NE(last, first);

    // The highest id left in the table is the first one, yet numbering goes on after the deleted
    // one, so old references to an id can't point to a new poll.
    EXPECT_EQ(Poll(rpt, 1), last + 1) << "a deleted id is not given again";
}

TEST_F(AllPollsTest, DeleteLastPollTakesTheReportsOwnPollNotALaterOne) {
    auto m1 = StoreMachine("M1");
    auto m2 = StoreMachine("M2");
    tEcrRpt& mine = Daily(*m1);
    const int own = Poll(mine, 4);
    // This poll has the higher id, so deleting simply the last row of the table would take the
    // wrong one.
    const int other = Poll(Daily(*m2), 6); // another port's poll stored meanwhile
    mine.DeleteLastPoll();
    EXPECT_EQ(PollIds(), std::vector<int>{other});
    EXPECT_EQ(ReportRowPolls(), Repeat({{other, 6}}));
    EXPECT_NE(own, other);
}

TEST_F(AllPollsTest, DeletingARowWhoseMachineIsGoneUsesBlankObjects) {
    auto m = StoreMachine("M1");
    const int first = Poll(Daily(*m), 3);
    const int last = Poll(Daily(*m), 5);
    tMachineFile& file = OpenMachineFile();
    file.SetCurObject(m.get());
    ASSERT_TRUE(file.Find());
    file.Delete();
    // Without this a cached copy of the machine could still be found, and the case of a missing
    // machine would not be tested.
    ClearMachineCache();

    DeleteLastPoll(Daily(*m));
    EXPECT_EQ(PollIds(), std::vector<int>{first});
    EXPECT_EQ(ReportRowPolls(), Repeat({{first, 3}}));
    EXPECT_NE(last, first);
}

TEST_F(AllPollsTest, AFailingCascadeDeletesNeitherTheRowNorItsReportRows) {
    auto m = StoreMachine("M1");
    const int first = Poll(Daily(*m), 2);
    const int last = Poll(Daily(*m), 10);
    int deleted = 0;
    dmAllPolls().TheTable.BeforeDelete = [&](TDataSet&) {
        // The third of ten report rows fails, when two are already deleted. Those two and the poll
        // row must be back afterwards, so the whole cascade has to run as one transaction.
        if (++deleted == 3)
            throw EDatabaseError("disk full");
    };
    EXPECT_THROW(DeleteLastPoll(Daily(*m)), EDatabaseError);
    // The handler refers to a local variable and must not outlive this test.
    dmAllPolls().TheTable.BeforeDelete = nullptr;
    // Freeing the shared tables first makes the checks read the stored state.
    FreeAllPolls();
    EXPECT_EQ(PollIds(), (std::vector<int>{first, last}));
    EXPECT_EQ(ReportRowPolls(), Repeat({{first, 2}, {last, 10}}));
}

TEST_F(AllPollsTest, DirectDeletionThroughTheTableRunsTheCascade) {
    auto m = StoreMachine("M1");
    const int first = Poll(Daily(*m), 2);
    Poll(Daily(*m), 3);
    TTable& t = dmAllPolls().tblAllPolls;
    ASSERT_TRUE(t.Locate("Poll Id", {TVariant(first)}));
    // The cascade hangs on the table itself, so a plain Delete also removes the two report rows of
    // the poll.
    t.Delete();
    // The transaction opened for the cascade must be closed again, or later changes would fall
    // into it.
    EXPECT_FALSE(t.Database().InTransaction());
    FreeAllPolls();
    EXPECT_EQ(PollIds().size(), 1u);
    EXPECT_EQ(ReportRowPolls(), Repeat({{first + 1, 3}}));
}

TEST_F(AllPollsTest, AReportTableThatCannotBeOpenedLeavesOnlyItsRows) {
    auto m = StoreMachine("M1");
    // Only the poll row is added. The missing report table gives a message, but the deletion goes
    // on and removes the poll row.
    const int id = AddAllPollsRec(Daily(*m)); // no report table was ever made
    ScriptedMessages boxes;
    boxes.Expect("Error. Table could not be opened.");
    DeleteLastPoll(Daily(*m));
    EXPECT_TRUE(boxes.AllAnswered());
    EXPECT_TRUE(PollIds().empty());
    EXPECT_GT(id, 0);
}

TEST_F(AllPollsTest, AnUnregisteredClassAbortsTheDeletion) {
    auto m = StoreMachine("M1");
    Poll(Daily(*m), 2);
    TTable& t = dmAllPolls().tblAllPolls;
    t.Last();
    t.Edit();
    // No report object can be created for this class name, so the report rows can't be found
    // through it. The deletion is given up as a whole, and the poll row and both report rows stay.
    t.FieldByName("EcrRptClass").SetAsString("tEcrRptGone");
    t.Post();
    EXPECT_THROW(DeleteLastPoll(Daily(*m)), EClassNotRegistered);
    FreeAllPolls();
    EXPECT_EQ(PollIds().size(), 1u);
    EXPECT_EQ(ReportRowPolls().size(), 2u);
}

} // namespace

namespace {

// A store cut short (the program killed between its steps) leaves its poll
// marked unfinished: the next start removes it with its rows, and nothing else.
TEST_F(AllPollsTest, TheStartRemovesUnfinishedPollsWithTheirRows) {
    auto m = StoreMachine("M1");
    tEcrRpt& rpt = Daily(*m);
    const int done = Poll(rpt, 4);
    // The unfinished poll lies between two finished ones, so the cleanup must go by the mark and
    // not by the highest id.
    const int cut = Poll(rpt, 7, false);
    const int later = Poll(rpt, 2);
    EXPECT_TRUE(IsPollUnfinished(rpt, cut));
    EXPECT_FALSE(IsPollUnfinished(rpt, done));
    FreeAllPolls(); // the program ends; the next one starts
    OpenAllPolls(rpt);
    EXPECT_EQ(PollIds(), (std::vector<int>{done, later}));
    EXPECT_EQ(ReportRowPolls(), Repeat({{done, 4}, {later, 2}}));
    EXPECT_FALSE(IsPollUnfinished(rpt, cut));
    // A second start finds nothing more to remove and leaves the finished polls alone.
    FreeAllPolls();
    OpenAllPolls(rpt);
    EXPECT_EQ(PollIds(), (std::vector<int>{done, later}));
}

// A table of all polls this engine cannot read is refused by name and kept as
// it is, with the library and without it.
class AllPollsRefusedTest : public AllPollsTest, public ::testing::WithParamInterface<bool> {};

TEST_P(AllPollsRefusedTest, ADamagedTableIsRefusedAndNotReplaced) {
    ScriptedMessages boxes;
    if (!GetParam()) {
        const auto empty = MakeTempDir("nolib");
        UnloadTableScanDll();
        WriteFileBytes(EngineConfigPath(), "[SYSTEM]\nDLLPath=" + empty.string() + "\n");
        Session().AddStandardAlias(GetDataAlias(), dataDir);
        boxes.Expect("Could not find TBLSCN.DLL");
    }
    auto m = StoreMachine("M1");
    // Large enough to be read as a file, but with the same byte throughout, so it holds no usable
    // table header.
    const std::string damaged(8192, '\x5a');
    WriteFileBytes(dataDir / "AllPolls.DB", damaged);
    try {
        OpenAllPolls(Daily(*m));
        FAIL() << "opened";
    } catch (const std::exception& e) {
        // The error must contain the full path, so that the user can tell which file is damaged.
        EXPECT_NE(std::string(e.what()).find((dataDir / "AllPolls.DB").string()), std::string::npos)
            << e.what();
    }
    // The file is compared byte for byte, since creating a new table over it would destroy
    // whatever could still be recovered.
    EXPECT_EQ(ReadFileBytes(dataDir / "AllPolls.DB"), damaged);
    EXPECT_TRUE(boxes.AllAnswered());
}

INSTANTIATE_TEST_SUITE_P(Refusal, AllPollsRefusedTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Library" : "Engine"; });

} // namespace

namespace {

// A daily poll in a work file: the header block, then `rows` records (line in
// BCD, 1.00) ten to a block, then `bad` a block the report cannot decode.
std::filesystem::path DailyWorkFile(const std::filesystem::path& path, int rows, bool bad = false) {
    TWorkFile wf(path);
    wf.Rewrite();
    wf.AppendBlock("HDR1\x01");
    std::string block;
    for (int line = 1; line <= rows; ++line) {
        block += static_cast<char>((line / 10) * 16 + line % 10);
        block += HexBytes("00 00 10 0C");
        // A record has five bytes, one for the line and four for the amount, so 50 bytes are ten
        // records. The second condition writes the shorter last block: 99 rows give nine full
        // blocks and one of nine records.
        if (block.size() == 50 || line == rows) {
            wf.AppendBlock(block);
            block.clear();
        }
    }
    if (bad)
        wf.AppendBlock(HexBytes("01 00 00 01 0C 02 00"));
    // The count is written once all the blocks are in the file.
    wf.WriteCount();
    return path;
}

class AllPollsStoreTest : public AllPollsTest {
protected:
    // Every poll row with the number of its report rows; report rows of no poll under 0.
    std::map<int, int> RowsByPoll() {
        std::map<int, int> rows;
        // Each poll starts at 0, so one that has lost all its report rows still shows up.
        for (int id : PollIds())
            rows[id] = 0;
        // Before the first successful store there is no report table to read.
        if (TableFileExists(dataDir, "tEcrRptTestDaily"))
            for (int id : ReportRowPolls())
                ++rows[rows.count(id) ? id : 0];
        return rows;
    }
};

TEST_F(AllPollsStoreTest, AStoreIsWholeOrAbsent) {
    auto m = StoreMachine("M1");
    tEcrRpt& rpt = Daily(*m);
    TWorkFile good(DailyWorkFile(root / "good.ECR", 99));
    rpt.RptWorkFileToTbl(good);
    const int first = rpt.PollId;
    EXPECT_FALSE(IsPollUnfinished(rpt, first));
    // Sixty good records come before the bad block, so the failure arrives when much of the poll
    // has already been read.
    TWorkFile bad(DailyWorkFile(root / "bad.ECR", 60, true));
    EXPECT_THROW(rpt.RptWorkFileToTbl(bad), ERecMismatch);
    EXPECT_EQ(RowsByPoll(), (std::map<int, int>{{first, 99}})) << "no row of the failed poll stays";
}

// Forked children store polls until they are killed at a random moment; after
// every kill the next start finds each poll whole or not there at all.
TEST_F(AllPollsStoreTest, KilledStoresLeaveEveryPollWholeOrAbsent) {
    constexpr int kRows = 99;
    StoreMachine("M1");
    const auto work = DailyWorkFile(root / "poll.ECR", kRows);
    // A fixed seed repeats the same waits in every run, though the exact moment of each kill still
    // depends on the scheduler.
    std::mt19937 random(20261217);
    std::set<int> reported;
    for (int kill = 0; kill < 50; ++kill) {
        FreeAllPolls();
        DoneMachineUnit(); // nothing of the engine open across the fork
        int fds[2];
        // The pipe carries the ids of stored polls from the child to the parent.
        ASSERT_EQ(pipe(fds), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            int rc = 0;
            try {
                auto mine = GetMachine("M1");
                for (;;) {
                    TWorkFile wf(work);
                    Daily(*mine).RptWorkFileToTbl(wf);
                    const int id = Daily(*mine).PollId;
                    // An id is sent only after its store has returned, so every id the parent
                    // receives must survive the kill.
                    if (write(fds[1], &id, sizeof id) != sizeof id)
                        break;
                }
            } catch (const std::exception& e) {
                fprintf(stderr, "store: %s\n", e.what());
                rc = 1;
            }
            // Ends the child at once, without running the cleanup of the test program it was
            // copied from.
            _exit(rc);
        }
        // The parent must give up its writing end, or the reading loop after the kill would never
        // see the end of the pipe and would hang.
        close(fds[1]);
        // Stores to wait for, then a random stretch into the next one.
        const int wanted = int(random() % 3);
        int id = 0;
        for (int got = 0; got < wanted && read(fds[0], &id, sizeof id) == sizeof id; ++got)
            reported.insert(id);
        // Spins for up to four million steps to spread the kills over the phases of a store;
        // volatile keeps the compiler from removing the empty loop.
        for (volatile unsigned spin = random() % 4000000; spin > 0;) {
            spin = spin - 1;
        }
        ::kill(pid, SIGKILL);
        int status = 0;
        // Waits until the child is really gone, so the parent does not open the tables while it
        // still has them open.
        waitpid(pid, &status, 0);
        // Ids sent between the last read and the kill are still in the pipe and count as reported
        // too.
        while (read(fds[0], &id, sizeof id) == sizeof id)
            reported.insert(id);
        close(fds[0]);
        // Only a child ended by a signal was interrupted while storing; one that returned by
        // itself had an error.
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";

        auto m = GetMachine("M1");
        OpenAllPolls(Daily(*m)); // the next start
        const std::map<int, int> rows = RowsByPoll();
        // A poll is either absent or has all 99 rows; key 0 appears only if report rows without a
        // poll were left behind.
        for (const auto& [poll, count] : rows) {
            EXPECT_NE(poll, 0) << count << " report rows of no poll after kill " << kill;
            EXPECT_EQ(count, kRows) << "poll " << poll << " after kill " << kill;
        }
        for (int poll : reported)
            EXPECT_TRUE(rows.count(poll)) << "stored poll " << poll << " lost after kill " << kill;
        // Stops at the first bad round, because later rounds would build on the damaged tables and
        // repeat the same failures.
        if (HasFailure())
            return;
    }
    // The waits average about one store per round over 50 rounds. Too few reported polls would
    // mean the children were killed before storing anything, and the checks above would have had
    // little to test.
    EXPECT_GT(reported.size(), 20u);
}

} // namespace
