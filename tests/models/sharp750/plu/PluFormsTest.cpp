// The recipe table's record form driven offscreen by its named controls, and
// the text lines of its listing.
#include "core/framework/EcrForms.h"
#include "models/sharp750/Sharp750Plu.h"
#include "models/sharp750/forms/Sharp750Forms.h"
#include "models/sharp750/forms/Sharp750PluForms.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/QtText.h"
#include "tests/models/sharp750/plu/PluFormsFixture.h"
#include "tests/support/FixedClock.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabWidget>

#include <memory>
#include <string>
#include <vector>

namespace ecr {
namespace {

using ecr::test::FixedClock;

// Drives the recipe record form and the recipe listing from one stored record. SetUp fills only
// the first and last of the 20 ingredient slots, so that both pages of the form and the outer
// columns of the listing have something to show while the slots between stay blank. It then binds
// the data source, which the form needs before it is shown. The form test also types into a blank
// slot and follows the value back to the table.
class RecipeFormsTest : public test::PluFormsTestOn<tEcrSharp750RAC1A> {
protected:
    void SetUp() override {
        // The base goes first: it registers the forms that ShowForm later creates by name.
        PluFormsTestOn::SetUp();
        prg = model->FindPrgByClass("tEcrPrgSharp750RecipeTbl");
        // A fatal failure here makes gtest skip the test body, so no test runs with a null prg.
        ASSERT_NE(prg, nullptr);
        TTable& t = prg->OpenPrgTable();
        t.EmptyTable();
        t.Append();
        t.FieldByName("Table Number").SetAsInteger(12);
        t.FieldByName("Ingredient 01").SetAsInteger(345);
        t.FieldByName("Quantity 01").SetAsFloat(2.5);
        t.FieldByName("Ingredient 20").SetAsInteger(9);
        t.FieldByName("Quantity 20").SetAsFloat(0.125);
        t.Post();
        BindSource();
    }
    template <class F> F* Form(const std::string& name) { return ShowForm<F>(name); }

    // The listing prints this time in its heading: 13:05 on 29 February comes out as 2/29/2024
    // 1:05:00 PM.
    FixedClock clock{EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 0)};
};

TEST_F(RecipeFormsTest, RecordFormShowsAndPostsTheRecipe) {
    auto* form = Form<TFrmEcrPrgSharp750RecipeTbl>(prg->GetDetailForm());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(FromQ(form->windowTitle()), "Recipe Table");
    auto* book = form->findChild<QTabWidget*>("nbIngredients");
    ASSERT_NE(book, nullptr);
    ASSERT_EQ(book->count(), 2);
    EXPECT_EQ(FromQ(book->tabText(0)), "Ingredients 1 - 10");
    EXPECT_EQ(FromQ(book->tabText(1)), "Ingredients 11 - 20");

    const struct {
        const char* name;
        const char* shown;
        int maxLength;
    } controls[] = {{"edtTableNumber", "12", 3},
                    {"edtIngredient01", "345", 3},
                    {"edtQuantity01", "2.5", 8},
                    {"edtIngredient20", "9", 3},
                    {"edtQuantity20", "0.125", 8}};
    for (const auto& c : controls) {
        SCOPED_TRACE(c.name);
        auto* edit = form->findChild<ui::TDBEdit*>(c.name);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(FromQ(edit->text()), c.shown);
        EXPECT_EQ(edit->maxLength(), c.maxLength);
    }
    // Ingredient 11 sits on the second page.
    auto* eleven = form->findChild<ui::TDBEdit*>("edtIngredient11");
    ASSERT_NE(eleven, nullptr);
    EXPECT_TRUE(book->widget(1)->isAncestorOf(eleven));

    TTable& t = prg->OpenPrgTable();
    t.Edit();
    eleven->setText("77");
    // In Qt, setText does not emit textEdited, which only user typing does, so the signal is sent
    // by hand to make the change count as an edit. The table is already in edit state, and the OK
    // handler then stores the value.
    emit eleven->textEdited(eleven->text());
    form->btnOKClick(nullptr);
    t.First();
    EXPECT_EQ(t.FieldByName("Ingredient 11").AsInteger(), 77);
}

TEST_F(RecipeFormsTest, ListingTextLines) {
    std::unique_ptr<ui::FormHandle> handle;
    auto* qr = test::OpenListing(handle, prg->GetGrdRptForm(), prg->OpenPrgTable(), true);
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(qr->QuickRep.Page.Orientation, TQrOrientation::poLandscape);
    // Ingredients and quantities in columns of 1-8, 9-16 and 17-20, each
    // after its number; the quantities as stored.
    const std::vector<std::string> expected = {
        "Time: | 2/29/2024 1:05:00 PM | Recipe Table | Page: | 1",
        "Number | Ingredients# | Quantities#",
        "12 | 1 | 345 | 9 | 17 | 1 | 2.5 | 9 | 17",
        "2 | 10 | 18 | 2 | 10 | 18",
        "3 | 11 | 19 | 3 | 11 | 19",
        "4 | 12 | 20 | 9 | 4 | 12 | 20 | 0.125",
        "5 | 13 | 5 | 13",
        "6 | 14 | 6 | 14",
        "7 | 15 | 7 | 15",
        "8 | 16 | 8 | 16",
    };
    EXPECT_EQ(qr->QuickRep.TextLines(), expected);
}

} // namespace
} // namespace ecr
