#pragma once
// Free routines over single fields of a register image held in a tEcrBuf, for
// the editors that keep a whole record in a buffer of their own (stack report,
// function-key options) and depend on no table class. Offsets and lengths
// count characters from 0.
//
// Unlike the framework's encoders, which refuse a value too wide for its field,
// these writers keep the low digits (or bytes) and drop the rest, as the
// register's own editors do.
#include "core/framework/EcrFnct.h"

#include <cstdint>

namespace ecr::EcrSharp450FieldUtils {

// Flag true: byte := byte or setMask; false: byte := byte and keepMask.
void SetBufBits(std::uint8_t& byte, std::uint8_t setMask, std::uint8_t keepMask, bool flag);

// Digit value of one image character: below "0" its own code, "0".."9" 0..9,
// "A" and above the code minus 55 (lower-case letters are not mapped).
std::uint8_t HexCharValue(char c);

// The decimal number of `len` characters at `off`; when signed the last
// character is the sign ("B" or "D" negative).
double BcdStrToNum(const tEcrBuf& buf, int off, int len, bool isSigned);
// Writes exactly `len` characters: the absolute value's digits zero-padded on
// the left (digits above the field dropped), then "D" or "0" when signed.
void NumToBcdStr(tEcrBuf& buf, int off, int len, bool isSigned, std::int64_t value);

// The hexadecimal number of `len` characters at `off`, most significant first
// (either letter case).
double HexStrToNum(const tEcrBuf& buf, int off, int len);
// Length 1: the value's low digit. Otherwise len / 2 bytes, upper case, most
// significant first; higher bytes are dropped. An odd last character is kept.
void NumToHexStr(tEcrBuf& buf, int off, int len, std::int64_t value);

} // namespace ecr::EcrSharp450FieldUtils
