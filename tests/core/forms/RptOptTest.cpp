// Report option dialogs: the options each variant writes on Accept, the print
// item mapping and the registers of an inline system.
#include "MntFixture.h"

#include "core/forms/EcrRptOpt.h"
#include "core/framework/EcrRpt.h"
#include "platform/ui/Help.h"
#include "platform/ui/HelpTopics.h"

#include <gtest/gtest.h>

using namespace ecr;
using namespace ecr::test;

namespace ecr::test {

// The inline preset of the test family: one record naming the registers.
class tEcrPrgSharp750InlinePreset : public tEcrPrgTest {
public:
    std::string PrgName() const override { return "Inline Preset"; }
    TTableDef TableDefinition() const override {
        TTableDef def;
        def.fields.push_back({"Line", pxShort});
        // The names count from 1, as SetRegisters and the dialogs' boxes do; each number has up to
        // six characters.
        for (int n = 1; n <= 16; ++n)
            def.fields.push_back({"Register " + std::to_string(n), pxAlpha, 6});
        // The first field alone, Line, is the key.
        def.indexes.push_back(PrimaryIndex(1));
        return def;
    }
    const std::vector<TTestField>& Layout() const override {
        // Static, because the method returns a reference that has to stay valid after the call.
        static const std::vector<TTestField> layout{{TTestField::Bcd, 0, 1, "Line"}};
        return layout;
    }
};

} // namespace ecr::test

namespace {

// Gives each test a model with zeroed options and one of its reports. The dialogs are built over
// that report, read its options when created and write them back on Accept.
class RptOptTest : public MntTest {
protected:
    void SetUp() override {
        MntTest::SetUp();
        model = std::make_unique<tEcrTest100>();
        // Borrowed from the model, so it is valid only as long as the model is.
        rpt = model->Rpt(1);
        ASSERT_NE(rpt, nullptr);
    }
    void TearDown() override {
        // Frees the model, and with it the report and any preset added, before the base clears up
        // what they were using.
        model.reset();
        MntTest::TearDown();
    }
    // Adds the inline preset with these register numbers (1..16).
    void SetRegisters(const std::vector<std::string>& numbers) {
        auto preset = std::make_unique<tEcrPrgSharp750InlinePreset>();
        TTable& t = preset->OpenPrgTable();
        // Leaves exactly one record, whatever an earlier use of the table stored.
        t.EmptyTable();
        t.Append();
        t.FieldByName("Line").SetAsInteger(1);
        // The list counts from 0 and the field names from 1. A list shorter than 16 leaves the
        // remaining registers null.
        for (size_t n = 0; n < numbers.size(); ++n)
            t.FieldByName("Register " + std::to_string(n + 1)).SetAsString(numbers[n]);
        t.Post();
        // Closed before the hand-over, so a dialog has to open the table itself and is expected to
        // close it again.
        t.Close();
        // The model owns the preset from here on; it can no longer be reached through this
        // pointer.
        model->AddPrg(std::move(preset));
    }
    // The dialog has no parent, so the returned pointer is what frees it. Options must be set
    // before this call, because the dialog loads them while it is created.
    template <class F> std::unique_ptr<F> Make() {
        return std::unique_ptr<F>(TfmEcrRptOpt::Create<F>(nullptr, rpt));
    }

    std::unique_ptr<tEcrTest100> model;
    tEcrRpt* rpt = nullptr;
};

TEST_F(RptOptTest, HelpOpensTheReportsPage) {
    ui::SetHelpFile(std::filesystem::path(HELP_DIR) / "ODhelp.hlp");
    std::vector<std::filesystem::path> opened;
    // Replaces the viewer with one that only records the page and reports success, so nothing
    // opens on the screen.
    ui::THelpViewer previous = ui::SetHelpViewer([&](const std::filesystem::path& page) {
        opened.push_back(page);
        return true;
    });
    auto dlg = Make<TfmEcrRptOptSharp>();
    dlg->btnHelp->click();
    // Viewer and help file are restored before the ASSERT, which could leave the test early and
    // pass the changes on to others.
    ui::SetHelpViewer(previous);
    ui::SetHelpFile("ODhelp.hlp");
    ASSERT_EQ(opened.size(), 1u);
    // The help file's name only gives the folder: what opens is the HTML page of the reports
    // topic.
    EXPECT_EQ(opened[0].filename().string(), std::string(ui::help::kReports) + ".html");
}

TEST_F(RptOptTest, PrintItemsMapToTheRegisterCodes) {
    // Pairs of dialog item and stored code. Item 0, no print at the register, is stored as 3, and
    // item 1, receipt and journal, as 0, so the item's index must never be stored as it is.
    const std::pair<int, int> mapping[] = {{0, 3}, {1, 0}, {2, 2}, {3, 1}};
    for (auto [item, opt] : mapping) {
        SCOPED_TRACE(item);
        EXPECT_EQ(PrintOptOfItem(item), opt);
        EXPECT_EQ(PrintItemOfOpt(opt), item);
        auto dlg = Make<TfmEcrRptOptSharp>();
        dlg->rgPrntAtEcr->SetItemIndex(item);
        dlg->btnAccept->click();
        EXPECT_EQ(rpt->GetOpt(2), opt);
        EXPECT_EQ(dlg->result(), mrOk);
        // A fresh dialog has to translate the stored code back, which proves that loading and
        // saving are each other's inverse.
        auto again = Make<TfmEcrRptOptSharp>();
        EXPECT_EQ(again->rgPrntAtEcr->ItemIndex(), item) << "loaded back to the same item";
    }
    rpt->SetOpt(2, 7); // an unknown code leaves the initial item
    EXPECT_EQ(Make<TfmEcrRptOptSharp>()->rgPrntAtEcr->ItemIndex(), 0);
}

// Option 1 holds the area, 2 the print choice, 5 the mode and 6 the zero skip. Each dialog writes
// only the options it shows.
TEST_F(RptOptTest, SharpDialogWritesAreaModeAndZeroSkip) {
    auto dlg = Make<TfmEcrRptOptSharp>();
    EXPECT_EQ(dlg->windowTitle(), "Report Options");
    EXPECT_EQ(dlg->size(), QSize(426, 316));
    EXPECT_EQ(dlg->rgArea->title(), "Area to Poll");
    EXPECT_EQ(dlg->rgArea->Item(0), "Daily ( X1/Z1 area)");
    EXPECT_EQ(dlg->rgPrntAtEcr->Item(0), "Do NOT print a report at the register");
    EXPECT_EQ(dlg->RgZeroSkip->Item(1), "All Items");
    // These three store the item's index directly, so zeroed options give item 0; the print choice
    // below is the exception.
    for (TRadioGroup* g : {dlg->rgArea, dlg->rgMode, dlg->RgZeroSkip})
        EXPECT_EQ(g->ItemIndex(), 0) << g->objectName().toStdString();
    EXPECT_EQ(dlg->rgPrntAtEcr->ItemIndex(), 1) << "Opts[2] = 0: receipt and journal";
    dlg->rgArea->SetItemIndex(1);
    dlg->rgMode->SetItemIndex(1);
    dlg->RgZeroSkip->SetItemIndex(1);
    dlg->btnAccept->click();
    EXPECT_EQ(rpt->GetOpt(1), 1);
    // The print choice was not touched, so item 1 goes back as the 0 it was loaded from.
    EXPECT_EQ(rpt->GetOpt(2), 0);
    EXPECT_EQ(rpt->GetOpt(5), 1);
    EXPECT_EQ(rpt->GetOpt(6), 1);
    EXPECT_EQ(rpt->GetOpt(7), 0) << "the Sharp dialog leaves the registers alone";
}

TEST_F(RptOptTest, LoadClampsAsTheRadioGroupDoes) {
    rpt->SetOpt(1, 5);  // above the last item: the last
    rpt->SetOpt(5, -1); // negative: none
    rpt->SetOpt(6, 1);
    auto dlg = Make<TfmEcrRptOptSharp>();
    // The group has two items, so 5 is held to the last index, 1.
    EXPECT_EQ(dlg->rgArea->ItemIndex(), 1);
    EXPECT_EQ(dlg->rgMode->ItemIndex(), -1);
    EXPECT_EQ(dlg->RgZeroSkip->ItemIndex(), 1);
}

TEST_F(RptOptTest, CancelWritesNothing) {
    auto dlg = Make<TfmEcrRptOptSharp410>();
    dlg->rgArea->SetItemIndex(1);
    dlg->btnCancel->click();
    EXPECT_EQ(dlg->result(), mrCancel);
    // All ten options are still 0, so the changed area has not reached the report.
    EXPECT_EQ(rpt->Opts, (std::array<int32_t, 10>{}));
}

TEST_F(RptOptTest, Sharp410AlwaysWritesStandAlone) {
    // A stored 2 means all registers; Accept must replace it, since this dialog has no choice for
    // it.
    rpt->SetOpt(7, 2);
    auto dlg = Make<TfmEcrRptOptSharp410>();
    EXPECT_EQ(dlg->rgPrntAtEcr->Item(0), "Do NOT print a report at the Register");
    EXPECT_EQ(dlg->rgPrntAtEcr->Item(3), "Print report on Receipt");
    dlg->rgPrntAtEcr->SetItemIndex(3);
    dlg->btnAccept->click();
    EXPECT_EQ(rpt->GetOpt(7), 1);
    // Item 3, the receipt, is stored as code 1 according to the same mapping.
    EXPECT_EQ(rpt->GetOpt(2), 1);
}

// Opts[7] loaded into the 750 and 3300 dialogs and written back untouched.
struct RegisterCase {
    // Becomes the last part of the test's name.
    const char* name;
    // A set of bits: bit 0 is stand-alone, bit 1 all registers, and bit n + 1 register n, so
    // register 1 is worth 4 and register 16 is bit 17.
    int32_t stored;
    bool standAlone, all;
    std::vector<int> checked; // register boxes
    // Differs from the stored value where loading had to normalize it.
    int32_t saved;
};

class RegisterOptsTest : public RptOptTest, public ::testing::WithParamInterface<RegisterCase> {};

// Both dialogs share the consolidation group, so each must load the stored value alike and save
// the same result.
TEST_P(RegisterOptsTest, LoadAndSave) {
    const RegisterCase& c = GetParam();
    // Registers 1 to 4, 6 and 16 have real numbers; 5 is "000000" and 7 to 15 are empty, so the
    // cases can name used and unused registers.
    SetRegisters({"000101", "000102", "000103", "000104", "000000", "000106", "", "", "", "", "", "", "", "",
                  "", "000116"});
    rpt->SetOpt(7, c.stored);
    // Compares the two general boxes and collects the checked registers by number; register n sits
    // at index n - 1.
    auto check = [&](TConsolidationGroup& g) {
        EXPECT_EQ(g.cbStandAlone->isChecked(), c.standAlone);
        EXPECT_EQ(g.cbAll->isChecked(), c.all);
        std::vector<int> checked;
        for (int n = 1; n <= 16; ++n)
            if (g.cbRegs[n - 1]->isChecked())
                checked.push_back(n);
        EXPECT_EQ(checked, c.checked);
    };
    {
        auto dlg = Make<TfmEcrRptOptSharp750>();
        check(*dlg->gbConsolidation);
        dlg->btnAccept->click();
        EXPECT_EQ(rpt->GetOpt(7), c.saved);
    }
    // The first dialog has saved its result over the option, so the stored value is set again for
    // the second one.
    rpt->SetOpt(7, c.stored);
    auto dlg = Make<TfmEcrRptOptSharp3300>();
    check(*dlg->gbConsolidation);
    dlg->btnAccept->click();
    EXPECT_EQ(rpt->GetOpt(7), c.saved);
}

// Zero counts as stand-alone and is saved as 1. In 2 + 4 the bit for all wins and register 1's bit
// is dropped, leaving 2. With only bit 6, register 5, nothing can be checked, and an empty choice
// is saved as 1.
INSTANTIATE_TEST_SUITE_P(
    Opts7, RegisterOptsTest,
    ::testing::Values(RegisterCase{"Zero", 0, true, false, {}, 1},
                      RegisterCase{"StandAlone", 1, true, false, {}, 1},
                      RegisterCase{"AllWithBits", 2 + 4, false, true, {}, 2},
                      RegisterCase{"Registers",
                                   (1 << 2) | (1 << 4) | (1 << 17),
                                   false,
                                   false,
                                   {1, 3, 16},
                                   (1 << 2) | (1 << 4) | (1 << 17)},
                      // Register 5's preset number is "000000": disabled, its bit dropped.
                      RegisterCase{"UnusedSlot", (1 << 3) | (1 << 6), false, false, {2}, 1 << 3},
                      RegisterCase{"OnlyUnusedSlot", 1 << 6, false, false, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RptOptTest, RegisterBoxesShowThePresetNumbers) {
    // Only two registers are given: one real number and one unused; the other fourteen stay null.
    SetRegisters({"000101", "000000"});
    auto dlg = Make<TfmEcrRptOptSharp750>();
    EXPECT_EQ(dlg->size(), QSize(376, 351));
    EXPECT_EQ(dlg->gbConsolidation->title(), "Consolidation");
    auto* cb01 = dlg->findChild<QCheckBox*>("cb01");
    auto* cb02 = dlg->findChild<QCheckBox*>("cb02");
    auto* cb03 = dlg->findChild<QCheckBox*>("cb03");
    ASSERT_TRUE(cb01 && cb02 && cb03);
    EXPECT_EQ(cb01->text(), "000101");
    EXPECT_TRUE(cb01->isEnabled());
    EXPECT_EQ(cb02->text(), "000000");
    // An unused number is still shown, but its box cannot be checked.
    EXPECT_FALSE(cb02->isEnabled());
    EXPECT_EQ(cb03->text(), "");
    EXPECT_TRUE(dlg->InlineRegsPresent);
    EXPECT_FALSE(model->FindPrgByClass(kInlinePresetClass)->Table()->Active()) << "closed again";
}

// The preset record exists here, but a register counts only with a number other than "000000".
TEST_F(RptOptTest, InlineRegsPresentNeedsANumber) {
    SetRegisters(std::vector<std::string>(16, "000000"));
    EXPECT_FALSE(Make<TfmEcrRptOptSharp750>()->InlineRegsPresent);
}

// Without a preset there is nothing to show in the boxes, so they keep the numbers 1 to 16 of the
// design.
TEST_F(RptOptTest, ModelWithoutInlinePresetKeepsDesignCaptions) {
    auto dlg = Make<TfmEcrRptOptSharp750>();
    EXPECT_EQ(dlg->findChild<QCheckBox*>("cb16")->text(), "16");
    EXPECT_FALSE(dlg->InlineRegsPresent);
}

// Stand-alone, all and the registers are three exclusive choices, though several registers may be
// checked together. Clicks are used so that the boxes' own handlers run.
TEST_F(RptOptTest, ConsolidationBoxesAreExclusive) {
    auto dlg = Make<TfmEcrRptOptSharp750>();
    TConsolidationGroup& g = *dlg->gbConsolidation;
    // Writes the group as 18 characters: S for stand-alone, A for all, then an x or a dot for each
    // of the 16 registers.
    auto state = [&] {
        std::string s =
            std::string(g.cbStandAlone->isChecked() ? "S" : "-") + (g.cbAll->isChecked() ? "A" : "-");
        for (QCheckBox* b : g.cbRegs)
            s += b->isChecked() ? "x" : ".";
        return s;
    };
    ASSERT_EQ(state(), "S-................");
    g.cbRegs[2]->click();
    // Checking register 3 clears stand-alone; the next click shows that a second register leaves
    // the first one checked.
    EXPECT_EQ(state(), "--..x.............");
    g.cbRegs[15]->click();
    EXPECT_EQ(state(), "--..x............x");
    g.cbAll->click();
    // Checking all clears both registers.
    EXPECT_EQ(state(), "-A................");
    g.cbRegs[0]->click();
    EXPECT_EQ(state(), "--x...............");
    g.cbRegs[0]->click(); // unchecking a register box also clears both
    EXPECT_EQ(state(), "--................");
    g.cbStandAlone->click();
    EXPECT_EQ(state(), "S-................");
    g.cbStandAlone->click(); // unchecking changes nothing else
    EXPECT_EQ(state(), "--................");
    dlg->btnAccept->click();
    EXPECT_EQ(rpt->GetOpt(7), 1) << "no box checked is written as stand-alone";
}

TEST_F(RptOptTest, DialogsNeedAReportAsOwner) {
    // A program is not a report, and the option dialogs need one to load from, so creating the
    // dialog fails at the cast.
    EXPECT_THROW(TfmEcrRptOpt::Create<TfmEcrRptOptSharp>(nullptr, prg.get()), ui::EInvalidCast);
    std::unique_ptr<TfmEcrRptOpt> base(TfmEcrRptOpt::Create<TfmEcrRptOpt>(nullptr, prg.get()));
    EXPECT_EQ(base->size(), QSize(555, 318)) << "the base takes any owner";
}

// A report whose option dialog is the Sharp one, run through MntRptOpts.
class tEcrRptTestOpts : public tEcrRptTestDaily {
public:
    // The dialog is created through this registered name, so the class itself is not referred to
    // by the report.
    std::string GetOptFrmClass() const override { return "TfmEcrRptOptSharp750"; }
};

// MntRptOpts shows the dialog modally and returns whether it was accepted; only then do the
// options change.
TEST_F(RptOptTest, MntRptOptsRunsTheRegisteredDialog) {
    tEcrRptTestOpts opts;
    // Cancel runs first on the same report, so its check still finds option 5 at 0, before Accept
    // sets it to 1.
    for (bool accept : {false, true}) {
        SCOPED_TRACE(accept ? "Accept" : "Cancel");
        QString title;
        bool result = false;
        WhileModal([&] { result = opts.MntRptOpts(); },
                   [&](QWidget& w) {
                       title = w.windowTitle();
                       // The cast relies on the class name given by GetOptFrmClass above; the two
                       // must be changed together.
                       auto& dlg = static_cast<TfmEcrRptOptSharp750&>(w);
                       dlg.rgMode->SetItemIndex(1);
                       (accept ? dlg.btnAccept : dlg.btnCancel)->click();
                   });
        // Run through the report, the dialog takes the report's name as its title in place of
        // "Report Options".
        EXPECT_EQ(title, "Daily");
        EXPECT_EQ(result, accept);
        EXPECT_EQ(opts.GetOpt(5), accept ? 1 : 0);
    }
    tEcrRptTestDaily none;
    EXPECT_TRUE(none.MntRptOpts()) << "TfmEcrRptOptNone: accepted without a dialog";
}

} // namespace
