// What a register field can hold, as forms, grids and imports check a value.
#include "platform/base/FieldLimits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ecr;

namespace {

// Runs texts against field limits in two ways: FieldRefusal judges a finished value and answers
// the message, FieldAcceptsTyping judges a text still being typed. Within joins two limits into
// one that holds what both allow. The constants below are shared by all the tests, so changing one
// shifts expectations in several tables. Their numeric bounds are integers in the field's smallest
// unit: 999999 with 2 decimals means 9999.99.
struct TRefusalCase {
    TFieldLimits limits;
    const char* text;
    const char* refusal; // empty: the value fits
};

const TFieldLimits kTwoDigits = TFieldLimits::Number(0, 99);
const TFieldLimits kPrice = TFieldLimits::Number(0, 999999, 2);      // six digits in hundredths
const TFieldLimits kSigned = TFieldLimits::Number(-99999, 99999, 2); // signed, five digits
const TFieldLimits kBiased = TFieldLimits::Number(-1, 14);           // one hex digit, bias 1
const TFieldLimits kText = TFieldLimits::Text(4);
const TFieldLimits kKinds = TFieldLimits::Choice({"PLU", "EAN_8"}); // one of two names, or empty
// A break amount after 0.15: a step of at most 0.99, or 0 to end the list.
const TFieldLimits kBreak = TFieldLimits::NumberOrZero(15, 114, 2);

TEST(FieldLimits, RefusesEveryValueItsFieldCannotHold) {
    // Trailing zeros are no extra decimals, so "12.0" and "1.230" fit while "12.5" and "1.234" do
    // not. The 23-digit number must be refused as out of range, not wrap around into it. "EAN_13"
    // has 6 characters, more than the longest choice, so it gets the length message, while the
    // shorter "EAN" gets the list; choices are case-sensitive. NumberOrZero(0, 99) drops the "0
    // or" because its range already includes 0.
    const std::vector<TRefusalCase> cases = {
        {kTwoDigits, "", ""},
        {kTwoDigits, "99", ""},
        {kTwoDigits, "099", ""},
        {kTwoDigits, "100", "The number must be between 0 and 99."},
        {kTwoDigits, "123", "The number must be between 0 and 99."},
        {kTwoDigits, "-1", "The number must be between 0 and 99."},
        {kTwoDigits, "12.0", ""},
        {kTwoDigits, "12.5", "The number must be a whole number between 0 and 99."},
        {kTwoDigits, "1-2", "\"1-2\" is not a number. The number must be between 0 and 99."},
        {kTwoDigits, "-", "\"-\" is not a number. The number must be between 0 and 99."},
        {kPrice, "9999.99", ""},
        {kPrice, "10000", "The number must be between 0.00 and 9999.99."},
        {kPrice, "1.230", ""},
        {kPrice, "1.234", "The number must be between 0.00 and 9999.99, with at most 2 decimals."},
        {kPrice, ".5", ""},
        {kSigned, "-999.99", ""},
        {kSigned, "-1000", "The number must be between -999.99 and 999.99."},
        {kBiased, "-1", ""},
        {kBiased, "15", "The number must be between -1 and 14."},
        {kText, "ABCD", ""},
        {kText, "ABCDE", "The text can hold at most 4 characters."},
        {TFieldLimits{}, "anything at all", ""},
        {kTwoDigits, "99999999999999999999999", "The number must be between 0 and 99."},
        {kBreak, "0", ""},
        {kBreak, "0.00", ""},
        {kBreak, "0.15", ""},
        {kBreak, "1.14", ""},
        {kBreak, "0.14", "The number must be 0 or between 0.15 and 1.14."},
        {kBreak, "1.15", "The number must be 0 or between 0.15 and 1.14."},
        {kBreak, "-0.15", "The number must be 0 or between 0.15 and 1.14."},
        {kBreak, "0.155", "The number must be 0 or between 0.15 and 1.14, with at most 2 decimals."},
        {TFieldLimits::NumberOrZero(0, 99), "100", "The number must be between 0 and 99."},
        {kKinds, "EAN_8", ""},
        {kKinds, "", ""},
        {kKinds, "EAN", "The text must be one of PLU, EAN_8."},
        {kKinds, "plu", "The text must be one of PLU, EAN_8."},
        {kKinds, "EAN_13", "The text can hold at most 5 characters."},
    };
    for (const TRefusalCase& c : cases)
        EXPECT_EQ(FieldRefusal(c.limits, c.text), c.refusal) << c.text;
    // Given a field name, the message is prefixed with it, but a fitting value still answers an
    // empty text without the name, so callers can test for empty.
    EXPECT_EQ(FieldRefusal(kTwoDigits, "Cashier Num", "123"),
              "Cashier Num: The number must be between 0 and 99.");
    EXPECT_EQ(FieldRefusal(kTwoDigits, "Cashier Num", "12"), "");
}

TEST(FieldLimits, LetsThroughOnlyWhatMayStillFitWhileTyping) {
    struct TTypingCase {
        TFieldLimits limits;
        const char* text;
        bool accepted;
    };
    // A beginning of a possible value passes: "-" where negatives are allowed, "9999." where
    // decimals follow, "EA" on the way to EAN_8. What no further key could mend is stopped:
    // "99999" already has five whole digits where 9999.99 allows four, and "1." is of no use
    // without decimals.
    const std::vector<TTypingCase> cases = {
        {kTwoDigits, "", true},      {kTwoDigits, "12", true},  {kTwoDigits, "123", false},
        {kTwoDigits, "-", false},    {kTwoDigits, "1.", false}, {kTwoDigits, "a", false},
        {kPrice, "9999.", true},     {kPrice, "9999.99", true}, {kPrice, "9999.999", false},
        {kPrice, "99999", false},    {kSigned, "-", true},      {kSigned, "-999.9", true},
        {kSigned, "9-", false},      {kText, "ABCD", true},     {kText, "ABCDE", false},
        {TFieldLimits{}, "x", true}, {kKinds, "EA", true},      {kKinds, "EAN_8", true},
        {kKinds, "EB", false},       {kKinds, "EAN_80", false},
    };
    for (const TTypingCase& c : cases)
        EXPECT_EQ(FieldAcceptsTyping(c.limits, c.text), c.accepted) << c.text;
    // The length is that of the longest value written out, with point and sign: "9999.99" and
    // "-999.99" both take 7. For limits that restrict nothing, 0 means no maximum, as they accept
    // "x" above.
    EXPECT_EQ(kTwoDigits.MaxChars(), 2);
    EXPECT_EQ(kPrice.MaxChars(), 7);
    EXPECT_EQ(kSigned.MaxChars(), 7);
    EXPECT_EQ(kText.MaxChars(), 4);
    EXPECT_EQ(TFieldLimits{}.MaxChars(), 0);
    EXPECT_TRUE(FieldAcceptsTyping(kBreak, "0"));
    EXPECT_FALSE(FieldAcceptsTyping(kBreak, "-"));
    EXPECT_EQ(kBreak.MaxChars(), 4);
}

// Zero survives only if both sides allow it. The amount range starts at 0, so the break's extra
// zero stays; 0.01 to 5.00 leaves it out, so the joined limit is plain 0.15 to 1.14 and its
// message loses the "0 or".
TEST(FieldLimits, ZeroFitsWhatBothLimitsLetZeroThrough) {
    const TFieldLimits amount = TFieldLimits::Number(0, 99999999, 2);
    EXPECT_TRUE(kBreak.Within(amount).orZero);
    EXPECT_EQ(FieldRefusal(kBreak.Within(amount), "0"), "");
    EXPECT_FALSE(kBreak.Within(TFieldLimits::Number(1, 500, 2)).ZeroFits());
    EXPECT_EQ(FieldRefusal(kBreak.Within(TFieldLimits::Number(1, 500, 2)), "0"),
              "The number must be between 0.15 and 1.14.");
}

TEST(FieldLimits, AFieldWrittenTwiceHoldsWhatBothHold) {
    // The sides are brought to the finer unit before they are compared: 5000 whole becomes 500000
    // hundredths, below 999999, and -5 becomes -500, below 0. The result is 0 to 500000 with 2
    // decimals.
    EXPECT_EQ(kPrice.Within(TFieldLimits::Number(-5, 5000)), TFieldLimits::Number(0, 500000, 2));
    EXPECT_EQ(kText.Within(TFieldLimits::Text(2)), TFieldLimits::Text(2));
    // Empty limits change nothing, whichever side they stand on.
    EXPECT_EQ(TFieldLimits{}.Within(kText), kText);
    EXPECT_EQ(kTwoDigits.Within(TFieldLimits{}), kTwoDigits);
    // Both names are at most 5 characters long, so a text limit of 6 removes neither, and the
    // choices must survive in either order of the call. Two lists of choices leave the names they
    // share.
    EXPECT_EQ(kKinds.Within(TFieldLimits::Text(6)), kKinds);
    EXPECT_EQ(TFieldLimits::Text(6).Within(kKinds), kKinds);
    EXPECT_EQ(kKinds.Within(TFieldLimits::Choice({"EAN_8", "UPC_A"})).choices,
              std::vector<std::string>{"EAN_8"});
}

} // namespace
