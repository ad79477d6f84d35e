#include "platform/db/Table.h"

#include "platform/base/Ansi.h"
#include "platform/base/FileReadCache.h"
#include "platform/db/Database.h"
#include "platform/db/Session.h"
#include "platform/db/TableFile.h"

#include <dirent.h>
#include <sqlite3.h>
#include <sys/statfs.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <system_error>
#include <unordered_map>

namespace fs = std::filesystem;

namespace ecr {

using db::KeyCol;
using db::Stmt;
using db::TableFile;
using Value = TField::Value;

namespace {

bool isAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80)
            return false;
    return true;
}

std::vector<std::string> splitNames(const std::string& names) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : names) {
        if (c == ';') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty())
        out.push_back(cur);
    return out;
}

} // namespace

// A WHERE fragment and the values bound to its '?' in order. `text` says how a string
// value binds (text converted to UTF-8, or bytes).
struct TTable::Cond {
    struct Bind {
        Value v;
        bool text;
    };
    std::string sql;
    std::vector<Bind> binds;

    void add(const std::string& s) {
        if (s.empty())
            return;
        if (!sql.empty())
            sql += " AND ";
        sql += s;
    }
    void add(const Cond& c) {
        add(c.sql.empty() ? std::string() : "(" + c.sql + ")");
        binds.insert(binds.end(), c.binds.begin(), c.binds.end());
    }
    // Binds the values from parameter 1 on; gives the number of the next one.
    int bindTo(sqlite3_stmt* st, std::vector<std::string>& keep) const;
};

namespace {

// Binds values from 1; text converted to UTF-8 and kept alive in `keep` until the step.
void bindValue(sqlite3_stmt* st, int i, const Value& v, bool text, std::vector<std::string>& keep) {
    switch (v.index()) {
    case 0:
        sqlite3_bind_null(st, i);
        break;
    case 1:
        sqlite3_bind_int64(st, i, std::get<1>(v));
        break;
    case 2:
        sqlite3_bind_double(st, i, std::get<2>(v));
        break;
    default: {
        const std::string& s = std::get<3>(v);
        if (!text) {
            sqlite3_bind_blob(st, i, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        } else if (isAscii(s)) {
            sqlite3_bind_text(st, i, s.data(), static_cast<int>(s.size()), SQLITE_STATIC);
        } else {
            keep.push_back(AnsiToUtf8(s));
            sqlite3_bind_text(st, i, keep.back().data(), static_cast<int>(keep.back().size()),
                              SQLITE_TRANSIENT);
        }
    }
    }
}

} // namespace

int TTable::Cond::bindTo(sqlite3_stmt* st, std::vector<std::string>& keep) const {
    int i = 1;
    for (const Bind& b : binds)
        bindValue(st, i++, b.v, b.text, keep);
    return i;
}

namespace {

bool isTextType(TFieldType t) {
    return IsStringType(t);
}

Value readColumn(sqlite3_stmt* st, int col, TFieldType type) {
    switch (sqlite3_column_type(st, col)) {
    case SQLITE_NULL:
        return Value{};
    case SQLITE_INTEGER: {
        std::int64_t i = sqlite3_column_int64(st, col);
        if (IsFloatType(type) || IsDateTimeType(type))
            return Value{static_cast<double>(i)};
        if (IsStringType(type) || IsBlobType(type) || type == ftBytes)
            return Value{std::to_string(i)};
        return Value{i};
    }
    case SQLITE_FLOAT: {
        double d = sqlite3_column_double(st, col);
        if (IsIntegerType(type) || type == ftBoolean)
            return Value{static_cast<std::int64_t>(std::nearbyint(d))};
        if (IsStringType(type) || IsBlobType(type) || type == ftBytes)
            return Value{FloatToStr(d)};
        return Value{d};
    }
    case SQLITE_TEXT: {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        std::string s(p, sqlite3_column_bytes(st, col));
        if (IsStringType(type))
            return Value{isAscii(s) ? s : Utf8ToAnsi(s)};
        if (IsBlobType(type) || type == ftBytes)
            return Value{s};
        try {
            if (IsIntegerType(type) || type == ftBoolean)
                return Value{StrToInt64(s)};
            return Value{StrToFloat(s)};
        } catch (const EConvertError&) {
            return Value{};
        }
    }
    default: {
        const char* p = static_cast<const char*>(sqlite3_column_blob(st, col));
        return Value{std::string(p ? p : "", sqlite3_column_bytes(st, col))};
    }
    }
}

} // namespace

// --- table files by name ---

namespace {

// How long after its last change a folder's listing is trusted while its stamp stays:
// a change after the listing moves the folder's modification time on, unless it falls
// within one tick of the file system's clock of the last one. Local Linux file systems
// take their times from the kernel's clock to the nanosecond (a tick is at most 10 ms),
// unless the times have no fractions of a second (a file system keeping whole seconds);
// FAT-like ones keep two seconds. Network and user-space file systems may report a
// folder's times late: their listings are read at every look-up (as are those of file
// systems not named here).
constexpr long long kTicks = 20'000'000LL, kSeconds = 2'000'000'000LL;

long long settleTime(const char* folder) {
    struct statfs fs {};
    if (::statfs(folder, &fs) != 0)
        return -1;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0x01021994: // tmpfs
    case 0xF2F52010: // f2fs
        return kTicks;
    case 0x4D44:     // vfat, msdos
    case 0x2011BAB0: // exfat
    case 0x5346544E: // ntfs
    case 0x7366746E: // ntfs3
        return kSeconds;
    default:
        return -1;
    }
}

// The names in a folder by their upper-case form (the first of a spelling in the
// folder's order), kept while the folder is the same one with the same times and
// was last changed longer ago than its file system's settle time when it was read.
// A file created, renamed or removed since changes the folder's times: it is read
// again. For the engine's thread and the copies' worker alike.
class FolderNames {
public:
    // The name in `dir` that matches `file` without regard to case; empty when none.
    std::string find(const fs::path& dir, const std::string& file) {
        const long long now = RealtimeNanoseconds();                   // before the folder is looked at
        const std::optional<TFileStamp> stamp = CurrentFileStamp(dir); // a file not a folder fails opendir
        if (!stamp)
            return {};
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = folders_.find(dir.native());
        if (it != folders_.end() && it->second.stamp == *stamp) {
            auto name = it->second.names.find(AnsiUpperCase(file));
            return name == it->second.names.end() ? std::string() : name->second;
        }
        const long long settle = settleOf(dir, *stamp);
        const bool keep = settle >= 0 && now - stamp->modified >= settle;
        if (!keep && it != folders_.end())
            folders_.erase(it);
        Listing listing{*stamp, {}};
        std::string found;
        // The folder's names as they come (no path made for each); a listing not kept
        // ends at the name asked for.
        DIR* d = ::opendir(dir.c_str());
        if (!d)
            return {};
        while (const dirent* e = ::readdir(d)) {
            std::string name = e->d_name;
            if (name == "." || name == "..")
                continue;
            if (found.empty() && SameText(name, file)) {
                found = name;
                if (!keep)
                    break;
            }
            if (keep)
                listing.names.emplace(AnsiUpperCase(name), std::move(name));
        }
        ::closedir(d);
        if (keep) {
            if (folders_.size() >= kFolders && it == folders_.end())
                folders_.clear();
            folders_.insert_or_assign(dir.native(), std::move(listing));
        }
        return found;
    }

private:
    // The settle time of the file system the folder is on (looked up at each reading:
    // another file system may be mounted there).
    static long long settleOf(const fs::path& dir, const TFileStamp& stamp) {
        const long long settle = settleTime(dir.c_str());
        const bool wholeSeconds =
            stamp.modified % 1'000'000'000LL == 0 && stamp.changed % 1'000'000'000LL == 0;
        return settle < 0 ? -1 : wholeSeconds ? kSeconds : settle;
    }

    static constexpr size_t kFolders = 64;
    struct Listing {
        TFileStamp stamp;
        std::unordered_map<std::string, std::string> names;
    };
    std::mutex mutex_;
    std::map<std::string, Listing> folders_;
};

FolderNames& folderNames() {
    static auto& names = *new FolderNames; // never destroyed: tables may close at exit
    return names;
}

} // namespace

namespace {

// The file a table name stands for, and whether it is a regular file: one look at
// the file when the name is found as spelt.
fs::path resolveTableFile(const fs::path& folder, const std::string& tableName, bool& isFile) {
    fs::path name(tableName);
    fs::path dir = folder;
    if (name.has_parent_path())
        dir = name.is_absolute() ? name.parent_path() : folder / name.parent_path();
    std::string file = name.filename().string();
    if (file.find('.') == std::string::npos)
        file += ".DB";
    std::error_code ec;
    fs::path exact = dir / file;
    const fs::file_status status = fs::status(exact, ec);
    if (fs::exists(status)) {
        isFile = fs::is_regular_file(status);
        return exact;
    }
    const std::string found = folderNames().find(dir, file);
    if (found.empty()) {
        isFile = false;
        return exact;
    }
    fs::path p = dir / found;
    isFile = fs::is_regular_file(p, ec);
    return p;
}

} // namespace

fs::path ResolveTableFile(const fs::path& folder, const std::string& tableName) {
    bool isFile;
    return resolveTableFile(folder, tableName, isFile);
}

bool TableFileExists(const fs::path& folder, const std::string& tableName) {
    bool isFile;
    resolveTableFile(folder, tableName, isFile);
    return isFile;
}

// --- TTable ---

TTable::TTable() = default;

TTable::~TTable() {
    try {
        Close();
    } catch (...) {
    }
    if (masterSource_ && masterSub_)
        masterSource_->Unsubscribe(masterSub_);
}

void TTable::checkInactive(const char* what) const {
    if (Active())
        throw EDatabaseError(std::string("Cannot perform this operation on an open dataset (") + what + ")");
}

void TTable::SetDatabaseName(const std::string& name) {
    checkInactive("DatabaseName");
    databaseName_ = name;
}

void TTable::SetTableName(const std::string& name) {
    checkInactive("TableName");
    tableName_ = name;
}

void TTable::SetExclusive(bool on) {
    checkInactive("Exclusive");
    exclusive_ = on;
}

void TTable::SetReadOnly(bool on) {
    checkInactive("ReadOnly");
    readOnly_ = on;
}

TDatabase& TTable::Database() {
    if (database_)
        return *database_;
    return Session().OpenDatabase(databaseName_);
}

fs::path TTable::resolvePath(bool) {
    fs::path dir = database_ ? database_->Directory() : Session().DatabaseDirectory(databaseName_);
    return ResolveTableFile(dir, tableName_);
}

fs::path TTable::FilePath() {
    return resolvePath(false);
}

fs::path TTable::OpenFilePath() const {
    return file_ ? file_->Path() : fs::path();
}

bool TTable::Exists() {
    return TableFileExists(database_ ? database_->Directory() : Session().DatabaseDirectory(databaseName_),
                           tableName_);
}

std::shared_ptr<TableFile> TTable::openFile(bool) {
    return file_ ? file_ : TableFile::Open(resolvePath(true));
}

void TTable::doOpen() {
    if (tableName_.empty())
        throw EDatabaseError("Missing TableName property");
    TDatabase& db = Session().OpenDatabase(databaseName_);
    database_ = &db;
    db.DataSetOpened(this);
    try {
        auto file = TableFile::Open(resolvePath(true));
        if (file->exclusive || (exclusive_ && file->users > 0))
            throw EDBEngineError("Table is busy.\nTable: " + file->Path().string(), {dbierr::TableBusy});
        if (exclusive_)
            file->SetExclusiveLock(true);
        file->exclusive = exclusive_;
        ++file->users;
        file_ = file;
        fieldDefs_.Clear();
        for (const auto& d : file_->Fields())
            fieldDefs_.Add(d.Name, d.DataType, d.Size, d.Required);
        indexDefs_ = file_->Indexes();
        std::vector<TFieldDef> defs(file_->Fields().begin(), file_->Fields().end());
        buildFields(defs);
        selectIndex();
        rangeSet_ = false;
        masterRange_ = false;
        if (masterSource_) {
            subscribeMaster();
            applyMasterRange();
        }
    } catch (...) {
        doClose();
        throw;
    }
}

void TTable::doClose() {
    if (masterSource_ && masterSub_) {
        masterSource_->Unsubscribe(masterSub_);
        masterSub_ = 0;
    }
    if (file_) {
        --file_->users;
        if (file_->exclusive && exclusive_) {
            file_->exclusive = false;
            try {
                file_->SetExclusiveLock(false);
            } catch (...) {
            }
        }
        file_.reset();
    }
    rowid_ = 0;
    readState_ = {};
    keyCols_.clear();
    releaseDatabase();
}

void TTable::releaseDatabase() {
    TDatabase* db = database_;
    database_ = nullptr;
    if (db)
        db->DataSetClosed(this);
}

void TTable::selectIndex() {
    keyCols_.clear();
    uniqueOrder_ = false;
    auto fieldIndex = [this](const std::string& n) {
        int i = file_->Fields().IndexOf(n);
        if (i < 0)
            throw EDatabaseError("Field '" + n + "' not found");
        return i;
    };
    const TIndexDef* ix = nullptr;
    if (!indexName_.empty()) {
        int i = indexDefs_.IndexOf(indexName_);
        if (i < 0 || indexName_.empty())
            throw EDBEngineError("Index does not exist.\nIndex: " + indexName_, {10022});
        ix = &indexDefs_[i];
    } else if (!indexFieldNames_.empty()) {
        auto wanted = splitNames(indexFieldNames_);
        // The first index that starts with these fields gives the order (and its options).
        for (const auto& d : indexDefs_) {
            auto have = d.FieldList();
            if (have.size() < wanted.size())
                continue;
            bool match = true;
            for (size_t k = 0; k < wanted.size() && match; ++k)
                match = SameText(have[k], wanted[k]);
            if (match) {
                ix = &d;
                break;
            }
        }
        if (!ix) {
            for (const auto& n : wanted)
                keyCols_.push_back({fieldIndex(n), false, false});
            return;
        }
    } else {
        ix = indexDefs_.Primary();
    }
    if (!ix)
        return;
    for (const auto& n : ix->FieldList()) {
        int f = fieldIndex(n);
        keyCols_.push_back(
            {f, (ix->Options & ixDescending) != 0,
             (ix->Options & ixCaseInsensitive) != 0 && IsStringType(file_->Fields()[f].DataType)});
    }
    uniqueOrder_ = (ix->Options & (ixPrimary | ixUnique)) != 0;
}

void TTable::SetIndexName(const std::string& name) {
    if (SameText(name, indexName_) && indexFieldNames_.empty())
        return;
    if (Active()) {
        changeOrder(name, {});
        return;
    }
    indexName_ = name;
    indexFieldNames_.clear();
}

void TTable::SetIndexFieldNames(const std::string& names) {
    if (Active()) {
        changeOrder({}, names);
        return;
    }
    indexFieldNames_ = names;
    indexName_.clear();
}

// Follows the master's scrolling and changes (as a link: also while its controls are disabled).
void TTable::subscribeMaster() {
    masterSub_ = masterSource_->Subscribe(
        [this](TDataEvent e, TField*) {
            if (e == deDataSetChange || e == deDataSetScroll || e == deRecordChange)
                masterChanged();
        },
        true);
}

// An open table takes another order (an index by name, or by its fields); a
// refused one leaves the old order in place. The range ends, and the current
// record stays current in the new order.
void TTable::changeOrder(const std::string& name, const std::string& fields) {
    CheckBrowseMode();
    ReadUnread(); // in the order it was deleted in
    std::string keepName = indexName_, keepFields = indexFieldNames_;
    indexName_ = name;
    indexFieldNames_ = fields;
    try {
        selectIndex();
    } catch (...) {
        indexName_ = keepName;
        indexFieldNames_ = keepFields;
        selectIndex();
        throw;
    }
    rangeSet_ = false;
    if (hasRecord()) {
        fetchCurrent();
        notify(deDataSetChange);
    } else {
        resync();
    }
}

int TTable::IndexFieldCount() const {
    return static_cast<int>(keyCols_.size());
}

TField& TTable::IndexFields(int i) const {
    return Fields(keyCols_.at(i).field);
}

std::vector<std::string> TTable::GetIndexNames() {
    if (!Active())
        UpdateFieldDefs();
    std::vector<std::string> out;
    for (const auto& d : indexDefs_)
        if (!d.Name.empty())
            out.push_back(d.Name);
    return out;
}

void TTable::UpdateFieldDefs() {
    auto f = openFile(true);
    fieldDefs_.Clear();
    for (const auto& d : f->Fields())
        fieldDefs_.Add(d.Name, d.DataType, d.Size, d.Required);
    indexDefs_ = f->Indexes();
}

void TTable::CreateTable() {
    checkInactive("CreateTable");
    TableFile::Create(resolvePath(false), fieldDefs_, indexDefs_);
}

void TTable::DeleteTable() {
    checkInactive("DeleteTable");
    fs::path p = resolvePath(true);
    std::error_code ec;
    if (!fs::exists(p, ec))
        throw EDBEngineError("Table does not exist.\nFile: " + p.string(), {dbierr::NoSuchTable});
    if (!TableFile::ReleaseRetained(p) || TableFile::IsOpenHere(p))
        throw EDBEngineError("Table is busy.\nTable: " + p.string(), {dbierr::TableBusy});
    fs::remove(p, ec);
    TableFile::RemoveCompanions(p);
}

void TTable::EmptyTable() {
    if (Active())
        CheckBrowseMode();
    auto f = openFile(true);
    TDatabase* db = database_ ? database_ : Session().FindDatabase(databaseName_);
    if (db && db->InTransaction())
        db->EnlistWrite(f);
    f->Exec(std::string("DELETE FROM ") + db::kDataTable);
    if (Active())
        resync();
}

void TTable::AddIndex(const std::string& name, const std::string& fields, TIndexOptions options) {
    auto f = openFile(true);
    f->AddIndex({name, fields, options});
    indexDefs_ = f->Indexes();
}

void TTable::DeleteIndex(const std::string& name) {
    if (Active())
        ReadUnread();
    auto f = openFile(true);
    f->DeleteIndex(name);
    indexDefs_ = f->Indexes();
    if (Active())
        selectIndex();
}

// --- SQL building ---

namespace {

std::string colRef(const TableFile& f, const KeyCol& k) {
    std::string c = f.QuotedName(k.field);
    return k.nocase ? c + " COLLATE NOCASE" : c;
}

} // namespace

TTable::Cond TTable::rangeCond() const {
    Cond c;
    auto eq = [&](size_t i, const Value& v) {
        const KeyCol& k = keyCols_[i];
        bool text = isTextType(file_->Fields()[k.field].DataType);
        if (v.index() == 0) {
            c.add(file_->QuotedName(k.field) + " IS NULL");
        } else {
            c.add(colRef(*file_, k) + " = ?");
            c.binds.push_back({v, text});
        }
    };
    if (masterRange_)
        for (size_t i = 0; i < masterValues_.size() && i < keyCols_.size(); ++i)
            eq(i, masterValues_[i]);
    if (rangeSet_) {
        size_t n = std::min({rangeStart_.size(), rangeEnd_.size(), keyCols_.size()});
        size_t i = 0;
        while (i < n && rangeStart_[i] == rangeEnd_[i]) {
            eq(i, rangeStart_[i]);
            ++i;
        }
        // From the first field where start and end differ: start <= key <= end, compared
        // field by field as the index orders them.
        auto bound = [&](const std::vector<Value>& vals, bool lower) {
            std::string sql;
            std::vector<Cond::Bind> binds;
            for (size_t j = n; j-- > i;) {
                const KeyCol& k = keyCols_[j];
                std::string col = colRef(*file_, k);
                std::string name = file_->QuotedName(k.field);
                bool text = isTextType(file_->Fields()[k.field].DataType);
                const Value& v = vals[j];
                std::string strict, loose, eqs;
                std::vector<Cond::Bind> sb, eb;
                if (v.index() == 0) {
                    strict = lower ? name + " IS NOT NULL" : "0";
                    eqs = name + " IS NULL";
                } else {
                    strict = lower ? col + " > ?" : "(" + col + " < ? OR " + name + " IS NULL)";
                    sb.push_back({v, text});
                    eqs = col + " = ?";
                    eb.push_back({v, text});
                }
                std::string next;
                std::vector<Cond::Bind> nb;
                if (sql.empty()) {
                    // Last field: inclusive.
                    if (v.index() == 0) {
                        next = lower ? "1" : name + " IS NULL";
                    } else {
                        next = lower ? col + " >= ?" : "(" + col + " <= ? OR " + name + " IS NULL)";
                        nb.push_back({v, text});
                    }
                } else {
                    next = "(" + strict + " OR (" + eqs + " AND " + sql + "))";
                    nb = sb;
                    nb.insert(nb.end(), eb.begin(), eb.end());
                    nb.insert(nb.end(), binds.begin(), binds.end());
                }
                sql = next;
                binds = nb;
            }
            Cond b;
            b.sql = sql;
            b.binds = binds;
            return b;
        };
        if (i < n) {
            c.add(bound(rangeStart_, true));
            c.add(bound(rangeEnd_, false));
        }
    }
    return c;
}

namespace {

std::string orderBy(const TableFile& f, const std::vector<KeyCol>& keys, bool forward) {
    std::string s;
    for (const auto& k : keys) {
        s += colRef(f, k);
        s += (k.desc == forward) ? " DESC, " : ", ";
    }
    s += forward ? "rowid" : "rowid DESC";
    return s;
}

} // namespace

void TTable::loadRow(void* stmtPtr) {
    auto* st = static_cast<sqlite3_stmt*>(stmtPtr);
    rowid_ = sqlite3_column_int64(st, 0);
    for (int i = 0; i < FieldCount(); ++i)
        fields_[i]->LoadRaw(readColumn(st, i + 1, fields_[i]->DataType()));
}

// Runs SELECT ... WHERE range AND where ORDER BY (index order) LIMIT 1, past the
// first `skip` rows, and loads the row.
bool TTable::fetchWhere(const Cond& where, bool forward, int skip) {
    Cond c = rangeCond();
    c.add(where);
    std::string sql = file_->SelectSql();
    if (!c.sql.empty())
        sql += " WHERE " + c.sql;
    sql += " ORDER BY " + orderBy(*file_, keyCols_, forward) + " LIMIT 1";
    if (skip > 0)
        sql += " OFFSET ?";
    Stmt st = file_->Prepare(sql);
    std::vector<std::string> keep;
    const int next = c.bindTo(st, keep);
    if (skip > 0)
        sqlite3_bind_int(st, next, skip);
    // Taken before the read: a commit after it changes the state, so an equal state
    // later means the row read is the row stored.
    db::RowState state = file_->State();
    int rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        loadRow(st.get());
        readState_ = state;
        return true;
    }
    if (rc != SQLITE_DONE)
        file_->Fail(rc, "Table: " + tableName_);
    return false;
}

int TTable::Scan(bool backward, const std::function<bool(const TBookmark&)>& visit, const TBookmark* after,
                 bool idsOnly) {
    checkActive();
    if (State() != dsBrowse)
        throw EDatabaseError("Dataset not in browse mode");
    ReadUnread();
    readState_ = {};
    const std::int64_t keepRowid = rowid_;
    std::vector<Value> keepValues;
    for (const auto& f : fields_)
        keepValues.push_back(f->RawValue());
    struct Restore {
        TTable& t;
        std::int64_t rowid;
        std::vector<Value>& values;
        ~Restore() {
            t.rowid_ = rowid;
            for (size_t i = 0; i < values.size(); ++i)
                t.fields_[i]->LoadRaw(std::move(values[i]));
        }
    } restore{*this, keepRowid, keepValues};

    // From the start: one statement; after a record: one statement per key level.
    std::vector<Cond> parts;
    if (!after) {
        parts.emplace_back();
    } else {
        Cond at;
        at.add("rowid = ?");
        at.binds.push_back({Value{after->id}, false});
        if (!fetchWhere(at, true))
            return -1;
        const std::vector<Value> key = currentKey();
        const int n = static_cast<int>(key.size());
        for (int level = n; level >= 0; --level)
            for (bool nulls : {false, true}) {
                Cond c;
                if (levelCond(c, !backward, false, key, n, level, after->id, nulls))
                    parts.push_back(std::move(c));
            }
    }
    int visited = 0;
    for (const Cond& part : parts) {
        Cond c = rangeCond();
        c.add(part);
        const std::string& all = file_->SelectSql();
        std::string sql = idsOnly ? "SELECT rowid" + all.substr(all.rfind(" FROM ")) : all;
        if (!c.sql.empty())
            sql += " WHERE " + c.sql;
        sql += " ORDER BY " + orderBy(*file_, keyCols_, !backward);
        // Kept prepared as the moves' statements are: one still in use further up the
        // stack (a visitor's own scan of the same records) leaves this one a statement
        // of its own.
        Stmt st = file_->Prepare(sql);
        int rc;
        std::vector<std::string> keep;
        c.bindTo(st, keep);
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            if (idsOnly)
                rowid_ = sqlite3_column_int64(st.get(), 0);
            else
                loadRow(st.get());
            ++visited;
            if (!visit({rowid_, true}))
                return visited;
        }
        if (rc != SQLITE_DONE)
            file_->Fail(rc, "Table: " + tableName_);
    }
    return visited;
}

// The records after `key` (before it, backwards) at one key level: the first `level`
// fields equal the key's and the next one comes later; at the full level the same key
// and, unless `inclusive`, a later rowid than `rowid`. False when the level can hold
// no record. The levels from keyCount down to 0 hold the records after the key in
// index order, one level after the other; within a level, where the next field's
// later records are smaller values and then nulls, `nulls` asks for the nulls.
bool TTable::levelCond(Cond& c, bool forward, bool inclusive, const std::vector<Value>& key, int keyCount,
                       int level, std::int64_t rowid, bool nulls) const {
    const int n = keyCount;
    for (int i = 0; i < level && i < n; ++i) {
        const KeyCol& k = keyCols_[i];
        bool text = isTextType(file_->Fields()[k.field].DataType);
        if (key[i].index() == 0) {
            c.add(file_->QuotedName(k.field) + " IS NULL");
        } else {
            c.add(colRef(*file_, k) + " = ?");
            c.binds.push_back({key[i], text});
        }
    }
    if (level == n) {
        if (nulls)
            return false;
        if (!inclusive) {
            const bool anyNull =
                std::any_of(key.begin(), key.begin() + n, [](const Value& v) { return v.index() == 0; });
            if (uniqueOrder_ && !anyNull && n == static_cast<int>(keyCols_.size()) && n > 0)
                return false; // a unique key has no other record with the same values
            c.add(forward ? "rowid > ?" : "rowid < ?");
            c.binds.push_back({Value{rowid}, false});
        }
        return true;
    }
    const KeyCol& k = keyCols_[level];
    bool text = isTextType(file_->Fields()[k.field].DataType);
    std::string name = file_->QuotedName(k.field);
    bool ascending = forward ? !k.desc : k.desc;
    // In ascending order nulls come first. Going down from a value, the smaller
    // values come before the nulls: two parts, each an index range (one condition
    // "< ? OR IS NULL" is no range, and its query reads the whole table).
    if (key[level].index() == 0) {
        if (!ascending || nulls)
            return false;
        c.add(name + " IS NOT NULL");
    } else if (ascending) {
        if (nulls)
            return false;
        c.add(colRef(*file_, k) + " > ?");
        c.binds.push_back({key[level], text});
    } else if (!nulls) {
        c.add(colRef(*file_, k) + " < ?");
        c.binds.push_back({key[level], text});
    } else {
        c.add(name + " IS NULL");
    }
    return true;
}

// The next (or previous) record after `key` in index order. With `inclusive`, records
// whose first `keyCount` fields equal the key count as well (nearest search); otherwise
// the current rowid breaks ties. One indexed query per key level, most specific first.
bool TTable::stepFrom(bool forward, bool inclusive, const std::vector<Value>& key, int keyCount) {
    for (int level = keyCount; level >= 0; --level)
        for (bool nulls : {false, true}) {
            Cond c;
            if (levelCond(c, forward, inclusive, key, keyCount, level, rowid_, nulls) &&
                fetchWhere(c, forward))
                return true;
        }
    return false;
}

std::vector<Value> TTable::keyValues(const std::vector<TVariant>& values) const {
    if (values.size() > keyCols_.size())
        throw EDatabaseError("Too many key values for the index");
    std::vector<Value> out;
    for (size_t i = 0; i < values.size(); ++i)
        out.push_back(fields_[keyCols_[i].field]->Coerce(values[i]));
    return out;
}

// --- cursor ---

bool TTable::fetchFirst() {
    return fetchWhere({}, true);
}
bool TTable::fetchLast() {
    return fetchWhere({}, false);
}

// The current record's values of the index fields.
std::vector<Value> TTable::currentKey() const {
    std::vector<Value> key;
    for (const auto& k : keyCols_)
        key.push_back(fields_[k.field]->RawValue());
    return key;
}

bool TTable::fetchNext() {
    const std::vector<Value> key = currentKey();
    return stepFrom(true, false, key, static_cast<int>(key.size()));
}

bool TTable::fetchPrior() {
    const std::vector<Value> key = currentKey();
    return stepFrom(false, false, key, static_cast<int>(key.size()));
}

bool TTable::fetchRecNo(int recNo) {
    if (recNo < 1)
        return false;
    return fetchWhere({}, true, recNo - 1);
}

bool TTable::currentIsFresh() {
    return hasRecord() && file_ && readState_.Same(file_->State());
}

bool TTable::fetchCurrent() {
    if (!hasRecord())
        return false;
    Cond c;
    c.add("rowid = ?");
    c.binds.push_back({Value{rowid_}, false});
    return fetchWhere(c, true);
}

// The number of records in the range that meet `where`.
int TTable::countWhere(const Cond& where) {
    Cond c = rangeCond();
    c.add(where);
    std::string sql = std::string("SELECT COUNT(*) FROM ") + db::kDataTable;
    if (!c.sql.empty())
        sql += " WHERE " + c.sql;
    Stmt st = file_->Prepare(sql);
    std::vector<std::string> keep;
    c.bindTo(st, keep);
    int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW)
        file_->Fail(rc, "Table: " + tableName_);
    return sqlite3_column_int(st, 0);
}

int TTable::RecordCount() {
    checkActive();
    return countWhere({});
}

int TTable::RecNo() {
    checkActive();
    if (!hasRecord() || State() == dsInsert)
        return 0;
    // Records before the current one in index order: one OR branch per key level.
    Cond before;
    std::string ors;
    size_t n = keyCols_.size();
    for (size_t level = 0; level <= n; ++level) {
        Cond c;
        for (size_t i = 0; i < level; ++i) {
            const KeyCol& k = keyCols_[i];
            const Value& v = fields_[k.field]->RawValue();
            if (v.index() == 0) {
                c.add(file_->QuotedName(k.field) + " IS NULL");
            } else {
                c.add(colRef(*file_, k) + " = ?");
                c.binds.push_back({v, isTextType(file_->Fields()[k.field].DataType)});
            }
        }
        if (level == n) {
            c.add("rowid < ?");
            c.binds.push_back({Value{rowid_}, false});
        } else {
            const KeyCol& k = keyCols_[level];
            const Value& v = fields_[k.field]->RawValue();
            std::string name = file_->QuotedName(k.field);
            bool text = isTextType(file_->Fields()[k.field].DataType);
            bool ascending = !k.desc;
            if (v.index() == 0) {
                if (ascending)
                    continue;
                c.add(name + " IS NOT NULL");
            } else if (ascending) {
                c.add("(" + colRef(*file_, k) + " < ? OR " + name + " IS NULL)");
                c.binds.push_back({v, text});
            } else {
                c.add(colRef(*file_, k) + " > ?");
                c.binds.push_back({v, text});
            }
        }
        ors += ors.empty() ? "(" + c.sql + ")" : " OR (" + c.sql + ")";
        before.binds.insert(before.binds.end(), c.binds.begin(), c.binds.end());
    }
    before.sql = ors;
    return countWhere(before) + 1;
}

// --- writing ---

void TTable::doInsertRecord() {
    readState_ = {};
    if (database_ && database_->InTransaction())
        database_->EnlistWrite(file_);
    const TFieldDefs& defs = file_->Fields();
    int autoInc = file_->AutoIncField();
    // A further autoincrement field left blank takes the next number in the statement.
    bool computed = false;
    for (int i = 0; i < defs.Count() && !computed; ++i)
        computed = defs[i].DataType == ftAutoInc && i != autoInc && fields_[i]->IsNull();
    std::vector<std::string> keep;
    auto run = [&](sqlite3_stmt* st, const std::vector<int>& bound) {
        int p = 1;
        for (int i : bound)
            bindValue(st, p++, fields_[i]->RawValue(), isTextType(defs[i].DataType), keep);
        int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE)
            file_->Fail(rc, "Table: " + tableName_);
    };
    if (!computed) {
        Stmt st = file_->PrepareInsert();
        int p = 1;
        for (int i = 0; i < defs.Count(); ++i)
            bindValue(st, p++, fields_[i]->RawValue(), isTextType(defs[i].DataType), keep);
        int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE)
            file_->Fail(rc, "Table: " + tableName_);
    } else {
        std::string sql = std::string("INSERT INTO ") + db::kDataTable + " (";
        std::string vals;
        std::vector<int> bound;
        for (int i = 0; i < defs.Count(); ++i) {
            std::string sep = i ? ", " : "";
            sql += sep + TableFile::Quote(defs[i].Name);
            if (defs[i].DataType == ftAutoInc && i != autoInc && fields_[i]->IsNull()) {
                vals += sep + "(SELECT IFNULL(MAX(" + TableFile::Quote(defs[i].Name) + "),0)+1 FROM " +
                        db::kDataTable + ")";
            } else {
                vals += sep + "?";
                bound.push_back(i);
            }
        }
        sql += ") VALUES (" + vals + ")";
        Stmt st = file_->Prepare(sql);
        run(st, bound);
    }
    rowid_ = sqlite3_last_insert_rowid(file_->Handle());
    if (autoInc >= 0)
        fields_[autoInc]->LoadRaw(Value{rowid_});
    if (computed)
        fetchCurrent(); // read back the numbers the statement assigned
}

void TTable::doUpdateRecord() {
    readState_ = {};
    if (database_ && database_->InTransaction())
        database_->EnlistWrite(file_);
    const TFieldDefs& defs = file_->Fields();
    // Only the fields whose values differ from the record the edit read are written:
    // SQLite then rewrites only the indexes over them, and a field nobody changed keeps
    // what another connection may have written since. A post that changed no value
    // writes the whole record, as it always did.
    std::vector<int> changed;
    for (int i = 0; i < defs.Count(); ++i)
        if (static_cast<size_t>(i) >= saved_.size() || fields_[i]->RawValue() != saved_[i])
            changed.push_back(i);
    const bool whole = changed.empty() || static_cast<int>(changed.size()) == defs.Count();
    if (whole) {
        changed.resize(defs.Count());
        for (int i = 0; i < defs.Count(); ++i)
            changed[i] = i;
    }
    Stmt st = whole ? file_->PrepareUpdate() : file_->PrepareUpdate(changed);
    std::vector<std::string> keep;
    int p = 1;
    for (int i : changed)
        bindValue(st, p++, fields_[i]->RawValue(), isTextType(defs[i].DataType), keep);
    sqlite3_bind_int64(st, p, rowid_);
    int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE)
        file_->Fail(rc, "Table: " + tableName_);
    if (sqlite3_changes(file_->Handle()) == 0)
        throw EDBEngineError(dbierr::RecordDeleted, "Record/Key deleted.");
    int autoInc = file_->AutoIncField();
    if (autoInc >= 0 && !fields_[autoInc]->IsNull())
        rowid_ = fields_[autoInc]->AsLargeInt();
}

void TTable::doDeleteRecord() {
    readState_ = {};
    if (database_ && database_->InTransaction())
        database_->EnlistWrite(file_);
    Stmt st = file_->Prepare(std::string("DELETE FROM ") + db::kDataTable + " WHERE rowid = ?");
    sqlite3_bind_int64(st, 1, rowid_);
    int rc = sqlite3_step(st);
    if (rc != SQLITE_DONE)
        file_->Fail(rc, "Table: " + tableName_);
    if (sqlite3_changes(file_->Handle()) == 0)
        throw EDBEngineError(dbierr::RecordDeleted, "Record/Key deleted.");
}

void TTable::doNewRecord() {
    readState_ = {};
    if (!masterRange_)
        return;
    for (size_t i = 0; i < masterValues_.size() && i < keyCols_.size(); ++i)
        fields_[keyCols_[i].field]->LoadRaw(masterValues_[i]);
}

// --- bookmarks, search, ranges ---

TBookmark TTable::doGetBookmark() {
    return {rowid_, true};
}

bool TTable::doGotoBookmark(const TBookmark& b) {
    Cond c;
    c.add("rowid = ?");
    c.binds.push_back({Value{b.id}, false});
    return fetchWhere(c, true);
}

bool TTable::doLocate(const std::vector<int>& fields, const std::vector<TVariant>& values,
                      TLocateOptions options) {
    Cond c;
    for (size_t i = 0; i < fields.size(); ++i) {
        const TField& f = *fields_[fields[i]];
        std::string name = TableFile::Quote(f.FieldName());
        Value v = f.Coerce(values[i]);
        bool text = isTextType(f.DataType());
        if (v.index() == 0) {
            c.add(name + " IS NULL");
            continue;
        }
        if (!text && (options & loPartialKey) && values[i].IsString() &&
            (IsIntegerType(f.DataType()) || IsFloatType(f.DataType()))) {
            // A typed number matches by the leading characters of the stored
            // number's text: "4900" finds 4900000000013.
            const std::string typed = values[i].AsString();
            c.add("substr(CAST(" + name + " AS TEXT), 1, " + std::to_string(typed.size()) + ") = ?");
            c.binds.push_back({Value{typed}, true});
            continue;
        }
        std::string col = name;
        if (text && (options & loPartialKey))
            col = "substr(" + name + ", 1, " + std::to_string(std::get<3>(v).size()) + ")";
        if (text && (options & loCaseInsensitive))
            col += " COLLATE NOCASE";
        c.add(col + " = ?");
        c.binds.push_back({v, text});
    }
    return fetchWhere(c, true);
}

bool TTable::FindKey(const std::vector<TVariant>& values) {
    checkActive();
    CheckBrowseMode();
    auto key = keyValues(values);
    Cond c;
    for (size_t i = 0; i < key.size(); ++i) {
        const KeyCol& k = keyCols_[i];
        if (key[i].index() == 0) {
            c.add(file_->QuotedName(k.field) + " IS NULL");
        } else {
            c.add(colRef(*file_, k) + " = ?");
            c.binds.push_back({key[i], isTextType(file_->Fields()[k.field].DataType)});
        }
    }
    fire(BeforeScroll);
    bool found = fetchWhere(c, true);
    if (found) {
        setHasRecord(true);
        eof_ = bof_ = false;
        notify(deDataSetScroll);
    }
    fire(AfterScroll);
    return found;
}

void TTable::FindNearest(const std::vector<TVariant>& values) {
    checkActive();
    CheckBrowseMode();
    ReadUnread();
    auto key = keyValues(values);
    fire(BeforeScroll);
    bool found = stepFrom(true, true, key, static_cast<int>(key.size()));
    if (!found)
        found = fetchLast();
    setHasRecord(found || hasRecord());
    if (found) {
        eof_ = bof_ = false;
        notify(deDataSetScroll);
    }
    fire(AfterScroll);
}

void TTable::SetKey() {
    checkActive();
    CheckBrowseMode();
    ReadUnread();
    readState_ = {};
    keySaved_.clear();
    for (const auto& f : fields_)
        keySaved_.push_back(f->RawValue());
    clearFields();
    setState(dsSetKey);
}

namespace {
std::vector<TVariant> takeKey(const std::vector<std::unique_ptr<TField>>& fields,
                              const std::vector<KeyCol>& keys) {
    std::vector<TVariant> out;
    for (const auto& k : keys) {
        if (fields[k.field]->IsNull())
            break;
        out.push_back(fields[k.field]->AsVariant());
    }
    return out;
}
} // namespace

bool TTable::GotoKey() {
    if (State() != dsSetKey)
        throw EDatabaseError("Dataset not in key-setting mode");
    auto key = takeKey(fields_, keyCols_);
    for (size_t i = 0; i < fields_.size() && i < keySaved_.size(); ++i)
        fields_[i]->LoadRaw(keySaved_[i]);
    setState(dsBrowse);
    return FindKey(key);
}

void TTable::GotoNearest() {
    if (State() != dsSetKey)
        throw EDatabaseError("Dataset not in key-setting mode");
    auto key = takeKey(fields_, keyCols_);
    for (size_t i = 0; i < fields_.size() && i < keySaved_.size(); ++i)
        fields_[i]->LoadRaw(keySaved_[i]);
    setState(dsBrowse);
    FindNearest(key);
}

void TTable::SetRange(const std::vector<TVariant>& startValues, const std::vector<TVariant>& endValues) {
    checkActive();
    CheckBrowseMode();
    rangeStart_ = keyValues(startValues);
    rangeEnd_ = keyValues(endValues);
    rangeSet_ = true;
    resync();
}

void TTable::CancelRange() {
    checkActive();
    CheckBrowseMode();
    if (!rangeSet_)
        return;
    rangeSet_ = false;
    rangeStart_.clear();
    rangeEnd_.clear();
    resync();
}

// --- master-detail ---

void TTable::SetMasterSource(TDataSource* ds) {
    if (ds == masterSource_)
        return;
    if (masterSource_ && masterSub_)
        masterSource_->Unsubscribe(masterSub_);
    masterSub_ = 0;
    masterSource_ = ds;
    if (Active()) {
        if (masterSource_)
            subscribeMaster();
        masterRange_ = false;
        applyMasterRange();
        resync();
    }
}

void TTable::SetMasterFields(const std::string& names) {
    masterFields_ = names;
    if (Active()) {
        masterRange_ = false;
        applyMasterRange();
        resync();
    }
}

// Takes the master's current values of MasterFields as the range of the leading key fields.
void TTable::applyMasterRange() {
    masterValues_.clear();
    masterRange_ = false;
    if (!masterSource_ || masterFields_.empty())
        return;
    auto names = splitNames(masterFields_);
    if (names.size() > keyCols_.size())
        throw EDatabaseError("MasterFields has more fields than the index of " + tableName_);
    TDataSet* master = masterSource_->DataSet();
    for (size_t i = 0; i < names.size(); ++i) {
        TVariant v;
        if (master && master->Active() && (master->hasRecord() || master->State() == dsInsert)) {
            TField& mf = master->FieldByName(names[i]);
            v = mf.AsVariant();
        }
        masterValues_.push_back(fields_[keyCols_[i].field]->Coerce(v));
    }
    masterRange_ = true;
}

void TTable::masterChanged() {
    if (!Active())
        return;
    auto before = masterValues_;
    bool had = masterRange_;
    applyMasterRange();
    if (had == masterRange_ && before == masterValues_)
        return;
    if (State() == dsEdit || State() == dsInsert)
        Post();
    resync();
}

} // namespace ecr
