// The help pages shipped beside the program, shown in the program's own help
// window: every topic and context the program opens has its page, every link
// of every page leads to a page, and the window follows them.
#include "platform/ui/HelpWindow.h"
#include "platform/ui/Help.h"
#include "platform/ui/testing/Shots.h"
#include "platform/ui/testing/TextFit.h"

#include "tests/support/TempEnv.h"

#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace ecr::ui {
namespace {

namespace fs = std::filesystem;

class HelpWindowTest : public ecr::test::TempEnvTest {
protected:
    void SetUp() override {
        TempEnvTest::SetUp();
        SetHelpFile(fs::path(HELP_DIR) / "ODhelp.hlp");
        previous = SetHelpViewer({});
        InstallHelpWindow();
    }
    void TearDown() override {
        if (THelpWindow* w = THelpWindow::Instance(false))
            delete w;
        SetHelpViewer(previous);
        SetHelpFile("ODhelp.hlp");
        TempEnvTest::TearDown();
    }
    THelpViewer previous;
};

TEST_F(HelpWindowTest, EveryTopicTheProgramOpensHasItsOwnPage) {
    // The topics and contexts of the program's Help buttons and menu items.
    const char* const topics[] = {"Setup__Machines",          "Communicate__Script",
                                  "Communicate__Schedule",    "setup__calendar_index",
                                  "setup__cal_func_show_browser", "setup__cal_func_auto_sched_set"};
    for (const char* topic : topics) {
        auto page = HelpTopicPage(topic);
        ASSERT_TRUE(page) << topic;
        EXPECT_EQ(page->filename().string(), std::string(topic) + ".html") << topic;
    }
    ASSERT_TRUE(HelpContextPage(48));
    EXPECT_EQ(HelpContextPage(48)->filename(), "context_48.html");
    ASSERT_TRUE(HelpTopicPage("Contents"));
    EXPECT_EQ(HelpTopicPage("Contents")->filename(), "index.html");
}

TEST_F(HelpWindowTest, EveryLinkOfEveryPageLeadsToAPage) {
    static const QRegularExpression link(R"(href="([^"#]+))");
    int pages = 0;
    for (const auto& entry : fs::directory_iterator(HelpFolder())) {
        ++pages;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_NE(text.find("<title>"), std::string::npos) << entry.path();
        for (auto it = link.globalMatch(QString::fromStdString(text)); it.hasNext();) {
            const std::string target = it.next().captured(1).toStdString();
            EXPECT_TRUE(fs::is_regular_file(HelpFolder() / target)) << entry.path() << " -> " << target;
        }
    }
    EXPECT_GE(pages, 10);
}

TEST_F(HelpWindowTest, HelpOpensInTheProgramsOwnWindowAndFollowsLinks) {
    ASSERT_TRUE(HelpJump("Contents"));
    THelpWindow* window = THelpWindow::Instance(false);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Help - Zentry Systems help");
    ASSERT_TRUE(HelpContext(48));
    EXPECT_EQ(THelpWindow::Instance(false), window) << "one window for the program";
    EXPECT_EQ(fs::path(window->brwPage->source().toLocalFile().toStdString()).filename(), "context_48.html");
    EXPECT_NE(window->brwPage->toPlainText().indexOf("dialout"), -1);
    EXPECT_TRUE(window->btnBack->isEnabled());
    window->btnBack->click();
    EXPECT_EQ(fs::path(window->brwPage->source().toLocalFile().toStdString()).filename(), "index.html");
    window->brwPage->setSource(QUrl("Setup__Machines.html")); // a link followed
    EXPECT_EQ(window->windowTitle(), "Help - Machines");
    window->btnContents->click();
    ecr::ui::test::ShowAndShoot(window, "HelpPage");
    ecr::ui::test::ExpectTextFits(window, "HelpPage");
    EXPECT_EQ(fs::path(window->brwPage->source().toLocalFile().toStdString()).filename(), "index.html");
}

} // namespace
} // namespace ecr::ui
