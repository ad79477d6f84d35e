// The 450 keyboard overlay and graphic logo editor offscreen: the function
// list, the editor's key order and its write-back, the picture of the logo
// rows and the rows of the picture.
#include "models/sharp450/forms/Sharp450KeyboardLogoForms.h"
#include "core/forms/MntForms.h"
#include "core/forms/NewPEP.h"
#include "core/framework/EcrForms.h"
#include "models/sharp450/Sharp450KeyboardLogo.h"
#include "models/sharp450/forms/Sharp450Forms.h"
#include "platform/base/Ansi.h"
#include "platform/db/Field.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/testing/ScriptedFileDialogs.h"
#include "tests/models/FormTestSupport.h"
#include "tests/models/sharp450/Sharp450TestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QTimer>
#include <gtest/gtest.h>

namespace ecr::test {
namespace {

// Joins the 450 model environment with the opener of maintenance forms, and adds direct access to
// the rows of the key table so that tests can prepare and check single keys.
class Sharp450KeyboardLogoForms : public Sharp450Test, public TMntFormsOpener {
protected:
    void SetUp() override {
        Sharp450Test::SetUp();
        RegisterMntForms();
        RegisterSharp450Forms();
    }
    void TearDown() override {
        // The forms show tables of the model, so they are closed while it still exists.
        CloseForms();
        Sharp450Test::TearDown();
    }
    // The form the table names, made through the registry, shown and activated.
    template <class F> F* Open(const std::string& cls) {
        tEcrPrg& prg = Prg(cls);
        return OpenMntForm<F>(prg, prg.GetFormClass());
    }
    // Sets a row's fields (the row of "Number" made when missing).
    void SetKey(int number, const std::map<std::string, std::string>& fields) {
        TTable& t = Prg("tEcrPrgSharp450FreeKey").OpenPrgTable();
        // Existing rows are edited and keep the fields not named in the call.
        if (t.FindKey({number})) {
            t.Edit();
        } else {
            t.Append();
            t.FieldByName("Number").SetAsInteger(number);
        }
        for (const auto& [field, value] : fields)
            t.FieldByName(field).SetAsString(value);
        t.Post();
    }
    int CodeOf(int number) {
        TTable& t = Prg("tEcrPrgSharp450FreeKey").OpenPrgTable();
        // A missing row gives -1, which cannot be mistaken for a stored code 0.
        return t.FindKey({number}) ? t.FieldByName("Code").AsInteger() : -1;
    }
};

// Runs `act` on the modal window once its loop runs.
void WhenModal(std::function<void(QWidget*)> act) {
    // A modal dialog blocks its caller, so the action has to be queued before the click that opens
    // it. The function sits in a shared pointer because the timers call it after WhenModal has
    // returned.
    auto poll = std::make_shared<std::function<void(int)>>();
    *poll = [act, poll](int tries) {
        if (QWidget* w = QApplication::activeModalWidget()) {
            // This runs inside the dialog's own event loop, so the action must close the window,
            // or the click that opened it would not return.
            act(w);
            *poll = nullptr;
        } else if (tries > 0) {
            // A zero timer lets the events already waiting run first, which gives the window a
            // chance to appear before the next look.
            QTimer::singleShot(0, [poll, tries] {
                if (*poll)
                    (*poll)(tries - 1);
            });
        }
    };
    QTimer::singleShot(0, [poll] {
        if (*poll)
            (*poll)(1000);
    });
}

// ---- keyboard ------------------------------------------------------------------------------

TEST_F(Sharp450KeyboardLogoForms, FunctionListIsSortedWithTheDirectKeysAndInhibit) {
    TSharp450KeyboardEdit edit;
    const TFunctionList& f = edit.Functions();
    ASSERT_EQ(f.size(), 157u);
    // Neighbours may compare as equal, so the same caption can occur twice. The comparison ignores
    // case.
    for (std::size_t i = 1; i < f.size(); ++i)
        EXPECT_LE(AnsiCompareText(f[i - 1].Text, f[i].Text), 0) << f[i].Text;
    struct Case {
        const char* title;
        int code;
    };
    // In the numbered series the low byte holds the number: AUTO 9 is 0x1B09 and AUTO10 is 0x1B0A.
    // The prices count from 0, so PRICE 3 ends in 02. A direct key's code is its own number.
    const Case cases[] = {{"000 Key", 0xED},   {"9 Key", 0x109},      {"REFUND   ", 0x1000},
                          {"%3", 0x1203},      {"AUTO 9", 0x1B09},    {"AUTO10", 0x1B0A},
                          {"PRICE 3", 0x1F02}, {"OPEN TARE", 0x2F00}, {"Direct Key 68", 68},
                          {"Direct Key 1", 1}, {"INHIBIT", 0xFFFF}};
    for (const Case& c : cases) {
        const int at = edit.FindTitle(c.title);
        ASSERT_GE(at, 0) << c.title;
        EXPECT_EQ(f[static_cast<std::size_t>(at)].Object->KeyNumber, c.code) << c.title;
    }
    // Titles are matched with their trailing blanks, so "REFUND" alone does not find "REFUND   ".
    EXPECT_LT(edit.FindTitle("REFUND"), 0);
}

TEST_F(Sharp450KeyboardLogoForms, EditorOrderRunsEachColumnFromItsLastKey) {
    const std::vector<int>& p = TSharp450KeyboardEdit::EditorPositions();
    // The first block has 7 columns of 4 keys and the second 6 columns of 6, which makes 28 + 36 =
    // 64.
    ASSERT_EQ(p.size(), 64u);
    EXPECT_EQ(std::vector<int>(p.begin(), p.begin() + 8), (std::vector<int>{4, 3, 2, 1, 8, 7, 6, 5}));
    // Here the order crosses from the first block to the second: 28 to 25 is the last short column
    // and 38 to 33 the first tall one. Positions 29 to 32 and 69 have no place in the editor.
    EXPECT_EQ(std::vector<int>(p.begin() + 24, p.begin() + 34),
              (std::vector<int>{28, 27, 26, 25, 38, 37, 36, 35, 34, 33}));
    EXPECT_EQ(p[34], 44);
    EXPECT_EQ(p.back(), 63);
    EXPECT_EQ(std::count_if(p.begin(), p.end(), [](int n) { return (n >= 29 && n <= 32) || n == 69; }), 0);
}

TEST_F(Sharp450KeyboardLogoForms, KeysShowTheirFunctionsAndTitles) {
    // The title "\x01" stands for a caption emptied on purpose. With the order 4, 3, 2, 1 of the
    // first column, position 3 is keys[1], 2 is keys[2] and 1 is keys[3].
    SetKey(3, {{"Code", std::to_string(0xFFFF)}, {"Title", "\x01"}});
    SetKey(2, {{"Code", std::to_string(0x1B01)}, {"Title", "MY AUTO"}, {"Picture", "BM-pic"}});
    SetKey(1, {{"Code", std::to_string(0x4242)}}); // no function has it
    TSharp450KeyboardEdit edit;
    edit.LoadFrom(Prg("tEcrPrgSharp450FreeKey").OpenPrgTable());
    TKeyList& keys = edit.Keys();
    ASSERT_EQ(keys.size(), 64u);
    // Position 4 at the top of the first column: a direct key of a new table.
    EXPECT_EQ(keys[0].Object->Title, "Direct Key 4");
    EXPECT_EQ(keys[0].Object->Color, kSharp450KeyColor);
    EXPECT_EQ(keys[0].Object->Font.Size, 8);
    EXPECT_EQ(keys[1].Text, "INHIBIT");
    EXPECT_EQ(keys[1].Object->Title, ""); // the empty caption, not the function's name
    EXPECT_EQ(keys[2].Object->Title, "MY AUTO");
    EXPECT_EQ(keys[2].Object->FunctionIndex, edit.FindTitle("AUTO"));
    EXPECT_TRUE(keys[2].Object->HasPicture);
    // A code outside the function list loads as index -1 with no caption.
    EXPECT_EQ(keys[3].Object->FunctionIndex, -1);
    EXPECT_EQ(keys[3].Object->Title, "");
}

TEST_F(Sharp450KeyboardLogoForms, StoredKeysKeepTheirPositions) {
    // Three rows the editor cannot simply show and write back: a code without a function, a
    // position outside its layout and, below, a row that is gone.
    SetKey(1, {{"Code", std::to_string(0x4242)}});
    SetKey(69, {{"Code", "7"}});
    TTable& t = Prg("tEcrPrgSharp450FreeKey").OpenPrgTable();
    ASSERT_TRUE(t.FindKey({50}));
    t.Delete(); // a missing row is made again at its place
    TSharp450KeyboardEdit edit;
    edit.LoadFrom(t);
    TKeyList& keys = edit.Keys();
    const std::vector<int>& p = TSharp450KeyboardEdit::EditorPositions();
    // Finds a key by its register position through the editor's order. The position must be one of
    // the 64, because a missing one would index past the end of the list.
    auto keyOf = [&](int position) -> TButtonProps& {
        return *keys[static_cast<std::size_t>(std::find(p.begin(), p.end(), position) - p.begin())].Object;
    };
    // A position without a row is shown as inhibited.
    EXPECT_EQ(keyOf(50).FunctionIndex, edit.FindTitle("INHIBIT"));
    keyOf(2).FunctionIndex = edit.FindTitle("CA/AT");
    keyOf(2).Title = "";
    // Key 1 also has index -1, but from loading. Storing must tell the two apart: key 1 keeps its
    // 0x4242, while this one becomes 0xFFFF.
    keyOf(3).FunctionIndex = -1; // its function taken away
    keyOf(4).FunctionIndex = edit.FindTitle("CLEAR");
    keyOf(40).FunctionIndex = edit.FindTitle("SUB TOTAL");
    keyOf(40).Font.Bold = true;
    keyOf(40).Color = 0x0000FF;
    edit.StoreTo(t);

    // Row 50 is back and row 69 is still there, so the table again has one row for each of the 69
    // positions.
    EXPECT_EQ(t.RecordCount(), 69);
    // Position 4 is stored as 0xFFFF although CLEAR was put on it, and 8, 29 and 32 end the same
    // way. Position 69, which the editor does not show, keeps its 7.
    const std::pair<int, int> codes[] = {{1, 0x4242},  {2, 0x601},   {3, 0xFFFF},  {4, 0xFFFF},
                                         {8, 0xFFFF},  {29, 0xFFFF}, {32, 0xFFFF}, {40, 0x500},
                                         {50, 0xFFFF}, {69, 7},      {68, 68}};
    for (const auto& [number, code] : codes)
        EXPECT_EQ(CodeOf(number), code) << number;
    ASSERT_TRUE(t.FindKey({2}));
    // The emptied caption is stored as the mark "\x01", not as an empty string, so that loading
    // can tell it from a key whose caption was not set.
    EXPECT_EQ(t.FieldByName("Title").AsString(), "\x01");
    ASSERT_TRUE(t.FindKey({40}));
    EXPECT_EQ(t.FieldByName("Title").AsString(), "Direct Key 40"); // the caption it showed
    EXPECT_TRUE(t.FieldByName("FontBold").AsBoolean());
    EXPECT_EQ(t.FieldByName("Color").AsInteger(), 0x0000FF);

    // Loaded again, the cleared caption stays empty.
    TSharp450KeyboardEdit again;
    again.LoadFrom(t);
    EXPECT_EQ(again.Keys()[2].Object->Title, ""); // position 2
    EXPECT_EQ(again.Keys()[2].Text, "CA/AT");
}

TEST_F(Sharp450KeyboardLogoForms, KeyboardFormRunsTheEditorOnTwoBlocks) {
    EXPECT_EQ(TfrmEcrPrgSharp450Keyboard().windowTitle().toStdString(), "Keyboard Overlay");
    auto* form = Open<TfrmEcrPrgSharp450Keyboard>("tEcrPrgSharp450FreeKey");
    EXPECT_EQ(form->findChild<QPushButton*>("btnKeyBoard"), form->btnKeyBoard);
    TPepParams shown;
    // Set only when the modal window really is the keyboard editor, so the checks on the copied
    // parameters cannot pass on some other dialog.
    int keys = 0;
    WhenModal([&](QWidget* w) {
        if (auto* editor = qobject_cast<TKeyboard*>(w)) {
            shown = editor->Params();
            keys = 1;
        }
        // Whatever window came up is closed, or the test would hang in its loop. For the editor
        // this is a cancel, and the keys are written back all the same.
        static_cast<QDialog*>(w)->reject();
    });
    form->btnKeyBoard->click();
    ASSERT_EQ(keys, 1);
    // The two blocks repeat the key layout: 7 columns by 4 rows, then 6 by 6.
    EXPECT_TRUE(shown.TwoFields);
    EXPECT_EQ(shown.Cols, 7);
    EXPECT_EQ(shown.Rows, 4);
    EXPECT_EQ(shown.Cols2, 6);
    EXPECT_EQ(shown.Rows2, 6);
    EXPECT_DOUBLE_EQ(shown.Width, 0.5);
    EXPECT_DOUBLE_EQ(shown.GapH, 0.25);
    EXPECT_FALSE(shown.Centimetres);
    EXPECT_TRUE(shown.ColumnOrder);
    // Closing the editor writes every key back.
    EXPECT_EQ(CodeOf(4), 0xFFFF);
    EXPECT_EQ(CodeOf(30), 0xFFFF);
    EXPECT_EQ(CodeOf(1), 1);
    TTable& t = Prg("tEcrPrgSharp450FreeKey").OpenPrgTable();
    ASSERT_TRUE(t.FindKey({1}));
    EXPECT_EQ(t.FieldByName("Title").AsString(), "Direct Key 1");
    // OK on the form must not add or drop rows after the editor has written them.
    form->btnOK->click();
    EXPECT_EQ(t.RecordCount(), 69);
}

// ---- graphic logo --------------------------------------------------------------------------

TEST_F(Sharp450KeyboardLogoForms, LogoFormShowsTheRowsAndStoresThePicture) {
    tEcrPrg& logo = Prg("tEcrPrgSharp450GraphicLogo2");
    SetRows(logo, {});
    TTable& t = logo.OpenPrgTable();
    t.Append();
    t.FieldByName("Line").SetAsInteger(1);
    // A line is 36 bytes, one bit for each of its 288 pixels, with the highest bit leftmost. 0x80
    // in the first byte is pixel 0, and 0x01 in the last is pixel 287.
    t.FieldByName("Data").SetAsBytes("\x80" + std::string(34, '\0') + "\x01");
    t.Post();
    EXPECT_EQ(TFrmEcrPrgSharp450GraphicLogo().windowTitle().toStdString(), "Graphic Logo");
    auto* form = Open<TFrmEcrPrgSharp450GraphicLogo>("tEcrPrgSharp450GraphicLogo2");
    EXPECT_TRUE(form->btnExport->isHidden());
    EXPECT_TRUE(form->btnImport->isHidden());
    EXPECT_FALSE(form->btnPrint->isHidden());
    EXPECT_EQ(form->findChild<QLabel*>("lblNote3")->text().toStdString(), "fit in a 288 x 140 pixel area.");
    // Held by reference, so the pixel set further down changes the form's own picture.
    QImage& pic = form->imgPic->Picture();
    ASSERT_EQ(pic.width(), 288);
    ASSERT_EQ(pic.height(), 140);
    // The mask drops the alpha byte, which leaves black as 0 and white as FFFFFF.
    EXPECT_EQ(pic.pixel(0, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(pic.pixel(1, 0) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_EQ(pic.pixel(287, 0) & 0xFFFFFF, 0u);
    EXPECT_EQ(pic.pixel(0, 1) & 0xFFFFFF, 0xFFFFFFu); // a line without a row is white

    // Drawing with the left button makes black, a grey pixel is stored white.
    TSharpLogoImage* img = form->imgPic;
    // sendEvent delivers at once, so the picture is already changed when the call returns. A
    // release reports no button as held, as a real one would.
    auto mouse = [img](QEvent::Type type, QPoint at, Qt::MouseButton button) {
        QMouseEvent e(type, QPointF(at), img->mapToGlobal(QPointF(at)), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(img, &e);
    };
    // The stroke covers pixels 8 to 15 of the lowest line, which is exactly the second byte of row
    // 140 and makes it FF.
    mouse(QEvent::MouseButtonPress, {8, 139}, Qt::LeftButton);
    mouse(QEvent::MouseMove, {15, 139}, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, {15, 139}, Qt::LeftButton);
    pic.setPixel(287, 0, qRgb(64, 64, 64));
    form->btnOK->click();
    // The table began with one row; storing makes one for each line of the picture, blank lines
    // included.
    EXPECT_EQ(t.RecordCount(), 140);
    ASSERT_TRUE(t.FindKey({1}));
    // The grey pixel has replaced the black one at 287, so the last byte falls from 01 to 00 while
    // the first keeps its 80.
    EXPECT_EQ(t.FieldByName("Data").AsBytes(), "\x80" + std::string(35, '\0'));
    ASSERT_TRUE(t.FindKey({140}));
    EXPECT_EQ(t.FieldByName("Data").AsBytes(), std::string(1, '\0') + "\xFF" + std::string(34, '\0'));
    ASSERT_TRUE(t.FindKey({70}));
    EXPECT_EQ(t.FieldByName("Data").AsBytes(), std::string(36, '\0'));
}

TEST_F(Sharp450KeyboardLogoForms, OpenedBitmapIsCutToTheLogoAndSaved) {
    SetRows(Prg("tEcrPrgSharp450GraphicLogo1"), {});
    auto* form = Open<TFrmEcrPrgSharp450GraphicLogo>("tEcrPrgSharp450GraphicLogo1");
    // The bitmap is 12 pixels too wide and 10 too high. One black pixel sits in the last corner
    // that is kept, one to the right of the logo area and one below it.
    QImage big(300, 150, QImage::Format_RGB32);
    big.fill(Qt::white);
    big.setPixel(287, 139, qRgb(0, 0, 0));
    big.setPixel(290, 0, qRgb(0, 0, 0));
    big.setPixel(0, 145, qRgb(0, 0, 0));
    const auto path = root / "logo.bmp";
    ASSERT_TRUE(big.save(QString::fromStdString(path.string()), "BMP"));
    ui::test::ScriptedFileDialogs dialogs;
    // Each answer is queued before the click that opens its dialog.
    dialogs.Expect(ui::FileDialogKind::Open, path);
    form->btnOpen->click();
    const auto saved = root / "saved.bmp";
    dialogs.Expect(ui::FileDialogKind::Save, saved);
    form->btnSave->click();
    EXPECT_TRUE(dialogs.AllAnswered());
    EXPECT_TRUE(std::filesystem::exists(saved));
    form->btnOK->click();
    TTable& t = Prg("tEcrPrgSharp450GraphicLogo1").OpenPrgTable();
    EXPECT_EQ(t.RecordCount(), 140);
    ASSERT_TRUE(t.FindKey({140}));
    // Pixel 287 is bit 7 of byte 35, counted from the left, so the corner survives as 01 at the
    // end of the last row.
    EXPECT_EQ(t.FieldByName("Data").AsBytes(), std::string(35, '\0') + "\x01");
    ASSERT_TRUE(t.FindKey({1}));
    // The pixel at column 290 is gone from the first line: the picture is cut, neither scaled nor
    // wrapped.
    EXPECT_EQ(t.FieldByName("Data").AsBytes(), std::string(36, '\0'));
}

} // namespace
} // namespace ecr::test
