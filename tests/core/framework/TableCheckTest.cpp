// The table-definition library end to end: the framework's loader and value
// lists driving the built library on real table files.
#include "core/framework/TableScan.h"

#include "platform/base/Paths.h"
#include "platform/db/Table.h"
#include "platform/db/TableFileOps.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempEnv.h"

#include <gtest/gtest.h>

#include <functional>

namespace fs = std::filesystem;
using namespace ecr;

namespace {

class TableCheckTest : public ecr::test::EngineTest {
protected:
    void Check(const TTableDef& def) { ASSERT_TRUE(CheckTableDefinition(dataDir, def)); }

    std::unique_ptr<TTable> Open(const std::string& name) {
        auto t = std::make_unique<TTable>();
        t->SetDatabaseName(dataDir.string());
        t->SetTableName(name);
        t->Open();
        return t;
    }

    // A table of `def` made by the engine in another folder ("another program's" file).
    fs::path MadeElsewhere(const TTableDef& def) {
        const fs::path other = dataDir / "other";
        fs::create_directories(other);
        TTable t;
        t.SetDatabaseName(other.string());
        t.SetTableName(def.fileName);
        FillTableDefs(def, t.FieldDefs(), t.IndexDefs());
        t.CreateTable();
        return other / def.fileName;
    }

    void AddRow(TTable& t, int number, const std::string& desc, int comm, const std::string& old) {
        t.Append();
        t.FieldByName("Number").SetAsInteger(number);
        t.FieldByName("Desc").SetAsString(desc);
        t.FieldByName("Comm Type").SetAsInteger(comm);
        t.FieldByName("Old").SetAsString(old);
        t.Post();
    }

    // First version of a table, and a second with one column widened, one renamed,
    // one dropped and one added.
    TTableDef v1{"DEFAULT.tEcrPrgTest.DB",
                 {{"Number", pxLongInt}, {"Desc", pxAlpha, 10}, {"Comm Type", pxShort}, {"Old", pxAlpha, 5}},
                 {PrimaryIndex(1), SecondaryIndex("ByDesc", {2}, 256, 64)}};
    TTableDef v2{
        "DEFAULT.tEcrPrgTest.DB",
        {{"Number", pxLongInt}, {"Desc", pxAlpha, 20}, {"CommType;Comm Type", pxShort}, {"New", pxMoney}},
        {PrimaryIndex(1), SecondaryIndex("ByDesc", {2}, 256, 64)}};
};

TEST_F(TableCheckTest, CreatesAMissingTableFromItsDefinition) {
    Check(v1);
    TTable t;
    t.SetDatabaseName(dataDir.string());
    t.SetTableName(v1.fileName);
    ASSERT_TRUE(t.Exists());
    t.UpdateFieldDefs();
    ASSERT_EQ(t.FieldDefs().Count(), 4);
    EXPECT_EQ(t.FieldDefs()[0].Name, "Number");
    EXPECT_EQ(t.FieldDefs()[0].DataType, ftInteger);
    EXPECT_EQ(t.FieldDefs()[1].DataType, ftString);
    EXPECT_EQ(t.FieldDefs()[1].Size, 10);
    EXPECT_EQ(t.FieldDefs()[2].DataType, ftSmallint);
    const TIndexDef* pk = t.IndexDefs().Primary();
    ASSERT_NE(pk, nullptr);
    EXPECT_EQ(pk->Fields, "Number");
    const TIndexDef* byDesc = t.IndexDefs().Find("ByDesc");
    ASSERT_NE(byDesc, nullptr);
    EXPECT_TRUE(byDesc->Options & ixCaseInsensitive);

    auto tab = Open(v1.fileName);
    AddRow(*tab, 1, "b", 3, "x");
    AddRow(*tab, 2, "A", 4, "y");
    tab->SetIndexName("ByDesc");
    tab->First();
    EXPECT_EQ(tab->FieldByName("Desc").AsString(), "A"); // case-insensitive order
    EXPECT_THROW(AddRow(*tab, 1, "dup", 0, ""), EDBKeyViolation);
}

TEST_F(TableCheckTest, RestructureKeepsRowsAndMovesRenamedColumns) {
    Check(v1);
    {
        auto t = Open(v1.fileName);
        AddRow(*t, 1, "Coffee", 3, "x");
        AddRow(*t, 2, "Tea", 4, "y");
    }
    Check(v2);
    auto t = Open(v2.fileName);
    EXPECT_EQ(t->FieldNames(), (std::vector<std::string>{"Number", "Desc", "CommType", "New"}));
    EXPECT_EQ(t->FieldByName("Desc").Size(), 20);
    EXPECT_EQ(t->FindField("Old"), nullptr);
    ASSERT_EQ(t->RecordCount(), 2);
    t->First();
    EXPECT_EQ(t->FieldByName("Number").AsInteger(), 1);
    EXPECT_EQ(t->FieldByName("Desc").AsString(), "Coffee");
    EXPECT_EQ(t->FieldByName("CommType").AsInteger(), 3);
    EXPECT_TRUE(t->FieldByName("New").IsNull());
    t->Next();
    EXPECT_EQ(t->FieldByName("Desc").AsString(), "Tea");
    EXPECT_EQ(t->FieldByName("CommType").AsInteger(), 4);
    t->Close();

    // Checking again against the same definition leaves the file alone.
    const auto stamp = fs::last_write_time(t->FilePath());
    Check(v2);
    EXPECT_EQ(fs::last_write_time(t->FilePath()), stamp);
    int files = 0;
    for (auto& e : fs::directory_iterator(dataDir))
        files += e.is_regular_file();
    EXPECT_EQ(files, 1); // no scratch file left behind
}

TEST_F(TableCheckTest, NarrowerKeyDropsRowsItRejects) {
    TTableDef wide{
        "Keys.DB", {{"Store", pxShort}, {"Machine", pxShort}, {"Desc", pxAlpha, 8}}, {PrimaryIndex(2)}};
    Check(wide);
    {
        auto t = Open("Keys.DB");
        for (auto [s, m, d] : {std::tuple{1, 1, "a"}, {1, 2, "b"}, {2, 1, "c"}}) {
            t->Append();
            t->Fields(0).SetAsInteger(s);
            t->Fields(1).SetAsInteger(m);
            t->Fields(2).SetAsString(d);
            t->Post();
        }
    }
    TTableDef narrow = wide;
    narrow.indexes = {PrimaryIndex(1)};
    Check(narrow);
    auto t = Open("Keys.DB");
    ASSERT_EQ(t->RecordCount(), 2);
    t->First();
    EXPECT_EQ(t->Fields(2).AsString(), "a");
    t->Next();
    EXPECT_EQ(t->Fields(2).AsString(), "c");
}

TEST_F(TableCheckTest, SecondFileNameIsTakenOver) {
    TTableDef old{"Old.DB", {{"Number", pxLongInt}}, {PrimaryIndex(1)}};
    Check(old);
    {
        auto t = Open("Old.DB");
        t->Append();
        t->Fields(0).SetAsInteger(9);
        t->Post();
    }
    TTableDef renamed{"New.DB;Old.DB", {{"Number", pxLongInt}}, {PrimaryIndex(1)}};
    Check(renamed);
    EXPECT_FALSE(TableFileExists(dataDir, "Old.DB"));
    auto t = Open("New.DB");
    EXPECT_EQ(t->RecordCount(), 1);
}

TEST_F(TableCheckTest, EngineCreatedTableMatchesTheLibrarys) {
    TTableDef def = v2;
    def.indexes.push_back(SecondaryIndex("", {1}, 1, 0));
    TTable t;
    t.SetDatabaseName(dataDir.string());
    t.SetTableName(def.fileName);
    FillTableDefs(def, t.FieldDefs(), t.IndexDefs());
    t.CreateTable();
    const auto stamp = fs::last_write_time(t.FilePath());
    Check(def); // nothing to restructure
    EXPECT_EQ(fs::last_write_time(t.FilePath()), stamp);
    t.UpdateFieldDefs();
    EXPECT_EQ(t.FieldDefs()[2].Name, "CommType");
    ASSERT_EQ(t.IndexDefs().Count(), 3);
    EXPECT_NE(t.IndexDefs().Find("Number"), nullptr); // an unnamed secondary index takes its field's name
}

TEST_F(TableCheckTest, TableOpenInTheProgramIsNotRebuilt) {
    Check(v1);
    auto t = Open(v1.fileName);
    AddRow(*t, 1, "Coffee", 3, "x");
    Check(v1); // the same structure: nothing to do
    try {
        CheckTableDefinition(dataDir, v2);
        FAIL() << "no error";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.LastErrorCode(), dbierr::TableBusy);
    }
    // The open table goes on working on its file.
    AddRow(*t, 2, "Tea", 4, "y");
    t->Close();
    Check(v2);
    EXPECT_EQ(Open(v2.fileName)->RecordCount(), 2);
}

// A table found matching is not checked again while it stays as it was; one that
// another program replaced, wrote over or removed since is checked as the first time.
TEST_F(TableCheckTest, ATableChangedByAnotherProgramSinceItsLastCheckIsCheckedAgain) {
    const auto makeDiffering = [&] { return MadeElsewhere(v2); };
    const struct {
        const char* change;
        std::function<void(const fs::path&)> apply;
    } cases[] = {
        {"replaced by a renamed file", [&](const fs::path& file) { fs::rename(makeDiffering(), file); }},
        {"written over",
         [&](const fs::path& file) {
             fs::copy_file(makeDiffering(), file, fs::copy_options::overwrite_existing);
         }},
        {"removed", [](const fs::path& file) { fs::remove(file); }},
    };
    const std::vector<std::string> v1Fields{"Number", "Desc", "Comm Type", "Old"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        Check(v1);
        Check(v1);
        c.apply(ResolveTableFile(dataDir, v1.fileName));
        Check(v1);
        EXPECT_EQ(Open(v1.fileName)->FieldNames(), v1Fields);
    }
}

// While sessions run a table's file stays open after its table closes. One that
// another program replaced by a renamed file, or removed, since is checked and
// opened anew: the rows written after the check land in the file the path names.
// The other program removes the file's log and shared memory first, as the library's
// rebuild and the engine's deletion do (a log left beside a new file is read with it).
TEST_F(TableCheckTest, ATableReplacedWhileItsFileIsKeptOpenIsCheckedAndOpenedAnew) {
    const auto replace = [](const fs::path& file, const fs::path& by) {
        for (const char* suffix : {"-wal", "-shm", "-journal"})
            fs::remove(fs::path(file.string() + suffix));
        by.empty() ? (void)fs::remove(file) : fs::rename(by, file);
    };
    const struct {
        const char* change;
        std::function<void(const fs::path&)> apply;
    } cases[] = {
        {"replaced by a table of the same structure",
         [&](const fs::path& file) { replace(file, MadeElsewhere(v1)); }},
        {"replaced by a table of another structure",
         [&](const fs::path& file) { replace(file, MadeElsewhere(v2)); }},
        {"removed", [&](const fs::path& file) { replace(file, {}); }},
    };
    const std::vector<std::string> v1Fields{"Number", "Desc", "Comm Type", "Old"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        {
            TRetainTableFiles retain;
            for (int poll = 1; poll <= 2; ++poll) {
                Check(v1);
                AddRow(*Open(v1.fileName), poll, "before", 0, "");
            }
            c.apply(ResolveTableFile(dataDir, v1.fileName));
            Check(v1);
            AddRow(*Open(v1.fileName), 3, "after", 0, "");
        }
        auto t = Open(v1.fileName);
        EXPECT_EQ(t->FieldNames(), v1Fields);
        ASSERT_EQ(t->RecordCount(), 1);
        EXPECT_EQ(t->FieldByName("Desc").AsString(), "after");
        t->Close();
        fs::remove(ResolveTableFile(dataDir, v1.fileName));
    }
}

// The open table's own index change shows at the next check, as before any was kept.
TEST_F(TableCheckTest, AnIndexAddedToTheOpenTableShowsAtTheNextCheck) {
    Check(v1);
    auto t = Open(v1.fileName);
    Check(v1);
    Check(v1);
    t->AddIndex("ByOld", "Old", 0);
    try {
        CheckTableDefinition(dataDir, v1);
        FAIL() << "no error";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.LastErrorCode(), dbierr::TableBusy);
    }
    t->Close();
    Check(v1);
    EXPECT_EQ(Open(v1.fileName)->GetIndexNames(), (std::vector<std::string>{"ByDesc"}));
}

TEST_F(TableCheckTest, LibraryErrorsReachTheCaller) {
    TTableDef bad{"Bad.DB", {{"Number", 99}}, {PrimaryIndex(1)}};
    try {
        CheckTableDefinition(dataDir, bad);
        FAIL() << "no error";
    } catch (const ETableScanError& e) {
        EXPECT_NE(std::string(e.what()).find("Number"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(TableFileExists(dataDir, "Bad.DB"));
    // The library stays usable after an error.
    Check(v1);
}

} // namespace
