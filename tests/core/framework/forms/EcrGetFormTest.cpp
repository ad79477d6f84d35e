// The model selection dialog on the offscreen platform: the nested
// "Manufacturer", "Model" and "ROM Version" steps driven through lbMfgGet.
#include "core/framework/forms/EcrGetForm.h"
#include "core/forms/SaveProgress.h"
#include "core/framework/Ecr.h"
#include "core/framework/forms/FrameworkForms.h"
#include "platform/ui/testing/Shots.h"
#include "platform/ui/testing/TextFit.h"
#include "tests/support/TempEnv.h"
#include "tests/support/TestModel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <vector>

using namespace ecr;
using namespace ecr::test;

namespace {

// What a dialog looked like just before its step ran. The values are copied because the dialog is
// usually gone when the test examines them.
struct Seen {
    QString caption;
    QStringList items;
    int current = -1;
    QSize size;
    QPoint pos;
    QString label;
    bool titleFits = false;
};

class EcrGetFormTest : public TempEnvTest {
protected:
    void SetUp() override {
        TempEnvTest::SetUp();
        RegisterTestModels();
        RegisterFrameworkForms();
    }
    void TearDown() override {
        // The test body's locals are destroyed by now, so an instance still counted here was
        // leaked by the selection.
        EXPECT_EQ(tEcrTestMfg::Live, 0);
        TempEnvTest::TearDown();
    }

    // Runs `select` while each modal dialog that opens gets the next step.
    using Step = std::function<void(QDialog&, QListWidget&)>;
    // The selection blocks in the dialogs' own event loops, so a timer that fires inside those
    // loops does the driving. On each tick it takes the active modal dialog, records it in seen
    // and queues one step for it. Nested dialogs work the same way, as the innermost one is the
    // active one. The number of dialogs must match the number of steps: both a surplus dialog and
    // an unused step fail the test.
    void Drive(std::vector<Step> steps, const std::function<void()>& select) {
        size_t next = 0;
        // Every dialog gets one step: an outer one active again after an inner one closed gets none.
        std::vector<QPointer<QWidget>> served;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // The guarded pointers turn null when a dialog is destroyed, so a new dialog at a
            // reused address is not taken for one already served.
            if (!dlg || std::find(served.begin(), served.end(), dlg) != served.end())
                return;
            served.emplace_back(dlg);
            if (next >= steps.size()) {
                ADD_FAILURE() << "unexpected dialog " << dlg->windowTitle().toStdString();
                // An unplanned dialog has to be closed, or the selection would never return and
                // the test would hang.
                QMetaObject::invokeMethod(dlg, &QDialog::reject, Qt::QueuedConnection);
                return;
            }
            auto* list = dlg->findChild<QListWidget*>("lbMfgGet");
            ASSERT_NE(list, nullptr);
            Seen s{dlg->windowTitle(), {}, list->currentRow(), dlg->size(), dlg->frameGeometry().topLeft()};
            if (auto* label = dlg->findChild<QLabel*>("lblMfgGet"))
                s.label = label->text();
            // The window manager's title bar keeps room for its buttons beside the caption.
            s.titleFits = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar"))
                                  .horizontalAdvance(dlg->windowTitle()) +
                              120 <=
                          dlg->width();
            // Only the outermost dialog is photographed and checked for clipped text.
            if (next == 0) {
                ui::test::ShowAndShoot(dlg, "ModelPickerManufacturer");
                ui::test::ExpectTextFits(dlg, "ModelPickerManufacturer");
            }
            for (int i = 0; i < list->count(); ++i)
                s.items << list->item(i)->text();
            seen.push_back(s);
            // The step runs from the event loop, as a click would.
            QMetaObject::invokeMethod(
                dlg, [dlg, list, step = steps[next]] { step(*dlg, *list); }, Qt::QueuedConnection);
            // Moves on at once, because the queued call already holds its own copy of the step.
            ++next;
        });
        // The timer must run before the selection starts, since that call returns only after the
        // last dialog has closed.
        timer.start();
        select();
        timer.stop();
        EXPECT_EQ(next, steps.size()) << "every step ran";
    }

    // Emits the list's click signal directly. No mouse event is involved and the current row stays
    // where it was, so the handler has to use the item it is given.
    static Step Click(const QString& text) {
        return [text](QDialog&, QListWidget& list) {
            const auto found = list.findItems(text, Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1) << text.toStdString();
            emit list.itemClicked(found.front());
        };
    }
    // sendEvent delivers synchronously, so the effect of a key can be checked right after the
    // call.
    static void Key(QWidget& w, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(&w, &release);
    }
    // Highlights the item with the keyboard's way there, then presses Enter.
    static Step Enter(const QString& text) {
        return [text](QDialog&, QListWidget& list) {
            list.setCurrentItem(list.findItems(text, Qt::MatchExactly).front());
            Key(list, Qt::Key_Return);
        };
    }
    // A mouse click (press and release) on the item, as the window system delivers it.
    static void MouseClick(QListWidget& list, const QString& text, bool doubleClick = false) {
        // Item rectangles are in viewport coordinates, and the viewport is also the widget that
        // receives a list's mouse events.
        const QPoint at = list.visualItemRect(list.findItems(text, Qt::MatchExactly).front()).center();
        const QPointF global = list.viewport()->mapToGlobal(QPointF(at));
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // On release the button is named as the cause but no longer listed as held down, as Qt
            // reports it.
            QMouseEvent e(type, QPointF(at), global, Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(list.viewport(), &e);
        }
        // The double-click event comes on top of the first press and release, so the dialog sees
        // both a plain click and a double click.
        if (doubleClick) {
            QMouseEvent e(QEvent::MouseButtonDblClick, QPointF(at), global, Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
            QApplication::sendEvent(list.viewport(), &e);
        }
    }
    static Step Cancel() {
        return [](QDialog& dlg, QListWidget&) { dlg.reject(); };
    }

    std::vector<Seen> seen;
};

TEST_F(EcrGetFormTest, NestedChoicesYieldTheChosenRomVersionOnly) {
    std::unique_ptr<tEcr> chosen;
    // The three steps answer manufacturer, model and ROM version in turn; each choice but the last
    // opens the next dialog on top.
    Drive({Click("Testmaker"), Click("200"), Enter("A")}, [&] { chosen = tEcr::CreateSelect(); });
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->ClassName(), "tEcrTest200A");
    EXPECT_EQ(tEcrTestMfg::Live, 1) << "only the chosen object survives";

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].caption, "Select Manufacturer");
    EXPECT_EQ(seen[0].items, QStringList{"Testmaker"});
    EXPECT_EQ(seen[1].caption, "Select Model");
    EXPECT_EQ(seen[1].items, (QStringList{"100", "200"}));
    // Rows count from 0, so with "100" and "200" the last item is row 1.
    EXPECT_EQ(seen[1].current, 1) << "the last item is selected";
    EXPECT_EQ(seen[2].caption, "Select ROM Version");
    EXPECT_EQ(seen[2].items, (QStringList{"A", "B"}));
    EXPECT_GE(seen[0].size.width(), 191);
    EXPECT_GE(seen[0].size.height(), 156);
    // Each says what to choose, shows its whole caption and opens cascaded from the one before.
    EXPECT_EQ(seen[0].label, "Choose the register's manufacturer:");
    EXPECT_EQ(seen[1].label, "Choose the register's model:");
    EXPECT_EQ(seen[2].label, "Choose the register's ROM version:");
    for (const Seen& s : seen)
        EXPECT_TRUE(s.titleFits) << s.caption.toStdString();
    // The offset is relative to the dialog before, so the third opens 64 pixels right of and below
    // the first.
    EXPECT_EQ(seen[1].pos, seen[0].pos + QPoint(32, 32));
    EXPECT_EQ(seen[2].pos, seen[1].pos + QPoint(32, 32));
    chosen.reset();
}

// OK chooses the highlighted item (the last one when the step opens); Cancel cancels.
TEST_F(EcrGetFormTest, OkChoosesTheHighlightedItemAndCancelCancels) {
    // Makes a step that clicks a button by its object name. If the button is missing, the step
    // rejects the dialog itself so that the selection can still return.
    auto press = [](const char* button) {
        return [button](QDialog& dlg, QListWidget&) {
            auto* b = dlg.findChild<QPushButton*>(button);
            if (!b) {
                ADD_FAILURE() << "no " << button;
                dlg.reject();
                return;
            }
            EXPECT_TRUE(b->isVisible());
            b->click();
        };
    };
    std::unique_ptr<tEcr> chosen;
    // Nothing is highlighted by hand, so OK takes Testmaker, then "200", then "B", which leads to
    // tEcrTest200B.
    Drive({press("btnOK"), press("btnOK"), press("btnOK")}, [&] { chosen = tEcr::CreateSelect(); });
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->ClassName(), "tEcrTest200B") << "the last of each list";
    chosen.reset();
    // The recorded dialogs add up over several runs of Drive within one test.
    seen.clear();
    Drive({press("btnOK"), press("btnCancel")}, [&] { chosen = tEcr::CreateSelect(); });
    EXPECT_EQ(chosen, nullptr);
}

// The keyboard: arrows move without choosing, Enter chooses, Escape cancels.
TEST_F(EcrGetFormTest, ArrowsMoveEnterChoosesEscapeCancels) {
    std::unique_ptr<tEcr> chosen;
    int rowAfterUp = -1;
    bool stillOpen = false;
    // The steps write to locals by reference. That holds because Drive returns only after the
    // selection has ended.
    Drive({Enter("Testmaker"),
           [&](QDialog& dlg, QListWidget& list) {
               Key(list, Qt::Key_Up); // from "200" (the last) to "100"
               rowAfterUp = list.currentRow();
               stillOpen = dlg.isVisible();
               // Back down to "200", which has ROM versions; choosing "100" would finish the
               // selection without a third dialog for Escape.
               Key(list, Qt::Key_Down);
               Key(list, Qt::Key_Return);
           },
           [&](QDialog&, QListWidget& list) { Key(list, Qt::Key_Escape); }},
          [&] { chosen = tEcr::CreateSelect(); });
    EXPECT_EQ(rowAfterUp, 0);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(chosen, nullptr); // the ROM version was cancelled
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[2].caption, "Select ROM Version");
}

// The second click of a double click lands on the dialog the first click opened: it is
// swallowed, and that dialog waits for a choice of its own.
TEST_F(EcrGetFormTest, TheSecondClickOfADoubleClickNeverChoosesInTheNextDialog) {
    const int savedInterval = QApplication::doubleClickInterval();
    // The interval is a setting of the whole application, so the test saves it first and puts it
    // back before its assertions can end it early.
    QApplication::setDoubleClickInterval(0); // no earlier choice counts
    std::unique_ptr<tEcr> chosen;
    int modelRow = -1;
    Drive({[](QDialog&, QListWidget& list) { MouseClick(list, "Testmaker"); },
           [&](QDialog& dlg, QListWidget& list) {
               QApplication::setDoubleClickInterval(60000); // this click is "within" the double click
               // If this click were accepted, the highlight would move to row 0 and "100" would be
               // chosen at once. The row and the visible dialog show that it was ignored.
               MouseClick(list, "100", true);               // the double click's second half
               modelRow = list.currentRow();
               EXPECT_TRUE(dlg.isVisible());
               QApplication::setDoubleClickInterval(0);
               // With the interval at 0 the same click counts as a fresh one, which proves that
               // clicks are held back for a time and not blocked for good.
               MouseClick(list, "100"); // a click of its own
           }},
          [&] { chosen = tEcr::CreateSelect(); });
    QApplication::setDoubleClickInterval(savedInterval);
    EXPECT_EQ(modelRow, 1) << "the highlight stays on the last item";
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->ClassName(), "tEcrTest100");
    chosen.reset();
}

TEST_F(EcrGetFormTest, AModelWithoutVariantsClosesBothDialogs) {
    std::unique_ptr<tEcr> chosen;
    // "100" has no ROM versions, so the model choice is final and closes the manufacturer dialog
    // as well: two dialogs, not three.
    Drive({Click("Testmaker"), Click("100")}, [&] { chosen = tEcr::CreateSelect(); });
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(chosen->ClassName(), "tEcrTest100");
    EXPECT_EQ(seen.size(), 2u);
    chosen.reset();
}

TEST_F(EcrGetFormTest, CancellingTheRomVersionYieldsNothingAndFreesEveryInstance) {
    std::unique_ptr<tEcr> chosen;
    // Cancelling the innermost step abandons the whole selection instead of returning to the model
    // list. TearDown then checks that no instance is left.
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
    // The view interface does not give access to its window, so the form is looked up among the
    // application's top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* f = qobject_cast<TfmSaveProgress*>(w))
            form = f;
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->OvcMSaveProgress->Percent(), 66);
    view.reset();
}

} // namespace
