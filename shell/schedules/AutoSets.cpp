/*
 * Turns the auto-schedule editor's choice into one text line and back, and puts such a line into
 * words. CheckAutoSet is meant to come before AutoSetLineText, which writes what it is given
 * without checking it. The way back goes through ParseAutoSet: AutoSetChoiceOf and
 * AutoSetDescription catch its EConvertError and answer false or an empty list. Nothing is kept
 * between calls.
 */
#include "shell/schedules/AutoSets.h"

#include "platform/base/Ansi.h"
#include "platform/base/Exception.h"
#include "shell/schedules/Calendar.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace ecr {

namespace {

const char* const kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                  "Thursday", "Friday", "Saturday"};

// The lambda takes unsigned char because toupper is undefined for the negative values a plain char
// may hold.
std::string Upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    return s;
}

// Monday to Friday gives "0111110". ParseAutoSet reads the digits in the same Sunday-first order.
std::string MaskText(const std::array<bool, 7>& mask) {
    std::string text;
    for (bool on : mask)
        text += on ? '1' : '0';
    return text;
}

// The caller writes the number directly before this text, giving "3-rd day of the month.". 11, 12
// and 13 fall to "-th" through the default.
std::string Ordinal(int day) {
    switch (day) {
    case 1:
    case 21:
    case 31:
        return "-st day of the month.";
    case 2:
    case 22:
        return "-nd day of the month.";
    case 3:
    case 23:
        return "-rd day of the month.";
    default:
        return "-th day of the month.";
    }
}

} // namespace

std::string DayMaskText(const std::array<bool, 7>& mask) {
    std::string text;
    for (size_t i = 0; i < 7; ++i) {
        if (!mask[i])
            continue;
        if (!text.empty())
            text += ", ";
        text += kDayNames[i];
    }
    return text;
}

// The set must already be sorted: the id goes before the first entry that is not smaller in upper
// case. "beta" lands between "alpha" and "Gamma"; with no larger entry it goes to the end.
void InsertIntoSet(std::vector<std::string>& set, const std::string& id) {
    for (const std::string& s : set)
        if (SameText(s, id))
            return;
    const std::string key = Upper(id);
    auto at = std::find_if(set.begin(), set.end(), [&](const std::string& s) { return Upper(s) >= key; });
    set.insert(at, id);
}

std::string CheckAutoSet(const TAutoSetChoice& c) {
    if (c.Ids.empty())
        return "Empty set!";
    // Whole days are compared, so a set may start and end on one day whatever the times.
    if (std::trunc(c.EndDate) < std::trunc(c.StartDate))
        return "Illegal date range!";
    const bool anyDay = std::find(c.Days.begin(), c.Days.end(), true) != c.Days.end();
    if (((c.Kind == TAutoSetChoice::KindDaily && c.Daily == TAutoSetChoice::Weekday) ||
         c.Kind == TAutoSetChoice::KindWeekly) &&
        !anyDay)
        return "No weekdays selected!";
    return {};
}

// Ids A and B every 2 weeks on Monday and Wednesday end in ",2,2,0101000" after the two dates. An
// id must hold no TAB or "=", as these end an id and the key when the line is read.
std::string AutoSetLineText(const TAutoSetChoice& c) {
    std::string line;
    for (size_t i = 0; i < c.Ids.size(); ++i)
        line += (i ? "\t" : "") + c.Ids[i];
    line += "=" + CalendarDateText(c.StartDate) + "," + CalendarDateText(c.EndDate) + ",";
    switch (c.Kind) {
    case TAutoSetChoice::KindWeekly:
        line += "2," + std::to_string(c.NumWeeks) + "," + MaskText(c.Days);
        break;
    case TAutoSetChoice::KindMonthly:
        line += "3," + std::to_string(c.DayOfMonth);
        break;
    default:
        // One number carries the daily option: 1 is every day, 0 announces a mask, and 2 or more
        // is the interval, so NumDays must be at least 2 to read back as an interval.
        if (c.Daily == TAutoSetChoice::Everyday)
            line += "1,1";
        else if (c.Daily == TAutoSetChoice::Weekday)
            line += "1,0," + MaskText(c.Days);
        else
            line += "1," + std::to_string(c.NumDays);
        break;
    }
    return line;
}

bool AutoSetChoiceOf(const std::string& line, const std::vector<std::string>& scheduleIds,
                     TAutoSetChoice& out) {
    TAutoSet set;
    try {
        if (!ParseAutoSet(line, set))
            return false;
    } catch (const EConvertError&) {
        return false;
    }
    // Cleared only after the line has parsed, so a false result leaves the caller's choice as it
    // was. Fields the line does not carry keep their defaults.
    out = TAutoSetChoice{};
    // Ids missing from the schedule list drop out here.
    const TSchedPositions positions = ScheduleIndexSet(set.Key, scheduleIds);
    for (size_t p = 0; p < scheduleIds.size() && p < positions.size(); ++p)
        if (positions.test(p))
            out.Ids.push_back(scheduleIds[p]);
    out.StartDate = set.StartDate;
    out.EndDate = set.EndDate;
    out.Kind = set.Kind;
    out.Days = set.Mask;
    if (set.Kind == 1) {
        out.Daily = set.Option == 1   ? TAutoSetChoice::Everyday
                    : set.Option == 0 ? TAutoSetChoice::Weekday
                                      : TAutoSetChoice::EveryNDays;
        if (set.Option >= 2)
            out.NumDays = set.Option;
    } else if (set.Kind == 2) {
        out.NumWeeks = set.Option;
    } else {
        out.DayOfMonth = set.Option;
    }
    return true;
}

std::vector<std::string> AutoSetDescription(const std::string& line) {
    TAutoSet set;
    try {
        if (!ParseAutoSet(line, set))
            return {};
    } catch (const EConvertError&) {
        return {};
    }
    std::vector<std::string> text{"Date range for this set: " + CalendarDateText(set.StartDate) + " to " +
                                  CalendarDateText(set.EndDate) + "."};
    if (set.Kind == 1 && set.Option == 0) {
        text.push_back("Performed every week on the following days:");
        text.push_back(DayMaskText(set.Mask) + ".");
    } else if (set.Kind == 1 && set.Option == 1) {
        text.push_back("Performed every day.");
    } else if (set.Kind == 1) {
        text.push_back("Performed on every " + std::to_string(set.Option) + " days.");
    } else if (set.Kind == 2) {
        text.push_back("Performed every " + std::to_string(set.Option) + " weeks on the following days:");
        text.push_back(DayMaskText(set.Mask) + ".");
    } else {
        text.push_back("Performed every " + std::to_string(set.Option) + Ordinal(set.Option));
    }
    return text;
}

} // namespace ecr
