/*
 * Checks how the session turns a database name into a folder, whether the name is an alias in the
 * engine configuration file or an opened TDatabase, and which error codes come back when that
 * fails. Aliases and engine settings share the one configuration, so the cases also check that
 * writing one kind leaves the other alone. SetUp has already added TESTDATA, which is why it turns
 * up in the results here.
 */
#include "DbTestSupport.h"

#include "platform/base/Paths.h"
#include "platform/db/DbError.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

using namespace ecr;
using namespace ecr::test;

using SessionTest = DbTest;

TEST_F(SessionTest, AliasesAreKeptInTheEngineConfiguration) {
    TSession& s = Session();
    s.AddStandardAlias("OD_SHARP_DATA", "/data/sharp");
    EXPECT_TRUE(s.IsAlias("od_sharp_data"));
    EXPECT_EQ(s.GetAliasPath("OD_Sharp_Data"), std::filesystem::path("/data/sharp"));
    // Only name and path were given; the type, driver and BCD entries are filled in by
    // AddStandardAlias.
    EXPECT_EQ(s.GetAliasParams("OD_SHARP_DATA"),
              (std::vector<std::string>{"TYPE=STANDARD", "PATH=/data/sharp", "DEFAULT DRIVER=PARADOX",
                                        "ENABLE BCD=FALSE"}));
    // Replaces just the entries it is given: the path changes while the driver stays PARADOX.
    s.ModifyAlias("od_sharp_data", {"PATH=/data/other"});
    EXPECT_EQ(s.GetAliasPath("OD_SHARP_DATA"), std::filesystem::path("/data/other"));
    EXPECT_EQ(s.GetAliasDriver("OD_SHARP_DATA"), "PARADOX");
    EXPECT_EQ(s.GetAliasNames(), (std::vector<std::string>{"TESTDATA", "OD_SHARP_DATA"}));

    // The changes are in the file with no separate save step. There the entries have spaces around
    // the equals sign, unlike the parameter strings above.
    std::string text = ReadFileBytes(EngineConfigPath());
    EXPECT_NE(text.find("[ALIAS OD_SHARP_DATA]"), std::string::npos) << text;
    EXPECT_NE(text.find("DEFAULT DRIVER = PARADOX"), std::string::npos) << text;

    s.DeleteAlias("OD_SHARP_DATA");
    EXPECT_FALSE(s.IsAlias("OD_SHARP_DATA"));
}

// The configuration rewritten by another program (as ecrsetup does) while its last
// reading is kept: an alias's path is looked up in the new one.
TEST_F(SessionTest, AnAliasMovedInTheFileByAnotherProgramIsFoundWhereItIsNow) {
    namespace fs = std::filesystem;
    // Sets the file's time explicitly, so that the two writes lie ten seconds apart however fast
    // the test runs and the second can be told from the first by its time.
    const auto writeSettled = [](const std::string& path, int secondsAgo) {
        WriteFileBytes(EngineConfigPath(), "[ALIAS OD_MOVED]\nTYPE = STANDARD\nPATH = " + path + "\n");
        fs::last_write_time(EngineConfigPath(),
                            fs::file_time_type::clock::now() - std::chrono::seconds(secondsAgo));
    };
    writeSettled("/data/first", 20);
    EXPECT_EQ(Session().GetAliasPath("OD_MOVED"), fs::path("/data/first"));
    // Asked again with the file unchanged, so that a kept reading is in use before the file is
    // rewritten.
    EXPECT_EQ(Session().GetAliasPath("OD_MOVED"), fs::path("/data/first"));
    writeSettled("/data/second", 10);
    EXPECT_EQ(Session().GetAliasPath("OD_MOVED"), fs::path("/data/second"));
    EXPECT_EQ(Session().DatabaseDirectory("od_moved"), fs::path("/data/second"));
}

TEST_F(SessionTest, UndefinedAliasIsAnEngineError) {
    EXPECT_THROW(Session().GetAliasPath("NOSUCH"), EDBEngineError);
    // Modifying an unknown alias is an error and does not create it.
    EXPECT_THROW(Session().ModifyAlias("NOSUCH", {"PATH=/x"}), EDBEngineError);
    TTable t;
    t.SetDatabaseName("NOSUCH");
    t.SetTableName("X.DB");
    try {
        t.Open();
        FAIL() << "opened a table of an undefined alias";
    } catch (const EDBEngineError& e) {
        EXPECT_EQ(e.LastErrorCode(), dbierr::UnknownDatabase);
    }
}

TEST_F(SessionTest, EngineSettingsKeepTheirSections) {
    Session().SetEngineSetting("SYSTEM", "LOCAL SHARE", "TRUE");
    Session().SetEngineSetting("PARADOX", "BLOCK SIZE", "32768");
    Session().SetEngineSetting("PARADOX", "LEVEL", "7");
    EXPECT_EQ(Session().GetEngineSetting("system", "local share"), "TRUE");
    EXPECT_EQ(Session().GetEngineSetting("PARADOX", "LEVEL"), "7");
    // The third argument is the answer for a key that is not set.
    EXPECT_EQ(Session().GetEngineSetting("PARADOX", "MISSING", "dflt"), "dflt");
    EXPECT_TRUE(Session().IsAlias("TESTDATA")); // untouched by the setting writes
}

TEST_F(SessionTest, NamedDatabaseWithPathParameter) {
    std::filesystem::create_directories(dataDir / "Program Data");
    TDatabase db;
    db.SetDatabaseName("ProgDatabase");
    db.SetDriverName("STANDARD");
    db.Params() = {"PATH=" + (dataDir / "Program Data").string(), "DEFAULT DRIVER=PARADOX",
                   "ENABLE BCD=FALSE"};
    db.Open();
    // An open database's name resolves like an alias, in any case, to the folder of its PATH
    // parameter.
    EXPECT_EQ(Session().DatabaseDirectory("progdatabase"), dataDir / "Program Data");

    // Declared after db and so destroyed before it: the database outlives the table that uses its
    // name.
    TTable t;
    t.SetDatabaseName("ProgDatabase");
    t.SetTableName("Default.tEcrPrgSharp750Dept.db");
    t.FieldDefs().Add("Dept Num", ftSmallint);
    t.CreateTable();
    EXPECT_TRUE(std::filesystem::exists(dataDir / "Program Data" / "Default.tEcrPrgSharp750Dept.db"));
}

// A missing table and a missing folder give different codes, yet IsMissingTableError accepts both,
// so a caller can treat them alike.
TEST_F(SessionTest, MissingTablesAndFoldersHaveTheirCodes) {
    struct Case {
        const char* what;
        std::string alias;
        int code;
    } cases[] = {
        {"missing table", "TESTDATA", dbierr::NoSuchTable},
        {"missing folder", "GONE", dbierr::NoSuchFile},
    };
    // An alias may point to a folder that does not exist; the error comes only when a table is
    // opened.
    Session().AddStandardAlias("GONE", dataDir / "not-there");
    for (const auto& c : cases) {
        TTable t;
        t.SetDatabaseName(c.alias);
        t.SetTableName("AllPolls");
        try {
            t.Open();
            // Unlike FAIL, this does not leave the test, so the remaining case still runs.
            ADD_FAILURE() << c.what;
        } catch (const EDBEngineError& e) {
            EXPECT_EQ(e.LastErrorCode(), c.code) << c.what;
            EXPECT_TRUE(IsMissingTableError(e)) << c.what;
        }
        EXPECT_FALSE(t.Active());
    }
}
