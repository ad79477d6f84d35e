/*
 * Checks the codecs that write numbers, bit groups, texts, dates and times as characters at an
 * offset in a register buffer, and read them back. Writers are run from tables of cases against
 * exact characters, readers against literal buffers, and both against bad arguments. The rule the
 * error tests hold to is that a refused value raises an error and leaves the buffer as it was. The
 * last test covers the decimal scaling that turns a floating-point value into whole units.
 */
#include "core/framework/sharp/SharpCodecs.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "core/framework/sharp/SharpErrors.h"

#include <gtest/gtest.h>

#include <functional>

namespace ecr {
namespace {

// A buffer of "." (so untouched characters show) holding `chars` at offset 0.
tEcrBuf Buf(const std::string& chars = "") {
    return MakeEcrBuf(chars, '.');
}

// Codes below '0' stand for themselves, codes from '0' to '@' lose 48, and codes from 'A' on lose
// 55. That is why '@' gives 16 (64 - 48) and 'a' gives 42 (97 - 55) instead of 10.
TEST(HexCharValue, FollowsTheCodeRanges) {
    const struct {
        char c;
        int value;
    } cases[] = {{'\0', 0}, {'/', 47}, {'0', 0},  {'9', 9},  {':', 10}, {'@', 16},
                 {'A', 10}, {'F', 15}, {'G', 16}, {'a', 42}, {'z', 67}};
    for (const auto& c : cases)
        EXPECT_EQ(HexCharValue(c.c), c.value) << "character code " << int(c.c);
}

struct WriteCase {
    const char* what;
    std::function<void(tEcrBuf&)> write;
    // Dots at the end of the expected text are part of the check: they prove that the codec
    // stopped at the end of its field.
    std::string expected; // the buffer's first characters afterwards
};

class CodecWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(CodecWrite, WritesExactCharacters) {
    tEcrBuf buf = Buf();
    GetParam().write(buf);
    // The compared length is that of the expected text, so characters beyond it are not looked at.
    EXPECT_EQ(GetChars(buf, 0, static_cast<int>(GetParam().expected.size())), GetParam().expected);
}

// Signed decimals keep the last character for the sign: -12 in four is "012" and "D", and 5 is
// "005" and "0". The smallest int64 is included because its magnitude does not fit an int64. Texts
// take two characters per letter and are filled with zeros, so "AB" in seven gives "4142" and
// "000". Date orders 0, 1 and 2 put the year, the month and the day first.
INSTANTIATE_TEST_SUITE_P(
    Vectors, CodecWrite,
    ::testing::Values(
        WriteCase{"bcd -12 signed 4", [](tEcrBuf& b) { NumToBcdStr(b, 0, 4, true, -12); }, "012D...."},
        WriteCase{"bcd 5 signed 4", [](tEcrBuf& b) { NumToBcdStr(b, 0, 4, true, 5); }, "0050"},
        WriteCase{"bcd 345 unsigned 3", [](tEcrBuf& b) { NumToBcdStr(b, 0, 3, false, 345); }, "345."},
        WriteCase{"bcd 0 unsigned 0", [](tEcrBuf& b) { NumToBcdStr(b, 0, 0, false, 0); }, "."},
        WriteCase{"bcd min int64 signed 20", [](tEcrBuf& b) { NumToBcdStr(b, 0, 20, true, INT64_MIN); },
                  "9223372036854775808D"},
        WriteCase{"bin 6699 in 4", [](tEcrBuf& b) { NumToHexStr(b, 0, 4, 6699); }, "1A2B"},
        WriteCase{"bin 44 in 2", [](tEcrBuf& b) { NumToHexStr(b, 0, 2, 44); }, "2C"},
        WriteCase{"bin 12 in 1", [](tEcrBuf& b) { NumToHexStr(b, 0, 1, 12); }, "C."},
        WriteCase{"bin 255 in 3 leaves the odd character", [](tEcrBuf& b) { NumToHexStr(b, 0, 3, 255); },
                  "FF."},
        WriteCase{"bits 2 into bits 2-4 of B4",
                  [](tEcrBuf& b) {
                      // B4 is 10110100. Clearing bits 2-4 leaves A0, and 2 shifted up by two adds
                      // 08, which gives A8 with the other bits kept.
                      PutChars(b, 0, "B4");
                      BitsToHexStr(b, 0, 2, 3, 2);
                  },
                  "A8"},
        WriteCase{"bits into non-hex characters",
                  [](tEcrBuf& b) {
                      // Characters that are no hexadecimal digits count as zero bits, so the half
                      // that is not written comes out as "0".
                      PutChars(b, 0, "zz");
                      BitsToHexStr(b, 0, 4, 4, 15);
                  },
                  "F0"},
        WriteCase{"bool set bit 7 of 01",
                  [](tEcrBuf& b) {
                      PutChars(b, 0, "01");
                      BoolToHexStr(b, 0, 7, true);
                  },
                  "81"},
        WriteCase{"bool clear bit 0 of FF",
                  [](tEcrBuf& b) {
                      PutChars(b, 0, "FF");
                      BoolToHexStr(b, 0, 0, false);
                  },
                  "FE"},
        WriteCase{"text AB into 7", [](tEcrBuf& b) { TextToHexStr(b, 0, 7, "AB"); }, "4142000."},
        WriteCase{"text ABC and blanks into 6 drops the blanks",
                  [](tEcrBuf& b) { TextToHexStr(b, 0, 6, "ABC  "); }, "414243."},
        WriteCase{"text tilde and grave", [](tEcrBuf& b) { TextToHexStr(b, 0, 8, "A~B`"); }, "41FD42FF"},
        WriteCase{"date 12/31/1999 order 1",
                  [](tEcrBuf& b) { DateToBcdStr(b, 0, 6, 1, EncodeDate(1999, 12, 31)); }, "123199"},
        WriteCase{"date order 0", [](tEcrBuf& b) { DateToBcdStr(b, 0, 6, 0, EncodeDate(2001, 1, 5)); },
                  "010105"},
        WriteCase{"date order 2", [](tEcrBuf& b) { DateToBcdStr(b, 0, 6, 2, EncodeDate(2024, 2, 29)); },
                  "290224"},
        WriteCase{"empty date", [](tEcrBuf& b) { DateToBcdStr(b, 0, 6, 0, 0); }, "000000"},
        WriteCase{"date of unknown order writes nothing",
                  [](tEcrBuf& b) { DateToBcdStr(b, 0, 6, 3, EncodeDate(2001, 1, 5)); }, "......"},
        WriteCase{"time drops seconds", [](tEcrBuf& b) { TimeToBcdStr(b, 0, 4, EncodeTime(9, 5, 59)); },
                  "0905"},
        WriteCase{"time of a date-time",
                  [](tEcrBuf& b) { TimeToBcdStr(b, 0, 4, EncodeDate(2001, 1, 5) + EncodeTime(23, 59, 0)); },
                  "2359"}),
    [](const auto& info) {
        // GoogleTest accepts letters, digits and underscores in a parameter name, so the rest
        // become underscores. Two descriptions must still differ after that, since the names have
        // to be unique.
        std::string n;
        for (char c : std::string(info.param.what))
            n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return n;
    });

// With a sign, the last character is no digit: "D" and "B" both make the value negative and "0"
// leaves it positive. Without one it counts by its hexadecimal value, so "012D" is 100 + 20 + 13 =
// 133. Twenty nines exceed 64 bits and give the remainder modulo 2^64.
TEST(CodecRead, DecimalDigitsAndSign) {
    const struct {
        std::string chars;
        bool isSigned;
        std::int64_t value;
    } cases[] = {
        {"012D", true, -12},
        {"012B", true, -12},
        {"0120", true, 12},
        {"012D", false, 133},
        {"0", true, 0},
        {"F", false, 15},
        {std::string(2, '\0'), false, 0},
        {"99999999999999999999", false, 7766279631452241919}, // twenty digits wrap, never overflow
    };
    for (const auto& c : cases)
        EXPECT_EQ(BcdStrToNum(Buf(c.chars), 0, static_cast<int>(c.chars.size()), c.isSigned), c.value)
            << c.chars;
    // No characters read as 0 even when signed, whereas writing a signed number into no characters
    // is an error.
    EXPECT_EQ(BcdStrToNum(Buf("123"), 0, 0, true), 0);
}

TEST(CodecRead, HexadecimalBitsAndFlags) {
    // A lower-case digit counts as 10 here, although HexCharValue gives 42 for 'a'.
    EXPECT_EQ(HexStrToNum(Buf("1a"), 0, 2), 26);
    EXPECT_EQ(HexStrToNum(Buf("G1"), 0, 2), 1);
    EXPECT_EQ(HexStrToNum(Buf("1A2B"), 0, 4), 6699);
    // B4 is 10110100. Shifted down by two and cut to three bits it leaves 101, which is 5. A count
    // of zero bits reads 0.
    EXPECT_EQ(HexStrToBits(Buf("B4"), 0, 2, 3), 5);
    EXPECT_EQ(HexStrToBits(Buf("B4"), 0, 2, 0), 0);
    EXPECT_EQ(HexStrToBits(Buf("B4"), 0, 4, 4), 11);
    EXPECT_TRUE(HexStrToBool(Buf("80"), 0, 7));
    EXPECT_FALSE(HexStrToBool(Buf("80"), 0, 6));
    EXPECT_FALSE(HexStrToBool(Buf("FF"), 0, 8)); // a bit above 7 reads false
}

// The code FD stands for a tilde and FF for a grave accent. The default mapping turns both into
// text, Report leaves FF as it is, and Grave leaves FD as it is.
TEST(CodecRead, TextsMapTheSpecialCodes) {
    EXPECT_EQ(HexStrToText(Buf("414243FD"), 0, 8), "ABC~");
    EXPECT_EQ(HexStrToText(Buf("4142FF"), 0, 6), "AB`");
    EXPECT_EQ(HexStrToText(Buf("4142FF"), 0, 6, TTextCodes::Report), "AB\xFF");
    EXPECT_EQ(HexStrToText(Buf("41FDFF"), 0, 6, TTextCodes::Grave), "A\xFD`");
    EXPECT_EQ(HexStrToText(Buf("4142FD"), 0, 6, TTextCodes::Report), "AB~");
    // Zero pairs come back as NUL characters, so the expected string is built with an explicit
    // length. TextBeforeNul does the cutting, and it also drops what follows the first NUL, here
    // the "C".
    EXPECT_EQ(HexStrToText(Buf("41420000"), 0, 8), std::string("AB\0\0", 4));
    EXPECT_EQ(TextBeforeNul(HexStrToText(Buf("41420043"), 0, 8)), "AB");
    EXPECT_EQ(HexStrToText(Buf("41424"), 0, 5), "AB"); // an odd length ignores the last character
}

TEST(CodecRead, DatesAndTimes) {
    EXPECT_EQ(BcdStrToDate(Buf("123199"), 0, 6, 1), EncodeDate(1999, 12, 31));
    EXPECT_EQ(BcdStrToDate(Buf("010105"), 0, 6, 0), EncodeDate(2001, 1, 5));
    // Two-digit years from 90 to 99 belong to the 1900s and those from 00 to 89 to the 2000s. This
    // line and the next sit on the two sides of that limit.
    EXPECT_EQ(BcdStrToDate(Buf("050189"), 0, 6, 2), EncodeDate(2089, 1, 5));
    EXPECT_EQ(BcdStrToDate(Buf("050190"), 0, 6, 2), EncodeDate(1990, 1, 5));
    EXPECT_EQ(BcdStrToDate(Buf("000000"), 0, 6, 0), 0);
    // In order 0 this is year 99, month 13, day 32, so neither month nor day exists.
    EXPECT_THROW(BcdStrToDate(Buf("991332"), 0, 6, 0), EConvertError);
    EXPECT_THROW(BcdStrToDate(Buf("010105"), 0, 6, 7), EConvertError); // unknown order: day 0
    EXPECT_EQ(BcdStrToTime(Buf("1430"), 0, 4), EncodeTime(14, 30, 0));
    EXPECT_EQ(BcdStrToTime(Buf("0000"), 0, 4), 0);
    // Hour 24 and minute 60 are both out of range. The next line keeps a good hour, so there the
    // minute alone is at fault.
    EXPECT_THROW(BcdStrToTime(Buf("2460"), 0, 4), EConvertError);
    EXPECT_THROW(BcdStrToTime(Buf("0960"), 0, 4), EConvertError);
}

// The register functions' packed date codec and the image codec follow one
// rule: the empty date is written as zeros, a year two digits cannot tell
// apart is refused, and what is written reads back as the same date.
TEST(CodecDates, OneRuleForThePackedAndTheImageCodecs) {
    struct Case {
        TDateTime date;
        const char* image; // six digit characters, null when refused
        // Two decimal digits to a byte: 2 January 1990 in day, month, year order is 02 01 90.
        std::uint8_t packed[3];
    };
    const Case cases[] = {
        {0, "000000", {0x00, 0x00, 0x00}},
        {EncodeDate(1990, 1, 2), "020190", {0x02, 0x01, 0x90}},
        {EncodeDate(2089, 12, 31), "311289", {0x31, 0x12, 0x89}},
        {EncodeDate(1989, 12, 31), nullptr, {}},
        {EncodeDate(2090, 1, 1), nullptr, {}},
    };
    tEcrFnct f;
    for (const Case& c : cases) {
        tEcrBuf packed{};
        tEcrBuf image = Buf();
        if (!c.image) {
            // Written with two digits, 1989 would read back as 2089 and 2090 as 1990, so both
            // codecs refuse the years on either side of 1990 to 2089.
            EXPECT_THROW(f.DateToBuf(packed, 0, 3, doDDMMYY, c.date), ERangeError);
            EXPECT_THROW(DateToBcdStr(image, 0, 6, doDDMMYY, c.date), ERangeError);
            EXPECT_EQ(packed, tEcrBuf{}) << "a refused date writes nothing";
            continue;
        }
        f.DateToBuf(packed, 0, 3, doDDMMYY, c.date);
        // The cast compares the bytes as unsigned, so that 0x90 is 144 whatever the signedness of
        // the buffer's elements.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(static_cast<std::uint8_t>(packed[static_cast<size_t>(i)]), c.packed[i]) << c.image;
        DateToBcdStr(image, 0, 6, doDDMMYY, c.date);
        EXPECT_EQ(GetChars(image, 0, 6), c.image);
        EXPECT_EQ(f.DateFromBuf(packed, 0, 3, doDDMMYY), c.date) << c.image;
        EXPECT_EQ(BcdStrToDate(image, 0, 6, doDDMMYY), c.date) << c.image;
    }
}

// Bad arguments stop the codec and leave the buffer as it was.
TEST(CodecErrors, RefuseWhatDoesNotFit) {
    const struct {
        const char* what;
        std::function<void(tEcrBuf&)> op;
        // True for one case: a signed number needs a character for its sign, so a width of zero
        // fails before the value matters.
        bool overflow; // EIntOverflow rather than ERangeError
    } cases[] = {
        {"bcd digits beyond the field", [](tEcrBuf& b) { NumToBcdStr(b, 0, 3, false, 12345); }, false},
        {"signed bcd digits beyond the field", [](tEcrBuf& b) { NumToBcdStr(b, 0, 4, true, -1234); }, false},
        {"negative value in unsigned bcd", [](tEcrBuf& b) { NumToBcdStr(b, 0, 4, false, -1); }, false},
        {"signed bcd of no characters", [](tEcrBuf& b) { NumToBcdStr(b, 0, 0, true, 0); }, true},
        {"bin byte beyond the field", [](tEcrBuf& b) { NumToHexStr(b, 0, 2, 300); }, false},
        {"bin digit beyond one character", [](tEcrBuf& b) { NumToHexStr(b, 0, 1, 60); }, false},
        {"bin negative", [](tEcrBuf& b) { NumToHexStr(b, 0, 4, -1); }, false},
        {"bits value beyond the bit count", [](tEcrBuf& b) { BitsToHexStr(b, 0, 2, 3, 8); }, false},
        {"bits past bit 7", [](tEcrBuf& b) { BitsToHexStr(b, 0, 6, 3, 0); }, false},
        {"bits read past bit 7", [](tEcrBuf& b) { HexStrToBits(b, 0, 5, 4); }, false},
        {"bool bit 8", [](tEcrBuf& b) { BoolToHexStr(b, 0, 8, true); }, false},
        {"offset below the buffer", [](tEcrBuf& b) { HexStrToNum(b, -1, 2); }, false},
        {"offset past the buffer", [](tEcrBuf& b) { BcdStrToNum(b, 4096, 1, false); }, false},
        {"field running past the end", [](tEcrBuf& b) { TextToHexStr(b, 4095, 2, "A"); }, false},
        {"text beyond the field", [](tEcrBuf& b) { TextToHexStr(b, 0, 6, "ABCDE"); }, false},
        {"byte running past the end", [](tEcrBuf& b) { HexStrToBool(b, 4095, 0); }, false},
        {"year before 1990", [](tEcrBuf& b) { DateToBcdStr(b, 0, 6, 0, EncodeDate(1985, 1, 1)); }, false},
        {"year after 2089", [](tEcrBuf& b) { DateToBcdStr(b, 0, 6, 0, EncodeDate(2090, 1, 1)); }, false},
    };
    for (const auto& c : cases) {
        // The buffer starts with real digits, so a partial write or a changed bit would show in
        // the comparison below.
        tEcrBuf buf = Buf("B4B4B4B4");
        const tEcrBuf before = buf;
        if (c.overflow)
            EXPECT_THROW(c.op(buf), EIntOverflow) << c.what;
        else
            EXPECT_THROW(c.op(buf), ERangeError) << c.what;
        EXPECT_EQ(buf, before) << c.what;
    }
}

// Each encoder takes the widest value its field holds, written exactly, and
// refuses the next one rather than dropping its high digits or bits.
TEST(CodecErrors, TheWidestValueFitsAndTheNextIsRefused) {
    const struct {
        const char* what;
        // The value is passed in, so the same call is run with the widest value and with the one
        // after it. A signed field of four holds three digits, hence 999 and 1000. The bit groups
        // start from B4 and keep the bits outside them: bits 0-2 set to 7 give B7.
        std::function<void(tEcrBuf&, std::int64_t)> op;
        std::int64_t widest;
        std::int64_t next;
        const char* image; // the characters the widest value writes from 0
    } cases[] = {
        {"bcd unsigned 3", [](tEcrBuf& b, std::int64_t v) { NumToBcdStr(b, 0, 3, false, v); }, 999, 1000,
         "999"},
        {"bcd signed 4, positive", [](tEcrBuf& b, std::int64_t v) { NumToBcdStr(b, 0, 4, true, v); }, 999,
         1000, "9990"},
        {"bcd signed 4, negative", [](tEcrBuf& b, std::int64_t v) { NumToBcdStr(b, 0, 4, true, v); }, -999,
         -1000, "999D"},
        {"bcd unsigned 14", [](tEcrBuf& b, std::int64_t v) { NumToBcdStr(b, 0, 14, false, v); },
         99999999999999, 100000000000000, "99999999999999"},
        {"bin 1", [](tEcrBuf& b, std::int64_t v) { NumToHexStr(b, 0, 1, v); }, 15, 16, "F"},
        {"bin 2", [](tEcrBuf& b, std::int64_t v) { NumToHexStr(b, 0, 2, v); }, 255, 256, "FF"},
        {"bin 4", [](tEcrBuf& b, std::int64_t v) { NumToHexStr(b, 0, 4, v); }, 65535, 65536, "FFFF"},
        {"bin 8", [](tEcrBuf& b, std::int64_t v) { NumToHexStr(b, 0, 8, v); }, 0xFFFFFFFF, 0x100000000,
         "FFFFFFFF"},
        {"bits 0-2 of B4", [](tEcrBuf& b, std::int64_t v) { BitsToHexStr(b, 0, 0, 3, static_cast<int>(v)); },
         7, 8, "B7"},
        {"bits 4-7 of B4", [](tEcrBuf& b, std::int64_t v) { BitsToHexStr(b, 0, 4, 4, static_cast<int>(v)); },
         15, 16, "F4"},
        {"bits 6-7 of B4", [](tEcrBuf& b, std::int64_t v) { BitsToHexStr(b, 0, 6, 2, static_cast<int>(v)); },
         3, 4, "F4"},
    };
    for (const auto& c : cases) {
        tEcrBuf buf = Buf("B4B4B4B4B4B4B4B4");
        c.op(buf, c.widest);
        EXPECT_EQ(GetChars(buf, 0, static_cast<int>(std::string(c.image).size())), c.image) << c.what;
        // The copy is taken after the widest value was written, so the refused value must leave
        // that image in place.
        const tEcrBuf before = buf;
        EXPECT_THROW(c.op(buf, c.next), ERangeError) << c.what;
        EXPECT_EQ(buf, before) << c.what << ": a refused value writes nothing";
    }
}

TEST(CodecBits, SetBufBitsMasks) {
    // The second argument holds the bits to set and the third the bits to keep when clearing. True
    // turns 0x10 into 0x11, and false with 0xEF keeps bit 0 and drops bit 4, leaving 0x01.
    std::uint8_t b = 0x10;
    SetBufBits(b, 0x01, 0xFE, true);
    EXPECT_EQ(b, 0x11);
    SetBufBits(b, 0x01, 0xEF, false);
    EXPECT_EQ(b, 0x01);
}

// Rounding goes by the decimal value, not by its binary neighbour. 2.675 is stored slightly below
// that figure, yet counts as the tie 267.5 and goes to the even 268. 0.125 gives 12.5 and goes to
// 12, and -1.005 gives -100.5 and goes to -100. Truncation moves towards zero for both signs, so
// -1.999 gives -199.
TEST(ScaledNumbers, RoundsTheDecimalValue) {
    const struct {
        double value;
        int decimals;
        TRounding rounding;
        std::int64_t units;
    } cases[] = {
        {1.15, 2, TRounding::HalfEven, 115},
        {0.125, 2, TRounding::HalfEven, 12},
        {0.135, 2, TRounding::HalfEven, 14},
        {2.675, 2, TRounding::HalfEven, 268},
        {-1.005, 2, TRounding::HalfEven, -100},
        {-1.015, 2, TRounding::HalfEven, -102},
        {1.999, 2, TRounding::Truncate, 199},
        {-1.999, 2, TRounding::Truncate, -199},
        {0.00005, 4, TRounding::HalfEven, 0},
        {0.00015, 4, TRounding::HalfEven, 2},
        {1.0005, 3, TRounding::HalfEven, 1000},
        {1.0015, 3, TRounding::HalfEven, 1002},
        {0, 2, TRounding::HalfEven, 0},
        {123456.78, 2, TRounding::HalfEven, 12345678},
        {2.5, 0, TRounding::HalfEven, 2},
        {3.5, 0, TRounding::HalfEven, 4},
        {1e15, 2, TRounding::HalfEven, 100000000000000000},
        {0.1 + 0.2, 2, TRounding::HalfEven, 30},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ToScaled(c.value, c.decimals, c.rounding), c.units) << c.value << " at " << c.decimals;
    // The scaled value does not fit a 64-bit integer, so it is refused rather than converted.
    EXPECT_THROW(ToScaled(1e300, 2), ERangeError);
    // This comparison allows a few units in the last place. The two after it allow none, which is
    // what lets stored amounts compare equal after a round trip.
    EXPECT_DOUBLE_EQ(FromScaled(115, 2), 1.15);
    EXPECT_EQ(FromScaled(115, 2), 1.15); // the nearest double, exactly
    EXPECT_EQ(FromScaled(12345, 4), 1.2345);
}

} // namespace
} // namespace ecr
