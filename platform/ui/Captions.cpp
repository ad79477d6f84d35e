/*
 * Widens buttons and top-level windows so that their captions are not cut; no width is ever
 * reduced. KeepCaptionsWhole raises minimum widths once, from the text, font and icon a button has
 * at the call. KeepTitlesWhole instead puts one event filter on the application, which hands
 * titled windows and dialogs to KeepTitleWhole as they are shown.
 */
#include "platform/ui/Captions.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace ecr::ui {

int CaptionWidth(const QAbstractButton& button) {
    QString text = button.text();
    text.remove(QLatin1Char('&'));
    int width = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        width = std::max(width, button.fontMetrics().horizontalAdvance(line));
    return width + 2 * button.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button) +
           (button.icon().isNull() ? 0 : button.iconSize().width() + 4);
}

void KeepCaptionsWhole(QWidget& panel) {
    for (QPushButton* button : panel.findChildren<QPushButton*>())
        if (!button->text().isEmpty())
            button->setMinimumWidth(std::max(button->minimumWidth(), CaptionWidth(*button)));
}

namespace {

// Room of a title bar besides its caption: the window icon and the minimise,
// maximise and close buttons of a usual window manager.
constexpr int kTitleBarRoom = 120;

class TitleKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The filter sits on the application and sees the events of other objects too, so the
        // widget check must come before the cast.
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            const Qt::WindowType type = w->windowType();
            if ((type == Qt::Window || type == Qt::Dialog) && !w->windowTitle().isEmpty())
                KeepTitleWhole(*w);
        }
        return false;
    }
};

TitleKeeper*& Keeper() {
    static TitleKeeper* keeper = nullptr;
    return keeper;
}

} // namespace

int TitleWidth(const QWidget& window) {
    const QFontMetrics fm(QApplication::font("QMdiSubWindowTitleBar"));
    return fm.horizontalAdvance(window.windowTitle()) + kTitleBarRoom;
}

void KeepTitleWhole(QWidget& window) {
    // A caption of 280 pixels needs 280 + 120 = 400; with a maximum width of 350 the window gets
    // 350.
    const int needs = std::min(TitleWidth(window), window.maximumWidth());
    if (window.width() < needs)
        window.resize(needs, window.height());
}

void KeepTitlesWhole(bool on) {
    if (on && !Keeper() && qApp) {
        Keeper() = new TitleKeeper(qApp);
        qApp->installEventFilter(Keeper());
    } else if (!on && Keeper()) {
        // Destroying a QObject also ends its filtering; the null lets a later call install a new
        // one.
        delete Keeper();
        Keeper() = nullptr;
    }
}

} // namespace ecr::ui
