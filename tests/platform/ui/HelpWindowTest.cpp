// The help pages shipped beside the program, shown in the program's own help
// window: every topic and context the program opens has its page, every link
// of every page leads to a page, and the window follows them.
#include "platform/ui/HelpWindow.h"
#include "platform/ui/Help.h"
#include "platform/ui/HelpTopics.h"
#include "platform/ui/testing/Shots.h"
#include "platform/ui/testing/TextFit.h"

#include "tests/support/EventLoop.h"
#include "tests/support/TempEnv.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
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
    // The table the program's Help buttons and menu items open their pages from.
    for (const char* topic : help::kTopics) {
        auto page = HelpTopicPage(topic);
        ASSERT_TRUE(page) << topic;
        const std::string own =
            std::string(topic) == help::kContents ? "index.html" : std::string(topic) + ".html";
        EXPECT_EQ(page->filename().string(), own) << topic;
    }
    for (int context : help::kContexts) {
        auto page = HelpContextPage(context);
        ASSERT_TRUE(page) << context;
        EXPECT_EQ(page->filename().string(), "context_" + std::to_string(context) + ".html");
    }
}

// What a person's click does: through the window system, where a modal dialog
// blocks the windows it does not own.
void ClickAsAPerson(QPushButton* button) {
    QWidget* top = button->window();
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, button->mapTo(top, button->rect().center()));
}

TEST_F(HelpWindowTest, HelpFromAModalDialogShowsOverItAndTakesInput) {
    QDialog dialog;
    dialog.setWindowTitle("Machine Maintenance");
    dialog.resize(400, 300);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &dialog);
    ASSERT_TRUE(HelpContext(help::kMachineMaintContext));
    THelpWindow* window = THelpWindow::Instance(false);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(ecr::test::RunUntil([&] { return window->isVisible() && window->windowHandle(); }));
    EXPECT_TRUE(window->isWindow());
    ecr::ui::test::ShowAndShoot(window, "HelpOverModalDialog");
    // The operator scrolls and closes it while the dialog still waits.
    const QPointer<THelpWindow> alive(window);
    ClickAsAPerson(window->btnClose);
    EXPECT_TRUE(alive && !window->isVisible()) << "the modal dialog blocks the help window";
    EXPECT_TRUE(dialog.isVisible());

    // Open again, it outlives the dialog: a window of its own once the dialog closes.
    ASSERT_TRUE(HelpContext(help::kMachineMaintContext));
    ASSERT_TRUE(alive && window->isVisible());
    dialog.hide();
    ASSERT_TRUE(alive) << "closed with the dialog";
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_TRUE(window->isVisible());
    // Asked for again with no dialog open, it is a window of the program again.
    ASSERT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_TRUE(HelpJump(help::kContents));
    window = THelpWindow::Instance(false);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(HelpWindowTest, EscapeClosesTheHelpWindow) {
    ASSERT_TRUE(HelpJump(help::kContents));
    THelpWindow* window = THelpWindow::Instance(false);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->isVisible());
    QTest::keyClick(window->brwPage, Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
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
