#pragma once
#include "tests/support/EventLoop.h"

#include <cstddef>
#include <string>

namespace ecr::test {

// A pseudo-terminal pair made in-process: a port opens the slave path, the test (or the
// register simulator) talks on the master side. The slave is put in raw mode at once and
// kept open by the pair, so the master stays usable while ports open and close.
class TestPty {
public:
    TestPty();
    ~TestPty();
    TestPty(const TestPty&) = delete;
    TestPty& operator=(const TestPty&) = delete;

    const std::string& slavePath() const { return path_; }
    int masterFd() const { return master_; }
    // The pair's own slave descriptor: the device's line settings as the port left them.
    int slaveFd() const { return slave_; }

    // Bytes to the port.
    void Write(const std::string& bytes);
    // What the port wrote so far and nobody took yet; does not wait.
    std::string ReadAvailable();
    // Lets the event loop run until `count` bytes from the port arrived or `capMs`
    // passed; returns what arrived (at most `count` bytes; the rest stays pending).
    std::string ReadCount(std::size_t count, int capMs = 5000);
    // Drops the line: closes the master side, as a cable pulled or a device gone.
    void CloseMaster();

private:
    void Drain();

    int master_ = -1;
    int slave_ = -1;
    std::string path_;
    std::string pending_;
};

} // namespace ecr::test
