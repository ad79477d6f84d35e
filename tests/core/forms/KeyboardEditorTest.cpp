/*
 * Drives the keyboard editor and its dialogs through their widgets: it clicks, types and triggers
 * menu actions, then looks at the layout, the key buttons and the key list. Keyboard750 supplies
 * the list and the functions. The editor takes them in when it is built and writes the list back
 * when it is closed, so checks on the list come after closing. A modal dialog holds up the line
 * that opens it, so WhenModal, the scripted messages and the scripted file dialogs are set up
 * before the action. Menu actions work on the last click, which SetLastClick can set without a
 * mouse.
 */
#include "KeyboardFixture.h"

#include "core/forms/Clipboard.h"
#include "core/forms/KeyFill.h"
#include "core/forms/KeyboardOverlay.h"
#include "core/forms/MultiSelect.h"
#include "core/forms/PEPClass.h"
#include "core/forms/PSetup.h"
#include "core/forms/PepBtn1.h"
#include "core/forms/Show.h"
#include "platform/print/QrCanvas.h"
#include "platform/ui/QtText.h"
#include "platform/ui/testing/ScriptedFileDialogs.h"
#include "platform/ui/testing/Shots.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempEnv.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace ecr;
using test::Keyboard750;

namespace {

// A point inside a position of a field's grid at the editor's zoom.
QPoint CellPoint(TKeyboard& editor, int field, int col, int row) {
    // Works from the grid's present cell and line width, so the point is right at a larger zoom
    // too. Column 6 gives 6 x 47 + 10 = 292 at zoom 1 and 6 x 188 + 10 = 1138 at zoom 3. The 10
    // pixels keep it clear of the cell's edge.
    TKeyGrid* grid = editor.Grid(field);
    return {col * (grid->DefaultColWidth() + grid->GridLineWidth()) + 10,
            row * (grid->DefaultRowHeight() + grid->GridLineWidth()) + 10};
}

// Asks the layout and not the widgets for the position, so the button of a large key is found from
// a position it merely covers. It looks in the first field.
TPepBtn* ButtonAt(TKeyboard& editor, int col, int row) {
    return editor.ButtonOf(editor.Layout().KeyAt(0, col, row));
}

TEST(KeyboardEditorTest, GeometryOfThe750) {
    Keyboard750 kb;
    TKeyboard editor(kb.Params(), kb.functionList, kb.keys);
    EXPECT_EQ(editor.windowTitle(), "Keyboard");
    EXPECT_EQ(editor.size(), QSize(624, 531));
    auto* panel = editor.findChild<QFrame*>("Panel1");
    ASSERT_EQ(panel, editor.Panel1);
    EXPECT_EQ(panel->size(), QSize(614, 483)); // 13 x 47 + 3, 12 x 40 + 3
    auto* grid = editor.findChild<TKeyGrid*>("StringGrid1");
    ASSERT_EQ(grid, editor.StringGrid1);
    EXPECT_EQ(grid->ColCount(), 13);
    EXPECT_EQ(grid->RowCount(), 12);
    EXPECT_EQ(grid->DefaultColWidth(), 46);
    EXPECT_EQ(grid->DefaultRowHeight(), 39);
    EXPECT_EQ(editor.Panel2, nullptr);
    EXPECT_EQ(editor.Layout().Field(0).Keys.size(), 156u);
    ASSERT_NE(ButtonAt(editor, 1, 2), nullptr);
    // One column of 46 + 1 pixels to the left and two rows of 39 + 1 above give the corner 47, 80.
    EXPECT_EQ(ButtonAt(editor, 1, 2)->geometry(), QRect(47, 80, 46, 39));
    EXPECT_EQ(ButtonAt(editor, 1, 2)->Caption(), "Direct Key 0");
    EXPECT_EQ(ButtonAt(editor, 1, 2)->toolTip(), "Direct Key 0");
}

TEST(KeyboardEditorTest, SecondFieldBesideTheFirst) {
    // The 450: 7 x 4 and 6 x 6 positions of 0.5 inch.
    std::vector<std::unique_ptr<TButtonProps>> props;
    TKeyList keys;
    for (int i = 0; i < 64; ++i) {
        props.push_back(std::make_unique<TButtonProps>());
        props.back()->Type = ktSingle;
        keys.push_back({"", props.back().get()});
    }
    TFunctionList none;
    // A key of 0.5 inch is 33 pixels, or 34 with the line. The first panel is 7 x 34 + 3 = 241
    // wide, and a gap of 2 puts the second at 243. The window's height follows the second field,
    // which has 6 rows against 4. The list holds 28 entries for the first field, then 36 for the
    // second.
    TPepParams p{true, 7, 4, 6, 6, 0.5, 0.5, 0.25, 0.25, 0.25, false, true, true};
    TKeyboard editor(p, none, keys);
    ASSERT_NE(editor.Panel2, nullptr);
    EXPECT_EQ(editor.Panel1->geometry(), QRect(0, 0, 7 * 34 + 3, 4 * 34 + 3));
    EXPECT_EQ(editor.Panel2->geometry(), QRect(7 * 34 + 3 + 2, 0, 6 * 34 + 3, 6 * 34 + 3));
    EXPECT_EQ(editor.size(), QSize(13 * 34 + 17, 6 * 34 + 50));
    EXPECT_EQ(editor.Layout().Field(1).Keys.size(), 36u);
}

TEST(KeyboardEditorTest, MenusAndPopUps) {
    Keyboard750 kb;
    TKeyboard editor(kb.Params(), kb.functionList, kb.keys);
    struct {
        QAction* action;
        const char* name;
        const char* text;
        const char* shortcut;
        bool enabled;
    } items[] = {
        {editor.MultiSelect1, "MultiSelect1", "&Multi Select", "Ctrl+M", true},
        {editor.ClearAll1, "ClearAll1", "&Clear All", "Ctrl+Del", true},
        {editor.ViewUsedKeys1, "ViewUsedKeys1", "&View Used Keys", "Ctrl+V", true},
        {editor.ZoomIn1, "ZoomIn1", "Zoom &In", "Ctrl+I", true},
        {editor.ZoomOut1, "ZoomOut1", "Zoom &Out", "Ctrl+O", false},
        {editor.Grids1, "Grids1", "&Grids", "", true},
        {editor.PageOrientation1, "PageOrientation1", "Page &Orientation...", "", true},
        {editor.Print1, "Print1", "&Print", "Ctrl+P", true},
        {editor.Paste1, "Paste1", "&Paste", "", false},
        {editor.SpecialPaste1, "SpecialPaste1", "Sp&ecial Paste", "", true},
        {editor.Paste2, "Paste2", "&Paste", "", false},
        {editor.SpecialPaste2, "SpecialPaste2", "&Special Paste", "", false},
    };
    // The lookup by object name means that renaming an object breaks this test even if the member
    // keeps its name. The editor starts at zoom level 1 with nothing copied, so Zoom Out and both
    // Paste actions are off.
    for (const auto& i : items) {
        EXPECT_EQ(editor.findChild<QAction*>(i.name), i.action) << i.name;
        EXPECT_EQ(i.action->text(), i.text) << i.name;
        EXPECT_EQ(i.action->shortcut().toString(), i.shortcut) << i.name;
        EXPECT_EQ(i.action->isEnabled(), i.enabled) << i.name;
    }
    EXPECT_TRUE(editor.Grids1->isChecked());
    QStringList menus;
    for (QAction* a : editor.MainMenu1->actions())
        menus << a->text();
    EXPECT_EQ(menus, QStringList({"&Edit", "&Zoom", "&Print"}));
    QStringList popup;
    for (QAction* a : editor.KeyPopup->actions())
        popup << a->text();
    EXPECT_EQ(popup, QStringList({"&Copy", "&Paste", "&Delete", "Show/&Modify", "&Fill with this Key",
                                  "&Special Fill", "Sp&ecial Paste"}));
}

TEST(KeyboardEditorTest, NewKeyTakesFunctionAndLegendAndComesBack) {
    test::ScriptedMessages script;
    Keyboard750 kb;
    // Both positions are emptied because the click needs an empty cell at row 0 and the Dual
    // Vertical chosen in the dialog also needs row 1.
    kb.At(4, 0).Type = ktNone;
    kb.At(4, 1).Type = ktNone;
    const int cash = kb.FunctionIndex("CA/AT");
    {
        TKeyboard editor(kb.Params(), kb.functionList, kb.keys);
        editor.show();
        bool seen = false;
        // A failed ASSERT inside the lambda leaves the lambda and not the test. As seen is set
        // after it, the check behind the click catches a wrong dialog as well as one that did not
        // open.
        test::WhenModal([&](QWidget* w) {
            auto* dialog = qobject_cast<TButtonType*>(w);
            ASSERT_NE(dialog, nullptr);
            seen = true;
            EXPECT_EQ(dialog->windowTitle(), "Button Type");
            EXPECT_EQ(dialog->BtnTypeCBox->currentText(), "Single");
            EXPECT_EQ(dialog->EditTitle->text(), "");
            EXPECT_EQ(dialog->FunctCB->currentIndex(), -1);
            EXPECT_EQ(dialog->FunctCB->count(), static_cast<int>(kb.functionList.size()));
            dialog->EditTitle->setText("CASH");
            dialog->FunctCB->setCurrentIndex(cash);
            // The type constant serves as the index in the combo box, so the entries have to stand
            // in the order of the constants.
            dialog->BtnTypeCBox->setCurrentIndex(ktDualVertical);
            dialog->SetColor(0x00FFFF);
            dialog->OKBtn->click();
        });
        test::Click(editor.StringGrid1, CellPoint(editor, 0, 4, 0));
        ASSERT_TRUE(seen);
        TPepBtn* btn = ButtonAt(editor, 4, 1);
        ASSERT_NE(btn, nullptr);
        EXPECT_EQ(btn, ButtonAt(editor, 4, 0));
        EXPECT_EQ(btn->Caption(), "CASH");
        EXPECT_EQ(btn->geometry(), QRect(4 * 47, 0, 46, 79));

        // Cancel makes no key.
        editor.Layout().RemoveKey(editor.Layout().KeyAt(0, 5, 5));
        test::WhenModal([](QWidget* w) { qobject_cast<TButtonType*>(w)->CancelBtn->click(); });
        test::Click(editor.StringGrid1, CellPoint(editor, 0, 5, 5));
        EXPECT_EQ(editor.Layout().KeyAt(0, 5, 5), nullptr);
        // Closing writes the layout into the list. The values below are then read with the editor
        // gone, so they come from the list alone.
        editor.close();
    }
    EXPECT_EQ(kb.At(4, 0).Title, "CASH");
    EXPECT_EQ(kb.At(4, 0).FunctionIndex, cash);
    EXPECT_EQ(kb.At(4, 0).Type, ktDualVertical);
    EXPECT_EQ(kb.At(4, 0).Color, 0x00FFFF);
    // The lower position has no key of its own, yet it carries the function of the key that covers
    // it.
    EXPECT_EQ(kb.At(4, 1).Title, "second key");
    EXPECT_EQ(kb.At(4, 1).FunctionIndex, cash);
    EXPECT_EQ(kb.At(5, 5).Title, "Unused");
}

TEST(KeyboardEditorTest, ModifyByDoubleClickAndClosingTheDialogAccepts) {
    Keyboard750 kb;
    TKeyboard editor(kb.Params(), kb.functionList, kb.keys);
    editor.show();
    const int tax = kb.FunctionIndex("Tax");
    test::WhenModal([&](QWidget* w) {
        auto* dialog = qobject_cast<TButtonType*>(w);
        EXPECT_EQ(dialog->EditTitle->text(), "Direct Key 0");
        EXPECT_EQ(dialog->FunctCB->currentText(), "Direct Key 0");
        dialog->EditTitle->setText("TAX");
        dialog->FunctCB->setCurrentIndex(tax);
        dialog->close(); // the close box accepts
    });
    test::DoubleClick(ButtonAt(editor, 2, 2), {5, 5});
    TPepKey* key = editor.Layout().KeyAt(0, 2, 2);
    EXPECT_EQ(key->Props.Title, "TAX");
    EXPECT_EQ(key->Props.FunctionIndex, tax);
    ASSERT_EQ(editor.Tools().UsedKeys.size(), 1u);
    EXPECT_EQ(editor.Tools().UsedKeys[0].second.Title, "Direct Key 0");

    // Unlike the close box, Cancel drops what was typed: the title stays at TAX, as the first
    // dialog stored it.
    test::WhenModal([](QWidget* w) {
        auto* dialog = qobject_cast<TButtonType*>(w);
        dialog->EditTitle->setText("changed");
        dialog->CancelBtn->click();
    });
    editor.ShowModify(key);
    EXPECT_EQ(key->Props.Title, "TAX");
}

// The legend box takes no more characters than the chosen function's legend
// holds, and follows a change of function; a legend already longer (as it
// came) is shown whole and only cannot grow.
TEST(KeyboardEditorTest, TheLegendBoxTakesNoMoreThanTheFunctionsLegendHolds) {
    Keyboard750 kb;
    TButtonType dialog;
    dialog.SetFunctions(kb.functionList);
    // The callback gives the longest legend for a function. Function 0 holds 4 characters,
    // function 1 holds 8, and 0 stands for no bound.
    dialog.SetTitleLength([](int function) { return function == 0 ? 4 : function == 1 ? 8 : 0; });
    // Typing goes on after the text already in the box, so the calls build on each other: CASH and
    // IER!! make nine characters, and function 1 refuses the last one.
    const auto type = [&](int function, const char* text) {
        dialog.FunctCB->setCurrentIndex(function);
        QTest::keyClicks(dialog.EditTitle, text);
        return FromQ(dialog.EditTitle->text());
    };
    TButtonProps props;
    props.FunctionIndex = 0;
    dialog.SetValues(props);
    EXPECT_EQ(type(0, "CASHIER"), "CASH");
    EXPECT_EQ(type(1, "IER!!"), "CASHIER!");
    EXPECT_EQ(type(2, " AND MORE"), "CASHIER! AND MORE") << "no bound for that function";
    // These 13 characters exceed the bound of 4 and are still shown whole, with 13 as the limit
    // from then on. After the backspace there are 12, so G is taken again and X is refused.
    props.Title = "RECEIVED LONG";
    dialog.SetValues(props);
    EXPECT_EQ(FromQ(dialog.EditTitle->text()), "RECEIVED LONG");
    EXPECT_EQ(type(0, "X"), "RECEIVED LONG");
    QTest::keyClick(dialog.EditTitle, Qt::Key_Backspace);
    EXPECT_EQ(type(0, "GX"), "RECEIVED LONG");
    // A limit of 13 left from the key before would cut these 24 characters. The limit therefore
    // has to be lifted before the new text goes into the box.
    props.Title = "A LEGEND OF THE LAST KEY";
    props.FunctionIndex = 2;
    dialog.SetValues(props);
    EXPECT_EQ(FromQ(dialog.EditTitle->text()), "A LEGEND OF THE LAST KEY")
        << "the last key's bound cuts nothing";
}

TEST(KeyboardEditorTest, ButtonTypeDialogPictureFontAndSample) {
    TButtonType dialog;
    EXPECT_EQ(dialog.TestBtn->size(), QSize(30, 25));
    EXPECT_EQ(dialog.TestBtn->Caption(), "Test");
    QStringList types;
    for (int i = 0; i < dialog.BtnTypeCBox->count(); ++i)
        types << dialog.BtnTypeCBox->itemText(i);
    EXPECT_EQ(types,
              QStringList({"Single", "Dual Horizontal", "Dual Vertical", "Quad", "Triple Horizontal"}));

    const auto dir = test::MakeTempDir("pic");
    QImage red(8, 8, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QString::fromStdString((dir / "red.bmp").string())));
    ui::test::ScriptedFileDialogs files;
    files.Expect(ui::FileDialogKind::Open, dir / "red.bmp");
    dialog.IconBtn->click();
    EXPECT_EQ(files.Seen().at(0).filter, TButtonType::PictureFilter);
    TButtonProps v = dialog.Values();
    EXPECT_TRUE(v.HasPicture);
    // A bitmap file starts with the letters BM, so this shows that the picture's bytes are kept
    // and not the name of the chosen file.
    EXPECT_EQ(v.Picture.substr(0, 2), "BM"); // kept as a bitmap
    EXPECT_FALSE(dialog.TestBtn->Image.isNull());
    dialog.ClearBtn->click();
    EXPECT_FALSE(dialog.Values().HasPicture);

    // ChooseFont is static and shared by the dialogs of the whole test program. It has to be put
    // back afterwards, or later tests would get this replacement.
    auto savedFont = TButtonType::ChooseFont;
    TButtonType::ChooseFont = [](const TFontProps& f, QWidget*) {
        TFontProps chosen = f;
        chosen.Size = 14;
        chosen.Bold = true;
        chosen.Color = 0x0000FF;
        return std::optional<TFontProps>(chosen);
    };
    dialog.FontBtn->click();
    TButtonType::ChooseFont = savedFont;
    EXPECT_EQ(dialog.Values().Font.Size, 14);
    EXPECT_TRUE(dialog.EditTitle->font().bold());
    // The box takes on the bold face but not the chosen 14 points. It stays at 8 points, and 8 x
    // 96 / 72 = 10.7 rounds to 11 pixels.
    EXPECT_EQ(dialog.EditTitle->font().pixelSize(), 11); // 8 points on the screen
}

TEST(KeyboardEditorTest, ZoomTwiceAndCloseWritesTheSameLayout) {
    Keyboard750 plain, zoomed;
    // Both keyboards get the same Quad and the same three covered positions, so a difference at
    // the end comes from the zooming or dragging.
    for (Keyboard750* kb : {&plain, &zoomed}) {
        kb->At(0, 0).Type = ktQuad;
        kb->At(0, 0).Title = "Quad";
        kb->At(0, 1).Type = kb->At(1, 0).Type = kb->At(1, 1).Type = ktNone;
    }
    {
        TKeyboard editor(plain.Params(), plain.functionList, plain.keys);
        // The editor that is not zoomed has to be closed as well, because closing rewrites
        // entries: the positions under the Quad get their marker title. An untouched list would
        // differ there.
        editor.reject();
    }
    {
        TKeyboard editor(zoomed.Params(), zoomed.functionList, zoomed.keys);
        editor.ZoomIn1->trigger();
        EXPECT_EQ(editor.ZoomLevel(), 2);
        EXPECT_TRUE(editor.ZoomOut1->isEnabled());
        editor.ZoomIn1->trigger();
        EXPECT_EQ(editor.ZoomLevel(), 3);
        EXPECT_FALSE(editor.ZoomIn1->isEnabled());
        // Level 3 draws at 4 times the size, lines included. The Quad is (46 + 1 + 46) x 4 = 372
        // wide, and column 3 starts at 3 x 47 x 4 = 564. Level and factor are different numbers.
        EXPECT_EQ(editor.Panel1->size(), QSize(614 * 4, 483 * 4));
        EXPECT_EQ(editor.StringGrid1->DefaultColWidth(), 184);
        EXPECT_EQ(editor.StringGrid1->GridLineWidth(), 4);
        EXPECT_EQ(ButtonAt(editor, 0, 0)->geometry(), QRect(0, 0, 93 * 4, 79 * 4));
        EXPECT_EQ(ButtonAt(editor, 3, 2)->geometry(), QRect(3 * 47 * 4, 2 * 40 * 4, 184, 156));
        EXPECT_EQ(ButtonAt(editor, 0, 0)->font().pixelSize(), 43); // 8 points x 4
        // A click at zoom 3 still finds its position.
        editor.DropKey(editor.Layout().KeyAt(0, 5, 5), 0, CellPoint(editor, 0, 6, 6));
        EXPECT_EQ(editor.Layout().KeyAt(0, 6, 6)->Col, 6);
        // The key goes back to where it came from, or the two layouts could not be compared. In
        // between it shares 6, 6 with another key, and KeyAt returns the moved one because it lies
        // in front.
        editor.DropKey(editor.Layout().KeyAt(0, 6, 6), 0, CellPoint(editor, 0, 5, 5));
        editor.reject();
        // Closing also ends the zoom. The loop below finds the fonts equal to those of the other
        // keyboard, so no enlarged size reaches the list.
        EXPECT_EQ(editor.ZoomLevel(), 1);
    }
    for (int i = 0; i < 156; ++i) {
        EXPECT_EQ(zoomed.props[i]->Title, plain.props[i]->Title) << i;
        EXPECT_EQ(zoomed.props[i]->Type, plain.props[i]->Type) << i;
        EXPECT_EQ(zoomed.props[i]->Font, plain.props[i]->Font) << i;
    }
    EXPECT_EQ(zoomed.At(1, 1).Title, "second key");
}

TEST(KeyboardEditorTest, DragAndDrop) {
    Keyboard750 kb;
    kb.At(0, 0).Type = ktDualHorizontal;
    kb.At(1, 0).Type = ktNone;
    // Left empty so that the dual key finds both its columns at the edge once the key at 11, 0 is
    // taken away further down.
    kb.At(12, 0).Type = ktNone;
    TKeyboard editor(kb.Params(), kb.functionList, kb.keys);
    TPepKey* single = editor.Layout().KeyAt(0, 5, 5);
    TPepKey* dual = editor.Layout().KeyAt(0, 0, 0);
    // A Single key dragged onto a position another key covers is accepted.
    EXPECT_TRUE(editor.CanDropKey(single, 0, CellPoint(editor, 0, 1, 0)));
    // The dual key keeps covering column 1, so two keys now lie there. The button moves along with
    // its key, to 1 x 47 pixels.
    editor.DropKey(single, 0, CellPoint(editor, 0, 1, 0));
    EXPECT_EQ(single->Col, 1);
    EXPECT_EQ(editor.ButtonOf(single)->pos(), QPoint(47, 0));
    // A larger key needs room and the grid.
    EXPECT_FALSE(editor.CanDropKey(dual, 0, CellPoint(editor, 0, 12, 0)));
    EXPECT_FALSE(editor.CanDropKey(dual, 0, CellPoint(editor, 0, 3, 3)));
    editor.Layout().RemoveKey(editor.Layout().KeyAt(0, 11, 0));
    EXPECT_TRUE(editor.CanDropKey(dual, 0, CellPoint(editor, 0, 11, 0)));
    editor.DropKey(dual, 0, CellPoint(editor, 0, 11, 0));
    EXPECT_EQ(editor.Layout().KeyAt(0, 12, 0), dual);
}

TEST(KeyboardEditorTest, ClearAllAsksFirst) {
    test::ScriptedMessages script;
    Keyboard750 kb;
    TKeyboard editor(kb.Params(), kb.functionList, kb.keys);
    // Answering No has to leave the keys and the used list alone. After Yes the 156 keys are gone
    // from the field and stand in the used list instead.
    script.Expect("Are you sure you want to clear the entire keyboard?", mrNo);
    editor.ClearAll1->trigger();
    EXPECT_EQ(editor.Layout().Field(0).Keys.size(), 156u);
    EXPECT_TRUE(editor.Tools().UsedKeys.empty());
    script.Expect("Are you sure you want to clear the entire keyboard?", mrYes);
    editor.ClearAll1->trigger();
    EXPECT_TRUE(editor.Layout().Field(0).Keys.empty());
    EXPECT_EQ(editor.Tools().UsedKeys.size(), 156u);
    // A deferred deletion waits for the event loop, which does not run between these lines.
    // Sending the pending events here carries it out; otherwise findChildren could still see the
    // old buttons.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // the key widgets go
    EXPECT_TRUE(editor.StringGrid1->findChildren<TPepBtn*>().isEmpty());
    EXPECT_EQ(script.Seen().at(0).type, TMsgDlgType::mtConfirmation);
}

TEST(KeyboardEditorTest, PopUpPasteIsClippedAtTheEdge) {
    Keyboard750 kb;
    TKeyboard editor(kb.Params(), kb.functionList, kb.keys);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 2; ++r)
            editor.Layout().KeyAt(0, c, r)->Props.Title = "K" + std::to_string(c) + std::to_string(r);
    test::WhenModal([](QWidget* w) {
        auto* dialog = qobject_cast<TMultiSel*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Multi Selelect");
        EXPECT_EQ(dialog->ColTo->maximum(), 13);
        // The dialog counts from 1, so 3 and 2 are the layout's column 2 and row 1. Together with
        // the first column and row that makes a block of 3 x 2 keys.
        dialog->ColTo->setValue(3);
        dialog->RowTo->setValue(2);
        dialog->CopyBtn->click();
    });
    editor.MultiSelect1->trigger();
    EXPECT_TRUE(editor.Paste1->isEnabled());
    EXPECT_EQ(editor.Tools().BufferWidth, 3);
    // Right click at the last column's position of row 7, then Paste.
    editor.Layout().RemoveKey(editor.Layout().KeyAt(0, 12, 7));
    editor.Layout().RemoveKey(editor.Layout().KeyAt(0, 12, 8));
    editor.SetLastClick(0, CellPoint(editor, 0, 12, 7));
    editor.Paste2->setEnabled(true);
    editor.Paste2->trigger();
    // The buffer's other two columns would fall beyond column 12 and are dropped. Its two rows
    // fill the two emptied positions, row 9 is not touched, and the count is 156 - 2 + 2 again.
    EXPECT_EQ(editor.Layout().KeyAt(0, 12, 7)->Props.Title, "K00");
    EXPECT_EQ(editor.Layout().KeyAt(0, 12, 8)->Props.Title, "K01");
    EXPECT_EQ(editor.Layout().KeyAt(0, 12, 9)->Props.Title, "Direct Key 0");
    EXPECT_EQ(editor.Layout().Field(0).Keys.size(), 156u);
}

TEST(KeyboardEditorTest, TripleFillThroughTheDialog) {
    Keyboard750 kb;
    kb.At(0, 11).Type = ktTripleHorizontal;
    kb.At(0, 11).Title = "Wide";
    kb.At(1, 11).Type = kb.At(2, 11).Type = ktNone;
    TKeyboard editor(kb.Params(), kb.functionList, kb.keys);
    TPepKey* source = editor.Layout().KeyAt(0, 0, 11);
    // The copy at the block's third column needs two more columns to the right.
    editor.Layout().RemoveKey(editor.Layout().KeyAt(0, 7, 0));
    editor.Layout().RemoveKey(editor.Layout().KeyAt(0, 8, 0));
    test::WhenModal([](QWidget* w) {
        auto* dialog = qobject_cast<TKeyFillForm*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Fill With Key");
        // Raising the start pulls the end and its minimum along to 5, so a block cannot end before
        // it starts. The end is therefore set second.
        dialog->ColFrom->setValue(5); // block columns 5 to 7 (1-based), row 1
        EXPECT_EQ(dialog->ColTo->value(), 5);
        EXPECT_EQ(dialog->ColTo->minimum(), 5);
        dialog->ColTo->setValue(7);
        dialog->OKBtn->click();
    });
    // The fill takes its source key from the last click, so the key is passed along with the
    // point.
    editor.SetLastClick(0, CellPoint(editor, 0, 0, 11), source);
    editor.FillwiththisKey1->trigger();
    // Columns 5 to 7 in the dialog are 4 to 6 in the layout. The copy starts at 6 and covers 6 to
    // 8; 7 and 8 were emptied above, while the key at 6 is replaced by the fill and so enters the
    // used list.
    TPepKey* made = editor.Layout().KeyAt(0, 6, 0);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Props.Title, "Wide");
    EXPECT_EQ(made->Col, 6);
    EXPECT_EQ(editor.Layout().KeyAt(0, 8, 0), made);
    EXPECT_EQ(editor.Tools().UsedKeys.size(), 1u); // the key at the block's third column
}

TEST(KeyboardEditorTest, DeletedKeyComesBackFromTheUsedKeysWindow) {
    Keyboard750 kb;
    TKeyboard editor(kb.Params(), kb.functionList, kb.keys);
    editor.show();
    TPepKey* key = editor.Layout().KeyAt(0, 3, 3);
    key->Props.Title = "Special";
    key->Props.FunctionIndex = kb.FunctionIndex("Refund");
    key->Props.Color = 0x0080FF;
    key->Props.Font.Italic = true;
    QImage blue(4, 4, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    blue.save(&buffer, "BMP");
    // The length is passed along because a bitmap contains zero bytes, and a plain C string would
    // end at the first of them.
    key->Props.Picture.assign(bmp.constData(), bmp.size());
    key->Props.HasPicture = true;
    // Removing a key directly from the layout puts nothing on the used list, so the older entry is
    // added by hand below. Delete1 does both at once.
    editor.Layout().RemoveKey(editor.Layout().KeyAt(0, 3, 4)); // an older removal
    TButtonProps older;
    older.Type = ktSingle;
    older.Title = "older";
    editor.Tools().AddUsed(older);

    editor.SetLastClick(0, CellPoint(editor, 0, 3, 3), key);
    editor.Delete1->trigger();
    EXPECT_EQ(editor.Layout().KeyAt(0, 3, 3), nullptr);
    editor.ViewUsedKeys1->trigger();
    TClipboardfrm* window = editor.Clipboardfrm;
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Clipboard For Recently Used Keys");
    EXPECT_EQ(window->StringGrid1->DefaultColWidth(), 46);
    TPepKey* shown = window->Layout().KeyAt(0, 0, 0);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Props.Title, "Special"); // the newest top left
    EXPECT_EQ(window->Layout().KeyAt(0, 1, 0)->Props.Title, "older");

    // "Copy" in the window, back to the editor, Paste on the empty position.
    window->activateWindow();
    QApplication::processEvents();
    EXPECT_TRUE(window->isActiveWindow());
    // The key is copied while the used keys window is active. The editor takes it over when it is
    // activated, so the events have to be processed before Paste is checked.
    window->CopyKey(shown);
    editor.activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(editor.isActiveWindow());
    EXPECT_FALSE(window->WasLeft()); // taken over
    EXPECT_TRUE(editor.Paste2->isEnabled());
    EXPECT_TRUE(window->Paste1->isEnabled());
    // No key is passed this time, as the position is empty. Paste then makes a new key there, with
    // the function, colour, font and picture of the deleted one.
    editor.SetLastClick(0, CellPoint(editor, 0, 3, 3));
    editor.Paste2->trigger();
    TPepKey* back = editor.Layout().KeyAt(0, 3, 3);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Props.Title, "Special");
    EXPECT_EQ(back->Props.FunctionIndex, kb.FunctionIndex("Refund"));
    EXPECT_EQ(back->Props.Color, 0x0080FF);
    EXPECT_TRUE(back->Props.Font.Italic);
    EXPECT_TRUE(back->Props.HasPicture);
    EXPECT_EQ(back->Props.Picture,
              key == back ? back->Props.Picture : std::string(bmp.constData(), bmp.size()));
    editor.reject();
    EXPECT_FALSE(window->isVisible());
}

TEST(KeyboardEditorTest, PageOrientationDialog) {
    Keyboard750 kb;
    TKeyboard editor(kb.Params(), kb.functionList, kb.keys);
    EXPECT_TRUE(editor.Landscape());
    test::WhenModal([](QWidget* w) {
        auto* dialog = qobject_cast<TPageSetup*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "Page Orientation");
        EXPECT_TRUE(dialog->RBLandscape->isChecked());
        // The choice is made and then cancelled, so this fails if the radio button alone already
        // changes the editor. The second dialog makes the same choice and confirms it.
        dialog->RBPortrait->setChecked(true);
        dialog->BitBtn2->click(); // Cancel
    });
    editor.PageOrientation1->trigger();
    EXPECT_TRUE(editor.Landscape());
    test::WhenModal([](QWidget* w) {
        auto* dialog = qobject_cast<TPageSetup*>(w);
        dialog->RBPortrait->setChecked(true);
        dialog->BitBtn1->click();
    });
    editor.PageOrientation1->trigger();
    EXPECT_FALSE(editor.Landscape());
}

TEST(KeyboardEditorTest, ExecuteRunsModallyAndWritesBack) {
    Keyboard750 kb;
    kb.At(0, 0).Type = ktNone;
    // Execute does not return until the editor is closed. The lambda that closes it has to be
    // registered first, or the test would wait without end.
    test::WhenModal([](QWidget* w) {
        auto* editor = qobject_cast<TKeyboard*>(w);
        ASSERT_NE(editor, nullptr);
        editor->reject(); // Escape: no cancel, the layout is written back
    });
    TPEP::Execute(false, 13, 12, 0, 0, 0.689, 0.578, 0.042, 0.03, 0.13, false, kb.functionList, kb.keys, true,
                  true);
    EXPECT_EQ(kb.At(0, 0).Title, "Unused");
    EXPECT_EQ(kb.At(0, 1).Title, "Direct Key 0");
}

// The 750 keyboard as a register owner lays it out: PLU keys on the left, the
// number pad, the tenders and the large Cash key on the right.
TEST(KeyboardEditorTest, ScreenshotOfA750Layout) {
    Keyboard750 kb;
    // The function is looked up by the title, so set needs the function's name. Where the key
    // should show something else, as CASH for CA/AT, the title is replaced afterwards and the
    // function stays.
    auto set = [&](int col, int row, int type, const std::string& title, int color) {
        TButtonProps& p = kb.At(col, row);
        p.Type = type;
        p.Title = title;
        p.FunctionIndex = kb.FunctionIndex(title);
        p.Color = color;
    };
    auto cover = [&](int col, int row) { kb.At(col, row).Type = ktNone; };
    const int plu = 0xF0E0C0, pad = 0xE0E0E0, tender = 0x80FFFF, fn = 0xFFD0A0, danger = 0x8080FF;
    // Numbers run down the columns: PLU 1 to 12 fill column 0, and PLU 84 ends column 6.
    int n = 1;
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 12; ++r)
            set(c, r, ktSingle, "PLU " + std::to_string(n++), plu);
    set(7, 0, ktSingle, "Receipt ON/OFF", fn);
    set(7, 1, ktSingle, "Mode", fn);
    set(7, 2, ktSingle, "No Sale", fn);
    set(7, 3, ktSingle, "Refund", danger);
    set(7, 4, ktSingle, "Last Void", danger);
    set(7, 5, ktSingle, "Cancel", danger);
    set(7, 6, ktSingle, "PLU/Sub Dept", fn);
    set(7, 7, ktSingle, "Tax", fn);
    set(7, 8, ktSingle, "@/For", fn);
    set(7, 9, ktSingle, "Clear", danger);
    set(7, 10, ktSingle, "Decimal Pt", fn);
    set(7, 11, ktSingle, "Check 1", tender);
    const char* digits[4][3] = {{"7 Key", "8 Key", "9 Key"},
                                {"4 Key", "5 Key", "6 Key"},
                                {"1 Key", "2 Key", "3 Key"},
                                {"0 Key", "00 Key", "Decimal Pt"}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 3; ++c) {
            set(8 + c, 6 + r, ktSingle, digits[r][c], pad);
            // The legend is the name up to its first space, so 7 Key becomes 7 and 00 Key becomes
            // 00. Decimal Pt would leave Decimal, which is why 10, 9 gets its point below.
            kb.At(8 + c, 6 + r).Title =
                std::string(digits[r][c]).substr(0, std::string(digits[r][c]).find(' '));
            kb.At(8 + c, 6 + r).Font.Size = 14;
            kb.At(8 + c, 6 + r).Font.Bold = true;
        }
    kb.At(10, 9).Title = ".";
    for (int c = 8; c <= 10; ++c) {
        set(c, 10, ktSingle, "Direct Key " + std::to_string(c - 7), plu);
        set(c, 11, ktSingle, "Charge 1", tender);
    }
    kb.At(8, 11).Title = "Charge";
    kb.At(9, 11).Title = "Check";
    set(10, 11, ktSingle, "CA/AT", tender);
    set(8, 0, ktTripleHorizontal, "Direct Key 1", plu);
    cover(9, 0);
    cover(10, 0);
    for (int r = 1; r < 6; ++r)
        for (int c = 8; c <= 10; ++c)
            set(c, r, ktSingle, "Direct Key " + std::to_string(r), plu);
    set(11, 0, ktQuad, "Sub Total", fn);
    cover(11, 1);
    cover(12, 0);
    cover(12, 1);
    for (int r = 2; r < 8; ++r) {
        set(11, r, ktSingle, r < 5 ? "Check 1" : "Charge 1", tender);
        set(12, r, ktSingle, r < 5 ? "Direct Key 2" : "Direct Key 3", plu);
    }
    set(11, 8, ktDualVertical, "Sub Total", fn);
    cover(11, 9);
    set(12, 8, ktDualVertical, "Sub Total", fn);
    kb.At(12, 8).Title = "Merch Subtotal";
    cover(12, 9);
    set(11, 10, ktQuad, "CA/AT", tender);
    kb.At(11, 10).Title = "CASH";
    kb.At(11, 10).Font.Size = 16;
    kb.At(11, 10).Font.Bold = true;
    cover(11, 11);
    cover(12, 10);
    cover(12, 11);

    TKeyboard editor(kb.Params(), kb.functionList, kb.keys);
    const auto shot = ui::test::ShowAndShoot(&editor, "keyboard750");
    // The triple covers two positions besides its own, the two Quads three each and the two Dual
    // Verticals one each: 2 + 6 + 2 = 10 positions without a key of their own.
    EXPECT_EQ(editor.Layout().Field(0).Keys.size(), 156u - 10u);
    // Position 11, 11 lies under the Quad that starts at 11, 10, so the lookup ends at the CASH
    // button.
    EXPECT_EQ(ButtonAt(editor, 11, 11)->Caption(), "CASH");
    if (!shot.empty()) {
        QImage img(QString::fromStdString(shot.string()));
        EXPECT_FALSE(img.isNull());
        // The overlay of the same layout beside the screenshot.
        TKeyboardOverlay overlay(editor.Layout(), true);
        TQrCanvasPrintout printout;
        overlay.SetUp(printout, true);
        printout.SaveToPdf((shot.parent_path() / "keyboard750-overlay.pdf").string(), 600);
    }
}

} // namespace
