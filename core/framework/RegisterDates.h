#pragma once
// The one rule of a register's six-digit dates, for every table and report:
// the digit pairs in the given order (0 yymmdd, 1 mmddyy, 2 ddmmyy), years
// below 90 read as 20yy and from 90 on as 19yy, all zeros the empty date 0.
#include "platform/base/DateTime.h"

#include <cstdint>

namespace ecr {

// The date of a six-digit number; 0 is the empty date. A bad order gives
// year, month and day 0; an impossible date is EConvertError.
TDateTime DateFromDigits(std::int64_t n, int order);
// The six-digit number of a date, the empty date 0 as 0; -1 for a bad order
// (nothing is written). A year outside 1990..2089 would read back in another
// century: ERangeError, the date is refused rather than cut.
std::int64_t DateToDigits(TDateTime value, int order);

} // namespace ecr
