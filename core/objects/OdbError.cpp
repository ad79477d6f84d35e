/*
 * Routes the object database's errors through one replaceable procedure, and raises the given
 * exception class itself when there is none or it returns. It also holds a timed event pump, which
 * lets a caller wait while the application still handles its events, and a text form for date and
 * time.
 */
#include "core/objects/OdbError.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QObject>
#include <QTimer>

namespace ecr {

namespace {

TOdbErrorProc& ErrorProc() {
    static TOdbErrorProc proc;
    return proc;
}

[[noreturn]] void RaiseDefault(const TOdbErrorClass& cls, const std::string& detail) {
    cls.Raise(OdbErrorMessage(cls, detail));
    throw EObjectDatabaseError(OdbErrorMessage(cls, detail)); // Raise always throws
}

// Takes the application's quit requests while a pump runs.
class QuitCatcher : public QObject {
public:
    bool seen = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // A filter on the application object sees the events of other objects too, so the receiver
        // is checked.
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit) {
            seen = true;
            return true;
        }
        return false;
    }
};

} // namespace

std::string OdbErrorMessage(const TOdbErrorClass& cls, const std::string& detail) {
    std::string message = cls.Name;
    if (!detail.empty())
        message += ".\r" + detail;
    return message;
}

void SetOdbErrorProc(TOdbErrorProc proc) {
    ErrorProc() = std::move(proc);
}

void OdbError(const TOdbErrorClass& cls, const std::string& detail) {
    if (ErrorProc())
        ErrorProc()(cls, detail);
    RaiseDefault(cls, detail);
}

void PumpMessagesFor(int milliseconds) {
    QCoreApplication* app = QCoreApplication::instance();
    // Without an application this returns at once, with no wait; otherwise a time of zero or less
    // gives a single pass over pending events.
    if (!app || milliseconds <= 0) {
        if (app)
            QCoreApplication::processEvents();
        return;
    }
    QuitCatcher catcher;
    app->installEventFilter(&catcher);
    QElapsedTimer elapsed;
    elapsed.start();
    // The timer wakes the wait below when the time is up.
    QTimer wake;
    wake.setSingleShot(true);
    wake.setTimerType(Qt::PreciseTimer);
    while (!catcher.seen) {
        qint64 left = milliseconds - elapsed.elapsed();
        if (left <= 0)
            break;
        // Any event can end the wait below, so the time left is worked out again each round. A
        // timer that fired early is restarted: at 99 of 100 ms it is set for 1 ms.
        if (!wake.isActive())
            wake.start(int(left));
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    app->removeEventFilter(&catcher);
    // Posted after the filter is gone, so this time the application receives it.
    if (catcher.seen)
        QCoreApplication::postEvent(app, new QEvent(QEvent::Quit));
}

// In these formats mm is the month and nn the minutes.
std::string DateTimeStamp(TDateTime value) {
    return FormatDateTime("yyyymmdd", value) + FormatDateTime("hhnnss", value);
}

} // namespace ecr
