/*
 * Converts six-digit numbers to dates and back by decimal arithmetic; both directions split the
 * centuries at 90, so whole dates survive a round trip.
 */
#include "core/framework/RegisterDates.h"

#include "platform/base/RtlErrors.h"

#include <string>

namespace ecr {

TDateTime DateFromDigits(std::int64_t n, int order) {
    if (n == 0)
        return 0;
    if (n < 0 || n > 999999)
        throw EConvertError("Invalid argument to date encode");
    // 150324 splits into 15, 3 and 24: 24 March 2015 in order 0, 15 March 2024 in order 2.
    const int p1 = static_cast<int>(n / 10000), p2 = static_cast<int>(n / 100 % 100),
              p3 = static_cast<int>(n % 100);
    int year = 0, month = 0, day = 0;
    switch (order) {
    case 0:
        year = p1, month = p2, day = p3;
        break;
    case 1:
        month = p1, day = p2, year = p3;
        break;
    case 2:
        day = p1, month = p2, year = p3;
        break;
    default:
        break;
    }
    year += year < 90 ? 2000 : 1900;
    return EncodeDate(year, month, day);
}

std::int64_t DateToDigits(TDateTime value, int order) {
    if (order < 0 || order > 2)
        return -1;
    // Must precede the year check, which would refuse the empty date's year, 1899.
    if (value == 0)
        return 0;
    const DateParts p = DecodeDateTime(value);
    if (p.year < 1990 || p.year > 2089)
        throw ERangeError("The year " + std::to_string(p.year) + " does not fit a two-digit register year");
    // Leading zeros vanish: 5 March 2005 in order 0 gives 50305.
    const int yy = p.year % 100;
    switch (order) {
    case 0:
        return yy * 10000 + p.month * 100 + p.day;
    case 1:
        return p.month * 10000 + p.day * 100 + yy;
    default:
        return p.day * 10000 + p.month * 100 + yy;
    }
}

} // namespace ecr
