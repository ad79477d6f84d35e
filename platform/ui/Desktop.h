#pragma once
#include <filesystem>
#include <functional>

namespace ecr::ui {

// Hands files and folders to the desktop: help pages to the browser, folders
// to the file manager ("explore"). The opener is a hook: platform/ui installs
// one over QDesktopServices, tests install a recorder. Without an opener
// nothing is opened and the calls answer false.

using DesktopOpener = std::function<bool(const std::filesystem::path& path)>;
// Installs an opener (an empty function: none). Returns the previous one.
DesktopOpener SetDesktopOpener(DesktopOpener opener);

// Opens a local file or folder with the desktop's handler for it.
bool OpenWithDesktop(const std::filesystem::path& path);
// Opens a folder in the file manager.
bool Explore(const std::filesystem::path& folder);

} // namespace ecr::ui
