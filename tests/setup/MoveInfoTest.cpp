/*
 * Feeds registry texts in the old layouts to TSettingsMigration and checks the settings files it
 * writes, the keys it removes and what becomes of History.txt. The old settings lie either
 * directly below the parent key, and then go into all four files, or below one alias, and then go
 * into that alias's file only. Registry text, History.txt and alias must be in place before the
 * migration runs, as it reads them once and then deletes what it has taken over.
 */
#include "setup/MoveInfo.h"
#include "core/framework/Globals.h"
#include "tests/setup/SetupTestSupport.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace ecr;
using namespace ecr::setup;
using namespace ecr::test;

namespace {

// The flat layout, with no alias name in the keys. Reports is present but empty, so its value has
// to come from a default, and PORT and TAPI are stored as 1 and 0 to show that they are turned
// into TRUE and FALSE. TAPI_MODEM has no counterpart in the expected files.
const char* const FlatRegistry = "[SOFTWARE\\Zentry SYSTEMS\\COMM_MONITOR]\n"
                                 "PORT=1\n"
                                 "TAPI=0\n"
                                 "[SOFTWARE\\Zentry SYSTEMS\\Quindle]\n"
                                 "Value=TRUE\n"
                                 "Tax=8.25\n"
                                 "[SOFTWARE\\Zentry SYSTEMS\\Reports]\n"
                                 "[SOFTWARE\\Zentry SYSTEMS\\ExportFormat]\n"
                                 "Format=3\n"
                                 "[SOFTWARE\\Zentry SYSTEMS\\CalendarFiles]\n"
                                 "Active=1\n"
                                 "Start Time=0.25\n"
                                 "Last Time Ran=45000.5\n"
                                 "[SOFTWARE\\Zentry SYSTEMS\\ODInvtUpdate]\n"
                                 "File Name=C:\\Tamsel\\INVT.DAT\n"
                                 "[SOFTWARE\\Zentry SYSTEMS\\TAPI_MODEM]\n"
                                 "Modem=Hayes\n";

class MoveInfoTest : public SetupTest {
protected:
    // Only the path is set, nothing is created there. It matters when the engine folder is
    // missing, because the files then go beside this program.
    void SetUp() override {
        SetupTest::SetUp();
        program = base() / "Ondrel" / "ecrpoll";
    }
    // The file's lines without the blank ones between sections.
    std::string cgr(const char* name) {
        const fs::path p = engineDir / name;
        // Keeps a file that was never written apart from one that is empty.
        if (!fs::exists(p))
            return "<none>";
        std::string text = ReadFileBytes(p), out;
        // Drops a newline at the very start or right after another one, so "a\n\nb\n" becomes
        // "a\nb\n" and the comparison does not depend on the spacing between sections.
        for (size_t i = 0; i < text.size(); ++i)
            if (!(text[i] == '\n' && (out.empty() || out.back() == '\n')))
                out += text[i];
        return out;
    }
    // The registry object is gone when this returns, so a test that looks at the keys afterwards
    // opens one of its own.
    void migrate() {
        install::TRegistry reg;
        TSettingsMigration(reg, program).MoveInfo();
    }
    fs::path program;
};

// The whole text of a migrated file, so the order of sections and values is checked too. Only the
// port and the history lines vary between tests. TAPI=FALSE and Zero Skip=TRUE are also what comes
// out when the old keys do not hold these values.
std::string expectedText(const std::string& commPort, const std::string& retries) {
    return "[COMM_MONITOR]\nPORT=" + commPort +
           "\nTAPI=FALSE\n"
           "[Quindle]\nValue=TRUE\nTax=8.25\n"
           "[Reports]\nZero Skip=TRUE\n"
           "[ExportFormat]\nFormat=3\n"
           "[CalendarFiles]\nActive=TRUE\nStart Time=0.25\nLast Time Ran=45000.5\n"
           "[ODInvtUpdate]\nFile Name=C:\\Tamsel\\INVT.DAT\n"
           "[History]\n" +
           retries;
}

// The three lines of History.txt become InitRetry, DefRetry and WaitTime in that order: 2, 3 and
// 45. Only the alias with a data folder has such a file, so the other three get 1, 1 and 30. The
// file is deleted after it was read whole. Quindle is copied like the rest, but its key stays in
// the registry.
TEST_F(MoveInfoTest, FlatLayoutGoesIntoAllFourFilesAndOnlyQuindleStays) {
    Put(install::TRegistry::DefaultPath(), FlatRegistry);
    fs::create_directories(dataDir / "sharp");
    Put(dataDir / "sharp" / "History.txt", "2\r\n3\r\n45\r\n");
    Session().AddStandardAlias("OD_SHARP_DATA", dataDir / "sharp");
    migrate();
    const std::string defaults = "InitRetry=1\nDefRetry=1\nWaitTime=30\n";
    EXPECT_EQ(cgr("ipcr424.cgr"), expectedText("TRUE", defaults));
    EXPECT_EQ(cgr("ipsa424.cgr"), expectedText("TRUE", defaults));
    EXPECT_EQ(cgr("ipte424.cgr"), expectedText("TRUE", defaults));
    EXPECT_EQ(cgr("ipsh424.cgr"), expectedText("TRUE", "InitRetry=2\nDefRetry=3\nWaitTime=45\n"));
    EXPECT_FALSE(fs::exists(dataDir / "sharp" / "History.txt"));
    install::TRegistry reg;
    EXPECT_EQ(reg.GetKeyNames("SOFTWARE\\Zentry SYSTEMS"), std::vector<std::string>{"Quindle"});
    // A second run finds no old keys and leaves the files as the program has since written them.
    OpenSettingsOf("OD_SHARP_DATA", "Reports", program)->WriteBoolean("Zero Skip", false);
    // Taken after Zero Skip was set to false. A second migration that wrote the file again would
    // bring back TRUE and show up as a difference.
    const std::string before = cgr("ipsh424.cgr");
    migrate();
    EXPECT_EQ(cgr("ipsh424.cgr"), before);
}

// Only one alias has keys, so only its file is written. PORT=0 becomes FALSE, and Value=1 gives
// the same TRUE as the word does in the flat layout. Neighbouring keys that are not part of the
// old settings stay, while the alias key goes with everything below it, Quindle included.
TEST_F(MoveInfoTest, PerAliasLayoutWritesOnlyTheAliasesFoundAndTakesDefaults) {
    Put(install::TRegistry::DefaultPath(), "[SOFTWARE\\Zentry SYSTEMS\\OD_SHARP_DATA\\COMM_MONITOR]\n"
                                           "PORT=0\n"
                                           "[SOFTWARE\\Zentry SYSTEMS\\OD_SHARP_DATA\\Quindle]\n"
                                           "Value=1\nTax=8.25\n"
                                           "[SOFTWARE\\Zentry SYSTEMS\\OD_SHARP_DATA\\ExportFormat]\n"
                                           "Format=3\n"
                                           "[SOFTWARE\\Zentry SYSTEMS\\OD_SHARP_DATA\\CalendarFiles]\n"
                                           "Active=TRUE\nStart Time=0.25\nLast Time Ran=45000.5\n"
                                           "[SOFTWARE\\Zentry SYSTEMS\\OD_SHARP_DATA\\ODInvtUpdate]\n"
                                           "File Name=C:\\Tamsel\\INVT.DAT\n"
                                           "[SOFTWARE\\Zentry SYSTEMS\\Other]\nKeep=1\n");
    migrate();
    EXPECT_EQ(cgr("ipsh424.cgr"), expectedText("FALSE", "InitRetry=1\nDefRetry=1\nWaitTime=30\n"));
    EXPECT_EQ(cgr("ipcr424.cgr"), "<none>");
    EXPECT_EQ(cgr("ipsa424.cgr"), "<none>");
    EXPECT_EQ(cgr("ipte424.cgr"), "<none>");
    install::TRegistry reg;
    EXPECT_EQ(reg.GetKeyNames("SOFTWARE\\Zentry SYSTEMS"), std::vector<std::string>{"Other"});
}

// A flat Reports key on its own does not count as an old layout, although the same key below an
// alias does. The registry file must stay the same byte for byte.
TEST_F(MoveInfoTest, NothingOldMeansNothingWrittenOrTouched) {
    Put(install::TRegistry::DefaultPath(), "[SOFTWARE\\Zentry SYSTEMS\\Reports]\nZero Skip=0\n");
    migrate();
    for (const char* f : {"ipcr424.cgr", "ipsa424.cgr", "ipsh424.cgr", "ipte424.cgr"})
        EXPECT_EQ(cgr(f), "<none>") << f;
    EXPECT_EQ(ReadFileBytes(install::TRegistry::DefaultPath()),
              "[SOFTWARE\\Zentry SYSTEMS\\Reports]\nZero Skip=0\n");
}

// The first line gives InitRetry=4, "lots" is not a number and leaves DefRetry at 1, and the
// missing third line leaves WaitTime at 30. Because the file was not read whole it is kept, but
// the registry keys are still removed, and the parent key goes too once nothing is below it.
TEST_F(MoveInfoTest, AHistoryFileThatDoesNotReadWholeKeepsItsGoodValuesAndStays) {
    Put(install::TRegistry::DefaultPath(), "[SOFTWARE\\Zentry SYSTEMS\\OD_SHARP_DATA\\Reports]\n");
    fs::create_directories(dataDir / "sharp");
    Put(dataDir / "sharp" / "History.txt", "4\nlots\n");
    Session().AddStandardAlias("OD_SHARP_DATA", dataDir / "sharp");
    migrate();
    const std::string text = cgr("ipsh424.cgr");
    EXPECT_NE(text.find("[History]\nInitRetry=4\nDefRetry=1\nWaitTime=30\n"), std::string::npos) << text;
    EXPECT_TRUE(fs::exists(dataDir / "sharp" / "History.txt"));
    EXPECT_FALSE(install::TRegistry().KeyExists("SOFTWARE\\Zentry SYSTEMS"));
}

TEST_F(MoveInfoTest, WithoutTheEngineFolderTheFilesGoBesideThePollingProgram) {
    Put(install::TRegistry::DefaultPath(), FlatRegistry);
    install::TRegistry reg(install::TRegistry::DefaultPath());
    const fs::path saved = root / "registry.ini";
    // The registry file is moved out of its usual place before the engine folder is deleted, so
    // the old settings are still there to be read.
    fs::rename(reg.FileName(), saved);
    fs::remove_all(engineDir);
    fs::create_directories(program.parent_path());
    install::TRegistry moved(saved);
    // migrate() would open the registry at its default path, where the file no longer is, so the
    // moved one is passed in directly.
    TSettingsMigration(moved, program).MoveInfo();
    EXPECT_TRUE(fs::exists(program.parent_path() / "ipsh424.cgr"));
    EXPECT_TRUE(fs::exists(program.parent_path() / "ipte424.cgr"));
}

} // namespace
