// The functions base: options, the record check and the packed-decimal, bit,
// text, date and time codecs, byte for byte.
#include "core/framework/EcrFnct.h"

#include "platform/base/RtlErrors.h"
#include "tests/support/TempEnv.h"

#include <gtest/gtest.h>

using namespace ecr;
using ecr::test::HexBytes;
using ecr::test::ToHex;

namespace {

// The bytes at the start of a buffer as hex.
std::string Head(const tEcrBuf& buf, int n) {
    return ToHex(std::string(buf.data(), static_cast<size_t>(n)));
}

// The buffer starts zeroed, so bytes the hex doesn't cover read as 0, and `at` moves the field
// away from the start to show that the codec honours its offset.
tEcrBuf BufOf(const std::string& hex, int at = 0) {
    tEcrBuf buf{};
    const std::string bytes = HexBytes(hex);
    std::copy(bytes.begin(), bytes.end(), buf.begin() + at);
    return buf;
}

// Cases that hold in both directions: the value must give exactly these bytes, and these bytes
// must give the value back.
struct BcdCase {
    int len;
    bool isSigned;
    int64_t value;
    const char* hex;
};

class BcdCodec : public ::testing::TestWithParam<BcdCase> {};

// The field sits at offset 3 of a zeroed buffer so that byte 2 and byte 3 + len act as guards.
// Both sides of the hex comparison go through ToHex, so the vectors may be spaced freely.
TEST_P(BcdCodec, WritesTheBytesAndReadsThemBack) {
    const BcdCase& c = GetParam();
    tEcrFnct f;
    tEcrBuf buf{};
    f.BcdNumToBuf(buf, 3, c.len, c.isSigned, c.value);
    EXPECT_EQ(ToHex(std::string(buf.data() + 3, static_cast<size_t>(c.len))), ToHex(HexBytes(c.hex)));
    EXPECT_EQ(buf[2], 0) << "nothing written before the field";
    EXPECT_EQ(buf[static_cast<size_t>(3 + c.len)], 0) << "nothing written after the field";
    EXPECT_EQ(f.BcdNumFromBuf(buf, 3, c.len, c.isSigned), c.value);
}

// A signed field gives its last nibble to the sign, C for plus and D for minus, and pads with
// zeros on the left: -5 in three bytes is 00 00 5D. An unsigned field uses every nibble, so 1234
// fills two bytes. 65535 has five digits yet fits two bytes, because it is stored as FF FF.
INSTANTIATE_TEST_SUITE_P(Vectors, BcdCodec,
                         ::testing::Values(BcdCase{2, true, -123, "12 3D"}, BcdCase{2, false, 1234, "12 34"},
                                           BcdCase{2, true, 123, "12 3C"}, BcdCase{2, false, 65535, "FF FF"},
                                           BcdCase{2, true, 65535, "FF FF"}, BcdCase{3, true, -5, "00 00 5D"},
                                           BcdCase{1, false, 7, "07"},
                                           BcdCase{4, false, 12345678, "12 34 56 78"},
                                           BcdCase{2, false, 0, "00 00"}));

// Kept apart from BcdCase because some of these bytes would not be written back unchanged: 12 3B
// reads as 123, which the writer stores as 12 3C.
struct BcdReadCase {
    const char* hex;
    int len;
    bool isSigned;
    int64_t value;
};

class BcdDecode : public ::testing::TestWithParam<BcdReadCase> {};

TEST_P(BcdDecode, ReadsTheValue) {
    const BcdReadCase& c = GetParam();
    tEcrFnct f;
    EXPECT_EQ(f.BcdNumFromBuf(BufOf(c.hex, 10), 10, c.len, c.isSigned), c.value);
}

// With F counted as the digit 15, six of them give 15 * 111111 = 1666665, so the special meaning
// of all F bytes is tied to the two-byte length.
INSTANTIATE_TEST_SUITE_P(
    Vectors, BcdDecode,
    ::testing::Values(
        // FFFF in two bytes is 65535 whether signed or not; in three bytes its nibbles are digits.
        BcdReadCase{"FF FF", 2, true, 65535}, BcdReadCase{"FF FF", 2, false, 65535},
        BcdReadCase{"FF FF FF", 3, false, 1666665},
        // Only a D sign nibble is negative.
        BcdReadCase{"12 3B", 2, true, 123}, BcdReadCase{"12 3D", 2, true, -123},
        BcdReadCase{"12 3F", 2, true, 123}));

// Two bytes hold four digits unsigned and three signed, so 12345 and 1234 are each one digit too
// wide. The zero bytes checked at the end show that the refusal comes before anything is stored.
TEST(BcdCodecLimits, AValueTooWideForItsFieldIsAnErrorNotCut) {
    tEcrFnct f;
    tEcrBuf buf{};
    EXPECT_THROW(f.BcdNumToBuf(buf, 0, 2, false, 12345), ERangeError);
    EXPECT_THROW(f.BcdNumToBuf(buf, 0, 2, true, 1234), ERangeError) << "a signed field holds one digit less";
    EXPECT_EQ(Head(buf, 2), "00 00");
}

// readBack is separate from text because the trip can lose trailing blanks: "ABC  " comes back as
// "ABC".
struct TextCase {
    const char* text;
    int len;
    const char* hex;
    const char* readBack;
};

class TextCodec : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextCodec, WritesTheBytesAndReadsThemBack) {
    const TextCase& c = GetParam();
    tEcrFnct f;
    tEcrBuf buf;
    // A non-zero fill makes the zero padding visible: "A~B" in four bytes must end in a 00 that
    // the codec itself wrote, and the byte behind the field must still be 0x55.
    buf.fill('\x55');
    f.StrToBuf(buf, 0, c.len, c.text);
    EXPECT_EQ(Head(buf, c.len), ToHex(HexBytes(c.hex)));
    EXPECT_EQ(static_cast<uint8_t>(buf[static_cast<size_t>(c.len)]), 0x55);
    EXPECT_EQ(f.StrFromBuf(buf, 0, c.len), c.readBack);
}

// The tilde is stored as FD and turned back on reading. "ABC  " fits a three-byte field although
// it has five characters, since blanks at the end don't count against the length.
INSTANTIATE_TEST_SUITE_P(Vectors, TextCodec,
                         ::testing::Values(TextCase{"A~B", 4, "41 FD 42 00", "A~B"},
                                           TextCase{"ABC  ", 3, "41 42 43", "ABC"},
                                           TextCase{"", 2, "00 00", ""}, TextCase{"~~", 2, "FD FD", "~~"}));

// Unlike trailing blanks, the extra D and E would be lost text. Comparing the whole buffer also
// rules out a partial write of the first three characters.
TEST(TextCodec, ATextLongerThanItsFieldIsRefusedAndTheBufferKept) {
    tEcrFnct f;
    tEcrBuf buf;
    buf.fill('\x55');
    const tEcrBuf before = buf;
    EXPECT_THROW(f.StrToBuf(buf, 0, 3, "ABCDE"), ERangeError);
    EXPECT_EQ(buf, before);
}

TEST(TextCodec, ReadingStopsAtTheFirstZeroByte) {
    tEcrFnct f;
    EXPECT_EQ(f.StrFromBuf(BufOf("41 00 42 43"), 0, 4), "A");
}

struct DateCase {
    int order;
    const char* hex;
    int year, month, day;
};

class DateCodec : public ::testing::TestWithParam<DateCase> {};

// The same order value must drive both directions. Writing into a fresh zeroed buffer keeps the
// input bytes from passing for output.
TEST_P(DateCodec, ReadsTheDigitPairsInTheirOrderAndWritesThemBack) {
    const DateCase& c = GetParam();
    tEcrFnct f;
    const TDateTime date = f.DateFromBuf(BufOf(c.hex), 0, 3, c.order);
    EXPECT_EQ(date, EncodeDate(c.year, c.month, c.day));
    tEcrBuf out{};
    f.DateToBuf(out, 0, 3, c.order, date);
    EXPECT_EQ(Head(out, 3), ToHex(HexBytes(c.hex)));
}

INSTANTIATE_TEST_SUITE_P(Vectors, DateCodec,
                         ::testing::Values(DateCase{doMMDDYY, "12 31 99", 1999, 12, 31},
                                           DateCase{doYYMMDD, "01 01 05", 2001, 1, 5},
                                           DateCase{doDDMMYY, "04 03 05", 2005, 3, 4},
                                           // Two-digit years below 90 are 20yy, from 90 on 19yy.
                                           DateCase{doYYMMDD, "89 06 30", 2089, 6, 30},
                                           DateCase{doYYMMDD, "90 06 30", 1990, 6, 30},
                                           DateCase{doDDMMYY, "29 02 00", 2000, 2, 29}));

// The order decides which pair is the month, so 13 32 99 fails as month 13. 29 02 01 fails because
// 2001 has no 29 February, whereas the vectors above accept that day for 2000.
TEST(DateCodec, ZeroIsTheEmptyDateAndAnImpossibleDateIsAConversionError) {
    tEcrFnct f;
    EXPECT_EQ(f.DateFromBuf(BufOf("00 00 00"), 0, 3, doMMDDYY), 0);
    EXPECT_THROW(f.DateFromBuf(BufOf("13 32 99"), 0, 3, doMMDDYY), EConvertError);
    EXPECT_THROW(f.DateFromBuf(BufOf("29 02 01"), 0, 3, doDDMMYY), EConvertError);
    tEcrBuf out{};
    f.DateToBuf(out, 0, 3, 7, EncodeDate(2001, 2, 3));
    EXPECT_EQ(Head(out, 3), "00 00 00") << "an unknown order writes nothing";
}

struct TimeCase {
    const char* hex;
    int hour, minute;
};

class TimeCodec : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeCodec, ReadsHoursAndMinutesAndWritesThemBack) {
    const TimeCase& c = GetParam();
    tEcrFnct f;
    const TDateTime t = f.TimeFromBuf(BufOf(c.hex), 0, 2);
    // A time is a fraction of a day held in floating point, so it is compared with a tolerance;
    // 1e-9 of a day is under a tenth of a millisecond, far less than the one-minute step of the
    // field.
    EXPECT_NEAR(t, EncodeTime(c.hour, c.minute, 0), 1e-9);
    tEcrBuf out{};
    f.TimeToBuf(out, 0, 2, t);
    EXPECT_EQ(Head(out, 2), ToHex(HexBytes(c.hex)));
}

INSTANTIATE_TEST_SUITE_P(Vectors, TimeCodec,
                         ::testing::Values(TimeCase{"14 35", 14, 35}, TimeCase{"00 00", 0, 0},
                                           TimeCase{"09 05", 9, 5}, TimeCase{"23 59", 23, 59}));

// Each value is the first one past its range: hour 24 and minute 60.
TEST(TimeCodec, AnImpossibleTimeIsAConversionError) {
    tEcrFnct f;
    EXPECT_THROW(f.TimeFromBuf(BufOf("24 00"), 0, 2), EConvertError);
    EXPECT_THROW(f.TimeFromBuf(BufOf("12 60"), 0, 2), EConvertError);
}

// Arguments are byte offset, first bit and bit count, with bit 0 the lowest. In A5, bits 2-4 are
// 001, giving 1, and bits 5-7 are 101, giving 5.
TEST(BitCodec, ReadsAndReplacesOnlyTheGivenBits) {
    tEcrFnct f;
    tEcrBuf buf = BufOf("A5"); // 1010 0101
    EXPECT_EQ(f.BitsFromBuf(buf, 0, 2, 3), 1);
    EXPECT_EQ(f.BitsFromBuf(buf, 0, 5, 3), 5);
    EXPECT_TRUE(f.BoolFromBuf(buf, 0, 0));
    EXPECT_FALSE(f.BoolFromBuf(buf, 0, 1));
    // The steps build on each other: A5 with bits 1-2 set is A7, clearing bit 7 gives 27, and
    // setting bit 4 gives 37.
    f.BitsToBuf(buf, 0, 1, 2, 3); // bits 1-2 set
    EXPECT_EQ(Head(buf, 1), "A7");
    f.BoolToBuf(buf, 0, 7, false);
    EXPECT_EQ(Head(buf, 1), "27");
    f.BoolToBuf(buf, 0, 4, true);
    EXPECT_EQ(Head(buf, 1), "37");
    // 3 shifted left by 7 is 384, which would spill out of the byte. Both refused writes must
    // leave 37 in place.
    EXPECT_THROW(f.BitsToBuf(buf, 0, 7, 2, 3), ERangeError) << "a shifted value above 255";
    EXPECT_THROW(f.BitsToBuf(buf, 0, 0, 8, 256), ERangeError);
    EXPECT_EQ(Head(buf, 1), "37");
}

struct RecsCase {
    int bytes, recSize, maxRecs;
    int expected; // -1: ERecMismatch
    const char* message;
};

class RecordCheck : public ::testing::TestWithParam<RecsCase> {};

TEST_P(RecordCheck, CountsWholeRecordsOrRaisesWithTheSizes) {
    const RecsCase& c = GetParam();
    tEcrFnct f;
    if (c.expected >= 0) {
        EXPECT_EQ(f.RecsInThisBlock(c.bytes, c.recSize, c.maxRecs), c.expected);
        return;
    }
    // A try block instead of EXPECT_THROW, because the full message text is compared, including
    // the carriage return between its two halves.
    try {
        f.RecsInThisBlock(c.bytes, c.recSize, c.maxRecs);
        FAIL() << "no ERecMismatch";
    } catch (const ERecMismatch& e) {
        EXPECT_STREQ(e.what(), c.message);
    }
}

// The expected size is recSize * maxRecs, here 90. 120 is a whole number of records but too many,
// and 95 fits the limit of neither. An empty block counts as 0 records even with a record size of
// 0, and a negative size is reported as 9999.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordCheck,
    ::testing::Values(RecsCase{90, 30, 3, 3, ""}, RecsCase{0, 30, 3, 0, ""}, RecsCase{0, 0, 3, 0, ""},
                      RecsCase{120, 30, 3, -1, "Block Size Mismatch, got: 120\r  expecting: 90"},
                      RecsCase{95, 30, 3, -1, "Block Size Mismatch, got: 95\r  expecting: 90"},
                      RecsCase{-1, 30, 3, -1, "Block Size Mismatch, got: 9999\r  expecting: 90"}));

// 1 << 40 doesn't fit in 32 bits, so it shows that numeric options keep their full 64-bit width.
TEST(FunctionOptions, IndexesOutsideZeroToNineAreRangeErrors) {
    tEcrFnct f;
    f.SetOpt(9, 0xB4);
    f.SetNumOpt(0, int64_t(1) << 40);
    EXPECT_EQ(f.GetOpt(9), 0xB4);
    EXPECT_EQ(f.GetNumOpt(0), int64_t(1) << 40);
    EXPECT_THROW(f.GetOpt(10), ERangeError);
    EXPECT_THROW(f.SetOpt(-1, 1), ERangeError);
    EXPECT_THROW(f.GetNumOpt(10), ERangeError);
}

// The buffer's last byte is 4095: a two-byte field may start at 4094, but at 4095 it would run one
// byte over. A single bit at offset 4096 is already outside.
TEST(FieldRange, AFieldOutsideTheBufferIsARangeError) {
    tEcrFnct f;
    tEcrBuf buf{};
    EXPECT_THROW(f.BcdNumFromBuf(buf, 4095, 2, false), ERangeError);
    EXPECT_THROW(f.StrToBuf(buf, -1, 2, "A"), ERangeError);
    EXPECT_THROW(f.BitsFromBuf(buf, 4096, 0, 1), ERangeError);
    EXPECT_NO_THROW(f.BcdNumFromBuf(buf, 4094, 2, false));
}

// A subclass that replaces the number codecs with decimal characters: the date
// and time codecs follow it, because they go through the virtual number codecs.
class TextDigits : public tEcrFnct {
public:
    int64_t BcdNumFromBuf(const tEcrBuf& buf, int off, int len, bool) override {
        return std::stoll(std::string(buf.data() + off, static_cast<size_t>(len)));
    }
    // Pads with zeros on the left, so 745 in four bytes becomes 0745. The value must not have more
    // than len digits, since the padding count is an unsigned difference.
    void BcdNumToBuf(tEcrBuf& buf, int off, int len, bool, int64_t value) override {
        std::string s = std::to_string(value);
        s.insert(0, static_cast<size_t>(len) - s.size(), '0');
        std::copy(s.begin(), s.end(), buf.begin() + off);
    }
};

// Lengths double against the packed form, because a character holds one digit where a packed byte
// holds two: six bytes for the date and four for the time.
TEST(CodecOverride, DatesAndTimesFollowAReplacedNumberCodec) {
    TextDigits f;
    tEcrBuf buf{};
    const std::string text = "123199";
    std::copy(text.begin(), text.end(), buf.begin());
    EXPECT_EQ(f.DateFromBuf(buf, 0, 6, doMMDDYY), EncodeDate(1999, 12, 31));
    f.TimeToBuf(buf, 10, 4, EncodeTime(7, 45, 0));
    EXPECT_EQ(std::string(buf.data() + 10, 4), "0745");
}

} // namespace
