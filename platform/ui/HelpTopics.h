#pragma once

namespace ecr::ui::help {

// The help topics and contexts the program's Help buttons and menu items open.
// Every topic but "Contents" (index.html) has a page of its own name in the
// help folder; every context has its "context_<n>.html".
inline constexpr const char kContents[] = "Contents";
inline constexpr const char kMachines[] = "Setup__Machines";
inline constexpr const char kPrograms[] = "Maintain__Programs";
inline constexpr const char kReports[] = "Data__Reports";
inline constexpr const char kPolling[] = "Communicate__Polling";
inline constexpr const char kScripts[] = "Communicate__Script";
inline constexpr const char kSchedules[] = "Communicate__Schedule";
inline constexpr const char kCalendar[] = "setup__calendar_index";
inline constexpr const char kCalendarColors[] = "setup__cal_func_show_browser";
inline constexpr const char kAutoScheduleSets[] = "setup__cal_func_auto_sched_set";
inline constexpr const char* const kTopics[] = {kContents,       kMachines,        kPrograms,  kReports,
                                                kPolling,        kScripts,         kSchedules, kCalendar,
                                                kCalendarColors, kAutoScheduleSets};

// Machine Maintenance.
inline constexpr int kMachineMaintContext = 48;
inline constexpr int kContexts[] = {kMachineMaintContext};

} // namespace ecr::ui::help
