// The item forms' code edits are bound to no field, but the code typed there
// becomes the row's (the form moves to that item or adds it): each takes what
// the register's code field holds, so a code the send would refuse is not
// typed at all. The grids' code displays show every received code whole.
#include "core/forms/ZentryEdit.h"
#include "platform/ui/testing/Shots.h"
#include "tests/models/allmodels/ModelTablesFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace ecr::test {
namespace {

struct TCodeEditCase {
    const char* name;
    const char* model;
    const char* table;
    TFieldValues row;
    bool detail;       // the record form, else the grid
    const char* edit;  // the code edit's objectName
    const char* field; // the code field
    const char* typed; // typed into the edit, then left; "" the edit is only looked at
    const char* shown; // what the edit holds then
};

void PrintTo(const TCodeEditCase& c, std::ostream* out) {
    *out << c.name;
}

const TFieldValues k600Item = {{"PLU Num", "1"}, {"Type", "PLU"}, {"Index", "1"}};

const TCodeEditCase kCodeEditCases[] = {
    {"S450PluNoSign", "tEcrSharp450", "tEcrPrgSharp450PLU", {}, true, "edtPLUCode", "PLU Code", "-5", "5"},
    {"S450PluDigits",
     "tEcrSharp450",
     "tEcrPrgSharp450PLU",
     {},
     true,
     "edtPLUCode",
     "PLU Code",
     "1234567",
     "123456"},
    {"S450UpcEanDigits",
     "tEcrSharp450",
     "tEcrPrgSharp450UPCEAN",
     {},
     true,
     "edtUPCEANCode",
     "UPCEAN Code",
     "12345678901234",
     "1234567890123"},
    {"S550PluNoSign", "tEcrSharp550", "tEcrPrgSharp550PLU", {}, true, "edtPLUCode", "PLU Code", "-5", "5"},
    {"S750PluNoSign",
     "tEcrSharp750RAC1A",
     "tEcrPrgSharp750PLU002",
     {},
     true,
     "edtPLUCode",
     "PLU Num",
     "-5",
     "5"},
    {"S3300PluNoSign",
     "tEcrSharp33002A",
     "tEcrPrgSharp3300PLU",
     {},
     true,
     "edtPLUCode",
     "PLU Num",
     "-5",
     "5"},
    {"S770PluNoSign", "tEcrSharp770", "tEcrPrgSharp770PLU", {}, true, "edtPLUCode", "PLU Num", "-5", "5"},
    {"S550PluDigits",
     "tEcrSharp550",
     "tEcrPrgSharp550PLU",
     {},
     true,
     "edtPLUCode",
     "PLU Code",
     "12345",
     "1234"},
    {"S600PluNoSign", "tEcrSharp600", "tEcrPrgSharp600PLU", k600Item, true, "edtPluNumber", "PLU Num", "-5",
     "5"},
    {"S600PluTypeDigits", "tEcrSharp600", "tEcrPrgSharp600PLU", k600Item, true, "edtPluNumber", "PLU Num",
     "123456", "12345"},
    {"S600DynUpcNoSign", "tEcrSharp600", "tEcrPrgSharp600DynUpc", k600Item, true, "edtPluNumber", "PLU Num",
     "-5", "5"},
    {"S700PluNoSign", "tEcrSharp700", "tEcrPrgSharp600PLU", k600Item, true, "edtPluNumber", "PLU Num", "-5",
     "5"},
    // The widest codes the registers send, shown whole.
    {"S600GridWidest",
     "tEcrSharp600",
     "tEcrPrgSharp600PLU",
     {{"PLU Num", "9999999999999"}, {"Type", "EAN_13"}, {"Index", "1"}},
     false,
     "edtPLU",
     "PLU Num",
     "",
     "9999999999999"},
    {"S450UpcEanGridWidest",
     "tEcrSharp450",
     "tEcrPrgSharp450UPCEAN",
     {{"UPCEAN Code", "9999999999999"}},
     false,
     "edtUPCEAN",
     "UPCEAN Code",
     "",
     "9999999999999"},
    {"S550GridWidest",
     "tEcrSharp550",
     "tEcrPrgSharp550PLU",
     {{"PLU Code", "9999"}},
     false,
     "edtPLU",
     "PLU Code",
     "",
     "9999"},
};

class PluCodeEditLimitsTest : public ModelTablesFixture,
                              public ::testing::WithParamInterface<TCodeEditCase> {};

TEST_P(PluCodeEditLimitsTest, TheCodeEditHoldsWhatTheRegistersCodeFieldHolds) {
    const TCodeEditCase& c = GetParam();
    ASSERT_TRUE(MakeModel(c.model)) << c.model;
    OpenTableWithRow(c.table, c.row, c.row.empty());
    auto* form = qobject_cast<QWidget*>(Open(c.detail ? prg->GetDetailForm() : prg->GetFormClass()));
    ASSERT_NE(form, nullptr);
    auto* edit = form->findChild<TZentryEdit*>(QString::fromLatin1(c.edit));
    ASSERT_NE(edit, nullptr) << c.edit;
    if (*c.typed == '\0') {
        EXPECT_EQ(edit->text().toStdString(), c.shown);
        return;
    }
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, c.typed);
    EXPECT_EQ(edit->text().toStdString(), c.shown);
    if (std::string(c.name) == "S600PluNoSign")
        ui::test::ShowAndShoot(form, "PluCodeEdit_600ItemFormRefusedSign");
    if (std::string(c.name) == "S3300PluNoSign")
        ui::test::ShowAndShoot(form, "PluCodeEdit_3300PluFormRefusedSign");
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
    QApplication::processEvents();
    // The form moved to the item of the code it took, or added it.
    EXPECT_EQ(table->FieldByName(c.field).AsString(), c.shown);
}

INSTANTIATE_TEST_SUITE_P(ItemForms, PluCodeEditLimitsTest, ::testing::ValuesIn(kCodeEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ecr::test

namespace ecr::test {
namespace {

// A sale price goes to the register in place of the item's price: the sale
// list's price edit takes what that price holds, and Add refuses a wider one.
struct TSalePriceCase {
    const char* name;
    const char* model;
    const char* itemTable;
    TFieldValues item;
    const char* saleTable;
    const char* typed;   // typed into the sale price edit
    const char* took;    // what the edit holds then
    const char* wide;    // a price too wide for the field, set and added
    const char* refusal; // the message it is refused with
};

void PrintTo(const TSalePriceCase& c, std::ostream* out) {
    *out << c.name;
}

const TSalePriceCase kSalePriceCases[] = {
    {"S450Plu",
     "tEcrSharp450",
     "tEcrPrgSharp450PLU",
     {{"PLU Code", "1"}, {"Price", "1"}},
     "tEcrPrgSharp450PLUSale",
     "123456",
     "1234",
     "12345",
     "Price: The number must be between 0.00 and 9999.99."},
    {"S550Plu",
     "tEcrSharp550",
     "tEcrPrgSharp550PLU",
     {{"PLU Code", "1"}, {"Price", "1"}},
     "tEcrPrgSharp550PLUSale",
     "123456",
     "1234",
     "12345",
     "Price: The number must be between 0.00 and 9999.99."},
    {"S600Plu",
     "tEcrSharp600",
     "tEcrPrgSharp600PLU",
     {{"PLU Num", "1"}, {"Type", "PLU"}, {"Index", "1"}},
     "tEcrPrgSharp600PluSale",
     "123456",
     "1234",
     "12345",
     "Price 1: The number must be between 0.00 and 9999.99."},
};

class SalePriceLimitsTest : public ModelTablesFixture,
                            public ::testing::WithParamInterface<TSalePriceCase> {};

TEST_P(SalePriceLimitsTest, TheSalePriceHoldsWhatTheItemsPriceHolds) {
    const TSalePriceCase& c = GetParam();
    ASSERT_TRUE(MakeModel(c.model)) << c.model;
    OpenTableWithRow(c.itemTable, c.item);
    OpenTableWithRow(c.saleTable, {}, true);
    auto* form = qobject_cast<QWidget*>(Open(prg->GetDetailForm()));
    ASSERT_NE(form, nullptr) << prg->GetDetailForm();
    auto* edit = form->findChild<QLineEdit*>(QStringLiteral("edtSalePrice"));
    auto* add = form->findChild<QPushButton*>(QStringLiteral("btnAdd"));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(add, nullptr);
    QTest::keyClicks(edit, c.typed);
    EXPECT_EQ(edit->text().toStdString(), c.took);
    if (std::string(c.name) == "S600Plu")
        ui::test::ShowAndShoot(form, "PluCodeEdit_600SaleListPrice");
    edit->setText(c.wide);
    {
        ScriptedMessages msgs;
        msgs.Expect(c.refusal);
        add->click();
        EXPECT_TRUE(msgs.AllAnswered());
    }
    EXPECT_EQ(edit->text().toStdString(), c.wide); // nothing added
}

INSTANTIATE_TEST_SUITE_P(SaleLists, SalePriceLimitsTest, ::testing::ValuesIn(kSalePriceCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace ecr::test
