#include "platform/base/TextLines.h"

#include "platform/base/Exception.h"
#include "platform/base/FileErrors.h"

#include <fstream>
#include <sstream>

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
        from = end + 1;
    }
    return lines;
}

std::vector<std::string> ReadTextLines(const std::filesystem::path& path) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return {};
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw EFOpenError("Cannot open file \"" + path.string() + "\"");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad())
        throw EFOpenError("Cannot open file \"" + path.string() + "\"");
    return SplitTextLines(text.str());
}

void WriteTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out)
        throw EFCreateError("Cannot create file \"" + path.string() + "\"");
    for (const std::string& line : lines)
        out << line << "\r\n";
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
