/*
 * Process-wide storage behind the shell hooks: a table of commands by name, one slot for each of
 * the two calendar functions, and a list of finalisers. Each is a static inside an accessor
 * function, created on first use, so installing does not depend on the order in which source files
 * are initialised. The tables have no lock of their own, so calls must not overlap between
 * threads.
 */
#include "shell/app/ShellHooks.h"

#include "platform/base/Messages.h"

#include <map>
#include <utility>

namespace ecr {

namespace {

std::map<std::string, TShellCommand>& commands() {
    static std::map<std::string, TShellCommand> table;
    return table;
}

TScheduleListHook& scheduleListHook() {
    static TScheduleListHook hook;
    return hook;
}

TCalendarEditorHook& calendarEditorHook() {
    static TCalendarEditorHook hook;
    return hook;
}

std::vector<std::function<void()>>& finalisers() {
    static std::vector<std::function<void()>> list;
    return list;
}

} // namespace

TShellCommand SetShellCommand(const std::string& name, TShellCommand command) {
    auto& table = commands();
    TShellCommand previous;
    auto it = table.find(name);
    if (it != table.end()) {
        previous = std::move(it->second);
        table.erase(it);
    }
    // An empty function is never stored, so a name found in the table can be called without a
    // further test.
    if (command)
        table.emplace(name, std::move(command));
    return previous;
}

bool HasShellCommand(const std::string& name) {
    return commands().count(name) != 0;
}

void RunShellCommand(const std::string& name, QObject* owner) {
    if (!RunShellHookIfAny(name, owner))
        ShowMessage(ShellCommandTitle(name) + " is not available.");
}

bool RunShellHookIfAny(const std::string& name, QObject* owner) {
    auto it = commands().find(name);
    if (it == commands().end())
        return false;
    // A copy: the command may replace itself while it runs.
    TShellCommand command = it->second;
    command(owner);
    return true;
}

std::string ShellCommandTitle(const std::string& name) {
    static const std::map<std::string, std::string> titles = {
        {shellcmd::DoReports, "Polled Data"},
        {shellcmd::PollASchedule, "Scheduled polling"},
        {shellcmd::DoSchedMaint, "Schedule maintenance"},
        {shellcmd::DoExports, "Exports"},
        {shellcmd::TimerTick, "The calendar of automatic runs"},
        {shellcmd::QueryServer, "The query server"},
    };
    auto it = titles.find(name);
    // A name without a title stands for itself: "Calendar" gives "Calendar is not available."
    return it == titles.end() ? name : it->second;
}

TScheduleListHook SetScheduleListHook(TScheduleListHook hook) {
    // Hands back the old function so that the caller can restore it; an empty one clears the slot.
    return std::exchange(scheduleListHook(), std::move(hook));
}

TCalendarEditorHook SetCalendarEditorHook(TCalendarEditorHook hook) {
    return std::exchange(calendarEditorHook(), std::move(hook));
}

// Refers to the slot itself, not a copy, so a later installation shows through it.
const TScheduleListHook& ScheduleListHook() {
    return scheduleListHook();
}

const TCalendarEditorHook& CalendarEditorHook() {
    return calendarEditorHook();
}

void AddShellFinaliser(std::function<void()> finaliser) {
    // Empty functions are left out because calling one at program end would throw.
    if (finaliser)
        finalisers().push_back(std::move(finaliser));
}

void RunShellFinalisers() {
    // Walks the live list, so a finaliser must not add another. The list is not cleared: a second
    // call runs them all again. An exception ends the loop and leaves the later ones unrun.
    for (const std::function<void()>& f : finalisers())
        f();
}

} // namespace ecr
