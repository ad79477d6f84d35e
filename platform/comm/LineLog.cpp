#include "platform/comm/LineLog.h"

#include "platform/comm/LinkTimer.h"

#include <QAbstractEventDispatcher>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <map>
#include <system_error>
#include <utility>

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
    char* p = stamp;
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

// The held lines and the open file of one file name in one thread, shared by every log of
// it. The file is kept open for appending between writes (one write a batch) and opened
// again when it was removed.
class TLineSink {
public:
    explicit TLineSink(std::filesystem::path name) : name_(std::move(name)) {}
    TLineSink(const TLineSink&) = delete;
    TLineSink& operator=(const TLineSink&) = delete;
    ~TLineSink() {
        FlushHeld();
        if (fd_ >= 0)
            ::close(fd_);
    }

    static std::shared_ptr<TLineSink> Of(const std::filesystem::path& name) {
        thread_local std::map<std::filesystem::path, std::weak_ptr<TLineSink>> sinks;
        std::weak_ptr<TLineSink>& slot = sinks[name];
        if (std::shared_ptr<TLineSink> sink = slot.lock())
            return sink;
        auto sink = std::make_shared<TLineSink>(name);
        slot = sink;
        // Names no log uses any more go with the next new one.
        std::erase_if(sinks, [](const auto& entry) { return entry.second.expired(); });
        return sink;
    }

    // A line of a log with this hold time and size limit.
    void Write(const char* stamp, const std::string& text, std::chrono::milliseconds hold,
               std::uintmax_t maxSize) {
        if (hold.count() <= 0) {
            Flush(maxSize); // the held lines came first
            WriteOut(stamp + text + '\n', maxSize);
            return;
        }
        const auto now = std::chrono::steady_clock::now();
        if (held_.empty() || now + hold < due_) {
            due_ = now + hold;
            // The timer writes the lines when the line goes quiet; a thread without an
            // event loop has them written by a later line, Flush or the close.
            if (QAbstractEventDispatcher::instance()) {
                if (!timer_) {
                    timer_ = std::make_unique<TLinkTimer>();
                    timer_->setSingleShot(true);
                    QObject::connect(timer_.get(), &TLinkTimer::timeout, [this] { Flush(heldMax_); });
                }
                timer_->start(static_cast<int>(hold.count()));
            }
        }
        heldMax_ = maxSize;
        held_ += stamp;
        held_ += text;
        held_ += '\n';
        if (held_.size() >= TLineLog::kHeldBytes || now >= due_)
            Flush(maxSize);
    }

    void Flush(std::uintmax_t maxSize) {
        if (timer_)
            timer_->stop();
        if (held_.empty())
            return;
        WriteOut(held_, maxSize);
        held_.clear(); // its room stays for the next lines
    }

    void FlushHeld() { Flush(heldMax_); }

private:
    void WriteOut(const std::string& bytes, std::uintmax_t maxSize) {
        // One look at the file a write: removed under us (start a new file) and its size.
        struct stat st {};
        if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || st.st_nlink == 0)) {
            ::close(fd_);
            fd_ = -1;
            st = {};
        }
        if (fd_ < 0) {
            // Every byte on the line, secret codes included: for the user alone.
            fd_ = ::open(name_.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
            if (fd_ < 0 || ::fstat(fd_, &st) != 0)
                return;
            if ((st.st_mode & 077) != 0)
                ::fchmod(fd_, st.st_mode & 0700); // a log left readable by an older run
        }
        if (::write(fd_, bytes.data(), bytes.size()) < 0)
            return;
        if (maxSize > 0 && static_cast<std::uintmax_t>(st.st_size) + bytes.size() > maxSize)
            Trim(maxSize);
    }

    void Trim(std::uintmax_t maxSize) const {
        // Only the newest half is read: from there to the next line start it moves to the front.
        const int fd = ::open(name_.c_str(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            return;
        struct stat st {};
        if (::fstat(fd, &st) == 0 && static_cast<std::uintmax_t>(st.st_size) > maxSize / 2) {
            const auto size = static_cast<std::uintmax_t>(st.st_size);
            std::string tail(static_cast<std::size_t>(maxSize / 2), '\0');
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

    std::filesystem::path name_;
    int fd_ = -1;
    std::string held_;
    std::chrono::steady_clock::time_point due_{};
    std::uintmax_t heldMax_ = 0;        // the size limit of the log that held the last line
    std::unique_ptr<TLinkTimer> timer_; // made on the first held line
};

TLineLog::TLineLog() = default;

TLineLog::~TLineLog() {
    Flush();
}

void TLineLog::setFileName(const std::filesystem::path& name) {
    if (name != fileName_) {
        Flush();
        sink_.reset();
    }
    fileName_ = name;
}

TLineSink& TLineLog::Sink() const {
    if (!sink_)
        sink_ = TLineSink::Of(fileName_);
    return *sink_;
}

void TLineLog::Write(const std::string& text) const {
    if (fileName_.empty())
        return;
    char stamp[14];
    LocalStamp(stamp);
    Sink().Write(stamp, text, hold_, maxSize_);
}

void TLineLog::Flush() const {
    if (sink_)
        sink_->FlushHeld();
}

} // namespace ecr
