/*
 * Checks file dialog requests at two levels. The first tests call the free functions and let a
 * scripted handler answer, so no window appears, and they check the extension and filter rules on
 * plain values. The later ones run the real Qt chooser, with a timer playing the user, and check
 * that the program's set-up installs the Qt handlers. The current handler is shared by the whole
 * process, so a test that replaces it has to leave it as it was.
 */
#include "platform/ui/FileDialogs.h"
#include "platform/ui/Captions.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/QtFileDialogs.h"
#include "platform/ui/testing/ScriptedFileDialogs.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

namespace ecr::ui {
namespace {

// This holds only while no handler is installed, so it also depends on other tests putting back
// what they replace. Cancelling shows as an empty optional.
TEST(FileDialogs, WithoutAHandlerEveryRequestIsCancelled) {
    EXPECT_FALSE(OpenFileName("Open", "All files (*.*)|*.*"));
    EXPECT_FALSE(ChooseFolder("Folder"));
}

TEST(FileDialogs, ScriptedAnswersInOrderAndSeesEachRequest) {
    test::ScriptedFileDialogs script;
    // Answers are used up in the order given, and std::nullopt plays a user who cancels. The first
    // answer has no extension, so the request's "txt" turns /tmp/out into /tmp/out.txt.
    script.Expect(FileDialogKind::Save, "/tmp/out")
        .Expect(FileDialogKind::Open, std::nullopt)
        .Expect(FileDialogKind::Folder, "/tmp/dir");
    EXPECT_EQ(SaveFileName("Export", "Text (*.txt)|*.txt", "PLU", "/data", "txt"),
              std::filesystem::path("/tmp/out.txt"));
    EXPECT_FALSE(OpenFileName("Import", "Text (*.txt)|*.txt"));
    EXPECT_EQ(ChooseFolder("Backup to"), std::filesystem::path("/tmp/dir"));
    // A fatal check, because the lines below index into the list.
    ASSERT_EQ(script.Seen().size(), 3u);
    EXPECT_EQ(script.Seen()[0].title, "Export");
    EXPECT_EQ(script.Seen()[0].fileName, "PLU");
    EXPECT_EQ(script.Seen()[0].initialDir, std::filesystem::path("/data"));
    EXPECT_TRUE(script.AllAnswered());
}

TEST(FileDialogs, UnscriptedOrWrongKindFailsTheTest) {
    // The macro wants exactly one non-fatal failure containing this text. The script lives inside
    // the block so that its destructor's checks are counted too.
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedFileDialogs script;
            OpenFileName("Import", "");
        },
        "unexpected Open file dialog \"Import\"");
    // As just one failure is allowed, a request of the wrong kind must still use up the expected
    // answer; otherwise the script would also report the Save dialog as never shown.
    EXPECT_NONFATAL_FAILURE(
        {
            test::ScriptedFileDialogs script;
            script.Expect(FileDialogKind::Save, "/x");
            OpenFileName("Import", "");
        },
        "expected a Save file dialog, got Open");
    // Nothing is requested here, so the failure comes from the script's destructor at the end of
    // the block.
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
    // The extension may be given with or without its dot, and an empty one adds nothing. A name
    // that already has an extension keeps it, even a different one: PLU.csv stays PLU.csv when the
    // default is txt.
    const Case cases[] = {
        {"/d/PLU", "txt", "/d/PLU.txt"},           {"/d/PLU", ".txt", "/d/PLU.txt"},
        {"/d/PLU.csv", "txt", "/d/PLU.csv"},       {"/d/PLU", "", "/d/PLU"},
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
    // The filter string alternates description and pattern, separated by bars. A pattern is added
    // in brackets, with semicolons turned into spaces, unless the description already shows it; a
    // description without a pattern is dropped.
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

#include "platform/ui/Help.h"
#include "platform/ui/QtMessageHandler.h"
#include "platform/ui/QtUi.h"
#include "tests/support/TempEnv.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

namespace ecr::ui {
namespace {

class QtFileDialogTest : public ecr::test::TempEnvTest {
protected:
    // Runs the Qt chooser, answering it with `answer` (relative to root) once it shows.
    std::optional<std::filesystem::path> Run(const FileDialogRequest& r, const std::string& answer,
                                             QFileDialog::FileMode* mode = nullptr) {
        // Choose blocks until the dialog closes, so the answer is queued beforehand and runs
        // inside the dialog's own event loop. Capturing by reference is fine because Run's locals
        // outlive that call.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            if (mode)
                *mode = dialog->fileMode();
            // An empty answer stands for the user pressing Cancel.
            if (answer.empty())
                return dialog->reject();
            dialog->selectFile(QString::fromStdString((root / answer).string()));
            // QFileDialog makes accept() protected, so it is called through QDialog, where it is
            // public; being virtual, it still runs the file dialog's version.
            static_cast<QDialog*>(dialog)->accept();
        });
        QtFileDialogHandler handler;
        return handler.Choose(r);
    }
};

TEST_F(QtFileDialogTest, SaveOpenAndFolderAnswerTheChosenPath) {
    FileDialogRequest save;
    save.kind = FileDialogKind::Save;
    save.title = "Export";
    save.initialDir = root;
    save.filter = "Text files (*.txt)|*.txt";
    save.defaultExt = "txt";
    EXPECT_EQ(Run(save, "PLU"), root / "PLU.txt");

    // An existing-file chooser accepts only a file that is there, so it is created first.
    ecr::test::WriteFileBytes(root / "in.txt", "x");
    FileDialogRequest open;
    open.kind = FileDialogKind::Open;
    open.initialDir = root;
    QFileDialog::FileMode mode{};
    EXPECT_EQ(Run(open, "in.txt", &mode), root / "in.txt");
    EXPECT_EQ(mode, QFileDialog::ExistingFile);

    std::filesystem::create_directories(root / "backup");
    FileDialogRequest folder;
    folder.kind = FileDialogKind::Folder;
    folder.initialDir = root;
    EXPECT_EQ(Run(folder, "backup", &mode), root / "backup");
    EXPECT_EQ(mode, QFileDialog::Directory);

    EXPECT_FALSE(Run(open, ""));
}

TEST(InstallQtUi, InstallsTheQtHandlers) {
    // Everything the program's set-up installs is put back afterwards, so that the tests
    // after this one in the same process find what they installed themselves.
    MessageHandler* oldMessages = CurrentMessageHandler();
    FileDialogHandler* oldFiles = CurrentFileDialogHandler();
    // The setters return the previous value, so installing an empty one is how the old opener and
    // viewer are obtained. This must happen before InstallQtUi replaces them.
    DesktopOpener oldOpener = SetDesktopOpener({});
    THelpViewer oldViewer = SetHelpViewer({});
    InstallQtUi();
    EXPECT_NE(dynamic_cast<QtMessageHandler*>(CurrentMessageHandler()), nullptr);
    EXPECT_NE(dynamic_cast<QtFileDialogHandler*>(CurrentFileDialogHandler()), nullptr);
    SetMessageHandler(oldMessages);
    SetFileDialogHandler(oldFiles);
    SetDesktopOpener(oldOpener);
    SetHelpViewer(oldViewer);
    // No earlier value is saved for this switch; it is simply turned off.
    KeepTitlesWhole(false);
}

} // namespace
} // namespace ecr::ui
