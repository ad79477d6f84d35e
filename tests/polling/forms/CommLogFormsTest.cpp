// The communication log viewer, "Preferences" and "Communications Setup",
// driven offscreen by their named controls: the keys each dialog writes, the
// "History.txt" lines, the viewer's rows, printouts and export.
#include "platform/ui/testing/Shots.h"
#include "platform/ui/testing/TextFit.h"
#include "tests/core/framework/FrameworkFixture.h"
#include "tests/core/framework/forms/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

#include "core/forms/RadioGroup.h"
#include "core/forms/ZentryEdit.h"
#include "platform/print/QrRender.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBGridModel.h"
#include "platform/ui/testing/ScriptedFileDialogs.h"
#include "polling/CommLog.h"
#include "polling/History.h"
#include "polling/PollingLibrary.h"
#include "polling/forms/ActnSelectFm.h"
#include "polling/forms/CommSetupFm.h"
#include "polling/forms/FileNameOptionsFM.h"
#include "polling/forms/LogViewFm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QPrinter>

#include <map>
#include <set>
#include <sstream>

using namespace ecr;
using namespace ecr::test;

namespace {

// Section -> key -> value of an INI text.
using IniMap = std::map<std::string, std::map<std::string, std::string>>;

// Keys above the first section header land under the empty section name, and a key given twice
// keeps its last value. A line with neither brackets nor "=" is dropped, and a header without keys
// leaves no entry, so two texts compare equal whatever the order of their sections and keys.
IniMap ParseIni(const std::string& text) {
    IniMap ini;
    std::istringstream in(text);
    std::string line, section;
    while (std::getline(in, line)) {
        // getline splits at the line feed only. With the carriage return left on, "[Sharp]" would
        // not end in a bracket and each value would carry a stray character.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.size() > 1 && line.front() == '[' && line.back() == ']')
            section = line.substr(1, line.size() - 2);
        else if (auto eq = line.find('='); eq != std::string::npos)
            ini[section][line.substr(0, eq)] = line.substr(eq + 1);
    }
    return ini;
}

// Puts the polling units on top of the framework fixture. Tests that need known settings call
// SeedSettings themselves, before they build a dialog.
class CommLogFormsTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        RegisterPollingLibrary();
        RegisterHistoryUnit();
        RegisterPollingForms();
    }
    // The history is ended while the base fixture's data is still set up, in the reverse of the
    // order in SetUp.
    void TearDown() override {
        DoneHistory();
        FrameworkTest::TearDown();
    }

    std::filesystem::path SettingsFile() const { return SettingsFilePath(GetDataAlias()); }
    // A missing settings file reads as an empty map, so a test can compare the settings without
    // asking first whether the file is there.
    IniMap Settings() const {
        return std::filesystem::exists(SettingsFile()) ? ParseIni(ReadFileBytes(SettingsFile())) : IniMap{};
    }
    // A settings file with every key the dialogs read, at values the tests change.
    void SeedSettings() {
        // The Samsung and Reporting keys belong to no page that "Preferences" offers here. They
        // are seeded so that a comparison of the whole file shows whether a dialog disturbs what
        // it does not own.
        WriteFileBytes(SettingsFile(), "[History]\r\nInitRetry=1\r\nDefRetry=2\r\nWaitTime=30\r\n"
                                       "[ExportFormat]\r\nFormat=1\r\n[CalendarFiles]\r\nActive=FALSE\r\n"
                                       "[Sharp]\r\nSharpFailPoll=FALSE\r\n"
                                       "[SharpExport]\r\nListingIndex=2\r\nHeaders=FALSE\r\n"
                                       "[SamsungExport]\r\nListingIndex=1\r\nHeaders=TRUE\r\n"
                                       "[Reporting]\r\nCRS3000Fncl=TRUE\r\n");
    }
};

// ---------------------------------------------------------------------------
// "Preferences"

TEST_F(CommLogFormsTest, PreferencesLoadsSettingsAndOffersGeneralAndSharpOnly) {
    // The file has to be there before the form is built, because the values are checked straight
    // after construction with no further load step.
    SeedSettings();
    TfrmFiles form(nullptr, nullptr);
    EXPECT_EQ(form.windowTitle(), "Preferences");
    ASSERT_EQ(form.nbkOptions->count(), 2);
    EXPECT_EQ(form.nbkOptions->tabText(0), "General");
    EXPECT_EQ(form.nbkOptions->tabText(1), "Sharp Options");
    EXPECT_EQ(form.nbkOptions->currentIndex(), 0);
    EXPECT_EQ(form.rgpExportType->ItemIndex(), 1);
    EXPECT_FALSE(form.cbxCal->isChecked());
    EXPECT_EQ(form.grpExpOpt->ItemIndex(), 2);
    EXPECT_FALSE(form.chkHead->isChecked());
    EXPECT_EQ(form.edtInitRetry->GetIntValue(), 1);
    EXPECT_EQ(form.edtDefRetry->GetIntValue(), 2);
    EXPECT_EQ(form.edtTime->GetIntValue(), 30);
}

TEST_F(CommLogFormsTest, PreferencesOkWritesItsKeysAndTheShownMakerPageOnly) {
    // The page in front when OK is pressed decides about [SharpExport]. On page 0 the section must
    // stay at ListingIndex=2 and Headers=FALSE although its controls were changed; on page 1 it
    // must become 4 and TRUE.
    struct Case {
        const char* name;
        int page;
        bool sharpExportWritten;
    } cases[] = {{"General shown", 0, false}, {"Sharp Options shown", 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The first round has rewritten the file. Without a new seed the second would start from
        // the very values it is meant to write, and its checks would prove nothing.
        SeedSettings();
        // After round one History() answers 5, 6 and 120. Ending it keeps those numbers from
        // carrying over and meeting the last three checks of round two by themselves.
        DoneHistory();
        const IniMap before = Settings();
        auto* form = new TfrmFiles(nullptr, nullptr);
        form->rgpExportType->SetItemIndex(4);
        form->cbxCal->setChecked(true);
        form->edtInitRetry->SetIntValue(5);
        form->edtDefRetry->SetIntValue(6);
        form->edtTime->SetIntValue(120);
        form->cbxSharpFailPoll->setChecked(true);
        form->grpExpOpt->SetItemIndex(4);
        form->chkHead->setChecked(true);
        // Chosen after all the edits, so that both rounds change the same controls and differ only
        // in the page shown at OK.
        form->nbkOptions->setCurrentIndex(c.page);
        form->btnOK->click();
        EXPECT_EQ(form->result(), QDialog::Accepted);
        // The form is on the heap and is not freed by OK, so its result is read first and the file
        // is examined once it is gone.
        delete form;

        // Starting from the seeded state makes every section not named below a check too: it must
        // come out just as it went in.
        IniMap expected = before;
        // This replaces the whole section, so an additional key written under [History] would fail
        // the comparison, whereas the lines below change one key and keep the rest of their
        // section.
        expected["History"] = {{"InitRetry", "5"}, {"DefRetry", "6"}, {"WaitTime", "120"}};
        expected["ExportFormat"]["Format"] = "4";
        expected["CalendarFiles"]["Active"] = "TRUE";
        expected["Sharp"]["SharpFailPoll"] = "TRUE";
        if (c.sharpExportWritten)
            expected["SharpExport"] = {{"ListingIndex", "4"}, {"Headers", "TRUE"}};
        EXPECT_EQ(Settings(), expected);
        // The running history must take the new values at once, besides their being in the file.
        EXPECT_EQ(History().InitRetry(), 5);
        EXPECT_EQ(History().DefRetry(), 6);
        EXPECT_EQ(History().WaitTime(), 120);
    }
}

TEST_F(CommLogFormsTest, PreferencesCancelWritesNothing) {
    SeedSettings();
    // Raw bytes are kept rather than parsed settings, so even a rewrite with equal values but
    // another order or other line ends would be noticed.
    const std::string before = ReadFileBytes(SettingsFile());
    TfrmFiles form(nullptr, nullptr);
    form.cbxCal->setChecked(true);
    form.edtInitRetry->SetIntValue(9);
    form.Button1->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(ReadFileBytes(SettingsFile()), before);
    // Still the seeded 1, not the 9 typed into the edit.
    EXPECT_EQ(History().InitRetry(), 1);
}

// ---------------------------------------------------------------------------
// "Communications Setup"

TEST_F(CommLogFormsTest, CommSetupWritesHistoryTxtAndTheQueueButNotTheSettings) {
    SeedSettings();
    const std::string before = ReadFileBytes(SettingsFile());
    // The form deletes itself on closing, so it must be on the heap, and the QPointer turns null
    // when that happens instead of dangling.
    QPointer<TfmCommSetup> form = new TfmCommSetup(nullptr, nullptr);
    EXPECT_EQ(form->windowTitle(), "Communications Setup");
    EXPECT_EQ(form->edtInitRetry->GetIntValue(), 1);
    EXPECT_EQ(form->edtDefRetry->GetIntValue(), 2);
    EXPECT_EQ(form->edtTime->GetIntValue(), 30);
    // The texts go to the file as they stand in the edits.
    form->edtInitRetry->setText("7");
    // The leading zero tells text from number: the file must hold "03" as typed, while
    // History().DefRetry() gives 3.
    form->edtDefRetry->setText("03");
    form->edtTime->setText("45");
    form->btnAccept->click();
    // A deferred delete waits for an event loop, and none runs in this test, so the pending
    // deletion is carried out by hand before the pointer is looked at.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull()) << "the form frees itself when closed";

    // The first three lines are the edits in order; the 100, 0 and 2 after them are written
    // without the test setting anything for them.
    EXPECT_EQ(ReadFileBytes(dataDir / "History.txt"), "7\r\n03\r\n45\r\n100\r\n0\r\n2\r\n");
    EXPECT_EQ(ReadFileBytes(SettingsFile()), before);
    EXPECT_EQ(History().InitRetry(), 7);
    EXPECT_EQ(History().DefRetry(), 3);
    EXPECT_EQ(History().WaitTime(), 45);
}

TEST_F(CommLogFormsTest, CommSetupWritesHistoryTxtNewEachTimeAndCancelLeavesItAlone) {
    // Eight old lines against the six the dialog writes: if the file were overwritten in place
    // rather than begun anew, two of them would be left at the end.
    WriteFileBytes(dataDir / "History.txt", "old\r\nold\r\nold\r\nold\r\nold\r\nold\r\nold\r\nold\r\n");
    QPointer<TfmCommSetup> cancelled = new TfmCommSetup(nullptr, nullptr);
    cancelled->edtInitRetry->setText("9");
    cancelled->btnCancel->click();
    // Checked before the second form is accepted, since that one replaces the file.
    EXPECT_EQ(ReadFileBytes(dataDir / "History.txt").substr(0, 5), "old\r\n");
    EXPECT_EQ(History().InitRetry(), 1);

    QPointer<TfmCommSetup> form = new TfmCommSetup(nullptr, nullptr);
    form->edtInitRetry->setText("2");
    form->edtDefRetry->setText("4");
    form->edtTime->setText("600");
    form->btnAccept->click();
    EXPECT_EQ(ReadFileBytes(dataDir / "History.txt"), "2\r\n4\r\n600\r\n100\r\n0\r\n2\r\n");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(CommLogFormsTest, ModemPropertiesRunsTheInstalledOperationFromBothDialogs) {
    int runs = 0;
    // The hook counts into a local variable, so the previous one has to be put back before the
    // test returns; otherwise a later click would reach a variable that no longer exists.
    TModemPropertiesHook previous = SetModemPropertiesHook([&](QWidget*) { ++runs; });
    {
        TfrmFiles prefs(nullptr, nullptr);
        prefs.btnModemSetup->click();
        QPointer<TfmCommSetup> setup = new TfmCommSetup(nullptr, nullptr);
        setup->btnModemSetup->click();
        // This form is never closed, so it does not free itself and is deleted here.
        delete setup.data();
    }
    SetModemPropertiesHook(previous);
    EXPECT_EQ(runs, 2);
}

// ---------------------------------------------------------------------------
// "View Comm Log"

class RecordingPrintService : public TQrPrintService {
public:
    // Reports a printer so that printing goes ahead on a machine that has none.
    bool HasPrinters() override { return true; }
    // Stands in for the printer dialog: it counts the request, sends the output to the PDF file
    // and answers as if the user had accepted. The pdf path must be set before anything is
    // printed.
    bool SetUpPrinter(QPrinter& printer, QWidget*) override {
        ++calls;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf.string()));
        return true;
    }
    int calls = 0;
    std::filesystem::path pdf;
};

class LogViewerTest : public CommLogFormsTest {
protected:
    // Writes one finished session to the log table, from its start to its end. The start values
    // are, in order, communication type, store number, machine number and machine ID. Tests call
    // this before they build the viewer or the printout.
    void AddSession(const TCommLogStart& start, const std::string& result,
                    const std::vector<std::string>& lines, const std::string& reason = {}) {
        TCommLogRow row;
        row.Start(GetDataAlias(), start);
        row.End(result, lines, reason);
    }
};

TEST_F(LogViewerTest, ShowsTheRowsAndTheCurrentEntry) {
    AddSession({"Poll Reports", 1, 2, "REG-A"}, "Success", {"line one", "line two"});
    AddSession({"Receive Programs", 3, 4, "REG-B"}, "Failed", {"other", "6:42:47 PM Line Lost: /dev/ttyUSB0"},
               "6:42:47 PM Line Lost: /dev/ttyUSB0");
    TfrmViewComLog form(nullptr, nullptr);
    EXPECT_EQ(form.windowTitle(), "View Comm Log");
    ASSERT_TRUE(form.tblLog.Active());
    QAbstractItemModel* model = form.grdTblLogs->model();
    ASSERT_EQ(model->rowCount(), 2);
    std::vector<std::string> heads;
    for (const ui::TGridColumn& c : form.grdTblLogs->Columns())
        heads.push_back(c.fieldName);
    EXPECT_EQ(heads, (std::vector<std::string>{"ID", "Result", "MachineID", "StoreNumber", "MachineNumber",
                                               "CommType", "StartTime", "EndTime", "Duration", "Reason"}));
    // The cell columns follow the heads just checked: 1 is Result, 2 is MachineID and 9 is Reason.
    EXPECT_EQ(model->index(0, 2).data().toString(), "REG-A");
    EXPECT_EQ(model->index(1, 1).data().toString(), "Failed");
    // A session logged without a reason shows an empty cell.
    EXPECT_EQ(model->index(0, 9).data().toString(), "");
    EXPECT_EQ(model->index(1, 9).data().toString(), "6:42:47 PM Line Lost: /dev/ttyUSB0");
    // Moving the table's current record is enough to change the memo; nothing asks the form to
    // refresh.
    form.tblLog.First();
    EXPECT_EQ(form.mmoLog->toPlainText(), "line one\nline two");
    form.tblLog.Next();
    EXPECT_EQ(form.mmoLog->toPlainText(), "other\n6:42:47 PM Line Lost: /dev/ttyUSB0");
    form.tblLog.First();
    ui::test::ShowAndShoot(&form, "PollingLogs");
    ui::test::ExpectTextFits(&form, "PollingLogs");
}

TEST_F(LogViewerTest, PrintLogPrintsOneLineALogLine) {
    AddSession({"Poll Reports", 1, 2, "REG-A"}, "Success",
               {"10:00:00 AM Initiating Communications", "", "10:00:05 AM Terminating Communications"});
    TfrmViewComLog form(nullptr, nullptr);
    form.tblLog.First();
    // The empty line prints as an empty band, which has no text of its own.
    EXPECT_EQ(form.LogPrintout()->TextLines(),
              (std::vector<std::string>{"10:00:00 AM Initiating Communications",
                                        "10:00:05 AM Terminating Communications"}));
    // The service lives on this test's stack, so the one installed before is put back right after
    // the click, before any check can leave the test.
    RecordingPrintService service;
    service.pdf = root / "log.pdf";
    TQrPrintService* previous = TQrPrintService::Install(&service);
    form.btnPrint->click();
    TQrPrintService::Install(previous);
    EXPECT_EQ(service.calls, 1);
    EXPECT_TRUE(std::filesystem::exists(service.pdf));
}

TEST_F(LogViewerTest, LogTablePrintoutListsEveryRow) {
    AddSession({"Poll Reports", 1, 2, "REG-A"}, "Success", {"a"});
    AddSession({"Receive Programs", 3, 4, "REG-B"}, "Failed", {"b"});
    // Long texts and six-digit numbers make this the widest row, which gives the fit check below
    // something to measure.
    AddSession({"Success With Retry Sched", 123456, 987654, "STORE 0123 REGISTER 04"}, "Success With Retry",
               {"c"});
    TQrLogTable report(GetDataAlias());
    const std::vector<std::string> lines = report.TextLines();
    // The title, the heads and the first two rows are read by index below, so the test stops here
    // if there are fewer than four lines.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_NE(lines[0].find("Log Table"), std::string::npos) << lines[0];
    EXPECT_EQ(lines[1],
              "Number | Result | Machine ID | Store # | Machine # | Comm Type | Start Time | End Time | "
              "Duration");
    // The line is cut before the communication type because the start and end times after it
    // differ from run to run. If that text were missing, the whole line would be compared and the
    // check would fail.
    EXPECT_EQ(lines[2].substr(0, lines[2].find(" | Poll Reports")), "1 | Success | REG-A | 1 | 2");
    EXPECT_EQ(lines[3].substr(0, lines[3].find(" | Receive Programs")), "2 | Failed | REG-B | 3 | 4");
    // Duration is the last column, and "0:00:00" is its seven characters: AddSession starts and
    // ends a row back to back.
    EXPECT_EQ(lines[2].substr(lines[2].size() - 7), "0:00:00");
    // Every head and value fits its column at the widest value printed.
    ui::test::ExpectTextFits(report.Document(), "LogTable");

    // "Print Table" previews the same printout.
    TfrmViewComLog form(nullptr, nullptr);
    bool previewed = false;
    // The preview is modal and holds up the click until it closes, so the driver has to dismiss
    // it; the flag proves that it came up at all.
    DriveModals({[&](QDialog& preview) {
                    previewed = true;
                    preview.reject();
                }},
                [&] { form.btnPrintTable->click(); });
    EXPECT_TRUE(previewed);
}

TEST_F(LogViewerTest, ExportWritesTheCurrentEntryLineByLine) {
    AddSession({"Poll Reports", 1, 2, "REG-A"}, "Success", {"first", "second"});
    AddSession({"Poll Reports", 1, 2, "REG-A"}, "Success", {});
    TfrmViewComLog form(nullptr, nullptr);
    ui::test::ScriptedFileDialogs files;
    // The answers are used in the order given, one for each click on export; the one without a
    // path stands for a cancelled dialog.
    files.Expect(ui::FileDialogKind::Save, root / "LogExp.TXT");
    files.Expect(ui::FileDialogKind::Save, root / "Empty.TXT");
    files.Expect(ui::FileDialogKind::Save, std::nullopt);
    form.tblLog.First();
    form.BtnExport->click();
    // Every line is ended, the last one included.
    EXPECT_EQ(ReadFileBytes(root / "LogExp.TXT"), "first\r\nsecond\r\n");
    form.tblLog.Next();
    form.BtnExport->click();
    // Existence is checked apart from the content, so that an empty export is told from no export.
    EXPECT_TRUE(std::filesystem::exists(root / "Empty.TXT"));
    EXPECT_EQ(ReadFileBytes(root / "Empty.TXT"), "");
    form.BtnExport->click(); // cancelled: nothing written
    ASSERT_EQ(files.Seen().size(), 3u);
    EXPECT_EQ(files.Seen()[0].fileName, "LogExp");
    EXPECT_EQ(files.Seen()[0].defaultExt, "TXT");
}

TEST_F(LogViewerTest, ExportToAnUnwritableFileShowsFileIoError) {
    AddSession({"Poll Reports", 1, 2, "REG-A"}, "Success", {"first"});
    TfrmViewComLog form(nullptr, nullptr);
    ui::test::ScriptedFileDialogs files;
    // The folder does not exist, so the file cannot be created there.
    files.Expect(ui::FileDialogKind::Save, root / "no such folder" / "LogExp.TXT");
    ScriptedMessages boxes;
    boxes.Expect("File I/O error.");
    form.BtnExport->click();
    EXPECT_TRUE(boxes.AllAnswered());
}

TEST_F(LogViewerTest, MissingOrUnreadableLogOpensAnEmptyViewerQuietly) {
    // Outlives both viewers below, so the final check covers the missing log as well as the
    // unreadable one.
    ScriptedMessages boxes; // no box may appear
    {
        TfrmViewComLog form(nullptr, nullptr);
        EXPECT_FALSE(form.tblLog.Active());
        EXPECT_EQ(form.grdTblLogs->model()->rowCount(), 0);
        EXPECT_TRUE(form.LogLines().empty());
    }
    // Looking at a log that does not exist must not create one.
    EXPECT_FALSE(std::filesystem::exists(dataDir / "CommLog.DB"));
    WriteFileBytes(dataDir / "CommLog.DB", "not a table at all");
    TfrmViewComLog form(nullptr, nullptr);
    EXPECT_FALSE(form.tblLog.Active());
    EXPECT_TRUE(boxes.Seen().empty());
}

} // namespace
