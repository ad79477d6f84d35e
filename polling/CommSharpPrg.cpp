// The Sharp link's log-on, status check, program receive, program send and the
// inline broadcast that follows a send on an inline system.
#include "core/framework/Ecr.h"
#include "core/framework/EcrForms.h"
#include "core/framework/Globals.h"
#include "core/framework/Machine.h"
#include "core/framework/WorkFile.h"
#include "core/framework/sharp/EcrPrgSharp.h"
#include "core/framework/sharp/EcrPrgSharpFileAlloc.h"
#include "core/framework/sharp/EcrSharp.h"
#include "platform/comm/ComPort.h"
#include "platform/comm/DataPacket.h"
#include "platform/settings/StRegIni.h"
#include "polling/CommSharp.h"
#include "polling/PollSessionEvent.h"
#include "polling/ProgressLines.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cstdio>

namespace ecr {

namespace {

// The model's report command codes (the defaults when the model is not a Sharp model).
tEcrSharp::TRptLinkCodes LinkCodesOf(const tEcr* model) {
    // The cast yields null both for a null model and for a model of another make, so callers may
    // pass either and get default-constructed codes instead of a crash.
    const auto* sharp = dynamic_cast<const tEcrSharp*>(model);
    return sharp ? sharp->RptLinkCodes() : tEcrSharp::TRptLinkCodes{};
}

// The table's rows, for the line in words that ends a transfer (-1 when they cannot be counted).
int CountRows(tEcrPrg& prg) {
    // Counting only serves the closing line, so a table that cannot be opened or counted gives -1
    // here and never turns a finished transfer into a failed one.
    try {
        TTable& t = prg.OpenPrgTable();
        const int n = t.RecordCount();
        t.Close();
        return n;
    } catch (const std::exception&) {
        return -1;
    }
}

std::string Records(int n) {
    return std::to_string(n) + (n == 1 ? " record" : " records");
}

// The digit count is a minimum width, not a limit: Hex(5, 2) gives "05", while Hex(0x12C, 2) gives
// "12C". Callers that need a fixed field width must check the range first.
std::string Hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// Turns two ASCII digits into a number: '1' followed by '7' gives 1 * 10 + 7 = 17. Nothing is
// checked, so both positions must lie in the buffer and hold digits.
int DecimalPair(const tEcrBuf& buf, int pos) {
    return (buf[pos] - '0') * 10 + (buf[pos + 1] - '0');
}

// Each step routine takes this before and after its step. The routine's ending runs only on the
// change from false to true, so a late message that finds the state already ended does not end the
// transfer twice.
bool Ended(PollState s) {
    return s == PollDone || s == PollFailed;
}

// Sets of message bits. The shared steps test them with MsgBit(Msg()) to decide whether an answer
// restarts the transfer or counts as unexpected.
constexpr uint32_t kNakOrTimeOut = TdmCommSharp::NakOrTimeOut;
constexpr uint32_t kNakTimeOutOrCommErr = TdmCommSharp::NakTimeOutOrCommErr;

// The status check: a timed-out selection is retried by the line's CTS, and the
// receive of the status is its own (GetStatus).
constexpr TdmCommSharp::TTransferSteps kStatusSteps{.commandCode = 153,
                                                    .title = "Status Check ",
                                                    .trace = "Status_Check",
                                                    .receives = false,
                                                    .timesSelection = true,
                                                    .restart = PollInit,
                                                    .selectionRetryOn = TdmCommSharp::MsgBit(GotNak),
                                                    .selectionLimit = 3,
                                                    .tooManyRetries = false,
                                                    .commandRetryOn = kNakOrTimeOut,
                                                    .afterCommand = PollNextBlk,
                                                    .timerBeforeAck = true,
                                                    .ackTrace = nullptr,
                                                    .earlyEotTrace = nullptr};
// The one table with receives set, so ResetTransfer also clears the block count and the last-block
// flag. Communication errors are retried here as well, unlike in the sending tables.
constexpr TdmCommSharp::TTransferSteps kGetPrgSteps{.commandCode = 32,
                                                    .title = "Saving Program ",
                                                    .trace = "Saving_Program_",
                                                    .receives = true,
                                                    .timesSelection = true,
                                                    .restart = PollInit,
                                                    .selectionRetryOn = kNakTimeOutOrCommErr,
                                                    .selectionLimit = 3,
                                                    .tooManyRetries = false,
                                                    .commandRetryOn = kNakTimeOutOrCommErr,
                                                    .afterCommand = PollNextBlk,
                                                    .timerBeforeAck = false,
                                                    .ackTrace = "ENABLED_TIMER",
                                                    .earlyEotTrace = "#Got_EOT_NO_LASTBLK"};
// PollSndNxtBlk as the follow-up state makes CommandAnswer send the first data block straight
// after the command's ACK, where the other tables send an EOT.
constexpr TdmCommSharp::TTransferSteps kSndPrgSteps{.commandCode = 16,
                                                    .title = "Sending Program ",
                                                    .trace = "Sending_Program_",
                                                    .receives = false,
                                                    .timesSelection = true,
                                                    .restart = PollInit,
                                                    .selectionRetryOn = kNakOrTimeOut,
                                                    .selectionLimit = 3,
                                                    .tooManyRetries = false,
                                                    .commandRetryOn = kNakOrTimeOut,
                                                    .afterCommand = PollSndNxtBlk,
                                                    .timerBeforeAck = false,
                                                    .ackTrace = nullptr,
                                                    .earlyEotTrace = nullptr};
// The broadcast keeps the send's timer interval.
constexpr TdmCommSharp::TTransferSteps kBroadcastSteps{.commandCode = 153,
                                                       .title = "RJE ",
                                                       .trace = "RJE",
                                                       .receives = false,
                                                       .timesSelection = false,
                                                       .restart = PollInit,
                                                       .selectionRetryOn = kNakOrTimeOut,
                                                       .selectionLimit = 3,
                                                       .tooManyRetries = false,
                                                       .commandRetryOn = kNakOrTimeOut,
                                                       .afterCommand = PollDone,
                                                       .timerBeforeAck = false,
                                                       .ackTrace = nullptr,
                                                       .earlyEotTrace = nullptr};

} // namespace

// ---- Routines -----------------------------------------------------------------------------

TStepRoutine TdmCommSharp::StatusRoutine() {
    // Builds a new routine object on each call. StatusEnd and SndPrgSteps compare such an object
    // with the stored or running one through Is() to learn who is at work.
    return TStepRoutine("GetStatus", "GetStatus-", [this] { GetStatus(); });
}
TStepRoutine TdmCommSharp::GetPrgRoutine() {
    return TStepRoutine("GetPrgSteps", "GetPrg-", [this] { GetPrgSteps(); });
}
TStepRoutine TdmCommSharp::SndPrgRoutine() {
    return TStepRoutine("SndPrgSteps", "SndPrg-", [this] { SndPrgSteps(); });
}
TStepRoutine TdmCommSharp::BroadcastRoutine() {
    return TStepRoutine("BroadcastRje", "ReadRpt-", [this] { BroadcastRje(); });
}

// ---- The shared shape of the step routines --------------------------------------------------

std::string TdmCommSharp::NoAnswerFrom() const {
    // The port name is cut from "COM" onwards, so a device path ending in COM3 is shown as "COM3".
    // A name without "COM" is shown whole, and a missing machine shows as "?".
    std::string text = "No answer from machine ";
    const tMachine* m = Machine();
    text += m ? std::to_string(m->MachineNumber) : std::string("?");
    if (m && !m->CommPort.empty()) {
        const std::string& port = m->CommPort;
        const std::size_t at = port.find("COM");
        text += " on " + (at != std::string::npos ? port.substr(at) : port);
    }
    return text;
}

// Counts one failed try and either restarts the steps or fails the transfer. With a limit of 3 the
// first three failures restart and the fourth ends in PollFailed. True means the steps have
// already run again inside this call, so the caller must pass it up and must not run its own
// ending; false leaves the ending to the caller.
bool TdmCommSharp::Retry(int& count, int limit, PollState restart, bool tooManyLine) {
    const bool noAnswer = Msg() == TimeOut;
    if (++count > limit) {
        SetState(PollFailed);
        if (tooManyLine)
            AddStatusLine("Too Many Retries", true);
        // Said in words once the transfer's marks are all written.
        if (noAnswer)
            EndWords = NoAnswerFrom() + " after " + std::to_string(limit) + " tries";
        return false;
    }
    // Marks alone say nothing while a register stays silent for minutes: a line in
    // words at the first retry and every tenth of a long count.
    if (noAnswer && limit > 10 && (count == 1 || count % 10 == 0))
        AddStatusLine(NoAnswerFrom() + ", trying again (" + std::to_string(count) + " of " +
                          std::to_string(limit) + ")",
                      true);
    // The message is left alone here. OpenTransfer resets the counters only on InitMsg, so setting
    // InitMsg at this point would clear the count on every retry and the limit would never be
    // reached.
    SetState(restart);
    RunSteps();
    return true;
}

// Runs one step and turns a standard exception into PollFailed with a reason line. It then returns
// false, so the calling routine still sees the state change and runs its normal ending.
bool TdmCommSharp::RunStep(const std::function<bool()>& body) {
    try {
        return body();
    } catch (const std::exception& e) {
        StepError(e);
        return false;
    }
}

// Parks the running routine in a slot and starts another from its first step. The status check
// uses slot 0 and the broadcast slot 2. A slot holds a single caller, so entering the same slot
// twice before resuming loses the first one.
void TdmCommSharp::EnterRoutine(std::size_t slot, TStepRoutine routine) {
    SavedSteps[slot] = Steps();
    SetSteps(std::move(routine));
    SetState(PollInit);
    SetMsg(InitMsg);
}

// Copies the caller before emptying the slot, then makes it current again. State and message stay
// as the inner routine left them; whoever resumes must set them before the caller's steps run.
void TdmCommSharp::ResumeCaller(std::size_t slot) {
    const TStepRoutine caller = SavedSteps[slot];
    SavedSteps[slot] = {};
    SetSteps(caller);
}

// Calls GetStatus directly because the current routine is still the caller's. The entry state,
// PollGetStatus or PollCnsldt, is what makes GetStatus park that routine, and it later decides how
// the result is handed back.
void TdmCommSharp::CheckStatus(PollState entry) {
    SetState(entry);
    SetMsg(InitMsg);
    GetStatus();
}

// Silences the timer and these packets so that nothing arriving late triggers another step after
// the ending. The ACK packet is not covered; SndPrgEnd disables it itself.
void TdmCommSharp::StopAnswers() {
    TmrBlock->stop();
    adpBlk->Disable();
    adpEot->Disable();
    adpNak->Disable();
}

// Prepares the counters for a new transfer. The receive fields are touched only by a receiving
// table, so a status check started in the middle of a receive leaves that receive's block count
// alone.
void TdmCommSharp::ResetTransfer(const TTransferSteps& steps) {
    CommandCode = steps.commandCode;
    SeqDigit = 0;
    NakCount = 0;
    RetryCount = 0;
    CommandRetries = 0;
    if (steps.receives) {
        rcvBlocks_ = 0;
        LastBlockSeen = false;
    }
}

void TdmCommSharp::Announce(const TTransferSteps& steps, const std::string& name) {
    AddStatusLine(steps.title + name, true);
    LogTrace(steps.trace + name);
}

// Sets the block interval only for tables that ask for it, then selects the register. Retries come
// through here too, so the interval is set again for each selection.
void TdmCommSharp::SelectRegister(const TTransferSteps& steps) {
    if (steps.timesSelection)
        SetBlockInterval();
    SendSelection();
}

// InitMsg marks a fresh start; a retry arrives with the message that caused it. Only the fresh
// start resets the counters and announces the transfer, while both send the selection.
void TdmCommSharp::OpenTransfer(const TTransferSteps& steps, const std::string& name) {
    if (Msg() == InitMsg) {
        ResetTransfer(steps);
        Announce(steps, name);
    }
    SelectRegister(steps);
}

// Handles the register's answer to being selected. An ACK clears the retry count and sends the
// command, a message in the table's retry set starts over, and anything else is unexpected. The
// result is true only when Retry has run the steps again.
bool TdmCommSharp::SelectionAnswer(const TTransferSteps& steps, const std::function<void()>& sendCommand) {
    if (Msg() == GotAck) {
        RetryCount = 0;
        ShowStatusMsg("a");
        sendCommand();
        // Sending the command can itself end in PollFailed; overwriting that state would leave the
        // transfer waiting for an answer to a command that failed.
        if (State() != PollFailed)
            SetState(PollSntCmnd);
        return false;
    }
    if (steps.selectionRetryOn & MsgBit(Msg()))
        return Retry(RetryCount, steps.selectionLimit, steps.restart, steps.tooManyRetries);
    UnexpectedMessage();
    return false;
}

// Handles the answer to the command. An EOT means refusal and fails the transfer. An ACK leads on
// as the table says: to the first data block, to waiting for the register's blocks, or straight to
// the end.
bool TdmCommSharp::CommandAnswer(const TTransferSteps& steps) {
    switch (Msg()) {
    case GotEot:
        ShowStatusMsg(" BAD COMMAND ");
        SetState(PollFailed);
        return false;
    case GotAck:
        RetryCount = 0;
        ShowStatusMsg("a");
        if (steps.afterCommand == PollSndNxtBlk)
            return SendFirstBlock();
        if (!SendEot())
            return false;
        // From here the register is the sender, so the timer and the packets for ENQ, block and
        // EOT are armed. A table that goes to PollDone expects nothing more and skips this.
        if (steps.afterCommand == PollNextBlk) {
            TmrBlock->start();
            adpEnq->Enable();
            adpBlk->Enable();
            adpEot->Enable();
        }
        SetState(steps.afterCommand);
        return false;
    default:
        // The limit of 1 allows one restart from the selection; a second bad answer fails.
        // CommandRetries is not cleared by the new selection's ACK, so that one restart counts for
        // the whole transfer.
        if (steps.commandRetryOn & MsgBit(Msg()))
            return Retry(CommandRetries, 1, steps.restart);
        UnexpectedMessage();
        return false;
    }
}

// Handles the register's data phase. Blocks are acknowledged and collected in the work file,
// markLast sets LastBlockSeen, and the EOT after the last block moves to PollGood, where save
// runs. The caller supplies both so that different kinds of data can share these steps.
bool TdmCommSharp::ReceiveAnswer(const TTransferSteps& steps, const std::function<void()>& markLast,
                                 void (TdmCommSharp::*save)()) {
    // Normally reached through the RunSteps call below, with the message still GotEot. The save
    // therefore runs in a step of its own, and that inner run also does the routine's ending.
    if (State() == PollGood) {
        if (Msg() == GotEot || Msg() == GotAck)
            (this->*save)();
        else
            UnexpectedMessage();
        return false;
    }
    switch (Msg()) {
    case GotBlock:
    case GotEnq: {
        const bool block = Msg() == GotBlock;
        ShowStatusMsg(block ? "P" : "Q");
        NakCount = 0;
        adpEot->Enable();
        adpBlk->Enable();
        adpEnq->Enable();
        if (steps.timerBeforeAck)
            TmrBlock->start();
        if (!SendAck())
            return false;
        // Only real blocks are stored; an ENQ is acknowledged and nothing more. The first block
        // creates the work file and later ones are appended to it.
        if (block) {
            if (rcvBlocks_ == 0)
                CreateWorkFile();
            else
                AppendBlock();
            // Counted before markLast runs, so the callback sees 1 for the first block.
            // GetPrgSteps relies on that to recognise the header.
            ++rcvBlocks_;
            markLast();
        }
        if (!steps.timerBeforeAck) {
            TmrBlock->start();
            if (steps.ackTrace)
                LogTrace(steps.ackTrace);
        }
        return false;
    }
    case GotEot:
        // An EOT is believed only once the last block has been seen. An earlier one is marked "#"
        // and the wait goes on with the timer restarted.
        if (LastBlockSeen) {
            ShowStatusMsg("E");
            SetState(PollGood);
            RunSteps();
            return true;
        }
        ShowStatusMsg("#");
        TmrBlock->start();
        if (steps.earlyEotTrace)
            LogTrace(steps.earlyEotTrace);
        return false;
    case BadCrc:
        SendNak();
        return false;
    case CommErr:
        return false;
    case TimeOut:
        ShowStatusMsg("T");
        SendNak();
        return false;
    default:
        UnexpectedMessage();
        return false;
    }
}

// The whole step routine for a transfer that consists of a command alone: select, send the
// command, take its answer. BroadcastRje uses it with a table whose follow-up state is PollDone.
bool TdmCommSharp::CommandSteps(const TTransferSteps& steps, const std::string& name,
                                const std::function<void()>& sendCommand) {
    switch (State()) {
    case PollInit:
        OpenTransfer(steps, name);
        return false;
    case PollSntIdEnq:
        return SelectionAnswer(steps, sendCommand);
    case PollSntCmnd:
        return CommandAnswer(steps);
    default:
        UnexpectedMessage();
        return false;
    }
}

// Sends the first block after the command's ACK. It returns true only when there was no block and
// the status check has taken over; otherwise the caller remains responsible for the ending.
bool TdmCommSharp::SendFirstBlock() {
    if (!NextDataBlock()) {
        // A count without blocks: nothing to send after all.
        if (SendEot()) {
            CheckStatus(PollGetStatus);
            return true;
        }
        return false;
    }
    adpNak->Enable();
    adpAck->Enable();
    adpBlk->Enable();
    TmrBlock->start();
    // The state moves on only if the frame went out. From PollSndNxtBlk each ACK then fetches the
    // next block in SndPrgSteps.
    if (SendCurrentFrame())
        SetState(PollSndNxtBlk);
    return false;
}

// A ready-made body takes precedence; the separate command, subcommand and five fields are used
// only when it is empty.
void TdmCommSharp::SendRptCommand(const TRptCommand& cmd) {
    if (!cmd.fixedBody.empty())
        SendFixedCommand(cmd.fixedBody);
    else
        SendCommand(cmd.command, cmd.subCommand, cmd.fields[0], cmd.fields[1], cmd.fields[2], cmd.fields[3],
                    cmd.fields[4]);
}

void TdmCommSharp::AddEmptyLine() {
    if (Memo())
        Memo()->Add("");
}

void TdmCommSharp::StepError(const std::exception& e) {
    AddReasonLine(e.what());
    SetState(PollFailed);
}

// ---- Line check ---------------------------------------------------------------------------

bool TdmCommSharp::CtsOn() const {
    // No port, or a port that cannot report its modem lines, counts as CTS on. Such links are
    // never closed and reopened by LineCheck and keep the full number of status retries.
    if (!Port())
        return true;
    const TModemLines lines = Port()->ModemStatus();
    return !lines.supported || lines.cts;
}

// Does nothing while CTS is on. Otherwise it closes the port, waits, reopens it and shows the
// modem lines. It returns no result, so the transfer that called it starts either way.
void TdmCommSharp::LineCheck() {
    TComPort* port = Port();
    if (!port || CtsOn())
        return;
    AddStatusLine("Register Has Dropped Comm");
    port->Close();
    AddStatusLine("Waiting 5 Seconds");
    // The wait comes from Times() while the text above names a fixed 5 seconds, so a change to one
    // calls for a change to the other. Messages are handled during the wait.
    WaitWithMessages(Times().lineCheckWaitMs);
    AddStatusLine("Re-Establishing Comm", true);
    try {
        port->Open();
    } catch (const std::exception& e) {
        // The transfer then fails on its first output.
        AddReasonLine(e.what());
    }
    const TModemLines lines = port->ModemStatus();
    ShowStatusMsg(lines.cts ? "CTS: ON " : "CTS: OFF");
    ShowStatusMsg(lines.dsr ? "  DSR: ON " : "  DSR: OFF");
    ShowStatusMsg(lines.dcd ? "  DCD: ON " : "  DCD: OFF");
    if (OnLinesShown)
        OnLinesShown();
}

// ---- Log-on and status check --------------------------------------------------------------

void TdmCommSharp::StartLogOn() {
    LogTrace("START_LOG_ON");
    ClearReasonLine();
    EndWords.clear();
    // -1 means that no status check is under way; GetStatus then records the state it is entered
    // with.
    StatusEntryState = -1;
    SavedSteps = {};
    SetState(PollGetStatus);
    SetMsg(InitMsg);
    // The status routine is made current before it is entered. With PollGetStatus as the state,
    // GetStatus parks this same routine in slot 0 as its own caller, and StatusEnd recognises the
    // log-on by that.
    SetSteps(StatusRoutine());
    RunSteps();
}

// Codes 34 and 35 share one text. Zero and negative codes give an empty string, while positive
// codes outside the list give "Unknown".
std::string TdmCommSharp::RegisterErrorText(int code) {
    switch (code) {
    case 1:
        return "Power Off";
    case 2:
        return "Line Busy";
    case 3:
        return "Line Error";
    case 17:
        return "Busy";
    case 18:
        return "Seq Error";
    case 19:
        return "Time Out";
    case 33:
        return "Mem Full";
    case 34:
    case 35:
        return "Non Reset";
    case 36:
        return "Type Error";
    case 39:
        return "Sign On Exists";
    case 44:
        return "Open Store Error";
    default:
        return code > 0 ? "Unknown" : "";
    }
}

// Lists the registers that report an error and fails the check, but only when it was entered with
// PollCnsldt, the first status number is 5 and the SharpFailPoll setting is on. In all other cases
// the check goes on untouched.
void TdmCommSharp::StatusErrorList() {
    if (StatusEntryState != PollCnsldt || StatusA != 5)
        return;
    bool failPoll = false;
    try {
        failPoll = OpenSettings("Sharp")->ReadBoolean("SharpFailPoll", false);
    } catch (const std::exception&) {
        failPoll = false; // no settings: the default
    }
    if (!failPoll)
        return;
    const int n = CurrentRpt() && LinkCodesOf(CurrentRpt()->Owner()).registers31 ? 31 : 16;
    AddEmptyLine();
    AddStatusLine(" INLINE ERROR ");
    const tEcrBuf& block = BlockBuffer();
    for (int i = 1; i <= n; ++i) {
        // Each register has two digits starting at position 10: register 1 at 10, register 2 at
        // 12, register 31 at 10 + 2 * 30 = 70. The block must be long enough for the register
        // count chosen above.
        const int code = DecimalPair(block, 10 + 2 * (i - 1));
        if (code > 0)
            AddStatusLine("    REGISTER: " + SharpRegisterName(i) + "    ERROR: " + RegisterErrorText(code) +
                          "   ");
    }
    AddEmptyLine();
    // StatusEnd keeps this failure for a PollCnsldt entry, so the caller resumes with PollFailed.
    SetState(PollFailed);
}

// The status check, used both as the log-on and as a subroutine of other transfers. It selects the
// register, sends command 99, reads the two status numbers from the block and finishes on EOT.
// StatusEnd then reports to the session or resumes the caller.
void TdmCommSharp::GetStatus() {
    TmrBlock->stop();
    // Must come before EnterRoutine, which overwrites the state with PollInit. Later steps find a
    // value other than -1 and leave the entry state as it is.
    if (StatusEntryState == -1)
        StatusEntryState = State();
    if (State() == PollGetStatus || State() == PollCnsldt)
        EnterRoutine(0, StatusRoutine());
    const bool wasEnded = Ended(State());
    const bool ranAgain = RunStep([this] {
        switch (State()) {
        case PollInit:
            OpenTransfer(kStatusSteps, {});
            // A register with nothing to report answers the selection with EOT.
            if (State() == PollSntIdEnq)
                adpEot->Enable();
            break;
        case PollSntIdEnq:
            if (Msg() == GotEot) {
                ShowStatusMsg("E");
                SetState(PollDone);
                break;
            }
            if (Msg() == TimeOut) {
                // A line without CTS gets the last retries only.
                const bool cts = CtsOn();
                // Without CTS the count jumps to 157 at once. The next failures count 158 to 500,
                // so 343 restarts remain instead of 500. The last argument also drops the "Too
                // Many Retries" line in that case.
                if (!cts && RetryCount < 157)
                    RetryCount = 157;
                return Retry(RetryCount, 500, PollInit, cts);
            }
            return SelectionAnswer(kStatusSteps, [this] {
                // Only a report on a model with 31 registers asks with subcommand "01". GetPrg and
                // SndPrg clear ReportFlag, so their checks use "00".
                const bool report600 = ReportFlag && LinkCodesOf(MachineEcr()).registers31;
                SendCommand("99", report600 ? "01" : "00");
            });
        case PollSntCmnd:
            return CommandAnswer(kStatusSteps);
        case PollNextBlk:
            switch (Msg()) {
            case GotBlock:
            case GotEnq:
                if (Msg() == GotBlock) {
                    ShowStatusMsg("P");
                    // The first number stands in positions 2 and 3, the second in 4 and 5: the
                    // digits 0402 there give StatusA 4 and StatusB 2, a pair that GetPrgSteps
                    // treats as a skipped file.
                    StatusA = DecimalPair(BlockBuffer(), 2);
                    StatusB = DecimalPair(BlockBuffer(), 4);
                    StatusErrorList();
                } else {
                    ShowStatusMsg("Q");
                }
                NakCount = 0;
                adpEot->Enable();
                adpBlk->Enable();
                adpEnq->Enable();
                TmrBlock->start();
                SendAck();
                break;
            case GotEot:
                ShowStatusMsg("E");
                SetState(PollDone);
                break;
            case BadCrc:
            case CommErr:
                SendNak();
                break;
            case GotNak:
                // The fifth NAK in a row fails the check. A block or an ENQ in between sets the
                // count back to zero.
                if (++NakCount > 4) {
                    SetState(PollFailed);
                    break;
                }
                SetMsg(SentNak);
                SendString(std::string(1, sharp::NAK));
                break;
            case TimeOut:
                ShowStatusMsg("T");
                SendNak();
                break;
            default:
                UnexpectedMessage();
            }
            break;
        default:
            UnexpectedMessage();
        }
        return false;
    });
    // When a retry has run the steps again, that inner run has already handled any ending; without
    // the ranAgain test it could happen twice.
    if (!ranAgain && !wasEnded && Ended(State()))
        StatusEnd();
}

// Ends the check and hands control back. For the log-on the result is posted to the session;
// otherwise the parked routine is resumed and run at once with a state that tells it the check is
// over.
void TdmCommSharp::StatusEnd() {
    StopAnswers();
    // Copied first because ResumeCaller empties the slot, and the copy is needed below to
    // recognise the log-on.
    const TStepRoutine caller = SavedSteps[0];
    ResumeCaller(0);
    const int entry = StatusEntryState;
    // Cleared before the caller runs, since the caller may start another check that has to record
    // its own entry state.
    StatusEntryState = -1;
    if (caller.Is(StatusRoutine())) { // the log-on
        SayEndWords();
        PostToSession(State() == PollDone ? MpmSuccessfull : MpmFailed);
        return;
    }
    // A PollCnsldt caller learns of a failed check, because only success changes the state here.
    // Other callers get PollGetStatus whatever the outcome and must judge for themselves, as
    // GetPrgSteps does from StatusA and StatusB.
    if (entry == PollCnsldt) {
        if (State() == PollDone)
            SetState(PollCnsldt);
    } else {
        SetState(PollGetStatus);
    }
    SetMsg(InitMsg);
    RunSteps();
}

// ---- Program receive ----------------------------------------------------------------------

void TdmCommSharp::GetPrg(tEcrPrg& prg) {
    // A nested receive or one that reads ahead for a report is part of a larger job, so the
    // closing words gathered so far are kept.
    if (!NestedReceive && !preReading_)
        EndWords.clear();
    LineCheck();
    ReportFlag = false;
    StatusEntryState = -1;
    SetState(PollInit);
    SetMsg(InitMsg);
    SetCurrentPrg(&prg);
    SetSteps(GetPrgRoutine());
    RunSteps();
}

// The table's own pattern wins. Otherwise option 9 decides: 0 gives an empty field, up to 255
// gives two hex digits (200 becomes "C8"), and larger values give seven (300 is "0000012C", then
// "000012C" without its first digit). PadPattern completes the last two.
std::string TdmCommSharp::RangeField(const tEcrPrg& prg) const {
    if (const auto* sharpPrg = dynamic_cast<const tEcrPrgSharp*>(&prg)) {
        const std::string own = sharpPrg->GetPtrnStr();
        if (!own.empty())
            return own;
    }
    const auto opt = static_cast<uint32_t>(prg.GetOpt(9));
    if (opt == 0)
        return {};
    if (opt <= 255)
        return PadPattern(Hex(opt, 2));
    return PadPattern(Hex(opt, 8).substr(1));
}

// Chooses the request by table type. FileAllocMode is set on both paths because the last-block
// test reads it later, and a value left from an earlier receive would end this one at the wrong
// block.
void TdmCommSharp::GetPrgReceiveCommand() {
    tEcrPrg& prg = *CurrentPrg();
    if (dynamic_cast<const tEcrPrgSharpFileAlloc*>(&prg)) {
        FileAllocMode = true;
        SendCommand("90", "00");
        return;
    }
    FileAllocMode = false;
    SendCommand("20", "00", Hex(prg.PrgCode(), 2), {}, {}, RangeField(prg), {});
}

// Writes the block count, moves the work file into the table and closes it. The state becomes
// PollDone only after the table has accepted the data; an exception closes the work file too and
// ends in PollFailed with its text as the reason.
void TdmCommSharp::GetPrgSave() {
    if (Msg() == GotAck)
        ShowStatusMsg("a");
    AddStatusLine("Saving Program to Database ");
    try {
        WriteBlockCount();
        DebugOutput("$ANN:Saving To Database");
        ProcessMessages();
        CurrentPrg()->WorkFileToTbl(WorkFile());
        WorkFile().CloseRead();
        ShowStatusMsg("Save Completed");
        SetState(PollDone);
        // A nested receive or a read ahead for a report adds no line of its own, and its rows are
        // not counted.
        if (!NestedReceive && !preReading_) {
            const int rows = CountRows(*CurrentPrg());
            AddStatusLine(CurrentPrg()->PrgName() + ": " +
                              (rows >= 0 ? Records(rows) + " received" : "received"),
                          true);
        }
    } catch (const std::exception& e) {
        WorkFile().CloseRead();
        StepError(e);
    }
}

// The program receive: select, request the table, collect blocks, save. A refused request goes
// through a status check and comes back here in PollGetStatus.
void TdmCommSharp::GetPrgSteps() {
    TmrBlock->stop();
    const bool wasEnded = Ended(State());
    tEcrPrg* prg = CurrentPrg();
    const bool ranAgain = RunStep([this, prg] {
        // Thrown inside RunStep on purpose, so a missing table ends as a failed transfer with a
        // reason line instead of leaving the routine as an exception.
        if (!prg)
            throw Exception("No programming table to receive");
        switch (State()) {
        case PollInit:
            OpenTransfer(kGetPrgSteps, prg->PrgName());
            break;
        case PollSntIdEnq:
            return SelectionAnswer(kGetPrgSteps, [this] { GetPrgReceiveCommand(); });
        case PollSntCmnd:
            // Caught before CommandAnswer, which would fail the transfer on any EOT. True is
            // returned because the check has taken over and will run this routine again.
            if (Msg() == GotEot) {
                // Refused: the status check decides between a skipped file and a failure.
                ShowStatusMsg(" Exception ");
                CheckStatus(PollGetStatus);
                return true;
            }
            return CommandAnswer(kGetPrgSteps);
        case PollNextBlk:
        case PollGood:
            return ReceiveAnswer(
                kGetPrgSteps,
                [this, prg] {
                    // The first block is the header: whatever stands where a data block has its
                    // last-block mark (the file number's digit), it never ends the transfer.
                    if (rcvBlocks_ <= 1) {
                        LastBlockSeen = false;
                    } else if (FileAllocMode) {
                        // In this mode the first block after the header is already taken as the
                        // last one.
                        LastBlockSeen = true;
                    } else {
                        const auto* model = dynamic_cast<const tEcrSharp*>(MachineEcr());
                        // The mark is the character '1', at position 9 for codes below 0xC0. From
                        // 0xC0 on it stands at the model's RamFlByteSz plus 7, so a size of 4
                        // gives position 11. A position outside the block counts as not last, and
                        // the receive goes on.
                        const int at = prg->PrgCode() >= 0xC0 ? (model ? model->RamFlByteSz() : 0) + 7 : 9;
                        LastBlockSeen = at >= 0 && at < BlockLength() && BlockBuffer()[at] == '1';
                    }
                },
                &TdmCommSharp::GetPrgSave);
        case PollGetStatus: {
            ShowStatusMsg("  Got Status: " + std::to_string(StatusA) + " " + std::to_string(StatusB) + ".");
            AddEmptyLine();
            // The pairs 4/1, 4/2 and 1/10 mean a skipped file and end in PollDone; any other pair
            // fails the receive.
            const bool skipped =
                (StatusA == 4 && (StatusB == 2 || StatusB == 1)) || (StatusA == 1 && StatusB == 10);
            ShowStatusMsg(skipped ? " File Skipped " : " Failed ");
            SetState(skipped ? PollDone : PollFailed);
            if (skipped) {
                // Done, yet nothing came: the session must not count it as received.
                SetTransferEnd(TTransferEnd::NotHeld);
                AddStatusLine(prg->PrgName() + ": not held by the register, nothing received", true);
            }
            break;
        }
        default:
            UnexpectedMessage();
        }
        return false;
    });
    if (!ranAgain && !wasEnded && Ended(State()))
        GetPrgEnd();
}

// Closes the receive in one of three ways: a read ahead lets the report continue, a nested receive
// only clears its flag, and a plain receive reports its end.
void TdmCommSharp::GetPrgEnd() {
    if (State() == PollFailed)
        ShowStatusMsg("F");
    StopAnswers();
    ProcessMessages();
    if (preReading_) {
        preReading_ = false;
        // The report goes on once this receive's own step has finished; a link
        // stopped or given other work meanwhile reads nothing more.
        QTimer::singleShot(0, this, [this] {
            if (preReadRpt_ && Steps().Is(GetPrgRoutine()))
                NextPreRead();
        });
        return;
    }
    if (NestedReceive) {
        NestedReceive = false;
        return;
    }
    ReportEnd("GetPrgCmplt-");
}

// ---- Program send -------------------------------------------------------------------------

std::string TdmCommSharp::SendSubCommand(const tEcrPrg& prg) {
    // "01" stands for a full send and "00" for one that appends or sends changes only. Tables of
    // other types are judged by words in their name, so renaming such a table can change what is
    // sent. SndPrgEnd also uses the answer to choose its closing words.
    if (const auto* sharpPrg = dynamic_cast<const tEcrPrgSharp*>(&prg))
        return sharpPrg->SendAppends() ? "00" : "01";
    const std::string name = prg.PrgName();
    const bool partial =
        name.find("Append") != std::string::npos || name.find("Changes Only") != std::string::npos;
    return partial ? "00" : "01";
}

// The model reads its own in-line settings (its system-parameter tables).
bool TdmCommSharp::ReadInlineSettings(tEcrPrg& prg) {
    // A table without an owner, or with an owner of another type, counts as read and leaves Inline
    // and Broadcast as they were. False makes SndPrgSteps refuse the send.
    auto* model = dynamic_cast<tEcrSharp*>(prg.Owner());
    return !model || model->ReadInlineSettings(Inline, Broadcast);
}

// Starts a send, either fresh or as the next table of a chain. If the table names another that
// must go first, that one is sent completely before this table's own steps begin.
void TdmCommSharp::SndPrg(tEcrPrg& prg) {
    if (!continuingChain_ && !NestedSend)
        EndWords.clear();
    LineCheck();
    ReportFlag = false;
    StatusEntryState = -1;
    // A fresh send forgets the old chain. The flag is good for one call: SndPrgEnd sets it just
    // before calling here for the next table, and it is cleared again at once.
    if (!continuingChain_)
        sendChain_.clear();
    continuingChain_ = false;
    SetCurrentPrg(&prg);
    tEcr* model = prg.Owner();
    const auto* sharpPrg = dynamic_cast<const tEcrPrgSharp*>(&prg);
    const std::string before = sharpPrg && model ? sharpPrg->SentBefore() : std::string();
    if (!before.empty()) {
        if (tEcrPrg* sales = model->FindPrgByClass(before)) {
            // Must be set before the inner call: it keeps the inner send from reporting to the
            // session, and SndPrgEnd clears it to release the loop below.
            NestedSend = true;
            SndPrg(*sales);
            // The Customer Sales send runs in this loop; a cancelled link (no routine) ends it.
            while (NestedSend && !Steps().Empty()) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
            NestedSend = false;
            if (Steps().Empty())
                return;
            // The inner send made its own table the current one, so this table has to be put back
            // before its steps start.
            SetCurrentPrg(&prg);
        }
    }
    sendRefusedByEot_ = false;
    SetState(PollInit);
    SetMsg(InitMsg);
    SetSteps(SndPrgRoutine());
    RunSteps();
}

// The program send. The first step encodes the table into the work file, then come selection,
// command and one block per ACK. A closing status check, with the broadcast before it on an inline
// system, leads back here in PollGetStatus.
void TdmCommSharp::SndPrgSteps() {
    TmrBlock->stop();
    const bool wasEnded = Ended(State());
    tEcrPrg* prg = CurrentPrg();
    const bool ranAgain = RunStep([this, prg] {
        if (!prg)
            throw Exception("No programming table to send");
        switch (State()) {
        case PollInit:
            // A retry arrives with another message, so the work file already built is kept and
            // only the selection is sent again.
            if (Msg() == InitMsg) {
                ResetTransfer(kSndPrgSteps);
                SetBlock({}); // the work file starts empty; the table writes its blocks
                CreateWorkFile();
                try {
                    prg->TblToWorkFile(WorkFile(), true);
                    // The block count is used three times later: zero ends the send at once, the
                    // broadcast needs more than one block, and the closing line needs at least
                    // one.
                    BlocksToSend = WorkFile().Reset();
                } catch (const std::exception& e) {
                    // A record that cannot be encoded ends the send before anything goes out;
                    // the same table would be refused again, so it is not retried.
                    SetTransferEnd(TTransferEnd::Refused);
                    StepError(e);
                    break;
                }
                if (BlocksToSend == 0) {
                    AddStatusLine("No Data for: " + prg->PrgName(), true);
                    // An empty table counts as done; nothing has gone to the register at this
                    // point.
                    SetState(PollDone);
                    break;
                }
                Announce(kSndPrgSteps, prg->PrgName());
                // Read before the first selection, because Inline and Broadcast decide after the
                // last block whether the broadcast follows.
                if (!ReadInlineSettings(*prg)) {
                    AddReasonLine("The register model " + prg->Owner()->ModelName() +
                                  " lists no system-parameter table for the inline settings");
                    SetTransferEnd(TTransferEnd::Refused);
                    SetState(PollFailed);
                    break;
                }
            }
            SelectRegister(kSndPrgSteps);
            break;
        case PollSntIdEnq:
            return SelectionAnswer(kSndPrgSteps, [this, prg] { SendCommand("10", SendSubCommand(*prg)); });
        case PollSntCmnd:
            return CommandAnswer(kSndPrgSteps);
        case PollSndNxtBlk:
            switch (Msg()) {
            case GotAck:
                NakCount = 0;
                ShowStatusMsg("A");
                if (NextDataBlock()) {
                    adpNak->Enable();
                    adpAck->Enable();
                    if (SendCurrentFrame())
                        TmrBlock->start();
                    break;
                }
                WorkFile().CloseRead();
                if (!SendEot())
                    break;
                // The broadcast needs an inline system, a table with a broadcast code, Broadcast
                // at 0 and more than one block. It is called directly with PollGetStatus as the
                // state, which makes it park this send before it starts.
                if (Inline && !SharpRjeCode(*prg).empty() && Broadcast == 0 && BlocksToSend > 1) {
                    SetState(PollGetStatus);
                    SetMsg(InitMsg);
                    BroadcastRje();
                } else {
                    CheckStatus(PollGetStatus);
                }
                return true;
            case GotNak:
            case TimeOut:
                ShowStatusMsg(Msg() == GotNak ? "N" : "T");
                // NAKs and time-outs share one count. A block is sent again up to four times and
                // the fifth bad answer fails the send; an ACK sets the count back to zero.
                if (NakCount >= 4) {
                    SetState(PollFailed);
                    break;
                }
                ++NakCount;
                adpNak->Enable();
                adpAck->Enable();
                if (SendCurrentFrame())
                    TmrBlock->start();
                break;
            case GotBlock:
                ShowStatusMsg("F");
                SetState(PollFailed);
                break;
            case GotEot:
                ShowStatusMsg(" BAD COMMAND ");
                // Set before the check because the check may finish within the call and run this
                // routine again, which reads the flag in PollGetStatus to end as failed.
                sendRefusedByEot_ = true;
                CheckStatus(PollGetStatus); // its line and selection go out
                if (!Steps().Is(StatusRoutine()))
                    return true; // the check already ended and ended this send
                // The send ends failed now; the check's answers find the send ended.
                TmrBlock->stop();
                // Takes back what CheckStatus set up: the send becomes the current routine again
                // and the entry state is cleared, so a later check starts afresh. PollFailed then
                // brings on the send's ending below.
                ResumeCaller(0);
                StatusEntryState = -1;
                SetState(PollFailed);
                break;
            default:
                UnexpectedMessage();
            }
            break;
        case PollGetStatus:
            // The closing status check does not change the send's outcome.
            SetState(sendRefusedByEot_ ? PollFailed : PollDone);
            break;
        default:
            UnexpectedMessage();
        }
        return false;
    });
    if (!ranAgain && !wasEnded && Ended(State()))
        SndPrgEnd();
}

// Ends one table's send and decides what follows: the next table of the chain, the release of a
// waiting outer send, or the report to the session. Only the last table of a chain reaches that
// report.
void TdmCommSharp::SndPrgEnd() {
    ShowStatusMsg(State() == PollDone ? "E" : "F");
    StopAnswers();
    adpAck->Disable();
    WorkFile().CloseRead();
    sendRefusedByEot_ = false;
    tEcrPrg* prg = CurrentPrg();
    // Failed sends are added as well. The length of the list is what limits the chain below;
    // repeated tables are allowed and each pass counts.
    if (prg)
        sendChain_.push_back(prg);
    if (State() == PollDone && prg && BlocksToSend > 0 && !NestedSend) {
        // Each table of a chain ends with its own line in words.
        std::string words = prg->PrgName() + ": ";
        if (SendSubCommand(*prg) == "01") {
            const int rows = CountRows(*prg);
            words += rows >= 0 ? Records(rows) + " sent" : "sent";
        } else {
            words += "changes sent";
        }
        AddStatusLine(words, true);
    }
    if (State() == PollDone && prg && prg->Owner()) {
        const TClassRef nextClass = prg->GetNextSendClass();
        tEcrPrg* next = nextClass ? prg->Owner()->FindPrgByClass(nextClass->Name()) : nullptr;
        // The chain ends when a table names no next one; a table may name itself again
        // (the 3300 direct keys go screen by screen). Only a chain that never ends is cut.
        if (next && sendChain_.size() < kMaxChainTransfers) {
            // Tells SndPrg to keep the chain list and the closing words. Without it each table
            // would look like a fresh send and the limit would never be reached.
            continuingChain_ = true;
            SndPrg(*next);
            return;
        }
        if (next) {
            AddStatusLine("Send chain stopped after " + std::to_string(sendChain_.size()) + " transfers",
                          true);
            // A chain cut at the limit counts as failed even though its last table went out.
            SetState(PollFailed);
        }
    }
    sendChain_.clear();
    // Clearing the flag ends the waiting loop in SndPrg. The session is not told, because the
    // outer send is still to come.
    if (NestedSend) {
        NestedSend = false;
        return;
    }
    ReportEnd("SndPrgCmplt-");
}

// ---- Inline broadcast ---------------------------------------------------------------------

void TdmCommSharp::BroadcastRje() {
    TmrBlock->stop();
    // Only the first call comes with PollGetStatus. The send is parked in slot 2, leaving slot 0
    // free for the status check that follows the broadcast.
    if (State() == PollGetStatus)
        EnterRoutine(2, BroadcastRoutine());
    const bool wasEnded = Ended(State());
    const bool ranAgain = RunStep([this] {
        return CommandSteps(kBroadcastSteps, {}, [this] {
            const tEcrPrg* prg = CurrentPrg();
            const tEcr* model = prg ? prg->Owner() : nullptr;
            // The body is the fixed prefix, the table's broadcast code and the model's tail, in
            // that order. Without a table the code is empty and the default tail is used.
            std::string body = "0/31-00/" + (prg ? SharpRjeCode(*prg) : std::string());
            body += LinkCodesOf(model).broadcastTail;
            SendFixedCommand(body);
        });
    });
    if (!ranAgain && !wasEnded && Ended(State()))
        BroadcastEnd();
}

// Waits, then looks at CTS: a dropped line is shown as an inline error but leaves the send's
// outcome as it is. The closing status check follows in either case.
void TdmCommSharp::BroadcastEnd() {
    StopAnswers();
    WaitWithMessages(Times().broadcastWaitMs);
    if (!CtsOn()) {
        AddStatusLine("INLINE ERROR");
        AddStatusLine("Programming NOT Broadcast");
    }
    // The send must be current again before the check starts, because the check parks whichever
    // routine is running and returns to it. In the other order it would come back to the
    // broadcast.
    ResumeCaller(2);
    CheckStatus(PollGetStatus);
}

// Tables of other types have no code and give an empty string, which SndPrgSteps takes as a reason
// to skip the broadcast.
std::string SharpRjeCode(const tEcrPrg& prg) {
    const auto* sharpPrg = dynamic_cast<const tEcrPrgSharp*>(&prg);
    return sharpPrg ? sharpPrg->GetPrgRjeCode() : std::string();
}

} // namespace ecr
