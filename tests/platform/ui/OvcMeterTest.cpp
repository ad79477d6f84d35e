/*
 * Checks a meter widget in two ways: through its percent, text and extent accessors, and by
 * grabbing it into an image and reading single pixels. Each test builds its own meter and gives it
 * a percent before comparing, so no state passes between them. The pixel tests fix the size first,
 * because the expected edge follows from it.
 */
#include "platform/ui/OvcMeter.h"

#include <QImage>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace ecr::ui {
namespace {

TEST(OvcMeter, PercentIsClampedAndShownAsText) {
    TOvcMeter meter;
    QSignalSpy changed(&meter, &TOvcMeter::PercentChanged);
    // The order of the pairs sets the signal count below: 33, 66, 100 and the fall to 0 each
    // change the value, which makes four.
    const std::pair<int, int> cases[] = {{33, 33}, {66, 66}, {100, 100}, {150, 100}, {-5, 0}, {0, 0}};
    for (auto [set, shown] : cases) {
        meter.SetPercent(set);
        EXPECT_EQ(meter.Percent(), shown) << set;
        EXPECT_EQ(meter.PercentText(), QString::number(shown) + "%");
    }
    EXPECT_EQ(changed.count(), 4) << "150 after 100 and 0 after -5 change nothing";
    meter.SetShowPercent(false);
    EXPECT_EQ(meter.PercentText(), QString());
}

QColor PixelAt(TOvcMeter& meter, int x, int y) {
    return meter.grab().toImage().pixelColor(x, y);
}

TEST(OvcMeter, FilledPartIsLimeAndTheRestTheWindowColour) {
    TOvcMeter meter;
    meter.resize(200, 20);
    meter.SetPercent(45);
    EXPECT_EQ(meter.FilledExtent(), 90);
    const QColor window = meter.palette().color(QPalette::Window);
    // Away from the centred text.
    EXPECT_EQ(PixelAt(meter, 5, 10), QColor(0, 255, 0));
    // 45 percent of 200 columns is 90, so columns 0 to 89 are filled and the two probes stand on
    // either side of that edge.
    EXPECT_EQ(PixelAt(meter, 89, 2), QColor(0, 255, 0));
    EXPECT_EQ(PixelAt(meter, 91, 2), window);
    EXPECT_EQ(PixelAt(meter, 195, 10), window);

    meter.SetUsedColor(Qt::blue);
    meter.SetUnusedColor(Qt::white);
    meter.SetPercent(100);
    EXPECT_EQ(PixelAt(meter, 195, 2), QColor(Qt::blue));
    meter.SetPercent(0);
    EXPECT_EQ(PixelAt(meter, 2, 2), QColor(Qt::white));
}

TEST(OvcMeter, VerticalMeterFillsFromTheBottom) {
    TOvcMeter meter;
    meter.SetOrientation(Qt::Vertical);
    meter.SetShowPercent(false);
    meter.resize(20, 100);
    meter.SetPercent(25);
    EXPECT_EQ(PixelAt(meter, 10, 99), QColor(0, 255, 0));
    // A quarter of 100 rows fills rows 75 to 99, so 76 lies just inside and 70 above the edge.
    EXPECT_EQ(PixelAt(meter, 10, 76), QColor(0, 255, 0));
    EXPECT_EQ(PixelAt(meter, 10, 70), meter.palette().color(QPalette::Window));
}

} // namespace
} // namespace ecr::ui
