// Status texts the operator reads on coloured rows reach the 4.5:1 contrast of
// normal text: the WCAG ratio, and the text colour chosen for each background.
#include "platform/ui/Contrast.h"

#include <gtest/gtest.h>

namespace ecr::ui {
namespace {

TEST(Contrast, TheRatioIsTheWcagOne) {
    struct Case {
        QColor a, b;
        double ratio;
    };
    const Case cases[] = {
        {Qt::black, Qt::white, 21.0},
        {Qt::white, Qt::white, 1.0},
        {QColor(0, 128, 0), QColor(255, 255, 0), 4.78}, // green on yellow
        {Qt::white, QColor(128, 128, 0), 4.20},         // white on olive
        {Qt::white, QColor(128, 128, 128), 3.95},       // white on gray
        {QColor(255, 0, 0), Qt::white, 4.0},            // red on white
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(ContrastRatio(c.a, c.b), c.ratio, 0.01)
            << c.a.name().toStdString() << " on " << c.b.name().toStdString();
        EXPECT_DOUBLE_EQ(ContrastRatio(c.a, c.b), ContrastRatio(c.b, c.a));
    }
}

// The colours of the status rows and lines: each text is drawn in a colour
// that reads at 4.5:1 on its background, of its own hue where one does.
TEST(Contrast, EveryStatusTextReadsOnItsBackground) {
    const QColor yellow(255, 255, 0), white(Qt::white);
    struct Case {
        const char* what;
        QColor text, background;
    };
    const Case cases[] = {
        {"schedule Successfull selected", QColor(0, 128, 0), yellow},
        {"schedule In Process selected", QColor(0, 0, 255), yellow},
        {"schedule Partial selected", QColor(128, 0, 0), yellow},
        {"schedule Failed selected", QColor(255, 0, 0), yellow},
        {"schedule Failed", QColor(255, 0, 0), white},
        {"history User Cancel", white, QColor(128, 128, 0)},
        {"history Failed", white, QColor(128, 128, 128)},
        {"history Retry", white, QColor(0, 128, 128)},
        {"history Active", white, QColor(128, 0, 0)},
        {"history Pending", white, QColor(0, 0, 128)},
        {"history Retry Success", white, QColor(128, 0, 128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QColor drawn = ReadableOn(c.text, c.background);
        EXPECT_GE(ContrastRatio(drawn, c.background), 4.5);
        if (ContrastRatio(c.text, c.background) >= 4.5) {
            EXPECT_EQ(drawn, c.text) << "a readable colour is kept";
        } else if (c.text.toHsl().hslSaturation() > 0) {
            EXPECT_EQ(drawn.toHsl().hslHue(), c.text.toHsl().hslHue()) << "its own hue";
        }
    }
}

} // namespace
} // namespace ecr::ui
