// Several processes on one table file: no row lost, and a writer killed in the middle
// of its posts leaves every row it posted, also while its file is retained.
#include "DbTestSupport.h"

#include "platform/db/TableFileOps.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

using namespace ecr;
using namespace ecr::test;

namespace {

// Appends rows numbered from `first` (count of them, or until killed); writes each
// number to `fd` once its post has returned. `retained`: the table is closed and
// opened again around each post while its file is retained, as sessions use it.
[[noreturn]] void writer(const std::string& folder, int first, int count, int fd, bool retained = false) {
    int rc = 0;
    try {
        std::unique_ptr<TRetainTableFiles> retain;
        if (retained)
            retain = std::make_unique<TRetainTableFiles>();
        TTable t;
        t.SetDatabaseName(folder);
        t.SetTableName("Shared.DB");
        t.Open();
        for (int i = 0; count == 0 || i < count; ++i) {
            if (retained) {
                t.Close();
                t.Open();
            }
            t.Append();
            t.FieldByName("Number").SetAsInteger(first + i);
            t.FieldByName("Name").SetAsString("w" + std::to_string(first));
            t.Post();
            if (fd >= 0) {
                int n = first + i;
                if (write(fd, &n, sizeof n) != sizeof n)
                    break;
            }
        }
    } catch (const std::exception& e) {
        fprintf(stderr, "writer: %s\n", e.what());
        rc = 1;
    }
    _exit(rc);
}

} // namespace

using ProcessTest = DbTest;

TEST_F(ProcessTest, TwoProcessesWritingLoseNoRow) {
    namesTable("Shared.DB")->Close();
    constexpr int kRows = 150;
    std::vector<pid_t> kids;
    for (int w = 0; w < 2; ++w) {
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
            writer(dataDir.string(), 1 + w * 100000, kRows, -1);
        kids.push_back(pid);
    }
    for (pid_t pid : kids) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    auto t = table("Shared.DB");
    t->Open();
    EXPECT_EQ(t->RecordCount(), 2 * kRows);
    t->SetIndexName("ByName");
    EXPECT_TRUE(t->FindKey({"w1"}));
    EXPECT_TRUE(t->FindKey({"w100001"}));
}

TEST_F(ProcessTest, KilledWriterLeavesEveryPostedRow) {
    for (bool retained : {false, true}) {
        SCOPED_TRACE(retained ? "its file retained" : "its file opened and closed");
        namesTable("Shared.DB")->Close();
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            writer(dataDir.string(), 1, 0, fds[1], retained);
        }
        close(fds[1]);
        std::set<int> posted;
        int n = 0;
        while (posted.size() < 60 && read(fds[0], &n, sizeof n) == sizeof n)
            posted.insert(n);
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        while (read(fds[0], &n, sizeof n) == sizeof n)
            posted.insert(n);
        close(fds[0]);
        EXPECT_TRUE(WIFSIGNALED(status));

        auto t = table("Shared.DB");
        t->Open();
        std::set<int> stored;
        for (t->First(); !t->Eof(); t->Next()) {
            EXPECT_EQ(t->FieldByName("Name").AsString(), "w1"); // no half-written row
            stored.insert(t->FieldByName("Number").AsInteger());
        }
        for (int p : posted)
            EXPECT_TRUE(stored.count(p)) << p;
        EXPECT_LE(stored.size(), posted.size() + 1); // at most the post under way when killed
        t->Close();
    }
}
