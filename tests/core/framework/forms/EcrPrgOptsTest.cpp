// The program-id editor "Edit Ecr - Program ID's": its grid, cell edits that
// reach the tables at once, the default for all, and what closing keeps.
#include "core/framework/Ecr.h"
#include "core/framework/forms/EcrPrgOptsU.h"
#include "core/framework/forms/FrameworkForms.h"
#include "platform/base/DateTime.h"
#include "tests/core/framework/forms/ModalDriver.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempEnv.h"
#include "tests/support/TestModel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace ecr;
using namespace ecr::test;

namespace {

// A date value and the text the grid should show for it.
struct DateCase {
    TDateTime value;
    const char* text;
};
// GoogleTest finds this by argument-dependent lookup and prints the expected text for a case
// instead of its raw bytes.
void PrintTo(const DateCase& c, std::ostream* os) {
    *os << c.text;
}

class PrgDateTextCases : public ::testing::TestWithParam<DateCase> {};

TEST_P(PrgDateTextCases, LongDateWithTwelveHourTime) {
    EXPECT_EQ(PrgDateText(GetParam().value), GetParam().text);
}

// A value of 0 means never. Day 1 is December 31, 1899, because day 0 is December 30. The times
// cover both edges of the twelve-hour clock: 00:30 reads 12:30 AM and 12:00 reads 12:00 PM.
INSTANTIATE_TEST_SUITE_P(
    Dates, PrgDateTextCases,
    ::testing::Values(
        DateCase{0, "Never"},
        DateCase{EncodeDate(2001, 3, 5) + EncodeTime(14, 7, 9), "Monday, March 5, 2001, 02:07 PM"},
        DateCase{1 + EncodeTime(0, 30, 0), "Sunday, December 31, 1899, 12:30 AM"},
        DateCase{EncodeDate(2024, 2, 29) + EncodeTime(9, 5, 0), "Thursday, February 29, 2024, 09:05 AM"},
        DateCase{EncodeDate(1999, 12, 31) + EncodeTime(12, 0, 0), "Friday, December 31, 1999, 12:00 PM"}));

// Runs the editor on a model with two tables. The first has an id and dates, the second is left
// untouched to show the defaults.
class EcrPrgOptsTest : public TempEnvTest {
protected:
    void SetUp() override {
        TempEnvTest::SetUp();
        RegisterTestModels();
        RegisterFrameworkForms();
        model = std::make_unique<tEcrTest200A>(); // "Departments", "Texts"
        dept()->SetProgramID("STORE");
        dept()->SetLastSnt(EncodeDate(2001, 3, 5) + EncodeTime(14, 7, 0));
        dept()->SetLastSvd(EncodeDate(2001, 3, 6) + EncodeTime(8, 1, 0));
        // The context holds a plain pointer, so the model must outlive the form. It does, since
        // the model is a member of the fixture and the forms are locals of the tests.
        context.Ecr = model.get();
        context.DefaultProgramId = "MAIN";
    }
    // Programs are numbered from 1.
    tEcrPrg* dept() const { return model->Prg(1); }
    tEcrPrg* text() const { return model->Prg(2); }

    std::unique_ptr<TfmEcrPrgOpts> Open() {
        auto form = std::make_unique<TfmEcrPrgOpts>(nullptr, &context);
        form->show();
        QApplication::processEvents();
        return form;
    }
    // Rows are program numbers starting at 1, while the table widget counts its items from 0 and
    // keeps the headings apart. A cell without an item reads as an empty string.
    static QString Cell(TfmEcrPrgOpts& f, int row, int col) {
        QTableWidgetItem* item = f.OvcTable1->item(row - 1, col);
        return item ? item->text() : QString();
    }
    // Opens the editor of a program row's id and types over it.
    static QLineEdit* Type(TfmEcrPrgOpts& f, int row, const QString& text) {
        f.OvcTable1->setCurrentCell(row - 1, 1);
        f.OvcTable1->editItem(f.OvcTable1->item(row - 1, 1));
        // The table creates its cell editor as a child of the viewport. The result is null if no
        // editor opened, and otherwise the edit is still uncommitted.
        auto* editor = f.OvcTable1->viewport()->findChild<QLineEdit*>();
        if (editor)
            editor->setText(text);
        return editor;
    }
    static void Enter(QWidget* editor) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(editor, &press);
        // Lets work that the key press queued, such as committing and closing the editor, finish
        // before the test looks at the tables.
        QApplication::processEvents();
    }

    std::unique_ptr<tEcr> model;
    TEcrSelectContext context;
};

TEST_F(EcrPrgOptsTest, TheGridShowsEveryProgramWithItsIdAndDates) {
    auto form = Open();
    EXPECT_EQ(form->windowTitle(), "Edit Ecr - Program ID's");
    TOvcTable& grid = *form->OvcTable1;
    ASSERT_EQ(grid.rowCount(), 2);
    ASSERT_EQ(grid.columnCount(), 4);
    QStringList heads;
    for (int c = 0; c < 4; ++c)
        heads << grid.horizontalHeaderItem(c)->text();
    EXPECT_EQ(heads, (QStringList{"Program Name", "Program ID", "Last Sent", "Last Saved"}));
    EXPECT_EQ((std::vector<int>{grid.columnWidth(0), grid.columnWidth(1), grid.columnWidth(2),
                                grid.columnWidth(3)}),
              (std::vector<int>{144, 150, 220, 220}));
    EXPECT_EQ(grid.rowHeight(0), 30);

    EXPECT_EQ(Cell(*form, 1, 0), "Departments");
    EXPECT_EQ(Cell(*form, 1, 1), "STORE");
    EXPECT_EQ(Cell(*form, 1, 2), "Monday, March 5, 2001, 02:07 PM");
    EXPECT_EQ(Cell(*form, 1, 3), "Tuesday, March 6, 2001, 08:01 AM");
    EXPECT_EQ(Cell(*form, 2, 0), "Texts");
    EXPECT_EQ(Cell(*form, 2, 1), "Default") << "an unset id reads Default";
    EXPECT_EQ(Cell(*form, 2, 2), "Never");
    EXPECT_EQ(Cell(*form, 2, 3), "Never");
    // Names and dates are read-only; column 1, the program id, is the one that can be edited.
    for (int c : {0, 2, 3})
        EXPECT_FALSE(grid.item(0, c)->flags() & Qt::ItemIsEditable) << c;
    EXPECT_TRUE(grid.item(0, 1)->flags() & Qt::ItemIsEditable);
}

TEST_F(EcrPrgOptsTest, AnEditedIdReachesItsTableAtOnce) {
    auto form = Open();
    QLineEdit* editor = Type(*form, 2, "BRANCH-2");
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->maxLength(), 20) << "cells hold at most 20 characters";
    Enter(editor);
    EXPECT_EQ(text()->ProgramID(), "BRANCH-2");
    // The form's own row lookup and the table must agree, and the other row must keep its id.
    EXPECT_EQ(form->RowProgramId(2), "BRANCH-2");
    EXPECT_EQ(dept()->ProgramID(), "STORE");
}

TEST_F(EcrPrgOptsTest, AnIdWithPathCharactersIsRefusedAndTheCellRestored) {
    ScriptedMessages boxes;
    // The expected message is registered before the edit, because the box appears while Enter is
    // still being handled.
    boxes.Expect("may hold only letters");
    auto form = Open();
    Enter(Type(*form, 1, "../x"));
    EXPECT_TRUE(boxes.AllAnswered());
    EXPECT_EQ(dept()->ProgramID(), "STORE");
    EXPECT_EQ(Cell(*form, 1, 1), "STORE");
}

TEST_F(EcrPrgOptsTest, SetAllToDefaultDropsAnOpenEditAndSetsEveryRow) {
    auto form = Open();
    // No Enter follows, so the editor is still open with uncommitted text when the button is
    // clicked.
    Type(*form, 1, "TYPED");
    form->btnSetPrgId->click();
    EXPECT_FALSE(form->OvcTable1->Editing());
    for (int row : {1, 2}) {
        EXPECT_EQ(Cell(*form, row, 1), "MAIN") << row;
        EXPECT_EQ(model->Prg(row)->ProgramID(), "MAIN") << row;
    }
    EXPECT_EQ(form->OvcTable1->horizontalHeaderItem(1)->text(), "Program ID")
        << "the heading row is untouched";
    form->btnExit->click();
    // Closing normally saves text still being typed, so an edit that was merely hidden would
    // overwrite MAIN with TYPED here.
    EXPECT_EQ(dept()->ProgramID(), "MAIN") << "the dropped edit does not come back on closing";
}

TEST_F(EcrPrgOptsTest, AnInvalidDefaultIsRefused) {
    ScriptedMessages boxes;
    boxes.Expect("may hold only letters");
    // The default is checked when the button is used, not when the form opens. A refusal leaves
    // both rows as they were, including the one that reads Default.
    context.DefaultProgramId = "C:\\data";
    auto form = Open();
    form->btnSetPrgId->click();
    EXPECT_TRUE(boxes.AllAnswered());
    EXPECT_EQ(dept()->ProgramID(), "STORE");
    EXPECT_EQ(Cell(*form, 2, 1), "Default");
}

TEST_F(EcrPrgOptsTest, ClosingKeepsWhatIsStillTyped) {
    auto form = Open();
    Type(*form, 1, "KEPT");
    EXPECT_EQ(dept()->ProgramID(), "STORE") << "nothing saved while typing";
    // Exit commits the open editor, in contrast to the default button, which discards it.
    form->btnExit->click();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(dept()->ProgramID(), "KEPT");
}

TEST_F(EcrPrgOptsTest, EditPrgIdsRunsTheDialogModallyOnTheModel) {
    // EditPrgIds blocks until its dialog closes, so the step has to end with Exit. The argument
    // serves as the default id, which the first button gives to both tables.
    size_t ran = DriveModals({[](QDialog& dlg) {
                                 EXPECT_EQ(dlg.objectName(), "TfmEcrPrgOpts");
                                 Named<QPushButton>(dlg, "btnSetPrgId")->click();
                                 Named<QPushButton>(dlg, "btnExit")->click();
                             }},
                             [&] { model->EditPrgIds("FROMMAINT"); });
    EXPECT_EQ(ran, 1u);
    EXPECT_EQ(dept()->ProgramID(), "FROMMAINT");
    EXPECT_EQ(text()->ProgramID(), "FROMMAINT");
}

TEST_F(EcrPrgOptsTest, AModelWithManyTablesIsShownWhole) {
    // The model is declared before the form and so is destroyed after it, which the plain pointer
    // in the context requires.
    tEcr big;
    for (int i = 1; i <= 90; ++i) {
        auto prg = std::make_unique<tEcrPrgTestDept>();
        big.AddPrg(std::move(prg));
    }
    context.Ecr = &big;
    auto form = Open();
    EXPECT_EQ(form->OvcTable1->rowCount(), 90);
}

} // namespace
