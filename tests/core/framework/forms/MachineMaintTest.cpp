// "Machine Maintenance": filling from the machine, the save checks in their
// order, what is written, Cancel, the port picker and the program-id editor.
#include "tests/core/framework/forms/MachineFormsFixture.h"

#include "core/framework/forms/EcrPrgOptsU.h"
#include "platform/ui/Guard.h"
#include "platform/ui/testing/Shots.h"
#include "platform/ui/testing/TextFit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTreeWidget>

using namespace ecr;
using namespace ecr::test;

namespace {

// Keeps a non-modal dialog and its context as members, so that a test can type, save and look at
// the fields in turn. The dialog works on the machine passed to Open and not on a record in the
// machine file.
class MachineMaintTest : public MachineFormsTest {
protected:
    // Shows the dialog on `machine` (not modal) in the mode with the ids in use.
    TfmMachineMaint& Open(tMachine& machine, int mode, std::vector<std::string> idsInUse) {
        // The old dialog was given a raw pointer to the old context, so it has to go before that
        // context is replaced.
        form.reset();
        context = std::make_unique<TMachineMaintContext>();
        // Only the address is kept: a save writes into the caller's own machine, which is why the
        // tests can check it directly.
        context->Machine = &machine;
        context->Mode = mode;
        context->IdsInUse = std::move(idsInUse);
        form = std::make_unique<TfmMachineMaint>(nullptr, context.get());
        form->show();
        // QApplication::focusWidget answers a widget only while a window of the application is
        // active, and the tests on refused saves ask for it. Processing the events lets the
        // activation take effect.
        form->activateWindow();
        QApplication::processEvents();
        return *form;
    }
    // Presses Save; answers the one message it shows (if any) and returns its text.
    std::string Save() {
        // Lives for this one call, so Seen holds only the messages of this save and not those of
        // an earlier one.
        ScriptedMessages local;
        local.AnswerAll(mrOk);
        form->btnSave->click();
        QApplication::processEvents();
        // An empty string means that no message appeared, which the tests take as a successful
        // save. With several messages only the first is returned.
        return local.Seen().empty() ? std::string() : local.Seen().front().text;
    }

    // Declared before the form, so it is destroyed after it: members go in reverse order and the
    // form points to the context.
    std::unique_ptr<TMachineMaintContext> context;
    std::unique_ptr<TfmMachineMaint> form;
};

// Contact, fax and dial string are set here; the other expected texts come from NewMachine.
// Numbers such as the store number 12 are compared as the text the field shows.
TEST_F(MachineMaintTest, FieldsAreFilledFromTheMachine) {
    auto m = NewMachine("A1");
    m->Contact1 = "Pat";
    m->Fax = "(217)555-0199";
    m->DialStr = "9,5550100";
    TfmMachineMaint& f = Open(*m, 0, {"A1"});
    EXPECT_EQ(f.windowTitle(), "Machine Maintenance");
    const std::pair<QLineEdit*, const char*> fields[] = {
        {f.edtMachineID, "A1"},    {f.edtAddress, "1 Main St"},
        {f.edtContact1, "Pat"},    {f.edtCity, "Springfield"},
        {f.edtState, "IL"},        {f.edtManufacturer, "Testmaker"},
        {f.edtModel, "100"},       {f.edtROMVersion, "ROM UNDEFINED"},
        {f.edtProgramID, "PA1"},   {f.edtStoreNumber, "12"},
        {f.edtMachineNumber, "3"}, {f.EdtComPort, "Direct to COM1"},
        {f.edtSwitchNumber, "2"},  {f.edtDialStr, "9,5550100"},
        {f.edtCurrency, "2"}};
    for (const auto& [edit, text] : fields)
        EXPECT_EQ(edit->text(), text) << edit->objectName().toStdString();
    // The masked fields are read through their own Text. The zip code appears as plain digits,
    // phone and fax with their brackets and dash.
    EXPECT_EQ(f.mskZip->Text(), "62701");
    EXPECT_EQ(f.mskPhone->Text(), "(217)555-0100");
    EXPECT_EQ(f.mskFax->Text(), "(217)555-0199");
    EXPECT_EQ(f.cbBaudRate->currentText(), "9600");
    EXPECT_EQ(f.cbSwtchTyp->currentText(), "4 Port");
    EXPECT_EQ(f.edtMachineID->maxLength(), 24);
    // A braced list in a range-for needs one common type. EdtComPort has a type of its own, so it
    // is cast to QLineEdit pointer like the others.
    for (QLineEdit* ro :
         {f.edtManufacturer, f.edtModel, f.edtROMVersion, static_cast<QLineEdit*>(f.EdtComPort)})
        EXPECT_TRUE(ro->isReadOnly()) << ro->objectName().toStdString();
    QStringList rates, types;
    for (int i = 0; i < f.cbBaudRate->count(); ++i)
        rates << f.cbBaudRate->itemText(i);
    for (int i = 0; i < f.cbSwtchTyp->count(); ++i)
        types << f.cbSwtchTyp->itemText(i);
    EXPECT_EQ(rates, (QStringList{"1200", "2400", "4800", "9600", "19200", "38400", "57600"}));
    EXPECT_EQ(types, (QStringList{"None", "4 Port", "8 Port", "Distributed", "CAS-81"}));
    QStringList panels;
    for (QGroupBox* g : {f.pnlGeneral, f.pnlEcr, f.pnlComm, f.pnlHistory})
        panels << g->title();
    EXPECT_EQ(panels,
              (QStringList{"General Info", "ECR Information", "Communications", "Historical Information"}));
}

// The two lists treat an unknown value differently. 300 is not among the baud rates and leaves the
// box without a choice, while the switch type 16 Port falls back to None.
TEST_F(MachineMaintTest, UnknownBaudRateShowsNoneChosenAndUnknownSwitchTypeShowsNone) {
    auto m = NewMachine("A1");
    m->BaudRate = 300;
    m->SwitchType = "16 Port";
    TfmMachineMaint& f = Open(*m, 0, {"A1"});
    EXPECT_EQ(f.cbBaudRate->currentIndex(), -1);
    EXPECT_EQ(f.cbSwtchTyp->currentText(), "None");
    // With no rate chosen the save is refused, so an unknown rate has to be replaced by a listed
    // one before the machine can be saved.
    EXPECT_EQ(Save(), "Please enter a Baud Rate");
}

// The checks run in their order: each fix reveals the next message, and the
// focus goes to the field at fault.
TEST_F(MachineMaintTest, SaveChecksRunInOrderWithTheFocusOnTheField) {
    // A new machine with only its register model set, so that port and baud rate are missing from
    // the start. With mode 1 the typed a1 clashes with A1 in the list of ids; the tests that open
    // with mode 0 can save A1 although it is listed.
    tMachine m;
    m.SetEcr(std::make_unique<tEcrTest100>());
    TfmMachineMaint& f = Open(m, 1, {"A1", "B2"});
    f.edtMachineID->setText("a1");
    f.edtProgramID->clear();

    // One refusal: the message expected, the widget that must get the focus, and the change that
    // removes this fault and no later one.
    struct Step {
        const char* message;
        QWidget* field;
        std::function<void()> fix;
    };
    // The order of the rows is the order of the checks. The first fix empties the id, which ends
    // the clash and brings up the message for a missing id; the last one leaves nothing to refuse.
    const Step steps[] = {
        {"This Machine ID is already being used", f.edtMachineID, [&] { f.edtMachineID->clear(); }},
        {"Please enter a Machine ID", f.edtMachineID, [&] { f.edtMachineID->setText("C3"); }},
        {"Please enter a Program ID", f.edtProgramID, [&] { f.edtProgramID->setText("STORE-C3"); }},
        {"Please enter a Comm Port", f.EdtComPort, [&] { f.EdtComPort->setText("Direct to COM2"); }},
        {"Please enter a Baud Rate", f.cbBaudRate, [&] { f.cbBaudRate->setCurrentText("4800"); }},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(Save(), step.message);
        EXPECT_TRUE(f.isVisible()) << "stays open";
        // Checked before the fix runs, as changing a field is not meant to be what moves the
        // focus.
        EXPECT_EQ(QApplication::focusWidget(), step.field) << step.message;
        step.fix();
    }
    EXPECT_EQ(Save(), "");
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(m.MachineId, "C3");
    EXPECT_EQ(m.ProgramID, "STORE-C3");
    EXPECT_EQ(m.CommPort, "Direct to COM2");
    EXPECT_EQ(m.BaudRate, 4800);
    // No switch type was chosen in this test, so None is what an untouched box writes.
    EXPECT_EQ(m.SwitchType, "None");
}

// Covers the way back from text to the machine's own types, with a new value in each field so that
// a field left unwritten would show its old one.
TEST_F(MachineMaintTest, SaveWritesEveryFieldConverted) {
    auto m = NewMachine("A1");
    TfmMachineMaint& f = Open(*m, 0, {"A1"});
    f.edtContact2->setText("Lee");
    f.mskZip->SetText("10001");
    // Plain digits go in and the mask supplies the rest: 2125550142 is stored as (212)555-0142.
    f.mskFax->SetText("2125550142");
    f.edtStoreNumber->setText("77");
    // The blanks around the number are dropped before it is converted, giving 123456.
    f.edtMachineNumber->setText(" 123456 ");
    f.edtSwitchNumber->setText("5");
    f.cbSwtchTyp->setCurrentText("CAS-81");
    f.edtCurrency->setText("3");
    f.edtDialStr->setText("5550199");
    EXPECT_EQ(Save(), "");
    EXPECT_EQ(m->Contact2, "Lee");
    EXPECT_EQ(m->Zip, 10001);
    EXPECT_EQ(m->Fax, "(212)555-0142");
    EXPECT_EQ(m->StoreNumber, 77);
    EXPECT_EQ(m->MachineNumber, 123456);
    EXPECT_EQ(m->SwitchNumber, 5);
    EXPECT_EQ(m->SwitchType, "CAS-81");
    EXPECT_EQ(m->Currency, 3);
    EXPECT_EQ(m->DialStr, "5550199");
}

// One text typed into one field. The field is a pointer to member, because the cases are built
// before any dialog exists; the test applies it to the open form with the .* operator.
struct RefusalCase {
    const char* name;
    QLineEdit* TfmMachineMaint::*field;
    const char* typed;
    const char* messagePart; // empty: saved
};
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

// Builds on MachineMaintTest to have Open and Save, and adds the parameter.
class MaintRefusals : public MachineMaintTest, public ::testing::WithParamInterface<RefusalCase> {};

// Machine numbers travel in six digits, and a program id becomes part of the
// tables' file names: both are refused with a message before anything is written.
TEST_P(MaintRefusals, RefusedWithAMessageAndNothingWritten) {
    const RefusalCase& c = GetParam();
    auto m = NewMachine("A1");
    TfmMachineMaint& f = Open(*m, 0, {"A1"});
    (f.*c.field)->setText(c.typed);
    const std::string message = Save();
    // Looks at the first character: an empty string starts with its terminator and marks a case
    // that must save. The return is needed because a saved 999999 or Store 7_A.1 does change the
    // values compared below.
    if (!*c.messagePart) {
        EXPECT_EQ(message, "");
        return;
    }
    EXPECT_NE(message.find(c.messagePart), std::string::npos) << message;
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f.*c.field);
    // 3 and PA1 are the values from NewMachine. They are checked for each refused case, whichever
    // field was at fault.
    EXPECT_EQ(m->MachineNumber, 3);
    EXPECT_EQ(m->ProgramID, "PA1");
}

// The cases sit on both sides of the limits: 999999 is saved and 1234567 refused, and 256 is one
// above the highest currency value. A single dot in a program id is accepted, as in Store 7_A.1,
// but two in a row are refused with a message of their own. An empty number field is refused and
// not read as 0. Where the full sentence is given, it also fixes the field name, the range and the
// quoted input.
INSTANTIATE_TEST_SUITE_P(
    Fields, MaintRefusals,
    ::testing::Values(
        RefusalCase{"SevenDigitMachineNumber", &TfmMachineMaint::edtMachineNumber, "1234567", "six digits"},
        RefusalCase{"NegativeMachineNumber", &TfmMachineMaint::edtMachineNumber, "-1", "six digits"},
        RefusalCase{"SixDigitMachineNumber", &TfmMachineMaint::edtMachineNumber, "999999", ""},
        RefusalCase{"ProgramIdWithSlash", &TfmMachineMaint::edtProgramID, "../other", "may hold only"},
        RefusalCase{"ProgramIdWithBackslash", &TfmMachineMaint::edtProgramID, "a\\b", "may hold only"},
        RefusalCase{"ProgramIdWithDots", &TfmMachineMaint::edtProgramID, "a..b", "may not contain"},
        RefusalCase{"PlainProgramId", &TfmMachineMaint::edtProgramID, "Store 7_A.1", ""},
        RefusalCase{"CurrencyBeyondAByte", &TfmMachineMaint::edtCurrency, "256", "0 to 255"},
        // A number refused names its field and range.
        RefusalCase{"LettersInStoreNumber", &TfmMachineMaint::edtStoreNumber, "abc",
                    "The Store Number must be a whole number from 0 to 2147483647; 'abc' is not."},
        RefusalCase{"ElevenDigitMachineNumber", &TfmMachineMaint::edtMachineNumber, "99999999999",
                    "The Machine Number must be a whole number from 0 to 999999 (six digits at most); "
                    "'99999999999' is not."},
        RefusalCase{"EmptySwitchNumber", &TfmMachineMaint::edtSwitchNumber, "",
                    "The Switch Number must be a whole number from 0 to 2147483647"},
        RefusalCase{"LettersInCurrency", &TfmMachineMaint::edtCurrency, "x2",
                    "The Currency Decimal Places must be a whole number from 0 to 255; 'x2' is not."}),
    [](const auto& info) { return std::string(info.param.name); });

// The city is changed to a valid text before the store number is spoiled. It must still read
// Springfield afterwards, so the numbers have to be checked before the first field is written, not
// while writing.
TEST_F(MachineMaintTest, ANumberFieldWithoutANumberStopsTheSaveNamingTheField) {
    auto m = NewMachine("A1");
    TfmMachineMaint& f = Open(*m, 0, {"A1"});
    f.edtCity->setText("Changed");
    f.edtStoreNumber->setText("12x");
    EXPECT_EQ(Save(), "The Store Number must be a whole number from 0 to 2147483647; '12x' is not.");
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), f.edtStoreNumber);
    EXPECT_EQ(m->City, "Springfield") << "nothing written";
}

// A typed program id goes to the tables at once, before Save, so Cancel has to undo it. Tables 1
// and 2 start with different ids, which shows that each gets back its own and not one common
// value.
TEST_F(MachineMaintTest, TypingAProgramIdSetsEveryTableAndCancelGivesEachItsOwnBack) {
    auto m = NewMachine("A1");
    tEcr& ecr = *m->FEcr();
    ecr.Prg(1)->SetProgramID("DEPTS");
    ecr.Prg(2)->SetProgramID(""); // unset: reads "Default"
    TfmMachineMaint& f = Open(*m, 0, {"A1"});
    f.edtProgramID->setText("NEWSET");
    EXPECT_EQ(ecr.Prg(1)->ProgramID(), "NEWSET");
    EXPECT_EQ(ecr.Prg(2)->ProgramID(), "NEWSET");
    f.edtProgramID->setText("bad/id");
    EXPECT_EQ(ecr.Prg(1)->ProgramID(), "NEWSET") << "an id with a path character is not handed on";
    f.btnCancel->click();
    EXPECT_EQ(f.result(), QDialog::Rejected);
    // StoredProgramID is compared because ProgramID reads Default for an unset table and so could
    // not tell an unset id from a stored Default.
    EXPECT_EQ(ecr.Prg(1)->StoredProgramID(), "DEPTS");
    EXPECT_EQ(ecr.Prg(2)->StoredProgramID(), "");
    EXPECT_EQ(m->ProgramID, "PA1");
}

// Closing the window does not go through the Cancel button. OTHER has already reached the tables
// by then, so this way out must restore them as well.
TEST_F(MachineMaintTest, ClosingTheWindowCancelsToo) {
    auto m = NewMachine("A1");
    m->FEcr()->Prg(1)->SetProgramID("DEPTS");
    TfmMachineMaint& f = Open(*m, 0, {"A1"});
    f.edtProgramID->setText("OTHER");
    f.close();
    EXPECT_EQ(m->FEcr()->Prg(1)->ProgramID(), "DEPTS");
}

// Here the machine opens the dialog itself and blocks until it is closed, so the dialog is driven
// by a step and not through Open.
TEST_F(MachineMaintTest, DoMaintRunsTheDialogModallyAndAnswersWhetherSaved) {
    auto m = NewMachine("A1");
    bool saved = false;
    DriveModals({OnMaint([](TfmMachineMaint& f) {
                    f.edtState->setText("WI");
                    f.btnSave->click();
                })},
                [&] { saved = m->DoMaint(0, {"A1"}); });
    EXPECT_TRUE(saved);
    EXPECT_EQ(m->State, "WI");
    // saved is still true from the first run, so it turns false only if the cancelled run answers
    // so.
    DriveModals({OnMaint([](TfmMachineMaint& f) { f.btnCancel->click(); })},
                [&] { saved = m->DoMaint(0, {"A1"}); });
    EXPECT_FALSE(saved);
}

// The entry picked in the device list and the port the field must show afterwards.
struct PickCase {
    const char* name;
    const char* choose; // null: cancel
    const char* expected;
};
void PrintTo(const PickCase& c, std::ostream* os) {
    *os << c.name;
}

class PortPicker : public MachineMaintTest, public ::testing::WithParamInterface<PickCase> {};

// The field starts with Direct to COM1, yet the picker must open on Direct to COM3, so the
// starting entry does not follow the current port.
TEST_P(PortPicker, AClickOnTheCommPortOpensTheDeviceSelectionAtComThree) {
    const PickCase& c = GetParam();
    auto m = NewMachine("A1");
    TfmMachineMaint& f = Open(*m, 0, {"A1"});
    QString highlighted;
    QStringList offered;
    QStringList devices; // what each entry opens
    DriveModals({[&](QDialog& dlg) {
                    EXPECT_EQ(dlg.windowTitle(), "Device Selection");
                    auto* lb = Named<QTreeWidget>(dlg, "lbDevices");
                    ASSERT_NE(lb, nullptr);
                    // Taken before anything is picked, since choosing an entry moves the current
                    // item. Without a current item the text stays empty and the comparison below
                    // fails instead of crashing.
                    highlighted = lb->currentItem() ? lb->currentItem()->text(0) : QString();
                    for (int i = 0; i < lb->topLevelItemCount(); ++i) {
                        offered << lb->topLevelItem(i)->text(0);
                        devices << lb->topLevelItem(i)->text(1);
                    }
                    if (!c.choose) {
                        Named<QPushButton>(dlg, "btnCancel")->click();
                        return;
                    }
                    // front() needs a match, so each case has to name one of the offered entries
                    // exactly.
                    lb->setCurrentItem(lb->findItems(c.choose, Qt::MatchExactly, 0).front());
                    Named<QPushButton>(dlg, "btnOK")->click();
                }},
                [&] {
                    // The press alone opens the picker; no release is sent. sendEvent delivers
                    // directly and returns only when the modal picker is closed, so it belongs in
                    // the action that DriveModals runs.
                    QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                                      Qt::LeftButton, Qt::NoModifier);
                    QApplication::sendEvent(f.EdtComPort, &press);
                });
    EXPECT_EQ(offered, (QStringList{"Hayes Optima", "Direct to COM1", "Direct to COM3"}));
    // The modem and Direct to COM1 share /dev/ttyS0, so the device alone does not identify an
    // entry. The device numbers count from 0: COM1 is ttyS0 and COM3 is ttyS2.
    EXPECT_EQ(devices, (QStringList{"modem on /dev/ttyS0", "/dev/ttyS0", "/dev/ttyS2"}));
    EXPECT_EQ(highlighted, "Direct to COM3");
    // After a cancel the field still holds Direct to COM1, the port from NewMachine.
    EXPECT_EQ(f.EdtComPort->text(), c.expected);
}

// The null pointer stands for pressing Cancel, so the expected port is the one the machine already
// had.
INSTANTIATE_TEST_SUITE_P(Choices, PortPicker,
                         ::testing::Values(PickCase{"Modem", "Hayes Optima", "Hayes Optima"},
                                           PickCase{"DirectLine", "Direct to COM3", "Direct to COM3"},
                                           PickCase{"Cancelled", nullptr, "Direct to COM1"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Replaces the fixture's choices with a single line, so the entry the picker prefers is missing.
TEST_F(MachineMaintTest, WithoutComThreeThePickerStartsOnTheFirstDevice) {
    TfmGetCommPort::SetChoiceSource([] {
        return std::vector<TDeviceChoice>{{"Direct to COM1", true, 1, "/dev/ttyS0"}};
    });
    // This port is not offered. The picker has to start on the first entry all the same, and OK
    // overwrites the string with the entry that was highlighted.
    std::string port = "Direct to COM9";
    QString highlighted;
    bool chosen = false;
    DriveModals({[&](QDialog& dlg) {
                    auto* lb = Named<QTreeWidget>(dlg, "lbDevices");
                    highlighted = lb->currentItem()->text(0);
                    Named<QPushButton>(dlg, "btnOK")->click();
                }},
                [&] {
                    // The picker is run on its own, without the maintenance dialog, so its result
                    // and the changed string can be checked directly.
                    TfmGetCommPort picker;
                    chosen = picker.Execute(port);
                });
    EXPECT_TRUE(chosen);
    EXPECT_EQ(highlighted, "Direct to COM1");
    EXPECT_EQ(port, "Direct to COM1");
}

// The id in the field and the id of table 1 are made to differ, to show which of them the editor
// offers.
TEST_F(MachineMaintTest, EditEcrOpensTheProgramIdEditorWithTheTypedIdAsDefault) {
    auto m = NewMachine("A1");
    TfmMachineMaint& f = Open(*m, 0, {"A1"});
    f.edtProgramID->setText("TYPED");
    // Typing TYPED has just set all the tables, so without this line they would hold the expected
    // id before the editor opened and the test would prove nothing.
    m->FEcr()->Prg(1)->SetProgramID("ONE"); // changed behind the field's back
    DriveModals({[](QDialog& dlg) {
                    ASSERT_EQ(dlg.objectName(), "TfmEcrPrgOpts");
                    // Pressed without typing an id first, so the editor has to apply its default.
                    // It goes to each table and replaces ONE in the first.
                    Named<QPushButton>(dlg, "btnSetPrgId")->click();
                    Named<QPushButton>(dlg, "btnExit")->click();
                }},
                [&] { f.btnEditECR->click(); });
    for (int i = 1; i <= m->FEcr()->PrgCount(); ++i)
        EXPECT_EQ(m->FEcr()->Prg(i)->ProgramID(), "TYPED");
}

// Contact and dial string are filled as well, so that the picture and the fit check cover fields
// NewMachine may leave short.
TEST_F(MachineMaintTest, Screenshot) {
    auto m = NewMachine("Downtown 01");
    m->Contact1 = "Pat Jones";
    m->DialStr = "9,5550100";
    TfmMachineMaint& f = Open(*m, 0, {"Downtown 01"});
    ui::test::ShowAndShoot(&f, "MachineMaintenance");
    ui::test::ExpectTextFits(&f, "MachineMaintenance");
    // A label narrower than its size hint would show its text cut off; the same holds for the
    // buttons below.
    for (QLabel* label : f.findChildren<QLabel*>())
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString() << " is clipped";
    for (QPushButton* b : f.findChildren<QPushButton*>())
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString() << " is clipped";
}

} // namespace
