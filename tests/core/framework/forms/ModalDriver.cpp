/*
 * Serves modal dialogs to a test while the call that opens them is still blocking. A 5 ms timer
 * fires inside the dialogs' own event loops, looks up the active modal widget and queues the next
 * step on a dialog it has not met before. The list of served dialogs is shared by the timer's
 * handler and the queued steps; it decides whether a dialog is new, waiting for its step or
 * overdue to close.
 */
#include "tests/core/framework/forms/ModalDriver.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace ecr::test {

namespace {

// A dialog that got its step; once the step has returned the dialog must close.
struct Served {
    // Turns null when the dialog is destroyed, so a later dialog at the same address still counts
    // as new.
    QPointer<QWidget> dialog;
    std::shared_ptr<bool> stepDone = std::make_shared<bool>(false);
    QElapsedTimer sinceDone;
};

constexpr int kCloseGraceMs = 2000;

} // namespace

size_t DriveModals(std::vector<ModalStep> steps, const std::function<void()>& run) {
    size_t next = 0;
    std::vector<Served> served; // a dialog gets one step, however often it is active
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] {
        auto* dlg = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dlg)
            return;
        auto seen =
            std::find_if(served.begin(), served.end(), [dlg](const Served& s) { return s.dialog == dlg; });
        if (seen != served.end()) {
            // A step that left its dialog open would hang the test: fail and close it.
            if (*seen->stepDone && seen->sinceDone.isValid() && seen->sinceDone.elapsed() > kCloseGraceMs) {
                ADD_FAILURE() << "dialog " << dlg->windowTitle().toStdString()
                              << " stayed open after its step";
                // Makes the isValid test above fail from now on, so one stuck dialog is reported
                // once.
                seen->sinceDone.invalidate();
                dlg->reject();
            }
            return;
        }
        Served entry;
        entry.dialog = dlg;
        if (next >= steps.size()) {
            ADD_FAILURE() << "unexpected dialog " << dlg->windowTitle().toStdString();
            served.push_back(entry);
            QMetaObject::invokeMethod(dlg, &QDialog::reject, Qt::QueuedConnection);
            return;
        }
        QPointer<QDialog> guard(dlg);
        std::shared_ptr<bool> done = entry.stepDone;
        served.push_back(entry);
        // An index, not a reference: a step that opens an inner dialog makes the list grow, which
        // may move its elements.
        const size_t index = served.size() - 1;
        // Queued so that the timeout handler has returned before the step runs; a step blocking in
        // an inner dialog then leaves the timer free to serve that one.
        QMetaObject::invokeMethod(
            dlg,
            [guard, done, index, &served, step = steps[next]] {
                if (guard)
                    step(*guard);
                *done = true;
                served[index].sinceDone.start();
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
