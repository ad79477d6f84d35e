#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>

class QWidget;

namespace ecr {

class TCalendarRunner;

// Registers the schedule classes and dialogs and installs the run window. Idempotent.
void RegisterSchedulesShell();

// One tick of the main form's calendar timer: builds the day's run list when
// due, starts due runs and offers overdue ones (prompts owned by `mainForm`).
// The build log goes to the main form's "Memo1" when it has one. Errors are
// shown through the application's handler; the caller re-enables its timer.
void CalendarTick(QWidget* mainForm);
// The calendar's working state of the main form.
TCalendarRunner& CalendarRunner();

// The dispatcher's schedule commands, by name: "Scheduled" (Communicate menu:
// choose a schedule and its run mode, then run it) and "Schedules" (Setup
// menu: the schedule list in maintenance use) and "Calendar" (Setup menu: the
// calendar editor over "calendar.txt", "colors.txt" and "autosets.txt").
using TScheduleCommand = std::function<void(QWidget* owner)>;
const std::map<std::string, TScheduleCommand>& ScheduleCommands();
// The "Calendar" command on the files of `folder` (the data folder).
void CalendarCommand(QWidget* owner, const std::filesystem::path& folder);

} // namespace ecr
