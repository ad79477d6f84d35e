/*
 * Checks the helpers that write numbers into fixed-width character fields and read them back, in
 * decimal with an optional sign character and in hexadecimal, along with the helper for single
 * flag bits. The write tests put a field into a buffer of X characters, so a write past the field
 * shows up. Cases run as parameter tables, with a case's text in the failure message.
 */
#include "models/sharp450/EcrSharp450FieldUtils.h"

#include "core/framework/sharp/SharpCodecs.h"

#include <gtest/gtest.h>

#include <string>

namespace ecr {
namespace {

namespace fu = EcrSharp450FieldUtils;

tEcrBuf Buf(const std::string& text) {
    return MakeEcrBuf(text, '0');
}

// Shared by the decimal and the hexadecimal write tests; the hexadecimal one ignores isSigned.
struct TWriteCase {
    const char* what;
    int len;
    bool isSigned;
    std::int64_t value;
    const char* expected;
};

class NumToBcdStrTest : public ::testing::TestWithParam<TWriteCase> {};

// The field starts at index 1, which leaves a character to watch on either side. A case may be at
// most 8 characters long, or the check behind the field would leave the ten-character buffer.
TEST_P(NumToBcdStrTest, WritesExactlyTheFieldWithTheSignLast) {
    const TWriteCase& c = GetParam();
    tEcrBuf buf = Buf("XXXXXXXXXX");
    fu::NumToBcdStr(buf, 1, c.len, c.isSigned, c.value);
    EXPECT_EQ(GetChars(buf, 1, c.len), c.expected) << c.what;
    // Nothing around the field changes.
    EXPECT_EQ(buf[0], 'X');
    EXPECT_EQ(buf[static_cast<std::size_t>(1 + c.len)], 'X');
}

// The sign takes one of the len characters, so a signed field of 6 has five digits: -125 gives
// "00125" and "D", 125 gives "00125" and "0". A number too wide loses its high digits without an
// error: -1234 in 3 characters keeps "34" and the sign.
INSTANTIATE_TEST_SUITE_P(Cases, NumToBcdStrTest,
                         ::testing::Values(TWriteCase{"negative signed", 6, true, -125, "00125D"},
                                           TWriteCase{"positive signed", 6, true, 125, "001250"},
                                           TWriteCase{"too wide: low digits kept", 4, false, 1234567, "4567"},
                                           TWriteCase{"too wide signed", 3, true, -1234, "34D"},
                                           TWriteCase{"zero", 2, false, 0, "00"},
                                           TWriteCase{"sign only", 1, true, -5, "D"}));

class NumToHexStrTest : public ::testing::TestWithParam<TWriteCase> {};

TEST_P(NumToHexStrTest, WritesUpperCaseMostSignificantFirst) {
    const TWriteCase& c = GetParam();
    tEcrBuf buf = Buf("XXXXXXXXXX");
    fu::NumToHexStr(buf, 1, c.len, c.value);
    EXPECT_EQ(GetChars(buf, 1, c.len), c.expected) << c.what;
    EXPECT_EQ(buf[static_cast<std::size_t>(1 + c.len)], 'X');
}

// The length counts hexadecimal digits, not bytes, and high digits are dropped: 0x1FF in two
// characters is "FF", 0x3B in one is "B".
INSTANTIATE_TEST_SUITE_P(Cases, NumToHexStrTest,
                         ::testing::Values(TWriteCase{"two bytes", 4, false, 300, "012C"},
                                           TWriteCase{"one digit", 1, false, 11, "B"},
                                           TWriteCase{"one digit of a byte", 1, false, 0x3B, "B"},
                                           TWriteCase{"high bytes dropped", 2, false, 0x1FF, "FF"},
                                           TWriteCase{"three bytes", 6, false, 0xABCDEF, "ABCDEF"}));

struct TReadCase {
    const char* text;
    bool isSigned;
    double expected;
};

class BcdStrToNumTest : public ::testing::TestWithParam<TReadCase> {};

TEST_P(BcdStrToNumTest, ReadsDigitsAndTheTrailingSign) {
    const TReadCase& c = GetParam();
    const std::string text = c.text;
    EXPECT_DOUBLE_EQ(fu::BcdStrToNum(Buf(text), 0, static_cast<int>(text.size()), c.isSigned), c.expected)
        << text;
}

// With a sign, B counts as minus just as D does. Without one, the last character is a digit, and a
// letter adds its hexadecimal value to a decimal sum: "1A" is 1 * 10 + 10 = 20 and "00125D" is 125
// * 10 + 13 = 1263.
INSTANTIATE_TEST_SUITE_P(Cases, BcdStrToNumTest,
                         ::testing::Values(TReadCase{"00125D", true, -125}, TReadCase{"00125B", true, -125},
                                           TReadCase{"001250", true, 125}, TReadCase{"1A", false, 20},
                                           TReadCase{"00125D", false, 1263}));

TEST(EcrSharp450FieldUtils, HexStrToNumReadsEitherLetterCase) {
    EXPECT_DOUBLE_EQ(fu::HexStrToNum(Buf("00FF"), 0, 4), 255);
    EXPECT_DOUBLE_EQ(fu::HexStrToNum(Buf("00ff"), 0, 4), 255);
    EXPECT_DOUBLE_EQ(fu::HexStrToNum(Buf("xx4D08"), 2, 4), 19720);
}

TEST(EcrSharp450FieldUtils, HexCharValue) {
    EXPECT_EQ(fu::HexCharValue('7'), 7);
    EXPECT_EQ(fu::HexCharValue('A'), 10);
    EXPECT_EQ(fu::HexCharValue('F'), 15);
    // A character that is no hexadecimal digit comes back as its own code, 32 for a space, and not
    // as an error.
    EXPECT_EQ(fu::HexCharValue(' '), ' ');
}

TEST(EcrSharp450FieldUtils, SetBufBitsSetsOrKeeps) {
    std::uint8_t b = 0x01;
    // The third argument is the complement of the second. Switching on gives 0x01 | 0x04 = 0x05,
    // switching off gives 0x05 & 0xFB = 0x01, and bit 0 survives both.
    fu::SetBufBits(b, 0x04, 0xFB, true);
    EXPECT_EQ(b, 0x05);
    fu::SetBufBits(b, 0x04, 0xFB, false);
    EXPECT_EQ(b, 0x01);
}

} // namespace
} // namespace ecr
