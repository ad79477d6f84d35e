/*
 * Walks from `s` even when it lies before the window, so the rhythm of `n` holds; `n` must be at
 * least 1.
 */
#include "tests/support/CalendarWalk.h"

#include <algorithm>

namespace ecr::test {

TDayOffsets WalkedDays(int kind, int n, long s, long e, const std::array<bool, 7>& mask, long d0) {
    TDayOffsets days;
    const long lo = std::max(0L, s - d0);
    // The smaller of 60 and `e - d0`.
    const long hi = d0 + 60 - e > 0 ? 60 - (d0 + 60 - e) : 60;
    // Adding 13 keeps negative days in 0 to 6: day 0 gives 6, Saturday.
    const auto weekDay = [](long day) { return int(((day % 7) + 13) % 7); };
    for (long date = s; date <= d0 + hi && (kind == 1 || date <= e); ++date) {
        const long i = date - d0;
        const bool in = i >= lo && i <= hi;
        if (kind == 1 && in && (date - s) % n == 0)
            days.set(size_t(i));
        if (kind == 2) {
            if (in && mask[size_t(weekDay(date))])
                days.set(size_t(i));
            // Lands on a later Saturday; the loop's increment then starts its week on Sunday.
            if (weekDay(date) == 6)
                date += long(n - 1) * 7;
        }
    }
    return days;
}

} // namespace ecr::test
