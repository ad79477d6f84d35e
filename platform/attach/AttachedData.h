#pragma once
// Named data blocks appended to a program file, read back by the program
// from its own file ("PreReleaseData" marks a pre-release build).
//
// Each block is appended as: its data, its name, the data's size and the
// name's size (4 bytes each, least significant first) and the 8 characters
// "ECRATTCH". Reading walks the blocks back from the end of the file; a file
// whose end is no such trailer carries none.
#include <filesystem>
#include <optional>
#include <string>

namespace ecr {

// The data of the last block of that name; none when the file carries no
// such block or cannot be read.
std::optional<std::string> ReadAttachedBlock(const std::filesystem::path& program, const std::string& name);
// Appends a block (Exception when the file cannot be written).
void AppendAttachedBlock(const std::filesystem::path& program, const std::string& name,
                         const std::string& data);

} // namespace ecr
