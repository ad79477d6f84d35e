// One first-start configuration serves the program run from its build and the
// installed one: "ecrsetup --first-start" writes what an installation leaves, an
// installation after it keeps the same data folder, and a first start after an
// installation changes nothing. The installer's window opens on the screen and
// says where it installs.
#include "setup/FirstStart.h"
#include "platform/base/Paths.h"
#include "platform/install/InstallPaths.h"
#include "platform/ui/testing/Shots.h"
#include "platform/ui/testing/TextFit.h"
#include "setup/ODInstall.h"
#include "tests/setup/SetupTestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace fs = std::filesystem;
using namespace ecr;
using namespace ecr::setup;
using namespace ecr::test;

namespace {

class FirstStartTest : public SetupTest {
protected:
    void SetUp() override {
        SetupTest::SetUp();
        kit = MakeKit();
    }
    // The whole installation as the wizard runs it once its pages are through.
    void InstallAll() {
        TfrmODInstall form(kit);
        ASSERT_TRUE(form.Install().Install()) << form.Install().LastError();
    }
    fs::path kit;
};

const char* const kDataFolders[] = {"Program Data", "Program Exports", "TextBkup", "Backup"};

TEST_F(FirstStartTest, AFirstStartWritesWhatTheInstallationLeavesAndTheInstallationKeepsIt) {
    ScriptedMessages messages; // neither asks anything
    const fs::path data = WriteFirstStartConfiguration(kit);
    EXPECT_EQ(data, base() / "OD_SHARP_DATA");
    EXPECT_EQ(Session().GetAliasPath("OD_SHARP_DATA"), base() / "OD_SHARP_DATA");
    EXPECT_EQ(Session().GetAliasPath("Ondrel Data"), base() / "OD_QB_DATA");
    EXPECT_EQ(fs::path(Session().GetEngineSetting("SYSTEM", "DLLPath")), kit); // the library is there
    for (const char* f : kDataFolders)
        EXPECT_TRUE(fs::is_directory(data / f)) << f;
    EXPECT_FALSE(fs::exists(base() / "Ondrel")); // nothing installed
    // A data file the build's program wrote meanwhile.
    Put(data / "Program Data" / "Machine.db", "rows");

    InstallAll();
    EXPECT_EQ(Session().GetAliasPath("OD_SHARP_DATA"), data);
    EXPECT_EQ(Session().GetAliasPath("Ondrel Data"), base() / "OD_QB_DATA");
    EXPECT_EQ(ReadFileBytes(data / "Program Data" / "Machine.db"), "rows");
    EXPECT_EQ(fs::path(Session().GetEngineSetting("SYSTEM", "DLLPath")), engineDir);
    EXPECT_EQ(ReadFileBytes(engineDir / "libtblscn.so"), "lib");
}

TEST_F(FirstStartTest, AFirstStartAfterTheInstallationChangesNothing) {
    ScriptedMessages messages;
    InstallAll();
    for (const char* f : kDataFolders) // the installation makes the data folder's own folders too
        EXPECT_TRUE(fs::is_directory(base() / "OD_SHARP_DATA" / f)) << f;
    const std::string config = ReadFileBytes(EngineConfigPath());
    EXPECT_EQ(WriteFirstStartConfiguration(kit), base() / "OD_SHARP_DATA");
    EXPECT_EQ(ReadFileBytes(EngineConfigPath()), config);
}

TEST_F(FirstStartTest, TheInstallersWindowOpensOnTheScreenAndSaysWhereItInstalls) {
    TfrmODInstall form(kit);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(area.contains(form.geometry())) << form.x() << "," << form.y();
    const std::string text = form.InstallFolderLabel->text().toStdString();
    EXPECT_NE(text.find("Installs into: " + base().string()), std::string::npos) << text;
    EXPECT_NE(text.find((base() / "Ondrel" / "ecrpoll").string()), std::string::npos) << text;
    form.show();
    form.Start();
    QWidget* page = form.Wizard().CurrentPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(area.contains(page->geometry()));
    EXPECT_TRUE(form.geometry().contains(page->geometry().center()));
    ui::test::ShowAndShoot(&form, "Installer");
    ui::test::ExpectTextFits(&form, "Installer");
}

} // namespace
