// The 550 PLU and department grids and the department, PLU and sale-list
// record forms, driven offscreen by their named controls.
#include "core/framework/EcrForms.h"
#include "core/framework/Globals.h"
#include "models/sharp550/forms/EcrPrgSharp550PLUSaleFm.h"
#include "models/sharp550/forms/Sharp550Forms.h"
#include "models/sharp550/forms/Sharp550GridForms.h"
#include "models/sharp550/forms/Sharp550RecordForms.h"
#include "platform/base/DateTime.h"
#include "platform/db/Table.h"
#include "platform/settings/StRegIni.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/testing/ScriptedFileDialogs.h"
#include "tests/models/FormTestSupport.h"
#include "tests/models/sharp550/Sharp550TestSupport.h"
#include "tests/support/FixedClock.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

#include <memory>

namespace ecr::test {
namespace {

// Runs the 550 forms against real programming tables: the tests put rows in with SetRows, open a
// form by its class name, work its controls, and read the table back with PrgRows or through a
// table cursor. A settable clock replaces the running time, so stamps can be compared exactly.
// Message boxes and file dialogs are answered from scripts, and each expected one has to be
// announced before the click that raises it. Forms and fixture share the same tables, so an open
// form goes before its table is refilled.
class Sharp550TableForms : public Sharp550Test, public TMntFormsOpener {
protected:
    // The base fixture comes up first because the clock and the form classes are added on top of
    // it. Registering the classes is what lets Open find a form by its name.
    void SetUp() override {
        Sharp550Test::SetUp();
        Clock::Install(&clock);
        RegisterSharp550Forms();
    }
    // Undoes SetUp in reverse. Forms close while the clock and the tables still exist, and the
    // clock is taken out because it is a member that dies with this fixture.
    void TearDown() override {
        CloseForms();
        Clock::Install(nullptr);
        Sharp550Test::TearDown();
    }
    // The program's form of `formClass` (its grid or its record form) on its own table.
    template <class F> F* Open(const std::string& prgClass, const std::string& formClass) {
        // The opener keeps the form, so the returned pointer is good only until CloseForms or
        // forms.clear().
        return OpenMntForm<F>(Prg(prgClass), formClass);
    }
    // A PLU row with every checked column set.
    static TFieldValues Plu(int code, const char* name, const char* price, bool negative = false,
                            int dept = 1) {
        // Values are text, as SetRows takes them, so an empty string makes a blank column. A
        // negative price is a flag beside a positive amount: "2.50" with Negative set is listed as
        // -2.5.
        return {{"PLU Code", std::to_string(code)},
                {"Descriptor", name},
                {"Price", price},
                {"Dept Num", std::to_string(dept)},
                {"Base Qty", "0"},
                {"Print Station", "0"},
                {"PLU Type", "1"},
                {"Is Link PLU", "False"},
                {"Set PLU", "False"},
                {"Scale Entry", "0"},
                {"Taxable 1", "True"},
                {"Taxable 2", "False"},
                {"Taxable 3", "False"},
                {"Taxable 4", "False"},
                {"Food Stampable", "False"},
                {"Negative", negative ? "True" : "False"},
                {"Tare Tbl Num", "0"}};
    }
    // A test may hold this reference while a grid is open: the fill-blanks test reads through it
    // what the grid saved.
    TTable& PluTable() { return Prg("tEcrPrgSharp550PLU").OpenPrgTable(); }

    // Time stands still unless a test moves it. A TDateTime counts days, so adding 1 means the
    // same time on the next day, here 1 March 2024.
    test::SettableClock clock{EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 0)};
};

TEST(Sharp550DefaultPluName, ZeroFillsToEightCharacters) {
    EXPECT_EQ(Sharp550DefaultPluName(0), "PLU00000");
    EXPECT_EQ(Sharp550DefaultPluName(42), "PLU00042");
    // Five digits fit after "PLU". A longer code loses its tail, not its head, so 123450 to 123459
    // would share one name.
    EXPECT_EQ(Sharp550DefaultPluName(123456), "PLU12345");
}

// ---- PLU grid ------------------------------------------------------------------------------

TEST_F(Sharp550TableForms, PluGridStampsItsRowsAndKeepsTheStampsFromTyping) {
    SetRows(Prg("tEcrPrgSharp550PLU"), {Plu(5, "FIVE", "1")});
    auto* grid = Open<TfrmEcrPrgSharp550PluGrd>("tEcrPrgSharp550PLU", "TfrmEcrPrgSharp550PluGrd");
    const auto& columns = grid->DBGrid1->Columns();
    // Plu() names 17 columns, and the added, modified and deleted stamps bring the count to 20.
    ASSERT_EQ(columns.size(), 20u);
    // Only the last three columns, 17 to 19, refuse typing. Inserting a column ahead of them moves
    // this limit.
    for (std::size_t i = 0; i < columns.size(); ++i)
        EXPECT_EQ(columns[i].readOnly, i >= 17) << columns[i].fieldName;
    // The code box shows the code of the row the grid stands on.
    EXPECT_DOUBLE_EQ(grid->edtPLU->GetFloatValue(), 5);

    TTable& t = *grid->tblToUse;
    // Opening the grid may leave its row in edit or insert, so that row is posted first and the
    // append starts from browse state.
    if (t.State() != dsBrowse)
        t.Post();
    t.Append();
    // Defaults are filled in when the row is begun. The code is still 0 then, which gives PLU00000
    // and not a name built from the 9 set below.
    EXPECT_EQ(t.FieldByName("Descriptor").AsString(), "PLU00000");
    EXPECT_EQ(t.FieldByName("Dept Num").AsInteger(), 1);
    EXPECT_DOUBLE_EQ(t.FieldByName("DtAdded").AsDateTime(), clock.now);
    EXPECT_DOUBLE_EQ(t.FieldByName("DtDeleted").AsDateTime(), 0);
    t.FieldByName("PLU Code").SetAsInteger(9);
    // A day passes between Append and Post, so DtModified can match only if it is taken at the
    // post.
    clock.now += 1;
    t.Post();
    ASSERT_TRUE(t.FindKey({9}));
    EXPECT_DOUBLE_EQ(t.FieldByName("DtModified").AsDateTime(), clock.now);
}

// Each case has a sound first row, a faulty second and a third with a blank price. Going on past
// the second would raise a message that no script expects.
TEST_F(Sharp550TableForms, VerifyStopsAtTheFirstFault) {
    struct Case {
        const char* field; // blanked in the second row; nullptr: its code is 0
        const char* message;
    };
    const Case cases[] = {{"Price", "Field Price is blank"},
                          {"Tare Tbl Num", "Field Tare Tbl Num is blank"},
                          {nullptr, "Field PLU Code must be greater than 0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // The previous case's grid is dropped before SetRows replaces the rows under it.
        forms.clear();
        // The last case gives the second row code 0 and leaves its columns filled, so the code
        // alone is at fault. Whether rows run in key or entry order, it comes before THREE.
        TFieldValues second = Plu(c.field ? 2 : 0, "TWO", "1");
        for (auto& [f, v] : second)
            if (c.field && f == c.field)
                v = "";
        TFieldValues third = Plu(3, "THREE", "");
        SetRows(Prg("tEcrPrgSharp550PLU"), {Plu(1, "ONE", "1"), second, third});
        auto* grid = Open<TfrmEcrPrgSharp550PluGrd>("tEcrPrgSharp550PLU", "TfrmEcrPrgSharp550PluGrd");
        ScriptedMessages messages;
        messages.Expect(c.message);
        grid->btnVerify->click();
        EXPECT_TRUE(messages.AllAnswered());
        // In the Price case TWO and THREE would give the same message, so only the row the cursor
        // rests on shows where the check stopped.
        EXPECT_EQ(grid->tblToUse->FieldByName("Descriptor").AsString(), "TWO");
    }
    forms.clear();
    SetRows(Prg("tEcrPrgSharp550PLU"), {});
    auto* grid = Open<TfrmEcrPrgSharp550PluGrd>("tEcrPrgSharp550PLU", "TfrmEcrPrgSharp550PluGrd");
    // Cancel drops a row that opening the empty grid may have begun. Verify then meets no rows,
    // and an empty table passes.
    grid->tblToUse->Cancel();
    ScriptedMessages messages;
    messages.Expect("PLU Table Verified");
    grid->btnVerify->click();
    EXPECT_TRUE(messages.AllAnswered());
}

TEST_F(Sharp550TableForms, FillBlanksSavesOnlyRowsItFilled) {
    // Only the key is given, so the other columns are there for the button to fill.
    TFieldValues blank = {{"PLU Code", "42"}};
    SetRows(Prg("tEcrPrgSharp550PLU"), {Plu(1, "ONE", "1"), blank});
    TTable& t = PluTable();
    const TDateTime before = EncodeDate(2020, 1, 1);
    // The old stamp is written before the grid opens, and these posts keep it. A row that the grid
    // saves later stands out by its new DtModified.
    for (t.First(); !t.Eof(); t.Next()) {
        t.Edit();
        t.FieldByName("DtModified").SetAsDateTime(before);
        t.Post();
    }
    auto* grid = Open<TfrmEcrPrgSharp550PluGrd>("tEcrPrgSharp550PLU", "TfrmEcrPrgSharp550PluGrd");
    ScriptedMessages messages;
    messages.Expect("Fill Blanks has completed");
    grid->btnFillBlanks->click();
    EXPECT_TRUE(messages.AllAnswered());
    // The filled name comes from the row's own code, 42, unlike the name of an appended row, whose
    // code is not known yet. Row 1 comes back unchanged.
    EXPECT_EQ(PrgRows(Prg("tEcrPrgSharp550PLU"),
                      {"PLU Code", "Descriptor", "Price", "Dept Num", "Negative", "Tare Tbl Num"}),
              (std::vector<std::string>{"1|ONE|1|1|False|0", "42|PLU00042|0|1|False|0"}));
    ASSERT_TRUE(t.FindKey({1}));
    // The old stamp survives only if the full row was passed over without being posted.
    EXPECT_DOUBLE_EQ(t.FieldByName("DtModified").AsDateTime(), before);
    ASSERT_TRUE(t.FindKey({42}));
    EXPECT_DOUBLE_EQ(t.FieldByName("DtModified").AsDateTime(), clock.now);
}

TEST_F(Sharp550TableForms, ListingFollowsTheChosenLayout) {
    // The second price is stored as 2.50 with the Negative flag. The listing turns the flag into a
    // sign and drops the trailing zero.
    SetRows(Prg("tEcrPrgSharp550PLU"), {Plu(7, "SEVEN", "12.5", false, 3), Plu(8, "EIGHT", "2.50", true, 4)});
    struct Case {
        int index;
        bool headers;
        const char* text;
    };
    // Layout 0 puts a running number first, 1 has code, name and price, and 2 and 4 add the
    // department. Index 9 falls back to the three plain columns and writes no title line even with
    // headers on. Text is quoted, numbers are bare, and the last row also ends in CR LF.
    const Case cases[] = {
        {0, true,
         "\"AutoNum\",\"PLU Num\",\"PLU Name\",\"Price\"\r\n1,7,\"SEVEN\",12.5\r\n2,8,\"EIGHT\",-2.5\r\n"},
        {1, true, "\"PLU Num\",\"PLU Name\",\"Price\"\r\n7,\"SEVEN\",12.5\r\n8,\"EIGHT\",-2.5\r\n"},
        {4, true,
         "\"PLU Num\",\"PLU Name\",\"Price\",\"Dept Num\"\r\n7,\"SEVEN\",12.5,3\r\n8,\"EIGHT\",-2.5,4\r\n"},
        {2, false, "7,\"SEVEN\",12.5,3\r\n8,\"EIGHT\",-2.5,4\r\n"},
        {9, true, "7,\"SEVEN\",12.5\r\n8,\"EIGHT\",-2.5\r\n"},
    };
    const auto path = root / "listing.txt";
    for (const Case& c : cases) {
        // The cases reuse one path, so each call has to replace the earlier listing and not append
        // to it.
        WriteSharp550PluListing(PluTable(), path, {c.index, c.headers});
        EXPECT_EQ(ReadFileBytes(path), c.text) << c.index;
    }
    // The button asks for the file and reads the layout from the settings.
    {
        // The inner scope lets go of the settings object before the grid is opened.
        auto ini = OpenSettings("SharpExport");
        ini->WriteInteger("ListingIndex", 1);
        ini->WriteBoolean("Headers", false);
    }
    auto* grid = Open<TfrmEcrPrgSharp550PluGrd>("tEcrPrgSharp550PLU", "TfrmEcrPrgSharp550PluGrd");
    ui::test::ScriptedFileDialogs dialogs;
    dialogs.Expect(ui::FileDialogKind::Save, root / "button.txt");
    grid->btnInvtExp->click();
    EXPECT_TRUE(dialogs.AllAnswered());
    // Layout 1 again, but without the title line, because Headers is off.
    EXPECT_EQ(ReadFileBytes(root / "button.txt"), "7,\"SEVEN\",12.5\r\n8,\"EIGHT\",-2.5\r\n");
}

// ---- department grid and form ------------------------------------------------------------------

TEST_F(Sharp550TableForms, DepartmentGridStampsAndCopiesRows) {
    SetRows(Prg("tEcrPrgSharp550Dept"), {{{"Dept Num", "1"}, {"Descriptor", "MEAT"}, {"Price", "2.5"}}});
    auto* grid = Open<TFrmEcrPrgSharp550DeptGrd>("tEcrPrgSharp550Dept", "TFrmEcrPrgSharp550DeptGrd");
    // The read-only columns begin one place later than in the PLU grid: 17 can still be typed in
    // here, 18 cannot.
    EXPECT_TRUE(grid->DBGrid1->Columns()[18].readOnly);
    EXPECT_FALSE(grid->DBGrid1->Columns()[17].readOnly);
    TTable& t = *grid->tblToUse;
    if (t.State() != dsBrowse)
        t.Post();
    t.First();
    grid->btnCopy->click();
    // The copy is an unsaved insert. It needs a key of its own before it can be posted beside
    // department 1.
    ASSERT_EQ(t.State(), dsInsert);
    EXPECT_EQ(t.FieldByName("Descriptor").AsString(), "MEAT");
    // The key's editor is open: the user types the new key.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText("2");
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // Setting the text does not finish the edit; Return does. The event is delivered at once, and
    // processEvents then runs whatever the editor put off.
    QApplication::sendEvent(editor, &enter);
    QApplication::processEvents();
    EXPECT_EQ(t.FieldByName("Dept Num").AsInteger(), 2);
    // With the clock moved, the stamp checked below must come from this post.
    clock.now += 1;
    t.Post();
    EXPECT_EQ(PrgRows(Prg("tEcrPrgSharp550Dept"), {"Dept Num", "Descriptor", "Price"}),
              (std::vector<std::string>{"1|MEAT|2.5", "2|MEAT|2.5"}));
    ASSERT_TRUE(t.FindKey({2}));
    EXPECT_DOUBLE_EQ(t.FieldByName("DtModified").AsDateTime(), clock.now);
}

TEST_F(Sharp550TableForms, DepartmentFormWritesItsRadioGroups) {
    SetRows(Prg("tEcrPrgSharp550Dept"),
            {{{"Dept Num", "1"}, {"SIF", "2"}, {"Dept Type", "1"}, {"Amt Type", "3"}},
             {{"Dept Num", "2"}, {"SIF", "0"}, {"Dept Type", "2"}, {"Amt Type", "1"}}});
    auto* form = Open<TfrmEcrPrgSharp550Dept>("tEcrPrgSharp550Dept", "TfrmEcrPrgSharp550Dept");
    EXPECT_EQ(form->windowTitle(), "Department");
    // The fields store the button's position, counted from 0, so SIF 2 selects the third button.
    EXPECT_EQ(form->rgp1->ItemIndex(), 2);
    EXPECT_EQ(form->rgpType->ItemIndex(), 1);
    EXPECT_EQ(form->rgpAmount->ItemIndex(), 3);
    // Left unsaved on purpose: moving to the next department has to write it before the groups are
    // reloaded.
    form->rgpAmount->SetItemIndex(0);
    form->NextButtonClick();
    EXPECT_EQ(form->rgpType->ItemIndex(), 2); // the second department's
    EXPECT_EQ(form->rgpAmount->ItemIndex(), 1);
    form->rgp1->SetItemIndex(1);
    form->btnOK->click();
    // Department 1 goes from 2|1|3 to 2|1|0 through Next, and department 2 from 0|2|1 to 1|2|1
    // through OK. The untouched groups keep their values.
    EXPECT_EQ(PrgRows(Prg("tEcrPrgSharp550Dept"), {"Dept Num", "SIF", "Dept Type", "Amt Type"}),
              (std::vector<std::string>{"1|2|1|0", "2|1|2|1"}));
}

// ---- PLU form ---------------------------------------------------------------------------------------

TEST_F(Sharp550TableForms, PluFormGoesToATypedCodeOrCreatesIt) {
    SetRows(Prg("tEcrPrgSharp550PLU"), {Plu(5, "FIVE", "1")});
    auto* form = Open<TFrmEcrPrgSharp550Plu>("tEcrPrgSharp550PLU", "TFrmEcrPrgSharp550Plu");
    EXPECT_EQ(form->rgpPLUType->ItemIndex(), 1);
    EXPECT_DOUBLE_EQ(form->edtPLUCode->GetFloatValue(), 5);
    // Typing is a text change followed by Return, since Return is what makes the form look up the
    // code.
    auto enter = [form](const char* code) {
        form->edtPLUCode->setText(code);
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(form->edtPLUCode, &key);
        QApplication::processEvents();
    };
    enter("77");
    TTable& t = *form->tblToUse;
    // No row has code 77, so the form starts one with that code filled in.
    ASSERT_EQ(t.State(), dsInsert);
    EXPECT_EQ(t.FieldByName("PLU Code").AsInteger(), 77);
    // The name was made before the code was set, so it stays PLU00000, also once saved.
    EXPECT_EQ(t.FieldByName("Descriptor").AsString(), "PLU00000");
    EXPECT_EQ(t.FieldByName("Dept Num").AsInteger(), 1);
    form->rgpScale->SetItemIndex(2);
    form->btnOK->click();
    EXPECT_EQ(PrgRows(Prg("tEcrPrgSharp550PLU"), {"PLU Code", "Descriptor", "Scale Entry"}),
              (std::vector<std::string>{"5|FIVE|0", "77|PLU00000|2"}));

    // A new row of code 0 is dropped when the next code is typed.
    form = Open<TFrmEcrPrgSharp550Plu>("tEcrPrgSharp550PLU", "TFrmEcrPrgSharp550Plu");
    enter("0");
    ASSERT_EQ(form->tblToUse->State(), dsInsert);
    enter("5");
    EXPECT_EQ(form->tblToUse->State(), dsEdit);
    EXPECT_EQ(form->tblToUse->FieldByName("Descriptor").AsString(), "FIVE");
    EXPECT_EQ(form->tblToUse->RecordCount(), 2);
}

// ---- sale list form --------------------------------------------------------------------------------

TEST_F(Sharp550TableForms, SaleListPicksPlusAndWritesItsItems) {
    SetRows(Prg("tEcrPrgSharp550PLU"), {Plu(5, "FIVE", "3.25"), Plu(6, "SIX", "4")});
    SetRows(Prg("tEcrPrgSharp550PLUSale"), {{{"List Num", "1"}, {"List Name", "SPRING"}}});
    auto* form = Open<TfrmEcrPrgSharp550PLUSale>("tEcrPrgSharp550PLUSale", "TfrmEcrPrgSharp550PLUSale");
    ASSERT_NE(form->PluTable(), nullptr);
    // The form starts on the first PLU, code 5, and shows its stored 3.25 as money.
    EXPECT_EQ(form->edtRegPrice->text(), "$3.25");
    EXPECT_EQ(form->rgpSearchBy->Item(0), "PLU Code");
    {
        ScriptedMessages messages;
        messages.Expect("You have not entered a valid sale price.");
        // "two" is no number, so the add is refused. Nothing was kept from it, or the next add of
        // PLU 5 would be reported as a duplicate.
        form->edtSalePrice->setText("two");
        form->btnAdd->click();
        EXPECT_TRUE(messages.AllAnswered());
    }
    form->edtSalePrice->setText("2");
    form->btnAdd->click();
    {
        ScriptedMessages messages;
        messages.Expect("This PLU is already in the sale list.");
        // A second add is refused by PLU even at another price, and the stored list keeps the
        // first price, $2.00.
        form->edtSalePrice->setText("1");
        form->btnAdd->click();
        EXPECT_TRUE(messages.AllAnswered());
    }
    // The form adds the PLU its own table stands on, so moving this cursor selects PLU 6.
    form->PluTable()->Next();
    form->edtSalePrice->setText("3.5");
    form->btnAdd->click();
    form->dtpBegin->setDate(QDate(2000, 3, 1));
    form->dtpBeginTime->setTime(QTime(8, 30));
    form->btnOK->click();
    TTable& sale = Prg("tEcrPrgSharp550PLUSale").OpenPrgTable();
    sale.First();
    // The list is text: the item count, then four lines for each item with code, name, regular
    // price and sale price. Two items make 1 + 2 * 4 = 9 lines, with no line end after the last.
    EXPECT_EQ(sale.FieldByName("List Items").AsBytes(),
              "2\r\n5\r\nFIVE\r\n$3.25\r\n$2.00\r\n6\r\nSIX\r\n$4.00\r\n$3.50");
    // One field holds both pickers' values, the date as whole days and 8:30 as the fraction of a
    // day.
    EXPECT_DOUBLE_EQ(sale.FieldByName("List Begin Date").AsDateTime(),
                     EncodeDate(2000, 3, 1) + EncodeTime(8, 30, 0));
}

TEST_F(Sharp550TableForms, RemovingTheOnlyEntryLeavesZero) {
    SetRows(Prg("tEcrPrgSharp550PLU"), {Plu(5, "FIVE", "3.25")});
    SetRows(Prg("tEcrPrgSharp550PLUSale"), {{{"List Num", "1"}}});
    TTable& sale = Prg("tEcrPrgSharp550PLUSale").OpenPrgTable();
    sale.First();
    sale.Edit();
    // One item in the stored form that the sale form writes, so this also covers reading it back.
    sale.FieldByName("List Items").SetAsBytes("1\r\n5\r\nFIVE\r\n$3.25\r\n$2.00");
    sale.Post();
    auto* form = Open<TfrmEcrPrgSharp550PLUSale>("tEcrPrgSharp550PLUSale", "TfrmEcrPrgSharp550PLUSale");
    // One item gives two rows because row 0 is the heading. Items start at row 1, with the name in
    // column 1.
    ASSERT_EQ(form->grdItems->rowCount(), 2);
    EXPECT_EQ(form->grdItems->item(1, 1)->text(), "FIVE");
    form->grdItems->selectRow(1);
    form->btnRemove->click();
    form->btnOK->click();
    sale.First();
    // An emptied list is stored as a count of 0 with no lines after it, not as an empty field.
    EXPECT_EQ(sale.FieldByName("List Items").AsBytes(), "0");
}

} // namespace
} // namespace ecr::test
