#include "platform/db/TableFile.h"

#include "platform/base/Ansi.h"
#include "platform/db/DbError.h"

#include <sqlite3.h>

#include <map>
#include <mutex>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ecr::db {
namespace {

std::map<std::string, std::weak_ptr<TableFile>> &registry() {
    static std::map<std::string, std::weak_ptr<TableFile>> r;
    return r;
}

std::string keyOf(const fs::path &p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    return (ec ? p : c).string();
}

constexpr int kBusyTimeoutMs = 15000;

void configure(sqlite3 *db) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    // A rollback journal keeps a commit whole when the program dies (its hot
    // journal undoes a half transaction on the next open), and a table stays one
    // file. Commits do not wait for the disk: every session shares the one thread,
    // and a sync of 20 ms a commit would hold all of them (the file engine the
    // tables come from never synced either).
    TableFile::Exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=OFF; PRAGMA cache_size=-16000");
}

} // namespace

void RaiseSqlite(sqlite3 *db, int rc, const std::string &what) {
    std::string msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    int primary = rc & 0xff;
    if (primary == SQLITE_CONSTRAINT) {
        if (rc == SQLITE_CONSTRAINT_UNIQUE || rc == SQLITE_CONSTRAINT_PRIMARYKEY)
            throw EDBKeyViolation(what);
        throw EDBEngineError("Constraint failed.\n" + msg, {dbierr::KeyViolation});
    }
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        throw EDBEngineError("Table is busy.\n" + what, {dbierr::TableBusy});
    if (primary == SQLITE_CANTOPEN)
        throw EDBEngineError("File does not exist.\n" + what, {dbierr::NoSuchFile});
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        throw EDBEngineError("Corrupt table file.\n" + what, {dbierr::InvalidTable});
    throw EDBEngineError(msg + "\n" + what, {dbierr::EngineFailure});
}

Stmt::~Stmt() {
    if (!s_)
        return;
    if (owned_) {
        sqlite3_finalize(s_);
    } else {
        sqlite3_reset(s_);
        sqlite3_clear_bindings(s_);
    }
}

TableFile::~TableFile() {
    for (auto &[sql, st] : cache_)
        sqlite3_finalize(st);
    if (db_)
        sqlite3_close_v2(db_);
    auto &r = registry();
    auto it = r.find(keyOf(path_));
    if (it != r.end() && it->second.expired())
        r.erase(it);
}

bool TableFile::IsOpenHere(const fs::path &path) {
    auto it = registry().find(keyOf(path));
    return it != registry().end() && !it->second.expired();
}

std::shared_ptr<TableFile> TableFile::Open(const fs::path &path) {
    std::string key = keyOf(path);
    auto &r = registry();
    if (auto it = r.find(key); it != r.end())
        if (auto sp = it->second.lock())
            return sp;
    std::error_code ec;
    if (!fs::is_directory(path.parent_path().empty() ? fs::path(".") : path.parent_path(), ec))
        throw EDBEngineError("File does not exist.\nPath: " + path.parent_path().string(),
                             {dbierr::NoSuchFile});
    if (!fs::is_regular_file(path, ec))
        throw EDBEngineError("Table does not exist.\nFile: " + path.string(), {dbierr::NoSuchTable});
    std::shared_ptr<TableFile> tf(new TableFile());
    tf->path_ = path;
    int rc = sqlite3_open_v2(path.c_str(), &tf->db_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK)
        RaiseSqlite(tf->db_, rc, "File: " + path.string());
    configure(tf->db_);
    tf->readDefinitions();
    r[key] = tf;
    return tf;
}

void TableFile::readDefinitions() {
    fields_.Clear();
    indexes_.Clear();
    autoInc_ = -1;
    try {
        {
            Stmt st = Prepare(std::string("SELECT name, type, size, required FROM ") + kFieldsTable +
                              " ORDER BY no");
            while (sqlite3_step(st) == SQLITE_ROW) {
                auto &d = fields_.Add(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)),
                                      FieldTypeFromParadox(sqlite3_column_int(st, 1)),
                                      sqlite3_column_int(st, 2), sqlite3_column_int(st, 3) != 0);
                if (d.DataType == ftAutoInc && autoInc_ < 0)
                    autoInc_ = fields_.Count() - 1;
            }
        }
        Stmt st = Prepare(std::string("SELECT name, fields, options FROM ") + kIndexesTable + " ORDER BY no");
        while (sqlite3_step(st) == SQLITE_ROW)
            indexes_.Add(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)),
                         reinterpret_cast<const char *>(sqlite3_column_text(st, 1)),
                         static_cast<TIndexOptions>(sqlite3_column_int(st, 2)));
    } catch (const EDBEngineError &e) {
        if (e.LastErrorCode() == dbierr::TableBusy)
            throw;
        throw EDBEngineError("Not a table file of this engine.\nFile: " + path_.string(),
                             {dbierr::InvalidTable});
    }
    if (fields_.Count() == 0)
        throw EDBEngineError("Not a table file of this engine.\nFile: " + path_.string(),
                             {dbierr::InvalidTable});
    insertSql_ = std::string("INSERT INTO ") + kDataTable + " (";
    updateSql_ = std::string("UPDATE ") + kDataTable + " SET ";
    std::string vals;
    for (int i = 0; i < fields_.Count(); ++i) {
        std::string sep = i ? ", " : "";
        insertSql_ += sep + Quote(fields_[i].Name);
        vals += sep + "?";
        updateSql_ += sep + Quote(fields_[i].Name) + " = ?";
    }
    insertSql_ += ") VALUES (" + vals + ")";
    updateSql_ += " WHERE rowid = ?";
    insertStmt_ = updateStmt_ = nullptr;
}

Stmt TableFile::PrepareInsert() {
    if (!insertStmt_ || sqlite3_stmt_busy(insertStmt_)) {
        Stmt s = Prepare(insertSql_);
        insertStmt_ = s.get();
        return s;
    }
    return Stmt(insertStmt_, false);
}

Stmt TableFile::PrepareUpdate() {
    if (!updateStmt_ || sqlite3_stmt_busy(updateStmt_)) {
        Stmt s = Prepare(updateSql_);
        updateStmt_ = s.get();
        return s;
    }
    return Stmt(updateStmt_, false);
}

Stmt TableFile::Prepare(const std::string &sql) {
    auto it = cache_.find(sql);
    if (it != cache_.end() && !sqlite3_stmt_busy(it->second))
        return Stmt(it->second, false);
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                &st, nullptr);
    if (rc != SQLITE_OK)
        RaiseSqlite(db_, rc, "File: " + path_.string());
    if (it != cache_.end())
        return Stmt(st, true); // the cached one is in use further up the stack
    cache_.emplace(sql, st);
    return Stmt(st, false);
}

void TableFile::Exec(sqlite3 *db, const std::string &sql) {
    char *err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string what = err ? err : "";
        sqlite3_free(err);
        RaiseSqlite(db, rc, what);
    }
}

void TableFile::Exec(const std::string &sql) {
    char *err = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        Fail(rc, "File: " + path_.string());
}

void TableFile::Fail(int rc, const std::string &what) const {
    RaiseSqlite(db_, rc, what);
}

bool TableFile::InTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}
void TableFile::Begin() {
    Exec("BEGIN IMMEDIATE");
}
void TableFile::CommitTx() {
    if (InTransaction())
        Exec("COMMIT");
}
void TableFile::RollbackTx() {
    if (InTransaction())
        Exec("ROLLBACK");
}

void TableFile::SetExclusiveLock(bool on) {
    if (on) {
        Exec("PRAGMA locking_mode=EXCLUSIVE");
        Exec("BEGIN EXCLUSIVE; COMMIT");
    } else {
        Exec("PRAGMA locking_mode=NORMAL");
        Exec(std::string("SELECT count(*) FROM ") + kFieldsTable); // releases the lock
    }
}

std::string TableFile::Quote(const std::string &ident) {
    std::string out = "\"";
    for (char c : AnsiToUtf8(ident)) {
        if (c == '"')
            out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// Declared types keep the Paradox type readable in any SQLite tool and give the
// column the right affinity.
std::string TableFile::ColumnDecl(const TFieldDef &d, bool rowidAlias) {
    std::string q = Quote(d.Name) + " ";
    switch (d.DataType) {
    case ftString:
        return q + "CHAR(" + std::to_string(d.Size) + ")";
    case ftFloat:
        return q + "FLOAT";
    case ftCurrency:
        return q + "MONEY REAL";
    case ftSmallint:
        return q + "SMALLINT";
    case ftInteger:
        return q + "INTEGER";
    case ftBoolean:
        return q + "BOOLEAN INT";
    case ftDate:
        return q + "DATE REAL";
    case ftTime:
        return q + "TIME REAL";
    case ftDateTime:
        return q + "TIMESTAMP REAL";
    case ftAutoInc:
        return q + (rowidAlias ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "AUTOINC INTEGER");
    case ftMemo:
        return q + "MEMO TEXT";
    case ftFmtMemo:
        return q + "FMTMEMO TEXT";
    case ftBlob:
        return q + "BLOB";
    case ftGraphic:
        return q + "GRAPHIC BLOB";
    case ftBytes:
        return q + "BYTES BLOB(" + std::to_string(d.Size) + ")";
    default:
        return q + "BLOB";
    }
}

std::string TableFile::IndexSql(const TFieldDefs &fields, const TIndexDef &def, int number) {
    auto names = def.FieldList();
    if (names.empty())
        throw EDBEngineError("Index has no fields.\nIndex: " + def.Name, {dbierr::EngineFailure});
    std::string cols;
    for (const auto &n : names) {
        const TFieldDef *f = fields.Find(n);
        if (!f)
            throw EDBEngineError("Field not found in the table.\nField: " + n, {10011});
        if (!cols.empty())
            cols += ", ";
        cols += Quote(f->Name);
        if ((def.Options & ixCaseInsensitive) && IsStringType(f->DataType))
            cols += " COLLATE NOCASE";
        if (def.Options & ixDescending)
            cols += " DESC";
    }
    bool unique = def.Options & (ixPrimary | ixUnique);
    return std::string("CREATE ") + (unique ? "UNIQUE " : "") + "INDEX \"ecr_ix" + std::to_string(number) +
           "\" ON " + kDataTable + " (" + cols + ")";
}

void TableFile::Create(const fs::path &path, const TFieldDefs &fields, const TIndexDefs &indexes) {
    if (IsOpenHere(path))
        throw EDBEngineError("Table is busy.\nTable: " + path.string(), {dbierr::TableBusy});
    if (fields.Count() == 0)
        throw EDatabaseError("Missing field definitions");
    for (int i = 0; i < fields.Count(); ++i) {
        const auto &f = fields[i];
        if (f.DataType == ftUnknown)
            throw EDatabaseError("Field '" + f.Name + "' is of an unknown type");
        if (f.DataType == ftString && (f.Size < 1 || f.Size > 255))
            throw EDBEngineError("Invalid field size.\nField: " + f.Name, {10017});
        if (fields.IndexOf(f.Name) != i)
            throw EDBEngineError("Duplicate field name.\nField: " + f.Name, {10033});
    }
    std::error_code ec;
    if (!fs::is_directory(path.parent_path(), ec))
        throw EDBEngineError("File does not exist.\nPath: " + path.parent_path().string(),
                             {dbierr::NoSuchFile});

    // Built beside the target and renamed over it, so a failure leaves no half table.
    fs::path tmp = path;
    tmp += ".tmp" + std::to_string(getpid());
    fs::remove(tmp, ec);
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_close_v2(db);
        RaiseSqlite(nullptr, rc, "File: " + path.string());
    }
    try {
        sqlite3_extended_result_codes(db, 1);
        int autoInc = -1;
        for (int i = 0; i < fields.Count(); ++i)
            if (fields[i].DataType == ftAutoInc && autoInc < 0)
                autoInc = i;
        std::string sql = "BEGIN; CREATE TABLE ";
        sql += kFieldsTable;
        sql += " (no INTEGER PRIMARY KEY, name TEXT NOT NULL, type INTEGER NOT NULL, typename TEXT, "
               "size INTEGER NOT NULL, required INTEGER NOT NULL); CREATE TABLE ";
        sql += kIndexesTable;
        sql +=
            " (no INTEGER PRIMARY KEY, name TEXT NOT NULL, fields TEXT NOT NULL, options INTEGER NOT NULL); "
            "CREATE TABLE ";
        sql += kDataTable;
        sql += " (";
        for (int i = 0; i < fields.Count(); ++i) {
            if (i)
                sql += ", ";
            sql += ColumnDecl(fields[i], i == autoInc);
        }
        sql += ");";
        Exec(db, sql);
        {
            sqlite3_stmt *st = nullptr;
            std::string ins = std::string("INSERT INTO ") + kFieldsTable + " VALUES (?,?,?,?,?,?)";
            sqlite3_prepare_v2(db, ins.c_str(), -1, &st, nullptr);
            for (int i = 0; i < fields.Count(); ++i) {
                const auto &f = fields[i];
                sqlite3_bind_int(st, 1, i + 1);
                sqlite3_bind_text(st, 2, f.Name.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(st, 3, ParadoxTypeCode(f.DataType));
                sqlite3_bind_text(st, 4, ParadoxTypeName(f.DataType), -1, SQLITE_STATIC);
                sqlite3_bind_int(st, 5, (f.DataType == ftString || f.DataType == ftBytes) ? f.Size : 0);
                sqlite3_bind_int(st, 6, f.Required ? 1 : 0);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
        }
        {
            sqlite3_stmt *st = nullptr;
            std::string ins = std::string("INSERT INTO ") + kIndexesTable + " VALUES (?,?,?,?)";
            sqlite3_prepare_v2(db, ins.c_str(), -1, &st, nullptr);
            int n = 0;
            for (const auto &ix : indexes) {
                ++n;
                // An index over the autoincrement field alone is the rowid itself.
                auto names = ix.FieldList();
                bool isRowid = autoInc >= 0 && names.size() == 1 &&
                               SameText(names[0], fields[autoInc].Name) && !(ix.Options & ixDescending);
                if (!isRowid)
                    Exec(db, IndexSql(fields, ix, n));
                else if (!fields.Find(names[0]))
                    throw EDBEngineError("Field not found in the table.\nField: " + names[0], {10011});
                sqlite3_bind_int(st, 1, n);
                sqlite3_bind_text(st, 2, ix.Name.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_text(st, 3, ix.Fields.c_str(), -1, SQLITE_TRANSIENT);
                sqlite3_bind_int(st, 4, static_cast<int>(ix.Options));
                sqlite3_step(st);
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
        }
        Exec(db, "COMMIT");
        sqlite3_close_v2(db);
        db = nullptr;
        fs::path journal = path;
        journal += "-journal";
        fs::remove(journal, ec);
        fs::rename(tmp, path);
    } catch (...) {
        if (db)
            sqlite3_close_v2(db);
        fs::remove(tmp, ec);
        throw;
    }
}

void TableFile::AddIndex(const TIndexDef &def) {
    if (indexes_.Find(def.Name) && !def.Name.empty())
        throw EDBEngineError("Index already exists.\nIndex: " + def.Name, {10027});
    int number = 1;
    {
        Stmt st = Prepare(std::string("SELECT IFNULL(MAX(no),0)+1 FROM ") + kIndexesTable);
        if (sqlite3_step(st) == SQLITE_ROW)
            number = sqlite3_column_int(st, 0);
    }
    Exec("BEGIN IMMEDIATE");
    try {
        Exec(IndexSql(fields_, def, number));
        Stmt st = Prepare(std::string("INSERT INTO ") + kIndexesTable + " VALUES (?,?,?,?)");
        sqlite3_bind_int(st, 1, number);
        sqlite3_bind_text(st, 2, def.Name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, def.Fields.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 4, static_cast<int>(def.Options));
        int rc = sqlite3_step(st);
        if (rc != SQLITE_DONE)
            Fail(rc, "Index: " + def.Name);
        Exec("COMMIT");
    } catch (...) {
        RollbackTx();
        throw;
    }
    readDefinitions();
}

void TableFile::DeleteIndex(const std::string &name) {
    int number = -1;
    {
        Stmt st = Prepare(std::string("SELECT no FROM ") + kIndexesTable + " WHERE name = ? COLLATE NOCASE");
        sqlite3_bind_text(st, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(st) == SQLITE_ROW)
            number = sqlite3_column_int(st, 0);
    }
    if (number < 0)
        throw EDBEngineError("Index does not exist.\nIndex: " + name, {10022});
    Exec("BEGIN IMMEDIATE");
    try {
        Exec("DROP INDEX IF EXISTS \"ecr_ix" + std::to_string(number) + "\"");
        Exec(std::string("DELETE FROM ") + kIndexesTable + " WHERE no = " + std::to_string(number));
        Exec("COMMIT");
    } catch (...) {
        RollbackTx();
        throw;
    }
    readDefinitions();
}

} // namespace ecr::db
