/*
 * Converts between doubles and whole numbers of decimal units. ToScaled moves the decimal point
 * within the value's printed digits, so no binary multiplication can disturb the rounding;
 * FromScaled is a single division.
 */
#include "core/framework/sharp/ScaledNumbers.h"

#include "core/framework/sharp/SharpErrors.h"

#include <charconv>
#include <cmath>
#include <string>

namespace ecr {

namespace {

double PowerOfTen(int n) {
    double p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

} // namespace

std::int64_t ToScaled(double value, int decimals, TRounding rounding) {
    if (!std::isfinite(value))
        throw ERangeError("Invalid floating-point value");
    // The shortest text that reads back as the same double: its digits are the
    // decimal value the user entered.
    char text[64];
    auto res = std::to_chars(text, text + sizeof text, value, std::chars_format::scientific);
    std::string s(text, res.ptr);
    bool negative = false;
    if (!s.empty() && s[0] == '-') {
        negative = true;
        s.erase(0, 1);
    }
    const auto e = s.find('e');
    const int exponent = std::stoi(s.substr(e + 1));
    std::string mantissa = s.substr(0, e);
    std::string digits;
    for (char c : mantissa)
        if (c != '.')
            digits += c;
    // value = 0.digits * 10^(exponent + 1); the units are digits shifted left by
    // exponent + 1 + decimals places.
    const int point = exponent + 1 + decimals; // digits before the units' decimal point
    std::string whole, fraction;
    if (point <= 0) {
        // The zeros keep small values from rounding up: 0.0006 with two decimals has the fraction
        // 06, not 6, and gives 0.
        fraction = std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (point >= static_cast<int>(digits.size())) {
        whole = digits + std::string(static_cast<std::size_t>(point - static_cast<int>(digits.size())), '0');
    } else {
        whole = digits.substr(0, static_cast<std::size_t>(point));
        fraction = digits.substr(static_cast<std::size_t>(point));
    }
    // Nineteen digits always fit an unsigned 64-bit number, so the loop below cannot wrap; the
    // signed limit is checked after rounding.
    if (whole.size() > 19)
        throw ERangeError("Value out of range for a register field");
    std::uint64_t units = 0;
    for (char c : whole)
        units = units * 10 + static_cast<unsigned>(c - '0');
    if (rounding == TRounding::HalfEven && !fraction.empty()) {
        const char first = fraction[0];
        const bool restNonZero = fraction.find_first_not_of('0', 1) != std::string::npos;
        if (first > '5' || (first == '5' && (restNonZero || (units & 1))))
            ++units;
    }
    if (units > static_cast<std::uint64_t>(INT64_MAX))
        throw ERangeError("Value out of range for a register field");
    const auto result = static_cast<std::int64_t>(units);
    // The sign returns last, so rounding works on the magnitude and Truncate cuts toward zero.
    return negative ? -result : result;
}

double FromScaled(std::int64_t units, int decimals) {
    return static_cast<double>(units) / PowerOfTen(decimals);
}

} // namespace ecr
