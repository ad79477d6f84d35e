// The wait messages the framework's logic shows (ShowWaitMessage) once the framework's
// forms are registered: one "Database Message" window serves them all.
#include "core/forms/WaitMessage.h"
#include "core/framework/EcrForms.h"
#include "core/framework/forms/FrameworkForms.h"
#include "platform/ui/testing/Shots.h"
#include "tests/support/EventLoop.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QWidget>

#include <vector>

using namespace ecr;
using ecr::test::RunUntil;

namespace {

std::vector<TfrmWaitMessage*> WaitWindows() {
    std::vector<TfrmWaitMessage*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* wait = qobject_cast<TfrmWaitMessage*>(w))
            found.push_back(wait);
    return found;
}

// Counts the times a widget is hidden.
class HideCounter : public QObject {
public:
    int hides = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        hides += e->type() == QEvent::Hide ? 1 : 0;
        return false;
    }
};

TEST(WaitMessageViewTest, OneWindowShowsTheNewestWaitAndHidesAMomentAfterTheLast) {
    RegisterFrameworkForms();
    TfrmWaitMessage* window = nullptr;
    {
        auto first = ShowWaitMessage("Opening New Table... Please Wait");
        ASSERT_EQ(WaitWindows().size(), 1u);
        window = WaitWindows().front();
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->OpenMessage->text(), "Opening New Table... Please Wait");
        {
            // A wait opened inside another (a store nested in another's message pump).
            auto nested = ShowWaitMessage("Loading Scripts...");
            EXPECT_EQ(WaitWindows(), std::vector<TfrmWaitMessage*>{window});
            EXPECT_EQ(window->OpenMessage->text(), "Loading Scripts...");
        }
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->OpenMessage->text(), "Opening New Table... Please Wait");
    }
    EXPECT_TRUE(RunUntil([&] { return !window->isVisible(); }));
    EXPECT_EQ(WaitWindows(), std::vector<TfrmWaitMessage*>{window});

    // Waits one after another come up in the same window, which stays up between them.
    HideCounter counter;
    window->installEventFilter(&counter);
    for (const char* text : {"Opening New Table... Please Wait", "Loading Schedules..."}) {
        auto wait = ShowWaitMessage(text);
        EXPECT_EQ(WaitWindows(), std::vector<TfrmWaitMessage*>{window});
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->OpenMessage->text(), text);
        ui::test::ShowAndShoot(window,
                               std::string("WaitMessageAgain-") + (text[0] == 'O' ? "Table" : "Schedules"));
    }
    EXPECT_EQ(counter.hides, 0);
    EXPECT_TRUE(RunUntil([&] { return !window->isVisible(); }));
    EXPECT_EQ(counter.hides, 1);
    window->removeEventFilter(&counter);
}

} // namespace
