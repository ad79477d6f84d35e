/*
 * Paints a percentage as a two-colour bar with an optional number centred on it. The setters only
 * store a value and ask for a repaint; paintEvent reads that state afresh, taking the split from
 * FilledExtent and the caption from PercentText.
 */
#include "platform/ui/OvcMeter.h"

#include <QPainter>

#include <algorithm>

namespace ecr::ui {

TOvcMeter::TOvcMeter(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TOvcMeter::SetPercent(int value) {
    // Clamping comes before the comparison, so 150 on a full meter counts as no change and emits
    // nothing.
    value = std::clamp(value, 0, 100);
    if (value == percent)
        return;
    percent = value;
    update();
    // update() waits for the event loop; repaint() paints now, so progress shows while the caller
    // is still working.
    if (isVisible())
        repaint();
    emit PercentChanged(percent);
}

void TOvcMeter::SetUsedColor(const QColor& color) {
    usedColor = color;
    update();
}

QColor TOvcMeter::UnusedColor() const {
    return unusedColor.isValid() ? unusedColor : palette().color(QPalette::Window);
}

void TOvcMeter::SetUnusedColor(const QColor& color) {
    unusedColor = color;
    update();
}

void TOvcMeter::SetShowPercent(bool show) {
    showPercent = show;
    update();
}

void TOvcMeter::SetOrientation(Qt::Orientation value) {
    orientation = value;
    setSizePolicy(value == Qt::Horizontal ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                  value == Qt::Horizontal ? QSizePolicy::Fixed : QSizePolicy::Expanding);
    updateGeometry();
    update();
}

QString TOvcMeter::PercentText() const {
    return showPercent ? QString::number(percent) + QLatin1Char('%') : QString();
}

int TOvcMeter::FilledExtent() const {
    const int full = orientation == Qt::Horizontal ? width() : height();
    // Rounds down: 150 pixels at 45 percent give 67.
    return full * percent / 100;
}

QSize TOvcMeter::sizeHint() const {
    return orientation == Qt::Horizontal ? QSize(150, 16) : QSize(16, 150);
}

void TOvcMeter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QRect all = rect();
    const int filled = FilledExtent();
    QRect used, unused;
    if (orientation == Qt::Horizontal) {
        used = QRect(all.left(), all.top(), filled, all.height());
        unused = QRect(all.left() + filled, all.top(), all.width() - filled, all.height());
    } else {
        // bottom() is the last row inside the rectangle, hence the + 1. With height 150 and 67
        // filled, used starts at row 83, just below unused.
        used = QRect(all.left(), all.bottom() + 1 - filled, all.width(), filled);
        unused = QRect(all.left(), all.top(), all.width(), all.height() - filled);
    }
    p.fillRect(unused, UnusedColor());
    p.fillRect(used, usedColor);
    if (showPercent) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(all, Qt::AlignCenter, PercentText());
    }
}

} // namespace ecr::ui
