#pragma once
#include <cstdint>
#include <string>

namespace ecr {

class tEcrRpt;

// Creates the report's printout (by its GetQrClass) and previews or prints the
// poll; a printout that cannot be created shows "Report Undefined!  Call for
// assistance.". `titled` gives the printout the report's name as its title.
void PresentSharp600Printout(tEcrRpt& rpt, bool preview, int pollId, bool titled = false);

// Date and time texts of the 600's reports, from their two-digit parts.
// "m/d/yyyy" without leading zeros (year 2000 + `year`).
std::string Sharp600DateText(int64_t year, int64_t month, int64_t day);
// "h:mm": the hour without a leading zero, the minute in two digits.
std::string Sharp600TimeText(int64_t hour, int64_t minute);

// Rounds tenths to a whole number, halves to the even number.
int64_t RoundTenthsHalfEven(int64_t tenths);

} // namespace ecr
