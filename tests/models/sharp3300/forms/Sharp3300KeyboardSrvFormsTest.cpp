// The 3300's system-parameter notebook and keyboard overlay, offscreen: opened
// by the names their tables give and driven through their named controls; the
// overlay's editor run through a timer inside its modal loop.
#include "core/forms/KeyLook.h"
#include "core/forms/MntForms.h"
#include "core/forms/NewPEP.h"
#include "core/forms/Show.h"
#include "models/sharp3300/EcrPrgSharp3300SrvDm.h"
#include "models/sharp3300/Sharp3300Depts.h"
#include "models/sharp3300/Sharp3300KeyFunctions.h"
#include "models/sharp3300/Sharp3300Keys.h"
#include "models/sharp3300/forms/EcrPrgSharp3300KeyboardFm.h"
#include "models/sharp3300/forms/EcrPrgSharp3300SrvFm.h"
#include "models/sharp3300/forms/Sharp3300Forms.h"
#include "platform/db/Table.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/QtText.h"
#include "platform/ui/testing/Shots.h"
#include "tests/models/KeyboardTestSupport.h"
#include "tests/models/sharp3300/forms/Sharp3300FormsFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ecr {
namespace {

using test::WhenEditorOpens;

using test::TRow;

// Unlike the item forms' fixture, Open here fills no rows: the caller prepares the tables first.
// The form's name comes from the table class, so the tests also cover the link from table to form.
// Child then finds controls by object name, which makes those names part of what the tests hold
// fixed.
class Sharp3300FormFixture : public test::Sharp3300FormsFixture {
protected:
    // Opens the form the table of `cls` names, shown and activated.
    template <class F> F& Open(const std::string& cls) {
        // The old form goes before its data source is replaced further down, so its controls are
        // not left bound to a source that no longer exists.
        handle.reset();
        prg = &Prg(*model, cls);
        table = &prg->OpenPrgTable();
        source = std::make_unique<TDataSource>(table);
        F& form = CreateForm<F>(prg->GetFormClass());
        form.show();
        QApplication::processEvents();
        // Activation is where the lists are loaded from the record. It is called directly, so the
        // tests do not depend on the window system sending an activation.
        form.FormActivate();
        return form;
    }
    // A control that is missing or of another type than W is reported under its name, so the log
    // shows which one it was.
    template <class W> W* Child(QWidget& form, const QString& name) {
        W* w = form.findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name.toStdString();
        return w;
    }
};

// ---- system parameters -----------------------------------------------------

class SrvFormTest : public Sharp3300FormFixture {
protected:
    // The values are posted to the parameter record before the form is created, since the form
    // reads its lists from the stored record. An empty row leaves the record's own values in
    // place.
    TFrmEcrPrgSharp3300Srv& OpenSrv(const TRow& values) {
        tEcrPrg& srv = Prg(*model, "tEcrPrgSharp3300Srv");
        TTable& t = srv.OpenPrgTable();
        t.Edit();
        for (const auto& [name, v] : values)
            t.FieldByName(name).SetAsString(v);
        t.Post();
        return Open<TFrmEcrPrgSharp3300Srv>("tEcrPrgSharp3300Srv");
    }
    // Collects the texts in list order. The stored number is the place in the list, so the
    // comparisons check order as well as wording.
    static QStringList Items(const QComboBox* list) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        return items;
    }
    int Int(const char* field) { return table->FieldByName(field).AsInteger(); }
};

TEST_F(SrvFormTest, ThreePagesHoldAControlForEveryField) {
    auto& f = OpenSrv({});
    EXPECT_EQ(f.windowTitle(), "Srv Parameters");
    ASSERT_EQ(f.nbkOptions->count(), 3);
    EXPECT_EQ(f.nbkOptions->tabText(0), "901-912");
    EXPECT_EQ(f.nbkOptions->tabText(1), "913-919");
    EXPECT_EQ(f.nbkOptions->tabText(2), "920-981");
    // These counts cover lists and check boxes over the three pages. Adding a parameter to the
    // form means raising the matching number here.
    EXPECT_EQ(f.Lists().size(), 50u);
    EXPECT_EQ(f.findChildren<ui::TDBCheckBox*>().size(), 102);
    // Walks the table definition and derives the object name from the field name by dropping its
    // blanks: Record Num TLog is looked for as edtRecordNumTLog. A field added to the table
    // without a control is reported by its name.
    for (const TTableFieldDef& field : tEcrPrgSharp3300Srv().TableDefinition().fields) {
        QString name = QString::fromStdString(field.name);
        name.remove(' ');
        // Lists and check boxes share the prefix cbx, so both types are tried under that name
        // before the edit.
        const bool found = f.findChild<QComboBox*>("cbx" + name) ||
                           f.findChild<ui::TDBCheckBox*>("cbx" + name) ||
                           f.findChild<ui::TDBEdit*>("edt" + name);
        EXPECT_TRUE(found) << field.name;
    }
    // Object names are matched with their case and follow the spelling of the field: KP PRint
    // Format Final gives cbxKPPRintFormatFinal, with the capital R.
    EXPECT_NE(f.findChild<QComboBox*>("cbxKPPRintFormatFinal"), nullptr);
    EXPECT_NE(f.findChild<QComboBox*>("cbxGCnumSystem"), nullptr);
    EXPECT_EQ(Child<QLabel>(f, "lblTaxSystem")->text(), "Tax System");
    EXPECT_EQ(Child<QLabel>(f, "lblGLUPBLUSystem")->text(), "GLU / PBLU");
    EXPECT_EQ(Child<QLabel>(f, "lblPrint")->text(), "Print:");
    EXPECT_EQ(Child<QLabel>(f, "lblRecordNumTLog")->text(), "Rec Num TLog");
    EXPECT_EQ(Child<ui::TDBCheckBox>(f, "cbxDrawerOpenSrvrOnOff")->text(), "Drwr Open On Srvr In/Out");
    EXPECT_EQ(Child<ui::TDBCheckBox>(f, "cbxPrintingOfDate")->text(), "Date");
    EXPECT_EQ(Items(Child<QComboBox>(f, "cbxTaxSystem")),
              (QStringList{"Auto 1-4 & Man", "Canadian Tax ", "Canadian Tax (11)"}));
    EXPECT_EQ(
        Items(Child<QComboBox>(f, "cbxStampLogoMsgControl")),
        (QStringList{"3 Line Hdr", "Stamp Only", "Stamp & 3 Line Ftr", "6 Line Hdr", "3 Line Hdr & Ftr"}));
    EXPECT_EQ(Items(Child<QComboBox>(f, "cbxBroadcastComm")), (QStringList{"Exist", "By Term Num"}));
    EXPECT_EQ(Items(Child<QComboBox>(f, "cbxPollingCycle")).size(), 10);
}

TEST_F(SrvFormTest, ListsShowTheirFieldsAndTheWaitKeepsItsPlace) {
    // Tax System 7 lies beyond the three items of its list, so that list must show nothing rather
    // than its nearest item. The other values are valid places, such as 4 for the fifth stamp
    // text.
    auto& f = OpenSrv({{"Register Is", "3"},
                       {"SRN Trans Speed", "0"},
                       {"SRN Carrier Off Wait", "1"},
                       {"Tax System", "7"},
                       {"Stamp Logo Msg Control", "4"}});
    EXPECT_EQ(f.nbkOptions->currentIndex(), 0);
    EXPECT_EQ(Child<QComboBox>(f, "cbxRegisterIs")->currentText(), "Back Up Master");
    EXPECT_EQ(Child<QComboBox>(f, "cbxStampLogoMsgControl")->currentText(), "3 Line Hdr & Ftr");
    EXPECT_EQ(Child<QComboBox>(f, "cbxTaxSystem")->currentIndex(), -1);
    EXPECT_EQ(f.cbxSRNCarrierOffWait->currentText(), "6.4 msec");
    // The wait list depends on the speed: place 1 reads 6.4 msec at speed 0 and 3.2 msec at speed
    // 1. Changing the speed replaces the texts but keeps the chosen place; with no speed chosen
    // the list is empty.
    f.cbxSRNTransSpeed->setCurrentIndex(1);
    EXPECT_EQ(Items(f.cbxSRNCarrierOffWait), (QStringList{"1.6 msec", "3.2 msec", "4.8 msec", "6.4 msec"}));
    EXPECT_EQ(f.cbxSRNCarrierOffWait->currentIndex(), 1);
    EXPECT_EQ(f.cbxSRNCarrierOffWait->currentText(), "3.2 msec");
    f.cbxSRNTransSpeed->setCurrentIndex(-1);
    EXPECT_EQ(f.cbxSRNCarrierOffWait->count(), 0);
}

TEST_F(SrvFormTest, ReactivationReloadsTheListsButKeepsPendingChecks) {
    auto& f = OpenSrv({{"Register Is", "1"}});
    auto* registerIs = Child<QComboBox>(f, "cbxRegisterIs");
    auto* inLine = Child<ui::TDBCheckBox>(f, "cbxInLineSystem");
    // The list change stays in the control until OK, while the check box click goes into the
    // record being edited. Activating again therefore puts the list back to the stored 1,
    // Satellite, and leaves the check mark. OK then stores exactly that mix.
    registerIs->setCurrentIndex(2);
    inLine->click();
    f.FormActivate();
    EXPECT_EQ(registerIs->currentText(), "Satellite");
    EXPECT_TRUE(inLine->isChecked());
    f.btnOK->click();
    table->First();
    EXPECT_EQ(Int("Register Is"), 1);
    EXPECT_TRUE(table->FieldByName("InLine System").AsBoolean());
}

TEST_F(SrvFormTest, OkStoresEveryListAndTheEdit) {
    // Tax System -2 has no item in its list, so OK must leave the field alone. Writing the list's
    // empty place, -1, would lose the value that the send below still needs.
    auto& f = OpenSrv({{"Tax System", "-2"}, {"GLU PBLU System", "1"}});
    Child<QComboBox>(f, "cbxKPPRintFormatFinal")->setCurrentIndex(1);
    Child<QComboBox>(f, "cbxBroadcastComm")->setCurrentIndex(1);
    f.cbxSRNTransSpeed->setCurrentIndex(1);
    f.cbxSRNCarrierOffWait->setCurrentIndex(1);
    Child<ui::TDBCheckBox>(f, "cbxFractionalQuantity")->click();
    // Typed: the field holds the record count, not its hundreds.
    f.edtRecordNumTLog->setText("1234");
    // In Qt `setText` does not emit `textEdited`, which is reserved for changes by the user. The
    // signal is sent by hand so that the edit treats the text as typed and passes it to the field.
    emit f.edtRecordNumTLog->textEdited("1234");
    EXPECT_EQ(f.edtRecordNumTLog->text(), "1234");
    f.btnOK->click();
    table->First();
    EXPECT_EQ(Int("KP PRint Format Final"), 1);
    EXPECT_EQ(Int("Broadcast Comm"), 1);
    EXPECT_EQ(Int("Tax System"), -2); // no item shown: the value stays
    EXPECT_EQ(Int("GLU PBLU System"), 1);
    EXPECT_TRUE(table->FieldByName("Fractional Quantity").AsBoolean());
    EXPECT_EQ(Int("Record Num TLog"), 1234);
    // The next send: the received tax system 3 as it came, 1 Mbps at 3.2 msec
    // is "10", 1234 records "12".
    tEcrBuf buf{};
    // The record is turned into its transmission form to show that what OK stored is also what
    // would be sent. `off` starts at 0, so the positions below count from the start of the buffer.
    int off = 0;
    prg->BufFromRec(buf, *table, 0, off);
    // The length is given explicitly, so a zero byte inside the buffer does not end the string
    // early.
    const std::string image(buf.data(), 124);
    EXPECT_EQ(image[1], '3');
    // Positions 86 and 87 hold speed and wait, 88 and 89 the record count in whole hundreds: 1234
    // gives 12 and the rest is dropped.
    EXPECT_EQ(image.substr(86, 2), "10");
    EXPECT_EQ(image.substr(88, 2), "12");
}

// ---- keyboard overlay ------------------------------------------------------

constexpr int kCancel = 2048; // "CANCEL", attribute 1
constexpr int kEnter = 2304;  // "ENTER", attribute 8

// The keyboard tests follow a chain of tables. A keyboard row holds a Soft Key Num, which is
// either a function code such as `kEnter` or the number of a direct key. A direct key's row names
// a department, PLU or combo meal, whose own row supplies caption and colour. Screen and Keyboard
// build the first link and Linked the rest; Links hands the open tables to the code under test.
// Storing runs the same chain backwards, so results are read from the linked tables as well as
// from the keyboard.
class KeyboardFormTest : public Sharp3300FormFixture {
protected:
    // A screen of 60 single keys in cells of 4 by 8 (6 rows of 10), all
    // "ENTER" but those given, closed by its end row.
    std::vector<TRow> Screen(int screen, const std::vector<std::pair<int, TRow>>& keys = {}) {
        std::vector<TRow> rows;
        for (int k = 1; k <= 60; ++k) {
            TRow row = {{"Screen", std::to_string(screen)},
                        {"Key Num", std::to_string(k)},
                        {"Height", "4"},
                        {"Width", "8"},
                        {"Disp Height", "4"},
                        {"Disp Width", "8"},
                        {"Soft Key Num", std::to_string(kEnter)},
                        {"Attribute Num", "8"},
                        {"BtnType", "0"},
                        {"FontName", "Terminal"},
                        {"FontSize", "9"}};
            // Given values are added after the defaults, so a row can hold the same field twice,
            // for example Soft Key Num 2304 and then 3. The tests count on the later pair winning,
            // so the defaults must stay in front.
            for (const auto& [key, values] : keys)
                if (key == k)
                    for (const auto& v : values)
                        row.push_back(v);
            rows.push_back(row);
        }
        // Key Num 255 marks the end of the screen and is no key: a loaded screen has 60 keys, not
        // 61, and storing leaves this row as it was.
        rows.push_back({{"Screen", std::to_string(screen)},
                        {"Key Num", "255"},
                        {"X Pos", "255"},
                        {"Y Pos", "255"},
                        {"Disp Height", "255"},
                        {"Disp Width", "255"},
                        {"BtnType", "-1"}});
        return rows;
    }
    void Keyboard(const std::vector<TRow>& rows) { FillRows(Prg(*model, "tEcrPrgSharp3300Keyboard"), rows); }
    // Sets up one direct key of each kind on screen 1: key 3 leads to department 12, key 4 to PLU
    // 1234, key 5 to combo meal 7, and key 6 has type 0, unused. Attribute 1 supplies the caption
    // and colour of the cancel key.
    void Linked() {
        FillRows(Prg(*model, "tEcrPrgSharp3300DirectKey"),
                 {{{"Screen Num", "1"}, {"Key Num", "3"}, {"Key Type", "1"}, {"Level1", "12"}},
                  {{"Screen Num", "1"}, {"Key Num", "4"}, {"Key Type", "2"}, {"Level2", "1234"}},
                  {{"Screen Num", "1"}, {"Key Num", "5"}, {"Key Type", "3"}, {"Level2", "7"}},
                  {{"Screen Num", "1"}, {"Key Num", "6"}, {"Key Type", "0"}}});
        FillRows(Prg(*model, "tEcrPrgSharp3300Dept"),
                 {{{"Dept Num", "12"}, {"Key Text", "SODA"}, {"Key Attribute", "4"}}});
        FillRows(Prg(*model, "tEcrPrgSharp3300PLU"), {{{"PLU Num", "1234"},
                                                       {"Key Text1", "BURGER"},
                                                       {"Key Text3", "BIG BURGER"},
                                                       {"Key Attrib", "14"}}});
        FillRows(Prg(*model, "tEcrPrgSharp3300ComboMealTbl"),
                 {{{"Table Number", "7"}, {"Key Text", "MEAL 7"}, {"Key Attribute", "2"}}});
        FillRows(Prg(*model, "tEcrPrgSharp3300AttributeTbl"),
                 {{{"Number", "1"}, {"Key Attribute", "12"}, {"Text", "CANC"}}});
    }
    TTable& Table(const char* cls) { return Prg(*model, cls).OpenPrgTable(); }
    // Returns the keyboard table itself, placed on the wanted row, not a copy of that row. A later
    // call can move it, so read what you need from one row before asking for the next.
    TTable& Row(int screen, int key) {
        TTable& t = Table("tEcrPrgSharp3300Keyboard");
        EXPECT_TRUE(t.Locate("Screen;Key Num", {TVariant(screen), TVariant(key)})) << screen << " " << key;
        return t;
    }
    int Int(TTable& t, const char* field) { return t.FieldByName(field).AsInteger(); }
    // The level and price level keep their defaults here; a test that depends on them sets them on
    // the result. The pointers refer to tables held by the model's programs and are not owned by
    // the links.
    TSharp3300KeyLinks Links() {
        TSharp3300KeyLinks links;
        links.DirectKey = &Table("tEcrPrgSharp3300DirectKey");
        links.Dept = &Table("tEcrPrgSharp3300Dept");
        links.Plu = &Table("tEcrPrgSharp3300PLU");
        links.ComboMeal = &Table("tEcrPrgSharp3300ComboMealTbl");
        links.Attribute = &Table("tEcrPrgSharp3300AttributeTbl");
        links.Model = model.get();
        return links;
    }
    // Converts to the colour number that the button properties hold, so that expected colours can
    // be written as red, green and blue.
    static int Rgb(int r, int g, int b) { return ColorFromQ(QColor(r, g, b)); }
};

TEST_F(KeyboardFormTest, FormOpensTheLinkedTablesAndClosesThemAgain) {
    Keyboard({});
    auto& f = Open<TfrmEcrPrgSharp3300Keyboard>("tEcrPrgSharp3300Keyboard");
    EXPECT_EQ(f.windowTitle(), "Keyboard");
    EXPECT_EQ(f.rgKeyBoardScreen->Count(), 18);
    EXPECT_EQ(f.rgKeyBoardScreen->Item(6), "Condiment/Menu");
    EXPECT_EQ(f.rgKeyBoardScreen->Item(17), "Drive Through");
    EXPECT_EQ(f.rgKeyBoardScreen->ItemIndex(), 0);
    EXPECT_EQ(f.rgDirectKeyLevel->Count(), 10);
    EXPECT_EQ(f.rgPLUPriceLevel->Count(), 5);
    EXPECT_EQ(f.btnDisplayKeyboardScreen->text(), "Display Keyboard Screen");
    // The table pointers are copied out of the form while it still exists, because they are
    // examined after OK has closed it.
    const std::vector<TTable*> closed = {f.tblAttribute, f.tblDirectKey, f.tblPLU, f.tblDept, f.tblComboMeal};
    TTable* keySize = f.tblKeySize;
    ASSERT_NE(keySize, nullptr);
    for (TTable* t : closed) {
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->Active());
    }
    // An empty keyboard gets no blank key row from the activation.
    EXPECT_EQ(table->State(), dsBrowse);
    {
        test::ScriptedMessages boxes;
        // With no rows there is nothing to edit, so the button must answer with this message. The
        // editor does not open, which is why no editor callback is set up.
        boxes.Expect("You must first save the keyboard from the register.");
        f.btnDisplayKeyboardScreen->click();
        EXPECT_TRUE(boxes.AllAnswered());
    }
    f.btnOK->click();
    // A form closed with `deleteLater` goes only when its deferred delete is handled. Sending
    // those events now makes sure that the closing work is done before the tables are checked.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(table->RecordCount(), 0);
    for (TTable* t : closed)
        EXPECT_FALSE(t->Active());
    // The key size table is the exception: it stays open after the form, while the five linked
    // tables are closed.
    EXPECT_TRUE(keySize->Active());
}

TEST_F(KeyboardFormTest, KeysTakeTheirCaptionsAndColoursFromTheLinkedTables) {
    Keyboard(Screen(1, {{1, {{"Title", "HELLO"}}},
                        {2, {{"Title", "\x01"}}},
                        {3, {{"Soft Key Num", "3"}}},
                        {4, {{"Soft Key Num", "4"}}},
                        {5, {{"Soft Key Num", "5"}}},
                        {6, {{"Soft Key Num", "6"}}},
                        {7, {{"Soft Key Num", std::to_string(kCancel)}, {"Attribute Num", "1"}}},
                        {8, {{"Soft Key Num", "12345"}}},
                        {9, {{"BtnType", "-1"}, {"Title", "GONE"}}}}));
    Linked();
    TSharp3300KeyLinks links = Links();
    // Level 2 selects PLU 1234 and meal 7, which are stored under Level2. Price level 3 takes the
    // PLU's Key Text3, BIG BURGER, and not BURGER. The department has a value in Level1 only and
    // must still be found.
    links.DirectKeyLevel = 2;
    links.PriceLevel = 3;
    TSharp3300KeyboardScreen screen(Table("tEcrPrgSharp3300Keyboard"), links, 1, 0, false);
    ASSERT_TRUE(screen.Load());
    EXPECT_EQ(screen.Rows(), 6);
    EXPECT_EQ(screen.Cols(), 10);
    const TKeyList& keys = screen.Edit().Keys();
    ASSERT_EQ(keys.size(), 60u);
    struct Case {
        // Counts from 0, so it is one less than Key Num: entry 2 is key 3, the department key.
        size_t key;
        const char* title;
        int color;
        int fontColor;
    };
    // The cases cover a plain title, a title of one control character shown as blank, the three
    // linked kinds, an unused direct key, a cancel key named by its attribute, an unknown code
    // 12345 that turns into INHIBIT, and a row with BtnType -1 that loses its title. Zero colours
    // mean that no linked row set a look.
    const Case cases[] = {
        {0, "HELLO", 0, 0},
        {1, "", 0, 0},
        {2, "SODA", Rgb(187, 0, 0), Rgb(255, 255, 255)},
        {3, "BIG BURGER", Rgb(255, 255, 0), Rgb(0, 0, 0)},
        {4, "MEAL 7", Rgb(0, 187, 0), Rgb(255, 255, 255)},
        {5, "Direct Key 06", 0, 0}, // an unused direct key keeps its look
        {6, "CANC", Rgb(255, 0, 0), Rgb(0, 0, 0)},
        {7, "INHIBIT", 0, 0},
        {8, "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const TButtonProps& p = *keys[c.key].Object;
        EXPECT_EQ(p.Title, c.title);
        EXPECT_EQ(p.Color, c.color);
        EXPECT_EQ(p.Font.Color, c.fontColor);
        EXPECT_EQ(p.Font.Charset, 255);
    }
    const TFunctionList& functions = screen.Edit().Functions();
    // The unknown code is not merely captioned INHIBIT: its function index leads to a real entry
    // of the list, so the editor can show it as that key's function.
    EXPECT_EQ(functions[static_cast<size_t>(keys[7].Object->FunctionIndex)].Text, "INHIBIT");
    EXPECT_EQ(functions.back().Object->KeyNumber, kSharp3300InhibitCode);
    EXPECT_EQ(keys[8].Object->Type, ktNone);
}

TEST_F(KeyboardFormTest, StoringWritesTheRowsAndTheLinkedTables) {
    Keyboard(Screen(1, {{3, {{"Soft Key Num", "3"}}}, {7, {{"Attribute Num", "1"}}}}));
    Linked();
    // The window size is 2 here, where the loading test passes 0. It decides which keys Store
    // gives up to the window area.
    TSharp3300KeyboardScreen screen(Table("tEcrPrgSharp3300Keyboard"), Links(), 1, 2, false);
    ASSERT_TRUE(screen.Load());
    TKeyList& keys = screen.Edit().Keys();
    const TFunctionList& functions = screen.Edit().Functions();
    // Functions are found by title, so the test does not depend on their order in the list.
    auto indexOf = [&](const char* title) { return screen.Edit().FindTitle(title); };
    keys[2].Object->Title = "COLA";
    // (190, 0, 0) is deliberately not a colour of the register. Storing has to settle on attribute
    // 4, which loads as (187, 0, 0), and in the same way (0, 250, 250) ends as attribute 11.
    keys[2].Object->Color = Rgb(190, 0, 0);
    keys[6].Object->FunctionIndex = indexOf("CANCEL");
    keys[6].Object->Title = "STOP";
    keys[6].Object->Color = Rgb(0, 250, 250);
    keys[20].Object->FunctionIndex = -1; // left without a function
    keys[20].Object->Type = ktNone;
    keys[30].Object->Type = ktDualHorizontal;
    keys[40].Object->FunctionIndex = indexOf("SBTL");
    // Confirms that the look-up hit the intended function before Store writes its code.
    ASSERT_EQ(functions[static_cast<size_t>(keys[40].Object->FunctionIndex)].Text, "SBTL");
    screen.Store();

    // The window area of 2 by 2: keys 1, 2, 11 and 12.
    for (int key : {1, 2, 11, 12}) {
        // With ten keys to a row, two rows of two from the top left corner are keys 1, 2, 11 and
        // 12. They lose code and attribute and get BtnType -1; key 13, just outside, must keep
        // ENTER.
        TTable& t = Row(1, key);
        EXPECT_EQ(Int(t, "Soft Key Num"), 0) << key;
        EXPECT_EQ(Int(t, "BtnType"), -1) << key;
        EXPECT_EQ(Int(t, "Attribute Num"), 0) << key;
        EXPECT_EQ(Int(t, "Disp Height"), 255) << key;
        EXPECT_EQ(Int(t, "Disp Width"), 255) << key;
    }
    EXPECT_EQ(Int(Row(1, 13), "Soft Key Num"), kEnter);
    TTable& dept = Row(1, 3);
    // The keyboard row still points at direct key 3. The new caption COLA went to department 12,
    // where it serves wherever that department is shown.
    EXPECT_EQ(Int(dept, "Soft Key Num"), 3);
    EXPECT_EQ(Int(dept, "Attribute Num"), kSharp3300DirectKeyAttribute);
    TTable& depts = Table("tEcrPrgSharp3300Dept");
    ASSERT_TRUE(depts.Locate("Dept Num", {TVariant(12)}));
    EXPECT_EQ(depts.FieldByName("Key Text").AsString(), "COLA");
    EXPECT_EQ(Int(depts, "Key Attribute"), 4);

    TTable& cancel = Row(1, 7);
    EXPECT_EQ(Int(cancel, "Soft Key Num"), kCancel);
    EXPECT_EQ(Int(cancel, "Attribute Num"), 1);
    TTable& attributes = Table("tEcrPrgSharp3300AttributeTbl");
    ASSERT_TRUE(attributes.Locate("Number", {TVariant(1)}));
    EXPECT_EQ(attributes.FieldByName("Text").AsString(), "STOP");
    EXPECT_EQ(Int(attributes, "Key Attribute"), 11);

    TTable& inhibit = Row(1, 21);
    // Key 21 has no function but is still a key, so it is written as an inhibited one with BtnType
    // 0 and its normal size. The window keys above, with BtnType -1, are the other case.
    EXPECT_EQ(Int(inhibit, "Soft Key Num"), kSharp3300InhibitCode);
    EXPECT_EQ(Int(inhibit, "BtnType"), 0);
    EXPECT_EQ(Int(inhibit, "Attribute Num"), kSharp3300InhibitAttribute);
    EXPECT_EQ(Int(inhibit, "Disp Height"), 4);
    EXPECT_EQ(Int(inhibit, "Disp Width"), 8);

    TTable& wide = Row(1, 31);
    // A horizontal double key covers two cells side by side: the width goes from 8 to 16 and the
    // height stays 4.
    EXPECT_EQ(Int(wide, "BtnType"), 1);
    EXPECT_EQ(Int(wide, "Disp Height"), 4);
    EXPECT_EQ(Int(wide, "Disp Width"), 16);
    EXPECT_EQ(Int(Row(1, 41), "Soft Key Num"), 1280);
    EXPECT_EQ(Int(Row(1, 41), "Attribute Num"), 25);
    // The look fields stay as they were.
    EXPECT_EQ(Row(1, 7).FieldByName("Title").AsString(), "");
    EXPECT_EQ(Row(1, 255).FieldByName("X Pos").AsInteger(), 255);
}

// A caption typed in the editor goes to the department's or the attribute's
// text: one longer than that field holds is not stored (never cut), the row
// keeps its text and still takes the colour, and one message names each key.
TEST_F(KeyboardFormTest, StoringRefusesACaptionLongerThanItsLinkedField) {
    Keyboard(Screen(1, {{3, {{"Soft Key Num", "3"}}}, {7, {{"Soft Key Num", std::to_string(kCancel)}}}}));
    Linked();
    auto& f = Open<TfrmEcrPrgSharp3300Keyboard>("tEcrPrgSharp3300Keyboard");
    // The callback runs inside the click, while the editor's modal loop is active, so the local
    // variables it captures by reference are still alive. It has to be set up before the click,
    // which returns only after the editor has closed.
    bool ran = false;
    WhenEditorOpens([&](TKeyboard* editor) {
        ran = true;
        // The 2 and the 6 are places in the first row counted from 0, that is keys 3 and 7.
        TPepKey* dept = editor->Layout().KeyAt(0, 2, 0);
        TPepKey* cancel = editor->Layout().KeyAt(0, 6, 0);
        ASSERT_NE(dept, nullptr);
        ASSERT_NE(cancel, nullptr);
        // This caption has 17 characters against the 16 that the department text holds, and the
        // cancel caption has 18 against 17. Both are one too long, so the limits are tested right
        // at their edge.
        dept->Props.Title = "SEVENTEEN CHARS X";
        dept->Props.Color = Rgb(0, 250, 250);
        cancel->Props.Title = "EIGHTEEN CHARACTER";
        editor->ZoomIn(); // redrawn with the new captions
        editor->ZoomOut();
        ui::test::ShowAndShoot(editor, "Sharp3300Keyboard_LongCaptions");
    });
    {
        test::ScriptedMessages boxes;
        // Both refusals must arrive in one box, a line for each key. Two boxes, or one that
        // stopped at key 3, would fail.
        boxes.Expect("Key 3, Key Text: The text can hold at most 16 characters.\n"
                     "Key 7, Text: The text can hold at most 17 characters.");
        f.btnDisplayKeyboardScreen->click();
        EXPECT_TRUE(boxes.AllAnswered());
    }
    // Without this check an editor that never opened would leave SODA and CANC unchanged and let
    // those comparisons pass for the wrong reason.
    ASSERT_TRUE(ran);
    TTable& depts = Table("tEcrPrgSharp3300Dept");
    ASSERT_TRUE(depts.Locate("Dept Num", {TVariant(12)}));
    EXPECT_EQ(depts.FieldByName("Key Text").AsString(), "SODA");
    // The caption was refused but the colour of the same key was stored: (0, 250, 250) becomes
    // attribute 11 in place of 4.
    EXPECT_EQ(Int(depts, "Key Attribute"), 11);
    TTable& attributes = Table("tEcrPrgSharp3300AttributeTbl");
    ASSERT_TRUE(attributes.Locate("Number", {TVariant(1)}));
    EXPECT_EQ(attributes.FieldByName("Text").AsString(), "CANC");
}

// The caption box of the editor's key dialog takes no more characters than
// the linked field of the chosen function holds: the department's key text,
// the cancel key's attribute text, and the department's again once the
// register's allocation gives it fewer characters.
TEST_F(KeyboardFormTest, TheCaptionBoxTakesNoMoreThanTheLinkedFieldHolds) {
    Keyboard(Screen(1, {{3, {{"Soft Key Num", "3"}}}, {7, {{"Soft Key Num", std::to_string(kCancel)}}}}));
    Linked();
    auto& dept = dynamic_cast<tEcrPrgSharp3300Dept&>(Prg(*model, "tEcrPrgSharp3300Dept"));
    auto& f = Open<TfrmEcrPrgSharp3300Keyboard>("tEcrPrgSharp3300Keyboard");
    std::vector<std::string> typed;
    // `keyClicks` sends one key press per character, as a person would type, and the line edit
    // ignores those beyond its limit. What is left in the box is kept for the comparison at the
    // end.
    const auto type = [&](TButtonType* dialog, const char* text) {
        dialog->EditTitle->clear();
        QTest::keyClicks(dialog->EditTitle, text);
        typed.push_back(FromQ(dialog->EditTitle->text()));
    };
    // Runs `act` on the key dialog the next call opens, then cancels it.
    const auto inDialog = [](std::function<void(TButtonType*)> act) {
        // `ShowModify` does not return while its dialog is open, so the action is queued first and
        // runs once the dialog's event loop starts. `act` is captured by value because the
        // parameter is gone by then. Cancel at the end closes the dialog and lets `ShowModify`
        // return.
        QTimer::singleShot(0, [act] {
            auto* dialog = qobject_cast<TButtonType*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            act(dialog);
            dialog->CancelBtn->click();
        });
    };
    bool ran = false;
    WhenEditorOpens([&](TKeyboard* editor) {
        ran = true;
        TPepKey* key = editor->Layout().KeyAt(0, 2, 0);
        ASSERT_NE(key, nullptr);
        inDialog([&](TButtonType* dialog) {
            EXPECT_EQ(dialog->EditTitle->text(), "SODA");
            type(dialog, "SEVENTEEN CHARS X");
            ui::test::ShowAndShoot(dialog, "Sharp3300KeyDialog_CaptionHeldToItsField");
            // Choosing another function in the open dialog must change the limit at once, from the
            // department's 16 characters to the attribute text's 17.
            dialog->FunctCB->setCurrentIndex(dialog->FunctCB->findText("CANCEL"));
            type(dialog, "EIGHTEEN CHARACTER");
        });
        editor->ShowModify(key);
        // The allocated width is changed between two openings of the dialog for the same key. The
        // second one must use the new limit, so a limit remembered from the first would fail.
        dept.FieldWidth[tEcrPrgSharp3300Dept::kKeyTextWidth] = 16; // 8 characters
        inDialog([&](TButtonType* dialog) { type(dialog, "NINE CHAR"); });
        editor->ShowModify(key);
    });
    f.btnDisplayKeyboardScreen->click();
    ASSERT_TRUE(ran);
    // 17 typed characters leave 16, ending in a blank; 18 leave 17; and with the reduced width 9
    // leave 8.
    EXPECT_EQ(typed, (std::vector<std::string>{"SEVENTEEN CHARS ", "EIGHTEEN CHARACTE", "NINE CHA"}));
}

// Where the register's allocation gives a department's key text fewer
// characters than the table keeps, the caption is held to those.
TEST_F(KeyboardFormTest, ACaptionIsHeldToTheRegistersWidthOfItsField) {
    Keyboard(Screen(1, {{3, {{"Soft Key Num", "3"}}}}));
    Linked();
    // The cast to the concrete class gives access to `FieldWidth`; a reference cast throws if the
    // program is of another class.
    auto& dept = dynamic_cast<tEcrPrgSharp3300Dept&>(Prg(*model, "tEcrPrgSharp3300Dept"));
    dept.FieldWidth[tEcrPrgSharp3300Dept::kKeyTextWidth] = 16; // 8 characters
    TSharp3300KeyboardScreen screen(Table("tEcrPrgSharp3300Keyboard"), Links(), 1, 0, false);
    ASSERT_TRUE(screen.Load());
    // NINE CHAR has nine characters: it would fit the table's 16 but not the allocated 8. The
    // refusal must therefore come from the register's width.
    screen.Edit().Keys()[2].Object->Title = "NINE CHAR";
    {
        test::ScriptedMessages boxes;
        boxes.Expect("Key 3, Key Text: The text can hold at most 8 characters.");
        screen.Store();
        EXPECT_TRUE(boxes.AllAnswered());
    }
    TTable& depts = Table("tEcrPrgSharp3300Dept");
    ASSERT_TRUE(depts.Locate("Dept Num", {TVariant(12)}));
    EXPECT_EQ(depts.FieldByName("Key Text").AsString(), "SODA");
    // Exactly eight characters are accepted, so the limit itself is still allowed. This second
    // Store is expected to bring up no message.
    screen.Edit().Keys()[2].Object->Title = "EIGHT CH";
    screen.Store();
    // The department is located again before reading, so the check does not rely on where Store
    // left the table.
    ASSERT_TRUE(depts.Locate("Dept Num", {TVariant(12)}));
    EXPECT_EQ(depts.FieldByName("Key Text").AsString(), "EIGHT CH");
}

TEST_F(KeyboardFormTest, DisplayRunsTheEditorOnTheScreensGrid) {
    // The large key size uses the rows of screen + 18; the condiment screens
    // offer the condiment keys.
    Keyboard(Screen(25, {{3, {{"Soft Key Num", "3"}}}}));
    Linked();
    FillRows(Prg(*model, "tEcrPrgSharp3300KeySizeTable"), {{{"Key Size", "True"}, {"Window Size", "1"}}});
    // The direct key is stored under screen 7 although the keyboard rows are under 25, which is 7
    // + 18. The large key size shifts the keyboard rows only, not the look-up of direct keys.
    FillRows(Prg(*model, "tEcrPrgSharp3300DirectKey"),
             {{{"Screen Num", "7"}, {"Key Num", "3"}, {"Key Type", "1"}, {"Level1", "12"}}});
    auto& f = Open<TfrmEcrPrgSharp3300Keyboard>("tEcrPrgSharp3300Keyboard");
    // The choice counts from 0, so item 6, Condiment/Menu, is screen 7.
    f.rgKeyBoardScreen->SetItemIndex(6);
    bool ran = false;
    WhenEditorOpens([&](TKeyboard* editor) {
        ran = true;
        EXPECT_EQ(editor->Params().Cols, 10);
        EXPECT_EQ(editor->Params().Rows, 6);
        EXPECT_FALSE(editor->Params().ColumnOrder);
        EXPECT_TRUE(editor->Params().Landscape);
        EXPECT_DOUBLE_EQ(editor->Params().Width, 0.8);
        EXPECT_DOUBLE_EQ(editor->Params().Height, 0.8);
        TPepKey* key = editor->Layout().KeyAt(0, 2, 0);
        ASSERT_NE(key, nullptr);
        // SODA shows that the whole chain worked: keyboard row 25/3, direct key 7/3, department
        // 12. A look-up under screen 25 would have found no direct key.
        EXPECT_EQ(key->Props.Title, "SODA");
        key->Props.Color = Rgb(0, 0, 250);
    });
    f.btnDisplayKeyboardScreen->click();
    ASSERT_TRUE(ran);
    TTable& first = Row(25, 1);
    EXPECT_EQ(Int(first, "Soft Key Num"), 0); // the window area of 1 by 1
    // Key 2 is just outside the window of one cell and must keep its function.
    EXPECT_EQ(Int(Row(25, 2), "Soft Key Num"), kEnter);
    TTable& depts = Table("tEcrPrgSharp3300Dept");
    ASSERT_TRUE(depts.Locate("Dept Num", {TVariant(12)}));
    // (0, 0, 250) is settled on attribute 9, so the colour set in the editor has reached the
    // department once the button returns.
    EXPECT_EQ(Int(depts, "Key Attribute"), 9);
}

} // namespace
} // namespace ecr
