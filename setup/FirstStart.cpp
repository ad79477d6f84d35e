/*
 * Prepares the settings and folders the polling program needs on its first start, and tells
 * whether such a program already holds the data folder.
 */
#include "setup/FirstStart.h"

#include "platform/base/FolderLock.h"
#include "platform/db/Session.h"
#include "platform/install/InstallKit.h"
#include "setup/InstallProject.h"
#include "setup/SetupConfig.h"

namespace fs = std::filesystem;

namespace ecr::setup {

void MakeDataFolders(const fs::path& dataFolder) {
    for (const char* name : {"Program Data", "Program Exports", "TextBkup", "Backup"}) {
        std::error_code ec;
        fs::create_directories(dataFolder / name, ec);
        // Success is judged by whether the folder is there afterwards, so an existing one is fine,
        // while a plain file of that name leads to the exception.
        if (!fs::is_directory(dataFolder / name))
            throw install::EInstallError("Unable to create folder " + (dataFolder / name).string());
    }
}

std::string RunningPollingProgram() {
    fs::path data;
    try {
        data = Session().GetAliasPath(EditionAlias());
    } catch (const std::exception&) {
        return {}; // nothing configured: no program can run on it
    }
    std::error_code ec;
    if (data.empty() || !fs::is_directory(data, ec))
        return {};
    try {
        // The lock is not kept, so it ends with this statement; only the exception for a folder in
        // use matters.
        TFolderLock::Acquire(data, kPollingLockName, "Zentry Polling");
    } catch (const EFolderInUse& inUse) {
        return inUse.what();
    }
    return {};
}

fs::path WriteFirstStartConfiguration(const fs::path& kitFolder) {
    install::TInstallComponent component;
    ConfigureInstall(component, kitFolder);
    component.ConfigureOnly();
    // Read after ConfigureOnly, which sets up the alias on a first start.
    const fs::path data = Session().GetAliasPath(EditionAlias());
    MakeDataFolders(data);
    return data;
}

} // namespace ecr::setup
