// Table files against power loss and bad files: the log and sync level of every
// connection, one file when closed, whole copies while open, marks that come and
// go with their transaction, and files this engine did not write refused by name
// without a hang and without being touched.
#include "DbTestSupport.h"

#include "platform/base/Exception.h"
#include "platform/db/DbError.h"
#include "platform/db/TableFile.h"
#include "platform/db/TableFileOps.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace ecr;
using namespace ecr::test;
namespace fs = std::filesystem;

namespace {

using TableFileSafetyTest = DbTest;

std::string pragma(TTable& t, const char* name) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(t.FileHandle()->Handle(), (std::string("PRAGMA ") + name).c_str(), -1, &st, nullptr);
    std::string value;
    if (sqlite3_step(st) == SQLITE_ROW)
        value = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_finalize(st);
    return value;
}

std::string bytesOf(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on a file with a connection of its own.
void rawExec(const fs::path& p, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

TEST_F(TableFileSafetyTest, CommitsGoThroughALogSyncedAtCheckpointsAndAClosedTableIsOneFile) {
    auto t = namesTable();
    EXPECT_EQ(pragma(*t, "journal_mode"), "wal");
    EXPECT_EQ(pragma(*t, "synchronous"), "1"); // NORMAL: no disk wait a commit
    for (int i = 1; i <= 20; ++i)
        add(*t, i, "n" + std::to_string(i));
    t->Close();
    t.reset();
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(fs::exists(dataDir / (std::string("Names.DB") + suffix))) << suffix;
    auto again = table("Names.DB");
    again->Open();
    EXPECT_EQ(again->RecordCount(), 20);
}

// While a retention lasts a closed table's file stays open, and is still given
// up for the table to be deleted or created again; when it ends the file closes
// and is one file.
TEST_F(TableFileSafetyTest, ARetainedFileStaysOpenUntilTheRetentionEndsAndYieldsToDeleteAndCreate) {
    const fs::path file = dataDir / "Names.DB";
    {
        TRetainTableFiles retain;
        auto t = namesTable();
        add(*t, 1, "a");
        t->Close();
        EXPECT_TRUE(db::TableFile::IsOpenHere(file));
        t->Open();
        EXPECT_EQ(t->RecordCount(), 1);
        t->Close();
        t->DeleteTable();
        EXPECT_FALSE(fs::exists(file));
        auto again = namesTable();
        EXPECT_EQ(again->RecordCount(), 0);
        add(*again, 2, "b");
        again->Close();
        EXPECT_TRUE(db::TableFile::IsOpenHere(file));
        auto over = namesTable(); // created over the retained file
        add(*over, 3, "c");
        over->Close();
        EXPECT_TRUE(db::TableFile::IsOpenHere(file));
    }
    EXPECT_FALSE(db::TableFile::IsOpenHere(file));
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(fs::exists(dataDir / (std::string("Names.DB") + suffix))) << suffix;
    auto last = table("Names.DB");
    last->Open();
    EXPECT_EQ(last->RecordCount(), 1);
    EXPECT_EQ(last->FieldByName("Name").AsString(), "c");
}

TEST_F(TableFileSafetyTest, ACopyTakenWhileTheTableIsOpenHoldsEveryCommittedRowInOneFile) {
    auto t = namesTable();
    for (int i = 1; i <= 50; ++i)
        add(*t, i, "n" + std::to_string(i));
    const fs::path copy = dataDir / "Backup" / "Names.DB";
    fs::create_directories(copy.parent_path());
    CopyTableFile(dataDir / "Names.DB", copy);
    add(*t, 51, "later");
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(fs::exists(copy.string() + suffix)) << suffix;
    // A rollback-journal file as it lies: format bytes 1 and 1, whole, read by any reader.
    const std::string header = bytesOf(copy).substr(18, 2);
    EXPECT_EQ(header, std::string("\x01\x01", 2));
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        auto one = [&](const char* sql) {
            sqlite3_stmt* st = nullptr;
            std::string v;
            if (sqlite3_prepare_v2(raw, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
                v = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
            sqlite3_finalize(st);
            return v;
        };
        EXPECT_EQ(one("PRAGMA journal_mode"), "delete");
        EXPECT_EQ(one("PRAGMA integrity_check"), "ok");
        EXPECT_EQ(one("SELECT count(*) FROM data"), "50");
        sqlite3_close(raw);
    }
    for (const char* suffix : {"-wal", "-shm", "-journal"})
        EXPECT_FALSE(fs::exists(copy.string() + suffix)) << suffix;
    TTable c;
    c.SetDatabaseName(copy.parent_path().string());
    c.SetTableName("Names.DB");
    c.Open();
    EXPECT_EQ(c.RecordCount(), 50);
}

TEST_F(TableFileSafetyTest, MarksComeAndGoWithTheirTransaction) {
    auto t = namesTable();
    add(*t, 1, "a");
    add(*t, 2, "b");
    TDatabase& db = t->Database();
    t->First();
    const TBookmark first = t->GetBookmark();
    db.StartTransaction();
    SetRecordMark(*t, first, true);
    db.Rollback();
    EXPECT_TRUE(RecordMarks(*t).empty());

    db.StartTransaction();
    add(*t, 3, "c");
    SetRecordMark(*t, t->GetBookmark(), true);
    SetRecordMark(*t, first, true);
    db.Commit();
    ASSERT_EQ(RecordMarks(*t).size(), 2u);
    SetRecordMark(*t, first, false);
    ASSERT_EQ(RecordMarks(*t).size(), 1u);
    t->GotoBookmark(RecordMarks(*t)[0]);
    EXPECT_EQ(t->FieldByName("Name").AsString(), "c");
    // The definitions the engine reads are not disturbed by the marks.
    t->Close();
    t->Open();
    EXPECT_EQ(t->FieldCount(), 2);
}

struct BadFile {
    const char* name;
    const char* why; // expected in the message
    std::function<void(const fs::path&)> spoil;
};

class RefusedFile : public TableFileSafetyTest, public ::testing::WithParamInterface<BadFile> {};

TEST_P(RefusedFile, IsRefusedByNameAndLeftAsItWas) {
    namesTable("Bad.DB");
    {
        auto t = table("Bad.DB");
        t->Open();
        for (int i = 1; i <= 300; ++i)
            add(*t, i, "row" + std::to_string(i));
    }
    const fs::path path = dataDir / "Bad.DB";
    GetParam().spoil(path);
    const std::string before = bytesOf(path);
    auto t = table("Bad.DB");
    try {
        t->Open();
        for (t->First(); !t->Eof(); t->Next()) {
        }
        FAIL() << "opened";
    } catch (const EDBEngineError& e) {
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(GetParam().why), std::string::npos) << e.what();
        EXPECT_EQ(e.LastErrorCode(), dbierr::InvalidTable);
    }
    EXPECT_FALSE(t->Active());
    EXPECT_EQ(bytesOf(path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedFile,
    ::testing::Values(
        BadFile{"UnknownFieldType", "unknown version",
                [](const fs::path& p) { rawExec(p, "UPDATE ecr_fields SET type = 999 WHERE no = 2"); }},
        BadFile{"LaterVersion", "unknown version",
                [](const fs::path& p) { rawExec(p, "PRAGMA user_version=7"); }},
        BadFile{"NamelessField", "Not a table file",
                [](const fs::path& p) { rawExec(p, "UPDATE ecr_fields SET name = '' WHERE no = 1"); }},
        BadFile{
            "AnotherProgramsDatabase", "Not a table file",
            [](const fs::path& p) {
                fs::remove(p);
                rawExec(
                    p,
                    "CREATE TABLE customers (id INTEGER, name TEXT); INSERT INTO customers VALUES (1,'x')");
            }},
        BadFile{"NotADatabase", "Not a table file",
                [](const fs::path& p) { writeBytes(p, std::string(4096, 'x')); }},
        BadFile{"Truncated", "truncated",
                [](const fs::path& p) {
                    const std::string all = bytesOf(p);
                    writeBytes(p, all.substr(0, all.size() / 2));
                }},
        BadFile{"GarbledPages", "Corrupt table file",
                [](const fs::path& p) {
                    std::string all = bytesOf(p);
                    for (size_t i = 4096; i < all.size(); ++i)
                        all[i] = static_cast<char>(i * 7);
                    writeBytes(p, all);
                }}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return std::string(info.param.name); });

// A log beside a table: a crash leaves the table's own, which the open applies; one
// of another file (another table's, or the log of a newer file an older copy was put
// over) is refused by both names, and neither file is changed by the look.
struct LogCase {
    const char* name;
    bool own; // the table's own log: applied
    // Puts a log beside `table` (a table of 300 rows, closed); `scratch` is a folder to work in.
    std::function<void(const fs::path& table, const fs::path& scratch)> place;
};

// The files a crash leaves: `db` and its log after `sql` ran on a connection that
// never checkpoints, copied as `to` and its log while that connection is open.
void crashImage(const fs::path& db, const std::string& sql, const fs::path& to) {
    sqlite3* c = nullptr;
    ASSERT_EQ(sqlite3_open(db.c_str(), &c), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(c, ("PRAGMA wal_autocheckpoint=0; " + sql).c_str(), nullptr, nullptr, nullptr),
              SQLITE_OK)
        << sqlite3_errmsg(c);
    fs::copy_file(db, to, fs::copy_options::overwrite_existing);
    fs::copy_file(db.string() + "-wal", to.string() + "-wal", fs::copy_options::overwrite_existing);
    sqlite3_close(c);
}

std::string rows(int from, int to) {
    std::string sql = "BEGIN;";
    for (int i = from; i <= to; ++i)
        sql += "INSERT INTO data VALUES (" + std::to_string(i) + ", 'new" + std::to_string(i) + "');";
    return sql + "COMMIT;";
}

class CompanionLog : public TableFileSafetyTest, public ::testing::WithParamInterface<LogCase> {};

TEST_P(CompanionLog, IsAppliedOnlyWhenItIsTheTablesOwn) {
    const fs::path scratch = dataDir / "scratch";
    fs::create_directories(scratch);
    {
        auto t = namesTable("Names.DB");
        for (int i = 1; i <= 300; ++i)
            add(*t, i, "row" + std::to_string(i));
    }
    const fs::path path = dataDir / "Names.DB", wal = dataDir / "Names.DB-wal";
    GetParam().place(path, scratch);
    ASSERT_TRUE(fs::exists(wal));
    const std::string tableBytes = bytesOf(path), log = bytesOf(wal);
    auto t = table("Names.DB");
    if (GetParam().own) {
        t->Open();
        EXPECT_EQ(t->RecordCount(), 400);
        return;
    }
    try {
        t->UpdateFieldDefs(); // a check that only reads the definitions
        FAIL() << "the log was taken";
    } catch (const EDBEngineError& e) {
        EXPECT_NE(std::string(e.what()).find(path.string() + "\n"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find(wal.string()), std::string::npos) << e.what();
        EXPECT_EQ(e.LastErrorCode(), dbierr::InvalidTable);
    }
    EXPECT_THROW(t->Open(), EDBEngineError);
    EXPECT_EQ(bytesOf(path), tableBytes);
    EXPECT_EQ(bytesOf(wal), log);
    EXPECT_FALSE(fs::exists(dataDir / "Names.DB-shm"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompanionLog,
    ::testing::Values(LogCase{"OwnLogAfterACrash", true,
                              [](const fs::path& table, const fs::path& scratch) {
                                  fs::copy_file(table, scratch / "N.DB");
                                  crashImage(scratch / "N.DB", rows(301, 400), scratch / "Crash.DB");
                                  fs::copy_file(scratch / "Crash.DB", table,
                                                fs::copy_options::overwrite_existing);
                                  fs::copy_file(scratch / "Crash.DB-wal", table.string() + "-wal");
                              }},
                      LogCase{"AnotherDatabasesLog", false,
                              [](const fs::path& table, const fs::path& scratch) {
                                  rawExec(scratch / "Other.db",
                                          "PRAGMA journal_mode=WAL; PRAGMA page_size=4096");
                                  crashImage(scratch / "Other.db",
                                             "CREATE TABLE customers (id INTEGER, name TEXT);"
                                             "INSERT INTO customers VALUES (1, 'x');",
                                             scratch / "O.db");
                                  fs::copy_file(scratch / "O.db-wal", table.string() + "-wal");
                              }},
                      LogCase{"LogOfAnotherTableOfTheSameLayout", false,
                              [](const fs::path& table, const fs::path& scratch) {
                                  TTable other;
                                  other.SetDatabaseName(scratch.string());
                                  other.SetTableName("Other.DB");
                                  TTable names;
                                  names.SetDatabaseName(table.parent_path().string());
                                  names.SetTableName("Names.DB");
                                  names.UpdateFieldDefs();
                                  other.FieldDefs() = names.FieldDefs();
                                  other.IndexDefs() = names.IndexDefs();
                                  other.CreateTable();
                                  crashImage(scratch / "Other.DB", rows(1, 500), scratch / "O.DB");
                                  fs::copy_file(scratch / "O.DB-wal", table.string() + "-wal");
                              }},
                      LogCase{"NewerLogOverAnOlderCopy", false,
                              [](const fs::path& table, const fs::path& scratch) {
                                  CopyTableFile(table, scratch / "Backup.DB");
                                  crashImage(table, rows(301, 400), scratch / "Crash.DB");
                                  fs::copy_file(scratch / "Backup.DB", table,
                                                fs::copy_options::overwrite_existing);
                                  fs::copy_file(scratch / "Crash.DB-wal", table.string() + "-wal");
                              }}),
    [](const ::testing::TestParamInfo<LogCase>& info) { return std::string(info.param.name); });

// A file system that fails as a full disk or a folder where no file can be made
// does: opening a table's log answers `logRc`, mapping its shared memory `shmRc`.
// The default while it lives.
class FailingFileSystem {
public:
    FailingFileSystem(int logRc, int shmRc) {
        real_ = sqlite3_vfs_find(nullptr);
        logRc_ = logRc;
        shmRc_ = shmRc;
        vfs_ = *real_;
        vfs_.zName = "failing";
        vfs_.pNext = nullptr;
        vfs_.xOpen = &open;
        sqlite3_vfs_register(&vfs_, 1);
    }
    ~FailingFileSystem() {
        sqlite3_vfs_unregister(&vfs_);
        sqlite3_vfs_register(real_, 1);
    }

private:
    static int open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* out) {
        if ((flags & SQLITE_OPEN_WAL) && logRc_ != SQLITE_OK) {
            file->pMethods = nullptr;
            return logRc_;
        }
        const int rc = real_->xOpen(real_, name, file, flags, out);
        if (rc == SQLITE_OK && file->pMethods && file->pMethods->iVersion >= 2) {
            methods_ = *file->pMethods;
            realMap_ = file->pMethods->xShmMap;
            methods_.xShmMap = &shmMap;
            file->pMethods = &methods_;
        }
        return rc;
    }
    static int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** p) {
        return shmRc_ != SQLITE_OK ? shmRc_ : realMap_(f, region, size, extend, p);
    }
    static inline sqlite3_vfs* real_ = nullptr;
    static inline int logRc_ = SQLITE_OK, shmRc_ = SQLITE_OK;
    static inline sqlite3_io_methods methods_{};
    static inline int (*realMap_)(sqlite3_file*, int, int, int, void volatile**) = nullptr;
    sqlite3_vfs vfs_{};
};

struct DiskFault {
    const char* name;
    int logRc, shmRc;
    const char* why; // SQLite's own reason
};

class FileSystemFault : public TableFileSafetyTest, public ::testing::WithParamInterface<DiskFault> {};

// The reason is the file system's, with the file's name: the file is not called
// "not a table", nor missing (a missing table is created over).
TEST_P(FileSystemFault, IsReportedWithSQLitesReasonNotAsABadFile) {
    {
        auto t = namesTable("Pending.DB");
        add(*t, 1, "a");
    }
    const fs::path path = dataDir / "Pending.DB";
    const std::string before = bytesOf(path);
    auto t = table("Pending.DB");
    {
        FailingFileSystem failing(GetParam().logRc, GetParam().shmRc);
        try {
            t->Open();
            FAIL() << "opened";
        } catch (const EDBEngineError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(GetParam().why), std::string::npos) << what;
            EXPECT_NE(what.find(path.string()), std::string::npos) << what;
            EXPECT_EQ(what.find("Not a table file"), std::string::npos) << what;
            EXPECT_NE(e.LastErrorCode(), dbierr::InvalidTable);
            EXPECT_NE(e.LastErrorCode(), dbierr::NoSuchTable);
            EXPECT_NE(e.LastErrorCode(), dbierr::NoSuchFile);
        }
    }
    EXPECT_EQ(bytesOf(path), before);
    t->Open();
    EXPECT_EQ(t->RecordCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FileSystemFault,
    ::testing::Values(DiskFault{"LogCannotBeMade", SQLITE_CANTOPEN, SQLITE_OK,
                                "unable to open database file"},
                      DiskFault{"DiskFullForTheLog", SQLITE_FULL, SQLITE_OK, "database or disk is full"},
                      DiskFault{"SharedMemoryCannotGrow", SQLITE_OK, SQLITE_IOERR_SHMSIZE, "disk I/O error"}),
    [](const ::testing::TestParamInfo<DiskFault>& info) { return std::string(info.param.name); });

// A table built or copied beside its target is "<file>.tmp<process id>" until it is
// renamed; the first use of the folder removes those a process that no longer runs
// left, with their journals and logs, and keeps those of running ones.
TEST_F(TableFileSafetyTest, TemporaryTablesOfEndedProcessesAreRemovedAtTheFoldersFirstUse) {
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0); // a process that no longer runs
    const std::string ended = std::to_string(child), running = std::to_string(getppid());
    const std::vector<std::string> gone = {"Names.DB.tmp" + ended, "Names.DB.tmp" + ended + "-journal",
                                           "AllPolls.DB.tmp" + ended + "-wal"};
    const std::vector<std::string> kept = {"Names.DB.tmp" + running, "Names.DB.tmpx" + ended, "Notes.tmp",
                                           "Names.DB"};
    for (const auto& list : {gone, kept})
        for (const std::string& name : list)
            writeBytes(dataDir / name, "x");
    fs::remove(dataDir / "Names.DB");
    namesTable("Names.DB"); // the first use of the folder
    for (const std::string& name : gone)
        EXPECT_FALSE(fs::exists(dataDir / name)) << name;
    for (const std::string& name : kept)
        EXPECT_TRUE(fs::exists(dataDir / name)) << name;
}

// A sync makes the commits of every open file durable: each file committed to since
// its last sync, once; a file read only is not synced.
TEST_F(TableFileSafetyTest, ASyncSyncsTheLogOfEachFileCommittedToSinceTheLastOne) {
    auto names = namesTable("Names.DB");
    auto other = namesTable("Other.DB");
    auto read = namesTable("Read.DB");
    std::vector<std::string> synced;
    const TTableSyncHook previous =
        SetTableSyncHook([&](const fs::path& file) { synced.push_back(file.filename().string()); });
    SyncCommittedTables(); // the creations' definitions were written before the logs were opened
    synced.clear();
    add(*names, 1, "a");
    add(*other, 1, "b");
    read->First();
    SyncCommittedTables();
    std::sort(synced.begin(), synced.end());
    EXPECT_EQ(synced, (std::vector<std::string>{"Names.DB", "Other.DB"}));
    synced.clear();
    SyncCommittedTables();
    EXPECT_TRUE(synced.empty());
    add(*names, 2, "c");
    SyncCommittedTables();
    EXPECT_EQ(synced, std::vector<std::string>{"Names.DB"});
    SetTableSyncHook(previous);
}

// A path found open once is found again while it names the same file, and not
// once it names another (its folder's link turned to another folder).
TEST_F(TableFileSafetyTest, APathIsTheOpenFileOnlyWhileItNamesThatFile) {
    const fs::path a = dataDir / "A", b = dataDir / "B", link = dataDir / "L";
    fs::create_directories(a);
    fs::create_directories(b);
    for (const fs::path& folder : {a, b}) {
        TTable t;
        t.SetDatabaseName(folder.string());
        t.SetTableName("Names.DB");
        t.FieldDefs().Add("Number", ftInteger);
        t.CreateTable();
    }
    fs::create_directory_symlink(a, link);
    TTable open;
    open.SetDatabaseName(link.string());
    open.SetTableName("Names.DB");
    open.Open();
    EXPECT_TRUE(db::TableFile::IsOpenHere(link / "Names.DB"));
    EXPECT_TRUE(db::TableFile::IsOpenHere(a / "Names.DB"));
    fs::remove(link);
    fs::create_directory_symlink(b, link);
    EXPECT_FALSE(db::TableFile::IsOpenHere(link / "Names.DB"));
    EXPECT_TRUE(db::TableFile::IsOpenHere(a / "Names.DB"));
}

} // namespace
