#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace ecr {

class TDatabase;

// The engine configuration "engine.cfg" in EngineDir() and the databases of this process.
//
// engine.cfg is an INI file:
//   [ALIAS <name>]  TYPE=STANDARD, PATH=<folder>, DEFAULT DRIVER=PARADOX, ENABLE BCD=FALSE
//   [SYSTEM]        LOCAL SHARE=TRUE, DLLPath=<folder of the table-definition library>
//   [PARADOX]       LEVEL=7, BLOCK SIZE=32768
// It is read at each call and written atomically (temporary file, then rename).
// Alias names compare without regard to case.
class TSession {
public:
    // Aliases. Params are "KEY=VALUE" lines in file order.
    std::vector<std::string> GetAliasNames() const;
    bool IsAlias(const std::string& name) const;
    std::vector<std::string> GetAliasParams(const std::string& name) const; // EDBEngineError when undefined
    std::filesystem::path GetAliasPath(const std::string& name) const;      // EDBEngineError when undefined
    std::string GetAliasDriver(const std::string& name) const;              // "DEFAULT DRIVER"
    // A STANDARD alias of that folder (replaces one of the same name).
    void AddStandardAlias(const std::string& name, const std::filesystem::path& path,
                          const std::string& defaultDriver = "PARADOX");
    void AddAlias(const std::string& name, const std::vector<std::string>& params);
    // Sets the given keys, keeping the others. EDBEngineError when undefined.
    void ModifyAlias(const std::string& name, const std::vector<std::string>& params);
    void DeleteAlias(const std::string& name);

    // Engine settings of the sections "SYSTEM" and "PARADOX" (or any other section).
    std::string GetEngineSetting(const std::string& section, const std::string& key,
                                 const std::string& defaultValue = {}) const;
    void SetEngineSetting(const std::string& section, const std::string& key, const std::string& value);

    std::filesystem::path ConfigPath() const;

    // Databases: the named database components of this process, then aliases, then folders.
    // Finds the database for a DatabaseName; creates a temporary one for an alias or a
    // folder (freed when its last table closes). EDBEngineError when none fits.
    TDatabase& OpenDatabase(const std::string& databaseName);
    TDatabase* FindDatabase(const std::string& databaseName) const;
    // The folder a DatabaseName stands for (named database, alias or folder).
    std::filesystem::path DatabaseDirectory(const std::string& databaseName);
    std::vector<std::string> GetDatabaseNames() const;

    // Engine side.
    void RegisterDatabase(TDatabase* db);
    void UnregisterDatabase(TDatabase* db);
    void ReleaseTemporary(TDatabase* db);

private:
    std::vector<TDatabase*> databases_;
    std::vector<TDatabase*> temporary_;
};

// The process's session.
TSession& Session();

} // namespace ecr
