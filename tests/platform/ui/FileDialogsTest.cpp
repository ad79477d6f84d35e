#include "platform/ui/FileDialogs.h"
#include "platform/ui/QtFileDialogs.h"
#include "platform/ui/testing/ScriptedFileDialogs.h"

#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

namespace ecr::ui {
namespace {

TEST(FileDialogs, WithoutAHandlerEveryRequestIsCancelled) {
    EXPECT_FALSE(OpenFileName("Open", "All files (*.*)|*.*"));
    EXPECT_FALSE(ChooseFolder("Folder"));
}

TEST(FileDialogs, ScriptedAnswersInOrderAndSeesEachRequest) {
    test::ScriptedFileDialogs script;
    script.Expect(FileDialogKind::Save, "/tmp/out")
        .Expect(FileDialogKind::Open, std::nullopt)
        .Expect(FileDialogKind::Folder, "/tmp/dir");
    EXPECT_EQ(SaveFileName("Export", "Text (*.txt)|*.txt", "PLU", "/data", "txt"),
              std::filesystem::path("/tmp/out.txt"));
    EXPECT_FALSE(OpenFileName("Import", "Text (*.txt)|*.txt"));
    EXPECT_EQ(ChooseFolder("Backup to"), std::filesystem::path("/tmp/dir"));
    ASSERT_EQ(script.Seen().size(), 3u);
    EXPECT_EQ(script.Seen()[0].title, "Export");
    EXPECT_EQ(script.Seen()[0].fileName, "PLU");
    EXPECT_EQ(script.Seen()[0].initialDir, std::filesystem::path("/data"));
    EXPECT_TRUE(script.AllAnswered());
}

TEST(FileDialogs, UnscriptedOrWrongKindFailsTheTest) {
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedFileDialogs script;
            OpenFileName("Import", "");
        },
        "unexpected Open file dialog \"Import\"");
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedFileDialogs script;
            script.Expect(FileDialogKind::Save, "/x");
            OpenFileName("Import", "");
        },
        "expected a Save file dialog, got Open");
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedFileDialogs script;
            script.Expect(FileDialogKind::Folder, "/x");
        },
        "file dialog never shown: Folder");
}

TEST(FileDialogs, DefaultExtensionOnlyForNamesWithout) {
    struct Case {
        const char* chosen;
        const char* ext;
        const char* result;
    };
    const Case cases[] = {
        {"/d/PLU", "txt", "/d/PLU.txt"},   {"/d/PLU", ".txt", "/d/PLU.txt"},
        {"/d/PLU.csv", "txt", "/d/PLU.csv"}, {"/d/PLU", "", "/d/PLU"},
        {"/d/PLU.DB.txt", "txt", "/d/PLU.DB.txt"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithDefaultExt(c.chosen, c.ext), std::filesystem::path(c.result)) << c.chosen;
}

TEST(QtFileDialogHandler, FiltersBecomeQtNameFilters) {
    struct Case {
        const char* filter;
        QStringList expected;
    };
    const Case cases[] = {
        {"Text files (*.txt)|*.txt|All files (*.*)|*.*", {"Text files (*.txt)", "All files (*.*)"}},
        {"Pictures|*.bmp;*.ico", {"Pictures (*.bmp *.ico)"}},
        {"", {}},
        {"Dangling", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QtFileDialogHandler::NameFilters(c.filter), c.expected) << c.filter;
}

} // namespace
} // namespace ecr::ui
