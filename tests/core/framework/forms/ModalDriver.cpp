#include "tests/core/framework/forms/ModalDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace ecr::test {

size_t DriveModals(std::vector<ModalStep> steps, const std::function<void()>& run) {
    size_t next = 0;
    std::vector<QPointer<QWidget>> seen; // a dialog gets one step, however often it is active
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dlg || std::any_of(seen.begin(), seen.end(),
                                [dlg](const QPointer<QWidget>& p) { return p.data() == dlg; }))
            return;
        seen.emplace_back(dlg);
        if (next >= steps.size()) {
            ADD_FAILURE() << "unexpected dialog " << dlg->windowTitle().toStdString();
            QMetaObject::invokeMethod(dlg, &QDialog::reject, Qt::QueuedConnection);
            return;
        }
        QPointer<QDialog> guard(dlg);
        QMetaObject::invokeMethod(
            dlg,
            [guard, step = steps[next]] {
                if (guard)
                    step(*guard);
            },
            Qt::QueuedConnection);
        ++next;
    });
    timer.start();
    run();
    timer.stop();
    return next;
}

} // namespace ecr::test
