#pragma once
#include "platform/base/DateTime.h"

#include <array>
#include <string>
#include <vector>

namespace ecr {

// "Sunday, Monday, ..." of the days set in a Sunday-first mask.
std::string DayMaskText(const std::array<bool, 7>& mask);

// Adds `id` to a set kept sorted without regard to case; an id already there
// (in any case) adds nothing.
void InsertIntoSet(std::vector<std::string>& set, const std::string& id);

// What the auto-schedule editor holds for one set.
struct TAutoSetChoice {
    enum Kind { KindDaily = 1, KindWeekly = 2, KindMonthly = 3 };
    enum DailyOption { Everyday, Weekday, EveryNDays };
    std::vector<std::string> Ids;
    TDateTime StartDate = 0;
    TDateTime EndDate = 0;
    int Kind = KindDaily;
    int Daily = Weekday;
    int NumDays = 3;
    int NumWeeks = 2;
    int DayOfMonth = 1;
    std::array<bool, 7> Days{}; // Sunday first
};
// The refusal of OK ("Empty set!", "Illegal date range!", "No weekdays selected!"), or empty.
std::string CheckAutoSet(const TAutoSetChoice& choice);
// The line of "autosets.txt".
std::string AutoSetLineText(const TAutoSetChoice& choice);
// The choice a line holds, its ids taken in the order of the schedule list.
// False for a line that cannot be read.
bool AutoSetChoiceOf(const std::string& line, const std::vector<std::string>& scheduleIds,
                     TAutoSetChoice& out);
// The set browser's description of a line.
std::vector<std::string> AutoSetDescription(const std::string& line);

} // namespace ecr
