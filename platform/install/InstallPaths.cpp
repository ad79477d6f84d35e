/*
 * Works out the install folders from environment variables afresh on each call, so a changed
 * variable takes effect at once. Program files and menu entries share one data folder, which falls
 * back to a place under the home folder.
 */
#include "platform/install/InstallPaths.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace ecr::install {
namespace {

// A variable set to empty text counts as unset, so callers need only test empty().
fs::path envPath(const char* name) {
    const char* v = std::getenv(name);
    return (v && *v) ? fs::path(v) : fs::path();
}

fs::path dataHome() {
    fs::path p = envPath("XDG_DATA_HOME");
    return p.empty() ? HomeDir() / ".local" / "share" : p;
}

} // namespace

fs::path HomeDir() {
    fs::path p = envPath("HOME");
    return p.empty() ? fs::temp_directory_path() : p;
}

fs::path ProgramFilesDir() {
    fs::path p = envPath("ECRPOLL_PROGRAM_FILES");
    return p.empty() ? dataHome() : p;
}

fs::path DesktopDir() {
    fs::path p = envPath("XDG_DESKTOP_DIR");
    return p.empty() ? HomeDir() / "Desktop" : p;
}

fs::path ApplicationsDir() {
    return dataHome() / "applications";
}

} // namespace ecr::install
