#pragma once
#include <QObject>
#include <QPixmap>

#include <vector>

class QPainter;

namespace ecr::ui {

// A list of images of one size, drawn by index. Controls that show its images
// keep a link to it: Change is raised whenever the list or its size changes,
// and the QObject's destroyed signal tells them it is gone.
class TImageList : public QObject {
    Q_OBJECT
public:
    explicit TImageList(int width = 16, int height = 16, QObject* parent = nullptr);

    int Width() const { return width_; }
    int Height() const { return height_; }
    // A new size empties the list.
    void SetSize(int width, int height);
    int Count() const { return static_cast<int>(images_.size()); }
    // Adds the image scaled to the list's size; answers its index.
    int Add(const QPixmap& image);
    void Delete(int index);
    void Clear();
    const QPixmap& Image(int index) const { return images_.at(static_cast<size_t>(index)); }
    // Draws image `index` with its top left corner at (x, y); nothing for an index out of range.
    void Draw(QPainter& canvas, int x, int y, int index) const;

signals:
    void Change();

private:
    int width_;
    int height_;
    std::vector<QPixmap> images_;
};

} // namespace ecr::ui
