#include "shell/schedules/forms/AHListBox.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace ecr {

QColor ColorOf(int value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

namespace {

class AHDelegate : public QStyledItemDelegate {
public:
    explicit AHDelegate(TAHListBox* box) : QStyledItemDelegate(box), box_(box) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), box_->ItemHeight());
    }

    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const bool selected = option.state & QStyle::State_Selected;
        const bool focused = option.state & QStyle::State_HasFocus;
        QRect r = option.rect;
        p->save();
        p->fillRect(r, ColorOf(box_->ItemBackground(index.row(), selected)));
        QRect text = r.adjusted(1, 1, -1, -1);
        if (selected) {
            const QColor light = option.palette.color(QPalette::Light);
            const QColor dark = option.palette.color(QPalette::Dark);
            QColor topLeft = light, bottomRight = dark;
            if (box_->BarStyle() == TAHListBox::tbsRaised)
                std::swap(topLeft, bottomRight);
            if (box_->BarStyle() == TAHListBox::tbsColor) {
                p->setPen(ColorOf(box_->BarColor()));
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
        int flags = Qt::AlignVCenter | Qt::TextSingleLine;
        switch (box_->Alignment()) {
        case TAHListBox::taLeftJustify:
            text.setLeft(text.left() + box_->Offset());
            flags |= Qt::AlignLeft;
            break;
        case TAHListBox::taRightJustify:
            text.setRight(text.right() - box_->Offset() - 1);
            flags |= Qt::AlignRight;
            break;
        case TAHListBox::taCenter:
            text.setRight(text.right() - 1);
            flags |= Qt::AlignHCenter;
            break;
        }
        text.setBottom(text.bottom() - 1);
        if (selected || focused) {
            p->setFont(box_->BarFont());
            p->setPen(ColorOf(box_->BarFontColor()));
        } else {
            p->setFont(box_->font());
            p->setPen(option.palette.color(QPalette::Text));
        }
        p->drawText(text, flags, index.data(Qt::DisplayRole).toString());
        p->restore();
    }

private:
    TAHListBox* box_;
};

} // namespace

TAHListBox::TAHListBox(QWidget* parent) : QListWidget(parent) {
    barFont_ = font();
    barFont_.setPointSize(8);
    setItemDelegate(new AHDelegate(this));
    setUniformItemSizes(true);
    SetColor(14084567);
    UpdateItemHeight();
}

TAHListBox::~TAHListBox() = default;

void TAHListBox::UpdateItemHeight() {
    // "\xCDy": the tallest capital and the deepest descender of the code page.
    const QString probe = QString::fromLatin1("\xCDy");
    const int h = std::max(QFontMetrics(font()).boundingRect(probe).height(),
                           QFontMetrics(barFont_).boundingRect(probe).height()) +
                  5;
    if (h != itemHeight_) {
        itemHeight_ = h;
        doItemsLayout();
    }
}

void TAHListBox::changeEvent(QEvent* event) {
    QListWidget::changeEvent(event);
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
    pal.setColor(QPalette::Base, ColorOf(value));
    setPalette(pal);
}

int TAHListBox::ItemBackground(int row, bool selected) const {
    if (selected)
        return barColor_;
    if (oddEvenColors_)
        return row % 2 ? oddColor_ : evenColor_;
    return color_;
}

void TAHListBox::dragEnterEvent(QDragEnterEvent* event) {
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
    if (!OnDragDrop || !source) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    OnDragDrop(source, event->position().toPoint());
}

} // namespace ecr
