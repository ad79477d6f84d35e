// The forms of the date-time, grand-total, Z-counter and system-parameter
// tables, driven offscreen through their named controls.
#include "models/sharp750/EcrPrgSharp750SrvDm.h"
#include "models/sharp750/forms/EcrPrgSharp750DateTimeFm.h"
#include "models/sharp750/forms/EcrPrgSharp750GTFm.h"
#include "models/sharp750/forms/EcrPrgSharp750SrvFm.h"
#include "models/sharp750/forms/Sharp750Forms.h"
#include "platform/db/DataSet.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/sharp750/Sharp750TestSupport.h"
#include "tests/models/sharp750/system/SystemTestSupport.h"

#include <QApplication>
#include <QPointer>
#include <QValidator>

#include <gtest/gtest.h>

#include <memory>

namespace ecr {
namespace {

using test::EncodeCurrent;
using test::Sharp750Test;
using test::StillClock;

// Operates the forms of the 750's system tables offscreen: a record is written, a form is opened
// on it, and its named controls are read, changed and closed with OK or Cancel before the record
// is checked again. A test sets currentClass and calls SetFields first, since that works on the
// table directly, and then Open, which sets the table, data source and form that Int, Child and
// Closed depend on. SrvFormTest wraps these steps for the system parameters.
class SystemFormsTest : public Sharp750Test {
protected:
    void TearDown() override {
        // The pointer is already null if the form has deleted itself, and deleting null does
        // nothing. The form goes before the data source it was created with.
        delete form.data();
        source.reset();
        Sharp750Test::TearDown();
    }
    // Opens form F on the model's table of class `cls`, shown and activated.
    template <class F> F* Open(const char* cls) {
        prg = model.FindPrgByClass(cls);
        table = &prg->OpenPrgTable();
        table->First();
        source = std::make_unique<TDataSource>(table);
        F* f = TFrmEcrPrgMnt::CreateMnt<F>(nullptr, prg, table, source.get());
        form = f;
        f->show();
        QApplication::processEvents();
        // Activation is called directly, so the activation code has run before Open returns,
        // whatever window events the offscreen platform delivers.
        f->FormActivate();
        return f;
    }
    // Finds the table through currentClass because the table member is not set until Open. All
    // values pass as floating point, so one list serves integer, money and flag fields; an empty
    // list changes no field but still posts the record.
    void SetFields(const std::vector<std::pair<const char*, double>>& values) {
        TTable& t = model.FindPrgByClass(currentClass)->OpenPrgTable();
        t.First();
        t.Edit();
        for (const auto& [name, v] : values)
            t.FieldByName(name).SetAsFloat(v);
        t.Post();
    }
    // Reads the record under the cursor, which is why tests move to the first record after closing
    // a form.
    int Int(const char* field) { return table->FieldByName(field).AsInteger(); }
    template <class W> W* Child(const char* name) {
        W* w = form->findChild<W*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Deferred deletions wait for the event loop, which does not run here, so they are carried out
    // by hand. A form counts as closed whether it was deleted or only hidden.
    bool Closed() {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return form.isNull() || !form->isVisible();
    }

    tEcrSharp750RAC1B model;
    const char* currentClass = "";
    tEcrPrg* prg = nullptr;
    TTable* table = nullptr;
    std::unique_ptr<TDataSource> source;
    // Becomes null when the form is destroyed, so Closed and TearDown can still ask about a form
    // that has deleted itself.
    QPointer<TFrmEcrPrgMnt> form;
};

TEST_F(SystemFormsTest, FormsAreRegisteredByTheirNames) {
    RegisterSharp750Forms();
    // The other tests create their form by its C++ type, so the lookup by name is checked
    // separately here.
    for (const char* name : {"TfrmEcrPrgSharp750DateTime", "TfrmEcrPrgSharp750GT",
                             "TFrmEcrPrgSharp750ZCounts", "TFrmEcrPrgSharp750Srv"})
        EXPECT_TRUE(ui::FormRegistry::Instance().IsRegistered(name)) << name;
}

// ---- date and time ----------------------------------------------------------

TEST_F(SystemFormsTest, DateTimeShowsClockAndTableAndStoresTheRegisterGroup) {
    // The clock and the record hold different dates, times and weekdays, so a group of controls
    // that showed the wrong source would fail.
    StillClock clock(EncodeDate(2031, 11, 9) + EncodeTime(7, 5, 0));
    currentClass = "tEcrPrgSharp750DateTime";
    SetFields({{"Year", 24},
               {"Month", 1},
               {"Day", 2},
               {"Day of Week", 2},
               {"Hour", 13},
               {"Minute", 45},
               {"Computer", 1}});
    auto* f = Open<TfrmEcrPrgSharp750DateTime>(currentClass);
    EXPECT_FALSE(Child<QGroupBox>("gbxComputer")->isEnabled());
    EXPECT_EQ(Child<QDateEdit>("dtpComputerDate")->date(), QDate(2031, 11, 9));
    EXPECT_EQ(Child<QTimeEdit>("dtpComputerTime")->time(), QTime(7, 5, 0));
    EXPECT_EQ(Child<QComboBox>("cbxComputerDay")->currentText(), "Sunday");
    // The record's two-digit year 24 is shown as 2024.
    EXPECT_EQ(Child<QDateEdit>("dtpRegisterDate")->date(), QDate(2024, 1, 2));
    EXPECT_EQ(Child<QTimeEdit>("dtpRegisterTime")->time(), QTime(13, 45, 0));
    EXPECT_EQ(Child<QComboBox>("cbxRegisterDay")->currentIndex(), 2);
    // The selected item is the value of "Computer": 1 here, and 0 after the change below.
    EXPECT_EQ(Child<TRadioGroup>("rgpSendTo")->ItemIndex(), 1);
    EXPECT_EQ(table->State(), dsBrowse); // activation leaves the table alone

    f->dtpRegisterDate->setDate(QDate(2025, 6, 7)); // a Saturday
    // Setting the date also moves the weekday list, so the 6 stored later for Saturday comes from
    // the date and not from a separate choice.
    EXPECT_EQ(f->cbxRegisterDay->currentText(), "Saturday");
    f->dtpRegisterTime->setTime(QTime(8, 30, 0));
    f->rgpSendTo->SetItemIndex(0);
    f->btnOK->click();
    EXPECT_TRUE(Closed());
    table->First();
    // The year goes back into the record with two digits, 2025 as 25.
    EXPECT_EQ(Int("Year"), 25);
    EXPECT_EQ(Int("Month"), 6);
    EXPECT_EQ(Int("Day"), 7);
    EXPECT_EQ(Int("Day of Week"), 6);
    EXPECT_EQ(Int("Hour"), 8);
    EXPECT_EQ(Int("Minute"), 30);
    EXPECT_EQ(Int("Computer"), 0);
}

// A record that makes no date (month 0) shows the clock in the register group.
TEST_F(SystemFormsTest, DateTimeWithoutARegisterDateShowsTheClock) {
    StillClock clock(EncodeDate(2024, 1, 2) + EncodeTime(13, 45, 0));
    currentClass = "tEcrPrgSharp750DateTime";
    SetFields({{"Year", 0}, {"Month", 0}, {"Day", 0}, {"Day of Week", 0}, {"Computer", 0}});
    Open<TfrmEcrPrgSharp750DateTime>(currentClass);
    EXPECT_EQ(Child<QDateEdit>("dtpRegisterDate")->date(), QDate(2024, 1, 2));
    EXPECT_EQ(Child<QTimeEdit>("dtpRegisterTime")->time(), QTime(13, 45, 0));
    // The weekday comes from the clock too: 2 January 2024 is a Tuesday, although the record holds
    // 0, which would be Sunday.
    EXPECT_EQ(Child<QComboBox>("cbxRegisterDay")->currentText(), "Tuesday");
    EXPECT_EQ(Child<TRadioGroup>("rgpSendTo")->ItemIndex(), 0);
}

// ---- grand totals and Z counters --------------------------------------------

TEST_F(SystemFormsTest, GrandTotalsAreShownReadOnly) {
    currentClass = "tEcrPrgSharp750GTCnsldt";
    SetFields({{"GT 1", 123.45}, {"GT 2", 0}, {"GT 3", -7.5}});
    auto* f = Open<TfrmEcrPrgSharp750GT>(currentClass);
    EXPECT_EQ(f->windowTitle(), "Grand Totals, Consolidated");
    // The caption of the third total carries the minus sign, and the value itself may be negative
    // as well.
    EXPECT_EQ(Child<QLabel>("lblGT3")->text(), "GT 3 (-)");
    for (const char* name : {"edtGT1", "edtGT2", "edtGT3"})
        EXPECT_TRUE(Child<ui::TDBEdit>(name)->isReadOnly()) << name;
    // The edits show the plain number without padding to two decimals, as -7.5 below shows.
    EXPECT_EQ(Child<ui::TDBEdit>("edtGT1")->text(), "123.45");
    EXPECT_EQ(Child<ui::TDBEdit>("edtGT3")->text(), "-7.5");
    f->btnOK->click(); // the record is in edit mode: posted
    EXPECT_TRUE(Closed());
    EXPECT_EQ(table->State(), dsBrowse);
}

TEST_F(SystemFormsTest, GrandTotalsOkInBrowseOnlyCloses) {
    currentClass = "tEcrPrgSharp750GTCurnt";
    auto* f = Open<TfrmEcrPrgSharp750GT>(currentClass);
    // Opening the form leaves the record in edit mode. Cancelling that puts the table back in
    // browse, so OK finds nothing to post and must only close.
    table->Cancel();
    ASSERT_EQ(table->State(), dsBrowse);
    f->btnOK->click();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(table->State(), dsBrowse);
}

TEST_F(SystemFormsTest, ZCountsShowTwelveCounters) {
    currentClass = "tEcrPrgSharp750ZCounts";
    SetFields({{"Transaction Z1", 12}, {"Department Z2", 9876}});
    auto* f = Open<TFrmEcrPrgSharp750ZCounts>(currentClass);
    EXPECT_EQ(f->windowTitle(), "Z Counters");
    EXPECT_EQ(Child<QLabel>("lblConsTransZ1")->text(), "Cons Trans Z1");
    EXPECT_EQ(Child<ui::TDBEdit>("edtTransactionZ1")->text(), "12");
    EXPECT_EQ(Child<ui::TDBEdit>("edtDepartmentZ2")->text(), "9876");
    // This counter was not set, and an empty field shows as empty text, not as 0.
    EXPECT_EQ(Child<ui::TDBEdit>("edtDriveThru")->text(), "");
    EXPECT_EQ(f->findChildren<ui::TDBEdit*>().size(), 12);
}

// ---- system parameters ------------------------------------------------------

class SrvFormTest : public SystemFormsTest {
protected:
    // Fields left out of the list keep what the new record holds; the form is opened only after
    // the values are posted.
    TFrmEcrPrgSharp750Srv* OpenSrv(const std::vector<std::pair<const char*, double>>& values) {
        currentClass = "tEcrPrgSharp750Srv";
        SetFields(values);
        return Open<TFrmEcrPrgSharp750Srv>(currentClass);
    }
    // Collects the texts in list order, which matters because the position of an item is the value
    // stored in the field.
    static QStringList Items(QComboBox* list) {
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items << list->itemText(i);
        return items;
    }
};

TEST_F(SrvFormTest, PagesHoldOneControlPerField) {
    auto* f = OpenSrv({});
    EXPECT_EQ(f->windowTitle(), "Srv Parameters");
    ASSERT_EQ(f->nbkOptions->count(), 3);
    EXPECT_EQ(f->nbkOptions->tabText(0), "901-912");
    EXPECT_EQ(f->nbkOptions->tabText(1), "913-919");
    EXPECT_EQ(f->nbkOptions->tabText(2), "920-981");
    EXPECT_EQ(f->nbkOptions->currentIndex(), 0);
    EXPECT_EQ(f->Lists().size(), 43u);
    EXPECT_EQ(f->findChildren<ui::TDBCheckBox*>().size(), 97);
    // The validator takes at most two digits: 42 is acceptable, while 123 is invalid rather than
    // incomplete, so a line edit refuses the third digit as it is typed.
    const QValidator* digits = f->edtRecordNumTLog->validator();
    ASSERT_NE(digits, nullptr);
    QString text = "42";
    int pos = 0;
    EXPECT_EQ(digits->validate(text, pos), QValidator::Acceptable);
    text = "123";
    EXPECT_EQ(digits->validate(text, pos), QValidator::Invalid);
    EXPECT_EQ(Child<QLabel>("lblRecordNumTLog")->text(), "Rec Num TLog");
    // Every field has its control.
    for (const std::string& field : tEcrPrgSharp750Srv::FieldNames()) {
        // A control is named by a prefix and the field name without spaces, such as cbxRegisterIs
        // for "Register Is". Object names are matched by case, so the one field spelled
        // differently from its control is translated first.
        QString name =
            QString::fromStdString(field == "KP PRint Format Final" ? "KP Print Format Final" : field);
        name.remove(' ');
        // Check boxes, lists and edits are told apart by prefix alone; a new field needs a control
        // with one of these three names.
        const bool found = f->findChild<QWidget*>("chk" + name) || f->findChild<QWidget*>("cbx" + name) ||
                           f->findChild<QWidget*>("edt" + name);
        EXPECT_TRUE(found) << field;
    }
    EXPECT_EQ(Child<ui::TDBCheckBox>("chkDrawerOpenSrvrOnOff")->text(), "Drwr Open On Srvr In/Out");
    EXPECT_EQ(Child<QLabel>("lblGLUPBLUSystem")->text(), "GLU / PBLU");
    EXPECT_EQ(
        Items(Child<QComboBox>("cbxStampLogoMsgControl")),
        (QStringList{"3 Line Hdr", "Logo Only", "Logo & 3 Line Ftr", "6 Line Hdr", "3 Line Hdr & Ftr"}));
    EXPECT_EQ(Items(Child<QComboBox>("cbxIRBaudRate")).size(), 7);
    EXPECT_EQ(Items(Child<QComboBox>("cbxPollingCycle")).last(), "9 Sec");
}

TEST_F(SrvFormTest, ListsShowTheirFieldsAndTheWaitFollowsTheSpeed) {
    auto* f = OpenSrv({{"Register Is", 2},
                       {"SRN Trans Speed", 1},
                       {"SRN Carrier Off Wait", 2},
                       {"Rounding System", -6},
                       {"Stamp Logo Msg Control", 4}});
    EXPECT_EQ(Child<QComboBox>("cbxRegisterIs")->currentText(), "Master");
    EXPECT_EQ(Child<QComboBox>("cbxStampLogoMsgControl")->currentText(), "3 Line Hdr & Ftr");
    // The value -6 belongs to no item, so nothing is selected.
    EXPECT_EQ(Child<QComboBox>("cbxRoundingSystem")->currentIndex(), -1);
    EXPECT_EQ(Items(f->cbxSRNCarrierOffWait), (QStringList{"1.6 msec", "3.2 msec", "4.8 msec", "6.4 msec"}));
    // Wait 2 is the third text of the list for speed 1.
    EXPECT_EQ(f->cbxSRNCarrierOffWait->currentText(), "4.8 msec");
    // A change of speed replaces the wait texts but keeps the chosen position: the third item was
    // 4.8 msec and now reads 9.6 msec.
    f->cbxSRNTransSpeed->setCurrentIndex(0);
    EXPECT_EQ(f->cbxSRNCarrierOffWait->currentText(), "9.6 msec");
    // Only speeds 0 and 1 are used above; speed 2 has no texts and gives an empty list.
    EXPECT_EQ(TFrmEcrPrgSharp750Srv::CarrierWaitTexts(2), QStringList{});
}

TEST_F(SrvFormTest, OkStoresListsAndCheckBoxes) {
    auto* f = OpenSrv({{"Register Is", 2}, {"Rounding System", -6}, {"InLine System", 0}});
    Child<QComboBox>("cbxRegisterIs")->setCurrentIndex(3);
    // The speed is set before the wait because the texts of the wait list depend on it.
    f->cbxSRNTransSpeed->setCurrentIndex(1);
    f->cbxSRNCarrierOffWait->setCurrentIndex(0);
    // A click toggles the box, so the field was set to 0 beforehand to make the result true.
    Child<ui::TDBCheckBox>("chkInLineSystem")->click();
    f->btnOK->click();
    EXPECT_TRUE(Closed());
    table->First();
    EXPECT_EQ(Int("Register Is"), 3);
    EXPECT_EQ(Int("SRN Trans Speed"), 1);
    EXPECT_EQ(Int("SRN Carrier Off Wait"), 0);
    EXPECT_EQ(Int("Rounding System"), -6); // no selection: the value stays
    EXPECT_TRUE(table->FieldByName("InLine System").AsBoolean());
    // The next send writes the received Rounding nibble 1 back, and 1 Mbps at 1.6 msec as 09.
    const std::string image = EncodeCurrent(*prg);
    // Two hexadecimal characters make one byte, so offsets 2, 78 and 86 are bytes 1, 39 and 43
    // counted from zero.
    EXPECT_EQ(image.substr(2, 2), "10");
    EXPECT_EQ(image.substr(78, 2), "03");
    EXPECT_EQ(image.substr(86, 2), "09");
}

TEST_F(SrvFormTest, CancelLeavesTheRecordUnchanged) {
    auto* f = OpenSrv({{"Register Is", 2}, {"Rounding System", -6}});
    // A list and a check box are both changed, since Cancel has to discard either kind of edit.
    Child<QComboBox>("cbxRegisterIs")->setCurrentIndex(0);
    Child<ui::TDBCheckBox>("chkTareAllowed")->click();
    f->btnCancel->click();
    EXPECT_TRUE(Closed());
    table->First();
    EXPECT_EQ(Int("Register Is"), 2);
    EXPECT_EQ(Int("Rounding System"), -6);
    EXPECT_FALSE(table->FieldByName("Tare Allowed").AsBoolean());
}

} // namespace
} // namespace ecr
