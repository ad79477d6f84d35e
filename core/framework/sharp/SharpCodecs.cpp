/*
 * Converts numbers, bit groups, text, dates and times to and from their character form in a
 * tEcrBuf. Plain readers return std::int64_t, int, bool or std::string, and the date and time
 * routines are thin layers that turn their value into a number and hand it to the decimal pair
 * BcdStrToNum and NumToBcdStr. CheckField guards the buffer before characters are touched,
 * directly or through ReadByte. The number encoders build their digits in a local string and copy
 * it with PutChars last, so a refused value leaves the buffer as it was. No state is kept between
 * calls.
 */
#include "core/framework/sharp/SharpCodecs.h"

#include "core/framework/sharp/SharpErrors.h"

#include <cmath>

namespace ecr {

namespace {

const char kHexDigits[] = "0123456789ABCDEF";

// The field [off, off + len) must lie in the buffer.
void CheckField(int off, int len) {
    // An offset equal to kEcrBufSize is refused even for an empty field, so a zero-length field
    // still needs an offset inside the buffer.
    if (off < 0 || off >= kEcrBufSize)
        throw ERangeError("Offset " + std::to_string(off) + " outside the block buffer");
    // Comparing with the room left, rather than testing off + len, keeps a huge length from
    // overflowing int.
    if (len < 0 || len > kEcrBufSize - off)
        throw ERangeError("Field of " + std::to_string(len) + " characters at " + std::to_string(off) +
                          " runs past the block buffer");
}

// Lenient on purpose of the readers above it: a character that is no hexadecimal digit counts 0
// here, whereas HexCharValue derives a value from its code.
int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return 0;
}

std::uint8_t ReadByte(const tEcrBuf& buf, int off) {
    CheckField(off, 2);
    return static_cast<std::uint8_t>(HexDigitValue(buf[off]) * 16 + HexDigitValue(buf[off + 1]));
}

// Does no range check of its own. Callers must have checked both characters first, as BitsToHexStr
// and BoolToHexStr do through ReadByte and TextToHexStr does through CheckField.
void WriteByte(tEcrBuf& buf, int off, std::uint8_t b) {
    buf[off] = kHexDigits[b >> 4];
    buf[off + 1] = kHexDigits[b & 15];
}

// A group of no bits is accepted, for example first bit 3 with count 0. Bits 6 and 7 pass as 6 + 2
// - 1 = 7, while first bit 6 with count 3 is refused.
void CheckBits(int firstBit, int bitCount) {
    if (firstBit < 0 || bitCount < 0 || firstBit + bitCount - 1 > 7)
        throw ERangeError("Bits " + std::to_string(firstBit) + ".." +
                          std::to_string(firstBit + bitCount - 1) + " outside a byte");
}

} // namespace

void PutChars(tEcrBuf& buf, int off, std::string_view chars) {
    CheckField(off, static_cast<int>(chars.size()));
    for (std::size_t i = 0; i < chars.size(); ++i)
        buf[off + i] = chars[i];
}

std::string GetChars(const tEcrBuf& buf, int off, int len) {
    CheckField(off, len);
    return std::string(buf.data() + off, static_cast<std::size_t>(len));
}

// The whole buffer is filled before the characters go in, so what lies past them is `fill` and not
// leftover memory.
tEcrBuf MakeEcrBuf(std::string_view chars, char fill) {
    tEcrBuf buf;
    buf.fill(fill);
    PutChars(buf, 0, chars);
    return buf;
}

std::uint8_t HexCharValue(char c) {
    // Through unsigned char a code above 127 stays positive where char is signed; otherwise it
    // would pass the first test as a negative number.
    const auto code = static_cast<unsigned char>(c);
    if (code < '0')
        return code;
    if (code <= 64)
        return static_cast<std::uint8_t>(code - 48);
    return static_cast<std::uint8_t>(code - 55);
}

// With isSigned the last character sets the sign and adds no digit: "12D" gives -12 and "120"
// gives 12. Other characters are weighted by HexCharValue, so "1 " unsigned gives 1 * 10 + 32 = 42
// and a code-0 character acts as the digit 0.
std::int64_t BcdStrToNum(const tEcrBuf& buf, int off, int len, bool isSigned) {
    CheckField(off, len);
    // Unsigned arithmetic: a long run of characters wraps instead of overflowing.
    std::uint64_t value = 0;
    bool negative = false;
    for (int i = 0; i < len; ++i) {
        const char c = buf[off + i];
        if (isSigned && i == len - 1)
            negative = (c == 'B' || c == 'D');
        else
            value = value * 10 + HexCharValue(c);
    }
    const auto result = static_cast<std::int64_t>(value);
    return negative ? static_cast<std::int64_t>(0 - value) : result;
}

void NumToBcdStr(tEcrBuf& buf, int off, int len, bool isSigned, std::int64_t value) {
    CheckField(off, len);
    // Must come before the digit count is taken: len - 1 would be -1, which becomes an enormous
    // size for the string below.
    if (isSigned && len == 0)
        throw EIntOverflow("Integer overflow: signed decimal field of no characters");
    if (!isSigned && value < 0)
        throw ERangeError(std::to_string(value) + " is negative in an unsigned decimal field");
    const int digits = isSigned ? len - 1 : len;
    // Negating after the conversion to unsigned also works for the smallest int64, whose magnitude
    // has no signed counterpart.
    std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    std::string text(static_cast<std::size_t>(digits), '0');
    // Fills from the right and stops when the magnitude is used up, leaving leading zeros. Value
    // -12 in a signed field of 4 gives "012" and then "012D". Whatever remains in magnitude after
    // the loop did not fit.
    for (int i = digits - 1; i >= 0 && magnitude > 0; --i) {
        text[i] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    if (magnitude > 0)
        throw ERangeError(std::to_string(value) + " does not fit " + std::to_string(digits) +
                          " decimal digits");
    if (isSigned)
        text += value < 0 ? 'D' : '0';
    PutChars(buf, off, text);
}

// Sixteen digits fill the 64 bits, so a first digit of 8 or more then gives a negative result;
// with longer fields the leading digits are shifted out.
std::int64_t HexStrToNum(const tEcrBuf& buf, int off, int len) {
    CheckField(off, len);
    std::uint64_t value = 0;
    for (int i = 0; i < len; ++i)
        value = value * 16 + HexDigitValue(buf[off + i]);
    return static_cast<std::int64_t>(value);
}

void NumToHexStr(tEcrBuf& buf, int off, int len, std::int64_t value) {
    CheckField(off, len);
    if (value < 0)
        throw ERangeError(std::to_string(value) + " is negative in a hexadecimal field");
    // A single character needs its own branch because len / 2 would give no bytes at all.
    if (len == 1) {
        if (value > 15)
            throw ERangeError(std::to_string(value) + " does not fit one hexadecimal digit");
        buf[off] = kHexDigits[value];
        return;
    }
    // An odd length rounds down, so length 3 holds one byte and at most 255. Value 300 in length 4
    // splits into bytes 1 and 44 and is written as "012C".
    const int bytes = len / 2;
    auto rest = static_cast<std::uint64_t>(value);
    std::string text(static_cast<std::size_t>(bytes) * 2, '0');
    for (int i = bytes - 1; i >= 0 && rest > 0; --i) {
        const auto b = static_cast<std::uint8_t>(rest & 255);
        text[2 * i] = kHexDigits[b >> 4];
        text[2 * i + 1] = kHexDigits[b & 15];
        rest >>= 8;
    }
    if (rest > 0)
        throw ERangeError(std::to_string(value) + " does not fit " + std::to_string(bytes * 2) +
                          " hexadecimal digits");
    PutChars(buf, off, text);
}

int HexStrToBits(const tEcrBuf& buf, int off, int firstBit, int bitCount) {
    CheckBits(firstBit, bitCount);
    const std::uint8_t b = ReadByte(buf, off);
    // For "B4" with first bit 4 and count 2, the shift gives 11 and the mask 3 keeps 3.
    return (b >> firstBit) & ((1 << bitCount) - 1);
}

void BitsToHexStr(tEcrBuf& buf, int off, int firstBit, int bitCount, int value) {
    CheckBits(firstBit, bitCount);
    std::uint8_t b = ReadByte(buf, off);
    // Checked before the shift, since a value too wide would spill into the neighbouring bits that
    // must be kept.
    if (value < 0 || value >= (1 << bitCount))
        throw ERangeError(std::to_string(value) + " does not fit " + std::to_string(bitCount) + " bits");
    // For "B4", first bit 4, count 2 and value 1, the mask is 0x30; clearing it leaves 0x84 and
    // adding 0x10 writes "94".
    const int mask = ((1 << bitCount) - 1) << firstBit;
    b = static_cast<std::uint8_t>((b & ~mask) | (value << firstBit));
    WriteByte(buf, off, b);
}

// Reading tolerates a bit outside 0..7, negative ones included, while BoolToHexStr throws for it.
// The offset is checked first, so a bad offset throws here whatever the bit.
bool HexStrToBool(const tEcrBuf& buf, int off, int bit) {
    const std::uint8_t b = ReadByte(buf, off);
    if (bit < 0 || bit > 7)
        return false;
    return (b >> bit) & 1;
}

void BoolToHexStr(tEcrBuf& buf, int off, int bit, bool value) {
    if (bit < 0 || bit > 7)
        throw ERangeError("Bit " + std::to_string(bit) + " outside a byte");
    std::uint8_t b = ReadByte(buf, off);
    const auto mask = static_cast<std::uint8_t>(1 << bit);
    SetBufBits(b, mask, static_cast<std::uint8_t>(~mask), value);
    WriteByte(buf, off, b);
}

void SetBufBits(std::uint8_t& b, std::uint8_t setMask, std::uint8_t keepMask, bool flag) {
    b = flag ? static_cast<std::uint8_t>(b | setMask) : static_cast<std::uint8_t>(b & keepMask);
}

std::string HexStrToText(const tEcrBuf& buf, int off, int len, TTextCodes codes) {
    CheckField(off, len);
    std::string text;
    text.reserve(static_cast<std::size_t>(len / 2));
    for (int k = 0; k < len / 2; ++k) {
        // HexCharValue can exceed 15 for characters that are no hexadecimal digits, hence the
        // remainder: "zz" gives 67 * 16 + 67 = 1139, which becomes 115.
        const int code = (HexCharValue(buf[off + 2 * k]) * 16 + HexCharValue(buf[off + 2 * k + 1])) % 256;
        char c = static_cast<char>(code);
        // The tests use the int code, because a signed char holding 0xFD would compare as a
        // negative number.
        if (code == 0xFD && codes != TTextCodes::Grave)
            c = '~';
        else if (code == 0xFF && codes != TTextCodes::Report)
            c = '`';
        text += c;
    }
    return text;
}

void TextToHexStr(tEcrBuf& buf, int off, int len, const std::string& value) {
    CheckField(off, len);
    const std::size_t n = std::min(value.size(), static_cast<std::size_t>(len / 2));
    // Blanks past the field are padding; any other character there does not fit.
    if (value.find_first_not_of(std::string(" \0", 2), n) != std::string::npos)
        throw ERangeError("\"" + value.substr(0, 80) + "\" does not fit " + std::to_string(len / 2) +
                          " characters");
    // Zeros first, so a short text is followed by code-0 characters, which TextBeforeNul cuts off
    // again after reading. "A~" in a field of 6 becomes "41FD00".
    for (int i = 0; i < len; ++i)
        buf[off + i] = '0';
    for (std::size_t i = 0; i < n; ++i) {
        auto b = static_cast<std::uint8_t>(value[i]);
        if (value[i] == '~')
            b = 0xFD;
        else if (value[i] == '`')
            b = 0xFF;
        WriteByte(buf, off + static_cast<int>(2 * i), b);
    }
}

std::string TextBeforeNul(const std::string& text) {
    return text.substr(0, text.find('\0'));
}

// The result has at least one line. "A\r\nB\r\n" gives "A" and "B", and a lone line break gives
// one empty line, since the last entry is dropped only when another precedes it.
std::vector<std::string> SaleListLines(const std::string& items) {
    if (items.empty())
        return {"0"};
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = items.find("\r\n", start);
        if (at == std::string::npos) {
            lines.push_back(items.substr(start));
            break;
        }
        lines.push_back(items.substr(start, at - start));
        start = at + 2;
    }
    // A final line break ends the last line rather than starting another.
    if (lines.size() > 1 && lines.back().empty())
        lines.pop_back();
    return lines;
}

TDateTime TimeFromDigits(std::int64_t n) {
    // Bounds the hour and makes the casts to int lossless. Minutes are not tested here: 1275 goes
    // on to EncodeTime as hour 12, minute 75.
    if (n < 0 || n > 2359)
        throw EConvertError("Invalid argument to time encode");
    return EncodeTime(static_cast<int>(n / 100), static_cast<int>(n % 100), 0);
}

// 09:05:30 gives 905; the leading zero of "0905" comes from the padding in NumToBcdStr.
std::int64_t TimeToDigits(TDateTime value) {
    const DateParts p = DecodeDateTime(value);
    return p.hour * 100 + p.minute;
}

TDateTime BcdStrToDate(const tEcrBuf& buf, int off, int len, int order) {
    return DateFromDigits(BcdStrToNum(buf, off, len, false), order);
}

void DateToBcdStr(tEcrBuf& buf, int off, int len, int order, TDateTime value) {
    const std::int64_t n = DateToDigits(value, order);
    // A bad order leaves the field untouched, yet a field outside the buffer must still throw.
    // Passing the negative number on to NumToBcdStr would raise ERangeError instead.
    if (n < 0) {
        GetChars(buf, off, len); // range check only
        return;
    }
    NumToBcdStr(buf, off, len, false, n);
}

TDateTime BcdStrToTime(const tEcrBuf& buf, int off, int len) {
    return TimeFromDigits(BcdStrToNum(buf, off, len, false));
}

void TimeToBcdStr(tEcrBuf& buf, int off, int len, TDateTime value) {
    NumToBcdStr(buf, off, len, false, TimeToDigits(value));
}

} // namespace ecr
