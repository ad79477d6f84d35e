#pragma once
// A Sharp link with two plain transfers of its own, for trying the line and the
// framing before the real transfers exist: a receive (selection, one command,
// the turnaround EOT, every block acknowledged into the work file until the
// register's EOT) and a send (selection, command "10", the work file's blocks
// as data frames, EOT). Retries, NAKs and time-outs follow the Sharp link's
// rules for receives and sends. Not part of the product.
#include "polling/CommSharp.h"

#include <array>
#include <string>
#include <vector>

namespace ecr::test {

// A command for the probe: "99-00" or "20-00/71///110000000000/" (command,
// "-", sub-command, then the fields each closed by "/").
struct TProbeCommand {
    std::string command;
    std::string subCommand;
    std::array<std::string, 5> fields;
};
// Parses the text form; false when it has no "-".
bool ParseProbeCommand(const std::string& text, TProbeCommand& out);

class TProbeLink : public TdmCommSharp {
public:
    explicit TProbeLink(QObject* owner = nullptr);

    // Starts the receive with this command.
    void StartReceive(const TProbeCommand& command);
    // Writes `blocks` (register data, one block each) as the work file and starts
    // the send with command "10" and `subCommand`.
    void StartSend(const std::string& subCommand, const std::vector<std::string>& blocks);

    bool Finished() const { return finished_; }
    // PollDone or PollFailed once finished.
    PollState Outcome() const { return outcome_; }
    // The blocks of the last receive as they arrived (STX to CR).
    const std::vector<std::string>& Received() const { return received_; }

private:
    void ReceiveSteps();
    void SendSteps();
    void Finish(const char* completePrefix);
    bool RetryOrFail(int limit);

    TProbeCommand command_;
    std::string sendSub_;
    bool finished_ = false;
    PollState outcome_ = PollInit;
    std::vector<std::string> received_;
};

} // namespace ecr::test
