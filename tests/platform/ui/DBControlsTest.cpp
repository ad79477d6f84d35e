/*
 * Drives the data-bound controls and the navigator with key strokes, clicks and signals over a
 * small fruit table, and compares what they show with the table's state and its stored records.
 * One list of cases describes how each kind of control is made, read and changed, and the
 * parameterised tests run it through scrolling, cancelling, posting, read-only and closed tables.
 * The tests after them take up what is particular to one control: limits, refused values, value
 * lists and binding a whole form. Table and data source come from the shared fixture; a change
 * travels from control to field on Post, and the checks before and after it depend on that order.
 */
#include "DbFixture.h"

#include "platform/ui/DBControls.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBNavigator.h"
#include "platform/ui/QtText.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace ecr::ui {
namespace {

// How each control is driven: what it shows, and a change as the operator makes it.
struct ControlCase {
    // Also becomes the suffix of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    const char* field;
    std::function<QWidget*(QWidget* parent)> make;
    // Reads the widget itself and not the field, so a control that failed to reload is noticed.
    std::function<std::string(QWidget*)> shown;
    // Acts on the widget and leaves the table alone; putting the table into edit state is the
    // control's part.
    std::function<void(QWidget*)> operatorChange;
    const char* shownFirst;  // record 1
    const char* shownSecond; // record 2
    // Serves twice: as the text the control shows once changed and as the field's value after the
    // post.
    const char* stored;      // record 1's field after the change is posted
};

// Names the case in test listings and failure messages.
void PrintTo(const ControlCase& c, std::ostream* os) {
    *os << c.name;
}

// The cast is unchecked, so the widget must be the one made by the same case.
template <class C> C* As(QWidget* w) {
    return static_cast<C*>(w);
}

const ControlCase kControls[] = {
    {"edit", "Name",
     [](QWidget* p) {
         // The parent owns the control and deletes it, so a case has nothing to free.
         auto* c = new TDBEdit(p);
         c->SetDataField("Name");
         return c;
     },
     [](QWidget* w) { return FromQ(As<TDBEdit>(w)->text()); },
     [](QWidget* w) {
         // Moves the cursor to the end without selecting; with the text selected, the "s" would
         // replace "Apple" instead of making it "Apples".
         As<TDBEdit>(w)->end(false);
         QTest::keyClicks(w, "s");
     },
     "Apple", "Pear", "Apples"},
    {"check_box", "Active",
     [](QWidget* p) {
         auto* c = new TDBCheckBox(p);
         c->SetDataField("Active");
         return c;
     },
     [](QWidget* w) { return std::string(As<TDBCheckBox>(w)->isChecked() ? "True" : "False"); },
     [](QWidget* w) { As<TDBCheckBox>(w)->click(); }, "True", "False", "False"},
    {"combo_box", "Name",
     [](QWidget* p) {
         auto* c = new TDBComboBox(p);
         c->SetItems({"Apple", "Pear", "Fig", "Plum"});
         c->SetDataField("Name");
         return c;
     },
     [](QWidget* w) { return FromQ(As<TDBComboBox>(w)->currentText()); },
     [](QWidget* w) {
         auto* c = As<TDBComboBox>(w);
         // Setting the index by code does not emit activated, which Qt keeps for a choice by the
         // user. The signal is therefore emitted by hand with the same index, 3 for "Plum".
         c->setCurrentIndex(3);
         emit c->activated(3);
     },
     "Apple", "Pear", "Plum"},
    {"list_box", "Name",
     [](QWidget* p) {
         auto* c = new TDBListBox(p);
         c->SetItems({"Apple", "Pear", "Fig", "Plum"});
         c->SetDataField("Name");
         return c;
     },
     [](QWidget* w) {
         auto* c = As<TDBListBox>(w);
         // A list with no current item, as over a closed table, reads as empty text.
         return c->currentItem() ? FromQ(c->currentItem()->text()) : std::string();
     },
     [](QWidget* w) { As<TDBListBox>(w)->setCurrentRow(2); }, "Apple", "Pear", "Fig"},
    {"memo", "Notes",
     [](QWidget* p) {
         auto* c = new TDBMemo(p);
         c->SetDataField("Notes");
         return c;
     },
     [](QWidget* w) { return As<TDBMemo>(w)->Text(); },
     [](QWidget* w) {
         auto* c = As<TDBMemo>(w);
         c->moveCursor(QTextCursor::End);
         // The Return key must reach the field as a carriage return and line feed: "red\r\ngreen"
         // becomes "red\r\ngreen\r\nblue".
         QTest::keyClick(c, Qt::Key_Return);
         QTest::keyClicks(c, "blue");
     },
     "red\r\ngreen", "", "red\r\ngreen\r\nblue"},
};

class DataControls : public test::FruitTableTest, public ::testing::WithParamInterface<ControlCase> {};

// Scrolls away and back before changing anything, so the change falls on record 1, whose texts the
// case knows.
TEST_P(DataControls, FollowScrollingAndCancel) {
    const ControlCase& c = GetParam();
    QWidget form;
    QWidget* control = c.make(&form);
    // Crosses from the widget to its data-aware side. A case whose widget is no TDBControl would
    // get null here and crash the test.
    dynamic_cast<TDBControl*>(control)->SetDataSource(source.get());
    EXPECT_EQ(c.shown(control), c.shownFirst);
    table->Next();
    EXPECT_EQ(c.shown(control), c.shownSecond);
    table->Prior();
    EXPECT_EQ(c.shown(control), c.shownFirst);

    c.operatorChange(control);
    EXPECT_EQ(table->State(), dsEdit) << "the operator's change starts editing";
    // The control already shows the new value while the field waits for the post; Cancel then has
    // to bring the old text back into the control.
    EXPECT_EQ(c.shown(control), c.stored);
    table->Cancel();
    EXPECT_EQ(c.shown(control), c.shownFirst);
    EXPECT_EQ(Stored(1, c.field), c.shownFirst);
}

TEST_P(DataControls, OperatorChangeIsWrittenOnPost) {
    const ControlCase& c = GetParam();
    QWidget form;
    QWidget* control = c.make(&form);
    dynamic_cast<TDBControl*>(control)->SetDataSource(source.get());
    c.operatorChange(control);
    EXPECT_EQ(table->FieldByName(c.field).AsString(), c.shownFirst) << "not written before post";
    // Post is the moment at which the control hands its text to the field, so the same field is
    // read just before and just after it.
    table->Post();
    EXPECT_EQ(table->FieldByName(c.field).AsString(), c.stored);
    EXPECT_EQ(Stored(1, c.field), c.stored);
    EXPECT_EQ(c.shown(control), c.stored);
}

TEST_P(DataControls, ReadOnlyTableRefusesTheChange) {
    const ControlCase& c = GetParam();
    table->Close();
    // The mark is set between closing and opening, before the control exists, so the control meets
    // a table that is read-only from the start.
    table->SetReadOnly(true);
    table->Open();
    QWidget form;
    QWidget* control = c.make(&form);
    dynamic_cast<TDBControl*>(control)->SetDataSource(source.get());
    c.operatorChange(control);
    EXPECT_EQ(table->State(), dsBrowse);
    // The change was made on the widget, so the refusal also has to put the record's value back on
    // the screen.
    EXPECT_EQ(c.shown(control), c.shownFirst);
}

TEST_P(DataControls, ClosedTableShowsNothing) {
    const ControlCase& c = GetParam();
    QWidget form;
    QWidget* control = c.make(&form);
    dynamic_cast<TDBControl*>(control)->SetDataSource(source.get());
    table->Close();
    // A check box has no empty text; with no record it is unchecked, which its case reads as
    // "False".
    const std::string empty = std::string(c.name) == "check_box" ? "False" : "";
    EXPECT_EQ(c.shown(control), empty);
    table->Open();
    EXPECT_EQ(c.shown(control), c.shownFirst);
}

INSTANTIATE_TEST_SUITE_P(Controls, DataControls, ::testing::ValuesIn(kControls),
                         [](const auto& info) { return std::string(info.param.name); });

class DataControlsTest : public test::FruitTableTest {};

// An assignment by code reaches the edit at once, without a post.
TEST_F(DataControlsTest, ChangesByCodeReloadTheControl) {
    TDBEdit edit;
    edit.SetDataField("Name");
    edit.SetDataSource(source.get());
    table->Edit();
    table->FieldByName("Name").SetAsString("Quince");
    EXPECT_EQ(edit.text(), "Quince");
}

// No limits are set here, so the letters can be typed and the conversion fails only on Post. The
// table stays in edit state, leaving the entry to be corrected or cancelled.
TEST_F(DataControlsTest, AnUnconvertibleEntryStopsThePost) {
    TDBEdit price;
    price.SetDataField("Price");
    price.SetDataSource(source.get());
    price.selectAll();
    QTest::keyClicks(&price, "abc");
    EXPECT_THROW(table->Post(), EConvertError);
    EXPECT_EQ(table->State(), dsEdit);
    EXPECT_EQ(Stored(1, "Price"), "1.5");
}

TEST_F(DataControlsTest, EditLimitsAlphaToItsSizeAndEscapeRestores) {
    TDBEdit edit;
    edit.SetDataField("Name");
    edit.SetDataSource(source.get());
    EXPECT_EQ(edit.maxLength(), 20);
    edit.end(false);
    QTest::keyClicks(&edit, "zzz");
    // Escape puts the field's text back into the edit, so the Post that follows writes "Apple" and
    // not "Applezzz".
    QTest::keyClick(&edit, Qt::Key_Escape);
    EXPECT_EQ(edit.text(), "Apple");
    table->Post();
    EXPECT_EQ(Stored(1, "Name"), "Apple");
}

TEST_F(DataControlsTest, EditsOwnLimitAndReadOnlyMarkOutlastRecordChanges) {
    TDBEdit edit;
    edit.SetDataField("Name");
    edit.SetDataSource(source.get());
    edit.SetOwnMaxLength(6);
    edit.SetOwnReadOnly(true);
    // The first pass checks the settings as made, the second after the move to another record.
    for (int step = 0; step < 2; ++step) {
        EXPECT_EQ(edit.maxLength(), 6) << step;
        EXPECT_TRUE(edit.isReadOnly()) << step;
        table->Next(); // the field's size and modifiability are loaded again
    }
    // A limit of 0 takes the edit's own limit away, and the field's size of 20 counts again.
    edit.SetOwnMaxLength(0);
    edit.SetOwnReadOnly(false);
    EXPECT_EQ(edit.maxLength(), 20);
    EXPECT_FALSE(edit.isReadOnly());
}

// An edit given what its field holds: a price of four integer digits and two
// decimals takes only what may fit while typed, and a value outside the range
// is refused when the edit is left, with the range, the record keeping its value.
TEST_F(DataControlsTest, AnEditRefusesWhatItsFieldCannotHold) {
    QWidget form;
    auto* price = new TDBEdit(&form);
    auto* other = new QLineEdit(&form);
    price->SetDataField("Price");
    price->SetDataSource(source.get());
    // The bounds are given in units of the last decimal: 999999 with two decimals is 9999.99,
    // whose seven characters make the maximum length.
    price->SetFieldLimits(TFieldLimits::Number(0, 999999, 2));
    EXPECT_EQ(price->maxLength(), 7);
    form.show();
    QApplication::setActiveWindow(&form);
    // Focus moves only within an active window, and the refusal below hangs on the edit losing its
    // focus.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    price->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(price->hasFocus());
    price->selectAll();
    // The sign is dropped, 1234 is taken, 5 would be a fifth digit, the point and 67 are taken,
    // and 8 and x are dropped.
    QTest::keyClicks(price, "-12345.678x");
    EXPECT_EQ(price->text(), "1234.67") << "no sign, a fifth digit, a third decimal or a letter";

    // A value wider than the field (as held before the limits came) is refused
    // when the edit is left; deleting from it is still possible.
    price->setText("98765");
    QTest::keyClick(price, Qt::Key_End);
    QTest::keyClick(price, Qt::Key_Backspace);
    EXPECT_EQ(price->text(), "9876");
    price->setText("98765");
    // Text set by code emits no textEdited, so the signal is sent by hand to make the edit take
    // the text as typed.
    emit price->textEdited(price->text());
    {
        ecr::test::ScriptedMessages script;
        // The answer is queued before the focus moves, because the message comes up while that
        // move is handled.
        script.Expect("Price: The number must be between 0.00 and 9999.99.");
        other->setFocus();
        QApplication::processEvents();
        QApplication::processEvents();
        EXPECT_TRUE(script.AllAnswered());
    }
    EXPECT_TRUE(price->hasFocus()) << "the focus comes back to the refused value";
    // Leaving the edit is not the only guard: Post refuses the same value, and the stored price
    // stays.
    EXPECT_THROW(table->Post(), EFieldRefused);
    EXPECT_EQ(Stored(1, "Price"), "1.5");
    // The upper bound itself is allowed.
    price->setText("9999.99");
    emit price->textEdited(price->text());
    table->Post();
    EXPECT_EQ(Stored(1, "Price"), "9999.99");

    price->SetFieldLimits({});
    EXPECT_EQ(price->validator(), nullptr);
    // 32767 is the length a QLineEdit has by default, so neither the limits nor a size from the
    // field remain.
    EXPECT_EQ(price->maxLength(), 32767);
}

TEST_F(DataControlsTest, CheckBoxOnTextUsesItsValues) {
    TDBCheckBox box;
    // Either text checks the box, and the first one is written when it is checked: the click turns
    // "Apple" into "Pear".
    box.SetValueChecked("Pear;P");
    box.SetValueUnchecked("Apple");
    box.SetDataField("Name");
    box.SetDataSource(source.get());
    EXPECT_FALSE(box.isChecked());
    table->Next();
    EXPECT_TRUE(box.isChecked());
    table->Prior();
    box.click();
    table->Post();
    EXPECT_EQ(Stored(1, "Name"), "Pear");
}

TEST_F(DataControlsTest, BindDataControlsPointsEveryControlOfAFormAtTheSource) {
    QWidget form;
    auto* name = new TDBEdit(&form);
    name->SetDataField("Name");
    auto* notes = new TDBMemo(&form);
    notes->SetDataField("Notes");
    auto* grid = new TDBGrid(&form);
    TGridColumn fruit;
    fruit.fieldName = "Name";
    fruit.title = "Fruit";
    // One column of its own, so the return to the five default ones can be seen after binding.
    grid->SetColumns({fruit});
    BindDataControls(&form, source.get());
    EXPECT_EQ(name->DataSource(), source.get());
    EXPECT_EQ(name->text(), "Apple");
    EXPECT_EQ(notes->Text(), "red\r\ngreen");
    EXPECT_EQ(grid->DataSource(), source.get());
    EXPECT_EQ(grid->Columns().size(), 5u) << "grids return to their default columns";
}

} // namespace
} // namespace ecr::ui

namespace ecr::ui {
namespace {

class NavigatorTest : public test::FruitTableTest {};

TEST_F(NavigatorTest, ButtonsFollowPositionAndState) {
    TDBNavigator nav;
    nav.SetDataSource(source.get());
    // Gives one digit for each button, in the order of the enumeration from nbFirst to nbRefresh,
    // so a whole button row is compared as one string.
    auto enabled = [&] {
        std::string s;
        for (int b = nbFirst; b <= nbRefresh; ++b)
            s += nav.Button(TNavigateBtn(b))->isEnabled() ? '1' : '0';
        return s;
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* enabled; // First Prior Next Last Insert Delete Edit Post Cancel Refresh
        const char* name;    // the record's Name afterwards
    };
    // The steps build on each other and cannot be reordered. At the first record "0011111001"
    // means First and Prior off, Next to Edit on, Post and Cancel off, Refresh on. Editing the
    // last record gives "1100110111": Edit goes off, Post and Cancel come on. The click on Next at
    // the end meets a disabled button and changes nothing.
    const Step steps[] = {
        {"at first", [] {}, "0011111001", "Apple"},
        {"next", [&] { nav.Button(nbNext)->click(); }, "1111111001", "Pear"},
        {"last", [&] { nav.Button(nbLast)->click(); }, "1100111001", "Fig"},
        {"next at end", [&] { nav.Button(nbNext)->click(); }, "1100111001", "Fig"},
        {"edit", [&] { nav.Button(nbEdit)->click(); }, "1100110111", "Fig"},
        {"cancel", [&] { nav.Button(nbCancel)->click(); }, "1100111001", "Fig"},
        {"prior", [&] { nav.Button(nbPrior)->click(); }, "1111111001", "Pear"},
        {"first", [&] { nav.Button(nbFirst)->click(); }, "0011111001", "Apple"},
        {"close", [&] { table->Close(); }, "0000000000", ""},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(enabled(), s.enabled) << s.what;
        // A closed table has no record to read a name from.
        if (table->Active()) {
            EXPECT_EQ(table->FieldByName("Name").AsString(), s.name) << s.what;
        }
    }
}

TEST_F(NavigatorTest, DeleteAsksFirst) {
    TDBNavigator nav;
    nav.SetDataSource(source.get());
    ecr::test::ScriptedMessages script;
    // The answers are used in this order: the first question is cancelled and keeps three records,
    // the second is confirmed and leaves two.
    script.Expect("Delete record?", mrCancel).Expect("Delete record?", mrOk);
    nav.Button(nbDelete)->click();
    EXPECT_EQ(table->RecordCount(), 3);
    nav.Button(nbDelete)->click();
    EXPECT_EQ(table->RecordCount(), 2);
    EXPECT_EQ(Stored(1, "Name"), "<none>");
    EXPECT_EQ(script.Seen()[0].type, TMsgDlgType::mtConfirmation);
}

} // namespace
} // namespace ecr::ui
