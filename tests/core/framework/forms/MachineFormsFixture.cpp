/*
 * Shared set-up and helpers for tests of the machine list and the machine maintenance dialog.
 * Set-up replaces the sources of communication ports with fixed lists and answers message boxes
 * from a script, so results don't depend on the computer's hardware. Tests then build a machine,
 * store it, open the list over the machine file and drive the modal dialogs with the steps made
 * here. Tear-down undoes this, starting with the list, because it works on the file and context
 * beneath it.
 */
#include "tests/core/framework/forms/MachineFormsFixture.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace ecr::test {

void MachineFormsTest::SetUp() {
    FrameworkTest::SetUp();
    RegisterMachineUnit();
    RegisterFrameworkForms();
    // The setter returns the source it replaces, which is kept for TearDown. Two of the choices
    // share /dev/ttyS0, one as a modem and one as a direct line.
    previousChoices = TfmGetCommPort::SetChoiceSource([] {
        return std::vector<TDeviceChoice>{{"Hayes Optima", false, 0, "/dev/ttyS0"},
                                          {"Direct to COM1", true, 1, "/dev/ttyS0"},
                                          {"Direct to COM3", true, 3, "/dev/ttyS2"}};
    });
    previousSerial = TfmGetCommPort::SetSerialSource([] { return std::vector<TSerialDevice>{}; });
    boxes = std::make_unique<ScriptedMessages>();
}

void MachineFormsTest::TearDown() {
    // The list goes before the machine unit is shut down, as it was opened on that unit's file.
    list.reset();
    boxes.reset();
    TfmGetCommPort::SetChoiceSource(previousChoices);
    TfmGetCommPort::SetSerialSource(previousSerial);
    DoneMachineUnit();
    FrameworkTest::TearDown();
}

// Gives a fully filled machine whose program id is derived from its id: "7" gives "P7". The caller
// owns it, and nothing is stored until Store is called.
std::unique_ptr<tMachine> MachineFormsTest::NewMachine(const std::string& id) {
    auto m = std::make_unique<tMachine>();
    m->MachineId = id;
    m->ProgramID = "P" + id;
    m->Address = "1 Main St";
    m->City = "Springfield";
    m->State = "IL";
    m->Zip = 62701;
    m->Phone = "(217)555-0100";
    m->CommPort = "Direct to COM1";
    m->BaudRate = 9600;
    m->SwitchType = "4 Port";
    m->SwitchNumber = 2;
    m->StoreNumber = 12;
    m->MachineNumber = 3;
    m->Currency = 2;
    m->SetEcr(std::make_unique<tEcrTest100>());
    return m;
}

void MachineFormsTest::Store(const tMachine& m) {
    tMachineFile& file = OpenMachineFile();
    // Insert takes the current object, so that has to be set first.
    file.SetCurObject(&m);
    file.Insert();
}

TfmMachSelct& MachineFormsTest::OpenList(bool maintOnly) {
    // The old list was given a pointer to the old context, so it must be gone before the context
    // is replaced.
    list.reset();
    selectContext = std::make_unique<TMachineSelectContext>();
    selectContext->File = &OpenMachineFile();
    selectContext->MaintOnly = maintOnly;
    list = std::make_unique<TfmMachSelct>(nullptr, selectContext.get());
    list->show();
    return *list;
}

void MachineFormsTest::Highlight(TfmMachSelct& list, const std::string& id) {
    const auto found = list.MachineList->findItems(QString::fromStdString(id), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << id;
    list.MachineList->setCurrentItem(found.front());
}

ModalStep MachineFormsTest::ChooseListItem(const QString& text) {
    return [text](QDialog& dlg) {
        auto* list = Named<QListWidget>(dlg, "lbMfgGet");
        ASSERT_NE(list, nullptr) << "expected the model selection, got " << dlg.windowTitle().toStdString();
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        // Setting the current item alone does not choose it; the click signal does.
        list->setCurrentItem(found.front());
        emit list->itemClicked(found.front());
    };
}

ModalStep MachineFormsTest::OnMaint(std::function<void(TfmMachineMaint&)> act) {
    return [act](QDialog& dlg) {
        auto* maint = qobject_cast<TfmMachineMaint*>(&dlg);
        ASSERT_NE(maint, nullptr) << "expected Machine Maintenance, got " << dlg.windowTitle().toStdString();
        act(*maint);
    };
}

// Sets four fields and leaves the rest alone. Port and speed differ from those of NewMachine, so a
// saved edit can be told from the original.
void MachineFormsTest::FillRequired(TfmMachineMaint& f, const QString& id) {
    f.edtMachineID->setText(id);
    f.edtProgramID->setText("PRG" + id);
    f.EdtComPort->setText("Direct to COM3");
    f.cbBaudRate->setCurrentText("19200");
}

} // namespace ecr::test
