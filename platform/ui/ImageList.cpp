/*
 * Holds pixmaps that all have the list's size, so an index is all that is needed to draw one. Each
 * change is made first and signalled afterwards, so a listener already sees the new count and
 * size.
 */
#include "platform/ui/ImageList.h"

#include <QPainter>

namespace ecr::ui {

TImageList::TImageList(int width, int height, QObject* parent)
    : QObject(parent), width_(width), height_(height) {}

void TImageList::SetSize(int width, int height) {
    if (width == width_ && height == height_)
        return;
    width_ = width;
    height_ = height;
    // The old images no longer fit the new size.
    images_.clear();
    emit Change();
}

int TImageList::Add(const QPixmap& image) {
    // Proportions are not kept: a 32x16 image in a 16x16 list is squeezed to half its width.
    images_.push_back(image.size() == QSize(width_, height_)
                          ? image
                          : image.scaled(width_, height_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    emit Change();
    return Count() - 1;
}

void TImageList::Delete(int index) {
    if (index < 0 || index >= Count())
        return;
    // Later images move down by one index.
    images_.erase(images_.begin() + index);
    emit Change();
}

void TImageList::Clear() {
    if (images_.empty())
        return;
    images_.clear();
    emit Change();
}

void TImageList::Draw(QPainter& canvas, int x, int y, int index) const {
    if (index >= 0 && index < Count())
        canvas.drawPixmap(x, y, images_[static_cast<size_t>(index)]);
}

} // namespace ecr::ui
