/*
 * Runs TDataDivider on an old data folder and checks which maker's folder each file ends up in,
 * what stays behind, and which code Run() returns. The fixture only registers the alias of the old
 * folder; each test fills the folder, decides how the questions are answered, and then runs the
 * divider. File names decide the folder, while the shared AllPolls table is split row by row on
 * its EcrClass field. The last test leaves the divider out and checks the table level change on
 * its own.
 */
#include "setup/DataDivide.h"
#include "core/framework/AllPolls.h"
#include "platform/base/Paths.h"
#include "setup/PXVersionRestruct.h"
#include "setup/SetupConfig.h"
#include "tests/setup/SetupTestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <set>

namespace fs = std::filesystem;
using namespace ecr;
using namespace ecr::setup;
using namespace ecr::test;

namespace {

// SetUp points the alias at the old folder without making that folder. The test for a missing
// folder depends on this, so creating it here would change what that test sees.
class DataDivideTest : public SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        old = root / "Ondrel Data";
        fs::create_directories(base());
        Session().AddStandardAlias("Ondrel Data", old);
    }
    // Writes one row per class with ids counted from 1. EcrRptClass holds the same text in every
    // row, so a split that went by that field instead of EcrClass could not tell the rows apart.
    void makeAllPolls(const std::vector<std::string>& classes) {
        fs::create_directories(old);
        TTable t;
        t.SetDatabaseName(old.string());
        t.SetTableName("AllPolls.DB");
        DefineAllPollsTable(t);
        t.CreateTable();
        t.Open();
        int id = 0;
        for (const auto& c : classes) {
            t.Append();
            t.FieldByName("Poll Id").SetAsString(std::to_string(++id));
            t.FieldByName("EcrRptClass").SetAsString("tEcrRptX");
            t.FieldByName("EcrClass").SetAsString(c);
            t.Post();
        }
        t.Close();
    }
    // Returns the classes in table order, so comparing the result also checks that the split keeps
    // the rows in sequence.
    std::vector<std::string> classesIn(const fs::path& folder) {
        TTable t;
        t.SetDatabaseName(folder.string());
        t.SetTableName("AllPolls.DB");
        t.Open();
        std::vector<std::string> out;
        for (t.First(); !t.Eof(); t.Next())
            out.push_back(t.FieldByName("EcrClass").AsString());
        return out;
    }
    // Lists the files directly in the folder and leaves subfolders out. A missing folder gives the
    // same empty set as an empty one, so tests that care about the difference ask fs::exists
    // themselves.
    static std::set<std::string> names(const fs::path& folder) {
        std::set<std::string> out;
        if (fs::is_directory(folder))
            for (const auto& e : fs::directory_iterator(folder))
                if (e.is_regular_file())
                    out.insert(e.path().filename().string());
        return out;
    }
    fs::path maker(const char* m) const { return base() / (std::string("OD_") + m + "_DATA"); }

    fs::path old;
};

TEST_F(DataDivideTest, FilesLandInTheirMakersFoldersAndAllPollsIsFilteredByEcrClass) {
    makeAllPolls({"tEcrSharp750", "tEcrCrs4000", "tEcrSam350", "tEcrTec600", "tEcrSharp3300"});
    MakeTable(old, "SHARP550.DB");
    MakeTable(old, "Sharp550.tEcrPrgSharp550Dept.DB");
    MakeTable(old, "QBNAMES.DB");
    MakeTable(old, "CRS4000.DB");
    MakeTable(old, "Machine.DB");
    // The name contains both SAM and TEC, and SAM is decided first, so the file goes to SAMSUNG
    // only.
    Put(old / "SAMTEC.txt", "samsung first");
    // Without regard to case, "tEc" at the start reads as TEC, which is how this file finds its
    // maker.
    Put(old / "tEcrThing.txt", "tec by its class prefix");
    Put(old / "Backup" / "Daily.DB", "not a table");
    ScriptedMessages messages;
    // The 8 files are AllPolls.DB, the five tables made after it and the two text files. Daily.DB
    // lies in the Backup subfolder, so it is not among them and is asked about separately as 1
    // file.
    messages
        .Expect("Would you like to create a backup of the 8 data files contained in " + old.string() +
                    "?  The backup files will be stored in " +
                    (base() / "OD_BACKUP" / "OD_DATA_BACKUP").string() + ".",
                mrYes)
        .Expect("Unable to update Paradox table levels.  Please contact " + SupportContact())
        .Expect("Would you like to create a backup of the 1 data files contained in " +
                    (old / "Backup").string(),
                mrNo);
    TDataDivider divider;
    std::vector<std::string> captions;
    struct P : TDivideProgress {
        void SetPercent(int) override {}
    };
    // Stands in for the progress window: it records each caption asked for and hands over an
    // object that ignores the percentage. The caller owns that object.
    divider.ProgressFactory = [&](const std::string& c) -> std::unique_ptr<TDivideProgress> {
        captions.push_back(c);
        return std::make_unique<P>();
    };
    // Run() returns 18 in each test here that divides files, also where a question was answered
    // with No. Other values mean it stopped early.
    EXPECT_EQ(divider.Run(), 18);
    EXPECT_TRUE(messages.AllAnswered());
    EXPECT_EQ(names(base() / "OD_BACKUP" / "OD_DATA_BACKUP").size(), 8u);
    EXPECT_EQ(names(maker("SHARP")), (std::set<std::string>{"AllPolls.DB", "Machine.DB", "SHARP550.DB"}));
    EXPECT_EQ(names(maker("SHARP") / "Program Data"),
              std::set<std::string>{"Sharp550.tEcrPrgSharp550Dept.DB"});
    EXPECT_EQ(names(maker("CRS")), (std::set<std::string>{"AllPolls.DB", "CRS4000.DB", "Machine.DB"}));
    EXPECT_EQ(names(maker("SAMSUNG")), (std::set<std::string>{"AllPolls.DB", "Machine.DB", "SAMTEC.txt"}));
    EXPECT_EQ(names(maker("TEC")), (std::set<std::string>{"AllPolls.DB", "Machine.DB", "tEcrThing.txt"}));
    EXPECT_EQ(names(maker("QB")), std::set<std::string>{"QBNAMES.DB"});
    EXPECT_EQ(names(old), std::set<std::string>{}); // every file left after its copies
    EXPECT_EQ(classesIn(maker("SHARP")), (std::vector<std::string>{"tEcrSharp750", "tEcrSharp3300"}));
    EXPECT_EQ(classesIn(maker("CRS")), std::vector<std::string>{"tEcrCrs4000"});
    EXPECT_EQ(classesIn(maker("SAMSUNG")), std::vector<std::string>{"tEcrSam350"});
    EXPECT_EQ(classesIn(maker("TEC")), std::vector<std::string>{"tEcrTec600"});
    // The report backup was refused: the old backup folder keeps its files.
    EXPECT_TRUE(fs::exists(old / "Backup" / "Daily.DB"));
    EXPECT_EQ(captions[0], "Creating Backup");
    EXPECT_NE(std::find(captions.begin(), captions.end(), "Reading Database Progress"), captions.end());
}

// Machine.DB is shared, and the CRS folder already has one. Refusing the replacement concerns CRS
// alone: SHARP still gets its copy, but the source stays because one of its copies was not made.
// SHARP550.DB had only one target and leaves the old folder.
TEST_F(DataDivideTest, ARefusedReplacementKeepsTheSourceAndTheTargetsFile) {
    MakeTable(old, "SHARP550.DB");
    MakeTable(old, "Machine.DB");
    Put(maker("CRS") / "Machine.DB", "crs own");
    Put(maker("CRS") / "CRS.txt", "crs");
    ScriptedMessages messages;
    messages.Expect("Would you like to create a backup", mrNo)
        .Expect(maker("CRS").string() +
                    " already contains a file named: MACHINE.DB.  Are you sure you want to replace the file?",
                mrNo);
    TDataDivider divider;
    EXPECT_EQ(divider.Run(), 18);
    EXPECT_TRUE(messages.AllAnswered());
    EXPECT_EQ(ReadFileBytes(maker("CRS") / "Machine.DB"), "crs own");
    EXPECT_TRUE(fs::exists(old / "Machine.DB"));
    EXPECT_TRUE(fs::exists(maker("SHARP") / "Machine.DB"));
    EXPECT_FALSE(fs::exists(old / "SHARP550.DB"));
}

// Shared files are normally copied to the makers that have files. With none of them present SHARP
// takes the files, so they are not removed without a copy, and no folders are made for the other
// makers.
TEST_F(DataDivideTest, SharedFilesAreNotLostWhenNoMakerHasFiles) {
    MakeTable(old, "Machine.DB");
    Put(old / "Scripts.txt", "scripts");
    ScriptedMessages messages;
    messages.AnswerAll(mrNo);
    TDataDivider divider;
    EXPECT_EQ(divider.Run(), 18);
    EXPECT_EQ(names(maker("SHARP")), (std::set<std::string>{"Machine.DB", "Scripts.txt"}));
    EXPECT_FALSE(fs::exists(maker("CRS")));
    EXPECT_FALSE(fs::exists(maker("TEC")));
}

// Export files follow the same rule as data files. The name with Sharp in it goes to one maker,
// and common.txt goes to both makers that have a table here. The old export folder is removed once
// it is empty.
TEST_F(DataDivideTest, ExportFilesGoToTheMakersProgramExports) {
    MakeTable(old, "SHARP550.DB");
    MakeTable(old, "TEC600.DB");
    const fs::path exports = OldExportFolder();
    Put(exports / "Sharp750 PLU.txt", "plu");
    Put(exports / "common.txt", "all");
    ScriptedMessages messages;
    messages.AnswerAll(mrNo);
    TDataDivider divider;
    EXPECT_EQ(divider.Run(), 18);
    EXPECT_EQ(names(maker("SHARP") / "Program Exports"),
              (std::set<std::string>{"Sharp750 PLU.txt", "common.txt"}));
    EXPECT_EQ(names(maker("TEC") / "Program Exports"), std::set<std::string>{"common.txt"});
    EXPECT_FALSE(fs::exists(exports));
}

// The mere presence of the alias switches the base from base() to the old folder. Its own path is
// not used as the target: the table lands in OD_SHARP_DATA below the old folder and not in "x".
TEST_F(DataDivideTest, AManufacturerAliasMakesTheOldFolderTheBase) {
    MakeTable(old, "SHARP550.DB");
    Session().AddStandardAlias("OD_SHARP_DATA", root / "x");
    ScriptedMessages messages;
    messages.AnswerAll(mrNo);
    EXPECT_EQ(TDataDivider().Run(), 18);
    EXPECT_TRUE(fs::exists(old / "OD_SHARP_DATA" / "SHARP550.DB"));
    EXPECT_FALSE(fs::exists(maker("SHARP")));
}

// Without the alias, and then without the engine configuration as well, Run() returns 2 and puts
// no file into base().
TEST_F(DataDivideTest, NoOldAliasOrNoEngineDividesNothing) {
    Session().DeleteAlias("Ondrel Data");
    ScriptedMessages messages;
    EXPECT_EQ(TDataDivider().Run(), 2);
    fs::remove(EngineConfigPath());
    EXPECT_EQ(TDataDivider().Run(), 2);
    EXPECT_TRUE(names(base()).empty());
}

// The number in the message and the returned value are the same step code, 3, so the two must
// change together.
TEST_F(DataDivideTest, AMissingOldFolderFailsWithItsStepCode) {
    ScriptedMessages messages;
    messages.Expect("The divide routine encountered an error copying the files.  Please contact " +
                    SupportContact() +
                    ".  With ERROR CODE: 3 on drive /.  Click OK to continue with the install.");
    EXPECT_EQ(TDataDivider().Run(), 3);
    EXPECT_TRUE(messages.AllAnswered());
}

// Takes one table through the states in which its level may or may not be changed: closed, open
// but shared, open exclusively, and finally declared as another table type.
TEST_F(DataDivideTest, TableLevelChangeChecksItsPreconditions) {
    MakeTable(old, "SHARP550.DB");
    TTable t;
    t.SetDatabaseName(old.string());
    t.SetTableName("SHARP550.DB");
    EXPECT_THROW(SetParadoxTableLevel(t, 7), EDatabaseError);
    t.Open();
    // Caught by hand because the text matters here: a closed table throws the same exception type,
    // so only the message shows that the missing exclusive access was the reason.
    try {
        SetParadoxTableLevel(t, 7);
        FAIL();
    } catch (const EDatabaseError& e) {
        EXPECT_NE(
            std::string(e.what()).find("Table must be opened exclusively to complete restructure operation"),
            std::string::npos);
    }
    // A refused change leaves the table open, which is why it has to be closed before it can be
    // reopened exclusively.
    EXPECT_TRUE(t.Active());
    t.Close();
    t.SetExclusive(true);
    t.Open();
    SetParadoxTableLevel(t, 7);
    EXPECT_TRUE(t.Active());
    t.Close();
    // The file is the one whose level was just changed, so the refusal comes from the declared
    // type and not from the contents.
    t.SetTableType(ttDBase);
    t.Open();
    EXPECT_THROW(SetParadoxTableLevel(t, 7), EDatabaseError);
}

} // namespace
