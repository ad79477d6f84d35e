#pragma once
#include "platform/base/Exception.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ecr::install {

ECR_DECLARE_EXCEPTION(ERegistryError, Exception);

// The machine's registry keys below HKEY_LOCAL_MACHINE, kept in the INI file
// "registry.ini" of the engine folder: each key is a section named by its full
// path ("SOFTWARE\Zentry SYSTEMS\Reports"), its values are the section's keys.
// A key exists when its section exists or a key below it does. Paths and value
// names compare without regard to case, as the registry's do. Nothing is cached.
class TRegistry {
public:
    explicit TRegistry(std::filesystem::path fileName = DefaultPath());
    static std::filesystem::path DefaultPath(); // EngineDir()/"registry.ini"
    const std::filesystem::path& FileName() const { return fileName_; }

    bool KeyExists(const std::string& key) const;
    // Makes `key` the current key. Without canCreate a missing key is not
    // opened (false); with it the key is created. ERegistryError when the file
    // cannot be written.
    bool OpenKey(const std::string& key, bool canCreate);
    void CloseKey() { current_.clear(); }
    const std::string& CurrentPath() const { return current_; }

    // Values of the current key. Missing values, and text the type does not
    // accept, give the default. Booleans: "FALSE" (any case) or a number equal
    // to 0 is false, any other text true.
    bool ValueExists(const std::string& name) const;
    std::string ReadString(const std::string& name, const std::string& def) const;
    int ReadInteger(const std::string& name, int def) const;
    bool ReadBool(const std::string& name, bool def) const;
    double ReadFloat(const std::string& name, double def) const;
    void WriteString(const std::string& name, const std::string& value);
    std::vector<std::string> GetValueNames() const;

    // Direct sub-keys of `key` (their last path element), in file order.
    std::vector<std::string> GetKeyNames(const std::string& key) const;
    bool HasSubKeys(const std::string& key) const { return !GetKeyNames(key).empty(); }
    // Deletes the key with all its sub-keys and values; false when it did not exist.
    bool DeleteKey(const std::string& key);

private:
    std::filesystem::path fileName_;
    std::string current_;
};

} // namespace ecr::install
