// The about box's texts and its pre-release label; the "Setup Menu": its
// buttons, the Schedules button disabled while its dialog runs, and the
// calendar command over the three calendar files.
#include "tests/shell/app/AppFixture.h"

#include "tests/core/framework/forms/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

#include "platform/attach/AttachedData.h"
#include "shell/app/AboutBox.h"
#include "shell/app/GetString.h"
#include "shell/app/SetupMenu.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>

#include <gtest/gtest.h>

#include <optional>

namespace ecr::test {
namespace {

// Checks the about box and the Setup Menu with the surroundings replaced: the text functions get
// fixed numbers and files, and the dialogs get hooks in place of the attached data, the schedule
// list and the calendar editor. A click on the Calendar button runs a fixed path: the lists are
// read from their files, stale sets are dropped, the editor hook changes the lists, and the files
// are written back. The hooks are global, so a test that sets one has to put the previous one
// back.
TEST(AboutBoxText, MemoryInWholeKilobytesWithSeparators) {
    // Parts of a kilobyte are dropped, so 1023 bytes give 0 KB, and the first comma comes at
    // 1,000. The large values need 64 bits throughout: 3 GB divided by 1024 is 3,145,728.
    const std::pair<std::uint64_t, const char*> cases[] = {
        {0, "0 KB"},
        {1023, "0 KB"},
        {1024 * 999, "999 KB"},
        {1024 * 1000, "1,000 KB"},
        {3ull * 1024 * 1024 * 1024, "3,145,728 KB"}, // above 2 GB stays positive
        {64ull * 1024 * 1024 * 1024 * 1024, "68,719,476,736 KB"},
    };
    for (auto [bytes, text] : cases)
        EXPECT_EQ(FormatPhysMem(bytes), text) << bytes;
}

TEST(AboutBoxText, MemoryReadFromMeminfo) {
    const auto dir = MakeTempDir("meminfo");
    // MemTotal is found by its name and not by its place, as it comes second here. The file counts
    // in kB, so the number is multiplied by 1024 to give bytes.
    WriteFileBytes(dir / "meminfo", "MemFree:  100 kB\nMemTotal:       16318484 kB\n");
    EXPECT_EQ(PhysicalMemoryBytes(dir / "meminfo"), 16318484ull * 1024);
    // A file that cannot be read gives 0 and no exception, so the about box can still be built.
    EXPECT_EQ(PhysicalMemoryBytes(dir / "missing"), 0u);
}

TEST(AboutBoxText, OperatingSystemWithAndWithoutServiceText) {
    EXPECT_EQ(FormatOsText("Linux", 6, 1, 76, ""), "Linux 6.1 (Build 76)");
    // The service text goes inside the brackets after a colon; when it is empty the colon goes
    // too.
    EXPECT_EQ(FormatOsText("Linux", 6, 1, 76, "Debian GNU/Linux 12 (bookworm)"),
              "Linux 6.1 (Build 76: Debian GNU/Linux 12 (bookworm))");
}

// On a platform of neither Windows family the text is the name with the major
// and minor version.
TEST(AboutBoxText, ThisSystemsTextIsNameMajorMinor) {
    const QString text = QString::fromStdString(SystemOsText());
    // The pattern is anchored at both ends, so a build number or service text after the version
    // would fail it. The name may not contain a space.
    EXPECT_TRUE(QRegularExpression("^\\S+ \\d+\\.\\d+$").match(text).hasMatch()) << text.toStdString();
}

// Without a reader put in by a test, the about box reads the program file's
// own attached blocks: a file marked by ecrattach shows the label.
TEST(AboutBoxForm, TheProgramReadsItsAttachedBlock) {
    // Setting a reader returns the one in place, so the program's own is fetched by swapping in an
    // empty one and put back at once.
    TAttachedDataReader program = SetAttachedDataReader({});
    SetAttachedDataReader(program);
    ASSERT_TRUE(program);
    const auto dir = MakeTempDir("attached");
    WriteFileBytes(dir / "ecrpoll", "program");
    // A file without the block gives nullopt, which is not the same as a block with empty text.
    EXPECT_EQ(program(dir / "ecrpoll", "PreReleaseData"), std::nullopt);
    AppendAttachedBlock(dir / "ecrpoll", "PreReleaseData", "PRERELEASE\r\n");
    const std::optional<std::string> block = program(dir / "ecrpoll", "PreReleaseData");
    ASSERT_TRUE(block);
    EXPECT_TRUE(IsPreReleaseData(*block));
    TAboutBox box; // the test program carries no block
    // The box is never shown, so isVisible would be false in any case; isVisibleTo tells whether
    // the label would appear along with the box.
    EXPECT_FALSE(box.lblPreRelease->isVisibleTo(&box));
}

TEST(AboutBoxText, OnlyAnExactFirstLineMarksAPreRelease) {
    // The first line ends at CR LF, at a bare LF or at the end of the text, and must then equal
    // the word exactly: case, a space on either side or an empty line before it make it fail.
    const std::pair<const char*, bool> cases[] = {
        {"PRERELEASE", true},          {"PRERELEASE\r\nbuild 7\r\n", true},
        {"PRERELEASE\n", true},        {"prerelease\r\n", false},
        {"PRERELEASE \r\n", false},    {"", false},
        {"\r\nPRERELEASE\r\n", false}, {" PRERELEASE", false},
    };
    for (auto [block, marked] : cases)
        EXPECT_EQ(IsPreReleaseData(block), marked) << block;
}

TEST(AboutBoxForm, PreReleaseLabelFollowsTheAttachedBlock) {
    struct Case {
        std::optional<std::string> block;
        bool throws;
        bool shown;
    };
    const Case cases[] = {{std::nullopt, false, false},
                          {std::string("PRERELEASE\r\n"), false, true},
                          {std::string("RELEASE\r\n"), false, false},
                          {std::nullopt, true, false}};
    // The reader is asked while the box is being built, so it has to be set before. When it
    // throws, the box is built all the same and the label stays hidden, just as without a block.
    for (const Case& c : cases) {
        std::string asked;
        TAttachedDataReader previous =
            SetAttachedDataReader([&](const std::filesystem::path&, const std::string& name) {
                asked = name;
                if (c.throws)
                    throw Exception("unreadable");
                return c.block;
            });
        TAboutBox box;
        EXPECT_EQ(asked, "PreReleaseData");
        EXPECT_EQ(box.lblPreRelease->isVisibleTo(&box), c.shown);
        EXPECT_EQ(box.windowTitle().toStdString(), "About Polling");
        EXPECT_EQ(box.Label8->text().toStdString(), "VERSION:");
        EXPECT_TRUE(box.PhysMem->text().endsWith(" KB"));
        EXPECT_FALSE(box.OS->text().isEmpty());
        // The reader holds references to variables of this pass, so it must be taken out before
        // they go.
        SetAttachedDataReader(previous);
    }
}

TEST(AboutBoxForm, OkAndEscapeCloseWithOk) {
    TAboutBox box;
    // Escape arrives at a dialog as reject, which this box turns into an accepted result.
    box.reject();
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST(GetStringForm, EditsTheCallersText) {
    TGetString dialog;
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Edit");
    EXPECT_EQ(dialog.Label1->text().toStdString(), "Enter new caption:");
    dialog.Edit1->setText("MORNING");
    // exec returns once the dialog is closed, so the step that types and clicks OK runs from
    // inside it.
    DriveModals({[](QDialog& d) {
                    Named<QLineEdit>(d, "Edit1")->setText("EVENING");
                    Named<QPushButton>(d, "OKBtn")->click();
                }},
                [&] { EXPECT_EQ(dialog.exec(), QDialog::Accepted); });
    // The new text stays in the edit field after closing, where the caller reads it.
    EXPECT_EQ(dialog.Edit1->text().toStdString(), "EVENING");
}

TEST(CalendarFiles, StaleAutoSetsAreDroppedBySubstring) {
    std::vector<std::string> sets = {
        "MORNING\tEVENING=1/1/2024,12/31/2024,2,2,0100010", "GONE=1/1/2024,12/31/2024,1,1,0000000",
        "NIGHTSHIFT=1/1/2024,12/31/2024,1,1,0000000", "morning=1/1/2024,,1,1,1111111"};
    // A set stays if one of the ids occurs in it, upper and lower case being distinct. NIGHT keeps
    // NIGHTSHIFT, and MORNING keeps the set that also names EVENING, which is no longer an id;
    // morning and GONE match nothing and go. The order of the rest is kept.
    DropStaleAutoSets(sets, {"MORNING", "NIGHT"});
    EXPECT_EQ(sets, (std::vector<std::string>{"MORNING\tEVENING=1/1/2024,12/31/2024,2,2,0100010",
                                              "NIGHTSHIFT=1/1/2024,12/31/2024,1,1,0000000"}));
}

class SetupMenuTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        StartProgram();
        // The hooks call back into this fixture, so they must not outlive it. The previous ones
        // are kept here and put back in TearDown.
        previousList = SetScheduleListHook([this] { return scheduleIds; });
        previousEditor = SetCalendarEditorHook([this](QObject* owner, TCalendarLists& lists) {
            EXPECT_NE(owner, nullptr);
            // Copied before the edit, so seen holds what the editor was given and the files show
            // what it left.
            seen = lists;
            if (edit)
                edit(lists);
        });
    }
    void TearDown() override {
        SetScheduleListHook(previousList);
        SetCalendarEditorHook(previousEditor);
        AppTest::TearDown();
    }
    std::vector<std::string> scheduleIds;
    std::function<void(TCalendarLists&)> edit;
    TCalendarLists seen;
    TScheduleListHook previousList;
    TCalendarEditorHook previousEditor;
};

TEST_F(SetupMenuTest, CalendarWithNoFilesOpensEmptyListsAndWritesAllThree) {
    scheduleIds = {"MORNING"};
    TfmSetup menu(program->MainForm(), Effector());
    menu.btnCal->click();
    EXPECT_TRUE(seen.Calendar.empty());
    EXPECT_TRUE(seen.Colors.empty());
    EXPECT_TRUE(seen.AutoSets.empty());
    // The editor also gets the schedule ids, which come from the list hook and not from a file.
    EXPECT_EQ(seen.ScheduleIds, scheduleIds);
    // Empty lists are written as files of no bytes, so the next run finds all three.
    for (const char* file : {"calendar.txt", "colors.txt", "autosets.txt"}) {
        EXPECT_TRUE(std::filesystem::exists(dataDir / file)) << file;
        EXPECT_EQ(ReadFileBytes(dataDir / file), "");
    }
    EXPECT_TRUE(menu.btnCal->isEnabled());
}

TEST_F(SetupMenuTest, CalendarDropsStaleSetsAndSavesTheEditedLists) {
    scheduleIds = {"MORNING", "EVENING"};
    WriteFileBytes(dataDir / "calendar.txt", "1/15/2024\r\n3=MORNING\tEVENING\r\n");
    WriteFileBytes(dataDir / "colors.txt", "MORNING=255\r\n");
    WriteFileBytes(dataDir / "autosets.txt",
                   "OLD=1/1/2024,,1,1,1111111\r\nEVENINGS=1/1/2024,,1,1,1111111\r\n");
    // Stands in for the user's change: one line added to the calendar.
    edit = [](TCalendarLists& lists) { lists.Calendar.push_back("4=EVENING"); };
    TfmSetup menu(program->MainForm(), Effector());
    menu.btnCal->click();
    EXPECT_EQ(seen.Calendar, (std::vector<std::string>{"1/15/2024", "3=MORNING\tEVENING"}));
    EXPECT_EQ(seen.Colors, (std::vector<std::string>{"MORNING=255"}));
    // The stale set is gone before the editor sees the lists. EVENINGS stays because it contains
    // the id EVENING.
    EXPECT_EQ(seen.AutoSets, (std::vector<std::string>{"EVENINGS=1/1/2024,,1,1,1111111"}));
    EXPECT_EQ(ReadFileBytes(dataDir / "calendar.txt"), "1/15/2024\r\n3=MORNING\tEVENING\r\n4=EVENING\r\n");
    EXPECT_EQ(ReadFileBytes(dataDir / "autosets.txt"), "EVENINGS=1/1/2024,,1,1,1111111\r\n");
}

TEST_F(SetupMenuTest, CalendarWithoutItsEditorChangesNoFile) {
    // Takes out the hook that SetUp installed; TearDown puts the earlier one back whatever happens
    // here.
    SetCalendarEditorHook({});
    WriteFileBytes(dataDir / "autosets.txt", "OLD=1/1/2024,,1,1,1111111\r\n");
    ScriptedMessages boxes;
    boxes.Expect("Calendar is not available.");
    TfmSetup menu(program->MainForm(), Effector());
    menu.btnCal->click();
    EXPECT_TRUE(boxes.AllAnswered());
    // There are no schedule ids in this test, so OLD would count as stale. That it is still in the
    // file shows that nothing is written back without an editor.
    EXPECT_EQ(ReadFileBytes(dataDir / "autosets.txt"), "OLD=1/1/2024,,1,1,1111111\r\n");
    EXPECT_TRUE(menu.btnCal->isEnabled());
}

TEST_F(SetupMenuTest, SchedulesButtonIsDisabledWhileItsDialogRunsAlsoWhenItFails) {
    TfmSetup menu(program->MainForm(), Effector());
    std::vector<bool> enabledInside;
    bool fail = false;
    // The command records the button's state from inside the dialog's run, the one moment at which
    // it should be disabled.
    InstallCommand(shellcmd::DoSchedMaint, [&](QObject*) {
        enabledInside.push_back(menu.btnSched->isEnabled());
        if (fail)
            throw Exception("no schedules");
    });
    menu.btnSched->click();
    // The second run throws. The click does not pass the exception on but shows it in a message
    // box, and the button has to come back even so.
    fail = true;
    ScriptedMessages boxes;
    boxes.Expect("This program has generated an error - no schedules");
    menu.btnSched->click();
    // Two entries also prove that the button was enabled again after the first run, since a click
    // on a disabled button does nothing.
    EXPECT_EQ(enabledInside, (std::vector<bool>{false, false}));
    EXPECT_TRUE(menu.btnSched->isEnabled());
}

TEST_F(SetupMenuTest, ButtonsCarryTheirCaptions) {
    TfmSetup menu(program->MainForm(), Effector());
    EXPECT_EQ(menu.windowTitle().toStdString(), "Setup Menu");
    const std::pair<const char*, const char*> buttons[] = {
        {"btnSched", "Schedules"},     {"btnCal", "Calendar"},  {"btnMachMaint", "Machines"},
        {"btnFlNames", "Preferences"}, {"BtnScrpt", "Scripts"}, {"btnExprts", "Exports"}};
    for (auto [name, caption] : buttons) {
        // Looks the buttons up by object name, which is case-sensitive, as BtnScrpt beside
        // btnSched shows. A missing one ends the test before the pointer is used.
        auto* b = menu.findChild<QToolButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->text().toStdString(), caption);
    }
}

} // namespace
} // namespace ecr::test
