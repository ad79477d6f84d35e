// The 450 UPC/EAN Link form offscreen: the code's edit takes the digits of
// the type chosen in its list, and refuses a code the type cannot hold.
#include "models/sharp450/Sharp450Links.h"
#include "models/sharp450/forms/Sharp450KeyForms.h"
#include "platform/ui/testing/Focus.h"
#include "platform/ui/testing/Shots.h"
#include "tests/models/sharp450/forms/Sharp450FormsFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <QTest>
#include <gtest/gtest.h>

namespace ecr::test {
namespace {

using Sharp450LinkForms = Sharp450FormsTest;

TEST_F(Sharp450LinkForms, TheCodeTakesTheDigitsOfTheChosenType) {
    SetRows(Prg("tEcrPrgSharp450UPCEANLink"), {{{"UPC Code", "123456"}, {"Type", "0"}}});
    auto* f = Open<TfrmEcrPrgSharp450UPCEANLink>("tEcrPrgSharp450UPCEANLink");
    ui::TDBEdit* code = f->Edits.front();
    ASSERT_EQ(code->DataField(), "UPC Code");
    EXPECT_EQ(code->FieldLimits(), Sharp450UpcLinkCodeLimits(0));
    code->selectAll();
    QTest::keyClicks(code, "1234567");
    EXPECT_EQ(code->text(), "123456") << "a UPC-E code has six digits";

    f->cbxType->setCurrentIndex(3); // EAN 13
    EXPECT_EQ(code->FieldLimits(), Sharp450UpcLinkCodeLimits(3));
    code->selectAll();
    QTest::keyClicks(code, "40123456789012");
    EXPECT_EQ(code->text(), "4012345678901");

    f->cbxType->setCurrentIndex(0); // back to UPC-E: the code typed is too wide for it
    ui::test::ShowAndShoot(f, "FieldLimits_450UpcLinkForm");
    {
        ScriptedMessages msgs;
        msgs.Expect("UPC Code: The number must be between 0 and 999999.");
        ui::test::LeaveFocus(code);
        EXPECT_TRUE(msgs.AllAnswered());
    }
    if (table->State() != dsBrowse)
        table->Cancel();
    EXPECT_EQ(PrgRows(*prg, {"UPC Code", "Type"}), std::vector<std::string>{"123456|0"});
}

} // namespace
} // namespace ecr::test
