/*
 * Converts fields of a block buffer to numbers, bits, text, dates and times and back, using packed
 * decimal for numbers. Each codec checks its field against the buffer before touching a byte,
 * either itself or through the codec it calls, so a bad position raises ERangeError and changes
 * nothing. Dates and times are built on the virtual number codecs and booleans on the virtual bit
 * codecs, so an override of those reaches them too. The same base guards the option arrays and
 * checks that a block holds whole records.
 */
#include "core/framework/EcrFnct.h"

#include "core/framework/Globals.h"
#include "core/framework/RegisterDates.h"
#include "platform/base/RtlErrors.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace ecr {

namespace {

// The option arrays are read with operator[], which checks nothing itself, so the four option
// accessors pass through here first.
void CheckOptIndex(int index) {
    if (index < 0 || index >= tEcrFnct::kOptCount)
        throw ERangeError("Range check error");
}

// The cast keeps bytes from 0x80 up positive where char is signed; the nibble shifts and the
// comparisons with 0xFF and 0xFD depend on that.
uint8_t ByteAt(const tEcrBuf& buf, int off) {
    return static_cast<uint8_t>(buf[static_cast<size_t>(off)]);
}

void SetByte(tEcrBuf& buf, int off, unsigned value) {
    buf[static_cast<size_t>(off)] = static_cast<char>(value & 0xFF);
}

// Builds the mask for bitCount bits from firstBit up, bit 0 being the lowest: firstBit 2 and
// bitCount 3 give 7 << 2 = 0x1C. A count of 0 gives an empty mask, so a read yields 0.
int CheckBitRange(int firstBit, int bitCount) {
    if (firstBit < 0 || bitCount < 0 || firstBit + bitCount > 8)
        throw ERangeError("Range check error");
    return bitCount == 0 ? 0 : ((1 << bitCount) - 1) << firstBit;
}

} // namespace

void CheckBufRange(int off, int len) {
    // An offset equal to kEcrBufSize is refused even when len is 0, so an accepted offset is a
    // position that exists.
    if (off < 0 || len < 0 || off >= kEcrBufSize || off + len > kEcrBufSize)
        throw ERangeError("Range check error");
}

tEcrFnct::~tEcrFnct() = default;

int32_t tEcrFnct::GetOpt(int index) const {
    CheckOptIndex(index);
    return Opts[static_cast<size_t>(index)];
}

void tEcrFnct::SetOpt(int index, int32_t value) {
    CheckOptIndex(index);
    if (Opts[static_cast<size_t>(index)] != value)
        Opts[static_cast<size_t>(index)] = value;
}

int64_t tEcrFnct::GetNumOpt(int index) const {
    CheckOptIndex(index);
    return NumOpts[static_cast<size_t>(index)];
}

void tEcrFnct::SetNumOpt(int index, int64_t value) {
    CheckOptIndex(index);
    if (NumOpts[static_cast<size_t>(index)] != value)
        NumOpts[static_cast<size_t>(index)] = value;
}

int tEcrFnct::RecsInThisBlock(int bytes, int recSize, int maxRecs) {
    if (bytes < 0)
        bytes = 9999;
    const int n = recSize == 0 ? 0 : bytes / recSize;
    if (n < 0 || n > 65535)
        throw ERangeError("Range check error");
    // With recSize 16 and maxRecs 10, 48 bytes give 3; 50 bytes fail because 3 * 16 is not 50, and
    // 176 bytes fail because 11 exceeds 10. An empty block gives 0 records.
    if (n <= maxRecs && n * recSize == bytes)
        return n;
    throw ERecMismatch("Block Size Mismatch, got: " + std::to_string(bytes) + "\r" +
                       "  expecting: " + std::to_string(recSize * maxRecs));
}

int64_t tEcrFnct::BcdNumFromBuf(const tEcrBuf& buf, int off, int len, bool isSigned) {
    CheckBufRange(off, len);
    // Two bytes of 0xFF stand for 65535, which four decimal digits could not hold; BcdNumToBuf
    // writes the same pair. The test precedes the sign handling, so it holds for signed fields
    // too.
    if (len == 2 && ByteAt(buf, off) == 0xFF && ByteAt(buf, off + 1) == 0xFF)
        return 65535;
    int64_t value = 0;
    bool negative = false;
    // Each byte adds two digits, the high nibble first: 0x12 0x34 gives 1234. In a signed field
    // the last low nibble is the sign, so 0x12 0x3D gives -123; a sign nibble other than 0x0D
    // reads as positive.
    for (int i = 0; i < len; ++i) {
        const uint8_t b = ByteAt(buf, off + i);
        value = value * 10 + (b >> 4);
        if (isSigned && i == len - 1)
            negative = (b & 0x0F) == 0x0D;
        else
            value = value * 10 + (b & 0x0F);
    }
    return negative ? -value : value;
}

void tEcrFnct::BcdNumToBuf(tEcrBuf& buf, int off, int len, bool isSigned, int64_t value) {
    CheckBufRange(off, len);
    if (value == 65535 && len == 2) {
        SetByte(buf, off, 0xFF);
        SetByte(buf, off + 1, 0xFF);
        return;
    }
    const bool negative = value < 0;
    // Negating in unsigned arithmetic also works for the smallest int64_t, whose positive
    // counterpart that type cannot hold.
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    // The sign takes one nibble: three bytes hold six digits unsigned but five signed.
    const int digits = 2 * len - (isSigned ? 1 : 0);
    std::string text(static_cast<size_t>(digits), '0');
    // Digits are laid from the right over zeros, which pads the field: -45 in two signed bytes
    // becomes "045" and then 0x04 0x5D.
    for (int i = digits - 1; i >= 0 && magnitude > 0; --i) {
        text[static_cast<size_t>(i)] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    }
    // What is left here are digits without room. The check comes before the first byte is written,
    // so a refused value leaves the buffer as it was.
    if (magnitude > 0)
        throw ERangeError("Value " + std::to_string(value) + " does not fit " + std::to_string(digits) +
                          " decimal digits");
    // Fill from the last byte backwards, two digits a byte, the tens digit high.
    int pos = digits - 1;
    for (int i = len - 1; i >= 0; --i) {
        unsigned lo, hi;
        if (isSigned && i == len - 1) {
            lo = negative ? 0x0D : 0x0C;
            hi = static_cast<unsigned>(text[static_cast<size_t>(pos--)] - '0');
        } else {
            lo = static_cast<unsigned>(text[static_cast<size_t>(pos--)] - '0');
            hi = static_cast<unsigned>(text[static_cast<size_t>(pos--)] - '0');
        }
        SetByte(buf, off + i, (hi << 4) | lo);
    }
}

int tEcrFnct::BitsFromBuf(const tEcrBuf& buf, int off, int firstBit, int bitCount) {
    CheckBufRange(off, 1);
    const int mask = CheckBitRange(firstBit, bitCount);
    return (ByteAt(buf, off) & mask) >> firstBit;
}

void tEcrFnct::BitsToBuf(tEcrBuf& buf, int off, int firstBit, int bitCount, int value) {
    CheckBufRange(off, 1);
    const int mask = CheckBitRange(firstBit, bitCount);
    const long shifted = static_cast<long>(value) << firstBit;
    if (value < 0 || shifted > 255)
        throw ERangeError("Range check error");
    // Bits outside the mask keep their value, so other fields can share the byte: writing 2 with
    // firstBit 4 and bitCount 2 into 0xFF gives 0xEF.
    SetByte(buf, off, (ByteAt(buf, off) & ~mask) | (static_cast<int>(shifted) & mask));
}

bool tEcrFnct::BoolFromBuf(const tEcrBuf& buf, int off, int bit) {
    return BitsFromBuf(buf, off, bit, 1) != 0;
}

void tEcrFnct::BoolToBuf(tEcrBuf& buf, int off, int bit, bool value) {
    BitsToBuf(buf, off, bit, 1, value ? 1 : 0);
}

std::string tEcrFnct::StrFromBuf(const tEcrBuf& buf, int off, int len) {
    CheckBufRange(off, len);
    std::string text;
    for (int i = 0; i < len; ++i) {
        const uint8_t b = ByteAt(buf, off + i);
        if (b == 0)
            break;
        // 0xFD in the buffer and '~' in text are the same character; StrToBuf maps it the other
        // way.
        text += b == 0xFD ? '~' : static_cast<char>(b);
    }
    return text;
}

void tEcrFnct::StrToBuf(tEcrBuf& buf, int off, int len, const std::string& value) {
    CheckBufRange(off, len);
    const int n = std::min(static_cast<int>(value.size()), len);
    // Blanks past the field are padding; any other character there does not fit.
    if (value.find_first_not_of(std::string(" \0", 2), static_cast<size_t>(n)) != std::string::npos)
        throw ERangeError("\"" + value.substr(0, 80) + "\" does not fit " + std::to_string(len) +
                          " characters");
    // Clearing the field first gives a short text the zero byte at which StrFromBuf stops. A text
    // that fills the field has none and is bounded by len alone.
    for (int i = 0; i < len; ++i)
        SetByte(buf, off + i, 0);
    for (int i = 0; i < n; ++i) {
        const char c = value[static_cast<size_t>(i)];
        SetByte(buf, off + i, c == '~' ? 0xFD : static_cast<uint8_t>(c));
    }
}

TDateTime tEcrFnct::DateFromBuf(const tEcrBuf& buf, int off, int len, int order) {
    return DateFromDigits(BcdNumFromBuf(buf, off, len, false), order);
}

void tEcrFnct::DateToBuf(tEcrBuf& buf, int off, int len, int order, TDateTime value) {
    const int64_t n = DateToDigits(value, order);
    // A negative number from DateToDigits skips the write, so the field keeps the bytes it had.
    if (n >= 0)
        BcdNumToBuf(buf, off, len, false, n);
}

TDateTime tEcrFnct::TimeFromBuf(const tEcrBuf& buf, int off, int len) {
    const int64_t n = BcdNumFromBuf(buf, off, len, false);
    // The number is read as hours and minutes side by side: 1345 gives 13 and 45. A two-byte field
    // of 0xFF reads as 65535 and fails the hour test with 655.
    const int64_t hours = n / 100, minutes = n % 100;
    if (n < 0 || hours > 23 || minutes > 59)
        throw EConvertError("Invalid time: " + std::to_string(n));
    return EncodeTime(static_cast<int>(hours), static_cast<int>(minutes), 0);
}

void tEcrFnct::TimeToBuf(tEcrBuf& buf, int off, int len, TDateTime value) {
    const DateParts p = DecodeDateTime(value);
    // Seconds are dropped: 13:45:59 is stored as 1345.
    BcdNumToBuf(buf, off, len, false, p.hour * 100 + p.minute);
}

std::string tEcrFnct::DataBaseName() {
    OpenObjectDatabase();
    return GetDataAlias();
}

void tEcrFnct::BufToRec(TDataSet&, const tEcrBuf&, int, int&) {}

} // namespace ecr
