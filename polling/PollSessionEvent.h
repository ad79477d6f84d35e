#pragma once
#include <QEvent>

class QObject;

namespace ecr {

// The session message: posted to the session owner with the session's slot
// (wParam) and a tMpMessage value (lParam).
constexpr int WM_USER = 0x400;
constexpr int WM_POLLSESSION = WM_USER + 400; // 0x590

// The messages a poll session receives, with the values they are posted with.
enum tMpMessage : int {
    MpmInitial = 0,
    MpmFailed = 1,
    MpmPollStart = 2,
    MpmSuccessfull = 3,
    MpmDone = 4,
    MpmCancelled = 5,
    MpmUserCancel = 6,
    MpmUserCancelAll = 7,
    MpmBusyTimeOut = 8,
    MpmTapiBusy = 9,
    MpmTapiClosed = 10,
};
// The enumeration name of a message ("MpmFailed"); "" for other values.
const char* MpMessageName(int message);

// WM_POLLSESSION as a Qt event: the receiver's event() sees PollSessionEventType().
class TPollSessionEvent : public QEvent {
public:
    TPollSessionEvent(int slot, int message);
    int Slot() const { return slot_; }       // wParam
    int Message() const { return message_; } // lParam

private:
    int slot_;
    int message_;
};

// The event type of WM_POLLSESSION (registered once, QEvent::User + 0x590 when free).
QEvent::Type PollSessionEventType();

// Posts WM_POLLSESSION to `target`; nothing when there is no target.
void PostPollSession(QObject* target, int slot, int message);

} // namespace ecr
