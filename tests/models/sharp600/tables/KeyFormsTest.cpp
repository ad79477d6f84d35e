// The 600 keyboard overlay (the display cells, the editor's order and the
// write-back by position), the graphic-logo editor and the tax-quantity form,
// driven offscreen by their named controls.
#include "core/forms/NewPEP.h"
#include "core/framework/EcrForms.h"
#include "models/sharp600/EcrPrgSharp600Keyboard.h"
#include "models/sharp600/forms/EcrPrgSharp600GraphicLogoFm.h"
#include "models/sharp600/forms/EcrPrgSharp600KeyboardFm.h"
#include "models/sharp600/forms/Sharp600Forms.h"
#include "models/sharp600/forms/Sharp600TableForms.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/testing/ScriptedFileDialogs.h"
#include "tests/models/KeyboardTestSupport.h"
#include "tests/models/sharp600/tables/TablesTestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>

#include <filesystem>
#include <functional>

namespace ecr {
namespace {

using test::ExpectKeyCells;
using test::WhenEditorOpens;

// Fixture for driving one programming form against one table. Use() picks the program, opens its
// table and makes the data source; Form() then builds a form on those three, so Use() has to come
// first. SetKey(), Code() and Title() work straight on the table, so a test can prepare rows
// before a form opens and check them after it has written back.
class Sharp600KeyFormsTest : public test::Sharp600TablesTest {
protected:
    void SetUp() override {
        Sharp600TablesTest::SetUp();
        RegisterSharp600TablesForms();
    }
    // The form goes before the data source it was given, and both go before the base fixture is
    // torn down, because the form and the source refer to the table underneath.
    void TearDown() override {
        handle.reset();
        source.reset();
        Sharp600TablesTest::TearDown();
    }
    TTable& Use(tEcrPrg& p) {
        handle.reset(); // a form bound to the earlier source goes first
        prg = &p;
        table = &p.OpenPrgTable();
        source = std::make_unique<TDataSource>(table);
        return *table;
    }
    // Creates the form by its registered name and returns it as F, or null when the object is of
    // another class, so callers check the result before using it. The handle keeps the form; the
    // next Form() or Use() call ends it, and pointers into the earlier form must not be used after
    // that.
    template <class F> F* Form(const std::string& name) {
        // The context lives only for this call, so its address is good for the creation and no
        // longer.
        TEcrPrgMntContext context;
        context.Prg = prg;
        context.Table = table;
        context.Source = source.get();
        handle = ui::FormRegistry::Instance().Create(name, &context, nullptr);
        F* form = qobject_cast<F*>(handle->Object());
        if (form) {
            form->show();
            // Activation is called by hand, and the pending events are then run, so that the form
            // has settled before a test looks at its controls.
            form->FormActivate();
            QApplication::processEvents();
        }
        return form;
    }
    // A failed ASSERT returns from Go() alone. The caller carries on with whatever row is current,
    // so after a failed search the values that follow mean nothing.
    void Go(int key) { ASSERT_TRUE(table->Locate("Key Num", {TVariant(key)})); }
    // Without a title the row's own Title is left as it is, which is how a test gets a key that
    // has only a function.
    void SetKey(int key, int code, const char* title = nullptr) {
        Go(key);
        table->Edit();
        table->FieldByName("Key Code 1").SetAsInteger(code);
        if (title)
            table->FieldByName("Title").SetAsString(title);
        table->Post();
    }
    // Keeps the first `rows` rows of the keyboard table.
    void KeepKeys(int rows) {
        // Rows are taken off the end, so the keys that remain are the lowest positions. Last()
        // runs again after each delete, so the loop does not depend on where Delete leaves the
        // cursor.
        for (table->Last(); table->RecordCount() > rows; table->Last())
            table->Delete();
    }
    // Moves the table to the key's row and leaves it there. Tests use this: after Code(key) they
    // read further fields of the same row directly.
    int Code(int key) {
        Go(key);
        return table->FieldByName("Key Code 1").AsInteger();
    }
    std::string Title(int key) {
        Go(key);
        return table->FieldByName("Title").AsString();
    }

    tEcrPrg* prg = nullptr;
    TTable* table = nullptr;
    // Members are destroyed in reverse order, so with handle declared after source the form goes
    // first here too.
    std::unique_ptr<TDataSource> source;
    std::unique_ptr<ui::FormHandle> handle;
};

// ---- keyboard ------------------------------------------------------------------------------

TEST_F(Sharp600KeyFormsTest, KeyboardFunctionListIsSortedWithInhibit) {
    TSharp600KeyboardEdit edit;
    const TFunctionList& list = edit.Functions();
    // 246 fixed functions, 142 direct keys and INHIBIT make 389 entries.
    ASSERT_EQ(list.size(), 246u + 142u + 1u);
    const int inhibit = edit.FindTitle("INHIBIT");
    ASSERT_GE(inhibit, 0);
    EXPECT_EQ(list[static_cast<size_t>(inhibit)].Object->KeyNumber, 65535);
    // A function code is a group number times 256 plus a number within the group: 0x300 is 3 * 256
    // + 0. Direct keys have group 0, so their code is simply the key's number.
    EXPECT_EQ(list[static_cast<size_t>(edit.FindFunction(0x300))].Text, "CLEAR");
    EXPECT_EQ(list[static_cast<size_t>(edit.FindFunction(142))].Text, "Direct Key 142");
    // Code 0 is no function's: the last of the sorted list.
    EXPECT_EQ(edit.FindFunction(0), static_cast<int>(list.size()) - 1);
}

// The editor gets 84 cells: each column of 6 from the bottom of the table's
// order, with "Receipt" at table place 5 and "Journal" at 11.
TEST_F(Sharp600KeyFormsTest, KeysInTheEditorsOrderAndBack) {
    Use(Prg("tEcrPrgSharp600Keyboard"));
    SetKey(1, 0x300);
    // A title of the single character 1 marks a key whose text is blank on purpose. The cell shows
    // an empty title where a key without a title shows its function's name, and storing writes the
    // character back.
    SetKey(5, 0x900, "\x01");
    SetKey(6, 0x900, "GO");
    // Position 95 lies beyond everything the editor writes, so it shows below that the rest of the
    // table is left alone.
    SetKey(95, 0x1234, "KEEP");
    TSharp600KeyboardEdit edit;
    edit.LoadFrom(*table);
    TKeyList& keys = edit.Keys();
    ASSERT_EQ(keys.size(), 84u);
    // The two display cells take a place in the columns but have no row. Keys 1 to 5 fill cells 5
    // down to 1 and "Receipt" takes cell 0; keys 6 to 10 fill cells 11 down to 7 and "Journal"
    // takes cell 6. From key 11 on, the place is the key number plus 1: key 11 has place 12, the
    // bottom of the third column, which is cell 17.
    ExpectKeyCells(keys, {{5, "CLEAR", "CLEAR"},
                          {1, "ENTER", ""},
                          {0, "Receipt", "Receipt"},
                          {6, "Journal", "Journal"},
                          {11, "ENTER", "GO"}});
    // Key position 11 (code 0, no function's) shows the sorted list's last function.
    EXPECT_EQ(keys[17].Object->Title, edit.Functions().back().Text);
    // The display cell's look matters beyond the screen, since StoreTo copies these properties
    // into rows 83 to 94.
    const TButtonProps& receipt = *keys[0].Object;
    EXPECT_EQ(receipt.Type, ktSingle);
    EXPECT_EQ(receipt.FunctionIndex, 65535);
    EXPECT_EQ(receipt.Color, 16777215);
    EXPECT_EQ(receipt.Font.Name, "Arial");
    EXPECT_EQ(receipt.Font.Size, 8);
    EXPECT_EQ(receipt.Font.Color, 0);
    EXPECT_EQ(receipt.Font.Charset, 0);
    EXPECT_FALSE(receipt.HasPicture);

    // As the editor hands them back: the display cells without a function;
    // key position 82 (the last cell's column, top) given "TAX".
    keys[0].Object->FunctionIndex = -1;
    keys[6].Object->FunctionIndex = -1;
    keys[5].Object->Font.Bold = true;
    // Key 82 has place 83: column 83 / 6 = 13, the last, and 83 % 6 = 5 steps up from the bottom,
    // so cell 13 * 6 = 78.
    keys[78].Object->FunctionIndex = edit.FindTitle("TAX");
    edit.StoreTo(*table);
    EXPECT_EQ(table->RecordCount(), 141);
    EXPECT_EQ(Title(1), "CLEAR");
    EXPECT_EQ(Code(1), 0x300);
    // The cursor still stands on key 1 from the line above, and key 1 is cell 5, the one made
    // bold.
    EXPECT_TRUE(table->FieldByName("FontBold").AsBoolean());
    EXPECT_EQ(Title(5), "\x01");
    EXPECT_EQ(Title(6), "GO");
    EXPECT_EQ(Code(82), 28 * 256);
    // These 12 rows have no cell of their own. They are filled from the "Receipt" cell, and its
    // missing function (-1) is stored as 65535, the code of INHIBIT.
    for (int key = 83; key <= 94; ++key) {
        EXPECT_EQ(Code(key), 65535) << key;
        EXPECT_EQ(table->FieldByName("Title").AsString(), "Receipt") << key;
        EXPECT_EQ(table->FieldByName("Color").AsInteger(), 16777215) << key;
        EXPECT_EQ(table->FieldByName("FontName").AsString(), "Arial") << key;
        EXPECT_EQ(table->FieldByName("BtnType").AsInteger(), 0) << key;
    }
    EXPECT_EQ(Code(95), 0x1234);
    EXPECT_EQ(Title(95), "KEEP");
}

// A function put on "Receipt" becomes that of the 12 positions after the
// edited keys; one put on "Journal" is dropped.
TEST_F(Sharp600KeyFormsTest, DisplayCellFunctions) {
    Use(Prg("tEcrPrgSharp600Keyboard"));
    TSharp600KeyboardEdit edit;
    edit.LoadFrom(*table);
    TKeyList& keys = edit.Keys();
    keys[0].Object->FunctionIndex = edit.FindTitle("CHECK");
    keys[6].Object->FunctionIndex = edit.FindTitle("VOID");
    edit.StoreTo(*table);
    // VOID, put on "Journal", must not turn up on any edited key; the next loop shows that it does
    // not reach the 12 rows after them either.
    for (int key = 1; key <= 82; ++key)
        EXPECT_NE(Code(key), 23 * 256) << key;
    for (int key = 83; key <= 94; ++key)
        EXPECT_EQ(Code(key), 29 * 256 + 1) << key;
    // The row after the filled range keeps the code it started with.
    EXPECT_EQ(Code(95), 0);
}

// The least number of rows is 82: the 84 cells less the two display cells. With 81 the load runs
// off the end of the rows and throws. Storing adds the rows that are missing up to 94, so 82 rows
// gain 12 and 93 rows gain one.
TEST_F(Sharp600KeyFormsTest, ShortTables) {
    struct Case {
        int rows;
        bool opens;
    };
    const Case cases[] = {{82, true}, {93, true}, {81, false}, {4, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        Use(Prg("tEcrPrgSharp600Keyboard"));
        // The cases share one table, and the case before has cut it short, so it is emptied and
        // filled anew each time.
        table->EmptyTable();
        Prg("tEcrPrgSharp600Keyboard").InitTable(*table);
        KeepKeys(c.rows);
        TSharp600KeyboardEdit edit;
        if (!c.opens) {
            EXPECT_THROW(edit.LoadFrom(*table), EStringListError);
            continue;
        }
        edit.LoadFrom(*table);
        edit.StoreTo(*table);
        EXPECT_EQ(table->RecordCount(), 94);
        table->Last();
        EXPECT_EQ(table->FieldByName("Key Num").AsInteger(), 94);
        // The appended last row carries the code of a "Receipt" cell without a function, as in a
        // full table.
        EXPECT_EQ(table->FieldByName("Key Code 1").AsInteger(), 65535);
    }
}

TEST_F(Sharp600KeyFormsTest, KeyboardButtonRunsTheEditor) {
    Use(Prg("tEcrPrgSharp600Keyboard"));
    SetKey(1, 0x300, "CLEAR");
    EXPECT_EQ(TfrmEcrPrgSharp600Keyboard().windowTitle(), "Keyboard Overlay");
    auto* form = Form<TfrmEcrPrgSharp600Keyboard>("TfrmEcrPrgSharp600Keyboard");
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->findChild<QPushButton*>("btnKeyBoard"), form->btnKeyBoard);
    EXPECT_EQ(form->btnKeyBoard->text(), "Keyboard");
    bool ran = false;
    // The callback has to be in place before the click. Its ASSERTs leave only the callback, and
    // ran is set first, so ran tells that the editor opened and not that the checks inside passed.
    WhenEditorOpens([&](TKeyboard* editor) {
        ran = true;
        TKeyboardLayout& layout = editor->Layout();
        ASSERT_EQ(layout.FieldCount(), 1);
        // 14 columns of 6 rows are the 84 cells.
        EXPECT_EQ(layout.Field(0).Cols, 14);
        EXPECT_EQ(layout.Field(0).Rows, 6);
        TPepKey* receipt = layout.KeyAt(0, 0, 0);
        // KeyAt takes field, column and row, with row 0 at the top. Column 0, row 5 is cell 5 and
        // so key 1; row 4 above it is key 2.
        TPepKey* first = layout.KeyAt(0, 0, 5);
        ASSERT_NE(receipt, nullptr);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(receipt->Props.Title, "Receipt");
        EXPECT_EQ(first->Props.Title, "CLEAR");
        first->Props.Title = "TOTAL";
        layout.RemoveKey(layout.KeyAt(0, 0, 4)); // position 2 left empty
    });
    form->btnKeyBoard->click();
    ASSERT_TRUE(ran);
    EXPECT_EQ(Title(1), "TOTAL");
    EXPECT_EQ(Code(1), 0x300);
    // A key taken out of the layout is not skipped on the way back: its row is overwritten with
    // 65535.
    EXPECT_EQ(Code(2), 65535);
    EXPECT_EQ(Code(83), 65535);
    EXPECT_EQ(Title(83), "Receipt");
    EXPECT_EQ(table->RecordCount(), 141);
}

// The load's exception reaches the user as a message box, and nothing has been written by then:
// the table still has its 40 rows.
TEST_F(Sharp600KeyFormsTest, KeyboardOfTooFewRowsDoesNotOpen) {
    Use(Prg("tEcrPrgSharp600Keyboard"));
    KeepKeys(40);
    auto* form = Form<TfrmEcrPrgSharp600Keyboard>("TfrmEcrPrgSharp600Keyboard");
    ASSERT_NE(form, nullptr);
    test::ScriptedMessages boxes;
    boxes.Expect("List index out of bounds");
    form->btnKeyBoard->click();
    EXPECT_TRUE(boxes.AllAnswered());
    EXPECT_EQ(table->RecordCount(), 40);
}

// ---- graphic logo --------------------------------------------------------------------------

class Sharp600LogoFormTest : public Sharp600KeyFormsTest {
protected:
    // The logo program is added to the model here, and the plain pointer is taken before the move,
    // since the unique pointer is empty afterwards.
    void SetUp() override {
        Sharp600KeyFormsTest::SetUp();
        auto logo = std::make_unique<tEcrPrgSharp600GraphicLogo1>();
        tEcrPrgSharp600GraphicLogo1* p = logo.get();
        model->AddPrg(std::move(logo));
        Use(*p);
    }
    TFrmEcrPrgSharp600GraphicLogo* Open() {
        return Form<TFrmEcrPrgSharp600GraphicLogo>("TFrmEcrPrgSharp600GraphicLogo");
    }
    // Data holds one picture line as 45 bytes, 360 pixels at 8 to a byte. Line counts from 1, so
    // picture row y is line y + 1.
    void AddRow(int line, const std::string& data) {
        table->Append();
        table->FieldByName("Line").SetAsInteger(line);
        table->FieldByName("Data").SetAsBytes(data);
        table->Post();
    }
    std::string Data(int line) {
        EXPECT_TRUE(table->FindKey({line})) << line;
        return table->FieldByName("Data").AsBytes();
    }
};

TEST_F(Sharp600LogoFormTest, ControlsAndABlankTable) {
    ASSERT_EQ(table->RecordCount(), 1); // the stand-by record
    EXPECT_EQ(TFrmEcrPrgSharp600GraphicLogo().windowTitle(), "Graphic Logo");
    auto* form = Open();
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->findChild<TSharpLogoImage*>("imgPic"), form->imgPic);
    EXPECT_EQ(form->imgPic->size(), QSize(360, 130));
    EXPECT_EQ(form->btnOpen->text(), "Open Pic");
    EXPECT_EQ(form->btnSave->text(), "Save Pic");
    EXPECT_TRUE(form->btnExport->isHidden());
    EXPECT_TRUE(form->btnImport->isHidden());
    EXPECT_FALSE(form->btnPrint->isHidden());
    bool note = false;
    for (QLabel* label : form->findChildren<QLabel*>())
        note = note || label->text() == "fit in a 360 x 130 pixel area.";
    EXPECT_TRUE(note);
    // All white; OK writes the 130 rows beside the stand-by record.
    const QImage& pic = form->imgPic->Picture();
    // The mask drops the alpha byte, so only the colour is compared.
    for (QPoint p : {QPoint(0, 0), QPoint(359, 129), QPoint(180, 60)})
        EXPECT_EQ(pic.pixel(p) & 0xFFFFFF, 0xFFFFFFu);
    form->btnOK->click();
    EXPECT_EQ(table->RecordCount(), 131);
    // A white pixel is a 0 bit and a black one a 1 bit, so a blank line is 45 zero bytes.
    EXPECT_EQ(Data(130), std::string(45, '\0'));
    // Sent: exactly 130 rows of 90 characters.
    size_t sent = 0;
    const std::vector<std::string> blocks = SendBlocks(*prg);
    // Block 0 is the header. Each later block has 10 characters ahead of its data, and what
    // remains adds up to 130 * 90 = 11700, so the stand-by record is not sent.
    for (size_t b = 1; b < blocks.size(); ++b)
        sent += blocks[b].size() - 10;
    EXPECT_EQ(sent, 11700u);
}

TEST_F(Sharp600LogoFormTest, RowsBecomeThePictureAndBack) {
    std::string first(45, '\0');
    // The highest bit of a byte is its leftmost pixel. Bit 0 of byte 44 is pixel 44 * 8 + 7 = 359,
    // the right edge.
    first[0] = static_cast<char>(0x80); // pixel 0
    first[44] = 0x01;                   // pixel 359
    AddRow(1, first);
    AddRow(130, std::string(45, '\xFF'));
    auto* form = Open();
    ASSERT_NE(form, nullptr);
    QImage& pic = form->imgPic->Picture();
    EXPECT_EQ(pic.pixel(0, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(pic.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(pic.pixel(359, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(pic.pixel(0, 129) & 0xFFFFFF, 0u);
    EXPECT_EQ(pic.pixel(0, 1) & 0xFFFFFF, 0xFFFFFFu);
    pic.setPixel(0, 0, qRgb(1, 1, 1)); // not exactly black: white
    pic.setPixel(9, 2, qRgb(0, 0, 0));
    form->btnOK->click();
    EXPECT_EQ(Data(1), std::string(44, '\0') + "\x01");
    EXPECT_EQ(Data(3), std::string(1, '\0') + "\x40" + std::string(43, '\0'));
    EXPECT_EQ(Data(130), std::string(45, '\xFF'));
}

TEST_F(Sharp600LogoFormTest, DrawsLoadsAndSaves) {
    auto* form = Open();
    ASSERT_NE(form, nullptr);
    TSharpLogoImage* img = form->imgPic;
    // Sends the event straight to the control, which handles it before the call returns. A release
    // reports no button as still held.
    auto mouse = [img](QEvent::Type type, QPoint at, Qt::MouseButton button) {
        QMouseEvent e(type, QPointF(at), img->mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(img, &e);
    };
    mouse(QEvent::MouseButtonPress, {300, 5}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {350, 5}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {350, 5}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {355, 5}, Qt::NoButton);
    // Pixel 340 lies between the press and the move, so a drag draws the whole stretch and not
    // just its ends. The move to 355 comes after the release and draws nothing.
    EXPECT_EQ(img->Picture().pixel(340, 5) & 0xFFFFFF, 0u);
    EXPECT_EQ(img->Picture().pixel(353, 5) & 0xFFFFFF, 0xFFFFFFu);
    mouse(QEvent::MouseButtonPress, {310, 5}, Qt::RightButton);
    mouse(QEvent::MouseMove, {312, 5}, Qt::RightButton);
    mouse(QEvent::MouseButtonRelease, {312, 5}, Qt::RightButton);
    // The right button draws in white, which erases.
    EXPECT_EQ(img->Picture().pixel(311, 5) & 0xFFFFFF, 0xFFFFFFu);
    form->btnOK->click();
    EXPECT_EQ(static_cast<unsigned char>(Data(6)[340 / 8]), 0xFF);

    // A 400 x 150 bitmap: only its top left 360 x 130 reach the rows.
    auto* again = Open();
    QImage big(400, 150, QImage::Format_RGB32);
    big.fill(Qt::white);
    // This is the last pixel that fits. The two set after it lie to the right of the area and
    // below it, and must not appear in any row.
    big.setPixel(359, 129, qRgb(0, 0, 0));
    big.setPixel(380, 0, qRgb(0, 0, 0));
    big.setPixel(0, 140, qRgb(0, 0, 0));
    const auto path = root / "logo.bmp";
    ASSERT_TRUE(big.save(QString::fromStdString(path.string()), "BMP"));
    ui::test::ScriptedFileDialogs dialogs;
    dialogs.Expect(ui::FileDialogKind::Open, path);
    again->btnOpen->click();
    const auto saved = root / "saved.bmp";
    dialogs.Expect(ui::FileDialogKind::Save, saved);
    again->btnSave->click();
    EXPECT_TRUE(dialogs.AllAnswered());
    EXPECT_TRUE(std::filesystem::exists(saved));
    again->btnOK->click();
    EXPECT_EQ(Data(130), std::string(44, '\0') + "\x01");
    EXPECT_EQ(Data(1), std::string(45, '\0'));
    // The stroke saved earlier is gone: OK rewrites the lines from the loaded picture.
    EXPECT_EQ(Data(6), std::string(45, '\0'));
}

TEST_F(Sharp600LogoFormTest, AFileThatIsNoPictureLeavesTheTable) {
    AddRow(1, std::string(45, '\x0F'));
    auto* form = Open();
    ASSERT_NE(form, nullptr);
    const auto path = root / "broken.bmp";
    {
        // The file is closed before the form opens it, so that the text is on disk by then.
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("not a bitmap", f);
        std::fclose(f);
    }
    ui::test::ScriptedFileDialogs dialogs;
    dialogs.Expect(ui::FileDialogKind::Open, path);
    test::ScriptedMessages boxes;
    boxes.Expect("broken.bmp");
    form->btnOpen->click();
    EXPECT_TRUE(boxes.AllAnswered());
    form->btnCancel->click();
    EXPECT_EQ(table->RecordCount(), 2);
    EXPECT_EQ(Data(1), std::string(45, '\x0F'));
}

// ---- tax quantity --------------------------------------------------------------------------

TEST_F(Sharp600KeyFormsTest, TaxQuantityEditsItsOneField) {
    TTable& t = Use(Prg("tEcrPrgSharp600TaxQuantity"));
    ASSERT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(TFrmEcrPrgSharp600TaxQuantity().windowTitle(), "Tax Quantity");
    auto* form = Form<TFrmEcrPrgSharp600TaxQuantity>("TFrmEcrPrgSharp600TaxQuantity");
    ASSERT_NE(form, nullptr);
    auto* edit = form->findChild<ui::TDBEdit*>("edtTaxQty");
    ASSERT_NE(edit, nullptr);
    bool labelled = false;
    for (QLabel* label : form->findChildren<QLabel*>())
        labelled = labelled || label->text() == "Tax Quantity";
    EXPECT_TRUE(labelled);
    edit->setText("12");
    // In Qt, setText does not raise textEdited, which stands for typing by the user. The signal is
    // sent by hand so that the control treats the text as an edit.
    emit edit->textEdited(edit->text());
    form->btnOK->click();
    // OK has posted the record, so the table is no longer in an editing state.
    EXPECT_EQ(t.State(), dsBrowse);
    t.First();
    EXPECT_EQ(t.FieldByName("Tax Qty").AsInteger(), 12);
}

} // namespace
} // namespace ecr
