/*
 * Reads and writes single decimal, hexadecimal and bit fields in a raw record image. Reading and
 * bit changes go to the framework routines, with numbers converted to double, while the two number
 * writers are done here because they cut a value to its field width.
 */
#include "models/sharp450/EcrSharp450FieldUtils.h"

#include "core/framework/sharp/SharpCodecs.h"

#include <cstdlib>

namespace ecr::EcrSharp450FieldUtils {

void SetBufBits(std::uint8_t& byte, std::uint8_t setMask, std::uint8_t keepMask, bool flag) {
    // The ecr:: prefix is essential: the bare name would find this function itself and recurse
    // without end.
    ecr::SetBufBits(byte, setMask, keepMask, flag);
}

std::uint8_t HexCharValue(char c) {
    return ecr::HexCharValue(c);
}

double BcdStrToNum(const tEcrBuf& buf, int off, int len, bool isSigned) {
    return static_cast<double>(ecr::BcdStrToNum(buf, off, len, isSigned));
}

void NumToBcdStr(tEcrBuf& buf, int off, int len, bool isSigned, std::int64_t value) {
    CheckBufRange(off, len);
    const int digits = isSigned ? len - 1 : len;
    // The magnitude as unsigned, so that the lowest 64-bit value has one too.
    std::uint64_t magnitude =
        value < 0 ? static_cast<std::uint64_t>(-(value + 1)) + 1 : static_cast<std::uint64_t>(value);
    // Fills from the right, so high digits fall away: 12345 in three unsigned characters leaves
    // "345", and -125 in five signed ones gives "0125D".
    for (int i = digits - 1; i >= 0; --i) {
        buf[static_cast<std::size_t>(off + i)] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    if (isSigned && len > 0)
        buf[static_cast<std::size_t>(off + len - 1)] = value < 0 ? 'D' : '0';
}

double HexStrToNum(const tEcrBuf& buf, int off, int len) {
    return static_cast<double>(ecr::HexStrToNum(buf, off, len));
}

void NumToHexStr(tEcrBuf& buf, int off, int len, std::int64_t value) {
    static const char digits[] = "0123456789ABCDEF";
    CheckBufRange(off, len);
    // Negative values are written as two's complement, so -1 in four characters gives "FFFF".
    auto v = static_cast<std::uint64_t>(value);
    if (len == 1) {
        buf[static_cast<std::size_t>(off)] = digits[v & 0xF];
        return;
    }
    for (int b = len / 2 - 1; b >= 0; --b) {
        buf[static_cast<std::size_t>(off + 2 * b)] = digits[(v >> 4) & 0xF];
        buf[static_cast<std::size_t>(off + 2 * b + 1)] = digits[v & 0xF];
        v >>= 8;
    }
}

} // namespace ecr::EcrSharp450FieldUtils
