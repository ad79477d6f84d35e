/*
 * Waits while Qt events keep running on the calling thread.
 */
#include "tests/support/EventLoop.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QThread>

namespace ecr::test {

bool RunUntil(const std::function<bool()>& condition, int capMs) {
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        // A last check after the cap counts what the final events brought. With a cap of 0 the
        // condition is tested twice and no events run.
        if (clock.elapsed() >= capMs)
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
    return true;
}

void RunFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QThread::msleep(1);
    }
}

} // namespace ecr::test
