/*
 * Connects the schedule code to the main program: one-time registration, the calendar's timer tick
 * and the table of named commands. A single static runner carries the calendar's state from tick
 * to tick, and its log is copied to the main form only when it looks rebuilt. The calendar editor
 * works on lists read from three text files, which are written back once it closes.
 */
#include "shell/schedules/forms/SchedulesShell.h"

#include "core/framework/Globals.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"
#include "polling/Unattended.h"
#include "shell/schedules/Calendar.h"
#include "shell/schedules/Schedule.h"
#include "shell/schedules/forms/CalendarForm.h"
#include "shell/schedules/forms/RunWindow.h"
#include "shell/schedules/forms/SchedForms.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>

#include <algorithm>

namespace ecr {

void RegisterSchedulesShell() {
    static bool done = false;
    if (done)
        return;
    // Set before the calls, so a nested call made during registration returns at once.
    done = true;
    RegisterScheduleUnit();
    RegisterScheduleForms();
    InstallScheduleRunWindow();
}

// Built on the first call and kept until the program ends, so every caller works on the same
// state.
TCalendarRunner& CalendarRunner() {
    static TCalendarRunner runner;
    return runner;
}

void CalendarTick(QWidget* mainForm) {
    TCalendarRunner& runner = CalendarRunner();
    // The lambda stays in the static runner after this call. QPointer becomes null when the form
    // is destroyed, so a later prompt gets no owner instead of a dangling one.
    QPointer<QWidget> owner(mainForm);
    runner.ShowOverdue = [owner](std::unique_ptr<tSchedule> schedule) {
        // The prompt takes the schedule over, and show() returns at once, so the tick does not
        // wait for an answer.
        auto* prompt = new TfrmOvedueSched(owner.data(), std::move(schedule));
        prompt->show();
    };
    // Size and first line are noted before the tick, because the runner's log persists and has to
    // be compared afterwards.
    const size_t logged = runner.Memo1.size();
    const bool hadLog = !runner.Memo1.empty();
    const std::string firstLine = hadLog ? runner.Memo1.front() : std::string();
    {
        // Nobody need be there: what the tick has to say goes into the communication log.
        TUnattendedLog log("Calendar");
        // The catch lies within the scope of the log object, so an error is handled while that
        // object still exists.
        try {
            runner.DataFolder = GetAliasDirectory(GetDataAlias());
            runner.Tick();
        } catch (...) {
            ui::HandleException(std::current_exception());
        }
    }
    // Twelve lines before and twelve after count as rebuilt if the first line differs; a log that
    // stays empty does not. The second front() is reached only when the sizes are equal and the
    // old log had lines, so it is not called on an empty vector.
    const bool rebuilt = runner.Memo1.size() != logged || (hadLog && runner.Memo1.front() != firstLine);
    if (!rebuilt || !mainForm)
        return;
    QString text;
    for (const std::string& line : runner.Memo1)
        text += ToQ(line) + '\n';
    // The memo is found by object name and may be of either type. setPlainText replaces the old
    // text, so nothing is listed twice.
    if (auto* memo = mainForm->findChild<QPlainTextEdit*>("Memo1"))
        memo->setPlainText(text);
    else if (auto* rich = mainForm->findChild<QTextEdit*>("Memo1"))
        rich->setPlainText(text);
}

void CalendarCommand(QWidget* owner, const std::filesystem::path& folder) {
    std::vector<std::string> calendar = ReadCalendarFile(folder / "calendar.txt");
    std::vector<std::string> colors = ReadCalendarFile(folder / "colors.txt");
    std::vector<std::string> autoSets = ReadCalendarFile(folder / "autosets.txt");
    std::vector<std::string> ids = LoadScheduleList();
    // Sets that name none of the existing schedules anywhere in their line are dropped.
    std::vector<std::string> kept;
    for (const std::string& line : autoSets)
        if (std::any_of(ids.begin(), ids.end(), [&](const std::string& id) {
                // An empty id would be found in every line and keep them all, hence the first
                // test. With the ids "" and "DAY", a line "DAY 2" is kept and "NIGHT" is dropped.
                return !id.empty() && line.find(id) != std::string::npos;
            }))
            kept.push_back(line);
    TfrmCalendar::Execute(kept, colors, ids, calendar, owner);
    // Written however the dialog ended, so sets dropped above also leave the file when nothing was
    // edited.
    WriteCalendarFile(folder / "calendar.txt", calendar);
    WriteCalendarFile(folder / "colors.txt", colors);
    WriteCalendarFile(folder / "autosets.txt", kept);
}

const std::map<std::string, TScheduleCommand>& ScheduleCommands() {
    static const std::map<std::string, TScheduleCommand> commands{
        {"Scheduled",
         [](QWidget*) {
             // A null result means nothing was chosen and nothing runs; otherwise Run receives
             // ownership of the schedule.
             if (std::unique_ptr<tSchedule> chosen = SelectSchedule(false))
                 tSchedule::Run(std::move(chosen), 0);
         }},
        {"Schedules", [](QWidget*) { SelectSchedule(true); }},
        {"Calendar", [](QWidget* owner) { CalendarCommand(owner, GetAliasDirectory(GetDataAlias())); }},
    };
    return commands;
}

} // namespace ecr
