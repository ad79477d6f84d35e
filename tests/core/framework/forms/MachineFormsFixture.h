#pragma once
// The machine dialogs' environment: the machine file on the test's data alias,
// the framework's forms registered, fixed device choices for the port picker,
// message boxes scripted, and helpers that fill and drive the dialogs.
#include "core/framework/Machine.h"
#include "core/framework/forms/FrameworkForms.h"
#include "core/framework/forms/GetCommPortForm.h"
#include "core/framework/forms/MachSelctForm.h"
#include "core/framework/forms/MachineMaintForm.h"
#include "tests/core/framework/FrameworkFixture.h"
#include "tests/core/framework/forms/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"

#include <QListWidget>

#include <memory>
#include <string>

namespace ecr::test {

class MachineFormsTest : public FrameworkTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A machine of the test model "100" with every field set.
    static std::unique_ptr<tMachine> NewMachine(const std::string& id);
    static void Store(const tMachine& m);
    // Shows the Machine List over the stored machines (not modal).
    TfmMachSelct& OpenList(bool maintOnly = false);

    // Highlights an entry of the list.
    static void Highlight(TfmMachSelct& list, const std::string& id);

    // Steps of the model selection (manufacturer "Testmaker", model "100").
    static ModalStep ChooseListItem(const QString& text);
    // A step on the maintenance dialog.
    static ModalStep OnMaint(std::function<void(TfmMachineMaint&)> act);
    // Fills the fields a save needs.
    static void FillRequired(TfmMachineMaint& f, const QString& id);

    std::unique_ptr<ScriptedMessages> boxes;
    std::unique_ptr<TMachineSelectContext> selectContext;
    std::unique_ptr<TfmMachSelct> list; // destroyed before its context
    TfmGetCommPort::TChoiceSource previousChoices;
    TfmGetCommPort::TSerialSource previousSerial;
};

} // namespace ecr::test
