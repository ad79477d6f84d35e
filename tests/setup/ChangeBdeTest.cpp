/*
 * Checks what a TBdeConfigurator call leaves in the engine settings, the aliases, the data folders
 * and the desktop shortcuts. A test lays out its files, aliases and settings first and scripts the
 * messages it expects, and only then makes the call, which works on whatever it finds at that
 * moment. Results are read back through Session() and the file system, since the configurator
 * lives no longer than the call. The data folder tests differ mainly in where the two aliases
 * point and in which folders hold a table, as that decides whether an alias moves.
 */
#include "setup/ChangeBde.h"
#include "platform/install/InstallPaths.h"
#include "setup/SetupConfig.h"
#include "tests/setup/SetupTestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace ecr;
using namespace ecr::setup;
using namespace ecr::test;

namespace {

// Stops before the contact, so an expectation built on it covers only the fixed start of the
// message.
const char* const NoAlias = "Alias does not exist.  The software did not install properly.  Please contact ";
const char* const ParadoxMessage = "Unable to verify or upgrade registry Paradox Level or Block Size.";

class ChangeBdeTest : public SetupTest {
protected:
    // Registry and configurator are made anew for each call, so a result can only be seen in what
    // was stored.
    void run() {
        install::TRegistry reg;
        TBdeConfigurator(reg, base()).ChangeBDE();
    }
    std::string setting(const char* section, const char* key) {
        return Session().GetEngineSetting(section, key, "<none>");
    }
};

struct EngineCase {
    const char *localShare, *level, *blockSize;
    const char *wantShare, *wantLevel, *wantBlock;
    bool paradoxMessage;
};

class EngineValues : public ChangeBdeTest, public ::testing::WithParamInterface<EngineCase> {};

// Values are minimums, not fixed targets. Level 5 with block size 2048 becomes 7 and 32768, but
// block size 4096 is enough and stays, and level 8 is not lowered to 7. A local share of "true"
// counts as set and keeps its lower case.
TEST_P(EngineValues, AreRaisedOnlyWhereTheyFallShort) {
    const EngineCase& c = GetParam();
    Session().SetEngineSetting("SYSTEM", "LOCAL SHARE", c.localShare);
    if (*c.level)
        Session().SetEngineSetting("PARADOX", "LEVEL", c.level);
    Session().SetEngineSetting("PARADOX", "BLOCK SIZE", c.blockSize);
    ScriptedMessages messages;
    if (c.paradoxMessage)
        messages.Expect(ParadoxMessage);
    // These cases set up no alias, so this message is due in each of them, after the engine values
    // were dealt with or given up on.
    messages.Expect(NoAlias);
    run();
    EXPECT_TRUE(messages.AllAnswered());
    EXPECT_EQ(setting("SYSTEM", "LOCAL SHARE"), c.wantShare);
    EXPECT_EQ(setting("PARADOX", "LEVEL"), c.wantLevel);
    EXPECT_EQ(setting("PARADOX", "BLOCK SIZE"), c.wantBlock);
}

// In the last three rows one of the two Paradox values is missing or not a number. Then neither is
// changed: with level "abc" the block size stays at 2048, although 2048 is raised to 32768 in the
// second row.
INSTANTIATE_TEST_SUITE_P(Cases, EngineValues,
                         ::testing::Values(EngineCase{"true", "7", "32768", "true", "7", "32768", false},
                                           EngineCase{"FALSE", "5", "2048", "TRUE", "7", "32768", false},
                                           EngineCase{"TRUE", "4", "4096", "TRUE", "7", "4096", false},
                                           EngineCase{"TRUE", "8", "1024", "TRUE", "8", "32768", false},
                                           EngineCase{"TRUE", "abc", "2048", "TRUE", "abc", "2048", true},
                                           EngineCase{"TRUE", "", "2048", "TRUE", "<none>", "2048", true},
                                           EngineCase{"TRUE", "7", "big", "TRUE", "7", "big", true}));

// The raising applies to settings that exist. Without them the run must not create the sections
// with its own minimums, and it does not report the Paradox values either.
TEST_F(ChangeBdeTest, WithoutEngineSectionsNothingIsWritten) {
    ScriptedMessages messages;
    messages.Expect(NoAlias);
    run();
    EXPECT_EQ(setting("SYSTEM", "LOCAL SHARE"), "<none>");
    EXPECT_EQ(setting("PARADOX", "LEVEL"), "<none>");
}

// Both aliases already point below base() and no older folder holds a table, so there is nothing
// to move and the readme stays where it is.
TEST_F(ChangeBdeTest, AFreshInstallKeepsBothAliasesWhereTheKitPutThem) {
    Put(base() / "OD_QB_DATA" / "OD_QB_readme.txt", "qb");
    Put(base() / "OD_SHARP_DATA" / "OD_readme.txt", "readme");
    Session().AddStandardAlias("Ondrel Data", base() / "OD_QB_DATA");
    Session().AddStandardAlias("OD_SHARP_DATA", base() / "OD_SHARP_DATA");
    ScriptedMessages messages;
    run();
    EXPECT_EQ(Session().GetAliasPath("Ondrel Data"), base() / "OD_QB_DATA");
    EXPECT_EQ(Session().GetAliasPath("OD_SHARP_DATA"), base() / "OD_SHARP_DATA");
    EXPECT_TRUE(fs::exists(base() / "OD_SHARP_DATA" / "OD_readme.txt"));
}

// The edition alias points outside base(), to a folder with no table and no readme in it. That
// alone is enough to leave the alias alone, and the readme is not carried over to the user's
// folder.
TEST_F(ChangeBdeTest, AMovedDataFolderStaysWhereTheUserPutIt) {
    Put(base() / "OD_QB_DATA" / "OD_QB_readme.txt", "qb");
    Put(base() / "OD_SHARP_DATA" / "OD_readme.txt", "readme");
    fs::create_directories(root / "elsewhere" / "sharp");
    Session().AddStandardAlias("Ondrel Data", base() / "OD_QB_DATA");
    Session().AddStandardAlias("OD_SHARP_DATA", root / "elsewhere" / "sharp");
    ScriptedMessages messages;
    run();
    EXPECT_EQ(Session().GetAliasPath("OD_SHARP_DATA"), root / "elsewhere" / "sharp");
    EXPECT_FALSE(fs::exists(root / "elsewhere" / "sharp" / "OD_readme.txt"));
}

// The old alias leads to a folder whose OD_SHARP_DATA holds a table, while the one below base()
// has only the readme. The edition alias therefore moves to the older data, the readme follows it,
// and the emptied default folder is removed. The old alias itself ends up on the QB folder below
// base().
TEST_F(ChangeBdeTest, AnOlderDataFolderTakesTheAliasAndTheReadme) {
    const fs::path old = root / "Ondrel Data";
    MakeTable(old / "OD_SHARP_DATA", "AllPolls.DB");
    Put(base() / "OD_QB_DATA" / "OD_QB_readme.txt", "qb");
    Put(base() / "OD_SHARP_DATA" / "OD_readme.txt", "readme");
    Session().AddStandardAlias("Ondrel Data", old);
    Session().AddStandardAlias("OD_SHARP_DATA", base() / "OD_SHARP_DATA");
    ScriptedMessages messages;
    run();
    EXPECT_EQ(Session().GetAliasPath("OD_SHARP_DATA"), old / "OD_SHARP_DATA");
    EXPECT_EQ(Session().GetAliasPath("Ondrel Data"), base() / "OD_QB_DATA");
    EXPECT_EQ(ReadFileBytes(old / "OD_SHARP_DATA" / "OD_readme.txt"), "readme");
    EXPECT_FALSE(fs::exists(base() / "OD_SHARP_DATA"));
}

// The program folder's data folder comes before the one beside the QB folder.
TEST_F(ChangeBdeTest, TheDefaultFolderIsTriedBeforeTheQbParentsFolder) {
    // The folder beside the QB folder holds a table and the default one only a readme, so a choice
    // made by contents instead of by order would move the alias and fail the test.
    const fs::path qbParent = root / "qbparent";
    fs::create_directories(qbParent / "OD_QB_DATA");
    MakeTable(qbParent / "OD_SHARP_DATA", "AllPolls.DB");
    Put(base() / "OD_SHARP_DATA" / "OD_readme.txt", "readme");
    Session().AddStandardAlias("Ondrel Data", qbParent / "OD_QB_DATA");
    Session().AddStandardAlias("OD_SHARP_DATA", base() / "OD_SHARP_DATA");
    ScriptedMessages messages;
    run();
    EXPECT_EQ(Session().GetAliasPath("OD_SHARP_DATA"), base() / "OD_SHARP_DATA");
    EXPECT_TRUE(fs::exists(base() / "OD_SHARP_DATA" / "OD_readme.txt"));
}

// Same layout as for an older data folder, plus one data file in the default folder. The readme
// still leaves, but the folder is kept for the sake of Machine.DB and the user is told so.
TEST_F(ChangeBdeTest, ADefaultFolderWithDataIsReportedAndKept) {
    const fs::path old = root / "Ondrel Data";
    MakeTable(old / "OD_SHARP_DATA", "AllPolls.DB");
    Put(base() / "OD_QB_DATA" / "OD_QB_readme.txt", "qb");
    Put(base() / "OD_SHARP_DATA" / "OD_readme.txt", "readme");
    Put(base() / "OD_SHARP_DATA" / "Machine.DB", "data");
    Session().AddStandardAlias("Ondrel Data", old);
    Session().AddStandardAlias("OD_SHARP_DATA", base() / "OD_SHARP_DATA");
    ScriptedMessages messages;
    messages.Expect((base() / "OD_SHARP_DATA").string() +
                    " contains data and cannot be removed.  Press OK to finish the install.");
    run();
    EXPECT_TRUE(messages.AllAnswered());
    EXPECT_TRUE(fs::exists(base() / "OD_SHARP_DATA" / "Machine.DB"));
    EXPECT_FALSE(fs::exists(base() / "OD_SHARP_DATA" / "OD_readme.txt"));
}

// Only the old alias exists, and its folder is missing two levels deep. The folder is made before
// the edition alias fails, and after that failure the old alias still points where it did instead
// of moving to the QB folder.
TEST_F(ChangeBdeTest, AMissingOldFolderIsCreatedAndAnAliasThatCannotBeSetIsReported) {
    const fs::path old = root / "gone" / "Ondrel Data";
    Session().AddStandardAlias("Ondrel Data", old);
    ScriptedMessages messages;
    messages.Expect("An error occurred during the modify BDE procedure.  Please contact " + SupportContact() +
                    ".");
    run(); // no edition alias: there is no folder to point it at
    EXPECT_TRUE(messages.AllAnswered());
    EXPECT_TRUE(fs::is_directory(old));
    EXPECT_EQ(Session().GetAliasPath("Ondrel Data"), old);
}

// Calls DeleteIcon directly, without the alias work of ChangeBDE. Shortcuts go by the names in
// OldShortcuts, so one that is not listed stays. Folders go only when no file is left in them:
// OD_TEC_DATA holds just an empty subfolder and is removed, while Backup stays because of keep.DB.
// Once its only content is gone, base() goes as well, but the programs() folder does not.
TEST_F(ChangeBdeTest, OldShortcutsAndEmptyFoldersGo) {
    const fs::path desktop = install::DesktopDir();
    for (const char* n : TBdeConfigurator::OldShortcuts)
        Put(desktop / (std::string(n) + ".desktop"), "x");
    Put(desktop / "Ondrel SHARP.desktop", "x");
    const fs::path old = root / "olddata";
    fs::create_directories(old / "OD_TEC_DATA" / "Program Exports");
    fs::create_directories(old / "TextBkup");
    Put(old / "Backup" / "keep.DB", "x");
    fs::create_directories(base() / "OD_CRS_DATA" / "Program Exports");
    install::TRegistry reg;
    TBdeConfigurator(reg, base()).DeleteIcon(old);
    for (const char* n : TBdeConfigurator::OldShortcuts)
        EXPECT_FALSE(fs::exists(desktop / (std::string(n) + ".desktop"))) << n;
    EXPECT_TRUE(fs::exists(desktop / "Ondrel SHARP.desktop"));
    EXPECT_FALSE(fs::exists(old / "OD_TEC_DATA"));
    EXPECT_FALSE(fs::exists(old / "TextBkup"));
    EXPECT_TRUE(fs::exists(old / "Backup" / "keep.DB"));
    EXPECT_FALSE(fs::exists(base()));
    EXPECT_TRUE(fs::exists(programs()));
}

// The old settings are moved even on the path that ends in the alias message: the settings file
// appears in the engine folder and the old key is gone.
TEST_F(ChangeBdeTest, TheMigrationRunsEvenWithoutTheOldAlias) {
    Put(install::TRegistry::DefaultPath(), "[SOFTWARE\\Zentry SYSTEMS\\CalendarFiles]\nActive=1\n");
    ScriptedMessages messages;
    messages.Expect(NoAlias);
    run();
    EXPECT_TRUE(fs::exists(engineDir / "ipsh424.cgr"));
    EXPECT_FALSE(install::TRegistry().KeyExists("SOFTWARE\\Zentry SYSTEMS\\CalendarFiles"));
}

} // namespace
