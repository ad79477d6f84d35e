// The program and report selection dialogs driven offscreen through the
// model's SelectAPrg, SelectPrgs and SelectARpt.
#include "core/framework/Ecr.h"
#include "core/framework/forms/EcrPrgSlctFmU.h"
#include "core/framework/forms/EcrRptSlctFmU.h"
#include "core/framework/forms/FrameworkForms.h"
#include "platform/ui/testing/Shots.h"
#include "platform/ui/testing/TextFit.h"
#include "tests/core/framework/forms/ModalDriver.h"
#include "tests/support/TempEnv.h"
#include "tests/support/TestModel.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace ecr;
using namespace ecr::test;

namespace {

// What Look found in the dialog before acting on it; the tests compare it after the dialog is
// gone.
struct SeenDialog {
    QString caption;
    QStringList items;
    bool acceptVisible = false;
    QString label;
};

class SelectionFormsTest : public TempEnvTest {
protected:
    void SetUp() override {
        TempEnvTest::SetUp();
        RegisterTestModels();
        RegisterFrameworkForms();
        model = std::make_unique<tEcrTest200A>();
    }

    // Records the dialog's list, then runs `act` on it.
    ModalStep Look(const char* list, std::function<void(QDialog&, QListWidget&)> act) {
        // The step captures the fixture and the bare name pointer, so it must run while the test
        // is alive and the name must be a literal or live as long.
        return [this, list, act](QDialog& dlg) {
            auto* lb = Named<QListWidget>(dlg, list);
            // A failed assertion only leaves this step. The dialog then stays open until
            // DriveModals rejects it after its grace time, so the test fails instead of hanging.
            ASSERT_NE(lb, nullptr);
            SeenDialog s;
            s.caption = dlg.windowTitle();
            for (int i = 0; i < lb->count(); ++i)
                s.items << lb->item(i)->text();
            // isHidden tells whether the button itself was hidden, whatever the state of the
            // dialog around it; isVisible would also be false while the dialog is not shown.
            if (auto* accept = Named<QPushButton>(dlg, "Accept"))
                s.acceptVisible = !accept->isHidden();
            // The two dialogs name their label differently, so both names are tried and the one
            // that exists supplies the text.
            for (const char* name : {"lblPrgSlct", "lblRptSlct"})
                if (auto* label = Named<QLabel>(dlg, name))
                    s.label = label->text();
            // Stored before `act` runs, because `act` may close the dialog. A second Look in the
            // same test overwrites the first one's record.
            seen = s;
            act(dlg, *lb);
        };
    }
    // Imitates a click without mouse events: the item is made current first, then the signal is
    // raised by hand. The text must match exactly one item, otherwise the step stops here.
    static void Click(QListWidget& lb, const QString& text) {
        const auto found = lb.findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        lb.setCurrentItem(found.front());
        emit lb.itemClicked(found.front());
    }
    // QPushButton::click does nothing on a disabled button, so a press without effect does not
    // fail here; the caller has to check the outcome.
    static void Press(QDialog& dlg, const char* button) {
        auto* b = Named<QPushButton>(dlg, button);
        ASSERT_NE(b, nullptr) << button;
        b->click();
    }

    std::unique_ptr<tEcr> model;
    SeenDialog seen;
};

// One kind of program selection with the caption of its several-mode dialog and the names
// expected, in list order.
struct KindCase {
    int kind;
    const char* listCaption;
    QStringList names;
};
// GoogleTest finds this by argument lookup and prints it for a failing parameter in place of the
// raw bytes.
void PrintTo(const KindCase& c, std::ostream* os) {
    *os << "kind " << c.kind;
}

class ProgramKinds : public SelectionFormsTest, public ::testing::WithParamInterface<KindCase> {};

// The ways a person chooses the highlighted name; a click alone only highlights it.
enum class Way { Enter, DoubleClick, Accept };
struct WayCase {
    Way way;
    const char* name;
};
const WayCase kWays[] = {{Way::Enter, "Enter"}, {Way::DoubleClick, "double click"}, {Way::Accept, "Accept"}};

// Acts on the list's current item, so Click has to come first. The button's name is a parameter
// because the program dialog calls it "Accept" and the report dialog "btnAccept".
void Choose(QDialog& dlg, QListWidget& lb, Way way, const char* acceptButton) {
    switch (way) {
    case Way::Enter:
        QTest::keyClick(&lb, Qt::Key_Return);
        break;
    case Way::DoubleClick:
        emit lb.itemDoubleClicked(lb.currentItem());
        break;
    case Way::Accept: {
        auto* accept = Named<QPushButton>(dlg, acceptButton);
        ASSERT_NE(accept, nullptr);
        // Checked before the click, since a disabled button would swallow it and leave the dialog
        // open.
        EXPECT_TRUE(accept->isVisible() && accept->isEnabled());
        accept->click();
        break;
    }
    }
}

TEST_P(ProgramKinds, OneProgramModeChoosesOnEnterDoubleClickOrAcceptNeverOnAClick) {
    const KindCase& c = GetParam();
    for (const WayCase& w : kWays) {
        SCOPED_TRACE(w.name);
        std::unique_ptr<tEcrPrg> chosen;
        // The last name is picked, so for kind 0 it is "Texts", the second item; a dialog that
        // just returned its first item would fail there.
        const QString pick = c.names.back();
        bool openAfterClick = false;
        DriveModals({Look("lbPrgSlct",
                          [&](QDialog& dlg, QListWidget& lb) {
                              Click(lb, pick);
                              // QDialog's result is Rejected until the dialog is accepted, so both
                              // conditions together mean that it is still open and nothing was
                              // chosen.
                              openAfterClick = dlg.isVisible() && dlg.result() == QDialog::Rejected;
                              // The picture is needed once, so one way and one kind out of the
                              // nine combinations take it.
                              if (w.way == Way::Accept && c.kind == 0) {
                                  ui::test::ShowAndShoot(&dlg, "ProgramSelector");
                                  ui::test::ExpectTextFits(&dlg, "ProgramSelector");
                              }
                              Choose(dlg, lb, w.way, "Accept");
                          })},
                    [&] { chosen = model->SelectAPrg(c.kind); });
        EXPECT_TRUE(openAfterClick) << "a click only highlights";
        EXPECT_EQ(seen.caption, "Program Selector");
        EXPECT_EQ(seen.items, c.names);
        EXPECT_TRUE(seen.acceptVisible);
        EXPECT_EQ(seen.label, "Select a program or cancel");
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->PrgName(), pick.toStdString());
        EXPECT_EQ(chosen->Owner(), model.get()) << "the copy belongs to the model";
        // Prg counts from 1, hence the inclusive upper bound.
        for (int i = 1; i <= model->PrgCount(); ++i)
            EXPECT_NE(model->Prg(i), chosen.get()) << "a copy, not the model's own table";
    }
}

TEST_P(ProgramKinds, SeveralModeNamesTheListAndHandsOverEverySelectedProgram) {
    const KindCase& c = GetParam();
    std::unique_ptr<tEcr::TPrgChoice> chosen;
    DriveModals({Look("lbPrgSlct",
                      [&](QDialog& dlg, QListWidget& lb) {
                          // Selecting the items one by one keeps them together only in a list that
                          // allows several selections; in a single-selection list the last would
                          // replace the others. Kind 0, with two names, shows the difference.
                          for (int i = 0; i < lb.count(); ++i)
                              lb.item(i)->setSelected(true);
                          emit lb.itemClicked(lb.item(0)); // a click alone does not close it
                          EXPECT_TRUE(dlg.isVisible());
                          Press(dlg, "Accept");
                      })},
                [&] { chosen = model->SelectPrgs(c.kind); });
    EXPECT_EQ(seen.caption, c.listCaption);
    EXPECT_TRUE(seen.acceptVisible);
    ASSERT_NE(chosen, nullptr);
    QStringList names;
    // The choice is walked in its own order, so comparing the collected names with the list also
    // checks that order.
    for (const auto& [name, prg] : *chosen) {
        names << QString::fromStdString(name);
        ASSERT_NE(prg, nullptr);
        EXPECT_EQ(prg->PrgName(), name);
    }
    EXPECT_EQ(names, c.names) << "in list order";
}

// Kind 0 offers "Texts" as well as "Departments"; kinds 1 and 2 offer "Departments" alone.
INSTANTIATE_TEST_SUITE_P(Kinds, ProgramKinds,
                         ::testing::Values(KindCase{0, "Programs To Send", {"Departments", "Texts"}},
                                           KindCase{1, "Programs To Save", {"Departments"}},
                                           KindCase{2, "Programs To Maintain", {"Departments"}}));

TEST_F(SelectionFormsTest, AcceptWithNothingSelectedClosesWithAnEmptyChoice) {
    std::unique_ptr<tEcr::TPrgChoice> chosen;
    DriveModals({Look("lbPrgSlct", [&](QDialog& dlg, QListWidget&) { Press(dlg, "Accept"); })},
                [&] { chosen = model->SelectPrgs(0); });
    // An accepted dialog yields a choice even when it is empty; null is the answer for a cancelled
    // one, so callers can tell the two apart.
    ASSERT_NE(chosen, nullptr) << "closed with OK";
    EXPECT_TRUE(chosen->empty());
}

TEST_F(SelectionFormsTest, AcceptOnAnEmptyListDoesNothing) {
    tEcr empty; // a model without tables
    std::unique_ptr<tEcr::TPrgChoice> chosen;
    bool stayedOpen = false;
    // Accept is pressed first and must leave the dialog open; Cancel then ends the blocking
    // SelectPrgs call. The visibility is noted between the two, as it is gone afterwards.
    DriveModals({Look("lbPrgSlct",
                      [&](QDialog& dlg, QListWidget&) {
                          Press(dlg, "Accept");
                          stayedOpen = dlg.isVisible();
                          Press(dlg, "btnCancel");
                      })},
                [&] { chosen = empty.SelectPrgs(1); });
    EXPECT_TRUE(stayedOpen);
    EXPECT_TRUE(seen.items.isEmpty());
    EXPECT_EQ(chosen, nullptr);
}

TEST_F(SelectionFormsTest, CancelChoosesNoProgram) {
    std::unique_ptr<tEcrPrg> chosen;
    DriveModals({Look("lbPrgSlct", [&](QDialog& dlg, QListWidget&) { Press(dlg, "btnCancel"); })},
                [&] { chosen = model->SelectAPrg(0); });
    EXPECT_EQ(chosen, nullptr);
}

TEST_F(SelectionFormsTest, ReportsNamedAlikeAreListedOnceAndTheFirstIsCopied) {
    for (const WayCase& w : kWays) {
        SCOPED_TRACE(w.name);
        std::unique_ptr<tEcrRpt> chosen;
        bool openAfterClick = false;
        // By character code "DAILY" comes before "Daily": the first of the two is listed and copied.
        DriveModals({Look("lbRptSlct",
                          [&](QDialog& dlg, QListWidget& lb) {
                              Click(lb, "DAILY");
                              openAfterClick = dlg.isVisible() && dlg.result() == QDialog::Rejected;
                              if (w.way == Way::Accept) {
                                  ui::test::ShowAndShoot(&dlg, "ReportSelection");
                                  ui::test::ExpectTextFits(&dlg, "ReportSelection");
                              }
                              Choose(dlg, lb, w.way, "btnAccept");
                          })},
                    [&] { chosen = model->SelectARpt(); });
        EXPECT_TRUE(openAfterClick) << "a click only highlights";
        EXPECT_EQ(seen.caption, "Report Selection");
        EXPECT_EQ(seen.label, "Select a report  or cancel");
        EXPECT_EQ(seen.items, QStringList{"DAILY"});
        ASSERT_NE(chosen, nullptr);
        // Both reports read the same in the list apart from case, so the class name is what shows
        // which of them was copied.
        EXPECT_EQ(chosen->ClassName(), "tEcrRptTestDailyCopy");
        EXPECT_EQ(chosen->Owner(), model.get());
    }
}

TEST_F(SelectionFormsTest, CancellingTheReportSelectionChoosesNone) {
    std::unique_ptr<tEcrRpt> chosen;
    DriveModals({Look("lbRptSlct", [&](QDialog& dlg, QListWidget&) { Press(dlg, "btnCancel"); })},
                [&] { chosen = model->SelectARpt(); });
    EXPECT_EQ(chosen, nullptr);
}

// A table known only by its name.
class tEcrPrgNamed : public tEcrPrg {
public:
    explicit tEcrPrgNamed(std::string name) : name_(std::move(name)) {}
    std::string PrgName() const override { return name_; }

private:
    std::string name_;
};

// The form is built directly and not executed, since its constructor already fills the list. By
// character code the order would be "Alpha", "Gamma", "beta"; ignoring case, "beta" comes between
// the other two.
TEST_F(SelectionFormsTest, TheProgramListIsSortedIgnoringCase) {
    tEcr mixed;
    for (const char* name : {"beta", "Alpha", "Gamma"})
        mixed.AddPrg(std::make_unique<tEcrPrgNamed>(name));
    TEcrSelectContext context;
    context.Ecr = &mixed;
    context.Kind = 2;
    context.Several = true;
    TfmEcrPrgSlct form(nullptr, &context);
    QStringList names;
    for (int i = 0; i < form.lbPrgSlct->count(); ++i)
        names << form.lbPrgSlct->item(i)->text();
    EXPECT_EQ(names, (QStringList{"Alpha", "beta", "Gamma"}));
}

} // namespace
