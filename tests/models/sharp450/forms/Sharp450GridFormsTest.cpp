// The 450 department, PLU and UPC/EAN grids, offscreen: new-row defaults and
// stamps, read-only stamp columns, the code display and the UPC/EAN search.
#include "models/sharp450/forms/Sharp450GridForms.h"
#include "core/forms/EcrPrgMnt.h"
#include "core/forms/MntForms.h"
#include "models/sharp450/forms/Sharp450Forms.h"
#include "platform/base/DateTime.h"
#include "tests/models/sharp450/forms/Sharp450FormsFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QApplication>
#include <QPointer>
#include <gtest/gtest.h>

namespace ecr::test {
namespace {

// Adds a second round of event processing to the base Open, which it hides, so the tests see each
// grid after its activation has settled.
class Sharp450GridForms : public Sharp450FormsTest {
protected:
    // The form, then once more the events its activation posted.
    template <class F> F* Open(const char* cls) {
        F* f = Sharp450FormsTest::Open<F>(cls);
        QApplication::processEvents();
        return f;
    }
};

TEST_F(Sharp450GridForms, TablesNameTheirGrids) {
    EXPECT_EQ(Prg("tEcrPrgSharp450Dept").GetFormClass(), "TfrmEcrPrgSharp450DeptGrd");
    EXPECT_EQ(Prg("tEcrPrgSharp450PLU").GetFormClass(), "TfrmEcrPrgSharp450PluGrd");
    EXPECT_EQ(Prg("tEcrPrgSharp450UPCEAN").GetFormClass(), "TfrmEcrPrgSharp450UPCEANGrd");
}

TEST_F(Sharp450GridForms, NewPluRowGetsItsDefaultsAndStamps) {
    SetRows(Prg("tEcrPrgSharp450PLU"), {{{"PLU Code", "42"}, {"Descriptor", "COFFEE"}}});
    auto* f = Open<TfrmEcrPrgSharp450PluGrd>("tEcrPrgSharp450PLU");
    EXPECT_EQ(f->edtCode->objectName(), "edtPLU");
    // The code box follows the current row and is disabled, so it displays the code without
    // letting it be edited.
    EXPECT_EQ(f->edtCode->GetIntValue(), 42);
    EXPECT_FALSE(f->edtCode->isEnabled());
    EXPECT_FALSE(Sharp450StampColumnsLocked(f->DBGrid1)); // the PLU grid leaves them open
    // Taken before the append as the lower bound for DtAdded. The 1e-6 allowed below is a fraction
    // of a day, about a tenth of a second, and absorbs rounding.
    const TDateTime before = Now();
    table->Append();
    // The descriptor is made from the code in five digits. The new row has no code yet, hence
    // PLU00000.
    EXPECT_EQ(table->FieldByName("Descriptor").AsString(), "PLU00000");
    EXPECT_TRUE(table->FieldByName("Taxable 1").AsBoolean());
    EXPECT_EQ(table->FieldByName("Dept Num").AsInteger(), 0);
    EXPECT_GE(table->FieldByName("DtAdded").AsDateTime(), before - 1e-6);
    EXPECT_EQ(table->FieldByName("DtDeleted").AsDateTime(), 0);
    // The row is only inspected; Cancel drops it without a post.
    table->Cancel();
}

TEST_F(Sharp450GridForms, DepartmentAndUpcGridsKeepTheStampsReadOnlyAndStampPosts) {
    SetRows(Prg("tEcrPrgSharp450Dept"), {{{"Dept Code", "1"}}});
    auto* dept = Open<TfrmEcrPrgSharp450DeptGrd>("tEcrPrgSharp450Dept");
    EXPECT_TRUE(Sharp450StampColumnsLocked(dept->DBGrid1));
    // A change to an existing row must set DtModified when it is posted, and the stamp columns
    // must still be locked once the events of the post have run.
    table->Edit();
    table->FieldByName("Descriptor").SetAsString("MEAT");
    table->Post();
    QApplication::processEvents();
    EXPECT_GT(table->FieldByName("DtModified").AsDateTime(), 0);
    EXPECT_TRUE(Sharp450StampColumnsLocked(dept->DBGrid1));
    // The fixture keeps one form and one source, and the next Open replaces both. The first form
    // has to go before that, or it would outlive its data source and TearDown would no longer
    // reach it.
    delete form.data();

    SetRows(Prg("tEcrPrgSharp450UPCEAN"), {});
    auto* upc = Open<TfrmEcrPrgSharp450UPCEANGrd>("tEcrPrgSharp450UPCEAN");
    EXPECT_TRUE(Sharp450StampColumnsLocked(upc->DBGrid1));
    table->Append();
    // A new UPC row starts in department 1, where a new PLU row starts in 0.
    EXPECT_EQ(table->FieldByName("Dept Num").AsInteger(), 1);
    EXPECT_EQ(table->FieldByName("Descriptor").AsString(), "UPC00000");
    table->Cancel();
}

TEST_F(Sharp450GridForms, VerifyNamesAFaultAndFillBlanksGivesTheDefaults) {
    SetRows(Prg("tEcrPrgSharp450PLU"), {{{"PLU Code", "7"}}});
    auto* f = Open<TfrmEcrPrgSharp450PluGrd>("tEcrPrgSharp450PLU");
    ScriptedMessages boxes;
    // The boxes are expected in the order of the clicks: the first check stops at the blank
    // descriptor, the fill reports its end, and the second check passes.
    boxes.Expect("Field Descriptor is blank");
    boxes.Expect("Fill Blanks has completed");
    boxes.Expect("PLU Table Verified");
    f->btnVerify->click();
    f->btnFillBlanks->click();
    f->btnVerify->click();
    EXPECT_TRUE(boxes.AllAnswered());
    table->First();
    // Filling blanks gives other defaults than appending a row: department 1 and not taxable,
    // against 0 and taxable. The descriptor comes from the row's own code 7.
    EXPECT_EQ(table->FieldByName("Descriptor").AsString(), "PLU00007");
    EXPECT_EQ(table->FieldByName("Dept Num").AsInteger(), 1);
    EXPECT_FALSE(table->FieldByName("Taxable 1").AsBoolean());
    EXPECT_GT(table->FieldByName("DtModified").AsDateTime(), 0); // a filled row is posted, so stamped

    // A zero code can be posted; it is the check of the whole table that reports it.
    table->Append();
    table->FieldByName("PLU Code").SetAsInteger(0);
    table->Post();
    ScriptedMessages zero;
    zero.Expect("Field PLU Code must be greater than 0");
    f->btnVerify->click();
    EXPECT_TRUE(zero.AllAnswered());
}

TEST_F(Sharp450GridForms, UpcSearchByCodeAndType) {
    SetRows(Prg("tEcrPrgSharp450UPCEAN"), {{{"UPCEAN Code", "1234"}, {"Type", "0"}, {"Descriptor", "A"}},
                                           {{"UPCEAN Code", "1234"}, {"Type", "3"}, {"Descriptor", "B"}},
                                           {{"UPCEAN Code", "99"}, {"Type", "1"}, {"Descriptor", "C"}}});
    auto* f = Open<TfrmEcrPrgSharp450UPCEANGrd>("tEcrPrgSharp450UPCEAN");
    // The text is a code and, after a separator, a type. Code 1234 exists with types 0 and 3, so
    // "1234;3" must pass over the first of them.
    f->edtSearchValue->setText("1234;3");
    f->btnSearchClick();
    EXPECT_EQ(table->FieldByName("Descriptor").AsString(), "B");
    // Without a type the first row of the code is taken, which is type 0.
    f->edtSearchValue->setText("1234");
    f->btnSearchClick();
    EXPECT_EQ(table->FieldByName("Descriptor").AsString(), "A");
    ScriptedMessages boxes;
    // "12a4" is refused as a number. "1234, 7" is understood, comma and space included, but no row
    // of that code has type 7.
    boxes.Expect("You must enter a valid number or enter a valid number followed by");
    boxes.Expect("Item not found");
    f->edtSearchValue->setText("12a4");
    f->btnSearchClick();
    f->edtSearchValue->setText("1234, 7");
    f->btnSearchClick();
    EXPECT_TRUE(boxes.AllAnswered());
    // Neither failed search moved the table off the row found before.
    EXPECT_EQ(table->FieldByName("Descriptor").AsString(), "A");
}

// Both searches take the leading characters of the code: "4900" finds
// 4900000000013, with or without a type.
TEST_F(Sharp450GridForms, UpcSearchTakesThePartialCode) {
    SetRows(Prg("tEcrPrgSharp450UPCEAN"),
            {{{"UPCEAN Code", "12"}, {"Type", "0"}, {"Descriptor", "A"}},
             {{"UPCEAN Code", "4900000000013"}, {"Type", "1"}, {"Descriptor", "B"}},
             {{"UPCEAN Code", "4900000000020"}, {"Type", "2"}, {"Descriptor", "C"}}});
    auto* f = Open<TfrmEcrPrgSharp450UPCEANGrd>("tEcrPrgSharp450UPCEAN");
    // Where several codes share the typed beginning, the first one is found: the eleven digits
    // 49000000000 fit both long codes and give B. A type narrows this, so "4900;2" passes over B,
    // which has type 1, and gives C.
    const std::pair<const char*, const char*> cases[] = {
        {"4900", "B"}, {"49000000000", "B"}, {"4900;2", "C"}, {"4900000000020", "C"}, {"1", "A"}};
    for (const auto& [typed, descriptor] : cases) {
        f->edtSearchValue->setText(typed);
        f->btnSearchClick();
        EXPECT_EQ(table->FieldByName("Descriptor").AsString(), descriptor) << typed;
    }
}

} // namespace
} // namespace ecr::test
