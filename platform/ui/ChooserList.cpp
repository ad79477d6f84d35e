/*
 * Turns a list into a chooser through a filter object that is the list's child and holds the
 * callback. Mouse choices, Enter and ChooseHighlighted all end in Choose, which makes the item
 * current, starts a program-wide timer and then runs the callback under Guard. Until the
 * double-click interval has passed on that timer, the filters swallow mouse buttons on their
 * lists' viewports.
 */
#include "platform/ui/ChooserList.h"

#include "platform/ui/Guard.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>

namespace ecr::ui {

namespace {

// When a chooser last chose, for the whole program: the next dialog may be a chooser too.
QElapsedTimer& LastChoice() {
    static QElapsedTimer timer;
    return timer;
}

// The timer is invalid until the first choice, so nothing is swallowed before it.
bool WithinDoubleClickOfAChoice() {
    return LastChoice().isValid() && LastChoice().elapsed() < QApplication::doubleClickInterval();
}

class ChooserFilter : public QObject {
public:
    ChooserFilter(QListWidget* list, std::function<void(QListWidgetItem*)> choose)
        : QObject(list), list_(list), choose_(std::move(choose)) {}

    void Choose(QListWidgetItem* item) {
        if (!item)
            return;
        if (item != list_->currentItem()) {
            const QSignalBlocker block(list_);
            list_->setCurrentItem(item);
        }
        LastChoice().start(); // before the choice, which may open the next dialog
        Guard([&] { choose_(item); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            // Mouse events arrive at the viewport and keys at the list, hence the filter on both.
            // With an interval of 400 ms, a press 150 ms after a choice is dropped and one after
            // 500 ms passes.
            return watched == list_->viewport() && WithinDoubleClickOfAChoice();
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (watched == list_ && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
                Choose(list_->currentItem());
                // Enter counts as handled even without a current item, so it goes no further.
                return true;
            }
            return false;
        }
        default:
            return false;
        }
    }

private:
    QListWidget* list_;
    std::function<void(QListWidgetItem*)> choose_;
};

} // namespace

void MakeChooserList(QListWidget* list, std::function<void(QListWidgetItem*)> choose, TChooseOn on) {
    auto* filter = new ChooserFilter(list, std::move(choose));
    filter->setObjectName("ChooserFilter");
    list->installEventFilter(filter);
    list->viewport()->installEventFilter(filter);
    if (on == TChooseOn::Click)
        QObject::connect(list, &QListWidget::itemClicked, filter,
                         [filter](QListWidgetItem* item) { filter->Choose(item); });
    else
        QObject::connect(list, &QListWidget::itemDoubleClicked, filter,
                         [filter](QListWidgetItem* item) { filter->Choose(item); });
}

bool ChooseHighlighted(QListWidget* list) {
    auto* filter = list->findChild<ChooserFilter*>("ChooserFilter", Qt::FindDirectChildrenOnly);
    QListWidgetItem* item = list->currentItem();
    if (!filter || !item || !item->isSelected())
        return false;
    filter->Choose(item);
    return true;
}

} // namespace ecr::ui
