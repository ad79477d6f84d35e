/*
 * Opens a pseudo-terminal pair and plays the far end of a serial line through its non-blocking
 * master. Both read calls take their bytes from pending_, which Drain fills, so what one call
 * leaves over is there for the next. Write and ReadCount run the event loop while they wait, so a
 * port living in this thread can keep working.
 */
#include "tests/platform/comm/TestPty.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <pty.h>
#include <stdexcept>
#include <termios.h>
#include <unistd.h>

namespace ecr::test {

TestPty::TestPty() {
    char name[256] = {};
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
        throw std::runtime_error(std::string("openpty failed: ") + std::strerror(errno));
    path_ = name;
    // Without raw mode the terminal layer would echo bytes and translate line ends. The
    // non-blocking master lets Drain stop when nothing is left.
    termios t{};
    ::tcgetattr(slave_, &t);
    ::cfmakeraw(&t);
    ::tcsetattr(slave_, TCSANOW, &t);
    ::fcntl(master_, F_SETFL, ::fcntl(master_, F_GETFL) | O_NONBLOCK);
}

TestPty::~TestPty() {
    if (master_ >= 0)
        ::close(master_);
    if (slave_ >= 0)
        ::close(slave_);
}

void TestPty::Write(const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
            throw std::runtime_error(std::string("pty write failed: ") + std::strerror(errno));
        } else {
            // The buffer is full: a reader in this thread can empty it only if its events run.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
    }
}

void TestPty::Drain() {
    if (master_ < 0)
        return;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0)
            return;
        pending_.append(buf, static_cast<std::size_t>(n));
    }
}

void TestPty::CloseMaster() {
    if (master_ >= 0)
        ::close(master_);
    // Marks it closed for Drain and the destructor; bytes already in pending_ can still be read.
    master_ = -1;
}

std::string TestPty::ReadAvailable() {
    Drain();
    return std::exchange(pending_, {});
}

std::string TestPty::ReadCount(std::size_t count, int capMs) {
    RunUntil(
        [&] {
            Drain();
            return pending_.size() >= count;
        },
        capMs);
    // With 6 bytes pending and a count of 4, 4 are returned and 2 stay; after a timeout the result
    // is shorter.
    std::string out = pending_.substr(0, count);
    pending_.erase(0, out.size());
    return out;
}

} // namespace ecr::test
