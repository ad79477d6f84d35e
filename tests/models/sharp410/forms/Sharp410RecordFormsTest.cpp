// The 410 record and control forms, the SRV parameter form and the date-time
// and preset forms, driven by their named controls.
#include "models/sharp410/forms/Sharp410RecordForms.h"
#include "models/sharp410/forms/EcrPrgSharp410DateTimeFm.h"
#include "models/sharp410/forms/EcrPrgSharp410PresetFm.h"
#include "models/sharp410/forms/EcrPrgSharp410SrvParameterFm.h"
#include "platform/db/Field.h"
#include "platform/ui/testing/Focus.h"
#include "tests/models/sharp410/forms/Sharp410FormsSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <map>

namespace ecr::test {
namespace {

using Values = std::map<std::string, std::string>;

// Shared steps for the form tests: a test first stores a row in the program's table, then opens
// the form on it, changes controls or fields, and reads the table again after OK.
class Sharp410RecordForms : public Sharp410Forms {
protected:
    // Writes a single row, passing each value as text so that the field converts it to the
    // column's own type. Columns missing from values are not assigned here.
    void SetRow(const std::string& prgClass, const Values& values) {
        FillRows(Table(prgClass), 1, [&](TDataSet& t, int) {
            for (const auto& [field, value] : values)
                t.FieldByName(field).SetAsString(value);
        });
    }
    // Picks an entry as a user would. Qt emits activated only for user interaction, so
    // setCurrentIndex alone would not reach a handler of that signal, and it is emitted by hand. A
    // failed ASSERT_GE leaves just this helper; the calling test runs on.
    static void Choose(QComboBox* list, const QString& text) {
        const int index = list->findText(text);
        ASSERT_GE(index, 0) << text.toStdString();
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
};

TEST_F(Sharp410RecordForms, CashierRefusesTheFirstValueOutOfRange) {
    // A null message means that the values are accepted, and zeroed then is null too. Otherwise
    // zeroed names the one column that the check resets to 0.
    struct Case {
        Values values;
        const char* message;
        const char* zeroed;
    };
    // The limits are tried on both sides: 21 is refused and 20 accepted, 10000 refused and 9999
    // accepted, 3 refused and 2 accepted. The first case breaks two limits at once to show which
    // one is reported.
    const Case cases[] = {
        {{{"Cashier Num", "21"}, {"Code", "10000"}}, "Max Amount is 20", "Cashier Num"},
        {{{"Cashier Num", "-1"}}, "Min Amount is 0", "Cashier Num"},
        {{{"Code", "10000"}}, "Max Amount is 9999", "Code"},
        {{{"Drawer Open", "3"}}, "Drawer Open can only be from 0-2", "Drawer Open"},
        {{{"Drawer Open", "-1"}}, "Drawer Open can only be from 0-2", "Drawer Open"},
        {{{"Cashier Num", "20"}, {"Code", "9999"}, {"Drawer Open", "2"}}, nullptr, nullptr},
    };
    SetRow("tEcrPrgSharp410Cashier", {{"Cashier Num", "1"}, {"Code", "1"}, {"Drawer Open", "0"}});
    auto* form = Open<TfrmEcrPrgSharp410Cashier>("tEcrPrgSharp410Cashier", "TfrmEcrPrgSharp410Cashier");
    TTable& t = *form->tblToUse;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message ? c.message : "accepted");
        // All three columns go back to a valid 1, so a value left by the previous case cannot
        // cause the message of this one.
        for (const char* f : {"Cashier Num", "Code", "Drawer Open"})
            t.FieldByName(f).SetAsInteger(1);
        for (const auto& [field, value] : c.values)
            t.FieldByName(field).SetAsString(value);
        ScriptedMessages messages;
        if (c.message)
            messages.Expect(c.message);
        // Leaving the Code box checks all three columns, not just its own: the cases for Cashier
        // Num and Drawer Open are triggered from here as well. The answer must be scripted before
        // this call, because the message appears during it.
        ui::test::LeaveFocus(form->findChild<QWidget*>("edtCode"));
        EXPECT_TRUE(messages.AllAnswered());
        EXPECT_EQ(messages.Seen().size(), c.message ? 1u : 0u);
        if (c.zeroed) {
            EXPECT_EQ(t.FieldByName(c.zeroed).AsInteger(), 0);
        }
        // With Cashier Num 21 and Code 10000 the check stops at the cashier number. That column
        // becomes 0, while Code keeps its bad value until a later check. The fallback to "" is
        // needed because a std::string must not be built from a null pointer.
        if (c.values.count("Code") && std::string(c.message ? c.message : "") == "Max Amount is 20") {
            EXPECT_EQ(t.FieldByName("Code").AsInteger(), 10000);
        }
    }
}

TEST_F(Sharp410RecordForms, DepartmentListsStandForTheirColumns) {
    // The stored codes differ from each other where possible, so that a list bound to the wrong
    // column would mostly show a wrong text. Sign is a boolean column shown as a list: False reads
    // "Plus (+)".
    SetRow("tEcrPrgSharp410Dept", {{"Dept Code", "1"},
                                   {"Sign", "False"},
                                   {"Amount Entry Type", "2"},
                                   {"Scale Entry", "1"},
                                   {"Registration Type", "2"},
                                   {"Department Type", "0"},
                                   {"Price", "1"}});
    auto* form = Open<TfrmEcrPrgSharp410Dept>("tEcrPrgSharp410Dept", "TfrmEcrPrgSharp410Dept");
    EXPECT_EQ(form->cbxSign->currentText(), "Plus (+)");
    EXPECT_EQ(form->cbxAmtEntry->currentText(), "Preset");
    EXPECT_EQ(form->cbxScale->currentText(), "Allowed");
    EXPECT_EQ(form->cbxRegistrationType->currentText(), "SIF");
    EXPECT_EQ(form->cbxDepartmentType->currentText(), "Normal");
    EXPECT_EQ(form->chkItemVP->text(), "Item VP Compulsory");

    // Price: 9999.99 stays, 10000 and -1 become 0.
    TTable& t = *form->tblToUse;
    const std::tuple<const char*, const char*, const char*> prices[] = {
        {"9999.99", nullptr, "9999.99"},
        {"10000", "Max Amount is $9999.99", "0"},
        {"-1", "Min Amount is 0", "0"}};
    // The value goes straight into the field and the check runs when the Price box loses focus.
    // The last case leaves 0 in the record, which is the price expected after OK further down.
    for (const auto& [value, message, stored] : prices) {
        t.FieldByName("Price").SetAsString(value);
        ScriptedMessages messages;
        if (message)
            messages.Expect(message);
        ui::test::LeaveFocus(form->findChild<QWidget*>("edtPrice"));
        EXPECT_TRUE(messages.AllAnswered());
        EXPECT_EQ(t.FieldByName("Price").AsString(), stored);
    }

    // These lists are changed without the activated signal, so OK itself has to carry their
    // indexes into the record. Index 1 of Sign becomes True and index 2 of Department Type becomes
    // 2, while Amount Entry Type keeps the 2 it was loaded with.
    form->cbxSign->setCurrentIndex(1);
    form->cbxDepartmentType->setCurrentIndex(2);
    form->btnOK->click();
    EXPECT_EQ(
        PrgRows(Table("tEcrPrgSharp410Dept"), {"Sign", "Department Type", "Amount Entry Type", "Price"}),
        (std::vector<std::string>{"True|2|2|0"}));
}

TEST_F(Sharp410RecordForms, DirectKeyTypeEnablesAndClearsTheCodes) {
    // Three different non-zero codes make it visible which of them a change of type clears and
    // which it keeps.
    SetRow("tEcrPrgSharp410DirectKey",
           {{"Number", "1"}, {"Type", "2"}, {"Code1", "11"}, {"Code2", "22"}, {"Code3", "33"}});
    auto* form = Open<TfrmEcrPrgSharp410DirectKey>("tEcrPrgSharp410DirectKey", "TfrmEcrPrgSharp410DirectKey");
    auto* code1 = form->findChild<QWidget*>("edtCode1");
    auto* code2 = form->findChild<QWidget*>("edtCode2");
    auto* code3 = form->findChild<QWidget*>("edtCode3");
    EXPECT_EQ(form->cbxType->currentText(), "PLU");
    EXPECT_TRUE(code1->isEnabled() && code2->isEnabled() && code3->isEnabled());
    TTable& t = *form->tblToUse;
    // Going from PLU to Dept leaves one usable code: Code1 keeps 11, while Code2 and Code3 are
    // disabled and set to 0 in the record at once, before OK is pressed.
    Choose(form->cbxType, "Dept");
    EXPECT_TRUE(code1->isEnabled());
    EXPECT_FALSE(code2->isEnabled() || code3->isEnabled());
    EXPECT_EQ(t.FieldByName("Code1").AsInteger(), 11);
    EXPECT_EQ(t.FieldByName("Code2").AsInteger(), 0);
    EXPECT_EQ(t.FieldByName("Code3").AsInteger(), 0);
    // Inhibited allows no code, so the remaining 11 is cleared too. The type itself is stored as
    // 0, which gives the row 0|0|0|0.
    Choose(form->cbxType, "Inhibited");
    EXPECT_FALSE(code1->isEnabled());
    EXPECT_EQ(t.FieldByName("Code1").AsInteger(), 0);
    form->btnOK->click();
    EXPECT_EQ(PrgRows(Table("tEcrPrgSharp410DirectKey"), {"Type", "Code1", "Code2", "Code3"}),
              (std::vector<std::string>{"0|0|0|0"}));
}

TEST_F(Sharp410RecordForms, EveryFormBindsColumnsOfItsTable) {
    struct Case {
        const char* prg;
        const char* form;
        std::vector<const char*> boxes; // named boxes bound to a column
    };
    // The names are samples from each form, often the first and last box of a numbered series such
    // as edtTare1 and edtTare9, which shows that the series is built to its end.
    const Case cases[] = {
        {"tEcrPrgSharp410LinkPLU", "TfrmEcrPrgSharp410LinkPLU", {"edtNumber", "edtPLUCode", "edtLinkPLU5"}},
        {"tEcrPrgSharp410MixMatch",
         "TFrmEcrPrgSharp410MixMatchFm",
         {"edtTableNum", "edtMatchCount", "edtAdjustAmount"}},
        {"tEcrPrgSharp410PBLUCode",
         "TFrmEcrPrgSharp410PBLUCode",
         {"edtStartCode", "edtEndCode", "edtCurrentCode"}},
        {"tEnkWhqPokvn354HGT3Wzgb", "TFpeHesZgoEseep931YTE2Lhjs", {"edtSecretCode"}},
        {"tEcrPrgSharp410ScaleTare", "TFrmEcrPrgSharp410ScaleTare", {"edtTare1", "edtTare9"}},
        {"tEcrPrgSharp410SetPLU", "TFrmEcrPrgSharp410SetPLU", {"edtNumber", "edtTiedPLU10"}},
        {"tEcrPrgSharp410SlipText", "TFrmEcrPrgSharp410SlipText", {"edtLogo1", "edtLogo3"}},
        {"tEcrPrgSharp410CurrentGT", "TFrmEcrPrgSharp410CurrentGT", {"edtGT1", "edtTrainGT", "edtBalanceGT"}},
        {"tEcrPrgSharp410CurrentZCount", "TFrmEcrPrgSharp410CurrentZCount", {"edtGeneralZ1", "edtDailyZ2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        // Opening through the common base type is enough here, because the boxes are looked up by
        // object name instead of through members of the form.
        auto* form = Open<TFrmEcrPrgMnt>(c.prg, c.form);
        for (const char* name : c.boxes) {
            // findChild gives null when the name or the type does not match. The ASSERT stops the
            // test there, before box is dereferenced for its field.
            auto* box = form->findChild<ui::TDBEdit*>(name);
            ASSERT_NE(box, nullptr) << name;
            EXPECT_NE(box->Field(), nullptr) << name;
        }
        CloseForms();
    }
}

TEST_F(Sharp410RecordForms, GrandTotalsAndZCountersOnlyShow) {
    // The braces make an initializer list, so each tuple must have the same type; all of them hold
    // three const char pointers.
    for (const auto& [prg, form, field] :
         {std::tuple{"tEcrPrgSharp410CurrentGT", "TFrmEcrPrgSharp410CurrentGT", "GT 1"},
          std::tuple{"tEcrPrgSharp410CurrentZCount", "TFrmEcrPrgSharp410CurrentZCount", "General Z1"}}) {
        SCOPED_TRACE(form);
        SetRow(prg, {{field, "7"}});
        auto* f = Open<TSharp410ControlFieldsForm>(prg, form);
        EXPECT_FALSE(f->Edit(field)->isEnabled());
        // The disabled box keeps a user from typing, but the open table can still be written. The
        // 9 placed in the field shows that OK does not save it either: the stored value remains 7.
        f->tblToUse->FieldByName(field).SetAsString("9");
        f->btnOK->click();
        EXPECT_EQ(PrgRows(Table(prg), {field}), (std::vector<std::string>{"7"}));
        CloseForms();
    }
}

// ---- SRV parameters ------------------------------------------------------------------------

TEST_F(Sharp410RecordForms, SrvParameterListsLoadAndStoreTheirColumns) {
    // Boolean columns and numbered columns are mixed on purpose, since both kinds are shown as
    // lists: Tare Entry True selects "Allowed", and Scale Weight Unit 2 selects the entry with
    // that number.
    SetRow("tEcrPrgSharp410SRVParameter", {{"Tare Entry", "True"},
                                           {"Scale Weight Unit", "2"},
                                           {"Stamp Logo Msg Control", "5"},
                                           {"ST Repeat", "1"},
                                           {"Tax System", "1"},
                                           {"GT1 On Z", "True"}});
    auto* form =
        Open<TFrmEcrPrgSharp410SrvParameter>("tEcrPrgSharp410SRVParameter", "TFrmEcrPrgSharp410SrvParameter");
    EXPECT_EQ(form->nbkOptions->count(), 2);
    EXPECT_EQ(form->nbkOptions->tabText(0), "901-912");
    EXPECT_EQ(form->nbkOptions->tabText(1), "913-981");
    // The two counts guard against a list or check box being lost from the form. A count alone
    // would not notice a misspelt column, so the loop below also requires a field behind each
    // check box.
    EXPECT_EQ(form->Lists.size(), 33u);
    EXPECT_EQ(form->Checks.size(), 87u);
    for (ui::TDBCheckBox* check : form->Checks)
        EXPECT_NE(check->Field(), nullptr) << check->objectName().toStdString();
    auto list = [&](const char* name) { return form->findChild<QComboBox*>(name); };
    EXPECT_EQ(list("cbxTareEntry")->currentText(), "Allowed");
    EXPECT_EQ(list("cbxScaleWeightUnit")->currentText(), "2ID(3ID) + 2DD");
    EXPECT_EQ(list("cbxStampLogoMsgControl")->currentText(), "3 Line Hdr & Ftr");
    EXPECT_EQ(list("cbxSTRepeat")->currentText(), "Once Only");
    EXPECT_TRUE(form->findChild<QCheckBox*>("chkGT1OnZ")->isChecked());
    EXPECT_EQ(form->findChild<QCheckBox*>("chkHashEffHrlySalesTTl")->text(), "Hash Effects Hourly Sales");

    const std::vector<std::string> columns = {"Tare Entry", "Scale Weight Unit", "Stamp Logo Msg Control",
                                              "ST Repeat",  "Tax System",        "GT1 On Z"};
    // Taken before the untouched OK, so that the comparison shows whether loading and storing are
    // exact inverses for these columns.
    const std::vector<std::string> before = PrgRows(Table("tEcrPrgSharp410SRVParameter"), columns);
    auto* again =
        Open<TFrmEcrPrgSharp410SrvParameter>("tEcrPrgSharp410SRVParameter", "TFrmEcrPrgSharp410SrvParameter");
    again->btnOK->click(); // untouched: the loaded values go back
    EXPECT_EQ(PrgRows(Table("tEcrPrgSharp410SRVParameter"), columns), before);

    CloseForms();
    form =
        Open<TFrmEcrPrgSharp410SrvParameter>("tEcrPrgSharp410SRVParameter", "TFrmEcrPrgSharp410SrvParameter");
    // Index 0 has to turn back into the boolean False for Tare Entry, whereas index 2 of Tax
    // System is stored as the number 2.
    form->findChild<QComboBox*>("cbxTareEntry")->setCurrentIndex(0);
    form->findChild<QComboBox*>("cbxTaxSystem")->setCurrentIndex(2);
    form->btnOK->click();
    EXPECT_EQ(PrgRows(Table("tEcrPrgSharp410SRVParameter"), {"Tare Entry", "Tax System"}),
              (std::vector<std::string>{"False|2"}));
}

// ---- date and time -------------------------------------------------------------------------

TEST_F(Sharp410RecordForms, DateTimeShowsTheStoredTimeOrToday) {
    // The expected register side of the form for one stored row. weekday is an index counted from
    // Sunday as 0, and -1 means that no day is selected.
    struct Case {
        Values stored;
        QDate date;
        QTime time;
        int weekday;
        int send;
    };
    const QDate today(2024, 2, 29);
    // Year 5 is read as 2005, while 2024 is taken as it stands. Month 0 makes no valid date, so
    // the second case falls back to the current date and also to the current time, 13:05, although
    // hour 1 and minute 0 would be valid. The third case stores no Day of Week and shows none.
    const Case cases[] = {
        {{{"Year", "5"},
          {"Month", "3"},
          {"Day", "9"},
          {"Hour", "14"},
          {"Minute", "30"},
          {"Day of Week", "3"},
          {"Computer", "1"}},
         QDate(2005, 3, 9),
         QTime(14, 30),
         3,
         1},
        {{{"Year", "5"}, {"Month", "0"}, {"Day", "9"}, {"Hour", "1"}, {"Minute", "0"}, {"Computer", "0"}},
         today,
         QTime(13, 5),
         4,
         0},
        {{{"Year", "2024"}, {"Month", "1"}, {"Day", "2"}, {"Hour", "3"}, {"Minute", "4"}, {"Computer", "0"}},
         QDate(2024, 1, 2),
         QTime(3, 4),
         -1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.date.toString().toStdString());
        SetRow("tEcrPrgSharp410DateTime", c.stored);
        auto* form =
            Open<TFrmEcrPrgSharp410DateTime>("tEcrPrgSharp410DateTime", "TFrmEcrPrgSharp410DateTime");
        // The computer side shows the current day whatever the row holds, and it cannot be edited.
        EXPECT_EQ(form->dtpCompDate->date(), today);
        EXPECT_EQ(form->cbxCompDay->currentText(), "Thursday");
        EXPECT_FALSE(form->dtpCompDate->isEnabled());
        EXPECT_EQ(form->dtpRegDate->date(), c.date);
        EXPECT_EQ(form->dtpRegTime->time(), c.time);
        EXPECT_EQ(form->cbxRegDay->currentIndex(), c.weekday);
        EXPECT_EQ(form->rgSend->ItemIndex(), c.send);
        CloseForms();
    }
    // A four-digit year survives an OK without changes.
    auto* form = Open<TFrmEcrPrgSharp410DateTime>("tEcrPrgSharp410DateTime", "TFrmEcrPrgSharp410DateTime");
    // The row still comes from the last case of the loop, so the order of the cases matters: its
    // year 2024 must be written back as 2024 and not shortened to 24.
    form->btnOK->click();
    EXPECT_EQ(PrgRows(Table("tEcrPrgSharp410DateTime"), {"Year", "Month", "Day", "Hour", "Minute"}),
              (std::vector<std::string>{"2024|1|2|3|4"}));
}

TEST_F(Sharp410RecordForms, DateTimeStoresTheRegisterPickers) {
    // Every column stored here gets a different value below, so the final row can come only from
    // the controls.
    SetRow(
        "tEcrPrgSharp410DateTime",
        {{"Year", "5"}, {"Month", "3"}, {"Day", "9"}, {"Hour", "14"}, {"Minute", "30"}, {"Computer", "1"}});
    auto* form = Open<TFrmEcrPrgSharp410DateTime>("tEcrPrgSharp410DateTime", "TFrmEcrPrgSharp410DateTime");
    form->dtpRegDate->setDate(QDate(1999, 12, 31)); // a Friday
    EXPECT_EQ(form->cbxRegDay->currentText(), "Friday");
    form->cbxRegDay->setCurrentIndex(1); // the user may still pick another day
    // The seconds have no column and are dropped. The year is stored as its distance from 2000, so
    // 1999 becomes -1. Monday, index 1, is kept even though the date is a Friday.
    form->dtpRegTime->setTime(QTime(23, 59, 58));
    form->rgSend->SetItemIndex(0);
    form->btnOK->click();
    EXPECT_EQ(PrgRows(Table("tEcrPrgSharp410DateTime"),
                      {"Year", "Month", "Day", "Day of Week", "Hour", "Minute", "Computer"}),
              (std::vector<std::string>{"-1|12|31|1|23|59|0"}));
}

// ---- preset options ------------------------------------------------------------------------

TEST_F(Sharp410RecordForms, PresetRangeChecksRefuseAndZero) {
    struct Case {
        const char* column;
        const char* text;
        const char* message; // nullptr: accepted
    };
    // Both sides of a limit are tried where it matters: 64 passes and 65 fails, 254 passes and 255
    // fails. 999 lies outside 1 to 254 but is accepted as the value that disables power saving.
    const Case cases[] = {
        {"Slip Initial Feed", "65", "Value for Slip Initial Feed must be between 0 and 64."},
        {"Slip Initial Feed", "64", nullptr},
        {"Slip Max Line", "99", nullptr},
        {"Num Lines After ST", "10", "Value for Num Lines After ST must be between 0 and 9."},
        {"Till Timer", "256", "Value for Till Timer must be between 0 and 255."},
        {"Hourly Report Start Time", "24", "Value for Hourly Report Start Time must be between 0 and 23."},
        {"Power Saving Time", "0",
         "Value for Power Saving Time must be between 1 and 254 \n\ror equal to 999 to disable."},
        {"Power Saving Time", "255", "must be between 1 and 254"},
        {"Power Saving Time", "254", nullptr},
        {"Power Saving Time", "999", nullptr},
    };
    auto* form = Open<TFrmEcrPrgSharp410Preset>("tEcrPrgSharp410Preset", "TFrmEcrPrgSharp410Preset");
    TTable& t = *form->tblToUse;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.column) + " " + c.text);
        ui::TDBEdit* box = form->Edits.at(c.column);
        // setText alone does not emit textEdited, which Qt keeps for user edits. Emitting it makes
        // the change count as typed, so that leaving the box has something to check.
        box->setText(c.text);
        emit box->textEdited(c.text);
        ScriptedMessages messages;
        if (c.message)
            messages.Expect(c.message);
        ui::test::LeaveFocus(box);
        EXPECT_TRUE(messages.AllAnswered());
        EXPECT_EQ(messages.Seen().size(), c.message ? 1u : 0u);
        // A refused value becomes 0 in the record and in the box. For Power Saving Time that 0 is
        // itself outside the range, so the second departure below also shows that the replacement
        // value is not refused again.
        EXPECT_EQ(t.FieldByName(c.column).AsString(), c.message ? "0" : c.text);
        if (c.message) {
            EXPECT_EQ(box->text(), "0");
        }
        // Left again without a change: no second check.
        ScriptedMessages none;
        ui::test::LeaveFocus(box);
        EXPECT_TRUE(none.Seen().empty());
    }
}

TEST_F(Sharp410RecordForms, PresetListsAndNewRecordDefault) {
    TTable& rows = Rows("tEcrPrgSharp410Preset");
    // The table must be empty before the form opens, because that is what makes the form start a
    // new record instead of editing a stored one.
    rows.EmptyTable();
    auto* form = Open<TFrmEcrPrgSharp410Preset>("tEcrPrgSharp410Preset", "TFrmEcrPrgSharp410Preset");
    TTable& t = *form->tblToUse;
    EXPECT_EQ(t.State(), dsInsert);
    // A new record starts with 999, the setting that disables power saving. It is still there
    // after OK, next to the two list choices stored as 1.
    EXPECT_EQ(t.FieldByName("Power Saving Time").AsInteger(), 999);
    EXPECT_NE(form->findChild<ui::TDBCheckBox*>("chkFirstItemLastVoid"), nullptr);
    EXPECT_EQ(form->findChild<ui::TDBCheckBox*>("chkFirstItemLastVoid")->text(),
              "Disable First Item Last Void");
    form->cbxHourlyReportMemType->setCurrentIndex(1);
    form->cbxPowerSavingMode->setCurrentIndex(1);
    form->btnOK->click();
    EXPECT_EQ(PrgRows(Table("tEcrPrgSharp410Preset"),
                      {"Hourly Report Type", "Power Saving Mode", "Power Saving Time"}),
              (std::vector<std::string>{"1|1|999"}));
}

} // namespace
} // namespace ecr::test
