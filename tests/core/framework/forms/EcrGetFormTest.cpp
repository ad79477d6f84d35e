// The model selection dialog on the offscreen platform: the nested
// "Manufacturer", "Model" and "ROM Version" steps driven through lbMfgGet.
#include "core/framework/forms/EcrGetForm.h"
#include "core/forms/SaveProgress.h"
#include "core/framework/Ecr.h"
#include "core/framework/forms/FrameworkForms.h"
#include "tests/support/TempEnv.h"
#include "tests/support/TestModel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

using namespace ecr;
using namespace ecr::test;

namespace {

struct Seen {
    QString caption;
    QStringList items;
    int current = -1;
    QSize size;
};

class EcrGetFormTest : public TempEnvTest {
protected:
    void SetUp() override {
        TempEnvTest::SetUp();
        RegisterTestModels();
        RegisterFrameworkForms();
    }
    void TearDown() override {
        EXPECT_EQ(tEcrTestMfg::Live, 0);
        TempEnvTest::TearDown();
    }

    // Runs `select` while each modal dialog that opens gets the next step.
    using Step = std::function<void(QDialog&, QListWidget&)>;
    void Drive(std::vector<Step> steps, const std::function<void()>& select) {
        size_t next = 0;
        // A nested dialog's parent becomes the active modal widget again while the
        // chain unwinds: each dialog gets one step, however often it is active.
        std::vector<QPointer<QDialog>> handled;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dlg || std::find(handled.begin(), handled.end(), dlg) != handled.end())
                return;
            handled.emplace_back(dlg);
            if (next >= steps.size()) {
                ADD_FAILURE() << "unexpected dialog " << dlg->windowTitle().toStdString();
                QMetaObject::invokeMethod(dlg, &QDialog::reject, Qt::QueuedConnection);
                return;
            }
            auto* list = dlg->findChild<QListWidget*>("lbMfgGet");
            ASSERT_NE(list, nullptr);
            Seen s{dlg->windowTitle(), {}, list->currentRow(), dlg->size()};
            for (int i = 0; i < list->count(); ++i)
                s.items << list->item(i)->text();
            seen.push_back(s);
            // The step runs from the event loop, as a click would.
            QMetaObject::invokeMethod(
                dlg, [dlg, list, step = steps[next]] { step(*dlg, *list); }, Qt::QueuedConnection);
            ++next;
        });
        timer.start();
        select();
        timer.stop();
        EXPECT_EQ(next, steps.size()) << "every step ran";
    }

    static Step Click(const QString& text) {
        return [text](QDialog&, QListWidget& list) {
            const auto found = list.findItems(text, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << text.toStdString();
            emit list.itemClicked(found.front());
        };
    }
    static Step Move(const QString& text) {
        return [text](QDialog&, QListWidget& list) {
            list.setCurrentItem(list.findItems(text, Qt::MatchExactly).front());
        };
    }
    static Step Cancel() {
        return [](QDialog& dlg, QListWidget&) { dlg.reject(); };
    }

    std::vector<Seen> seen;
};

TEST_F(EcrGetFormTest, NestedChoicesYieldTheChosenRomVersionOnly) {
    std::unique_ptr<tEcr> chosen;
    Drive({Click("Testmaker"), Click("200"), Move("A")}, [&] { chosen = tEcr::CreateSelect(); });
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->ClassName(), "tEcrTest200A");
    EXPECT_EQ(tEcrTestMfg::Live, 1) << "only the chosen object survives";

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].caption, "Select Manufacturer");
    EXPECT_EQ(seen[0].items, QStringList{"Testmaker"});
    EXPECT_EQ(seen[1].caption, "Select Model");
    EXPECT_EQ(seen[1].items, (QStringList{"100", "200"}));
    EXPECT_EQ(seen[1].current, 1) << "the last item is selected";
    EXPECT_EQ(seen[2].caption, "Select ROM Version");
    EXPECT_EQ(seen[2].items, (QStringList{"A", "B"}));
    EXPECT_EQ(seen[0].size, QSize(191, 156));
    chosen.reset();
}

TEST_F(EcrGetFormTest, AModelWithoutVariantsClosesBothDialogs) {
    std::unique_ptr<tEcr> chosen;
    Drive({Click("Testmaker"), Click("100")}, [&] { chosen = tEcr::CreateSelect(); });
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->ClassName(), "tEcrTest100");
    EXPECT_EQ(seen.size(), 2u);
    chosen.reset();
}

TEST_F(EcrGetFormTest, CancellingTheRomVersionYieldsNothingAndFreesEveryInstance) {
    std::unique_ptr<tEcr> chosen;
    Drive({Click("Testmaker"), Click("200"), Cancel()}, [&] { chosen = tEcr::CreateSelect(); });
    EXPECT_EQ(chosen, nullptr);
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(EcrGetFormTest, ClosingTheFirstDialogCancels) {
    std::unique_ptr<tEcr> chosen;
    Drive({Cancel()}, [&] { chosen = tEcr::CreateSelect(); });
    EXPECT_EQ(chosen, nullptr);
}

TEST_F(EcrGetFormTest, TheSaveProgressViewMovesItsMeter) {
    tEcrPrgTestDept prg;
    std::unique_ptr<TProgressView> view = ShowSaveProgress(prg);
    ASSERT_NE(view, nullptr);
    view->SetPercent(66);
    TfmSaveProgress* form = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TfmSaveProgress*>(w))
            form = f;
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->OvcMSaveProgress->Percent(), 66);
    view.reset();
}

} // namespace
