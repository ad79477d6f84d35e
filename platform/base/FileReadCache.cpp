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

std::optional<TFileStamp> SettledFileStamp(const std::filesystem::path& file, long long now) {
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    const auto ns = [](const timespec& t) {
        return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
    };
    constexpr long long kSettled = 2000000000LL;
    const long long last = std::max(ns(st.st_mtim), ns(st.st_ctim));
    if (now - last < kSettled)
        return std::nullopt;
    return TFileStamp{static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
                      static_cast<long long>(st.st_size), ns(st.st_mtim), ns(st.st_ctim)};
}

} // namespace ecr
