/*
 * Keeps length-prefixed blocks in a file behind a leading count, writing through a raw descriptor
 * and reading through a stream. The two are not held together: opening either side first closes
 * the other through CloseRead. Appending raises only the count in memory, so a writer finishes
 * with WriteCount to bring the file's head up to date. Readers go from Reset to ReadBlock until it
 * answers false. The path functions at the end give each process its own folder.
 */
#include "core/framework/WorkFile.h"

#include "platform/base/Paths.h"

#include <QCoreApplication>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ecr {

namespace {

// Lowest byte first whatever the machine's order: 300 (0x12C) becomes 2C 01 00 00.
std::string LittleEndian(int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i)
        s[static_cast<size_t>(i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
    return s;
}

int32_t FromLittleEndian(const char* p) {
    uint32_t u = 0;
    // Starts at the highest byte. The cast to uint8_t stops a byte of 0x80 or more from being
    // sign-extended over the bytes already gathered.
    for (int i = 3; i >= 0; --i)
        u = (u << 8) | static_cast<uint8_t>(p[i]);
    return static_cast<int32_t>(u);
}

} // namespace

TWorkFile::TWorkFile(fs::path path) : path_(std::move(path)) {}

TWorkFile::~TWorkFile() {
    closeOut();
}

bool TWorkFile::Exists() const {
    std::error_code ec;
    return fs::exists(path_, ec);
}

void TWorkFile::closeOut() {
    if (out_ >= 0)
        ::close(out_);
    out_ = -1;
}

void TWorkFile::openOut(int flags, const char* what) {
    closeOut();
    out_ = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC | flags, 0666);
    if (out_ < 0)
        throw EInOutError(std::string(what) + " work file " + path_.string());
}

// A failed lseek leaves `at` at -1, so the loop is skipped and the size test at the end throws. A
// partial write goes on from at + done.
void TWorkFile::writeAt(const std::string& bytes, bool atEnd, long at) {
    if (atEnd)
        at = ::lseek(out_, 0, SEEK_END);
    size_t done = 0;
    while (at >= 0 && done < bytes.size()) {
        const ssize_t n = ::pwrite(out_, bytes.data() + done, bytes.size() - done, at + off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += size_t(n);
    }
    if (done < bytes.size())
        throw EInOutError("Cannot write work file " + path_.string());
}

// The file stays open for writing from Rewrite (or the first block) until it is
// read back, removed or closed: a poll's blocks and count need no open each.
void TWorkFile::Rewrite() {
    CloseRead();
    // Cut to its count, not emptied: closing a file emptied and written again makes
    // the file system (ext4) write it out at once.
    openOut(O_CREAT, "Cannot create");
    writeAt(LittleEndian(0), false, 0);
    // Drops the blocks of an earlier, longer file; the next append then lands at offset 4, right
    // behind the count.
    if (::ftruncate(out_, 4) != 0)
        throw EInOutError("Cannot write work file " + path_.string());
    written_ = 0;
}

void TWorkFile::OpenAppend() {
    CloseRead();
    // The count comes from the file's head, not from counting blocks. Reset throws when the file
    // is missing, leaving written_ as it was.
    written_ = Reset();
    CloseRead();
}

void TWorkFile::AppendBlock(const std::string& bytes) {
    if (bytes.empty() || bytes.size() > kMaxBlockLen)
        throw EInOutError("Work file block of " + std::to_string(bytes.size()) +
                          " bytes; a block holds 1 to " + std::to_string(kMaxBlockLen) + " bytes");
    if (out_ < 0)
        openOut(O_CREAT, "Cannot open");
    // Length and bytes go out as one buffer: a 3-byte block adds 7 bytes.
    writeAt(LittleEndian(static_cast<int32_t>(bytes.size())) + bytes, true, 0);
    ++written_;
}

void TWorkFile::WriteCount() {
    WriteCount(written_);
}

void TWorkFile::WriteCount(int32_t count) {
    // Opened without O_CREAT, so a missing file raises an error instead of becoming one with a
    // count and no blocks.
    if (out_ < 0)
        openOut(0, "Cannot open");
    writeAt(LittleEndian(count), false, 0);
}

void TWorkFile::Remove() {
    CloseRead();
    // The error code keeps a missing file or a failed removal from throwing.
    std::error_code ec;
    fs::remove(path_, ec);
    written_ = 0;
}

int32_t TWorkFile::Reset() {
    CloseRead();
    in_.open(path_, std::ios::binary);
    if (!in_)
        throw EInOutError("File not found: " + path_.string());
    char head[4];
    if (!in_.read(head, 4)) {
        CloseRead();
        throw EInOutError("Read beyond end of file: " + path_.string());
    }
    blocksRead_ = 0;
    return FromLittleEndian(head);
}

bool TWorkFile::ReadBlock(std::string& bytes) {
    if (!in_.is_open())
        throw EInOutError("Work file not open for reading: " + path_.string());
    char head[4];
    in_.read(head, 4);
    const std::streamsize got = in_.gcount();
    // No bytes at all is the regular end; 1 to 3 bytes are a cut-off length and raise an error
    // below.
    if (got == 0)
        return false;
    const int block = blocksRead_ + 1;
    if (got < 4)
        throw EInOutError("Work file " + path_.string() + " is damaged: block " + std::to_string(block) +
                          " has no complete length");
    const int32_t len = FromLittleEndian(head);
    // Tested before the buffer is sized, so a damaged length cannot ask for up to 2 GB.
    if (len < 1 || len > kMaxBlockLen)
        throw EInOutError("Work file " + path_.string() + " is damaged: block " + std::to_string(block) +
                          " has the length " + std::to_string(len));
    bytes.assign(static_cast<size_t>(len), '\0');
    in_.read(bytes.data(), len);
    if (in_.gcount() != len)
        throw EInOutError("Work file " + path_.string() + " is damaged: block " + std::to_string(block) +
                          " is shorter than its length " + std::to_string(len));
    ++blocksRead_;
    return true;
}

void TWorkFile::CloseRead() {
    closeOut();
    if (in_.is_open())
        in_.close();
    // Reading to the end leaves the eof and fail bits set; they are cleared for the next use of
    // the stream.
    in_.clear();
}

std::string ApplicationTitle() {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? std::string("ecrpoll") : name.toStdString();
}

namespace {

fs::path ProcessRuntimeDir() {
    // Each process its own folder "p<process id>", so that two programs never
    // write one work file; folders of processes that have ended are removed.
    static pid_t madeFor = 0;
    const fs::path base = RuntimeDir();
    const pid_t self = getpid();
    const fs::path dir = base / ("p" + std::to_string(self));
    // Compared by process id rather than a plain flag, so a forked child makes its own folder.
    if (madeFor != self) {
        madeFor = self;
        std::error_code ec;
        for (fs::directory_iterator it(base, ec), end; !ec && it != end; it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.size() < 2 || name[0] != 'p' ||
                name.find_first_not_of("0123456789", 1) != std::string::npos)
                continue;
            const long pid = std::strtol(name.c_str() + 1, nullptr, 10);
            // Signal 0 sends nothing and only tests for the process. Any error other than ESRCH,
            // such as EPERM for another user's process, keeps the folder.
            if (pid > 0 && pid != self && kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH) {
                std::error_code rm;
                fs::remove_all(it->path(), rm);
            }
        }
        fs::create_directories(dir, ec);
        fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    }
    return dir;
}

} // namespace

fs::path WorkFilePath(int slot) {
    return ProcessRuntimeDir() / (ApplicationTitle() + "WORKFILE" + std::to_string(slot) + ".ECR");
}

} // namespace ecr
