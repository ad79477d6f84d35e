// The 770 keyboard overlay: the function list, the table's keys in the
// editor's order and their write-back, and a run of the editor.
#include "core/framework/EcrForms.h"
#include "models/sharp770/Sharp770Keys.h"
#include "models/sharp770/forms/EcrPrgSharp770KeyboardFm.h"
#include "platform/base/Ansi.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "tests/models/sharp770/forms/Sharp770PrintFixture.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>

#include <gtest/gtest.h>

namespace ecr {
namespace {

// Each test works on the 156-row keyboard table through a raw pointer that it does not own: rows
// are prepared with SetKey, read into a TSharp770KeyboardEdit, changed there and written back with
// StoreTo.
class Keyboard770FormsTest : public test::Sharp770FormsTest {
protected:
    void SetUp() override {
        Sharp770FormsTest::SetUp();
        prg = &Prg("tEcrPrgSharp770Keyboard");
        table = &prg->OpenPrgTable(); // 156 white keys
    }
    // The row for keyNum must already exist, since this edits and never appends. A null title
    // leaves the Title field untouched, which is how a test gets a key captioned by its function.
    void SetKey(int keyNum, int code, const char* title) {
        ASSERT_TRUE(table->Locate("Key Num", {TVariant(keyNum)}));
        table->Edit();
        table->FieldByName("Key Code 1").SetAsInteger(code);
        if (title)
            table->FieldByName("Title").SetAsString(title);
        table->Post();
    }

    tEcrPrg* prg = nullptr;
    TTable* table = nullptr;
};

TEST_F(Keyboard770FormsTest, FunctionList) {
    TdmEcrPrgSharp770Keyboard dm;
    EXPECT_EQ(dm.Components.size(), 240u);
    TSharp770KeyboardEdit edit;
    const TFunctionList& f = edit.Functions();
    EXPECT_EQ(f.size(), 240u + 156u);
    EXPECT_TRUE(std::is_sorted(f.begin(), f.end(), [](const auto& a, const auto& b) {
        return AnsiCompareText(a.Text, b.Text) < 0;
    }));
    // FindFunction gives an index into the sorted list, not a code. Codes are built as high part *
    // 256 + low part, so "Level 10" is 19 * 256 + 9 = 4873.
    auto title = [&](int code) { return f[static_cast<size_t>(edit.FindFunction(code))].Text; };
    EXPECT_EQ(title(65535), "INHIBIT");
    EXPECT_EQ(title(156), "Direct Key 156");
    EXPECT_EQ(title(19 * 256 + 9), "Level 10");
    EXPECT_EQ(title(35 * 256 + 3), "Auto Key  3");
    // Two functions carry code 19720, so the look-up has to settle on one of them.
    EXPECT_EQ(title(77 * 256 + 8), "Charge Menu"); // shares its code with "P Menu  8"
    EXPECT_EQ(title(99 * 256), f.back().Text);     // no function: the last one
}

TEST_F(Keyboard770FormsTest, KeysGoToTheEditorColumnByColumnAndBack) {
    // The stored codes are 258 for position 12, 3840 for position 1 and 2304 for position 13; the
    // last two reappear in the rows checked after the write-back.
    SetKey(12, 1 * 256 + 2, nullptr); // "2 Key", captioned by its function
    SetKey(1, 15 * 256, "\x01");      // "No Sale" without a caption
    SetKey(13, 9 * 256, "ENTER");
    TSharp770KeyboardEdit edit;
    edit.LoadFrom(*table);
    TKeyList& keys = edit.Keys();
    ASSERT_EQ(keys.size(), 156u);
    // Each group of 12 reversed: entry 0 is position 12, entry 11 position 1, entry 23 position 13.
    EXPECT_EQ(keys[0].Object->Title, "2 Key");
    EXPECT_EQ(keys[11].Object->Title, "");
    EXPECT_EQ(keys[11].Text, "No Sale");
    EXPECT_EQ(keys[23].Object->Title, "ENTER");
    EXPECT_EQ(keys[0].Object->Color, 16777215);
    EXPECT_EQ(keys[0].Object->Font.Name, "Arial");
    // An emptied cell comes back as "Unused" and is stored as INHIBIT.
    keys[0].Object->Title = "Unused";
    keys[0].Object->FunctionIndex = -1;
    keys[0].Object->Type = -1;
    keys[0].Object->Color = 8421504;
    keys[23].Object->Title = "";
    edit.StoreTo(*table);
    // PrgRows is indexed from zero in key order, so row 11 is position 12, which the editor held
    // as entry 0. The write-back must undo the reversal within each group.
    EXPECT_EQ(PrgRows(*prg, {"Key Num", "Key Code 1", "Title", "BtnType", "Color"})[11],
              "12|65535|Unused|-1|8421504");
    // Clearing only the caption keeps the function: code 2304 stays, and the empty title is stored
    // as the character \x01.
    EXPECT_EQ(PrgRows(*prg, {"Key Num", "Key Code 1", "Title"})[12], "13|2304|\x01");
    EXPECT_EQ(PrgRows(*prg, {"Key Num", "Key Code 1", "Title"})[0], "1|3840|\x01");
}

TEST_F(Keyboard770FormsTest, TheEditorNeedsEveryPosition) {
    table->Last();
    // This leaves 155 rows, one short of a full keyboard, and loading must throw instead of
    // leaving a gap.
    table->Delete();
    TSharp770KeyboardEdit edit;
    EXPECT_THROW(edit.LoadFrom(*table), ERangeError);
}

TEST_F(Keyboard770FormsTest, RowsBeyondTheKeyboardStayAsTheyAre) {
    // Row 157 is one past the last position: it must neither enter the editor nor be changed by
    // StoreTo.
    table->Append();
    table->FieldByName("Key Num").SetAsInteger(157);
    table->FieldByName("Key Code 1").SetAsInteger(4);
    table->Post();
    TSharp770KeyboardEdit edit;
    edit.LoadFrom(*table);
    EXPECT_EQ(edit.Keys().size(), 156u);
    edit.StoreTo(*table);
    EXPECT_EQ(PrgRows(*prg, {"Key Num", "Key Code 1", "Title"}).back(), "157|4|");
}

// The editor closed at once writes every key back as it was shown.
TEST_F(Keyboard770FormsTest, EditorRunKeepsTheKeys) {
    // 26 * 256 + 1 = 6657, the code expected in row 4 at the end.
    SetKey(5, 26 * 256 + 1, nullptr); // "%1"
    TSharp770KeyboardEdit before;
    before.LoadFrom(*table);
    std::unique_ptr<TfrmEcrPrgSharp770Keyboard> form(
        TFrmEcrPrgMnt::CreateMnt<TfrmEcrPrgSharp770Keyboard>(nullptr, prg, table, nullptr));
    EXPECT_EQ(form->windowTitle().toStdString(), "Keyboard");
    bool closed = false;
    // The timer has to be set before the click, because the click blocks in the modal editor's
    // event loop and the callback runs inside that loop. The closed flag proves that an editor
    // really opened.
    QTimer::singleShot(0, [&closed] {
        if (QWidget* editor = QApplication::activeModalWidget()) {
            editor->close();
            closed = true;
        }
    });
    form->btnKeyBoardClick();
    EXPECT_TRUE(closed);
    const auto rows = PrgRows(*prg, {"Key Num", "Key Code 1"});
    ASSERT_EQ(rows.size(), 156u);
    EXPECT_EQ(rows[4], "5|6657");
    // Position 1 was never set, so its code 0 must survive the round trip and not turn into 65535
    // as an emptied cell does.
    EXPECT_EQ(rows[0], "1|0");
}

} // namespace
} // namespace ecr
