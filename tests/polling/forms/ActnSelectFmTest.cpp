// The "Select Action" dialog driven offscreen through SelectActn: its list of
// kinds, a chosen table or report coming back as a copy made for no machine,
// a cancelled chooser closing it with Cancel.
#include "tests/core/framework/FrameworkFixture.h"
#include "tests/core/framework/forms/ModalDriver.h"

#include "core/framework/EcrPrg.h"
#include "core/framework/EcrRpt.h"
#include "platform/base/Messages.h"
#include "polling/Actn.h"
#include "polling/PollingLibrary.h"
#include "polling/forms/ActnSelectFm.h"

#include <gtest/gtest.h>

#include <QListWidget>

using namespace ecr;
using namespace ecr::test;

namespace {

// Puts fake choosers behind the real dialog. A test sets the answer, clicks a kind in the list,
// and reads back which chooser was asked and what the dialog returned.
class ActnSelectFmTest : public FrameworkTest {
protected:
    void SetUp() override {
        FrameworkTest::SetUp();
        RegisterPollingLibrary();
        RegisterPollingForms();
        ecr_ = std::make_unique<tEcrTest100>();
        // The choosers answer as the test says: the chosen name, or cancel when empty.
        RegisterFakeForm("TfmEcrPrgSlct", [this](ui::FormContext* ctx, const std::string&) {
            // The cast relies on the dialog passing its select context to both chooser forms by
            // name.
            auto* sel = static_cast<TEcrSelectContext*>(ctx);
            kindSeen = sel->Kind;
            if (answer.empty())
                return int(mrCancel);
            // The chooser hands back a clone, so the model's own table is not what ends up in the
            // action.
            sel->ChosenPrg = sel->Ecr->ClonePrgByName(answer);
            return int(mrOk);
        });
        RegisterFakeForm("TfmEcrRptSlct", [this](ui::FormContext* ctx, const std::string&) {
            auto* sel = static_cast<TEcrSelectContext*>(ctx);
            // Reports have a chooser form of their own, so the fake notes 2 itself, while the
            // program chooser reports the kind the dialog put in the context.
            kindSeen = 2;
            if (answer.empty())
                return int(mrCancel);
            sel->ChosenRpt = sel->Ecr->CloneRptByName(answer);
            return int(mrOk);
        });
    }
    void TearDown() override {
        // The machine id is shared by the whole process, so it is cleared to keep it out of the
        // next test.
        CurrentActnMachineId().clear();
        FrameworkTest::TearDown();
    }

    // Clicks the row of `title` in the dialog's action list.
    static ModalStep ClickKind(const QString& title, QStringList* listed = nullptr,
                               QString* caption = nullptr) {
        // The step runs after this function has returned, so it captures by value: the title is
        // copied, but the strings behind the two pointers must outlive the drive.
        return [=](QDialog& dlg) {
            auto* lb = Named<QListWidget>(dlg, "lbActn");
            ASSERT_NE(lb, nullptr);
            if (caption)
                *caption = dlg.windowTitle();
            if (listed)
                for (int i = 0; i < lb->count(); ++i)
                    *listed << lb->item(i)->text();
            const auto found = lb->findItems(title, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << title.toStdString();
            lb->setCurrentItem(found.front());
            // Selecting an item in code does not raise the click signal, so it is emitted by hand.
            emit lb->itemClicked(found.front());
        };
    }

    std::unique_ptr<tEcrTest100> ecr_;
    tEcr& model() { return *ecr_; }
    std::string answer;
    // Stays at -1 until a chooser is asked.
    int kindSeen = -1;
};

struct ChoiceCase {
    const char* title;
    const char* answer;
    int chooserKind; // 0 send list, 1 save list, 2 reports
    const char* className;
    const char* dispTitle;
};
// Lets the test framework name a failing case by its title instead of dumping the bytes of the
// struct.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.title;
}

class ActnSelectChoiceTest : public ActnSelectFmTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ActnSelectChoiceTest, ChosenObjectComesBackAsACopyForNoMachine) {
    const ChoiceCase& c = GetParam();
    answer = c.answer;
    CurrentActnMachineId() = "SOMEWHERE"; // left by an earlier reader: the copy must not follow it
    std::unique_ptr<tActn> action;
    QStringList listed;
    QString caption;
    // One step is enough, because the choosers are fakes that return at once and open no window to
    // drive.
    const size_t steps =
        DriveModals({ClickKind(c.title, &listed, &caption)}, [&] { SelectActn(nullptr, action, model()); });
    EXPECT_EQ(steps, 1u);
    EXPECT_EQ(caption, "Select Action");
    EXPECT_EQ(listed, QStringList({"PROGRAM SEND", "PROGRAM RECEIVE", "REPORT POLL"}));
    EXPECT_EQ(kindSeen, c.chooserKind);
    ASSERT_TRUE(action);
    EXPECT_EQ(action->ClassName(), c.className);
    EXPECT_EQ(action->DispTitle(), c.dispTitle);
    // The action has no machine even though the shared id names one, and that id must come out of
    // the call unchanged.
    EXPECT_EQ(action->Machine(), nullptr);
    EXPECT_EQ(action->ModelName, "100");
    EXPECT_EQ(CurrentActnMachineId(), "SOMEWHERE");

    // A cancelled chooser closes the dialog with Cancel: nothing comes back.
    answer.clear();
    std::unique_ptr<tActn> none;
    DriveModals({ClickKind(c.title)}, [&] { SelectActn(nullptr, none, model()); });
    EXPECT_EQ(none, nullptr);
}

// Departments appears twice on purpose: the same name must lead to chooser kind 0 and a send
// action, or kind 1 and a receive action. The display title is the kind, a dash and the chosen
// name.
INSTANTIATE_TEST_SUITE_P(Kinds, ActnSelectChoiceTest,
                         ::testing::Values(ChoiceCase{"PROGRAM SEND", "Departments", 0, "tActnPrgSnd",
                                                      "PROGRAM SEND - Departments"},
                                           ChoiceCase{"PROGRAM RECEIVE", "Departments", 1, "tActnPrgRec",
                                                      "PROGRAM RECEIVE - Departments"},
                                           ChoiceCase{"REPORT POLL", "Daily", 2, "tActnRpt",
                                                      "REPORT POLL - Daily"}));

TEST_F(ActnSelectFmTest, ClosingTheDialogLeavesTheVariableEmpty) {
    std::unique_ptr<tActn> action;
    // The dialog is rejected before any kind is clicked, unlike the cancelled chooser above.
    DriveModals({[](QDialog& dlg) {
                    EXPECT_NE(Named<QListWidget>(dlg, "lbActn"), nullptr);
                    dlg.reject();
                }},
                [&] { SelectActn(nullptr, action, model()); });
    EXPECT_EQ(action, nullptr);
}

TEST_F(ActnSelectFmTest, ClientAreaAndListName) {
    std::unique_ptr<tActn> action;
    TActnSelectContext context;
    context.Ecr = &model();
    context.Action = &action;
    // Built directly and never run, so only its layout is checked. The context and the action are
    // declared first and so outlive the form that points to them.
    TfmActnSelect form(nullptr, &context);
    EXPECT_EQ(form.objectName(), "TfmActnSelect");
    EXPECT_EQ(form.size(), QSize(169, 120));
    EXPECT_EQ(form.lbActn->objectName(), "lbActn");
    EXPECT_EQ(form.lbActn->count(), 3);
}

} // namespace
