#pragma once
#include <string>

namespace ecr {

// Days since 1899-12-30, the fraction being the time of day.
using TDateTime = double;

struct DateParts {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0, msec = 0;
};

TDateTime EncodeDate(int year, int month, int day); // EConvertError when invalid
TDateTime EncodeTime(int hour, int minute, int second, int msec = 0);
TDateTime EncodeDateTime(const DateParts& p);
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
DateParts DecodeDateTime(TDateTime value);
bool IsLeapYear(int year);

// The wall clock. Code that waits, retries or schedules reads time through
// Clock so that tests can advance it.
class Clock {
public:
    virtual ~Clock() = default;
    virtual TDateTime Now() const = 0;
    static Clock& Current();
    static void Install(Clock* clock); // nullptr restores the system clock
};
TDateTime Now();
TDateTime Date(); // today at midnight

// The fixed US format settings used wherever the system follows the locale:
// short date m/d/yyyy, long time h:nn:ss AM/PM.
std::string DateToStr(TDateTime value);     // "3/5/2001"
std::string TimeToStr(TDateTime value);     // "2:07:09 PM"
std::string DateTimeToStr(TDateTime value); // "3/5/2001 2:07:09 PM" (time left out at midnight)
// Delphi-style pattern formatting: yyyy yy mm m dd d hh h nn n ss s zzz am/pm ampm, "quoted".
std::string FormatDateTime(const std::string& pattern, TDateTime value);

} // namespace ecr
