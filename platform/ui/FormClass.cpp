/*
 * Carries a QWidget form behind the handle that logic holds, while the form may vanish at any
 * moment, freed by its owner or by itself. The QPointer turns null then, so each method tests it
 * before use, and ShowModal tests it again after its local loop.
 */
#include "platform/ui/FormClass.h"

#include "platform/base/Messages.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>

namespace ecr::ui {
namespace {

// Ends a local event loop when the watched widget hides or is destroyed.
class HideWatcher : public QObject {
public:
    HideWatcher(QWidget* watched, QEventLoop* loop) : loop(loop) { watched->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide || event->type() == QEvent::Destroy)
            loop->quit();
        return false;
    }

private:
    QEventLoop* loop;
};

} // namespace

WidgetFormHandle::WidgetFormHandle(QWidget* form) : form(form) {}

WidgetFormHandle::~WidgetFormHandle() {
    // A form that is already gone reads as null here, so it is not freed twice.
    if (form && !form->parent())
        delete form.data();
}

int WidgetFormHandle::ShowModal() {
    if (!form)
        return mrCancel;
    if (auto* dialog = qobject_cast<QDialog*>(form.data())) {
        const int result = dialog->exec();
        // Results other than Rejected pass through unchanged.
        return result == QDialog::Rejected ? int(mrCancel) : result;
    }
    form->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    HideWatcher watcher(form, &loop);
    // A form deleted while it is shown must end the loop as well, or ShowModal would not return.
    QObject::connect(form.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    form->show();
    loop.exec(QEventLoop::DialogExec);
    if (!form)
        return mrCancel;
    const QVariant result = form->property("modalResult");
    // A form hidden without a result set, or with mrNone, counts as cancelled.
    return result.isValid() && result.toInt() != mrNone ? result.toInt() : int(mrCancel);
}

void WidgetFormHandle::Show() {
    if (!form)
        return;
    form->show();
    form->raise();
    form->activateWindow();
}

void WidgetFormHandle::Close() {
    if (form)
        form->close();
}

} // namespace ecr::ui
