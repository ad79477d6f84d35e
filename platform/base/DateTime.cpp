/*
 * Turns calendar dates and times into a single double and back, and formats that value as text.
 * The whole part counts days from 1899-12-30 and the fraction is the time of day. Encoding checks
 * its ranges, decoding rounds to whole milliseconds, and the formatting functions work from the
 * decoded parts. The current time comes through a replaceable clock, so Now and Date follow
 * whichever one is installed.
 */
#include "DateTime.h"

#include "Exception.h"

#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace ecr {
namespace {

// Row 1 is for leap years; the leading 0 lets a month number from 1 to 12 be the index.
const int kDaysInMonth[2][13] = {{0, 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                 {0, 31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};

// Days from 0001-01-01 to 1899-12-30.
constexpr long kDelta = 693594;

class SystemClock : public Clock {
public:
    TDateTime Now() const override {
        auto now = std::chrono::system_clock::now();
        // Seconds and milliseconds are both taken from this one reading, so they cannot come from
        // different seconds.
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
        std::time_t secs = static_cast<std::time_t>(ms / 1000);
        std::tm local{};
        localtime_r(&secs, &local);
        DateParts p;
        p.year = local.tm_year + 1900;
        p.month = local.tm_mon + 1;
        p.day = local.tm_mday;
        p.hour = local.tm_hour;
        p.minute = local.tm_min;
        p.second = local.tm_sec;
        p.msec = static_cast<int>(ms % 1000);
        return EncodeDateTime(p);
    }
};

SystemClock gSystemClock;
Clock* gClock = &gSystemClock;

std::string pad(int v, int width) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", width, v);
    return buf;
}

} // namespace

bool IsLeapYear(int y) {
    return (y % 4 == 0) && (y % 100 != 0 || y % 400 == 0);
}

// Returns false for a day that does not exist, such as February 29 of 1900, and then leaves out
// unchanged.
bool TryEncodeDate(int year, int month, int day, TDateTime& out) {
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        return false;
    const int* dm = kDaysInMonth[IsLeapYear(year) ? 1 : 0];
    if (day < 1 || day > dm[month])
        return false;
    long days = day;
    for (int m = 1; m < month; ++m)
        days += dm[m];
    // Counts the leap days of the full years before this one. For 1900-01-01: 1899 * 365 + 474 -
    // 18 + 4 + 1 = 693596, less kDelta gives 2.
    long y = year - 1;
    days += y * 365 + y / 4 - y / 100 + y / 400;
    out = static_cast<double>(days - kDelta);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime d;
    if (!TryEncodeDate(year, month, day, d))
        throw EConvertError("Invalid argument to date encode");
    return d;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 ||
        msec > 999)
        throw EConvertError("Invalid argument to time encode");
    // The largest accepted time, 23:59:59.999, stays below 1, so a time cannot spill into the day
    // count. 06:00 gives 0.25.
    return (hour * 3600000.0 + minute * 60000.0 + second * 1000.0 + msec) / 86400000.0;
}

TDateTime EncodeDateTime(const DateParts& p) {
    TDateTime d = EncodeDate(p.year, p.month, p.day);
    TDateTime t = EncodeTime(p.hour, p.minute, p.second, p.msec);
    // Before day 0 the fraction still measures time forward from midnight but is written away from
    // zero: 1899-12-29 06:00 is -1 - 0.25 = -1.25.
    return d >= 0 ? d + t : d - t;
}

DateParts DecodeDateTime(TDateTime value) {
    DateParts p;
    // Whole milliseconds, rounded, so that 14:07:09 stored as a double reads back exactly.
    double whole = std::floor(value);
    double frac = std::fabs(value - whole);
    // Undoes the negative form of EncodeDateTime: -1.25 must split into day -1 and 0.25, where
    // rounding down would give day -2 and 0.75.
    if (value < 0) {
        whole = std::ceil(value);
        frac = std::fabs(value - whole);
    }
    long long ms = std::llround(frac * 86400000.0);
    // Rounding can reach a full 24 hours; the time then becomes midnight and the day moves one
    // further from zero.
    if (ms >= 86400000LL) {
        ms -= 86400000LL;
        whole += value < 0 ? -1 : 1;
    }
    long days = static_cast<long>(whole) + kDelta; // days since 0001-01-01, day 1 = Jan 1
    // Dates before year 1 return the parts as DateParts initializes them, time included.
    if (days <= 0)
        return p;
    long t = days - 1;
    long y = 1;
    // Peels off cycles of 400, 100, 4 and 1 years, which hold 146097, 36524, 1461 and 365 days.
    // For 1900-01-01, t is 693595 and the counts are 4, 2, 24 and 3, so y = 1 + 1600 + 200 + 96 +
    // 3 = 1900.
    long n400 = t / 146097;
    t %= 146097;
    long n100 = t / 36524;
    long n4, n1;
    // The last day of a 400-year cycle divides to 4, because its final century is a day longer. It
    // belongs to the fourth century, so the count is held at 3 and the extra day stays in t.
    if (n100 == 4) {
        n100 = 3;
        t -= n100 * 36524;
    } else {
        t %= 36524;
    }
    n4 = t / 1461;
    t %= 1461;
    n1 = t / 365;
    // The same holds for December 31 of a leap year, day 365 counted from 0.
    if (n1 == 4) {
        n1 = 3;
        t -= n1 * 365;
    } else {
        t %= 365;
    }
    y += n400 * 400 + n100 * 100 + n4 * 4 + n1;
    const int* dm = kDaysInMonth[IsLeapYear(static_cast<int>(y)) ? 1 : 0];
    int m = 1;
    while (t >= dm[m]) {
        t -= dm[m];
        ++m;
    }
    p.year = static_cast<int>(y);
    p.month = m;
    p.day = static_cast<int>(t) + 1;
    p.hour = static_cast<int>(ms / 3600000);
    p.minute = static_cast<int>(ms / 60000 % 60);
    p.second = static_cast<int>(ms / 1000 % 60);
    p.msec = static_cast<int>(ms % 1000);
    return p;
}

Clock& Clock::Current() {
    return *gClock;
}
void Clock::Install(Clock* clock) {
    // The pointer is kept but not owned, so the clock must outlive its use; null brings the system
    // clock back.
    gClock = clock ? clock : &gSystemClock;
}
TDateTime Now() {
    return Clock::Current().Now();
}
TDateTime Date() {
    return std::floor(Now());
}

std::string FormatDateTime(const std::string& f, TDateTime value) {
    DateParts p = DecodeDateTime(value);
    std::string out;
    bool hadHour = false;
    // AM/PM present anywhere switches hours to 12-hour form.
    std::string lower;
    for (char c : f)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    bool twelve = lower.find("am/pm") != std::string::npos || lower.find("ampm") != std::string::npos;
    // Hours 0 and 12 both show as 12, and 17 shows as 5.
    int h12 = p.hour % 12 == 0 ? 12 : p.hour % 12;
    size_t i = 0;
    // Length of the run of one letter at i, in either case; it selects between padded and plain
    // output.
    auto run = [&](char c) {
        size_t n = 0;
        while (i + n < f.size() && std::tolower(static_cast<unsigned char>(f[i + n])) == c)
            ++n;
        return n;
    };
    while (i < f.size()) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(f[i])));
        if (f[i] == '"' || f[i] == '\'') {
            char q = f[i++];
            // Quoted text is copied as it stands; without a closing quote it runs to the end of
            // the format.
            while (i < f.size() && f[i] != q)
                out += f[i++];
            ++i;
            continue;
        }
        // Tested before the letter switch, which would otherwise take the m in the marker for a
        // month or minute.
        if (lower.compare(i, 5, "am/pm") == 0) {
            out += p.hour < 12 ? "AM" : "PM";
            i += 5;
            continue;
        }
        if (lower.compare(i, 4, "ampm") == 0) {
            out += p.hour < 12 ? "AM" : "PM";
            i += 4;
            continue;
        }
        size_t n = 0;
        switch (c) {
        case 'y':
            n = run('y');
            out += n <= 2 ? pad(p.year % 100, 2) : pad(p.year, 4);
            break;
        case 'm':
            n = run('m');
            if (hadHour) { // m after h is minutes, as in the platform's formats
                out += n >= 2 ? pad(p.minute, 2) : std::to_string(p.minute);
                // Only the first m run after an hour means minutes; a later one is the month
                // again.
                hadHour = false;
            } else {
                out += n >= 2 ? pad(p.month, 2) : std::to_string(p.month);
            }
            break;
        case 'd':
            n = run('d');
            out += n >= 2 ? pad(p.day, 2) : std::to_string(p.day);
            break;
        case 'h': {
            n = run('h');
            int h = twelve ? h12 : p.hour;
            out += n >= 2 ? pad(h, 2) : std::to_string(h);
            hadHour = true;
            break;
        }
        case 'n':
            n = run('n');
            out += n >= 2 ? pad(p.minute, 2) : std::to_string(p.minute);
            break;
        case 's':
            n = run('s');
            out += n >= 2 ? pad(p.second, 2) : std::to_string(p.second);
            break;
        case 'z':
            n = run('z');
            out += n >= 3 ? pad(p.msec, 3) : std::to_string(p.msec);
            break;
        default:
            out += f[i];
            n = 1;
            break;
        }
        i += n;
    }
    return out;
}

std::string DateToStr(TDateTime v) {
    return FormatDateTime("m/d/yyyy", v);
}
std::string TimeToStr(TDateTime v) {
    return FormatDateTime("h:nn:ss AM/PM", v);
}
std::string DateTimeToStr(TDateTime v) {
    // A value at exactly midnight prints as the date alone.
    if (v - std::floor(v) == 0)
        return DateToStr(v);
    return DateToStr(v) + " " + TimeToStr(v);
}

} // namespace ecr
