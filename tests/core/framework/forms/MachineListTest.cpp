// "Machine List": adding, duplicating, editing, deleting and selecting machines
// through the maintenance dialog, on the machine file of the test's data folder.
#include "tests/core/framework/forms/MachineFormsFixture.h"

#include "core/framework/forms/QrMachine.h"
#include "platform/ui/Help.h"
#include "platform/ui/testing/ScriptedFileDialogs.h"
#include "platform/ui/testing/Shots.h"
#include "platform/ui/testing/TextFit.h"
#include "tests/support/FixedClock.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPushButton>

using namespace ecr;
using namespace ecr::test;

namespace {

using MachineListTest = MachineFormsTest;

// Turns the literals into std::string values, so that EXPECT_EQ on two vectors compares text and
// not pointers.
std::vector<std::string> Ids(std::initializer_list<const char*> ids) {
    return {ids.begin(), ids.end()};
}

// The machines are stored as B2, A1, C3 and expected as A1, B2, C3, so the order has to come from
// the key and not from the order of storing.
TEST_F(MachineListTest, ListsTheStoredMachinesInKeyOrderWithTheFirstHighlighted) {
    for (const char* id : {"B2", "A1", "C3"})
        Store(*NewMachine(id));
    TfmMachSelct& form = OpenList();
    EXPECT_EQ(form.windowTitle(), "Machine List");
    EXPECT_EQ(form.Entries(), Ids({"A1", "B2", "C3"}));
    // Row 0 is current without a call to Highlight. The tests below that press Duplicate, Edit or
    // Delete Machine straight after OpenList depend on this.
    EXPECT_EQ(form.MachineList->currentRow(), 0);
    EXPECT_TRUE(form.btnSelect->isEnabled());
    const std::pair<QPushButton*, const char*> captions[] = {{form.btnAddMachine, "Add Machine"},
                                                             {form.btnDup, "Duplicate"},
                                                             {form.btnEdit, "Edit"},
                                                             {form.btnDeleteMachine, "Delete Machine"},
                                                             {form.btnSelect, "Select"},
                                                             {form.btnListing, "Print Listing"},
                                                             {form.btnHelp, "Help"},
                                                             {form.btnCancel, "Cancel"}};
    for (const auto& [button, caption] : captions)
        EXPECT_EQ(button->text(), caption);
}

// Add runs three steps in turn: manufacturer, model, then the maintenance dialog. The new id B2
// sorts between the two stored ones, so its place in the list shows that it was inserted in order
// and not appended.
TEST_F(MachineListTest, AddChoosesAModelThenStoresListsAndHighlightsTheNewMachine) {
    Store(*NewMachine("A1"));
    Store(*NewMachine("C3"));
    TfmMachSelct& form = OpenList();
    const size_t ran =
        DriveModals({ChooseListItem("Testmaker"), ChooseListItem("100"), OnMaint([](TfmMachineMaint& f) {
                         // These three texts are present before anything is typed: the first two
                         // carry over the choices made in the steps before.
                         EXPECT_EQ(f.edtManufacturer->text(), "Testmaker");
                         EXPECT_EQ(f.edtModel->text(), "100");
                         EXPECT_EQ(f.edtROMVersion->text(), "ROM UNDEFINED");
                         FillRequired(f, "B2");
                         f.btnSave->click();
                     })},
                    [&] { form.btnAddMachine->click(); });
    // Expectations inside a step count for nothing if its dialog never opens, so the number of
    // steps that ran is checked as well.
    EXPECT_EQ(ran, 3u);
    EXPECT_EQ(form.Entries(), Ids({"A1", "B2", "C3"}));
    // The highlight was on A1 when the list opened and must have moved to the new entry.
    EXPECT_EQ(form.MachineList->currentItem()->text(), "B2");
    // Reads the record back by its key, so the checks below cover what was stored and not what the
    // dialog showed. The program id, baud rate and port are those set by FillRequired, as the step
    // types nothing else.
    std::unique_ptr<tMachine> stored = GetMachine("B2");
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->ProgramID, "PRGB2");
    EXPECT_EQ(stored->BaudRate, 19200);
    EXPECT_EQ(stored->CommPort, "Direct to COM3");
    ASSERT_NE(stored->FEcr(), nullptr);
    EXPECT_EQ(stored->FEcr()->ClassName(), "tEcrTest100");
    // Prg counts from 1, so the loop includes PrgCount itself.
    for (int i = 1; i <= stored->FEcr()->PrgCount(); ++i)
        EXPECT_EQ(stored->FEcr()->Prg(i)->ProgramID(), "PRGB2") << "the typed id reached every table";
}

// One step is enough: rejecting the first selection dialog ends the whole Add, with no maintenance
// dialog after it. Both the list and the machine file are checked, since either could change
// without the other.
TEST_F(MachineListTest, CancellingTheModelSelectionDoesNothingAndSaysNothing) {
    Store(*NewMachine("A1"));
    TfmMachSelct& form = OpenList();
    DriveModals({[](QDialog& dlg) { dlg.reject(); }}, [&] { form.btnAddMachine->click(); });
    EXPECT_EQ(form.Entries(), Ids({"A1"}));
    EXPECT_TRUE(boxes->Seen().empty());
    EXPECT_EQ(MachineIds(), Ids({"A1"}));
}

// STORE1 is stored and store1 is typed. The two must count as the same id, and the refusal must
// leave the dialog open for another try.
TEST_F(MachineListTest, AnIdDifferingOnlyInLetterCaseIsRefused) {
    Store(*NewMachine("STORE1"));
    TfmMachSelct& form = OpenList();
    boxes->Expect("This Machine ID is already being used");
    // Recorded inside the step, because the dialog has been closed by the time DriveModals
    // returns.
    bool stayedOpen = false;
    DriveModals({ChooseListItem("Testmaker"), ChooseListItem("100"), OnMaint([&](TfmMachineMaint& f) {
                     FillRequired(f, "store1");
                     f.btnSave->click();
                     stayedOpen = f.isVisible();
                     // A refused save keeps the dialog open, so the step has to close it itself or
                     // the modal call behind Add Machine would not return.
                     f.btnCancel->click();
                 })},
                [&] { form.btnAddMachine->click(); });
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(boxes->AllAnswered());
    EXPECT_EQ(boxes->Seen().front().type, TMsgDlgType::mtError);
    EXPECT_EQ(MachineIds(), Ids({"STORE1"}));
    EXPECT_EQ(form.Entries(), Ids({"STORE1"}));
}

// The copy keeps every checked field except the id, which starts empty. Typing A2 is therefore all
// that a save needs; the program id stays PA1, the one NewMachine gave to A1.
TEST_F(MachineListTest, DuplicateOffersACopyWithoutAnIdAndStoresItAsNew) {
    Store(*NewMachine("A1"));
    TfmMachSelct& form = OpenList();
    DriveModals({OnMaint([](TfmMachineMaint& f) {
                    EXPECT_EQ(f.edtMachineID->text(), "");
                    EXPECT_EQ(f.edtProgramID->text(), "PA1");
                    EXPECT_EQ(f.edtCity->text(), "Springfield");
                    EXPECT_EQ(f.cbSwtchTyp->currentText(), "4 Port");
                    f.edtMachineID->setText("A2");
                    f.btnSave->click();
                })},
                [&] { form.btnDup->click(); });
    EXPECT_EQ(form.Entries(), Ids({"A1", "A2"}));
    // City and store number were not touched in the dialog, so finding them in the new record
    // shows that the copied values are stored too.
    std::unique_ptr<tMachine> copy = GetMachine("A2");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->City, "Springfield");
    EXPECT_EQ(copy->StoreNumber, 12);
    EXPECT_NE(GetMachine("A1"), nullptr) << "the original stays";
}

// A1 is already in the machine file when Save runs. The duplicate check must not count the edited
// machine's own id, or no machine could be edited without renaming it.
TEST_F(MachineListTest, EditingWithoutChangingTheIdSavesWithoutTheDuplicateError) {
    Store(*NewMachine("A1"));
    Store(*NewMachine("B2"));
    TfmMachSelct& form = OpenList();
    DriveModals({OnMaint([](TfmMachineMaint& f) {
                    EXPECT_EQ(f.edtMachineID->text(), "A1");
                    f.edtCity->setText("Shelbyville");
                    f.btnSave->click();
                })},
                [&] { form.btnEdit->click(); });
    EXPECT_TRUE(boxes->Seen().empty());
    EXPECT_EQ(GetMachine("A1")->City, "Shelbyville");
    EXPECT_EQ(form.Entries(), Ids({"A1", "B2"}));
}

// Changing the id changes the key of the record, so a save has to store Z9 and also remove A1;
// otherwise the machine would exist twice.
TEST_F(MachineListTest, EditingUnderANewIdReplacesTheRecordAndTheEntry) {
    Store(*NewMachine("A1"));
    Store(*NewMachine("B2"));
    TfmMachSelct& form = OpenList();
    DriveModals({OnMaint([](TfmMachineMaint& f) {
                    f.edtMachineID->setText("Z9");
                    f.btnSave->click();
                })},
                [&] { form.btnEdit->click(); });
    EXPECT_EQ(form.Entries(), Ids({"Z9", "B2"})) << "the entry is replaced in place";
    // The list shows Z9 before B2 because the entry keeps its row, while the machine file answers
    // in key order. The two agree again when the list is next filled from the file.
    EXPECT_EQ(MachineIds(), Ids({"B2", "Z9"}));
    EXPECT_EQ(GetMachine("A1"), nullptr);
    ASSERT_NE(GetMachine("Z9"), nullptr);
    // The program id does not follow the machine id: it is still PA1 after the change from A1 to
    // Z9.
    EXPECT_EQ(GetMachine("Z9")->ProgramID, "PA1");
}

// Leaving out the machine's own id must not switch the duplicate check off for the others. Typing
// b2 against the stored B2 also shows that letter case is ignored when editing, as it is when
// adding.
TEST_F(MachineListTest, EditingToTheIdOfAnotherMachineIsRefused) {
    Store(*NewMachine("A1"));
    Store(*NewMachine("B2"));
    TfmMachSelct& form = OpenList();
    boxes->Expect("This Machine ID is already being used");
    DriveModals({OnMaint([](TfmMachineMaint& f) {
                    f.edtMachineID->setText("b2");
                    f.btnSave->click();
                    f.btnCancel->click();
                })},
                [&] { form.btnEdit->click(); });
    EXPECT_EQ(MachineIds(), Ids({"A1", "B2"}));
}

// One answer to the confirmation and the ids that remain after it. The same ids are expected in
// the list and in the machine file.
struct DeleteCase {
    const char* name;
    int answer;
    std::vector<std::string> left;
};
// GoogleTest finds this overload through the argument's namespace and prints the case name in
// place of the raw bytes of the struct.
void PrintTo(const DeleteCase& c, std::ostream* os) {
    *os << c.name;
}

// MachineFormsTest takes no parameter, so WithParamInterface is mixed in to give TEST_P its
// GetParam.
class MachineDelete : public MachineFormsTest, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(MachineDelete, AsksFirstAndDeletesOnOk) {
    Store(*NewMachine("A1"));
    Store(*NewMachine("B2"));
    TfmMachSelct& form = OpenList();
    // The list opens with A1 highlighted, so the entry to delete has to be chosen first.
    Highlight(form, "B2");
    ASSERT_NE(GetMachine("B2"), nullptr); // now in the cache
    boxes->Expect("Deleting this machine will also delete schedules associated with it", GetParam().answer);
    form.btnDeleteMachine->click();
    EXPECT_TRUE(boxes->AllAnswered());
    EXPECT_EQ(boxes->Seen().front().buttons, mbOKCancel);
    EXPECT_EQ(form.Entries(), GetParam().left);
    EXPECT_EQ(MachineIds(), GetParam().left);
    // Compares two truth values: after Ok the lookup must give null, after Cancel it must still
    // find B2. The lookup before the deletion matters here, as without it a stale cached machine
    // could not show up.
    EXPECT_EQ(GetMachine("B2") != nullptr, GetParam().answer != mrOk)
        << "a deleted machine is not answered from the cache";
}

// The last argument builds the test name suffix from the case name, which must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Answers, MachineDelete,
                         ::testing::Values(DeleteCase{"Ok", mrOk, {"A1"}},
                                           DeleteCase{"Cancel", mrCancel, {"A1", "B2"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Covers the step from one entry to none, where no row is left to highlight.
TEST_F(MachineListTest, DeletingTheOnlyMachineLeavesAnEmptyListAndAnEmptyListing) {
    Store(*NewMachine("A1"));
    TfmMachSelct& form = OpenList();
    boxes->Expect("Deleting this machine", mrOk);
    form.btnDeleteMachine->click();
    EXPECT_TRUE(form.Entries().empty());
    EXPECT_TRUE(MachineIds().empty());
    // Without entries the listing has no lines at all, not even the title and column headings that
    // a filled listing starts with.
    TQrMachine listing(form.Entries());
    EXPECT_TRUE(listing.TextLines().empty());
    EXPECT_TRUE(listing.IsEmpty());
    // With nothing highlighted the buttons that need an entry do nothing.
    for (QPushButton* b : {form.btnDup, form.btnEdit, form.btnDeleteMachine, form.btnSelect})
        b->click();
    // Select would close the dialog if it accepted, so a visible form shows that the click was
    // ignored.
    EXPECT_TRUE(form.isVisible());
}

// SelectMachine creates its own dialog, so the step has to get at the form by casting the QDialog
// it is handed. B2 is highlighted because A1 would be the answer even if the highlight were
// ignored.
TEST_F(MachineListTest, SelectHandsOverACopyOfTheHighlightedMachine) {
    Store(*NewMachine("A1"));
    Store(*NewMachine("B2"));
    std::unique_ptr<tMachine> chosen;
    DriveModals({[](QDialog& dlg) {
                    auto* form = qobject_cast<TfmMachSelct*>(&dlg);
                    // A failed ASSERT returns from the lambda only, not from the test, which then
                    // goes on to the checks after DriveModals.
                    ASSERT_NE(form, nullptr);
                    Highlight(*form, "B2");
                    form->btnSelect->click();
                }},
                [&] { chosen = SelectMachine(false); });
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->MachineId, "B2");
}

// With true the list serves for maintenance alone: neither the button nor a double click may
// choose a machine, and the caller gets null.
TEST_F(MachineListTest, MaintenanceOnlyDisablesSelectAndTheDoubleClick) {
    Store(*NewMachine("A1"));
    std::unique_ptr<tMachine> chosen;
    DriveModals({[](QDialog& dlg) {
                    auto* form = qobject_cast<TfmMachSelct*>(&dlg);
                    ASSERT_NE(form, nullptr);
                    EXPECT_FALSE(form->btnSelect->isEnabled());
                    // Emitting the signal reaches the handler without depending on where the row
                    // is drawn. If the handler accepted, the form would be hidden on the next
                    // line.
                    emit form->MachineList->itemDoubleClicked(form->MachineList->item(0));
                    EXPECT_TRUE(form->isVisible());
                    form->btnCancel->click();
                }},
                [&] { chosen = SelectMachine(true); });
    EXPECT_EQ(chosen, nullptr);
}

// The counterpart of the test above: with false, the same signal closes the dialog and answers the
// machine of that row, with no click on Select.
TEST_F(MachineListTest, ADoubleClickSelects) {
    Store(*NewMachine("A1"));
    std::unique_ptr<tMachine> chosen;
    DriveModals({[](QDialog& dlg) {
                    auto* form = qobject_cast<TfmMachSelct*>(&dlg);
                    ASSERT_NE(form, nullptr);
                    emit form->MachineList->itemDoubleClicked(form->MachineList->item(0));
                }},
                [&] { chosen = SelectMachine(false); });
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->MachineId, "A1");
}

// The ids are passed as B2, A1, against key order, so the rows show that the listing follows its
// argument and does not sort. Machine b differs from the defaults in port, baud rate, switch and
// machine number, which makes a mixed-up column visible.
TEST_F(MachineListTest, TheListingHasOneLinePerEntryInListOrder) {
    auto a = NewMachine("A1");
    auto b = NewMachine("B2");
    b->SwitchType = "None";
    b->SwitchNumber = 0;
    b->CommPort = "Hayes Optima";
    b->BaudRate = 2400;
    b->MachineNumber = 999999;
    Store(*a);
    Store(*b);
    std::vector<std::string> lines;
    {
        // The heading prints the current time, so it is fixed while the lines are built. 14:07:09
        // on 5 March 2001 becomes 3/5/2001 2:07:09 PM: month, day and hour lose the leading zero,
        // minutes and seconds keep it.
        test::FixedClock clock(EncodeDate(2001, 3, 5) + EncodeTime(14, 7, 9));
        lines = TQrMachine({"B2", "A1"}).TextLines();
    }
    const std::vector<std::string> expected = {
        "Machine Listing",
        "Printed 3/5/2001 2:07:09 PM | Page 1",
        "Id | Store | Machine | ROM | Prog Id | Mfg. | Model | Port | Baud | Switch | Switch Type",
        "B2 | 12 | 999999 | ROM UNDEFINED | PB2 | Testmaker | 100 | Hayes Optima | 2400 | 0 | None",
        "A1 | 12 | 3 | ROM UNDEFINED | PA1 | Testmaker | 100 | Direct to COM1 | 9600 | 2 | 4 Port",
    };
    EXPECT_EQ(lines, expected);
}

// The type of the dialog is noted inside the step, which then rejects it so that the modal preview
// ends.
TEST_F(MachineListTest, PrintListingPreviewsTheListing) {
    Store(*NewMachine("A1"));
    TfmMachSelct& form = OpenList();
    bool preview = false;
    const size_t ran = DriveModals({[&](QDialog& dlg) {
                                       preview = qobject_cast<QPrintPreviewDialog*>(&dlg) != nullptr;
                                       dlg.reject();
                                   }},
                                   [&] { form.btnListing->click(); });
    EXPECT_EQ(ran, 1u);
    EXPECT_TRUE(preview);
}

// The topic pages lie in a folder named like the help file without its extension. Only that folder
// is created here; ODhelp.hlp itself is just a path.
TEST_F(MachineListTest, HelpOpensTheMachinesTopic) {
    const std::filesystem::path helpFile = root / "ODhelp.hlp";
    std::filesystem::create_directories(root / "ODhelp");
    WriteFileBytes(root / "ODhelp" / "Setup__Machines.html", "<html></html>");
    WriteFileBytes(root / "ODhelp" / "index.html", "<html></html>");
    // The help file is a setting outside the fixture, so it is put back for later tests. That
    // happens before the ASSERT below, which would leave the test early on a failure.
    const std::filesystem::path previous = ui::HelpFile();
    ui::SetHelpFile(helpFile);
    ui::test::RecordedDesktop desktop;
    TfmMachSelct& form = OpenList();
    form.btnHelp->click();
    ui::SetHelpFile(previous);
    // The count is asserted first because front() on an empty container is undefined.
    ASSERT_EQ(desktop.Opened().size(), 1u);
    EXPECT_EQ(desktop.Opened().front().filename(), "Setup__Machines.html");
}

TEST_F(MachineListTest, Screenshot) {
    for (const char* id : {"Downtown 01", "Airport 02", "Mall East 03", "Warehouse"})
        Store(*NewMachine(id));
    TfmMachSelct& form = OpenList();
    ui::test::ShowAndShoot(&form, "MachineList");
    ui::test::ExpectTextFits(&form, "MachineList");
    // A button narrower than its size hint would cut off its caption.
    for (QWidget* w : form.findChildren<QPushButton*>())
        EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString() << " is not clipped";
}

} // namespace
