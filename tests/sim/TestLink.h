#pragma once
#include "tests/sim/SharpImage.h"

#include <string>
#include <vector>

namespace ecr::sim::test {

// The control bytes the link sends and expects, as one-byte strings.
inline const std::string Ack(1, ACK);
inline const std::string Eot(1, EOT);

// The link's end of the line, written by hand for the simulator's tests: raw reads and
// writes on the slave side of the simulator's pseudo-terminal.
class TestLink {
public:
    explicit TestLink(const std::string& slavePath);
    ~TestLink();
    TestLink(const TestLink&) = delete;
    TestLink& operator=(const TestLink&) = delete;

    void send(const std::string& bytes);
    void sendFrame(const std::string& body);
    // The next thing from the register: one control byte or one frame (STX through CR);
    // empty when nothing complete arrives within `capMs`.
    std::string next(int capMs = 3000);
    // Everything that arrives within `ms` (to see that nothing does).
    std::string drain(int ms);
    // True once the register side has closed the line.
    bool hungUp(int capMs = 3000);

    // Selection of `machine`, answered with ACK.
    bool select(long machine = 1);
    // After a command was acknowledged: the turnaround EOT, then every block ACKed until the
    // register's EOT. Returns the frames as received; stops early when something else arrives.
    std::vector<std::string> receiveAll(int capMs = 3000);

private:
    bool fill(int capMs, std::size_t want);
    int fd_ = -1;
    std::string pending_;
    bool closed_ = false;
};

} // namespace ecr::sim::test
