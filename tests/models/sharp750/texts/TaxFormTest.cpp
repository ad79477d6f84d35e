// The tax table's record form and listing, offscreen, over the 750 tax table.
#include "core/forms/MntForms.h"
#include "models/sharp750/forms/Sharp750Forms.h"
#include "models/sharp750/forms/Sharp750TaxForms.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/sharp750/texts/TextsFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <memory>

namespace ecr {
namespace {

using test::TFieldTexts;

// Drives the tax table's record form and its listing as a user would, without a screen. Open
// stores one type-2 row, builds the form through the form registry and activates it, after which
// tests change widgets and look at the grid, the form's Breaks array or the table. Breaks is
// counted from 1, grid rows from 0, and Cell takes the 1-based row. The form works on the
// fixture's data source, so the form has to be released before the source whenever either is
// replaced.
class TaxFormTest : public test::TextsTest {
protected:
    void SetUp() override {
        TextsTest::SetUp();
        // Forms are created by name from the registry, so both sets must be registered before Open
        // or the listing test asks for one.
        RegisterMntForms();
        RegisterSharp750Forms();
        prg = &Prg(model, "tEcrPrgSharp750TaxTbl");
    }
    void TearDown() override {
        // The form goes first because it was built on the source, and the source before the base
        // fixture takes down what the table rests on.
        handle.reset();
        source.reset();
        TextsTest::TearDown();
    }

    // A type-2 record with break points 1.00, 2.00 and the others as given.
    TfrmEcrPrgSharp600TaxTable& Open(TFieldTexts extra = {}) {
        TFieldTexts row = {{"Number", "1"},        {"Type", "2"},          {"Rate", "0.0825"},
                           {"Cycle", "1"},         {"Lower Limit", "0.9"}, {"Initial Tax", "0.05"},
                           {"Break Point 1", "1"}, {"Break Point 2", "2"}};
        // The extra values follow the standard ones, so a name given twice ends with the later
        // value. NoBreakAfterAZeroRow relies on this to turn "Break Point 1" from 1 into 0.
        row.insert(row.end(), extra.begin(), extra.end());
        SetOneRow(*prg, row);
        table = &prg->OpenPrgTable();
        source = std::make_unique<TDataSource>(table);
        TEcrPrgMntContext context;
        context.Prg = prg;
        context.Table = table;
        context.Source = source.get();
        handle = ui::FormRegistry::Instance().Create(prg->GetDetailForm(), &context, nullptr);
        // The 750 table is shown in the form class of the 600. A cast that fails means the
        // registry delivered another form, and the exception stops the test before it uses a null
        // pointer.
        form = qobject_cast<TfrmEcrPrgSharp600TaxTable*>(handle->Object());
        if (!form)
            throw std::runtime_error("no tax table form");
        form->show();
        // Activation is called directly, so loading the record into the controls does not depend
        // on the offscreen platform giving the window focus.
        form->FormActivate();
        QApplication::processEvents();
        return *form;
    }
    std::string Cell(int row, int col) const {
        // Column 0 is the tax and column 1 the break amount. A cell without an item reads as an
        // empty string.
        const QTableWidgetItem* item = form->grdBreaks->item(row - 1, col);
        return item ? item->text().toStdString() : std::string();
    }
    double Field(const std::string& name) { return table->FieldByName(name).AsFloat(); }

    tEcrSharp750RAA1B model;
    tEcrPrgSharp750* prg = nullptr;
    TTable* table = nullptr;
    std::unique_ptr<TDataSource> source;
    std::unique_ptr<ui::FormHandle> handle;
    TfrmEcrPrgSharp600TaxTable* form = nullptr;
};

TEST_F(TaxFormTest, ActivationShowsTheRecordsBreakTable) {
    Open();
    EXPECT_EQ(form->cbxType->currentIndex(), 2);
    EXPECT_EQ(form->cbxType->currentText(), "< $1 Between Breaks");
    EXPECT_EQ(form->grdBreaks->rowCount(), 72);
    EXPECT_EQ(form->grdBreaks->horizontalHeaderItem(0)->text(), "Tax");
    EXPECT_EQ(form->grdBreaks->horizontalHeaderItem(1)->text(), "Break");
    // The tax column is the initial tax plus one cent per row: 0.05 gives 0.06, 0.07 and 0.08. Row
    // 3 has no break point in the record and shows as $0.00.
    const std::vector<std::string> cells = {Cell(1, 0), Cell(2, 0), Cell(3, 0),
                                            Cell(1, 1), Cell(2, 1), Cell(3, 1)};
    EXPECT_EQ(cells, (std::vector<std::string>{"$0.06", "$0.07", "$0.08", "$1.00", "$2.00", "$0.00"}));
    EXPECT_EQ(form->lblInitTax->text(), "Inital Tax");
    EXPECT_EQ(form->edtRate->maxLength(), 8);
    EXPECT_EQ(form->edtInitTax->maxLength(), 4);
    // The tax column follows the initial tax as it is typed.
    form->edtInitTax->setText("0.10");
    // Row 1 is 0.10 + 0.01, computed from the text in the edit box before anything is written to
    // the record.
    EXPECT_EQ(Cell(1, 0), "$0.11");
}

TEST_F(TaxFormTest, TypeChoosesTheControlsShown) {
    struct Case {
        int type;
        bool rate, cycle, grid;
        int rows;
    };
    // Type 3 comes before type 2 so that the grid first shrinks to 36 rows and then has to grow
    // back to 72.
    const Case cases[] = {{0, false, false, false, 72},
                          {1, true, false, false, 72},
                          {3, true, true, true, 36},
                          {2, true, true, true, 72}};
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        form->cbxType->setCurrentIndex(c.type);
        // isHidden reports what the form set on the control itself, whereas isVisible would also
        // depend on its parents being shown.
        EXPECT_EQ(!form->edtRate->isHidden(), c.rate);
        EXPECT_EQ(!form->lblLower->isHidden(), c.rate);
        EXPECT_EQ(!form->edtCycle->isHidden(), c.cycle);
        EXPECT_EQ(!form->edtInitTax->isHidden(), c.cycle);
        EXPECT_EQ(!form->grdBreaks->isHidden(), c.grid);
        // The row count is compared only where the grid is shown; the 72 given for types 0 and 1
        // is not checked.
        if (c.grid) {
            EXPECT_EQ(form->grdBreaks->rowCount(), c.rows);
        }
    }
}

// Breaks 1.00, 2.00 and 0 in rows 1 to 3 (row 3 at 3.00 where `row3` says so).
TEST_F(TaxFormTest, BreakAmountsCheckedAgainstTheirNeighbours) {
    struct Case {
        int row;
        const char* text;
        double row3;
        const char* message; // "" accepted
        double stored;
        const char* cell;
    };
    const char* const last =
        "Amount must be greater than the previous amount.  There can not be 0's between break points.";
    const char* const middle =
        "Amount must be greater than the previous amount and less than the next amount.  "
        "There can not be 0's between break points.";
    // A zero in the next row means the list ends there, so row 2 at 0.75 is measured against the
    // 1.00 above it alone and gets the shorter message. With row 3 at 3.00 the same row has two
    // neighbours, and 3.50 gets the longer one. A refused amount puts the old value back in the
    // cell, but text that is no currency value stays as typed while the stored amount remains 0.
    const Case cases[] = {
        {3, "1.50", 0, last, 0, "$0.00"},
        {3, "2.50", 0, "", 2.5, "$2.50"},
        {3, "$2.50", 0, "", 2.5, "$2.50"},
        {3, "0", 0, "", 0, "$0.00"},
        {2, "0.75", 0, last, 2, "$2.00"},
        {2, "3.50", 3, middle, 2, "$2.00"},
        {2, "2.50", 3, "", 2.5, "$2.50"},
        {1, "3.00", 0, "Amount must be smaller than the next amount.", 1, "$1.00"},
        {1, "0.50", 0, "", 0.5, "$0.50"},
        {3, "abc", 0, "abc is not a valid currency value.", 0, "abc"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.row) + " " + c.text);
        // Earlier cases leave their accepted amounts in Breaks, so the record's 1.00, 2.00 and 0
        // are loaded again first. Row 3 is then set directly, and cbxTypeChange brings the grid
        // into line with the array.
        form->FormActivate();
        form->Breaks[3] = c.row3;
        form->cbxTypeChange();
        test::ScriptedMessages boxes;
        if (*c.message)
            boxes.Expect(c.message);
        // Changing the item's text is enough to start the check, so no editor is opened here.
        form->grdBreaks->item(c.row - 1, 1)->setText(c.text);
        EXPECT_DOUBLE_EQ(form->Breaks[static_cast<size_t>(c.row)], c.stored);
        EXPECT_EQ(Cell(c.row, 1), c.cell);
        EXPECT_TRUE(boxes.AllAnswered());
    }
}

TEST_F(TaxFormTest, NoBreakAfterAZeroRow) {
    Open({{"Break Point 1", "0"}, {"Break Point 2", "0"}});
    test::ScriptedMessages boxes;
    boxes.Expect("There can not be 0's between break points.");
    // Row 2 is edited while row 1 is 0. Accepting 1.00 would leave a gap at the head of the list,
    // so the amount is refused and the stored value stays 0.
    form->grdBreaks->item(1, 1)->setText("1.00");
    EXPECT_EQ(form->Breaks[2], 0);
}

TEST_F(TaxFormTest, TypedLettersBecomeZerosAndEnterEndsTheEdit) {
    Open();
    QTableWidgetItem* item = form->grdBreaks->item(2, 1);
    form->grdBreaks->setCurrentItem(item);
    form->grdBreaks->editItem(item);
    QApplication::processEvents();
    // The editor exists only while a cell is being edited, so it is looked up by object name after
    // editItem has run.
    auto* editor = form->grdBreaks->findChild<QLineEdit*>("grdBreaksEditor");
    ASSERT_NE(editor, nullptr);
    editor->clear();
    for (const char* key : {"2", "x", "5"}) {
        // The events carry no key code, just their text, so the replacement of "x" by "0" has to
        // work from the character typed.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QApplication::sendEvent(editor, &press);
    }
    EXPECT_EQ(editor->text(), "205");
    EXPECT_TRUE(TfrmEcrPrgSharp600TaxTable::EditPending);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    QApplication::processEvents();
    // EditPending is a static member shared by the form class, so ending the edit must clear it.
    // The amount 205 is accepted because it exceeds the 2.00 before it and no break follows.
    EXPECT_FALSE(TfrmEcrPrgSharp600TaxTable::EditPending);
    EXPECT_DOUBLE_EQ(form->Breaks[3], 205);
    EXPECT_EQ(Cell(3, 1), "$205.00");
}

TEST_F(TaxFormTest, OkWritesWhatTheTypeKeeps) {
    struct Case {
        int type;
        std::vector<std::pair<const char*, double>> fields;
    };
    // Saving clears what the chosen type does not use: type 0 keeps none of the listed values,
    // type 1 keeps the rate and the lower limit, type 2 stops after 72 break points and type 3
    // after 36. The fields just past those limits are expected to be 0 although the record held 73
    // and 37 there.
    const Case cases[] = {
        {0, {{"Rate", 0}, {"Cycle", 0}, {"Lower Limit", 0}, {"Initial Tax", 0}, {"Break Point 1", 0}}},
        {1, {{"Rate", 0.0825}, {"Lower Limit", 0.9}, {"Cycle", 0}, {"Initial Tax", 0}, {"Break Point 2", 0}}},
        {2, {{"Break Point 1", 1}, {"Break Point 37", 37}, {"Break Point 72", 72}, {"Break Point 73", 0}}},
        {3, {{"Break Point 1", 1}, {"Break Point 36", 36}, {"Break Point 37", 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        TFieldTexts breaks;
        // Open supplies break points 1 and 2, so with these the record holds the value n at point
        // n up to 73.
        for (int n = 3; n <= 73; ++n)
            breaks.push_back({TaxBreakPointName(n), std::to_string(n)});
        // Open assigns a new source before it creates the new form. Releasing the old form
        // beforehand keeps it from outliving the source it was built on.
        handle.reset();
        source.reset();
        Open(breaks);
        form->cbxType->setCurrentIndex(c.type);
        form->btnOK->click();
        // The browse state shows that OK posted the edit and left no change pending.
        EXPECT_EQ(table->State(), dsBrowse);
        EXPECT_EQ(table->FieldByName("Type").AsInteger(), c.type);
        for (const auto& [name, value] : c.fields)
            EXPECT_DOUBLE_EQ(Field(name), value) << name;
    }
}

TEST_F(TaxFormTest, ListingPrintsTheRecordAndItsBreakPoints) {
    SetOneRow(*prg, {{"Number", "1"},
                     {"Type", "2"},
                     {"Rate", "0.0825"},
                     {"Cycle", "1"},
                     {"Lower Limit", "0.9"},
                     {"Initial Tax", "0.05"},
                     {"Break Point 1", "1"}});
    std::unique_ptr<ui::FormHandle> listing = ui::FormRegistry::Instance().Create(prg->GetGrdRptForm());
    auto* qr = qobject_cast<TFrmEcrPrgSharp450TaxTableQr*>(listing->Object());
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(qr->QuickRep.Page.Orientation, TQrOrientation::poLandscape);
    TTable& t = prg->OpenPrgTable();
    // The report reads through a table object of its own, pointed at the same database and table,
    // so it prints what has been stored.
    qr->ReportTable.SetDatabaseName(t.DatabaseName());
    qr->ReportTable.SetTableName(t.TableName());
    qr->ReportTable.Open();
    const std::vector<std::string> lines = qr->QuickRep.TextLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines[0].find("Tax Table"), std::string::npos) << lines[0];
    EXPECT_TRUE(lines[0].ends_with("Page 1")) << lines[0];
    std::vector<std::string> rest(lines.begin() + 1, lines.end());
    std::vector<std::string> expected = {
        "Pitch #",
        "Number | 1 | Type | 2 | Rate | 0.0825 | Cycle | 1 | Lower Limit | 0.9 | Initial Tax | 0.05"};
    // The 73 captions print in lines of 19: 1 to 19, 20 to 38, 39 to 57, and 58 to 73 with 16.
    // Break points without an amount print nothing, so a value line follows the first caption line
    // alone.
    for (int row = 0; row < 4; ++row) {
        std::string captions;
        for (int n = row * 19 + 1; n <= std::min(73, row * 19 + 19); ++n)
            captions += (captions.empty() ? "" : " | ") + std::to_string(n);
        expected.push_back(captions);
        if (row == 0)
            expected.push_back("1"); // "Break Point 1" prints under its number
    }
    EXPECT_EQ(rest, expected);
}

} // namespace
} // namespace ecr
