// The 450 report option dialogs, opened by the class names the reports give
// and driven offscreen: what each fixes and disables, and what Accept and
// Cancel leave in the report's options.
#include "core/forms/EcrRptOpt.h"
#include "core/framework/EcrRpt.h"
#include "models/sharp450/forms/EcrRptSharp450OptFm.h"
#include "models/sharp450/forms/Sharp450Forms.h"
#include "platform/base/Messages.h"
#include "tests/models/FormTestSupport.h"
#include "tests/models/sharp450/Sharp450TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace ecr::test {
namespace {

using TOpts = std::map<int, int32_t>;

// Opens one of the 450 dialogs on a report of the test model and compares its disabled groups by
// object name.
class RptOpt450Test : public Sharp450Test, protected TRptOptOpener {
protected:
    void SetUp() override {
        Sharp450Test::SetUp();
        RegisterSharp450Forms();
    }
    void TearDown() override {
        // The dialog works on a report of the model, so it is closed before the base class takes
        // the environment down.
        CloseRptOpt();
        Sharp450Test::TearDown();
    }
    TfmEcrRptOptSharp450& Open(tEcrRpt& rpt, const std::string& formClass) {
        return OpenRptOpt<TfmEcrRptOptSharp450>(rpt, formClass, "450 option dialog");
    }
    static std::set<std::string> Disabled(TfmEcrRptOptSharp450& dlg) {
        return DisabledNames({dlg.rgArea, dlg.rgPrntAtEcr, dlg.rgMode, dlg.RgZeroSkip});
    }
};

// One dialog variant: the options stored before it opens, the groups it must disable and the
// options expected after Accept. Options that a case leaves out of the accepted map are not
// checked.
struct TVariantCase {
    const char* form;
    TOpts stored;
    std::set<std::string> disabled;
    TOpts accepted;
};

class RptOpt450VariantTest : public RptOpt450Test, public ::testing::WithParamInterface<TVariantCase> {};

TEST_P(RptOpt450VariantTest, FixesItsChoiceAndMarksTheStandAloneRegister) {
    const TVariantCase& c = GetParam();
    tEcrRpt& rpt = Rpt("tEcrRptSharp450Daily");
    // The options are stored before the dialog opens, so that it starts from them.
    for (auto [index, value] : c.stored)
        rpt.SetOpt(index, value);
    TfmEcrRptOptSharp450& dlg = Open(rpt, c.form);
    EXPECT_EQ(Disabled(dlg), c.disabled);
    dlg.btnAccept->click();
    EXPECT_EQ(dlg.result(), mrOk);
    for (auto [index, value] : c.accepted)
        EXPECT_EQ(rpt.GetOpt(index), value) << c.form << " Opts[" << index << "]";
}

// Opts[1] is the area, 2 the printing, 5 the mode and 6 the zero skip. The plain dialog keeps
// these four as stored. The others start from the opposite of the value they fix: NoZ turns a
// stored mode 1 into 0, NoX turns 0 into 1, NoArea1 forces area 1 and NoArea2 area 0. Opts[7] ends
// as 1 in each case, even from a stored 5.
INSTANTIATE_TEST_SUITE_P(
    Variants, RptOpt450VariantTest,
    ::testing::Values(
        TVariantCase{"TfmEcrRptOptSharp450",
                     {{1, 1}, {2, 2}, {5, 1}, {6, 1}, {7, 5}},
                     {},
                     {{1, 1}, {2, 2}, {5, 1}, {6, 1}, {7, 1}}},
        TVariantCase{"TfmEcrRptOptSharp450NoZ",
                     {{1, 1}, {2, 0}, {5, 1}, {6, 0}},
                     {"rgMode"},
                     {{1, 1}, {2, 0}, {5, 0}, {6, 0}, {7, 1}}},
        TVariantCase{"TfmEcrRptOptSharp450NoX",
                     {{1, 0}, {2, 1}, {5, 0}, {6, 1}},
                     {"rgMode"},
                     {{1, 0}, {2, 1}, {5, 1}, {6, 1}, {7, 1}}},
        TVariantCase{"TfmEcrRptOptSharp450NoZero", {{6, 0}}, {"RgZeroSkip"}, {{6, 1}, {7, 1}}},
        TVariantCase{"TfmEcrRptOptSharp450NoArea1", {{1, 0}, {5, 1}}, {"rgArea"}, {{1, 1}, {5, 1}, {7, 1}}},
        TVariantCase{"TfmEcrRptOptSharp450NoArea2", {{1, 1}, {5, 1}}, {"rgArea"}, {{1, 0}, {5, 1}, {7, 1}}}));

TEST_F(RptOpt450Test, PrintItemsAndTheNoteOfTheResetOnlyDialog) {
    tEcrRpt& rpt = Rpt("tEcrRptSharp450DepartmentTransZ");
    TfmEcrRptOptSharp450& dlg = Open(rpt, rpt.GetOptFrmClass());
    // The report names its dialog by a string; the cast proves that the registry made the
    // reset-only class from it.
    auto* noX = qobject_cast<TfmEcrRptOptSharp450NoX*>(&dlg);
    ASSERT_NE(noX, nullptr);
    auto* label = dlg.findChild<QLabel*>("Label1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "This is not a viewable report.");
    EXPECT_EQ(dlg.rgPrntAtEcr->Button(0)->text(), "Do NOT print a report at the Register");
    EXPECT_EQ(dlg.rgPrntAtEcr->Button(3)->text(), "Print report on Receipt");
    // Item 1 is the choice this dialog fixes, the same value the variant test finds in Opts[5].
    EXPECT_EQ(dlg.rgMode->ItemIndex(), 1);
}

TEST_F(RptOpt450Test, NoPrintStoresThreeAndReopensOnItsItem) {
    tEcrRpt& rpt = Rpt("tEcrRptSharp450Daily");
    TfmEcrRptOptSharp450& dlg = Open(rpt, "TfmEcrRptOptSharp450");
    // Item index and stored value differ here: the first item, no printing, is kept as 3. Opening
    // the dialog again must turn 3 back into item 0, or the choice would seem lost.
    dlg.rgPrntAtEcr->SetItemIndex(0);
    dlg.btnAccept->click();
    EXPECT_EQ(rpt.GetOpt(2), 3);
    TfmEcrRptOptSharp450& again = Open(rpt, "TfmEcrRptOptSharp450");
    EXPECT_EQ(again.rgPrntAtEcr->ItemIndex(), 0);
}

TEST_F(RptOpt450Test, CancelLeavesEveryOption) {
    tEcrRpt& rpt = Rpt("tEcrRptSharp450Daily");
    // Both values differ from what Accept would write in this dialog, which is 1 for each, so a
    // write made on opening or on Cancel would show.
    rpt.SetOpt(1, 0);
    rpt.SetOpt(7, 4);
    TfmEcrRptOptSharp450& dlg = Open(rpt, "TfmEcrRptOptSharp450NoArea1");
    dlg.btnCancel->click();
    EXPECT_EQ(rpt.GetOpt(1), 0);
    EXPECT_EQ(rpt.GetOpt(7), 4);
}

TEST_F(RptOpt450Test, EveryReportNamesARegisteredDialog) {
    // Reports are numbered from 1 up to and including RptCount. The class name in the message
    // tells which report failed.
    for (int i = 1; i <= model->RptCount(); ++i) {
        tEcrRpt* rpt = model->Rpt(i);
        EXPECT_NO_THROW(Open(*rpt, rpt->GetOptFrmClass())) << rpt->ClassName();
    }
}

} // namespace
} // namespace ecr::test
