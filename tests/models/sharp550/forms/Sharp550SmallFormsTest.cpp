// The forms of the 550's small tables, its transaction presets and the printed
// listings of its programming tables, driven offscreen by their named controls.
#include "models/sharp550/forms/Sharp550SmallForms.h"
#include "core/framework/EcrForms.h"
#include "models/sharp550/forms/Sharp550Forms.h"
#include "models/sharp550/forms/Sharp550PrgListings.h"
#include "platform/base/DateTime.h"
#include "platform/db/Table.h"
#include "platform/ui/DBControls.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/FormTestSupport.h"
#include "tests/models/sharp550/Sharp550TestSupport.h"
#include "tests/support/FixedClock.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <gtest/gtest.h>

#include <memory>

namespace ecr::test {
namespace {

// Drives the forms of the 550's small programming tables as a user would, and reads back what they
// store. A test puts rows into a table, opens the registered form on it, works the controls by
// object name, presses OK and compares the table again. The fixture keeps a settable clock
// installed, so that a form asking for today gets a fixed answer. Derived fixtures add the
// transaction preset chooser, which opens further forms on the same table, and the printed
// listings, which are compared as lines of text. Rows must be in place before a form or listing is
// opened.
class Sharp550SmallForms : public Sharp550Test, public TMntFormsOpener {
protected:
    void SetUp() override {
        Sharp550Test::SetUp();
        // Installed before a form can exist, as the date and time form reads the current time when
        // it opens.
        Clock::Install(&clock);
        RegisterSharp550Forms();
    }
    void TearDown() override {
        // Forms close while the clock and the tables are still there. The clock is a member of the
        // fixture, so it has to be uninstalled before the fixture is destroyed.
        CloseForms();
        Clock::Install(nullptr);
        Sharp550Test::TearDown();
    }
    // The registered form `formClass` on the program's own table, shown and activated.
    template <class F> F* Open(const std::string& prgClass, const std::string& formClass) {
        // The caller names the C++ type and the registered class separately, so the bound forms
        // can be opened through their common base.
        return OpenMntForm<F>(Prg(prgClass), formClass);
    }
    TTable& Table(const std::string& prgClass) { return Prg(prgClass).OpenPrgTable(); }
    std::string Field(const std::string& prgClass, const std::string& field) {
        TTable& t = Table(prgClass);
        // Reads the row the table stands on, without looking one up, so it suits the tables that a
        // test filled with a single row.
        return t.FieldByName(field).AsString();
    }

    test::SettableClock clock{EncodeDate(2026, 3, 14) + EncodeTime(14, 5, 0)}; // a Saturday
};

// Types `text` over the edit's contents as a user would, then leaves it.
void TypeInto(QLineEdit* edit, const QString& text) {
    // With the whole content selected, the first character typed replaces it; without this "9"
    // would be added to the old value.
    edit->selectAll();
    for (QChar ch : text) {
        // The key code is 0 because the line edit inserts the event's text. sendEvent delivers at
        // once and takes no ownership, so the event can live on the stack.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(edit, &press);
    }
    // Leaving the field matters for a bound edit: the typed text has to reach the record before
    // the test presses OK.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
}

// ---- bound forms -----------------------------------------------------------------------------

TEST_F(Sharp550SmallForms, BoundFormsShowAndStoreTheirColumns) {
    struct Case {
        const char* prg;
        const char* form;
        const char* control; // objectName
        const char* field;
        const char* value; // shown; an edit types "9" over it, a check box is ticked
    };
    // The same form class may serve more than one table: TfrmEcrPrgSharp550GT appears with the
    // current and with the consolidation totals. Inline appears twice to cover both an edit and a
    // check box.
    const Case cases[] = {
        {"tEcrPrgSharp550AutoKey", "TFrmEcrPrgSharp550AutoKeyFm", "edtKey25", "Key 25", "1234"},
        {"tEcrPrgSharp550CshrPreset", "TFrmEcrPrgSharp550CashierFm", "edtStandAloneFlg", "Stand Alone Flg",
         "1"},
        {"tEcrPrgSharp550CurrentGT", "TfrmEcrPrgSharp550GT", "edtTrainGT", "Train GT", "12.5"},
        {"tEcrPrgSharp550ConsolidationGT", "TfrmEcrPrgSharp550GT", "edtGT3", "GT 3", "7"},
        {"tEcrPrgSharp550CurrentZ", "TfrmEcrPrgSharp550ZCnt", "edtConsolZ2", "Consol Z2", "42"},
        {"tEcrPrgSharp550InlinePreset", "TfrmEcrPrgSharp550Inline", "edtTerminal16", "Terminal 16", "3"},
        {"tEcrPrgSharp550InlinePreset", "TfrmEcrPrgSharp550Inline", "chkExecEndFlag", "Exec End Flag",
         "False"},
        {"tEcrPrgSharp550InlineBroadcast", "TfrmEcrPrgSharp550InlineBroadcast", "chkBroadcast", "Broadcast",
         "False"},
        {"tEcrPrgSharp550Logo", "TfrmEcrPrgSharp550Logo", "edtLogo6", "Logo 6", "THANK YOU"},
        {"tEcrPrgSharp550PGM2Code", "TfrmEcrPrgSharp550Pgm2Code", "edtCode", "Code", "1234"},
        {"tEcrPrgSharp550Preset1", "TfrmEcrPrgSharp550Preset1", "edtHourlyStartType", "Hourly Start Type",
         "2"},
        {"tEcrPrgSharp550KPPreset", "TfrmEcrPrgSharp550KP", "chkSkipCode", "Skip Code", "False"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.control);
        SetRows(Prg(c.prg), {{{c.field, c.value}}});
        auto* form = Open<TFrmEcrPrgMnt>(c.prg, c.form);
        // The type of the control found decides how it is worked. Edits must show the stored text
        // before it is replaced; check boxes start from "False", so that a single click ticks
        // them.
        if (auto* edit = form->findChild<ui::TDBEdit*>(c.control)) {
            EXPECT_EQ(edit->DataField(), c.field);
            EXPECT_EQ(edit->text().toStdString(), c.value);
            TypeInto(edit, "9");
        } else if (auto* check = form->findChild<ui::TDBCheckBox*>(c.control)) {
            EXPECT_EQ(check->DataField(), c.field);
            EXPECT_FALSE(check->isChecked());
            check->click();
        } else {
            ADD_FAILURE() << "no control";
            continue;
        }
        form->findChild<QPushButton*>("btnOK")->click();
        QApplication::processEvents();
        const std::string stored = Field(c.prg, c.field);
        // One check serves both kinds of control: an edit leaves "9", a ticked box leaves "True",
        // and neither occurs among the starting values.
        EXPECT_TRUE(stored == "9" || stored == "True") << stored;
        // Gives up this case's form before the next case sets new rows, sometimes in the same
        // table.
        forms.clear();
    }
}

TEST_F(Sharp550SmallForms, AutoKeyFormLaysTheKeysOutInTwoColumns) {
    SetRows(Prg("tEcrPrgSharp550AutoKey"), {{{"Number", "1"}}});
    auto* form = Open<TFrmEcrPrgSharp550AutoKeyFm>("tEcrPrgSharp550AutoKey", "TFrmEcrPrgSharp550AutoKeyFm");
    auto x = [form](const char* name) { return form->findChild<QWidget*>(name)->x(); };
    auto y = [form](const char* name) { return form->findChild<QWidget*>(name)->y(); };
    // The first column holds keys 1 to 13 and the second begins with key 14, level with key 1.
    EXPECT_EQ(x("edtKey1"), x("edtKey13"));
    EXPECT_LT(x("edtKey13"), x("edtKey14"));
    EXPECT_EQ(y("edtKey1"), y("edtKey14"));
    // A key takes no more than the four digits its register field holds.
    EXPECT_EQ(form->findChild<QLineEdit*>("edtKey7")->maxLength(), 4);
}

// ---- transaction presets ---------------------------------------------------------------------

class Sharp550TransPresetForms : public Sharp550SmallForms {
protected:
    void SetUp() override {
        Sharp550SmallForms::SetUp();
        std::vector<TFieldValues> rows;
        // Patterns repeat as 1, 2, 3, 4, 0, so neighbouring rows differ in more than their key
        // number.
        for (int key = 1; key <= 31; ++key)
            rows.push_back({{"Key Number", std::to_string(key)}, {"Key Pattern", std::to_string(key % 5)}});
        // The chooser is opened only after the 31 rows are stored, so it starts on a filled table.
        SetRows(Prg("tEcrPrgSharp550TransactnPrst"), rows);
        chooser = Open<TFrmEcrPrgSharp550TransPreset>("tEcrPrgSharp550TransactnPrst",
                                                      "TFrmEcrPrgSharp550TransPreset");
    }
    // Double-clicks the entry and answers the kind form it opened.
    TFrmEcrPrgMntCtrlDtl* Choose(const char* entry) {
        // An exact match is needed because some entries begin alike, such as "CHK/CHANGE HALO" and
        // "CHK CURRENCY DISCRIPTOR". If the entry is missing or not unique the answer is null, as
        // it is when no form opens.
        const auto items = chooser->lstKeys->findItems(entry, Qt::MatchExactly);
        if (items.size() != 1)
            return nullptr;
        // The forms already open are noted first, because earlier ones stay as children of the
        // chooser. The new form is the one not in this list, even when the same key is chosen
        // twice.
        const auto before = chooser->findChildren<TFrmEcrPrgMntCtrlDtl*>();
        chooser->lstKeys->setCurrentItem(items[0]);
        // Emits the list's own signal instead of sending mouse events, so the test does not depend
        // on where the entry lies on the screen.
        emit chooser->lstKeys->itemDoubleClicked(items[0]);
        QApplication::processEvents();
        for (auto* form : chooser->findChildren<TFrmEcrPrgMntCtrlDtl*>())
            if (!before.contains(form))
                return form;
        return nullptr;
    }
    // The chooser's table is the one the opened forms work on, so its current row tells which key
    // was reached.
    int KeyNumber() { return chooser->tblToUse->FieldByName("Key Number").AsInteger(); }
    TFrmEcrPrgSharp550TransPreset* chooser = nullptr;
};

TEST_F(Sharp550TransPresetForms, EachKeyOpensItsKindFormOnItsRow) {
    ASSERT_EQ(chooser->lstKeys->count(), 31);
    EXPECT_EQ(chooser->windowTitle(), "Transaction Preset");
    struct Case {
        const char* entry;
        int key;
        const char* caption;
        const char* control; // a control only that kind shows
    };
    // The row number follows from the entry's place in the whole list, not from the digit in its
    // name: "(-) 4" is key 8, "Conversion 3" is 11 and "Charge 8" is 27.
    const Case cases[] = {
        {"% 1", 1, "Percent", "chkIsNeg"},
        {"(-) 4", 8, "Negative", "chkItemSBTL"},
        {"Conversion 3", 11, "Conversion", "edtRate"},
        {"PO2", 16, "PO/RA/Tax", "edtHalo"},
        {"Cash2", 18, "Cash", "chkDrawerNotOpen"},
        {"Check", 19, "Check", "chkFooterCompuls"},
        {"Charge 8", 27, "Charge", "chkVPCompuls"},
        {"CID", 28, "CID", "edtHalo"},
        {"CHK/CHANGE HALO", 30, "CA/CHK/CHN", "edtHalo"},
        {"CHK CURRENCY DISCRIPTOR", 31, "Check Currency Discriptor", "edtKeyPattern"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        TFrmEcrPrgMntCtrlDtl* form = Choose(c.entry);
        ASSERT_NE(form, nullptr);
        EXPECT_TRUE(form->isVisible());
        // The table's position and the key number shown in the form are both checked, so a form
        // that opened on another row would be noticed.
        EXPECT_EQ(KeyNumber(), c.key);
        EXPECT_NE(form->findChild<QWidget*>(c.control), nullptr);
        EXPECT_EQ(form->findChild<ui::TDBEdit*>("edtKeyNumber")->text().toStdString(), std::to_string(c.key));
        EXPECT_TRUE(chooser->isVisible()); // the chooser stays
    }
    // The check currency descriptor shows the key columns only; the CID no tax flags.
    EXPECT_EQ(Choose("CHK CURRENCY DISCRIPTOR")->findChild<QWidget*>("edtHalo"), nullptr);
    EXPECT_EQ(Choose("CID")->findChild<QWidget*>("chkTax1"), nullptr);
}

TEST_F(Sharp550TransPresetForms, ChoosingAKeyTwiceOpensTwoFormsAndNextWalksTheRows) {
    // "Charge 8" is key 27, so "Charge 3" is 22. Choosing it again neither reuses nor raises the
    // first form.
    TFrmEcrPrgMntCtrlDtl* first = Choose("Charge 3");
    TFrmEcrPrgMntCtrlDtl* second = Choose("Charge 3");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(KeyNumber(), 22);

    TFrmEcrPrgMntCtrlDtl* percent = Choose("% 4");
    ASSERT_NE(percent, nullptr);
    EXPECT_EQ(KeyNumber(), 4);
    // Next moves the shared table to the following row and the percent form simply shows it: from
    // key 4 to key 5, with no new form for the new row.
    percent->NextButtonClick();
    EXPECT_EQ(KeyNumber(), 5);
    EXPECT_EQ(percent->findChild<ui::TDBEdit*>("edtKeyNumber")->text(), "5");
}

TEST_F(Sharp550TransPresetForms, NothingChosenOpensNothingAndAnEmptyTableStartsARow) {
    chooser->lstKeys->clearSelection();
    // The handler is called directly, since without a selection there is no entry to double-click.
    chooser->btnOKClick(nullptr);
    EXPECT_TRUE(chooser->findChildren<TFrmEcrPrgMntCtrlDtl*>().isEmpty());

    // Anything still being edited is posted before the table is emptied, so that no open edit
    // refers to a row that is gone.
    chooser->PostPending();
    chooser->tblToUse->EmptyTable();
    TFrmEcrPrgMntCtrlDtl* form = chooser->OpenKey(19);
    ASSERT_NE(form, nullptr);
    form->show();
    // Activation is called by hand, so the check does not depend on the window system giving the
    // form focus. With no row for key 19 the table has to be in insert state afterwards.
    form->FormActivate();
    EXPECT_EQ(chooser->tblToUse->State(), dsInsert);
}

// ---- date and time ---------------------------------------------------------------------------

TEST_F(Sharp550SmallForms, ClockFormShowsTheRowOrTheWorkstationAndStoresTwoDigitYears) {
    const char* prg = "tEcrPrgSharp550DateTime";
    // February 30 cannot be a date, so the whole stored moment is set aside, including the hour 1,
    // the minute 2 and the weekday 0.
    SetRows(Prg(prg), {{{"Year", "3"},
                        {"Month", "2"},
                        {"Day", "30"},
                        {"Day of Week", "0"},
                        {"Hour", "1"},
                        {"Minute", "2"},
                        {"Computer", "1"}}});
    auto* form = Open<TfrmEcrPrgSharp550DateTime>(prg, "TfrmEcrPrgSharp550DateTime");
    // Not a date: today in both groups; the computer group is not for editing.
    EXPECT_EQ(form->dtpRegDate->date(), QDate(2026, 3, 14));
    EXPECT_EQ(form->dtpRegTime->time(), QTime(14, 5));
    // The weekday comes from the date shown, not from the stored column: the row says 0, yet
    // Saturday is selected. The list begins with Sunday, so Saturday is index 6.
    EXPECT_EQ(form->cbxRegDay->currentText(), "Saturday");
    EXPECT_EQ(form->dtpCompDate->date(), QDate(2026, 3, 14));
    EXPECT_EQ(form->cbxCompDay->currentIndex(), 6);
    EXPECT_FALSE(form->dtpCompDate->isEnabled());
    EXPECT_EQ(form->rgSend->ItemIndex(), 1);

    // Setting the date must move the weekday along: Tuesday is index 2, and no test step touches
    // the weekday box itself.
    form->dtpRegDate->setDate(QDate(2003, 5, 6)); // a Tuesday
    EXPECT_EQ(form->cbxRegDay->currentIndex(), 2);
    form->dtpRegTime->setTime(QTime(9, 41, 30));
    form->rgSend->SetItemIndex(0);
    form->btnOK->click();
    QApplication::processEvents();
    // A changed date is stored with its year counted from 2000, so 2003 becomes 3. The 30 seconds
    // are lost, as no column takes them, and the last value is the option chosen in rgSend.
    EXPECT_EQ(PrgRows(Prg(prg), {"Year", "Month", "Day", "Day of Week", "Hour", "Minute", "Computer"}),
              std::vector<std::string>{"3|5|6|2|9|41|0"});
}

TEST_F(Sharp550SmallForms, ClockFormKeepsANewTablesFourDigitYearThroughOK) {
    const char* prg = "tEcrPrgSharp550DateTime";
    SetRows(Prg(prg), {{{"Year", "2025"},
                        {"Month", "12"},
                        {"Day", "31"},
                        {"Day of Week", "3"},
                        {"Hour", "23"},
                        {"Minute", "59"},
                        {"Computer", "0"}}});
    auto* form = Open<TfrmEcrPrgSharp550DateTime>(prg, "TfrmEcrPrgSharp550DateTime");
    EXPECT_EQ(form->dtpRegDate->date(), QDate(2025, 12, 31));
    EXPECT_EQ(form->cbxRegDay->currentIndex(), 3);
    EXPECT_EQ(form->rgSend->ItemIndex(), 0);
    // OK is pressed with nothing changed, so the year must come back as 2025. Turning it into 25
    // here would alter a row the user only looked at.
    form->btnOK->click();
    QApplication::processEvents();
    EXPECT_EQ(PrgRows(Prg(prg), {"Year", "Month", "Day", "Day of Week", "Hour", "Minute", "Computer"}),
              std::vector<std::string>{"2025|12|31|3|23|59|0"});
}

// ---- kitchen printer -------------------------------------------------------------------------

TEST_F(Sharp550SmallForms, KitchenPrinterBaudRateIsItsListEntry) {
    struct Case {
        const char* stored;
        const char* shown; // "" none chosen
        int choose;        // -1 none
        const char* storedAfter;
    };
    // The stored number is the list index plus one: 3 shows the entry at index 2, "2400", and
    // choosing index 4 stores 5. Values outside the list, 0 and 7, show nothing. A stored 0 must
    // survive OK when nothing is chosen, while choosing index 0 turns 7 into 1.
    const Case cases[] = {
        {"3", "2400", 4, "5"}, {"0", "", -1, "0"}, {"7", "", 0, "1"}, {"1", "300", -1, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        SetRows(Prg("tEcrPrgSharp550KPPreset"), {{{"Baud Rate", c.stored}}});
        auto* form = Open<TfrmEcrPrgSharp550KP>("tEcrPrgSharp550KPPreset", "TfrmEcrPrgSharp550KP");
        EXPECT_EQ(form->cbxBaud->currentText().toStdString(), c.shown);
        // A choice of -1 leaves the box alone, to test that OK by itself keeps the stored value.
        if (c.choose >= 0)
            form->cbxBaud->setCurrentIndex(c.choose);
        form->btnOK->click();
        QApplication::processEvents();
        EXPECT_EQ(Field("tEcrPrgSharp550KPPreset", "Baud Rate"), c.storedAfter);
        forms.clear();
    }
}

// ---- listings --------------------------------------------------------------------------------

class Sharp550Listings : public Sharp550SmallForms {
protected:
    std::vector<std::string> Lines(const char* prgClass, const std::vector<TFieldValues>& rows) {
        tEcrPrg& prg = Prg(prgClass);
        SetRows(prg, rows);
        // The program names its own listing form. The handle in listing owns it and qr only points
        // into it, so qr is good until the next call of Lines replaces the listing.
        qr = OpenListing<TSharp550ListingQr>(listing, prg.GetGrdRptForm(), prg.OpenPrgTable(), false);
        // The failure comes back as a single line of text, so the caller's check of the line count
        // fails with the missing name in its message.
        if (!qr)
            return {"no listing " + prg.GetGrdRptForm()};
        return qr->QuickRep.TextLines();
    }
    std::unique_ptr<ui::FormHandle> listing;
    TSharp550ListingQr* qr = nullptr;
};

TEST_F(Sharp550Listings, ColumnListingsPrintACaptionAndAValueAColumn) {
    struct Case {
        const char* prg;
        TFieldValues row;
        const char* title;
        bool landscape;
        const char* head;
        const char* line;
    };
    // Captions are the listing's own and can differ from the column names, as "Stand Alone Flag"
    // does from "Stand Alone Flg". Empty columns leave no text: the set PLU row prints as "5 | 9",
    // although the 9 belongs to the last of eleven columns.
    const Case cases[] = {
        {"tEcrPrgSharp550CshrPreset",
         {{"Cashier Num", "4"},
          {"Drawer Num", "1"},
          {"Cashier Code", "12"},
          {"Stand Alone Flg", "0"},
          {"IRC", "2"},
          {"Descriptor", "ANN"}},
         "Cashier Preset",
         false,
         "Cashier Num | Drawer Num | Cashier Code | Stand Alone Flag | IRC | Descriptor",
         "4 | 1 | 12 | 0 | 2 | ANN"},
        {"tEcrPrgSharp550FreeKeyLayout",
         {{"Pos Number", "3"}, {"Key Number", "17"}, {"hex", "0011"}},
         "Free Key Layout",
         false,
         "Pos Number | Key Number | Hex",
         "3 | 17 | 0011"},
        {"tEcrPrgSharp550SetPLU",
         {{"PLU Code", "5"}, {"Linked PLU 10", "9"}},
         "Set PLU",
         true,
         "PLU Code | Linked PLU 1 | Linked PLU 2 | Linked PLU 3 | Linked PLU 4 | Linked PLU 5 | Linked PLU 6 "
         "| "
         "Linked PLU 7 | Linked PLU 8 | Linked PLU 9 | Linked PLU 10",
         "5 | 9"},
        {"tEcrPrgSharp550TransText",
         {{"Number", "2"}, {"Text", "TAX"}},
         "TransText",
         false,
         "Number | Text",
         "2 | TAX"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prg);
        const auto lines = Lines(c.prg, {c.row});
        // One row makes four lines: page header, title, captions and values. The indexes below
        // rely on this count, so the test stops here if it differs.
        ASSERT_EQ(lines.size(), 4u) << lines[0];
        EXPECT_EQ(qr->QuickRep.Page.Orientation == TQrOrientation::poLandscape, c.landscape);
        EXPECT_TRUE(lines[0].ends_with(" | Page 1")) << lines[0];
        EXPECT_EQ(lines[1], c.title);
        EXPECT_EQ(qr->QuickRep.Find<TQrLabel>("lblTitle")->Font.Size, 20);
        EXPECT_EQ(lines[2], c.head);
        EXPECT_EQ(lines[3], c.line);
    }
}

TEST_F(Sharp550Listings, DepartmentRecordPrintsItsTaxesInOneColumn) {
    AddFileAlloc(1, 1, 1, {1, 1, 1, 1, 12, 4, 2, 1});
    // The taxes alternate between True and False, so two neighbouring lines swapped in the tax
    // column would show.
    const auto lines = Lines("tEcrPrgSharp550Dept", {{{"Dept Num", "7"},
                                                      {"Amt Type", "1"},
                                                      {"SIF", "0"},
                                                      {"Taxable 1", "True"},
                                                      {"Taxable 2", "False"},
                                                      {"Taxable 3", "True"},
                                                      {"Taxable 4", "False"},
                                                      {"Food Stampable", "False"},
                                                      {"Sign", "False"},
                                                      {"Group Num", "2"},
                                                      {"Print", "1"},
                                                      {"Scale Entry", "False"},
                                                      {"Descriptor", "DELI"},
                                                      {"Price", "1.5"},
                                                      {"Halo", "99"},
                                                      {"Dept Type", "0"},
                                                      {"Item VP", "False"},
                                                      {"Tare Tbl Num", "3"}}});
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[1], "Department");
    const std::vector<std::string> block(lines.begin() + 2, lines.begin() + 8);
    // Lines are ordered by height on the page and read from left to right. The tax column has its
    // own spacing: tax 1 and tax 4 fall on lines shared with other fields, while 2 and 3 stand
    // alone between them.
    EXPECT_EQ(block,
              (std::vector<std::string>{
                  "Tax#",
                  "Dept Num | 7 | Amt type | 1 | SIF | 0 | 1 | True | Food Stamp | False | Sign | False",
                  "2 | False",
                  "Group Num | 2 | Print | 1 | Scale Entry | False | Descriptor | DELI | Price | 1.5",
                  "3 | True",
                  "Halo | 99 | Dept type | 0 | Item VP | False | 4 | False | Tare Tbl# | 3",
              }));
}

TEST_F(Sharp550Listings, AutoKeysPrintDownThreeLines) {
    TFieldValues row = {{"Number", "1"}};
    // Values are the key number plus 100, so a number and its value cannot be confused: key 4
    // prints as "4 | 104".
    for (int k = 1; k <= 25; ++k)
        row.push_back({"Key " + std::to_string(k), std::to_string(100 + k)});
    const auto lines = Lines("tEcrPrgSharp550AutoKey", {row});
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[2], "Key #");
    // Keys run down three lines and then on to the next column, so key k is on line (k - 1) % 3.
    // The first line has 1, 4, 7 and so on up to 25, the third ends with 24.
    EXPECT_TRUE(lines[3].starts_with("Number | 1 | 1 | 101 | 4 | 104 | 7 | 107")) << lines[3];
    EXPECT_TRUE(lines[3].ends_with("25 | 125")) << lines[3];
    EXPECT_TRUE(lines[4].starts_with("2 | 102 | 5 | 105")) << lines[4];
    EXPECT_TRUE(lines[5].ends_with("24 | 124")) << lines[5];
    EXPECT_EQ(qr->QuickRep.Page.Orientation, TQrOrientation::poLandscape);
}

TEST_F(Sharp550Listings, SaleListTitleIsPrintedOnTheFirstPageOnly) {
    std::vector<TFieldValues> rows;
    // Eighty rows are meant to fill more than one page; the assertion on the page count below
    // stops the test if they do not.
    for (int n = 1; n <= 80; ++n)
        rows.push_back({{"List Num", std::to_string(n)}, {"List Name", "LIST"}});
    const auto lines = Lines("tEcrPrgSharp550PLUSale", rows);
    ASSERT_GT(qr->QuickRep.PageCount(), 1);
    int titles = 0, pages = 0;
    for (const std::string& line : lines) {
        // The title must be the whole line, while the page header is found by its " | Page " part.
        // Each comparison adds 0 or 1.
        titles += line == "PLU Sale";
        pages += line.find(" | Page ") != std::string::npos;
    }
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(pages, qr->QuickRep.PageCount());

    // The others repeat their title on every page.
    std::vector<TFieldValues> texts;
    for (int n = 1; n <= 80; ++n)
        texts.push_back({{"Number", std::to_string(n)}, {"Text", "T"}});
    const auto textLines = Lines("tEcrPrgSharp550TransText", texts);
    int textTitles = 0;
    for (const std::string& line : textLines)
        textTitles += line == "TransText";
    // Lines has replaced qr by now, so this is the page count of the second listing. The check
    // that follows rules out a single page, on which one title would prove nothing.
    EXPECT_EQ(textTitles, qr->QuickRep.PageCount());
    EXPECT_GT(textTitles, 1);
}

} // namespace
} // namespace ecr::test
