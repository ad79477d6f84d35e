/*
 * Drives the install wizard by clicking its buttons, without a user, and follows the current page
 * and the result it signals at the end. Page factories are registered before a wizard is made, and
 * Start builds the page list from them and the standard pages. One test walks forward through the
 * install to the closing page; the other cancels, first refused and then agreed to by the
 * component's callback.
 */
#include "platform/install/InstallPages.h"
#include "tests/support/TempEnv.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>

#include <cstdlib>

namespace fs = std::filesystem;
using namespace ecr;
using namespace ecr::install;
using namespace ecr::test;

namespace {

// A page that joins the BeforeInstall pages in its constructor when asked to. Without that it
// belongs to no manager, which is how the fixture gets a page for the wizard to drop.
class OwnPage : public TInstallPage {
public:
    OwnPage(TInstallWizard& kit, bool attach) : TInstallPage(kit) {
        if (attach) {
            SetPageManager(&kit.BeforeInstall);
            SetOrder(0);
        }
    }
};

class InstallPagesTest : public TempEnvTest {
protected:
    void SetUp() override {
        TempEnvTest::SetUp();
        setenv("ECRPOLL_PROGRAM_FILES", (root / "programs").c_str(), 1);
        // The list is shared by the whole process, so it is emptied before and after a test to
        // keep registrations from piling up.
        BIFList().clear();
        RegisterPageClass("Own", [](TInstallWizard& k) { return new OwnPage(k, true); });
        RegisterPageClass("Stray", [](TInstallWizard& k) { return new OwnPage(k, false); });
        c.DestinationFolder = root / "programs" / "P";
        c.ProgramMenuFolder = "P";
    }
    void TearDown() override {
        BIFList().clear();
        unsetenv("ECRPOLL_PROGRAM_FILES");
        TempEnvTest::TearDown();
    }
    static QPushButton* button(QWidget* page, const char* name) {
        return page->findChild<QPushButton*>(name);
    }

    TInstallComponent c;
};

TEST_F(InstallPagesTest, PagesRunInOrderThenInstallThenComplete) {
    TInstallWizard kit(c);
    int finished = 0;
    QObject::connect(&kit, &TInstallWizard::Finished, [&](int r) { finished = r; });
    bool installed = false;
    c.OnAfterInstallObjects = [&](TInstallComponent&, bool) { installed = true; };
    kit.Start();
    std::vector<QString> titles;
    for (auto* p : kit.Pages())
        titles.push_back(p->windowTitle());
    // The registered page that attached itself comes first; the stray one is dropped.
    ASSERT_EQ(kit.Pages().size(), 7u);
    EXPECT_EQ(dynamic_cast<OwnPage*>(kit.Pages()[0]) != nullptr, true);
    EXPECT_EQ(
        std::vector<QString>(titles.begin() + 1, titles.end()),
        (std::vector<QString>{"Welcome", "Software license agreement", "Readme information", "Setup type",
                              "Select components to install", "Select folder in start menu"}));
    EXPECT_EQ(kit.CurrentPage(), kit.Pages()[0]);
    // The wizard itself is told to move on here; from the welcome page onward the test uses the
    // buttons.
    kit.NextPage();
    auto* welcome = kit.CurrentPage();
    // isHidden tells whether the button was hidden explicitly. isVisible would also be false
    // whenever the window around it is not shown.
    EXPECT_FALSE(button(welcome, "BackBtn")->isHidden()); // not the first page
    button(welcome, "ProceedBtn")->click();
    auto* licence = kit.CurrentPage();
    EXPECT_FALSE(button(licence, "ProceedBtn")->isEnabled());
    licence->findChild<QCheckBox*>("AcceptCheck")->setChecked(true);
    button(licence, "ProceedBtn")->click();
    button(kit.CurrentPage(), "BackBtn")->click();
    EXPECT_EQ(kit.CurrentPage(), licence);
    // Five clicks lead from the licence through readme, setup type, components and menu folder,
    // and the fifth starts the install and ends on the closing page. The first one works because
    // the licence stays accepted after going back. The current page is looked up again for each
    // click.
    for (int i = 0; i < 5; ++i)
        button(kit.CurrentPage(), "ProceedBtn")->click();
    EXPECT_TRUE(installed);
    ASSERT_NE(kit.CurrentPage(), nullptr);
    EXPECT_EQ(kit.CurrentPage()->windowTitle(), "Setup complete");
    // Installing does not finish the wizard; the signal comes with the click on the closing page.
    EXPECT_EQ(finished, 0);
    button(kit.CurrentPage(), "ProceedBtn")->click();
    EXPECT_EQ(finished, 1);
}

TEST_F(InstallPagesTest, CancelEndsOnlyWhenTheComponentAgrees) {
    TInstallWizard kit(c);
    int finished = 0, asked = 0;
    bool agree = false;
    // Reads agree by reference, so the same callback refuses the first cancel and allows the
    // second.
    c.OnConfirmCancel = [&] {
        ++asked;
        return agree;
    };
    QObject::connect(&kit, &TInstallWizard::Finished, [&](int r) { finished = r; });
    kit.Start();
    kit.NextPage();
    button(kit.CurrentPage(), "CancelBtn")->click();
    EXPECT_EQ(finished, 0);
    EXPECT_NE(kit.CurrentPage(), nullptr);
    agree = true;
    button(kit.CurrentPage(), "CancelBtn")->click();
    EXPECT_EQ(asked, 2);
    // A cancelled run reports 3, where a completed one reports 1.
    EXPECT_EQ(finished, 3);
    EXPECT_EQ(kit.CurrentPage(), nullptr);
    EXPECT_FALSE(fs::exists(c.DestinationFolder));
}

} // namespace
