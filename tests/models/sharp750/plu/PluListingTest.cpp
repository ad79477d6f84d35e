// The text lines of the PLU listing.
#include "models/sharp750/Sharp750Plu.h"
#include "models/sharp750/forms/EcrPrgSharp750PluQr.h"
#include "models/sharp750/forms/Sharp750Forms.h"
#include "platform/db/Table.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/FormTestSupport.h"
#include "tests/models/sharp750/Sharp750TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ecr {
namespace {

using PluListingTest = test::Sharp750Test;

// Stores one PLU with a handful of telling values, opens the listing on it and compares the
// printed text line by line. The row is made plain first, so whatever differs from 0, False or
// nothing in the expected lines comes from the values set afterwards. The layout is checked before
// the text, and the heading line apart from the rest, because it carries the time of printing.
TEST_F(PluListingTest, OneRuledBandAPlu) {
    RegisterSharp750PluForms();
    tEcrSharp750RAA1B model;
    tEcrPrg* prg = model.FindPrgByClass("tEcrPrgSharp750PLU");
    ASSERT_NE(prg, nullptr);
    TTable& t = prg->OpenPrgTable();
    t.EmptyTable();
    t.Append();
    // Flags and numbers get a definite False or 0, which the listing prints. Strings and
    // date-times stay empty, which is why price names 2, 4 and 5 show as a bare number in the last
    // expected line.
    for (int i = 0; i < t.FieldCount(); ++i) {
        TField& f = t.Fields(i);
        if (f.DataType() == ftBoolean)
            f.SetAsBoolean(false);
        else if (f.DataType() != ftString && f.DataType() != ftDateTime)
            f.SetAsInteger(0);
    }
    t.FieldByName("PLU Num").SetAsInteger(123);
    t.FieldByName("Price Name 1").SetAsString("COLA");
    t.FieldByName("Price Name 3").SetAsString("LARGE");
    t.FieldByName("Price 1").SetAsFloat(1.25);
    t.FieldByName("Department").SetAsInteger(4);
    t.FieldByName("Enabled Item2").SetAsBoolean(true);
    t.FieldByName("Recipe Tbl 5").SetAsInteger(9);
    t.FieldByName("Stock").SetAsFloat(2.5);
    t.Post();

    // The handle has to stay in scope until the last check, since qr is a plain pointer to the
    // form opened through it.
    std::unique_ptr<ui::FormHandle> handle;
    auto* qr = test::OpenListing<TfrmEcrPrgSharp750PluQr>(handle, prg->GetGrdRptForm(), t, true);
    ASSERT_NE(qr, nullptr);
    EXPECT_EQ(qr->QuickRep.Page.Orientation, TQrOrientation::poLandscape);
    // Left plus Width is a control's right edge; past the available width it would run off the
    // landscape page.
    for (const auto& control : qr->DetailBand1->Controls())
        EXPECT_LE(control->Left + control->Width, qr->QuickRep.AvailableWidth()) << control->Name();

    std::vector<std::string> lines = qr->QuickRep.TextLines();
    ASSERT_FALSE(lines.empty());
    // Searching backwards from position 0 can match at the start of the line alone, so the time
    // after the label may be anything.
    EXPECT_EQ(lines[0].rfind("Time: | ", 0), 0u) << lines[0];
    EXPECT_NE(lines[0].find(" | PLU Listing | Page: | 1"), std::string::npos) << lines[0];
    lines.erase(lines.begin());
    const std::vector<std::string> expected = {
        "Number | 123 | Name 1 | COLA | Price 1 | 1.25 | Department | 4 | Commission | 0 | Entry Type | 0",
        "Scale | 0 | Tax 1 | False | Tax 2 | False | Tax 3 | False | Tax 4 | False | Price Shift | 0 | Sign "
        "| False",
        "Tare Table | 0 | Enabled Items | 1 | False | 2 | True | 3 | False | 4 | False | 5 | False | 6 | "
        "False | 7 | "
        "False | 8 | False | 9 | False | Item Percent | False",
        "Condiment | False | Cond Entry | False | Cond Table | 0 | Menu Type | 0 | Link Table | 0 | Mix "
        "Match Tbl | 0",
        "Recipe Tables | 1 | 0 | 2 | 0 | 3 | 0 | 4 | 0 | 5 | 9 | Hrly Grp 1 | 0 | Hrly Grp 2 | 0 | Hrly Grp "
        "3 | 0",
        "Group 1 | 0 | Group 2 | 0 | Group 3 | 0 | Priority Grp | 0 | Base QTY | 0 | KP Num 1 | 0 | KP Num 2 "
        "| 0",
        "Modified Output | False | CHIT Receipt | False | Control Char | 0 | Stock | 2.5 | Min Stock | 0",
        "Price | 2 | 0 | 3 | 0 | 4 | 0 | 5 | 0",
        "Name | 2 | 3 | LARGE | 4 | 5",
    };
    EXPECT_EQ(lines, expected);
}

} // namespace
} // namespace ecr
