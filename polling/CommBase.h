#pragma once
#include "core/framework/EcrFnct.h"
#include "platform/comm/LinkTimer.h"

#include <QObject>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

namespace ecr {

class TComPort;
class TDataPacket;
class TProgressLines;
class TWorkFile;
class tActn;
class tEcrPrg;
class tEcrRpt;
class tMachine;

// The link's states.
enum PollState : uint8_t {
    PollInit,
    PollSntSelct, // never entered
    PollSntIdEnq,
    PollSendCmnd,
    PollSntCmnd,
    PollNextBlk,
    PollSndFrstBlk, // never entered
    PollSndNxtBlk,
    PollGetStatus,
    PollClearing, // never entered
    PollCnsldt,
    PollGood,
    PollDone,
    PollCanceled,
    PollFailed,
};

// The link's events.
enum PollMsg : uint8_t {
    InitMsg,  // a step routine started afresh
    GotBlock, // a framed block with correct check characters
    GotStat,  // never raised
    GotErr,   // never raised
    GotEnq,
    GotEot,
    BadCrc,  // a framed block with wrong check characters (or too long for the block buffer)
    CommErr, // a line error
    GotAck,
    GotAck0, // never raised
    GotAck1, // never raised
    GotNak,
    TimeOut, // the block timer
    SentNak,
    DoneMsg, // never raised
};

// The enumeration names ("PollSntIdEnq", "GotAck"), as the trace texts and the
// "Unexpected Message " lines show them.
const char* PollStateName(PollState state);
const char* PollMsgName(PollMsg msg);

// The link's waits. The defaults are the system's; tests shorten them. Packet
// time-outs stay in ticks of the serial layer (TDataPacket::TickMs).
struct TLinkTimes {
    int blockMs = 3500;         // TmrBlock: the register's time for each answer
    int nakWaitTicks = 18;      // the wait before a NAK (18 ticks of 55 ms: one second)
    int spreadMs = 10;          // packet and timer handlers sleep a random 0 .. spreadMs - 1 ms
    int lineCheckWaitMs = 5000; // the wait of the line check before the port is reopened
    int broadcastWaitMs = 5000; // the wait after an inline broadcast
};
// What new link modules start with.
TLinkTimes& DefaultLinkTimes();

// The debugger output of the program ("$ANN:Saving To Database"): qDebug, and the
// hook when one is installed (tests, tools). Answers the previous hook.
using TDebugOutputHook = std::function<void(const std::string&)>;
TDebugOutputHook SetDebugOutputHook(TDebugOutputHook hook);
void DebugOutput(const std::string& text);

// A step routine of the link: what every event runs. Its name tells routines
// apart (a sub-transfer puts its caller back by name); its trace prefix opens
// the trace text of each run ("GetPrg-"). The empty routine does nothing.
class TStepRoutine {
public:
    TStepRoutine() = default;
    TStepRoutine(std::string name, std::string tracePrefix, std::function<void()> body);

    bool Empty() const { return !data_ || !data_->body; }
    const std::string& Name() const { return data_ ? data_->name : NoText(); }
    const std::string& TracePrefix() const { return data_ ? data_->tracePrefix : NoText(); }
    bool Is(const TStepRoutine& other) const { return !Empty() && Name() == other.Name(); }
    void operator()() const;

private:
    struct Data {
        std::string name;
        std::string tracePrefix;
        std::function<void()> body;
    };
    static const std::string& NoText();
    // Shared, never changed: a copy (every event takes one) copies no text.
    std::shared_ptr<const Data> data_;
};

// What a transfer came to beyond the done or failed its message says; the session
// ends its event by it.
enum class TTransferEnd : uint8_t {
    Plain,   // as the message says
    NotHeld, // done, but the register holds no such table: nothing was received
    Refused, // failed before anything went out (a value that does not fit): a retry cannot help
    Stored,  // the report is stored: a failure after it must not poll the register again
};

// The base of a register link: a data module that a register model creates for
// a session (tEcr::NewCommModule) and that the "Communicate" window binds to its
// port with Create. It holds the machine and the port, the block timer and the
// single-character packets, the state and event of the step routines, the block
// buffer and the session work file, writes the progress lines and trace texts,
// and dispatches a session's action to the transfer operations. The transfers
// report their end with WM_POLLSESSION to the window given to Create.
class TdmCommBase : public QObject {
    Q_OBJECT
public:
    explicit TdmCommBase(QObject* owner = nullptr);
    ~TdmCommBase() override;

    // Components.
    TLinkTimer* TmrBlock = nullptr;
    TDataPacket* adpEot = nullptr;
    TDataPacket* adpAck = nullptr;
    TDataPacket* adpNak = nullptr;

    // Binds the module to the session: keeps the progress memo, the window to
    // post to, the port, the slot and the machine (none owned); attaches the
    // packets to the port; line settings from the machine (its baud rate, 8 data
    // bits, odd parity for the "Ma1535" model and none otherwise, RTS flow control).
    virtual void Create(QObject* owner, tMachine* machine, TComPort* port, int slot, QObject* window,
                        TProgressLines* memo);

    // Starts the transfer of one action (by its exact class) on the model's own
    // table or report; the transfer later reports through WM_POLLSESSION.
    virtual void DoActn(tActn& action);
    virtual void GetPrg(tEcrPrg& prg);
    virtual void SndPrg(tEcrPrg& prg);
    virtual void ReadRpt(tEcrRpt& rpt);
    virtual void StartLogOn();
    virtual void LoggedOn();
    // Ends all activity on the line: packets disabled and pointed at DefaultPacket, timer stopped.
    virtual void StopAll();

    // Event handlers: each runs the step routine for its event after a random
    // 0 to 9 ms (a timer: the thread serves other sessions meanwhile), events
    // in the order they came.
    void adpNakPacket();
    void adpAckPacket();
    void adpEotPacket();
    void TmrBlockTimer(); // an error in the step routine stops TmrBlock
    void DefaultPacket() {}
    // The same for any event (the window's line errors: CommErr).
    void SignalEvent(PollMsg event);
    // Makes the empty routine current: further events do nothing.
    void DetachSteps();

    // Progress lines on the memo and trace texts in the port's line log.
    // A line: the time (h:nn:ss AM/PM), a blank and the text; an empty line after it when asked.
    virtual void AddStatusLine(const std::string& text, bool emptyLine = false);
    // A progress line that says why the transfer fails: the session takes it as the
    // event's reason whatever marks follow it. DoActn and the log-on start without one.
    void AddReasonLine(const std::string& text, bool emptyLine = true);
    const std::string& ReasonLine() const { return reasonLine_; }
    void ClearReasonLine() { reasonLine_.clear(); }
    // A mark: appended to the last line.
    virtual void ShowStatusMsg(const std::string& text);
    // Into the line log when the port is open (nothing otherwise).
    void LogTrace(const std::string& text);
    // Sees every trace text written (tools and tests).
    std::function<void(const std::string&)> OnTrace;

    // The session work file.
    void CreateWorkFile();  // anew, count 0, then the block buffer as its first block
    void AppendBlock();     // the block buffer as the next block
    void WriteBlockCount(); // the block count over the first 4 bytes
    TWorkFile& WorkFile();

    // State of the step routines.
    PollState State() const { return state_; }
    void SetState(PollState state) { state_ = state; }
    PollMsg Msg() const { return msg_; }
    void SetMsg(PollMsg msg) { msg_ = msg; }
    const TStepRoutine& Steps() const { return steps_; }
    void SetSteps(TStepRoutine steps) { steps_ = std::move(steps); }
    // Runs the current step routine: stops TmrBlock, writes the trace text
    // (prefix, state name, "-Msg_", event name) and runs it.
    void RunSteps();

    tMachine* Machine() const { return machine_; }
    TComPort* Port() const { return port_; }
    int Slot() const { return slot_; }
    QObject* Window() const { return window_; }
    TProgressLines* Memo() const { return memo_; }
    tEcrPrg* CurrentPrg() const { return curPrg_; }
    void SetCurrentPrg(tEcrPrg* prg) { curPrg_ = prg; }
    tEcrRpt* CurrentRpt() const { return curRpt_; }
    void SetCurrentRpt(tEcrRpt* rpt) { curRpt_ = rpt; }

    // The block buffer: the last received packet, or the block about to be sent.
    const tEcrBuf& BlockBuffer() const { return block_; }
    int BlockLength() const { return blockLen_; }
    std::string Block() const { return std::string(block_.data(), static_cast<std::size_t>(blockLen_)); }
    // Copies bytes into the block buffer; false (buffer emptied) when they do not fit.
    bool SetBlock(const std::string& bytes);
    int BlockCount() const { return blockCount_; }

    TLinkTimes& Times() { return times_; }

    // What the running transfer came to; DoActn starts each transfer Plain.
    TTransferEnd TransferEnd() const { return transferEnd_; }
    void SetTransferEnd(TTransferEnd end) { transferEnd_ = end; }

    // Posts WM_POLLSESSION with the slot and the message to the window.
    void PostToSession(int message);
    // Lets messages run for `ms` milliseconds.
    static void WaitWithMessages(int ms);
    // Runs `action` once after `ms` milliseconds without holding the thread; one
    // at a time (a new one replaces it). StopAll and DetachSteps drop it.
    void After(int ms, std::function<void()> action);

protected:
    void HandleEvent(PollMsg event, bool spread);
    void RunSpreadEvent();
    // The machine's register model (null without machine or model).
    class tEcr* MachineEcr() const;

private:
    PollMsg msg_ = InitMsg;
    PollState state_ = PollInit;
    tMachine* machine_ = nullptr;
    TComPort* port_ = nullptr;
    tEcrPrg* curPrg_ = nullptr;
    tEcrRpt* curRpt_ = nullptr;
    TStepRoutine steps_;
    TProgressLines* memo_ = nullptr;
    QObject* window_ = nullptr;
    int slot_ = 0;
    tEcrBuf block_{};
    int blockLen_ = 0;
    int blockCount_ = 0;
    std::unique_ptr<TWorkFile> workFile_;
    TLinkTimer* spreadTimer_ = nullptr;
    TLinkTimer* afterTimer_ = nullptr;
    std::function<void()> after_;
    std::deque<PollMsg> spread_; // spread events waiting for their turn
    TLinkTimes times_;
    TTransferEnd transferEnd_ = TTransferEnd::Plain;
    std::string reasonLine_;
};

} // namespace ecr
