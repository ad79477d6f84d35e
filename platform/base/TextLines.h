#pragma once
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace ecr {

// The lines of a text (CR LF or LF ends; a last line without an end counts, a
// final line end starts no line): the one splitter of the program's text files.
std::vector<std::string> SplitTextLines(const std::string& text);
// The bytes of a plain file (a link to one is followed) of at most maxBytes.
// It is opened without waiting, so a pipe or device at its name never holds the
// program: EFOpenError "Cannot open file "P": not a plain file" for those,
// "...: N bytes, <tooBig>" past maxBytes; EReadError when a read fails.
std::string ReadPlainFile(const std::filesystem::path& path, long long maxBytes, const std::string& tooBig);
// The lines of a text file, as SplitTextLines; none when the file is missing.
// EFOpenError when it exists but cannot be read or is no plain file.
std::vector<std::string> ReadTextLines(const std::filesystem::path& path);
// Writes the lines, each ended by CR LF as the program's text files are.
// EFCreateError when the file cannot be written.
void WriteTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

// A text file written a line at a time, each ended by CR LF and flushed, so that
// a failing write is noticed at its line. EWriteError "Cannot create file P" when
// it cannot be made, "Cannot write file P" when a line cannot be written.
class TLineFile {
public:
    explicit TLineFile(const std::filesystem::path& path);
    ~TLineFile();
    TLineFile(const TLineFile&) = delete;
    TLineFile& operator=(const TLineFile&) = delete;
    void WriteLine(const std::string& line);

private:
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
};

} // namespace ecr
