#pragma once
#include "platform/base/RtlErrors.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace ecr {

// The session work file: a 32-bit little-endian block count, then for each block
// a 32-bit length (1 to 4096) and the block's bytes. A received block is stored
// whole as it arrived (STX to CR); a block written for a send holds only the
// register's data. Read back block by block to the end of the file; the count
// is only for progress.
class TWorkFile {
public:
    static constexpr int kMaxBlockLen = 4096;

    explicit TWorkFile(std::filesystem::path path);
    ~TWorkFile();
    TWorkFile(const TWorkFile&) = delete;
    TWorkFile& operator=(const TWorkFile&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    bool Exists() const;

    // Writing. Rewrite creates the file anew with the count 0; AppendBlock adds a
    // block (EInOutError for an empty block or one over 4096 bytes) and counts it;
    // WriteCount rewrites the count at offset 0 with the blocks counted so far.
    void Rewrite();
    // Continues an existing file: its count becomes the count so far.
    void OpenAppend();
    void AppendBlock(const std::string& bytes);
    void WriteCount();
    void WriteCount(int32_t count);
    int32_t BlocksWritten() const { return written_; }
    // Removes the file (a transfer that failed leaves nothing to send).
    void Remove();

    // Reading. Reset opens the file at its start and reads the count (EInOutError
    // when missing or shorter than the count); ReadBlock reads the next block and
    // answers false at the end of the file. A stored length outside 1..4096 or a
    // short block raises EInOutError naming the damage.
    int32_t Reset();
    bool ReadBlock(std::string& bytes);
    // Closes the file (opened for reading or writing).
    void CloseRead();

private:
    void closeOut();
    void openOut(int flags, const char* what);
    // At `at`, or at the end of the file.
    void writeAt(const std::string& bytes, bool atEnd, long at);

    std::filesystem::path path_;
    std::ifstream in_;
    int out_ = -1; // open for writing
    int32_t written_ = 0;
    int blocksRead_ = 0;
};

// The session work file of a slot in the private run-time folder: the
// application's title, "WORKFILE", the slot in decimal and ".ECR".
std::filesystem::path WorkFilePath(int slot);
// The application's title (the Qt application name; "ecrpoll" when none is set).
std::string ApplicationTitle();

} // namespace ecr
