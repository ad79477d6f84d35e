#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ecr {

class TFolderLock;
class TdmEffector;
class TfmComCtrl;
class TfrmMainMenu;

// The main block of the polling program: registrations, the help file, the
// main form, the session owner and the dispatcher, in this order; and the
// program end: the windows go, then the object files close and, after the last
// one, the shared object database.
class TMainProgram {
public:
    TMainProgram();
    ~TMainProgram(); // Shutdown() when not done yet

    // Registers every library's classes and forms (unit initialisation). Idempotent.
    static void RegisterUnits();

    // Steps 3 to 5 of the main block; the main form is not shown yet. An
    // exception (no data alias ...) passes to the caller.
    void Start();
    // Shows the main form and queues its first activation.
    void Show();
    // The program end. Running poll sessions are not waited for.
    void Shutdown();

    // Set when a fatal start-up error asked the program to end.
    bool Terminating() const { return terminating_; }

    TfrmMainMenu* MainForm() const { return mainForm_.get(); }
    TfmComCtrl* ComCtrl() const { return comCtrl_.get(); }
    TdmEffector* Effector() const { return effector_.get(); }

    // What the program end did, in order ("sessions", "Machine", "Pending and History",
    // "Scripts", "shell", "ProgDatabase", "object database"), for tests.
    const std::vector<std::string>& ShutdownSteps() const { return shutdownSteps_; }

private:
    std::unique_ptr<TFolderLock> dataLock_; // the data folder, held while the program runs
    std::unique_ptr<TdmEffector> effector_;
    std::unique_ptr<TfrmMainMenu> mainForm_;
    std::unique_ptr<TfmComCtrl> comCtrl_;
    bool terminating_ = false;
    bool shutDown_ = false;
    std::vector<std::string> shutdownSteps_;
};

// The lock file in the data folder that the running polling program holds.
inline constexpr const char* kDataFolderLockName = "ecrpoll.lck";

// The application's product name and file version (shown by the about box).
extern const char* const kProductName;
extern const char* const kFileVersion;

// Runs the program as main() does; the exit code.
int RunPollingProgram(int argc, char** argv);

} // namespace ecr
