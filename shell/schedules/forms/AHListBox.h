#pragma once
#include "platform/ui/ImageList.h"

#include <QFont>
#include <QListWidget>
#include <QPointer>
#include <QStyle>

#include <functional>

namespace ecr {

// The list box of the calendar forms: draws its own items with an optional
// image, a coloured or framed selection bar in its own font, and optional
// alternating row colours. Colours are colour-dialog values (red | green << 8
// | blue << 16).
class TAHListBox : public QListWidget {
    Q_OBJECT
public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };
    enum TBarStyle { tbsLowered, tbsRaised, tbsColor };
    enum TImagePos { ipLeft, ipRight };

    // Asks which image item `index` shows; imageIndex comes in as -1 (none).
    using TAHGetIndexEvent = std::function<void(TAHListBox& sender, int index, int& imageIndex)>;
    // Draws item `index` in `rect` in place of the list box's own drawing.
    using TDrawItemEvent = std::function<void(TAHListBox& control, int index, QPainter& canvas,
                                              const QRect& rect, QStyle::State state)>;

    // Where an item's image and text go inside its rectangle.
    struct TItemLayout {
        int imageIndex = -1;
        QRect image; // empty without an image
        QRect text;
    };

    explicit TAHListBox(QWidget* parent = nullptr);
    ~TAHListBox() override;

    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    int BarColor() const { return barColor_; }
    void SetBarColor(int value);
    const QFont& BarFont() const { return barFont_; }
    int BarFontColor() const { return barFontColor_; }
    void SetBarFont(const QFont& font, int color);
    TBarStyle BarStyle() const { return barStyle_; }
    void SetBarStyle(TBarStyle value);
    int EvenColor() const { return evenColor_; }
    void SetEvenColor(int value);
    int OddColor() const { return oddColor_; }
    void SetOddColor(int value);
    bool OddEvenColors() const { return oddEvenColors_; }
    void SetOddEvenColors(bool value);
    int Offset() const { return offset_; }
    void SetOffset(int value);
    int Color() const { return color_; }
    void SetColor(int value);
    // The item images; none by default. The list box follows the list's
    // changes and forgets it when it is destroyed.
    ui::TImageList* Images() const { return images_; }
    void SetImages(ui::TImageList* images);
    TImagePos ImagePos() const { return imagePos_; }
    void SetImagePos(TImagePos value);

    TAHGetIndexEvent OnGetImageIndex;
    TDrawItemEvent OnDrawItem;

    // The image (from OnGetImageIndex, when images are assigned) and the text
    // rectangle of item `index` drawn in `rect`.
    TItemLayout LayoutItem(int index, const QRect& rect);

    // The background an item is drawn on.
    int ItemBackground(int row, bool selected) const;
    // The height of every item: the tallest of "\xCDy" in the control font,
    // the images and "\xCDy" in the bar font, plus 5.
    int ItemHeight() const { return itemHeight_; }

    // A drop onto this list from `source` (another list of the form); the
    // receiver decides what it means. Drops are refused without it.
    std::function<void(QListWidget* source, QPoint at)> OnDragDrop;
    std::function<bool(QListWidget* source)> OnDragOver;

protected:
    void changeEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void UpdateItemHeight();
    TAlignment alignment_ = taLeftJustify;
    int barColor_ = 14084567;
    QFont barFont_;
    int barFontColor_ = 255;
    TBarStyle barStyle_ = tbsLowered;
    int evenColor_ = 14803425;
    int oddColor_ = 13750737;
    bool oddEvenColors_ = false;
    int offset_ = 3;
    int color_ = 14084567;
    QPointer<ui::TImageList> images_;
    QMetaObject::Connection imagesChange_, imagesDestroyed_;
    TImagePos imagePos_ = ipLeft;
    int itemHeight_ = 20;
};

QColor ColorOf(int value);

} // namespace ecr
