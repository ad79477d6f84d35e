/*
 * Drives one register link as an event-driven state machine. Packets, the block timer and
 * signalled errors become events that pass through HandleEvent, usually after a short random
 * delay, and RunSteps then runs the current step routine, which reads the state and event members.
 * Create has to bind machine, port, slot and window before DoActn can pick the model's table or
 * report and hand it to the virtual transfer methods, which do nothing here. Progress goes to the
 * memo, traces to the port's log, received blocks to a work file for the slot, and outcomes to the
 * window as posted messages.
 */
#include "polling/CommBase.h"

#include "polling/PollSession.h"

#include "core/framework/Ecr.h"
#include "core/framework/Machine.h"
#include "core/framework/WorkFile.h"
#include "core/objects/OdbError.h"
#include "platform/base/DateTime.h"
#include "platform/comm/ComPort.h"
#include "platform/comm/CommGuard.h"
#include "platform/comm/DataPacket.h"
#include "polling/Actn.h"
#include "polling/PollSessionEvent.h"
#include "polling/ProgressLines.h"

#include <QCoreApplication>
#include <QDebug>
#include <QRandomGenerator>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>
#include <utility>

namespace ecr {

const char* PollStateName(PollState state) {
    // Indexed by the enum's value, so the order here must follow PollState exactly; a value past
    // PollFailed gives an empty string instead of reading beyond the array.
    static const char* const names[] = {"PollInit",      "PollSntSelct", "PollSntIdEnq",   "PollSendCmnd",
                                        "PollSntCmnd",   "PollNextBlk",  "PollSndFrstBlk", "PollSndNxtBlk",
                                        "PollGetStatus", "PollClearing", "PollCnsldt",     "PollGood",
                                        "PollDone",      "PollCanceled", "PollFailed"};
    return state <= PollFailed ? names[state] : "";
}

const char* PollMsgName(PollMsg msg) {
    static const char* const names[] = {"InitMsg", "GotBlock", "GotStat", "GotErr",  "GotEnq",
                                        "GotEot",  "BadCrc",   "CommErr", "GotAck",  "GotAck0",
                                        "GotAck1", "GotNak",   "TimeOut", "SentNak", "DoneMsg"};
    return msg <= DoneMsg ? names[msg] : "";
}

namespace {
TDebugOutputHook& DebugHook() {
    // A function-local static exists from its first use, so a hook can be installed even during
    // another file's static initialisation.
    static TDebugOutputHook hook;
    return hook;
}
} // namespace

TDebugOutputHook SetDebugOutputHook(TDebugOutputHook hook) {
    return std::exchange(DebugHook(), std::move(hook));
}

void DebugOutput(const std::string& text) {
    qDebug("%s", text.c_str());
    if (DebugHook())
        DebugHook()(text);
}

TLinkTimes& DefaultLinkTimes() {
    // The constructor copies these values, so a change made here reaches only modules created
    // afterwards; a living module is changed through Times().
    static TLinkTimes times;
    return times;
}

TStepRoutine::TStepRoutine(std::string name, std::string tracePrefix, std::function<void()> body)
    : data_(std::make_shared<const Data>(Data{std::move(name), std::move(tracePrefix), std::move(body)})) {}

const std::string& TStepRoutine::NoText() {
    static const std::string none;
    return none;
}

void TStepRoutine::operator()() const {
    if (!Empty())
        data_->body();
}

namespace {

constexpr char DLE = 0x10;

void SetUpSingleCharPacket(TDataPacket* packet, char c) {
    // The packet is recognised by two bytes, DLE and the control character: an acknowledgement,
    // for example, is 10 06 in hex. There is no end string and the size is 0, so the start string
    // alone defines it.
    packet->setStartString(std::string{DLE, c});
    packet->setEndString({});
    packet->setPacketSize(0);
    packet->setAutoEnable(false);
    packet->setIgnoreCase(false);
    packet->setTimeOut(100);
    // Packets start disabled and are not re-enabled automatically, so a transfer has to enable the
    // ones it expects.
    packet->setEnabled(false);
}

} // namespace

TdmCommBase::TdmCommBase(QObject* owner) : QObject(owner), times_(DefaultLinkTimes()) {
    TmrBlock = new TLinkTimer(this);
    TmrBlock->setObjectName("TmrBlock");
    TmrBlock->setInterval(times_.blockMs);
    connect(TmrBlock, &TLinkTimer::timeout, this, [this] { CommGuard([this] { TmrBlockTimer(); }); });

    adpEot = new TDataPacket(this);
    adpEot->setObjectName("adpEot");
    adpAck = new TDataPacket(this);
    adpAck->setObjectName("adpAck");
    adpNak = new TDataPacket(this);
    adpNak->setObjectName("adpNak");
    SetUpSingleCharPacket(adpEot, 0x04);
    SetUpSingleCharPacket(adpAck, 0x06);
    SetUpSingleCharPacket(adpNak, 0x15);
    // Within this class only the constructor connects these handlers; once StopAll has redirected
    // them, Create does not put them back.
    adpEot->OnPacket = [this](const std::string&) { adpEotPacket(); };
    adpAck->OnPacket = [this](const std::string&) { adpAckPacket(); };
    adpNak->OnPacket = [this](const std::string&) { adpNakPacket(); };

    spreadTimer_ = new TLinkTimer(this);
    spreadTimer_->setSingleShot(true);
    connect(spreadTimer_, &TLinkTimer::timeout, this, [this] { CommGuard([this] { RunSpreadEvent(); }); });
    afterTimer_ = new TLinkTimer(this);
    afterTimer_->setSingleShot(true);
    connect(afterTimer_, &TLinkTimer::timeout, this, [this] {
        CommGuard([this] {
            // The action is moved out and the member cleared before the call, so the action can
            // itself call After without its new entry being wiped or the running function being
            // destroyed.
            std::function<void()> action = std::move(after_);
            after_ = nullptr;
            if (action)
                action();
        });
    });
}

void TdmCommBase::After(int ms, std::function<void()> action) {
    after_ = std::move(action);
    // A negative delay is raised to 0, which still runs the action from the event loop and not
    // inside this call.
    afterTimer_->start(std::max(ms, 0));
}

TdmCommBase::~TdmCommBase() = default;

void TdmCommBase::Create(QObject* owner, tMachine* machine, TComPort* port, int slot, QObject* window,
                         TProgressLines* memo) {
    if (owner && owner != parent())
        setParent(owner);
    memo_ = memo;
    window_ = window;
    port_ = port;
    slot_ = slot;
    machine_ = machine;
    // Done even for a null port, which takes the packets off any earlier one; the line settings
    // below need a real port.
    for (TDataPacket* p : {adpEot, adpNak, adpAck})
        p->setComPort(port);
    if (port) {
        const TSettingsHold hold(port);
        if (machine)
            port->setBaud(machine->BaudRate);
        port->setDataBits(8);
        const tEcr* ecr = MachineEcr();
        port->setParity(ecr && ecr->ModelName() == "Ma1535" ? TParity::Odd : TParity::None);
        port->setHWFlowRts(true);
    }
    // No routine is current after binding, so events have no effect until a transfer calls
    // SetSteps.
    steps_ = {};
}

tEcr* TdmCommBase::MachineEcr() const {
    return machine_ ? machine_->FEcr() : nullptr;
}

// ---- Dispatch ---------------------------------------------------------------------------

namespace {

// Copies the action's options into the model's own table or report.
void CopyOptions(const tEcrFnct& from, tEcrFnct& to) {
    to.Opts = from.Opts;
    to.NumOpts = from.NumOpts; // whole numbers already
}

} // namespace

void TdmCommBase::DoActn(tActn& action) {
    tEcr* ecr = MachineEcr();
    // Both results are cleared first, so the session cannot take the end or reason of the previous
    // action for this one.
    transferEnd_ = TTransferEnd::Plain;
    reasonLine_.clear();
    const std::string& cls = action.ClassName();
    if (cls == "tActnPrgSnd" || cls == "tActnPrgRec") {
        const tEcrPrg* carried = static_cast<tActnPrg&>(action).Prg();
        // The action's table only carries options. The transfer works on the model's own object of
        // the same class, so a model without that class yields null and the action fails.
        tEcrPrg* prg = carried && ecr ? ecr->FindPrgByClass(carried->ClassName()) : nullptr;
        if (!prg) {
            // Nothing to transfer: the session learns at once instead of waiting for its watchdog.
            AddStatusLine("Program not found for this register: " + action.GetObjName(), true);
            PostToSession(MpmFailed);
            return;
        }
        CopyOptions(*carried, *prg);
        if (cls == "tActnPrgSnd")
            SndPrg(*prg);
        else
            GetPrg(*prg);
        return;
    }
    if (cls == "tActnRpt") {
        const tEcrRpt* carried = static_cast<tActnRpt&>(action).Rpt();
        tEcrRpt* rpt = nullptr;
        if (carried && ecr)
            for (int i = 1; i <= ecr->RptCount() && !rpt; ++i)
                if (ecr->Rpt(i)->RptName() == carried->RptName())
                    rpt = ecr->Rpt(i);
        if (!rpt) {
            AddStatusLine("Report not found for this register: " + action.GetObjName(), true);
            PostToSession(MpmFailed);
            return;
        }
        CopyOptions(*carried, *rpt);
        rpt->AutoReport = action.AutoReport;
        rpt->AutoExport = action.AutoExport;
        rpt->AppendFile = action.AppendFile;
        rpt->FileName = action.FileName;
        ReadRpt(*rpt);
        return;
    }
    AddStatusLine("Action not implemented, [This should be an exceptions]");
}

void TdmCommBase::GetPrg(tEcrPrg&) {}
void TdmCommBase::SndPrg(tEcrPrg&) {}
void TdmCommBase::ReadRpt(tEcrRpt&) {}
void TdmCommBase::StartLogOn() {}
void TdmCommBase::LoggedOn() {}

void TdmCommBase::StopAll() {
    // The handlers are redirected before the packets are disabled, so a packet still delivered
    // meanwhile reaches DefaultPacket. Queued events and the delayed action are dropped too, but
    // the step routine stays current; DetachSteps is what removes it.
    for (TDataPacket* p : {adpAck, adpNak, adpEot})
        p->OnPacket = [this](const std::string&) { DefaultPacket(); };
    TmrBlock->stop();
    spreadTimer_->stop();
    spread_.clear();
    afterTimer_->stop();
    after_ = nullptr;
    for (TDataPacket* p : {adpAck, adpNak, adpEot})
        p->Disable();
}

// ---- Events -----------------------------------------------------------------------------

// Spread events run after a random 0 to spreadMs - 1 ms, in the order they came.
// The delay is a timer, not a sleep: the one thread goes on serving the other
// sessions meanwhile, and no handler runs nested inside another.
void TdmCommBase::HandleEvent(PollMsg event, bool spread) {
    if (!spread || times_.spreadMs <= 0) {
        msg_ = event;
        RunSteps();
        return;
    }
    spread_.push_back(event);
    // Only the first queued event starts the timer; later ones wait until RunSpreadEvent restarts
    // it, which keeps their order. With spreadMs at 10 the delay is 0 to 9 ms, since the bound is
    // exclusive.
    if (spread_.size() == 1)
        spreadTimer_->start(static_cast<int>(QRandomGenerator::global()->bounded(times_.spreadMs)));
}

void TdmCommBase::RunSpreadEvent() {
    if (spread_.empty())
        return;
    msg_ = spread_.front();
    spread_.pop_front();
    // The timer is restarted before the step runs, so the remaining events still get their turn if
    // the step throws, and a StopAll called within the step can still cancel them.
    if (!spread_.empty())
        spreadTimer_->start(static_cast<int>(QRandomGenerator::global()->bounded(times_.spreadMs)));
    RunSteps();
}

void TdmCommBase::adpNakPacket() {
    HandleEvent(GotNak, true);
}
void TdmCommBase::adpAckPacket() {
    HandleEvent(GotAck, true);
}
void TdmCommBase::adpEotPacket() {
    HandleEvent(GotEot, true);
}

void TdmCommBase::TmrBlockTimer() {
    try {
        HandleEvent(TimeOut, true);
    } catch (...) {
        TmrBlock->stop();
        throw;
    }
}

void TdmCommBase::SignalEvent(PollMsg event) {
    HandleEvent(event, true);
}

void TdmCommBase::DetachSteps() {
    // Events already queued are not removed, but RunSteps returns at once on an empty routine.
    steps_ = {};
    afterTimer_->stop();
    after_ = nullptr;
}

void TdmCommBase::RunSteps() {
    const TStepRoutine routine = steps_; // the routine may make another one current while it runs
    if (routine.Empty())
        return;
    // Each event ends the current wait, so a routine that expects another answer must start the
    // timer again.
    TmrBlock->stop();
    if (port_ && port_->isOpen()) {
        thread_local std::string trace; // built in place each run: no allocation a step
        trace.assign(routine.TracePrefix());
        trace += PollStateName(state_);
        trace += "-Msg_";
        trace += PollMsgName(msg_);
        LogTrace(trace);
    }
    // A message raised by a transfer (the decode, the automatic report) is a
    // progress line of the session, never a box.
    TSessionMessageScope messages(slot_);
    routine();
}

// ---- Progress ---------------------------------------------------------------------------

namespace {

// The time of a progress line: formatted once for each second of the clock.
const std::string& LineTime(TDateTime now) {
    thread_local long long second = -1;
    thread_local std::string text;
    // Written as a negation so that a NaN takes this branch as well as negative times; neither is
    // cached.
    if (!(now >= 0)) {
        text = TimeToStr(now);
        second = -1;
        return text;
    }
    // The second as the formatting counts it: whole milliseconds of the day, rounded.
    const double day = std::floor(now);
    // For example, 2.5 gives day 2, so 172800 seconds, plus 43200000 ms / 1000 = 43200, together
    // 216000. The result is never negative, so the initial -1 always forces the first formatting.
    const long long at = static_cast<long long>(day) * 86400 + std::llround((now - day) * 86400000.0) / 1000;
    if (at != second) {
        text = TimeToStr(now);
        second = at;
    }
    return text;
}

} // namespace

void TdmCommBase::AddStatusLine(const std::string& text, bool emptyLine) {
    if (!memo_)
        return;
    memo_->Add(LineTime(Now()) + " " + text);
    if (emptyLine)
        memo_->Add("");
}

void TdmCommBase::AddReasonLine(const std::string& text, bool emptyLine) {
    // Kept before the memo check, so the session can read the reason even when no memo is
    // attached.
    reasonLine_ = LineTime(Now()) + " " + text;
    if (!memo_)
        return;
    memo_->Add(reasonLine_);
    if (emptyLine)
        memo_->Add("");
}

void TdmCommBase::ShowStatusMsg(const std::string& text) {
    if (memo_)
        memo_->AppendToLast(text);
}

void TdmCommBase::LogTrace(const std::string& text) {
    if (!port_ || !port_->isOpen())
        return;
    port_->AddStringToLog(text);
    if (OnTrace)
        OnTrace(text);
}

void TdmCommBase::PostToSession(int message) {
    PostPollSession(window_, slot_, message);
}

void TdmCommBase::WaitWithMessages(int ms) {
    PumpMessagesFor(ms);
}

// ---- Block buffer and work file ---------------------------------------------------------

bool TdmCommBase::SetBlock(const std::string& bytes) {
    if (bytes.size() > block_.size()) {
        // An oversized block leaves length 0, so Block() returns an empty string and not the
        // previous block.
        blockLen_ = 0;
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), block_.begin());
    blockLen_ = static_cast<int>(bytes.size());
    return true;
}

TWorkFile& TdmCommBase::WorkFile() {
    if (!workFile_)
        workFile_ = std::make_unique<TWorkFile>(WorkFilePath(slot_));
    return *workFile_;
}

void TdmCommBase::CreateWorkFile() {
    TWorkFile& file = WorkFile();
    file.Rewrite();
    blockCount_ = 0;
    if (blockLen_ > 0) // a send creates the file before its table fills it
        AppendBlock();
}

void TdmCommBase::AppendBlock() {
    WorkFile().AppendBlock(Block());
    // Counted only after the write, so an append that throws leaves the count at the blocks
    // actually stored.
    ++blockCount_;
}

void TdmCommBase::WriteBlockCount() {
    // Writes the count as it stands now, so it belongs after the last AppendBlock.
    WorkFile().WriteCount(blockCount_);
}

} // namespace ecr
