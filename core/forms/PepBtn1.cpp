/*
 * Draws one key and turns its mouse and drag events into calls on Host. SetLook supplies what
 * paintEvent draws. A left press arms a possible drag, a move that goes far enough starts it, and
 * a drop on another key is passed on by that key. Points go to the host in the parent's
 * coordinates, so it works in one system for the whole field.
 */
#include "core/forms/PepBtn1.h"

#include "core/forms/KeyGrid.h"
#include "core/forms/KeyLook.h"
#include "platform/ui/Guard.h"
#include "platform/ui/QtText.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>

namespace ecr {

TPepBtn::TPepBtn(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setAcceptDrops(true);
    setFocusPolicy(Qt::ClickFocus);
}

void TPepBtn::SetCaption(const QString& text) {
    caption = text;
    setToolTip(text);
    update();
}

void TPepBtn::SetLook(const TButtonProps& props, double zoomFactor) {
    BtnType = static_cast<std::uint8_t>(props.Type);
    FunctionIndex = static_cast<std::int16_t>(props.FunctionIndex);
    FontSize1 = props.Font.Size;
    Color = ColorToQ(props.Color);
    fontColor = ColorToQ(props.Font.Color);
    setFont(ScreenFont(props.Font, zoomFactor));
    Image = props.HasPicture ? PictureImage(props.Picture) : QImage();
    // SetCaption's update() also repaints for the colours, font and picture set above, so no
    // separate call is needed.
    SetCaption(ToQ(props.Title));
}

void TPepBtn::paintEvent(QPaintEvent* event) {
    {
        QPainter p(this);
        p.fillRect(rect(), Color);
        if (!Image.isNull())
            p.drawImage(rect().adjusted(2, 2, -2, -2), Image);
        p.setPen(fontColor);
        p.setFont(font());
        p.drawText(rect().adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextWordWrap, caption);
    }
    QFrame::paintEvent(event); // the bevel on top
}

void TPepBtn::mousePressEvent(QMouseEvent* event) {
    pressed = event->button() == Qt::LeftButton;
    pressAt = event->position().toPoint();
    setFocus(Qt::MouseFocusReason);
    if (Host)
        ui::Guard([&] {
            // A press at (5, 3) on a key placed at (40, 20) is reported as (45, 23).
            Host->KeyMousePress(this, event->position().toPoint() + pos(), event->button(),
                                event->globalPosition().toPoint());
        });
}

void TPepBtn::mouseMoveEvent(QMouseEvent* event) {
    if (!pressed || !(event->buttons() & Qt::LeftButton) || !Host)
        return;
    if ((event->position().toPoint() - pressAt).manhattanLength() < QApplication::startDragDistance())
        return;
    // Disarmed before exec(), which runs its own event loop, so that one press starts one drag at
    // most.
    pressed = false;
    // The mime data below is empty and only marks the format, so the host has to learn which key
    // is moving before exec() delivers drag events.
    ui::Guard([&] { Host->KeyDragStart(this); });
    auto* drag = new QDrag(this);
    auto* mime = new QMimeData;
    mime->setData(kPepKeyMime, QByteArray());
    drag->setMimeData(mime);
    drag->setPixmap(grab());
    drag->setHotSpot(pressAt);
    drag->exec(Qt::MoveAction);
}

void TPepBtn::mouseDoubleClickEvent(QMouseEvent*) {
    pressed = false; // no drag right after a double click
    if (Host)
        ui::Guard([&] { Host->KeyDoubleClick(this); });
}

// Dragging over or dropping on a key counts as over or on the field beneath it.
void TPepBtn::dragEnterEvent(QDragEnterEvent* event) {
    // Entry checks the format alone; whether the key may drop at a point is asked at each move.
    if (event->mimeData()->hasFormat(kPepKeyMime))
        event->acceptProposedAction();
}

void TPepBtn::dragMoveEvent(QDragMoveEvent* event) {
    bool ok = false;
    if (Host)
        ui::Guard([&] { ok = Host->FieldDragOver(Field, event->position().toPoint() + pos()); });
    if (ok)
        event->acceptProposedAction();
    else
        event->ignore();
}

void TPepBtn::dropEvent(QDropEvent* event) {
    if (Host)
        ui::Guard([&] { Host->FieldDrop(Field, event->position().toPoint() + pos()); });
    event->acceptProposedAction();
}

} // namespace ecr
