/*
 * Plays the link by hand over a non-blocking descriptor. What `fill` reads gathers in `pending_`,
 * and `next` cuts single control bytes or whole frames off its front, so bytes that came early
 * wait for the next call. Waiting runs the Qt event loop, which lets a register living on that
 * loop answer meanwhile.
 */
#include "tests/sim/TestLink.h"

#include "tests/platform/comm/TestPty.h"
#include "tests/sim/SharpImage.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>
#include <utility>

namespace ecr::sim::test {

TestLink::TestLink(const std::string& slavePath) {
    fd_ = ::open(slavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (fd_ < 0)
        throw std::runtime_error("cannot open " + slavePath + ": " + std::strerror(errno));
}

TestLink::~TestLink() {
    if (fd_ >= 0)
        ::close(fd_);
}

void TestLink::send(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        // A full line gives EAGAIN; running the event loop for a moment gives the register a
        // chance to read before the rest is tried.
        const ssize_t n = ::write(fd_, bytes.data() + done, bytes.size() - done);
        if (n > 0)
            done += static_cast<std::size_t>(n);
        else if (n < 0 && errno != EAGAIN && errno != EINTR)
            throw std::runtime_error(std::string("link write failed: ") + std::strerror(errno));
        else
            ecr::test::RunFor(1);
    }
}

void TestLink::sendFrame(const std::string& body) {
    send(Frame(body));
}

bool TestLink::fill(int capMs, std::size_t want) {
    return ecr::test::RunUntil(
        [&] {
            // Reads until the line is empty, since one burst may exceed the buffer. End of file or
            // a hard error sets `closed_` for good; bytes already gathered stay readable.
            char buf[4096];
            for (;;) {
                const ssize_t n = ::read(fd_, buf, sizeof buf);
                if (n > 0) {
                    pending_.append(buf, static_cast<std::size_t>(n));
                    continue;
                }
                if (n == 0 || (errno != EAGAIN && errno != EINTR))
                    closed_ = true;
                break;
            }
            return closed_ || pending_.size() >= want;
        },
        capMs);
}

std::string TestLink::next(int capMs) {
    std::size_t want = 1;
    for (;;) {
        fill(capMs, want);
        if (pending_.empty())
            return {};
        if (pending_[0] != STX) {
            std::string one = pending_.substr(0, 1);
            pending_.erase(0, 1);
            return one;
        }
        const std::size_t cr = pending_.find(CR);
        if (cr != std::string::npos) {
            std::string frame = pending_.substr(0, cr + 1);
            pending_.erase(0, cr + 1);
            return frame;
        }
        // `want` still above the size means the wait ran out. With 5 bytes and no CR, `want`
        // becomes 6; if still 5 are there, the result is empty and the part stays in `pending_`.
        // Each wait gets the full `capMs` anew.
        if (closed_ || want > pending_.size())
            return {}; // an unfinished frame
        want = pending_.size() + 1;
    }
}

std::string TestLink::drain(int ms) {
    ecr::test::RunFor(ms);
    fill(0, 1);
    return std::exchange(pending_, {});
}

bool TestLink::hungUp(int capMs) {
    ecr::test::RunUntil(
        [&] {
            // A cap of 0 only polls; the outer wait runs the events.
            fill(0, SIZE_MAX);
            return closed_;
        },
        capMs);
    return closed_;
}

bool TestLink::select(long machine) {
    sendFrame(SelectionBody(machine));
    return next() == std::string(1, ACK);
}

std::vector<std::string> TestLink::receiveAll(int capMs) {
    std::vector<std::string> frames;
    send(std::string(1, EOT));
    for (;;) {
        const std::string got = next(capMs);
        if (got.empty() || got[0] != STX) {
            // The ending byte is kept too, not ACKed: two blocks give frame, frame, EOT. A timeout
            // adds nothing.
            if (!got.empty())
                frames.push_back(got);
            return frames;
        }
        frames.push_back(got);
        send(std::string(1, ACK));
    }
}

} // namespace ecr::sim::test
