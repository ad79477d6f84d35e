#include "polling/PollSession.h"

#include "core/framework/EcrForms.h"
#include "core/framework/Machine.h"
#include "core/framework/sharp/EcrSharp.h"
#include "core/objects/Array.h"
#include "core/objects/ObjectStream.h"
#include "platform/base/DateTime.h"
#include "platform/base/Messages.h"
#include "platform/comm/CommErrors.h"
#include "platform/ui/Guard.h"
#include "polling/Actn.h"
#include "polling/ComCtrl.h"
#include "polling/CommBase.h"
#include "polling/History.h"
#include "polling/Unattended.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <vector>

namespace ecr {

namespace {

TCommunicateFactory& Factory() {
    static TCommunicateFactory factory;
    return factory;
}

void DefaultWait(int ticks, bool withMessages) {
    const qint64 ms = qint64(ticks) * 55;
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) {
        if (!QCoreApplication::instance() || QCoreApplication::closingDown())
            return;
        if (withMessages)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
}

TSessionWait& WaitHook() {
    static TSessionWait wait = &DefaultWait;
    return wait;
}
bool& WaitHooked() {
    static bool hooked = false;
    return hooked;
}
int& TickMs() {
    static int ms = 55;
    return ms;
}

// Messages that end a log-on or transfer as failed.
bool IsFailure(int message) {
    return message == MpmFailed || message == MpmTapiBusy || message == MpmTapiClosed;
}

// Between the first failure's reason and a retry's own in an event's reason.
constexpr const char* kRetryReason = "; on retry: ";

std::string FirstReason(const std::string& reason) {
    const std::size_t at = reason.find(kRetryReason);
    return at == std::string::npos ? reason : reason.substr(0, at);
}

std::string Plural(int n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Events of these kinds offer one more operation of the same kind when they succeed.
bool OffersNextOperation(const std::string& scriptId) {
    return scriptId == "Send a Prog" || scriptId == "Save a Prog" || scriptId == "Prompted";
}

} // namespace

const char* MpStateName(int state) {
    static const char* const names[] = {"MpsInitial", "MpsLogon", "MpsLoggingOn", "MpsLoggedOn",
                                        "MpsPolling", "MpsDone",  "MpsClosed",    "MpsAbort"};
    return state >= 0 && state < 8 ? names[state] : "";
}

std::string MpMessageResultText(int message) {
    static const char* const texts[] = {
        "Initial",     "Failed",      "",        "Successful", "Done",       "Cancelled",
        "User Cancel", "User Cancel", "Timeout", "Busy",       "TAPI CLOSED"};
    const int m = message & 0x7f;
    return m < 11 ? texts[m] : "";
}

std::string CommTypeText(int commType) {
    static const char* const texts[] = {"Initializing",   "Get Single Prog",   "Get Selected Progs",
                                        "Get All Progs",  "Send Single Prog",  "Send Selected Progs",
                                        "Send All Progs", "Get Single Report", "Script"};
    const int t = commType & 0x7f;
    return t < 9 ? texts[t] : "";
}

void TCommunicateWindow::LinkDoActn(tActn& action) {
    if (TdmCommBase* link = Link())
        link->DoActn(action);
}
void TCommunicateWindow::LinkLoggedOn() {
    if (TdmCommBase* link = Link())
        link->LoggedOn();
}
void TCommunicateWindow::LinkStopBlockTimer() {
    if (TdmCommBase* link = Link(); link && link->TmrBlock)
        link->TmrBlock->stop();
}

TCommunicateFactory SetCommunicateFactory(TCommunicateFactory factory) {
    TCommunicateFactory previous = std::move(Factory());
    Factory() = std::move(factory);
    return previous;
}

TSessionWait SetSessionWait(TSessionWait wait) {
    TSessionWait previous = std::move(WaitHook());
    WaitHooked() = static_cast<bool>(wait);
    WaitHook() = wait ? std::move(wait) : TSessionWait(&DefaultWait);
    return previous;
}

void SessionWait(int ticks, bool withMessages) {
    TSessionWait wait = WaitHook();
    wait(ticks, withMessages);
}

namespace {
std::vector<int>& SteppingSlots() {
    static std::vector<int> stepping;
    return stepping;
}
// The sessions alive, by slot (a freed slot may be taken again before its old
// session is deleted). Looked up at every event of the link: an array, not a tree.
class TLiveSessions {
public:
    TPollSession* Find(int slot) const {
        return slot >= 0 && std::size_t(slot) < bySlot_.size() ? bySlot_[std::size_t(slot)] : nullptr;
    }
    void Set(int slot, TPollSession* session) {
        if (slot < 0)
            return;
        if (std::size_t(slot) >= bySlot_.size())
            bySlot_.resize(std::size_t(slot) + 1, nullptr);
        bySlot_[std::size_t(slot)] = session;
    }
    void Forget(int slot, const TPollSession* session) {
        if (session && Find(slot) == session)
            bySlot_[std::size_t(slot)] = nullptr;
    }

private:
    std::vector<TPollSession*> bySlot_;
};
TLiveSessions& LiveSessions() {
    static TLiveSessions sessions;
    return sessions;
}
void NoteSessionMessage(TPollSession* session, int slot, const std::string& text) {
    if (LiveSessions().Find(slot) == session) {
        session->NoteMessage(text);
        return;
    }
    // The session is gone meanwhile: the line still reaches the log.
    WriteCommLogNote({}, {StampedLine(text)});
}
} // namespace

TSessionMessageScope::TSessionMessageScope(int slot) {
    TPollSession* session = LiveSessions().Find(slot);
    if (!session)
        return;
    route_.emplace([session, slot](const std::string& text) { NoteSessionMessage(session, slot, text); });
}
TSessionMessageScope::~TSessionMessageScope() = default;

TSessionStepScope::TSessionStepScope(int slot) : messages_(slot) {
    SteppingSlots().push_back(slot);
}
TSessionStepScope::~TSessionStepScope() {
    SteppingSlots().pop_back();
}
int CurrentSessionSlot() {
    return SteppingSlots().empty() ? 0 : SteppingSlots().back();
}

void SetSessionTickMs(int ms) {
    TickMs() = ms > 0 ? ms : 55;
}
int SessionTickMs() {
    return TickMs();
}

int SecondsToTicks(int seconds) {
    return seconds * 1675 / 92;
}

// ---- The session ---------------------------------------------------------------------------

TPollSession::TPollSession(TfmComCtrl& owner, std::unique_ptr<tMachine> machine,
                           std::unique_ptr<tHistoryEvent> event, int slot)
    : owner_(owner), slot_(slot), machine_(std::move(machine)), event_(std::move(event)) {
    LiveSessions().Set(slot_, this);
    runningId_ = event_->HisEvId;
    // An event deferred before keeps why its first try failed.
    firstReason_ = FirstReason(event_->Reason);
}

TPollSession::~TPollSession() {
    LiveSessions().Forget(slot_, this);
}

// The session's waits. Without a test's wait hook they are line timers: the one thread
// goes on serving the other sessions, and nothing runs nested inside a step. A
// cancellable continuation is dropped when the session handles another message
// of its transfer meanwhile. After a continuation, a session left in MpsDone closes.
void TPollSession::Later(int ticks, bool withMessages, bool cancellable, std::function<void()> then) {
    if (WaitHooked()) {
        SessionWait(ticks, withMessages);
        then();
        return;
    }
    ++waiting_;
    const int serial = pollSerial_;
    waits_.After(ticks * SessionTickMs(), [this, serial, cancellable, then = std::move(then)] {
        TSessionStepScope scope(slot_);
        --waiting_;
        if (!aborted_ && (!cancellable || serial == pollSerial_))
            Guarded(then);
        CloseWhenDone();
    });
}

void TPollSession::AddLine(const std::string& text) {
    if (window_)
        window_->AddStatusLine(text);
    else
        orphanLines_.push_back(StampedLine(text));
}

// Lines added as lines begin with their time; the link's marks ("IIII") stand on
// a line of their own and say only that a step was under way.
static bool SaysWhy(const std::string& line) {
    return !line.empty() && line[0] >= '0' && line[0] <= '9';
}

std::string TPollSession::LastLine() const {
    if (window_)
        return window_->LastLine();
    for (auto it = orphanLines_.rbegin(); it != orphanLines_.rend(); ++it)
        if (!it->empty())
            return *it;
    return {};
}

void TPollSession::NoteFailure() {
    // The link's own line of why, whatever marks followed it.
    if (TdmCommBase* link = window_ ? window_->Link() : nullptr; link && !link->ReasonLine().empty()) {
        reason_ = link->ReasonLine();
        return;
    }
    // A step that ended without a line of its own: the session's failure line says it.
    const std::string last = LastLine();
    reason_ = SaysWhy(last) ? last : std::string();
}

void TPollSession::AddFailureLine(const std::string& text) {
    AddLine(text);
    if (reason_.empty())
        reason_ = LastLine();
}

// A failure after an earlier one keeps the first reason in words and puts its own beside it.
// While a retried event runs again, its record keeps the first reason, so that the
// sessions of its later tries still know it.
void TPollSession::StampReason(int status) {
    if (status == HisNotHeld || status == HisStoredNotReset) {
        event_->Reason = reason_;
        return;
    }
    if (status != HisFailed && status != HisRetry && status != HisActive) {
        event_->Reason.clear();
        return;
    }
    if (firstReason_.empty())
        firstReason_ = reason_;
    if (status == HisActive)
        event_->Reason = firstReason_;
    else if (reason_.empty() || reason_ == firstReason_)
        event_->Reason = firstReason_;
    else
        event_->Reason = firstReason_ + kRetryReason + reason_;
}

// The next event on the open line: the last one's failure is not its reason.
void TPollSession::BeginEvent() {
    reason_.clear();
    firstReason_ = FirstReason(event_->Reason);
}

TTransferEnd TPollSession::LinkEnd() const {
    TdmCommBase* link = window_ ? window_->Link() : nullptr;
    return link ? link->TransferEnd() : TTransferEnd::Plain;
}

void TPollSession::Count(int status) {
    const tActn* action = event_->GetActn();
    if (!dynamic_cast<const tActnPrg*>(action))
        return;
    const bool send = dynamic_cast<const tActnPrgSnd*>(action) != nullptr;
    if (status == HisNotHeld)
        ++counts_.notHeld;
    else if (status == HisSuccessful || status == HisSuccessWithRetry)
        ++(send ? counts_.sent : counts_.received);
    else
        ++counts_.failed;
}

std::string TPollSession::SummaryLine() const {
    const TCounts& c = counts_;
    if (c.received + c.notHeld + c.sent + c.failed == 0)
        return {};
    std::vector<std::string> parts;
    if (c.received > 0 || c.notHeld > 0)
        parts.push_back(Plural(c.received, "table received", "tables received"));
    if (c.notHeld > 0)
        parts.push_back(std::to_string(c.notHeld) + " not held by the register");
    if (c.sent > 0)
        parts.push_back(Plural(c.sent, "table sent", "tables sent"));
    if (c.failed > 0)
        parts.push_back(std::to_string(c.failed) + " failed");
    std::string line;
    for (const std::string& p : parts)
        line += (line.empty() ? "" : ", ") + p;
    return line;
}

// The link's transfer ended where a retry cannot help (the table was refused before
// anything went out) or would do harm (the report is stored already): the event ends now.
void TPollSession::EndWithoutRetry(int status, int code) {
    event_->Status = status;
    event_->State = HisPolling;
    event_->Mode = "History";
    StampReason(status);
    History().UpdateEvent(*event_);
    Count(status);
    event_->Report(code);
    Continue();
}

void TPollSession::NoteMessage(const std::string& text) {
    if (!closing_) {
        AddLine(text);
        return;
    }
    WriteCommLogNote(LogStart(), {StampedLine(text)});
}

TCommLogStart TPollSession::LogStart() const {
    TCommLogStart start;
    start.commType = event_->ScriptId;
    start.storeNumber = machine_->StoreNumber;
    start.machineNumber = machine_->MachineNumber;
    start.machineId = machine_->MachineId;
    return start;
}

template <class F> void TPollSession::Guarded(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Fail(e.what());
    } catch (...) {
        Fail("Unknown exception");
    }
}

// A step raised: the event ends Failed with the reason (when even that cannot
// be written, it leaves the queue of this run and its record stays as it was,
// for the next start to fail), its caller hears of it once, and the session
// closes so that the port goes on with its next event.
void TPollSession::Fail(const std::string& reason) {
    aborted_ = true;
    ++pollSerial_;
    message_ = MpmFailed;
    try {
        AddLine(reason);
        NoteFailure();
        Buttons(false);
    } catch (...) {
        reason_ = reason;
    }
    tHistory& h = History();
    const auto& pending = h.GetPendingList();
    const bool stillPending = std::any_of(pending.begin(), pending.end(),
                                          [&](const TPendingEntry& e) { return e.HisEvId == runningId_; });
    if (stillPending) {
        event_->HisEvId = runningId_;
        try {
            Finish(HisFailed, event_->State, HisCallbackFailure);
        } catch (const std::exception& e) {
            AddLine(e.what());
            h.ForgetPending(runningId_);
        } catch (...) {
            h.ForgetPending(runningId_);
        }
    }
    event_->Report(HisCallbackFailure);
    state_ = MpsDone;
}

bool TPollSession::StoreMachine() {
    try {
        machine_->Update();
        return true;
    } catch (const EMachineNotFound& e) {
        // Renamed or deleted while its poll ran: none of its events can run.
        Fail(e.what());
        try {
            History().FailPendingList(event_->MachId, reason_);
        } catch (const std::exception& f) {
            AddLine(f.what());
        }
        return false;
    }
}

void TPollSession::CloseWhenDone() {
    if (state_ == MpsDone && !closing_ && waiting_ == 0)
        Close();
}
void TPollSession::Focus() {
    if (window_)
        window_->FocusWindow();
}
void TPollSession::Buttons(bool enabled) {
    if (window_)
        window_->SetCancelButtonsEnabled(enabled);
}

void TPollSession::Update(int status, int state) {
    event_->Status = status;
    event_->State = state;
    StampReason(status);
    History().UpdateEvent(*event_);
}

void TPollSession::Finish(int status, int state, int code) {
    event_->State = state;
    StampReason(status);
    History().Finish(*event_, status, code);
}

void TPollSession::Unexpected() {
    ShowMessage(std::string("Unexpected Message: ") + MpMessageName(message_) +
                " State: " + MpStateName(state_));
}

void TPollSession::Dial() {
    if (!window_) {
        if (!Factory()) {
            FailNoLink("No communication window is available: " + machine_->MachineId + " cannot be polled.");
            return;
        }
        window_ = Factory()(*this, commType_, *machine_, slot_, &owner_);
        if (!window_) {
            FailNoLink("No communication window is available: " + machine_->MachineId + " cannot be polled.");
            return;
        }
    }
    if (!machine_->FEcr()) {
        FailNoLink("The machine " + machine_->MachineId + " has no register model: it cannot be polled.");
        return;
    }
    if (event_->LastTry != 0) {
        const double passed = (Now() - event_->LastTry) * 86400.0;
        const int waitTime = History().WaitTime();
        if (passed < waitTime) {
            const int left = waitTime - int(std::floor(std::max(passed, 0.0)));
            AddLine("Waiting for Deferred Retry in " + std::to_string(left) + " seconds");
            window_->SetBusyTimer(true, left * 1000);
            window_->SetNoActivityTimer(false);
            return;
        }
    }
    OpenLine();
}

void TPollSession::OpenLine() {
    try {
        window_->OpenLink(machine_->CommPort, machine_->DialStr);
        Focus();
    } catch (const EAlreadyOpen&) {
        AddLine("Device Busy");
        window_->SetBusyTimer(true, 20000);
        window_->SetNoActivityTimer(false);
    } catch (const ENoCommModule& e) {
        FailNoLink(e.what());
    } catch (const std::exception& e) {
        // A line that cannot be opened fails the log-on at once (retry rules apply).
        AddLine(e.what());
        message_ = MpmFailed;
        PostPollSession(&owner_, slot_, MpmFailed);
    }
}

// The session cannot run at all: the event fails at once and the line closes.
void TPollSession::FailNoLink(const std::string& text) {
    AddLine(text);
    NoteFailure();
    message_ = MpmFailed;
    Finish(HisFailed, HisLogon, HisCallbackFailure);
    state_ = MpsDone;
}

void TPollSession::Step() {
    Guarded([this] { StepOnce(); });
    CloseWhenDone();
}

void TPollSession::StepOnce() {
    if (IsFailure(message_) && state_ != MpsDone && state_ != MpsClosed)
        NoteFailure();
    switch (state_) {
    case MpsLogon:
        StepLogon();
        break;
    case MpsLoggingOn:
        StepLoggingOn();
        break;
    case MpsPolling:
        StepPolling();
        break;
    case MpsDone:
        StepDone();
        break;
    case MpsAbort:
        state_ = MpsClosed;
        break;
    default:
        ShowMessage(std::string("Unexpected State:") + MpStateName(state_) +
                    " Message: " + MpMessageName(message_));
        break;
    }
}

void TPollSession::CancelAll() {
    AddLine("Cancelling All Events for Machine:");
    AddLine("    " + machine_->MachineId);
    History().CancelMachineEvents(event_->MachId);
    Finish(HisUserCancel, HisLogon, HisCallbackFailure);
    state_ = MpsDone;
}

void TPollSession::StepLogon() {
    switch (message_) {
    case MpmInitial:
        Update(HisActive, HisLogon);
        state_ = MpsLoggingOn;
        Dial();
        break;
    case MpmUserCancel:
        AddLine("Cancelling Initializing Communications");
        message_ = MpmUserCancelAll;
        CancelAll();
        break;
    case MpmUserCancelAll:
        CancelAll();
        break;
    case MpmBusyTimeOut:
        if (window_) {
            window_->SetNoActivityTimer(true);
            Update(HisActive, HisDeviceBusy);
            window_->SetBusyTimer(false);
        } else {
            Update(HisActive, HisDeviceBusy);
        }
        state_ = MpsLoggingOn;
        if (window_)
            OpenLine();
        else
            Dial();
        break;
    default:
        break;
    }
}

void TPollSession::LogonFailed() {
    tHistory& h = History();
    if (event_->InitRetryCount < h.InitRetry() - 1) {
        ++event_->InitRetryCount;
        Update(HisActive, HisLogon);
        h.RetryLater(event_->MachId);
        Later(SecondsToTicks(1), false, false, [this] {
            AddLine("Retry Number " + std::to_string(event_->InitRetryCount + 1));
            Focus();
        });
    } else if (event_->DefRetryCount < h.DefRetry() - 1) {
        h.RetryLater(event_->MachId);
        event_->LastTry = Now();
        event_->InitRetryCount = -1;
        ++event_->DefRetryCount;
        Update(HisRetry, HisLogon);
    } else {
        h.FailPendingList(event_->MachId, reason_);
        Finish(HisFailed, HisLogon, HisCallbackFailure);
    }
}

void TPollSession::StepLoggingOn() {
    tHistory& h = History();
    switch (message_) {
    case MpmFailed:
        AddFailureLine("Logon Failed");
        state_ = MpsDone;
        LogonFailed();
        break;
    case MpmSuccessfull:
        Buttons(false);
        // "Logon Successful" is written with the poll's start below, in this same
        // step: the status stays Active, and nothing between them runs the loop or
        // reads the record (a machine that cannot be stored ends the event with it).
        event_->Status = HisActive;
        event_->State = HisLogonSuccessful;
        StampReason(HisActive);
        if (window_)
            window_->LinkLoggedOn();
        state_ = MpsPolling;
        message_ = MpmPollStart;
        PollStart();
        break;
    case MpmUserCancel:
        AddLine("Cancelling Initializing Communications");
        message_ = MpmUserCancelAll;
        CancelAll();
        break;
    case MpmUserCancelAll:
        CancelAll();
        break;
    case MpmBusyTimeOut:
        if (busyCount_ < 5) {
            ++busyCount_;
            if (window_)
                window_->SetNoActivityTimer(true);
            Update(HisActive, HisPhoneBusy);
            if (window_)
                window_->SetBusyTimer(false);
            Dial();
        } else {
            state_ = MpsDone;
            NoteFailure();
            Finish(HisFailed, HisPhoneBusy, HisCallbackFailure);
        }
        break;
    case MpmTapiBusy:
        state_ = MpsDone;
        event_->State = HisDeviceBusy;
        if (event_->DefRetryCount < h.DefRetry() - 1) {
            event_->LastTry = Now();
            event_->InitRetryCount = -1;
            ++event_->DefRetryCount;
            Update(HisRetry, HisDeviceBusy);
            h.RetryLater(event_->MachId);
        } else {
            Finish(HisFailed, HisDeviceBusy, HisCallbackFailure);
            h.FailPendingList(event_->MachId, reason_);
        }
        break;
    default:
        Unexpected();
        break;
    }
}

void TPollSession::RunAction() {
    if (!window_)
        return;
    if (tActn* action = event_->GetActn())
        window_->LinkDoActn(*action);
}

void TPollSession::PollStart() {
    if (!StoreMachine())
        return;
    Update(HisActive, HisPolling);
    Focus();
    DebugOutput("$ANN:Perform Action");
    RunAction();
    Buttons(true);
}

void TPollSession::Continue() {
    if (History().NextEventForMachine(event_, runningId_)) {
        runningId_ = event_->HisEvId;
        BeginEvent();
        Focus();
        Update(HisActive, HisPolling);
        RunAction();
        state_ = MpsPolling;
    } else {
        state_ = MpsDone;
    }
}

void TPollSession::PollSucceeded() {
    Buttons(false);
    if (!StoreMachine())
        return;
    const bool retried = event_->InitRetryCount >= 0 || event_->DefRetryCount >= 0;
    int status = retried ? HisSuccessWithRetry : HisSuccessful;
    if (LinkEnd() == TTransferEnd::NotHeld) {
        // Done, but nothing came: History must not call it received.
        status = HisNotHeld;
        reason_ = LastLine();
    }
    Count(status);
    Finish(status, HisPolling, HisCallbackSuccess);
    const std::string scriptId = event_->ScriptId;
    Continue();
    if (state_ == MpsDone && OffersNextOperation(scriptId) && AskNextOperation()) {
        runningId_ = event_->HisEvId;
        BeginEvent();
        state_ = MpsPolling;
        Update(HisActive, HisPolling);
        Focus();
        RunAction();
    }
    Buttons(true);
}

// The one-more-operation offer is a person's choice on the open line: its
// dialogs and their messages are theirs.
bool TPollSession::AskNextOperation() {
    TAttendedScope attended;
    return History().AskNextOperation(event_, *machine_);
}

void TPollSession::TransferFailed() {
    tHistory& h = History();
    if (event_->InitRetryCount < h.InitRetry() - 1) {
        ++event_->InitRetryCount;
        Update(HisActive, HisPolling);
        Later(SecondsToTicks(3), false, true, [this] {
            AddLine("Retry Number " + std::to_string(event_->InitRetryCount + 1));
            Focus();
            RunAction();
        });
        return;
    }
    bool failed = false;
    if (event_->DefRetryCount < h.DefRetry() - 1) {
        event_->LastTry = Now();
        event_->Status = HisRetry;
        event_->InitRetryCount = -1;
        ++event_->DefRetryCount;
    } else {
        event_->Status = HisFailed;
        event_->Mode = "History";
        failed = true;
    }
    event_->State = HisPolling;
    StampReason(event_->Status);
    h.UpdateEvent(*event_);
    if (failed) {
        Count(HisFailed);
        event_->Report(HisCallbackFailure);
    }
    Continue();
}

void TPollSession::StepPolling() {
    switch (message_) {
    case MpmPollStart:
    case MpmSuccessfull:
    case MpmFailed:
    case MpmUserCancel:
    case MpmUserCancelAll:
    case MpmTapiClosed:
        ++pollSerial_; // a retry still waiting to start is dropped
        break;
    default:
        break;
    }
    switch (message_) {
    case MpmPollStart:
        PollStart();
        break;
    case MpmSuccessfull:
        PollSucceeded();
        break;
    case MpmFailed: {
        Buttons(false);
        const TTransferEnd end = LinkEnd();
        AddFailureLine("Failed");
        if (end == TTransferEnd::Refused) {
            AddLine("Not retried: the register would refuse it again");
            EndWithoutRetry(HisFailed, HisCallbackFailure);
        } else if (end == TTransferEnd::Stored) {
            AddLine("The report is stored; the register's reset was not confirmed: it is not polled again");
            EndWithoutRetry(HisStoredNotReset, HisCallbackFailure);
        } else {
            TransferFailed();
        }
        Buttons(true);
        break;
    }
    case MpmUserCancel: {
        event_->Status = HisUserCancel;
        event_->State = HisPolling;
        event_->Mode = "History";
        StampReason(HisUserCancel);
        History().UpdateEvent(*event_);
        const tActn* action = event_->GetActn();
        AddLine("Cancelling " + (action ? action->GetObjName() : std::string()));
        event_->Report(HisCallbackFailure);
        Later(SecondsToTicks(2), true, false, [this] {
            Continue();
            if (state_ == MpsPolling)
                Buttons(true);
        });
        break;
    }
    case MpmUserCancelAll:
        AddLine("Cancelling All Events for Machine:");
        AddLine("    " + machine_->MachineId);
        event_->Status = HisUserCancel;
        event_->State = HisLogon;
        event_->Mode = "History";
        StampReason(HisUserCancel);
        History().UpdateEvent(*event_);
        History().CancelMachineEvents(event_->MachId);
        event_->Report(HisCallbackFailure);
        state_ = MpsDone;
        break;
    case MpmTapiClosed:
        event_->Status = HisFailed;
        event_->State = HisPolling;
        event_->Mode = "History";
        StampReason(HisFailed);
        History().UpdateEvent(*event_);
        if (window_)
            window_->LinkStopBlockTimer();
        event_->Report(HisCallbackFailure);
        Continue();
        break;
    default:
        Unexpected();
        break;
    }
}

void TPollSession::StepDone() {
    switch (message_) {
    case MpmFailed:
    case MpmUserCancel:
    case MpmUserCancelAll:
    case MpmTapiBusy:
    case MpmTapiClosed:
        break;
    default:
        Unexpected();
        break;
    }
}

// Closes the line, frees the port for its next event and releases the session.
// Runs once: messages reaching the session during its waits find it in MpsDone.
void TPollSession::Close() {
    if (const std::string summary = SummaryLine(); !summary.empty())
        AddLine(summary);
    closing_ = true;
    if (window_) {
        try {
            // A session that ended on a failure names its reason in its log row.
            const bool failed = IsFailure(message_) || message_ == MpmBusyTimeOut;
            window_->CloseLink(message_, failed ? reason_ : std::string());
        } catch (const std::exception& e) {
            NoteMessage(e.what());
        }
    }
    if (!orphanLines_.empty()) {
        WriteCommLogNote(LogStart(), orphanLines_);
        orphanLines_.clear();
    }
    if (WaitHooked()) {
        ProcessMessages();
        SessionWait(18, true);
        ProcessMessages();
        FinishClose();
        return;
    }
    waits_.After(18 * SessionTickMs(), [this] {
        TSessionStepScope scope(slot_);
        ui::Guard([this] { FinishClose(); });
    });
}

void TPollSession::FinishClose() {
    tHistory& h = History();
    h.SetPortActive(event_->ComPort, false);
    try {
        h.StartNextEvent(machine_->CommPort);
    } catch (const std::exception& e) {
        // The port's next event could not start: it is reported, the session still goes.
        NoteMessage(e.what());
    }
    state_ = MpsClosed;
    try {
        owner_.ReleaseSession(slot_);
    } catch (...) {
        ShowMessage("Error releasing session");
    }
}

} // namespace ecr
