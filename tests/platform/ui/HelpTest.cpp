/*
 * Resolves help topics and context numbers to page files and opens them through the desktop. The
 * page folder follows from the help file's name: ODhelp.hlp stands for a folder ODhelp beside it.
 * The fixture points the shared help file setting at a temporary folder and resets it afterwards,
 * while tests write just the pages they need.
 */
#include "platform/ui/Help.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/testing/ScriptedFileDialogs.h"

#include "platform/base/Paths.h"
#include "tests/support/TempEnv.h"

#include <gtest/gtest.h>

namespace ecr::ui {
namespace {

class HelpTest : public ecr::test::TempEnvTest {
protected:
    void SetUp() override {
        TempEnvTest::SetUp();
        // root belongs to the base fixture, so its SetUp has to run first.
        SetHelpFile(root / "ODhelp.hlp");
    }
    void TearDown() override {
        SetHelpFile("ODhelp.hlp");
        TempEnvTest::TearDown();
    }
    // Creates the folder on first use, so a test that writes no page also runs without a page
    // folder.
    std::filesystem::path Page(const std::string& name) {
        std::filesystem::create_directories(root / "ODhelp");
        ecr::test::WriteFileBytes(root / "ODhelp" / name, "<html></html>");
        return root / "ODhelp" / name;
    }
};

TEST_F(HelpTest, AHelpFileWithoutFolderLiesBesideTheProgram) {
    SetHelpFile("ODhelp.hlp");
    EXPECT_EQ(HelpFile(), ProgramDir() / "ODhelp.hlp");
    EXPECT_EQ(HelpFolder(), ProgramDir() / "ODhelp");
}

TEST_F(HelpTest, TopicsAndContextsFindTheirPages) {
    const auto index = Page("index.html");
    const auto machines = Page("setup__machines.html");
    const auto ctx48 = Page("context_48.html");
    struct Case {
        std::string topic;
        std::filesystem::path page;
    };
    // Setup__Machines finds setup__machines.html despite its capitals; an unknown or empty topic,
    // or one with a path in it, falls back to index.html.
    const Case cases[] = {
        {"Setup__Machines", machines}, // case ignored
        {"Contents", index},
        {"", index},
        {"Communicate__Script", index},       // no page of its own
        {"../ODhelp/setup__machines", index}, // never a path
    };
    for (const Case& c : cases)
        EXPECT_EQ(HelpTopicPage(c.topic), c.page) << c.topic;
    EXPECT_EQ(HelpContextPage(48), ctx48);
    // There is no context_49.html, so the number falls back to the contents page.
    EXPECT_EQ(HelpContextPage(49), index);
    EXPECT_EQ(HelpContextPage(0), index);
}

TEST_F(HelpTest, JumpsOpenThePageOnTheDesktop) {
    // No index.html is written here, which leaves context 48 without a fallback and makes
    // HelpContext answer false.
    const auto machines = Page("Setup__Machines.html");
    test::RecordedDesktop desktop;
    EXPECT_TRUE(HelpJump("Setup__Machines"));
    EXPECT_FALSE(HelpContext(48)) << "no page of its own and no contents page";
    ASSERT_EQ(desktop.Opened().size(), 1u);
    EXPECT_EQ(desktop.Opened()[0], machines);
}

TEST_F(HelpTest, NoPagesOpensNothing) {
    test::RecordedDesktop desktop;
    EXPECT_FALSE(HelpJump("Contents"));
    EXPECT_FALSE(HelpContext(48));
    EXPECT_TRUE(desktop.Opened().empty());
}

TEST(Explore, HandsTheFolderToTheDesktop) {
    // Has to come before the recorder is created, since from then on there is an opener to take
    // the folder.
    EXPECT_FALSE(Explore("/tmp")) << "no opener installed";
    test::RecordedDesktop desktop;
    EXPECT_TRUE(Explore("/data/Sharp"));
    ASSERT_EQ(desktop.Opened().size(), 1u);
    EXPECT_EQ(desktop.Opened()[0], std::filesystem::path("/data/Sharp"));
}

} // namespace
} // namespace ecr::ui
