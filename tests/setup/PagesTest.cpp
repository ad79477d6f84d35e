/*
 * Runs the installer form through its wizard by clicking the buttons of the current page, then
 * checks what landed in a temporary folder tree: program files, engine settings, data aliases and
 * shortcuts. The fixture writes a small kit, builds the form on it and keeps the code of its
 * Finished signal in a shared field. No page exists until Start has run, and each click may change
 * the page, so buttons are looked up again for every click. Message boxes are answered from a
 * script that has to be in place before the step that asks.
 */
#include "platform/base/FolderLock.h"
#include "platform/base/Paths.h"
#include "platform/install/InstallPaths.h"
#include "platform/ui/QtMessageHandler.h"
#include "platform/ui/testing/Shots.h"
#include "platform/ui/testing/TextFit.h"
#include "setup/FirstStart.h"
#include "setup/ODInstall.h"
#include "setup/SharpDataDivide.h"
#include "setup/SharpcstmDialog.h"
#include "tests/setup/SetupTestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace fs = std::filesystem;
using namespace ecr;
using namespace ecr::setup;
using namespace ecr::test;

namespace {

class PagesTest : public SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        // The base SetUp has to run first, since the kit is written below its root folder. The
        // form then takes the kit's path, so the files are there before it is built.
        kit = MakeKit();
        form = std::make_unique<TfrmODInstall>(kit);
        // The field stays 0 until the form emits Finished. The tests below see 1 after a completed
        // install and 3 after a cancelled one.
        QObject::connect(form.get(), &TfrmODInstall::Finished, [this](int r) { result = r; });
    }
    void TearDown() override {
        // The form goes first, while the environment variables and the temporary folder it was
        // working with still exist.
        form.reset();
        SetupTest::TearDown();
    }
    // Searches the page that is open at the moment of the call. The answer is null when no page is
    // open or the page has no such button, and the tests click without checking, so a page must be
    // showing.
    QPushButton* button(const char* name) {
        auto* page = form->Wizard().CurrentPage();
        return page ? page->findChild<QPushButton*>(name) : nullptr;
    }

    fs::path kit;
    std::unique_ptr<TfrmODInstall> form;
    int result = 0;
};

TEST_F(PagesTest, TheFirstPageLeadsAndHasNoPreviousButton) {
    EXPECT_EQ(form->windowTitle(), "Zentry SYSTEMS");
    EXPECT_EQ(form->ProductLabel->text(), "Polling Package: Sharp Full Install");
    form->show();
    form->Start();
    auto* first = dynamic_cast<TfrmBeforeInstallDialog*>(form->Wizard().CurrentPage());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->windowTitle(), "Ondrel Install");
    EXPECT_EQ(first->size(), QSize(478, 395));
    EXPECT_TRUE(first->BackBtn->isHidden());
    EXPECT_FALSE(first->ThemeBitmap->pixmap().isNull()); // the kit's dialog theme picture
    EXPECT_EQ(first->findChild<QLabel*>("Label2")->text(), "Ondrel: Sharp Full Install");
    EXPECT_EQ(form->AdTimer->interval(), 5000);
    EXPECT_TRUE(form->AdTimer->isActive());
    button("ProceedBtn")->click();
    auto* divide = dynamic_cast<TDataDivide*>(form->Wizard().CurrentPage());
    ASSERT_NE(divide, nullptr);
    EXPECT_EQ(divide->windowTitle(), "Ondrel Data Divide");
    EXPECT_FALSE(divide->BackBtn->isHidden());
    ui::test::ShowAndShoot(divide, "DataDividePage");
    ui::test::ExpectTextFits(divide, "DataDividePage");
    // Going back shows the same page object again rather than a new one, which is why the pointer
    // taken at the start can be compared with the current page.
    divide->BackBtn->click();
    ui::test::ExpectTextFits(first, "InstallerFirstPage");
    EXPECT_EQ(form->Wizard().CurrentPage(), first);
}

// A polling program running on the installed data folder holds its lock: the
// installer asks for it to be closed and changes nothing until it is.
TEST_F(PagesTest, ARunningPollingProgramIsClosedBeforeAnythingChanges) {
    const fs::path data = WriteFirstStartConfiguration(kit);
    // Kept as the baseline: after the refused start the engine configuration must match it byte
    // for byte.
    const std::string engineBefore = ReadFileBytes(EngineConfigPath());
    {
        // The test itself plays the polling program by holding the lock. It lasts until the end of
        // this block, and the second Start further down depends on that release.
        auto polling = TFolderLock::Acquire(data, kPollingLockName, "Zentry Polling");
        ScriptedMessages messages;
        // The expected text stops before the process number, which differs from run to run.
        const std::string asked =
            "The data folder " + data.string() + " is in use by Zentry Polling (process ";
        // Retry while the lock is still held brings the same question again, and Cancel then ends
        // the install with 3. That makes two messages seen.
        messages.Expect(asked, mrRetry).Expect(asked, mrCancel);
        form->Start();
        EXPECT_TRUE(messages.AllAnswered());
        ASSERT_EQ(messages.Seen().size(), 2u);
        EXPECT_NE(messages.Seen()[0].text.find("Close the polling program before installing"),
                  std::string::npos);
        // The low four bits of the flags hold the button set; icon and default button bits lie
        // above them and are masked off.
        EXPECT_EQ(messages.Seen()[0].flags & 0xF, unsigned(MB_RETRYCANCEL));
        std::unique_ptr<QMessageBox> box = ui::QtMessageHandler::Build(messages.Seen()[0], nullptr);
        ui::test::ShowAndShoot(box.get(), "InstallerPollingRunning");
        ui::test::ExpectTextFits(box.get(), "InstallerPollingRunning");
        EXPECT_EQ(result, 3);
        EXPECT_EQ(form->Wizard().CurrentPage(), nullptr) << "no page opened";
        EXPECT_EQ(ReadFileBytes(EngineConfigPath()), engineBefore);
    }
    // Closed: the installer goes on without a question, and the folder is free again.
    ScriptedMessages none;
    // The same form can be started again after a cancelled start.
    form->Start();
    EXPECT_NE(form->Wizard().CurrentPage(), nullptr);
    // Taking the lock succeeds while the form is still open, so the installer does not keep the
    // folder locked after its check.
    EXPECT_NO_THROW(TFolderLock::Acquire(data, kPollingLockName, "Zentry Polling"));
}

TEST_F(PagesTest, ACancelThatIsConfirmedEndsTheInstall) {
    form->Start();
    ScriptedMessages messages;
    // The first click is answered No and must leave the result at 0 with the page still open for
    // the second click, which is answered Yes and gives 3.
    messages.Expect("Are you sure you want to cancel the installation?", mrNo)
        .Expect("Are you sure you want to cancel the installation?", mrYes);
    button("CancelBtn")->click();
    EXPECT_EQ(result, 0);
    button("CancelBtn")->click();
    EXPECT_EQ(result, 3);
    // Cancelling on the first page comes before the programs folder of the product is made.
    EXPECT_FALSE(fs::exists(base()));
}

TEST_F(PagesTest, AWholeFirstInstallConfiguresTheEngineAndLeavesShortcuts) {
    form->Start();
    ScriptedMessages messages;     // a first installation asks nothing
    button("ProceedBtn")->click(); // first page
    auto* divide = dynamic_cast<TDataDivide*>(form->Wizard().CurrentPage());
    ASSERT_NE(divide, nullptr);
    button("ProceedBtn")->click(); // the divide: nothing to divide
    // With no older data folder the step ends with code 2 and the wizard moves on by itself. The
    // page is read after it was left, so it has to outlive the change of page.
    EXPECT_EQ(divide->LastStepCode(), 2);
    EXPECT_EQ(form->Wizard().CurrentPage()->windowTitle(), "Welcome");
    button("ProceedBtn")->click();
    // The page after Welcome carries the check box, which is ticked before the remaining pages are
    // walked.
    form->Wizard().CurrentPage()->findChild<QCheckBox*>("AcceptCheck")->setChecked(true);
    for (int i = 0; i < 5; ++i)
        button("ProceedBtn")->click();
    ASSERT_NE(form->Wizard().CurrentPage(), nullptr);
    EXPECT_EQ(form->Wizard().CurrentPage()->windowTitle(), "Setup complete") << form->Install().LastError();
    button("ProceedBtn")->click();
    EXPECT_EQ(result, 1);

    // The bytes are those MakeKit wrote, so this proves a copy from the kit and not just a file of
    // that name. The library goes to the engine's folder instead of the program folder.
    EXPECT_EQ(ReadFileBytes(base() / "Ondrel" / "ecrpoll"), "#!/bin/sh\n");
    EXPECT_EQ(ReadFileBytes(engineDir / "libtblscn.so"), "lib");
    EXPECT_EQ(Session().GetEngineSetting("SYSTEM", "LOCAL SHARE"), "TRUE");
    EXPECT_EQ(Session().GetEngineSetting("PARADOX", "LEVEL"), "7");
    EXPECT_EQ(Session().GetEngineSetting("PARADOX", "BLOCK SIZE"), "32768");
    EXPECT_EQ(Session().GetAliasPath("OD_SHARP_DATA"), base() / "OD_SHARP_DATA");
    EXPECT_EQ(Session().GetAliasPath("Ondrel Data"), base() / "OD_QB_DATA");
    EXPECT_TRUE(fs::exists(install::DesktopDir() / "Ondrel SHARP.desktop"));
    for (const char* s : {"Ondrel SHARP", "Uninstall Ondrel", "OD Help Files"})
        EXPECT_TRUE(fs::exists(install::ApplicationsDir() / "Zentry SYSTEMS" / (std::string(s) + ".desktop")))
            << s;
    EXPECT_TRUE(fs::exists(base() / "uninstall"));
}

TEST_F(PagesTest, TheDividePageDividesAnOlderDataFolderAndGoesOn) {
    const fs::path old = root / "Ondrel Data";
    MakeTable(old, "SHARP550.DB");
    fs::create_directories(base());
    // The old folder is made known through its alias before Start, with one table in it for the
    // divide page to find.
    Session().AddStandardAlias("Ondrel Data", old);
    form->Start();
    button("ProceedBtn")->click();
    ScriptedMessages messages;
    // One table was made, hence the count of 1. Answering No skips the backup but not the divide.
    messages.Expect("Would you like to create a backup of the 1 data files contained in " + old.string(),
                    mrNo);
    button("ProceedBtn")->click();
    EXPECT_TRUE(messages.AllAnswered());
    // The table is moved, not copied: it is in the new folder and gone from the old one.
    EXPECT_TRUE(fs::exists(base() / "OD_SHARP_DATA" / "SHARP550.DB"));
    EXPECT_FALSE(fs::exists(old / "SHARP550.DB"));
    EXPECT_EQ(form->Wizard().CurrentPage()->windowTitle(), "Welcome");
}

} // namespace
