#pragma once
#include "platform/install/Registry.h"

#include <filesystem>
#include <string>

namespace ecr::setup {

// The after-install configuration of the database engine: local sharing, the
// Paradox table level and block size for new tables, the old shared data alias
// "Ondrel Data" and the edition's alias repaired, old shortcuts and empty
// folders removed, then the old settings migrated.
class TBdeConfigurator {
public:
    // `installFolder`: where the install kit put the program ("Zentry SYSTEMS").
    TBdeConfigurator(install::TRegistry& registry, std::filesystem::path installFolder);

    // Runs the three blocks, each guarded with its own message, then the migration.
    // The aborted flag of the install is not consulted.
    void ChangeBDE(bool aborted = false);

    void LocalShareBlock();
    void ParadoxBlock();
    void AliasBlock();
    // Old shortcuts on the desktop and empty folders of earlier versions.
    void DeleteIcon(const std::filesystem::path& oldFolder);
    void MoveInfo();

    // Shortcut names of earlier versions (without extension).
    static const char* const OldShortcuts[7];

private:
    install::TRegistry& reg_;
    std::filesystem::path installFolder_;
};

// The "PATH=" value of an alias (empty when it has none).
std::string AliasPathParam(const std::string& alias);

} // namespace ecr::setup
