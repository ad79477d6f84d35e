#pragma once
#include <QObject>

#include <functional>
#include <string>
#include <vector>

namespace ecr {

// The commands that other parts of the shell carry out (the All Polls browser,
// schedules, the calendar, the inventory-update export, the query server) are
// reached by name: each part installs its function at start-up, before the main
// form is created. A command whose function is missing tells the operator that
// it is not available. Core only, so that any shell library may install.

// A command; `owner` is the window that runs it (the dispatcher's owner, the
// main form or a button menu).
using TShellCommand = std::function<void(QObject* owner)>;

// Names of the commands the dispatcher and the main form run.
namespace shellcmd {
inline constexpr const char* DoReports = "DoReports";         // All Polls browser, modal
inline constexpr const char* PollASchedule = "PollASchedule"; // choose and run a schedule
inline constexpr const char* DoSchedMaint = "DoSchedMaint";   // "Schedule List" in maintenance use
inline constexpr const char* DoExports = "DoExports";         // inventory-update window, modeless
inline constexpr const char* TimerTick = "theTimer"; // the main form's timer ticked (silent when missing)
inline constexpr const char* QueryServer = "ddeQBServer"; // binds the query server to the main form (silent)
} // namespace shellcmd

// Installs (or, with an empty function, removes) a command. Returns the previous one.
TShellCommand SetShellCommand(const std::string& name, TShellCommand command);
bool HasShellCommand(const std::string& name);
// Runs the command; a missing one shows "<title> is not available." (the
// command's title, see ShellCommandTitle). Exceptions pass to the caller.
void RunShellCommand(const std::string& name, QObject* owner);
// Runs the command when installed, else does nothing. True when it ran.
bool RunShellHookIfAny(const std::string& name, QObject* owner);
// The operator's name of a command ("Polled Data" for DoReports ...); the name itself otherwise.
std::string ShellCommandTitle(const std::string& name);

// The calendar command of the "Setup Menu": the lists the calendar editor edits
// in place (one text line an entry).
struct TCalendarLists {
    std::vector<std::string> Calendar;    // "calendar.txt"
    std::vector<std::string> ScheduleIds; // the stored schedule ids
    std::vector<std::string> Colors;      // "colors.txt"
    std::vector<std::string> AutoSets;    // "autosets.txt"
};
// One line per stored schedule id (the schedules' LoadScheduleList).
using TScheduleListHook = std::function<std::vector<std::string>()>;
// Creates the "Schedule Calendar" editor owned by `owner`, runs it over the lists, frees it.
using TCalendarEditorHook = std::function<void(QObject* owner, TCalendarLists& lists)>;
TScheduleListHook SetScheduleListHook(TScheduleListHook hook);
TCalendarEditorHook SetCalendarEditorHook(TCalendarEditorHook hook);
const TScheduleListHook& ScheduleListHook();
const TCalendarEditorHook& CalendarEditorHook();

// Unit finalisation of the shell's parts (the "Sched" object file ...): run at
// program end, after the object files of the polling engine are closed and
// before the shared object database is closed. Run in the order added.
void AddShellFinaliser(std::function<void()> finaliser);
void RunShellFinalisers();

} // namespace ecr
