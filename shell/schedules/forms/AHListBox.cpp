/*
 * Draws list rows with an optional image, a selection bar in its own font and striped backgrounds,
 * and lets another list drop onto it. Painting runs through a delegate that holds no settings of
 * its own: for each row it asks the list box for the background and for the image and text
 * rectangles, then draws them. One shared row height is worked out from the two fonts and the
 * images, and has to be refreshed whenever one of those changes. Drops are not carried out here;
 * callbacks set by the owning form decide whether to take them and what they do.
 */
#include "shell/schedules/forms/AHListBox.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>

#include <algorithm>

namespace ecr {

// The lowest byte is red, so the default bar colour 14084567 (0xD6E9D7) gives red 215, green 233,
// blue 214.
QColor ColorOf(int value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

namespace {

class AHDelegate : public QStyledItemDelegate {
public:
    explicit AHDelegate(TAHListBox* box) : QStyledItemDelegate(box), box_(box) {}

    // The width stays Qt's own, while the height comes from the list box, so a row is as tall as
    // UpdateItemHeight last worked out.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), box_->ItemHeight());
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const QRect r = option.rect;
        // A custom handler replaces the whole drawing, background and selection bar included, and
        // gets the painter without a save around it.
        if (box_->OnDrawItem) {
            box_->OnDrawItem(*box_, index.row(), *p, r, option.state);
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        const bool focused = option.state & QStyle::State_HasFocus;
        const TAHListBox::TItemLayout layout = box_->LayoutItem(index.row(), r);
        p->save();
        p->fillRect(r, ColorOf(box_->ItemBackground(index.row(), selected)));
        if (selected) {
            const QColor light = option.palette.color(QPalette::Light);
            const QColor dark = option.palette.color(QPalette::Dark);
            QColor topLeft = light, bottomRight = dark;
            if (box_->BarStyle() == TAHListBox::tbsRaised)
                std::swap(topLeft, bottomRight);
            if (box_->BarStyle() == TAHListBox::tbsColor) {
                p->setPen(ColorOf(box_->BarColor()));
                // drawRect with a one pixel pen covers one pixel more than the width and height it
                // is given, so the rectangle is shrunk to keep the frame inside the row.
                p->drawRect(r.adjusted(0, 0, -1, -1));
            } else {
                p->setPen(topLeft);
                p->drawLine(r.topLeft(), r.topRight());
                p->drawLine(r.topLeft(), r.bottomLeft());
                p->setPen(bottomRight);
                p->drawLine(r.bottomLeft(), r.bottomRight());
                p->drawLine(r.topRight(), r.bottomRight());
            }
        }
        // LayoutItem fills the image rectangle only while a list is assigned, so a non-empty one
        // also means that Images() is not null here.
        if (!layout.image.isEmpty())
            box_->Images()->Draw(*p, layout.image.left(), layout.image.top(), layout.imageIndex);
        int flags = Qt::AlignVCenter | Qt::TextSingleLine;
        switch (box_->Alignment()) {
        case TAHListBox::taLeftJustify:
            flags |= Qt::AlignLeft;
            break;
        case TAHListBox::taRightJustify:
            flags |= Qt::AlignRight;
            break;
        case TAHListBox::taCenter:
            flags |= Qt::AlignHCenter;
            break;
        }
        // The bar font also marks a row that has the focus without being selected; such a row
        // keeps its normal background.
        if (selected || focused) {
            p->setFont(box_->BarFont());
            p->setPen(ColorOf(box_->BarFontColor()));
        } else {
            p->setFont(box_->font());
            p->setPen(option.palette.color(QPalette::Text));
        }
        p->drawText(layout.text, flags, index.data(Qt::DisplayRole).toString());
        if (selected && focused) {
            QStyleOptionFocusRect focus;
            focus.initFrom(box_);
            focus.rect = r;
            focus.backgroundColor = ColorOf(box_->BarColor());
            box_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, p, box_);
        }
        // Undoes the pen and font set above, so they don't leak into the next row drawn with the
        // same painter.
        p->restore();
    }

private:
    TAHListBox* box_;
};

} // namespace

// The bar font starts as the control's font at 8 points. The height is computed last, once both
// fonts are in place.
TAHListBox::TAHListBox(QWidget* parent) : QListWidget(parent) {
    barFont_ = font();
    barFont_.setPointSize(8);
    setItemDelegate(new AHDelegate(this));
    // Lets Qt measure one row and use the result for the others, which holds because the delegate
    // gives them all the same height.
    setUniformItemSizes(true);
    SetColor(14084567);
    UpdateItemHeight();
}

TAHListBox::~TAHListBox() = default;

void TAHListBox::UpdateItemHeight() {
    // "\xCDy": the tallest capital and the deepest descender of the code page.
    const QString probe = QString::fromLatin1("\xCDy");
    // The height is the largest of the control font, the images and the bar font, plus 5. With
    // fonts 13 and 11 high and 16 pixel images that is 16 + 5 = 21.
    int h = QFontMetrics(font()).boundingRect(probe).height();
    if (images_)
        h = std::max(h, images_->Height());
    h = std::max(h, QFontMetrics(barFont_).boundingRect(probe).height()) + 5;
    // A new layout is started only for a changed height, so callers that also change colours or
    // images must repaint the viewport themselves.
    if (h != itemHeight_) {
        itemHeight_ = h;
        doItemsLayout();
    }
}

void TAHListBox::changeEvent(QEvent* event) {
    QListWidget::changeEvent(event);
    // A new control font can change the row height; the bar font is separate and stays as it was.
    if (event->type() == QEvent::FontChange)
        UpdateItemHeight();
}

void TAHListBox::SetAlignment(TAlignment value) {
    if (value != alignment_) {
        alignment_ = value;
        viewport()->update();
    }
}
void TAHListBox::SetBarColor(int value) {
    if (value != barColor_) {
        barColor_ = value;
        viewport()->update();
    }
}
void TAHListBox::SetBarFont(const QFont& value, int color) {
    barFont_ = value;
    barFontColor_ = color;
    // The new font may need taller rows. The update after it is still needed, since a change of
    // colour alone leaves the height as it is.
    UpdateItemHeight();
    viewport()->update();
}
void TAHListBox::SetBarStyle(TBarStyle value) {
    if (value != barStyle_) {
        barStyle_ = value;
        viewport()->update();
    }
}
void TAHListBox::SetEvenColor(int value) {
    if (value != evenColor_) {
        evenColor_ = value;
        viewport()->update();
    }
}
void TAHListBox::SetOddColor(int value) {
    if (value != oddColor_) {
        oddColor_ = value;
        viewport()->update();
    }
}
void TAHListBox::SetOddEvenColors(bool value) {
    if (value != oddEvenColors_) {
        oddEvenColors_ = value;
        viewport()->update();
    }
}
void TAHListBox::SetOffset(int value) {
    if (value != offset_) {
        offset_ = value;
        viewport()->update();
    }
}
void TAHListBox::SetColor(int value) {
    color_ = value;
    QPalette pal = palette();
    // color_ fills the rows that are neither selected nor striped, while the palette's Base colour
    // fills the area not covered by rows, so the two are set together.
    pal.setColor(QPalette::Base, ColorOf(value));
    setPalette(pal);
}

void TAHListBox::SetImages(ui::TImageList* images) {
    if (images == images_)
        return;
    // Both links to the previous list must go first, or its later destruction would clear the
    // newly assigned one.
    disconnect(imagesChange_);
    disconnect(imagesDestroyed_);
    images_ = images;
    if (images_) {
        imagesChange_ = connect(images_, &ui::TImageList::Change, this, [this] { UpdateItemHeight(); });
        // A list destroyed while assigned leaves the list box without images.
        imagesDestroyed_ = connect(images_, &QObject::destroyed, this, [this] {
            // Cleared before the height is worked out again, so that it comes from the two fonts
            // alone.
            images_ = nullptr;
            UpdateItemHeight();
            viewport()->update();
        });
    }
    UpdateItemHeight();
    viewport()->update();
}

void TAHListBox::SetImagePos(TImagePos value) {
    if (value == imagePos_)
        return;
    imagePos_ = value;
    // Without images the position has no visible effect; it is kept for a list assigned later.
    if (images_)
        viewport()->update();
}

// For a row 100 wide and 21 high at 0,0 with a 16x16 image on the left, offset 3 and
// left-justified text, the image goes to x 3, y 2. The text starts at 1 + 3 + 16 + 3 + 3 = 26 and
// ends at 98 - 3 = 95.
TAHListBox::TItemLayout TAHListBox::LayoutItem(int index, const QRect& rect) {
    TItemLayout l;
    // Selected or not, the text keeps a pixel off each side (the bar's frame).
    QRect text = rect.adjusted(1, 1, -1, -1);
    if (images_) {
        if (OnGetImageIndex)
            OnGetImageIndex(*this, index, l.imageIndex);
        // Without a handler, or when it leaves the index at -1, no room is kept for an image and
        // just the side margins below apply.
        if (l.imageIndex >= 0) {
            const int w = images_->Width(), h = images_->Height();
            const int top = rect.top() + (rect.height() - h) / 2;
            if (imagePos_ == ipLeft) {
                l.image = QRect(rect.left() + offset_, top, w, h);
                text.setLeft(text.left() + offset_ + w + 3);
            } else {
                // QRect::right() is the last pixel inside, hence the + 1: in a row 100 wide with
                // offset 3, a 16 pixel image starts at 99 + 1 - 3 - 16 = 81.
                l.image = QRect(rect.right() + 1 - offset_ - w, top, w, h);
                text.setRight(text.right() - offset_ - w - 3);
            }
        }
        // The margin is 3 on each side, except where the text is justified towards the side
        // without the image; there offset_ takes its place.
        text.setLeft(text.left() + (alignment_ == taLeftJustify && imagePos_ == ipRight ? offset_ : 3));
        text.setRight(text.right() - (alignment_ == taRightJustify && imagePos_ == ipLeft ? offset_ : 3));
    } else {
        switch (alignment_) {
        case taLeftJustify:
            text.setLeft(text.left() + offset_);
            break;
        case taRightJustify:
            text.setRight(text.right() - offset_ - 1);
            break;
        case taCenter:
            text.setRight(text.right() - 1);
            break;
        }
    }
    text.setBottom(text.bottom() - 1);
    l.text = text;
    return l;
}

int TAHListBox::ItemBackground(int row, bool selected) const {
    // Selection wins over the stripes. Rows count from 0, so the first one gets the even colour.
    if (selected)
        return barColor_;
    if (oddEvenColors_)
        return row % 2 ? oddColor_ : evenColor_;
    return color_;
}

void TAHListBox::dragEnterEvent(QDragEnterEvent* event) {
    // The source is null for a drag from another program or from a widget that is not a
    // QListWidget, and such drags are refused. Without OnDragOver, any QListWidget is accepted
    // once OnDragDrop is set.
    auto* source = qobject_cast<QListWidget*>(event->source());
    if (OnDragDrop && source && (!OnDragOver || OnDragOver(source)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TAHListBox::dragMoveEvent(QDragMoveEvent* event) {
    auto* source = qobject_cast<QListWidget*>(event->source());
    if (OnDragDrop && source && (!OnDragOver || OnDragOver(source)))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TAHListBox::dropEvent(QDropEvent* event) {
    auto* source = qobject_cast<QListWidget*>(event->source());
    // OnDragOver is not asked again here, so a receiver that cares about the source has to check
    // it in OnDragDrop as well.
    if (!OnDragDrop || !source) {
        event->ignore();
        return;
    }
    // Reported as a copy so that the source list does not remove the dragged row as it would after
    // a move. The base class is not called, so Qt inserts nothing itself.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    OnDragDrop(source, event->position().toPoint());
}

} // namespace ecr
