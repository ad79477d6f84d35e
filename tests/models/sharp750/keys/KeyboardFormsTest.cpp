// The keyboard overlay form: the function list, the table's keys in the
// editor's order and back, and a whole run of the editor from the Keyboard button.
#include "core/forms/NewPEP.h"
#include "models/sharp750/EcrPrgSharp750Keyboard.h"
#include "models/sharp750/forms/EcrPrgSharp750KeyboardFm.h"
#include "platform/base/Ansi.h"
#include "platform/db/DataSet.h"
#include "tests/models/KeyboardTestSupport.h"
#include "tests/models/sharp750/Sharp750TestSupport.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ecr {
namespace {

using test::ExpectKeyCells;
using test::WhenEditorOpens;

using test::Sharp750Test;

// Checks the link between the 156-row key table and the keyboard editor over one shared model,
// table and data source. TSharp750KeyboardEdit turns rows into cells with LoadFrom and back with
// StoreTo, and finds functions by their two codes; the last test runs that path through the form's
// button. Rows count upwards from the bottom of a 12-key column, cells downwards from its top, so
// Key Num 1 is cell 11 and Key Num 12 is cell 0. Table() has to run before table or source is
// used, and Go picks the row whose fields are then read.
class KeyboardFormsTest : public Sharp750Test {
protected:
    // The form holds the raw source pointer, so it goes first, then the source that points at the
    // table, then the base. A form that has freed itself leaves the QPointer null, and deleting
    // null does nothing.
    void TearDown() override {
        delete form.data();
        source.reset();
        Sharp750Test::TearDown();
    }
    // Opens the table on first use and returns the same one afterwards, so later calls do not
    // replace the source a form is bound to.
    TTable& Table() {
        if (!table) {
            table = &model.FindPrgByClass("tEcrPrgSharp750Keyboard")->OpenPrgTable();
            source = std::make_unique<TDataSource>(table);
        }
        return *table;
    }
    // Moves the shared cursor. It returns void because ASSERT_TRUE leaves the function with a
    // plain return.
    void Go(int key) { ASSERT_TRUE(Table().Locate("Key Num", {TVariant(key)})); }
    // A null title leaves the Title field untouched, which differs from storing "\x01", the mark
    // of an empty legend.
    void SetRow(int key, int code1, int code2, const char* title = nullptr) {
        Go(key);
        table->Edit();
        table->FieldByName("Key Code 1").SetAsInteger(code1);
        table->FieldByName("Key Code 2").SetAsInteger(code2);
        if (title)
            table->FieldByName("Title").SetAsString(title);
        table->Post();
    }
    tEcrSharp750RAC1A model;
    TTable* table = nullptr;
    std::unique_ptr<TDataSource> source;
    QPointer<TfrmEcrPrgSharp750Keyboard> form;
};

TEST_F(KeyboardFormsTest, FunctionListIsSortedWithTheDirectKeys) {
    TdmEcrPrgSharp750Keyboard dm;
    EXPECT_EQ(dm.Components.size(), 166u);
    TSharp750KeyboardEdit edit;
    const TFunctionList& list = edit.Functions();
    ASSERT_EQ(list.size(), 166u + 255u);
    // Neighbours may compare equal; a step backwards fails. The order matters because the fallback
    // for unknown codes is the last entry.
    for (size_t i = 1; i < list.size(); ++i)
        EXPECT_LE(AnsiCompareText(list[i - 1].Text, list[i].Text), 0) << list[i].Text;
    struct Case {
        int code1, code2;
        const char* title;
    };
    const Case cases[] = {{0, 0, "Direct Key 0"}, {0, 255, "Direct Key 255"}, {1, 10, "00 Key"},
                          {1, 11, "000 Key"},     {10, 1, "CA/AT"},           {26, 9, "%9"},
                          {27, 1, "(-)1"},        {35, 1, "Auto Key  1"},     {35, 25, "Auto Key 25"},
                          {77, 1, "P Menu  1"},   {77, 10, "P Menu 10"},      {21, 3, "Tax 4 Shift"},
                          {255, 255, "INHIBIT"},  {19, 4, "Level 5"}};
    for (const Case& c : cases) {
        // The result is an index into the same sorted list, not a code. The second code need not
        // match the number in the title: 21/3 is Tax 4 Shift.
        const int i = edit.FindFunction(c.code1, c.code2);
        ASSERT_GE(i, 0);
        EXPECT_EQ(list[static_cast<size_t>(i)].Text, c.title);
    }
    // No function of the codes: the alphabetically last one.
    EXPECT_EQ(edit.FindFunction(99, 3), static_cast<int>(list.size()) - 1);
}

// Cell = 12 * ((key - 1) / 12) + 11 - (key - 1) % 12. Key 13 gives 12 + 11 - 0 = 23, and key 156
// gives 144 + 11 - 11 = 144.
TEST_F(KeyboardFormsTest, KeysLoadInTheEditorsColumnOrder) {
    SetRow(1, 3, 0);          // bottom left
    SetRow(12, 9, 0);         // top left
    SetRow(13, 6, 0, "MODE"); // bottom of the second column
    SetRow(14, 4, 0, "\x01"); // empty legend
    SetRow(156, 99, 9);       // codes of no function
    TSharp750KeyboardEdit edit;
    edit.LoadFrom(Table());
    const TKeyList& keys = edit.Keys();
    ASSERT_EQ(keys.size(), 156u);
    // Each entry names the cell, its function and its legend. A null Title falls back to the
    // function's name, as with Clear. Codes 99/9 match nothing and load as Tray Subtotal, the last
    // function.
    ExpectKeyCells(keys, {{11, "Clear", "Clear"},
                          {0, "Enter", "Enter"},
                          {23, "Mode", "MODE"},
                          {22, "@/For", ""},
                          {1, "Direct Key 0", "Direct Key 0"},
                          {144, "Tray Subtotal", "Tray Subtotal"}});
    // Cell 5 is Key Num 7, which no SetRow touched, so it shows the look of a fresh row.
    const TButtonProps& fresh = *keys[5].Object;
    EXPECT_EQ(fresh.Type, ktSingle);
    EXPECT_EQ(fresh.Color, 0x808080);
    EXPECT_EQ(fresh.Font.Name, "Arial");
    EXPECT_EQ(fresh.Font.Size, 8);
    EXPECT_FALSE(fresh.HasPicture);

    // Stored back unchanged: the empty legend stays 0x01, the others take their shown titles.
    keys[22].Object->Font.Bold = true;
    edit.StoreTo(Table());
    Go(14);
    EXPECT_EQ(table->FieldByName("Title").AsString(), "\x01");
    EXPECT_TRUE(table->FieldByName("FontBold").AsBoolean());
    Go(1);
    EXPECT_EQ(table->FieldByName("Title").AsString(), "Clear");
    EXPECT_EQ(table->FieldByName("Key Code 1").AsInteger(), 3);
    // The 99/9 set above is not kept: loading put the fallback function in its place, and storing
    // writes that function's codes.
    Go(156);
    EXPECT_EQ(table->FieldByName("Key Code 1").AsInteger(), 5); // the last function's codes
    EXPECT_EQ(table->FieldByName("Key Code 2").AsInteger(), 2);
}

TEST_F(KeyboardFormsTest, KeyboardButtonStoresTheEditedLayout) {
    // Called for its side effect: it fills table and source, which the form receives next.
    Table();
    form = TFrmEcrPrgMnt::CreateMnt<TfrmEcrPrgSharp750Keyboard>(nullptr, nullptr, table, source.get());
    form->show();
    QApplication::processEvents();
    EXPECT_EQ(form->windowTitle(), "Keyboard Overlay");
    ASSERT_EQ(form->findChild<QPushButton*>("btnKeyBoard"), form->btnKeyBoard);
    EXPECT_EQ(form->btnKeyBoard->text(), "Keyboard");

    bool ran = false;
    // Set up before the click, because the editor has already run when the click returns.
    WhenEditorOpens([&](TKeyboard* editor) {
        ran = true;
        TKeyboardLayout& layout = editor->Layout();
        // A Dual Vertical "CA/AT" at the top of the first column.
        TPepKey* top = layout.KeyAt(0, 0, 0);
        // Checked before any change, since the steps below use these keys. Column and row come
        // last, so (0, 1, 11) is the bottom of the second column.
        if (!top || !layout.KeyAt(0, 0, 1) || !layout.KeyAt(0, 1, 11) || !layout.KeyAt(0, 2, 11)) {
            ADD_FAILURE() << "fresh layout lacks its keys";
            return;
        }
        // Copied by value before the key is removed, so the new key inherits its look without
        // touching top again.
        TButtonProps props = top->Props;
        layout.RemoveKey(top);
        // A Dual Vertical key covers two rows, so the cell below is freed as well before
        // CreateKey.
        layout.RemoveKey(layout.KeyAt(0, 0, 1));
        TSharp750KeyboardEdit names;
        props.Type = ktDualVertical;
        props.Title = "CASH";
        // The props hold a place in the function list; storing turns it back into the codes 10/1.
        props.FunctionIndex = names.FindFunction(10, 1);
        EXPECT_NE(layout.CreateKey(0, 0, 0, props, true), nullptr);
        // The bottom of the second column left empty.
        layout.RemoveKey(layout.KeyAt(0, 1, 11));
        // An empty legend.
        layout.KeyAt(0, 2, 11)->Props.Title.clear();
    });
    form->btnKeyBoard->click();
    ASSERT_TRUE(ran);

    struct Case {
        int key;
        const char* title;
        int type, code1, code2;
    };
    // Keys 12 and 11 are the two halves of CASH, the lower one stored with no type but the same
    // codes. Key 13 is the removed cell, key 10 is untouched, and key 25 is the bottom of the
    // third column.
    const Case cases[] = {{12, "CASH", ktDualVertical, 10, 1},
                          {11, "second key", ktNone, 10, 1},
                          {10, "Direct Key 0", ktSingle, 0, 0},
                          {13, "Unused", ktNone, 255, 255},
                          {25, "\x01", ktSingle, 0, 0}};
    for (const Case& c : cases) {
        Go(c.key);
        EXPECT_EQ(table->FieldByName("Title").AsString(), c.title) << c.key;
        EXPECT_EQ(table->FieldByName("BtnType").AsInteger(), c.type) << c.key;
        EXPECT_EQ(table->FieldByName("Key Code 1").AsInteger(), c.code1) << c.key;
        EXPECT_EQ(table->FieldByName("Key Code 2").AsInteger(), c.code2) << c.key;
    }
    // Covered and removed cells keep their rows, so the count stays at 13 columns of 12.
    EXPECT_EQ(table->RecordCount(), 156);

    // The stored layout opens again as it was left.
    TSharp750KeyboardEdit edit;
    edit.LoadFrom(*table);
    EXPECT_EQ(edit.Keys()[0].Object->Type, ktDualVertical);
    // Text is the function's name found from the codes, so it is CA/AT although the legend is
    // CASH.
    EXPECT_EQ(edit.Keys()[0].Text, "CA/AT");
    EXPECT_EQ(edit.Keys()[24 + 11].Object->Title, "");

    // OK only closes (the form frees itself); the table stays as stored.
    form->btnOK->click();
    QApplication::processEvents();
    // A deferred delete is not carried out by processEvents here, so it is sent explicitly.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull() || !form->isVisible());
    EXPECT_EQ(table->State(), dsBrowse);
}

} // namespace
} // namespace ecr
