// The Sharp link's report poll: the pre-read grand totals and Z counters, the
// consolidation of an inline system's registers, the report command, the
// report's blocks into the session work file and its decoding, and the remote
// job that resets the register's totals.
#include "core/framework/Ecr.h"
#include "core/framework/EcrForms.h"
#include "core/framework/EcrRpt.h"
#include "core/framework/WorkFile.h"
#include "core/framework/sharp/EcrRptSharp.h"
#include "core/framework/sharp/EcrSharp.h"
#include "platform/comm/ComPort.h"
#include "platform/comm/DataPacket.h"
#include "platform/db/Table.h"
#include "platform/db/TableFileOps.h"
#include "polling/CommSharp.h"
#include "polling/ProgressLines.h"

#include <QCoreApplication>

#include <cstdio>
#include <utility>

namespace ecr {

namespace {

// PollGetStatus does not count as an end here. Consldt, whose transfer stops in that state, tests
// for it separately.
bool ReportEnded(PollState s) {
    return s == PollDone || s == PollFailed;
}

// The report poll: a retry sends the command again from PollSendCmnd, the
// selection up to 500 times.
constexpr TdmCommSharp::TTransferSteps kReadRptSteps{.commandCode = 32,
                                                     .title = "Reading Report ",
                                                     .trace = "Reading_Report_",
                                                     .receives = true,
                                                     .timesSelection = true,
                                                     .restart = PollSendCmnd,
                                                     .selectionRetryOn = TdmCommSharp::NakTimeOutOrCommErr,
                                                     .selectionLimit = 500,
                                                     .tooManyRetries = true,
                                                     .commandRetryOn = TdmCommSharp::NakTimeOutOrCommErr,
                                                     .afterCommand = PollNextBlk,
                                                     .timerBeforeAck = true,
                                                     .ackTrace = nullptr,
                                                     .earlyEotTrace = nullptr};
// The consolidation ends with the status check.
constexpr TdmCommSharp::TTransferSteps kConsldtSteps{.commandCode = 50,
                                                     .title = "Consolidating ",
                                                     .trace = "Consolidating_",
                                                     .receives = true,
                                                     .timesSelection = true,
                                                     .restart = PollInit,
                                                     .selectionRetryOn = TdmCommSharp::NakTimeOutOrCommErr,
                                                     .selectionLimit = 3,
                                                     .tooManyRetries = false,
                                                     .commandRetryOn = TdmCommSharp::NakOrTimeOut,
                                                     .afterCommand = PollGetStatus,
                                                     .timerBeforeAck = false,
                                                     .ackTrace = nullptr,
                                                     .earlyEotTrace = nullptr};
// Unlike the consolidation, this transfer stops at PollDone, so RptRje recognises its end through
// ReportEnded alone and RptRjeEnd starts the status check itself.
constexpr TdmCommSharp::TTransferSteps kRptRjeSteps{.commandCode = 153,
                                                    .title = "RJE ",
                                                    .trace = "RJE",
                                                    .receives = false,
                                                    .timesSelection = true,
                                                    .restart = PollInit,
                                                    .selectionRetryOn = TdmCommSharp::NakOrTimeOut,
                                                    .selectionLimit = 3,
                                                    .tooManyRetries = false,
                                                    .commandRetryOn = TdmCommSharp::NakOrTimeOut,
                                                    .afterCommand = PollDone,
                                                    .timerBeforeAck = false,
                                                    .ackTrace = nullptr,
                                                    .earlyEotTrace = nullptr};

std::string Hex2(uint32_t value) {
    char text[8];
    // The mask keeps the low byte, so the result is two upper-case digits: 10 gives "0A" and 0x1A5
    // gives "A5".
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

// The report's model when it is a Sharp model, or null.
tEcrSharp* SharpOwnerOf(const tEcrRpt& rpt) {
    // A report without an owner also gives null here, because a dynamic_cast of a null pointer is
    // null. Callers need just the one test.
    return dynamic_cast<tEcrSharp*>(rpt.Owner());
}

// The model's report command codes (the defaults when the model is not a Sharp model).
tEcrSharp::TRptLinkCodes LinkCodesOf(const tEcrRpt& rpt) {
    const tEcrSharp* model = SharpOwnerOf(rpt);
    return model ? model->RptLinkCodes() : tEcrSharp::TRptLinkCodes{};
}

std::string Join(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& s : items) {
        // The comma depends on the text built so far, not on the position, so empty items at the
        // front add no separator.
        if (!out.empty())
            out += ",";
        out += s;
    }
    return out;
}

// A report code plus 5, at least two digits.
std::string Plus5(const std::string& code) {
    int n = 0;
    try {
        // The number is read as decimal even with a leading zero: "08" gives "13", "3" gives "08"
        // and "97" gives "102". An empty code throws here and is returned empty.
        n = std::stoi(code);
    } catch (const std::exception&) {
        return code; // not a number: sent as it is
    }
    char text[16];
    std::snprintf(text, sizeof text, "%02d", n + 5);
    return text;
}

const tEcrRptSharp* AsSharp(const tEcrRpt& rpt) {
    return dynamic_cast<const tEcrRptSharp*>(&rpt);
}

// The model's inline preset table, or null.
tEcrPrg* InlinePresetOf(const tEcr& model) {
    const auto* sharp = dynamic_cast<const tEcrSharp*>(&model);
    return sharp ? model.FindPrgByClass(sharp->InlinePresetClass()) : nullptr;
}

// Register r (from 0) of a 31-register inline preset table at its current record.
std::string Register600(TTable& t, int r) {
    // Each field holds ten registers of six characters. Register 0 is at offset 0 of "Register 1",
    // and register 23 is at offset 18 of "Register 3". A field too short for the six characters
    // gives an empty string.
    const std::string text = t.FieldByName("Register " + std::to_string(r / 10 + 1)).AsString();
    const std::size_t at = static_cast<std::size_t>(r % 10) * 6;
    return at + 6 <= text.size() ? text.substr(at, 6) : std::string();
}

// Runs `read` on the model's inline preset table, opened at its current record.
template <class F> void WithInlinePreset(const tEcr* model, F read) {
    if (!model)
        return;
    // Without a preset table `read` is not run at all, so the callers' lists stay empty and the
    // register names keep their earlier values.
    tEcrPrg* preset = InlinePresetOf(*model);
    if (!preset)
        return;
    TTable& t = preset->OpenPrgTable();
    try {
        read(t);
    } catch (...) {
        // A missing field or another error in `read` must not leave the table open, so it is
        // closed before the error goes on.
        t.Close();
        throw;
    }
    t.Close();
}

} // namespace

// ---- Routines -----------------------------------------------------------------------------

TStepRoutine TdmCommSharp::ReadRptRoutine() {
    return TStepRoutine("ReadRptSteps", "ReadRpt-", [this] { ReadRptSteps(); });
}
TStepRoutine TdmCommSharp::ConsldtRoutine() {
    return TStepRoutine("Consldt", "Consldt-", [this] { Consldt(); });
}
TStepRoutine TdmCommSharp::RptRjeRoutine() {
    return TStepRoutine("RptRje", "RptRje-", [this] { RptRje(); });
}

// A fixed body is sent as it stands and ignores the sequence digit and the other members. The
// T-LOG and Key Capture commands rely on this.
std::string TdmCommSharp::TRptCommand::Body(int sequenceDigit) const {
    return fixedBody.empty() ? CommandBody(sequenceDigit, command, subCommand, fields) : fixedBody;
}

// ---- Inline settings and register lists ---------------------------------------------------

bool TdmCommSharp::ReportInline(const tEcr& model) {
    auto* sharp = dynamic_cast<tEcrSharp*>(const_cast<tEcr*>(&model));
    return sharp && sharp->ReportInline();
}

// The four 64-bit option words are walked from the highest bit down as positions counted from 1.
// Positions 1 and 2 stand for no register, and position p selects register p - 3. Bit 61 of the
// first word is position 3, register 0; bit 31 is position 33, register 30.
std::string TdmCommSharp::RegisterList600(const tEcrRpt& rpt) {
    std::vector<std::string> ids;
    WithInlinePreset(rpt.Owner(), [&](TTable& t) {
        int p = 0;
        for (int word = 0; word < 4; ++word) {
            const auto bits = static_cast<uint64_t>(rpt.GetNumOpt(word));
            for (int bit = 63; bit >= 0; --bit) {
                ++p;
                if (p < 3 || !((bits >> bit) & 1))
                    continue;
                // A selected position whose preset is blank or all zeros adds nothing, so the list
                // can be shorter than the number of bits set.
                const std::string id = Register600(t, p - 3);
                if (!id.empty() && id != "000000")
                    ids.push_back(id);
            }
        }
    });
    return Join(ids);
}

// Bits 2 to 17 of option 7 select registers 1 to 16. Bits 0 and 1 of the same option are the flags
// that ReportCommand reads as standAlone and all, so they must stay out of the list.
std::string TdmCommSharp::RegisterListOther(const tEcrRpt& rpt) {
    std::vector<std::string> ids;
    const auto sel = static_cast<uint32_t>(rpt.GetOpt(7));
    // No inline register chosen: nothing to read, so the table is not opened (and checked) for it.
    if (((sel >> 2) & 0xFFFFu) == 0)
        return {};
    WithInlinePreset(rpt.Owner(), [&](TTable& t) {
        // Register n is selected by bit n + 1. A selection of 0x14 has bits 2 and 4 set and lists
        // the contents of "Register 1" and "Register 3".
        for (int n = 1; n <= 16; ++n)
            if ((sel >> (n + 1)) & 1)
                ids.push_back(t.FieldByName("Register " + std::to_string(n)).AsString());
    });
    return Join(ids);
}

// ---- Commands -----------------------------------------------------------------------------

TdmCommSharp::TRptCommand TdmCommSharp::ReportCommand(const tEcrRpt& rpt) const {
    TRptCommand cmd;
    const std::string name = rpt.RptName();
    // These two reports have complete commands of their own, so they return before any option or
    // range is looked at.
    if (name == "T-LOG") {
        cmd.fixedBody = "0/20-00/88/";
        return cmd;
    }
    if (name == "Key Capture") {
        cmd.fixedBody = "0/20-00/A9/";
        return cmd;
    }
    const tEcrSharp* model = SharpOwnerOf(rpt);
    // The pattern length comes from the machine's model, while the other choices follow the model
    // that owns the report. The two are looked up separately.
    const auto* machineModel = dynamic_cast<const tEcrSharp*>(MachineEcr());
    const int o1 = rpt.GetOpt(1);
    const auto o7 = static_cast<uint32_t>(rpt.GetOpt(7));
    const bool standAlone = (o7 & 1) != 0;
    const bool all = (o7 & 2) != 0;

    const tEcrRptSharp* sharp = AsSharp(rpt);
    std::string field2 = sharp ? sharp->GetCode1() : std::string();
    std::string range = sharp ? sharp->GetCode3() : std::string();
    // A 12-character range from the report is filled with eight zeros to the 20 characters this
    // machine's patterns have.
    if (machineModel && machineModel->PtrnStrLen() == 20 && range.size() == 12)
        range += "00000000";
    const std::string code4 = sharp ? sharp->GetCode4() : std::string();

    const std::string byArea = o1 == 0 ? "11" : "108";
    // The defaults apply when the report supplies none of its three codes. code4 is not sent; it
    // merely keeps the defaults from replacing an empty field2 or range.
    if (field2.empty() && range.empty() && code4.empty()) {
        const int o8 = rpt.GetOpt(8);
        field2 = o8 == 0 ? std::string() : Hex2(static_cast<uint32_t>(o8));
        // Either the report or its model can demand the range by area. Otherwise option 7 decides:
        // 4 (a register, no flag) gives "1010", 2 gives "101", and 0, 1 or 3 give the area's
        // range.
        const bool byAreaAlways = (sharp && sharp->RangeByArea()) || (model && model->RptRangeByArea(rpt));
        if (byAreaAlways)
            range = PadPattern(byArea);
        else if (!standAlone && !all && o7 != 0)
            range = PadPattern("1010");
        else if (all && !standAlone)
            range = PadPattern("101");
        else
            range = PadPattern(byArea);
    }

    std::string field5;
    // The second range is a copy of the first with its leading character set to '0', so "11..."
    // becomes "01...". It is taken before the block below may replace range, and so keeps the
    // earlier pattern.
    if (rpt.GetOpt(6) == 0) {
        cmd.subCommand = "02";
        field5 = range;
        if (!field5.empty())
            field5[0] = '0';
    } else {
        cmd.subCommand = "00";
    }

    // This replaces whatever range was chosen above, even one the report supplied. An option 7 of
    // 0 takes the first branch here, although it takes the area's range above.
    if (model && model->RptRangeFromZero(rpt)) {
        if (!standAlone && !all)
            range = PadPattern("0010");
        else if (all && !standAlone)
            range = PadPattern("001");
        else
            range = PadPattern(o1 == 0 ? "01" : "008");
    }

    cmd.command = "20";
    // The fields are positional, so the unused third one is passed empty to keep range and field5
    // in their places.
    cmd.fields = {Hex2(rpt.RptCode()), field2, {}, range, field5};
    return cmd;
}

TdmCommSharp::TRptCommand TdmCommSharp::RemoteJobCommand(tEcrRpt& rpt) const {
    TRptCommand cmd;
    tEcrSharp* model = SharpOwnerOf(rpt);
    const tEcrSharp::TRptLinkCodes codes = LinkCodesOf(rpt);
    const std::string name = rpt.RptName();
    if (name == "T-LOG") {
        // The transaction log has a fixed reset command whose ending depends on the model. The
        // options and register lists play no part in it.
        cmd.fixedBody = "0/31-00/5999/";
        cmd.fixedBody += codes.tlogResetTail;
        return cmd;
    }
    // Each option must fill exactly one character of the subcommand, so the last decimal digit is
    // taken and negative values are wrapped: 12 gives "2" and -1 gives "9".
    const auto digit = [](int v) { return std::to_string(((v % 10) + 10) % 10); };
    cmd.command = "32";
    cmd.subCommand = digit(rpt.GetOpt(2)) + digit(rpt.GetOpt(5));

    const auto o7 = static_cast<uint32_t>(rpt.GetOpt(7));
    const bool all = (o7 & 2) != 0;
    // field1 is built in order from the selection, the area digit and the code. If the model gives
    // no selection, option 7 is 4, option 1 is 0 and the code is "12", it is "1112", or "1117"
    // when 5 is added.
    std::string field1 = model ? model->RptResetSelection(rpt) : std::string();
    if (field1.empty())
        field1 = (o7 & 1) || o7 == 0 ? "0" : "1";
    field1 += rpt.GetOpt(1) == 0 ? "1" : "2";
    const tEcrRptSharp* sharp = AsSharp(rpt);
    const std::string code = sharp ? sharp->GetRjeCode() : std::string();
    // Here 5 is added just for an inline system with the all flag clear. ConsolidationCommand goes
    // by codePlus5 alone.
    const bool plus5 = codes.codePlus5 && !all && rpt.Owner() && ReportInline(*rpt.Owner());
    field1 += plus5 ? Plus5(code) : code;

    std::string list;
    // With the all flag set no register list is sent. Otherwise the model's codes choose the list
    // form, or leave the list empty.
    if (!all) {
        if (codes.registers31)
            list = RegisterList600(rpt);
        else if (codes.resetListsRegisters)
            list = RegisterListOther(rpt);
    }

    std::string field3, field5;
    // The report's own range comes first and leaves field5 empty. Failing that, both fields stay
    // empty unless the model takes them from the report, where a report of another kind uses "07".
    if (const char* range = sharp ? sharp->ResetRange() : nullptr)
        field3 = range;
    else if (!codes.resetFieldsFromReport) {
    } else if (sharp)
        sharp->InlineResetFields(field3, field5);
    else
        field5 = "07";
    cmd.fields = {field1, {}, field3, list, field5};
    return cmd;
}

// Besides building the command, this refreshes the shared register names from the preset table.
// The names cover all 31 or 16 registers, not just the selected ones.
TdmCommSharp::TRptCommand TdmCommSharp::ConsolidationCommand(tEcrRpt& rpt) const {
    TRptCommand cmd;
    const tEcrSharp::TRptLinkCodes codes = LinkCodesOf(rpt);
    const std::string name = rpt.RptName();
    const tEcrRptSharp* sharp = AsSharp(rpt);
    const std::string code = sharp ? sharp->GetRjeCode() : std::string();
    std::string field1 = codes.consldtSelection;
    field1 += rpt.GetOpt(1) == 0 ? "1" : "2";
    field1 += codes.codePlus5 ? Plus5(code) : code;

    std::string list;
    if (codes.registers31) {
        list = RegisterList600(rpt);
        WithInlinePreset(rpt.Owner(), [&](TTable& t) {
            // Register600 counts from 0 and the names from 1, so register 0 becomes name 1 and
            // register 30 becomes name 31.
            for (int r = 0; r <= 30; ++r)
                SharpRegisterName(r + 1) = Register600(t, r);
        });
    } else {
        list = RegisterListOther(rpt);
        WithInlinePreset(rpt.Owner(), [&](TTable& t) {
            for (int n = 1; n <= 16; ++n)
                SharpRegisterName(n) = t.FieldByName("Register " + std::to_string(n)).AsString();
        });
    }

    std::string field3, field5;
    const bool plu = name == "PLU" || name == "PLU/UPC";
    // A range given by the report wins and leaves field5 empty. Without one, the PLU reports send
    // just a table, while the others send both a range and a table.
    if (const char* range = sharp ? sharp->ConsldtRange() : nullptr)
        field3 = range;
    else if (plu)
        field5 = codes.consldtPluTable;
    else {
        field3 = codes.consldtRange;
        field5 = codes.consldtTable;
    }
    // The consolidation shares command "32" with the remote job; the fixed subcommand "30" takes
    // the place of that job's two option digits.
    cmd.command = "32";
    cmd.subCommand = "30";
    cmd.fields = {field1, {}, field3, list, field5};
    return cmd;
}

// ---- Report poll --------------------------------------------------------------------------

void TdmCommSharp::ReadRpt(tEcrRpt& rpt) {
    EndWords.clear();
    LineCheck();
    StatusEntryState = -1;
    SetCurrentRpt(&rpt);
    // The flag stays off during the pre-reads, which are program reads, and StartReportRead turns
    // it on for the report itself.
    ReportFlag = false;
    preReads_.clear();
    preReading_ = false;
    preReadRpt_ = &rpt;
    if (tEcr* model = rpt.Owner()) {
        const auto* sharp = dynamic_cast<const tEcrSharp*>(model);
        const tEcrSharp::TReportPreReads classes =
            sharp ? sharp->ReportPreReads() : tEcrSharp::TReportPreReads{};
        // The grand totals are queued before the Z counters. A null class name means the model has
        // no such table to read, and nothing is queued.
        if (rpt.RptName().find("Transaction") != std::string::npos) {
            if (const char* gt = ReportInline(*model) ? classes.gtInline : classes.gtNotInline)
                preReads_.push_back(gt);
        }
        if (rpt.GetOpt(5) == 1 && classes.zCounters)
            preReads_.push_back(classes.zCounters);
    }
    // With nothing queued this goes straight on to the report read.
    NextPreRead();
}

void TdmCommSharp::NextPreRead() {
    tEcr* model = preReadRpt_ ? preReadRpt_->Owner() : nullptr;
    while (model && !preReads_.empty()) {
        const std::string className = preReads_.front();
        // The class leaves the queue before its read starts, so the return after that read
        // continues with the next one instead of repeating it.
        preReads_.erase(preReads_.begin());
        tEcrPrg* prg = model->FindPrgByClass(className);
        if (!prg)
            continue;
        try {
            preReading_ = true;
            GetPrg(*prg); // its end comes back here
            return;
        } catch (const std::exception& e) {
            // The pre-reads only refresh those tables; the report is read all the same.
            preReading_ = false;
            // Dropping the remaining pre-reads ends the loop, so the report read below starts at
            // once.
            preReads_.clear();
            AddStatusLine(e.what(), true);
        }
    }
    StartReportRead();
}

void TdmCommSharp::StartReportRead() {
    // Taking the pointer and clearing it together lets one poll start a single report read; a
    // second call finds null and returns.
    tEcrRpt* rpt = std::exchange(preReadRpt_, nullptr);
    if (!rpt)
        return;
    SetCurrentRpt(rpt);
    ReportFlag = true;
    // ReadRptEnd clears this flag, which lets ReadRptSteps carry out the end once per poll.
    rptRunning_ = true;
    StatusEntryState = -1;
    SavedSteps = {};
    SetState(PollInit);
    SetMsg(InitMsg);
    SetSteps(ReadRptRoutine());
    RunSteps();
}

void TdmCommSharp::ReadRptSteps() {
    TmrBlock->stop();
    tEcrRpt* rpt = CurrentRpt();
    // The result is true when the step has already run a routine again from inside. That inner run
    // deals with the end, so the outer one must leave it alone.
    const bool ranAgain = RunStep([this, rpt] {
        if (!rpt)
            throw Exception("No report to read");
        switch (State()) {
        case PollInit: {
            // An option 7 of 0, or one with bit 0 set, asks for the report directly. Others, such
            // as 2 or 4, consolidate the registers first.
            const int o7 = rpt->GetOpt(7);
            if ((o7 & 1) || o7 == 0) {
                SetState(PollSendCmnd);
                SetMsg(InitMsg);
                RunSteps();
                return true;
            }
            // The state must be set before the call, because Consldt enters its own routine from
            // PollCnsldt.
            SetState(PollCnsldt);
            SetMsg(InitMsg);
            Consldt();
            return true;
        }
        case PollSendCmnd:
        case PollCnsldt:
            OpenTransfer(kReadRptSteps, rpt->RptName());
            break;
        case PollSntIdEnq:
            return SelectionAnswer(kReadRptSteps, [this, rpt] { SendRptCommand(ReportCommand(*rpt)); });
        case PollSntCmnd:
            return CommandAnswer(kReadRptSteps);
        case PollNextBlk:
        case PollGood:
            return ReceiveAnswer(
                kReadRptSteps,
                [this] {
                    // From the second block on, a '1' in the tenth byte marks the last block. The
                    // length test comes first so that a shorter block is not read past its data.
                    if (rcvBlocks_ > 1)
                        LastBlockSeen = BlockLength() > 9 && BlockBuffer()[9] == '1';
                },
                &TdmCommSharp::ReadRptSave);
        // The status check begun after the save returns in this state, and the poll then has
        // nothing left to do.
        case PollGetStatus:
            SetState(PollDone);
            break;
        case PollDone:
        case PollFailed:
            break; // the end of a consolidation's failed status check, or a late event
        default:
            UnexpectedMessage();
        }
        return false;
    });
    // The running flag keeps a late event in an ended state from finishing the poll a second time.
    if (!ranAgain && rptRunning_ && ReportEnded(State()))
        ReadRptEnd();
}

void TdmCommSharp::ReadRptSave() {
    tEcrRpt* rpt = CurrentRpt();
    ProcessMessages();
    if (Msg() == GotAck)
        ShowStatusMsg("a");
    AddStatusLine("Saving Program to Database ");
    // Only a row this poll added may be removed on an error.
    rpt->PollId = 0;
    try {
        WriteBlockCount();
        rpt->RptWorkFileToTbl(WorkFile());
        WorkFile().CloseRead();
        ShowStatusMsg("Save Completed");
        // Stored: whatever befalls the line now, polling again would store a second report.
        SetTransferEnd(TTransferEnd::Stored);
        AddStatusLine(rpt->RptName() + ": report stored", true);
    } catch (const std::exception& e) {
        WorkFile().CloseRead();
        AddReasonLine(e.what());
        SetState(PollFailed);
        // A PollId still 0 means the decoding failed before it added a row, so there is nothing to
        // remove. If the removal fails too, the operator gets a line and the poll stays failed.
        if (rpt->PollId != 0) {
            try {
                rpt->DeleteLastPoll();
            } catch (const std::exception& e2) {
                AddStatusLine(e2.what(), true);
            }
        }
        // Leaving here keeps the remote job from going out, so a register's totals are not reset
        // for a report that was not stored.
        return;
    }
    const tEcrRptSharp* sharp = AsSharp(*rpt);
    if (sharp && !sharp->GetRjeCode().empty()) {
        // A remote job that resets the register's totals (a Z read, Opts[5]; the
        // transaction log's clears it): the poll's rows must survive a power cut
        // before it goes out. Not durable, the register is not reset.
        try {
            if (rpt->GetOpt(5) != 0 || rpt->RptName() == "T-LOG")
                SyncCommittedTables();
        } catch (const std::exception& e) {
            AddStatusLine(e.what(), true);
            AddStatusLine("Remote Job Failed: the report is stored, reset the register by hand", true);
            CheckStatus(PollGetStatus);
            return;
        }
        // RptRje enters its own routine from PollGetStatus, so this state has to be set before the
        // call.
        SetState(PollGetStatus);
        SetMsg(InitMsg);
        RptRje();
    } else {
        CheckStatus(PollGetStatus);
    }
}

void TdmCommSharp::ReadRptEnd() {
    // Cleared before messages are processed below: an event delivered there may run ReadRptSteps
    // again, and it must not end the poll twice.
    rptRunning_ = false;
    if (State() == PollFailed)
        ShowStatusMsg("F");
    StopAnswers();
    ProcessMessages();
    ReportEnd("ReadRptCmplt-");
}

// ---- Consolidation ------------------------------------------------------------------------

void TdmCommSharp::Consldt() {
    TmrBlock->stop();
    // Entered once per consolidation. Later events find the routine already current and go on from
    // the state reached.
    if (State() == PollCnsldt && !Steps().Is(ConsldtRoutine()))
        EnterRoutine(1, ConsldtRoutine());
    // Taken before the step, so that ConsldtEnd follows a change into an end state and not an
    // event that arrives after one.
    const bool wasEnded = ReportEnded(State()) || State() == PollGetStatus;
    tEcrRpt* rpt = CurrentRpt();
    const bool ranAgain = RunStep([this, rpt] {
        if (!rpt)
            throw Exception("No report to consolidate");
        return CommandSteps(kConsldtSteps, rpt->RptName(),
                            [this, rpt] { SendRptCommand(ConsolidationCommand(*rpt)); });
    });
    if (!ranAgain && !wasEnded && (ReportEnded(State()) || State() == PollGetStatus) &&
        Steps().Is(ConsldtRoutine()))
        ConsldtEnd();
}

void TdmCommSharp::ConsldtEnd() {
    StopAnswers();
    // The report routine must be current again before the status check starts, since ReadRptSteps
    // handles PollCnsldt by opening the report transfer.
    ResumeCaller(1);
    // The status check decides: with its per-register error list, a failed
    // consolidation whose check ends well still reads the report.
    CheckStatus(PollCnsldt);
}

// ---- Remote job ---------------------------------------------------------------------------

void TdmCommSharp::RptRje() {
    TmrBlock->stop();
    if (State() == PollGetStatus && !Steps().Is(RptRjeRoutine()))
        EnterRoutine(1, RptRjeRoutine());
    // As in Consldt, the earlier state is kept so that a late event does not report the remote
    // job's end again.
    const bool wasEnded = ReportEnded(State());
    tEcrRpt* rpt = CurrentRpt();
    const bool ranAgain = RunStep([this, rpt] {
        if (!rpt)
            throw Exception("No report for the remote job");
        return CommandSteps(kRptRjeSteps, {}, [this, rpt] { SendRptCommand(RemoteJobCommand(*rpt)); });
    });
    if (!ranAgain && !wasEnded && ReportEnded(State()) && Steps().Is(RptRjeRoutine()))
        RptRjeEnd();
}

void TdmCommSharp::RptRjeEnd() {
    StopAnswers();
    // The report is stored: the poll ends as done, and the operator learns that
    // the register's totals must be reset by hand.
    if (State() == PollFailed)
        AddStatusLine("Remote Job Failed: the report is stored, reset the register by hand", true);
    else if (const tEcrRpt* rpt = CurrentRpt())
        AddStatusLine(rpt->RptName() + ": remote job done", true);
    // Level 1 matches the EnterRoutine call in RptRje. Once the report routine is back, it turns
    // PollGetStatus into PollDone, which is how a failed remote job still ends as a finished poll.
    ResumeCaller(1);
    CheckStatus(PollGetStatus);
}

} // namespace ecr
