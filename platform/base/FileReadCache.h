#pragma once
// A file's reading kept in memory while the file stays as it was: same file (device
// and inode), size and modification and change times. A file changed within the
// last two seconds is read anew every time: a second change within one tick of the
// file system's clock would leave its times as they were.
#include "platform/base/ProcessCaches.h"

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ecr {

struct TFileStamp {
    unsigned long long device = 0, inode = 0;
    long long size = 0, modified = 0, changed = 0; // times in nanoseconds since the epoch
    bool operator==(const TFileStamp&) const = default;
};

// The stamp of a file or folder as it is now (device, inode, size, modification and
// change times); none when it cannot be looked at.
std::optional<TFileStamp> CurrentFileStamp(const std::filesystem::path& path);
// The file's stamp when it was last changed at least two seconds before `now`
// (nanoseconds since the epoch); none otherwise or when it cannot be looked at.
std::optional<TFileStamp> SettledFileStamp(const std::filesystem::path& file, long long now);
// The wall clock in nanoseconds since the epoch.
long long RealtimeNanoseconds();

// Readings of files by name, for one thread. T is made empty and filled by `read`.
// Every cache is emptied by ClearProcessCaches.
template <class T> class TFileReadCache {
public:
    TFileReadCache() {
        RegisterProcessCache(this, [this] { entries_.clear(); });
    }
    ~TFileReadCache() { UnregisterProcessCache(this); }
    TFileReadCache(const TFileReadCache&) = delete;
    TFileReadCache& operator=(const TFileReadCache&) = delete;

    template <class Read> std::shared_ptr<const T> Get(const std::filesystem::path& file, Read read) {
        const std::string key = file.string();
        const std::optional<TFileStamp> stamp = SettledFileStamp(file, now()); // before the reading
        auto it = entries_.find(key);
        if (stamp && it != entries_.end() && it->second.stamp == *stamp)
            return it->second.value;
        auto value = std::make_shared<T>();
        read(*value);
        if (stamp)
            entries_[key] = {*stamp, value};
        else if (it != entries_.end())
            entries_.erase(it);
        return value;
    }

    long long (*now)() = &RealtimeNanoseconds; // a test's cache may run ahead of the wall clock

private:
    struct Entry {
        TFileStamp stamp;
        std::shared_ptr<const T> value;
    };
    std::map<std::string, Entry> entries_;
};

} // namespace ecr
