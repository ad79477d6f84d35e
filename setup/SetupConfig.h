#pragma once
#include <filesystem>
#include <string>

namespace ecr::setup {

// The support contact named in the installer's messages (a setting of the build).
const std::string& SupportContact();

// The maker word of this edition and its data alias ("OD_SHARP_DATA").
extern const char* const MakerWord;
std::string EditionAlias();

// The default base folder of the data folders ("Zentry SYSTEMS" in the programs folder),
// which is also the install folder.
std::filesystem::path DefaultBaseFolder();
// The old folder of exported files ("Zentry Exports" in the programs folder).
std::filesystem::path OldExportFolder();
// The polling program as installed below an install folder ("Ondrel/ecrpoll").
std::filesystem::path InstalledProgramPath(const std::filesystem::path& installFolder);

// Text helpers of the installer: upper case, "contains".
std::string Upper(const std::string& s);
bool Contains(const std::string& text, const std::string& part);
// Removes a folder when it is empty; false when it is missing or not empty.
bool RemoveIfEmpty(const std::filesystem::path& dir);

} // namespace ecr::setup
