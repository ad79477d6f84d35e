// One program a folder: the second taker is refused with the holder's process
// id, and the lock goes with the process that held it, however it ended.
#include "platform/base/FolderLock.h"
#include "tests/support/TempEnv.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace ecr;
using namespace ecr::test;

TEST(FolderLock, ASecondTakerIsToldWhichProcessHasTheFolderUntilItEnds) {
    const auto folder = MakeTempDir("lock");
    int ready[2], done[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(done), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto lock = TFolderLock::Acquire(folder, "ecrpoll.lck", "Zentry Polling");
        char c = 1;
        if (write(ready[1], &c, 1) != 1 || read(done[0], &c, 1) < 0)
            _exit(1);
        _exit(0);
    }
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    try {
        TFolderLock::Acquire(folder, "ecrpoll.lck", "Zentry Polling");
        FAIL() << "taken twice";
    } catch (const EFolderInUse& e) {
        EXPECT_EQ(std::string(e.what()), "The data folder " + folder.string() +
                                             " is in use by Zentry Polling (process " + std::to_string(pid) +
                                             ").");
    }
    kill(pid, SIGKILL); // a crash frees the folder too
    int status = 0;
    waitpid(pid, &status, 0);
    auto mine = TFolderLock::Acquire(folder, "ecrpoll.lck", "Zentry Polling");
    EXPECT_THROW(TFolderLock::Acquire(folder, "ecrpoll.lck", "Zentry Polling"), EFolderInUse);
    mine.reset();
    EXPECT_NO_THROW(TFolderLock::Acquire(folder, "ecrpoll.lck", "Zentry Polling"));
}

// The lock is the folder's, not the lock file's: deleting the file, or putting
// another file in its place, while the folder is held lets no second taker in,
// in this process (another open of the folder) or in another.
TEST(FolderLock, DeletingOrReplacingTheLockFileFreesNothing) {
    const auto folder = MakeTempDir("lock-unlinked");
    auto held = TFolderLock::Acquire(folder, "ecrpoll.lck", "Zentry Polling");
    const auto lockFile = folder / "ecrpoll.lck";
    for (const char* what : {"deleted", "replaced"}) {
        SCOPED_TRACE(what);
        std::filesystem::remove(lockFile);
        if (std::string(what) == "replaced")
            WriteFileBytes(lockFile, "");
        EXPECT_THROW(TFolderLock::Acquire(folder, "ecrpoll.lck", "Zentry Polling"), EFolderInUse);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            try {
                TFolderLock::Acquire(folder, "ecrpoll.lck", "Zentry Polling");
                _exit(2); // taken
            } catch (const EFolderInUse&) {
                _exit(0);
            }
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a second program took the folder";
    }
    held.reset();
    EXPECT_NO_THROW(TFolderLock::Acquire(folder, "ecrpoll.lck", "Zentry Polling"));
}
