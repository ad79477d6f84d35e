#pragma once
#include "platform/install/Registry.h"

#include <filesystem>
#include <string>

namespace ecr::setup {

// Moves the polling program's old registry settings (below "SOFTWARE\Zentry SYSTEMS",
// flat or one set per data alias) into the settings files of the four
// manufacturer aliases, takes the retry values from the alias folder's
// "History.txt", and deletes the old keys.
class TSettingsMigration {
public:
    // `programPath`: the installed polling program, whose folder holds the
    // settings files when the engine folder does not exist.
    TSettingsMigration(install::TRegistry& registry, std::filesystem::path programPath);

    // False when there was nothing to migrate (no old keys).
    bool MoveInfo();
    void MoveToIni(const std::string& alias, bool perAlias);
    // The old key of a section (per-alias: below the alias's key); made current
    // when it exists. Reading a missing key gives the defaults, so it is not created.
    bool SetRegKey(const std::string& alias, const std::string& section, bool perAlias);
    // The folder the engine alias containing `alias` in its name points at ("" when none).
    static std::filesystem::path AliasFolder(const std::string& alias);

private:
    install::TRegistry& reg_;
    std::filesystem::path programPath_;
};

} // namespace ecr::setup
