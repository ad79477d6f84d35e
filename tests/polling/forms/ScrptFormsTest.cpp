// The "Script List" dialog and the script listing on the offscreen platform.
#include "tests/core/framework/FrameworkFixture.h"
#include "tests/support/ScriptedMessages.h"

#include "core/framework/Machine.h"
#include "platform/print/QrDocument.h"
#include "platform/ui/testing/Shots.h"
#include "polling/Actn.h"
#include "polling/History.h"
#include "polling/PollingLibrary.h"
#include "polling/Scrpt.h"
#include "polling/forms/ScrptForms.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include <algorithm>
#include <numeric>

using namespace ecr;
using namespace ecr::test;

namespace {

// Holds two separate tEcrTest100 objects: one on which the tests build their scripts, reached
// through model(), and one owned by the machine. Scripts and actions refer to the first, so they
// must not outlive the fixture; the tests keep them as locals.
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
    // The script and history units are closed and both current machine ids cleared before the base
    // is torn down, because they are shared beyond the fixture and would carry over into the next
    // test.
    void TearDown() override {
        DoneScriptsUnit();
        DoneHistory();
        CurrentActnMachineId().clear();
        ScriptMachineId().clear();
        FrameworkTest::TearDown();
    }
    // Stores a script made of the given number of identical daily report polls, so a test can
    // choose its length freely.
    void Store(const std::string& id, int actions) {
        tScrpt s(&model());
        s.ScrptID = id;
        for (int i = 0; i < actions; ++i) {
            tActnRpt a(nullptr, model());
            a.SetActnObj(*model().FindRptByClass("tEcrRptTestDaily"));
            s.AddActn(a);
        }
        // On failure this returns from Store only; the calling test carries on without the script.
        ASSERT_TRUE(TryInsertScript(s));
    }
    std::unique_ptr<tEcrTest100> owned;
    // Plain pointer into owned, set in SetUp; it is valid only as long as owned keeps that object.
    tEcrTest100* m = nullptr;
    tEcrTest100& model() { return *m; }
    tMachine machine;
};

TEST_F(ScrptFormsTest, AddingAScriptUnderAnIdInUseIsRefusedAndAskedAgain) {
    Store("Daily", 1);
    std::vector<std::string> answers = {"Daily", "Weekly"};
    int shown = 0;
    // Stands in for the maintenance dialog: each opening enters the next answer and accepts.
    // "Daily" collides with the stored script, so the form must be opened again and gets "Weekly".
    // A third opening would make at() throw instead of reading past the end.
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
    // The refused first try and the successful second must both leave the script store free again.
    EXPECT_FALSE(ScriptsBusy());
}

TEST_F(ScrptFormsTest, ListingShowsEachScriptsActionsAndCutsALongOneAtThePage) {
    Store("Long", 80);
    Store("Short", 2);
    TQrScript listing({"Long", "Short"});
    std::vector<std::string> lines = listing.TextLines();
    // Counts the lines that contain the text, not its occurrences, so a line with two matches
    // counts once.
    auto count = [&](const std::string& part) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    // Only "Long" is cut: the notice stands for its 80 - 57 = 23 remaining actions, while both
    // actions of "Short" fit.
    EXPECT_EQ(count("More Events Not Listed."), 1);
    EXPECT_EQ(count("Script Listing"), 1);
    EXPECT_GE(count("Script Id | Actions"), 1);
    // Letter paper is 1056 design pixels: the long script shows 57 of its 80 actions.
    EXPECT_EQ(count("REPORT POLL"), 57 + 2);

    // A listing without any ids must still get through Prepare and then report itself empty.
    TQrScript empty({});
    listing.Prepare();
    empty.Prepare();
    EXPECT_TRUE(empty.IsEmpty());
}

TEST_F(ScrptFormsTest, MaintenanceReordersDeletesAndRefusesBadIdsBeforeWriting) {
    Store("Other", 1);
    tScrpt script(&model());
    script.ScrptID = "Mine";
    tActnRpt rpt(nullptr, model());
    rpt.SetActnObj(*model().FindRptByClass("tEcrRptTestDaily"));
    tActnPrgRec rec(nullptr, model());
    tActnPrgSnd snd(nullptr, model());
    script.AddActn(rpt);
    script.AddActn(rec);
    script.AddActn(snd);
    TScrptMaintContext context;
    context.Script = &script;
    context.Machine = &machine;
    TfrmScrptMaint form(nullptr, &context);
    EXPECT_EQ(form.edEcrType->text().toStdString(), "Testmaker, 100, " + model().RomName());
    ASSERT_EQ(form.lbActns->count(), 3);

    // The order starts as report, receive, send. Down gives receive, report, send; the first Up
    // restores the start and the second changes nothing.
    form.lbActns->setCurrentRow(0);
    form.UpDown1Down->click(); // the report moves below the receive
    EXPECT_EQ(form.lbActns->currentRow(), 1);
    form.UpDown1Up->click();
    form.UpDown1Up->click(); // not above the first
    EXPECT_EQ(form.lbActns->currentRow(), 0);
    // Moves the report down once more, so that the final order differs from the original and the
    // title check at the end can prove that reordering was saved.
    form.UpDown1Down->click();
    form.lbActns->setCurrentRow(2);
    form.btnDel->click(); // the send goes; the last line is selected
    EXPECT_EQ(form.lbActns->currentRow(), 1);

    ScriptedMessages boxes;
    // Both refusals are queued before the clicks, because each box comes up and is answered while
    // its click is still running.
    boxes.Expect("This Script Id is already in use.").Expect("Script ID required");
    form.edScrptId->setText("Other");
    form.btnAcpt->click();
    form.edScrptId->setText("");
    form.btnAcpt->click();
    EXPECT_TRUE(boxes.AllAnswered());
    // The form works on its own list until it is accepted: one line is already deleted there, yet
    // the script still has its old id and all three actions.
    EXPECT_EQ(script.ScrptID, "Mine");
    EXPECT_EQ(script.Actions().Count(), 3); // nothing written yet

    form.edScrptId->setText("Renamed");
    form.btnAcpt->click();
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    EXPECT_EQ(script.ScrptID, "Renamed");
    std::vector<std::string> titles;
    // Starting from null, GetNextActn moves to the first action and then on by one each call,
    // until it returns false after the last.
    tActn* a = nullptr;
    while (script.GetNextActn(a))
        titles.push_back(a->GetActnTitle());
    EXPECT_EQ(titles, (std::vector<std::string>{"PROGRAM RECEIVE", "REPORT POLL"}));
}

// An X and a Z poll of one report are told apart wherever a script's actions are listed.
TEST_F(ScrptFormsTest, ReadAndResetPollsOfOneReportAreListedApart) {
    tScrpt script(&model());
    script.ScrptID = "XZ";
    for (int mode : {0, 1}) {
        tActnRpt poll(nullptr, model());
        poll.SetActnObj(*model().FindRptByClass("tEcrRptTestDaily"));
        // The mode is set on the action's own report after SetActnObj. If both actions shared one
        // report, the second pass would turn the first poll into a Z poll too. Option 5 at 0 lists
        // as "(X, read)" and at 1 as "(Z, reset)".
        poll.Rpt()->SetOpt(5, mode);
        script.AddActn(poll);
    }
    TScrptMaintContext context;
    context.Script = &script;
    context.Machine = &machine;
    TfrmScrptMaint form(nullptr, &context);
    ASSERT_EQ(form.lbActns->count(), 2);
    EXPECT_EQ(form.lbActns->item(0)->text().toStdString(), "REPORT POLL - Daily (X, read)");
    EXPECT_EQ(form.lbActns->item(1)->text().toStdString(), "REPORT POLL - Daily (Z, reset)");
    ui::test::ShowAndShoot(&form, "ScriptMaintenanceXZ");

    form.edScrptId->setText("XZ");
    form.btnAcpt->click();
    ASSERT_EQ(form.result(), int(QDialog::Accepted));
    // The listing is given only ids, so the script has to be stored before TQrScript can find its
    // actions.
    ASSERT_TRUE(TryInsertScript(script));
    TQrScript listing({"XZ"});
    const std::vector<std::string> lines = listing.TextLines();
    // Joined into one text so that a single search covers all lines and a failed check can print
    // the whole listing.
    const std::string all = std::accumulate(lines.begin(), lines.end(), std::string(),
                                            [](std::string a, const std::string& l) { return a + l + "\n"; });
    EXPECT_NE(all.find("REPORT POLL - Daily (X, read)"), std::string::npos) << all;
    EXPECT_NE(all.find("REPORT POLL - Daily (Z, reset)"), std::string::npos) << all;
}

TEST_F(ScrptFormsTest, MaintenanceRefusesAScriptWithoutActions) {
    tScrpt script(&model());
    TScrptMaintContext context;
    context.Script = &script;
    context.Machine = &machine;
    TfrmScrptMaint form(nullptr, &context);
    ScriptedMessages boxes;
    boxes.Expect("You can not save a script with no actions.");
    // The id is valid and unused, which leaves the missing actions as the reason for refusal; the
    // script's own id must stay empty.
    form.edScrptId->setText("Empty");
    form.btnAcpt->click();
    EXPECT_TRUE(boxes.AllAnswered());
    EXPECT_EQ(script.ScrptID, "");
}

} // namespace
