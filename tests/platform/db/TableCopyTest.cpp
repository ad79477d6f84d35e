// Copies of a table queued to the copies' worker: what each holds, their order,
// a failing one, a table unchanged or changed elsewhere since its last copy, and the waits (a retention's
// end, the program's exit). The cases run one after another, so each case's snapshots go into the earlier
// cases' memory.
#include "DbTestSupport.h"

#include "platform/db/TableFileOps.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace ecr;
using namespace ecr::test;
namespace fs = std::filesystem;

namespace {

std::optional<std::string> contentOf(const fs::path& p) {
    if (!fs::exists(p))
        return std::nullopt;
    return ReadFileBytes(p);
}

class TableCopyTest : public DbTest {
protected:
    fs::path copy() const { return dataDir / "Backup" / "Names.DB"; }
    fs::path companion() const { return dataDir / "Names.HBK"; }
    fs::path companionCopy() const { return dataDir / "Backup" / "Names.HBK"; }
    fs::path lastCompanionCopy() const { return dataDir / "Backup" / "Names.PX"; }

    void queue(TTable& t) {
        QueueTableCopy(t, copy(),
                       {{companion(), companionCopy()}, {dataDir / "Names.PX", lastCompanionCopy()}});
    }

    // The names in the copy, in number order; "none" when there is no copy.
    std::string copied() {
        if (!fs::exists(copy()))
            return "none";
        TTable c;
        c.SetDatabaseName(copy().parent_path().string());
        c.SetTableName("Names.DB");
        c.Open();
        return walk(c, "Name");
    }
};

// Steps of a case: rows added (here, or by another connection to the file),
// companions changed, copies queued, waits. Hold: a copy of another target is
// queued whose file goes to a pipe, which holds the worker until Release reads the
// pipe. Unblock undoes BlockWrite.
enum class Step {
    Add,
    OtherAdd,
    Unblock,
    Companion,
    LastCompanion,
    Queue,
    Wait,
    BlockWrite,
    Retain,
    EndRetention,
    Hold,
    Release
};

struct CopyCase {
    const char* name;
    std::vector<Step> steps;
    std::string rows;                         // the names in the copy at the end
    std::optional<std::string> companion;     // the companion's copy
    std::optional<std::string> lastCompanion; // the second companion's copy
};

TEST_F(TableCopyTest, AQueuedCopyHoldsTheTableAndFilesAsTheyWereWhenQueued) {
    using enum Step;
    const std::vector<CopyCase> cases = {
        {"rows and files added after the copy was queued are not in it",
         {Add, Companion, LastCompanion, Queue, Add, Companion, LastCompanion, Wait},
         "n1",
         "c1",
         "p1"},
        {"copies queued for one target leave the newest",
         {Add, Companion, Hold, Queue, Add, Companion, Queue, Add, Companion, Queue, Release, Add, Wait},
         "n1,n2,n3",
         "c3",
         std::nullopt},
        {"a missing first file ends the files: the second is not copied",
         {Add, LastCompanion, Queue, Wait},
         "n1",
         std::nullopt,
         std::nullopt},
        {"a copy that cannot be written leaves the earlier copy and copies no file",
         {Add, Companion, Queue, Wait, Add, Companion, BlockWrite, Queue, Wait},
         "n1",
         "c1",
         std::nullopt},
        {"a table unchanged since its copy was queued is copied as it is",
         {Add, Companion, Queue, Queue, Wait},
         "n1",
         "c1",
         std::nullopt},
        {"rows added after a copy are in the next copy",
         {Add, Queue, Wait, Add, Queue, Wait},
         "n1,n2",
         std::nullopt,
         std::nullopt},
        {"rows another connection added after a copy are in the next copy",
         {Add, Queue, Wait, OtherAdd, Queue, Wait},
         "n1,o2",
         std::nullopt,
         std::nullopt},
        {"a file changed after a copy is copied again beside the unchanged table",
         {Add, Companion, Queue, Wait, Companion, Queue, Wait},
         "n1",
         "c2",
         std::nullopt},
        {"a copy that could not be written is taken again of the unchanged table",
         {Add, Companion, BlockWrite, Queue, Wait, Unblock, Queue, Wait},
         "n1",
         "c1",
         std::nullopt},
        {"the last retention's end waits for the copies",
         {Retain, Add, Companion, Queue, Add, EndRetention},
         "n1",
         "c1",
         std::nullopt},
    };
    for (const CopyCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        std::unique_ptr<TRetainTableFiles> retain;
        auto t = namesTable();
        int rows = 0, companions = 0, lastCompanions = 0;
        const fs::path pipe = dataDir / "Held.pipe";
        for (Step step : c.steps) {
            switch (step) {
            case Add:
                ++rows;
                add(*t, rows, "n" + std::to_string(rows));
                break;
            case OtherAdd: {
                ++rows;
                sqlite3* other = nullptr;
                ASSERT_EQ(sqlite3_open((dataDir / "Names.DB").c_str(), &other), SQLITE_OK);
                sqlite3_busy_timeout(other, 15000);
                const std::string sql = "INSERT INTO data (\"Number\", \"Name\") VALUES (" +
                                        std::to_string(rows) + ", 'o" + std::to_string(rows) + "')";
                EXPECT_EQ(sqlite3_exec(other, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
                sqlite3_close(other);
                break;
            }
            case Unblock:
                fs::remove_all(copy().string() + ".tmp" + std::to_string(getpid()));
                break;
            case Companion:
                WriteFileBytes(companion(), "c" + std::to_string(++companions));
                break;
            case LastCompanion:
                WriteFileBytes(dataDir / "Names.PX", "p" + std::to_string(++lastCompanions));
                break;
            case Queue:
                queue(*t);
                break;
            case Wait:
                WaitForTableCopies();
                break;
            case BlockWrite: {
                // The copy's temporary file cannot be made.
                const fs::path blocker = copy().string() + ".tmp" + std::to_string(getpid());
                fs::create_directories(blocker);
                WriteFileBytes(blocker / "x", "x");
                break;
            }
            case Retain:
                retain = std::make_unique<TRetainTableFiles>();
                break;
            case EndRetention:
                t->Close();
                retain.reset();
                break;
            case Hold:
                WriteFileBytes(dataDir / "held", "held");
                ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
                QueueTableCopy(*t, dataDir / "Held" / "Held.DB", {{dataDir / "held", pipe}});
                break;
            case Release: {
                const int fd = open(pipe.c_str(), O_RDONLY);
                ASSERT_GE(fd, 0);
                char buf[16];
                while (read(fd, buf, sizeof buf) > 0) {
                }
                close(fd);
                break;
            }
            }
        }
        EXPECT_EQ(copied(), c.rows);
        EXPECT_EQ(contentOf(companionCopy()), c.companion);
        EXPECT_EQ(contentOf(lastCompanionCopy()), c.lastCompanion);
        t.reset();
        WaitForTableCopies();
    }
}

// A program that ends right after queuing a copy still writes it.
TEST_F(TableCopyTest, TheProgramsExitWaitsForAQueuedCopy) {
    {
        auto t = namesTable();
        t->Database().StartTransaction();
        for (int i = 1; i <= 3000; ++i)
            add(*t, i, "n");
        t->Database().Commit();
    }
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        int rc = 1;
        try {
            auto t = table("Names.DB");
            t->Open();
            queue(*t);
            rc = 0;
        } catch (...) {
        }
        std::exit(rc); // static destructors run, as at the end of main
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    TTable c;
    c.SetDatabaseName(copy().parent_path().string());
    c.SetTableName("Names.DB");
    c.Open();
    EXPECT_EQ(c.RecordCount(), 3000);
}

} // namespace
