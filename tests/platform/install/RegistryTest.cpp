/*
 * Checks a registry kept in a text file, where bracketed lines name keys and the lines below them
 * hold name=value pairs. The fixture writes that file first and then makes the registry object
 * that the tests query. They cover key lookup, typed reads with a default, creation on open and
 * deletion of a whole branch.
 */
#include "platform/install/Registry.h"
#include "tests/support/TempEnv.h"

#include <gtest/gtest.h>

using namespace ecr;
using namespace ecr::install;
using namespace ecr::test;

namespace {

// Writes a file, making its folder first.
inline void Put(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    WriteFileBytes(p, bytes);
}

class RegistryTest : public TempEnvTest {
protected:
    void SetUp() override {
        TempEnvTest::SetUp();
        // SOFTWARE, Zentry SYSTEMS and OD_SHARP_DATA have no section of their own here; they exist
        // just as parts of longer paths.
        Put(TRegistry::DefaultPath(), "[SOFTWARE\\Zentry SYSTEMS\\OD_SHARP_DATA\\Reports]\n"
                                      "Zero Skip=FALSE\n"
                                      "[SOFTWARE\\Zentry SYSTEMS\\Quindle]\n"
                                      "Value=1\nTax=7.25\nName=abc\nCount=12\nBad=12x\n");
        reg = TRegistry();
    }
    // Members are constructed before SetUp runs, so this object is replaced once the file has been
    // written.
    TRegistry reg{""};
};

TEST_F(RegistryTest, KeysExistThroughTheirSubKeysAndCompareWithoutCase) {
    EXPECT_TRUE(reg.KeyExists("SOFTWARE"));
    // A leading backslash is accepted and letter case is ignored.
    EXPECT_TRUE(reg.KeyExists("\\software\\zentry systems"));
    EXPECT_TRUE(reg.KeyExists("SOFTWARE\\Zentry SYSTEMS\\OD_SHARP_DATA"));
    EXPECT_FALSE(reg.KeyExists("SOFTWARE\\Zentry SYSTEMS\\OD_TEC_DATA"));
    // Names are matched whole: this is the start of an existing path's text, but not a key.
    EXPECT_FALSE(reg.KeyExists("SOFTWARE\\Zentry"));
    // Just the direct children are listed, so Reports, one level further down, does not appear.
    EXPECT_EQ(reg.GetKeyNames("SOFTWARE\\Zentry SYSTEMS"),
              (std::vector<std::string>{"OD_SHARP_DATA", "Quindle"}));
}

// The defaults differ from the stored values, so a read that wrongly fell back would show. Bad
// holds 12x, which is rejected as a whole and gives 5, not the leading 12.
TEST_F(RegistryTest, TypedReadsGiveTheDefaultForMissingOrUnreadableValues) {
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Zentry SYSTEMS\\Quindle", false));
    EXPECT_TRUE(reg.ReadBool("Value", false));
    EXPECT_TRUE(reg.ReadBool("Name", false)); // any text but the false text
    EXPECT_FALSE(reg.ReadBool("Missing", false));
    EXPECT_DOUBLE_EQ(reg.ReadFloat("Tax", 0), 7.25);
    EXPECT_DOUBLE_EQ(reg.ReadFloat("Name", 3), 3);
    EXPECT_EQ(reg.ReadInteger("Count", 0), 12);
    EXPECT_EQ(reg.ReadInteger("Bad", 5), 5);
    EXPECT_EQ(reg.ReadString("Name", {}), "abc");
    // The path is taken from the root even though another key is open.
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Zentry SYSTEMS\\OD_SHARP_DATA\\Reports", false));
    EXPECT_FALSE(reg.ReadBool("Zero Skip", true));
}

TEST_F(RegistryTest, OpenWithoutCreateLeavesAMissingKeyAlone) {
    EXPECT_FALSE(reg.OpenKey("SOFTWARE\\Other", false));
    EXPECT_FALSE(reg.KeyExists("SOFTWARE\\Other"));
    EXPECT_TRUE(reg.OpenKey("SOFTWARE\\Other", true));
    EXPECT_TRUE(reg.KeyExists("SOFTWARE\\Other"));
}

TEST_F(RegistryTest, DeleteKeyTakesItsSubKeysAndNothingElse) {
    EXPECT_TRUE(reg.DeleteKey("SOFTWARE\\Zentry SYSTEMS\\OD_SHARP_DATA"));
    EXPECT_FALSE(reg.KeyExists("SOFTWARE\\Zentry SYSTEMS\\OD_SHARP_DATA\\Reports"));
    EXPECT_TRUE(reg.KeyExists("SOFTWARE\\Zentry SYSTEMS\\Quindle"));
    // The branch is gone by now, so a second delete reports false.
    EXPECT_FALSE(reg.DeleteKey("SOFTWARE\\Zentry SYSTEMS\\OD_SHARP_DATA"));
}

} // namespace
