// The PLU grid driven offscreen by its named controls: its columns and stamp
// marks, new-record defaults, Verify, Fill Blanks and the listing export.
#include "core/framework/EcrForms.h"
#include "core/framework/Globals.h"
#include "models/sharp750/Sharp750Plu.h"
#include "models/sharp750/forms/EcrPrgSharp750PluGrd.h"
#include "models/sharp750/forms/Sharp750Forms.h"
#include "platform/db/DataSet.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "platform/settings/StRegIni.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Guard.h"
#include "platform/ui/testing/ScriptedFileDialogs.h"
#include "platform/ui/testing/Shots.h"
#include "platform/ui/testing/TextFit.h"
#include "tests/models/sharp750/Sharp750TestSupport.h"
#include "tests/support/FixedClock.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QPushButton>

#include <memory>
#include <string>
#include <vector>

namespace ecr {
namespace {

using GridClock = ecr::test::FixedClock;

// Runs the PLU grid form against a table that each test fills itself. AddRow turns a PluRow into a
// complete record, Grid creates and activates the form on that table, and the test then clicks
// buttons or moves the table and checks the records, messages or exported file. Message boxes,
// file dialogs and the clock are replaced by scripted ones, so expected answers must be queued
// before the click that needs them. The form works on the same table as the fixture, so moving one
// moves the other.
struct PluRow {
    int plu;
    std::string name;
    double price;
    bool sign;
    int dept;
    double stock;
};

class PluGridTest : public test::Sharp750Test {
protected:
    void SetUp() override {
        // The PLU forms have to be registered before Grid asks the registry for one, and the table
        // is emptied so that a test sees only the rows it adds.
        Sharp750Test::SetUp();
        RegisterSharp750PluForms();
        model = std::make_unique<tEcrSharp750RAA1B>();
        prg = model->FindPrgByClass("tEcrPrgSharp750PLU");
        ASSERT_NE(prg, nullptr);
        Table().EmptyTable();
        source = std::make_unique<TDataSource>(&Table());
    }
    // Releases in the reverse order of use: the forms are bound to the source, and the source
    // points at a table reached through the model.
    void TearDown() override {
        forms.clear();
        source.reset();
        model.reset();
        Sharp750Test::TearDown();
    }
    TTable& Table() { return prg->OpenPrgTable(); }

    // A record with every field set: the given values, 0 / false elsewhere.
    void AddRow(const PluRow& r) {
        TTable& t = Table();
        t.Append();
        // String fields get "N" and date-times are left unset. Verify stops at a blank field, so a
        // test starts from full records and blanks just the ones it means to.
        for (int i = 0; i < t.FieldCount(); ++i) {
            TField& f = t.Fields(i);
            if (f.DataType() == ftBoolean)
                f.SetAsBoolean(false);
            else if (f.DataType() == ftString)
                f.SetAsString("N");
            else if (f.DataType() != ftDateTime)
                f.SetAsInteger(0);
        }
        t.FieldByName("PLU Num").SetAsInteger(r.plu);
        t.FieldByName("Price Name 1").SetAsString(r.name);
        t.FieldByName("Price 1").SetAsFloat(r.price);
        t.FieldByName("Sign").SetAsBoolean(r.sign);
        t.FieldByName("Department").SetAsInteger(r.dept);
        t.FieldByName("Stock").SetAsFloat(r.stock);
        t.Post();
    }

    // Shows the program's grid form on the current table, which should hold its rows by then. The
    // handle kept in forms owns the form, so the returned pointer is good until forms is cleared.
    // The result is null if the registered form is of another class, which the callers assert
    // against.
    TfrmEcrPrgSharp750PluGrd* Grid() {
        TEcrPrgMntContext context;
        context.Prg = prg;
        context.Table = &Table();
        context.Source = source.get();
        forms.push_back(ui::FormRegistry::Instance().Create(prg->GetFormClass(), &context, nullptr));
        auto* form = qobject_cast<TfrmEcrPrgSharp750PluGrd*>(forms.back()->Object());
        if (form) {
            form->show();
            form->FormActivate();
            // Lets the work that showing and activating the form has queued in Qt run before a
            // test looks at it.
            QApplication::processEvents();
        }
        return form;
    }

    GridClock clock{EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 0)};
    std::unique_ptr<tEcrSharp750RAA1B> model;
    tEcrPrg* prg = nullptr;
    std::unique_ptr<TDataSource> source;
    std::vector<std::unique_ptr<ui::FormHandle>> forms;
};

// The name is "PLU" and the number filled to five digits, cut to eight characters. A longer number
// loses its last digits: 1234567 gives PLU1234567 and then PLU12345, the same name as 123456, so
// default names are unique only up to 99999.
TEST(DefaultPluNameTest, ZeroFillsToFiveDigitsAndCutsToEight) {
    const struct {
        std::int64_t plu;
        const char* name;
    } cases[] = {{0, "PLU00000"},     {7, "PLU00007"},      {12, "PLU00012"},
                 {99999, "PLU99999"}, {123456, "PLU12345"}, {1234567, "PLU12345"}};
    for (const auto& c : cases)
        EXPECT_EQ(DefaultPluName(c.plu), c.name) << c.plu;
}

TEST_F(PluGridTest, ColumnsAndControls) {
    AddRow({1, "ONE", 1, false, 1, 0});
    auto* form = Grid();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->DBGrid1->Columns().size(), static_cast<size_t>(Table().FieldCount()));
    const char* stamps[] = {"DtModified", "DtDeleted", "DtAdded"};
    // The stamp columns are expected at positions 59 to 61 in this order, so a field added ahead
    // of them shifts the numbers here.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(form->DBGrid1->Columns()[static_cast<size_t>(59 + i)].fieldName, stamps[i]);
    EXPECT_TRUE(form->StampColumnsReadOnly());
    ui::test::ShowAndShoot(form, "ProgrammingGrid");
    ui::test::ExpectTextFits(form, "ProgrammingGrid");

    const struct {
        const char* name;
        const char* caption;
    } buttons[] = {
        {"btnInvtExp", "Listing Export"}, {"btnVerify", "Verify"}, {"btnFillBlanks", "Fill Blanks"}};
    for (const auto& b : buttons) {
        auto* button = form->findChild<QPushButton*>(b.name);
        ASSERT_NE(button, nullptr) << b.name;
        EXPECT_EQ(button->text().toStdString(), b.caption);
    }
    auto* top = qobject_cast<QHBoxLayout*>(form->PnlCtrl->layout());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->indexOf(form->btnInvtExp), top->indexOf(form->btnImport) + 1);
    EXPECT_EQ(form->PnlBtm->height(), 117);
    auto* plu = form->findChild<TZentryEdit*>("edtPLU");
    ASSERT_NE(plu, nullptr);
    // The two edits only display the current record; the next test shows them following it.
    EXPECT_FALSE(plu->isEnabled());
    EXPECT_FALSE(form->findChild<QWidget*>("edtDescriptor")->isEnabled());
    EXPECT_EQ(form->findChild<QLabel*>("lblVerify")->text().toStdString(),
              "This button checks for incorrect PLU Fields");
}

TEST_F(PluGridTest, EditsFollowTheCurrentRecord) {
    AddRow({12, "TWELVE", 1, false, 1, 0});
    AddRow({345, "MORE", 1, false, 1, 0});
    Table().First();
    auto* form = Grid();
    ASSERT_NE(form, nullptr);
    EXPECT_DOUBLE_EQ(form->edtPLU->GetFloatValue(), 12);
    EXPECT_EQ(form->edtDescriptor->text().toStdString(), "TWELVE");
    // Moving the table, not the form, has to update both edits; pending events are run before they
    // are read.
    form->tblToUse->Next();
    QApplication::processEvents();
    EXPECT_DOUBLE_EQ(form->edtPLU->GetFloatValue(), 345);
    EXPECT_EQ(form->edtDescriptor->text().toStdString(), "MORE");
}

TEST_F(PluGridTest, NewRecordDefaultsAndStamps) {
    AddRow({1, "ONE", 1, false, 1, 0});
    auto* form = Grid();
    ASSERT_NE(form, nullptr);
    TTable& t = *form->tblToUse;
    // Closes whatever edit the shown grid left open, so that Append starts from browse state.
    if (t.State() != dsBrowse)
        t.Post();
    t.Append();
    // The default name is built while the new record has no number yet, hence PLU00000. Setting
    // PLU Num to 50 further down comes after the defaults are in place.
    EXPECT_EQ(t.FieldByName("Price Name 1").AsString(), "PLU00000");
    EXPECT_EQ(t.FieldByName("Department").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("Amt Entry Type").AsInteger(), 2);
    for (int k = 1; k <= 9; ++k)
        EXPECT_TRUE(t.FieldByName("Enabled Item" + std::to_string(k)).AsBoolean()) << k;
    EXPECT_TRUE(t.FieldByName("Enabled Item Percent").AsBoolean());
    EXPECT_DOUBLE_EQ(t.FieldByName("DtAdded").AsDateTime(), clock.now);
    EXPECT_DOUBLE_EQ(t.FieldByName("DtDeleted").AsDateTime(), 0);
    QApplication::processEvents();
    EXPECT_TRUE(form->StampColumnsReadOnly());

    t.FieldByName("PLU Num").SetAsInteger(50);
    // Date-times count in days, so this moves the clock one day on between Append and Post. The
    // two stamps can then be told apart: DtModified takes the time of the post, while DtAdded
    // keeps the time of the append, now - 1.
    clock.now += 1;
    t.Post();
    QApplication::processEvents();
    if (t.State() != dsBrowse)
        t.Post();
    ASSERT_TRUE(t.Locate("PLU Num", {TVariant(50)}, {}));
    EXPECT_DOUBLE_EQ(t.FieldByName("DtModified").AsDateTime(), clock.now);
    EXPECT_DOUBLE_EQ(t.FieldByName("DtAdded").AsDateTime(), clock.now - 1);
    // After a post the stamps stay editable until the next activation.
    EXPECT_FALSE(form->StampColumnsReadOnly());
    form->FormActivate();
    QApplication::processEvents();
    EXPECT_TRUE(form->StampColumnsReadOnly());
}

// Marking the stamp columns (after a post, at each activation) changes no row:
// the grid keeps the rows it knows instead of reading them all again.
TEST_F(PluGridTest, StampMarksKeepTheRowsKnown) {
    // More than two fetch windows of rows, so the grid cannot hold the whole table from a single
    // fetch.
    constexpr int kRows = ui::TDBGridModel::FetchWindow * 2 + 10;
    // One transaction around all the inserts saves a commit for each row.
    Table().Database().StartTransaction();
    for (int plu = 1; plu <= kRows; ++plu)
        AddRow({plu, "P" + std::to_string(plu), 1, false, 1, 0});
    Table().Database().Commit();
    auto* form = Grid();
    ASSERT_NE(form, nullptr);
    TTable& t = *form->tblToUse;
    // PLU numbers start at 1 and grid rows at 0, so PLU kRows - 2 is row kRows - 3, close to the
    // end of the table.
    ASSERT_TRUE(t.Locate("PLU Num", {TVariant(kRows - 2)}, {}));
    ui::TDBGridModel* grid = form->DBGrid1->GridModel();
    ASSERT_EQ(grid->CurrentRow(), kRows - 3);
    int resets = 0;
    // A model reset is what would make the grid drop its rows and read them again, so the count
    // has to stay 0 through the post and the activation.
    QObject::connect(grid, &QAbstractItemModel::modelReset, [&resets] { ++resets; });
    t.Edit();
    t.FieldByName("Price Name 1").SetAsString("EDITED");
    t.Post();
    QApplication::processEvents();
    EXPECT_FALSE(form->StampColumnsReadOnly());
    form->FormActivate();
    QApplication::processEvents();
    EXPECT_TRUE(form->StampColumnsReadOnly());
    EXPECT_EQ(resets, 0);
    EXPECT_EQ(grid->CurrentRow(), kRows - 3);
    int nameColumn = 0;
    while (nameColumn < grid->columnCount() &&
           grid->Columns()[size_t(nameColumn)].fieldName != "Price Name 1")
        ++nameColumn;
    // With no reset, the changed name must still have reached the cell of its own row.
    EXPECT_EQ(grid->index(kRows - 3, nameColumn).data().toString().toStdString(), "EDITED");
}

TEST_F(PluGridTest, VerifyStopsOnTheFirstFaultyRecord) {
    // Each case puts one fault in the record named TWO. Numbers, flags and the PLU number itself
    // are covered, the last by storing 0 in place of 2.
    const struct {
        const char* blankField; // nullptr: PLU number 0 instead
        const char* message;
    } cases[] = {{"Price 1", "Field Price 1 is blank"},
                 {"Enabled Item Percent", "Field Enabled Item Percent is blank"},
                 {"Stock", "Field Stock is blank"},
                 {nullptr, "Field PLU Num must be greater than 0"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        // The form of the previous case is still bound to the table, so it goes before the table
        // is emptied and refilled.
        forms.clear();
        Table().EmptyTable();
        AddRow({1, "ONE", 1, false, 1, 0});
        AddRow({c.blankField ? 2 : 0, "TWO", 1, false, 1, 0});
        AddRow({3, "THREE", 1, false, 1, 0});
        TTable& t = Table();
        t.Last();
        t.Edit();
        t.FieldByName("Price 1").SetAsString(""); // a later fault that must not be reported
        t.Post();
        // First and Next reach the second row, between a good record and the faulty last one.
        t.First();
        t.Next();
        t.Edit();
        if (c.blankField)
            t.FieldByName(c.blankField).SetAsString("");
        t.FieldByName("Price Name 2").SetAsString(""); // not checked
        t.Post();
        t.First();
        auto* form = Grid();
        ASSERT_NE(form, nullptr);
        test::ScriptedMessages messages;
        messages.Expect(c.message);
        form->btnVerify->click();
        EXPECT_TRUE(messages.AllAnswered());
        // Verify leaves the table on the record it complained about, so the user can correct it at
        // once.
        EXPECT_EQ(form->tblToUse->FieldByName("Price Name 1").AsString(), "TWO");
    }
}

TEST_F(PluGridTest, VerifyAndFillBlanksOnAGoodOrEmptyTable) {
    auto* form = Grid();
    ASSERT_NE(form, nullptr);
    // Any record begun when the grid opened on the empty table is dropped, so both buttons meet a
    // table with no rows. Neither treats that as an error: each shows its normal closing message.
    form->tblToUse->Cancel();
    form->tblToUse->EmptyTable();
    test::ScriptedMessages messages;
    messages.Expect("PLU Table Verified").Expect("Fill Blanks has completed.");
    form->btnVerify->click();
    form->btnFillBlanks->click();
    EXPECT_TRUE(messages.AllAnswered());
}

TEST_F(PluGridTest, FillBlanksSetsOnlyEmptyFields) {
    // The values here differ from the defaults (department 4 against 1, stock 3 against 0), so a
    // fill that overwrote fields already set would show.
    AddRow({7, "X", 2.5, true, 4, 3});
    AddRow({8, "EIGHT", 1, false, 1, 0});
    TTable& t = Table();
    t.First();
    t.Edit();
    t.FieldByName("Price Name 1").SetAsString("");
    t.Post();
    t.Last();
    t.Edit();
    t.FieldByName("Department").SetAsString("");
    t.FieldByName("Enabled Item3").SetAsString("");
    t.FieldByName("Stock").SetAsString("");
    t.Post();
    t.First();
    auto* form = Grid();
    ASSERT_NE(form, nullptr);
    test::ScriptedMessages messages;
    messages.Expect("Fill Blanks has completed.");
    form->btnFillBlanks->click();
    EXPECT_TRUE(messages.AllAnswered());
    t.First();
    // The name comes from the record's own number, 7, and not from the PLU00000 of a new record.
    EXPECT_EQ(t.FieldByName("Price Name 1").AsString(), "PLU00007");
    EXPECT_DOUBLE_EQ(t.FieldByName("Price 1").AsFloat(), 2.5);
    EXPECT_TRUE(t.FieldByName("Sign").AsBoolean());
    EXPECT_EQ(t.FieldByName("Department").AsInteger(), 4);
    EXPECT_DOUBLE_EQ(t.FieldByName("Stock").AsFloat(), 3);
    t.Next();
    EXPECT_EQ(t.FieldByName("Department").AsInteger(), 1);
    EXPECT_TRUE(t.FieldByName("Enabled Item3").AsBoolean());
    // Checked apart from the value, because the fill has to store a real 0 and not leave the field
    // null.
    EXPECT_FALSE(t.FieldByName("Stock").IsNull());
    EXPECT_DOUBLE_EQ(t.FieldByName("Stock").AsFloat(), 0);
    EXPECT_EQ(t.FieldByName("Price Name 1").AsString(), "EIGHT");
}

TEST_F(PluGridTest, ListingExportLayouts) {
    AddRow({12, "A\"B", 2.5, true, 3, 1.5});
    AddRow({345, "Cola", 0.25, false, 10, 0});
    // The index picks the columns: 0 puts a running number first, 1 is the plain list, 2 adds the
    // department, 3 the stock and 4 both. An index outside these, such as 9, writes the plain
    // columns without a heading even though Headers is on. A record with Sign set has its price
    // negated, so 2.5 is written as -2.5.
    const struct {
        int index;
        bool headers;
        const char* text;
    } cases[] = {
        {0, true,
         "\"AutoNum\",\"PLU Num\",\"PLU Name\",\"Price 1\"\r\n1,12,\"A\"B\",-2.5\r\n2,345,\"Cola\",0.25\r\n"},
        {1, true, "\"PLU Num\",\"PLU Name\",\"Price 1\"\r\n12,\"A\"B\",-2.5\r\n345,\"Cola\",0.25\r\n"},
        {2, true,
         "\"PLU Num\",\"PLU Name\",\"Price 1\",\"Dept "
         "Num\"\r\n12,\"A\"B\",-2.5,3\r\n345,\"Cola\",0.25,10\r\n"},
        {3, true,
         "\"PLU Num\",\"PLU Name\",\"Price 1\",\"Stock\"\r\n12,\"A\"B\",-2.5,1.5\r\n345,\"Cola\",0.25,0\r\n"},
        {4, true,
         "\"PLU Num\",\"PLU Name\",\"Price 1\",\"Dept Num\",\"Stock\"\r\n12,\"A\"B\",-2.5,3,1.5\r\n"
         "345,\"Cola\",0.25,10,0\r\n"},
        {4, false, "12,\"A\"B\",-2.5,3,1.5\r\n345,\"Cola\",0.25,10,0\r\n"},
        {9, true, "12,\"A\"B\",-2.5\r\n345,\"Cola\",0.25\r\n"},
    };
    auto* form = Grid();
    ASSERT_NE(form, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        auto ini = OpenSettings("SharpExport");
        // The settings are written before the click, since the expected text follows the layout of
        // the current case.
        ini->WriteInteger("ListingIndex", c.index);
        ini->WriteBoolean("Headers", c.headers);
        const auto path = root / "listing.txt";
        ui::test::ScriptedFileDialogs dialogs;
        dialogs.Expect(ui::FileDialogKind::Save, path);
        // Starting on the last row shows that the export goes back to the first row itself; both
        // records are expected in the file, and the table ends on PLU 12.
        form->tblToUse->Last();
        form->btnInvtExp->click();
        ASSERT_TRUE(dialogs.AllAnswered());
        EXPECT_EQ(dialogs.Seen()[0].filter, "Text File|*.txt|All Files|*.*");
        EXPECT_EQ(test::ReadFileBytes(path), c.text);
        EXPECT_EQ(form->tblToUse->FieldByName("PLU Num").AsInteger(), 12);
    }
}

TEST_F(PluGridTest, ListingExportCancelledOrFailing) {
    AddRow({1, "ONE", 1, false, 1, 0});
    AddRow({2, "TWO", 1, false, 1, 0});
    TTable& t = Table();
    t.Last();
    t.Edit();
    // A blank price in the second record makes the export fail after one good line has been
    // written.
    t.FieldByName("Price 1").SetAsString("");
    t.Post();
    auto* form = Grid();
    ASSERT_NE(form, nullptr);
    const auto path = root / "out.txt";
    {
        ui::test::ScriptedFileDialogs dialogs;
        // No path stands for a cancelled dialog; the export must then end without creating a file.
        dialogs.Expect(ui::FileDialogKind::Save, std::nullopt);
        form->btnInvtExp->click();
        EXPECT_FALSE(std::filesystem::exists(path));
    }
    std::vector<std::string> errors;
    // Collects the text of exceptions raised by the button clicks, so that a failed export can be
    // counted and the test can go on.
    auto previous =
        ui::SetExceptionHandler([&](std::exception_ptr e) { errors.push_back(ui::ExceptionText(e)); });
    {
        ui::test::ScriptedFileDialogs dialogs;
        dialogs.Expect(ui::FileDialogKind::Save, path);
        form->btnInvtExp->click();
    }
    {
        ui::test::ScriptedFileDialogs dialogs;
        // The folder does not exist, so this export cannot open its file; it is the second of the
        // two errors counted below.
        dialogs.Expect(ui::FileDialogKind::Save, root / "no such folder" / "x.txt");
        form->btnInvtExp->click();
    }
    // The handler refers to the local errors list, so the earlier one is put back before the test
    // returns.
    ui::SetExceptionHandler(previous);
    // No layout was chosen in this test, and the text below has the form of index 0 with headings,
    // which is therefore the default.
    EXPECT_EQ(errors.size(), 2u);
    // The lines before the faulty record remain.
    EXPECT_EQ(test::ReadFileBytes(path),
              "\"AutoNum\",\"PLU Num\",\"PLU Name\",\"Price 1\"\r\n1,1,\"ONE\",1\r\n");
}

} // namespace
} // namespace ecr
