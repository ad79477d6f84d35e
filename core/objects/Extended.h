#pragma once
#include <array>
#include <cstdint>

namespace ecr {

// 80-bit extended precision as stored on disk: 8 bytes of mantissa with an
// explicit integer bit, then the sign and a 15-bit exponent (bias 16383),
// little-endian. Converted bit by bit so that no platform long double is needed.
using TExtendedBytes = std::array<uint8_t, 10>;

// Exact: every double has an extended form.
TExtendedBytes DoubleToExtended(double value);
// Rounds to the nearest double (ties to even); out of range gives infinity or zero.
double ExtendedToDouble(const uint8_t* bytes);
inline double ExtendedToDouble(const TExtendedBytes& bytes) {
    return ExtendedToDouble(bytes.data());
}
// Exact three-way comparison of two extended values: 0 equal, 1 a is less, 2 a is greater.
// NaNs compare as equal to everything.
int CompareExtendedBytes(const uint8_t* a, const uint8_t* b);

// The 6-byte real of the original platform (exponent byte, bias 129; 39-bit
// fraction; sign in the top bit of the last byte), as a double (exact).
double Real48ToDouble(const uint8_t* bytes);

} // namespace ecr
