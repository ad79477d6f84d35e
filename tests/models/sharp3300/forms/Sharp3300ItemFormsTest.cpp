// The 3300's PLU and department forms offscreen: grids with their stamps,
// defaults, Verify, Fill Blanks and listing export; the record forms' lists,
// key colours and PLU code; the two listings as plain text.
#include "core/forms/EcrPrgMntGrdQr.h"
#include "core/forms/MntForms.h"
#include "models/sharp3300/forms/EcrPrgSharp3300PLUFM.h"
#include "models/sharp3300/forms/EcrPrgSharp3300PLUQr.h"
#include "models/sharp3300/forms/EcrPrgSharp3300PluGrd.h"
#include "models/sharp3300/forms/Sharp3300DeptsForms.h"
#include "models/sharp3300/forms/Sharp3300FormTools.h"
#include "models/sharp3300/forms/Sharp3300Forms.h"
#include "platform/db/Table.h"
#include "platform/settings/StRegIni.h"
#include "platform/ui/DBGrid.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/testing/ScriptedFileDialogs.h"
#include "tests/models/FormTestSupport.h"
#include "tests/models/sharp3300/forms/Sharp3300FormsFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ecr {
namespace {

using test::TRow;

constexpr const char* kPlu = "tEcrPrgSharp3300PLU";

// The operator leaves the cell that Copy opened with Escape.
void CloseCellEditor(ui::TDBGrid& grid) {
    for (QWidget* editor : grid.viewport()->findChildren<QWidget*>())
        if (editor->isVisible()) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(editor, &escape);
        }
    QApplication::processEvents();
}
constexpr const char* kDept = "tEcrPrgSharp3300Dept";

// Each test hands rows to Open, which fills the table, opens the form over it and leaves `prg`,
// `table` and `source` pointing at what the form works on. The test then presses the form's
// buttons or calls its exit handlers and reads the outcome back from `table`. Listing takes a
// separate path with a handle of its own and leaves those members alone. Stamps are compared with
// `clock`, which moves only when a test moves it.
class Sharp3300ItemFormsTest : public test::Sharp3300FormsFixture {
protected:
    // A row Verify passes: its number and name, every checked field 0 or false.
    static TRow Complete(int plu, const std::string& name, TRow more = {}) {
        // Number and name go in front of the extra fields, so the first pair of a row is its PLU
        // Num. VerifyStopsAtTheFirstFault reads `second[0]` on that understanding; appending them
        // instead would break its check of the current row.
        more.insert(more.begin(), {{"PLU Num", std::to_string(plu)}, {"Price Name 1", name}});
        return more;
    }
    // Opens the maintenance form `formName` over the table of `cls` holding the rows.
    template <class F>
    F& Open(const std::string& cls, const std::string& formName, const std::vector<TRow>& rows) {
        // A test may call Open several times, as the Verify cases do. The earlier form goes first
        // and the data source it is bound to second; in the opposite order the form's controls
        // would outlive their source. Both are gone before the table gets its new rows.
        handle.reset();
        source.reset();
        prg = &Prg(*model, cls);
        FillRows(*prg, rows);
        table = &prg->OpenPrgTable();
        // The form opens on the first row in table order, which is why tests that put a single row
        // in the table can expect its values in the controls straight away.
        table->First();
        source = std::make_unique<TDataSource>(table);
        return ShowForm<F>(formName);
    }
    // The listing `cls` names over its table, as text lines.
    std::vector<std::string> Listing(const std::string& cls, const std::vector<TRow>& rows) {
        tEcrPrg& p = Prg(*model, cls);
        FillRows(p, rows);
        std::unique_ptr<ui::FormHandle> listing;
        // The listing's form name comes from the table class itself, so a wrong name or a form of
        // another kind gives null here. That is thrown as an error, since the code below needs the
        // listing and the function has to return lines.
        auto* qr = test::OpenListing(listing, p.GetGrdRptForm(), p.OpenPrgTable(), false);
        if (!qr)
            throw std::runtime_error(p.GetGrdRptForm() + " is no listing");
        // The controls of the last band must end inside the printable width. The check is an
        // EXPECT, so the loop goes on and names each control that runs over the right edge, not
        // just the first.
        for (const auto& control : qr->QuickRep.Bands().back()->Controls())
            EXPECT_LE(control->Left + control->Width, qr->QuickRep.AvailableWidth()) << control->Name();
        // The returned lines are built before the local `listing` handle is destroyed, so the form
        // may go at the end of this function.
        return qr->QuickRep.TextLines();
    }
    // Opening a form can leave the first row in edit or insert. Tests that append, move or count
    // stamps call this first to start from browse state; in browse state it does nothing.
    void PostPending() {
        if (table->State() == dsEdit || table->State() == dsInsert)
            table->Post();
    }

    // Dates are counted in days, so `now += 1` is the same hour on the next day and `now += 0.5`
    // is twelve hours later. With a fixed start a stamp can be compared exactly with `clock.now`.
    test::FixedClock clock{EncodeDate(2024, 5, 6) + EncodeTime(10, 0, 0)};
};

// Forms are looked up by the names the table classes return, so a misspelt or unregistered name
// would otherwise show only when someone opens that form. Six classes with three names each give
// 18 look-ups, and a failure prints the class and the name.
TEST_F(Sharp3300ItemFormsTest, EveryTableOfThePluAndDepartmentFamiliesFindsItsForms) {
    for (const char* cls : {"tEcrPrgSharp3300PLU", "tEcrPrgSharp3300PluAppend", "tEcrPrgSharp3300PluCO",
                            "tEcrPrgSharp3300Dept", "tEcrPrgSharp3300DeptAppend", "tEcrPrgSharp3300DeptCO"}) {
        tEcrPrg& p = Prg(*model, cls);
        for (const std::string& name : {p.GetFormClass(), p.GetDetailForm(), p.GetGrdRptForm()})
            EXPECT_TRUE(ui::FormRegistry::Instance().IsRegistered(name)) << cls << " " << name;
    }
}

// ---- PLU grid ------------------------------------------------------------------------------

TEST_F(Sharp3300ItemFormsTest, PluGridControlsAndReadOnlyStamps) {
    auto& grid = Open<TfrmEcrPrgSharp3300PluGrd>(kPlu, "TfrmEcrPrgSharp3300PluGrd", {Complete(12, "TWELVE")});
    // One column per table field: a field added to the table without a column, or the reverse,
    // fails here.
    EXPECT_EQ(grid.DBGrid1->Columns().size(), static_cast<size_t>(table->FieldCount()));
    EXPECT_TRUE(StampColumnsReadOnly(*grid.DBGrid1));
    EXPECT_EQ(grid.btnInvtExp->objectName(), "btnInvtExp");
    EXPECT_EQ(grid.btnInvtExp->text(), "Listing Export");
    EXPECT_EQ(grid.lblPLUNum->text(), "PLU Num");
    EXPECT_EQ(grid.lblDesc->text(), "Price Name 1");
    // The two edits above the grid are disabled here but still follow the current row, so they
    // show 12 and TWELVE.
    EXPECT_FALSE(grid.edtPLU->isEnabled());
    EXPECT_FALSE(grid.edtDescriptor->isEnabled());
    EXPECT_DOUBLE_EQ(grid.edtPLU->GetFloatValue(), 12);
    EXPECT_EQ(grid.edtDescriptor->text(), "TWELVE");
    EXPECT_EQ(grid.lblFillBlanks->text(), "This button fills in blank PLU Fields with default values");

    // A copy carries the copied stamps; after its post the columns stay read-only.
    PostPending();
    table->Edit();
    // An old date is planted so that it cannot be mistaken for the clock's 2024 date. If Copy
    // stamped DtAdded afresh, the comparison after the click would fail.
    table->FieldByName("DtAdded").SetAsDateTime(EncodeDate(2020, 1, 1));
    table->Post();
    grid.btnCopy->click();
    EXPECT_EQ(table->State(), dsInsert);
    EXPECT_DOUBLE_EQ(table->FieldByName("DtAdded").AsDateTime(), EncodeDate(2020, 1, 1));
    // The cell is closed before the number is set from code, so that the new number is not entered
    // while an editor is still open on the row.
    CloseCellEditor(*grid.DBGrid1);
    // The copy still carries number 12 from its source row and needs one of its own; the row is
    // looked up as 13 below.
    table->FieldByName("PLU Num").SetAsInteger(13);
    // A day passes between the copy and its post. DtModified must show the later time, which
    // proves that the stamp is made by the post and not by the copy.
    clock.now += 1;
    table->Post();
    QApplication::processEvents();
    // This is an ASSERT because the reads that follow take the current row: if 13 were not found
    // they would describe some other row.
    ASSERT_TRUE(table->FindKey({TVariant(static_cast<int64_t>(13))}));
    EXPECT_DOUBLE_EQ(table->FieldByName("DtModified").AsDateTime(), clock.now);
    EXPECT_DOUBLE_EQ(table->FieldByName("DtAdded").AsDateTime(), EncodeDate(2020, 1, 1));
    EXPECT_EQ(table->FieldByName("Price Name 1").AsString(), "TWELVE");
    EXPECT_TRUE(StampColumnsReadOnly(*grid.DBGrid1));
}

TEST_F(Sharp3300ItemFormsTest, PluGridNewRowDefaults) {
    auto& grid = Open<TfrmEcrPrgSharp3300PluGrd>(kPlu, "TfrmEcrPrgSharp3300PluGrd", {Complete(1, "ONE")});
    PostPending();
    table->Append();
    // The name is built when the row is appended, while its number is still 0, hence five zeros
    // after PLU.
    EXPECT_EQ(table->FieldByName("Price Name 1").AsString(), "PLU00000");
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(table->FieldByName("Key Text" + std::to_string(k)).AsString(), "00000") << k;
    EXPECT_EQ(table->FieldByName("Department").AsInteger(), 1);
    // 14 is an index into the key colours; the record form further down shows the same index as
    // yellow (255, 255, 0).
    EXPECT_EQ(table->FieldByName("Key Attrib").AsInteger(), 14);
    EXPECT_EQ(table->FieldByName("Amt Entry Type").AsInteger(), 2);
    // Of the two zero-price flags checked, the first starts true and the second false. Fill Blanks
    // has to give the same pair, which its own test checks.
    EXPECT_TRUE(table->FieldByName("Zero Price 1").AsBoolean());
    EXPECT_FALSE(table->FieldByName("Zero Price 2").AsBoolean());
    EXPECT_DOUBLE_EQ(table->FieldByName("DtAdded").AsDateTime(), clock.now);
    EXPECT_DOUBLE_EQ(table->FieldByName("DtDeleted").AsDateTime(), 0);
    // The number typed afterwards does not rename the row.
    table->FieldByName("PLU Num").SetAsInteger(77);
    table->Post();
    ASSERT_TRUE(table->FindKey({TVariant(static_cast<int64_t>(77))}));
    EXPECT_EQ(table->FieldByName("Price Name 1").AsString(), "PLU00000");
    EXPECT_TRUE(StampColumnsReadOnly(*grid.DBGrid1));
}

// Numbers under five digits are filled with zeros on the left, so 42 becomes 00042. Longer ones
// keep their first five characters, not the last: 1234567 becomes 12345. The function needs no
// table or form, so the test runs without the fixture.
TEST(Sharp3300PluDefaultsTest, KeyTextsAreTheNumberInFiveCharacters) {
    const struct {
        std::int64_t plu;
        const char* text;
    } cases[] = {{0, "00000"}, {42, "00042"}, {99999, "99999"}, {1234567, "12345"}};
    for (const auto& c : cases)
        EXPECT_EQ(Sharp3300DefaultKeyText(c.plu), c.text) << c.plu;
}

TEST_F(Sharp3300ItemFormsTest, VerifyStopsAtTheFirstFault) {
    // The second row of three carries the fault under test. The last case is different: its
    // message is not the box that appears but a mark that the second row is expected to pass.
    const struct {
        TRow second;
        const char* message;
    } cases[] = {
        {Complete(2, "TWO", {{"Group 2", ""}}), "Field Group 2 is blank"},
        {Complete(2, "TWO", {{"Price 1", ""}}), "Field Price 1 is blank"},
        {Complete(2, "TWO", {{"Key Attrib", ""}}), "Field Key Attrib is blank"},
        {Complete(2, "TWO", {{"Stock", ""}}), "Field Stock is blank"},
        {Complete(2, ""), "Field Price Name 1 is blank"},
        {Complete(0, "TWO"), "Field PLU Num must be greater than 0"},
        // Key texts and stamps are not examined.
        {Complete(2, "TWO", {{"Key Text1", ""}}), "PLU Table Verified"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Row 1 is complete and row 3 has a blank Group 1. When row 2 is at fault its message must
        // come before that of row 3, and when row 2 passes, Verify must go on and stop at row 3.
        auto& grid = Open<TfrmEcrPrgSharp3300PluGrd>(
            kPlu, "TfrmEcrPrgSharp3300PluGrd",
            {Complete(1, "ONE"), c.second, Complete(3, "THREE", {{"Group 1", ""}})});
        PostPending();
        // The answer is scripted before the click, because the message box comes up while the
        // click is still being handled.
        test::ScriptedMessages boxes;
        const bool passes = std::string(c.message) == "PLU Table Verified";
        boxes.Expect(passes ? "Field Group 1 is blank" : c.message);
        grid.btnVerify->click();
        EXPECT_TRUE(boxes.AllAnswered());
        // Verify leaves the faulty row current: 3 when the second row passed, 0 for the case whose
        // number is 0, otherwise 2.
        EXPECT_EQ(table->FieldByName("PLU Num").AsInteger(), passes ? 3 : c.second[0].second == "0" ? 0 : 2);
    }
    // With a single complete row there is no fault to stop at, so the closing message is the one
    // box shown.
    auto& grid = Open<TfrmEcrPrgSharp3300PluGrd>(kPlu, "TfrmEcrPrgSharp3300PluGrd", {Complete(1, "ONE")});
    test::ScriptedMessages boxes;
    boxes.Expect("PLU Table Verified");
    grid.btnVerify->click();
    EXPECT_TRUE(boxes.AllAnswered());
}

TEST_F(Sharp3300ItemFormsTest, FillBlanksFillsAndPostsOnlyIncompleteRows) {
    // Row 42 has its number alone: the eleven fields of the loop are blanked explicitly and Price
    // Name 1 is not given. The third row, 1234567, lacks just its name, so both kinds of
    // incomplete row are covered.
    TRow empty = {{"PLU Num", "42"}};
    for (const char* f : {"Price 1", "Department", "Amt Entry Type", "Taxable1", "Key Attrib", "Zero Price 1",
                          "Zero Price 2", "Group 3", "Stock", "Minimum Stock", "CHIT Receipt"})
        empty.emplace_back(f, "");
    auto& grid = Open<TfrmEcrPrgSharp3300PluGrd>(
        kPlu, "TfrmEcrPrgSharp3300PluGrd",
        {empty, Complete(50, "FIFTY"), {{"PLU Num", "1234567"}, {"Price Name 1", ""}}});
    PostPending();
    test::ScriptedMessages boxes;
    boxes.Expect("Fill Blanks has completed.");
    // A day is added after the pending row has been posted. A DtModified equal to the new time can
    // then come only from the button's own post, not from PostPending.
    clock.now += 1;
    grid.btnFillBlanks->click();
    EXPECT_TRUE(boxes.AllAnswered());

    ASSERT_TRUE(table->FindKey({TVariant(static_cast<int64_t>(42))}));
    // The name is built from the number the row already has, so 42 gives PLU00042. A row newly
    // appended in the grid gets PLU00000, because there the name precedes the number.
    EXPECT_EQ(table->FieldByName("Price Name 1").AsString(), "PLU00042");
    EXPECT_DOUBLE_EQ(table->FieldByName("Price 1").AsFloat(), 0);
    // The value 0 alone would not prove that the field was filled, so the null test is made beside
    // it. The flags and the stock below are checked for null for the same reason.
    EXPECT_FALSE(table->FieldByName("Price 1").IsNull());
    EXPECT_EQ(table->FieldByName("Department").AsInteger(), 1);
    EXPECT_EQ(table->FieldByName("Amt Entry Type").AsInteger(), 2);
    EXPECT_EQ(table->FieldByName("Key Attrib").AsInteger(), 14);
    EXPECT_TRUE(table->FieldByName("Zero Price 1").AsBoolean());
    EXPECT_FALSE(table->FieldByName("Zero Price 2").IsNull());
    EXPECT_FALSE(table->FieldByName("Zero Price 2").AsBoolean());
    EXPECT_FALSE(table->FieldByName("Taxable1").IsNull());
    EXPECT_FALSE(table->FieldByName("Stock").IsNull());
    EXPECT_EQ(table->FieldByName("Key Text1").AsString(), ""); // key texts are not filled
    EXPECT_DOUBLE_EQ(table->FieldByName("DtModified").AsDateTime(), clock.now);

    ASSERT_TRUE(table->FindKey({TVariant(static_cast<int64_t>(50))}));
    EXPECT_DOUBLE_EQ(table->FieldByName("DtModified").AsDateTime(), 0); // complete: not posted

    ASSERT_TRUE(table->FindKey({TVariant(static_cast<int64_t>(1234567))}));
    // A seven-digit number is cut to its first five characters, as in the key texts.
    EXPECT_EQ(table->FieldByName("Price Name 1").AsString(), "PLU12345");
}

TEST_F(Sharp3300ItemFormsTest, ListingExportLayouts) {
    // Each case pairs a layout number with the exact bytes of its file. Number and name lead,
    // except that layout 0 puts a running number in front; the others add department, stock or
    // both after the price. Lines end in CR LF, the last one included.
    const struct {
        int index;
        bool headers;
        const char* text;
    } cases[] = {
        {0, true,
         "\"AutoNum\",\"PLU Num\",\"PLU Name\",\"Price 1\"\r\n1,1,\"A,B\",-1.5\r\n2,2,\"Cola\",0.25\r\n"},
        {1, true, "\"PLU Num\",\"PLU Name\",\"Price 1\"\r\n1,\"A,B\",-1.5\r\n2,\"Cola\",0.25\r\n"},
        {2, true,
         "\"PLU Num\",\"PLU Name\",\"Price 1\",\"Dept Num\"\r\n1,\"A,B\",-1.5,3\r\n2,\"Cola\",0.25,10\r\n"},
        {3, true,
         "\"PLU Num\",\"PLU Name\",\"Price 1\",\"Stock\"\r\n1,\"A,B\",-1.5,2.5\r\n2,\"Cola\",0.25,0\r\n"},
        {4, false, "1,\"A,B\",-1.5,3,2.5\r\n2,\"Cola\",0.25,10,0\r\n"},
    };
    // Row 1 exercises the formatting: the comma in A,B must stay inside quotes, and price 1.50
    // with Sign true comes out as -1.5, signed and without its trailing zero. Row 2 gives no
    // Stock, and 0 is written.
    auto& grid = Open<TfrmEcrPrgSharp3300PluGrd>(
        kPlu, "TfrmEcrPrgSharp3300PluGrd",
        {Complete(1, "A,B", {{"Price 1", "1.50"}, {"Sign", "True"}, {"Department", "3"}, {"Stock", "2.5"}}),
         Complete(2, "Cola", {{"Price 1", "0.25"}, {"Department", "10"}})});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        {
            // The inner block lets go of the settings object before the button is pressed, so the
            // export reads settings that nobody else still holds open.
            auto ini = OpenSettings("SharpExport");
            ini->WriteInteger("ListingIndex", c.index);
            ini->WriteBoolean("Headers", c.headers);
        }
        const auto path = root / "listing.txt";
        ui::test::ScriptedFileDialogs dialogs;
        dialogs.Expect(ui::FileDialogKind::Save, path);
        // The table is put on row 2 on purpose. Finding PLU 1 current afterwards shows that the
        // export moved the cursor itself and left it on the first row.
        table->Last();
        grid.btnInvtExp->click();
        // Stops the test if the dialog never came, since `Seen()[0]` below would then have no
        // entry.
        ASSERT_TRUE(dialogs.AllAnswered());
        EXPECT_EQ(dialogs.Seen()[0].filter, "Text File|*.txt|All Files|*.*");
        // All cases write to the same path, so comparing the whole file also shows that a new
        // export replaces the old text and is not added to it.
        EXPECT_EQ(test::ReadFileBytes(path), c.text);
        EXPECT_EQ(table->FieldByName("PLU Num").AsInteger(), 1);
    }
    // Without the keys the listing has headings.
    {
        auto ini = OpenSettings("SharpExport");
        // The last case stored Headers as false. Removing the section leaves nothing to read, so
        // the true that follows can come only from the default.
        ini->EraseSection("SharpExport");
    }
    EXPECT_TRUE(ReadSharpListingOptions().headers);
    // A cancelled dialog writes nothing.
    std::filesystem::remove(root / "listing.txt");
    ui::test::ScriptedFileDialogs dialogs;
    dialogs.Expect(ui::FileDialogKind::Save, std::nullopt);
    grid.btnInvtExp->click();
    EXPECT_FALSE(std::filesystem::exists(root / "listing.txt"));
}

TEST_F(Sharp3300ItemFormsTest, PluGridCodeExitMovesOrAppends) {
    auto& grid = Open<TfrmEcrPrgSharp3300PluGrd>(kPlu, "TfrmEcrPrgSharp3300PluGrd",
                                                 {Complete(5, "FIVE"), Complete(9, "NINE")});
    PostPending();
    // The table is ordered by name and the search choice set to match. Leaving the number field
    // must undo both, back to the unnamed index and choice 0, before 9 can be looked up as a
    // number.
    table->SetIndexName("Price Name 1");
    grid.rgpSearchBy->SetItemIndex(1);
    grid.edtPLU->SetFloatValue(9);
    grid.edtPLUExit();
    EXPECT_EQ(table->IndexName(), "");
    EXPECT_EQ(grid.rgpSearchBy->ItemIndex(), 0);
    EXPECT_EQ(table->FieldByName("Price Name 1").AsString(), "NINE");
    EXPECT_EQ(table->State(), dsBrowse); // found: made current only
    // 20 is in neither row, so the exit appends. The defaults are set before the number, which is
    // why row 20 is still called PLU00000.
    grid.edtPLU->SetFloatValue(20);
    grid.edtPLUExit();
    EXPECT_EQ(table->State(), dsInsert);
    EXPECT_EQ(table->FieldByName("PLU Num").AsInteger(), 20);
    EXPECT_EQ(table->FieldByName("Price Name 1").AsString(), "PLU00000");
}

// ---- PLU record form -----------------------------------------------------------------------

TEST_F(Sharp3300ItemFormsTest, PluRecordListsAndKeyColour) {
    // The stored values are chosen so that each list has to show a particular text, such as Amt
    // Entry Type 3 as Open And Preset and Key Attrib 3 as Light Blue. A list whose items were
    // reordered would fail here.
    auto& form = Open<TFrmEcrPrgSharp3300Plu>(kPlu, "TFrmEcrPrgSharp3300Plu",
                                              {Complete(7, "SEVEN",
                                                        {{"Sign", "True"},
                                                         {"Amt Entry Type", "3"},
                                                         {"Price Shift", "2"},
                                                         {"Menu Type", "1"},
                                                         {"Condiment Entry", "True"},
                                                         {"Scale", "1"},
                                                         {"Condiment Type", "True"},
                                                         {"Key Attrib", "3"}})});
    EXPECT_EQ(form.windowTitle(), "PLU");
    EXPECT_EQ(form.cbxSign->currentText(), "Negative");
    EXPECT_EQ(form.cbxAmtEntryType->currentText(), "Open And Preset");
    EXPECT_EQ(form.cbxPriceShift->currentText(), "Compulsory");
    EXPECT_EQ(form.cbxMenuType->currentText(), "Link");
    EXPECT_EQ(form.cbxCondimentEntry->currentText(), "Compulsory");
    EXPECT_EQ(form.cbxScale->currentText(), "Enable");
    EXPECT_EQ(form.cbxCondimentType->currentText(), "Yes");
    EXPECT_EQ(form.cbKeyColor->currentText(), "Light Blue");
    EXPECT_EQ(form.ColorPanel->palette().color(QPalette::Window), QColor(1, 185, 194));
    EXPECT_DOUBLE_EQ(form.edtPLUCode->GetFloatValue(), 7);
    EXPECT_EQ(form.edits.at("edtKeyName1")->DataField(), "Key Text1");
    EXPECT_EQ(form.edits.at("edtMinimumStock")->maxLength(), 7);
    EXPECT_EQ(form.checks.at("chkZeroPrice5")->text(), "Allow Zero Price 5");
    // Sixteen colours give the valid indexes 0 to 15, so the 16 passed to ConvertToColor below is
    // the first one outside.
    EXPECT_EQ(form.findChild<QComboBox*>("cbKeyColor")->count(), 16);

    form.cbKeyColor->setCurrentIndex(14);
    EXPECT_EQ(form.ColorPanel->palette().color(QPalette::Window), QColor(255, 255, 0));
    form.ConvertToColor(16); // outside the colours: unchanged
    EXPECT_EQ(form.ColorPanel->palette().color(QPalette::Window), QColor(255, 255, 0));
    form.cbxSign->setCurrentIndex(0);
    form.cbxScale->setCurrentIndex(2);
    form.cbxCondimentType->setCurrentIndex(0);
    // The lists are written to the row by OK. Sign, Scale, Condiment Type and the colour were
    // changed before it; Price Shift was not and must come back as 2.
    form.btnOK->click();
    table->First();
    EXPECT_FALSE(table->FieldByName("Sign").AsBoolean());
    EXPECT_EQ(table->FieldByName("Scale").AsInteger(), 2);
    EXPECT_FALSE(table->FieldByName("Condiment Type").AsBoolean());
    EXPECT_EQ(table->FieldByName("Key Attrib").AsInteger(), 14);
    EXPECT_EQ(table->FieldByName("Price Shift").AsInteger(), 2);
}

TEST_F(Sharp3300ItemFormsTest, PluRecordCodeExit) {
    auto& form = Open<TFrmEcrPrgSharp3300Plu>(kPlu, "TFrmEcrPrgSharp3300Plu",
                                              {Complete(5, "FIVE"), Complete(9, "NINE")});
    // A known number: that row, in editing.
    form.edtPLUCode->SetFloatValue(9);
    form.edtPLUCodeExit();
    EXPECT_EQ(table->State(), dsEdit);
    EXPECT_EQ(table->FieldByName("Price Name 1").AsString(), "NINE");
    // An unknown number: a new row with the defaults, named before its number is set.
    form.edtPLUCode->SetFloatValue(30);
    form.edtPLUCodeExit();
    EXPECT_EQ(table->State(), dsInsert);
    EXPECT_EQ(table->FieldByName("PLU Num").AsInteger(), 30);
    EXPECT_EQ(table->FieldByName("Price Name 1").AsString(), "PLU00000");
    EXPECT_EQ(table->FieldByName("Key Text3").AsString(), "00000");
    EXPECT_EQ(table->FieldByName("Key Attrib").AsInteger(), 14);
    EXPECT_DOUBLE_EQ(table->FieldByName("DtAdded").AsDateTime(), clock.now);
    // 0: the unsaved row of 0 is dropped, then a row of 0 appended.
    form.edtPLUCode->SetFloatValue(0);
    // Leaving the field with 0 posts the pending row 30 and starts a new one.
    form.edtPLUCodeExit();
    table->FieldByName("PLU Num").SetAsInteger(0);
    form.edtPLUCode->SetFloatValue(0);
    // The second exit finds an unsaved row numbered 0. It is discarded before another is started,
    // so the count stays at 3 and no stored row 0 is left behind.
    form.edtPLUCodeExit();
    EXPECT_EQ(table->State(), dsInsert);
    EXPECT_EQ(table->FieldByName("PLU Num").AsInteger(), 0);
    EXPECT_EQ(table->RecordCount(), 3); // 5, 9 and the posted 30
    // Once the unsaved row is dropped, finding 30 confirms that it really was stored.
    table->Cancel();
    EXPECT_TRUE(table->FindKey({TVariant(static_cast<int64_t>(30))}));
}

TEST_F(Sharp3300ItemFormsTest, PluListingPrintsEveryCaptionedValue) {
    const std::vector<std::string> lines = Listing(kPlu, {Complete(123, "COLA",
                                                                   {{"Price 1", "1.25"},
                                                                    {"Department", "4"},
                                                                    {"Zero Price 2", "True"},
                                                                    {"Recipe Tbl 5", "9"},
                                                                    {"Stock", "2.5"},
                                                                    {"Price Name 3", "LARGE"}})});
    // One heading line and nine detail lines. The ASSERT also guards `lines[0]` and the `begin() +
    // 1` used below.
    ASSERT_EQ(lines.size(), 10u);
    // `rfind` with position 0 tests the start of the line only. The printed time itself is left
    // out of the comparison.
    EXPECT_EQ(lines[0].rfind("Time: | ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" | PLU Listing | Page: | 1"), std::string::npos) << lines[0];
    // Captions and values alternate, and some captions are numbers: in the Allow Zero Price line,
    // 2 is the caption and True its value. A long line is split into neighbouring string literals
    // which the language joins, so a comma lost between two entries would merge them into one.
    const std::vector<std::string> expected = {
        "Number | 123 | Name 1 | COLA | Price 1 | 1.25 | Department | 4 | Commission | 0 | Entry Type | 0",
        "Scale | 0 | Tax 1 | False | Tax 2 | False | Tax 3 | False | Tax 4 | False | Price Shift | 0 | Sign "
        "| False",
        "Tare Table | 0 | Allow Zero Price | 1 | False | 2 | True | 3 | False | 4 | False | 5 | False",
        "Condiment | False | Cond Entry | False | Cond Table | 0 | Menu Type | 0 | Link Table | 0 | Mix "
        "Match Tbl | 0",
        "Recipe Tables | 1 | 0 | 2 | 0 | 3 | 0 | 4 | 0 | 5 | 9 | Hrly Grp 1 | 0 | Hrly Grp 2 | 0 | Hrly Grp "
        "3 | 0",
        "Group 1 | 0 | Group 2 | 0 | Group 3 | 0 | Priority Grp | 0 | Base QTY | 0 | KP Num 1 | 0 | KP Num 2 "
        "| 0",
        "Modified Output | False | CHIT Receipt | False | Control Char | 0 | Stock | 2.5 | Min Stock | 0",
        "Price | 2 | 0 | 3 | 0 | 4 | 0 | 5 | 0",
        "Name | 2 | 3 | LARGE | 4 | 5",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), expected);
}

// ---- departments ---------------------------------------------------------------------------

TEST_F(Sharp3300ItemFormsTest, DeptGridStampsRowsAndKeepsStampColumnsReadOnly) {
    auto& grid = Open<TFrmEcrPrgSharp3300DeptGrd>(kDept, "TFrmEcrPrgSharp3300DeptGrd",
                                                  {{{"Dept Num", "1"}, {"Descriptor", "FOOD"}}});
    EXPECT_TRUE(StampColumnsReadOnly(*grid.DBGrid1));
    const auto& columns = grid.DBGrid1->Columns();
    // Columns 24 and 25 are read next, hence the ASSERT on the count. Column 25 is DtModified, and
    // the one just before it must stay open to typing.
    ASSERT_EQ(columns.size(), 28u);
    EXPECT_EQ(columns[25].fieldName, "DtModified");
    EXPECT_FALSE(columns[24].readOnly);
    PostPending();
    // New row: DtAdded and DtModified now, DtDeleted 0; the post stamps DtModified again.
    table->Append();
    EXPECT_DOUBLE_EQ(table->FieldByName("DtAdded").AsDateTime(), clock.now);
    EXPECT_DOUBLE_EQ(table->FieldByName("DtModified").AsDateTime(), clock.now);
    EXPECT_DOUBLE_EQ(table->FieldByName("DtDeleted").AsDateTime(), 0);
    table->FieldByName("Dept Num").SetAsInteger(2);
    // Half a day separates the append from the post. DtModified must move to the new time while
    // DtAdded stays at the append, which is `clock.now - 0.5`.
    clock.now += 0.5;
    table->Post();
    ASSERT_TRUE(table->FindKey({TVariant(static_cast<int64_t>(2))}));
    EXPECT_DOUBLE_EQ(table->FieldByName("DtModified").AsDateTime(), clock.now);
    EXPECT_DOUBLE_EQ(table->FieldByName("DtAdded").AsDateTime(), clock.now - 0.5);
    // A copy keeps the copied DtAdded.
    grid.btnCopy->click();
    CloseCellEditor(*grid.DBGrid1);
    table->FieldByName("Dept Num").SetAsInteger(3);
    // Taking the append of row 2 as T, its post was at T + 0.5 and that of the copy is at T + 1.
    // The copy must still show T as DtAdded, so `clock.now - 1` is expected.
    clock.now += 0.5;
    table->Post();
    QApplication::processEvents();
    ASSERT_TRUE(table->FindKey({TVariant(static_cast<int64_t>(3))}));
    EXPECT_DOUBLE_EQ(table->FieldByName("DtAdded").AsDateTime(), clock.now - 1);
    EXPECT_DOUBLE_EQ(table->FieldByName("DtModified").AsDateTime(), clock.now);
    EXPECT_TRUE(StampColumnsReadOnly(*grid.DBGrid1));
}

TEST_F(Sharp3300ItemFormsTest, DeptRecordListsColourAndOk) {
    auto& form = Open<TfrmEcrPrgSharp3300Dept>(kDept, "TfrmEcrPrgSharp3300Dept",
                                               {{{"Dept Num", "4"},
                                                 {"Sign", "True"},
                                                 {"Scale Entry", "2"},
                                                 {"Dept Type", "1"},
                                                 {"Amt Entry Type", "3"},
                                                 {"Key Attribute", "6"}}});
    EXPECT_EQ(form.windowTitle(), "Department");
    EXPECT_EQ(form.cbxSign->currentText(), "NEGATIVE");
    // The blank at the end belongs to the list's text; trimming it in the form would break this
    // comparison.
    EXPECT_EQ(form.cbxScale->currentText(), "COMPULSORY ");
    EXPECT_EQ(form.cbxDepartment->currentText(), "HASH");
    EXPECT_EQ(form.cbxAmtEntryType->currentText(), "OPEN & PRESET");
    EXPECT_EQ(form.cbxColor->currentText(), "Brown");
    EXPECT_EQ(form.shpColor->palette().color(QPalette::Window), QColor(128, 0, 64));
    // A 3300: the colour list, no third kitchen printer.
    EXPECT_TRUE(form.cbxColor->isVisible());
    EXPECT_TRUE(form.shpColor->isVisible());
    EXPECT_FALSE(form.edtOutputKPNo3->isVisible());
    EXPECT_EQ(form.lblColor->text(), "Color");
    EXPECT_EQ(form.chkTareTableNum->count(), 10);
    EXPECT_EQ(form.edtDescriptor->maxLength(), 16);

    form.cbxColor->setCurrentIndex(9);
    EXPECT_EQ(form.shpColor->palette().color(QPalette::Window), QColor(28, 89, 253));
    form.cbxSign->setCurrentIndex(0);
    form.cbxDepartment->setCurrentIndex(2);
    // OK stores the changed sign, type and colour together. Scale Entry was not touched and must
    // keep its 2.
    form.btnOK->click();
    table->First();
    EXPECT_FALSE(table->FieldByName("Sign").AsBoolean());
    EXPECT_EQ(table->FieldByName("Dept Type").AsInteger(), 2);
    EXPECT_EQ(table->FieldByName("Scale Entry").AsInteger(), 2);
    EXPECT_EQ(table->FieldByName("Key Attribute").AsInteger(), 9);
}

TEST_F(Sharp3300ItemFormsTest, DeptListingPrintsEveryCaptionedValue) {
    // Output KP Num 2 is 3 here, so the KP Nums line reads 1, 0, 2, 3: the captions are 1 and 2,
    // their values 0 and 3. Likewise Taxable2 appears as True after Tax 2.
    const std::vector<std::string> lines = Listing(kDept, {{{"Dept Num", "12"},
                                                            {"Descriptor", "DRINKS"},
                                                            {"Price", "1.5"},
                                                            {"Output KP Num 2", "3"},
                                                            {"Taxable2", "True"},
                                                            {"HALO", "99"}}});
    // One heading line and five detail lines; the reads of `lines` below depend on this count.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_EQ(lines[0].rfind("Time: | ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" | Department Listing | Page: | 1"), std::string::npos) << lines[0];
    const std::vector<std::string> expected = {
        "Number | 12 | Descriptor | DRINKS | Price | 1.5 | Sign | False",
        "Tare Table | 0 | Scale Entry | 0 | Type | 0 | Item VP | False | Amt Entry | 0",
        "Modified Output | False | CHIT Receipt | False | KP Nums | 1 | 0 | 2 | 3 | CVM Char | 0",
        "HALO | 99 | LALO | 0 | Server Group | 0 | Group | 0",
        "Tax 1 | False | Tax 2 | True | Tax 3 | False | Tax 4 | False",
    };
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.end()), expected);
}

} // namespace
} // namespace ecr
