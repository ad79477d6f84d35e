/*
 * Checks the model that shows a table as rows and columns, and the grid view on top of it. Table
 * calls such as Post, Delete or a change of index go in at one end; the signals, row counts and
 * cell texts of the model are compared at the other, and edits through the model are followed back
 * to the stored record. The small fixture keeps three fruits, the large ones add records until
 * they exceed one fetch window or the cell cache, where rows are known only up to the last fetch.
 * Qt's model tester watches the models of these fixtures and stops the run at the first breach of
 * the model rules.
 */
#include "DbFixture.h"

#include "platform/db/Database.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/DBGridModel.h"
#include "platform/ui/QtText.h"
#include "tests/support/ScriptedMessages.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QSignalSpy>
#include <QStyleOptionHeader>
#include <QTest>
#include <gtest/gtest.h>

namespace ecr::ui {
namespace {

// Counts every kind of change notification of a model.
struct ModelSpy {
    // Listening begins here, so a test makes the spy after its preparations, or clears it, and
    // counts only what follows.
    explicit ModelSpy(QAbstractItemModel* m)
        : inserted(m, &QAbstractItemModel::rowsInserted), removed(m, &QAbstractItemModel::rowsRemoved),
          changed(m, &QAbstractItemModel::dataChanged), layout(m, &QAbstractItemModel::layoutChanged),
          reset(m, &QAbstractItemModel::modelReset) {}
    // A total of 1 beside a count of 1 for the expected signal shows that none of the other four
    // kinds was sent.
    int Total() const {
        return int(inserted.count() + removed.count() + changed.count() + layout.count() + reset.count());
    }
    void Clear() {
        inserted.clear();
        removed.clear();
        changed.clear();
        layout.clear();
        reset.clear();
    }
    QSignalSpy inserted, removed, changed, layout, reset;
};

class GridModelTest : public test::FruitTableTest {
protected:
    void SetUp() override {
        FruitTableTest::SetUp();
        model = std::make_unique<TDBGridModel>();
        // Attached before the data source, so the first loading of rows is watched as well. Fatal
        // mode aborts the run instead of recording a failure.
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        model->SetDataSource(source.get());
    }
    void TearDown() override {
        // Taken down in reverse: the tester watches the model, and the model reads the source that
        // the base class set up.
        tester.reset();
        model.reset();
        FruitTableTest::TearDown();
    }
    // Reads the displayed text of the rows known so far; it fetches no further ones.
    std::vector<std::string> Column(int c) {
        std::vector<std::string> values;
        for (int r = 0; r < model->rowCount(); ++r)
            values.push_back(FromQ(model->index(r, c).data().toString()));
        return values;
    }
    using Names = std::vector<std::string>;

    std::unique_ptr<TDBGridModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(GridModelTest, RowsInIndexOrderWithDefaultColumns) {
    ASSERT_EQ(model->columnCount(), 5);
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Name");
    EXPECT_EQ(Column(1), (Names{"Apple", "Pear", "Fig"}));
    EXPECT_EQ(Column(2), (Names{"1.5", "0.75", "2"}));
    // The price is a number and goes to the right, the name is text and goes to the left.
    EXPECT_EQ(model->index(0, 2).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_EQ(model->index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignLeft | Qt::AlignVCenter));
    EXPECT_EQ(model->CurrentRow(), 0);
}

// A secret field shows the mask, whatever its case and after the default
// columns are built again; editing still reads the value.
TEST_F(GridModelTest, SecretFieldsShowTheMask) {
    model->SetSecretFields({"NAME"});
    EXPECT_TRUE(model->IsMasked(1));
    EXPECT_FALSE(model->IsMasked(2));
    EXPECT_EQ(Column(1), (Names{"****", "****", "****"}));
    EXPECT_EQ(Column(2), (Names{"1.5", "0.75", "2"}));
    // The mask replaces the displayed text; the edit role still gives the true value, which an
    // editor needs to start from.
    EXPECT_EQ(FromQ(model->index(0, 1).data(Qt::EditRole).toString()), "Apple");
    model->Reload();
    EXPECT_EQ(Column(1), (Names{"****", "****", "****"}));
    model->SetSecretFields({});
    EXPECT_EQ(Column(1), (Names{"Apple", "Pear", "Fig"}));
}

TEST_F(GridModelTest, ChangingTheIndexReordersInOneLayoutChange) {
    ModelSpy spy(model.get());
    table->SetIndexName("ByName");
    EXPECT_EQ(Column(1), (Names{"Apple", "Fig", "Pear"}));
    EXPECT_EQ(spy.layout.count(), 1);
    EXPECT_EQ(spy.Total(), 1);
    // Going from row to record and back must end at the same row; a map left over from the old
    // order would fail here.
    for (int r = 0; r < model->rowCount(); ++r)
        EXPECT_EQ(model->RecordRow(model->RowRecord(r)), r) << "each record knows its new row";
}

// A new order moves the selected cells with their records, whole rows or not.
TEST_F(GridModelTest, ANewOrderMovesTheSelectedCellsWithTheirRecords) {
    // A selection model holds persistent indexes, which follow their cells only if the model
    // updates them during the layout change.
    QItemSelectionModel selection(model.get());
    const auto cell = [&](int row, int column) { return model->index(row, column); };
    // Apple's whole row and Pear's price, in the order by code (Apple, Pear, Fig).
    selection.select(QItemSelection(cell(0, 0), cell(0, 4)), QItemSelectionModel::Select);
    selection.select(cell(1, 2), QItemSelectionModel::Select);
    table->SetIndexName("ByName"); // Apple, Fig, Pear
    std::vector<std::pair<std::string, int>> selected;
    // Each selected cell is noted by the fruit's name in its row, not by the row number, since
    // Pear moves from row 1 to row 2.
    for (const QModelIndex& i : selection.selectedIndexes())
        selected.emplace_back(FromQ(cell(i.row(), 1).data().toString()), i.column());
    // The order in which the selection lists its cells is not fixed, so the pairs are sorted
    // before comparing.
    std::sort(selected.begin(), selected.end());
    EXPECT_EQ(selected,
              (std::vector<std::pair<std::string, int>>{
                  {"Apple", 0}, {"Apple", 1}, {"Apple", 2}, {"Apple", 3}, {"Apple", 4}, {"Pear", 2}}));
}

TEST_F(GridModelTest, EachTableEventIsOneNotification) {
    struct Step {
        const char* what;
        std::function<void(TTable&)> act;
        int inserted, removed, changed, layout, reset;
        Names names; // the Name column afterwards
    };
    // The steps run on one table and depend on each other. Assigning a value is announced once, so
    // the Post after it is silent, while cancelling an edit needs a change to bring the old text
    // back. An appended record is a row before it is posted, and Cancel removes it; the table then
    // stands on the second record again, which the later steps edit and delete. Closing and
    // opening reset the model.
    const Step steps[] = {
        {"scroll", [](TTable& t) { t.Next(); }, 0, 0, 0, 0, 0, {"Apple", "Pear", "Fig"}},
        {"edit", [](TTable& t) { t.Edit(); }, 0, 0, 0, 0, 0, {"Apple", "Pear", "Fig"}},
        {"assign",
         [](TTable& t) { t.FieldByName("Name").SetAsString("Peach"); },
         0,
         0,
         1,
         0,
         0,
         {"Apple", "Peach", "Fig"}},
        {"post", [](TTable& t) { t.Post(); }, 0, 0, 0, 0, 0, {"Apple", "Peach", "Fig"}},
        {"append", [](TTable& t) { t.Append(); }, 1, 0, 0, 0, 0, {"Apple", "Peach", "Fig", ""}},
        {"cancel", [](TTable& t) { t.Cancel(); }, 0, 1, 0, 0, 0, {"Apple", "Peach", "Fig"}},
        {"edit again", [](TTable& t) { t.Edit(); }, 0, 0, 0, 0, 0, {"Apple", "Peach", "Fig"}},
        {"assign again",
         [](TTable& t) { t.FieldByName("Name").SetAsString("Plum"); },
         0,
         0,
         1,
         0,
         0,
         {"Apple", "Plum", "Fig"}},
        {"cancel edit", [](TTable& t) { t.Cancel(); }, 0, 0, 1, 0, 0, {"Apple", "Peach", "Fig"}},
        {"delete", [](TTable& t) { t.Delete(); }, 0, 1, 0, 0, 0, {"Apple", "Fig"}},
        {"close", [](TTable& t) { t.Close(); }, 0, 0, 0, 0, 1, {}},
        {"open", [](TTable& t) { t.Open(); }, 0, 0, 0, 0, 1, {"Apple", "Fig"}},
    };
    for (const Step& s : steps) {
        // A new spy for each step starts its counts at zero.
        ModelSpy spy(model.get());
        s.act(*table);
        EXPECT_EQ(spy.inserted.count(), s.inserted) << s.what;
        EXPECT_EQ(spy.removed.count(), s.removed) << s.what;
        EXPECT_EQ(spy.changed.count(), s.changed) << s.what;
        EXPECT_EQ(spy.layout.count(), s.layout) << s.what;
        EXPECT_EQ(spy.reset.count(), s.reset) << s.what;
        // The closed table leaves the model without a name column, so there the expected list must
        // be empty.
        if (model->columnCount() > 1)
            EXPECT_EQ(Column(1), s.names) << s.what;
        else
            EXPECT_TRUE(s.names.empty()) << s.what;
    }
}

TEST_F(GridModelTest, AnInsertedRecordMovesToItsPlaceWhenPosted) {
    table->Append();
    EXPECT_EQ(model->rowCount(), 4);
    EXPECT_EQ(model->CurrentRow(), 3);
    // Code 0 sorts before the codes 1 to 3, so the record waiting in row 3 belongs in row 0 once
    // posted.
    table->FieldByName("Code").SetAsInteger(0);
    table->FieldByName("Name").SetAsString("Date");
    EXPECT_EQ(FromQ(model->index(3, 1).data().toString()), "Date");
    // Made after the assignments, whose change signals would otherwise be counted with those of
    // the post.
    ModelSpy spy(model.get());
    table->Post();
    EXPECT_EQ(Column(1), (Names{"Date", "Apple", "Pear", "Fig"}));
    EXPECT_EQ(spy.removed.count(), 1) << "the pending row";
    EXPECT_EQ(spy.inserted.count(), 1) << "the posted record at its place";
    EXPECT_EQ(spy.reset.count(), 0);
    EXPECT_EQ(model->CurrentRow(), 0);
}

TEST_F(GridModelTest, EditingAKeyMovesTheRowInOneLayoutChange) {
    ModelSpy spy(model.get());
    table->Edit();
    // With code 9 Apple sorts behind the codes 2 and 3, from row 0 to row 2. The row exists
    // already, so it is moved in a layout change and not removed and inserted as a new record is.
    table->FieldByName("Code").SetAsInteger(9);
    // Drops the signal of the assignment, leaving the post alone to be counted.
    spy.Clear();
    table->Post();
    EXPECT_EQ(Column(1), (Names{"Pear", "Fig", "Apple"}));
    EXPECT_EQ(spy.layout.count(), 1);
    EXPECT_EQ(spy.Total(), 1);
    EXPECT_EQ(model->CurrentRow(), 2);
}

TEST_F(GridModelTest, CurrentRowFollowsTheTable) {
    QSignalSpy current(model.get(), &TDBGridModel::CurrentRowChanged);
    table->Last();
    EXPECT_EQ(model->CurrentRow(), 2);
    // A move by the table is reported once, with the new row as its argument.
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current[0][0].toInt(), 2);
    // The opposite direction: choosing a row in the model moves the table.
    model->GotoRow(1);
    EXPECT_EQ(table->FieldByName("Name").AsString(), "Pear");
}

TEST_F(GridModelTest, SetDataEditsTheRecordOfTheRow) {
    // The table stands on the first record at this point; setData has to move it to the record of
    // row 2 before editing, or the text would land on Apple.
    ASSERT_TRUE(model->setData(model->index(2, 1), "Figs"));
    EXPECT_EQ(table->State(), dsEdit);
    EXPECT_EQ(table->FieldByName("Code").AsInteger(), 3);
    EXPECT_EQ(FromQ(model->index(2, 1).data().toString()), "Figs");
    model->GotoRow(0); // moving posts
    EXPECT_EQ(Stored(3, "Name"), "Figs");
}

TEST_F(GridModelTest, AnUnconvertibleCellShowsTheError) {
    ecr::test::ScriptedMessages script;
    script.Expect("This program has generated an error - ");
    // The conversion error does not leave setData: it is shown as a message, and the result tells
    // the view that the cell was refused.
    EXPECT_FALSE(model->setData(model->index(0, 2), "cheap"));
    EXPECT_TRUE(script.AllAnswered());
    EXPECT_EQ(Stored(1, "Price"), "1.5");
}

TEST_F(GridModelTest, ACellItsFieldCannotHoldIsRefusedWithTheRange) {
    // The model asks by field name, so one function serves all columns; empty limits leave a field
    // unrestricted.
    model->SetFieldLimits([](const std::string& field) {
        // 9999 with two decimals stands for 99.99, so "100" is refused and "99.99" is the largest
        // value taken.
        if (field == "Price")
            return TFieldLimits::Number(0, 9999, 2);
        if (field == "Active")
            return TFieldLimits::Number(0, 0); // a Logical field is never limited
        return TFieldLimits{};
    });
    {
        ecr::test::ScriptedMessages script;
        script.Expect("Price: The number must be between 0.00 and 99.99.");
        EXPECT_FALSE(model->setData(model->index(0, 2), "100"));
        EXPECT_TRUE(script.AllAnswered());
    }
    EXPECT_EQ(table->FieldByName("Price").AsString(), "1.5");
    EXPECT_TRUE(model->setData(model->index(0, 2), "99.99"));
    // Limits of 0 to 0 are given for this field, yet the entry is accepted.
    EXPECT_TRUE(model->setData(model->index(0, 3), "False"));
    // Leaving the row posts both edits, which is why the stored values can be read next.
    model->GotoRow(1);
    EXPECT_EQ(Stored(1, "Price"), "99.99");
    EXPECT_EQ(Stored(1, "Active"), "False");
}

TEST_F(GridModelTest, CustomColumnsGiveTitlesWidthsAndReadOnly) {
    TGridColumn name{"Name", "Fruit", 120, TAlignment::taCenter, false, {}};
    // An empty title falls back to the field's name, as the header check shows; the fifth value
    // marks the column read-only.
    TGridColumn code{"Code", "", 0, TAlignment::taRightJustify, true, {}};
    model->SetColumns({name, code});
    ASSERT_EQ(model->columnCount(), 2);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Fruit");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Code");
    // The column's width reaches the view through the header's size hint.
    EXPECT_EQ(model->headerData(0, Qt::Horizontal, Qt::SizeHintRole).toSize().width(), 120);
    EXPECT_TRUE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_EQ(model->index(0, 0).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    table->Close();
    table->Open();
    EXPECT_EQ(model->columnCount(), 2) << "custom columns survive reopening";
    // Custom columns stay until they are given up here, and the five columns of the table's fields
    // come back.
    model->RestoreDefaultColumns();
    EXPECT_EQ(model->columnCount(), 5);
}

TEST_F(GridModelTest, ReadOnlyTableHasNoEditableCells) {
    table->Close();
    table->SetReadOnly(true);
    table->Open();
    EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
    // The refusal is in setData too, so a caller that does not look at the flags cannot write
    // either.
    EXPECT_FALSE(model->setData(model->index(0, 1), "x"));
}

class GridViewTest : public test::FruitTableTest {};

TEST_F(GridViewTest, PickingARowMovesTheTableAndTitlesReportClicks) {
    TDBGrid grid;
    grid.setObjectName("DBGrid1");
    QAbstractItemModelTester tester(grid.model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    grid.SetDataSource(source.get());
    grid.resize(600, 300);
    grid.show();
    // The window is laid out before the header's sections are measured for the click below.
    QApplication::processEvents();
    EXPECT_EQ(grid.currentIndex().row(), 0);
    // Picking a cell in the view moves the table; the call of First below tests the way back, from
    // the table to the view.
    grid.setCurrentIndex(grid.model()->index(2, 1));
    EXPECT_EQ(table->FieldByName("Name").AsString(), "Fig");
    table->First();
    EXPECT_EQ(grid.currentIndex().row(), 0);
    EXPECT_EQ(grid.currentIndex().column(), 1) << "the column stays";
    grid.SetSelectedIndex(0);
    EXPECT_EQ(grid.SelectedIndex(), 0);

    QSignalSpy titles(&grid, &TDBGrid::TitleClick);
    QHeaderView* header = grid.horizontalHeader();
    // Aims at the middle of the second title, in viewport coordinates; near its edges a press
    // would take hold of the resize handle.
    const int x = header->sectionViewportPosition(1) + header->sectionSize(1) / 2;
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(x, header->height() / 2));
    ASSERT_EQ(titles.count(), 1);
    EXPECT_EQ(titles[0][0].toInt(), 1);
    EXPECT_EQ(grid.Columns()[1].fieldName, "Name");
}

TEST_F(GridViewTest, ACellEditorTakesOnlyWhatItsFieldHolds) {
    TDBGrid grid;
    grid.SetDataSource(source.get());
    grid.GridModel()->SetFieldLimits([](const std::string& field) {
        // The editor gets its length from these limits: "99.99" has five characters.
        return field == "Price" ? TFieldLimits::Number(0, 9999, 2) : TFieldLimits{};
    });
    grid.show();
    QApplication::processEvents();
    const QModelIndex cell = grid.model()->index(1, 2);
    grid.setCurrentIndex(cell);
    grid.edit(cell);
    // The editor is a child of the grid and is found by its type, so no other line edit may be
    // open in it.
    auto* editor = grid.findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->maxLength(), 5);
    // Selected first, so the typing replaces the price instead of adding to it.
    editor->selectAll();
    QTest::keyClicks(editor, "123.456");
    // From "123.456" the 3 would be a third integer digit and the 6 a third decimal; both are
    // dropped while typing.
    EXPECT_EQ(editor->text(), "12.45");
    // Return hands the text to the record, which is then in edit state; storing it still takes the
    // Post below.
    QTest::keyClick(editor, Qt::Key_Return);
    QApplication::processEvents();
    table->Post();
    EXPECT_EQ(Stored(2, "Price"), "12.45");
}

TEST_F(GridViewTest, PickListColumnsEditWithAComboBox) {
    TDBGrid grid;
    grid.SetDataSource(source.get());
    // Column 3 is the field "Active".
    grid.SetPickList(3, {"False", "True"});
    grid.show();
    QApplication::processEvents();
    const QModelIndex cell = grid.model()->index(1, 3);
    grid.setCurrentIndex(cell);
    grid.edit(cell);
    auto* combo = grid.findChild<QComboBox*>("PickList");
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 2);
    // The box opens on the record's value, not on the first item by default; the change to "True"
    // below shows that the choice is carried over.
    EXPECT_EQ(combo->currentText(), "False");
    combo->setCurrentText("True");
    QTest::keyClick(combo, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(table->FieldByName("Active").AsString(), "True");
    table->Post();
    EXPECT_EQ(Stored(2, "Active"), "True");
}

// What a header hands the style for each title it draws.
class TitleOptions : public QProxyStyle {
public:
    struct Title {
        int section;
        // The flags are kept as plain integers, which compare and print without further help.
        int state;
        int selectedPosition;
        QString text;
        bool operator==(const Title&) const = default;
    };
    // Records the options and then lets the base style draw as usual, so watching does not alter
    // the picture. The cast gives null for options of another type, and the element check leaves
    // out the header's separate parts.
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        if (const auto* h = qstyleoption_cast<const QStyleOptionHeader*>(option); h && element == CE_Header)
            drawn.push_back({h->section, int(h->state), int(h->selectedPosition), h->text});
        QProxyStyle::drawControl(element, option, painter, widget);
    }
    // Mutable because drawControl is const; it grows with each painting until a test clears it.
    mutable std::vector<Title> drawn;
};

// The grid's titles mark the selection as a stock header over the same
// selection does (bold where a column holds a selected cell, sunken where it is
// wholly selected, its neighbours told), though they never ask the selection
// model about a column: beside a plain table view sharing the grid's selection
// model, each title is drawn with the same options.
TEST_F(GridViewTest, TitlesMarkTheSelectionAsAStockHeaderDoes) {
    // Both corners belong to the range: {1, 0, 1, 4} is the whole second row.
    struct Range {
        int top, left, bottom, right;
    };
    struct Case {
        const char* what;
        QAbstractItemView::SelectionBehavior behavior;
        std::vector<Range> ranges;
        int pressed = -1; // a title held down by the mouse
    };
    using B = QAbstractItemView::SelectionBehavior;
    // The cases aim at where counting cells by range goes wrong. In the overlapping one, rows 0 to
    // 1 and 1 to 2 of column 3 fill the column together though neither does alone; adding up their
    // sizes would give four cells for three rows. Two whole rows with one left out between them
    // must not count as a full column.
    const Case cases[] = {
        {"nothing", B::SelectRows, {}},
        {"one row", B::SelectRows, {{1, 0, 1, 4}}},
        {"every row, in two ranges", B::SelectRows, {{2, 0, 2, 4}, {0, 0, 1, 4}}},
        {"two rows, one left out between", B::SelectRows, {{0, 0, 0, 4}, {2, 0, 2, 4}}},
        {"every row, one title held down", B::SelectRows, {{0, 0, 2, 4}}, 2},
        {"one cell", B::SelectItems, {{1, 2, 1, 2}}},
        {"one column", B::SelectItems, {{0, 1, 2, 1}}},
        {"two columns side by side", B::SelectItems, {{0, 1, 2, 2}}},
        {"a column in overlapping ranges", B::SelectItems, {{0, 3, 1, 3}, {1, 3, 2, 3}}},
        {"a column and a cell apart", B::SelectItems, {{0, 0, 2, 0}, {1, 3, 1, 3}}},
    };
    QWidget window;
    auto* grid = new TDBGrid(&window);
    grid->SetDataSource(source.get());
    auto* plain = new QTableView(&window);
    plain->setModel(grid->model());
    // Must follow setModel, which gives the view a selection model of its own; replaced by the
    // grid's, both headers answer to one selection.
    plain->setSelectionModel(grid->selectionModel());
    grid->setGeometry(0, 0, 560, 160);
    plain->setGeometry(0, 170, 560, 160);
    // Equal widths put the titles at the same places in both headers.
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        plain->setColumnWidth(c, grid->columnWidth(c));
    // One recorder for each header, so the two drawings are kept apart.
    TitleOptions gridStyle, plainStyle;
    grid->horizontalHeader()->setStyle(&gridStyle);
    plain->horizontalHeader()->setStyle(&plainStyle);
    window.resize(560, 340);
    window.show();
    QApplication::processEvents();
    QItemSelectionModel* selection = grid->selectionModel();
    // Draws one header and gives back the options of its titles. The mouse button is held down
    // during the drawing when a title is named, and released afterwards so the next drawing starts
    // unpressed.
    const auto titles = [](QTableView* view, TitleOptions& style, int pressed) {
        QHeaderView* header = view->horizontalHeader();
        // With no title pressed the number is -1, which is no section; 0 stands in to keep the
        // position valid, and the point is then not used.
        const QPoint at(header->sectionViewportPosition(std::max(pressed, 0)) + 5, header->height() / 2);
        if (pressed >= 0)
            QTest::mousePress(header->viewport(), Qt::LeftButton, {}, at);
        // Pressing may already have painted the header; clearing here leaves the titles of the one
        // drawing that grab makes at once.
        style.drawn.clear();
        header->grab();
        if (pressed >= 0)
            QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, at);
        return style.drawn;
    };
    // Guard against an empty comparison: if no case marked a title, both headers would agree
    // without showing anything.
    bool marked = false, sunken = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        grid->setSelectionBehavior(c.behavior);
        plain->setSelectionBehavior(c.behavior);
        // The ranges below are added to what is selected, so the previous case has to be cleared.
        selection->clearSelection();
        for (const Range& r : c.ranges)
            selection->select(
                QItemSelection(grid->model()->index(r.top, r.left), grid->model()->index(r.bottom, r.right)),
                QItemSelectionModel::Select);
        QApplication::processEvents();
        const std::vector<TitleOptions::Title> stock = titles(plain, plainStyle, c.pressed);
        // A stop and not a mere failure, since the loop below indexes both lists by the same
        // position.
        ASSERT_EQ(stock.size(), 5u);
        const std::vector<TitleOptions::Title> drawn = titles(grid, gridStyle, c.pressed);
        ASSERT_EQ(drawn.size(), stock.size());
        for (size_t i = 0; i < stock.size(); ++i) {
            EXPECT_EQ(drawn[i].section, stock[i].section);
            EXPECT_EQ(drawn[i].text, stock[i].text);
            EXPECT_EQ(drawn[i].state, stock[i].state) << "title " << i;
            EXPECT_EQ(drawn[i].selectedPosition, stock[i].selectedPosition) << "title " << i;
            marked = marked || (stock[i].state & QStyle::State_On);
            sunken = sunken || (stock[i].state & QStyle::State_Sunken);
        }
    }
    EXPECT_TRUE(marked && sunken) << "the cases show both marks";
}

} // namespace
} // namespace ecr::ui

namespace ecr::ui {
namespace {

TEST_F(GridModelTest, ADetailTableShowsTheMastersRecordsOnly) {
    TTable master;
    master.SetDatabaseName(dataDir.string());
    master.SetTableName("Codes.DB");
    master.FieldDefs().Add("Code", ftSmallint, 0, true);
    master.IndexDefs().Add("", "Code", ixPrimary | ixUnique);
    master.CreateTable();
    master.Open();
    // Added out of order; the primary index on the code puts 1 before 3, so First stands on 1 and
    // Next goes to 3.
    for (int code : {3, 1}) {
        master.Append();
        master.FieldByName("Code").SetAsInteger(code);
        master.Post();
    }
    master.First();
    TDataSource masterSource(&master);
    // From here the master's current code filters the fruit table: 1 leaves Apple and 3 leaves
    // Fig, as the row at position 0 in both cases.
    table->SetMasterSource(&masterSource);
    table->SetMasterFields("Code");
    EXPECT_EQ(Column(1), (Names{"Apple"}));
    master.Next();
    EXPECT_EQ(Column(1), (Names{"Fig"}));
    EXPECT_EQ(model->CurrentRow(), 0);
    // Undone while the master's source still exists, for the fixture's table outlives these local
    // objects. The full list of fruits must then return.
    table->SetMasterSource(nullptr);
    table->SetMasterFields("");
    EXPECT_EQ(Column(1), (Names{"Apple", "Pear", "Fig"}));
}

} // namespace
} // namespace ecr::ui

namespace ecr::ui {
namespace {

// A table of more records than one fetch: the model knows a window at a time,
// keeps its place through posts, and fetches up to a record the table moves to.
class LargeGridModelTest : public test::FruitTableTest {
protected:
    // Three full windows and a short fourth of 10 records, so the last fetch ends inside a window.
    static constexpr int kRecords = TDBGridModel::FetchWindow * 3 + 10;

    void SetUp() override { SetUpWith(kRecords); }
    // Takes the number of records so that a derived fixture can ask for a longer table.
    void SetUpWith(int records) {
        FruitTableTest::SetUp();
        TDatabase& db = table->Database();
        // One transaction holds the many posts, which are committed together.
        db.StartTransaction();
        // The base fixture has stored the codes 1 to 3 already. Continuing from 4 leaves no gap,
        // so code n stands in row n - 1, which the tests use to work out rows.
        for (int code = 4; code <= records; ++code) {
            table->Append();
            table->FieldByName("Code").SetAsInteger(code);
            table->FieldByName("Name").SetAsString("Item " + std::to_string(code));
            table->Post();
        }
        db.Commit();
        // Back to the start before the model is attached; standing on the last record would make
        // it fetch the rows up to there, and no test could begin with one window.
        table->First();
        model = std::make_unique<TDBGridModel>();
        tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        model->SetDataSource(source.get());
    }
    void TearDown() override {
        tester.reset();
        model.reset();
        FruitTableTest::TearDown();
    }
    std::string Cell(int row, int column) { return FromQ(model->index(row, column).data().toString()); }
    void FetchAll() {
        // Ends when the model reports no more, as a view scrolled to its end would.
        while (model->canFetchMore(QModelIndex()))
            model->fetchMore(QModelIndex());
    }

    std::unique_ptr<TDBGridModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

TEST_F(LargeGridModelTest, RowsAreFetchedAWindowAtATime) {
    EXPECT_EQ(model->rowCount(), TDBGridModel::FetchWindow);
    EXPECT_TRUE(model->canFetchMore(QModelIndex()));
    ModelSpy spy(model.get());
    model->fetchMore(QModelIndex());
    EXPECT_EQ(model->rowCount(), 2 * TDBGridModel::FetchWindow);
    // A fetch of 256 rows is announced as one insertion, not row by row.
    EXPECT_EQ(spy.inserted.count(), 1);
    EXPECT_EQ(spy.Total(), 1);
    FetchAll();
    EXPECT_EQ(model->rowCount(), kRecords);
    EXPECT_FALSE(model->canFetchMore(QModelIndex()));
    // Rows 255 and 256 lie on both sides of the border between the first two windows; a slip there
    // would repeat or skip a code.
    for (int row : {0, 255, 256, kRecords - 1})
        EXPECT_EQ(Cell(row, 0), std::to_string(row + 1)) << row;
    EXPECT_EQ(Cell(kRecords - 1, 1), "Item " + std::to_string(kRecords));
    // Deleting the last record removes its one row; the table stands on the one before.
    table->Last();
    spy.Clear();
    table->Delete();
    EXPECT_EQ(spy.removed.count(), 1);
    EXPECT_EQ(spy.Total(), 1);
    EXPECT_EQ(model->rowCount(), kRecords - 1);
    // With 778 records, 777 remain after the deletion, and the last of them is row 776.
    EXPECT_EQ(model->CurrentRow(), kRecords - 2);
}

TEST_F(LargeGridModelTest, MovingTheTableFarFetchesTheRowsUpToIt) {
    QSignalSpy current(model.get(), &TDBGridModel::CurrentRowChanged);
    table->Last();
    EXPECT_EQ(model->rowCount(), kRecords);
    EXPECT_EQ(model->CurrentRow(), kRecords - 1);
    // The move needs several windows, yet the new current row is reported once.
    ASSERT_EQ(current.count(), 1);
    EXPECT_EQ(current[0][0].toInt(), kRecords - 1);
    EXPECT_EQ(Cell(kRecords - 1, 1), "Item " + std::to_string(kRecords));
    ASSERT_TRUE(table->FindKey({TVariant(600)}));
    // Code 600 is row 599, and going back to it needs no fetch.
    EXPECT_EQ(model->CurrentRow(), 599);
}

TEST_F(LargeGridModelTest, APostInPlaceChangesItsOneRow) {
    // A second window makes rows 0 to 511 known, among them row 299 with code 300.
    model->fetchMore(QModelIndex());
    ASSERT_TRUE(table->FindKey({TVariant(300)}));
    ModelSpy spy(model.get());
    ASSERT_TRUE(model->setData(model->index(299, 1), "Renamed"));
    spy.Clear();
    table->Post();
    EXPECT_EQ(spy.Total(), 0) << "the cell shows the assigned value already";
    EXPECT_EQ(Cell(299, 1), "Renamed");
    EXPECT_EQ(Stored(300, "Name"), "Renamed");
    // A post that changes what the row shows beyond the assignment.
    table->BeforePost = [](TDataSet& ds) { ds.FieldByName("Price").SetAsFloat(9.5); };
    table->Edit();
    table->FieldByName("Name").SetAsString("Again");
    spy.Clear();
    table->Post();
    // The price is set during the post and no assignment through a cell announced it, so the row
    // needs one change signal now. The signal for the name was cleared before.
    EXPECT_EQ(spy.changed.count(), 1);
    EXPECT_EQ(spy.Total(), 1);
    EXPECT_EQ(Cell(299, 2), "9.5");
    // Still two windows: a post in place neither fetches nor forgets rows.
    EXPECT_EQ(model->rowCount(), 2 * TDBGridModel::FetchWindow);
}

TEST_F(LargeGridModelTest, DeletingAndMovingRowsKeepTheRowsKnown) {
    model->fetchMore(QModelIndex()); // 512 known
    ASSERT_TRUE(table->FindKey({TVariant(10)}));
    ModelSpy spy(model.get());
    table->Delete();
    EXPECT_EQ(spy.removed.count(), 1);
    EXPECT_EQ(spy.Total(), 1);
    // The rows below close up without being read anew: code 11 takes row 9, where 10 stood.
    EXPECT_EQ(Cell(9, 0), "11");
    // A key edited past the rows known: the row leaves them.
    ASSERT_TRUE(table->FindKey({TVariant(20)}));
    table->Edit();
    // The new code sorts behind all records, far past the 512 rows fetched, so its row can only be
    // removed for now.
    table->FieldByName("Code").SetAsInteger(kRecords + 5);
    spy.Clear();
    table->Post();
    EXPECT_EQ(spy.removed.count(), 1);
    // With 10 and 20 gone from the rows known, code 21 stands in row 18, two places up from its
    // first one.
    EXPECT_EQ(Cell(18, 0), "21");
    FetchAll();
    EXPECT_EQ(model->rowCount(), kRecords - 1);
    EXPECT_EQ(Cell(kRecords - 2, 0), std::to_string(kRecords + 5));
    // The moved record is found again once its row is fetched, and the table is still standing on
    // it.
    EXPECT_EQ(model->CurrentRow(), kRecords - 2);
    // Another order: the first window again.
    table->SetIndexName("ByName");
    EXPECT_EQ(Cell(0, 1), "Apple");
    EXPECT_GE(model->rowCount(), 1);
}

// Marking columns read-only (or editable again) changes no row: the rows known,
// their cells and a pending edit stay, and no record is read again.
TEST_F(LargeGridModelTest, MarkingColumnsReadOnlyKeepsTheRowsKnown) {
    TGridColumn code{"Code", "", 0, TAlignment::taRightJustify, false, {}};
    TGridColumn name{"Name", "", 0, TAlignment::taLeftJustify, false, {}};
    model->SetColumns({code, name});
    // Row 599 lies in the third window, so more than one fetch would be lost if the model began
    // again.
    ASSERT_TRUE(table->FindKey({TVariant(600)}));
    const int known = model->rowCount();
    ASSERT_GE(known, 600);
    ASSERT_TRUE(model->setData(model->index(599, 1), "Pending"));
    ModelSpy spy(model.get());
    // Goes both ways, and ends on read-only, so the post below also shows that marking the column
    // does not block an edit already pending.
    for (bool readOnly : {true, false, true}) {
        SCOPED_TRACE(readOnly);
        // The column is passed on afresh each time, since SetColumns is called with a new list.
        name.readOnly = readOnly;
        model->SetColumns({code, name});
        EXPECT_EQ(spy.reset.count(), 0);
        // Changes of data are not counted here; what matters is that no row comes, goes or moves.
        EXPECT_EQ(spy.inserted.count() + spy.removed.count() + spy.layout.count(), 0);
        EXPECT_EQ(model->rowCount(), known);
        EXPECT_EQ(model->CurrentRow(), 599);
        EXPECT_EQ(bool(model->flags(model->index(10, 1)) & Qt::ItemIsEditable), !readOnly);
        EXPECT_EQ(Cell(599, 1), "Pending");
    }
    table->Post();
    EXPECT_EQ(Stored(600, "Name"), "Pending");
    // Another field is another set of columns: the rows are read afresh.
    model->SetColumns({name, code});
    EXPECT_EQ(spy.reset.count(), 1);
    // The first column is now the name, so the first cell reads "Apple" where code 1 stood.
    EXPECT_EQ(Cell(0, 0), "Apple");
}

// More records than the cells kept: reading far away drops the cells of the
// rows near the current one, and reading them again must not take the stored
// values over the current record's pending edit.
class PastCacheGridModelTest : public LargeGridModelTest {
protected:
    // One window more than the cells the model keeps, so reading through the table has to drop
    // some of them.
    static constexpr int kPastCache = TDBGridModel::CachedRecords + TDBGridModel::FetchWindow;
    // Replaces the base class's SetUp, which would fill the table with its own smaller number.
    void SetUp() override { SetUpWith(kPastCache); }
};

TEST_F(PastCacheGridModelTest, TheEditedRowShowsItsPendingValuesAfterScrollingFarAndBack) {
    ASSERT_TRUE(table->FindKey({TVariant(10)}));
    ASSERT_TRUE(model->setData(model->index(9, 1), "Pending"));
    ASSERT_EQ(table->State(), dsEdit);
    FetchAll();
    ASSERT_EQ(model->rowCount(), kPastCache);
    // Reads from the far end to the start, so the cells near row 9 are dropped on the way and read
    // again at the end.
    for (int row = kPastCache - 1; row >= 0; row -= 7)
        Cell(row, 0); // far, and back to the first rows
    EXPECT_EQ(Cell(9, 1), "Pending");
    EXPECT_EQ(Cell(0, 1), "Apple");
    // The neighbours show their stored values: the pending text belongs to row 9 alone.
    EXPECT_EQ(Cell(10, 1), "Item 11");
    // The second sweep ends at the far end, so the cells near the start are the ones longest
    // unread when row 9 is asked for again.
    for (int row = 0; row < kPastCache; row += 5)
        Cell(row, 0);
    EXPECT_EQ(Cell(9, 1), "Pending");
    EXPECT_EQ(Stored(10, "Name"), "Item 10") << "nothing is posted yet";
    table->Post();
    // After the post the cell and the stored record agree, and the text no longer depends on the
    // pending edit.
    EXPECT_EQ(Cell(9, 1), "Pending");
    EXPECT_EQ(Stored(10, "Name"), "Pending");
}

} // namespace
} // namespace ecr::ui
