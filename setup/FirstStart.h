#pragma once
#include <filesystem>
#include <string>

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

// The lock file in which the polling program names itself while it holds its data folder.
inline constexpr const char* kPollingLockName = "ecrpoll.lck";
// When a polling program runs on the configured data folder (it holds the
// folder's lock), the lock's message naming the folder and the process; empty
// when none runs or nothing is configured yet. The lock is taken and let go at once.
std::string RunningPollingProgram();

} // namespace ecr::setup
