// The record forms and listings of the text and code tables, offscreen: each
// form opened by the name its table gives, driven through its named controls.
#include "core/forms/MntForms.h"
#include "models/sharp750/forms/Sharp750Forms.h"
#include "models/sharp750/forms/Sharp750TextsForms.h"
#include "models/sharp750/forms/Sharp750TextsListings.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/FormTestSupport.h"
#include "tests/models/sharp750/texts/TextsFixture.h"

#include <QApplication>
#include <QLabel>

#include <gtest/gtest.h>

#include <memory>

namespace ecr {
namespace {

using test::FillTable;
using test::OpenListing;
using test::TFieldTexts;

// Registers the forms in SetUp so that Open can create them by name, and keeps the open form in
// handle together with the data source it works on. One form is held at a time, and prg and table
// can be used only after Open has set them.
class TextsFormsTest : public test::TextsTest {
protected:
    void SetUp() override {
        TextsTest::SetUp();
        RegisterMntForms();
        RegisterSharp750Forms();
    }
    void TearDown() override {
        // The form was given the data source through its context, so it is destroyed first, and
        // both go before the base class tears down.
        handle.reset();
        source.reset();
        TextsTest::TearDown();
    }

    // Opens the form `formName` of the table of `className` holding one row.
    QWidget& Open(const std::string& className, const std::string& formName, const TFieldTexts& row) {
        prg = &Prg(model, className);
        // The row is posted before the form exists, so there is a current record to show as soon
        // as the form is activated.
        SetOneRow(*prg, row);
        table = &prg->OpenPrgTable();
        // Assigning here destroys a source left from an earlier Open, so the form of that call
        // must already have been released through handle.
        source = std::make_unique<TDataSource>(table);
        // The context is a local and ends with this call, while the source and the form live on in
        // the fixture.
        TEcrPrgMntContext context;
        context.Prg = prg;
        context.Table = table;
        context.Source = source.get();
        handle = ui::FormRegistry::Instance().Create(formName, &context, nullptr);
        // A form of another kind gives null here. That is thrown rather than asserted because
        // ASSERT macros need a function returning void; googletest reports the exception as a
        // failure of the running test.
        auto* form = qobject_cast<TFrmEcrPrgMnt*>(handle->Object());
        if (!form)
            throw std::runtime_error(formName + " is no maintenance form");
        form->show();
        // Activation is called directly, which matters for values a form loads at that moment,
        // such as the scale weight. Pending events are then processed before the caller reads a
        // control.
        form->FormActivate();
        QApplication::processEvents();
        return *form;
    }

    tEcrSharp750RAA1B model;
    tEcrPrgSharp750* prg = nullptr;
    TTable* table = nullptr;
    // Declared before handle, because members are destroyed in reverse order and the form must go
    // before its source.
    std::unique_ptr<TDataSource> source;
    std::unique_ptr<ui::FormHandle> handle;
};

// What one edit and its label must look like once the form shows the row. One name finds both
// controls: CurrencyText stands for edtCurrencyText and lblCurrencyText.
struct EditExpect {
    const char* name; // after "edt" / "lbl"
    const char* label;
    const char* text; // shown for the row
    int maxLength;
    bool readOnly;
};

// One form to open: the table's class, the object name the created form must carry, the record to
// store first and the edits to check.
struct FormCase {
    const char* className;
    const char* objectName;
    TFieldTexts row;
    std::vector<EditExpect> edits;
};

// The length limits count typed characters, so a value with decimals can need room for its point:
// Cost allows 7 characters although its record image holds six digits. Of the edits listed, just
// the currency number is read-only.
TEST_F(TextsFormsTest, RecordFormsShowTheirFieldsInLabelledEdits) {
    const FormCase cases[] = {
        {"tEcrPrgSharp750CurrencyTxt",
         "FrmEcrPrgSharp750CurrencyText",
         {{"Currency Descriptor Num", "3"}, {"Currency Text", "EUR"}},
         {{"CurrencyNumber", "Currency Number", "3", 2, true},
          {"CurrencyText", "Currency DescriptorText", "EUR", 4, false}}},
        {"tEcrPrgSharp750DeptGrp",
         "FrmEcrPrgSharp750DeptGrp",
         {{"Dept Num", "4"}, {"Desc", "Drinks"}},
         {{"DepartmentNumber", "Department Number", "4", 2, false},
          {"DepartmentText", "Department Text", "Drinks", 8, false}}},
        {"tEcrPrgSharp750PLUGrp",
         "FrmEcrPrgSharp750PluGrp",
         {{"Num", "5"}, {"Text", "Meat"}},
         {{"Number", "PLU Group Number", "5", 2, false}, {"Text", "Text", "Meat", 8, false}}},
        {"tEcrPrgSharp750PLUHourlyGrp",
         "FrmEcrPrgSharp750PluHourlyGrp",
         {{"Number", "6"}, {"Text", "Lunch"}},
         {{"Number", "PLU Hourly Group Number", "6", 2, false}, {"Text", "Text", "Lunch", 8, false}}},
        {"tEcrPrgSharp750Mngr",
         "FrmEcrPrgSharp750Mngr",
         {{"Manager Code", "2"}, {"Secret Code", "4321"}},
         {{"ManagerCode", "Manager Table Number", "2", 2, false},
          {"SecretCode", "Secret Code", "4321", 4, false}}},
        {"tEcrPrgSharp750JobLocTbl",
         "FrmEcrPrgSharp750JobLocTbl",
         {{"Tbl Num", "7"}, {"Text", "Cook"}, {"Salary Amount", "12.5"}, {"Overtime Rate", "1.25"}},
         {{"TblNum", "Job Location Table Number", "7", 2, false},
          {"Text", "Text", "Cook", 8, false},
          {"SalaryAmount", "Salary Amount", "12.5", 5, false},
          {"OvertimeRate", "Over-Time Rate", "1.25", 4, false}}},
        {"tEcrPrgSharp750Ingrdnt",
         "FrmEcrPrgSharp750Ingrdnt",
         {{"Ingredient Tbl Num", "12"}, {"Descriptor", "Flour"}, {"Cost", "1.5"}, {"Stock", "3"}},
         {{"IngredientNum", "Ingredient Num", "12", 3, false},
          {"Descriptor", "Descriptor", "Flour", 8, false},
          {"Cost", "Cost", "1.5", 7, false},
          {"Stock", "Stock", "3", 6, false}}},
        {"tEcrPrgSharp750GLUCode",
         "FrmEcrPrgSharp750Glu",
         {{"GLU Start Code", "100"},
          {"GLU End Code", "199"},
          {"Drive Thru Start Code", "200"},
          {"Drive Thru End Code", "299"}},
         {{"GluStartCode", "Start Code", "100", 8, false},
          {"GluEndCode", "End Code", "199", 8, false},
          {"DriveThruStartCode", "Start Code", "200", 8, false},
          {"DriveThruEndCode", "End Code", "299", 8, false}}},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.className);
        tEcrPrgSharp750& p = Prg(model, c.className);
        // The GLU table's own form; the others are the grid's record forms.
        const std::string formName = p.GetDetailForm().empty() ? p.GetFormClass() : p.GetDetailForm();
        QWidget& form = Open(c.className, formName, c.row);
        EXPECT_EQ(form.objectName().toStdString(), c.objectName);
        for (const EditExpect& e : c.edits) {
            SCOPED_TRACE(e.name);
            // findChild searches the whole tree below the form, so the GLU edits are found
            // although they sit inside group boxes.
            auto* edit = form.findChild<ui::TDBEdit*>(QStringLiteral("edt") + e.name);
            auto* label = form.findChild<QLabel*>(QStringLiteral("lbl") + e.name);
            // A missing control must end the test here, since the checks below dereference both
            // pointers.
            ASSERT_NE(edit, nullptr);
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->text().toStdString(), e.label);
            EXPECT_EQ(edit->text().toStdString(), e.text);
            EXPECT_EQ(edit->maxLength(), e.maxLength);
            EXPECT_EQ(edit->isReadOnly(), e.readOnly);
        }
        // Release the form and then its source before the next pass, where Open would otherwise
        // destroy the source while the old form still exists.
        handle.reset();
        source.reset();
    }
}

// Follows an edit from the control to the table: the row must end as 4|Food, with its number
// untouched. The cast to a reference throws std::bad_cast if the registry gives another form
// class.
TEST_F(TextsFormsTest, RecordFormOkPostsTheEditedText) {
    auto& form = dynamic_cast<TFrmEcrPrgSharp750DeptGrp&>(
        Open("tEcrPrgSharp750DeptGrp", "TFsvIwxHuuVfbgo057KjssOtq", {{"Dept Num", "4"}, {"Desc", "Drinks"}}));
    form.edtDepartmentText->setText("Food");
    // The text is set by code rather than typed, so the data link is told of the change by hand
    // before OK is clicked.
    form.edtDepartmentText->DataLink().Modified();
    form.btnOK->click();
    // Browse state shows that no edit is left pending, so the row read next is the posted one.
    EXPECT_EQ(table->State(), dsBrowse);
    EXPECT_EQ(Rows(*prg, {"Dept Num", "Desc"}), std::vector<std::string>{"4|Food"});
}

// Both ranges use the labels Start Code and End Code, so the group box around an edit is what
// tells them apart. The row gets no field values because the test looks at titles and parents
// alone.
TEST_F(TextsFormsTest, GluFormGroupsItsRanges) {
    auto& form =
        dynamic_cast<TFrmEcrPrgSharp750Glu&>(Open("tEcrPrgSharp750GLUCode", "TFtmLmiBdyXgpft515Psv", {}));
    EXPECT_EQ(form.gbxGlu->title(), "GLU/PBLU");
    EXPECT_EQ(form.gbxDriveThru->title(), "Drive Thru");
    EXPECT_EQ(form.edtGluStartCode->parentWidget(), form.gbxGlu);
    EXPECT_EQ(form.edtDriveThruEndCode->parentWidget(), form.gbxDriveThru);
}

// The weight edit is not bound: activation shows the record's weight, OK
// stores the edited weight with the record.
TEST_F(TextsFormsTest, ScaleFormWeightShownAndStored) {
    auto& form = dynamic_cast<TFrmEcrPrgSharp750ScaleTbl&>(
        Open("tEcrPrgSharp750ScaleTbl", "TFffGetRbsQmptv414FckmqGoz",
             {{"Table Number", "2"}, {"Weight", "12.34"}}));
    EXPECT_EQ(form.edtWeight->text(), "12.34");
    EXPECT_EQ(form.edtWeight->maxLength(), 6);
    // The mask and the upper limit describe the same range, two digits before the point and two
    // after, which matches the four digits the weight has in its record image.
    EXPECT_EQ(form.edtWeight->EditMask(), "00.00");
    EXPECT_EQ(form.edtWeight->RangeHigh(), "99.99");
    EXPECT_EQ(form.edtTableNumber->maxLength(), 1);
    // With no binding there is no data link to notify, unlike in the department test. The text is
    // stored as a number, so 05.5 comes back as 5.5.
    form.edtWeight->setText("05.5");
    form.btnOK->click();
    EXPECT_EQ(Rows(*prg, {"Table Number", "Weight"}), std::vector<std::string>{"2|5.5"});
}

// ---- listings --------------------------------------------------------------

struct ListingCase {
    const char* className;
    std::vector<TFieldTexts> rows;
    const char* title;
    // False expects a header that does not end in the page number, as for the job location
    // listing.
    bool pageNumber;
    std::vector<std::string> lines; // column header and detail lines
};

// Expected lines hold the printed cells joined by " | ", which need not be the whole record:
// secret code 1234 prints as ****, the GLU listing shows 100 | 199 without the drive-thru codes,
// and the job location listing puts the amounts before the text.
TEST_F(TextsFormsTest, ListingsPrintTitleCaptionsAndOneLinePerRecord) {
    const ListingCase cases[] = {
        {"tEcrPrgSharp750CurrencyTxt",
         {{{"Currency Descriptor Num", "1"}, {"Currency Text", "USD"}},
          {{"Currency Descriptor Num", "2"}, {"Currency Text", "EUR"}}},
         "Curency Descriptor Text",
         true,
         {"Number | Text", "1 | USD", "2 | EUR"}},
        {"tEcrPrgSharp750DeptGrp",
         {{{"Dept Num", "3"}, {"Desc", "Food"}}},
         "Department Group Listing",
         true,
         {"Number | Descriptor", "3 | Food"}},
        {"tEcrPrgSharp750FunctionText",
         {{{"Function Num", "0"}, {"Label", "17"}, {"Text", "CASH"}}},
         "Function Text Listing",
         true,
         {"Number | Label | Text", "0 | 17 | CASH"}},
        {"tEcrPrgSharp750LogoText",
         {{{"Logo Num", "1"}, {"Logo Text", "THANK YOU"}}},
         "Logo Text Listing",
         true,
         {"Number | Text", "1 | THANK YOU"}},
        {"tEcrPrgSharp750PLUGrp",
         {{{"Num", "2"}, {"Text", "Meat"}}},
         "PLU Group Text Listing",
         true,
         {"Number | Text", "2 | Meat"}},
        {"tEcrPrgSharp750PLUHourlyGrp",
         {{{"Number", "3"}, {"Text", "Lunch"}}},
         "PLU Hourly Group Text Listing",
         true,
         {"Number | Text", "3 | Lunch"}},
        {"tEcrPrgSharp750Mngr",
         {{{"Manager Code", "1"}, {"Secret Code", "1234"}}},
         "Manager Listing",
         true,
         {"Manager Code | Secret Code", "1 | ****"}},
        {"tEcrPrgSharp750Ssp",
         {{{"Number", "1"}, {"SSP", "45"}}},
         "SSP Listing",
         true,
         {"Table Number | SSP", "1 | 45"}},
        {"tEcrPrgSharp750ScaleTbl",
         {{{"Table Number", "1"}, {"Weight", "0.25"}}},
         "Scale Table Listing",
         true,
         {"Number | Weight", "1 | 0.25"}},
        {"tEcrPrgSharp750GLUCode",
         {{{"GLU Start Code", "100"},
           {"GLU End Code", "199"},
           {"Drive Thru Start Code", "200"},
           {"Drive Thru End Code", "299"}}},
         "GLU Code Listing",
         true,
         {"Start Code | End Code", "100 | 199"}},
        {"tEcrPrgSharp750JobLocTbl",
         {{{"Tbl Num", "1"}, {"Text", "Cook"}, {"Salary Amount", "12.5"}, {"Overtime Rate", "1.25"}}},
         "Job Location Listing",
         false,
         {"Number | Salary Amount | Overtime Rate | Text", "1 | 12.5 | 1.25 | Cook"}},
        {"tEcrPrgSharp750Ingrdnt",
         {{{"Ingredient Tbl Num", "12"}, {"Descriptor", "Flour"}, {"Cost", "1.5"}, {"Stock", "3"}}},
         "Ingredient Listing",
         true,
         {"Number | Descriptor | Cost | Stock", "12 | Flour | 1.5 | 3"}},
    };
    for (const ListingCase& c : cases) {
        SCOPED_TRACE(c.className);
        tEcrPrgSharp750& p = Prg(model, c.className);
        TTable& t = p.OpenPrgTable();
        FillTable(t, c.rows);
        // Declared inside the loop, so what OpenListing stores in it is released before the next
        // table is filled.
        std::unique_ptr<ui::FormHandle> listing;
        auto* qr = OpenListing(listing, p.GetGrdRptForm(), t, false);
        ASSERT_NE(qr, nullptr);
        const std::vector<std::string> lines = qr->QuickRep.TextLines();
        // The page header comes on top of the expected lines: two currency rows give a caption
        // line, two details and the header, so four. Stopping on a mismatch also protects the
        // access to lines[0].
        ASSERT_EQ(lines.size(), c.lines.size() + 1);
        const std::string& header = lines[0];
        // The header contains a time that differs from run to run, so its fixed parts are checked
        // one by one. Searching backwards from position 0 can match only at the very start.
        EXPECT_EQ(header.rfind("Time: | ", 0), 0u) << header;
        EXPECT_NE(header.find(" | " + std::string(c.title)), std::string::npos) << header;
        // Compared with the flag in both directions, so a page number that appears where none is
        // expected fails as well.
        EXPECT_EQ(header.ends_with(" | Page: | 1"), c.pageNumber) << header;
        EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), c.lines);
    }
}

} // namespace
} // namespace ecr
