#pragma once
#include "core/framework/EcrFnct.h"
#include "platform/base/DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ecr {

// A Sharp register's memory image in a tEcrBuf: every byte travels as two
// hexadecimal characters, decimal fields one digit a character. Offsets and
// lengths count characters from 0.

// Copies `chars` into the buffer from `off` (ERangeError when it does not fit).
void PutChars(tEcrBuf& buf, int off, std::string_view chars);
// The `len` characters from `off` (ERangeError outside the buffer).
std::string GetChars(const tEcrBuf& buf, int off, int len);
// A buffer filled with `fill`, then `chars` from offset 0.
tEcrBuf MakeEcrBuf(std::string_view chars, char fill = '\0');

// Digit value of one image character: below "0" its own code, "0" up to code 64
// the code minus 48, "A" and above the code minus 55.
std::uint8_t HexCharValue(char c);

// How a text decoder maps the register's special codes.
enum class TTextCodes {
    Program, // 0xFD reads as "~", 0xFF as "`" (programming tables)
    Report,  // 0xFD reads as "~", 0xFF stays (reports)
    Grave,   // only 0xFF reads as "`" (the 3300 option-string routines)
};

// The codecs of the memory image. Every offset must lie in the buffer and every
// field wholly inside it (ERangeError otherwise). Encoders refuse a value that
// does not fit its field (ERangeError) rather than dropping digits or bits.

// Decimal digits, the last character a sign ("B" or "D" negative) when signed.
// A non-digit counts its HexCharValue.
std::int64_t BcdStrToNum(const tEcrBuf& buf, int off, int len, bool isSigned);
// Writes `len` characters: the digits zero-padded on the left, then "D" or "0"
// when signed. A signed field of length 0 is EIntOverflow; a negative value in
// an unsigned field and digits beyond the field are ERangeError.
void NumToBcdStr(tEcrBuf& buf, int off, int len, bool isSigned, std::int64_t value);

// Hexadecimal digits, most significant first; characters other than 0-9, A-F,
// a-f count 0.
std::int64_t HexStrToNum(const tEcrBuf& buf, int off, int len);
// Length 1: one digit (0..15). Otherwise len / 2 bytes, two upper-case digits
// each, most significant first (an odd last character is left as it is).
void NumToHexStr(tEcrBuf& buf, int off, int len, std::int64_t value);

// Bits firstBit .. firstBit + bitCount - 1 (bit 0 least significant) of the byte
// held in the two characters at `off`.
int HexStrToBits(const tEcrBuf& buf, int off, int firstBit, int bitCount);
// Replaces those bits with `value` (0 .. 2^bitCount - 1), keeping the others.
void BitsToHexStr(tEcrBuf& buf, int off, int firstBit, int bitCount, int value);
// One bit of the byte at `off`; a bit above 7 reads false.
bool HexStrToBool(const tEcrBuf& buf, int off, int bit);
// Sets or clears bit 0..7 of the byte at `off`.
void BoolToHexStr(tEcrBuf& buf, int off, int bit, bool value);
// B := B or setMask when flag, else B := B and keepMask.
void SetBufBits(std::uint8_t& b, std::uint8_t setMask, std::uint8_t keepMask, bool flag);

// Text of len / 2 characters, one from each pair of characters (code-0
// characters included).
std::string HexStrToText(const tEcrBuf& buf, int off, int len, TTextCodes codes = TTextCodes::Program);
// Fills the field with "0", then writes the first len / 2 characters of the
// text ("~" as 0xFD, "`" as 0xFF) as two upper-case digits each; longer texts
// are cut.
void TextToHexStr(tEcrBuf& buf, int off, int len, const std::string& value);
// A text read from the image as a table field keeps the characters before the
// first code-0 character.
std::string TextBeforeNul(const std::string& text);

// The lines of a sale list's "List Items" value (CR LF separated); an empty
// value is "0".
std::vector<std::string> SaleListLines(const std::string& items);

// The six-digit number of a date and back (order as below); a bad order gives
// year, month and day 0, and DateToDigits -1 (nothing is written).
TDateTime DateFromDigits(std::int64_t n, int order);
std::int64_t DateToDigits(TDateTime value, int order);
// hhmm and back.
TDateTime TimeFromDigits(std::int64_t n);
std::int64_t TimeToDigits(TDateTime value);

// Dates as six decimal digits in the given order: 0 yymmdd, 1 mmddyy, 2 ddmmyy;
// years below 90 are 20yy. All zeros is the empty date 0. An impossible date is
// EConvertError.
TDateTime BcdStrToDate(const tEcrBuf& buf, int off, int len, int order);
// Writes the date in that order (the empty date 0 as zeros). A year outside
// 1990..2089 cannot be told apart from another century: ERangeError.
void DateToBcdStr(tEcrBuf& buf, int off, int len, int order, TDateTime value);
// Times as decimal hhmm. An impossible time is EConvertError.
TDateTime BcdStrToTime(const tEcrBuf& buf, int off, int len);
// Writes hours * 100 + minutes (seconds are dropped).
void TimeToBcdStr(tEcrBuf& buf, int off, int len, TDateTime value);

} // namespace ecr
