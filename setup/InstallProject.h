#pragma once
#include "platform/install/InstallKit.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ecr::setup {

// Configures the install component of the polling package: destination, product,
// the file groups in their install order, the two data aliases, the menu and
// desktop shortcuts and the uninstaller. `sourceFolder` holds the kit's files.
void ConfigureInstall(install::TInstallComponent& component, const std::filesystem::path& sourceFolder);

// The folder the kit's files are taken from: "kit" beside the installer when it
// exists, else the installer's own folder.
std::filesystem::path DefaultKitFolder();

// The help pages installed beside the program ("ODhelp/"), by file name.
const std::vector<std::string>& HelpPages();

} // namespace ecr::setup
