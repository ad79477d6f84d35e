#pragma once
#include <string>

namespace ecr {

// Formats a number by a display mask, as the printouts' data fields do:
// "0" a digit that is always shown, "#" a digit shown when significant, the
// first "." the decimal point, any "," among the placeholders turns on
// thousands separators every three integer digits; other characters (also in
// quotes) before the first or after the last placeholder are copied as they
// stand. Up to three sections "positive;negative;zero"; without a negative
// section a negative value gets "-" in front of the whole text. The value is
// rounded on its decimal (15-digit) form, halves away from zero, so 1.005 with
// "0.00" gives "1.01". Masks: "$###,###,##0.00" → "$1,234.50"; "###,###,###.00"
// with 0 → ".00"; "################" with 0 → "".
std::string QrFormatFloat(const std::string& mask, double value);

} // namespace ecr
