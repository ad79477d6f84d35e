/*
 * Runs one receive or one send over the register link as a state machine fed by link messages. A
 * start method sets the initial state and message, installs a step routine and runs it once; after
 * that the state and the latest message choose the action, through selection, command and data
 * blocks. Blocks pass through the work file, and received ones are kept in memory as well. A run
 * ends in PollDone or PollFailed, and Finish then reports it and detaches the steps.
 */
#include "tests/tools/linkrun/ProbeLink.h"

#include "core/framework/WorkFile.h"
#include "platform/comm/ComPort.h"
#include "platform/comm/DataPacket.h"

#include <QTimer>

namespace ecr::test {

// Splits text of the form command-sub/field/field. For 42-01/1/2 the dash is at 2 and the first
// slash at 5, giving command 42, subcommand 01 and fields 1 and 2. Without a dash, or with nothing
// before it, out stays untouched; parts beyond the size of out.fields are dropped.
bool ParseProbeCommand(const std::string& text, TProbeCommand& out) {
    const std::size_t dash = text.find('-');
    if (dash == std::string::npos || dash == 0)
        return false;
    out = {};
    out.command = text.substr(0, dash);
    std::size_t pos = text.find('/', dash);
    out.subCommand = text.substr(dash + 1, pos == std::string::npos ? std::string::npos : pos - dash - 1);
    for (std::size_t i = 0; pos != std::string::npos && i < out.fields.size(); ++i) {
        const std::size_t next = text.find('/', pos + 1);
        if (next == std::string::npos) {
            out.fields[i] = text.substr(pos + 1);
            break;
        }
        out.fields[i] = text.substr(pos + 1, next - pos - 1);
        pos = next;
    }
    return true;
}

TProbeLink::TProbeLink(QObject* owner) : TdmCommSharp(owner) {}

void TProbeLink::StartReceive(const TProbeCommand& command) {
    command_ = command;
    finished_ = false;
    received_.clear();
    SetState(PollInit);
    SetMsg(InitMsg);
    SetSteps(TStepRoutine("ProbeReceive", "Probe-", [this] { ReceiveSteps(); }));
    RunSteps();
}

// The blocks and their count go to the work file first, because SendSteps takes its data from
// there.
void TProbeLink::StartSend(const std::string& subCommand, const std::vector<std::string>& blocks) {
    sendSub_ = subCommand;
    finished_ = false;
    TWorkFile& file = WorkFile();
    file.Rewrite();
    for (const std::string& b : blocks)
        file.AppendBlock(b);
    file.WriteCount();
    SetState(PollInit);
    SetMsg(InitMsg);
    SetSteps(TStepRoutine("ProbeSend", "ProbeSnd-", [this] { SendSteps(); }));
    RunSteps();
}

// Starts again from the selection until the limit is passed: with 3, three failures without an ACK
// between them restart and the fourth fails. Msg() still holds the failure, not InitMsg, so the
// counters survive. On true the steps have already run again inside this call and the caller must
// return at once; on false it goes on to the closing check.
bool TProbeLink::RetryOrFail(int limit) {
    if (++RetryCount > limit) {
        SetState(PollFailed);
        return false;
    }
    SetState(PollInit);
    RunSteps();
    return true;
}

void TProbeLink::ReceiveSteps() {
    switch (State()) {
    case PollInit:
        if (Msg() == InitMsg) {
            CommandCode = 32;
            SeqDigit = 0;
            NakCount = 0;
            RetryCount = 0;
            AddStatusLine("Probe " + command_.command + "-" + command_.subCommand, true);
        }
        SetBlockInterval();
        SendSelection();
        break;
    case PollSntIdEnq:
        switch (Msg()) {
        case GotAck:
            RetryCount = 0;
            ShowStatusMsg("a");
            SendCommand(command_.command, command_.subCommand, command_.fields[0], command_.fields[1],
                        command_.fields[2], command_.fields[3], command_.fields[4]);
            // SendCommand can fail the run itself; the check keeps PollFailed from being
            // overwritten.
            if (State() != PollFailed)
                SetState(PollSntCmnd);
            break;
        // An EOT in answer to the selection ends the run as done, with no block received.
        case GotEot:
            ShowStatusMsg("E");
            SetState(PollDone);
            break;
        case CommErr:
        case GotNak:
        case TimeOut:
            if (RetryOrFail(3))
                return;
            break;
        default:
            UnexpectedMessage();
        }
        break;
    case PollSntCmnd:
        switch (Msg()) {
        case GotAck:
            RetryCount = 0;
            ShowStatusMsg("a");
            if (SendEot()) {
                TmrBlock->start();
                adpEnq->Enable();
                adpBlk->Enable();
                adpEot->Enable();
                SetState(PollNextBlk);
            }
            break;
        case GotEot:
            ShowStatusMsg(" BAD COMMAND ");
            SetState(PollFailed);
            break;
        case CommErr:
        case GotNak:
        case TimeOut:
            if (RetryOrFail(1))
                return;
            break;
        default:
            UnexpectedMessage();
        }
        break;
    case PollNextBlk:
        switch (Msg()) {
        case GotBlock:
        case GotEnq:
            ShowStatusMsg(Msg() == GotBlock ? "P" : "Q");
            NakCount = 0;
            // Armed again before the ACK goes out, so the register's next packet finds them
            // waiting.
            adpEot->Enable();
            adpBlk->Enable();
            adpEnq->Enable();
            if (!SendAck())
                break;
            // An ENQ is acknowledged like a block but stores nothing. The first block creates the
            // work file, later ones are added to it.
            if (Msg() == GotBlock) {
                received_.push_back(Block());
                if (received_.size() == 1)
                    CreateWorkFile();
                else
                    AppendBlock();
            }
            TmrBlock->start();
            break;
        case GotEot:
            ShowStatusMsg("E");
            // The EOT closes the transfer, so the count is written after the last block.
            WriteBlockCount();
            SetState(PollDone);
            break;
        case BadCrc:
            SendNak();
            break;
        case CommErr:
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
    if (State() == PollDone || State() == PollFailed)
        Finish("ProbeCmplt-");
}

void TProbeLink::SendSteps() {
    switch (State()) {
    case PollInit:
        // A retry comes back to this state with another message, so the counters are not cleared
        // again.
        if (Msg() == InitMsg) {
            CommandCode = 16;
            SeqDigit = 0;
            NakCount = 0;
            RetryCount = 0;
            BlocksToSend = WorkFile().Reset();
            AddStatusLine("Probe send of " + std::to_string(BlocksToSend) + " blocks", true);
        }
        SetBlockInterval();
        SendSelection();
        break;
    case PollSntIdEnq:
        switch (Msg()) {
        case GotAck:
            RetryCount = 0;
            ShowStatusMsg("a");
            SendCommand("10", sendSub_);
            if (State() != PollFailed)
                SetState(PollSntCmnd);
            break;
        case GotNak:
        case TimeOut:
            if (RetryOrFail(3))
                return;
            break;
        default:
            UnexpectedMessage();
        }
        break;
    case PollSntCmnd:
        switch (Msg()) {
        case GotAck:
            RetryCount = 0;
            ShowStatusMsg("a");
            // An empty work file still ends as a completed send, with the EOT directly after the
            // command's ACK.
            if (!NextDataBlock()) {
                SendEot();
                if (State() != PollFailed)
                    SetState(PollDone);
                break;
            }
            adpNak->Enable();
            adpAck->Enable();
            adpBlk->Enable();
            TmrBlock->start();
            if (SendCurrentFrame())
                SetState(PollSndNxtBlk);
            break;
        case GotEot:
            ShowStatusMsg(" BAD COMMAND ");
            SetState(PollFailed);
            break;
        case GotNak:
        case TimeOut:
            if (RetryOrFail(1))
                return;
            break;
        default:
            UnexpectedMessage();
        }
        break;
    case PollSndNxtBlk:
        switch (Msg()) {
        case GotAck:
            NakCount = 0;
            ShowStatusMsg("A");
            if (NextDataBlock()) {
                adpNak->Enable();
                adpAck->Enable();
                SendCurrentFrame();
                TmrBlock->start();
            } else if (SendEot()) {
                SetState(PollDone);
            }
            break;
        case GotNak:
        case TimeOut:
            ShowStatusMsg(Msg() == GotNak ? "N" : "T");
            // Refusals and timeouts share one count per block, cleared by an ACK. The same frame
            // is repeated up to four times and the fifth failure ends the run.
            if (NakCount >= 4) {
                SetState(PollFailed);
                break;
            }
            ++NakCount;
            adpNak->Enable();
            adpAck->Enable();
            SendCurrentFrame();
            TmrBlock->start();
            break;
        // Data from the register during a send fails the run without a retry.
        case GotBlock:
            ShowStatusMsg("F");
            SetState(PollFailed);
            break;
        default:
            UnexpectedMessage();
        }
        break;
    default:
        UnexpectedMessage();
    }
    if (State() == PollDone)
        ShowStatusMsg("E");
    if (State() == PollDone || State() == PollFailed)
        Finish("ProbeSndCmplt-");
}

// Closes a run once; finished_ turns later calls away until the next start. It is set before
// ReportEnd, so a nested call from there does nothing, and outcome_ has the final state by then
// too.
void TProbeLink::Finish(const char* completePrefix) {
    if (finished_)
        return;
    if (State() == PollFailed)
        ShowStatusMsg("F");
    TmrBlock->stop();
    adpBlk->Disable();
    adpEot->Disable();
    adpNak->Disable();
    adpAck->Disable();
    WorkFile().CloseRead();
    finished_ = true;
    outcome_ = State();
    ReportEnd(completePrefix);
    DetachSteps();
}

} // namespace ecr::test
