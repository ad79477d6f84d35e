// The 600 PLU grid offscreen: item-code verification by type, blank fields,
// Fill Blanks, new rows, the typed search and the listing; the sale-list forms
// of the PLU and Dynamic UPC tables.
#include "core/framework/EcrForms.h"
#include "core/framework/Globals.h"
#include "models/sharp600/forms/Sharp600Forms.h"
#include "models/sharp600/forms/Sharp600PluForms.h"
#include "platform/db/Table.h"
#include "platform/settings/StRegIni.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/QtText.h"
#include "platform/ui/testing/ScriptedFileDialogs.h"
#include "tests/models/FormTestSupport.h"
#include "tests/models/sharp600/tables/TablesTestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <QApplication>

namespace ecr {
namespace {

using TRow = test::TFieldRow;

// Open fills a table and points source at it, Form shows a registered form bound to prg and
// source, and Grid does both for the PLU grid. prg and source describe the table opened last. A
// shown form gets source as a raw pointer, so the entries of forms must be cleared before source
// is replaced or reset.
class Sharp600PluGridTest : public test::Sharp600TablesTest {
protected:
    void SetUp() override {
        Sharp600TablesTest::SetUp();
        RegisterSharp600TablesForms();
    }
    void TearDown() override {
        // The order matters: forms are bound to the data source, and the source points at a table
        // opened through the model, so each goes before what it refers to.
        forms.clear();
        source.reset();
        Sharp600TablesTest::TearDown();
    }
    // A PLU row with every field set (so that it has no blank), changed by `row`.
    static TRow Full(const TRow& row) {
        TRow r;
        // PLU Num and Type are in neither list, so the caller has to give them.
        for (const char* f : {"Index",
                              "Price 1",
                              "Department",
                              "Amt Entry Type",
                              "Commission",
                              "Scale",
                              "Tare Tbl Num",
                              "Price Shift",
                              "Coupon PLU",
                              "Condiment Tbl Num",
                              "Link PLU",
                              "Set Link Tbl Num",
                              "Mix Match Tbl Num",
                              "Base Qty",
                              "Group 1",
                              "Group 2",
                              "Group 3",
                              "Priority Grp",
                              "Output KP Num 1",
                              "Output KP Num 2",
                              "Output KP Num 3",
                              "Age Limit",
                              "Key Data",
                              "Price 2",
                              "Price 3",
                              "Price 4",
                              "Price 5",
                              "Price 6",
                              "Minimum Stock",
                              "Stock",
                              "CVM Character"})
            r.emplace_back(f, "1");
        for (const char* f : {"Repeat Round",    "Record Delete",   "Taxable1",     "Taxable2",
                              "Taxable3",        "Taxable4",        "FS",           "Sign",
                              "Condiment Type",  "Condiment Entry", "Zero Price 1", "Zero Price 2",
                              "Zero Price 3",    "Zero Price 4",    "Zero Price 5", "Zero Price 6",
                              "Modified Output", "Print Receipt",   "Grp Disc1",    "Grp Disc2",
                              "Grp Disc3"})
            r.emplace_back(f, "False");
        r.emplace_back("Price Name 1", "ITEM");
        // Overrides are appended, not merged: a field named in `row` then stands twice, the
        // default first. The caller's value wins only because it comes later, so {"Index", "2"}
        // has to stay behind the default {"Index", "1"}.
        for (const auto& kv : row)
            r.push_back(kv);
        return r;
    }
    TTable& Open(const std::string& cls, const std::vector<TRow>& rows) {
        // The class must be one the model lists, because the result is used without a check.
        // Assigning source below destroys the previous data source, so no form may still be bound
        // to it.
        prg = model->FindPrgByClass(cls);
        TTable& t = prg->OpenPrgTable();
        test::FillTable(t, rows);
        source = std::make_unique<TDataSource>(&t);
        return t;
    }
    // F must be the form's real C++ type, as `name` alone selects the form. The pointer is not the
    // caller's to delete and is of no use once forms has been cleared.
    template <class F> F* Form(const std::string& name) {
        return test::ShowBoundForm<F>(forms, *prg, source.get(), name);
    }
    TfrmEcrPrgSharp600PluGrd* Grid(const std::vector<TRow>& rows) {
        Open("tEcrPrgSharp600PLU", rows);
        return Form<TfrmEcrPrgSharp600PluGrd>("TfrmEcrPrgSharp600PluGrd");
    }

    tEcrPrg* prg = nullptr;
    std::unique_ptr<TDataSource> source;
    std::vector<std::unique_ptr<ui::FormHandle>> forms;
};

// Each case opens its own grid, presses Verify once and expects exactly one message, whether the
// rows pass or fail.
TEST_F(Sharp600PluGridTest, VerificationOfItemCodes) {
    struct Case {
        std::vector<TRow> rows;
        std::string message;
    };
    const std::string dup = "There is a duplicate PLU/UPC.";
    // A duplicate is the same number with the same type: a different Index does not save the first
    // pair, while 12 as PLU beside 12 as EAN_8 passes. For UPC_A the twelve digits of 999999999999
    // pass and the thirteen of 1000000000000 do not. That case begins with a valid row, so the
    // check has to reach the second one. The blank-field messages use their own wording for a
    // field, such as MinimumStock for "Minimum Stock".
    const std::vector<Case> cases = {
        {{Full({{"PLU Num", "12"}, {"Type", "PLU"}, {"Index", "1"}}),
          Full({{"PLU Num", "12"}, {"Type", "PLU"}, {"Index", "2"}})},
         dup},
        {{Full({{"PLU Num", "12"}, {"Type", "PLU"}}), Full({{"PLU Num", "12"}, {"Type", "EAN_8"}})},
         "All fields are verified."},
        {{Full({{"PLU Num", "1234567"}, {"Type", "UPC_E"}})}, "there is a UPC_E type mismatch."},
        {{Full({{"PLU Num", "999999999999"}, {"Type", "UPC_A"}})}, "All fields are verified."},
        {{Full({{"PLU Num", "5"}, {"Type", "PLU"}}), Full({{"PLU Num", "1000000000000"}, {"Type", "UPC_A"}})},
         "there is a UPC_A type mismatch.  Please check the type with the UPC_A number before sending!"},
        {{Full({{"PLU Num", "5"}, {"Type", "XYZ"}})}, "not all PLUs have a correct type."},
        {{Full({{"PLU Num", "5"}, {"Type", "PLU"}, {"Key Data", ""}})}, "Field Key Date is blank"},
        {{Full({{"PLU Num", "5"}, {"Type", "PLU"}, {"Minimum Stock", ""}})}, "Field MinimumStock is blank"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto* g = Grid(c.rows);
        ASSERT_NE(g, nullptr);
        test::ScriptedMessages boxes;
        // The answer is queued before the click, because the message comes up while the click is
        // being handled.
        boxes.Expect(c.message);
        g->btnVerify->click();
        EXPECT_TRUE(boxes.AllAnswered());
        // The next pass through Grid replaces source, so the form bound to the old one has to go
        // first.
        forms.clear();
    }
}

TEST_F(Sharp600PluGridTest, FillBlanksNumbersAndNamesNewRows) {
    // The second row has nothing but a price. It needs a number, a type, names and defaults, and
    // gets the number after the 40 of the first row.
    auto* g = Grid({Full({{"PLU Num", "40"}, {"Type", "PLU"}}), {{"Price 1", "2"}}});
    ASSERT_NE(g, nullptr);
    test::ScriptedMessages boxes;
    boxes.Expect("Fill Blanks operation complete.");
    g->btnFillBlanks->click();
    EXPECT_TRUE(boxes.AllAnswered());
    TTable& t = *g->tblToUse;
    // Locate also makes row 41 the current one, which the field checks below read.
    ASSERT_TRUE(t.Locate("PLU Num", {41}));
    EXPECT_EQ(t.FieldByName("Type").AsString(), "PLU");
    EXPECT_EQ(t.FieldByName("Index").AsInteger(), 0);
    // The two names pad the number differently to reach seven characters: "PLU" with four digits
    // here, "PL" with five digits for the KP text.
    EXPECT_EQ(t.FieldByName("Price Name 1").AsString(), "PLU0041");
    EXPECT_EQ(t.FieldByName("KP Text 3").AsString(), "PL00041");
    // The price was not blank, so the 2 it was given must survive the fill.
    EXPECT_DOUBLE_EQ(t.FieldByName("Price 1").AsFloat(), 2);
    EXPECT_EQ(t.FieldByName("Department").AsInteger(), 1);
    EXPECT_TRUE(t.FieldByName("Zero Price 1").AsBoolean());
    EXPECT_FALSE(t.FieldByName("Grp Disc3").AsBoolean());
    EXPECT_EQ(t.RecordCount(), 2);
}

TEST_F(Sharp600PluGridTest, ANewRowTakesTheDefaults) {
    auto* g = Grid({Full({{"PLU Num", "1"}, {"Type", "PLU"}})});
    ASSERT_NE(g, nullptr);
    TTable& t = *g->tblToUse;
    // The defaults must be there as soon as the row is appended, before anything is posted. They
    // are not those of Fill Blanks: Index is 2 here and 0 there, and the name is PL00000, not PLU
    // with four digits.
    t.Append();
    EXPECT_EQ(t.FieldByName("Type").AsString(), "PLU");
    EXPECT_EQ(t.FieldByName("Index").AsInteger(), 2);
    EXPECT_EQ(t.FieldByName("Price Name 1").AsString(), "PL00000");
    EXPECT_EQ(t.FieldByName("KP Text 6").AsString(), "PL00000");
    EXPECT_EQ(t.FieldByName("Amt Entry Type").AsInteger(), 2);
    EXPECT_FALSE(t.FieldByName("DtAdded").IsNull());
    // Drops the unposted row, so that the table is not left in insert state when the form and the
    // source are torn down.
    t.Cancel();
}

TEST_F(Sharp600PluGridTest, TypedSearch) {
    auto* g = Grid({Full({{"PLU Num", "12"}, {"Type", "PLU"}}), Full({{"PLU Num", "12"}, {"Type", "EAN_8"}}),
                    Full({{"PLU Num", "30"}, {"Type", "PLU"}, {"Price Name 1", "Coffee"}})});
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->rgpSearchBy->Count(), 4);
    EXPECT_EQ(g->rgpSearchBy->Item(0), "PLU NUM, Type");
    TTable& t = *g->tblToUse;
    // Choice 0 compares number and type together. Two rows carry 12, so only the type can lead to
    // the EAN_8 one.
    g->rgpSearchBy->SetItemIndex(0);
    g->edtSearchValue->setText("12");
    g->cbxType->setCurrentIndex(2); // EAN_8
    g->btnSearch->click();
    EXPECT_EQ(t.FieldByName("Type").AsString(), "EAN_8");
    g->rgpSearchBy->SetItemIndex(3);
    // "cof" has to find "Coffee": the name search ignores case and accepts the beginning of a
    // name.
    g->edtSearchValue->setText("cof");
    g->btnSearch->click();
    EXPECT_EQ(t.FieldByName("PLU Num").AsInteger(), 30);
    test::ScriptedMessages boxes;
    // The three messages are queued in the order of the clicks below: a number with a letter in
    // it, an empty value, and a well-formed number that no row has.
    boxes.Expect("Invalid PLU Num!\n\r\n\rYou must enter a valid PLU Num");
    boxes.Expect("No Search Criteria!");
    boxes.Expect("Item not found");
    g->rgpSearchBy->SetItemIndex(1);
    g->edtSearchValue->setText("x1");
    g->btnSearch->click();
    g->edtSearchValue->setText("");
    g->btnSearch->click();
    g->edtSearchValue->setText("77");
    g->btnSearch->click();
    EXPECT_TRUE(boxes.AllAnswered());
}

TEST_F(Sharp600PluGridTest, ListingNegatesSignedPrices) {
    auto* g = Grid({Full({{"PLU Num", "12"},
                          {"Type", "PLU"},
                          {"Price Name 1", "TEA"},
                          {"Price 1", "2.50"},
                          {"Sign", "True"}})});
    ASSERT_NE(g, nullptr);
    auto ini = OpenSettings("SharpExport");
    // The settings have to be written before the export button is pressed. With Headers off the
    // file holds the single data line and nothing else.
    ini->WriteInteger("ListingIndex", 1);
    ini->WriteBoolean("Headers", false);
    const auto path = root / "listing.txt";
    ui::test::ScriptedFileDialogs dialogs;
    dialogs.Expect(ui::FileDialogKind::Save, path);
    g->btnListingExport->click();
    ASSERT_TRUE(dialogs.AllAnswered());
    // The stored price stays positive; Sign turns 2.50 into -2.5 in the listing. The number and
    // the price stand without quotes, the name in quotes, and the line ends in CR LF.
    EXPECT_EQ(test::ReadFileBytes(path), "12,\"TEA\",-2.5\r\n");
    // The member name and the Qt object name differ, so a lookup by object name has to use
    // "btnInvtExp".
    EXPECT_EQ(g->btnListingExport->objectName(), "btnInvtExp");
}

TEST_F(Sharp600PluGridTest, SaleFormsListTheirOwnItems) {
    // The item table is filled first and the sale table opened second, because Form binds to
    // whatever Open left in prg and source. The sale form finds item 77 through its own PluTable.
    Open("tEcrPrgSharp600DynUpc", {Full({{"PLU Num", "77"}, {"Type", "UPC_E"}, {"Price 1", "3"}})});
    Open("tEcrPrgSharp600DynUPCSale", {{{"List Num", "1"}}});
    auto* f = Form<TfrmEcrPrgSharp600DynUPCSale>("TfrmEcrPrgSharp600DynUPCSale");
    ASSERT_NE(f, nullptr);
    ASSERT_NE(f->PluTable(), nullptr);
    EXPECT_EQ(f->PluTable()->FieldByName("PLU Num").AsInteger(), 77);
    f->edtSalePrice->setText("2.5");
    f->btnAdd->click();
    f->btnOK->click();
    // The list is read back from the sale table after OK. The price typed as 2.5 must appear in it
    // as $2.50, and the number must be followed by CR LF.
    const std::string items = prg->OpenPrgTable().FieldByName("List Items").AsBytes();
    EXPECT_NE(items.find("77\r\n"), std::string::npos) << items;
    EXPECT_NE(items.find("$2.50"), std::string::npos) << items;
}

TEST_F(Sharp600PluGridTest, PluFormNeedsAType) {
    // "ODD" is not among the entries of the type box, so the box shows no selection and OK has
    // nothing to store.
    Open("tEcrPrgSharp600PLU", {Full({{"PLU Num", "7"}, {"Type", "ODD"}})});
    auto* f = Form<TFrmEcrPrgSharp600Plu>("TFrmEcrPrgSharp600Plu");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->cbxType->currentIndex(), -1);
    test::ScriptedMessages boxes;
    boxes.Expect("You must have a Type");
    f->btnOK->click();
    EXPECT_TRUE(boxes.AllAnswered());
    // A refused OK must neither close the form nor end the edit, so that the user can still choose
    // a type.
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->tblToUse->State(), dsEdit);
}

TEST_F(Sharp600PluGridTest, PluFormChoosesItemsByNumber) {
    Open("tEcrPrgSharp600PLU", {Full({{"PLU Num", "7"}, {"Type", "PLU"}, {"Sign", "True"}}),
                                Full({{"PLU Num", "9"}, {"Type", "EAN_8"}})});
    auto* f = Form<TFrmEcrPrgSharp600Plu>("TFrmEcrPrgSharp600Plu");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->edtPluNumber->text(), "7");
    // The number's length limit goes with the type: five digits for this PLU row.
    EXPECT_EQ(f->edtPluNumber->maxLength(), 5);
    EXPECT_EQ(f->ControlAs<QComboBox>("cbxSign")->currentText(), "Negative");
    EXPECT_FALSE(f->Control("chkRecordDelete")->isVisible());
    // In Qt setText does not emit textEdited, so the signal is emitted by hand to imitate typing.
    // The exit handler is then called directly, as the focus never really moves.
    auto type = [f](const char* text) {
        f->edtPluNumber->setText(text);
        emit f->edtPluNumber->textEdited(f->edtPluNumber->text());
        f->edtPluNumberExit();
    };
    type("9");
    TTable& t = *f->tblToUse;
    EXPECT_EQ(t.FieldByName("Type").AsString(), "EAN_8");
    EXPECT_EQ(f->cbxType->currentText(), "EAN_8");
    EXPECT_TRUE(f->Control("chkRecordDelete")->isVisible());
    // No row has 55, so leaving the field starts a new row of type PLU with that number; OK then
    // posts it as the third record.
    type("55");
    EXPECT_EQ(t.State(), dsInsert);
    EXPECT_EQ(t.FieldByName("PLU Num").AsInteger(), 55);
    EXPECT_EQ(t.FieldByName("Type").AsString(), "PLU");
    f->btnOK->click();
    EXPECT_EQ(t.RecordCount(), 3);
    // A longer number is cut when the type is left.
    f->edtPluNumber->setMaxLength(32767);
    // setText obeys the maximum length, so ten digits only get in because the limit was raised
    // just before.
    f->edtPluNumber->setText("1234567890");
    f->cbxType->setCurrentIndex(2);
    f->cbxTypeExit();
    // Leaving the type box keeps the first eight of the ten digits.
    EXPECT_EQ(f->edtPluNumber->text(), "12345678");
}

} // namespace
} // namespace ecr
