// The Sharp link's log-on, status check, program receive, program send and the
// inline broadcast that follows a send on an inline system.
#include "core/framework/Ecr.h"
#include "core/framework/EcrForms.h"
#include "core/framework/Globals.h"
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

bool Is600Or700(const tEcr* model) {
    if (!model)
        return false;
    const std::string name = model->ModelName();
    return name == "600" || name == "700";
}

std::string Hex(uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

int DecimalPair(const tEcrBuf& buf, int pos) {
    return (buf[pos] - '0') * 10 + (buf[pos + 1] - '0');
}

bool Ended(PollState s) {
    return s == PollDone || s == PollFailed;
}

} // namespace

// ---- Routines -----------------------------------------------------------------------------

TStepRoutine TdmCommSharp::StatusRoutine() {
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

bool TdmCommSharp::Retry(int& count, int limit) {
    if (++count > limit) {
        SetState(PollFailed);
        return false;
    }
    SetState(PollInit);
    RunSteps();
    return true;
}

void TdmCommSharp::AddEmptyLine() {
    if (Memo())
        Memo()->Add("");
}

void TdmCommSharp::StepError(const std::exception& e) {
    AddStatusLine(e.what(), true);
    SetState(PollFailed);
}

// ---- Line check ---------------------------------------------------------------------------

bool TdmCommSharp::CtsOn() const {
    if (!Port())
        return true;
    const TModemLines lines = Port()->ModemStatus();
    return !lines.supported || lines.cts;
}

void TdmCommSharp::LineCheck() {
    TComPort* port = Port();
    if (!port || CtsOn())
        return;
    AddStatusLine("Register Has Dropped Comm");
    port->Close();
    AddStatusLine("Waiting 5 Seconds");
    WaitWithMessages(Times().lineCheckWaitMs);
    AddStatusLine("Re-Establishing Comm", true);
    try {
        port->Open();
    } catch (const std::exception& e) {
        // The transfer then fails on its first output.
        AddStatusLine(e.what(), true);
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
    StatusEntryState = -1;
    SavedSteps = {};
    SetState(PollGetStatus);
    SetMsg(InitMsg);
    SetSteps(StatusRoutine());
    RunSteps();
}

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
    const int n = CurrentRpt() && Is600Or700(CurrentRpt()->Owner()) ? 31 : 16;
    AddEmptyLine();
    AddStatusLine(" INLINE ERROR ");
    const tEcrBuf& block = BlockBuffer();
    for (int i = 1; i <= n; ++i) {
        const int code = DecimalPair(block, 10 + 2 * (i - 1));
        if (code > 0)
            AddStatusLine("    REGISTER: " + SharpRegisterName(i) + "    ERROR: " + RegisterErrorText(code) +
                          "   ");
    }
    AddEmptyLine();
    SetState(PollFailed);
}

void TdmCommSharp::GetStatus() {
    TmrBlock->stop();
    if (StatusEntryState == -1)
        StatusEntryState = State();
    if (State() == PollGetStatus || State() == PollCnsldt) {
        SavedSteps[0] = Steps();
        SetSteps(StatusRoutine());
        SetState(PollInit);
        SetMsg(InitMsg);
    }
    const bool wasEnded = Ended(State());
    try {
        switch (State()) {
        case PollInit:
            if (Msg() == InitMsg) {
                CommandCode = 153;
                SeqDigit = 0;
                NakCount = 0;
                RetryCount = 0;
                CommandRetries = 0;
                AddStatusLine("Status Check ", true);
                LogTrace("Status_Check");
            }
            SetBlockInterval();
            SendSelection();
            // A register with nothing to report answers the selection with EOT.
            if (State() == PollSntIdEnq)
                adpEot->Enable();
            break;
        case PollSntIdEnq:
            switch (Msg()) {
            case GotAck: {
                RetryCount = 0;
                ShowStatusMsg("a");
                const bool report600 = ReportFlag && Is600Or700(MachineEcr());
                SendCommand("99", report600 ? "01" : "00");
                if (State() != PollFailed)
                    SetState(PollSntCmnd);
                break;
            }
            case GotEot:
                ShowStatusMsg("E");
                SetState(PollDone);
                break;
            case GotNak:
                if (Retry(RetryCount, 3))
                    return;
                break;
            case TimeOut: {
                const bool cts = CtsOn();
                if (!cts && RetryCount < 157)
                    RetryCount = 157;
                if (++RetryCount > 500) {
                    SetState(PollFailed);
                    if (cts)
                        AddStatusLine("Too Many Retries", true);
                    break;
                }
                SetState(PollInit);
                RunSteps();
                return;
            }
            default:
                UnexpectedMessage();
            }
            break;
        case PollSntCmnd:
            switch (Msg()) {
            case GotEot:
                ShowStatusMsg(" BAD COMMAND ");
                SetState(PollFailed);
                break;
            case GotAck:
                RetryCount = 0;
                ShowStatusMsg("a");
                if (!SendEot())
                    break;
                TmrBlock->start();
                adpEnq->Enable();
                adpBlk->Enable();
                adpEot->Enable();
                SetState(PollNextBlk);
                break;
            case GotNak:
            case TimeOut:
                if (Retry(CommandRetries, 1))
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
                if (Msg() == GotBlock) {
                    ShowStatusMsg("P");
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
    } catch (const std::exception& e) {
        StepError(e);
    }
    if (!wasEnded && Ended(State()))
        StatusEnd();
}

void TdmCommSharp::StatusEnd() {
    TmrBlock->stop();
    adpBlk->Disable();
    adpEot->Disable();
    adpNak->Disable();
    const TStepRoutine caller = SavedSteps[0];
    SavedSteps[0] = {};
    SetSteps(caller);
    const int entry = StatusEntryState;
    StatusEntryState = -1;
    if (caller.Is(StatusRoutine())) { // the log-on
        PostToSession(State() == PollDone ? MpmSuccessfull : MpmFailed);
        return;
    }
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
    LineCheck();
    ReportFlag = false;
    StatusEntryState = -1;
    SetState(PollInit);
    SetMsg(InitMsg);
    SetCurrentPrg(&prg);
    SetSteps(GetPrgRoutine());
    RunSteps();
}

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
    } catch (const std::exception& e) {
        WorkFile().CloseRead();
        StepError(e);
    }
}

void TdmCommSharp::GetPrgSteps() {
    TmrBlock->stop();
    const bool wasEnded = Ended(State());
    tEcrPrg* prg = CurrentPrg();
    try {
        if (!prg)
            throw Exception("No programming table to receive");
        switch (State()) {
        case PollInit:
            if (Msg() == InitMsg) {
                CommandCode = 32;
                SeqDigit = 0;
                NakCount = 0;
                RetryCount = 0;
                CommandRetries = 0;
                rcvBlocks_ = 0;
                LastBlockSeen = false;
                AddStatusLine("Saving Program " + prg->PrgName(), true);
                LogTrace("Saving_Program_" + prg->PrgName());
            }
            SetBlockInterval();
            SendSelection();
            break;
        case PollSntIdEnq:
            switch (Msg()) {
            case GotAck:
                RetryCount = 0;
                ShowStatusMsg("a");
                GetPrgReceiveCommand();
                if (State() != PollFailed)
                    SetState(PollSntCmnd);
                break;
            case CommErr:
            case GotNak:
            case TimeOut:
                if (Retry(RetryCount, 3))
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
                if (!SendEot())
                    break;
                TmrBlock->start();
                adpEnq->Enable();
                adpBlk->Enable();
                adpEot->Enable();
                SetState(PollNextBlk);
                break;
            case GotEot:
                // Refused: the status check decides between a skipped file and a failure.
                ShowStatusMsg(" Exception ");
                SetState(PollGetStatus);
                SetMsg(InitMsg);
                GetStatus();
                return;
            case CommErr:
            case GotNak:
            case TimeOut:
                if (Retry(CommandRetries, 1))
                    return;
                break;
            default:
                UnexpectedMessage();
            }
            break;
        case PollNextBlk:
            switch (Msg()) {
            case GotBlock:
            case GotEnq: {
                const bool block = Msg() == GotBlock;
                ShowStatusMsg(block ? "P" : "Q");
                NakCount = 0;
                adpEot->Enable();
                adpBlk->Enable();
                adpEnq->Enable();
                if (!SendAck())
                    break;
                if (block) {
                    if (rcvBlocks_ == 0)
                        CreateWorkFile();
                    else
                        AppendBlock();
                    ++rcvBlocks_;
                    if (FileAllocMode) {
                        LastBlockSeen = rcvBlocks_ > 1;
                    } else {
                        const auto* model = dynamic_cast<const tEcrSharp*>(MachineEcr());
                        const int at = prg->PrgCode() >= 0xC0 ? (model ? model->RamFlByteSz() : 0) + 7 : 9;
                        LastBlockSeen = at >= 0 && at < BlockLength() && BlockBuffer()[at] == '1';
                    }
                }
                TmrBlock->start();
                LogTrace("ENABLED_TIMER");
                break;
            }
            case GotEot:
                if (LastBlockSeen) {
                    ShowStatusMsg("E");
                    SetState(PollGood);
                    RunSteps();
                    return;
                }
                ShowStatusMsg("#");
                TmrBlock->start();
                LogTrace("#Got_EOT_NO_LASTBLK");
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
        case PollGood:
            if (Msg() == GotEot || Msg() == GotAck)
                GetPrgSave();
            else
                UnexpectedMessage();
            break;
        case PollGetStatus: {
            ShowStatusMsg("  Got Status: " + std::to_string(StatusA) + " " + std::to_string(StatusB) + ".");
            AddEmptyLine();
            const bool skipped =
                (StatusA == 4 && (StatusB == 2 || StatusB == 1)) || (StatusA == 1 && StatusB == 10);
            ShowStatusMsg(skipped ? " File Skipped " : " Failed ");
            SetState(skipped ? PollDone : PollFailed);
            break;
        }
        default:
            UnexpectedMessage();
        }
    } catch (const std::exception& e) {
        StepError(e);
    }
    if (!wasEnded && Ended(State()))
        GetPrgEnd();
}

void TdmCommSharp::GetPrgEnd() {
    if (State() == PollFailed)
        ShowStatusMsg("F");
    TmrBlock->stop();
    adpBlk->Disable();
    adpEot->Disable();
    adpNak->Disable();
    ProcessMessages();
    if (NestedReceive) {
        NestedReceive = false;
        return;
    }
    ReportEnd("GetPrgCmplt-");
}

// ---- Program send -------------------------------------------------------------------------

std::string TdmCommSharp::SendSubCommand(const tEcrPrg& prg) {
    const std::string name = prg.PrgName();
    const bool partial =
        name.find("Append") != std::string::npos || name.find("Changes Only") != std::string::npos;
    return partial || prg.ClassName() == "tEcrPrgSharp3300DirectKey" ? "00" : "01";
}

bool TdmCommSharp::ReadInlineSettings(tEcrPrg& prg) {
    tEcr* model = prg.Owner();
    if (!model)
        return true;
    const std::string name = model->ModelName();
    auto readSrv = [&](const char* cls) {
        tEcrPrg* srv = model->FindPrgByClass(cls);
        if (!srv)
            return false;
        TTable& t = srv->OpenPrgTable();
        Inline = t.FieldByName("InLine System").AsBoolean();
        Broadcast = t.FieldByName("Broadcast Comm").AsInteger();
        t.Close();
        return true;
    };
    if (name == "3300" || name == "770")
        return readSrv("tEcrPrgSharp3300Srv");
    if (name == "750")
        return readSrv("tEcrPrgSharp750Srv");
    if (name == "600" || name == "700")
        return readSrv("tEcrPrgSharp600Srv");
    if (name == "550") {
        tEcrPrg* options = model->FindPrgByClass("tEcrPrgSharp550SModeOptions");
        tEcrPrg* broadcast = model->FindPrgByClass("tEcrPrgSharp550InlineBroadcast");
        if (!options || !broadcast)
            return false;
        TTable& o = options->OpenPrgTable();
        Inline = o.Locate("Number", {902}) && o.FieldByName("Param 1").AsInteger() == 1;
        o.Close();
        TTable& b = broadcast->OpenPrgTable();
        Broadcast = b.FieldByName("Broadcast").AsBoolean() ? 0 : 1;
        b.Close();
    }
    return true;
}

void TdmCommSharp::SndPrg(tEcrPrg& prg) {
    LineCheck();
    ReportFlag = false;
    StatusEntryState = -1;
    if (!continuingChain_)
        sendChain_.clear();
    continuingChain_ = false;
    SetCurrentPrg(&prg);
    tEcr* model = prg.Owner();
    if (Is600Or700(model) && prg.PrgName() == "Customer Preset") {
        if (tEcrPrg* sales = model->FindPrgByClass("tEcrPrgSharp600CustomerSls")) {
            NestedSend = true;
            SndPrg(*sales);
            // The Customer Sales send runs in this loop; a cancelled link (no routine) ends it.
            while (NestedSend && !Steps().Empty()) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            }
            NestedSend = false;
            if (Steps().Empty())
                return;
            SetCurrentPrg(&prg);
        }
    }
    sendRefusedByEot_ = false;
    SetState(PollInit);
    SetMsg(InitMsg);
    SetSteps(SndPrgRoutine());
    RunSteps();
}

void TdmCommSharp::SndPrgSteps() {
    TmrBlock->stop();
    const bool wasEnded = Ended(State());
    tEcrPrg* prg = CurrentPrg();
    try {
        if (!prg)
            throw Exception("No programming table to send");
        switch (State()) {
        case PollInit:
            if (Msg() == InitMsg) {
                CommandCode = 16;
                SeqDigit = 0;
                NakCount = 0;
                RetryCount = 0;
                CommandRetries = 0;
                SetBlock({}); // the work file starts empty; the table writes its blocks
                CreateWorkFile();
                try {
                    prg->TblToWorkFile(WorkFile(), true);
                    BlocksToSend = WorkFile().Reset();
                } catch (const std::exception& e) {
                    // A record that cannot be encoded ends the send before anything goes out.
                    StepError(e);
                    break;
                }
                if (BlocksToSend == 0) {
                    AddStatusLine("No Data for: " + prg->PrgName(), true);
                    SetState(PollDone);
                    break;
                }
                AddStatusLine("Sending Program " + prg->PrgName(), true);
                LogTrace("Sending_Program_" + prg->PrgName());
                if (!ReadInlineSettings(*prg)) {
                    AddStatusLine("The register model " + prg->Owner()->ModelName() +
                                      " lists no system-parameter table for the inline settings",
                                  true);
                    SetState(PollFailed);
                    break;
                }
            }
            SetBlockInterval();
            SendSelection();
            break;
        case PollSntIdEnq:
            switch (Msg()) {
            case GotAck:
                RetryCount = 0;
                ShowStatusMsg("a");
                SendCommand("10", SendSubCommand(*prg));
                if (State() != PollFailed)
                    SetState(PollSntCmnd);
                break;
            case GotNak:
            case TimeOut:
                if (Retry(RetryCount, 3))
                    return;
                break;
            default:
                UnexpectedMessage();
            }
            break;
        case PollSntCmnd:
            switch (Msg()) {
            case GotEot:
                ShowStatusMsg(" BAD COMMAND ");
                SetState(PollFailed);
                break;
            case GotAck:
                RetryCount = 0;
                ShowStatusMsg("a");
                if (!NextDataBlock()) {
                    // A count without blocks: nothing to send after all.
                    if (SendEot()) {
                        SetState(PollGetStatus);
                        SetMsg(InitMsg);
                        GetStatus();
                        return;
                    }
                    break;
                }
                adpNak->Enable();
                adpAck->Enable();
                adpBlk->Enable();
                TmrBlock->start();
                if (SendCurrentFrame())
                    SetState(PollSndNxtBlk);
                break;
            case GotNak:
            case TimeOut:
                if (Retry(CommandRetries, 1))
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
                    if (SendCurrentFrame())
                        TmrBlock->start();
                    break;
                }
                WorkFile().CloseRead();
                if (!SendEot())
                    break;
                SetState(PollGetStatus);
                SetMsg(InitMsg);
                if (Inline && !SharpRjeCode(*prg).empty() && Broadcast == 0 && BlocksToSend > 1)
                    BroadcastRje();
                else
                    GetStatus();
                return;
            case GotNak:
            case TimeOut:
                ShowStatusMsg(Msg() == GotNak ? "N" : "T");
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
            case GotEot: {
                ShowStatusMsg(" BAD COMMAND ");
                sendRefusedByEot_ = true;
                SetState(PollGetStatus);
                SetMsg(InitMsg);
                GetStatus(); // its line and selection go out
                if (!Steps().Is(StatusRoutine()))
                    return; // the check already ended and ended this send
                // The send ends failed now; the check's answers find the send ended.
                TmrBlock->stop();
                SetSteps(SavedSteps[0]);
                SavedSteps[0] = {};
                StatusEntryState = -1;
                SetState(PollFailed);
                break;
            }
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
    } catch (const std::exception& e) {
        StepError(e);
    }
    if (!wasEnded && Ended(State()))
        SndPrgEnd();
}

void TdmCommSharp::SndPrgEnd() {
    ShowStatusMsg(State() == PollDone ? "E" : "F");
    TmrBlock->stop();
    adpBlk->Disable();
    adpEot->Disable();
    adpNak->Disable();
    adpAck->Disable();
    WorkFile().CloseRead();
    sendRefusedByEot_ = false;
    tEcrPrg* prg = CurrentPrg();
    if (prg)
        sendChain_.push_back(prg);
    if (State() == PollDone && prg && prg->Owner()) {
        const TClassRef nextClass = prg->GetNextSendClass();
        tEcrPrg* next = nextClass ? prg->Owner()->FindPrgByClass(nextClass->Name()) : nullptr;
        // A chain that comes back to a table already sent ends there.
        if (next && std::find(sendChain_.begin(), sendChain_.end(), next) == sendChain_.end()) {
            continuingChain_ = true;
            SndPrg(*next);
            return;
        }
    }
    sendChain_.clear();
    if (NestedSend) {
        NestedSend = false;
        return;
    }
    ReportEnd("SndPrgCmplt-");
}

// ---- Inline broadcast ---------------------------------------------------------------------

void TdmCommSharp::BroadcastRje() {
    TmrBlock->stop();
    if (State() == PollGetStatus) {
        SavedSteps[2] = Steps();
        SetSteps(BroadcastRoutine());
        SetState(PollInit);
        SetMsg(InitMsg);
    }
    const bool wasEnded = Ended(State());
    try {
        switch (State()) {
        case PollInit:
            if (Msg() == InitMsg) {
                CommandCode = 153;
                SeqDigit = 0;
                NakCount = 0;
                RetryCount = 0;
                CommandRetries = 0;
                AddStatusLine("RJE ", true);
                LogTrace("RJE");
            }
            SendSelection(); // the send's timer interval stays
            break;
        case PollSntIdEnq:
            switch (Msg()) {
            case GotAck: {
                RetryCount = 0;
                ShowStatusMsg("a");
                const tEcrPrg* prg = CurrentPrg();
                const tEcr* model = prg ? prg->Owner() : nullptr;
                const std::string name = model ? model->ModelName() : std::string();
                std::string body = "0/31-00/" + (prg ? SharpRjeCode(*prg) : std::string());
                body += name == "600" ? "////07/" : name == "700" ? "////08/" : "/";
                SendFixedCommand(body);
                if (State() != PollFailed)
                    SetState(PollSntCmnd);
                break;
            }
            case GotNak:
            case TimeOut:
                if (Retry(RetryCount, 3))
                    return;
                break;
            default:
                UnexpectedMessage();
            }
            break;
        case PollSntCmnd:
            switch (Msg()) {
            case GotEot:
                ShowStatusMsg(" BAD COMMAND ");
                SetState(PollFailed);
                break;
            case GotAck:
                RetryCount = 0;
                ShowStatusMsg("a");
                if (SendEot())
                    SetState(PollDone);
                break;
            case GotNak:
            case TimeOut:
                if (Retry(CommandRetries, 1))
                    return;
                break;
            default:
                UnexpectedMessage();
            }
            break;
        default:
            UnexpectedMessage();
        }
    } catch (const std::exception& e) {
        StepError(e);
    }
    if (!wasEnded && Ended(State()))
        BroadcastEnd();
}

void TdmCommSharp::BroadcastEnd() {
    TmrBlock->stop();
    adpBlk->Disable();
    adpEot->Disable();
    adpNak->Disable();
    WaitWithMessages(Times().broadcastWaitMs);
    if (!CtsOn()) {
        AddStatusLine("INLINE ERROR");
        AddStatusLine("Programming NOT Broadcast");
    }
    SetSteps(SavedSteps[2]);
    SavedSteps[2] = {};
    SetState(PollGetStatus);
    SetMsg(InitMsg);
    GetStatus();
}

std::string SharpRjeCode(const tEcrPrg& prg) {
    const auto* sharpPrg = dynamic_cast<const tEcrPrgSharp*>(&prg);
    return sharpPrg ? sharpPrg->GetPrgRjeCode() : std::string();
}

} // namespace ecr
