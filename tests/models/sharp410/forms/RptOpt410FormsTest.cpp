// The 410 and 420 report option dialogs, opened by the class names the reports
// give and driven offscreen: what each fixes and disables, and what Accept and
// Cancel leave in the report's options.
#include "core/forms/EcrRptOpt.h"
#include "models/sharp410/forms/EcrRptSharp410OptFm.h"
#include "models/sharp410/forms/Sharp410Forms.h"
#include "platform/base/Messages.h"
#include "tests/models/FormTestSupport.h"
#include "tests/models/sharp410/Sharp410ReportSupport.h"

#include <QAbstractButton>
#include <QLabel>
#include <gtest/gtest.h>

#include <map>
#include <set>

namespace ecr::test {
namespace {

using TOpts = std::map<int, int32_t>;

// Opens a report's option dialog on the shared report fixture. The forms are registered before a
// test can ask for one by class name, and the dialog is closed before the base fixture that
// supplied its report goes down.
class RptOpt410Test : public Sharp410ReportTest, protected TRptOptOpener {
protected:
    void SetUp() override {
        Sharp410ReportTest::SetUp();
        RegisterSharp410Forms();
    }
    void TearDown() override {
        CloseRptOpt();
        Sharp410ReportTest::TearDown();
    }
    TfmEcrRptOptSharp& Open(tEcrRpt& rpt) {
        return OpenRptOpt<TfmEcrRptOptSharp>(rpt, rpt.GetOptFrmClass(), "Sharp option dialog");
    }
    // Returning the names as a set lets a test catch a group that is disabled unexpectedly as well
    // as one that is missing.
    static std::set<std::string> Disabled(TfmEcrRptOptSharp& dlg) {
        return DisabledNames({dlg.rgArea, dlg.rgPrntAtEcr, dlg.rgMode, dlg.RgZeroSkip});
    }
};

struct TVariantCase {
    const char* report; // suffix
    std::set<std::string> disabled;
    TOpts accepted; // from Opts 1, 5 and 6 all 0 (Opts[6] 0 zero skip)
};

class RptOpt410VariantTest : public RptOpt410Test, public ::testing::WithParamInterface<TVariantCase> {};

// Each case runs on the fixture's model first and then on a 420, with the same expectations. The
// report is looked up after UseModel, so the second pass works on the 420's own report.
TEST_P(RptOpt410VariantTest, FixesItsChoicesAndMarksTheStandAloneRegister) {
    const TVariantCase& c = GetParam();
    for (int m = 0; m < 2; ++m) {
        if (m == 1)
            UseModel(std::make_unique<tEcrSharp420>());
        tEcrRpt& rpt = Rpt(c.report);
        SCOPED_TRACE(rpt.ClassName());
        for (int i : {1, 5, 6, 7})
            rpt.SetOpt(i, 0);
        TfmEcrRptOptSharp& dlg = Open(rpt);
        EXPECT_EQ(Disabled(dlg), c.disabled);
        dlg.btnAccept->click();
        EXPECT_EQ(dlg.result(), mrOk);
        // Option 7 was set to 0 above, so the 1 can only come from the dialog.
        EXPECT_EQ(rpt.GetOpt(7), 1);
        for (auto [index, value] : c.accepted)
            EXPECT_EQ(rpt.GetOpt(index), value) << "Opts[" << index << "]";
    }
}

// All options start at 0, so an accepted 1 shows a choice the dialog forced: option 1 for Daily,
// option 5 for DepartmentTransZ, option 6 for Department, Transaction and Cashier. The two PLU
// reports disable nothing and keep their zeros.
INSTANTIATE_TEST_SUITE_P(
    Variants, RptOpt410VariantTest,
    ::testing::Values(TVariantCase{"Daily", {"rgArea"}, {{1, 1}, {5, 0}, {6, 0}}},
                      TVariantCase{"Hourly", {"rgArea"}, {{1, 0}}},
                      TVariantCase{"PBLU", {"rgArea"}, {{1, 0}}},
                      TVariantCase{"DepartmentTransZ", {"rgMode"}, {{5, 1}, {1, 0}}},
                      TVariantCase{"Department", {"rgMode", "RgZeroSkip"}, {{5, 0}, {6, 1}}},
                      TVariantCase{"Transaction", {"rgMode", "RgZeroSkip"}, {{5, 0}, {6, 1}}},
                      TVariantCase{"Cashier", {"RgZeroSkip"}, {{6, 1}, {5, 0}}},
                      TVariantCase{"PLU", {}, {{1, 0}, {5, 0}, {6, 0}}},
                      TVariantCase{"PLUByDept", {}, {{1, 0}, {5, 0}, {6, 0}}}));

TEST_F(RptOpt410Test, ForcedItemsWinOverStoredOptions) {
    tEcrRpt& tran = Rpt("Transaction");
    // Both stored values are the opposite of what the dialog forces; with matching values the test
    // would pass without any forcing.
    tran.SetOpt(5, 1);
    tran.SetOpt(6, 0);
    TfmEcrRptOptSharp& dlg = Open(tran);
    EXPECT_EQ(dlg.rgMode->ItemIndex(), 0);
    EXPECT_EQ(dlg.RgZeroSkip->ItemIndex(), 1);
    dlg.btnAccept->click();
    EXPECT_EQ(tran.GetOpt(5), 0);
    EXPECT_EQ(tran.GetOpt(6), 1);

    tEcrRpt& z = Rpt("DepartmentTransZ");
    TfmEcrRptOptSharp& zdlg = Open(z);
    auto* note = zdlg.findChild<QLabel*>("Label1");
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text().toStdString(), "This is not a printable report.");
}

TEST_F(RptOpt410Test, CancelLeavesTheOptions) {
    tEcrRpt& daily = Rpt("Daily");
    for (int i : {1, 2, 5, 6, 7})
        daily.SetOpt(i, 0);
    TfmEcrRptOptSharp& dlg = Open(daily);
    // The dialog already shows item 1 while option 1 holds 0, so the 0 found after Cancel proves
    // that a forced item reaches the report only through Accept.
    EXPECT_EQ(dlg.rgArea->ItemIndex(), 1);
    dlg.btnCancel->click();
    for (int i : {1, 2, 5, 6, 7})
        EXPECT_EQ(daily.GetOpt(i), 0) << i;
}

TEST_F(RptOpt410Test, PrintAtTheRegisterItems) {
    // The item index is not the stored value: item 0, which prints nothing at the register, stores
    // 3, and item 1 stores 0.
    const int stored[] = {3, 0, 2, 1}; // for items 0..3
    tEcrRpt& plu = Rpt("PLU");
    for (int item = 0; item < 4; ++item) {
        TfmEcrRptOptSharp& dlg = Open(plu);
        EXPECT_EQ(dlg.rgPrntAtEcr->Button(0)->text().toStdString(), "Do NOT print a report at the Register");
        dlg.rgPrntAtEcr->SetItemIndex(item);
        dlg.btnAccept->click();
        EXPECT_EQ(plu.GetOpt(2), stored[item]) << item;
    }
}

} // namespace
} // namespace ecr::test
