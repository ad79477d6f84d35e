#pragma once
#include <cstdint>

namespace ecr {

// How a stored value becomes a whole number of register units.
enum class TRounding {
    HalfEven, // to the nearest, halves to the even neighbour (sending amounts)
    Truncate, // toward zero (where the register's value is cut)
};

// The whole number of 10^-decimals units in `value`, worked on the value's
// shortest decimal form rather than its binary approximation, so 1.15 with two
// decimals is 115 and 0.125 is 12. ERangeError when the result does not fit
// 64 bits or the value is not finite.
std::int64_t ToScaled(double value, int decimals, TRounding rounding = TRounding::HalfEven);
// A whole number of 10^-decimals units as the nearest double (115, 2 -> 1.15).
double FromScaled(std::int64_t units, int decimals);

} // namespace ecr
