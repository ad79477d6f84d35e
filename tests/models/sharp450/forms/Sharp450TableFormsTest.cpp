// The 450 table forms and listings, offscreen: what the department and
// date-and-time forms show and store, the listings' lines, and that every form
// a table names is registered.
#include "core/forms/EcrPrgMnt.h"
#include "core/forms/MntForms.h"
#include "models/sharp450/Sharp450Catalogue.h"
#include "models/sharp450/forms/Sharp450DeptsForms.h"
#include "models/sharp450/forms/Sharp450Forms.h"
#include "models/sharp450/forms/Sharp450SettingsForms.h"
#include "platform/base/DateTime.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/FormTestSupport.h"
#include "tests/models/sharp450/forms/Sharp450FormsFixture.h"

#include <QApplication>
#include <QPointer>
#include <algorithm>
#include <gtest/gtest.h>

namespace ecr::test {
namespace {

// Opens 450 table forms and printed listings over rows the tests put in, then compares widget
// states, stored rows and lines of text. The form tests go one way round: seed the table, open the
// form, check what it shows, change widgets, click OK, and read the table again. The listing tests
// fill a table and pass its listing form's name and opened table to Listing, which returns the
// printed text. The fixture's prg, table and form are used after Open as the objects behind the
// form just opened, so a test must open its form before it touches them.
class Sharp450TableForms : public Sharp450FormsTest {
protected:
    // Returns the lines by value, so they outlive the handle, which is destroyed on return. A
    // listing that can't be opened throws instead of returning an empty list, so the test fails
    // with the listing's name rather than on a size check.
    std::vector<std::string> Listing(const std::string& name, TTable& t) {
        std::unique_ptr<ui::FormHandle> handle;
        auto* qr = OpenListing(handle, name, t, true);
        if (!qr)
            throw std::runtime_error("no listing " + name);
        return qr->QuickRep.TextLines();
    }
};

TEST_F(Sharp450TableForms, EveryFormATableNamesIsRegistered) {
    auto& registry = ui::FormRegistry::Instance();
    // A catalogue row gives its form, detail form and print layout as C strings. An empty string
    // means the row names none and is skipped; a null pointer would be dereferenced by the test,
    // so the fields must hold at least an empty string.
    for (const TSharp450PrgSpec& row : Sharp450Catalogue())
        for (const char* name : {row.formClass, row.detailForm, row.printLayout})
            if (*name) {
                EXPECT_TRUE(registry.IsRegistered(name)) << row.className << ": " << name;
            }
    // This listing's name is asked of the table object itself, so the check also covers what
    // GetGrdRptForm returns and not just the catalogue's columns.
    EXPECT_TRUE(registry.IsRegistered(Prg("tEcrPrgSharp450FileAlloc").GetGrdRptForm()));
}

TEST_F(Sharp450TableForms, DepartmentListsFollowTheRowAndAreStoredOnOK) {
    SetRows(Prg("tEcrPrgSharp450Dept"), {{{"Dept Code", "5"},
                                          {"Amount Entry Type", "2"},
                                          {"Sign", "True"},
                                          {"Scale Entry", "1"},
                                          {"SIF Type", "2"},
                                          {"HASH Type", "1"}}});
    auto* f = Open<TfrmEcrPrgSharp450Dept>("tEcrPrgSharp450Dept");
    EXPECT_EQ(f->windowTitle(), "Department");
    // The stored number selects the list entry, so 2 must show as Preset. Sign is a boolean column
    // shown in a list: True gives the minus entry.
    EXPECT_EQ(f->cbxAmtEntry->currentText(), "Preset");
    EXPECT_EQ(f->cbxSign->currentText(), "-");
    EXPECT_EQ(f->cbxScale->currentText(), "Allowed");
    EXPECT_EQ(f->cbxSICS->currentText(), "SIF");
    EXPECT_EQ(f->cbxDeptType->currentText(), "HASH");
    ASSERT_NE(f->findChild<ui::TDBEdit*>("edtDeptCode"), nullptr);
    // Three lists are changed and two are left alone. The stored row must then read 3, False and 2
    // for the changed ones, while Scale Entry keeps 1 and SIF Type keeps 2, which shows that OK
    // doesn't disturb untouched columns.
    f->cbxAmtEntry->setCurrentIndex(3);
    f->cbxSign->setCurrentIndex(0);
    f->cbxDeptType->setCurrentIndex(2);
    f->btnOK->click();
    table->First();
    EXPECT_EQ(Rows(*table, {"Amount Entry Type", "Sign", "Scale Entry", "SIF Type", "HASH Type"}),
              std::vector<std::string>{"3|False|1|2|2"});
}

TEST_F(Sharp450TableForms, DateAndTimeShowsTheRegisterTimeAndWritesItBack) {
    SetRows(Prg("tEcrPrgSharp450DateTime"), {{{"Year", "26"},
                                              {"Month", "12"},
                                              {"Day", "17"},
                                              {"Day of Week", "4"},
                                              {"Hour", "14"},
                                              {"Minute", "5"},
                                              {"Computer", "1"}}});
    auto* f = Open<TFrmEcrPrgSharp450DateTime>("tEcrPrgSharp450DateTime");
    EXPECT_EQ(f->windowTitle().toStdString(), prg->PrgName()); // the table form carries the table name
    // The table holds a two-digit year, and 26 is shown as 2026. On the way back 2027 is stored as
    // 27.
    EXPECT_EQ(f->dtpRegDate->date(), QDate(2026, 12, 17));
    EXPECT_EQ(f->dtpRegTime->time(), QTime(14, 5));
    // Days of the week count from Sunday as 0, so the stored 4 is Thursday, which is also the true
    // weekday of 17 December 2026.
    EXPECT_EQ(f->cbxRegDay->currentText(), "Thursday");
    EXPECT_EQ(f->rgSendTo->ItemIndex(), 1);
    // With Computer stored as 1 the second choice is selected and the computer's date field is
    // disabled.
    EXPECT_FALSE(f->dtpCompDate->isEnabled());
    f->dtpRegDate->setDate(QDate(2027, 1, 3)); // a Sunday
    // Setting the date moves the weekday list by itself; the test doesn't touch that list. The 0
    // stored for Day of Week below comes from this step.
    EXPECT_EQ(f->cbxRegDay->currentIndex(), 0);
    f->dtpRegTime->setTime(QTime(9, 30));
    f->rgSendTo->SetItemIndex(0);
    f->btnOK->click();
    table->First();
    EXPECT_EQ(Rows(*table, {"Year", "Month", "Day", "Day of Week", "Hour", "Minute", "Computer"}),
              std::vector<std::string>{"27|1|3|0|9|30|0"});
}

TEST_F(Sharp450TableForms, DateAndTimeOfNoValidDateShowsTheClock) {
    SetRows(Prg("tEcrPrgSharp450DateTime"),
            {{{"Year", "26"}, {"Month", "13"}, {"Day", "40"}, {"Computer", "0"}}});
    auto* f = Open<TFrmEcrPrgSharp450DateTime>("tEcrPrgSharp450DateTime");
    const DateParts now = DecodeDateTime(Now());
    EXPECT_EQ(f->dtpRegDate->date(), QDate(now.year, now.month, now.day));
    EXPECT_EQ(f->rgSendTo->ItemIndex(), 0);
}

TEST_F(Sharp450TableForms, CountersAndGrandTotalsAreShownOnly) {
    auto* z = Open<TFrmEcrPrgSharp450CurrentZCount>("tEcrPrgSharp450CurrentZCount");
    EXPECT_EQ(z->windowTitle().toStdString(), prg->PrgName());
    // The size is asserted before the loop because an empty Edits would let the loop pass without
    // checking anything.
    ASSERT_EQ(z->Edits.size(), 7u);
    for (ui::TDBEdit* e : z->Edits)
        EXPECT_FALSE(e->isEnabled()) << e->objectName().toStdString();
    // The counter form is destroyed before the next one is opened, so z and its edits must not be
    // used below this point.
    delete form.data();
    auto* tares = Open<TFrmEcrPrgSharp450ScaleTare>("tEcrPrgSharp450ScaleTare");
    ASSERT_EQ(tares->Edits.size(), 9u);
    // Edits counts from 0 while the captions count from 1, so index 8 is the field labelled Tare
    // 9. The size assertion above keeps this index in range.
    EXPECT_EQ(tares->Edits[8]->maxLength(), 5);
    EXPECT_EQ(tares->findChild<QLabel*>("lblTare9")->text(), "Tare 9 Weight");
}

TEST_F(Sharp450TableForms, CashierListingALineACashier) {
    tEcrPrg& cashier = Prg("tEcrPrgSharp450Cashier");
    SetRows(cashier, {{{"Cashier Num", "3"}, {"Descriptor", "ANN"}, {"Code", "12"}, {"Drawer Open", "1"}}});
    const auto lines = Listing(cashier.GetGrdRptForm(), cashier.OpenPrgTable());
    // Stops the test before the lines are indexed. The order expected is the title, the column
    // captions, then a line for the cashier.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines[0].find("Cashier"), std::string::npos);
    EXPECT_EQ(lines[1], "Cashier Number | Descriptor | Code | Drawer Open");
    EXPECT_EQ(lines[2], "3 | ANN | 12 | 1");
}

TEST_F(Sharp450TableForms, FileAllocationListingNamesEveryWidth) {
    // Four widths are given for file 65, table 3. The listing numbers them from 00, so the last
    // one, 3, appears beside 03, and field 04, which was given no width, prints 0.
    AddFileAlloc(65, 3, 50, {1, 1, 1, 3});
    tEcrPrg& alloc = Prg("tEcrPrgSharp450FileAlloc");
    const auto lines = Listing(alloc.GetGrdRptForm(), alloc.OpenPrgTable());
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Field #");
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // prefix test. The rest of the line is left open and is printed in full if the check fails.
    EXPECT_EQ(lines[1].rfind("File Number | 65 | Table Number | 3 |", 0), 0u) << lines[1];
    EXPECT_EQ(lines[2].rfind("00 | 1 | 01 | 1 | 02 | 1 | 03 | 3 | 04 | 0", 0), 0u) << lines[2];
}

TEST_F(Sharp450TableForms, ItemAndKeyListings) {
    tEcrPrg& plu = Prg("tEcrPrgSharp450PLU");
    SetRows(plu, {{{"PLU Code", "42"}, {"Descriptor", "COFFEE"}, {"Price", "1.25"}, {"Taxable 2", "True"}}});
    const auto lines = Listing(plu.GetGrdRptForm(), plu.OpenPrgTable());
    // Looks for the text anywhere in any line, so these checks pin a caption to its value but not
    // the order or number of lines.
    auto has = [&lines](const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("PLU"));
    EXPECT_TRUE(has("Taxable #"));
    EXPECT_TRUE(has("PLU Code | 42"));
    EXPECT_TRUE(has("Descriptor | COFFEE"));
    EXPECT_TRUE(has("2 | True"));
}

TEST_F(Sharp450TableForms, AutoKeyListingHeadsTheSoftKeysAndCaptionsEachRecord) {
    tEcrPrg& keys = Prg("tEcrPrgSharp450AutoKey");
    SetRows(keys, {{{"Auto Key Num", "3"}, {"Soft Key 1", "257"}, {"Soft Key 25", "9"}},
                   {{"Auto Key Num", "4"}, {"Soft Key 1", "258"}}});
    const auto lines = Listing(keys.GetGrdRptForm(), keys.OpenPrgTable());
    std::string captions = "Auto Key Number";
    for (int n = 1; n <= 25; ++n)
        captions += " | " + std::to_string(n);
    // The count is one title, one heading and two lines for each of the two records, 1 + 1 + 2 x 2
    // = 6. The captions are repeated above each record instead of being printed once.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_NE(lines[0].find("Auto Key"), std::string::npos);
    EXPECT_EQ(lines[1], "Soft Key #");
    EXPECT_EQ(lines[2], captions);
    // Soft Key 25 follows directly after Soft Key 1 because the 23 empty keys between them leave
    // no gap. A value's place in this text therefore doesn't tell which key it belongs to.
    EXPECT_EQ(lines[3], "3 | 257 | 9"); // keys without a value print nothing
    EXPECT_EQ(lines[4], captions);
    EXPECT_EQ(lines[5], "4 | 258");
}

TEST_F(Sharp450TableForms, TaxTableListingPrintsTheTableAndItsBreaks) {
    tEcrPrg& tax = Prg("tEcrPrgSharp450TaxTable");
    EXPECT_EQ(tax.GetGrdRptForm(), "TFrmEcrPrgSharp450TaxTableQr");
    SetRows(tax, {{{"Number", "1"},
                   {"Type", "2"},
                   {"Rate", "6.25"},
                   {"Lower Limit", "0.1"},
                   {"Initial Tax", "0.05"},
                   {"Pitch 1", "0.15"},
                   {"Pitch 73", "9.99"}}});
    const auto lines = Listing(tax.GetGrdRptForm(), tax.OpenPrgTable());
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_NE(lines[0].find("Tax Table"), std::string::npos);
    EXPECT_EQ(lines[1], "Pitch #");
    // Cycle was given no value, so its caption is followed at once by the next caption. Code that
    // reads this line as strict caption and value pairs would go wrong from there on.
    EXPECT_EQ(lines[2],
              "Number | 1 | Type | 2 | Rate | 6.25 | Cycle | Lower Limit | 0.1 | Initial Tax | 0.05");
    EXPECT_EQ(lines[3].rfind("1 | 2 | 3 |", 0), 0u);
    EXPECT_EQ(lines[4], "0.15"); // under break 1
    // The breaks run over several caption lines, each with its values below. The last caption line
    // ends in 73, and the expected tail is 7 characters long, which is the length taken from the
    // line's end.
    EXPECT_EQ(lines[7].substr(lines[7].size() - 7), "72 | 73");
    EXPECT_EQ(lines[8], "9.99"); // break 73
}

} // namespace
} // namespace ecr::test
