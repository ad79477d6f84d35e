// The calendar build's cost for "autosets.txt" with 2,000 sets: the day's ids
// (AutoSetDayIds) for sets that started 1, 10 and 100 years before the day and
// run 10 years past it, every 2nd day and every 2nd week. Beside it, as the
// baseline, each line read and its recurrence worked out by walking the dates
// from the set's start day by day (the walk the recurrence's description
// gives, which the build did before). The build's cost must not grow with the sets' age.
// Not run by ctest.
#include "platform/base/DateTime.h"
#include "shell/schedules/Calendar.h"
#include "tests/support/CalendarWalk.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

using namespace ecr;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr int kSets = 2000;

// The walk from the start date, day by day, up to the window's end.
using ecr::test::WalkedDays;

double Ms(SteadyClock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

} // namespace

int main() {
    const TDateTime day = EncodeDate(2026, 12, 17);
    std::vector<std::string> ids;
    for (int i = 0; i < 250; ++i)
        ids.push_back("S" + std::to_string(i));
    std::printf("%-10s %12s %12s %8s\n", "sets from", "build ms", "walk ms", "ratio");
    for (int years : {0, 1, 10, 100}) {
        const TDateTime start = day - 365.25 * years;
        std::vector<std::string> lines;
        for (int i = 0; i < kSets; ++i) {
            const bool weekly = i % 2 == 1;
            const std::string line = ids[size_t(i) % ids.size()] + "=" + CalendarDateText(start + i % 7) +
                                     "," + CalendarDateText(day + 3652) + "," +
                                     (weekly ? "2,2,0100010" : "1,2");
            lines.push_back(line);
        }
        const auto t0 = SteadyClock::now();
        std::vector<std::string> out;
        AutoSetDayIds(lines, ids, 0, day, out);
        const auto t1 = SteadyClock::now();
        size_t marked = 0;
        for (const std::string& line : lines) {
            TAutoSet s;
            ParseAutoSet(line, s);
            marked += WalkedDays(s.Kind, s.Option, long(std::trunc(s.StartDate)), long(std::trunc(s.EndDate)),
                                 s.Mask, long(day))
                          .count();
        }
        const auto t2 = SteadyClock::now();
        const double build = Ms(t1 - t0), walk = Ms(t2 - t1);
        std::printf("%4d years %12.2f %12.2f %8.3f   (%zu ids, %zu days marked)\n", years, build, walk,
                    build / walk, out.size(), marked);
    }
    return 0;
}
