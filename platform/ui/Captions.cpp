#include "platform/ui/Captions.h"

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

} // namespace ecr::ui
