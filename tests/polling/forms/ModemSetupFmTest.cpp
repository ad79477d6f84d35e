// "Modem Selection" and "Modem Properties", driven offscreen by their named controls:
// a modem saved to "modems.cfg", an edited one kept in its place, refused entries.
#include "tests/core/framework/forms/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempEnv.h"

#include "platform/comm/ModemConfig.h"
#include "polling/forms/CommSetupFm.h"
#include "polling/forms/ModemSetupFm.h"

#include <gtest/gtest.h>

using namespace ecr;
using namespace ecr::test;

namespace {

// The modem list and the properties hook are static state that outlives a test, so both are reset
// around each one; otherwise a modem saved by one test would shift the rows and counts expected by
// the next.
class ModemSetupTest : public TempEnvTest {
protected:
    void SetUp() override {
        TempEnvTest::SetUp();
        TModem::SetModems({});
        InstallModemProperties();
    }
    void TearDown() override {
        SetModemPropertiesHook({});
        TModem::SetModems({});
        TempEnvTest::TearDown();
    }

    // A step choosing row `row` of "Modem Selection" and pressing OK.
    static ModalStep Choose(int row) {
        // The row is captured by value because the step runs later, inside DriveModals, when
        // Choose has already returned and its parameter is gone.
        return [row](QDialog& d) {
            EXPECT_EQ(d.windowTitle(), "Modem Selection");
            Named<QListWidget>(d, "lstModems")->setCurrentRow(row);
            Named<QPushButton>(d, "btnOK")->click();
        };
    }
};

TEST_F(ModemSetupTest, ANewModemIsSaved) {
    ScriptedMessages messages;
    // The list starts empty, so row 0 is the "(New Modem)" entry, which comes after the saved
    // modems.
    const size_t steps = DriveModals({Choose(0),
                                      [](QDialog& d) {
                                          EXPECT_EQ(d.windowTitle(), "Modem Properties");
                                          Named<QLineEdit>(d, "edtName")->setText("Office Modem");
                                          Named<QComboBox>(d, "cbxDevice")->setCurrentText("/dev/ttyUSB3");
                                          auto* baud = Named<QComboBox>(d, "cbxBaud");
                                          // findText gives -1 when the rate is not offered; that
                                          // would clear the selection, and the baud check below
                                          // would fail.
                                          baud->setCurrentIndex(baud->findText("19200"));
                                          Named<QLineEdit>(d, "edtInit")->setText("AT&F E0");
                                          Named<QLineEdit>(d, "edtDial")->setText("ATDP");
                                          Named<QSpinBox>(d, "edtAnswer")->setValue(45);
                                          Named<QPushButton>(d, "btnOK")->click();
                                      }},
                                     [] { RunModemProperties(nullptr); });
    EXPECT_EQ(steps, 2u);
    // This has to stop the test on failure, since the next line takes element 0.
    ASSERT_EQ(TModem::Modems().size(), 1u);
    const TModemInfo& m = TModem::Modems()[0];
    EXPECT_EQ(m.name, "Office Modem");
    EXPECT_EQ(m.device, "/dev/ttyUSB3");
    // A device path and a COM number exclude each other: a path leaves the number at 0, while
    // "COM5" in the next test gives number 5 and an empty device.
    EXPECT_EQ(m.comNumber, 0);
    EXPECT_EQ(m.baud, 19200);
    EXPECT_EQ(m.initString, "AT&F E0");
    EXPECT_EQ(m.dialCommand, "ATDP");
    EXPECT_EQ(m.answerSeconds, 45);
    // The name is written as a section heading in square brackets with the device on the line
    // after it, so both are matched as one piece of text.
    EXPECT_NE(ReadFileBytes(engineDir / "modems.cfg").find("[Office Modem]\nDevice=/dev/ttyUSB3\n"),
              std::string::npos);
    EXPECT_TRUE(messages.Seen().empty());
}

TEST_F(ModemSetupTest, AnEditedModemKeepsItsPlace) {
    // "Second" has no device path but COM number 2, which the dialog must show as "COM2". "First"
    // gives only a name and a device and takes defaults for the rest.
    SaveModemConfig({{"First", "/dev/ttyS0"}, {"Second", "", 2, 2400, "ATZ", "ATDT", 30}});
    DriveModals({Choose(1),
                 [](QDialog& d) {
                     EXPECT_EQ(Named<QLineEdit>(d, "edtName")->text(), "Second");
                     EXPECT_EQ(Named<QComboBox>(d, "cbxDevice")->currentText(), "COM2");
                     EXPECT_EQ(Named<QComboBox>(d, "cbxBaud")->currentText(), "2400");
                     EXPECT_EQ(Named<QSpinBox>(d, "edtAnswer")->value(), 30);
                     // The blanks around the name must be trimmed: "  Renamed " is saved as
                     // "Renamed".
                     Named<QLineEdit>(d, "edtName")->setText("  Renamed ");
                     Named<QComboBox>(d, "cbxDevice")->setCurrentText("COM5");
                     Named<QPushButton>(d, "btnOK")->click();
                 }},
                [] { RunModemProperties(nullptr); });
    // Loading again makes the checks below cover what was saved to the file, not just the list the
    // dialog left in memory.
    LoadModemConfig();
    ASSERT_EQ(TModem::Modems().size(), 2u);
    EXPECT_EQ(TModem::Modems()[0].name, "First");
    EXPECT_EQ(TModem::Modems()[1].name, "Renamed");
    EXPECT_EQ(TModem::Modems()[1].comNumber, 5);
    EXPECT_EQ(TModem::Modems()[1].device, "");
    // The rate was not touched in the dialog, so it has to come through the edit unchanged.
    EXPECT_EQ(TModem::Modems()[1].baud, 2400);
}

TEST_F(ModemSetupTest, CancelledSelectionEndsQuietly) {
    SaveModemConfig({{"First", "/dev/ttyS0"}});
    ScriptedMessages messages;
    const size_t steps = DriveModals({[](QDialog& d) {
                                         auto* list = Named<QListWidget>(d, "lstModems");
                                         // A failed ASSERT returns from this lambda only, so
                                         // Cancel would then not be clicked.
                                         ASSERT_EQ(list->count(), 2);
                                         EXPECT_EQ(list->item(0)->text(), "First");
                                         EXPECT_EQ(list->item(1)->text(), "(New Modem)");
                                         Named<QPushButton>(d, "btnCancel")->click();
                                     }},
                                     [] { RunModemProperties(nullptr); });
    // One step means that cancelling the selection never opened "Modem Properties".
    EXPECT_EQ(steps, 1u);
    EXPECT_TRUE(messages.Seen().empty());
    EXPECT_EQ(TModem::Modems().size(), 1u);
}

TEST_F(ModemSetupTest, RefusedEntriesKeepTheDialogOpenAndSaveNothing) {
    // Saving also fills TModem::Modems(), which is handed to each dialog below without a load; the
    // "OTHER" case needs this entry to collide with.
    SaveModemConfig({{"Other", "/dev/ttyS0"}});
    // Each case spoils a single field and keeps the others acceptable, so the expected message can
    // be put down to that field.
    struct Case {
        const char* what;
        const char* name;
        const char* device;
        const char* init;
        const char* dial;
        const char* message; // part of the refusal's text
    };
    // "OTHER" against the saved "Other" shows that names are compared without regard to case, and
    // three blanks count as no name. In "AT\x1BZ" the escape ends before Z, which is not a hex
    // digit.
    const Case cases[] = {
        {"CR in the init command", "M", "/dev/ttyS1", "ATZ\rATDT5551234", "ATDT", "printable"},
        {"LF in the dial command", "M", "/dev/ttyS1", "ATZ", "ATDT\n", "printable"},
        {"control character in the init command", "M", "/dev/ttyS1", "AT\x1BZ", "ATDT", "printable"},
        {"no name", "   ", "/dev/ttyS1", "ATZ", "ATDT", "needs a name"},
        {"bracket in the name", "A]B", "/dev/ttyS1", "ATZ", "ATDT", "\"]\""},
        {"a direct line's name", "Direct to COM1", "/dev/ttyS1", "ATZ", "ATDT", "Direct to COM"},
        {"a name in use", "OTHER", "/dev/ttyS1", "ATZ", "ATDT", "already exists"},
        {"no device", "M", "", "ATZ", "ATDT", "device"},
        {"no dial command", "M", "/dev/ttyS1", "ATZ", "", "dial command"},
    };
    const std::string before = ReadFileBytes(engineDir / "modems.cfg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedMessages messages;
        messages.Expect(c.message);
        // Index -1 stands for a new modem, not an edit of a listed one. The dialog is built
        // without being executed, so the click runs its OK handler directly and the result can be
        // read on the next lines.
        TfmModemProperties dlg(nullptr, TModem::Modems(), -1);
        dlg.edtName->setText(c.name);
        dlg.cbxDevice->setCurrentText(c.device);
        dlg.edtInit->setText(c.init);
        dlg.edtDial->setText(c.dial);
        dlg.btnOK->click();
        EXPECT_TRUE(messages.AllAnswered());
        EXPECT_NE(dlg.result(), QDialog::Accepted);
        EXPECT_EQ(ReadFileBytes(engineDir / "modems.cfg"), before);
        EXPECT_EQ(TModem::Modems().size(), 1u);
    }
}

} // namespace
