#pragma once
// The main program on the offscreen platform over a test data alias: the test
// register family, machines stored on request, forms opened by name replaced
// by scripted stand-ins where a test says so, and the shell's command table
// restored after each test.
#include "tests/core/framework/FrameworkFixture.h"

#include "core/framework/Machine.h"
#include "core/framework/forms/EcrPrgSlctFmU.h"
#include "core/framework/forms/MachSelctForm.h"
#include "platform/base/Messages.h"
#include "platform/ui/FormClass.h"
#include "platform/ui/Guard.h"
#include "polling/forms/FileNameOptionsFM.h"
#include "polling/forms/LogViewFm.h"
#include "polling/forms/ScrptForms.h"
#include "shell/app/Effector.h"
#include "shell/app/MainMenu.h"
#include "shell/app/MainProgram.h"
#include "shell/app/ShellHooks.h"

#include <QApplication>
#include <QElapsedTimer>

#include <map>
#include <memory>
#include <string>

namespace ecr::test {

class AppTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        TMainProgram::RegisterUnits();
    }
    void TearDown() override {
        if (program)
            program->Shutdown();
        program.reset();
        for (auto& [name, previous] : savedCommands)
            SetShellCommand(name, previous);
        savedCommands.clear();
        ui::SetExceptionHandler({});
        DoneMachineUnit();
        FrameworkTest::TearDown();
        // The stand-ins are gone; the program's own dialogs serve the next test.
        ui::RegisterFormClass<TfmMachSelct>("TfmMachSelct");
        ui::RegisterFormClass<TfmEcrPrgSlct>("TfmEcrPrgSlct");
        ui::RegisterFormClass<TfmScrptSelct>("TfmScrptSelct");
        ui::RegisterFormClass<TfrmFiles>("TfrmFiles");
        ui::RegisterFormClass<TfrmViewComLog>("TfrmViewComLog");
    }

    // Starts the program (main form, session owner, dispatcher) without showing it.
    TfrmMainMenu& StartProgram() {
        program = std::make_unique<TMainProgram>();
        program->Start();
        return *program->MainForm();
    }
    TdmEffector& Effector() { return *program->Effector(); }

    // Installs a shell command for this test only.
    void InstallCommand(const std::string& name, TShellCommand command) {
        TShellCommand previous = SetShellCommand(name, std::move(command));
        savedCommands.emplace(name, std::move(previous));
    }

    void StoreMachine(const std::string& id, const std::string& port = "PORT1") {
        StoreTestMachine(id, port);
    }

    // "Machine List" answers the machine `id` (empty: cancel) and counts its showings.
    void FakeMachineList(const std::string& id) {
        RegisterFakeForm("TfmMachSelct", [this, id](ui::FormContext* c, const std::string&) {
            auto& ctx = ui::ContextAs<TMachineSelectContext>(c);
            machineListUses.push_back(ctx.MaintOnly);
            if (id.empty())
                return int(mrCancel);
            ctx.Chosen = GetMachine(id);
            return int(mrOk);
        });
    }

    static void Pump(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    std::unique_ptr<TMainProgram> program;
    std::vector<bool> machineListUses; // MaintOnly of each "Machine List" showing

private:
    std::map<std::string, TShellCommand> savedCommands;
};

} // namespace ecr::test
