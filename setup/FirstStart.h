#pragma once
#include <filesystem>

namespace ecr::setup {

// The first start of the polling program run from its build: the configuration the
// installation leaves (the engine's settings, the aliases "OD_SHARP_DATA" and
// "Ondrel Data" at the install's folders, the data folder's own folders), written
// where missing and nothing copied, so that the build's program and an installed one
// find one data folder and one engine configuration. `kitFolder` holds the library
// the engine's "DLLPath" names when it names none yet. Answers the data folder.
std::filesystem::path WriteFirstStartConfiguration(const std::filesystem::path& kitFolder);

// The data folder's own folders, made where missing: "Program Data" (the programming
// tables), "Program Exports", "TextBkup" and "Backup".
void MakeDataFolders(const std::filesystem::path& dataFolder);

} // namespace ecr::setup
