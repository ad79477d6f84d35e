#pragma once
#include "platform/base/Messages.h"
#include "platform/comm/LinkTimer.h"
#include "polling/PollSessionEvent.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ecr {

class TdmCommBase;
enum class TTransferEnd : uint8_t;
class TfmComCtrl;
class tActn;
class tHistoryEvent;
class tMachine;
struct TCommLogStart;

// The states of a poll session.
enum tMpState : int {
    MpsInitial = 0,
    MpsLogon = 1,
    MpsLoggingOn = 2,
    MpsLoggedOn = 3,
    MpsPolling = 4,
    MpsDone = 5,
    MpsClosed = 6,
    MpsAbort = 7,
};
// The enumeration name of a state ("MpsPolling"); "" for other values.
const char* MpStateName(int state);

// The text the communication log records for the message a session ended on
// (low 7 bits; "" for MpmPollStart and unknown values).
std::string MpMessageResultText(int message);
// What a session was opened for, as the communication log names it (low 7 bits;
// "" for values without a text). Sessions are opened with type 9.
std::string CommTypeText(int commType);
constexpr uint8_t kSessionCommType = 9;

// What a session needs of its "Communicate" window: the window opens and closes
// the line, creates the model's link module and shows the progress lines. The
// window and the link post WM_POLLSESSION to the session owner.
class TCommunicateWindow {
public:
    virtual ~TCommunicateWindow() = default;
    // Opens the line; EAlreadyOpen when the port is in use, ENoCommModule when
    // the machine's model has no link; other exceptions when the line cannot be
    // opened (the log-on then fails at once).
    virtual void OpenLink(const std::string& commPort, const std::string& dialStr) = 0;
    // Writes the communication-log row for the final message (with the reason of
    // a failed session) and closes the line.
    virtual void CloseLink(int message, const std::string& reason) = 0;
    virtual void AddStatusLine(const std::string& text) = 0;
    // The last progress line that is not empty ("" when there is none).
    virtual std::string LastLine() const = 0;
    virtual void FocusWindow() = 0;
    // The busy timer posts MpmBusyTimeOut when it fires; an interval of 0 keeps the last one.
    virtual void SetBusyTimer(bool enabled, int intervalMs = 0) = 0;
    virtual void SetNoActivityTimer(bool enabled) = 0;
    // "Cancel" and "Cancel All".
    virtual void SetCancelButtonsEnabled(bool enabled) = 0;

    // The link module the window created (null before the line is open).
    virtual TdmCommBase* Link() = 0;
    // Calls on the link; nothing when there is none.
    virtual void LinkDoActn(tActn& action);
    virtual void LinkLoggedOn();
    virtual void LinkStopBlockTimer();
};

// Creates and shows the "Communicate" window of a session: the session, the
// communication type, the machine (the session's own: the link works on it), the
// slot and the owner to post to.
class TPollSession;
using TCommunicateFactory = std::function<std::unique_ptr<TCommunicateWindow>(
    TPollSession& session, uint8_t commType, tMachine& machine, int slot, QObject* comCtrl)>;
// Installs the factory (the forms library at start-up, tests); returns the previous one.
TCommunicateFactory SetCommunicateFactory(TCommunicateFactory factory);

// A wait of `ticks` clock ticks of 55 ms, ending early when the program is
// quitting; `withMessages` lets the message loop run meanwhile. Replaceable for tests.
using TSessionWait = std::function<void(int ticks, bool withMessages)>;
TSessionWait SetSessionWait(TSessionWait wait);
void SessionWait(int ticks, bool withMessages);
// Ticks of a wait of `seconds` seconds (18 ticks a second: 18, 36, 54).
int SecondsToTicks(int seconds);
// The length of a tick of the session's waits (55 ms; tests shorten it).
void SetSessionTickMs(int ms);
int SessionTickMs();

// The slot of the session whose step is running (the innermost one when steps
// nest through waits and dialogs); 0 outside any step. Windows opened meanwhile
// belong to that session, and so do the messages raised meanwhile: they become
// progress lines of the session (TPollSession::NoteMessage), never boxes.
int CurrentSessionSlot();
// Routes the messages raised meanwhile to the session of `slot` (nothing when
// no session holds the slot): the link's events use it, and so does every step.
class TSessionMessageScope {
public:
    explicit TSessionMessageScope(int slot);
    ~TSessionMessageScope();
    TSessionMessageScope(const TSessionMessageScope&) = delete;
    TSessionMessageScope& operator=(const TSessionMessageScope&) = delete;

private:
    std::optional<TUnattendedScope> route_; // built in place: the link builds one for every event
};
class TSessionStepScope {
public:
    explicit TSessionStepScope(int slot);
    ~TSessionStepScope();
    TSessionStepScope(const TSessionStepScope&) = delete;
    TSessionStepScope& operator=(const TSessionStepScope&) = delete;

private:
    TSessionMessageScope messages_;
};

// One pending event run on its machine's port: log-on, the event's action, the
// retry rules, then the machine's next events on the open line; closes the line
// and lets the port's next event start.
class TPollSession : public QObject {
public:
    // The session owns the machine and the event it is given (the event with its
    // callback and the run options of its action).
    TPollSession(TfmComCtrl& owner, std::unique_ptr<tMachine> machine, std::unique_ptr<tHistoryEvent> event,
                 int slot);
    ~TPollSession() override;

    // One transition for the current state and message. A step that raises
    // (the machine renamed or deleted meanwhile, a write that fails) ends the
    // event Failed with the reason as a progress line, closes the line and lets
    // the port go on with its next event; nothing escapes.
    void Step();
    // Opens the line for the event, or waits for its deferred retry.
    void Dial();

    tMpState State() const { return state_; }
    void SetState(tMpState state) { state_ = state; }
    int Message() const { return message_; }
    void SetMessage(int message) { message_ = message; }
    int BusyCount() const { return busyCount_; }
    int Slot() const { return slot_; }
    uint8_t CommType() const { return commType_; }
    const tHistoryEvent& Event() const { return *event_; }
    const tMachine& Machine() const { return *machine_; }
    TCommunicateWindow* Window() const { return window_.get(); }
    // Why the session's last failure happened: the last progress line before the
    // session noted the failure ("" when nothing failed).
    const std::string& Reason() const { return reason_; }

    // A message raised during one of the session's steps: a progress line of
    // its window (and so of its log row); once the line is closed, a log row of
    // its own.
    void NoteMessage(const std::string& text);

private:
    void StepOnce();
    template <class F> void Guarded(F&& f);
    void Fail(const std::string& reason);
    // Stores the machine again; a machine renamed or deleted meanwhile fails the
    // event and the machine's other pending events (false).
    bool StoreMachine();
    void CloseWhenDone();
    TCommLogStart LogStart() const;
    void StepLogon();
    void StepLoggingOn();
    void StepPolling();
    void StepDone();
    void Unexpected();
    // Takes the reason of a failing message from the progress lines, before the
    // session's own lines ("Logon Failed", "Failed", "Retry Number") follow.
    void NoteFailure();
    std::string LastLine() const; // the last progress line that is not empty
    // The session's own failure line ("Logon Failed", "Failed"): the reason when
    // the progress lines gave none.
    void AddFailureLine(const std::string& text);
    // Gives the event the reason when `status` ends it failed or defers it.
    void StampReason(int status);
    // What the link says its transfer came to (Plain without a link).
    TTransferEnd LinkEnd() const;
    // A next event of the machine starts on the open line.
    void BeginEvent();
    // A transfer that cannot be retried ends its event with `status` at once.
    void EndWithoutRetry(int status, int code);
    // Counts the event's end for the session's closing line in words.
    void Count(int status);
    // "1 table received, 33 not held by the register" (empty when no table moved).
    std::string SummaryLine() const;
    void Update(int status, int state);
    void Finish(int status, int state, int code);
    void CancelAll();
    void LogonFailed();
    void TransferFailed();
    void PollStart();
    void PollSucceeded();
    bool AskNextOperation();
    void RunAction();
    // NextEventForMachine: runs the next event of the machine, or goes to MpsDone.
    void Continue();
    void OpenLine();
    void FailNoLink(const std::string& text);
    void AddLine(const std::string& text);
    void Focus();
    void Buttons(bool enabled);
    void Close();
    void FinishClose();
    void Later(int ticks, bool withMessages, bool cancellable, std::function<void()> then);

    TfmComCtrl& owner_;
    tMpState state_ = MpsLogon;
    int message_ = MpmInitial;
    int busyCount_ = 0;
    uint8_t commType_ = kSessionCommType;
    int slot_ = 0;
    bool closing_ = false;
    int waiting_ = 0;         // continuations of waits still to run
    int pollSerial_ = 0;      // raised by each transfer message handled
    bool aborted_ = false;    // a step raised: waits still running do nothing more
    std::string runningId_;   // the pending id of the event the session runs
    std::string reason_;      // the progress line that says why the last failure happened
    std::string firstReason_; // why the event's first try failed, kept beside a retry's own reason
    struct TCounts {
        int received = 0, notHeld = 0, sent = 0, failed = 0;
    } counts_;
    std::vector<std::string> orphanLines_; // progress lines without a window, logged at the close
    std::unique_ptr<tMachine> machine_;    // outlives the event, whose action may refer to it
    std::unique_ptr<tHistoryEvent> event_;
    std::unique_ptr<TCommunicateWindow> window_;
    TLinkShots waits_{this}; // the timers of Later and of the closing wait
};

} // namespace ecr
