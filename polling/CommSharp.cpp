/*
 * Builds the Sharp link's frames, writes them to the port and turns received packets into events
 * for the step routines. A transfer selects its register, then sends a command; each of these
 * sends starts the block timer and enables the packets that may answer. An arriving block or ENQ
 * is stored as the current event with SetMsg before RunSteps goes on with the transfer. Commands
 * and data blocks number themselves from the same SeqDigit, so their order on the line matters.
 * SendString reports a failed write by setting PollFailed, and senders that still have to arm an
 * answer return at once.
 */
#include "polling/CommSharp.h"

#include "core/framework/Ecr.h"
#include "core/framework/Machine.h"
#include "core/framework/WorkFile.h"
#include "core/framework/sharp/EcrSharp.h"
#include "platform/comm/ComPort.h"
#include "platform/comm/CommErrors.h"
#include "platform/comm/DataPacket.h"

namespace ecr {

using namespace sharp;

namespace {

// Leaves the packet disabled and without auto-enable, so it must be enabled explicitly before an
// answer is awaited. The single control characters pass an empty end string, as their start
// character is the whole packet.
void SetUpPacket(TDataPacket* packet, const std::string& start, const std::string& end, int timeOut) {
    packet->setStartString(start);
    packet->setEndString(end);
    packet->setPacketSize(0);
    packet->setAutoEnable(false);
    packet->setIgnoreCase(false);
    packet->setTimeOut(timeOut);
    packet->setEnabled(false);
}

} // namespace

TdmCommSharp::TdmCommSharp(QObject* owner) : TdmCommBase(owner) {
    // The base's packets, with the bare characters.
    SetUpPacket(adpEot, std::string(1, EOT), {}, 100);
    SetUpPacket(adpAck, std::string(1, ACK), {}, 100);
    SetUpPacket(adpNak, std::string(1, NAK), {}, 100);

    adpEnq = new TDataPacket(this);
    adpEnq->setObjectName("adpEnq");
    SetUpPacket(adpEnq, std::string(1, ENQ), {}, 100);
    adpEnq->OnPacket = [this](const std::string&) { adpEnqPacket(); };

    adpBlk = new TDataPacket(this);
    adpBlk->setObjectName("adpBlk");
    SetUpPacket(adpBlk, std::string(1, STX), std::string(1, CR), 32000);
    // A frame longer than this goes to OnOverflow instead of OnPacket, so adpBlkOverflow refuses
    // it without a check of its digits.
    adpBlk->setMaxLength(kEcrBufSize);
    adpBlk->OnPacket = [this](const std::string& data) { adpBlkPacket(data); };
    adpBlk->OnTimeout = [this] { adpBlkTimeout(); };
    adpBlk->OnOverflow = [this](std::size_t) { adpBlkOverflow(); };
}

TdmCommSharp::~TdmCommSharp() = default;

void TdmCommSharp::Create(QObject* owner, tMachine* machine, TComPort* port, int slot, QObject* window,
                          TProgressLines* memo) {
    // The line takes the Sharp settings alone, not the base's on the way.
    const TSettingsHold hold(port);
    TdmCommBase::Create(owner, machine, port, slot, window, memo);
    adpBlk->setComPort(port);
    adpEnq->setComPort(port);
    // The packets are bound even when there is no port; only the line settings need one.
    if (port) {
        port->setDataBits(7);
        port->setParity(TParity::Odd);
    }
}

void TdmCommSharp::StopAll() {
    TdmCommBase::StopAll();
    TmrBlock->stop();
    for (TDataPacket* p : {adpAck, adpEot, adpBlk, adpNak, adpEnq}) {
        // Replaces the handlers set at construction, so a packet arriving late no longer reaches
        // the transfer's own events.
        p->OnPacket = [this](const std::string&) { DefaultPacket(); };
        p->OnTimeout = {};
        p->OnOverflow = {};
        p->Disable();
    }
}

// ---- Frames -------------------------------------------------------------------------------

std::string TdmCommSharp::CheckDigits(const std::string& body) {
    uint64_t sum = 0;
    // The cast keeps bytes above 127 positive; a signed char would lower the sum.
    for (const char c : body)
        sum += static_cast<unsigned char>(c);
    int bits = 0;
    for (uint64_t s = sum; s; s >>= 1)
        ++bits;
    // The body "A" sums to 65, which has 7 binary digits: 128 - 65 = 63, giving "3F". An empty
    // body gives 1 - 0, so "01". From 8 digits on the power is a multiple of 256 and drops out of
    // the low byte. A shift by 64 would be undefined, hence the zero.
    const uint64_t power = bits < 64 ? (uint64_t{1} << bits) : 0;
    const unsigned value = static_cast<unsigned>((power - sum) & 0xFF);
    static constexpr char hex[] = "0123456789ABCDEF";
    return {hex[value >> 4], hex[value & 15]};
}

std::string TdmCommSharp::Frame(const std::string& body) {
    std::string frame;
    frame.reserve(body.size() + 4);
    frame += STX;
    frame += body;
    frame += CheckDigits(body);
    frame += CR;
    return frame;
}

std::optional<std::string> TdmCommSharp::SelectionBody(int64_t machineNumber) {
    if (machineNumber < 0 || machineNumber > 999999)
        return std::nullopt;
    std::string body{EOT, EOT, EOT, '0', '0', '0', '0', '0', '0', ENQ};
    // Fills the digits from the right, index 8 down to 3, over the preset zeros: 13 becomes
    // "000013". The limit above keeps the index from running into the EOTs, and number 0 leaves
    // six zeros.
    for (std::size_t i = 8; machineNumber > 0; --i, machineNumber /= 10)
        body[i] = static_cast<char>('0' + machineNumber % 10);
    return body;
}

std::string TdmCommSharp::CommandBody(int sequenceDigit, const std::string& command,
                                      const std::string& subCommand,
                                      const std::array<std::string, 5>& fields) {
    std::string body;
    body += static_cast<char>('0' + sequenceDigit % 10);
    body += '/';
    body += command;
    body += '-';
    body += subCommand;
    body += '/';
    std::size_t last = 0;
    // Finds the end of the used fields. An empty field before it still gets its slash, so later
    // ones keep their position: digit 3, command "X", sub-command "01" and fields "a", "", "b"
    // give "3/X-01/a//b/".
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (!fields[i].empty())
            last = i + 1;
    for (std::size_t i = 0; i < last; ++i) {
        body += fields[i];
        body += '/';
    }
    return body;
}

std::string TdmCommSharp::PadPattern(const std::string& text) const {
    // Without a Sharp model the cast gives null and the length is 0, so the text comes back
    // unchanged. With length 5, "12" becomes "12000".
    const auto* model = dynamic_cast<const tEcrSharp*>(MachineEcr());
    const std::size_t length = model ? static_cast<std::size_t>(std::max<int>(model->PtrnStrLen(), 0)) : 0;
    std::string padded = text;
    if (padded.size() < length)
        padded.append(length - padded.size(), '0');
    return padded;
}

// ---- Output -------------------------------------------------------------------------------

bool TdmCommSharp::SendString(const std::string& bytes) {
    // A missing port is thrown as an error so that it ends in the same way as a failed write.
    try {
        if (!Port())
            throw ECommError("No port");
        Port()->PutString(bytes);
        return true;
    } catch (const std::exception&) {
        SetState(PollFailed);
        return false;
    }
}

bool TdmCommSharp::SendAck() {
    return SendString(std::string(1, ACK));
}

bool TdmCommSharp::SendEot() {
    return SendString(std::string(1, EOT));
}

bool TdmCommSharp::SendCurrentFrame() {
    return SendString(CurrentFrame);
}

void TdmCommSharp::SetBlockInterval() {
    TmrBlock->setInterval(Times().blockMs);
}

void TdmCommSharp::SendSelection(int64_t machineNumber) {
    const std::optional<std::string> body = SelectionBody(machineNumber);
    if (!body) {
        // Six asterisks would select no register: the transfer fails at once instead.
        AddStatusLine("Machine number " + std::to_string(machineNumber) +
                          " is too long for the register selection (six digits at most)",
                      true);
        SetState(PollFailed);
        return;
    }
    // Returning here keeps the PollFailed set by SendString; going on would overwrite it with
    // PollSntIdEnq.
    if (!SendString(Frame(*body)))
        return;
    ShowStatusMsg("I");
    SetState(PollSntIdEnq);
    TmrBlock->start();
    adpNak->Enable();
    adpAck->Enable();
}

void TdmCommSharp::SendSelection() {
    // Without a machine the selection goes out with number 0.
    SendSelection(Machine() ? Machine()->MachineNumber : 0);
}

void TdmCommSharp::AwaitAnswer() {
    TmrBlock->start();
    adpNak->Enable();
    adpAck->Enable();
    adpEot->Enable();
}

void TdmCommSharp::SendCommand(const std::string& command, const std::string& subCommand,
                               const std::string& field1, const std::string& field2,
                               const std::string& field3, const std::string& field4,
                               const std::string& field5) {
    const std::string body =
        CommandBody(SeqDigit, command, subCommand, {field1, field2, field3, field4, field5});
    ShowStatusMsg(">");
    if (!SendString(Frame(body)))
        return;
    // The digit advances only after a successful write, and 9 is followed by 0.
    SeqDigit = static_cast<uint8_t>((SeqDigit + 1) % 10);
    AwaitAnswer();
}

void TdmCommSharp::SendFixedCommand(const std::string& body) {
    ShowStatusMsg(">");
    if (!SendString(Frame(body)))
        return;
    AwaitAnswer();
}

bool TdmCommSharp::NextDataBlock() {
    std::string bytes;
    // A failed read and an empty block both count as the end of the data.
    if (!WorkFile().ReadBlock(bytes) || bytes.empty())
        return false;
    SetBlock(bytes);
    std::string body;
    body.reserve(bytes.size() + 1);
    // A data body has no slash after its digit: digit 9 and block "AB" give "9AB", and the next
    // frame takes 0. The digit advances when the frame is built, so sending CurrentFrame again
    // repeats the same digit.
    body += static_cast<char>('0' + SeqDigit);
    body += bytes;
    SeqDigit = static_cast<uint8_t>((SeqDigit + 1) % 10);
    CurrentFrame = Frame(body);
    return true;
}

void TdmCommSharp::SendNak() {
    ++NakCount;
    LogTrace("NAK_" + std::to_string(NakCount));
    // Counts one to four can lead to a NAK; the fifth fails the transfer without sending one.
    if (NakCount >= 5) {
        SetState(PollFailed);
        return;
    }
    if (!Port() || !Port()->isOpen()) {
        // The line is gone: nothing to wait for.
        LogTrace("NAK_COMM_FAILED");
        SetState(PollFailed);
        return;
    }
    // The wait before the NAK is a timer: other sessions go on meanwhile. A NAK
    // that cannot be written leaves the block timer running: its time-out asks
    // again, and the fifth NAK fails the transfer.
    After(Times().nakWaitTicks * TDataPacket::TickMs(), [this] {
        TmrBlock->start();
        adpEot->Enable();
        adpBlk->Enable();
        adpEnq->Enable();
        SetMsg(SentNak);
        // Writes to the port directly because SendString would set PollFailed, which would end the
        // transfer instead of leaving it to the timer. The port is tested again since it may have
        // gone during the wait.
        try {
            if (!Port())
                throw ECommError("No port");
            Port()->PutString(std::string(1, NAK));
        } catch (const std::exception&) {
            LogTrace("NAK_COMM_FAILED");
        }
    });
}

void TdmCommSharp::UnexpectedMessage() {
    AddStatusLine(std::string("Unexpected Message ") + PollMsgName(Msg()));
}

void TdmCommSharp::SayEndWords() {
    if (EndWords.empty())
        return;
    AddReasonLine(EndWords);
    // Cleared once written, so a second call does not repeat the reason.
    EndWords.clear();
}

void TdmCommSharp::ReportEnd(const std::string& completePrefix) {
    // The reason is written before the session is told of the end.
    SayEndWords();
    PostToSession(State() == PollDone ? 3 : 1);
    LogTrace(completePrefix + PollStateName(State()));
}

// ---- Packet events ------------------------------------------------------------------------

void TdmCommSharp::adpBlkPacket(const std::string& data) {
    const std::size_t n = data.size();
    bool good = false;
    // The data holds STX, body, two check characters and CR, so the body is n - 4 bytes from index
    // 1 and the digits stand at n - 3. For STX "A3F" CR, n is 5, the body is "A" and "3F" matches.
    // The length test comes first because a shorter packet would make n - 4 wrap around.
    if (n >= 4 && SetBlock(data)) {
        const std::string body = data.substr(1, n - 4);
        good = data.compare(n - 3, 2, CheckDigits(body)) == 0;
    } else {
        SetBlock({}); // too long for the block buffer (or no room for check characters): a bad block
    }
    // The event must be set before RunSteps, as the step routine decides by it.
    SetMsg(good ? GotBlock : BadCrc);
    if (!good)
        ShowStatusMsg("C");
    RunSteps();
}

void TdmCommSharp::adpBlkOverflow() {
    // A frame that outgrew the block buffer: refused as a bad block, never stored.
    SetBlock({});
    SetMsg(BadCrc);
    ShowStatusMsg("C");
    RunSteps();
}

void TdmCommSharp::adpEnqPacket() {
    SetMsg(GotEnq);
    RunSteps();
}

void TdmCommSharp::adpBlkTimeout() {
    // Only leaves a progress line and a trace; no event is set and no step is run from here.
    AddStatusLine("Timed out waiting for block to finish.");
    LogTrace("Block_Time_Out");
}

// ---- Program-wide -------------------------------------------------------------------------

namespace {
// One list for the whole program, created on first use and shared by all links.
std::array<std::string, 32>& RegisterNames() {
    static std::array<std::string, 32> names;
    return names;
}
} // namespace

std::string& SharpRegisterName(int index) {
    static std::string none;
    if (index < 1 || index > 32) {
        // An index outside 1 to 32 gets a spare string, emptied on each such call, so text written
        // through an earlier reference is never read back as a name.
        none.clear();
        return none;
    }
    return RegisterNames()[static_cast<std::size_t>(index - 1)];
}

void ClearSharpRegisterNames() {
    // Empties the names in place; the array keeps its 32 entries, so references handed out by
    // SharpRegisterName stay valid.
    for (std::string& s : RegisterNames())
        s.clear();
}

} // namespace ecr
