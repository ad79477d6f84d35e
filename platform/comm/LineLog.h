#pragma once
#include <cstdint>
#include <filesystem>
#include <string>

namespace ecr {

// A text file of timestamped lines kept to a maximum size: when a line takes the file
// over the limit, the file keeps only its newest half (cut at a line boundary), so a
// long session never fills the disk and the latest traffic is always there.
class TLineLog {
public:
    TLineLog() = default;
    TLineLog(const TLineLog &) = delete;
    TLineLog &operator=(const TLineLog &) = delete;
    ~TLineLog();

    void setFileName(const std::filesystem::path &name);
    const std::filesystem::path &fileName() const { return fileName_; }
    void setMaxSize(std::uintmax_t bytes) { maxSize_ = bytes; }
    std::uintmax_t maxSize() const { return maxSize_; } // 0 = no limit

    // Appends "hh:nn:ss.zzz " + text + a line end. Errors of the file are ignored: a log
    // must never stop the line.
    void Write(const std::string &text) const;

private:
    void Trim() const;
    void CloseFile() const;

    std::filesystem::path fileName_;
    std::uintmax_t maxSize_ = 0;
    // Kept open for appending between lines (one write a line); reopened when the
    // name changes or the file was removed.
    mutable int fd_ = -1;
};

} // namespace ecr
