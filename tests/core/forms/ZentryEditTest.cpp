/*
 * Drives the numeric entry control without a user: masks, limits and text are set through its
 * methods, keys are sent as events, and the resulting text, range, signals and messages are
 * compared. Tables of cases cover mask cleaning, typing and leaving the field, while single tests
 * cover defaults, undo, focus changes and number conversion. In each case the mask comes before
 * the text, because the mask fixes how many digits fit and what the range is. Messages are
 * scripted before the call that raises them.
 */
#include "core/forms/ZentryEdit.h"

#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace ecr;

namespace {

// Types each character as a key press at the caret.
void Type(TZentryEdit& edit, const std::string& keys) {
    for (char c : keys) {
        // The key code is 0 and only the text carries the character, so what the control accepts
        // here depends on the text of the event. The event goes straight to the control, which
        // therefore needs no focus.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(c)));
        QApplication::sendEvent(&edit, &press);
    }
}

std::string Text(const TZentryEdit& edit) {
    return edit.text().toStdString();
}

// One mask as entered, with the cleaned mask and the range that must come out of it.
struct MaskCase {
    const char* name;
    TDataType type;
    const char* mask;
    const char* wantMask;
    const char* wantHigh;
    const char* wantLow;
    // Messages raised while the mask is cleaned; empty when the mask is accepted or cut silently.
    std::vector<std::string> messages;
    bool money = false;
};

class ZentryMaskTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(ZentryMaskTest, MaskIsCleanedAndSetsTheRange) {
    const MaskCase& c = GetParam();
    test::ScriptedMessages script;
    for (const std::string& m : c.messages)
        script.Expect(m);
    TZentryEdit edit;
    // The type is set while the mask is still the default "0", so there is nothing to cut yet.
    // Setting the mask afterwards does all the cleaning, which is why IntegerCutsPoint expects no
    // message here, while changing the type under a decimal mask does raise one.
    edit.SetDataType(c.type);
    edit.SetEditMask(c.mask);
    EXPECT_EQ(edit.EditMask(), c.wantMask);
    EXPECT_EQ(edit.RangeHigh(), c.wantHigh);
    EXPECT_EQ(edit.RangeLow(), c.wantLow);
    EXPECT_EQ(edit.IsMoney(), c.money);
    // One character more than the cleaned mask leaves room for a minus sign: "00.00" gives 6, the
    // length of "-99.99".
    EXPECT_EQ(edit.maxLength(), static_cast<int>(std::string(c.wantMask).size()) + 1);
    EXPECT_TRUE(script.AllAnswered());
}

const char* kOnePeriod = "Only one period allowed in the mask!!!";
const char* kDollar = "A $ can only be used at the beginning of the mask.";
const char* kOnlyValues = "Only values allowed for mask are 0,$, and .";

// Every 0 of the mask becomes a 9 in the range, so "00.00" gives 99.99 and its negative. A double
// mask without decimals keeps a trailing period ("999999."), an integer one does not. A single "0"
// stands apart and gives the limits of the data type. Of several periods the first stays: "0.0.0"
// becomes "0.00". In "0a$0" both the letter and the late dollar go, leaving "00" and two messages.
INSTANTIATE_TEST_SUITE_P(
    Masks, ZentryMaskTest,
    ::testing::Values(
        MaskCase{"ZeroInteger", TDataType::DTInteger, "0", "0", "32767", "-32768", {}},
        MaskCase{"ZeroDouble", TDataType::DTDouble, "0", "0", "1.7E+0308", "-1.7E+0308", {}},
        MaskCase{"Decimal", TDataType::DTDouble, "00.00", "00.00", "99.99", "-99.99", {}},
        MaskCase{"SixDigits", TDataType::DTDouble, "000000", "000000", "999999.", "-999999.", {}},
        MaskCase{"IntegerCutsPoint", TDataType::DTInteger, "000.00", "000", "999", "-999", {}},
        MaskCase{"TwoPeriods", TDataType::DTDouble, "0.0.0", "0.00", "9.99", "-9.99", {kOnePeriod}},
        MaskCase{"Garbage", TDataType::DTDouble, "0a$0", "00", "99.", "-99.", {kDollar, kOnlyValues}},
        MaskCase{"Money", TDataType::DTDouble, "$00.00", "$00.00", "99.99", "-99.99", {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZentryEditTest, NewControlDefaults) {
    TZentryEdit edit;
    EXPECT_EQ(edit.EditMask(), "0");
    // The starting range is the integer one although the type is double; setting the mask "0" on a
    // double control gives 1.7E+0308 instead, as the ZeroDouble case shows.
    EXPECT_EQ(edit.RangeHigh(), "32767");
    EXPECT_EQ(edit.RangeLow(), "-32768");
    EXPECT_EQ(edit.DataType(), TDataType::DTDouble);
    EXPECT_TRUE(edit.PopulateZeros());
    EXPECT_FALSE(edit.LeaveBlank());
    EXPECT_EQ(edit.LastText(), "0");
    edit.SetDataType(TDataType::DTInteger); // the range stays until a mask is set
    EXPECT_EQ(edit.RangeHigh(), "32767");
}

TEST(ZentryEditTest, IntegerTypeCutsTheMaskWithAMessage) {
    test::ScriptedMessages script;
    TZentryEdit edit;
    // Accepted with its decimals because the control still has its default type, double. The cut
    // to "000" comes only with the change of type below.
    edit.SetEditMask("000.00");
    script.Expect("Floating numbers not allowed for integer!");
    edit.SetDataType(TDataType::DTInteger);
    EXPECT_EQ(edit.EditMask(), "000");
    edit.SetDataType(TDataType::DTInteger); // unchanged: nothing happens
    EXPECT_TRUE(script.AllAnswered());
}

// Setting a money mask rewrites the text at once, but without decimals; these are filled in when
// the field is left.
TEST(ZentryEditTest, MoneyMaskShowsDollarZero) {
    TZentryEdit edit;
    edit.SetEditMask("$00.00");
    EXPECT_EQ(Text(edit), "$0");
}

// Keys typed into a given text at a given caret position, and the text that must remain once the
// refused keys are dropped.
struct TypeCase {
    const char* name;
    const char* mask;
    TDataType type;
    const char* start;
    int caret; // -1: at the end
    const char* keys;
    const char* want;
};

class ZentryTypingTest : public ::testing::TestWithParam<TypeCase> {};

TEST_P(ZentryTypingTest, KeysFitTheMask) {
    const TypeCase& c = GetParam();
    test::ScriptedMessages script;
    // A refused key may raise a message; answering all of them with OK lets the cases check the
    // text alone.
    script.AnswerAll(mrOk);
    TZentryEdit edit;
    // The limits are wider than any number typed here, so the mask alone decides which keys fit.
    edit.Configure(c.mask, "9999999", "-9999999", c.type);
    edit.setText(c.start);
    // The caret is placed after the text is set, since setting the text moves it to the end.
    edit.setCursorPosition(c.caret < 0 ? static_cast<int>(edit.text().size()) : c.caret);
    Type(edit, c.keys);
    EXPECT_EQ(Text(edit), c.want);
}

// A key is judged by the text it would produce. With "000.00", a point typed after the 1 of "123"
// gives "1.23" and fits, but at the start it would give ".123", three decimals, and is refused.
// With "00.00", a 9 before "12.5" would make three integer digits and is refused, while a 1 before
// "2.5" still fits.
INSTANTIATE_TEST_SUITE_P(
    Keys, ZentryTypingTest,
    ::testing::Values(
        TypeCase{"TwoDigitsBeforePoint", "00.00", TDataType::DTDouble, "", -1, "123", "12"},
        TypeCase{"DecimalsLimited", "00.00", TDataType::DTDouble, "", -1, "12.567", "12.56"},
        TypeCase{"OnePointOnly", "00.00", TDataType::DTDouble, "", -1, "1.2.3", "1.23"},
        TypeCase{"NoPointInInteger", "000", TDataType::DTInteger, "", -1, "1.2", "12"},
        TypeCase{"LettersRefused", "000", TDataType::DTDouble, "", -1, "1a2 b", "12"},
        TypeCase{"MinusAtStart", "00", TDataType::DTDouble, "", -1, "-12", "-12"},
        TypeCase{"MinusNotLater", "00", TDataType::DTDouble, "", -1, "1-2", "12"},
        TypeCase{"PointMovesDigitsToDecimals", "000.00", TDataType::DTDouble, "123", 1, ".", "1.23"},
        TypeCase{"PointLeavingTooManyDecimals", "000.00", TDataType::DTDouble, "123", 0, ".", "123"},
        TypeCase{"DigitBeforeFullIntegerPart", "00.00", TDataType::DTDouble, "12.5", 0, "9", "12.5"},
        TypeCase{"DigitBeforePointWithRoom", "00.00", TDataType::DTDouble, "2.5", 0, "1", "12.5"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZentryEditTest, SelectedPointIsReplaced) {
    TZentryEdit edit;
    edit.SetEditMask("00.00");
    edit.setText("1.5");
    // The selection covers the point itself, so typing a point replaces it and the text still
    // holds just one.
    edit.setSelection(1, 1);
    Type(edit, ".");
    EXPECT_EQ(Text(edit), "1.5");
    edit.setSelection(0, 1);
    Type(edit, "7"); // a selection is replaced without the fit check
    EXPECT_EQ(Text(edit), "7.5");
}

TEST(ZentryEditTest, RemovingThePointOfALongNumberIsUndone) {
    TZentryEdit edit;
    edit.SetEditMask("00.00");
    edit.setText("12.50");
    int changes = 0;
    // Connected after the starting text is set, so only the later changes are counted.
    QObject::connect(&edit, &TZentryEdit::Change, [&] { ++changes; });
    // Two integer places plus one allow three characters without a point. "1250" has four, so the
    // old text returns and no Change is signalled; "125" has three and stays.
    edit.setText("1250"); // longer than the integer places + 1
    EXPECT_EQ(Text(edit), "12.50");
    EXPECT_EQ(changes, 0);
    edit.setText("125");
    EXPECT_EQ(Text(edit), "125");
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(edit.HasPoint());
}

// A control set up with a text and then left: the text afterwards and the message, if the value is
// refused.
struct LeaveCase {
    const char* name;
    const char* mask;
    const char* high; // nullptr: the mask's range
    const char* low;
    TDataType type;
    bool zeros;
    bool blank;
    const char* text;
    const char* want;
    const char* message; // nullptr: none
};

class ZentryLeaveTest : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(ZentryLeaveTest, RangeCheckAndZeroFill) {
    const LeaveCase& c = GetParam();
    test::ScriptedMessages script;
    TZentryEdit edit;
    edit.SetEditMask(c.mask);
    if (c.high) {
        // The limits follow the mask because setting a mask computes a new range and would
        // overwrite them.
        edit.SetRangeHigh(c.high);
        edit.SetRangeLow(c.low);
    }
    edit.SetPopulateZeros(c.zeros);
    // Changing the type leaves the range alone, so limits set above survive.
    edit.SetDataType(c.type);
    edit.SetLeaveBlank(c.blank);
    edit.setText(c.text);
    int exits = 0;
    QObject::connect(&edit, &TZentryEdit::Exit, [&] { ++exits; });
    // Entering and leaving are called directly, so no window or focus is needed.
    edit.DoEnter();
    if (c.message)
        script.Expect(c.message);
    const bool accepted = edit.DoExit();
    EXPECT_EQ(Text(edit), c.want);
    EXPECT_EQ(accepted, c.message == nullptr);
    // A field that may stay blank is left with success but without the Exit signal. A refused
    // value gives neither, so Exit is expected only for an accepted value that was really checked.
    const bool blankLeft = c.blank && std::string(c.text).empty();
    EXPECT_EQ(exits, c.message || blankLeft ? 0 : 1);
    EXPECT_TRUE(script.AllAnswered());
}

// Zero filling pads to the decimals of the mask and adds a missing leading zero: "12" becomes
// "12.00" and ".5" becomes "0.50". Both limits belong to the range, so 100 passes and 101 does
// not. The message quotes the limits as stored, hence the two periods after 999999. A lone minus
// is refused on leaving, although the number getters read it as 0.
INSTANTIATE_TEST_SUITE_P(
    Leaving, ZentryLeaveTest,
    ::testing::Values(LeaveCase{"FillsDecimals", "00.00", nullptr, nullptr, TDataType::DTDouble, true, false,
                                "12", "12.00", nullptr},
                      LeaveCase{"LeadingPoint", "00.00", nullptr, nullptr, TDataType::DTDouble, true, false,
                                ".5", "0.50", nullptr},
                      LeaveCase{"NoFill", "00.00", nullptr, nullptr, TDataType::DTDouble, false, false, "12",
                                "12", nullptr},
                      LeaveCase{"EmptyBecomesZero", "00.00", nullptr, nullptr, TDataType::DTDouble, true,
                                false, "", "0.00", nullptr},
                      LeaveCase{"EmptyLeftBlank", "00.00", nullptr, nullptr, TDataType::DTDouble, true, true,
                                "", "", nullptr},
                      LeaveCase{"HighIsInclusive", "00.00", nullptr, nullptr, TDataType::DTDouble, true,
                                false, "99.99", "99.99", nullptr},
                      LeaveCase{"StoredRangeShownAsStored", "000000", "999999.", "0", TDataType::DTDouble,
                                true, false, "-5", "-5", "The number must be between 0 and 999999.."},
                      LeaveCase{"IntegerRange", "000", "100", "0", TDataType::DTInteger, true, false, "101",
                                "101", "The number must be between 0 and 100."},
                      LeaveCase{"IntegerInRange", "000", "100", "0", TDataType::DTInteger, true, false, "100",
                                "100", nullptr},
                      LeaveCase{"LoneMinusRefused", "00.00", nullptr, nullptr, TDataType::DTDouble, true,
                                false, "-", "-", "The number must be between -99.99 and 99.99."},
                      LeaveCase{"Money", "$00.00", nullptr, nullptr, TDataType::DTDouble, true, false, "$0",
                                "$0.00", nullptr},
                      LeaveCase{"MoneyTyped", "$00.00", nullptr, nullptr, TDataType::DTDouble, true, false,
                                "$12.5", "$12.50", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ZentryEditTest, MoneyDollarGoesOnEnteringAndComesBackOnLeaving) {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* money = new TZentryEdit(&form);
    // A second control is needed to take the focus away, which is what makes the first one leave.
    auto* other = new TZentryEdit(&form);
    layout->addWidget(money);
    layout->addWidget(other);
    money->SetEditMask("$00.00");
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    // Focus events reach the controls only in an active window, so the rest would prove nothing
    // without it.
    ASSERT_TRUE(form.isActiveWindow());
    money->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(Text(*money), "0");
    // The whole text is selected on entering, so the 7 typed next replaces the 0 instead of
    // following it.
    EXPECT_EQ(money->selectedText(), "0");
    Type(*money, "7");
    other->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(Text(*money), "$7.00");
    EXPECT_EQ(money->cursorPosition(), 0);
}

TEST(ZentryEditTest, ValuesAsNumbers) {
    test::ScriptedMessages script;
    TZentryEdit edit;
    edit.SetEditMask("$000.00");
    // The value is written with the decimals of the mask, 12.5 as "$12.50", whereas an integer is
    // written without any and its sign follows the dollar.
    edit.SetFloatValue(12.5);
    EXPECT_EQ(Text(edit), "$12.50");
    EXPECT_DOUBLE_EQ(edit.GetFloatValue(), 12.5);
    edit.setText("$");
    EXPECT_EQ(edit.GetFloatValue(), 0);
    edit.SetIntValue(-42);
    EXPECT_EQ(Text(edit), "$-42");
    EXPECT_EQ(edit.GetIntValue(), -42);

    TZentryEdit plain;
    plain.SetEditMask("000000");
    // An empty text and a lone minus count as 0 without a message; none is scripted for them.
    for (const char* zero : {"", "-"}) {
        plain.setText(zero);
        EXPECT_EQ(plain.GetIntValue(), 0);
        EXPECT_EQ(plain.GetFloatValue(), 0);
    }
    plain.setText("12x");
    // Text that is no number gives a message and the value 0. The integer and float getters word
    // it differently, so each is scripted separately.
    script.Expect("Error Occured trying to convert String: '12x to Integer.");
    EXPECT_EQ(plain.GetIntValue(), 0);
    script.Expect("Error Occured trying to convert string: '12x to Float.");
    EXPECT_EQ(plain.GetFloatValue(), 0);
    plain.SetFloatValue(123456);
    EXPECT_EQ(Text(plain), "123456");
    EXPECT_TRUE(script.AllAnswered());
}

// The shortest digits are written, with an exponent only for very large or very small values and
// without a plus sign or padding: 1e20 gives "1E20". 0.00005 is still written out, 1.5e-7 is not.
TEST(ZentryEditTest, GeneralFloatFormat) {
    EXPECT_EQ(FloatToStrGeneral(12.5), "12.5");
    EXPECT_EQ(FloatToStrGeneral(0.1), "0.1");
    EXPECT_EQ(FloatToStrGeneral(1e20), "1E20");
    EXPECT_EQ(FloatToStrGeneral(1.5e-7), "1.5E-7");
    EXPECT_EQ(FloatToStrGeneral(0.00005), "0.00005");
    EXPECT_EQ(FloatToStrGeneral(-3), "-3");
}

} // namespace
