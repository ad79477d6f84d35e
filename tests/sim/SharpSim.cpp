/*
 * Plays the register's side of the link on the master end of a pseudo-terminal, while the program
 * under test uses the slave path. Bytes pass from the read notifier, through the modem layer when
 * it is on, into frame assembly; whole frames and single control characters then drive a state
 * machine that is selected, takes a command, and sends or stores blocks. Register answers leave
 * through a queue that can delay or hold them, then through an output buffer that waits when the
 * terminal is full. Notifiers and timers need a running Qt event loop.
 */
#include "tests/sim/SharpSim.h"

#include "tests/platform/comm/TestPty.h"

#include <QSocketNotifier>

#include <cctype>
#include <cerrno>
#include <unistd.h>
#include <utility>

namespace ecr::sim {

namespace {

// A frame longer than this is line noise, not a block (a block holds at most 4096 characters).
constexpr std::size_t MaxFrame = 8192;

char NextDigit(char digit) {
    return static_cast<char>('0' + (digit - '0' + 1) % 10);
}

// Gives one part more than there are separators and keeps empty ones: "71//" gives "71", "" and
// "". Empty text gives one empty part, so the caller can read parts[0] without a test.
std::vector<std::string> Split(const std::string& text, char sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

} // namespace

// In "0/20-00/71/" the digit and slash are checked first, the rest is split at "/", and the first
// piece is cut at its dash into "20" and "00". Whether the command is known is left to
// SharpSim::command().
std::optional<SimCommand> ParseCommand(const std::string& body) {
    if (body.size() < 2 || body[0] < '0' || body[0] > '9' || body[1] != '/')
        return std::nullopt;
    std::vector<std::string> parts = Split(body.substr(2), '/');
    const std::size_t dash = parts[0].find('-');
    if (dash == std::string::npos)
        return std::nullopt;
    SimCommand cmd;
    cmd.sequence = body[0];
    cmd.command = parts[0].substr(0, dash);
    cmd.subCommand = parts[0].substr(dash + 1);
    // Every field is closed by "/": the text after the last "/" is not a field.
    if (parts.size() >= 2)
        cmd.fields.assign(parts.begin() + 1, parts.end() - 1);
    cmd.body = body;
    return cmd;
}

std::string Printable(std::string_view bytes) {
    std::string out;
    for (const char c : bytes) {
        switch (c) {
        case STX:
            out += "<STX>";
            break;
        case EOT:
            out += "<EOT>";
            break;
        case ENQ:
            out += "<ENQ>";
            break;
        case ACK:
            out += "<ACK>";
            break;
        case NAK:
            out += "<NAK>";
            break;
        case CR:
            out += "<CR>";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F)
                out += "<" + Hex(static_cast<unsigned char>(c), 2) + ">";
            else
                out += c;
        }
    }
    return out;
}

SharpSim::SharpSim(long machineNumber)
    : machine_(machineNumber), pty_(std::make_unique<ecr::test::TestPty>()) {
    readNotifier_ = std::make_unique<QSocketNotifier>(pty_->masterFd(), QSocketNotifier::Read);
    QObject::connect(readNotifier_.get(), &QSocketNotifier::activated, [this] { onReadable(); });
    writeNotifier_ = std::make_unique<QSocketNotifier>(pty_->masterFd(), QSocketNotifier::Write);
    // A terminal can take output nearly all the time, so this notifier would fire without end if
    // left on; flush() enables it only while bytes are waiting.
    writeNotifier_->setEnabled(false);
    QObject::connect(writeNotifier_.get(), &QSocketNotifier::activated, [this] { onWritable(); });
    delayTimer_.setSingleShot(true);
    // Sends one queued answer per tick and restarts itself while more are waiting. While answers
    // are held it stops without a restart, and holdAnswers(false) starts it again.
    QObject::connect(&delayTimer_, &QTimer::timeout, [this] {
        if (delayed_.empty() || held_)
            return;
        write(delayed_.front());
        delayed_.pop_front();
        if (!delayed_.empty())
            delayTimer_.start(delayMs_);
    });
    connectTimer_.setSingleShot(true);
    QObject::connect(&connectTimer_, &QTimer::timeout, [this] {
        if (modemState_ == ModemState::Dialling)
            goOnline();
    });
    escapeTimer_.setSingleShot(true);
    QObject::connect(&escapeTimer_, &QTimer::timeout, [this] {
        // "+++" followed by a guard time of silence: back to command mode, call held.
        pluses_ = 0;
        if (modemState_ != ModemState::Online)
            return;
        modemState_ = ModemState::Command;
        callUp_ = true;
        trace("modem: escape to command mode");
        modemReply("OK");
    });
}

SharpSim::~SharpSim() {
    // The notifiers watch the terminal's descriptor, so they have to go before pty_ is destroyed
    // with the members.
    readNotifier_.reset();
    writeNotifier_.reset();
}

const std::string& SharpSim::slavePath() const {
    return pty_->slavePath();
}

void SharpSim::setImage(const std::string& code, const std::string& range, std::vector<std::string> blocks) {
    images_[{code, range}] = std::move(blocks);
}

// An exact range wins over the "*" entry, which serves any range. finishDownload() stores under
// "*", so a downloaded program can be read back unless setImage() gave that range its own blocks.
const std::vector<std::string>* SharpSim::image(const std::string& code, const std::string& range) const {
    auto it = images_.find({code, range});
    if (it == images_.end())
        it = images_.find({code, "*"});
    return it == images_.end() ? nullptr : &it->second;
}

void SharpSim::setStatus(int a, int b, std::vector<int> registerErrors) {
    statusA_ = a;
    statusB_ = b;
    registerErrors_ = std::move(registerErrors);
}

void SharpSim::setRefusedStatus(int a, int b) {
    refusedA_ = a;
    refusedB_ = b;
}

std::vector<std::string> SharpSim::frameBodies() const {
    std::vector<std::string> out;
    for (const auto& r : received_)
        if (r.kind == SimReceived::Kind::Frame)
            out.push_back(r.body);
    return out;
}

// download_ is an index into downloads_, so it is reset along with the list. Images, status values
// and the modem's records are kept.
void SharpSim::clearRecords() {
    received_.clear();
    commands_.clear();
    downloads_.clear();
    download_.reset();
    remoteJobs_.clear();
    consolidations_.clear();
    sent_.clear();
    sequenceErrors_ = 0;
}

// Both onReadable() and the timer set in write() can end up here for the same drop; the flag makes
// the second call do nothing.
void SharpSim::dropLine() {
    if (dropped_)
        return;
    dropped_ = true;
    // This may run inside the read notifier's own signal: disable now, delete later.
    for (auto* n : {&readNotifier_, &writeNotifier_}) {
        (*n)->setEnabled(false);
        n->release()->deleteLater();
    }
    delayTimer_.stop();
    delayed_.clear();
    out_.clear();
    pty_->CloseMaster();
    trace("line dropped");
}

void SharpSim::trace(const std::string& text) {
    if (trace_)
        trace_(text);
}

// ---- Line input ---------------------------------------------------------------------------

void SharpSim::onReadable() {
    if (dropPending_) {
        dropLine();
        return;
    }
    char buf[4096];
    for (;;) {
        if (dropped_)
            return;
        const ssize_t n = ::read(pty_->masterFd(), buf, sizeof buf);
        if (n <= 0)
            return;
        for (ssize_t i = 0; i < n && !dropped_; ++i) {
            const char c = static_cast<char>(buf[i] & 0x7F); // 7 data bits: the parity bit is not data
            // The modem state is tested for each byte because a byte can change it: the CR that
            // ends "ATO" on a held call goes online, and the next byte of the same read already
            // belongs to the register.
            if (!modem_)
                feed(c);
            else if (modemState_ == ModemState::Online)
                onlineByte(c);
            else
                modemByte(c);
        }
    }
}

// Inside a frame each byte is kept until CR, even another STX. Outside, a byte other than STX is
// recorded as a control character, noise included. A frame that outgrows MaxFrame is discarded
// with no record and no answer.
void SharpSim::feed(char c) {
    if (inFrame_) {
        frame_ += c;
        if (c == CR) {
            inFrame_ = false;
            frameDone();
        } else if (frame_.size() > MaxFrame) {
            inFrame_ = false;
            frame_.clear();
        }
        return;
    }
    if (c == STX) {
        inFrame_ = true;
        frame_.assign(1, c);
        return;
    }
    received_.push_back({SimReceived::Kind::Control, std::string(1, c), {}, false});
    trace("<- " + Printable(std::string(1, c)));
    if (!silent_)
        control(c);
}

// The order of the tests decides which setting applies: silent, ignored, bad check characters,
// then forced NAK. An ignored frame therefore uses up no forced NAK, and a damaged frame gets NAK
// even when the register is not selected.
void SharpSim::frameDone() {
    const std::string frame = std::exchange(frame_, {});
    SimReceived rec{SimReceived::Kind::Frame, frame, {}, false};
    // The smallest frame is STX, two check characters and CR. In the five characters of Frame("5")
    // the body is the one at index 1 and the check "0B" starts at index 2.
    if (frame.size() >= 4) {
        rec.body = frame.substr(1, frame.size() - 4);
        rec.checkOk = frame.compare(frame.size() - 3, 2, CheckDigits(rec.body)) == 0;
    }
    received_.push_back(rec);
    trace("<- " + Printable(frame) + (rec.checkOk ? "" : "  (bad check characters)"));
    if (silent_)
        return;
    if (ignoreFrames_ > 0) {
        --ignoreFrames_;
        return;
    }
    if (!rec.checkOk) {
        answer(std::string(1, NAK));
        return;
    }
    if (nakFrames_ > 0) {
        --nakFrames_;
        answer(std::string(1, NAK));
        return;
    }
    const std::string& body = rec.body;
    // A selection has 3 + 6 + 1 = 10 characters and is tried before the state is looked at, so the
    // link can start over from any point of a conversation.
    if (body.size() == 10 && body.compare(0, 3, std::string(3, EOT)) == 0 && body[9] == ENQ) {
        selection(body.substr(3, 6));
        return;
    }
    switch (state_) {
    case State::Selected:
        command(body);
        break;
    case State::Receiving:
        dataFrame(body);
        break;
    default:
        break; // not addressed, or not our turn: a register keeps quiet
    }
}

// Advances the conversation on single characters and ignores those that do not fit the state.
// After the ACK to a command, the link's EOT hands over the turn, each ACK asks for the next item,
// and the register's own EOT closes the reply.
void SharpSim::control(char c) {
    switch (state_) {
    case State::AwaitTurnaround:
        if (c != EOT)
            return;
        if (reply_.empty()) { // a remote job or consolidation: the link's EOT ends it
            state_ = State::Idle;
            return;
        }
        if (eotData_) {
            eotData_ = false;
            state_ = State::Idle;
            answer(std::string(1, EOT));
            return;
        }
        // With enqBefore_ at 2, the EOT is answered by ENQ, the next ACK by a second ENQ, and the
        // ACK after that by the first block.
        if (enqBefore_ > 0) {
            --enqBefore_;
            state_ = State::SendingEnq;
            answer(std::string(1, ENQ));
            return;
        }
        state_ = State::Sending;
        sendBlock();
        return;
    case State::SendingEnq:
        if (c != ACK)
            return;
        if (enqBefore_ > 0) {
            --enqBefore_;
            answer(std::string(1, ENQ));
            return;
        }
        state_ = State::Sending;
        sendBlock();
        return;
    case State::Sending:
        if (c == NAK) {
            sendBlock(); // the same block again
        } else if (c == ACK) {
            if (++replyIndex_ < reply_.size()) {
                replySequence_ = NextDigit(replySequence_);
                sendBlock();
            } else {
                // Cleared only when the last block is acknowledged, so a status reply that breaks
                // off leaves the refused values in place for the next request.
                if (replyIsStatus_)
                    refusedPending_ = false;
                state_ = State::Idle;
                answer(std::string(1, EOT));
            }
        }
        return;
    case State::Receiving:
        if (c == EOT)
            finishDownload();
        return;
    default:
        return;
    }
}

// ---- Conversation -------------------------------------------------------------------------

void SharpSim::selection(const std::string& digits) {
    if (download_)
        download_.reset(); // a transfer the link gave up on stays incomplete
    // The digits are compared as SelectionBody() writes them, so machine 1 answers to "000001". A
    // machine number out of range becomes asterisks and is never selected.
    if (digits != SelectionBody(machine_).substr(3, 6) || digits == "******") {
        state_ = State::Idle; // another register is meant
        return;
    }
    if (eotSelection_) {
        eotSelection_ = false;
        state_ = State::Idle;
        answer(std::string(1, EOT));
        return;
    }
    state_ = State::Selected;
    answer(std::string(1, ACK));
}

// Leaves a mark besides the EOT: the next status request reports the refused values instead of the
// normal ones.
void SharpSim::refuse() {
    refusedPending_ = true;
    state_ = State::Idle;
    answer(std::string(1, EOT));
}

// Takes the blocks by value, so a running reply is not disturbed when images_ changes. An empty
// list stands for a job without data, which control() ends at the link's EOT.
void SharpSim::serve(std::vector<std::string> blocks) {
    reply_ = std::move(blocks);
    replyIndex_ = 0;
    replyIsStatus_ = false;
    state_ = State::AwaitTurnaround;
    answer(std::string(1, ACK));
}

void SharpSim::command(const std::string& body) {
    const std::optional<SimCommand> cmd = ParseCommand(body);
    if (!cmd || eotCommand_) {
        eotCommand_ = false;
        refuse();
        return;
    }
    commands_.push_back(*cmd);
    // The reply starts at the digit after the command's, so command "9" is answered from "0".
    // lastSequence_ keeps the command's own digit as the base for the first block of a download.
    replySequence_ = NextDigit(cmd->sequence);
    lastSequence_ = cmd->sequence;
    const std::string& c = cmd->command;
    if (c == "99") {
        const bool refused = refusedPending_;
        serve({StatusBlock(refused ? refusedA_ : statusA_, refused ? refusedB_ : statusB_, registerErrors_)});
        // Has to follow serve(), which clears the flag.
        replyIsStatus_ = true;
    } else if (c == "20") {
        const std::vector<std::string>* blocks = image(cmd->field(1), cmd->field(4));
        if (!blocks) {
            refuse();
            return;
        }
        serve(*blocks);
    } else if (c == "90") {
        if (fileAlloc_.empty()) {
            refuse();
            return;
        }
        serve(fileAlloc_);
    } else if (c == "10") {
        SimDownload d;
        d.subCommand = cmd->subCommand;
        downloads_.push_back(d);
        download_ = downloads_.size() - 1;
        state_ = State::Receiving;
        answer(std::string(1, ACK));
    } else if (c == "32" && cmd->subCommand == "30") {
        // This case stands before the general "32", which would record it as a remote job. An
        // empty field is tested because Split() would turn it into a list with one empty entry.
        consolidations_.push_back(
            {*cmd, cmd->field(4).empty() ? std::vector<std::string>{} : Split(cmd->field(4), ',')});
        serve({});
    } else if (c == "32" || c == "31") {
        remoteJobs_.push_back(*cmd);
        serve({});
    } else {
        // The command was recorded before its code was looked at, so an unknown one is taken out
        // again; a known one that is refused stays.
        commands_.pop_back();
        refuse();
    }
}

// Takes blocks in digit order. After a command with digit 3 the first block must be 4; a repeated
// 4 is acknowledged but not stored, since the link may have missed the ACK, while a 6 counts as a
// sequence error and gets NAK.
void SharpSim::dataFrame(const std::string& body) {
    if (!download_ || body.empty())
        return;
    SimDownload& d = downloads_[*download_];
    const char seq = body[0];
    if (seq == lastSequence_ && !d.blocks.empty()) {
        answer(std::string(1, ACK)); // a resend of a block already taken
        return;
    }
    if (seq != NextDigit(lastSequence_)) {
        ++sequenceErrors_;
        answer(std::string(1, NAK));
        return;
    }
    std::string data = body.substr(1);
    if (d.blocks.empty() && expectHeader_ && data.compare(0, 6, "/HDR1/") != 0) {
        d.rejected = true;
        download_.reset();
        state_ = State::Idle;
        answer(std::string(1, EOT));
        return;
    }
    // The code is the file number at offset 6, or the table number at offset 8 when the file
    // number is "00"; ten characters are needed to hold both.
    if (d.blocks.empty() && data.compare(0, 6, "/HDR1/") == 0 && data.size() >= 10)
        d.code = data.compare(6, 2, "00") == 0 ? data.substr(8, 2) : data.substr(6, 2);
    d.blocks.push_back(std::move(data));
    lastSequence_ = seq;
    answer(std::string(1, ACK));
}

void SharpSim::finishDownload() {
    SimDownload& d = downloads_[*download_];
    d.complete = true;
    download_.reset();
    state_ = State::Idle;
    if (!d.code.empty()) {
        std::vector<std::string>& mem = images_[{d.code, "*"}];
        // Sub-command "00" adds to a stored program and skips the new header: 3 stored blocks and
        // a download of 4 make 6. Otherwise the download replaces what was there. A code comes
        // from a first block, so begin() + 1 is valid.
        if (d.subCommand == "00" && !mem.empty())
            mem.insert(mem.end(), d.blocks.begin() + 1, d.blocks.end());
        else
            mem = d.blocks;
    }
    trace("program " + (d.code.empty() ? std::string("(no header)") : d.code) + " stored, " +
          std::to_string(d.blocks.size()) + " blocks");
}

// Builds the frame from replyIndex_ and replySequence_ and changes neither, so a NAK brings the
// same block with the same digit.
void SharpSim::sendBlock() {
    std::string body(1, replySequence_);
    body += reply_[replyIndex_];
    std::string frame = Frame(body);
    if (corruptBlocks_ > 0) {
        --corruptBlocks_;
        // Only the check characters change, raised by one modulo 256, so "FF" becomes "00". The
        // count falls with each send, so a later resend goes out with the right ones.
        const unsigned long good = std::stoul(frame.substr(frame.size() - 3, 2), nullptr, 16);
        frame.replace(frame.size() - 3, 2, Hex((good + 1) % 256, 2));
    }
    answer(frame);
    if (dropAfter_ > 0 && --dropAfter_ == 0)
        answer({}); // the drop follows the block, behind any delay
}

// ---- Modem ------------------------------------------------------------------------------

void SharpSim::setModem(bool on) {
    modem_ = on;
    modemState_ = ModemState::Command;
    callUp_ = false;
    modemLine_.clear();
    connectTimer_.stop();
    escapeTimer_.stop();
    pluses_ = 0;
}

void SharpSim::modemReply(const std::string& text) {
    write("\r\n" + text + "\r\n");
}

void SharpSim::modemByte(char c) {
    if (modemState_ == ModemState::Dialling) {
        // The LF can be the tail of the CR LF that ended the dial command, so it must not abort
        // the call.
        if (c == '\n')
            return;
        // A modem stops dialling at any character.
        connectTimer_.stop();
        modemState_ = ModemState::Command;
        trace("modem: call aborted");
        modemReply("NO CARRIER");
        return;
    }
    if (echo_ && !dropped_) { // the echo goes untraced: the command line is traced whole
        sent_ += c;
        out_ += c;
        flush();
    }
    if (c == '\n')
        return;
    if (c != '\r') {
        if (modemLine_.size() < 256)
            modemLine_ += c;
        return;
    }
    const std::string line = std::exchange(modemLine_, {});
    modemLine(line);
}

// Case and spaces do not matter: "atdt 555" becomes "ATDT555" and the number recorded is "555".
void SharpSim::modemLine(const std::string& raw) {
    std::string line;
    for (const char ch : raw)
        if (ch != ' ')
            line += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    if (line.size() < 2 || line.compare(0, 2, "AT") != 0)
        return; // not a command: a modem ignores it
    modemCommands_.push_back(line);
    trace("modem: <- " + line);
    const std::string cmd = line.substr(2);
    if (!cmd.empty() && cmd[0] == 'D') {
        std::string number = cmd.substr(1);
        if (!number.empty() && (number[0] == 'T' || number[0] == 'P'))
            number.erase(0, 1);
        dialled_.push_back(number);
        callUp_ = false;
        // A dial takes the first outcome that has a count left: no dial tone, busy, no carrier, no
        // answer; with none left it connects after connectDelayMs_.
        if (noDialtoneCalls_ > 0) {
            --noDialtoneCalls_;
            modemReply("NO DIALTONE");
            return;
        }
        modemState_ = ModemState::Dialling;
        connectTimer_.stop();
        if (busyCalls_ > 0 || noCarrierCalls_ > 0) {
            const bool busy = busyCalls_ > 0;
            --(busy ? busyCalls_ : noCarrierCalls_);
            QTimer::singleShot(connectDelayMs_, &connectTimer_, [this, busy] {
                // Stopping connectTimer_ does not cancel this single shot, so the state tells
                // whether the caller aborted the call during the delay and already got a reply.
                if (modemState_ != ModemState::Dialling)
                    return;
                modemState_ = ModemState::Command;
                modemReply(busy ? "BUSY" : "NO CARRIER");
            });
            return;
        }
        if (noAnswerCalls_ > 0) {
            --noAnswerCalls_;
            return; // rings on until the caller gives up
        }
        connectTimer_.start(connectDelayMs_);
        return;
    }
    if (cmd == "H" || cmd == "H0") {
        if (callUp_) {
            ++hangUps_;
            trace("modem: hung up");
        }
        callUp_ = false;
        modemReply("OK");
        return;
    }
    if (cmd == "O" || cmd == "O0") {
        if (!callUp_) {
            modemReply("NO CARRIER");
            return;
        }
        goOnline();
        return;
    }
    // The echo setting is found anywhere in the line, so "ATV1E0" works too, while a reset has to
    // stand alone.
    if (cmd.find("E0") != std::string::npos)
        echo_ = false;
    else if (cmd.find("E1") != std::string::npos)
        echo_ = true;
    if (cmd == "Z" || cmd == "&F") {
        echo_ = true;
        callUp_ = false;
    }
    modemReply("OK");
}

void SharpSim::goOnline() {
    // Serves a new call as well as a return with "ATO". callUp_ stands for a call held in command
    // mode, so it is cleared here and set again by the escape. Restarting lastByte_ makes the
    // guard time count from the connection.
    modemState_ = ModemState::Online;
    callUp_ = false;
    // The register starts a fresh conversation.
    state_ = State::Idle;
    inFrame_ = false;
    frame_.clear();
    pluses_ = 0;
    lastByte_.start();
    trace("modem: connected");
    modemReply("CONNECT 9600");
}

// Each byte stops the escape timer, so only silence after the third "+" completes the escape. The
// first "+" needs silence before it, the next two do not, and a fourth resets the count. The plus
// signs still reach the register.
void SharpSim::onlineByte(char c) {
    // Escape: a guard time of silence, "+++", and a guard time of silence again.
    const bool quietBefore = !lastByte_.isValid() || lastByte_.elapsed() >= guardMs_;
    lastByte_.start();
    escapeTimer_.stop();
    if (c == '+' && (pluses_ > 0 || quietBefore) && pluses_ < 3) {
        if (++pluses_ == 3)
            escapeTimer_.start(guardMs_);
    } else {
        pluses_ = 0;
    }
    feed(c);
}

// ---- Line output --------------------------------------------------------------------------

void SharpSim::holdAnswers(bool hold) {
    // On release without a delay the queue goes out at once, in order; with a delay the timer
    // takes over, one answer per period.
    held_ = hold;
    if (hold)
        return;
    while (delayMs_ <= 0 && !delayed_.empty()) {
        write(delayed_.front());
        delayed_.pop_front();
    }
    if (!delayed_.empty() && !delayTimer_.isActive())
        delayTimer_.start(delayMs_);
}

// Writes directly only when nothing is queued, so a new answer cannot overtake an older one. A
// running timer is left alone, since a restart would put off the answers ahead of this one.
void SharpSim::answer(std::string bytes) {
    if (held_) {
        delayed_.push_back(std::move(bytes));
        return;
    }
    if (delayMs_ <= 0 && delayed_.empty()) {
        write(bytes);
        return;
    }
    delayed_.push_back(std::move(bytes));
    if (!delayTimer_.isActive())
        delayTimer_.start(delayMs_);
}

void SharpSim::write(const std::string& bytes) {
    if (dropped_)
        return;
    if (bytes.empty()) {
        // Closing the master at once would discard the block still in the terminal's buffer:
        // the line goes dead when the link answers the block (or after a second).
        dropPending_ = true;
        QTimer::singleShot(1000, &delayTimer_, [this] { dropLine(); });
        return;
    }
    trace("-> " + Printable(bytes));
    sent_ += bytes;
    out_ += bytes;
    flush();
}

// One write may take only part of the buffer, so that part is removed and the rest tried again.
// What remains keeps the write notifier on, and onWritable() continues from there. After
// dropLine() the notifier pointer is null, hence the test.
void SharpSim::flush() {
    while (!out_.empty() && !dropped_) {
        const ssize_t n = ::write(pty_->masterFd(), out_.data(), out_.size());
        if (n > 0) {
            out_.erase(0, static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            break; // full: wait until the line takes more
        }
    }
    if (writeNotifier_)
        writeNotifier_->setEnabled(!out_.empty());
}

void SharpSim::onWritable() {
    flush();
}

} // namespace ecr::sim
