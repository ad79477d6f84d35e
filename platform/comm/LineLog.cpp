#include "platform/comm/LineLog.h"

#include "platform/comm/LinkTimer.h"

#include <QAbstractEventDispatcher>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <system_error>

namespace ecr {

namespace {

// "hh:nn:ss.zzz " of the local time now. The local hour and minute are looked up once a
// second: a lookup of the local time reads the zone each time, a line's stamp must not.
void LocalStamp(char (&stamp)[14]) {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    thread_local time_t second = -1;
    thread_local std::tm local{};
    if (now.tv_sec != second) {
        ::localtime_r(&now.tv_sec, &local);
        second = now.tv_sec;
    }
    const int ms = static_cast<int>(now.tv_nsec / 1000000);
    const int parts[] = {local.tm_hour, local.tm_min, local.tm_sec};
    char *p = stamp;
    for (int part : parts) {
        *p++ = static_cast<char>('0' + part / 10 % 10);
        *p++ = static_cast<char>('0' + part % 10);
        *p++ = ':';
    }
    p[-1] = '.';
    *p++ = static_cast<char>('0' + ms / 100);
    *p++ = static_cast<char>('0' + ms / 10 % 10);
    *p++ = static_cast<char>('0' + ms % 10);
    *p++ = ' ';
    *p = '\0';
}

} // namespace

TLineLog::TLineLog() = default;

TLineLog::~TLineLog() {
    Flush();
    CloseFile();
}

void TLineLog::setFileName(const std::filesystem::path &name) {
    if (name != fileName_) {
        Flush();
        CloseFile();
    }
    fileName_ = name;
}

void TLineLog::CloseFile() const {
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void TLineLog::Write(const std::string &text) const {
    if (fileName_.empty())
        return;
    char stamp[14];
    LocalStamp(stamp);
    if (hold_.count() <= 0) {
        WriteOut(stamp + text + '\n');
        return;
    }
    const auto since = std::chrono::steady_clock::now();
    if (held_.empty()) {
        heldSince_ = since;
        // The timer writes the lines when the line goes quiet; a thread without an
        // event loop has them written by a later line, Flush or the close.
        if (QAbstractEventDispatcher::instance()) {
            if (!timer_) {
                timer_ = std::make_unique<TLinkTimer>();
                timer_->setSingleShot(true);
                QObject::connect(timer_.get(), &TLinkTimer::timeout, [this] { Flush(); });
            }
            timer_->start(static_cast<int>(hold_.count()));
        }
    }
    held_ += stamp;
    held_ += text;
    held_ += '\n';
    if (held_.size() >= kHeldBytes || since - heldSince_ >= hold_)
        Flush();
}

void TLineLog::Flush() const {
    if (timer_)
        timer_->stop();
    if (held_.empty())
        return;
    WriteOut(held_);
    held_.clear(); // its room stays for the next lines
}

void TLineLog::WriteOut(const std::string &bytes) const {
    // One look at the file a write: removed under us (start a new file) and its size.
    struct stat st {};
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || st.st_nlink == 0)) {
        CloseFile();
        st = {};
    }
    if (fd_ < 0) {
        // Every byte on the line, secret codes included: for the user alone.
        fd_ = ::open(fileName_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd_ < 0 || ::fstat(fd_, &st) != 0)
            return;
        if ((st.st_mode & 077) != 0)
            ::fchmod(fd_, st.st_mode & 0700); // a log left readable by an older run
    }
    if (::write(fd_, bytes.data(), bytes.size()) < 0)
        return;
    if (maxSize_ > 0 && static_cast<std::uintmax_t>(st.st_size) + bytes.size() > maxSize_)
        Trim();
}

void TLineLog::Trim() const {
    // Only the newest half is read: from there to the next line start it moves to the front.
    const int fd = ::open(fileName_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && static_cast<std::uintmax_t>(st.st_size) > maxSize_ / 2) {
        const auto size = static_cast<std::uintmax_t>(st.st_size);
        std::string tail(static_cast<std::size_t>(maxSize_ / 2), '\0');
        const ssize_t got = ::pread(fd, tail.data(), tail.size(), static_cast<off_t>(size - tail.size()));
        if (got == static_cast<ssize_t>(tail.size())) {
            const std::size_t nl = tail.find('\n');
            const std::size_t from = nl == std::string::npos ? tail.size() : nl + 1;
            const std::size_t keep = tail.size() - from;
            if (::pwrite(fd, tail.data() + from, keep, 0) == static_cast<ssize_t>(keep))
                (void)::ftruncate(fd, static_cast<off_t>(keep));
        }
    }
    ::close(fd);
}

} // namespace ecr
