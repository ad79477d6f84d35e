#pragma once
#include "polling/CommBase.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ecr {

// The Sharp link's control characters.
namespace sharp {
constexpr char STX = 0x02;
constexpr char EOT = 0x04;
constexpr char ENQ = 0x05;
constexpr char ACK = 0x06;
constexpr char NAK = 0x15;
constexpr char CR = 0x0D;
} // namespace sharp

// The link data module of every Sharp register model: 7 data bits and odd
// parity, frames of STX, body, two check characters and CR, the single-byte
// answers ACK, NAK, EOT and ENQ. This unit gives what all Sharp transfers share:
// the frames (selection, command, data from the work file), the packets and
// their events, negative acknowledgement and the step mechanism of the base;
// the transfers themselves are step routines built on it.
class TdmCommSharp : public TdmCommBase {
    Q_OBJECT
public:
    explicit TdmCommSharp(QObject* owner = nullptr);
    ~TdmCommSharp() override;

    TDataPacket* adpBlk = nullptr; // STX .. CR
    TDataPacket* adpEnq = nullptr; // ENQ

    // Base binding, then adpBlk and adpEnq on the port, 7 data bits, odd parity.
    void Create(QObject* owner, tMachine* machine, TComPort* port, int slot, QObject* window,
                TProgressLines* memo) override;
    // Base StopAll, and every packet of the link pointed at DefaultPacket.
    void StopAll() override;

    // ---- Transfers ----------------------------------------------------------------------
    // The log-on: the status check, reporting its own end to the session.
    void StartLogOn() override;
    void LoggedOn() override {}
    // Receives one programming table from the register into its table.
    void GetPrg(tEcrPrg& prg) override;
    // Sends one programming table (and the tables its send chain names after it).
    void SndPrg(tEcrPrg& prg) override;
    // Polls one report: the grand totals or Z counters first where the model lists
    // them, the consolidation of an inline system's registers where selected, the
    // report into its table and a new All Polls row, then the remote job or the
    // status check.
    void ReadRpt(tEcrRpt& rpt) override;

    // Step routines. The status check is entered by its callers in PollGetStatus (or
    // PollCnsldt), keeps the caller in SavedSteps[0] and runs it again at its end.
    void GetStatus();
    void GetPrgSteps();
    void SndPrgSteps();
    // The inline broadcast after a send; keeps the send in SavedSteps[2].
    void BroadcastRje();
    TStepRoutine StatusRoutine();
    TStepRoutine GetPrgRoutine();
    TStepRoutine SndPrgRoutine();
    TStepRoutine BroadcastRoutine();
    // The report poll, its consolidation (keeps the poll in SavedSteps[1]) and its
    // remote job (likewise).
    void ReadRptSteps();
    void Consldt();
    void RptRje();
    TStepRoutine ReadRptRoutine();
    TStepRoutine ConsldtRoutine();
    TStepRoutine RptRjeRoutine();

    // A command as the report transfers send it: a fixed body, or a command with
    // sub-command and fields 1 to 5 (SendCommand).
    struct TRptCommand {
        std::string fixedBody;
        std::string command;
        std::string subCommand;
        std::array<std::string, 5> fields;
        // The frame body with the sequence digit (a fixed body stays as it is).
        std::string Body(int sequenceDigit) const;
    };
    // The report command for the report's options, codes and model.
    TRptCommand ReportCommand(const tEcrRpt& rpt) const;
    // The remote-job command; a 770 "Server" report's Opts[7] becomes 1.
    TRptCommand RemoteJobCommand(tEcrRpt& rpt) const;
    // The consolidation command; fills the register-name list.
    TRptCommand ConsolidationCommand(tEcrRpt& rpt) const;
    // What a transfer does in the states the Sharp transfers share: the opening
    // (PollInit), the answers to the selection (PollSntIdEnq) and to the command
    // (PollSntCmnd), and the receive (PollNextBlk). Events are sets of MsgBit.
    struct TTransferSteps {
        uint8_t commandCode;       // CommandCode of the transfer
        const char* title;         // the opening's progress line; the table's or report's name follows
        const char* trace;         // the opening's trace text, likewise
        bool receives;             // rcvBlocks_ and LastBlockSeen start afresh at the opening
        bool timesSelection;       // TmrBlock's interval is set before each selection
        PollState restart;         // the state a retry runs the routine again in
        uint32_t selectionRetryOn; // events that send the selection again ...
        int selectionLimit;        // ... this many times
        bool tooManyRetries;       // "Too Many Retries" when those run out
        uint32_t commandRetryOn;   // events that send selection and command again, once
        PollState afterCommand;    // on the command's ACK: PollNextBlk receives, PollSndNxtBlk
                                   // sends the data, any other state follows an EOT
        bool timerBeforeAck;       // a block's timer restarts before its ACK, else after it is stored
        const char* ackTrace;      // trace text after a stored block (none: nullptr)
        const char* earlyEotTrace; // trace text of an EOT before the last block (none: nullptr)
    };
    static constexpr uint32_t MsgBit(PollMsg msg) { return uint32_t{1} << msg; }
    static constexpr uint32_t NakOrTimeOut = (uint32_t{1} << GotNak) | (uint32_t{1} << TimeOut);
    static constexpr uint32_t NakTimeOutOrCommErr = NakOrTimeOut | (uint32_t{1} << CommErr);

    // The register lists: from the 600 inline preset table by NumOpts[0..3], and
    // from the other models' inline preset table by Opts[7].
    static std::string RegisterList600(const tEcrRpt& rpt);
    static std::string RegisterListOther(const tEcrRpt& rpt);
    // The report's model reads as inline (the model's own settings; false for a model not Sharp).
    static bool ReportInline(const tEcr& model);

    // When the line's CTS is off: closes the port, waits, reopens it and shows the
    // modem lines. A device without modem lines counts as CTS on.
    void LineCheck();
    // CTS as the link reads it: off only where the device has modem lines and CTS is low.
    virtual bool CtsOn() const;
    // Reads Inline and Broadcast from the system-parameter table of the table's
    // model (by model name); false when the model lacks the table it should list.
    bool ReadInlineSettings(tEcrPrg& prg);
    // The receive command's range field for the table (Opts[9] or its own pattern).
    std::string RangeField(const tEcrPrg& prg) const;
    // The send command's sub-command: "00" for "Append", "Changes Only" and the
    // 3300 direct-key table, else "01".
    static std::string SendSubCommand(const tEcrPrg& prg);
    // Text of a per-register error code ("Power Off" ...; "Unknown" for others above 0).
    static std::string RegisterErrorText(int code);

    // Switches the Communicate window's status lights on after the line check.
    std::function<void()> OnLinesShown;

    // Set for the whole program: a receive or send that ends while its flag is set
    // clears it instead of reporting (the Customer Sales send). A report's own
    // pre-reads use the link's own flag, so that one session's end is not another's.
    static inline bool NestedReceive = false;
    static inline bool NestedSend = false;

    // ---- Frames -------------------------------------------------------------------------
    // Two upper-case hexadecimal digits: (2^L - S) mod 256, S the byte sum of the
    // body and L the number of binary digits of S.
    static std::string CheckDigits(const std::string& body);
    // STX, body, check characters, CR.
    static std::string Frame(const std::string& body);
    // EOT EOT EOT, the machine number in six digits, ENQ; none for a number that
    // does not fit six digits (or is negative).
    static std::optional<std::string> SelectionBody(int64_t machineNumber);
    // The sequence digit, "/", command, "-", sub-command, "/", then fields 1 to k
    // each closed by "/", k the last field that is not empty.
    static std::string CommandBody(int sequenceDigit, const std::string& command,
                                   const std::string& subCommand, const std::array<std::string, 5>& fields);

    // Pads on the right with "0" to the model's PtrnStrLen; longer text is kept whole.
    std::string PadPattern(const std::string& text) const;

    // Sends the selection frame; then mark "I", state PollSntIdEnq, TmrBlock
    // started, adpNak and adpAck enabled. A number wider than six digits fails
    // the transfer (state PollFailed) with a progress line instead.
    void SendSelection(int64_t machineNumber);
    // The selection of the machine's own number.
    void SendSelection();
    // Sends a command frame with the sequence digit, which then advances; mark
    // ">", TmrBlock started, adpNak, adpAck and adpEot enabled.
    void SendCommand(const std::string& command, const std::string& subCommand,
                     const std::string& field1 = {}, const std::string& field2 = {},
                     const std::string& field3 = {}, const std::string& field4 = {},
                     const std::string& field5 = {});
    // A command sent as a fixed body (the sequence digit is left alone), marked and
    // awaited as SendCommand does.
    void SendFixedCommand(const std::string& body);
    // Reads the next work-file block into the current frame (sequence digit +
    // the block, framed; the digit advances); false when none is left.
    bool NextDataBlock();
    // Negative acknowledgement of a received block: the NAK count rises; below 5
    // a NAK goes out after the one-second wait, else the transfer fails.
    void SendNak();

    // Output through the port's string output; an error sets PollFailed and answers false.
    bool SendString(const std::string& bytes);
    bool SendAck();
    bool SendEot();
    bool SendCurrentFrame();
    // TmrBlock's interval for the register's answers (before each selection).
    void SetBlockInterval();
    // The "Unexpected Message " line for the current event.
    void UnexpectedMessage();
    // Reports a transfer's end to the session: 3 for PollDone, 1 otherwise;
    // then the trace text `completePrefix` + the state's name.
    void ReportEnd(const std::string& completePrefix);

    // ---- Packet events ------------------------------------------------------------------
    void adpBlkPacket(const std::string& data);
    void adpBlkOverflow();
    void adpEnqPacket();
    void adpBlkTimeout();

    // ---- Transfer fields ----------------------------------------------------------------
    uint8_t CommandCode = 0; // 16 send, 32 receive and report, 153 status and remote job, 50 consolidation
    std::array<TStepRoutine, 3> SavedSteps;
    int StatusEntryState = -1; // -1: none recorded
    int StatusA = 0;
    int StatusB = 0;
    int NakCount = 0;
    int RetryCount = 0;
    bool FileAllocMode = false;
    bool LastBlockSeen = false;
    int BlocksToSend = 0;
    bool Inline = false;
    int Broadcast = 0;
    std::string CurrentFrame;
    uint8_t SeqDigit = 0; // 0 to 9
    bool ReportFlag = false;
    // Retries of the current command. Kept apart from the selection's retry count,
    // which the selection's ACK clears, so that a command refused with NAK or
    // silence again after its new selection ends the transfer instead of looping.
    int CommandRetries = 0;
    // Why the transfer failed, in words, written when it ends (after its marks).
    std::string EndWords;

private:
    void AwaitAnswer();
    // Retry of the selection or command: false (state PollFailed, and "Too Many
    // Retries" when asked) above `limit`; else `restart` and the current routine runs again.
    bool Retry(int& count, int limit, PollState restart = PollInit, bool tooManyLine = false);
    // "No answer from machine 13 on COM3": the words of a retry after silence.
    std::string NoAnswerFrom() const;
    // Writes EndWords as the transfer's reason line, after its last mark.
    void SayEndWords();

    // The shared shape of the step routines. A body answers true when it ran the
    // routine again itself (that run saw to the end); RunStep answers the same,
    // an error in the body failing the transfer.
    bool RunStep(const std::function<bool()>& body);
    // Enters a sub-routine from PollInit afresh; the caller is kept in SavedSteps[slot].
    void EnterRoutine(std::size_t slot, TStepRoutine routine);
    // Makes the caller kept in SavedSteps[slot] current again.
    void ResumeCaller(std::size_t slot);
    // Runs the status check entered in `entry` (PollGetStatus or PollCnsldt).
    void CheckStatus(PollState entry);
    // TmrBlock stopped, adpBlk, adpEot and adpNak disabled.
    void StopAnswers();
    // The counters of a transfer start afresh.
    void ResetTransfer(const TTransferSteps& steps);
    // The opening's progress line and trace text for the table or report `name`.
    void Announce(const TTransferSteps& steps, const std::string& name);
    // The (timed) selection.
    void SelectRegister(const TTransferSteps& steps);
    // PollInit: on InitMsg the counters start afresh and the opening is announced; then the selection.
    void OpenTransfer(const TTransferSteps& steps, const std::string& name);
    // PollSntIdEnq: the ACK sends the command (then PollSntCmnd), retries by the table.
    bool SelectionAnswer(const TTransferSteps& steps, const std::function<void()>& sendCommand);
    // PollSntCmnd: EOT is a bad command, the ACK goes on by afterCommand, retries by the table.
    bool CommandAnswer(const TTransferSteps& steps);
    // PollNextBlk and PollGood of a receive: each block and ENQ acknowledged, a block
    // stored in the work file and `markLast` run; the EOT after the last block
    // (LastBlockSeen) leads to PollGood, whose EOT or ACK runs `save`.
    bool ReceiveAnswer(const TTransferSteps& steps, const std::function<void()>& markLast,
                       void (TdmCommSharp::*save)());
    // A transfer of selection and command alone (PollInit, PollSntIdEnq, PollSntCmnd;
    // other states are unexpected).
    bool CommandSteps(const TTransferSteps& steps, const std::string& name,
                      const std::function<void()>& sendCommand);
    // The command's ACK of a send: the first data block goes out (a count without
    // blocks: EOT and the status check).
    bool SendFirstBlock();
    // A report command: its fixed body, or the command with sub-command and fields.
    void SendRptCommand(const TRptCommand& cmd);
    void StatusEnd();
    void StatusErrorList();
    void GetPrgReceiveCommand();
    void GetPrgSave();
    void GetPrgEnd();
    void SndPrgEnd();
    void BroadcastEnd();
    // The report's pre-reads, one receive each in turn, then the report itself. Each
    // receive's end goes on from the event loop: no pre-read waits in a loop of its own,
    // which would hold every other session's pre-read under it until it returned.
    void NextPreRead();
    void StartReportRead();
    std::vector<std::string> preReads_; // table classes still to read before the report
    tEcrRpt* preReadRpt_ = nullptr;     // the report they come before
    bool preReading_ = false;           // a pre-read's receive runs: its end reports nothing
    void ReadRptSave();
    void ReadRptEnd();
    void ConsldtEnd();
    void RptRjeEnd();
    bool rptRunning_ = false; // a report poll has started and not yet reported its end
    void AddEmptyLine();
    // A step routine's own error: its message as a progress line, then PollFailed.
    void StepError(const std::exception& e);

    int rcvBlocks_ = 0;               // blocks of the running receive
    bool sendRefusedByEot_ = false;   // the register ended a send's data with EOT
    std::vector<tEcrPrg*> sendChain_; // tables sent so far in one send chain
    // Transfers one send chain may hold before it is cut as endless (the longest
    // real one, the 3300 direct keys, has eighteen).
    static constexpr std::size_t kMaxChainTransfers = 256;
    bool continuingChain_ = false; // SndPrg runs for the next table of a chain
};

// The remote-job code of a Sharp table (GetPrgRjeCode); empty for other tables.
std::string SharpRjeCode(const tEcrPrg& prg);

// The register-name list, entries 1 to 32 (filled by the consolidation, shown
// by the per-register error list).
std::string& SharpRegisterName(int index);
void ClearSharpRegisterNames();

} // namespace ecr
