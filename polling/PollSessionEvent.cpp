/*
 * Carries WM_POLLSESSION through Qt's event queue: PostPollSession wraps slot and message in an
 * event that the target's event() recognises by its type.
 */
#include "polling/PollSessionEvent.h"

#include <QCoreApplication>
#include <QObject>

namespace ecr {

const char* MpMessageName(int message) {
    // Indexed by the enumeration value, so the order must follow tMpMessage.
    static const char* const names[] = {"MpmInitial",     "MpmFailed",    "MpmPollStart",  "MpmSuccessfull",
                                        "MpmDone",        "MpmCancelled", "MpmUserCancel", "MpmUserCancelAll",
                                        "MpmBusyTimeOut", "MpmTapiBusy",  "MpmTapiClosed"};
    return message >= 0 && message <= MpmTapiClosed ? names[message] : "";
}

QEvent::Type PollSessionEventType() {
    static const QEvent::Type type =
        static_cast<QEvent::Type>(QEvent::registerEventType(QEvent::User + WM_POLLSESSION));
    return type;
}

TPollSessionEvent::TPollSessionEvent(int slot, int message)
    : QEvent(PollSessionEventType()), slot_(slot), message_(message) {}

void PostPollSession(QObject* target, int slot, int message) {
    if (target)
        QCoreApplication::postEvent(target, new TPollSessionEvent(slot, message));
}

} // namespace ecr
