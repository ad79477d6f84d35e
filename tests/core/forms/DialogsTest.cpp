/*
 * Tests the wait message and the save progress window as a caller uses them: create, change a text
 * or the meter, show, then look at the result. Layout, centring, percent limits and the painted
 * colour are checked. The tests need a running QApplication, since they create and show real
 * widgets.
 */
#include "core/forms/SaveProgress.h"
#include "core/forms/WaitMessage.h"

#include <QApplication>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <gtest/gtest.h>

using namespace ecr;

namespace {

// One pixel of slack is needed because QRect::center() rounds to whole pixels: a frame covering 0
// to 265 has its centre at 132, not 132.5.
bool centred(QWidget& w) {
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    QPoint d = w.frameGeometry().center() - screen.center();
    return std::abs(d.x()) <= 1 && std::abs(d.y()) <= 1;
}

TEST(WaitMessageTest, LayoutAndCallerText) {
    TfrmWaitMessage w;
    EXPECT_EQ(w.windowTitle(), "Database Message");
    EXPECT_EQ(w.size(), QSize(266, 81));
    EXPECT_TRUE(w.windowFlags() & Qt::Tool);
    EXPECT_FALSE(w.windowFlags() & Qt::WindowCloseButtonHint);
    // The object name and the public member must lead to the same label. ASSERT stops the test
    // here, before a null label could be used.
    auto* label = w.findChild<QLabel*>("OpenMessage");
    ASSERT_EQ(label, w.OpenMessage);
    EXPECT_EQ(label->text(), "Opening Database... Please Wait");
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(label->font().pixelSize(), 20);

    // Changed before show() and checked again at the end, so showing the window must not restore
    // the default text.
    label->setText("Initializing Variables... Please Wait");
    w.show();
    // Lets Qt deliver the pending show and move events before position and visibility are checked.
    QApplication::processEvents();
    EXPECT_FALSE(w.isModal());
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(centred(w));
    EXPECT_EQ(w.OpenMessage->text(), "Initializing Variables... Please Wait");
}

TEST(SaveProgressTest, MeterFollowsTheCaller) {
    TfmSaveProgress w;
    EXPECT_EQ(w.windowTitle(), "Save Progress");
    EXPECT_EQ(w.size(), QSize(223, 78));
    auto* meter = w.findChild<ui::TOvcMeter*>("OvcMSaveProgress");
    ASSERT_EQ(meter, w.OvcMSaveProgress);
    EXPECT_EQ(meter->Percent(), 0);
    EXPECT_EQ(meter->Orientation(), Qt::Horizontal);
    EXPECT_TRUE(meter->ShowPercent());
    EXPECT_EQ(meter->UsedColor(), QColor(0, 255, 0));

    w.setWindowTitle("Getting Script List");
    w.show();
    QApplication::processEvents();
    EXPECT_TRUE(centred(w));
    const int total = 7;
    for (int done = 1; done <= total; ++done) {
        // Integer division gives 14, 28, 42 and so on; the last step is 700 / 7 = 100, which the
        // "100%" check below relies on.
        meter->SetPercent(done * 100 / total);
        QApplication::processEvents();
        EXPECT_EQ(meter->Percent(), done * 100 / total);
    }
    EXPECT_EQ(meter->PercentText(), "100%");
    // Values outside 0 to 100 are limited to the nearest end instead of being refused.
    meter->SetPercent(250);
    EXPECT_EQ(meter->Percent(), 100);
    meter->SetPercent(-5);
    EXPECT_EQ(meter->Percent(), 0);
}

TEST(SaveProgressTest, FilledPartIsLime) {
    TfmSaveProgress w;
    w.OvcMSaveProgress->SetPercent(50);
    w.show();
    QApplication::processEvents();
    QImage img = w.OvcMSaveProgress->grab().toImage();
    // Sample points are fractions of the image's own size, which may exceed the widget's size on a
    // scaled display.
    const int y = img.height() / 2;
    // Left quarter filled, right quarter not (away from the centred text).
    EXPECT_EQ(QColor(img.pixel(img.width() / 8, y)), QColor(Qt::green)); // lime is #00ff00
    EXPECT_NE(QColor(img.pixel(img.width() * 7 / 8, y)), QColor(Qt::green));
}

} // namespace
