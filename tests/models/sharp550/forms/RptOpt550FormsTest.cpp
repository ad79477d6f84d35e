// The 550 report option dialogs, opened by the class names the reports give
// and driven offscreen: what each variant fixes, the register boxes and their
// captions, and the one-box-at-a-time cashier dialog.
#include "core/framework/EcrRpt.h"
#include "models/sharp550/Sharp550TransRpts.h"
#include "models/sharp550/forms/EcrRptOptSharp550.h"
#include "models/sharp550/forms/Sharp550Forms.h"
#include "platform/base/Messages.h"
#include "tests/models/FormTestSupport.h"
#include "tests/models/sharp550/Sharp550TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace ecr::test {
namespace {

using TOpts = std::map<int, int32_t>;

// Fixture that opens a dialog for a report by its form class name, so the forms have to be
// registered before the first test opens one.
class RptOpt550Test : public Sharp550Test, protected TRptOptOpener {
protected:
    void SetUp() override {
        Sharp550Test::SetUp();
        RegisterSharp550Forms();
    }
    void TearDown() override {
        // Closed first, while the report that the dialog was opened for still exists.
        CloseRptOpt();
        Sharp550Test::TearDown();
    }
    TfmEcrRptOptSharp550& Open(tEcrRpt& rpt, const std::string& formClass) {
        return OpenRptOpt<TfmEcrRptOptSharp550>(rpt, formClass, "550 option dialog");
    }
    tEcrRpt& Dept() { return Rpt<tEcrRptSharp550Dept>(); }
    // Throws with the box's name when it is missing, so a renamed box shows up as a readable
    // failure and not as a null access.
    static QCheckBox& Box(TfmEcrRptOptSharp550& dlg, const char* name) {
        auto* box = dlg.findChild<QCheckBox*>(name);
        if (!box)
            throw std::runtime_error(std::string("no box ") + name);
        return *box;
    }
    // The names of the checked boxes of the consolidation group.
    static std::set<std::string> Checked(TfmEcrRptOptSharp550& dlg) {
        std::set<std::string> names;
        for (QCheckBox* box : dlg.gbConsolidation->findChildren<QCheckBox*>())
            if (box->isChecked())
                names.insert(box->objectName().toStdString());
        return names;
    }
    void SetInlineRegisters(const std::vector<std::string>& numbers) {
        TFieldValues row;
        for (std::size_t i = 0; i < numbers.size(); ++i)
            row.push_back({"Register " + std::to_string(i + 1), numbers[i]});
        SetRows(Prg("tEcrPrgSharp550InlinePreset"), {row});
    }
};

// One dialog variant: the options stored before opening, the controls that must be disabled, and
// the options expected after accepting.
struct TVariantCase {
    const char* form;
    TOpts stored;
    std::set<std::string> disabled;
    TOpts accepted;
};

class RptOpt550VariantTest : public RptOpt550Test, public ::testing::WithParamInterface<TVariantCase> {};

// Runs the full round trip: store options, open, compare the disabled controls, accept, read the
// options back. A disabled control still has to write its fixed value on accept.
TEST_P(RptOpt550VariantTest, FixesItsChoice) {
    const TVariantCase& c = GetParam();
    tEcrRpt& rpt = Dept();
    for (auto [index, value] : c.stored)
        rpt.SetOpt(index, value);
    TfmEcrRptOptSharp550& dlg = Open(rpt, c.form);
    EXPECT_EQ(DisabledNames({dlg.rgArea, dlg.rgPrntAtEcr, dlg.rgMode, dlg.RgZeroSkip, dlg.cbAll}),
              c.disabled);
    dlg.btnAccept->click();
    EXPECT_EQ(dlg.result(), mrOk);
    for (auto [index, value] : c.accepted)
        EXPECT_EQ(rpt.GetOpt(index), value) << c.form << " Opts[" << index << "]";
}

// Most restricted variants start from the opposite of what they fix, so the stored value must be
// overwritten: NoZ is given 1 in option 5 and has to leave 0, NoX the reverse. The plain dialog
// keeps its stored choices and, with no registers chosen, adds 1 in option 7.
INSTANTIATE_TEST_SUITE_P(
    Variants, RptOpt550VariantTest,
    ::testing::Values(
        TVariantCase{"TfmEcrRptOptSharp550",
                     {{1, 1}, {2, 2}, {5, 1}, {6, 1}},
                     {},
                     {{1, 1}, {2, 2}, {5, 1}, {6, 1}, {7, 1}}},
        TVariantCase{"TfmEcrRptOptSharp550NoZ", {{5, 1}, {1, 1}}, {"rgMode"}, {{5, 0}, {1, 1}}},
        TVariantCase{"TfmEcrRptOptSharp550NoX", {{5, 0}}, {"rgMode"}, {{5, 1}}},
        TVariantCase{"TfmEcrRptOptSharp550NoArea1", {{1, 0}, {5, 1}}, {"rgArea"}, {{1, 1}, {5, 1}}},
        TVariantCase{"TfmEcrRptOptSharp550NoArea2", {{1, 1}}, {"rgArea"}, {{1, 0}}},
        TVariantCase{"TfmEcrRptOptSharp550NoSkipOneItem", {{6, 0}}, {"RgZeroSkip", "cbAll"}, {{6, 1}}}));

TEST_F(RptOpt550Test, ResetDialogSaysItsPollCannotBeViewed) {
    // The reference cast throws if the class name opened some other form, so the variant's type is
    // checked as well as its label.
    auto& dlg = dynamic_cast<TfmEcrRptOptSharp550NoX&>(Open(Dept(), "TfmEcrRptOptSharp550NoX"));
    EXPECT_EQ(dlg.Label1->text(), "This is not a viewable report.");
}

// Option 7 is a bit set: stand-alone is bit 0 and register box NN is bit NN + 1. Boxes 03 and 05
// therefore give 0x10 + 0x40 = 0x50. Checking a register box clears stand-alone, and checking the
// all box clears the register boxes.
TEST_F(RptOpt550Test, RegisterBoxesMakeTheRegisterSet) {
    tEcrRpt& rpt = Dept();
    rpt.SetOpt(7, 0);
    {
        TfmEcrRptOptSharp550& dlg = Open(rpt, "TfmEcrRptOptSharp550");
        EXPECT_EQ(Checked(dlg), std::set<std::string>{"cbStandAlone"});
        dlg.btnAccept->click();
        EXPECT_EQ(rpt.GetOpt(7), 1);
    }
    {
        TfmEcrRptOptSharp550& dlg = Open(rpt, "TfmEcrRptOptSharp550");
        Box(dlg, "cb03").click();
        Box(dlg, "cb05").click();
        EXPECT_EQ(Checked(dlg), (std::set<std::string>{"cb03", "cb05"}));
        dlg.btnAccept->click();
        EXPECT_EQ(rpt.GetOpt(7), 0x50);
    }
    {
        TfmEcrRptOptSharp550& dlg = Open(rpt, "TfmEcrRptOptSharp550");
        EXPECT_EQ(Checked(dlg), (std::set<std::string>{"cb03", "cb05"}));
        Box(dlg, "cbAll").click();
        EXPECT_EQ(Checked(dlg), std::set<std::string>{"cbAll"});
        Box(dlg, "cbAll").click(); // nothing checked at all
        dlg.btnAccept->click();
        // With every box cleared the dialog falls back to stand-alone, so an empty set is never
        // stored.
        EXPECT_EQ(rpt.GetOpt(7), 1);
    }
}

// Captions come from the sixteen preset registers. A register of all zeros counts as unassigned:
// its box is disabled and its stored bit is dropped.
TEST_F(RptOpt550Test, BoxesAreCaptionedFromTheInlinePreset) {
    std::vector<std::string> numbers;
    for (int n = 1; n <= 16; ++n)
        numbers.push_back(n == 4 ? "000000" : "00010" + std::to_string(n % 10));
    // The last digit is the number modulo 10, so register 16 gets 000106, the same text as
    // register 06.
    SetInlineRegisters(numbers);
    tEcrRpt& rpt = Dept();
    rpt.SetOpt(7, (1 << 3) | (1 << 5)); // registers 02 and 04
    TfmEcrRptOptSharp550& dlg = Open(rpt, "TfmEcrRptOptSharp550");
    EXPECT_EQ(Box(dlg, "cb01").text(), "000101");
    EXPECT_EQ(Box(dlg, "cb16").text(), "000106");
    QCheckBox& empty = Box(dlg, "cb04");
    EXPECT_EQ(empty.text(), "000000");
    EXPECT_FALSE(empty.isEnabled());
    EXPECT_EQ(Checked(dlg), std::set<std::string>{"cb02"});
    dlg.btnAccept->click();
    // The stored set was 8 + 32 = 40; without register 04 just bit 3 remains, which is 8.
    EXPECT_EQ(rpt.GetOpt(7), 1 << 3);
}

// This variant holds a single choice, and stand-alone takes part in the exclusion like any
// register box. When the stored set has two registers, 01 and 03, the higher one stays checked on
// opening. Each click then replaces the previous box, so accepting stores one bit.
TEST_F(RptOpt550Test, CashierDialogTakesOneBoxAtATime) {
    tEcrRpt& rpt = Rpt<tEcrRptSharp550CashrTotal>();
    ASSERT_EQ(rpt.GetOptFrmClass(), "TfmEcrRptOptSharp550NoSkipOneItem");
    rpt.SetOpt(7, (1 << 2) | (1 << 4)); // registers 01 and 03
    TfmEcrRptOptSharp550& dlg = Open(rpt, rpt.GetOptFrmClass());
    EXPECT_EQ(Checked(dlg), std::set<std::string>{"cb03"});
    Box(dlg, "cb02").click();
    EXPECT_EQ(Checked(dlg), std::set<std::string>{"cb02"});
    Box(dlg, "cbStandAlone").click();
    EXPECT_EQ(Checked(dlg), std::set<std::string>{"cbStandAlone"});
    Box(dlg, "cb02").click();
    EXPECT_EQ(Checked(dlg), std::set<std::string>{"cb02"});
    dlg.btnAccept->click();
    EXPECT_EQ(rpt.GetOpt(7), 1 << 3);
    EXPECT_EQ(rpt.GetOpt(6), 1);
}

} // namespace
} // namespace ecr::test
