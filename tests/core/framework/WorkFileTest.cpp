// The session work file: its bytes, reading it back, and damaged files.
#include "core/framework/WorkFile.h"

#include "platform/base/Paths.h"
#include "tests/support/TempEnv.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <sys/wait.h>
#include <unistd.h>

using namespace ecr;
using ecr::test::HexBytes;
using ecr::test::ReadFileBytes;
using ecr::test::ToHex;
using ecr::test::WriteFileBytes;

namespace {

class WorkFileTest : public ecr::test::TempEnvTest {
protected:
    std::filesystem::path Path() const { return root / "EcrWORKFILE1.ECR"; }
};

TEST_F(WorkFileTest, BlocksFollowTheirCountAsLittleEndianLengthsAndBytes) {
    TWorkFile wf(Path());
    wf.Rewrite();
    // Rewrite alone already puts a zero count on disk, so a file without blocks is still readable.
    EXPECT_EQ(ToHex(ReadFileBytes(Path())), "00 00 00 00");
    wf.AppendBlock("ABC");
    wf.AppendBlock(std::string(1, '\x02'));
    wf.WriteCount();
    // Count 2, then length 3 with 41 42 43, then length 1 with 02. The count in front is brought
    // up to date by WriteCount, which therefore comes after the blocks.
    EXPECT_EQ(ToHex(ReadFileBytes(Path())), "02 00 00 00 03 00 00 00 41 42 43 01 00 00 00 02");

    EXPECT_EQ(wf.Reset(), 2);
    std::string block;
    ASSERT_TRUE(wf.ReadBlock(block));
    EXPECT_EQ(block, "ABC");
    ASSERT_TRUE(wf.ReadBlock(block));
    EXPECT_EQ(block, "\x02");
    // The end is reported by a false result, not by an exception, once the counted blocks are used
    // up.
    EXPECT_FALSE(wf.ReadBlock(block));
}

TEST_F(WorkFileTest, ABlockOfTheFullBufferSizeIsKeptAndLargerOrEmptyOnesAreRefused) {
    TWorkFile wf(Path());
    wf.Rewrite();
    wf.AppendBlock(std::string(4096, 'x'));
    // 4096 bytes is the largest block. A refused block must leave neither bytes nor a raised count
    // behind, which the count of 1 after Reset confirms.
    EXPECT_THROW(wf.AppendBlock(std::string(4097, 'x')), EInOutError);
    EXPECT_THROW(wf.AppendBlock(""), EInOutError);
    wf.WriteCount();
    EXPECT_EQ(wf.Reset(), 1);
    std::string block;
    ASSERT_TRUE(wf.ReadBlock(block));
    EXPECT_EQ(block.size(), 4096u);
}

TEST_F(WorkFileTest, AppendingContinuesTheCountOfAnExistingFile) {
    TWorkFile wf(Path());
    wf.Rewrite();
    wf.AppendBlock("A");
    wf.WriteCount();
    // The first object is still alive, so its data must already be on disk for the second to find.
    // OpenAppend has to take over the count of 1; starting from zero would make the final count 1
    // instead of 2.
    TWorkFile again(Path());
    again.OpenAppend();
    again.AppendBlock("B");
    again.WriteCount();
    EXPECT_EQ(ToHex(ReadFileBytes(Path())), "02 00 00 00 01 00 00 00 41 01 00 00 00 42");
}

// The file stays open for writing between a poll's steps: every step still lands
// in the file at its place, whatever came before it.
TEST_F(WorkFileTest, EachStepLandsInTheFileWhateverStepCameBefore) {
    // One value for each operation a case can perform on the work file; the loop below maps them
    // to calls.
    enum Op { Rewrite, AppendA, AppendB, Count, ReadAll, Remove, Close, OtherRewrite };
    struct Case {
        const char* name;
        std::vector<Op> ops;
        const char* hex; // the file at the end; "" when there is none
    };
    // Two cases are easy to misread. After Remove, an appended block makes a file that starts
    // directly with the block's length, since no Rewrite or Count follows. After another object's
    // rewrite, the first object still counts both of its own blocks, A and B, so it writes 2
    // although B is the one block left in the file.
    const std::vector<Case> cases = {
        {"a count, then more blocks and a count",
         {Rewrite, AppendA, Count, AppendB, Count},
         "02 00 00 00 01 00 00 00 41 01 00 00 00 42"},
        {"blocks after the file was read back",
         {Rewrite, AppendA, Count, ReadAll, AppendB, Count},
         "02 00 00 00 01 00 00 00 41 01 00 00 00 42"},
        {"a rewrite after blocks starts the file anew",
         {Rewrite, AppendA, AppendB, Count, Rewrite, AppendB, Count},
         "01 00 00 00 01 00 00 00 42"},
        {"a block after the file was removed makes it again",
         {Rewrite, AppendA, Remove, AppendB},
         "01 00 00 00 42"},
        {"a removed file gets no count", {Rewrite, AppendA, Remove, Count}, ""},
        {"blocks after a close",
         {Rewrite, AppendA, Close, AppendB, Count},
         "02 00 00 00 01 00 00 00 41 01 00 00 00 42"},
        {"another object's rewrite in between: the block follows it",
         {Rewrite, AppendA, OtherRewrite, AppendB, Count},
         "02 00 00 00 01 00 00 00 42"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The path is the same for each case, so a file left by the previous one would distort the
        // next.
        std::filesystem::remove(Path());
        {
            // The inner scope ends the object's life before the bytes are compared, so whatever it
            // held open is closed by then.
            TWorkFile wf(Path());
            for (Op op : c.ops) {
                switch (op) {
                case Rewrite:
                    wf.Rewrite();
                    break;
                case AppendA:
                    wf.AppendBlock("A");
                    break;
                case AppendB:
                    wf.AppendBlock("B");
                    break;
                case Count:
                    // Writing a count must not bring a removed file back: with no file at the path
                    // the call has to throw.
                    if (std::filesystem::exists(Path()))
                        wf.WriteCount();
                    else
                        EXPECT_THROW(wf.WriteCount(), EInOutError);
                    break;
                case ReadAll: {
                    // Reads to the end, so that the next append has to find its own place again
                    // after the read position has moved.
                    wf.Reset();
                    std::string block;
                    while (wf.ReadBlock(block)) {
                    }
                    break;
                }
                case Remove:
                    wf.Remove();
                    break;
                case Close:
                    wf.CloseRead();
                    break;
                case OtherRewrite:
                    // The temporary object is destroyed at the end of the statement, while the
                    // outer object keeps its idea of the file.
                    TWorkFile(Path()).Rewrite();
                    break;
                }
            }
        }
        if (std::string(c.hex).empty())
            EXPECT_FALSE(std::filesystem::exists(Path()));
        else
            EXPECT_EQ(ToHex(ReadFileBytes(Path())), c.hex);
    }
}

struct DamageCase {
    const char* name;
    const char* hex;
    const char* damage; // part of the message
};

class DamagedWorkFile : public ::testing::TestWithParam<DamageCase> {};

// The damage may show in Reset, when the count is incomplete, or in a later ReadBlock, so both sit
// in the same try block. Reaching the end of the loop without an exception is the failure.
TEST_P(DamagedWorkFile, IsReportedAndNeverReadPastItsEnd) {
    const auto path = ecr::test::MakeTempDir("wf") / "damaged.ECR";
    WriteFileBytes(path, HexBytes(GetParam().hex));
    TWorkFile wf(path);
    try {
        wf.Reset();
        std::string block;
        while (wf.ReadBlock(block)) {
        }
        FAIL() << "no error";
    } catch (const EInOutError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().damage), std::string::npos) << e.what();
    }
}

// Apart from NoCount, each file announces one block. Lengths are signed 32-bit little-endian
// values: 01 10 00 00 is 0x1001, or 4097, one above the limit, and FF FF FF FF is -1. ShortBlock
// promises 5 bytes and holds 2; ShortLength stops after 2 of the 4 length bytes.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedWorkFile,
    ::testing::Values(DamageCase{"NoCount", "01 00", "end of file"},
                      DamageCase{"ZeroLength", "01 00 00 00 00 00 00 00", "length 0"},
                      DamageCase{"TooLong", "01 00 00 00 01 10 00 00 41", "length 4097"},
                      DamageCase{"Negative", "01 00 00 00 FF FF FF FF", "length -1"},
                      DamageCase{"ShortBlock", "01 00 00 00 05 00 00 00 41 42", "shorter than its length 5"},
                      DamageCase{"ShortLength", "01 00 00 00 03 00", "no complete length"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkFileTest, AMissingFileIsAnInputOutputError) {
    TWorkFile wf(root / "none.ECR");
    EXPECT_THROW(wf.Reset(), EInOutError);
}

// Each process has its own folder in the private run-time folder, so two
// programs never write one work file; an ended process's folder goes.
TEST_F(WorkFileTest, LivesInTheProcesssOwnRuntimeFolderNamedFromTitleAndSlot) {
    QCoreApplication::setApplicationName("Ecr");
    const auto own = RuntimeDir() / ("p" + std::to_string(getpid()));
    EXPECT_EQ(WorkFilePath(3), own / "EcrWORKFILE3.ECR");
    EXPECT_TRUE(std::filesystem::is_directory(own));
    // The path depends on the process id, so a child has to compute it and send it back through a
    // pipe.
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    // The child leaves with _exit, which skips the test framework's cleanup and keeps inherited
    // output buffers from being written twice.
    if (pid == 0) {
        const std::string path = WorkFilePath(3).string();
        _exit(write(fds[1], path.data(), path.size()) == static_cast<ssize_t>(path.size()) ? 0 : 1);
    }
    // Without closing its own copy of the write end, the parent would wait forever in read if the
    // child sent nothing.
    close(fds[1]);
    int status = 0;
    // Waiting before reading works because a path fits in the pipe's buffer. It also reaps the
    // child, so its process id no longer counts as running when folders are cleaned up below.
    waitpid(pid, &status, 0);
    char buf[4096] = {};
    const ssize_t n = read(fds[0], buf, sizeof buf - 1);
    close(fds[0]);
    const auto childs = RuntimeDir() / ("p" + std::to_string(pid));
    EXPECT_EQ(std::string(buf, n > 0 ? size_t(n) : 0), (childs / "EcrWORKFILE3.ECR").string());
    EXPECT_TRUE(std::filesystem::is_directory(childs)) << "left by the ended child";
    QCoreApplication::setApplicationName("");

    // A process that makes its folder removes those of ended processes.
    if (fork() == 0) {
        WorkFilePath(1);
        _exit(0);
    }
    // The folder of the first child may be judged only after this second child has finished its
    // cleanup. The parent's own folder must survive, as the parent is still running.
    wait(&status);
    EXPECT_FALSE(std::filesystem::exists(childs));
    EXPECT_TRUE(std::filesystem::is_directory(own));
}

} // namespace
