// The 3300's record forms and listings, offscreen: each opened by the name
// its table gives and driven through its named controls.
#include "models/sharp3300/forms/Sharp3300Forms.h"
#include "core/forms/EcrPrgMntGrdQr.h"
#include "core/forms/MntForms.h"
#include "models/sharp3300/Sharp3300Catalogue.h"
#include "models/sharp3300/Sharp3300Keys.h"
#include "models/sharp3300/forms/EcrPrgSharp3300FuncKeysFm.h"
#include "models/sharp3300/forms/EcrPrgSharp3300PLUSaleFm.h"
#include "models/sharp3300/forms/Sharp3300ListsForms.h"
#include "platform/db/Table.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/FormTestSupport.h"
#include "tests/models/sharp3300/forms/Sharp3300FormsFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace ecr {
namespace {

using test::TRow;

// Gives the tests one entry point for a bound form: Open puts a single row in a program's table,
// points the fixture's prg, table and source at it and shows the form. A test that uses it then
// works the controls, presses OK and rereads the row through table, calling First to stand on it.
class Sharp3300FormsTest : public test::Sharp3300FormsFixture {
protected:
    // Opens the form named `formName` of the table of `cls` holding one row.
    template <class F> F& Open(const std::string& cls, const std::string& formName, const TRow& row) {
        // The previous form is closed before its source, and both before the table is refilled.
        // Without this, CreateBoundForm would build the new form while handle still held the old
        // one. A form reference from an earlier Open must not be used after this point.
        handle.reset();
        source.reset();
        prg = &Prg(*model, cls);
        FillRows(*prg, {row});
        table = &prg->OpenPrgTable();
        source = std::make_unique<TDataSource>(table);
        // CreateBoundForm takes prg, table and source from the fixture's members, so all three
        // must be set by now.
        return ShowForm<F>(formName);
    }
};

TEST_F(Sharp3300FormsTest, EveryFormAndListingTheTablesNameExists) {
    for (const TSharp3300PrgSpec& spec : Sharp3300Catalogue()) {
        tEcrPrg& p = Prg(*model, spec.className);
        for (const std::string& name : {p.GetFormClass(), p.GetDetailForm(), p.GetGrdRptForm()}) {
            // A program may leave a form name empty; only the names it does give have to be
            // registered.
            if (name.empty())
                continue;
            EXPECT_TRUE(ui::FormRegistry::Instance().IsRegistered(name)) << p.ClassName() << " " << name;
        }
    }
}

TEST_F(Sharp3300FormsTest, CondimentOkClosesGaps) {
    struct Case {
        TRow row;
        bool message;
    };
    // The first row leaves PLU 02 at its blank 0, so it reads 5, 0, 7: OK warns and moves the 7
    // down, giving 5, 7, 0. The second row, 5, 7, 0, has no gap and must be stored as it is,
    // without a message. Both cases therefore end in the same two field values.
    for (const Case& c :
         {Case{{{"PLU 01", "5"}, {"PLU 03", "7"}}, true}, Case{{{"PLU 01", "5"}, {"PLU 02", "7"}}, false}}) {
        auto& form =
            Open<TFrmEcrPrgSharp3300CondTbl>("tEcrPrgSharp3300CondTbl", "TFrmEcrPrgSharp3300CondTbl", c.row);
        EXPECT_EQ(form.edtPLU.size(), 51u);
        // The vector counts from 0 and the control names from 1, so the last of the 51 edits is at
        // index 50.
        EXPECT_EQ(form.edtPLU[50]->objectName(), "edtPLU51");
        test::ScriptedMessages boxes;
        if (c.message)
            boxes.Expect("You had 0 as a PLU number between 2 non-zero PLU numbers.");
        form.btnOK->click();
        EXPECT_TRUE(boxes.AllAnswered());
        // AllAnswered covers the expected message; the count also rules out a message in the case
        // without a gap.
        EXPECT_TRUE(boxes.Seen().size() == (c.message ? 1u : 0u));
        table->First();
        EXPECT_EQ(table->FieldByName("PLU 02").AsInteger(), 7);
        EXPECT_EQ(table->FieldByName("PLU 03").AsInteger(), 0);
    }
}

TEST_F(Sharp3300FormsTest, KeySizeListStandsForTheFlag) {
    auto& form =
        Open<TfrmEcrPrgSharp3300KeySize>("tEcrPrgSharp3300KeySizeTable", "TfrmEcrPrgSharp3300KeySize",
                                         {{"Key Size", "True"}, {"Window Size", "2"}});
    // The list shows a boolean field: True selects "4 x 8", and index 0 is the choice that stores
    // False.
    EXPECT_EQ(form.cbxKeySize->currentText(), "4 x 8");
    form.cbxKeySize->setCurrentIndex(0);
    form.btnOK->click();
    table->First();
    EXPECT_FALSE(table->FieldByName("Key Size").AsBoolean());
    // A field the test did not touch must survive the save with the value it was loaded with.
    EXPECT_EQ(table->FieldByName("Window Size").AsInteger(), 2);
}

TEST_F(Sharp3300FormsTest, ComboListsWriteTheirFieldsOnPost) {
    auto& form = Open<TFrmEcrPrgSharp3300Combo>(
        "tEcrPrgSharp3300ComboMealTbl", "TFrmEcrPrgSharp3300Combo",
        {{"Table Number", "1"}, {"Cond. Entry To Menu Item", "True"}, {"Key Attribute", "4"}});
    // These texts come from the loaded row: the True flag reads as "Compulsory" and Key Attribute
    // 4 as "Red". The texts are compared before anything is changed, so they check the loading
    // alone.
    EXPECT_EQ(form.cbxCondEntry->currentText(), "Compulsory");
    EXPECT_EQ(form.cbxColor->currentText(), "Red");
    EXPECT_EQ(form.cbxModified->currentText(), "No");
    form.cbxCondEntry->setCurrentIndex(0);
    form.cbxColor->setCurrentIndex(14);
    form.cbxChitReceipt->setCurrentIndex(1);
    // The colour sample follows the list at once, before OK stores anything.
    EXPECT_EQ(form.shpColor->palette().color(QPalette::Window), QColor(255, 255, 0));
    form.btnOK->click();
    table->First();
    EXPECT_FALSE(table->FieldByName("Cond. Entry To Menu Item").AsBoolean());
    EXPECT_TRUE(table->FieldByName("Chit Receipt").AsBoolean());
    // The colour is stored as the index of the list, so choosing entry 14 writes 14.
    EXPECT_EQ(table->FieldByName("Key Attribute").AsInteger(), 14);
}

TEST_F(Sharp3300FormsTest, DirectKeyTypeChoosesThePanel) {
    struct Case {
        const char* type;
        bool dept, levels, enabled;
    };
    // Type 0 shows neither panel and locks the type list, with a tool tip giving the reason. Type
    // 1 shows the department panel, and types 2 and 3 share the levels panel.
    for (const Case& c : {Case{"0", false, false, false}, Case{"1", true, false, true},
                          Case{"2", false, true, true}, Case{"3", false, true, true}}) {
        SCOPED_TRACE(c.type);
        auto& form = Open<TFrmEcrPrgSharp3300DirectKey>(
            "tEcrPrgSharp3300DirectKey", "TFrmEcrPrgSharp3300DirectKey",
            {{"Screen Num", "1"}, {"Key Num", "3"}, {"Screen", "Home"}, {"Key Type", c.type}});
        EXPECT_EQ(form.pnlDept->isVisible(), c.dept);
        EXPECT_EQ(form.pnlLevels->isVisible(), c.levels);
        EXPECT_EQ(form.cbxKeyType->isEnabled(), c.enabled);
        EXPECT_EQ(form.cbxKeyType->toolTip(), c.enabled ? "" : "You can not edit this key.");
    }
    auto& form =
        Open<TFrmEcrPrgSharp3300DirectKey>("tEcrPrgSharp3300DirectKey", "TFrmEcrPrgSharp3300DirectKey",
                                           {{"Screen Num", "1"}, {"Key Num", "3"}, {"Key Type", "2"}});
    // The loop only checks the panel picked on loading. Here a key loaded as type 2 is switched to
    // type 1 while the form is open, so the department panel must appear before OK, and the new
    // type must then reach the field.
    form.cbxKeyType->setCurrentIndex(1);
    EXPECT_TRUE(form.pnlDept->isVisible());
    form.btnOK->click();
    table->First();
    EXPECT_EQ(table->FieldByName("Key Type").AsInteger(), 1);
}

TEST_F(Sharp3300FormsTest, PluMenuEntriesAndTheTwoDigitRule) {
    auto& form = Open<TFrmEcrPrgSharp3300PluMenuFm>(
        "tEcrPrgSharp3300PLUMenu", "TFrmEcrPrgSharp3300PluMenuFm",
        {{"Number", "1"}, {"PLU 1", "1234"}, {"PLU 2", "5"}, {"Is Menu 2", "True"}});
    // Is Menu 1 was not given, so it is False and the first entry reads as a PLU; Is Menu 2 is
    // True and the second reads as a menu.
    EXPECT_EQ(form.cbxMenu[0]->currentText(), "PLU");
    EXPECT_EQ(form.cbxMenu[2]->itemText(0), "PLU ");
    EXPECT_EQ(form.cbxMenu[1]->currentText(), "Menu");
    test::ScriptedMessages boxes;
    // The message has to be scripted before the entry is switched, since the switch is what raises
    // it.
    boxes.Expect("Menu Name can only be 2 digits");
    form.cbxMenu[0]->setCurrentIndex(1);
    form.onChange();
    EXPECT_TRUE(boxes.AllAnswered());
    EXPECT_EQ(form.edtPLU[0]->maxLength(), 2);
    form.btnOK->click();
    table->First();
    // A menu entry holds two digits at most, so turning the PLU 1234 into a menu keeps its first
    // two, 12. The second entry was a menu from the start and keeps its flag.
    EXPECT_EQ(table->FieldByName("PLU 1").AsInteger(), 12);
    EXPECT_TRUE(table->FieldByName("Is Menu 1").AsBoolean());
    EXPECT_TRUE(table->FieldByName("Is Menu 2").AsBoolean());
}

TEST_F(Sharp3300FormsTest, PresetCombosStandForTheirFlags) {
    auto& form = Open<TfrmEcrPrgSharp3300Preset>("tEcrPrgSharp3300Preset", "TfrmEcrPrgSharp3300Preset",
                                                 {{"Auto Hourly Report", "True"}});
    EXPECT_EQ(form.combos.size(), 18u);
    auto* hourly = form.findChild<QComboBox*>("cbxAutoHourly");
    ASSERT_NE(hourly, nullptr);
    // This list runs against its flag's name: True in Auto Hourly Report shows "Disable", so
    // choosing index 0 below has to store False.
    EXPECT_EQ(hourly->currentText(), "Disable");
    EXPECT_EQ(form.TabbedNotebook1->tabText(0), "Funciton Prohibit/Print Select/Report Skip");
    EXPECT_EQ(form.TabbedNotebook1->currentIndex(), 0);
    form.findChild<QComboBox*>("cbxJournalSelect")->setCurrentIndex(1);
    hourly->setCurrentIndex(0);
    form.btnOK->click();
    table->First();
    // The two lists are moved in opposite directions, one from False to True and the other from
    // True to False, so a save that wrote one constant to both would be caught.
    EXPECT_TRUE(table->FieldByName("Journal Select").AsBoolean());
    EXPECT_FALSE(table->FieldByName("Auto Hourly Report").AsBoolean());
    EXPECT_EQ(form.checks.size(), 24u);
}

// Each group holds its own controls: the check boxes of the first page in
// their three groups, the method and mode lists in their shift system.
TEST_F(Sharp3300FormsTest, PresetGroupsHoldTheirControls) {
    auto& form = Open<TfrmEcrPrgSharp3300Preset>("tEcrPrgSharp3300Preset", "TfrmEcrPrgSharp3300Preset", {});
    struct Case {
        const char* group;
        const char* title;
        std::vector<const char*> controls;
    };
    const Case cases[] = {
        {"gbxFunctionProhibit", "Function Prohibit", {"DBCheckBox1", "DBCheckBox13", "DBCheckBox14"}},
        {"gbxZeroSkip", "Zero Skip In Report", {"chkServer", "chkTransRpt", "chkDailyNet"}},
        {"gbxPrintSelect",
         "Print Select",
         {"chkPrintNumPrchs", "chkTimePrint", "PrintonRollPrinter", "SharePrintDeptRpt"}},
        {"gbxLevelShift", "PLU Level Shift System", {"cbxPLUMethod", "cbxPLUIn"}},
        {"gbxPriceShift", "PLU Price Level Shift System", {"cbxPriceMethod", "cbxPriceIN"}},
    };
    for (const Case& c : cases) {
        auto* group = form.findChild<QGroupBox*>(c.group);
        ASSERT_NE(group, nullptr) << c.group;
        EXPECT_EQ(group->title().toStdString(), c.title);
        // The search starts at the group and not at the form, so a control that exists but has
        // another parent fails here.
        for (const char* name : c.controls)
            EXPECT_NE(group->findChild<QWidget*>(name), nullptr) << c.group << " " << name;
    }
    // The named controls are only samples; the totals catch a check box that strayed into or out
    // of a group. Together they make 14 + 6 + 4 = 24, the number of checks the form itself holds.
    EXPECT_EQ(form.gbxFunctionProhibit->findChildren<QCheckBox*>().size(), 14);
    EXPECT_EQ(form.gbxZeroSkip->findChildren<QCheckBox*>().size(), 6);
    EXPECT_EQ(form.gbxPrintSelect->findChildren<QCheckBox*>().size(), 4);
    // Both shift groups must hold exactly these two labels, in this order. The list compares as a
    // whole, so an extra label fails too.
    for (QGroupBox* shift : {form.gbxLevelShift, form.gbxPriceShift}) {
        QStringList labels;
        for (auto* l : shift->findChildren<QLabel*>())
            labels << l->text();
        EXPECT_EQ(labels, (QStringList{"Method", "In Mode"}));
    }
}

TEST_F(Sharp3300FormsTest, SaleListPicksPlusFromThePluTable) {
    // The sale form looks its PLUs up in the PLU program's table, so that table is filled before
    // the form opens. Open then points prg and table at the sale list, which is the table read
    // back below.
    FillRows(Prg(*model, "tEcrPrgSharp3300PLU"),
             {{{"PLU Num", "1234"}, {"Price Name 1", "WIDGET"}, {"Price 1", "3"}}});
    auto& form = Open<TfrmEcrPrgSharp3300PLUSale>("tEcrPrgSharp3300PLUSale", "TfrmEcrPrgSharp3300PLUSale",
                                                  {{"List Num", "1"}, {"List Name", "Spring"}});
    ASSERT_NE(form.PluTable(), nullptr);
    EXPECT_EQ(form.edtRegPrice->text(), "$3.00");
    // Row 0 of the grid is the heading, so the sale entries start at row 1.
    EXPECT_EQ(form.grdItems->item(0, 0)->text(), "PLU Number");
    EXPECT_GT(form.rgpSearchBy->Count(), 0);
    {
        test::ScriptedMessages boxes;
        boxes.Expect("You have not entered a valid sale price.");
        // A price that is not a number is refused with a message, and nothing is added.
        form.edtSalePrice->setText("abc");
        form.btnAdd->click();
        EXPECT_TRUE(boxes.AllAnswered());
    }
    form.edtSalePrice->setText("1.25");
    form.btnAdd->click();
    {
        test::ScriptedMessages boxes;
        boxes.Expect("This PLU is already in the sale list.");
        // The price is valid this time, so the message can only come from the PLU already being in
        // the list.
        form.edtSalePrice->setText("1");
        form.btnAdd->click();
        EXPECT_TRUE(boxes.AllAnswered());
    }
    form.btnOK->click();
    table->First();
    // The list is stored as lines joined by CR LF with no break at the end: first the number of
    // entries, 1, then PLU, name, regular price and sale price. The price of 1.25 shows that the
    // refused second add did not replace the first entry.
    EXPECT_EQ(table->FieldByName("List Items").AsBytes(), "1\r\n1234\r\nWIDGET\r\n$3.00\r\n$1.25");

    // Removing the only entry leaves one empty row, stored as "0".
    auto& again = Open<TfrmEcrPrgSharp3300PLUSale>(
        "tEcrPrgSharp3300PLUSale", "TfrmEcrPrgSharp3300PLUSale",
        {{"List Num", "1"}, {"List Items", "1\r\n1234\r\nWIDGET\r\n$3.00\r\n$1.25"}});
    EXPECT_EQ(again.grdItems->item(1, 0)->text(), "1234");
    again.grdItems->selectRow(1);
    again.btnRemove->click();
    // Two rows are left, the heading and one blank row, although no entry remains.
    EXPECT_EQ(again.grdItems->rowCount(), 2);
    again.btnOK->click();
    table->First();
    EXPECT_EQ(table->FieldByName("List Items").AsBytes(), "0");
}

TEST_F(Sharp3300FormsTest, FunctionKeyFormsWriteTheirOptions) {
    tEcrPrg& keys = Prg(*model, "tEcrPrgSharp3300FuncKeys");
    // This table is not refilled by the test: the rows for the keys looked up below must be there
    // once it is opened.
    TTable& t = keys.OpenPrgTable();
    TDataSource keySource(&t);
    struct Case {
        int key;
        std::function<void(QWidget&)> set;
        int offset;
        std::string chars;
    };
    // Each case gives the key, the edits to make and the characters expected from a position in
    // Options. PLU numbers take six characters each from position 16, so the twentieth starts at
    // 16 + 6 * 19 = 130 and ends at 135, the last of the 136 characters.
    const Case cases[] = {
        {1,
         [](QWidget& f) {
             f.findChild<QLineEdit*>("edtRate")->setText("12.5");
             f.findChild<QComboBox*>("cbxEntryType")->setCurrentIndex(0);
             f.findChild<QComboBox*>("cbxSign")->setCurrentIndex(1);
             f.findChild<QLineEdit*>("edtPLU20")->setText("123456");
         },
         0, "001250000000800000"},
        {1, [](QWidget& f) { f.findChild<QLineEdit*>("edtPLU20")->setText("123456"); }, 16 + 6 * 19,
         "123456"},
        {60,
         [](QWidget& f) {
             f.findChild<QLineEdit*>("edtRate")->setText("15");
             f.findChild<QLineEdit*>("edtHalo")->setText("20");
         },
         0, "00150020"},
        {30,
         [](QWidget& f) {
             f.findChild<QCheckBox*>("chkOpenDrawer")->setChecked(true);
             f.findChild<QCheckBox*>("chkShortAmountTenderEnabled")->setChecked(false);
             f.findChild<QLineEdit*>("edtKP1")->setText("3");
         },
         2, "00001000000000000000300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(t.FindKey({TVariant(static_cast<int64_t>(c.key))}));
        // The row is found and put into edit before the form is bound to it, so that the form has
        // a row it can write to.
        t.Edit();
        // The form is built directly because it needs the key number. It therefore goes through
        // the steps ShowForm would take, and having no parent it must be deleted here.
        auto* form = new TFrmEcrPrgSharp3300FuncKey(nullptr, c.key);
        form->InitMnt(nullptr, &t, &keySource);
        form->show();
        form->FormActivate();
        c.set(*form);
        form->btnOK->click();
        delete form;
        ASSERT_TRUE(t.FindKey({TVariant(static_cast<int64_t>(c.key))}));
        std::string options = t.FieldByName("Options").AsBytes();
        // Characters never written may come back as NUL; they are read as '0' so that the expected
        // text can be plain digits.
        for (char& ch : options)
            if (ch == '\0')
                ch = '0';
        EXPECT_EQ(options.substr(static_cast<size_t>(c.offset), c.chars.size()), c.chars);
    }
    EXPECT_TRUE(Sharp3300FuncKeyOptions(23).empty());

    // The list form: a line a titled key, in title order.
    TfrmEcrPrgSharp3300FuncKeys list;
    EXPECT_EQ(list.lbxFctnKeys->count(), 59);
    EXPECT_EQ(list.DataModule().FindKey(23), nullptr);
    EXPECT_EQ(list.DataModule().FindKey(61)->Title, "Gratuity %");
    // The list form is never shown, so its button is asked whether it would be visible if the list
    // were.
    EXPECT_FALSE(list.btnOK->isVisibleTo(&list));
}

// Every kind form stores what it shows over what it read: each bit and
// character no control covers keeps the value the register sent.
TEST_F(Sharp3300FormsTest, FunctionKeyFormsKeepWhatTheyDoNotShow) {
    tEcrPrg& keys = Prg(*model, "tEcrPrgSharp3300FuncKeys");
    TTable& t = keys.OpenPrgTable();
    TDataSource keySource(&t);
    for (int key = 1; key <= kSharp3300FuncKeyCount; ++key) {
        const std::vector<TFuncKeyOption> rows = Sharp3300FuncKeyOptions(key);
        // Keys without options, such as 23, have nothing to show or keep.
        if (rows.empty())
            continue;
        SCOPED_TRACE(key);
        // The bits the form covers, byte by byte; the others are set.
        std::vector<int> shown(kSharp3300FuncKeyOptionsSize / 2, 0);
        for (const TFuncKeyOption& o : rows) {
            // Option offsets count hex characters, two to a byte, while the mask is kept by byte.
            const int byte = o.off / 2;
            switch (o.kind) {
            case TFuncKeyOption::Number:
            case TFuncKeyOption::Text:
                // For numbers and texts len counts characters, and the end is rounded up to a
                // whole byte. With off 10 and len 6 the bytes are 5, 6 and 7; len 5 gives the same
                // three.
                for (int b = o.off / 2; b < (o.off + o.len + 1) / 2; ++b)
                    shown[static_cast<size_t>(b)] = 0xFF;
                break;
            case TFuncKeyOption::Check:
                shown[static_cast<size_t>(byte)] |= 1 << o.bit;
                break;
            case TFuncKeyOption::Choice:
            case TFuncKeyOption::BitsNumber:
                // Here len counts bits, starting at bit. With len 2 and bit 3 the mask is 3 << 3,
                // or 0x18.
                shown[static_cast<size_t>(byte)] |= ((1 << o.len) - 1) << o.bit;
                break;
            // This kind adds nothing to the mask, so on its own it leaves its byte among those
            // that must come back unchanged.
            case TFuncKeyOption::ZeroByte:
                break;
            }
        }
        std::string image;
        for (int b = 0; b < kSharp3300FuncKeyOptionsSize / 2; ++b) {
            char hex[3];
            // The image is the inverse of the mask: bits the form covers are 0 and all others 1. A
            // mask of 0x18 gives "E7". Bits set outside the controls are what expose a form that
            // rebuilds Options from zeros, and the 0xFF drops the high bits that ~ sets in an int.
            std::snprintf(hex, sizeof hex, "%02X", ~shown[static_cast<size_t>(b)] & 0xFF);
            image += hex;
        }
        ASSERT_TRUE(t.FindKey({TVariant(static_cast<int64_t>(key))}));
        t.Edit();
        t.FieldByName("Options").SetAsBytes(image);
        auto* form = new TFrmEcrPrgSharp3300FuncKey(nullptr, key);
        form->InitMnt(nullptr, &t, &keySource);
        form->show();
        form->FormActivate();
        form->btnOK->click();
        delete form;
        ASSERT_TRUE(t.FindKey({TVariant(static_cast<int64_t>(key))}));
        // Nothing was typed, so OK must write the same text back, including the zeros the controls
        // did cover.
        EXPECT_EQ(t.FieldByName("Options").AsBytes(), image);
    }
}

// The tender kinds show the CAT 2 and CAT 3 transaction types (three
// characters each, at 10 and 16) and write what is typed there.
TEST_F(Sharp3300FormsTest, TenderFormsShowTheCatTransTypes) {
    tEcrPrg& keys = Prg(*model, "tEcrPrgSharp3300FuncKeys");
    TTable& t = keys.OpenPrgTable();
    TDataSource keySource(&t);
    for (int key : {30, 36, 44}) {
        SCOPED_TRACE(key);
        std::string image(136, '0');
        // Options holds each character as its two-digit hex code: 41 42 43 is ABC and 58 59 5A is
        // XYZ. Three characters thus fill six positions, and the second field starts where the
        // first ends.
        image.replace(10, 6, "414243");
        image.replace(16, 6, "58595A");
        ASSERT_TRUE(t.FindKey({TVariant(static_cast<int64_t>(key))}));
        t.Edit();
        t.FieldByName("Options").SetAsBytes(image);
        auto* form = new TFrmEcrPrgSharp3300FuncKey(nullptr, key);
        form->InitMnt(nullptr, &t, &keySource);
        form->show();
        form->FormActivate();
        auto* cat2 = form->findChild<QLineEdit*>("edtCat2TransType");
        auto* cat3 = form->findChild<QLineEdit*>("edtCat3TransType");
        ASSERT_NE(cat2, nullptr);
        ASSERT_NE(cat3, nullptr);
        EXPECT_EQ(cat2->text().toStdString(), "ABC");
        EXPECT_EQ(cat3->text().toStdString(), "XYZ");
        EXPECT_EQ(cat2->maxLength(), 3);
        // Two characters are typed into a field of three, which tests the special character and
        // the filling in one go.
        cat2->setText("D`");
        form->btnOK->click();
        delete form;
        ASSERT_TRUE(t.FindKey({TVariant(static_cast<int64_t>(key))}));
        const std::string options = t.FieldByName("Options").AsBytes();
        // The slice spans both fields: D becomes 44, the backquote FF and the missing third
        // character 00, while the second field keeps 58595A because it was not edited.
        EXPECT_EQ(options.substr(10, 12), "44FF0058595A") << "\"`\" is written as FF, the rest filled with 0";
    }
}

TEST_F(Sharp3300FormsTest, ListingsPrintTheirRecords) {
    struct Case {
        const char* cls;
        TRow row;
        const char* title;
        std::string line;
    };
    const Case cases[] = {
        {"tEcrPrgSharp3300GLUCode",
         {{"GLU Start Code", "100"}, {"GLU End Code", "199"}},
         "GLU Table Listing",
         "100 | 199"},
        {"tEcrPrgSharp3300AttributeTbl",
         {{"Number", "2"}, {"Key Attribute", "5"}, {"Text", "HOT"}},
         "SKSN Attribute Table",
         "2 | 5 | HOT"},
        {"tEcrPrgSharp3300Employee",
         {{"Employee Code", "7"}, {"Name", "ANN"}, {"Secret Code", "4321"}},
         "Employee Listing",
         "7 | ANN | **** | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0 | 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        tEcrPrg& p = Prg(*model, c.cls);
        FillRows(p, {c.row});
        // The handle lives for one pass of the loop and has to outlast qr, which points into the
        // listing it holds.
        std::unique_ptr<ui::FormHandle> listing;
        auto* qr = test::OpenListing(listing, p.GetGrdRptForm(), p.OpenPrgTable(), false);
        ASSERT_NE(qr, nullptr);
        const std::vector<std::string> lines = qr->QuickRep.TextLines();
        // At least two lines are needed, so that the title line and the record line are different
        // ones.
        ASSERT_GE(lines.size(), 2u);
        EXPECT_NE(lines[0].find(c.title), std::string::npos) << lines[0];
        // The table holds a single row, so its record is the last line printed. Fields the row
        // does not name print as their blank 0.
        EXPECT_EQ(lines.back(), c.line);
        // The whole listing is searched, not just the record line, so the code cannot turn up in a
        // heading either.
        for (const std::string& line : lines)
            EXPECT_EQ(line.find("4321"), std::string::npos) << "the secret code never prints";
    }
}

} // namespace
} // namespace ecr
