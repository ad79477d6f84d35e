/*
 * Keeps the database aliases and engine settings in an INI file and turns a database name into an
 * open TDatabase or a folder. Read-only lookups share one cached parse of the file, while a change
 * parses the file into an object of its own, edits that and replaces the file through a temporary
 * one. Names are resolved against the registered databases first, then the temporary ones, then
 * the aliases, and DatabaseDirectory falls back to plain folders. Temporary databases are created
 * and deleted here; registered ones are only pointed to, so they must be unregistered before they
 * go away.
 */
#include "platform/db/Session.h"

#include "platform/base/Ansi.h"
#include "platform/base/FileReadCache.h"
#include "platform/base/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/DbError.h"

#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ecr {
namespace {

constexpr const char* kAliasPrefix = "ALIAS ";

std::string sectionOf(const std::string& alias) {
    return kAliasPrefix + alias;
}

// A file that does not exist leaves `ini` empty without an error, so lookups find no alias and the
// first write can create the file. SimpleIni reports failures as negative codes, hence the test
// for less than zero.
void load(CSimpleIniA& ini) {
    ini.SetUnicode(true);
    std::error_code ec;
    fs::path p = EngineConfigPath();
    if (fs::exists(p, ec)) {
        SI_Error rc = ini.LoadFile(p.c_str());
        if (rc < 0)
            throw EDBEngineError("Cannot read the engine configuration.\nFile: " + p.string(),
                                 {dbierr::EngineFailure});
    }
}

// The file as last read, while it is unchanged (the aliases are looked up at every
// table's open); writes read it anew.
std::shared_ptr<const CSimpleIniA> loaded() {
    // The shared object is const because several callers may hold the same reading. Names and
    // values taken from it point into its storage, so callers keep the shared_ptr for as long as
    // they use them.
    static TFileReadCache<CSimpleIniA> cache;
    return cache.Get(EngineConfigPath(), [](CSimpleIniA& ini) { load(ini); });
}

void save(CSimpleIniA& ini) {
    fs::path p = EngineConfigPath();
    std::error_code ec;
    // A failure here is not reported at once; it shows when the temporary file cannot be opened
    // below.
    fs::create_directories(p.parent_path(), ec);
    fs::path tmp = p;
    // The temporary file lies beside the target, so the rename stays within one file system, and
    // the process id keeps two processes from writing the same one.
    tmp += ".tmp" + std::to_string(getpid());
    std::string data;
    ini.Save(data);
    {
        // The inner scope closes the stream before the rename. The flush comes before the check so
        // that a write error still held in the buffer, such as a full disk, is noticed while the
        // old file is intact.
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << data;
        out.flush();
        if (!out)
            throw EDBEngineError("Cannot write the engine configuration.\nFile: " + p.string(),
                                 {dbierr::EngineFailure});
    }
    fs::rename(tmp, p, ec);
    if (ec) {
        fs::remove(tmp, ec);
        throw EDBEngineError("Cannot write the engine configuration.\nFile: " + p.string(),
                             {dbierr::EngineFailure});
    }
}

// The section of an alias as spelt in the file (names compare without regard to case).
const char* findAliasSection(const CSimpleIniA& ini, const std::string& alias) {
    CSimpleIniA::TNamesDepend sections;
    ini.GetAllSections(sections);
    for (const auto& s : sections) {
        std::string name = s.pItem;
        // Six is the length of the prefix with its blank. "alias Polls" matches the alias "POLLS",
        // while a section with nothing after the prefix is no alias, so an empty name is never
        // found.
        if (name.size() > 6 && SameText(name.substr(0, 6), kAliasPrefix) && SameText(name.substr(6), alias))
            return s.pItem;
    }
    return nullptr;
}

[[noreturn]] void unknownAlias(const std::string& name) {
    throw EDBEngineError("Unknown database.\nAlias: " + name, {dbierr::UnknownDatabase});
}

// Splits at the first '=' only, so "PATH=/data/a=b" gives "PATH" and "/data/a=b". A line without
// '=' becomes a key with an empty value.
std::pair<std::string, std::string> splitParam(const std::string& line) {
    auto eq = line.find('=');
    if (eq == std::string::npos)
        return {line, {}};
    return {line.substr(0, eq), line.substr(eq + 1)};
}

} // namespace

TSession& Session() {
    static TSession s;
    return s;
}

fs::path TSession::ConfigPath() const {
    return EngineConfigPath();
}

std::vector<std::string> TSession::GetAliasNames() const {
    const auto file = loaded();
    const CSimpleIniA& ini = *file;
    CSimpleIniA::TNamesDepend sections;
    ini.GetAllSections(sections);
    sections.sort(CSimpleIniA::Entry::LoadOrder());
    std::vector<std::string> out;
    for (const auto& s : sections) {
        std::string name = s.pItem;
        if (name.size() > 6 && SameText(name.substr(0, 6), kAliasPrefix))
            out.push_back(name.substr(6));
    }
    return out;
}

bool TSession::IsAlias(const std::string& name) const {
    const auto file = loaded();
    const CSimpleIniA& ini = *file;
    return findAliasSection(ini, name) != nullptr;
}

std::vector<std::string> TSession::GetAliasParams(const std::string& name) const {
    const auto file = loaded();
    const CSimpleIniA& ini = *file;
    const char* sec = findAliasSection(ini, name);
    if (!sec)
        unknownAlias(name);
    CSimpleIniA::TNamesDepend keys;
    ini.GetAllKeys(sec, keys);
    keys.sort(CSimpleIniA::Entry::LoadOrder());
    std::vector<std::string> out;
    for (const auto& k : keys)
        out.push_back(std::string(k.pItem) + "=" + ini.GetValue(sec, k.pItem, ""));
    return out;
}

fs::path TSession::GetAliasPath(const std::string& name) const {
    // The paths found in the file's last reading, while it is that reading (one
    // thread, as the reading's cache).
    static std::shared_ptr<const CSimpleIniA> readingOfPaths;
    static std::map<std::string, fs::path> paths;
    const auto file = loaded();
    // Holding the old reading keeps its address from being reused, so a different pointer reliably
    // means a new reading and the remembered paths are dropped.
    if (file != readingOfPaths) {
        paths.clear();
        readingOfPaths = file;
    }
    if (auto it = paths.find(name); it != paths.end())
        return it->second;
    fs::path path;
    for (const auto& p : GetAliasParams(name)) {
        auto [k, v] = splitParam(p);
        if (SameText(k, "PATH")) {
            path = fs::path(v);
            break;
        }
    }
    // Reached only for a defined alias, as GetAliasParams throws otherwise. An alias without PATH
    // is remembered with an empty path, and spellings that differ in case get entries of their
    // own.
    paths.emplace(name, path);
    return path;
}

// Gives an empty string when the alias has no such key, but throws when the alias itself is
// undefined.
std::string TSession::GetAliasDriver(const std::string& name) const {
    for (const auto& p : GetAliasParams(name)) {
        auto [k, v] = splitParam(p);
        if (SameText(k, "DEFAULT DRIVER"))
            return v;
    }
    return {};
}

void TSession::AddStandardAlias(const std::string& name, const fs::path& path,
                                const std::string& defaultDriver) {
    AddAlias(name, {"TYPE=STANDARD", "PATH=" + path.string(), "DEFAULT DRIVER=" + defaultDriver,
                    "ENABLE BCD=FALSE"});
}

void TSession::AddAlias(const std::string& name, const std::vector<std::string>& params) {
    if (name.empty())
        throw EDBEngineError("Invalid alias name.", {dbierr::UnknownDatabase});
    CSimpleIniA ini;
    load(ini);
    // The old section goes as a whole, even if spelt in another case, so none of its keys survive
    // into the new definition. The name is copied because it points into the storage being
    // deleted.
    if (const char* sec = findAliasSection(ini, name))
        ini.Delete(std::string(sec).c_str(), nullptr);
    std::string sec = sectionOf(name);
    // Creates the section itself, so that an alias with no parameters still exists.
    ini.SetValue(sec.c_str(), nullptr, nullptr);
    for (const auto& p : params) {
        auto [k, v] = splitParam(p);
        ini.SetValue(sec.c_str(), k.c_str(), v.c_str());
    }
    save(ini);
}

void TSession::ModifyAlias(const std::string& name, const std::vector<std::string>& params) {
    CSimpleIniA ini;
    load(ini);
    const char* found = findAliasSection(ini, name);
    if (!found)
        unknownAlias(name);
    // Keeps the spelling found in the file; building the section name from `name` could differ
    // from it in case.
    std::string sec = found;
    for (const auto& p : params) {
        auto [k, v] = splitParam(p);
        ini.SetValue(sec.c_str(), k.c_str(), v.c_str());
    }
    save(ini);
}

void TSession::DeleteAlias(const std::string& name) {
    CSimpleIniA ini;
    load(ini);
    const char* found = findAliasSection(ini, name);
    if (!found)
        unknownAlias(name);
    ini.Delete(std::string(found).c_str(), nullptr);
    save(ini);
}

std::string TSession::GetEngineSetting(const std::string& section, const std::string& key,
                                       const std::string& defaultValue) const {
    const auto file = loaded();
    const CSimpleIniA& ini = *file;
    return ini.GetValue(section.c_str(), key.c_str(), defaultValue.c_str());
}

void TSession::SetEngineSetting(const std::string& section, const std::string& key,
                                const std::string& value) {
    CSimpleIniA ini;
    load(ini);
    ini.SetValue(section.c_str(), key.c_str(), value.c_str());
    save(ini);
}

// --- databases ---

void TSession::RegisterDatabase(TDatabase* db) {
    if (std::find(databases_.begin(), databases_.end(), db) == databases_.end())
        databases_.push_back(db);
}

void TSession::UnregisterDatabase(TDatabase* db) {
    std::erase(databases_, db);
}

TDatabase* TSession::FindDatabase(const std::string& name) const {
    // Named components win over a temporary database of the same name.
    for (TDatabase* db : databases_)
        if (!db->Temporary() && SameText(db->DatabaseName(), name))
            return db;
    for (TDatabase* db : temporary_)
        if (SameText(db->DatabaseName(), name))
            return db;
    return nullptr;
}

std::vector<std::string> TSession::GetDatabaseNames() const {
    std::vector<std::string> out;
    for (TDatabase* db : databases_)
        if (!db->Temporary())
            out.push_back(db->DatabaseName());
    // An alias that shares its name with a listed database, apart from case, is not listed twice.
    for (const auto& a : GetAliasNames())
        if (std::none_of(out.begin(), out.end(), [&](const std::string& n) { return SameText(n, a); }))
            out.push_back(a);
    return out;
}

// A database found by name is reused, so tables naming the same alias or folder share one
// temporary database until ReleaseTemporary deletes it.
TDatabase& TSession::OpenDatabase(const std::string& name) {
    if (TDatabase* db = FindDatabase(name)) {
        db->Open();
        return *db;
    }
    auto* db = new TDatabase();
    db->MarkTemporary();
    db->SetDatabaseName(name);
    if (IsAlias(name))
        db->SetAliasName(name);
    temporary_.push_back(db);
    try {
        db->Open();
    } catch (...) {
        // Taken off the list before it is deleted, or FindDatabase would later read a dangling
        // pointer.
        std::erase(temporary_, db);
        delete db;
        throw;
    }
    return *db;
}

// Does nothing for a database that is not on the temporary list, so a registered component is
// never deleted here. After the call the caller must not use the pointer of a temporary one.
void TSession::ReleaseTemporary(TDatabase* db) {
    auto it = std::find(temporary_.begin(), temporary_.end(), db);
    if (it == temporary_.end())
        return;
    temporary_.erase(it);
    delete db;
}

// Unlike OpenDatabase, this creates no temporary database for an alias or a folder. An empty name
// that matches no database stands for the current directory.
fs::path TSession::DatabaseDirectory(const std::string& name) {
    if (TDatabase* db = FindDatabase(name)) {
        db->Open();
        return db->Directory();
    }
    if (IsAlias(name))
        return GetAliasPath(name);
    std::error_code ec;
    if (name.empty())
        return fs::current_path();
    if (fs::is_directory(name, ec))
        return fs::path(name);
    unknownAlias(name);
}

} // namespace ecr
