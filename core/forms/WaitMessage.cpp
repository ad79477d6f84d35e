/*
 * Provides a fixed-size notice window with one large centred label, and the centring helper that
 * it and other forms call from their show events.
 */
#include "WaitMessage.h"

#include <QGuiApplication>
#include <QScreen>

namespace ecr {

void CenterOnScreen(QWidget* w) {
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame includes the title bar and borders, and move() places a window by its frame
    // corner, so the whole window is centred within the area that taskbars leave free.
    QRect frame = w->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    w->move(frame.topLeft());
}

TfrmWaitMessage::TfrmWaitMessage(QWidget* owner)
    : QWidget(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName("frmWaitMessage");
    setWindowTitle("Database Message");
    setFixedSize(266, 81);

    OpenMessage = new QLabel(this);
    OpenMessage->setObjectName("OpenMessage");
    OpenMessage->setGeometry(0, 0, 266, 81);
    OpenMessage->setAlignment(Qt::AlignCenter);
    OpenMessage->setWordWrap(true);
    QFont f = OpenMessage->font();
    // A pixel size keeps the text in proportion to the window, whose size is also fixed in pixels.
    f.setPixelSize(20);
    OpenMessage->setFont(f);
    OpenMessage->setText("Opening Database... Please Wait");
}

void TfrmWaitMessage::showEvent(QShowEvent* event) {
    CenterOnScreen(this);
    QWidget::showEvent(event);
}

} // namespace ecr
