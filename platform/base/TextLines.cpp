/*
 * Reads and writes text files, with failures raised as exceptions. ReadTextLines passes the bytes
 * from ReadPlainFile to SplitTextLines, while WriteTextLines replaces a whole file at once and
 * TLineFile keeps one open between lines.
 */
#include "platform/base/TextLines.h"

#include "platform/base/Exception.h"
#include "platform/base/FileErrors.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ecr {

std::vector<std::string> SplitTextLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t from = 0;
    while (from < text.size()) {
        size_t end = text.find('\n', from);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(from, end - from);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        // Stepping past the line end gives "a\r\nb" the starts 0, 3 and 5, so two lines; "a\n"
        // stops at 2, its size, and adds no empty line.
        from = end + 1;
    }
    return lines;
}

std::string ReadPlainFile(const std::filesystem::path& path, long long maxBytes, const std::string& tooBig) {
    const std::string shown = "\"" + path.string() + "\"";
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw EFOpenError("Cannot open file " + shown + ". " + std::strerror(errno));
    // Closes the descriptor on every way out, the throws below included.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st {};
    // Asks the open descriptor, not the name, so the checks hold for the very file that is read
    // even if the name is replaced meanwhile.
    if (::fstat(fd, &st) != 0)
        throw EFOpenError("Cannot open file " + shown + ". " + std::strerror(errno));
    if (!S_ISREG(st.st_mode))
        throw EFOpenError("Cannot open file " + shown + ": not a plain file");
    if (st.st_size > maxBytes)
        throw EFOpenError("Cannot open file " + shown + ": " + std::to_string(st.st_size) + " bytes, " +
                          tooBig);
    // One byte over the maximum tells a full file from one too big: with maxBytes 10, a 10-byte
    // file gets an 11-byte buffer and reads 0 at its end, while an eleventh byte fills the buffer
    // and is refused.
    const size_t limit = static_cast<size_t>(maxBytes) + 1;
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t have = 0;
    for (;;) {
        // Room is made before each read, because a read of zero bytes returns 0 and would pass for
        // the end of the file. A file reported as empty starts here with 4096 bytes, or the limit
        // if smaller.
        if (have == bytes.size()) {
            // Grown since it was looked at: read on, within the limit.
            if (bytes.size() >= limit)
                throw EFOpenError("Cannot open file " + shown + ": " + tooBig);
            bytes.resize(std::min(bytes.size() * 2 + 4096, limit));
        }
        const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw EReadError("Cannot read file " + shown + ". " + std::strerror(errno));
        if (n == 0)
            break;
        have += static_cast<size_t>(n);
    }
    // Cuts off the unused zero bytes left by growing the buffer or by a file that shrank.
    bytes.resize(have);
    return bytes;
}

std::vector<std::string> ReadTextLines(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return {};
    return SplitTextLines(ReadPlainFile(path, 2147483647, "more than a text file holds"));
}

void WriteTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw EFCreateError("Cannot create file \"" + path.string() + "\"");
    for (const std::string& line : lines)
        out << line << "\r\n";
    // Pushes out buffered bytes so that a late failure shows in the check below; the stream's
    // destructor would not report it.
    out.flush();
    if (!out)
        throw EFCreateError("Cannot create file \"" + path.string() + "\"");
}

TLineFile::TLineFile(const std::filesystem::path& path) : path_(path) {
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_)
        throw EWriteError("Cannot create file " + path.string());
}

TLineFile::~TLineFile() {
    if (file_)
        std::fclose(file_);
}

void TLineFile::WriteLine(const std::string& line) {
    const std::string text = line + "\r\n";
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() || std::fflush(file_) != 0)
        throw EWriteError("Cannot write file " + path_.string());
}

} // namespace ecr
