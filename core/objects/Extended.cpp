/*
 * Converts doubles to and from the 10-byte extended form, reads the 6-byte real as a double, and
 * compares extended values directly on their bits. Unpack splits ten bytes into sign, exponent and
 * mantissa for both the conversion to double and the comparison, while RoundShift does the
 * rounding. The functions keep no state and expect complete blocks of 10 or 6 bytes.
 */
#include "core/objects/Extended.h"

#include <cmath>
#include <cstring>

namespace ecr {

namespace {

constexpr uint64_t kIntegerBit = uint64_t(1) << 63;

uint64_t DoubleBits(double v) {
    uint64_t b;
    std::memcpy(&b, &v, 8);
    return b;
}

double BitsToDouble(uint64_t b) {
    double v;
    std::memcpy(&v, &b, 8);
    return v;
}

// m >> shift, rounded to nearest with ties to even.
uint64_t RoundShift(uint64_t m, int shift) {
    if (shift <= 0)
        return m;
    // A 64-bit m is less than half of 2^65, so larger shifts round to 0; a shift of 64 is handled
    // apart because C++ leaves it undefined.
    if (shift > 64)
        return 0;
    if (shift == 64)
        return (m > kIntegerBit) ? 1 : 0; // exactly half rounds to the even 0
    uint64_t kept = m >> shift;
    uint64_t rest = m & ((uint64_t(1) << shift) - 1);
    uint64_t half = uint64_t(1) << (shift - 1);
    // With shift 2, 11 gives kept 2 and rest 3, above half, so 3; 10 is a tie and stays at the
    // even 2; 14 is a tie on the odd 3 and becomes 4.
    if (rest > half || (rest == half && (kept & 1)))
        ++kept;
    return kept;
}

struct Unpacked {
    bool negative;
    int exponent; // biased, 0..0x7FFF
    uint64_t mantissa;
};

Unpacked Unpack(const uint8_t* b) {
    Unpacked u;
    u.mantissa = 0;
    for (int i = 7; i >= 0; --i)
        u.mantissa = (u.mantissa << 8) | b[i];
    uint16_t se = uint16_t(b[8] | (b[9] << 8));
    u.negative = (se & 0x8000) != 0;
    u.exponent = se & 0x7FFF;
    return u;
}

} // namespace

TExtendedBytes DoubleToExtended(double value) {
    uint64_t bits = DoubleBits(value);
    bool negative = (bits >> 63) != 0;
    int exp = int((bits >> 52) & 0x7FF);
    uint64_t frac = bits & ((uint64_t(1) << 52) - 1);
    int outExp;
    uint64_t mant;
    if (exp == 0x7FF) { // infinity or NaN
        outExp = 0x7FFF;
        mant = kIntegerBit | (frac << 11);
        if (frac)
            mant |= uint64_t(1) << 62; // quiet NaN
    } else if (exp == 0) {
        if (frac == 0) {
            outExp = 0;
            mant = 0;
        } else { // denormal double: normalise, the extended range holds it
            // The smallest denormal has frac 1, so mant starts at bit 11 and shifts 52 times; e
            // goes from -1022 to -1074 and outExp is 15309.
            int e = 1 - 1023;
            mant = frac << 11;
            while (!(mant & kIntegerBit)) {
                mant <<= 1;
                --e;
            }
            outExp = e + 16383;
        }
    } else {
        // For 1.0, exp 1023 becomes 16383 and the implicit leading 1 becomes the explicit bit 63.
        outExp = exp - 1023 + 16383;
        mant = kIntegerBit | (frac << 11);
    }
    TExtendedBytes out{};
    for (int i = 0; i < 8; ++i)
        out[i] = uint8_t(mant >> (8 * i));
    uint16_t se = uint16_t(outExp | (negative ? 0x8000 : 0));
    out[8] = uint8_t(se);
    out[9] = uint8_t(se >> 8);
    return out;
}

double ExtendedToDouble(const uint8_t* bytes) {
    Unpacked u = Unpack(bytes);
    uint64_t sign = u.negative ? (uint64_t(1) << 63) : 0;
    if (u.exponent == 0x7FFF) {
        if ((u.mantissa & ~kIntegerBit) == 0)
            return BitsToDouble(sign | (uint64_t(0x7FF) << 52));
        // The quiet bit is set because a payload held only in the dropped low bits would leave a
        // zero fraction, which means infinity.
        return BitsToDouble(sign | (uint64_t(0x7FF) << 52) | (uint64_t(1) << 51) | ((u.mantissa << 1) >> 12));
    }
    uint64_t m = u.mantissa;
    if (m == 0)
        return BitsToDouble(sign);
    // value = m * 2^(e - 63), e being the unbiased exponent of bit 63
    int e = (u.exponent == 0 ? 1 : u.exponent) - 16383;
    while (!(m & kIntegerBit)) { // denormal or unnormal: normalise
        m <<= 1;
        --e;
    }
    if (e > 1023)
        return BitsToDouble(sign | (uint64_t(0x7FF) << 52));
    if (e >= -1022) {
        uint64_t r = RoundShift(m, 11); // 53 significant bits
        // A mantissa of all ones can round up to 2^53; it is halved and the exponent raised, which
        // may itself overflow to infinity.
        if (r == (uint64_t(1) << 53)) {
            r >>= 1;
            ++e;
            if (e > 1023)
                return BitsToDouble(sign | (uint64_t(0x7FF) << 52));
        }
        return BitsToDouble(sign | (uint64_t(e + 1023) << 52) | (r & ((uint64_t(1) << 52) - 1)));
    }
    // Denormal result: the fraction field holds value / 2^-1074. A carry into
    // bit 52 yields the smallest normal number, which is right.
    uint64_t r = RoundShift(m, 11 + (-1022 - e));
    return BitsToDouble(sign | r);
}

int CompareExtendedBytes(const uint8_t* a, const uint8_t* b) {
    Unpacked x = Unpack(a), y = Unpack(b);
    auto normalise = [](Unpacked& u) {
        if (u.exponent == 0x7FFF || u.mantissa == 0)
            return;
        if (u.exponent == 0)
            u.exponent = 1;
        // Shifting stops at exponent 0, where the remaining values share one scale, so their
        // mantissas still order them.
        while (!(u.mantissa & kIntegerBit) && u.exponent > 0) {
            u.mantissa <<= 1;
            --u.exponent;
        }
    };
    auto isNaN = [](const Unpacked& u) { return u.exponent == 0x7FFF && (u.mantissa & ~kIntegerBit) != 0; };
    if (isNaN(x) || isNaN(y))
        return 0;
    normalise(x);
    normalise(y);
    bool xZero = x.mantissa == 0, yZero = y.mantissa == 0;
    if (xZero && yZero)
        return 0;
    // Order on magnitude, then apply the signs.
    auto magnitude = [](const Unpacked& u, const Unpacked& v) {
        if (u.exponent != v.exponent)
            return u.exponent < v.exponent ? 1 : 2;
        if (u.mantissa != v.mantissa)
            return u.mantissa < v.mantissa ? 1 : 2;
        return 0;
    };
    bool xNeg = x.negative && !xZero, yNeg = y.negative && !yZero;
    if (xNeg != yNeg)
        return xNeg ? 1 : 2;
    int m = xZero ? 1 : (yZero ? 2 : magnitude(x, y));
    // Among negatives the larger magnitude is the smaller value: for -2 and -1, m is 2 and becomes
    // 1.
    if (xNeg && m != 0)
        m = 3 - m;
    return m;
}

double Real48ToDouble(const uint8_t* b) {
    if (b[0] == 0)
        return 0.0;
    uint64_t frac = 0;
    for (int i = 4; i >= 1; --i)
        frac = (frac << 8) | b[i];
    // Byte 5 supplies the top seven fraction bits. With b[0] 129 and b[5] 0x40, frac is 2^38, half
    // of 2^39, so the result is 1.5.
    frac |= uint64_t(b[5] & 0x7F) << 32; // 39 bits
    double v = std::ldexp(1.0 + std::ldexp(double(frac), -39), int(b[0]) - 129);
    return (b[5] & 0x80) ? -v : v;
}

} // namespace ecr
