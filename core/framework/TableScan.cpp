#include "TableScan.h"

#include "platform/base/Messages.h"
#include "platform/base/Paths.h"
#include "platform/base/ProcessCaches.h"
#include "platform/db/DbError.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"
#include "platform/tblscn/TableScan.h"

#include <dlfcn.h>
#include <sqlite3.h>

#include <map>

namespace fs = std::filesystem;

namespace ecr {
namespace {

enum class LoadState { NotTried, Loaded, Failed, Invalid };

struct Library {
    LoadState state = LoadState::NotTried;
    void* handle = nullptr;
    std::string path;
    TTableScanEntries entries;
};

Library& lib() {
    static Library l;
    return l;
}

// A table last found matching a definition (one thread, as the library): while
// the file it was compared in is still open here, that file's definitions are
// compared again (as the check of an open table does) without looking the table
// up; otherwise the check is skipped while the table file and its log are as
// they were after that check (same file, size, modification and change times).
struct CheckedTable {
    TTableDef def;
    fs::path file;
    TFieldDefs fields; // the definition as the engine has it
    TIndexDefs indexes;
    std::weak_ptr<db::TableFile> open;    // the file compared, when it was open here
    std::optional<TFileStamp> table, log; // stamps after the library's check
};

std::map<std::string, CheckedTable>& checkedTables() {
    static std::map<std::string, CheckedTable> tables;
    static const bool registered = (RegisterProcessCache(&tables, [] { tables.clear(); }), true);
    (void)registered;
    return tables;
}

fs::path logOf(const fs::path& file) {
    fs::path log = file;
    log += "-wal";
    return log;
}

// Whether the file an open table file's connection reads is no longer the one its
// path names (another program renamed a file over it or removed it).
bool movedSinceOpened(const db::TableFile& open) {
    int moved = 0;
    const int rc = sqlite3_file_control(open.Handle(), "main", SQLITE_FCNTL_HAS_MOVED, &moved);
    return rc == SQLITE_OK && moved != 0;
}

// Whether the last check of `def` in `folder` still holds (`key` names it).
bool stillMatches(const std::string& key, const TTableDef& def) {
    auto& checked = checkedTables();
    auto it = checked.find(key);
    if (it == checked.end())
        return false;
    CheckedTable& c = it->second;
    if (c.def == def) {
        if (auto open = c.open.lock()) {
            if (!movedSinceOpened(*open) &&
                tblscn::SameStructure(open->Fields(), open->Indexes(), c.fields, c.indexes))
                return true;
        } else if (c.table && !db::TableFile::IsOpenHere(c.file) && CurrentFileStamp(c.file) == c.table &&
                   CurrentFileStamp(logOf(c.file)) == c.log) {
            return true;
        }
    }
    checked.erase(it);
    return false;
}

std::vector<fs::path> candidates() {
    std::vector<fs::path> out;
    std::string dllPath = Session().GetEngineSetting("SYSTEM", "DLLPath");
    size_t start = 0;
    while (start <= dllPath.size()) {
        size_t end = dllPath.find(';', start);
        if (end == std::string::npos)
            end = dllPath.size();
        std::string folder = dllPath.substr(start, end - start);
        if (!folder.empty())
            out.push_back(fs::path(folder) / TBLSCN_FILE_NAME);
        start = end + 1;
    }
    fs::path prog = ProgramDir();
    if (!prog.empty())
        out.push_back(prog / TBLSCN_FILE_NAME);
    return out;
}

// One definition procedure call: the records of the table go to DEF one by one.
struct DefineContext {
    const TTableDef* def;
    TsDefFunc defFunc;
};

void defineTable(void* context) {
    auto* c = static_cast<DefineContext*>(context);
    for (auto& rec : DefinitionRecords(*c->def))
        if (c->defFunc(rec.Data(), rec.Count()) != 0)
            return; // the library keeps the error for GET
}

std::string lastError(const TTableScanEntries& e) {
    char buf[256] = {};
    e.get(buf, 255);
    buf[255] = 0;
    return buf;
}

void run(const TTableScanEntries& e, TTsValueList& values) {
    int32_t rc = e.def(values.Data(), values.Count());
    std::string text = lastError(e);
    if (!text.empty())
        throw ETableScanError(text);
    if (rc != 0)
        throw ETableScanError("Table definition failed");
}

} // namespace

TTableIndexDef PrimaryIndex(int keyCount) {
    TTableIndexDef ix;
    for (int i = 1; i <= keyCount; ++i)
        ix.keyFields.push_back(i);
    ix.number = 0;
    ix.options = 6;
    return ix;
}

TTableIndexDef SecondaryIndex(std::string name, std::vector<int> keyFields, int number, int options) {
    TTableIndexDef ix;
    ix.name = std::move(name);
    ix.keyFields = std::move(keyFields);
    ix.number = number;
    ix.options = options;
    return ix;
}

void FillTableDefs(const TTableDef& def, TFieldDefs& fields, TIndexDefs& indexes) {
    fields.Clear();
    indexes.Clear();
    std::vector<std::string> names;
    for (const auto& f : def.fields) {
        std::string name = f.name.substr(0, f.name.find(';'));
        TFieldType type = FieldTypeFromParadox(f.type);
        fields.Add(name, type, type == ftString || type == ftBytes ? f.size : 0);
        names.push_back(name);
    }
    for (const auto& ix : def.indexes) {
        std::string keys;
        for (int k : ix.keyFields) {
            if (k < 1 || k > static_cast<int>(names.size()))
                throw ETableScanError("Invalid index field number " + std::to_string(k));
            keys += (keys.empty() ? "" : ";") + names[k - 1];
        }
        const bool primary = indexes.Count() == 0 && ix.number == 0 && ix.name.empty();
        TIndexOptions opts = primary ? ixPrimary | ixUnique : 0;
        if (ix.options & 64)
            opts |= ixCaseInsensitive;
        std::string name = primary ? std::string() : ix.name;
        if (!primary && name.empty() && !ix.keyFields.empty())
            name = names[ix.keyFields[0] - 1];
        indexes.Add(name, keys, opts);
    }
}

TTsValueList& TTsValueList::Int(int value) {
    items.push_back(TsValue{tsInteger, value, nullptr, nullptr, nullptr});
    return *this;
}

TTsValueList& TTsValueList::Bool(bool value) {
    items.push_back(TsValue{tsBoolean, value ? 1 : 0, nullptr, nullptr, nullptr});
    return *this;
}

TTsValueList& TTsValueList::Text(std::string value) {
    texts.push_back(std::make_unique<std::string>(std::move(value)));
    items.push_back(TsValue{tsText, 0, texts.back()->c_str(), nullptr, nullptr});
    return *this;
}

TTsValueList& TTsValueList::Proc(TsDefineProc proc, void* context) {
    items.push_back(TsValue{tsProcedure, 0, nullptr, proc, context});
    return *this;
}

const TsValue* TTsValueList::Data() {
    return items.data();
}

std::vector<TTsValueList> DefinitionRecords(const TTableDef& def) {
    std::vector<TTsValueList> out;
    int indexCount = def.headerIndexCount >= 0 ? def.headerIndexCount : static_cast<int>(def.indexes.size());
    out.emplace_back();
    out.back()
        .Int(1)
        .Text(def.fileName)
        .Text("")
        .Text(def.languageDriver)
        .Int(static_cast<int>(def.fields.size()))
        .Int(indexCount)
        .Int(0)
        .Int(0)
        .Int(0);
    for (const auto& f : def.fields) {
        out.emplace_back();
        out.back().Int(2).Text(f.name).Int(256 + f.type).Int(0).Int(f.size).Int(0);
    }
    for (const auto& ix : def.indexes) {
        out.emplace_back();
        auto& r = out.back();
        r.Int(3).Text(ix.name).Text("").Text("").Text("");
        for (int k : ix.keyFields)
            r.Int(k);
        r.Int(-1)
            .Int(ix.number)
            .Int(static_cast<int>(ix.keyFields.size()))
            .Int(0)
            .Int(ix.blockSize)
            .Int(ix.options);
    }
    return out;
}

bool LoadTableScanDll(std::string& path) {
    Library& l = lib();
    if (l.state == LoadState::Loaded) {
        path = l.path;
        return true;
    }
    if (l.state == LoadState::Failed) {
        path = l.path;
        return false;
    }
    if (l.state == LoadState::Invalid) {
        path = l.path;
        throw ETableScanError(l.path + " Invalid version");
    }
    void* handle = nullptr;
    std::string tried;
    for (const fs::path& p : candidates()) {
        std::error_code ec;
        if (!fs::exists(p, ec))
            continue;
        tried = p.string();
        handle = ::dlopen(tried.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            l.state = LoadState::Failed;
            l.path = path = tried;
            ShowMessage("Unable to Load " + tried);
            return false;
        }
        break;
    }
    if (!handle) {
        // The library search path; a name without a folder never means the current one.
        tried = TBLSCN_FILE_NAME;
        handle = ::dlopen(TBLSCN_FILE_NAME, RTLD_NOW | RTLD_LOCAL);
    }
    if (!handle) {
        l.state = LoadState::Failed;
        l.path = path = tried;
        ShowMessage("Could not find TBLSCN.DLL");
        return false;
    }
    l.handle = handle;
    l.path = path = tried;
    l.entries.def = reinterpret_cast<TsDefFunc>(::dlsym(handle, TBLSCN_DEF_NAME));
    l.entries.get = reinterpret_cast<TsGetFunc>(::dlsym(handle, TBLSCN_GET_NAME));
    if (!l.entries.def || !l.entries.get) {
        l.state = LoadState::Invalid;
        l.entries = {};
        throw ETableScanError(tried + " Invalid version");
    }
    l.state = LoadState::Loaded;
    return true;
}

void UnloadTableScanDll() {
    checkedTables().clear();
    Library& l = lib();
    if (l.handle)
        ::dlclose(l.handle);
    l = Library{};
}

TTableScanEntries TableScanEntries() {
    return lib().entries;
}

bool CheckTableDefinition(const fs::path& folder, const TTableDef& def) {
    std::string path;
    if (!LoadTableScanDll(path))
        return false;
    TTableScanEntries e = lib().entries;

    const std::string key = folder.string() + '\n' + def.fileName;
    if (stillMatches(key, def))
        return true;
    CheckedTable checked;
    checked.def = def;
    checked.file = ResolveTableFile(folder, def.fileName.substr(0, def.fileName.find(';')));
    const fs::path& file = checked.file;
    FillTableDefs(def, checked.fields, checked.indexes);

    // The library rebuilds a differing table into a new file; a table this program
    // has open would keep writing to the old one. Such a table is only compared,
    // unless its path names another file now: kept open only while sessions run, it
    // is closed, so that the table's file is checked and opened anew (its rows would
    // go to a file no longer there).
    if (db::TableFile::IsOpenHere(file)) {
        {
            auto open = db::TableFile::Open(file);
            if (!movedSinceOpened(*open) &&
                tblscn::SameStructure(open->Fields(), open->Indexes(), checked.fields, checked.indexes)) {
                checked.open = open;
                checkedTables()[key] = std::move(checked);
                return true;
            }
        }
        // Kept open only while sessions run: it is closed for the library to rebuild it.
        if (!db::TableFile::ReleaseRetained(file) || db::TableFile::IsOpenHere(file))
            throw EDBEngineError("Table is busy.\nTable: " + file.string(), {dbierr::TableBusy});
    }

    TTsValueList first;
    first.Bool(false).Text(folder.string());
    run(e, first);

    DefineContext ctx{&def, e.def};
    TTsValueList second;
    second.Proc(&defineTable, &ctx).Text(def.fileName);
    run(e, second);

    TTsValueList check;
    check.Int(0);
    run(e, check);
    // Taken after the check, whose close of the file may stamp it: a change by
    // another program after the check and before the stamp would go unseen, as one
    // made between the check and the table's open always has.
    checked.table = CurrentFileStamp(file);
    checked.log = CurrentFileStamp(logOf(file));
    if (checked.table)
        checkedTables()[key] = std::move(checked);
    return true;
}

} // namespace ecr
