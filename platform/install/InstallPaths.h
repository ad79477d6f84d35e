#pragma once
#include <filesystem>

namespace ecr::install {

// Where the install kit puts things on this system.
//
// The programs folder (the Windows "Program Files"): $ECRPOLL_PROGRAM_FILES, else
// $XDG_DATA_HOME, else ~/.local/share.
std::filesystem::path ProgramFilesDir();
// The user's desktop folder: $XDG_DESKTOP_DIR, else ~/Desktop.
std::filesystem::path DesktopDir();
// The menu folder of desktop entries: $XDG_DATA_HOME/applications (~/.local/share/applications).
std::filesystem::path ApplicationsDir();
// The user's home folder ($HOME).
std::filesystem::path HomeDir();

} // namespace ecr::install
