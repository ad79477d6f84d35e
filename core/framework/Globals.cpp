#include "Globals.h"

#include "platform/base/Paths.h"

namespace fs = std::filesystem;

namespace ecr {

const char* const ProgDatabaseName = "ProgDatabase";

const std::string& GetDataAlias() {
    static const std::string alias = "OD_SHARP_DATA";
    return alias;
}

fs::path SettingsFilePath(const std::string& alias, const fs::path& programPath) {
    static const struct {
        const char* alias;
        const char* file;
    } editions[] = {
        {"OD_CRS_DATA", "ipcr424.cgr"},
        {"OD_SAMSUNG_DATA", "ipsa424.cgr"},
        {"OD_SHARP_DATA", "ipsh424.cgr"},
        {"OD_TEC_DATA", "ipte424.cgr"},
    };
    fs::path program = programPath.empty() ? ProgramPath() : programPath;
    for (const auto& e : editions)
        if (alias == e.alias)
            return (EngineDirExists() ? EngineDir() : program.parent_path()) / e.file;
    return fs::path(program).replace_extension(".cgr");
}

std::unique_ptr<TStRegIni> OpenSettingsOf(const std::string& alias, const std::string& section,
                                          const fs::path& programPath) {
    auto ini = std::make_unique<TStRegIni>(SettingsFilePath(alias, programPath), section);
    ini->CreateKey(section);
    return ini;
}

std::unique_ptr<TStRegIni> OpenSettings(const std::string& section) {
    return OpenSettingsOf(GetDataAlias(), section);
}

} // namespace ecr
