#include "shell/app/MainProgram.h"

#include "platform/base/FileModes.h"

#include "core/forms/MntForms.h"
#include "core/framework/AllPolls.h"
#include "core/framework/AllPollsSharp.h"
#include "core/framework/Globals.h"
#include "core/framework/Machine.h"
#include "core/framework/forms/FrameworkForms.h"
#include "core/framework/sharp/forms/SharpForms.h"
#include "platform/base/DefaultFileFolder.h"
#include "platform/base/FolderLock.h"
#include "platform/base/Messages.h"
#include "platform/comm/ComPort.h"
#include "platform/comm/ComPortConfig.h"
#include "platform/comm/ModemConfig.h"
#include "platform/db/Table.h"
#include "platform/ui/Guard.h"
#include "platform/ui/Help.h"
#include "platform/ui/QtUi.h"
#include "polling/ComCtrl.h"
#include "polling/History.h"
#include "polling/PollingLibrary.h"
#include "polling/Scrpt.h"
#include "polling/forms/ActnSelectFm.h"
#include "polling/forms/ScrptForms.h"
#include "shell/app/Effector.h"
#include "shell/app/MainMenu.h"
#include "shell/app/RegisteredModels.h"
#include "shell/app/ShellHooks.h"
#ifdef ECRPOLL_HAVE_SHELL_ALLPOLLS
#include "shell/allpolls/AllPollsShell.h"
#endif
#ifdef ECRPOLL_HAVE_SHELL_SCHEDULES
#include "shell/schedules/Schedule.h"
#include "shell/schedules/forms/CalendarForm.h"
#include "shell/schedules/forms/SchedulesShell.h"
#endif
#ifdef ECRPOLL_HAVE_SHELL_DDE
#include "shell/dde/QueryServer.h"
#endif

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace ecr {

const char* const kProductName = "Zentry Polling";
const char* const kFileVersion = ECRPOLL_FILE_VERSION;

TMainProgram::TMainProgram() = default;

TMainProgram::~TMainProgram() {
    Shutdown();
}

void TMainProgram::RegisterUnits() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterMachineUnit();
    RegisterSharpAllPolls();
    RegisterFrameworkForms();
    RegisterMntForms();
    RegisterSharpForms();
    RegisterPollingLibrary();
    RegisterHistoryUnit();
    RegisterPollingForms();
    RegisterScriptUnit();
    RegisterScriptForms();
    RegisterBuiltModels();
    RegisterBuiltModelForms();
#ifdef ECRPOLL_HAVE_SHELL_ALLPOLLS
    RegisterAllPollsShell();
    for (const auto& [name, command] : AllPollsCommands())
        SetShellCommand(name, [command](QObject* owner) { command(qobject_cast<QWidget*>(owner)); });
#endif
#ifdef ECRPOLL_HAVE_SHELL_SCHEDULES
    RegisterSchedulesShell();
    {
        const auto& commands = ScheduleCommands();
        const auto install = [&commands](const char* shellName, const char* name) {
            auto it = commands.find(name);
            if (it == commands.end())
                return;
            TScheduleCommand command = it->second;
            SetShellCommand(shellName, [command](QObject* owner) { command(qobject_cast<QWidget*>(owner)); });
        };
        install(shellcmd::PollASchedule, "Scheduled");
        install(shellcmd::DoSchedMaint, "Schedules");
    }
    SetShellCommand(shellcmd::TimerTick,
                    [](QObject* mainForm) { CalendarTick(qobject_cast<QWidget*>(mainForm)); });
    SetScheduleListHook([] { return LoadScheduleList(); });
    SetCalendarEditorHook([](QObject* owner, TCalendarLists& lists) {
        TfrmCalendar::Execute(lists.AutoSets, lists.Colors, lists.ScheduleIds, lists.Calendar,
                              qobject_cast<QWidget*>(owner));
    });
    AddShellFinaliser([] { DoneSchedUnit(); });
#endif
#ifdef ECRPOLL_HAVE_SHELL_DDE
    SetShellCommand(shellcmd::QueryServer, [](QObject* mainForm) { StartQueryServer(mainForm); });
#endif
}

void TMainProgram::Start() {
    RegisterUnits();
    // One polling program a data folder: a second one would run the same queue
    // and mix its polls with the first one's. Without a data folder the steps
    // below fail as they always did.
    std::filesystem::path dataFolder;
    try {
        dataFolder = GetAliasDirectory(GetDataAlias());
    } catch (const std::exception&) {
    }
    if (!dataFolder.empty())
        dataLock_ = TFolderLock::Acquire(dataFolder, kDataFolderLockName, kProductName);
    // What a crash left of a poll's store goes before anything reads the table of all polls.
    if (!dataFolder.empty() && TableFileExists(dataFolder, "AllPolls.DB")) {
        try {
            dmAllPolls().OpenAllPolls(GetDataAlias(), ttParadox);
        } catch (const std::exception&) {
            // the first use of the table says what is wrong with it
        }
    }
    // A fatal start-up error (no object database) ends the program once the
    // event loop runs; until then activations do nothing more.
    SetTerminateHook([this] {
        terminating_ = true;
        if (mainForm_)
            mainForm_->SetTerminating();
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
    });
    ui::SetHelpFile("ODhelp.hlp");
    // Exports and saved listings start in the data folder's export folder.
    SetDefaultFileFolder([] { return GetAliasDirectory(GetDataAlias()) / "Program Exports"; });
    mainForm_ = std::make_unique<TfrmMainMenu>();
    comCtrl_ = std::make_unique<TfmComCtrl>();
    comCtrl_->InstallStartSessionHook();
    mainForm_->SetRunningSessions([this] { return comCtrl_ ? comCtrl_->Count() : 0; });
    mainForm_->SetPendingEvents([] {
        const tHistory* history = HistoryIfAny();
        return history ? static_cast<int>(history->GetPendingList().size()) : 0;
    });
    effector_ = std::make_unique<TdmEffector>();
    effector_->SetWindowOwner(mainForm_.get());
    SetEffector(effector_.get());
}

void TMainProgram::Show() {
    mainForm_->show();
    // The first activation runs even where the window system activates no window.
    QTimer::singleShot(0, mainForm_.get(), [form = mainForm_.get()] {
        if (form->FirstActivationPending())
            ui::Guard([form] { form->FormActivate(); });
    });
}

void TMainProgram::Shutdown() {
    if (shutDown_)
        return;
    shutDown_ = true;
    // The windows and the session owner go first; sessions still running end with it.
#ifdef ECRPOLL_HAVE_SHELL_DDE
    StopQueryServer();
#endif
    SetEffector(nullptr);
    effector_.reset();
    mainForm_.reset();
    comCtrl_.reset();
    shutdownSteps_.push_back("sessions");
    // Unit finalisation: the object files, then the shared object database.
    DoneMachineUnit();
    shutdownSteps_.push_back("Machine");
    DoneHistory();
    shutdownSteps_.push_back("Pending and History");
    DoneScriptsUnit();
    shutdownSteps_.push_back("Scripts");
    RunShellFinalisers();
    shutdownSteps_.push_back("shell");
    CloseProgDatabase();
    shutdownSteps_.push_back("ProgDatabase");
    CloseObjectDatabase();
    shutdownSteps_.push_back("object database");
    dataLock_.reset();
    SetTerminateHook(nullptr);
    SetDefaultFileFolder({});
}

int RunPollingProgram(int argc, char** argv) {
    UsePrivateFileModes();
    // Before the application starts its threads: the lines of every session slot open at once.
    ReserveLineDescriptors(TfmComCtrl::kMaxSessions);
    ui::GuardedApplication app(argc, argv);
    QCoreApplication::setApplicationName(kProductName);
    QCoreApplication::setApplicationVersion(kFileVersion);
    ui::InstallQtUi();

    TMainProgram program;
    // ECRPOLL_QUIT_AFTER_MS: after so many milliseconds close any open message
    // box or dialog and the main form (smoke tests of the built program).
    QTimer quitTimer;
    if (const char* quitAfter = std::getenv("ECRPOLL_QUIT_AFTER_MS")) {
        quitTimer.setInterval(std::max(0, std::atoi(quitAfter)));
        QObject::connect(&quitTimer, &QTimer::timeout, &app, [&program, &quitTimer] {
            quitTimer.setInterval(100);
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
            else if (program.MainForm())
                program.MainForm()->close();
        });
        quitTimer.start();
    }
    // The configured modems and the operator's device of each "Direct to COM n".
    LoadModemConfig();
    LoadComPortConfig();
    try {
        program.Start();
    } catch (...) {
        // The main form could not be made (no data alias ...): the program cannot run.
        const std::string text = std::string(ui::kErrorPrefix) + ui::ExceptionText(std::current_exception());
        std::fprintf(stderr, "%s\n", text.c_str());
        MessageDlg(text, TMsgDlgType::mtError, mbOK);
        return 1;
    }
    QObject::connect(program.MainForm(), &TfrmMainMenu::Closed, &app, [] { QCoreApplication::exit(0); });
    program.Show();
    const int rc = app.exec();
    program.Shutdown();
    return rc;
}

} // namespace ecr
