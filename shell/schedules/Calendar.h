#pragma once
#include "platform/base/DateTime.h"

#include <array>
#include <bitset>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ecr {

class tSchedule;

// Settings section "CalendarFiles".
struct TCalendarSettings {
    bool Active = false;
    TDateTime StartTime = 0; // fraction of a day
    TDateTime LastTimeRan = 0;
};
TCalendarSettings ReadCalendarSettings();
void WriteCalendarLastTimeRan(TDateTime value);
void WriteCalendarStartTime(TDateTime value);

// The lines of a text file; a missing file gives none.
std::vector<std::string> ReadCalendarFile(const std::filesystem::path& path);
void WriteCalendarFile(const std::filesystem::path& path, const std::vector<std::string>& lines);

// Dates of the calendar files: the short date form with a four-digit year.
std::string CalendarDateText(TDateTime date);
// Reads "m/d/yyyy" (a time after it is allowed); whole days only. EConvertError when unreadable.
TDateTime ParseCalendarDate(const std::string& text);

// Positions of schedules in the schedule-id list (0 to 255).
using TSchedPositions = std::bitset<256>;
// Day offsets 0 to 60 from a given day.
using TDayOffsets = std::bitset<61>;

// A line of "autosets.txt".
struct TAutoSet {
    std::string Key; // the ids, TAB-separated
    TDateTime StartDate = 0;
    TDateTime EndDate = 0;
    int Kind = 1;   // 1 daily, 2 weekly, 3 monthly
    int Option = 1; // daily: 1 every day, 0 by mask, n every n days; weekly: n weeks; monthly: the day
    std::array<bool, 7> Mask{}; // Sunday first
};
// False for a line without "="; EConvertError for fields that do not convert.
bool ParseAutoSet(const std::string& line, TAutoSet& out);

TDayOffsets AutoSetDays(int kind, int option, TDateTime start, TDateTime end, const std::array<bool, 7>& mask,
                        TDateTime day);
TSchedPositions ScheduleIndexSet(const std::string& key, const std::vector<std::string>& ids);

// Appends the ids placed on `day` by the calendar lines.
void CalendarDayIds(const std::vector<std::string>& lines, TDateTime day, std::vector<std::string>& out);
// Appends the ids of every set that runs on `day` (offset bit `bit`), once each.
void AutoSetDayIds(const std::vector<std::string>& lines, const std::vector<std::string>& ids, int bit,
                   TDateTime day, std::vector<std::string>& out);

// One waiting calendar run: when its earliest event falls, or -1 when that had passed at the build.
struct tRunTimeObj {
    TDateTime StartAt = 0;
};
struct TCalendarRunEntry {
    std::string ScheduleId;
    tRunTimeObj Time;
};

// The calendar's working state on the main form and what one tick of its timer does.
class TCalendarRunner {
public:
    std::filesystem::path DataFolder;
    TDateTime CalendarDayStart = 0;
    std::vector<TCalendarRunEntry> CalendarRunList;
    std::vector<std::string> Memo1; // the build log

    // Offers an overdue schedule (the overdue prompt); runs it at once when not set.
    std::function<void(std::unique_ptr<tSchedule>)> ShowOverdue;

    // Builds the day list when due and starts or offers what is due.
    void Tick();

private:
    void Build(const TCalendarSettings& settings, TDateTime baseDay, TDateTime now,
               const std::vector<std::string>& calendar, const std::vector<std::string>& autosets);
    void StartDue(TDateTime now);
};

} // namespace ecr
