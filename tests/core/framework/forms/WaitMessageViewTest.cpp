// The wait messages the framework's logic shows (ShowWaitMessage) once the framework's
// forms are registered: one "Database Message" window serves them all.
#include "core/forms/WaitMessage.h"
#include "core/framework/EcrForms.h"
#include "core/framework/forms/FrameworkForms.h"
#include "platform/ui/testing/Shots.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <vector>

using namespace ecr;

namespace {

std::vector<TfrmWaitMessage*> WaitWindows() {
    std::vector<TfrmWaitMessage*> found;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* wait = qobject_cast<TfrmWaitMessage*>(w))
            found.push_back(wait);
    return found;
}

TEST(WaitMessageViewTest, OneWindowShowsTheNewestWaitAndHidesAfterTheLast) {
    RegisterFrameworkForms();
    {
        auto first = ShowWaitMessage("Opening New Table... Please Wait");
        ASSERT_EQ(WaitWindows().size(), 1u);
        TfrmWaitMessage* window = WaitWindows().front();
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
    ASSERT_EQ(WaitWindows().size(), 1u);
    TfrmWaitMessage* window = WaitWindows().front();
    EXPECT_FALSE(window->isVisible());

    // The next waits, one after another, come up in the same window.
    for (const char* text : {"Opening New Table... Please Wait", "Loading Schedules..."}) {
        auto wait = ShowWaitMessage(text);
        EXPECT_EQ(WaitWindows(), std::vector<TfrmWaitMessage*>{window});
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(window->OpenMessage->text(), text);
        ui::test::ShowAndShoot(window, std::string("WaitMessageAgain-") + (text[0] == 'O' ? "Table" : "Schedules"));
    }
    EXPECT_FALSE(window->isVisible());
}

} // namespace
