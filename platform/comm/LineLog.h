#pragma once
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace ecr {

class TLinkTimer;

// A text file of timestamped lines kept to a maximum size: when a line takes the file
// over the limit, the file keeps only its newest half (cut at a line boundary), so a
// long session never fills the disk and the latest traffic is always there.
//
// With a hold time the lines are kept in memory and written together: when the first
// held line is that old (a line timer of the thread's event loop, or the next line), when
// they pass kHeldBytes, on Flush and when the log is closed or renamed. A crash loses
// at most the lines of the last hold time; the file is whole once Flush returns.
//
// The logs of one thread that name one file (the line logs of all the sessions' ports)
// hold their lines together, in the order they were written: one write, one file and
// one timer for all of them, and a Flush of any of them writes them all.
class TLineSink;
class TLineLog {
public:
    TLineLog();
    TLineLog(const TLineLog&) = delete;
    TLineLog& operator=(const TLineLog&) = delete;
    ~TLineLog();

    void setFileName(const std::filesystem::path& name);
    const std::filesystem::path& fileName() const { return fileName_; }
    void setMaxSize(std::uintmax_t bytes) { maxSize_ = bytes; }
    std::uintmax_t maxSize() const { return maxSize_; }                // 0 = no limit
    void setHoldTime(std::chrono::milliseconds hold) { hold_ = hold; } // 0 = each line at once
    static constexpr std::size_t kHeldBytes = 8192;

    // Appends "hh:nn:ss.zzz " + text + a line end. Errors of the file are ignored: a log
    // must never stop the line.
    void Write(const std::string& text) const;
    // Writes the held lines.
    void Flush() const;

private:
    TLineSink& Sink() const;

    std::filesystem::path fileName_;
    std::uintmax_t maxSize_ = 0;
    std::chrono::milliseconds hold_{0};
    mutable std::shared_ptr<TLineSink> sink_; // the file's, shared with the thread's other logs of it
};

} // namespace ecr
