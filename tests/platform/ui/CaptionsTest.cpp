// Windows shown while titles are kept whole are wide enough for their caption
// beside the title bar's buttons; a window whose maximum is narrower keeps it.
#include "platform/ui/Captions.h"

#include <QDialog>

#include <gtest/gtest.h>

namespace ecr::ui {
namespace {

TEST(Captions, AWindowShownKeepsItsWholeTitle) {
    KeepTitlesWhole(true);
    QDialog ranges;
    ranges.setWindowTitle("Consolidation Ranges");
    ranges.resize(120, 200);
    ranges.show();
    EXPECT_GE(ranges.width(), TitleWidth(ranges));
    EXPECT_GT(TitleWidth(ranges), 120);
    EXPECT_EQ(ranges.height(), 200);

    QDialog fixed;
    fixed.setWindowTitle("Consolidation Ranges");
    fixed.setFixedSize(110, 90);
    fixed.show();
    EXPECT_EQ(fixed.width(), 110) << "a fixed size stays";

    QDialog wide;
    wide.setWindowTitle("Help");
    wide.resize(500, 100);
    wide.show();
    EXPECT_EQ(wide.width(), 500) << "never narrowed";
    KeepTitlesWhole(false);

    QDialog off;
    off.setWindowTitle("Consolidation Ranges");
    off.resize(120, 200);
    off.show();
    EXPECT_EQ(off.width(), 120);
}

} // namespace
} // namespace ecr::ui
