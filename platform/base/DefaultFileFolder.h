#pragma once
#include <filesystem>
#include <functional>

namespace ecr {

// The folder file dialogs start in when their caller names none: the program sets it to
// the data folder's "Program Exports" at start. DefaultFileFolder creates it when
// missing and answers empty (the current folder) when none is set or it cannot be made.
using TFolderSource = std::function<std::filesystem::path()>;
void SetDefaultFileFolder(TFolderSource source);
std::filesystem::path DefaultFileFolder();

} // namespace ecr
