/*
 * Builds afresh on each call a table pairing one employee's clock punches with the exact total
 * text to compare a printout against.
 */
#include "tests/models/EmplTimeCases.h"

namespace ecr::test {

std::vector<TWorkedCase> SharedWorkedCases() {
    // Each text ends in a space, which an exact comparison must keep. The break case sums 8:00 to
    // 12:00 and 12:30 to 4:30, giving 8:00:00; without the Time-Out, the stretch from 12:30 adds
    // nothing, leaving 4:00:00.
    return {
        {"a shift",
         {{"Time-In", "3/1/2024", "8:00:00 AM"}, {"Time-Out", "3/1/2024", "4:30:00 PM"}},
         "8:30:00 "},
        {"a break",
         {{"Time-In", "3/1/2024", "8:00:00 AM"},
          {"Brk-In", "3/1/2024", "12:00:00 PM"},
          {"Brk-Out", "3/1/2024", "12:30:00 PM"},
          {"Time-Out", "3/1/2024", "4:30:00 PM"}},
         "8:00:00 "},
        {"gone at the break",
         {{"Time-In", "3/1/2024", "8:00:00 AM"}, {"Brk-In", "3/1/2024", "12:00:00 PM"}},
         "4:00:00 "},
        {"back from the break without clocking out",
         {{"Time-In", "3/1/2024", "8:00:00 AM"},
          {"Brk-In", "3/1/2024", "12:00:00 PM"},
          {"Brk-Out", "3/1/2024", "12:30:00 PM"}},
         "4:00:00 "},
        {"a night shift",
         {{"Time-In", "3/1/2024", "10:00:00 PM"}, {"Time-Out", "3/2/2024", "6:00:00 AM"}},
         "8:00:00 "},
        {"a whole day",
         {{"Time-In", "3/1/2024", "8:00:00 AM"}, {"Time-Out", "3/2/2024", "8:00:00 AM"}},
         "24:00:00 "},
    };
}

} // namespace ecr::test
