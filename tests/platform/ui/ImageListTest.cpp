// The image list: images kept at the list's size, drawn by index, and a
// change notice for every change.
#include "platform/ui/ImageList.h"

#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <gtest/gtest.h>

namespace ecr::ui {
namespace {

TEST(ImageList, ImagesKeepTheListsSizeAndEveryChangeIsAnnounced) {
    TImageList list(8, 8);
    QSignalSpy changes(&list, &TImageList::Change);
    QPixmap big(32, 16);
    big.fill(Qt::green);
    EXPECT_EQ(list.Add(big), 0);
    EXPECT_EQ(list.Image(0).size(), QSize(8, 8));
    QPixmap small(8, 8);
    small.fill(Qt::red);
    EXPECT_EQ(list.Add(small), 1);
    EXPECT_EQ(changes.count(), 2);

    QImage canvas(20, 10, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    {
        QPainter p(&canvas);
        list.Draw(p, 10, 1, 1);
        list.Draw(p, 0, 0, 5); // out of range: nothing
    }
    EXPECT_EQ(QColor(canvas.pixel(12, 4)), QColor(Qt::red));
    EXPECT_EQ(QColor(canvas.pixel(2, 4)), QColor(Qt::white));

    list.Delete(0);
    EXPECT_EQ(list.Count(), 1);
    list.SetSize(8, 8); // unchanged: no notice
    EXPECT_EQ(changes.count(), 3);
    list.SetSize(16, 12);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.Height(), 12);
    EXPECT_EQ(changes.count(), 4);
}

} // namespace
} // namespace ecr::ui
