// The 750 report option dialogs, opened by the class names the reports give
// and driven offscreen: the controls each disables, the values it fixes on
// opening, and the options Accept stores.
#include "core/forms/EcrRptOpt.h"
#include "core/framework/EcrRpt.h"
#include "models/sharp750/forms/Sharp750Forms.h"
#include "models/sharp750/forms/Sharp750ReportOptForms.h"
#include "platform/base/Messages.h"
#include "tests/models/FormTestSupport.h"
#include "tests/models/sharp750/reports/Rpt750TestSupport.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

using namespace ecr;
using namespace ecr::test::rpt750;

namespace {

using TOpts = std::map<int, int32_t>; // option index -> value

// Each test stores options in a report, opens its dialog, works the controls and reads the options
// back from the same report. The opener base holds the dialog handling, and TearDown closes
// whatever is still open.
class RptOpt750Test : public Rpt750Test, protected ecr::test::TRptOptOpener {
protected:
    void SetUp() override {
        Rpt750Test::SetUp();
        // Open finds a dialog by its class name, so the forms have to be registered before a test
        // opens one.
        RegisterSharp750Forms();
    }
    void TearDown() override {
        // The dialog is closed while the report and the model it was opened on still exist; the
        // base TearDown follows.
        CloseRptOpt();
        Rpt750Test::TearDown();
    }
    // Throws when the class is missing, since a reference can't stand for "none"; the exception
    // then fails the test that asked.
    tEcrRpt& Report(const std::string& className) {
        tEcrRpt* rpt = model->FindRptByClass(className);
        if (!rpt)
            throw std::runtime_error("the model has no " + className);
        return *rpt;
    }
    // Opens the dialog class through the form registry, as MntRptOpts does.
    TfmEcrRptOptSharp750& Open(tEcrRpt& rpt, const std::string& formClass = {}) {
        // An empty formClass takes the name the report itself gives. Passing one opens a dialog on
        // a report that would normally name another, as the NoArea1 case does.
        return OpenRptOpt<TfmEcrRptOptSharp750>(rpt, formClass.empty() ? rpt.GetOptFrmClass() : formClass,
                                                "750 option dialog");
    }
    // The register numbers of the model's inline preset (1..16).
    void SetInlineRegisters(const std::vector<std::string>& numbers) {
        tEcrPrg* preset = model->FindPrgByClass(kInlinePresetClass);
        // A failed ASSERT returns from this helper only, and the calling test carries on after it.
        ASSERT_NE(preset, nullptr);
        TFieldValues row;
        // The field names count from 1 while the vector counts from 0, so numbers[2] goes to
        // "Register 3". Registers beyond the given numbers get no value in the row.
        for (size_t n = 0; n < numbers.size(); ++n)
            row.emplace_back("Register " + std::to_string(n + 1), numbers[n]);
        SetRows(*preset, {row});
    }
    // Options that are not in the map keep the value the report already has.
    static void SetOpts(tEcrRpt& rpt, const TOpts& opts) {
        for (auto [index, value] : opts)
            rpt.SetOpt(index, value);
    }
    // Gives the names of the disabled controls. The expected sets write the sixteen numbered boxes
    // as the single entry "cb01..cb16", so a case can't list them one at a time.
    static std::set<std::string> Disabled(TfmEcrRptOptSharp750& dlg) {
        return ecr::test::DisabledWithRegisters(dlg);
    }
};

// One dialog variant: the options put in before opening, the controls that must be disabled, and
// the options that must come out. An option missing from accepted is not checked, as with the
// print code in HourlyGroup.
struct VariantCase {
    // Becomes the last part of the test's name, so it has to be unique in the table and made of
    // letters and digits.
    const char* name;
    const char* report;    // the report class whose dialog opens
    const char* formClass; // "" : the one the report names
    const char* expectForm;
    TOpts stored;
    std::set<std::string> disabled;
    TOpts accepted; // every option that must hold after Accept
};

class RptOpt750VariantTest : public RptOpt750Test, public ::testing::WithParamInterface<VariantCase> {};

// No control is touched between opening and Accept. Any difference between stored and accepted is
// therefore the dialog's own doing, and equal values show that it passes an option through
// unchanged.
TEST_P(RptOpt750VariantTest, FixesItsOptionsOnAccept) {
    const VariantCase& c = GetParam();
    tEcrRpt& rpt = Report(c.report);
    SetOpts(rpt, c.stored);
    TfmEcrRptOptSharp750& dlg = Open(rpt, c.formClass);
    // The reference has the base type, so the real class is read from Qt's meta object. That name
    // includes the namespace, which is why "ecr::" is put in front.
    EXPECT_STREQ(dlg.metaObject()->className(), (std::string("ecr::") + c.expectForm).c_str());
    // The sets must be equal, so a control that is disabled without being listed fails the case
    // too.
    EXPECT_EQ(Disabled(dlg), c.disabled);
    // click() runs the connected slots before it returns, so the result and the options can be
    // read straight away.
    dlg.btnAccept->click();
    EXPECT_EQ(dlg.result(), mrOk);
    for (auto [index, value] : c.accepted)
        EXPECT_EQ(rpt.GetOpt(index), value) << "Opts[" << index << "]";
}

// Option 7 is a set of bits in which register n has bit n + 1: register 1 is 4, register 2 is 8,
// and both together are 12. The values 1 and 2 below them stand for the stand-alone and the "all"
// box.
constexpr int32_t kReg1 = 1 << 2, kReg2 = 1 << 3;

// Across the table a disabled rgMode goes with option 5 at 0 and a disabled RgZeroSkip with option
// 6 at 1. A disabled rgArea fixes option 1 at 1 in the NoArea1 and EmplTime forms, and at 0 in the
// NoArea2 and TLog forms. EmployeeSales stores 0, 1, 0 in options 1, 5, 6 and expects 1, 0, 1, so
// a value that was merely kept would fail. With the numbered boxes disabled, a stored register
// falls back to stand-alone: Server turns 4 into 1. EmployeeTimeAll keeps its 2, while TLogAll
// turns 2 into 1.
INSTANTIATE_TEST_SUITE_P(Variants, RptOpt750VariantTest,
                         ::testing::Values(
                             // Base dialog: everything from the operator, registers kept.
                             VariantCase{"Dept",
                                         "tEcrRptSharp750Dept",
                                         "",
                                         "TfmEcrRptOptSharp750",
                                         {{1, 1}, {2, 2}, {5, 1}, {6, 0}, {7, kReg1 | kReg2}},
                                         {},
                                         {{1, 1}, {2, 2}, {5, 1}, {6, 0}, {7, kReg1 | kReg2}}},
                             VariantCase{"Server",
                                         "tEcrRptSharp750Srvr",
                                         "",
                                         "TfmEcrRptOptSharp750Srvr",
                                         {{1, 1}, {2, 1}, {5, 1}, {6, 0}, {7, kReg1}},
                                         {"RgZeroSkip", "cb01..cb16"},
                                         {{1, 1}, {2, 1}, {5, 1}, {6, 1}, {7, 1}}},
                             // A stored periodic area opens at the daily item.
                             VariantCase{"Hourly",
                                         "tEcrRptSharp750Hourly",
                                         "",
                                         "TfrmEcrRptOptSharp750NoArea2",
                                         {{1, 1}, {2, 1}, {5, 1}, {6, 0}, {7, kReg2}},
                                         {"rgArea"},
                                         {{1, 0}, {2, 1}, {5, 1}, {6, 0}, {7, kReg2}}},
                             VariantCase{"HourlyGroup",
                                         "tEcrRptSharp750HourlyGrp",
                                         "",
                                         "TfrmEcrRptOptSharp750NoArea2",
                                         {{1, 1}, {6, 1}},
                                         {"rgArea"},
                                         {{1, 0}, {6, 1}}},
                             // Zero skip stored: opens at "All Items".
                             VariantCase{"DriveThru",
                                         "tEcrRptSharp750DrvThru",
                                         "",
                                         "TfrmEcrRptOptSharp750NoArea2NoZero",
                                         {{1, 1}, {2, 2}, {5, 1}, {6, 0}},
                                         {"rgArea", "RgZeroSkip"},
                                         {{1, 0}, {2, 2}, {5, 1}, {6, 1}}},
                             VariantCase{"Glu",
                                         "tEcrRptSharp750Glu",
                                         "",
                                         "TfrmEcrRptOptSharp750NoArea2NoZero",
                                         {{1, 1}, {6, 0}},
                                         {"rgArea", "RgZeroSkip"},
                                         {{1, 0}, {6, 1}}},
                             // The 770's Employee Sales dialog, opened here on a 750 report.
                             VariantCase{"NoArea1",
                                         "tEcrRptSharp750Hourly",
                                         "TfrmEcrRptOptSharp750NoArea1",
                                         "TfrmEcrRptOptSharp750NoArea1",
                                         {{1, 0}, {2, 3}, {5, 1}, {6, 0}},
                                         {"rgArea"},
                                         {{1, 1}, {2, 3}, {5, 1}, {6, 0}}},
                             VariantCase{"DailyNet",
                                         "tEcrRptSharp750Daily",
                                         "",
                                         "TfrmEcrRptOptSharp750NoArea1NoZero",
                                         {{1, 0}, {2, 0}, {5, 1}, {6, 0}},
                                         {"rgArea", "RgZeroSkip"},
                                         {{1, 1}, {2, 0}, {5, 1}, {6, 1}}},
                             VariantCase{"DeptMarkdown",
                                         "tEcrRptSharp750DeptMrkDwn",
                                         "",
                                         "TfrmEcrRptOptSharp750NoZNoZero",
                                         {{1, 1}, {2, 2}, {5, 1}, {6, 0}},
                                         {"rgMode", "RgZeroSkip"},
                                         {{1, 1}, {2, 2}, {5, 0}, {6, 1}}},
                             VariantCase{"EmployeeSales",
                                         "tEcrRptSharp750EmplSls",
                                         "",
                                         "TfrmEcrRptOptSharp750NoArea1NoZNoZero",
                                         {{1, 0}, {2, 1}, {5, 1}, {6, 0}},
                                         {"rgArea", "rgMode", "RgZeroSkip"},
                                         {{1, 1}, {2, 1}, {5, 0}, {6, 1}}},
                             VariantCase{"PluStock",
                                         "tEcrRptSharp750PluStck",
                                         "",
                                         "TfrmEcrRptOptSharp750NoArea2NoZNoZero",
                                         {{1, 1}, {2, 1}, {5, 1}, {6, 0}},
                                         {"rgArea", "rgMode", "RgZeroSkip"},
                                         {{1, 0}, {2, 1}, {5, 0}, {6, 1}}},
                             VariantCase{"IngredientStock",
                                         "tEcrRptSharp750IngrdntStck",
                                         "",
                                         "TfrmEcrRptOptSharp750NoArea2NoZNoZero",
                                         {{1, 1}, {5, 1}, {6, 0}},
                                         {"rgArea", "rgMode", "RgZeroSkip"},
                                         {{1, 0}, {5, 0}, {6, 1}}},
                             // Whatever was stored: daily, no tape, all items, stand-alone; the mode stays.
                             VariantCase{"TLog",
                                         "tEcrRptSharp750TLog",
                                         "",
                                         "TfrmEcrRptOptSharp750TLog",
                                         {{1, 1}, {2, 0}, {5, 1}, {6, 0}, {7, kReg1 | kReg2}},
                                         {"rgArea", "rgPrntAtEcr", "RgZeroSkip", "gbConsolidation",
                                          "cbStandAlone", "cbAll", "cb01..cb16"},
                                         {{1, 0}, {2, 3}, {5, 1}, {6, 1}, {7, 1}}},
                             VariantCase{"TLogAll",
                                         "tEcrRptSharp750TLog",
                                         "",
                                         "TfrmEcrRptOptSharp750TLog",
                                         {{2, 1}, {5, 0}, {7, 2}},
                                         {"rgArea", "rgPrntAtEcr", "RgZeroSkip", "gbConsolidation",
                                          "cbStandAlone", "cbAll", "cb01..cb16"},
                                         {{1, 0}, {2, 3}, {5, 0}, {6, 1}, {7, 1}}},
                             VariantCase{"EmployeeTime",
                                         "tEcrRptSharp750EmplTim",
                                         "",
                                         "TfrmEcrRptOptSharp750EmplTime",
                                         {{1, 0}, {2, 2}, {5, 1}, {6, 0}, {7, kReg1}},
                                         {"rgArea", "RgZeroSkip", "cb01..cb16"},
                                         {{1, 1}, {2, 2}, {5, 1}, {6, 1}, {7, 1}}},
                             VariantCase{"EmployeeTimeAll",
                                         "tEcrRptSharp750EmplTim",
                                         "",
                                         "TfrmEcrRptOptSharp750EmplTime",
                                         {{7, 2}},
                                         {"rgArea", "RgZeroSkip", "cb01..cb16"},
                                         {{1, 1}, {6, 1}, {7, 2}}}),
                         [](const auto& info) { return std::string(info.param.name); });

// The four dialogs chosen here all fix controls on opening. What they show then differs from what
// is stored, and only Accept may carry it into the report.
TEST_F(RptOpt750Test, CancelLeavesTheStoredOptions) {
    for (const char* cls :
         {"tEcrRptSharp750TLog", "tEcrRptSharp750DrvThru", "tEcrRptSharp750Srvr", "tEcrRptSharp750EmplTim"}) {
        SCOPED_TRACE(cls);
        tEcrRpt& rpt = Report(cls);
        SetOpts(rpt, {{1, 1}, {2, 0}, {5, 1}, {6, 0}, {7, kReg1}});
        // Taken before Open and not just before the click, so that options written while the
        // dialog loads count as a change too.
        const auto before = rpt.Opts;
        TfmEcrRptOptSharp750& dlg = Open(rpt);
        // Option 6 was stored as 0 but the control shows item 1. Without such a difference the
        // comparison after Cancel would prove little.
        EXPECT_EQ(dlg.RgZeroSkip->ItemIndex(), 1) << "the dialog fixed the control on opening";
        dlg.btnCancel->click();
        EXPECT_EQ(dlg.result(), mrCancel);
        EXPECT_EQ(rpt.Opts, before);
    }
}

// The server dialog shows its "all" box under another caption, but it still stores the usual value
// 2. No options are set first, so the test also relies on a new report opening as stand-alone.
TEST_F(RptOpt750Test, ServerIrcStoresAll) {
    tEcrRpt& rpt = Report("tEcrRptSharp750Srvr");
    TfmEcrRptOptSharp750& dlg = Open(rpt);
    EXPECT_EQ(dlg.cbAll->text(), "IRC");
    EXPECT_TRUE(dlg.cbStandAlone->isChecked());
    dlg.cbAll->setChecked(true);
    // The two boxes exclude each other: ticking one has to clear the other, or option 7 would have
    // two sources.
    EXPECT_FALSE(dlg.cbStandAlone->isChecked());
    dlg.btnAccept->click();
    EXPECT_EQ(rpt.GetOpt(7), 2);
    // Nobody touched the zero skip control; the 1 comes from the item this dialog fixes.
    EXPECT_EQ(rpt.GetOpt(6), 1);
}

// Stores print code 2 and register 1, neither of which this dialog offers, and expects both to be
// replaced. The mode is the one option that follows the operator.
TEST_F(RptOpt750Test, TLogOnlyTheModeCanChange) {
    tEcrRpt& rpt = Report("tEcrRptSharp750TLog");
    SetOpts(rpt, {{2, 2}, {7, kReg1}});
    TfmEcrRptOptSharp750& dlg = Open(rpt);
    EXPECT_TRUE(dlg.rgMode->isEnabled());
    // Item 0 is the one Accept stores as code 3, so for this group the item index and the stored
    // code are different numbers.
    EXPECT_EQ(dlg.rgPrntAtEcr->ItemIndex(), 0);
    EXPECT_TRUE(dlg.cbStandAlone->isChecked());
    EXPECT_FALSE(dlg.cbAll->isChecked());
    // Register 1 was stored, yet its box must be clear as well.
    for (QCheckBox* box : dlg.gbConsolidation->cbRegs)
        EXPECT_FALSE(box->isChecked());
    dlg.rgMode->SetItemIndex(1);
    dlg.btnAccept->click();
    EXPECT_EQ(rpt.GetOpt(5), 1);
    EXPECT_EQ(rpt.GetOpt(2), 3);
    EXPECT_EQ(rpt.GetOpt(7), 1);
}

TEST_F(RptOpt750Test, EmployeeTimeWarnsAndAllowsReset) {
    tEcrRpt& rpt = Report("tEcrRptSharp750EmplTim");
    // Open returns the base type. The cast is valid only as long as this report names the EmplTime
    // form, which the EmployeeTime case of the variant table checks.
    auto& dlg = static_cast<TfrmEcrRptOptSharp750EmplTime&>(Open(rpt));
    EXPECT_EQ(dlg.cbStandAlone->text(), "Standalone");
    // Labels are found by object name, and findChild gives null for an unknown name, hence the two
    // asserts before the texts are read.
    auto* l1 = dlg.findChild<QLabel*>("Label1");
    auto* l2 = dlg.findChild<QLabel*>("Label2");
    ASSERT_NE(l1, nullptr);
    ASSERT_NE(l2, nullptr);
    // The warning is one sentence split over two labels, and the space at the end of the first is
    // part of the expected text.
    EXPECT_EQ(l1->text(), "This report can not be Z'd unless all employees are ");
    EXPECT_EQ(l2->text(), "clocked out.");
    // The dialog only warns: the mode stays selectable and the reset is stored below, whatever the
    // employees' state.
    EXPECT_TRUE(dlg.rgMode->isEnabled());
    // The area was not set by the test; item 1 is fixed by the dialog and comes back as option 1
    // at 1.
    EXPECT_EQ(dlg.rgArea->ItemIndex(), 1);
    dlg.rgMode->SetItemIndex(1);
    dlg.btnAccept->click();
    EXPECT_EQ(rpt.GetOpt(5), 1);
    EXPECT_EQ(rpt.GetOpt(1), 1);
}

// Where a variant leaves the numbered boxes enabled they combine as in the
// base dialog, captioned from the inline preset; unused slots stay disabled.
TEST_F(RptOpt750Test, EnabledRegisterBoxesCombine) {
    // Slot 2 holds "000000", which counts as unused, so cb02 must be disabled between two enabled
    // neighbours. The preset is filled before the loop because the dialogs take their captions
    // from it.
    SetInlineRegisters({"000101", "000000", "000103"});
    for (const char* cls :
         {"tEcrRptSharp750Hourly", "tEcrRptSharp750DrvThru", "tEcrRptSharp750Daily",
          "tEcrRptSharp750DeptMrkDwn", "tEcrRptSharp750EmplSls", "tEcrRptSharp750PluStck"}) {
        SCOPED_TRACE(cls);
        tEcrRpt& rpt = Report(cls);
        // Starts from stand-alone, so that the box found clear further down was cleared by ticking
        // the registers.
        rpt.SetOpt(7, 1);
        TfmEcrRptOptSharp750& dlg = Open(rpt);
        auto* cb01 = dlg.findChild<QCheckBox*>("cb01");
        auto* cb02 = dlg.findChild<QCheckBox*>("cb02");
        auto* cb03 = dlg.findChild<QCheckBox*>("cb03");
        // The pointers are checked together before the first is used; ASSERT ends the test here if
        // a box is missing.
        ASSERT_TRUE(cb01 && cb02 && cb03);
        EXPECT_EQ(cb01->text(), "000101");
        EXPECT_FALSE(cb02->isEnabled());
        EXPECT_TRUE(cb01->isEnabled());
        cb01->setChecked(true);
        cb03->setChecked(true);
        EXPECT_FALSE(dlg.cbStandAlone->isChecked());
        dlg.btnAccept->click();
        // Registers 1 and 3 give 4 | 16 = 20. The stand-alone value 1 must be gone and not added
        // to make 21.
        EXPECT_EQ(rpt.GetOpt(7), (1 << 2) | (1 << 4));
    }
}

// An unknown stored print code keeps the item the inherited load chose.
TEST_F(RptOpt750Test, UnknownPrintCodeKeepsTheItem) {
    tEcrRpt& rpt = Report("tEcrRptSharp750Hourly");
    // The cases above store codes 0 to 3; 9 lies outside them and matches no item.
    rpt.SetOpt(2, 9);
    TfmEcrRptOptSharp750& dlg = Open(rpt);
    // Only the shown item is checked here, without Accept, so the test says nothing about which
    // code would be stored afterwards.
    EXPECT_EQ(dlg.rgPrntAtEcr->ItemIndex(), 0);
}

} // namespace
