// The 770 PLU grid (defaults, Verify, Fill Blanks, stamps, listing export) and
// record form (number look-up, drop-down lists) driven by their named controls.
#include "core/framework/EcrForms.h"
#include "models/sharp770/forms/EcrPrgSharp770PLUSaleFm.h"
#include "models/sharp770/forms/EcrPrgSharp770PluGrd.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/FormTestSupport.h"
#include "tests/models/sharp770/forms/Sharp770PrintFixture.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempEnv.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace ecr {
namespace {

using test::TFieldValues;

// Opens an empty PLU table and shows forms bound to it through one data source. Tests fill the
// table with SetRows before they create the form when the form should open on existing rows.
class Plu770FormsTest : public test::Sharp770FormsTest {
protected:
    void SetUp() override {
        Sharp770FormsTest::SetUp();
        prg = &Prg("tEcrPrgSharp770PLU");
        TTable& t = prg->OpenPrgTable();
        t.EmptyTable();
        t.First();
        source = std::make_unique<TDataSource>(&t);
    }
    // Forms go first because they are bound to the data source, and the source goes before the
    // base fixture because it points at the program's table.
    void TearDown() override {
        forms.clear();
        source.reset();
        Sharp770FormsTest::TearDown();
    }
    // Creates the form by its registered name and keeps its handle in forms, so the returned
    // pointer is good only until TearDown clears that vector. Callers check it for null before
    // use.
    template <class F> F* Form(const std::string& name) {
        return test::ShowBoundForm<F>(forms, *prg, source.get(), name);
    }
    // The open table as the form sees it (OpenPrgTable would move it to its first row).
    TTable& Table() { return *prg->Table(); }

    tEcrPrg* prg = nullptr;
    std::unique_ptr<TDataSource> source;
    std::vector<std::unique_ptr<ui::FormHandle>> forms;
};

TEST(Sharp770PluListing, PriceHasFiveSignificantDigits) {
    const std::pair<double, const char*> cases[] = {{1234.56, "1234.60"}, {12.345, "12.35"},
                                                    {0, "0.00"},          {123456.7, "123460.00"},
                                                    {0.5, "0.50"},        {-2.25, "-2.25"}};
    for (const auto& [price, text] : cases)
        EXPECT_EQ(Sharp770ListingPrice(price), text) << price;
}

TEST_F(Plu770FormsTest, ListingKinds) {
    // The first name contains quotes to pin down that the listing wraps names in quotes but does
    // not double the ones inside.
    SetRows(
        *prg,
        {{{"PLU Num", "1"},
          {"Price Name 1", "SAY \"HI\""},
          {"Price 1", "1234.56"},
          {"Department", "3"},
          {"Stock", "2.5"}},
         {{"PLU Num", "2"}, {"Price Name 1", "TEA"}, {"Price 1", "1"}, {"Department", "4"}, {"Stock", "0"}}});
    const auto path = root / "listing.txt";
    WriteSharp770PluListing(Table(), path, 0, true);
    EXPECT_EQ(test::ReadFileBytes(path), "\"AutoNum\",\"PLU Num\",\"PLU Name\",\"Price 1\"\r\n"
                                         "1,1,\"SAY \"HI\"\",1234.60\r\n"
                                         "2,2,\"TEA\",1.00\r\n");
    // Kind 4 adds department and stock after the price. Stock keeps its own form, 2.5 and 0, while
    // the price is formatted. The earlier text is gone, so each call replaces the file.
    WriteSharp770PluListing(Table(), path, 4, false);
    EXPECT_EQ(test::ReadFileBytes(path), "1,\"SAY \"HI\"\",1234.60,3,2.5\r\n"
                                         "2,\"TEA\",1.00,4,0\r\n");
    // A kind without a listing leaves an empty file, and even the requested heading line is not
    // written.
    WriteSharp770PluListing(Table(), path, 7, true);
    EXPECT_EQ(test::ReadFileBytes(path), "");
}

TEST_F(Plu770FormsTest, GridDefaultsVerifyAndFillBlanks) {
    auto* grid = Form<TfrmEcrPrgSharp770PluGrd>("TfrmEcrPrgSharp770PluGrd");
    ASSERT_NE(grid, nullptr);
    EXPECT_TRUE(grid->StampColumnsReadOnly());
    EXPECT_FALSE(grid->findChild<TZentryEdit*>("edtPLU")->isEnabled());
    {
        // The table has no rows yet, and Verify accepts that.
        test::ScriptedMessages messages;
        messages.Expect("PLU Table Verified");
        grid->btnVerifyClick();
    }
    TTable& t = Table();
    // The open grid supplies the defaults as the row is appended. The number is still 0 at this
    // point, which is why the default name is PLU00000.
    t.Append();
    EXPECT_EQ(t.FieldByName("Price Name 1").AsString(), "PLU00000");
    EXPECT_EQ(t.FieldByName("Department").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("Amt Entry Type").AsInteger(), 2);
    EXPECT_TRUE(t.FieldByName("Zero Price 1").AsBoolean());
    EXPECT_FALSE(t.FieldByName("DtAdded").IsNull());
    // Verify demands a number above 0, so it is set here to let the blank fields be what fails.
    t.FieldByName("PLU Num").SetAsInteger(12);
    t.FieldByName("Repeat Round").SetAsString(""); // empty
    t.FieldByName("Stock").SetAsString("");
    t.Post();
    {
        test::ScriptedMessages messages;
        // Stock is blank as well, but Verify is expected to name Repeat Round.
        messages.Expect("Field Repeat Round is blank");
        grid->btnVerifyClick();
    }
    {
        test::ScriptedMessages messages;
        messages.Expect("Fill Blanks has completed.");
        grid->btnFillBlanksClick();
    }
    // Go back to the row before reading it, so the checks do not depend on where the button left
    // the cursor.
    t.First();
    // The fill depends on the field: a yes/no field gets "False" and a numeric one gets "0".
    EXPECT_EQ(t.FieldByName("Repeat Round").AsString(), "False");
    EXPECT_DOUBLE_EQ(t.FieldByName("Price 1").AsFloat(), 0); // set, not blank
    EXPECT_EQ(t.FieldByName("Stock").AsString(), "0");
    {
        test::ScriptedMessages messages;
        messages.Expect("PLU Table Verified");
        grid->btnVerifyClick();
    }
    // A row without blanks is left as it is.
    const std::string stamped = t.FieldByName("DtModified").AsString();
    {
        test::ScriptedMessages messages;
        messages.Expect("Fill Blanks has completed.");
        grid->btnFillBlanksClick();
    }
    t.First();
    EXPECT_EQ(t.FieldByName("DtModified").AsString(), stamped);
}

TEST_F(Plu770FormsTest, GridVerifyRefusesPluZero) {
    // Zero is a value and not a blank, so this row reaches the separate range check on the number.
    SetRows(*prg, {{{"PLU Num", "0"}}});
    auto* grid = Form<TfrmEcrPrgSharp770PluGrd>("TfrmEcrPrgSharp770PluGrd");
    ASSERT_NE(grid, nullptr);
    test::ScriptedMessages messages;
    messages.Expect("Field PLU Num must be greater than 0");
    grid->btnVerifyClick();
}

TEST_F(Plu770FormsTest, RecordFormFindsOrAddsAPluByNumber) {
    // The stored values choose the list entries: Sign "True" selects index 1, Scale 2 index 2 and
    // Amt Entry Type 3 index 3.
    SetRows(*prg, {{{"PLU Num", "5"},
                    {"Price Name 1", "FIVE"},
                    {"Sign", "True"},
                    {"Scale", "2"},
                    {"Amt Entry Type", "3"}}});
    auto* form = Form<TFrmEcrPrgSharp770Plu>("TFrmEcrPrgSharp770Plu");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle().toStdString(), "PLU");
    EXPECT_EQ(form->cbxSign->currentIndex(), 1);
    EXPECT_EQ(form->cbxScale->currentIndex(), 2);
    EXPECT_EQ(form->cbxAmtEntryType->currentIndex(), 3);
    for (const char* name : {"edtName1", "edtName2b", "edtKPText5", "edtCouponPLU", "edtOutputKPNo3",
                             "chkZeroPrice5", "chkRepeatRound"})
        EXPECT_NE(form->findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(form->findChild<ui::TDBEdit*>("edtCPObjectPLU")->maxLength(), 2);

    form->edtPLUCode->SetFloatValue(12);
    // Calls the exit handler directly in place of moving the focus. No row has number 12, so the
    // handler starts a new one with that number and a name made from it, PLU00012.
    form->edtPLUCodeExit();
    TTable& t = Table();

    // The new row is still pending here; it is stored by the OK button below.
    EXPECT_EQ(t.State(), dsInsert);
    EXPECT_EQ(t.FieldByName("PLU Num").AsInteger(), 12);
    EXPECT_EQ(t.FieldByName("Price Name 1").AsString(), "PLU00012");
    form->cbxSign->setCurrentIndex(0);
    form->cbxCondimentType->setCurrentIndex(1);
    form->btnOKClick(nullptr);
    // List indexes go back as text, 0 as "False" and 1 as "True". Row 5 is unchanged, its
    // Condiment Type still blank, so looking up another number did not write into it.
    EXPECT_EQ(PrgRows(*prg, {"PLU Num", "Price Name 1", "Sign", "Condiment Type"}),
              (std::vector<std::string>{"5|FIVE|True|", "12|PLU00012|False|True"}));
}

class PluSale770FormTest : public Plu770FormsTest {
protected:
    void SetUp() override {
        Plu770FormsTest::SetUp();
        // The PLU rows must be written while prg still points at the PLU program. After the switch
        // below, Form and Table work on the sale list, and the form reaches these rows through
        // PluTable.
        SetRows(*prg, {{{"PLU Num", "7"}, {"Price Name 1", "COFFEE"}, {"Price 1", "2.5"}},
                       {{"PLU Num", "8"}, {"Price Name 1", "TEA"}, {"Price 1", "1.25"}}});
        prg = &Prg("tEcrPrgSharp770PluSale");
        TTable& t = prg->OpenPrgTable();
        t.EmptyTable();
        t.Append();
        t.FieldByName("List Num").SetAsInteger(1);
        t.FieldByName("List Name").SetAsString("MORNING");
        // The list is text with CRLF after each line: the item count, then four lines per item for
        // number, descriptor, regular price and sale price. A count of 2 is followed by eight
        // lines.
        t.FieldByName("List Items")
            .SetAsBytes("2\r\n7\r\nCOFFEE\r\n$2.50\r\n$2.00\r\n8\r\nTEA\r\n$1.25\r\n$1.00\r\n");
        t.Post();
        t.First();
        source = std::make_unique<TDataSource>(&t);
    }
    // Returns the grid as text, one string per row with "|" between the four columns. Row 0 is the
    // heading row, and a cell without an item reads as empty.
    std::vector<std::string> Items(TfrmEcrPrgSharp770PLUSale& form) {
        std::vector<std::string> rows;
        for (int r = 0; r < form.grdItems->rowCount(); ++r) {
            std::string line;
            for (int c = 0; c < 4; ++c) {
                const QTableWidgetItem* item = form.grdItems->item(r, c);
                line += (c ? "|" : "") + (item ? item->text().toStdString() : std::string());
            }
            rows.push_back(line);
        }
        return rows;
    }
};

TEST_F(PluSale770FormTest, LoadsAddsRemovesAndStoresTheList) {
    auto* form = Form<TfrmEcrPrgSharp770PLUSale>("TfrmEcrPrgSharp770PLUSale");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Items(*form), (std::vector<std::string>{"PLU Number|Descriptor|Reg Price|Sale Price",
                                                      "7|COFFEE|$2.50|$2.00", "8|TEA|$1.25|$1.00"}));
    ASSERT_NE(form->PluTable(), nullptr);
    // The form opens with its PLU table on number 7, so the first Add below meets a PLU that is
    // already listed.
    EXPECT_EQ(form->edtRegPrice->text().toStdString(), "$2.50");
    {
        test::ScriptedMessages messages;
        messages.Expect("This PLU is already in the sale list.");
        form->btnAddClick();
    }
    // Moves to PLU 8, also listed. "abc" is no price either, yet the duplicate message is
    // expected, so that check comes before the price check.
    form->PluTable()->Last();
    form->edtSalePrice->setText("abc");
    {
        test::ScriptedMessages messages;
        messages.Expect("This PLU is already in the sale list.");
        form->btnAddClick();
    }
    // Remove TEA and COFFEE, then add TEA back at a sale price.
    form->grdItems->selectRow(2);
    form->btnDeleteClick();
    form->grdItems->selectRow(1);
    form->btnDeleteClick();
    // One blank row stays under the heading when the last item goes.
    EXPECT_EQ(Items(*form), (std::vector<std::string>{"PLU Number|Descriptor|Reg Price|Sale Price", "|||"}));
    // With the list empty the duplicate check passes, and the bad price is now what stops the Add.
    form->edtSalePrice->setText("x1");
    {
        test::ScriptedMessages messages;
        messages.Expect("You have not entered a valid sale price.");
        form->btnAddClick();
    }
    form->edtSalePrice->setText("1");
    form->btnAddClick();
    // PLU 8 is still current, so TEA is added. It takes over the blank row, and the typed "1" is
    // shown as "$1.00".
    EXPECT_EQ(Items(*form),
              (std::vector<std::string>{"PLU Number|Descriptor|Reg Price|Sale Price", "8|TEA|$1.25|$1.00"}));
    form->btnOKClick(nullptr);
    TTable& t = Table();
    t.First();
    EXPECT_EQ(t.FieldByName("List Items").AsBytes(), "1\r\n8\r\nTEA\r\n$1.25\r\n$1.00\r\n");
}

TEST_F(PluSale770FormTest, AnEmptiedListIsStoredWithCountZero) {
    TTable& t = Table();
    t.Edit();
    t.FieldByName("List Items").SetAsBytes("1\r\n7\r\nCOFFEE\r\n$2.50\r\n$2.00\r\n");
    t.Post();
    auto* form = Form<TfrmEcrPrgSharp770PLUSale>("TfrmEcrPrgSharp770PLUSale");
    ASSERT_NE(form, nullptr);
    form->grdItems->selectRow(1);
    form->btnDeleteClick();
    // The two rows are the heading and the blank row, which must not be counted as an item when
    // the list is stored.
    EXPECT_EQ(form->grdItems->rowCount(), 2);
    form->btnOKClick(nullptr);
    Table().First();
    EXPECT_EQ(Table().FieldByName("List Items").AsBytes(), "0\r\n");
}

} // namespace
} // namespace ecr
