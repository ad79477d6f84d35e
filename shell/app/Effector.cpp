/*
 * Carries out the operator's commands, mostly by passing them on: polls, saves and sends go to the
 * queue behind History(), while schedules, reports and exports go to commands looked up by name in
 * the shell. Scripts and program maintenance run directly here, after the operator has picked a
 * machine. Windows shown without waiting are held in modeless_, and a single global pointer lets
 * the rest of the program reach the dispatcher.
 */
#include "shell/app/Effector.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrPrg.h"
#include "core/framework/Machine.h"
#include "platform/ui/FormRegistry.h"
#include "polling/History.h"
#include "polling/Scrpt.h"
#include "shell/app/ShellHooks.h"

#include <algorithm>

namespace ecr {

namespace {

// Returned by reference so that SetEffector and the destructor can write the same pointer that
// dmEffector reads.
TdmEffector*& theEffector() {
    static TdmEffector* effector = nullptr;
    return effector;
}

// The list kind of tEcr::SelectAPrg for programs that can be maintained.
constexpr int kMaintainablePrograms = 2;

} // namespace

TdmEffector* dmEffector() {
    return theEffector();
}

void SetEffector(TdmEffector* effector) {
    theEffector() = effector;
}

TdmEffector::TdmEffector(QObject* owner) : QObject(owner) {
    setObjectName("dmEffector");
}

TdmEffector::~TdmEffector() {
    modeless_.clear();
    // Compared first, so that destroying a dispatcher that is not the registered one leaves the
    // registration of another intact.
    if (theEffector() == this)
        theEffector() = nullptr;
}

void TdmEffector::PromptedPoll() {
    History().QueuePrompted();
}

void TdmEffector::PollAScript() {
    // Held in the member, not in a local, so that CurrentMachine() answers this machine while the
    // script runs.
    machine_ = SelectMachine(false);
    if (!machine_)
        return;
    // The machine is released however the run ends.
    struct Release {
        std::unique_ptr<tMachine>& m;
        ~Release() { m.reset(); }
    } release{machine_};
    // Declared after the release guard, so the script is destroyed before the machine it was
    // selected for, also when Run throws.
    std::unique_ptr<tScrpt> script = SelectScript(*machine_, machine_->FEcr(), false);
    if (script)
        script->Run(*machine_, 0, nullptr, 0, 0, "", 0, "User");
}

void TdmEffector::PollASchedule() {
    RunShellCommand(shellcmd::PollASchedule, WindowOwner());
}

void TdmEffector::SaveAPrg() {
    History().QueueSaveAPrg();
}

void TdmEffector::SaveSelectedPrgs() {
    History().QueueSaveSelected();
}

void TdmEffector::SaveAllPrg() {
    History().QueueSaveAll();
}

void TdmEffector::SendAPrg() {
    History().QueueSendAPrg();
}

void TdmEffector::SendSelectedPrgs() {
    History().QueueSendSelected();
}

void TdmEffector::SendAllPrg() {
    History().QueueSendAll();
}

void TdmEffector::TestFm() {
    std::unique_ptr<tMachine> machine = SelectMachine(false);
    if (!machine || !machine->FEcr())
        return;
    std::unique_ptr<tEcrPrg> prg;
    for (;;) {
        // Freed before the next selection opens; plain assignment would keep the old program alive
        // until SelectAPrg had returned.
        prg.reset(); // the program of the previous pass
        prg = machine->FEcr()->SelectAPrg(kMaintainablePrograms);
        if (!prg)
            break;
        prg->Maintain();
    }
}

void TdmEffector::DoMachineMaint() {
    machine_ = SelectMachine(true);
}

void TdmEffector::ScriptMaint() {
    std::unique_ptr<tMachine> machine = SelectMachine(false);
    if (!machine)
        return;
    // The answer is not used, as the maintenance happens inside the selection. The machine is a
    // local here, so CurrentMachine() does not change.
    std::unique_ptr<tScrpt> script = SelectScript(*machine, machine->FEcr(), true);
}

void TdmEffector::DoSchedMaint() {
    RunShellCommand(shellcmd::DoSchedMaint, WindowOwner());
}

void TdmEffector::DoReports() {
    RunShellCommand(shellcmd::DoReports, this);
}

void TdmEffector::DoFileNames() {
    // The temporary form handle lives until the end of this statement, and so until ShowModal
    // returns.
    ui::FormRegistry::Instance().Create("TfrmFiles", nullptr, WindowOwner())->ShowModal();
}

void TdmEffector::DoExports() {
    RunShellCommand(shellcmd::DoExports, WindowOwner());
}

void TdmEffector::ShowLog() {
    ShowModeless("TfrmViewComLog");
}

void TdmEffector::SetupCommPort() {
    ShowModeless("TfmCommSetup");
}

void TdmEffector::ShowModeless(const char* formClass) {
    std::unique_ptr<ui::FormHandle> form =
        ui::FormRegistry::Instance().Create(formClass, nullptr, WindowOwner());
    form->Show();
    // Kept, so that the window outlives this call; handles of windows already gone are dropped.
    std::erase_if(modeless_, [](const std::unique_ptr<ui::FormHandle>& h) { return !h->Object(); });
    modeless_.push_back(std::move(form));
}

} // namespace ecr
