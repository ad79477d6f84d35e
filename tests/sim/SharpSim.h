#pragma once
#include "tests/sim/SharpImage.h"

#include <QElapsedTimer>
#include <QTimer>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSocketNotifier;

namespace ecr::test {
class TestPty;
}

namespace ecr::sim {

// A parsed command frame: sequence digit "/" command "-" sub-command "/" field "/" ...
struct SimCommand {
    char sequence = '0';
    std::string command;
    std::string subCommand;
    std::vector<std::string> fields; // field 1 is fields[0]
    std::string body;

    // Field n (from 1), empty when absent.
    std::string field(std::size_t n) const { return n >= 1 && n <= fields.size() ? fields[n - 1] : ""; }
};

// Something the simulator read from the line, in arrival order.
struct SimReceived {
    enum class Kind { Frame, Control };
    Kind kind = Kind::Control;
    std::string bytes;    // the frame STX..CR, or the single byte (top bit masked)
    std::string body;     // frames: between STX and the check characters
    bool checkOk = false; // frames: the check characters were right
};

// A program send taken from the link.
struct SimDownload {
    std::string subCommand;          // "00" append form, "01" replacing form
    std::string code;                // program code from the "/HDR1/" header ("" without one)
    std::vector<std::string> blocks; // data of each frame, sequence digit removed, header included
    bool complete = false;           // ended by the link's EOT
    bool rejected = false;           // the first block lacked the "/HDR1/" header
};

// A consolidation command and the register list it carried.
struct SimConsolidation {
    SimCommand command;
    std::vector<std::string> registers; // field 4, split at ","
};

// A Sharp register at the far end of a pseudo-terminal. A link opens slavePath() like a
// serial port; the simulator answers on the master side from the Qt event loop. It answers
// the selection of its own machine number, status requests, report and program receive
// requests (from memory images), program sends (into memory), remote jobs and consolidations,
// and misbehaves on request.
class SharpSim {
public:
    explicit SharpSim(long machineNumber = 1);
    ~SharpSim();
    SharpSim(const SharpSim&) = delete;
    SharpSim& operator=(const SharpSim&) = delete;

    const std::string& slavePath() const;
    long machineNumber() const { return machine_; }
    void setMachineNumber(long number) { machine_ = number; }

    // ---- Memory -------------------------------------------------------------------------
    // Blocks served for command "20" with field 1 `code` (two hexadecimal digits as sent) and
    // field 4 `range`; the range "*" serves any range not stored on its own.
    void setImage(const std::string& code, const std::string& range, std::vector<std::string> blocks);
    const std::vector<std::string>* image(const std::string& code, const std::string& range) const;
    // Blocks served for command "90" (the file-allocation table, one record a block).
    void setFileAllocation(std::vector<std::string> blocks) { fileAlloc_ = std::move(blocks); }
    // Status reply values and per-register error codes.
    void setStatus(int a, int b, std::vector<int> registerErrors = {});
    // Status values of the one status reply that follows a refused command (default 4, 2).
    void setRefusedStatus(int a, int b);
    // Whether a program send must open with a "/HDR1/" header block (default true).
    void setExpectHeader(bool expect) { expectHeader_ = expect; }

    // ---- What happened ------------------------------------------------------------------
    const std::vector<SimReceived>& received() const { return received_; }
    // Frames received (bodies), selection frames included, in order.
    std::vector<std::string> frameBodies() const;
    const std::vector<SimCommand>& commands() const { return commands_; } // every command accepted
    const std::vector<SimDownload>& downloads() const { return downloads_; }
    const std::vector<SimCommand>& remoteJobs() const { return remoteJobs_; } // "32" and "31"
    const std::vector<SimConsolidation>& consolidations() const { return consolidations_; }
    const std::string& sentBytes() const { return sent_; } // everything written to the line
    int sequenceErrors() const { return sequenceErrors_; }
    bool lineDropped() const { return dropped_; }
    void clearRecords();
    // Called with a readable line for every event (for the hand-run program).
    void setTrace(std::function<void(const std::string&)> trace) { trace_ = std::move(trace); }

    // ---- Misbehaviour -------------------------------------------------------------------
    void nakNextFrames(int n = 1) { nakFrames_ = n; }         // NAK good frames instead of answering
    void corruptNextBlocks(int n = 1) { corruptBlocks_ = n; } // wrong check characters on sent blocks
    void ignoreNextFrames(int n = 1) { ignoreFrames_ = n; }   // no answer at all to the next frames
    void setSilent(bool silent) { silent_ = silent; }         // ignore everything
    void eotToNextSelection() { eotSelection_ = true; }       // answer the selection with EOT
    void eotToNextCommand() { eotCommand_ = true; }           // refuse the next command with EOT
    void eotInsteadOfNextData() { eotData_ = true; }          // EOT where the data blocks would go
    void sendEnqBeforeData(int n) { enqBefore_ = n; }         // ENQs (each awaiting ACK) before data
    void dropLine();                                          // close the master side now
    void dropLineAfterBlocks(int n) { dropAfter_ = n; }       // close it after sending n blocks
    void setAnswerDelay(int ms) { delayMs_ = ms; }            // every answer waits this long
    void holdAnswers(bool hold);                              // answers wait, in order, until the hold ends

    // ---- Modem --------------------------------------------------------------------------
    // With a modem in front (default off) the line starts in command mode: CR-terminated
    // AT command lines are answered "OK" (echoed while echo is on, ATE0/ATE1), "ATD..."
    // dials and, after the connect delay, answers "CONNECT 9600"; from then on the line
    // carries the register protocol. "+++" between two guard times of silence returns to
    // command mode ("OK"); "ATH" hangs up, "ATO" goes back on line. Any character while
    // dialling aborts the call ("NO CARRIER").
    void setModem(bool on);
    bool modem() const { return modem_; }
    void setConnectDelay(int ms) { connectDelayMs_ = ms; }
    void setGuardMs(int ms) { guardMs_ = ms; } // escape guard time (default 1000)
    void busyNextCalls(int n = 1) { busyCalls_ = n; }
    void noCarrierNextCalls(int n = 1) { noCarrierCalls_ = n; }
    void noDialtoneNextCalls(int n = 1) { noDialtoneCalls_ = n; }
    void noAnswerNextCalls(int n = 1) { noAnswerCalls_ = n; } // no reply at all
    // The numbers dialled, in order (as given after ATD, the T or P removed).
    const std::vector<std::string>& dialled() const { return dialled_; }
    // The AT command lines received, in order.
    const std::vector<std::string>& modemCommands() const { return modemCommands_; }
    bool connected() const { return modem_ && modemState_ == ModemState::Online; }
    int hangUps() const { return hangUps_; }

private:
    enum class ModemState { Command, Dialling, Online };

    void modemByte(char c);
    void modemLine(const std::string& line);
    void modemReply(const std::string& text);
    void goOnline();
    void onlineByte(char c);
    enum class State { Idle, Selected, AwaitTurnaround, SendingEnq, Sending, Receiving };

    void onReadable();
    void onWritable();
    void feed(char c);
    void frameDone();
    void control(char c);
    void selection(const std::string& digits);
    void command(const std::string& body);
    void dataFrame(const std::string& body);
    void refuse();
    void serve(std::vector<std::string> blocks);
    void sendBlock();
    void finishDownload();
    void answer(std::string bytes);
    void write(const std::string& bytes);
    void flush();
    void trace(const std::string& text);

    long machine_;
    std::unique_ptr<ecr::test::TestPty> pty_;
    std::unique_ptr<QSocketNotifier> readNotifier_;
    std::unique_ptr<QSocketNotifier> writeNotifier_;
    QTimer delayTimer_;
    std::deque<std::string> delayed_;
    bool held_ = false;
    std::string out_;

    std::map<std::pair<std::string, std::string>, std::vector<std::string>> images_;
    std::vector<std::string> fileAlloc_;
    int statusA_ = 0, statusB_ = 0;
    std::vector<int> registerErrors_;
    int refusedA_ = 4, refusedB_ = 2;
    bool refusedPending_ = false;
    bool expectHeader_ = true;

    State state_ = State::Idle;
    bool inFrame_ = false;
    std::string frame_;
    std::vector<std::string> reply_;
    std::size_t replyIndex_ = 0;
    char replySequence_ = '0';
    bool replyIsStatus_ = false;
    char lastSequence_ = '0';
    std::optional<std::size_t> download_;

    std::vector<SimReceived> received_;
    std::vector<SimCommand> commands_;
    std::vector<SimDownload> downloads_;
    std::vector<SimCommand> remoteJobs_;
    std::vector<SimConsolidation> consolidations_;
    std::string sent_;
    int sequenceErrors_ = 0;
    bool dropped_ = false;
    bool dropPending_ = false;
    std::function<void(const std::string&)> trace_;

    int nakFrames_ = 0;
    int corruptBlocks_ = 0;
    int ignoreFrames_ = 0;
    bool silent_ = false;
    bool eotSelection_ = false;
    bool eotCommand_ = false;
    bool eotData_ = false;
    int enqBefore_ = 0;
    int dropAfter_ = 0;
    int delayMs_ = 0;

    bool modem_ = false;
    ModemState modemState_ = ModemState::Command;
    bool callUp_ = false; // a call held while in command mode after an escape
    bool echo_ = true;
    std::string modemLine_;
    std::vector<std::string> dialled_;
    std::vector<std::string> modemCommands_;
    int connectDelayMs_ = 0;
    int guardMs_ = 1000;
    int busyCalls_ = 0, noCarrierCalls_ = 0, noDialtoneCalls_ = 0, noAnswerCalls_ = 0;
    int hangUps_ = 0;
    QTimer connectTimer_;
    QTimer escapeTimer_;
    QElapsedTimer lastByte_; // since the last byte from the line
    int pluses_ = 0;         // escape characters seen after a guard time
};

// Parses a command body; nothing when it is not "digit/cmd-sub/...".
std::optional<SimCommand> ParseCommand(const std::string& body);

// Printable form of line bytes: control characters as <STX>, <EOT> ... for traces and messages.
std::string Printable(std::string_view bytes);

} // namespace ecr::sim
