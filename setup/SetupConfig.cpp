/*
 * Holds the names and folders that set this edition apart, with small text and folder helpers for
 * the rest of the installer.
 */
#include "setup/SetupConfig.h"

#include "platform/base/Ansi.h"
#include "platform/install/InstallPaths.h"

#include <system_error>

#ifndef ECRSETUP_SUPPORT_CONTACT
// Used only when the build does not define its own contact.
#define ECRSETUP_SUPPORT_CONTACT "Zentry SYSTEMS support"
#endif

namespace fs = std::filesystem;

namespace ecr::setup {

const std::string& SupportContact() {
    static const std::string contact = ECRSETUP_SUPPORT_CONTACT;
    return contact;
}

const char* const MakerWord = "SHARP";

std::string EditionAlias() {
    return std::string("OD_") + MakerWord + "_DATA";
}

fs::path DefaultBaseFolder() {
    return install::ProgramFilesDir() / "Zentry SYSTEMS";
}

fs::path OldExportFolder() {
    return install::ProgramFilesDir() / "Zentry Exports";
}

// Only composes the path; it does not check that the program is there.
fs::path InstalledProgramPath(const fs::path& installFolder) {
    return installFolder / "Ondrel" / "ecrpoll";
}

std::string Upper(const std::string& s) {
    return AnsiUpperCase(s);
}

// Case counts, so callers bring both texts to one case with Upper first. An empty part is found in
// every text.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Errors are answered with false instead of an exception, and a folder with contents is never
// deleted.
bool RemoveIfEmpty(const fs::path& dir) {
    std::error_code ec;
    if (dir.empty() || !fs::is_directory(dir, ec) || !fs::is_empty(dir, ec))
        return false;
    return fs::remove(dir, ec);
}

} // namespace ecr::setup
