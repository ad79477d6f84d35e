#pragma once
// The time worked that the employee-time printouts of the 3300 and of the 750
// family both show: the clock events of one employee and the total line's time.
#include <vector>

namespace ecr::test {

// One clock event of an employee ("" for no edited time).
struct TPunch {
    const char* type;
    const char* date;
    const char* time;
    const char* edited = "";
};

struct TWorkedCase {
    const char* what;
    std::vector<TPunch> punches;
    const char* worked;
};

// Shifts with and without breaks, over midnight and a whole day.
std::vector<TWorkedCase> SharedWorkedCases();

} // namespace ecr::test
