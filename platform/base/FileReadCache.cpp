/*
 * Packs a file's identity, size and times from one stat call into a stamp that is compared whole.
 * TFileReadCache takes SettledFileStamp before it reads, and reuses a reading only while the
 * stamps match.
 */
#include "platform/base/FileReadCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>

namespace ecr {

long long RealtimeNanoseconds() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

namespace {

long long Nanoseconds(const timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

TFileStamp StampOf(const struct stat& st) {
    return TFileStamp{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
                      static_cast<long long>(st.st_size), Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)};
}

} // namespace

std::optional<TFileStamp> CurrentFileStamp(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0)
        return std::nullopt;
    return StampOf(st);
}

std::optional<TFileStamp> SettledFileStamp(const std::filesystem::path& file, long long now) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const TFileStamp stamp = StampOf(st);
    constexpr long long kSettled = 2000000000LL;
    // The later time counts, because a modification time can be set back while the change time
    // still moves. A time ahead of `now` gives a negative difference and so is not settled.
    if (now - std::max(stamp.modified, stamp.changed) < kSettled)
        return std::nullopt;
    return stamp;
}

} // namespace ecr
