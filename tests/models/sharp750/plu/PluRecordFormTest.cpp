// The PLU record form driven offscreen by its named controls: its bindings,
// the drop-down lists and the PLU number edit that moves between rows.
#include "core/framework/EcrForms.h"
#include "models/sharp750/Sharp750Plu.h"
#include "models/sharp750/forms/EcrPrgSharp750PluFm.h"
#include "models/sharp750/forms/Sharp750Forms.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/sharp750/plu/PluFormsFixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>

#include <memory>
#include <string>
#include <vector>

namespace ecr {
namespace {

// Fills the PLU table with rows 5 and 12, binds it to the record form and works the form as a user
// would: reading its controls, choosing list items, pressing OK and typing a PLU number followed
// by Return. SetUp has to leave the table on row 5 before the form is shown, because the tests
// expect that row on opening. Form and table share the current row, so a test can act on one and
// check the other. EnterPlu is the path by which the number edit changes rows.
class PluRecordFormTest : public test::PluFormsTestOn<tEcrSharp750RAA1B> {
protected:
    void SetUp() override {
        PluFormsTestOn::SetUp();
        prg = model->FindPrgByClass("tEcrPrgSharp750PLU");
        ASSERT_NE(prg, nullptr);
        TTable& t = prg->OpenPrgTable();
        t.EmptyTable();
        for (int plu : {5, 12}) {
            t.Append();
            for (int i = 0; i < t.FieldCount(); ++i) {
                // Flags and numbers are given values so that the lists have an index to show; the
                // lists not set further down are expected at index 0.
                TField& f = t.Fields(i);
                if (f.DataType() == ftBoolean)
                    f.SetAsBoolean(false);
                else if (f.DataType() != ftString && f.DataType() != ftDateTime)
                    f.SetAsInteger(0);
            }
            t.FieldByName("PLU Num").SetAsInteger(plu);
            t.FieldByName("Price Name 1").SetAsString("ITEM" + std::to_string(plu));
            t.Post();
        }
        // Back to PLU 5, the row the form opens on. It gets values other than 0 for four of the
        // lists, so a list that merely stood at its first item would be noticed.
        t.First();
        t.Edit();
        t.FieldByName("Sign").SetAsBoolean(true);
        t.FieldByName("Amt Entry Type").SetAsInteger(3);
        t.FieldByName("Scale").SetAsInteger(2);
        t.FieldByName("Condiment Type").SetAsBoolean(true);
        t.Post();
        // Comes last, when the rows are posted and the table stands on the row to show.
        BindSource();
    }
    TFrmEcrPrgSharp750Plu* Form() { return ShowForm<TFrmEcrPrgSharp750Plu>(prg->GetDetailForm()); }
    void EnterPlu(TFrmEcrPrgSharp750Plu* form, const char* number) {
        // Setting the text alone does not look the number up; the Return key sent below does. The
        // event is delivered before sendEvent returns, and processEvents then runs whatever the
        // form has queued, so the caller can check the table at once.
        form->edtPLUCode->setText(number);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(form->edtPLUCode, &enter);
        QApplication::processEvents();
    }
};

TEST_F(PluRecordFormTest, EditsAreBoundToTheirFieldsWithTheirLimits) {
    auto* form = Form();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle().toStdString(), "PLU");
    // Two controls, edtCPObjectPLU and edtCouponPLU, are bound to the same Coupon PLU field. The
    // stock edit has 0 here, so its length is not compared.
    const struct {
        const char* control;
        const char* field;
        int maxLength; // 0: the field's own
    } cases[] = {{"edtName1", "Price Name 1", 16},
                 {"edtName5", "Price Name 5", 16},
                 {"edtPrice1", "Price 1", 7},
                 {"edtPrice5", "Price 5", 7},
                 {"edtCPObjectPLU", "Coupon PLU", 6},
                 {"edtCouponPLU", "Coupon PLU", 6},
                 {"edtDept", "Department", 2},
                 {"edtRecipeTbl5", "Recipe Tbl 5", 3},
                 {"edtGroup3", "Group 3", 2},
                 {"edtHourlyNo1", "Hourly Grp 1", 1},
                 {"edtSetLinkTbl", "Set Link Tbl Num", 2},
                 {"edtMixMatchTbl", "Mix Match Tbl Num", 2},
                 {"edtCondimentTbl", "Condiment Tbl Num", 2},
                 {"edtTareTblNum", "Tare Tbl Num", 1},
                 {"edtPriorityGroup", "Priority Grp", 1},
                 {"edtCvmCtrlChar", "CVM CTRL CHAR", 3},
                 {"edtOutputKPNo2", "Output KP Num 2", 1},
                 {"edtBaseQty", "Base Qty", 2},
                 {"edtMinimumStock", "Minimum Stock", 8},
                 {"edtStock", "Stock", 0}};
    for (const auto& c : cases) {
        auto* edit = form->findChild<ui::TDBEdit*>(c.control);
        ASSERT_NE(edit, nullptr) << c.control;
        EXPECT_EQ(edit->DataField(), c.field) << c.control;
        if (c.maxLength > 0) {
            EXPECT_EQ(edit->maxLength(), c.maxLength) << c.control;
        }
    }
    EXPECT_EQ(form->findChild<ui::TDBEdit*>("edtName1")->text().toStdString(), "ITEM5");
    EXPECT_EQ(form->findChild<ui::TDBCheckBox*>("chkEnableItemPercent")->DataField(), "Enabled Item Percent");
    EXPECT_EQ(form->findChild<ui::TDBCheckBox*>("chkTaxable4")->DataField(), "Taxable4");
    // The number edit is checked apart from the table above: it is reached as a member of the
    // form, and its value is read as a number, 5 for the first row.
    EXPECT_EQ(form->edtPLUCode->maxLength(), 7);
    EXPECT_DOUBLE_EQ(form->edtPLUCode->GetFloatValue(), 5);
}

TEST_F(PluRecordFormTest, ListsShowAndWriteTheirFields) {
    auto* form = Form();
    ASSERT_NE(form, nullptr);
    // The position in items is the value stored in the field: Amt Entry Type 3 shows "Open And
    // Preset". For the flags, False is index 0 and True is index 1, so a Sign of True reads
    // "Negative".
    const struct {
        const char* control;
        int shown;
        std::vector<std::string> items;
    } cases[] = {{"cbxSign", 1, {"Positive", "Negative"}},
                 {"cbxAmtEntryType", 3, {"Inhibit", "Open", "Preset", "Open And Preset"}},
                 {"cbxPriceShift", 0, {"Enable", "Inhibit", "Compulsory"}},
                 {"cbxMenuType", 0, {"Normal", "Link"}},
                 {"cbxCondimentEntry", 0, {"Non-Compulsory", "Compulsory"}},
                 {"cbxScale", 2, {"Inhibit", "Enable", "Compulsory"}},
                 {"cbxCondimentType", 1, {"No", "Yes"}}};
    for (const auto& c : cases) {
        auto* combo = form->findChild<QComboBox*>(c.control);
        ASSERT_NE(combo, nullptr) << c.control;
        EXPECT_EQ(combo->currentIndex(), c.shown) << c.control;
        // Has to stop the test on a mismatch, because the loop below indexes items by the combo's
        // own count.
        ASSERT_EQ(combo->count(), static_cast<int>(c.items.size())) << c.control;
        for (int i = 0; i < combo->count(); ++i)
            EXPECT_EQ(combo->itemText(i).toStdString(), c.items[static_cast<size_t>(i)]) << c.control;
    }
    // Three lists are changed, one of each kind: a flag going to False, a number and a flag going
    // to True. Amt Entry Type is left alone and must still be 3 after OK.
    form->cbxSign->setCurrentIndex(0);
    form->cbxPriceShift->setCurrentIndex(2);
    form->cbxCondimentEntry->setCurrentIndex(1);
    form->btnOK->click();
    TTable& t = prg->OpenPrgTable();
    // The fields below are read from the current row, so the table is first placed on PLU 5
    // whatever row OK left it on.
    ASSERT_TRUE(t.Locate("PLU Num", {TVariant(5)}, {}));
    EXPECT_FALSE(t.FieldByName("Sign").AsBoolean());
    EXPECT_EQ(t.FieldByName("Price Shift").AsInteger(), 2);
    EXPECT_TRUE(t.FieldByName("Condiment Entry").AsBoolean());
    EXPECT_EQ(t.FieldByName("Amt Entry Type").AsInteger(), 3);
}

TEST_F(PluRecordFormTest, PluNumberMovesToItsRowOrAppendsOne) {
    auto* form = Form();
    ASSERT_NE(form, nullptr);
    TTable& t = *form->tblToUse;
    // A number that exists moves to its row and opens it for editing, and the bound edits follow.
    EnterPlu(form, "12");
    EXPECT_EQ(t.State(), dsEdit);
    EXPECT_EQ(t.FieldByName("Price Name 1").AsString(), "ITEM12");
    EXPECT_EQ(form->findChild<ui::TDBEdit*>("edtName1")->text().toStdString(), "ITEM12");

    // No row has 77, so one is appended with that number already filled in. It stays in insert
    // state until the next move.
    EnterPlu(form, "77");
    EXPECT_EQ(t.State(), dsInsert);
    EXPECT_EQ(t.FieldByName("PLU Num").AsInteger(), 77);
    EXPECT_DOUBLE_EQ(form->edtPLUCode->GetFloatValue(), 77);
    // The appended row is posted on the next move; a row numbered 0 is dropped.
    EnterPlu(form, "5");
    EXPECT_EQ(t.FieldByName("Price Name 1").AsString(), "ITEM5");
    // Rows 5 and 12 plus the posted 77.
    EXPECT_EQ(t.RecordCount(), 3);
    // The current row is PLU 5, renumbered to 0 but not yet posted. Moving to 12 drops the pending
    // edit rather than the stored row: the count stays 3 and PLU 5 is still found below.
    t.FieldByName("PLU Num").SetAsInteger(0);
    EnterPlu(form, "12");
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_TRUE(t.Locate("PLU Num", {TVariant(5)}, {}));
    EXPECT_TRUE(t.Locate("PLU Num", {TVariant(77)}, {}));
}

} // namespace
} // namespace ecr
