#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace ecr {

// The lines of a text file (CR LF or LF ends); none when the file is missing.
// EFOpenError when it exists but cannot be read.
std::vector<std::string> ReadTextLines(const std::filesystem::path& path);
// Writes the lines, each ended by CR LF as the program's text files are.
// EFCreateError when the file cannot be written.
void WriteTextLines(const std::filesystem::path& path, const std::vector<std::string>& lines);

} // namespace ecr
