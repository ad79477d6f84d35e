#pragma once
#include "shell/schedules/Calendar.h"

#include <array>

namespace ecr::test {

// The walk of an auto-set's recurrence as written down for it, the oracle of the calendar's
// day marks: from the start day `s` on, day by day up to the end day `e` (every n-th day,
// kind 1; kind 2: the mask's week days of every n-th week, skipping n-1 weeks after each
// Saturday), marking the days of the 61-day window from `d0`. Slow on purpose.
TDayOffsets WalkedDays(int kind, int n, long s, long e, const std::array<bool, 7>& mask, long d0);

} // namespace ecr::test
