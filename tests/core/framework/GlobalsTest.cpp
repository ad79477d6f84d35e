/*
 * Checks how a data alias leads to a settings file and how the two shared databases are opened,
 * reused and closed. The settings tests run in a temporary environment and compare the bytes
 * written to disk. The database tests work on state that outlives a single test, so their fixture
 * closes both databases afterwards and replaces the ending of the program by a counter. A failed
 * opening can then be followed by a second attempt in the same test.
 */
#include "core/framework/Globals.h"

#include "core/objects/ObjectFile.h"
#include "platform/base/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"
#include "platform/db/Session.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempEnv.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace ecr;
using ecr::test::ReadFileBytes;

namespace {

// One alias with the file expected for it. The folders are known only at run time, so the expected
// path starts with a marker that the test replaces.
struct SettingsFileCase {
    const char* alias;
    bool engineFolder;    // whether the engine folder exists
    const char* expected; // "<engine>/name", "<program>/name"
};

class SettingsFileTest : public ecr::test::TempEnvTest,
                         public ::testing::WithParamInterface<SettingsFileCase> {};

TEST_P(SettingsFileTest, NameAndFolder) {
    const auto& c = GetParam();
    // Without the engine folder, the file is expected beside the program.
    if (!c.engineFolder)
        fs::remove_all(engineDir);
    const fs::path program = root / "bin" / "ecrpoll";
    std::string expected = c.expected;
    const std::string eng = "<engine>/", prog = "<program>/";
    // rfind with position 0 tests for a prefix. "<engine>/ipsh424.cgr" loses its first nine
    // characters and is joined to the engine folder; any other text is taken to start with
    // "<program>/".
    fs::path want = expected.rfind(eng, 0) == 0 ? engineDir / expected.substr(eng.size())
                                                : program.parent_path() / expected.substr(prog.size());
    EXPECT_EQ(SettingsFilePath(c.alias, program), want);
}

INSTANTIATE_TEST_SUITE_P(
    Aliases, SettingsFileTest,
    ::testing::Values(SettingsFileCase{"OD_SHARP_DATA", true, "<engine>/ipsh424.cgr"},
                      SettingsFileCase{"OD_SHARP_DATA", false, "<program>/ipsh424.cgr"},
                      SettingsFileCase{"OD_CRS_DATA", true, "<engine>/ipcr424.cgr"},
                      SettingsFileCase{"OD_SAMSUNG_DATA", false, "<program>/ipsa424.cgr"},
                      SettingsFileCase{"OD_TEC_DATA", true, "<engine>/ipte424.cgr"},
                      // aliases compare with regard to case; other aliases always lie beside the program
                      SettingsFileCase{"od_sharp_data", true, "<program>/ecrpoll.cgr"},
                      SettingsFileCase{"Ondrel Data", true, "<program>/ecrpoll.cgr"},
                      SettingsFileCase{"Ondrel Data", false, "<program>/ecrpoll.cgr"}));

class OpenSettingsTest : public ecr::test::TempEnvTest {};

TEST_F(OpenSettingsTest, DataAliasAndDefaultProgram) {
    EXPECT_EQ(GetDataAlias(), "OD_SHARP_DATA");
    EXPECT_STREQ(ProgDatabaseName, "ProgDatabase");
    EXPECT_EQ(SettingsFilePath("Other"), fs::path(ProgramPath()).replace_extension(".cgr"));
}

// Opening alone creates the section on disk. The two reads return their defaults without storing
// them, so the file holds nothing but the section line.
TEST_F(OpenSettingsTest, NewSectionIsLeftEmptyInTheFile) {
    auto ini = OpenSettings("Reports");
    EXPECT_EQ(ini->FileName(), engineDir / "ipsh424.cgr");
    EXPECT_EQ(ini->CurSubKey(), "Reports");
    EXPECT_TRUE(ini->ReadBoolean("Zero Skip", true));
    EXPECT_EQ(ini->ReadInteger("Format", 3), 3);
    EXPECT_EQ(ReadFileBytes(engineDir / "ipsh424.cgr"), "[Reports]\n");
}

// Each settings object is a temporary that is gone at the end of its statement, so the next opener
// depends on what reached the file. Writing the second section must also leave the first intact.
TEST_F(OpenSettingsTest, WritesAreSeenByTheNextOpener) {
    OpenSettings("ExportFormat")->WriteInteger("Format", 2);
    OpenSettings("Reports")->WriteBoolean("Zero Skip", false);
    EXPECT_EQ(OpenSettings("ExportFormat")->ReadInteger("Format", 0), 2);
    EXPECT_FALSE(OpenSettings("Reports")->ReadBoolean("Zero Skip", true));
}

// The alias is passed in and wins over the program's own data alias, so the file of the own alias
// is not even created.
TEST_F(OpenSettingsTest, OtherEditionsFiles) {
    const fs::path program = root / "ecrpoll";
    OpenSettingsOf("OD_TEC_DATA", "History", program)->WriteInteger("WaitTime", 30);
    EXPECT_EQ(ReadFileBytes(engineDir / "ipte424.cgr"), "[History]\nWaitTime=30\n");
    EXPECT_FALSE(fs::exists(engineDir / "ipsh424.cgr"));
}

// Neither place can take the file: the engine path is a plain file, and the program's folder was
// never created.
TEST_F(OpenSettingsTest, UnwritableFolderRaisesToTheCaller) {
    fs::remove_all(engineDir);
    ecr::test::WriteFileBytes(engineDir, "not a folder"); // exists, but is no folder
    const fs::path program = root / "nofolder" / "sub" / "ecrpoll";
    EXPECT_THROW(OpenSettingsOf("OD_SHARP_DATA", "Reports", program), EStRegIniError);
}

class SharedDatabaseTest : public ecr::test::TempEnvTest {
protected:
    void SetUp() override {
        TempEnvTest::SetUp();
        // Counts the requests to end the program instead of obeying them, so a test can go on
        // after a failed opening.
        SetTerminateHook([this] { ++terminations; });
    }
    void TearDown() override {
        // Files still counted as open keep the object database open, so the count is brought to
        // zero before the close.
        while (OpenObjectFileCount() > 0)
            ReleaseObjectFile();
        CloseObjectDatabase();
        CloseProgDatabase();
        // The hook captures the fixture, so it is removed before the fixture is destroyed.
        SetTerminateHook(nullptr);
        TempEnvTest::TearDown();
    }
    int terminations = 0;
};

TEST_F(SharedDatabaseTest, AliasDirectory) {
    EXPECT_THROW(GetAliasDirectory("OD_SHARP_DATA"), EDBEngineError);
    Session().AddStandardAlias("OD_SHARP_DATA", dataDir);
    EXPECT_EQ(GetAliasDirectory("OD_SHARP_DATA"), dataDir);
}

TEST_F(SharedDatabaseTest, ProgDatabaseOnProgramData) {
    Session().AddStandardAlias("OD_SHARP_DATA", dataDir);
    fs::create_directories(dataDir / "Program Data");
    // The folder was created first, since opening fails without it. The second call below returns
    // the same object and does not open the database again.
    TDatabase* db = OpenProgDatabase();
    ASSERT_NE(db, nullptr);
    EXPECT_EQ(db->DatabaseName(), "ProgDatabase");
    EXPECT_EQ(db->DriverName(), "STANDARD");
    EXPECT_EQ(db->Params(), (std::vector<std::string>{"PATH=" + (dataDir / "Program Data").string(),
                                                      "DEFAULT DRIVER=PARADOX", "ENABLE BCD=FALSE"}));
    EXPECT_TRUE(db->Connected());
    EXPECT_EQ(db->Directory(), dataDir / "Program Data");
    EXPECT_EQ(OpenProgDatabase(), db); // once
    EXPECT_EQ(Session().DatabaseDirectory("ProgDatabase"), dataDir / "Program Data");
    EXPECT_EQ(terminations, 0);
}

// The alias exists but its "Program Data" folder does not. One message is shown, one request to
// end the program is made, and the caller gets null.
TEST_F(SharedDatabaseTest, ProgDatabaseThatCannotOpenEndsTheProgram) {
    Session().AddStandardAlias("OD_SHARP_DATA", dataDir); // no "Program Data" folder
    {
        ecr::test::ScriptedMessages msgs;
        msgs.Expect("Can not find DB");
        EXPECT_EQ(OpenProgDatabase(), nullptr);
        ASSERT_EQ(msgs.SeenTexts().size(), 1u);
        const std::string text = msgs.SeenTexts()[0];
        EXPECT_EQ(text.rfind("Got Error: ", 0), 0u) << text;
        const std::string tail = ".   Can not find DB.  Program will terminate.";
        EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    }
    EXPECT_EQ(terminations, 1);
    // The component was forgotten: the next call tries again.
    fs::create_directories(dataDir / "Program Data");
    EXPECT_NE(OpenProgDatabase(), nullptr);
}

// An undefined alias is a different failure from a missing folder: the exception reaches the
// caller, with no message and no request to end the program.
TEST_F(SharedDatabaseTest, UndefinedDataAliasRaisesBeforeOpening) {
    ecr::test::ScriptedMessages msgs;
    EXPECT_THROW(OpenProgDatabase(), EDBEngineError);
    EXPECT_TRUE(msgs.SeenTexts().empty());
    EXPECT_EQ(terminations, 0);
}

TEST_F(SharedDatabaseTest, ObjectDatabaseOnTheDataAlias) {
    Session().AddStandardAlias("OD_SHARP_DATA", dataDir);
    TObjectDatabase* db = OpenObjectDatabase();
    ASSERT_NE(db, nullptr);
    EXPECT_TRUE(db->IsOpen());
    EXPECT_EQ(ObjectDatabase(), db);
    EXPECT_EQ(OpenObjectDatabase(), db); // later calls do nothing
    EXPECT_EQ(terminations, 0);
}

// The close is held back by the count: with two files it does nothing, after one release the
// database is still there, and the release that brings the count to 0 closes it.
TEST_F(SharedDatabaseTest, ObjectDatabaseClosesWithTheLastObjectFile) {
    Session().AddStandardAlias("OD_SHARP_DATA", dataDir);
    ASSERT_NE(OpenObjectDatabase(), nullptr);
    AddOpenObjectFile();
    AddOpenObjectFile();
    CloseObjectDatabase(); // two files still counted
    EXPECT_NE(ObjectDatabase(), nullptr);
    ReleaseObjectFile();
    EXPECT_NE(ObjectDatabase(), nullptr);
    EXPECT_EQ(OpenObjectFileCount(), 1);
    ReleaseObjectFile();
    EXPECT_EQ(ObjectDatabase(), nullptr);
    CloseObjectDatabase(); // nothing left to close
}

// Here an undefined alias is reported by message and null, where OpenProgDatabase lets the
// exception out. The failed object is dropped, so the next call succeeds once the alias exists,
// and the counter stays at 1.
TEST_F(SharedDatabaseTest, FailedObjectDatabaseIsForgottenAndTriedAgain) {
    {
        ecr::test::ScriptedMessages msgs; // no data alias defined
        msgs.Expect("Can not find DB");
        EXPECT_EQ(OpenObjectDatabase(), nullptr);
        ASSERT_EQ(msgs.SeenTexts().size(), 1u);
        const std::string text = msgs.SeenTexts()[0];
        EXPECT_EQ(text.rfind("Got Error: ", 0), 0u) << text;
        EXPECT_NE(text.find(".   Can not find DB.  Program will terminate."), std::string::npos) << text;
    }
    EXPECT_EQ(terminations, 1);
    EXPECT_EQ(ObjectDatabase(), nullptr);
    Session().AddStandardAlias("OD_SHARP_DATA", dataDir);
    EXPECT_NE(OpenObjectDatabase(), nullptr);
    EXPECT_EQ(terminations, 1);
}

// The reason is put between fixed texts, with the full stop and three spaces supplied by the
// function, so callers pass the reason without a stop.
TEST(CanNotFindDb, MessageText) {
    EXPECT_EQ(CanNotFindDbMessage("Unknown database"),
              "Got Error: Unknown database.   Can not find DB.  Program will terminate.");
}

} // namespace
