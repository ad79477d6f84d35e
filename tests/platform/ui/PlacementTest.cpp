// A dialog opened while a session window shows its progress goes beside it,
// within the screen, covering as little of it as the screen allows.
#include "platform/ui/Placement.h"

#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

namespace ecr::ui {
namespace {

struct PlaceCase {
    const char* name;
    QRect keep;
    QRect expected;
};

TEST(Placement, BesideTheWindowWhereTheScreenHasRoomElseWhereItCoversLeast) {
    const QRect screen(0, 0, 1440, 900);
    const QSize size(240, 340);
    const PlaceCase cases[] = {
        {"room on the right", QRect(100, 100, 600, 400), QRect(708, 100, 240, 340)},
        {"room on the left only", QRect(900, 100, 540, 400), QRect(652, 100, 240, 340)},
        {"room below only", QRect(0, 50, 1440, 400), QRect(0, 458, 240, 340)},
        {"no room: the least covered", QRect(0, 0, 1300, 900), QRect(1200, 0, 240, 340)},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect place = PlaceClearOf(size, {c.keep}, screen);
        EXPECT_EQ(place, c.expected);
        EXPECT_TRUE(screen.contains(place));
    }
}

TEST(Placement, ADialogShownMovesClearOfTheKeptWindows) {
    QWidget progress;
    progress.setWindowTitle("Communicate");
    progress.resize(400, 300);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    progress.move(screen.center() - QPoint(200, 150));
    progress.show();
    TKeepClearWindows previous = SetKeepClearWindows([&] { return std::vector<QWidget*>{&progress}; });
    QDialog selector;
    selector.resize(150, 200);
    KeepClearWhenShown(&selector);
    selector.show();
    EXPECT_FALSE(selector.frameGeometry().intersects(progress.frameGeometry()))
        << "selector " << selector.frameGeometry().x() << "," << selector.frameGeometry().y();
    // With nothing to keep clear, it stays where it was put.
    selector.hide();
    progress.hide();
    selector.move(10, 10);
    selector.show();
    EXPECT_EQ(selector.pos(), QPoint(10, 10));
    SetKeepClearWindows(previous);
}

} // namespace
} // namespace ecr::ui
