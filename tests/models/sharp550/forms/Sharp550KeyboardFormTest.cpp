// The 550 keyboard overlay: the function list, the key positions in the
// editor's cells and back, and a whole run of the editor from the Keyboard button.
#include "core/forms/NewPEP.h"
#include "core/framework/EcrForms.h"
#include "models/sharp550/forms/EcrPrgSharp550KeyboardFm.h"
#include "models/sharp550/forms/Sharp550Forms.h"
#include "platform/base/Ansi.h"
#include "platform/db/Table.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/KeyboardTestSupport.h"
#include "tests/models/sharp550/Sharp550TestSupport.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace ecr::test {
namespace {

// Checks the 550 keyboard editing on two levels. The plain tests build a TSharp550KeyboardEdit
// alone and look at its sorted function list and its map from cells to positions. The fixture
// tests add the programming table with its 160 rows: one loads it into keys and stores it back
// directly, the other goes through the form's Keyboard button. Table, data source and form handle
// are shared by the fixture's helpers, and the forms must be registered before Open asks the
// registry for one. Rows are addressed by position number, while the editor counts cells down
// columns of ten.
class Sharp550KeyboardForm : public Sharp550Test {
protected:
    void SetUp() override {
        Sharp550Test::SetUp();
        RegisterSharp550Forms();
        table = &Prg("tEcrPrgSharp550Keyboard").OpenPrgTable();
        source = std::make_unique<TDataSource>(table);
    }
    void TearDown() override {
        // The form goes first because it was created with pointers to the source and the table;
        // the source follows before the base fixture is taken down.
        handle.reset();
        source.reset();
        Sharp550Test::TearDown();
    }
    TfrmEcrPrgSharp550Keyboard* Open() {
        // The context is a local that ends with Open, but the table and source it points to are
        // held for the whole test and outlast the form.
        TEcrPrgMntContext context;
        context.Prg = &Prg("tEcrPrgSharp550Keyboard");
        context.Table = table;
        context.Source = source.get();
        handle = ui::FormRegistry::Instance().Create("TfrmEcrPrgSharp550Keyboard", &context, nullptr);
        auto* form = qobject_cast<TfrmEcrPrgSharp550Keyboard*>(handle->Object());
        if (form) {
            form->show();
            QApplication::processEvents();
        }
        return form;
    }
    // ASSERT_TRUE needs a void function, and a failure returns from Go alone, not from the test
    // that called it.
    void Go(int key) { ASSERT_TRUE(table->Locate("Number", {TVariant(key)})); }
    // Without a title the row keeps the one it had. The legend is then taken from the function:
    // key 1 set to code 256 alone is later expected as "0 Key".
    void SetRow(int key, int code, const char* title = nullptr) {
        Go(key);
        table->Edit();
        table->FieldByName("Code").SetAsInteger(code);
        if (title)
            table->FieldByName("Title").SetAsString(title);
        table->Post();
    }
    TTable* table = nullptr;
    std::unique_ptr<TDataSource> source;
    std::unique_ptr<ui::FormHandle> handle;
};

TEST(Sharp550KeyboardEdit, FunctionListIsSortedWithTheDirectKeysAndInhibit) {
    TSharp550KeyboardEdit edit;
    const TFunctionList& list = edit.Functions();
    ASSERT_EQ(list.size(), 69u + 160u + 1u);
    // Starts at 1 so that each entry is compared with the one before it; equal texts are allowed.
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_LE(AnsiCompareText(list[i - 1].Text, list[i].Text), 0) << list[i].Text;
    struct Case {
        int code;
        const char* title;
    };
    const Case cases[] = {{256, "0 Key"},      {1537, "CA/AT"},         {4865, "(-)1"},     {2304, "SCALE"},
                          {1, "Direct Key 1"}, {160, "Direct Key 160"}, {65535, "INHIBIT"}, {6917, "AUTO 5"}};
    for (const Case& c : cases)
        EXPECT_EQ(list[static_cast<size_t>(edit.FindFunction(c.code))].Text, c.title) << c.code;
    // A code of no function: the alphabetically last one.
    EXPECT_EQ(list[static_cast<size_t>(edit.FindFunction(9999))].Text, "VOID");
    // The order is that of text, not of numbers: "Direct Key 10" sorts ahead of "Direct Key 2"
    // because '1' comes before '2'.
    EXPECT_LT(edit.FindTitle("Direct Key 10"), edit.FindTitle("Direct Key 2"));
}

TEST(Sharp550KeyboardEdit, CellsHoldTheRegistersPositions) {
    const auto& positions = TSharp550KeyboardEdit::PositionOfCell();
    // The set drops duplicates, so 160 distinct values between 1 and 160 prove that no position is
    // missing from the cells.
    const std::set<int> distinct(positions.begin(), positions.end());
    EXPECT_EQ(distinct.size(), 160u);
    EXPECT_EQ(*distinct.begin(), 1);
    EXPECT_EQ(*distinct.rbegin(), 160);
    struct Case {
        int cell; // column by column from the top
        int position;
    };
    // Positions rise from the bottom of a column. Cell 9 is position 1 and cell 1 is position 9,
    // but the tops of the first two columns, cells 0 and 10, hold 160 and 159. The third column is
    // regular again, with 19 at cell 29 and 28 at cell 20, and the last one runs from 149 up to
    // 158.
    const Case cases[] = {{0, 160}, {1, 9},   {9, 1},   {10, 159},  {11, 18},
                          {19, 10}, {20, 28}, {29, 19}, {150, 158}, {159, 149}};
    for (const Case& c : cases)
        EXPECT_EQ(positions[static_cast<size_t>(c.cell)], c.position) << c.cell;
}

TEST_F(Sharp550KeyboardForm, ANewTableShowsInhibitAndGoesBackUnchanged) {
    ASSERT_EQ(table->RecordCount(), 160);
    SetRow(1, 256);            // bottom of the first column
    SetRow(160, 1537, "CASH"); // top of the first column
    SetRow(159, 3840, "\x01"); // top of the second column, empty legend
    SetRow(10, 12345);         // a code of no function
    TSharp550KeyboardEdit edit;
    edit.LoadFrom(*table);
    const TKeyList& keys = edit.Keys();
    ASSERT_EQ(keys.size(), 160u);
    // Each entry gives the cell, the function and the legend. Position 160 is cell 0, 1 is cell 9,
    // 159 is cell 10 and 10 is cell 19, while cell 5 was never set and shows the new table's
    // state.
    ExpectKeyCells(keys, {{0, "CA/AT", "CASH"},
                          {9, "0 Key", "0 Key"},
                          {10, "VOID", ""},
                          {19, "VOID", "VOID"},
                          {5, "INHIBIT", "INHIBIT"}});
    EXPECT_EQ(keys[3].Object->Color, 8421504);
    EXPECT_EQ(keys[3].Object->Font.Size, 8);

    // Storing must update the rows in place: the count stays 160, and the empty legend of position
    // 159 goes back as "\x01", not as an empty string.
    edit.StoreTo(*table);
    ASSERT_EQ(table->RecordCount(), 160);
    Go(159);
    EXPECT_EQ(table->FieldByName("Title").AsString(), "\x01");
    EXPECT_EQ(table->FieldByName("Code").AsInteger(), 3840);
    Go(160);
    EXPECT_EQ(table->FieldByName("Title").AsString(), "CASH");
    EXPECT_EQ(table->FieldByName("Code").AsInteger(), 1537);
    Go(1);
    EXPECT_EQ(table->FieldByName("Code").AsInteger(), 256);
    Go(42);
    EXPECT_EQ(table->FieldByName("Code").AsInteger(), 65535);
    EXPECT_EQ(table->FieldByName("Title").AsString(), "INHIBIT");
    Go(10);
    EXPECT_EQ(table->FieldByName("Code").AsInteger(), 3840); // shown as "VOID", so stored as VOID
}

TEST_F(Sharp550KeyboardForm, KeyboardButtonRunsTheEditorOnTheChosenPaper) {
    SetRow(160, 1537);
    TfrmEcrPrgSharp550Keyboard* form = Open();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Keyboard"); // the table's name over the form's own caption
    EXPECT_EQ(form->findChild<QPushButton*>("btnKeyBoard"), form->btnKeyBoard);
    ASSERT_EQ(form->findChild<TRadioGroup*>("rgSize"), form->rgSize);
    EXPECT_EQ(form->rgSize->ItemIndex(), 0);

    struct Paper {
        int index;
        int fields, cols;
    };
    for (const Paper& paper : {Paper{0, 2, 7}, Paper{1, 1, 16}}) {
        SCOPED_TRACE(paper.index);
        form->rgSize->SetItemIndex(paper.index);
        bool ran = false;
        // The callback has to be in place before the click, because ran is checked as soon as
        // click returns.
        WhenEditorOpens([&](TKeyboard* editor) {
            ran = true;
            TKeyboardLayout& layout = editor->Layout();
            EXPECT_EQ(layout.FieldCount(), paper.fields);
            EXPECT_EQ(layout.Field(0).Cols, paper.cols);
            // The arguments are field, column and row, so row 0 of the first column is position
            // 160 and row 9 is position 1.
            TPepKey* top = layout.KeyAt(0, 0, 0);
            TPepKey* bottom = layout.KeyAt(0, 0, 9);
            if (!top || !bottom) {
                ADD_FAILURE() << "the layout lacks its keys";
                return;
            }
            EXPECT_EQ(top->Props.Title, "CA/AT");
            // Only the second paper changes the layout, so the first pass leaves the table's
            // content for the second to load again.
            if (paper.index == 1) {
                bottom->Props.Title.clear();             // position 1 gets an empty legend
                layout.RemoveKey(layout.KeyAt(0, 1, 0)); // position 159 left empty
            }
        });
        form->btnKeyBoard->click();
        ASSERT_TRUE(ran);
    }
    EXPECT_EQ(table->RecordCount(), 160);
    Go(1);
    EXPECT_EQ(table->FieldByName("Title").AsString(), "\x01");
    EXPECT_EQ(table->FieldByName("Code").AsInteger(), 65535);
    // A position whose key was removed keeps its row, marked by the title "Unused", the inhibit
    // code 65535 and button type -1.
    Go(159);
    EXPECT_EQ(table->FieldByName("Title").AsString(), "Unused");
    EXPECT_EQ(table->FieldByName("Code").AsInteger(), 65535);
    EXPECT_EQ(table->FieldByName("BtnType").AsInteger(), -1);
    Go(160);
    EXPECT_EQ(table->FieldByName("Code").AsInteger(), 1537);

    // OK only closes; the table stays as stored.
    form->btnOK->click();
    QApplication::processEvents();
    Go(160);
    EXPECT_EQ(table->FieldByName("Code").AsInteger(), 1537);
}

} // namespace
} // namespace ecr::test
