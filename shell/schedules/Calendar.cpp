/*
 * Reads and writes the calendar and auto-set files, works out which schedules fall on a day, and
 * starts them from a timer. On a tick, TCalendarRunner reads the settings, builds the run list
 * when a new calendar day is due, and then starts what has come due. A build joins the ids placed
 * by hand with those of the auto sets and queues each schedule under its earliest event.
 * CalendarDayStart links the ticks: zero means nothing has been built yet, otherwise it is the
 * moment the last built day began. Dates are handled as whole day numbers, times as fractions of a
 * day.
 */
#include "shell/schedules/Calendar.h"

#include "platform/base/TextLines.h"

#include "core/framework/Globals.h"
#include "platform/base/Exception.h"
#include "platform/base/Messages.h"
#include "platform/base/QuotedValue.h"
#include "platform/settings/StRegIni.h"
#include "shell/schedules/Schedule.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>

namespace ecr {

namespace {

constexpr const char* kSection = "CalendarFiles";
// A TDateTime counts days and a day has 1440 minutes. This is how early StartDue lets a run go.
constexpr TDateTime kTenMinutes = 10.0 / 1440.0;
constexpr TDateTime kFourMinutes = 4.0 / 1440.0;

long WholeDays(TDateTime value) {
    return long(std::trunc(value));
}

// 0 Sunday .. 6 Saturday (day 0 was a Saturday).
int WeekDay(long day) {
    // The remainder takes the sign of `day`, so 13 is added to keep the sum positive. Day 1 gives
    // 14 % 7 = 0, Sunday; day -1 gives 12 % 7 = 5, Friday.
    return int(((day % 7) + 13) % 7);
}

// Weeks running Sunday to Saturday, numbered from the one that begins on day 1.
long WeekOf(long day) {
    // Days 1 to 7 are week 0, and day 8 gives (8 - 0 - 1) / 7 = 1.
    return (day - WeekDay(day) - 1) / 7; // a Sunday less 1 is a multiple of 7
}

// Gives at least one part: empty text yields one empty string, and a TAB at the end yields an
// empty last part.
std::vector<std::string> SplitTabs(const std::string& text) {
    std::vector<std::string> parts;
    size_t from = 0;
    for (;;) {
        const size_t tab = text.find('\t', from);
        if (tab == std::string::npos) {
            parts.push_back(text.substr(from));
            return parts;
        }
        parts.push_back(text.substr(from, tab - from));
        from = tab + 1;
    }
}

// stoi stops at the first character it cannot use, so the length check is what refuses "3x". Empty
// and out-of-range text also end as EConvertError, the one type the callers catch.
int ToInt(const std::string& text) {
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        throw EConvertError(QuotedValue(text) + " is not a valid integer value");
    }
    if (used != text.size())
        throw EConvertError(QuotedValue(text) + " is not a valid integer value");
    return value;
}

} // namespace

TCalendarSettings ReadCalendarSettings() {
    TCalendarSettings s;
    auto ini = OpenSettings(kSection);
    s.Active = ini->ReadBoolean("Active", false);
    const TDateTime start = ini->ReadDateTime("Start Time", 0.0);
    // Only the time of day is kept, since Build adds it to a day number. LastTimeRan keeps its
    // date because it is compared with full moments.
    s.StartTime = start - std::trunc(start);
    s.LastTimeRan = ini->ReadDateTime("Last Time Ran", 0.0);
    return s;
}

void WriteCalendarLastTimeRan(TDateTime value) {
    OpenSettings(kSection)->WriteDateTime("Last Time Ran", value);
}

void WriteCalendarStartTime(TDateTime value) {
    OpenSettings(kSection)->WriteDateTime("Start Time", value);
}

std::vector<std::string> ReadCalendarFile(const std::filesystem::path& path) {
    try {
        return ReadTextLines(path);
    } catch (const std::exception&) {
        return {}; // an unreadable calendar starts no run
    }
}

void WriteCalendarFile(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    WriteTextLines(path, lines);
}

std::string CalendarDateText(TDateTime date) {
    return DateToStr(std::trunc(date));
}

TDateTime ParseCalendarDate(const std::string& text) {
    int m = 0, d = 0, y = 0;
    char s1 = 0, s2 = 0;
    int used = 0;
    // Five conversions must succeed; %n is not counted among them.
    if (std::sscanf(text.c_str(), " %d%c%d%c%d%n", &m, &s1, &d, &s2, &y, &used) < 5 || s1 != '/' || s2 != '/')
        throw EConvertError(QuotedValue(text) + " is not a valid date");
    // The year's length is taken from the text, because the number alone cannot tell "24" from
    // "0024". Up to two digits get a century: 49 becomes 2049 and 50 becomes 1950. Cutting at the
    // first space leaves out a time that follows.
    std::string year = text.substr(text.find_last_of('/') + 1);
    year = year.substr(0, year.find(' '));
    if (year.size() <= 2)
        y += y < 50 ? 2000 : 1900;
    TDateTime value = 0;
    if (!TryEncodeDate(y, m, d, value))
        throw EConvertError(QuotedValue(text) + " is not a valid date");
    return value;
}

// `out` is reset before the fields are read, so after an EConvertError it is only partly filled. A
// line without "=" leaves it untouched.
bool ParseAutoSet(const std::string& line, TAutoSet& out) {
    const size_t eq = line.find('=');
    if (eq == std::string::npos)
        return false;
    out = TAutoSet{};
    out.Key = line.substr(0, eq);
    size_t pos = eq + 1;
    // Takes the text up to the next comma and steps past it. Past the end it keeps giving empty
    // strings, which ToInt and the date reader refuse, while the mask reads them as no days.
    auto field = [&]() {
        const size_t comma = line.find(',', pos);
        std::string f = line.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        pos = comma == std::string::npos ? line.size() : comma + 1;
        return f;
    };
    // A short mask leaves the remaining days off, and any character other than "0" switches a day
    // on.
    auto mask = [&](const std::string& f) {
        for (size_t i = 0; i < 7; ++i)
            out.Mask[i] = i < f.size() && f[i] != '0';
    };
    out.StartDate = ParseCalendarDate(field());
    out.EndDate = ParseCalendarDate(field());
    out.Kind = ToInt(field());
    switch (out.Kind) {
    case 1:
        out.Option = ToInt(field());
        if (out.Option == 0)
            mask(field());
        break;
    case 2:
        out.Option = ToInt(field());
        mask(field());
        break;
    case 3:
        // Takes the whole rest of the line, so anything after the day number makes the line
        // unreadable.
        out.Option = ToInt(line.substr(pos));
        break;
    default:
        throw EConvertError("Unknown recurrence in " + QuotedValue(line));
    }
    return true;
}

// Bit i of the result stands for `day` + i. The window is first cut to the set's date range, then
// filled by the rule for its kind. A combination that no branch handles, such as weekly with 0
// weeks, gives no days.
TDayOffsets AutoSetDays(int kind, int option, TDateTime start, TDateTime end, const std::array<bool, 7>& mask,
                        TDateTime day) {
    TDayOffsets days;
    const long d0 = WholeDays(day), s = WholeDays(start), e = WholeDays(end);
    // With day 100, start 110 and end 130, lo is 10, over is 30 and hi is 30. A range wholly
    // before or after the window makes lo greater than hi.
    const long lo = std::max(0L, s - d0);
    const long over = d0 + 60 - e;
    const long hi = over > 0 ? 60 - over : 60;
    if (lo > hi)
        return days;
    auto mark = [&](long date) {
        const long i = date - d0;
        if (i >= lo && i <= hi)
            days.set(size_t(i));
    };
    if (kind == 1 && option == 0) {
        for (long i = lo; i <= hi; ++i)
            if (mask[size_t(WeekDay(d0 + i))])
                days.set(size_t(i));
    } else if (kind == 1 && option == 1) {
        for (long i = lo; i <= hi; ++i)
            days.set(size_t(i));
    } else if (kind == 1 && option >= 2) {
        // Every n-th day from the start: the first such date in the window, then every n days.
        const long first = d0 + lo;
        long date = s;
        // Rounds up to the next multiple of the interval: start 100, every 7 days and first day
        // 103 give (3 + 6) / 7 = 1 step, so day 107.
        if (date < first)
            date += ((first - s + option - 1) / option) * long(option);
        for (; date <= d0 + hi; date += option)
            mark(date);
    } else if (kind == 2 && option >= 1) {
        // Every n-th week (Sunday to Saturday) counted from the start date's week.
        const long startWeek = WeekOf(s);
        // The start date's own week counts as the first one, though its days before the start stay
        // out. The test for option >= 1 keeps the remainder from dividing by zero.
        for (long i = lo; i <= hi; ++i) {
            const long date = d0 + i;
            if (date >= s && date <= e && mask[size_t(WeekDay(date))] &&
                (WeekOf(date) - startWeek) % option == 0)
                days.set(size_t(i));
        }
    } else if (kind == 3) {
        // A month without that day gets no run: day 31 passes over the 30-day months.
        for (long i = lo; i <= hi; ++i)
            if (DecodeDateTime(TDateTime(d0 + i)).day == option)
                days.set(size_t(i));
    }
    return days;
}

// Ids are compared exactly, case included. Ids not in the list, or beyond position 255, are left
// out without an error.
TSchedPositions ScheduleIndexSet(const std::string& key, const std::vector<std::string>& ids) {
    TSchedPositions set;
    for (const std::string& id : SplitTabs(key)) {
        const auto it = std::find(ids.begin(), ids.end(), id);
        if (it == ids.end())
            continue;
        const size_t pos = size_t(it - ids.begin());
        if (pos < 256)
            set.set(pos);
    }
    return set;
}

// The first line is the base date and the others are "offset=ids": with base day 100, "3=" places
// its ids on day 103. The first line matching the day ends the search. An unreadable base date
// raises EConvertError to the caller.
void CalendarDayIds(const std::vector<std::string>& lines, TDateTime day, std::vector<std::string>& out) {
    if (lines.empty())
        return;
    const long base = WholeDays(ParseCalendarDate(lines[0]));
    const long wanted = WholeDays(day);
    for (size_t i = 1; i < lines.size(); ++i) {
        const size_t eq = lines[i].find('=');
        if (eq == std::string::npos)
            continue; // hand-edited damage: passed over
        int offset = 0;
        try {
            offset = ToInt(lines[i].substr(0, eq));
        } catch (const EConvertError&) {
            continue;
        }
        if (base + offset != wanted)
            continue;
        for (const std::string& id : SplitTabs(lines[i].substr(eq + 1)))
            out.push_back(id);
        return;
    }
}

// The offsets are counted from `day` itself, so bit 0 asks about that very day. The duplicate
// check covers everything in `out`, including ids the caller put there before.
void AutoSetDayIds(const std::vector<std::string>& lines, const std::vector<std::string>& ids, int bit,
                   TDateTime day, std::vector<std::string>& out) {
    const long d = WholeDays(day);
    for (const std::string& line : lines) {
        TAutoSet set;
        try {
            if (!ParseAutoSet(line, set))
                continue;
        } catch (const EConvertError&) {
            continue; // a damaged line is passed over
        }
        if (d < WholeDays(set.StartDate) || d > WholeDays(set.EndDate))
            continue;
        if (!AutoSetDays(set.Kind, set.Option, set.StartDate, set.EndDate, set.Mask, day).test(size_t(bit)))
            continue;
        const TSchedPositions positions = ScheduleIndexSet(set.Key, ids);
        for (size_t p = 0; p < positions.size() && p < ids.size(); ++p)
            if (positions.test(p) && std::find(out.begin(), out.end(), ids[p]) == out.end())
                out.push_back(ids[p]);
    }
}

// ---------------------------------------------------------------------------
// TCalendarRunner

void TCalendarRunner::Tick() {
    const TDateTime now = Now();
    const TDateTime today = std::trunc(now);
    // A calendar day runs from the start time to the start time of the next date, so the first
    // build takes the one that began yesterday. With a 06:00 start, a first tick at 08:00 builds
    // yesterday and the next tick finds more than a day gone and builds today.
    const TDateTime baseDay = CalendarDayStart == 0.0 ? today - 1 : today;
    const TCalendarSettings settings = ReadCalendarSettings();
    // While the calendar is inactive, runs already queued wait too.
    if (!settings.Active)
        return;
    const std::vector<std::string> calendar = ReadCalendarFile(DataFolder / "calendar.txt");
    const std::vector<std::string> autosets = ReadCalendarFile(DataFolder / "autosets.txt");
    const bool firstBuild = CalendarDayStart == 0.0;
    const bool nextDay = now - CalendarDayStart >= 1.0 && (now - today) >= settings.StartTime;
    if (firstBuild || nextDay)
        Build(settings, baseDay, now, calendar, autosets);
    StartDue(now);
}

void TCalendarRunner::Build(const TCalendarSettings& settings, TDateTime baseDay, TDateTime now,
                            const std::vector<std::string>& calendar,
                            const std::vector<std::string>& autosets) {
    Memo1.clear();
    Memo1.push_back("Loaded - " + DateTimeToStr(now));
    const std::vector<std::string> all = LoadScheduleList();
    std::vector<std::string> dayIds;
    try {
        CalendarDayIds(calendar, baseDay, dayIds);
    } catch (const EConvertError&) {
        Memo1.push_back("calendar.txt has no readable date"); // the day's placed runs are lost, not the sets
    }
    // Comes after the hand-placed ids so that a schedule in both is queued once.
    AutoSetDayIds(autosets, all, 0, baseDay, dayIds);
    for (const std::string& id : dayIds) {
        std::unique_ptr<tSchedule> schedule = GetSchedule(id);
        if (!schedule || schedule->EventCount() == 0)
            continue; // deleted since the calendar was saved
        TDateTime earliest = 0;
        for (int i = 1; i <= schedule->EventCount(); ++i) {
            const TDateTime t = schedule->Event(i)->RunTime();
            // Times at or before the start time belong to the next date. With a start at 06:00, an
            // event at 12:00 falls on the base day and one at 03:00 on the day after.
            const TDateTime at = t > settings.StartTime ? baseDay + t : baseDay + 1 + t;
            if (i == 1 || at < earliest)
                earliest = at;
        }
        // Runs that fell before the previous build are not queued again. The -1 marks a run whose
        // time has already passed, which StartDue treats as overdue.
        if (earliest > settings.LastTimeRan && earliest >= baseDay + settings.StartTime) {
            CalendarRunList.push_back({id, {now > earliest ? -1.0 : earliest}});
            Memo1.push_back(id + TimeToStr(earliest));
        }
    }
    // Holds the time of this build, even when it queued nothing.
    WriteCalendarLastTimeRan(now);
    CalendarDayStart = baseDay + settings.StartTime;
}

void TCalendarRunner::StartDue(TDateTime now) {
    for (size_t i = 0; i < CalendarRunList.size();) {
        // A copy, because the entry is erased before its values are last used.
        const TCalendarRunEntry entry = CalendarRunList[i];
        // A 10:00 run goes from 09:50 on. An overdue entry, at -1, passes at once.
        if (now + kTenMinutes < entry.Time.StartAt) {
            ++i;
            continue;
        }
        // Removed before anything runs, so an entry is tried once even if the run throws. `i`
        // stays put because the next entry moves into its place.
        CalendarRunList.erase(CalendarRunList.begin() + long(i));
        std::unique_ptr<tSchedule> schedule = GetSchedule(entry.ScheduleId);
        if (!schedule)
            continue; // gone: dropped, not looked at again
        if (entry.Time.StartAt == -1.0) {
            // At 14:00 an event set for 13:00 is moved to 14:04, while one at 15:00 keeps its
            // time.
            const TDateTime timeOfDay = now - std::trunc(now);
            for (int e = 1; e <= schedule->EventCount(); ++e)
                if (schedule->Event(e)->RunTime() < timeOfDay)
                    schedule->Event(e)->SetRunTime(now + kFourMinutes);
            if (ShowOverdue)
                ShowOverdue(std::move(schedule));
            else
                tSchedule::Run(std::move(schedule), 1);
        } else {
            try {
                tSchedule::Run(std::move(schedule), 1);
            } catch (const std::exception&) {
                // The failure is reported and the loop goes on with the remaining entries.
                ShowMessage("Got error trying to perform schedule.");
            }
        }
    }
}

} // namespace ecr
