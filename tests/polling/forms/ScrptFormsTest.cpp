// The "Script List" dialog and the script listing on the offscreen platform.
#include "tests/core/framework/FrameworkFixture.h"
#include "tests/support/ScriptedMessages.h"

#include "core/framework/Machine.h"
#include "platform/print/QrDocument.h"
#include "polling/Actn.h"
#include "polling/History.h"
#include "polling/PollingLibrary.h"
#include "polling/Scrpt.h"
#include "polling/forms/ScrptForms.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <algorithm>

using namespace ecr;
using namespace ecr::test;

namespace {

class ScrptFormsTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        RegisterPollingLibrary();
        RegisterScriptForms();
        owned = std::make_unique<tEcrTest100>();
        m = owned.get();
        machine.MachineId = "REG1";
        machine.CommPort = "PORT1";
        machine.SetEcr(std::make_unique<tEcrTest100>());
    }
    void TearDown() override {
        DoneScriptsUnit();
        DoneHistory();
        CurrentActnMachineId().clear();
        ScriptMachineId().clear();
        FrameworkTest::TearDown();
    }
    void Store(const std::string& id, int actions) {
        tScrpt s(&model());
        s.ScrptID = id;
        for (int i = 0; i < actions; ++i) {
            tActnRpt a(nullptr, model());
            a.SetActnObj(*model().FindRptByClass("tEcrRptTestDaily"));
            s.AddActn(a);
        }
        ASSERT_TRUE(TryInsertScript(s));
    }
    std::unique_ptr<tEcrTest100> owned;
    tEcrTest100* m = nullptr;
    tEcrTest100& model() { return *m; }
    tMachine machine;
};

TEST_F(ScrptFormsTest, AddingAScriptUnderAnIdInUseIsRefusedAndAskedAgain) {
    Store("Daily", 1);
    std::vector<std::string> answers = {"Daily", "Weekly"};
    int shown = 0;
    RegisterFakeForm("TfrmScrptMaint", [&](ui::FormContext* context, const std::string&) {
        auto& c = ui::ContextAs<TScrptMaintContext>(context);
        c.Script->ScrptID = answers.at(size_t(shown++));
        return int(mrOk);
    });
    TScrptSelectContext context;
    context.Ecr = &model();
    context.Machine = &machine;
    TfmScrptSelct form(nullptr, &context);
    ASSERT_EQ(form.ListedIds(), (std::vector<std::string>{"Daily"}));

    ScriptedMessages boxes;
    boxes.Expect("Script ID Already In Use, Please Use A Different ID");
    tScrpt script(&model());
    form.AddScrpt(script);
    EXPECT_TRUE(boxes.AllAnswered());
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(form.ListedIds(), (std::vector<std::string>{"Daily", "Weekly"}));
    EXPECT_TRUE(GetScript("Weekly"));
    EXPECT_FALSE(ScriptsBusy());
}

TEST_F(ScrptFormsTest, ListingShowsEachScriptsActionsAndCutsALongOneAtThePage) {
    Store("Long", 80);
    Store("Short", 2);
    TQrScript listing({"Long", "Short"});
    std::vector<std::string> lines = listing.TextLines();
    auto count = [&](const std::string& part) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_EQ(count("More Events Not Listed."), 1);
    EXPECT_EQ(count("Script Listing"), 1);
    EXPECT_GE(count("Script Id | Actions"), 1);
    // Letter paper is 1056 design pixels: the long script shows 57 of its 80 actions.
    EXPECT_EQ(count("REPORT POLL"), 57 + 2);

    TQrScript empty({});
    listing.Prepare();
    empty.Prepare();
    EXPECT_TRUE(empty.IsEmpty());
}

} // namespace
