// The 600 table forms driven offscreen by their named controls: choice lists
// loaded and written back, the condiment gaps closed, the PLU-menu check, the
// direct-key panels, the customer dates, the department grid's stamps and the
// read-only forms.
#include "core/forms/EcrPrgMntGrdQr.h"
#include "core/framework/EcrForms.h"
#include "models/sharp600/Sharp600TablesCatalogue.h"
#include "models/sharp600/forms/Sharp600Forms.h"
#include "models/sharp600/forms/Sharp600SystemForms.h"
#include "models/sharp600/forms/Sharp600TableForms.h"
#include "models/sharp750/forms/Sharp750Forms.h"
#include "models/sharp750/forms/Sharp750TaxForms.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/QtText.h"
#include "tests/models/FormTestSupport.h"
#include "tests/models/sharp600/tables/TablesTestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>

#include <set>

namespace ecr {
namespace {

using TRow = test::TFieldRow;

// Each test opens one table class with known rows, shows a form over it offscreen, works the named
// controls and reads the fields back. Open sets prg and source, Form binds to both, and Child and
// Get look up controls and fields, so Open has to come first. Forms refer to the source and the
// source to the table, so they are torn down in that order. The listing tests further down reuse
// the same setup but read printed text lines instead of controls.
class Sharp600FormsTest : public test::Sharp600TablesTest {
protected:
    void SetUp() override {
        Sharp600TablesTest::SetUp();
        // Forms are created by class name, so the names must be registered before a test calls
        // Form.
        RegisterSharp600TablesForms();
    }
    void TearDown() override {
        forms.clear();
        // Qt may put off deleting a widget until the event loop runs, and a test has none running
        // at this point. A null receiver flushes the pending deletions of all objects, so bound
        // controls are gone before their data source is.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        source.reset();
        retiredSources.clear();
        Sharp600TablesTest::TearDown();
    }
    // Fills the table of the given class and makes it the current one. A test may call this again
    // for another class; form pointers taken before that call are then no longer usable.
    TTable& Open(const std::string& cls, const std::vector<TRow>& rows) {
        // The forms of an earlier table are bound to its source: gone before it is.
        forms.clear();
        source.reset();
        prg = model->FindPrgByClass(cls);
        TTable& t = prg->OpenPrgTable();
        test::FillTable(t, rows);
        // A form closed earlier may still be deleted later: its controls
        // leave the source they were bound to, which must outlive them.
        if (source)
            retiredSources.push_back(std::move(source));
        source = std::make_unique<TDataSource>(&t);
        return t;
    }
    // Dereferences prg and uses source, so it is valid only after Open. Callers check the result
    // with ASSERT_NE before touching the form.
    template <class F> F* Form(const std::string& name) {
        return test::ShowBoundForm<F>(forms, *prg, source.get(), name);
    }
    // Searches the whole widget tree by type and object name, so a control of the right name but
    // another type is not found. ASSERT macros need a void function, hence EXPECT here: a missing
    // control is reported by name and null still goes back to the caller.
    template <class T> static T* Child(QWidget* form, const char* name) {
        T* w = form->findChild<T*>(name);
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Reads the current record as text, so the expected values follow the field's own formatting:
    // a boolean gives "False", a money value 0.30 gives "0.3".
    std::string Get(const char* field) { return prg->OpenPrgTable().FieldByName(field).AsString(); }

    tEcrPrg* prg = nullptr;
    std::unique_ptr<TDataSource> source;
    std::vector<std::unique_ptr<TDataSource>> retiredSources;
    std::vector<std::unique_ptr<ui::FormHandle>> forms;
};

TEST_F(Sharp600FormsTest, EveryTableNamesARegisteredForm) {
    // Both the main form and the detail form of each catalogue row are looked up.
    for (const TSharp600PrgSpec& row : Sharp600TablesCatalogue())
        for (const char* form : {row.formClass, row.detailForm}) {
            // Building a string from a null pointer is undefined, so a row without a form has to
            // carry an empty string, which is skipped below.
            const std::string name = form;
            if (name.empty() || name == "TFrmEcrPrgMntGrd")
                continue;
            // Forms of other units that this family does not build yet are left out.
            static const std::set<std::string> elsewhere = {
                "TfrmEcrPrgSharp600PluGrd", "TFrmEcrPrgSharp600Plu", "TfrmEcrPrgSharp600DynUPCSale",
                "TfrmEcrPrgSharp600TaxTable", "TFrmEcrPrgSharp750MixandMtchTbl"};
            if (elsewhere.count(name))
                continue;
            // EXPECT keeps the loop going, so one run lists each unregistered name.
            EXPECT_TRUE(ui::FormRegistry::Instance().IsRegistered(name)) << name;
        }
}

// The stored value selects the list entry and the chosen entry's index is stored again: Dept Type
// 3 shows GAS, and choosing entry 2 of cbxScale stores "2". Sign is a boolean behind a two-way
// list, with True shown as NEGATIVE and entry 0 saved as False.
TEST_F(Sharp600FormsTest, DepartmentListsLoadAndSave) {
    Open("tEcrPrgSharp600Dept", {{{"Dept Num", "4"},
                                  {"Sign", "True"},
                                  {"Dept Type", "3"},
                                  {"SIF", "2"},
                                  {"Scale Entry", "1"},
                                  {"Amt Entry Type", "2"}}});
    auto* f = Form<TfrmEcrPrgSharp600Dept>("TfrmEcrPrgSharp600Dept");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Child<QComboBox>(f, "cbxSign")->currentText(), "NEGATIVE");
    EXPECT_EQ(Child<QComboBox>(f, "cbxDepartment")->currentText(), "GAS");
    EXPECT_EQ(Child<QComboBox>(f, "cbxSIF")->currentText(), "SIF");
    EXPECT_EQ(Child<QComboBox>(f, "cbxAmtEntryType")->currentText(), "PRESET");
    Child<QComboBox>(f, "cbxSign")->setCurrentIndex(0);
    Child<QComboBox>(f, "cbxScale")->setCurrentIndex(2);
    // click() runs the connected handlers before it returns, so the saved fields can be read
    // straight away.
    f->btnOK->click();
    EXPECT_EQ(Get("Sign"), "False");
    EXPECT_EQ(Get("Scale Entry"), "2");
}

// The row holds 11, 0, 33, 0, 55 with PLU 02 and PLU 04 left unset. OK moves the later numbers up
// and keeps their order, giving 11, 33, 55, and the vacated place of 55 becomes 0.
TEST_F(Sharp600FormsTest, CondimentGapsAreClosed) {
    Open("tEcrPrgSharp600CondTbl",
         {{{"Cond Tbl Num", "1"}, {"PLU 01", "11"}, {"PLU 03", "33"}, {"PLU 05", "55"}}});
    auto* f = Form<TFrmEcrPrgSharp600CondTbl>("TFrmEcrPrgSharp600CondTbl");
    ASSERT_NE(f, nullptr);
    test::ScriptedMessages boxes;
    // The answer has to be queued before the click, because the box comes up while OK is still
    // being handled. One box is expected although the row has two gaps.
    boxes.Expect("You had 0 as a PLU number between 2 non-zero PLU numbers.");
    f->btnOK->click();
    EXPECT_TRUE(boxes.AllAnswered());
    EXPECT_EQ(Get("PLU 01"), "11");
    EXPECT_EQ(Get("PLU 02"), "33");
    EXPECT_EQ(Get("PLU 03"), "55");
    EXPECT_EQ(Get("PLU 05"), "0");
}

// A menu entry needs both a type and a number. Entry 2 first gets a type alone and OK is refused,
// then a number is typed and the same form saves.
TEST_F(Sharp600FormsTest, PluMenuEntryWithoutNumberStopsOk) {
    Open("tEcrPrgSharp600PLUMenu", {{{"Number", "1"}, {"MenuType 1", "2"}, {"PLU 1", "5"}}});
    auto* f = Form<TFrmEcrPrgSharp600PLUMenuFm>("TFrmEcrPrgSharp600PLUMenuFm");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Child<QComboBox>(f, "cbMenu1")->currentText(), "PLU");
    Child<QComboBox>(f, "cbMenu2")->setCurrentIndex(1); // MENU without a number
    test::ScriptedMessages boxes;
    boxes.Expect("You cannot have a Menu or PLU that is 0!");
    f->btnOK->click();
    EXPECT_TRUE(boxes.AllAnswered());
    // A refused OK leaves the form open, which lets the test carry on with the same controls.
    EXPECT_TRUE(f->isVisible());
    // With a number it is stored.
    auto* edit = Child<QLineEdit>(f, "edtPLU2");
    edit->setText("7");
    // QLineEdit::setText does not emit textEdited, which is reserved for typing by the user, so
    // the signal is sent by hand to reach handlers that listen for it.
    emit edit->textEdited(edit->text());
    f->btnOK->click();
    EXPECT_EQ(Get("MenuType 2"), "1");
    EXPECT_EQ(Get("PLU 2"), "7");
}

// Each break point is checked against the one before it as it is entered, and the accepted values
// reach the table through OK.
TEST_F(Sharp600FormsTest, TaxBreakPointsHoldTheirStepsAndSaveAboveTheRowsTheyReplace) {
    Open("tEcrPrgSharp600TaxTbl", {{{"Number", "1"},
                                    {"Type", "2"},
                                    {"Cycle", "1"},
                                    {"Lower Limit", "0.10"},
                                    {"Break Point 1", "0.15"},
                                    {"Break Point 2", "0.29"},
                                    {"Break Point 3", "0.43"}}});
    RegisterSharp750TextsForms(); // the tax form is the 750's
    auto* f = Form<TfrmEcrPrgSharp600TaxTable>("TfrmEcrPrgSharp600TaxTable");
    ASSERT_NE(f, nullptr);
    {
        test::ScriptedMessages boxes;
        // The lower bound 0.43 is Break Point 3 as loaded, and the upper bound 1.42 lies 0.99
        // above it. The entry 1.50 is outside, so break 4 stays 0.
        boxes.Expect("Break Point 4: The number must be 0 or between 0.43 and 1.42.");
        // The first argument is the number of the break point, the same index that Breaks uses.
        f->grdBreaksSetEditText(4, 1, "1.50");
        EXPECT_TRUE(boxes.AllAnswered());
        EXPECT_DOUBLE_EQ(f->Breaks[4], 0);
    }
    // The inner block has ended the earlier script before this one starts. This one expects
    // nothing, so Seen() must stay empty while the valid values go in.
    test::ScriptedMessages none;
    // The values go in from the top down so that the row stays ascending after each step. Starting
    // with break 1 would put 0.30 above the 0.29 still held by break 2.
    f->grdBreaksSetEditText(3, 1, "0.50");
    f->grdBreaksSetEditText(2, 1, "0.40");
    f->grdBreaksSetEditText(1, 1, "0.30");
    f->btnOK->click();
    EXPECT_TRUE(none.Seen().empty());
    // Joining the four fields makes a failure show the whole row at once.
    EXPECT_EQ(Get("Break Point 1") + "|" + Get("Break Point 2") + "|" + Get("Break Point 3") + "|" +
                  Get("Break Point 4"),
              "0.3|0.4|0.5|0");
}

// The key type decides which panel is shown and whether the key can be changed. Record 14 has type
// 0, which locks the list and hides both panels; record 15 has type 1 and shows the department
// panel.
TEST_F(Sharp600FormsTest, DirectKeyPanelsFollowTheType) {
    TTable& t = Open("tEcrPrgSharp600DirectKey",
                     {{{"Number", "14"}, {"Key Type", "0"}}, {{"Number", "15"}, {"Key Type", "1"}}});
    auto* f = Form<TFrmEcrPrgSharp600DirectKey>("TFrmEcrPrgSharp600DirectKey");
    ASSERT_NE(f, nullptr);
    auto* type = Child<QComboBox>(f, "cbxType");
    EXPECT_FALSE(type->isEnabled());
    EXPECT_EQ(type->toolTip(), "You can not edit this key.");
    // isVisible() is true only when the parents are shown too, so the panel checks depend on the
    // form really being on display.
    EXPECT_FALSE(Child<QWidget>(f, "pnlPLU")->isVisible());
    EXPECT_FALSE(Child<QWidget>(f, "pnlDept")->isVisible());
    // Moving to the next record must refresh the panels and the lock without reopening the form;
    // the same combo box pointer is checked before and after.
    f->NextButtonClick();
    EXPECT_EQ(t.FieldByName("Number").AsInteger(), 15);
    EXPECT_TRUE(type->isEnabled());
    EXPECT_TRUE(Child<QWidget>(f, "pnlDept")->isVisible());
    type->setCurrentIndex(3);
    // setCurrentIndex alone does not emit activated, which Qt keeps for a choice made by the user,
    // so the test emits it to run the form's reaction.
    emit type->activated(3);
    EXPECT_TRUE(Child<QWidget>(f, "pnlPLU")->isVisible());
    // The new type is in the field before OK is clicked.
    EXPECT_EQ(t.FieldByName("Key Type").AsInteger(), 3);
}

// Dates are kept as month/day/year text without leading zeros. 3/7/2024 must load as 7 March, a
// value that would reveal swapped day and month, and 2 November 2023 is written back as 11/2/2023.
TEST_F(Sharp600FormsTest, CustomerDatesInPickers) {
    Open("tEcrPrgSharp600Customer", {{{"Code", "1"}, {"Make Date", "3/7/2024"}, {"Buy Date", "12/25/2099"}}});
    auto* f = Form<TFrmEcrPrgSharp600Customer>("TFrmEcrPrgSharp600Customer");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->edtMakeDate2->date(), QDate(2024, 3, 7));
    EXPECT_EQ(f->edtBuyDate2->date(), QDate(2099, 12, 25));
    f->edtMakeDate2->setDate(QDate(2023, 11, 2));
    f->btnOK->click();
    EXPECT_EQ(Get("Make Date"), "11/2/2023");
}

TEST_F(Sharp600FormsTest, ServerShowsItsSecretCodeMasked) {
    Open("tEcrPrgSharp600Server", {{{"Server Code", "1"}, {"Secret Code", "1234"}}});
    auto* f = Form<TFrmEcrPrgSharp600Server>("TFrmEcrPrgSharp600Server");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Child<QLineEdit>(f, "edtSecretCode")->echoMode(), QLineEdit::Password);
    // Showing the form must not put the table into edit state.
    EXPECT_EQ(prg->OpenPrgTable().State(), dsBrowse);
    EXPECT_NE(f->findChild<QLineEdit*>("edtGLU50"), nullptr);
}

// These forms display totals: the edit is read-only, the table stays in browse state, and OK
// closes with mrOk without adding or removing a row.
TEST_F(Sharp600FormsTest, GrandTotalsAreOnlyShown) {
    Open("tEcrPrgSharp600GTCurnt", {{{"GT 1", "12.5"}}});
    auto* f = Form<TfrmEcrPrgSharp600GT>("TfrmEcrPrgSharp600GT");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(Child<QLineEdit>(f, "edtGT1")->isReadOnly());
    EXPECT_EQ(prg->OpenPrgTable().State(), dsBrowse);
    f->btnOK->click();
    EXPECT_EQ(f->ModalResult(), mrOk);
    EXPECT_EQ(prg->OpenPrgTable().RecordCount(), 1);
    // Open clears the forms, so f must not be used from here on. The lambda keeps opening the
    // second table and building its form in one expression.
    auto* z = [&] {
        Open("tEcrPrgSharp600ZCounts", {{{"Daily", "41"}}});
        return Form<TFrmEcrPrgSharp600ZCounts>("TFrmEcrPrgSharp600ZCounts");
    }();
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(Child<QLineEdit>(z, "txtDaily")->text(), "41");
}

// The stamps are set while the grid form is open, even though the changes are made on the table
// directly and not through the grid.
TEST_F(Sharp600FormsTest, DepartmentGridStampsEveryPost) {
    TTable& t = Open("tEcrPrgSharp600Dept", {{{"Dept Num", "1"}, {"DtModified", "1/1/2020"}}});
    auto* g = Form<TFrmEcrPrgSharp600DeptGrd>("TFrmEcrPrgSharp600DeptGrd");
    ASSERT_NE(g, nullptr);
    // Lets events queued while the form was being shown run before the columns are examined.
    QApplication::processEvents();
    EXPECT_TRUE(g->StampColumnsReadOnly());
    // TDateTime counts days, so 1.0 / 1440 is one minute. The margin keeps rounding of the stored
    // time from failing the comparison, while the old stamp of 1/1/2020 still lies far below it.
    const TDateTime before = Now() - 1.0 / 1440;
    t.Edit();
    t.FieldByName("Descriptor").SetAsString("X");
    t.Post();
    EXPECT_GT(t.FieldByName("DtModified").AsDateTime(), before);
    t.Append();
    // DtAdded is already set by Append, before any Post, and DtDeleted stays 0 on the new row.
    EXPECT_GT(t.FieldByName("DtAdded").AsDateTime(), before);
    EXPECT_EQ(t.FieldByName("DtDeleted").AsDateTime(), 0);
    // Drops the unposted row so the table is not left in insert state for the teardown.
    t.Cancel();
}

// Covers lists over numbers and booleans as well as check boxes. Split Pricing is a boolean shown
// as a list, where True reads Package and entry 0 saves False.
TEST_F(Sharp600FormsTest, SrvNotebookListsAndChecks) {
    Open("tEcrPrgSharp600Srv", {{{"Tax System", "2"}, {"Split Pricing", "True"}, {"Register Is", "3"}}});
    auto* f = Form<TFrmEcrPrgSharp600Srv>("TFrmEcrPrgSharp600Srv");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Child<QTabWidget>(f, "nbkOptions")->count(), 3);
    EXPECT_EQ(Child<QTabWidget>(f, "nbkOptions")->tabText(2), "920-981");
    EXPECT_EQ(Child<QComboBox>(f, "cbxTaxSystem")->currentText(), "Canadian Tax (11)");
    EXPECT_EQ(Child<QComboBox>(f, "cbxSplitpricingcounting")->currentText(), "Package");
    EXPECT_EQ(Child<QComboBox>(f, "cbxRegisterIs")->currentText(), "Back Up Master");
    Child<QComboBox>(f, "cbxSplitpricingcounting")->setCurrentIndex(0);
    Child<QComboBox>(f, "cbxRounding")->setCurrentIndex(1);
    // The field was not filled, so the box starts unchecked and one click turns it on. The
    // consecutive number box is left alone and must save as False.
    Child<QCheckBox>(f, "chkPrintDate")->click();
    f->btnOK->click();
    TTable& t = prg->OpenPrgTable();
    EXPECT_FALSE(t.FieldByName("Split Pricing").AsBoolean());
    EXPECT_EQ(t.FieldByName("Rounding System").AsInteger(), 1);
    EXPECT_TRUE(t.FieldByName("Printing Of Date").AsBoolean());
    EXPECT_FALSE(t.FieldByName("Printing Of Consec Num").AsBoolean());
}

// Checks what is loaded, changes three controls and confirms that the untouched Till Timer
// survives the save with its 120.
TEST_F(Sharp600FormsTest, PresetNotebook) {
    Open("tEcrPrgSharp600Preset", {{{"Hourly Rpt Type", "2"},
                                    {"Till Timer", "120"},
                                    {"Hourly Rpt Start", "7"},
                                    {"Item VP", "False"},
                                    {"Zero Skip Daily", "True"}}});
    auto* f = Form<TfrmEcrPrgSharp600Preset>("TfrmEcrPrgSharp600Preset");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(Child<QTabWidget>(f, "TabbedNotebook1")->count(), 3);
    EXPECT_EQ(Child<QComboBox>(f, "cbxHourlyReportMemory")->currentText(), "30");
    EXPECT_EQ(Child<QComboBox>(f, "cbxItemVP")->currentIndex(), 0);
    // The control chkDailyNet shows the field Zero Skip Daily; the two names do not match.
    EXPECT_TRUE(Child<QCheckBox>(f, "chkDailyNet")->isChecked());
    EXPECT_EQ(f->edtTillTimer->text(), "120");
    Child<QComboBox>(f, "cbxItemVP")->setCurrentIndex(2); // the empty third choice
    Child<QComboBox>(f, "cbxHourlyReportMemory")->setCurrentIndex(1);
    f->edtStartTime->setText("9");
    f->btnOK->click();
    TTable& t = prg->OpenPrgTable();
    // The list has three entries but the field is a boolean. Entry 0 stands for False and the
    // empty entry 2 is saved as True.
    EXPECT_TRUE(t.FieldByName("Item VP").AsBoolean());
    EXPECT_EQ(t.FieldByName("Hourly Rpt Type").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("Hourly Rpt Start").AsInteger(), 9);
    EXPECT_EQ(t.FieldByName("Till Timer").AsInteger(), 120);
}

// ---- listings ------------------------------------------------------------------------------------

class Sharp600ListingsTest : public Sharp600FormsTest {
protected:
    // Runs the listing named by the current table class and returns its text by value, so the
    // lines outlive the listing, whose handle is local. It also sets landscape. If no listing
    // opens, one line naming it is returned and landscape keeps its earlier value.
    std::vector<std::string> Lines() {
        std::unique_ptr<ui::FormHandle> handle;
        auto* qr = test::OpenListing(handle, prg->GetGrdRptForm(), prg->OpenPrgTable(), true);
        if (!qr)
            return {"no listing " + prg->GetGrdRptForm()};
        landscape = qr->QuickRep.Page.Orientation == TQrOrientation::poLandscape;
        return qr->QuickRep.TextLines();
    }
    // A case-sensitive search within single lines; text broken over two lines is not found.
    static bool Has(const std::vector<std::string>& lines, const std::string& part) {
        for (const std::string& l : lines)
            if (l.find(part) != std::string::npos)
                return true;
        return false;
    }
    // Belongs to the latest listing opened by Lines, so it must be checked before Lines runs
    // again.
    bool landscape = false;
};

TEST_F(Sharp600ListingsTest, EveryNamedLayoutIsRegistered) {
    for (const TSharp600PrgSpec& row : Sharp600TablesCatalogue()) {
        const std::string name = row.printLayout;
        // Layout names without Sharp600 in them are passed over.
        if (!name.empty() && name.find("Sharp600") != std::string::npos) {
            EXPECT_TRUE(ui::FormRegistry::Instance().IsRegistered(name)) << name;
        }
    }
}

// The rows are entered as 2 then 1, so FIRST can only come before SECOND if the listing follows
// the key and not the order of entry.
TEST_F(Sharp600ListingsTest, ListLayoutsPrintALineARecordInKeyOrder) {
    Open("tEcrPrgSharp600VPText",
         {{{"VP Num", "2"}, {"VP Text", "SECOND"}}, {{"VP Num", "1"}, {"VP Text", "FIRST"}}});
    const auto lines = Lines();
    EXPECT_FALSE(landscape);
    ASSERT_TRUE(Has(lines, "VP Text"));
    size_t first = 0, second = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].find("FIRST") != std::string::npos)
            first = i;
        if (lines[i].find("SECOND") != std::string::npos)
            second = i;
    }
    EXPECT_LT(first, second);
    Open("tEcrPrgSharp600Customer", {{{"Code", "5"}, {"Name", "ANN"}, {"Make Date", "3/7/2024"}}});
    const auto customers = Lines();
    EXPECT_TRUE(landscape);
    // The headings of neighbouring columns come out as one text line, joined by spaces.
    EXPECT_TRUE(Has(customers, "Guest Code Make Date"));
    EXPECT_TRUE(Has(customers, "3/7/2024"));
}

// The heading is printed and the code is replaced by asterisks. GLU50 must still appear as 9876,
// which shows that the masking applies to the code and not to each number in the row.
TEST_F(Sharp600ListingsTest, ServerSecretCodeIsNeverPrinted) {
    Open("tEcrPrgSharp600Server", {{{"Server Code", "7"}, {"Secret Code", "4321"}, {"GLU50", "9876"}}});
    const auto lines = Lines();
    EXPECT_TRUE(landscape);
    EXPECT_TRUE(Has(lines, "Secret Code"));
    EXPECT_TRUE(Has(lines, "****"));
    EXPECT_FALSE(Has(lines, "4321"));
    EXPECT_TRUE(Has(lines, "9876"));
}

TEST_F(Sharp600ListingsTest, CardLayouts) {
    Open("tEcrPrgSharp600Dept", {{{"Dept Num", "12"}, {"Descriptor", "MEAT"}, {"Key Data", "77"}}});
    const auto dept = Lines();
    EXPECT_TRUE(Has(dept, "Descriptor Number"));
    EXPECT_TRUE(Has(dept, "Key Date Entry Number"));
    EXPECT_TRUE(Has(dept, "MEAT"));
    EXPECT_TRUE(Has(dept, "Taxable #"));
    // The Dynamic UPC table prints with the PLU layout.
    Open("tEcrPrgSharp600DynUpc", {{{"PLU Num", "42"},
                                    {"Type", "UPC_E"},
                                    {"Index", "1"},
                                    {"Price Name 5", "FIVE"},
                                    {"Link PLU", "1"}}});
    const auto plu = Lines();
    EXPECT_TRUE(Has(plu, "PLU/UPC"));
    EXPECT_TRUE(Has(plu, "Page Num:"));
    EXPECT_TRUE(Has(plu, "Menu Type"));
    EXPECT_TRUE(Has(plu, "FIVE"));
    EXPECT_TRUE(Has(plu, "UPC_E"));
    for (const char* heading : {"KP Text #", "Zero Price #", "Price #", "Price Name #", "Group #",
                                "Group Disc #", "Tax #", "Output KP #"})
        EXPECT_TRUE(Has(plu, heading)) << heading;
    // The lower grids' headings stand on one line in the record, below the upper ones'.
    auto lineOf = [&plu](const std::string& part) {
        for (size_t i = 0; i < plu.size(); ++i)
            if (plu[i].find(part) != std::string::npos)
                return i;
        return plu.size();
    };
    EXPECT_LT(lineOf("KP Text #"), lineOf("Group #"));
    EXPECT_EQ(lineOf("Group #"), lineOf("Output KP #"));
    EXPECT_EQ(lineOf("Group Disc #"), lineOf("Tax #"));
}

TEST_F(Sharp600ListingsTest, AnEmptyTablePrintsNoRecords) {
    // An empty row list leaves the table without records, and the listing is opened over it all
    // the same.
    Open("tEcrPrgSharp600Positive", {});
    const auto lines = Lines();
    EXPECT_FALSE(Has(lines, "Customer"));
}

} // namespace
} // namespace ecr
