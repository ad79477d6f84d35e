// The preset form and the function-key forms, driven offscreen through their
// named controls: lists and option strings loaded and stored.
#include "models/sharp750/EcrPrgSharp750FuncKeysDm.h"
#include "models/sharp750/forms/EcrPrgSharp750FuncKeyFm.h"
#include "models/sharp750/forms/EcrPrgSharp750FunctionKeysFm.h"
#include "models/sharp750/forms/EcrPrgSharp750PresetFm.h"
#include "models/sharp750/forms/Sharp750Forms.h"
#include "platform/db/DataSet.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/sharp750/Sharp750TestSupport.h"
#include "tests/models/sharp750/keys/KeysTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ecr {
namespace {

using test::RecordingMessages;
using test::Sharp750Test;

// Drives the preset and function-key forms through their named controls and checks what reaches
// the table. A test calls OpenTable for a program, picks a row with GoToKey or SetOptions, and
// calls Open to show a form bound to that row; Child then reaches its controls and Ok stores them.
// The function-key forms keep their settings in one Options string of fixed-width digits and flag
// digits, so most checks compare characters of that string. Table, source and form are shared
// state, and the helpers that look up a key also move the cursor the form is bound to.
class KeysFormsTest : public Sharp750Test {
public:
    // The form goes before the source it is bound to, and both before the base fixture. If the
    // form is already gone, the QPointer is null and the delete does nothing.
    void TearDown() override {
        delete form.data();
        source.reset();
        Sharp750Test::TearDown();
    }
    // Has to run before Open, which hands table and source to the form. The cursor starts on the
    // first row, which is the row the preset tests work on.
    void OpenTable(const char* cls) {
        prg = model.FindPrgByClass(cls);
        table = &prg->OpenPrgTable();
        table->First();
        source = std::make_unique<TDataSource>(table);
    }
    // Opens form F on the current row, shown and activated.
    template <class F> F* Open(tEcrPrg* owner = nullptr) {
        // The new form replaces the one tracked in form, so an earlier form has to be deleted
        // before the next Open.
        F* f = TFrmEcrPrgMnt::CreateMnt<F>(nullptr, owner, table, source.get());
        form = f;
        f->show();
        QApplication::processEvents();
        // Called directly, so the activation step runs whether or not the window system activates
        // the window.
        f->FormActivate();
        return f;
    }
    // Searches by Qt object name and widget type in the current form, so the strings in the tests
    // have to match the names the form gives its controls.
    template <class W> W* Child(const char* name) {
        W* w = form->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Walks the rows and returns with the cursor on the match; reaching the end fails the test.
    void GoToKey(int key) {
        for (table->First(); !table->Eof(); table->Next())
            if (table->FieldByName("Key Number").AsInteger() == key)
                return;
        FAIL() << "no key " << key;
    }
    // Takes the leading characters of the string as they are. The key is looked up again after
    // Post, so a form opened next is bound to this row.
    void SetOptions(int key, const std::string& chars) {
        GoToKey(key);
        table->Edit();
        table->FieldByName("Options").SetAsBytes(chars);
        table->Post();
        GoToKey(key);
    }
    std::string Options(int key) {
        GoToKey(key);
        return table->FieldByName("Options").AsBytes();
    }
    void Ok() {
        // The static_cast is unchecked and holds for forms derived from TFrmEcrPrgMntCtrl, the
        // class that has btnOK.
        static_cast<TFrmEcrPrgMntCtrl*>(form.data())->btnOK->click();
        QApplication::processEvents();
    }

    tEcrSharp750RAC1B model;
    // Borrowed from the model: prg and table are set by OpenTable and not deleted here.
    tEcrPrg* prg = nullptr;
    TTable* table = nullptr;
    std::unique_ptr<TDataSource> source;
    QPointer<TFrmEcrPrgMnt> form;
};

TEST_F(KeysFormsTest, FormsAreRegisteredByTheirNames) {
    // Registration has to come first, since the lookup below goes by the class name as a string.
    RegisterSharp750Forms();
    for (const char* name : {"TfrmEcrPrgSharp750Preset", "TfrmEcrPrgSharp750FuncKeys"})
        EXPECT_TRUE(ui::FormRegistry::Instance().IsRegistered(name)) << name;
}

// ---- preset -----------------------------------------------------------------

TEST_F(KeysFormsTest, PresetListsShowTheirFieldsAndWriteThemOnOk) {
    OpenTable("tEcrPrgSharp750Preset");
    // Set so that a list with a reversed sense shows: Auto Hourly Report stored as false reads
    // "Enable", while Journal Letters is true and shows its second entry.
    table->Edit();
    table->FieldByName("Auto Hourly Report").SetAsBoolean(false);
    table->FieldByName("Journal Letters").SetAsBoolean(true);
    table->FieldByName("Zero Skip Dept").SetAsBoolean(true);
    table->FieldByName("Till Timer").SetAsInteger(15);
    table->Post();
    auto* f = Open<TfrmEcrPrgSharp750Preset>(prg);
    EXPECT_EQ(f->windowTitle(), "Preset");
    EXPECT_EQ(f->nbkPreset->count(), 3);
    EXPECT_EQ(f->nbkPreset->currentIndex(), 0);
    EXPECT_EQ(f->Lists().size(), 19u);
    auto* hourly = Child<QComboBox>("cbxAutoHourlyReport");
    // Checked here because the pointer is used again further down.
    ASSERT_TRUE(hourly);
    EXPECT_EQ(hourly->currentText(), "Enable");
    EXPECT_EQ(Child<QComboBox>("cbxJournalLetters")->currentText(), "Normal letters");
    EXPECT_EQ(Child<QComboBox>("cbxJournalSelect")->currentText(), "Full Print");
    EXPECT_TRUE(Child<QCheckBox>("chkZeroSkipDept")->isChecked());
    EXPECT_EQ(Child<QLineEdit>("edtTillTimer")->text(), "15");
    // The length limits come from the form and bound what can be typed: four characters for the
    // secret code, two for the start hour.
    EXPECT_EQ(Child<QLineEdit>("edtSaveSecretCode")->maxLength(), 4);
    EXPECT_EQ(Child<QLineEdit>("edtHourlyReportStartTime")->maxLength(), 2);

    hourly->setCurrentIndex(1);                                 // "Disable"
    Child<QComboBox>("cbxJournalLetters")->setCurrentIndex(0);  // back to false
    Child<QComboBox>("cbxShiftKeyAction")->setCurrentIndex(-1); // no selection: true
    Ok();
    // The preset is a single record, so its row is selected again before the stored values are
    // read.
    table->First();
    // The second entry stores true, so choosing "Disable" sets the flag. The list's index decides
    // the value, not the wording of its entry.
    EXPECT_TRUE(table->FieldByName("Auto Hourly Report").AsBoolean());
    EXPECT_FALSE(table->FieldByName("Journal Letters").AsBoolean());
    EXPECT_TRUE(table->FieldByName("Shift Key Action").AsBoolean());
    // Not touched by the test, so it has to come through the OK unchanged.
    EXPECT_FALSE(table->FieldByName("Drive Screen").AsBoolean());
    EXPECT_EQ(table->State(), dsBrowse);
}

// The shift systems are groups, each holding its "Method" and "In Mode" lists.
TEST_F(KeysFormsTest, PresetShiftSystemsAreGroupsOfMethodAndMode) {
    OpenTable("tEcrPrgSharp750Preset");
    auto* f = Open<TfrmEcrPrgSharp750Preset>(prg);
    struct Case {
        const char* group;
        const char* title;
        const char* method;
        const char* mode;
    };
    for (const Case& c :
         {Case{"gbxPriceShift", "PLU Price Level Shift System", "cbxPLUPriceShiftType",
               "cbxPLUPriceShiftMode"},
          Case{"gbxLevelShift", "PLU Level Shift System", "cbxPLULevelShiftType", "cbxPLULevelShiftMode"}}) {
        // The lists are searched below the group, not the form, so one placed outside its group
        // fails.
        auto* group = f->findChild<QGroupBox*>(c.group);
        ASSERT_TRUE(group) << c.group;
        EXPECT_EQ(group->title().toStdString(), c.title);
        QStringList labels;
        for (auto* l : group->findChildren<QLabel*>())
            labels << l->text();
        // Compared in the order findChildren returns them, so "Method" has to come before "In
        // Mode", and a third label fails too.
        EXPECT_EQ(labels, (QStringList{"Method", "In Mode"})) << c.group;
        EXPECT_TRUE(group->findChild<QComboBox*>(c.method)) << c.method;
        EXPECT_TRUE(group->findChild<QComboBox*>(c.mode)) << c.mode;
    }
    // Grouping must not take the lists out of the form's own collection, which has the same 19
    // entries as in the test above.
    EXPECT_EQ(f->Lists().size(), 19u);
}

// ---- key forms --------------------------------------------------------------

TEST_F(KeysFormsTest, PercentKeyLoadsItsOptions) {
    OpenTable("tEcrPrgSharp750FuncKeys");
    // Key 2: rate 12.5, halo 99.99, item % with "-", taxes 1 and 3 deleted.
    SetOptions(2, "0012500099998105");
    // The string splits into 001250, 009999, 8, 1, 0 and 5. The two numbers are in hundredths, 8
    // is the "-" sign, 1 is "Item %", and the last digit adds the deleted taxes: 1 + 4 for taxes 1
    // and 3.
    Open<TFrmEcrPrgSharp750FuncKeyPercent>();
    EXPECT_EQ(form->windowTitle(), "Percent Key");
    EXPECT_EQ(Child<QLineEdit>("edtRate")->text(), "12.5");
    EXPECT_EQ(Child<QLineEdit>("edtHalo")->text(), "99.99");
    EXPECT_EQ(Child<QComboBox>("cbxEntryType")->currentText(), "Item %");
    EXPECT_EQ(Child<QComboBox>("cbxSign")->currentText(), "-");
    EXPECT_TRUE(Child<QCheckBox>("chkTaxable1Delete")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>("chkTaxable2Delete")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>("chkTaxable3Delete")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>("chkTaxable4Delete")->isChecked());
}

TEST_F(KeysFormsTest, NullOptionsLoadAsZeros) {
    OpenTable("tEcrPrgSharp750FuncKeys");
    GoToKey(3);
    table->Edit();
    // Clear makes the field null instead of a string of zeros; the form has to read both alike, as
    // rate 0 and sign "+".
    table->FieldByName("Options").Clear();
    table->Post();
    GoToKey(3);
    Open<TFrmEcrPrgSharp750FuncKeyPercent>();
    EXPECT_EQ(Child<QLineEdit>("edtRate")->text(), "0");
    EXPECT_EQ(Child<QComboBox>("cbxSign")->currentText(), "+");
}

// Typed values and ticks stored by OK: the option string of 136 characters.
TEST_F(KeysFormsTest, KeyFormsStoreTheirControls) {
    // The cases differ in the form opened and the controls changed. Both steps are functions
    // taking the fixture, so one loop can run them against its helpers.
    struct Case {
        const char* what;
        int key;
        std::function<TFrmEcrPrgSharp750FuncKey*(KeysFormsTest&)> open;
        std::function<void(KeysFormsTest&)> edit;
        const char* expected; // leading characters; the rest "0"
    };
    const Case cases[] = {
        {"percent rate and halo", 1,
         [](KeysFormsTest& t) { return t.Open<TFrmEcrPrgSharp750FuncKeyPercent>(); },
         [](KeysFormsTest& t) {
             // 12.5 is stored as 001250 and 0.29 as 000029. The sign's second entry gives 8, and
             // tax 4 alone gives 8 in the last place.
             t.Child<QLineEdit>("edtRate")->setText("12.5");
             t.Child<QLineEdit>("edtHalo")->setText("0.29");
             t.Child<QComboBox>("cbxSign")->setCurrentIndex(1);
             t.Child<QCheckBox>("chkTaxable4Delete")->setChecked(true);
         },
         "0012500000298008"},
        {"discount halo takes the two digits its field holds", 10,
         [](KeysFormsTest& t) { return t.Open<TFrmEcrPrgSharp750FuncKeyDiscount>(); },
         [](KeysFormsTest& t) {
             // 1.5 becomes 000150. Of the typed 123 the halo keeps 12, and the entry type's second
             // item gives the 1 two places later.
             t.Child<QLineEdit>("edtAmount")->setText("1.5");
             t.Child<QLineEdit>("edtHalo")->setText("123");
             t.Child<QComboBox>("cbxEntryType")->setCurrentIndex(1);
         },
         "000150120100"},
        {"conversion rate in ten-thousandths", 19,
         [](KeysFormsTest& t) { return t.Open<TfrmEcrPrgSharp750FuncKeyConversion>(); },
         [](KeysFormsTest& t) { t.Child<QLineEdit>("edtRate")->setText("1.2345"); }, "00012345"},
        {"cash tender with open drawer", 30,
         [](KeysFormsTest& t) { return t.Open<TfrmEcrPrgSharp750FuncKeyCashTender>(); },
         [](KeysFormsTest& t) {
             // Halo 7 is padded to 07, and the key positions 3 and 9 appear as the digits 39
             // before the final 01. The ticked drawer and short-tender boxes both leave the fourth
             // character at 0.
             t.Child<QLineEdit>("edtHalo")->setText("7");
             t.Child<QCheckBox>("chkOpenDrawer")->setChecked(true);
             t.Child<QCheckBox>("chkBillPrintCompulsory")->setChecked(true);
             t.Child<QCheckBox>("chkShortAmountTenderEnabled")->setChecked(true);
             t.Child<QComboBox>("cbxGluPblu")->setCurrentIndex(2);
             t.Child<QComboBox>("cbxCatOperation")->setCurrentIndex(3);
             t.Child<QLineEdit>("edtKP1")->setText("3");
             t.Child<QLineEdit>("edtKP2")->setText("9");
             t.Child<QCheckBox>("chkChitReceipt")->setChecked(true);
         },
         "07800040033901"},
        {"cash tender, drawer not opened", 31,
         [](KeysFormsTest& t) { return t.Open<TfrmEcrPrgSharp750FuncKeyCashTender>(); },
         [](KeysFormsTest& t) {
             // The drawer flag is stored reversed: an unticked box puts 2 in the fourth character,
             // where a ticked one leaves 0. The ticked short-tender box adds nothing to it.
             t.Child<QCheckBox>("chkOpenDrawer")->setChecked(false);
             t.Child<QCheckBox>("chkShortAmountTenderEnabled")->setChecked(true);
         },
         "00020000000000"},
        {"tender change due", 32, [](KeysFormsTest& t) { return t.Open<TfrmEcrPrgSharp750FuncKeyTender>(); },
         [](KeysFormsTest& t) {
             // Both ticks leave the fourth character at 0, so the 1 in the third place comes from
             // Change Due.
             t.Child<QCheckBox>("chkOpenDrawer")->setChecked(true);
             t.Child<QCheckBox>("chkShortAmountTenderEnabled")->setChecked(true);
             t.Child<QCheckBox>("chkChangeDue")->setChecked(true);
         },
         "00100000000000"},
        {"gratuity", 56, [](KeysFormsTest& t) { return t.Open<TfrmEcrPrgSharp750FuncKeyGratuity>(); },
         [](KeysFormsTest& t) {
             // 15 is stored in hundredths as 001500, followed by 8 for the sign's second entry
             // and, two places later, 2 for tax 2.
             t.Child<QLineEdit>("edtRate")->setText("15");
             t.Child<QComboBox>("cbxSign")->setCurrentIndex(1);
             t.Child<QCheckBox>("chkTaxable2Delete")->setChecked(true);
         },
         "0015008002"},
    };
    OpenTable("tEcrPrgSharp750FuncKeys");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Selected before the form opens, because the form binds to the current row.
        GoToKey(c.key);
        c.open(*this);
        c.edit(*this);
        Ok();
        std::string expected = c.expected;
        // Filling up with zeros makes the comparison cover the whole string, so a control that
        // writes outside its own place fails.
        expected.resize(TFuncKeyOptionImage::kSize, '0');
        EXPECT_EQ(Options(c.key), expected);
        EXPECT_EQ(table->State(), dsBrowse);
        // Removes the form before the next case opens one. If closing has already freed it, the
        // pointer is null.
        delete form.data();
    }
}

TEST_F(KeysFormsTest, TextThatIsNoNumberKeepsTheFormOpen) {
    OpenTable("tEcrPrgSharp750FuncKeys");
    SetOptions(1, "0012500000000000");
    // In place before OK is clicked, so the message is recorded in texts.
    RecordingMessages messages;
    Open<TFrmEcrPrgSharp750FuncKeyPercent>();
    Child<QLineEdit>("edtRate")->setText("12,x");
    Ok();
    // The QPointer is tested first, since a form that closed could already be deleted.
    EXPECT_TRUE(form && form->isVisible());
    EXPECT_EQ(messages.texts.size(), 1u);
    // The rate stored before is kept: the rejected text changes nothing in the row.
    EXPECT_EQ(Options(1).substr(0, 6), "001250");
}

// The halo-only forms store at once when shown: a fresh key becomes "0"s.
TEST_F(KeysFormsTest, HaloFormsStoreWhenShown) {
    OpenTable("tEcrPrgSharp750FuncKeys");
    GoToKey(49);
    // Needed before Open, because this form writes the options while it is being shown, without an
    // OK.
    table->Edit();
    Open<TfrmEcrPrgSharp750FuncKeyCID>();
    EXPECT_EQ(Child<QLineEdit>("edtHalo")->text(), "0");
    // Read from the current record directly; Options() would first walk the table and leave the
    // row being edited.
    EXPECT_EQ(table->FieldByName("Options").AsBytes(), std::string(TFuncKeyOptionImage::kSize, '0'));
}

// ---- the list form ----------------------------------------------------------

TEST_F(KeysFormsTest, ListFormOpensTheSelectedKeysForm) {
    OpenTable("tEcrPrgSharp750FuncKeys");
    SetOptions(2, "0012500000000000");
    auto* f = Open<TfrmEcrPrgSharp750FuncKeys>(prg);
    EXPECT_EQ(f->windowTitle(), "Function Keys");
    EXPECT_FALSE(f->btnOK->isVisible());
    ASSERT_EQ(f->lbxFctnKeys->count(), 54);
    EXPECT_EQ(f->lbxFctnKeys->item(0)->text(), "%1");
    // Strictly rising titles, so the list is sorted and holds no title twice.
    for (int i = 1; i < f->lbxFctnKeys->count(); ++i)
        EXPECT_LT(f->lbxFctnKeys->item(i - 1)->text(), f->lbxFctnKeys->item(i)->text());
    // Selected by exact title, so the test does not depend on the row that "%2" takes in the
    // sorted list.
    f->lbxFctnKeys->setCurrentItem(f->lbxFctnKeys->findItems("%2", Qt::MatchExactly).value(0));

    QString caption, rate;
    // Queued before the click, because btnMaintain opens the key's form modally and the click
    // returns after that form has closed. The timer then fires inside the modal loop and plays the
    // user.
    QTimer::singleShot(0, [&] {
        auto* key = qobject_cast<TFrmEcrPrgSharp750FuncKey*>(QApplication::activeModalWidget());
        if (!key) {
            // Some other modal window is closed, so the click can return and the comparisons below
            // fail instead of the test hanging.
            if (QApplication::activeModalWidget())
                QApplication::activeModalWidget()->close();
            return;
        }
        caption = key->windowTitle();
        auto* edit = key->findChild<QLineEdit*>("edtRate");
        rate = edit->text();
        edit->setText("7.25");
        // Stores the new rate through the key form's own OK, just as when it is opened directly.
        key->btnOK->click();
        if (key->isVisible())
            key->close(); // a failed OK must not leave the test waiting
    });
    f->btnMaintain->click();
    // Opened from the list, the form carries the key's title; opened directly, it is called
    // "Percent Key".
    EXPECT_EQ(caption, "%2");
    EXPECT_EQ(rate, "12.5");
    EXPECT_EQ(table->State(), dsBrowse);
    // 7.25 is stored in hundredths as 000725, in place of the 001250 set at the start.
    EXPECT_EQ(Options(2).substr(0, 6), "000725");
}

TEST_F(KeysFormsTest, KeyWithoutFormIsUnsupported) {
    OpenTable("tEcrPrgSharp750FuncKeys");
    TdmEcrPrgSharp750FuncKeys dm;
    // The data module works without a list form here, so it has to be given the table and source
    // by hand.
    dm.SetTable(table, source.get());
    // The same 54 keys that the list form shows. Key numbers have gaps, so a key is looked up by
    // number, not by index.
    EXPECT_EQ(dm.Keys().size(), 54u);
    EXPECT_EQ(dm.FindKey(23), nullptr);
    EXPECT_EQ(dm.FindKey(56)->Title, "Gratuity %");
    EXPECT_EQ(dm.FindKey(53)->Title, "Check Cashing 4 Halo");
    // Built by hand because FindKey has no entry for 23. Maintaining it has to end in a message,
    // with no form opened and the table left in browse state.
    TFunctionKey key23("Key 23", 23);
    RecordingMessages messages;
    dm.FunctionKey1Maintain(&key23);
    EXPECT_EQ(messages.texts, std::vector<std::string>{"Unsupported Option"});
    EXPECT_EQ(table->State(), dsBrowse);
}

} // namespace
} // namespace ecr
