/*
 * Drives an edit field that has an edit mask, by typing, by SetText and by moving the focus, and
 * checks its text, its completeness and how it refuses bad entries. A mask such as 00000;1;_ has
 * three parts: the pattern, a flag for keeping literals in Text(), and the character shown in
 * empty positions. Text() gives spaces where EditText() shows that character.
 */
#include "platform/ui/MaskEdit.h"

#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <ostream>

namespace ecr::ui {
namespace {

// One row of the typing table. For zip_partial, typing 123 into 00000;1;_ leaves two positions
// empty: Text() is "123" and two spaces, EditText() is "123__", and the entry is incomplete.
struct TypingCase {
    const char* name;
    const char* mask;
    const char* typed;
    const char* text;     // Text()
    const char* editText; // as shown
    // A 0 position must be filled, while 9 and c may stay blank. So (___)123-4567 is complete and
    // (555)123-____ is not.
    bool complete;
};

// Names the case in test listings and failure messages.
void PrintTo(const TypingCase& c, std::ostream* os) {
    *os << c.name;
}

class MaskEditTyping : public ::testing::TestWithParam<TypingCase> {};

TEST_P(MaskEditTyping, TypedKeysGiveTextAndShownText) {
    const TypingCase& c = GetParam();
    TMaskEdit edit;
    edit.SetEditMask(c.mask);
    // Typed keys go in at the cursor, so it is put on the first mask position before they are
    // sent.
    edit.setCursorPosition(0);
    // Sends real key events, so refused letters, dropped extra digits and case changes all take
    // the path a user's typing takes.
    QTest::keyClicks(&edit, QString::fromLatin1(c.typed));
    EXPECT_EQ(edit.Text(), c.text);
    EXPECT_EQ(edit.EditText(), c.editText);
    EXPECT_EQ(edit.IsComplete(), c.complete);
}

// In these masks a backslash makes the next character a literal, > and < force upper and lower
// case, and <> ends the forcing: ABcD typed into <LL<>LL gives abcD. Three typed spaces step over
// the optional area code. The closing lambda makes each row's name part of the test name, so names
// must be unique and use letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Masks, MaskEditTyping,
    ::testing::Values(TypingCase{"zip", "00000;1;_", "12345", "12345", "12345", true},
                      TypingCase{"zip_partial", "00000;1;_", "123", "123  ", "123__", false},
                      TypingCase{"zip_refuses_letters", "00000;1;_", "1a2b3c45", "12345", "12345", true},
                      TypingCase{"zip_extra_digits_dropped", "00000;1;_", "1234567", "12345", "12345", true},
                      TypingCase{"nothing_typed", "00000;1;_", "", "", "_____", false},
                      TypingCase{"phone", "!\\(999\\)000-0000;1;_", "5551234567", "(555)123-4567",
                                 "(555)123-4567", true},
                      TypingCase{"phone_without_literals", "!\\(999\\)000-0000;0;_", "5551234567",
                                 "5551234567", "(555)123-4567", true},
                      TypingCase{"phone_area_code_optional", "!\\(999\\)000-0000;1;_", "   1234567",
                                 "(   )123-4567", "(___)123-4567", true},
                      TypingCase{"phone_number_required", "!\\(999\\)000-0000;1;_", "555123", "(555)123-    ",
                                 "(555)123-____", false},
                      TypingCase{"blank_character", "00000;1; ", "12", "12   ", "12   ", false},
                      TypingCase{"upper_case_letters", ">LL;1;_", "ab", "AB", "AB", true},
                      TypingCase{"lower_then_no_case", "<LL<>LL;1;_", "ABcD", "abcD", "abcD", true},
                      TypingCase{"literal_letters_stay_literal", "H00;1;_", "12", "H12", "H12", true},
                      TypingCase{"any_character", "CCc;1;_", "a-", "a- ", "a-_", true}),
    [](const auto& info) { return std::string(info.param.name); });

// With flag 0 the value is given and returned without literals: 3125551212 is shown as
// (312)555-1212 and Text() answers 3125551212 again.
struct SetTextCase {
    const char* mask;
    const char* value;
    const char* editText;
    const char* text;
};

TEST(MaskEdit, SetTextFillsTheMaskWithOrWithoutLiterals) {
    // An empty value is special: Text() answers an empty string although the field shows
    // (___)___-____, while the partly filled 123 comes back padded with spaces.
    const SetTextCase cases[] = {
        {"00000;1;_", "60601", "60601", "60601"},
        {"!\\(999\\)000-0000;1;_", "(312)555-1212", "(312)555-1212", "(312)555-1212"},
        {"!\\(999\\)000-0000;0;_", "3125551212", "(312)555-1212", "3125551212"},
        {"!\\(999\\)000-0000;1;_", "(   )555-1212", "(___)555-1212", "(   )555-1212"},
        {"!\\(999\\)000-0000;1;_", "", "(___)___-____", ""},
        {"00000;1;_", "123", "123__", "123  "},
    };
    for (const SetTextCase& c : cases) {
        TMaskEdit edit;
        edit.SetEditMask(c.mask);
        edit.SetText(c.value);
        EXPECT_EQ(edit.EditText(), c.editText) << c.mask << " " << c.value;
        EXPECT_EQ(edit.Text(), c.text) << c.mask << " " << c.value;
    }
}

TEST(MaskEdit, WithoutAMaskItIsAPlainEdit) {
    TMaskEdit edit;
    edit.SetEditMask("");
    // The value is one byte per character, with \xE9 for the accented letter, and must come back
    // as the same bytes.
    edit.SetText("Caf\xE9");
    EXPECT_EQ(edit.Text(), "Caf\xE9");
    EXPECT_TRUE(edit.IsComplete());
    EXPECT_NO_THROW(edit.ValidateEdit());
}

TEST(MaskEdit, OnlyAChangedIncompleteEntryIsRefused) {
    TMaskEdit edit;
    edit.SetEditMask("00000;1;_");
    // The empty field does not satisfy its mask, but it passes because nothing has been changed
    // yet.
    EXPECT_NO_THROW(edit.ValidateEdit()) << "untouched";
    edit.setCursorPosition(0);
    QTest::keyClicks(&edit, "12");
    try {
        edit.ValidateEdit();
        FAIL() << "no exception";
    } catch (const EDBEditError& e) {
        EXPECT_STREQ(e.what(), "Invalid input value.  Use escape key to abandon changes");
    }
    // Typing goes on from where the first two digits left the cursor, so the entry becomes 12345
    // and is accepted.
    QTest::keyClicks(&edit, "345");
    EXPECT_NO_THROW(edit.ValidateEdit());
}

TEST(MaskEdit, EscapeAbandonsTheChanges) {
    QWidget form;
    auto* edit = new TMaskEdit(&form);
    edit->SetEditMask("00000;1;_");
    // Set before the field gets the focus and any keys, so 60601 is the value Escape has to bring
    // back.
    edit->SetText("60601");
    form.show();
    QApplication::setActiveWindow(&form);
    edit->setFocus();
    QApplication::processEvents();
    // With everything selected, the first key replaces the whole value. That is why Text() is then
    // "12" and three spaces, with none of the old digits left.
    edit->selectAll();
    QTest::keyClicks(edit, "12");
    EXPECT_EQ(edit->Text(), "12   ");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->Text(), "60601");
    EXPECT_NO_THROW(edit->ValidateEdit());
}

TEST(MaskEdit, LeavingAnIncompleteEntryShowsTheErrorAndReturnsTheFocus) {
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* zip = new TMaskEdit;
    zip->SetEditMask("00000;1;_");
    auto* other = new QLineEdit;
    layout->addWidget(zip);
    layout->addWidget(other);
    form.show();
    QApplication::setActiveWindow(&form);
    // Focus moves depend on an active window, so without one the rest of this test would prove
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    zip->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(zip->hasFocus());
    zip->setCursorPosition(0);
    QTest::keyClicks(zip, "12");

    ecr::test::ScriptedMessages script;
    // Scripted before the focus moves, because leaving the field is what brings up the error box.
    script.Expect("This program has generated an error - Invalid input value.");
    other->setFocus();
    // A second round of events lets work posted during the first one run before the focus is
    // checked.
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(script.AllAnswered());
    EXPECT_TRUE(zip->hasFocus());
}

} // namespace
} // namespace ecr::ui
