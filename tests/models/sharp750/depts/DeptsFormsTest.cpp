// The forms of the 750's departments, direct keys, employees, printers and
// servers driven offscreen by their named controls, and their listings'
// text lines.
#include "core/framework/EcrForms.h"
#include "models/sharp750/Sharp750Depts.h"
#include "models/sharp750/forms/Sharp750DeptsForms.h"
#include "models/sharp750/forms/Sharp750DeptsListings.h"
#include "models/sharp750/forms/Sharp750Forms.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/QtText.h"
#include "tests/models/FormTestSupport.h"
#include "tests/models/sharp750/Sharp750TestSupport.h"
#include "tests/support/FixedClock.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ecr {
namespace {

using TRow = test::TFieldRow;

using ecr::test::FixedClock;

// The moment the fixture's clock stands at when a test begins: 29 February 2024, 13:05. A
// TDateTime counts days, so the tests move on by 1.0 / 24 for an hour and by 2 for two days.
const TDateTime kStart = EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 0);
// The same moment as the listings print it in their heading line. The two constants must be
// changed together, or each listing test fails on its first line.
const std::string kPrinted = "2/29/2024 1:05:00 PM";

// Open chooses a program of the model, fills its table and puts a data source on it. Form and
// ListingLines then work on whatever Open chose last, so a test calls Open first. Controls are
// looked up by name or member, and the results are read back from the table.
class DeptsFormsTest : public test::Sharp750Test {
protected:
    // The forms are registered before a test runs because Form asks for them by name, with the
    // class name that the program itself returns.
    void SetUp() override {
        Sharp750Test::SetUp();
        RegisterSharp750DeptsForms();
        model = std::make_unique<tEcrSharp750RAA1B>();
    }
    // Taken down from the user to the used: the forms are bound to the data source, the source
    // points to the program's table, and prg was obtained from the model. With another order a
    // form or source could still refer to something already destroyed. prg is not reset here and
    // must not be used after this.
    void TearDown() override {
        forms.clear();
        source.reset();
        model.reset();
        Sharp750Test::TearDown();
    }

    // The class's table with these rows, and a data source on it.
    TTable& Open(const std::string& cls, const std::vector<TRow>& rows) {
        // Kept in the fixture as well as used here, since Form and ListingLines take the form
        // names and the table from prg.
        prg = model->FindPrgByClass(cls);
        TTable& t = prg->OpenPrgTable();
        test::FillTable(t, rows);
        // Replaces the source of an earlier Open and destroys it. A test that opens twice while a
        // form is still bound must clear forms in between, as the direct-key test does at the end
        // of each pass.
        source = std::make_unique<TDataSource>(&t);
        return t;
    }
    // A form of the registry, as the grid or Maintain opens it, shown and activated.
    template <class F> F* Form(const std::string& name) {
        // The handle goes into forms, so the returned pointer is good until forms is cleared. The
        // tests check it for null before they use it.
        return test::ShowBoundForm<F>(forms, *prg, source.get(), name);
    }
    // The listing the table names, over its table.
    std::vector<std::string> ListingLines() {
        // The listing lives no longer than this call, so its orientation is copied to the fixture
        // and its text lines are returned by value.
        std::unique_ptr<ui::FormHandle> handle;
        auto* qr = test::OpenListing(handle, prg->GetGrdRptForm(), prg->OpenPrgTable(), true);
        // A listing that cannot be opened gives one line with its name. The caller's comparison
        // then fails with a readable text instead of a null access, and orientation keeps its
        // former value.
        if (!qr)
            return {"no listing " + prg->GetGrdRptForm()};
        orientation = qr->QuickRep.Page.Orientation;
        return qr->QuickRep.TextLines();
    }
    // Stands for a user's typing. In Qt setText does not emit textEdited, so the signal is sent by
    // hand for code that listens to edits. The text is read back from the control for the signal,
    // because setText cuts it to maxLength: ten characters in an edit of eight are reported as
    // eight.
    static void Type(QLineEdit* edit, const std::string& text) {
        edit->setText(ToQ(text));
        emit edit->textEdited(edit->text());
    }

    // The time the code under test sees as now. The tests step clock.now forward to tell an old
    // stamp from a new one.
    FixedClock clock{kStart};
    std::unique_ptr<tEcrSharp750RAA1B> model;
    tEcrPrg* prg = nullptr;
    std::unique_ptr<TDataSource> source;
    // Owns the forms a test has opened. Clearing it closes them before their data source is
    // replaced.
    std::vector<std::unique_ptr<ui::FormHandle>> forms;
    // The page orientation of the last listing opened by ListingLines, so it is to be read after
    // that call.
    TQrOrientation orientation = TQrOrientation::poPortrait;
};

// ---- listings ----------------------------------------------------------------

TEST_F(DeptsFormsTest, ListingsTextLines) {
    // One listing: the program class, the rows to put into its table, and the orientation and
    // complete text expected from them.
    struct ListingCase {
        const char* cls;
        std::vector<TRow> rows;
        TQrOrientation orientation;
        std::vector<std::string> lines;
    };
    // A field without a value adds neither text nor separator. Direct key 2 has Level1 1234 and
    // Level5 99 with nothing between, and its line reads 1234 | 99. Secret codes print as four
    // asterisks, both for 1234 and for 3456. The server case has to stay last, because the check
    // after the loop uses it.
    const std::vector<ListingCase> cases = {
        {"tEcrPrgSharp750DirectKey",
         {{{"Number", "1"}, {"Key Pos", "5"}, {"Key Type", "1"}, {"Level1", "7"}},
          {{"Number", "2"}, {"Key Pos", "6"}, {"Key Type", "2"}, {"Level1", "1234"}, {"Level5", "99"}}},
         TQrOrientation::poLandscape,
         {"Time: | " + kPrinted + " | Direct Key | Page: | 1",
          "Key Num | Key Pos | Key Type | Level 1 | Level 2 | Level 3 | Level 4 | Level 5 | Level 6 | Level "
          "7 | "
          "Level 8 | Level 9 | Level 10",
          "1 | 5 | 1 | 7", "2 | 6 | 2 | 1234 | 99"}},
        {"tEcrPrgSharp750Employee",
         {{{"Employee Code", "42"},
           {"Name", "SMITH"},
           {"Secret Code", "1234"},
           {"Server Code", "5"},
           {"Manager Code", "1"},
           {"STD Hours", "40"},
           {"Location 1", "1"},
           {"Location 2", "2"},
           {"Location 3", "3"},
           {"Location 4", "4"}}},
         TQrOrientation::poPortrait,
         {"Time: | " + kPrinted + " | Employee | Page: | 1",
          "Number | Name | Secret Code | Server Code | Manager Code | STD Hours | Location 1 | Location 2 | "
          "Location 3 | Location 4",
          "42 | SMITH | **** | 5 | 1 | 40 | 1 | 2 | 3 | 4"}},
        {"tEcrPrgSharp750Server",
         {{{"Server Code", "12"},
           {"Secret Code", "3456"},
           {"Server Name", "ANN"},
           {"Drawer Num", "5"},
           {"Compulsory", "2"},
           {"Net Sales", "12.5"},
           {"IRC", "10"},
           {"Terminal Num", "3"},
           {"GLU Start", "100"},
           {"GLU End", "199"},
           {"Drive Start", "200"},
           {"Drive End", "299"},
           {"Reg", "True"},
           {"Ind Clk Z1", "False"}}},
         TQrOrientation::poLandscape,
         {"Time: | " + kPrinted + " | Server | Page: | 1",
          "Server Code | Secret Code | Server Name | Drawer Num | Compulsory | Net Sales | IRC | Terminal "
          "Num | "
          "GLU Start | GLU End | Drive Start | Drive End | Reg | Ind Clk Z1",
          "12 | **** | ANN | 5 | 2 | 12.5 | 10 | 3 | 100 | 199 | 200 | 299 | True | False"}},
    };
    for (const ListingCase& c : cases) {
        SCOPED_TRACE(c.cls);
        Open(c.cls, c.rows);
        // ListingLines must run before the orientation is compared, since it is what stores the
        // orientation of this case.
        EXPECT_EQ(ListingLines(), c.lines);
        EXPECT_EQ(orientation, c.orientation);
    }
    // The server append prints with the server table's listing.
    prg = model->FindPrgByClass("tEcrPrgSharp750ServerAppend");
    // prg is changed without a new Open, so the rows of the last case are still in the table. The
    // last line of the append's listing must therefore be that server's record line.
    EXPECT_EQ(ListingLines().back(), cases.back().lines.back());
}

// A department takes several lines with labels among the values, unlike the one-line rows of the
// other listings. Department 12 has most fields set; department 13 has just its number and
// descriptor.
TEST_F(DeptsFormsTest, DepartmentListingTextLines) {
    // Enabled Item1 and Item9 are set and the items between them are not, which shows that unset
    // items leave no gap in the line of enabled items. Taxable2 and Taxable3 are left unset for
    // the same reason: their labels appear without a value.
    Open("tEcrPrgSharp750Dept", {{{"Dept Num", "12"},
                                  {"Descriptor", "BEER"},
                                  {"Price", "1.5"},
                                  {"Sign", "True"},
                                  {"Tare Table Num", "3"},
                                  {"Scale Entry", "2"},
                                  {"Dept Type", "1"},
                                  {"Item VP", "False"},
                                  {"Amt Entry Type", "3"},
                                  {"Enabled Item Percent", "True"},
                                  {"Modified Output", "False"},
                                  {"CHIT Receipt", "True"},
                                  {"HALO", "50"},
                                  {"LALO", "5"},
                                  {"Enabled Item1", "True"},
                                  {"Enabled Item9", "True"},
                                  {"Output KP Num 1", "2"},
                                  {"Output KP Num 2", "5"},
                                  {"CVM CTRL CHAR", "255"},
                                  {"Server Grp Num", "7"},
                                  {"Group", "9"},
                                  {"Taxable1", "True"},
                                  {"Taxable4", "False"}},
                                 {{"Dept Num", "13"}, {"Descriptor", "WINE"}}});
    const std::vector<std::string> lines = ListingLines();
    EXPECT_EQ(orientation, TQrOrientation::poLandscape);
    // Builds the expected lines of one department: the first from its four values, then the
    // remaining lines as given in rest.
    auto band = [](const std::string& num, const std::string& desc, const std::string& price,
                   const std::string& sign, const std::vector<std::string>& rest) {
        std::vector<std::string> l = {"Number | " + num + " | Descriptor | " + desc + " | Price | " + price +
                                      " | Sign | " + sign};
        l.insert(l.end(), rest.begin(), rest.end());
        return l;
    };
    // Grows to eight lines: one heading, six for department 12 and one for department 13.
    std::vector<std::string> expected = {"Time: | " + kPrinted + " | Department Listing | Page: | 1"};
    for (const auto& l :
         band("12", "BEER", "1.5", "True",
              {"Tare Table | 3 | Scale Entry | 2 | Type | 1 | Item VP | False | Amt Entry | 3",
               "Enabled Item % | True | Modified Output | False | CHIT Receipt | True | HALO | 50 | LALO | 5",
               // fields never set print nothing beside their labels
               "Enabled Items | True | True", "KP Nums | 2 | 5 | CVM Char | 255 | Server Group | 7",
               "Group | 9 | Tax 1 | True | Tax 2 | Tax 3 | Tax 4 | False"}))
        expected.push_back(l);
    // A row with unset fields prints their labels alone.
    for (const auto& l : band("13", "WINE", "", "", {}))
        expected.push_back(l);
    // At least eight lines are needed for the iterator range and the index below. ASSERT stops the
    // test here, where EXPECT would go on and read past the end.
    ASSERT_GE(lines.size(), expected.size());
    // The heading and the six lines of department 12 are compared in full.
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7),
              std::vector<std::string>(expected.begin(), expected.begin() + 7));
    // For department 13 the comparison ends after 29 characters, in the middle of WINE, so it
    // covers the number and the start of the descriptor and not the part with the unset price and
    // sign.
    EXPECT_EQ(lines[7].substr(0, 29), "Number | 13 | Descriptor | WI");
}

// ---- department grid ---------------------------------------------------------

TEST_F(DeptsFormsTest, DepartmentGridStampsItsRows) {
    // One existing row, so that the test can compare how a new row and an old row are stamped.
    TTable& t = Open("tEcrPrgSharp750Dept", {{{"Dept Num", "1"}, {"Descriptor", "BEER"}}});
    EXPECT_EQ(prg->GetFormClass(), "TFrmEcrPrgSharp750DeptGrd");
    auto* grid = Form<TFrmEcrPrgSharp750DeptGrd>(prg->GetFormClass());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->windowTitle(), "Department");
    // Lets Qt deliver the events still queued from showing and activating the form before the
    // grid's columns are inspected.
    QApplication::processEvents();
    // The size is asserted because the next lines index columns 33 and 35.
    ASSERT_EQ(grid->DBGrid1->Columns().size(), 36u);
    EXPECT_EQ(grid->DBGrid1->Columns()[33].fieldName, "DtModified");
    EXPECT_EQ(grid->DBGrid1->Columns()[35].fieldName, "DtAdded");
    EXPECT_TRUE(grid->StampColumnsReadOnly());
    EXPECT_TRUE(grid->btnDetail->isVisibleTo(grid));

    // A new row is stamped as added and modified now, never deleted.
    clock.now = kStart + 1.0 / 24;
    // Opening the form may have left the table in an edit or insert state. That row is finished
    // first, so the Append below starts from browsing.
    if (t.State() != dsBrowse)
        t.Post();
    // The stamps are already in the row after Append, before any Post. At this point both carry
    // 14:05, one hour after kStart.
    t.Append();
    EXPECT_EQ(t.FieldByName("DtModified").AsDateTime(), clock.now);
    EXPECT_EQ(t.FieldByName("DtAdded").AsDateTime(), clock.now);
    // A zero date stands for a row that has not been deleted.
    EXPECT_EQ(t.FieldByName("DtDeleted").AsDateTime(), 0);
    t.FieldByName("Dept Num").SetAsInteger(2);
    // Posting an hour after the Append separates the two stamps: DtModified moves to 15:05 while
    // DtAdded stays at 14:05.
    clock.now += 1.0 / 24;
    t.Post();
    const TDateTime posted = clock.now;
    QApplication::processEvents();
    // After a post the stamp columns stay editable until the next activation.
    EXPECT_FALSE(grid->StampColumnsReadOnly());
    if (t.State() != dsBrowse)
        t.Post();
    // The row is looked up by its key because the posts and the grid's events may have moved the
    // cursor.
    ASSERT_TRUE(t.Locate("Dept Num", {TVariant(2)}, {}));
    EXPECT_EQ(t.FieldByName("DtModified").AsDateTime(), posted);
    EXPECT_EQ(t.FieldByName("DtAdded").AsDateTime(), kStart + 1.0 / 24);
    // Activation is called directly, which locks the stamp columns again without depending on the
    // window system's focus.
    grid->FormActivate();
    QApplication::processEvents();
    EXPECT_TRUE(grid->StampColumnsReadOnly());

    // An edit of an old row restamps only its modification.
    ASSERT_TRUE(t.Locate("Dept Num", {TVariant(1)}, {}));
    // Taken before the edit, as the value which the edit must leave alone.
    const TDateTime added = t.FieldByName("DtAdded").AsDateTime();
    clock.now += 1.0 / 24;
    if (t.State() == dsBrowse)
        t.Edit();
    t.FieldByName("Descriptor").SetAsString("ALE");
    t.Post();
    EXPECT_EQ(t.FieldByName("DtModified").AsDateTime(), clock.now);
    EXPECT_EQ(t.FieldByName("DtAdded").AsDateTime(), added);
}

// Activating the grid and moving over rows nobody edited leaves their stamps,
// so a changes-only send does not send them.
TEST_F(DeptsFormsTest, MovingOverUneditedRowsLeavesTheirStamps) {
    TTable& t = Open("tEcrPrgSharp750Dept", {{{"Dept Num", "1"}, {"Descriptor", "BEER"}},
                                             {{"Dept Num", "2"}, {"Descriptor", "WINE"}},
                                             {{"Dept Num", "3"}, {"Descriptor", "CIDER"}}});
    auto* grid = Form<TFrmEcrPrgSharp750DeptGrd>(prg->GetFormClass());
    ASSERT_NE(grid, nullptr);
    QApplication::processEvents();
    // Reads the stored DtModified of each row through a second table object. The grid's own cursor
    // does not move, so taking the measurement cannot cause the kind of post the test is looking
    // for.
    auto stamps = [&] {
        std::vector<TDateTime> out;
        TTable read;
        read.SetDatabaseName(t.DatabaseName());
        read.SetTableName(t.TableName());
        read.Open();
        for (read.First(); !read.Eof(); read.Next())
            out.push_back(read.FieldByName("DtModified").AsDateTime());
        return out;
    };
    // Taken after the form has been opened, so the comparison concerns the later activation and
    // the moves.
    const std::vector<TDateTime> before = stamps();
    // Two days ahead, so that a row stamped again by mistake could not come out with its old
    // value.
    clock.now = kStart + 2;
    grid->FormActivate();
    QApplication::processEvents();
    // Goes over all three rows and back to the first. If activation had put a row into edit,
    // leaving it would post it with a new stamp.
    t.First();
    t.Next();
    t.Next();
    t.First();
    QApplication::processEvents();
    EXPECT_EQ(stamps(), before);
}

// The grid's Detail opens the department's record form on the grid's record.
TEST_F(DeptsFormsTest, DepartmentGridOpensTheRecordForm) {
    // The two rows differ in descriptor and type, so a form opened on the first record would show
    // BEER and fail the checks below.
    Open("tEcrPrgSharp750Dept", {{{"Dept Num", "1"}, {"Descriptor", "BEER"}, {"Dept Type", "2"}},
                                 {{"Dept Num", "2"}, {"Descriptor", "WINE"}, {"Dept Type", "1"}}});
    auto* grid = Form<TFrmEcrPrgSharp750DeptGrd>(prg->GetFormClass());
    ASSERT_NE(grid, nullptr);
    TTable& t = prg->OpenPrgTable();
    if (t.State() != dsBrowse)
        t.Post();
    // Department 2 becomes the current record before the click, since the detail form is expected
    // to show the grid's record.
    ASSERT_TRUE(t.Locate("Dept Num", {TVariant(2)}, {}));
    grid->btnDetail->click();
    QApplication::processEvents();
    // qobject_cast gives null both when no detail form exists and when it is of another class, so
    // the assertion covers both.
    auto* detail = qobject_cast<TfrmEcrPrgSharp750Dept*>(grid->DetailForm());
    ASSERT_NE(detail, nullptr);
    detail->FormActivate();
    EXPECT_EQ(detail->windowTitle(), "Department");
    EXPECT_EQ(detail->edtDescriptor->text(), "WINE");
    // Dept Type 1 is shown as the list's text HASH, not as a number.
    EXPECT_EQ(detail->cbxDepartment->currentText(), "HASH");
}

// ---- department record form ------------------------------------------------

TEST_F(DeptsFormsTest, DepartmentRecordFormCombosFollowTheFields) {
    // The numbers are chosen so that the lists must translate them: Scale Entry 2, Dept Type 1 and
    // Amt Entry Type 3 each name an item by its position, and Sign True stands for NEGATIVE.
    TTable& t = Open("tEcrPrgSharp750Dept", {{{"Dept Num", "4"},
                                              {"Descriptor", "SODA"},
                                              {"Scale Entry", "2"},
                                              {"Dept Type", "1"},
                                              {"Amt Entry Type", "3"},
                                              {"Sign", "True"},
                                              {"Tare Table Num", "6"},
                                              {"Enabled Item Percent", "True"}}});
    auto* form = Form<TfrmEcrPrgSharp750Dept>(prg->GetDetailForm());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Department");
    // The trailing blank belongs to the item's text and has to be kept in the comparison.
    EXPECT_EQ(form->findChild<QComboBox*>("cbxScale")->currentText(), "COMPULSORY ");
    EXPECT_EQ(form->findChild<QComboBox*>("cbxDepartment")->currentText(), "HASH");
    EXPECT_EQ(form->findChild<QComboBox*>("cbxAmtEntryType")->currentText(), "OPEN & PRESET");
    EXPECT_EQ(form->findChild<QComboBox*>("cbxSign")->currentText(), "NEGATIVE");
    // This control is a combo box despite its prefix, so findChild with QCheckBox would return
    // null. It shows the table number itself.
    EXPECT_EQ(form->findChild<QComboBox*>("chkTareTableNum")->currentText(), "6");
    EXPECT_EQ(form->findChild<QLineEdit*>("edtDescriptor")->text(), "SODA");
    EXPECT_EQ(form->findChild<QLineEdit*>("edtDescriptor")->maxLength(), 16);
    // Seven characters are enough for 9999.99, the largest price with two decimals that fits the
    // record's six digits.
    EXPECT_EQ(form->findChild<QLineEdit*>("edtPrice")->maxLength(), 7);
    auto* percent = form->findChild<QCheckBox*>("chkDisableItemPercent");
    ASSERT_NE(percent, nullptr);
    EXPECT_EQ(percent->text(), "Disable Item (-)/%");
    EXPECT_TRUE(percent->isChecked());
    EXPECT_EQ(form->findChild<QCheckBox*>("chkDisableItem9")->text(), "Disable Item (-)9");

    // The indexes are set from code, which in Qt emits no activated signal. The fields checked at
    // the end therefore show that pressing OK writes the lists' selections.
    form->findChild<QComboBox*>("cbxScale")->setCurrentIndex(0);
    form->findChild<QComboBox*>("cbxDepartment")->setCurrentIndex(2);
    form->findChild<QComboBox*>("cbxAmtEntryType")->setCurrentIndex(1);
    form->findChild<QComboBox*>("cbxSign")->setCurrentIndex(0);
    Type(form->findChild<QLineEdit*>("edtDescriptor"), "SODA POP");
    // OK writes and posts the row. The table must be browsing again afterwards, and the values are
    // read from the posted record.
    form->findChild<QPushButton*>("btnOK")->click();
    QApplication::processEvents();
    EXPECT_EQ(t.State(), dsBrowse);
    const TRow expected = {{"Scale Entry", "0"},
                           {"Dept Type", "2"},
                           {"Amt Entry Type", "1"},
                           {"Sign", "False"},
                           {"Descriptor", "SODA POP"}};
    // Each list's index arrives as the field's value, for example index 2 as Dept Type 2, while
    // index 0 of the sign list arrives as False.
    for (const auto& [field, value] : expected)
        EXPECT_EQ(t.FieldByName(field).AsString(), value) << field;
}

// ---- direct-key record form ------------------------------------------------

TEST_F(DeptsFormsTest, DirectKeyFormShowsThePanelOfItsKind) {
    // One key type with the panels that must be visible, and the state, hint and text of the type
    // list.
    struct KindCase {
        int type;
        bool plu, dept, listEnabled;
        const char* hint;
        const char* item;
    };
    // Type 0 shows neither panel and locks the list with a hint that says why. Type 3 lies beyond
    // the three items named here: the PLU panel is shown and the list stays enabled, but with an
    // empty text.
    const KindCase cases[] = {
        {0, false, false, false, TFrmEcrPrgSharp750DirectKey::kUnusedHint, "UNUSED"},
        {1, false, true, true, "", "DEPT"},
        {2, true, false, true, "", "PLU"},
        {3, true, false, true, "", ""},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.type);
        Open("tEcrPrgSharp750DirectKey",
             {{{"Number", "1"}, {"Key Pos", "12"}, {"Key Type", std::to_string(c.type)}, {"Level1", "7"}}});
        auto* form = Form<TFrmEcrPrgSharp750DirectKey>(prg->GetDetailForm());
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->windowTitle(), "Direct Key");
        // In Qt isVisible is true only when the parents are visible too, so this check depends on
        // the form having been shown.
        EXPECT_EQ(form->findChild<QFrame*>("pnlPLU")->isVisible(), c.plu);
        EXPECT_EQ(form->findChild<QFrame*>("pnlDept")->isVisible(), c.dept);
        auto* list = form->findChild<QComboBox*>("cbxType");
        EXPECT_EQ(list->isEnabled(), c.listEnabled);
        EXPECT_EQ(list->toolTip(), c.hint);
        EXPECT_EQ(list->currentText(), c.item);
        EXPECT_EQ(form->findChild<QLineEdit*>("txtKeyPos")->text(), "12");
        EXPECT_TRUE(form->findChild<QLineEdit*>("txtKeyPos")->isReadOnly());
        // The form must go before the next pass, because Open destroys the data source it is bound
        // to.
        forms.clear();
    }
}

TEST_F(DeptsFormsTest, DirectKeyFormPickingAKindSetsIt) {
    // Begins as a PLU key, so the first pick, a department, is already a change of kind.
    TTable& t = Open("tEcrPrgSharp750DirectKey", {{{"Number", "1"}, {"Key Pos", "3"}, {"Key Type", "2"}}});
    auto* form = Form<TFrmEcrPrgSharp750DirectKey>(prg->GetDetailForm());
    ASSERT_NE(form, nullptr);
    auto* list = form->findChild<QComboBox*>("cbxType");
    // The index picked, then whether the PLU panel and the department panel must be visible. The
    // order 1, 0, 2 changes the kind at each step and returns to PLU at the end.
    const std::pair<int, std::pair<bool, bool>> picks[] = {
        {1, {false, true}}, {0, {false, false}}, {2, {true, false}}};
    for (const auto& [index, panels] : picks) {
        SCOPED_TRACE(index);
        list->setCurrentIndex(index);
        // setCurrentIndex alone does not count as a user's choice in Qt. The activated signal is
        // sent by hand, and the field and the panels must follow at once, without OK.
        emit list->activated(index);
        EXPECT_EQ(t.FieldByName("Key Type").AsInteger(), index);
        EXPECT_EQ(form->findChild<QFrame*>("pnlPLU")->isVisible(), panels.first);
        EXPECT_EQ(form->findChild<QFrame*>("pnlDept")->isVisible(), panels.second);
    }
    // Six digits are the width of a PLU level in the key's record image, and two are the width of
    // a department number.
    EXPECT_EQ(form->findChild<QLineEdit*>("edtLevel5")->maxLength(), 6);
    EXPECT_EQ(form->findChild<QLineEdit*>("edtDeptCode")->maxLength(), 2);
}

// ---- employee, printer and server forms --------------------------------------

TEST_F(DeptsFormsTest, EmployeeFormKeepsEightCharactersOfAName) {
    TTable& t = Open("tEcrPrgSharp750Employee", {{{"Employee Code", "1"}, {"Name", "JO"}}});
    auto* form = Form<TFrmEcrPrgSharp750Employee>(prg->GetDetailForm());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Employee");
    auto* name = form->findChild<QLineEdit*>("edtName");
    EXPECT_EQ(name->maxLength(), 8); // the register's eight characters, not twelve
    EXPECT_EQ(form->findChild<QLineEdit*>("edtEmployeeCode")->maxLength(), 10);
    EXPECT_EQ(form->findChild<QLineEdit*>("edtLocation4")->maxLength(), 2);
    // Ten characters are offered and the edit keeps the first eight, so ABCDEFGH is what reaches
    // the table.
    Type(name, "ABCDEFGHIJ");
    Type(form->findChild<QLineEdit*>("edtLocation4"), "12");
    form->findChild<QPushButton*>("btnOK")->click();
    QApplication::processEvents();
    EXPECT_EQ(t.FieldByName("Name").AsString(), "ABCDEFGH");
    EXPECT_EQ(t.FieldByName("Location 4").AsInteger(), 12);
}

// The printer program names no detail form, so its form is opened through GetFormClass instead of
// GetDetailForm.
TEST_F(DeptsFormsTest, PrinterFormOffersTheRegistersPrinters) {
    TTable& t = Open("tEcrPrgSharp750Prntr", {{{"Printer Name", "EPSON TM-T85"}, {"Auto Cutter", "False"}}});
    auto* form = Form<TFrmEcrPrgSharp750Prntr>(prg->GetFormClass());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Printer Programming");
    // Collects the texts of a named list. A missing control gives an empty vector, which fails the
    // comparison rather than dereferencing null.
    auto items = [&](const char* name) {
        std::vector<std::string> texts;
        auto* combo = form->findChild<QComboBox*>(name);
        for (int i = 0; combo && i < combo->count(); ++i)
            texts.push_back(FromQ(combo->itemText(i)));
        return texts;
    };
    EXPECT_EQ(items("cbxPrinterName"),
              (std::vector<std::string>{"EPSON TM-300", "SHARP ER-03/04RP", "EPSON TM-T85", "EPSON TM-T80"}));
    // Thirteen entries put the last one at index 12.
    EXPECT_EQ(items("cbxPrinterType").size(), 13u);
    EXPECT_EQ(items("cbxPrinterType")[12], "KP #9");
    EXPECT_EQ(items("cbxPaperSheet"), (std::vector<std::string>{"TWO OR MORE ", "ONE SHEET"}));
    EXPECT_EQ(form->findChild<QComboBox*>("cbxPrinterName")->currentText(), "EPSON TM-T85");
    auto* cutter = form->findChild<QCheckBox*>("chkAutoCutter");
    EXPECT_FALSE(cutter->isChecked());
    // One click turns the unchecked box on, so OK must store True in place of False.
    cutter->click();
    auto* paper = form->findChild<QComboBox*>("cbxPaperSheet");
    // Index 0 may be current already, in which case setting it changes nothing. The activated
    // signal reports the pick in either case.
    paper->setCurrentIndex(0);
    emit paper->activated(0);
    form->findChild<QPushButton*>("btnOK")->click();
    QApplication::processEvents();
    EXPECT_EQ(t.FieldByName("Auto Cutter").AsString(), "True");
    // This list stores the item's text, trailing blank included, and not its index.
    EXPECT_EQ(t.FieldByName("Paper Sheet").AsString(), "TWO OR MORE ");
}

TEST_F(DeptsFormsTest, ServerFormCompulsoryListWrittenOnOK) {
    TTable& t = Open("tEcrPrgSharp750Server",
                     {{{"Server Code", "3"}, {"Server Name", "ANN"}, {"Compulsory", "1"}, {"Reg", "True"}}});
    auto* form = Form<TFrmEcrPrgSharp750Server>(prg->GetDetailForm());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Server");
    auto* list = form->findChild<QComboBox*>("cbxEnterCompulsory");
    EXPECT_EQ(list->currentText(), "Drive Thru");
    EXPECT_TRUE(form->findChild<QCheckBox*>("chkRegister")->isChecked());
    EXPECT_EQ(form->findChild<QCheckBox*>("chkRegister")->text(), "Register");
    EXPECT_EQ(form->findChild<QLineEdit*>("edtServerName")->maxLength(), 8);
    // No activated signal follows, so this selection must reach Compulsory through OK. The value
    // is the index: 1 was shown as Drive Thru and 2 is stored here.
    list->setCurrentIndex(2);
    // Ind Clk Z1 is not set in the row. The click checks its box, and OK must store it as true.
    form->findChild<QCheckBox*>("chkIndClkZ1")->click();
    form->findChild<QPushButton*>("btnOK")->click();
    QApplication::processEvents();
    EXPECT_EQ(t.FieldByName("Compulsory").AsInteger(), 2);
    EXPECT_TRUE(t.FieldByName("Ind Clk Z1").AsBoolean());
}

} // namespace
} // namespace ecr
