// The sale-list form driven offscreen by its named controls: the entries it
// shows and writes back, adding and removing entries, and the PLU search.
#include "core/framework/EcrForms.h"
#include "models/sharp750/Sharp750Plu.h"
#include "models/sharp750/forms/EcrPrgSharp750PLUSaleFm.h"
#include "models/sharp750/forms/Sharp750Forms.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/sharp750/plu/PluFormsFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QApplication>

#include <memory>
#include <string>
#include <vector>

namespace ecr {
namespace {

using SaleClock = test::FixedClock;

// Puts one sale list and a small PLU table behind the sale-list form, then works its buttons and
// compares the grid, the message boxes and the stored list text. The form reads the list into a
// grid when it is shown and writes it back on OK; Add takes the current row of the PLU table, so
// where that table stands decides what is added. Searching moves the same table. The clock is
// fixed, which lets the change time that Add leaves on a PLU be compared exactly.
const TDateTime kBegin = EncodeDate(2024, 3, 1) + EncodeTime(8, 30, 0);
const TDateTime kEnd = EncodeDate(2024, 3, 31) + EncodeTime(22, 0, 15);

// Prepares both tables before the form exists: PLUs 12 and 345 at $1.25 and $2.00, and list 1
// holding PLU 345 alone. PLU 12 is thus free to be added, while 345 is there to be removed.
class PluSaleFormTest : public test::PluFormsTestOn<tEcrSharp750RAC1A> {
protected:
    void SetUp() override {
        PluFormsTestOn::SetUp();
        prg = model->FindPrgByClass("tEcrPrgSharp750PLUSale");
        tEcrPrg* plu = model->FindPrgByClass("tEcrPrgSharp750PLU002");
        ASSERT_NE(prg, nullptr);
        ASSERT_NE(plu, nullptr);
        TTable& p = plu->OpenPrgTable();
        p.EmptyTable();
        const struct {
            int num;
            const char* name;
            double price;
        } plus[] = {{12, "COLA", 1.25}, {345, "TEA", 2}};
        for (const auto& r : plus) {
            p.Append();
            p.FieldByName("PLU Num").SetAsInteger(r.num);
            p.FieldByName("Price Name 1").SetAsString(r.name);
            p.FieldByName("Price 1").SetAsFloat(r.price);
            // Zero stands for no change yet, so the time written by Add can be told from what was
            // there.
            p.FieldByName("DtModified").SetAsDateTime(0);
            p.Post();
        }
        // PLU 12 becomes the current row; the tests count on its $1.25 as the regular price shown
        // and on Add taking it.
        p.First();
        TTable& t = prg->OpenPrgTable();
        t.EmptyTable();
        t.Append();
        t.FieldByName("List Num").SetAsInteger(1);
        t.FieldByName("List Name").SetAsString("SPRING");
        t.FieldByName("List Begin Date").SetAsDateTime(kBegin);
        t.FieldByName("List End Date").SetAsDateTime(kEnd);
        // The stored form of a list: the number of entries, then four lines an entry for PLU
        // number, descriptor, regular price and sale price, joined by CR LF with none at the end.
        t.FieldByName("List Items").SetAsBytes("1\r\n345\r\nTEA\r\n$2.00\r\n$1.50");
        t.Post();
        BindSource();
    }
    TfrmEcrPrgSharp750PLUSale* Form() { return ShowForm<TfrmEcrPrgSharp750PLUSale>(prg->GetDetailForm()); }
    static std::vector<std::vector<std::string>> Rows(const TfrmEcrPrgSharp750PLUSale* form) {
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < form->grdItems->rowCount(); ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < 4; ++c) {
                // A cell that was never filled has no item, and reads as an empty string.
                const QTableWidgetItem* item = form->grdItems->item(r, c);
                row.push_back(item ? item->text().toStdString() : "");
            }
            rows.push_back(row);
        }
        return rows;
    }

    // A member, so it is in place before SetUp runs and lasts through the test.
    SaleClock clock{EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 0)};
};

TEST_F(PluSaleFormTest, ActivationShowsTheListAndThePlus) {
    auto* form = Form();
    ASSERT_NE(form, nullptr);
    using Rows_t = std::vector<std::vector<std::string>>;
    // Row 0 of the grid holds the headings, so entries start at row 1.
    EXPECT_EQ(Rows(form), (Rows_t{{"PLU Number", "Descriptor", "Reg Price", "Sale Price"},
                                  {"345", "TEA", "$2.00", "$1.50"}}));
    EXPECT_EQ(form->dtpBeginDate->date(), QDate(2024, 3, 1));
    EXPECT_EQ(form->dtpBeginTime->time(), QTime(8, 30, 0));
    EXPECT_EQ(form->dtpEndDate->date(), QDate(2024, 3, 31));
    EXPECT_EQ(form->dtpEndTime->time(), QTime(22, 0, 15));
    ASSERT_NE(form->PluTable(), nullptr);
    EXPECT_EQ(form->grdPLU->Columns().size(), static_cast<size_t>(form->PluTable()->FieldCount()));
    EXPECT_EQ(form->grdPLU->Columns()[0].fieldName, "PLU Num");
    // The price of PLU 12, the current row of the PLU table, not that of the listed 345.
    EXPECT_EQ(form->edtRegPrice->text().toStdString(), "$1.25");
    EXPECT_EQ(form->rgpSearchBy->ItemIndex(), 0);
}

TEST_F(PluSaleFormTest, AddRemoveAndOkWriteTheList) {
    auto* form = Form();
    ASSERT_NE(form, nullptr);
    TTable& plu = *form->PluTable();
    {
        // A block of its own ends this script before the next one is set up.
        test::ScriptedMessages messages;
        messages.Expect("You have not entered a valid sale price.");
        form->edtSalePrice->setText("abc");
        form->btnAdd->click();
        EXPECT_TRUE(messages.AllAnswered());
    }
    // The heading and PLU 345: the refused price added nothing.
    EXPECT_EQ(form->grdItems->rowCount(), 2);
    // Typed without a currency sign or second decimal, it is stored in the list's own form as
    // $1.10.
    form->edtSalePrice->setText("1.1");
    form->btnAdd->click();
    EXPECT_TRUE(form->edtSalePrice->text().isEmpty());
    ASSERT_EQ(form->grdItems->rowCount(), 3);
    EXPECT_EQ(Rows(form)[2], (std::vector<std::string>{"12", "COLA", "$1.25", "$1.10"}));
    // Finds PLU 12 again so that the time is read from the row that was added, wherever Add left
    // the table.
    ASSERT_TRUE(plu.Locate("PLU Num", {TVariant(12)}, {}));
    EXPECT_DOUBLE_EQ(plu.FieldByName("DtModified").AsDateTime(), clock.now);
    {
        test::ScriptedMessages messages;
        messages.Expect("This PLU is already in the sale list.");
        // The price is valid this time, so the refusal is due to PLU 12 being listed already.
        form->edtSalePrice->setText("1");
        form->btnAdd->click();
        EXPECT_TRUE(messages.AllAnswered());
    }
    // Row 1 is PLU 345. Once it is gone, the entry for 12 moves up from row 2 to row 1.
    form->grdItems->selectRow(1);
    form->btnRemove->click();
    EXPECT_EQ(Rows(form).size(), 2u);
    EXPECT_EQ(Rows(form)[1][0], "12");

    // Only the time of day changes; the end date must remain 31 March when the two are joined on
    // OK.
    form->dtpEndTime->setTime(QTime(23, 59, 0));
    form->btnOK->click();
    TTable& t = prg->OpenPrgTable();
    ASSERT_TRUE(t.Locate("List Num", {TVariant(1)}, {}));
    EXPECT_EQ(t.FieldByName("List Items").AsBytes(), "1\r\n12\r\nCOLA\r\n$1.25\r\n$1.10");
    EXPECT_DOUBLE_EQ(t.FieldByName("List Begin Date").AsDateTime(), kBegin);
    EXPECT_DOUBLE_EQ(t.FieldByName("List End Date").AsDateTime(),
                     EncodeDate(2024, 3, 31) + EncodeTime(23, 59, 0));
}

TEST_F(PluSaleFormTest, RemovingTheOnlyEntryLeavesAnEmptyListOfZero) {
    auto* form = Form();
    ASSERT_NE(form, nullptr);
    form->grdItems->selectRow(1);
    form->btnRemove->click();
    // The grid keeps one blank row under the headings. It must not be counted as an entry, so OK
    // writes a plain 0 with no lines after it.
    EXPECT_EQ(Rows(form), (std::vector<std::vector<std::string>>{
                              {"PLU Number", "Descriptor", "Reg Price", "Sale Price"}, {"", "", "", ""}}));
    form->btnOK->click();
    TTable& t = prg->OpenPrgTable();
    ASSERT_TRUE(t.Locate("List Num", {TVariant(1)}, {}));
    EXPECT_EQ(t.FieldByName("List Items").AsBytes(), "0");
}

TEST_F(PluSaleFormTest, SearchThePluTable) {
    auto* form = Form();
    ASSERT_NE(form, nullptr);
    TTable& plu = *form->PluTable();
    // Search kind 0 looks in the PLU number and 1 in the descriptor. Part of the value is enough
    // and case does not matter in the descriptor: "ea" finds TEA, and "34" finds 345. A blank
    // value leaves the table where it was, on 12.
    const struct {
        int by;
        const char* text;
        const char* message; // nullptr: found
        int at;
    } cases[] = {{0, "", "Searching value is blank", 12},
                 {1, "ea", nullptr, 345},
                 {0, "34", nullptr, 345},
                 {1, "zzz", "Item not found", -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // A search moves the table, so each case starts from the first row again.
        plu.First();
        form->rgpSearchBy->SetItemIndex(c.by);
        form->edtSearchValue->setText(c.text);
        test::ScriptedMessages messages;
        if (c.message)
            messages.Expect(c.message);
        form->btnSearch->click();
        EXPECT_TRUE(messages.AllAnswered());
        // After a failed search for "zzz" the position is left unchecked, marked by -1.
        if (c.at > 0) {
            EXPECT_EQ(plu.FieldByName("PLU Num").AsInteger(), c.at);
        }
    }
    form->rgpSearchBy->SetItemIndex(1);
    form->edtSearchValue->setText("o");
    form->btnSearch->click();
    EXPECT_EQ(plu.FieldByName("PLU Num").AsInteger(), 12);
    test::ScriptedMessages messages;
    messages.Expect("Item not found");
    // Continues after COLA, the row just found. TEA, the one row left, has no "o" in it, so the
    // search ends with the message instead of returning to COLA.
    form->btnSearchNext->click();
    EXPECT_TRUE(messages.AllAnswered());
}

} // namespace
} // namespace ecr
