#pragma once
// Internal: one SQLite connection per table file, shared by every table object of
// this process that has the file open.
#include "platform/db/DbTypes.h"
#include "platform/db/RowState.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_file;
struct sqlite3_stmt;

namespace ecr::db {

// Names of the data and metadata tables inside a table file.
inline constexpr const char* kDataTable = "data";
inline constexpr const char* kFieldsTable = "ecr_fields";
inline constexpr const char* kIndexesTable = "ecr_indexes";
inline constexpr const char* kMarksTable = "ecr_marks";

// A prepared statement borrowed from the cache; reset and unbound when released.
class Stmt {
public:
    Stmt(sqlite3_stmt* s, bool owned) : s_(s), owned_(owned) {}
    Stmt(Stmt&& o) noexcept : s_(o.s_), owned_(o.owned_) { o.s_ = nullptr; }
    ~Stmt();
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;
    sqlite3_stmt* get() const { return s_; }
    operator sqlite3_stmt*() const { return s_; }

private:
    sqlite3_stmt* s_;
    bool owned_;
};

class TableFile {
public:
    ~TableFile();

    // The shared connection for this file; opens it (and reads its definitions) on first use.
    // EDBEngineError 9988/11010 when the file does not exist, 10015 when it is not a table.
    static std::shared_ptr<TableFile> Open(const std::filesystem::path& path);
    // Creates (replaces) the file with these definitions. Fails while the file is open here.
    static void Create(const std::filesystem::path& path, const TFieldDefs& fields,
                       const TIndexDefs& indexes);
    static bool IsOpenHere(const std::filesystem::path& path);
    // While a retention lasts (TRetainTableFiles, TableFileOps.h), files opened stay
    // open after their last table closes; they close when the last retention ends.
    static void BeginRetention();
    static bool EndRetention(); // true when the last one ended
    // Closes the file when only a retention keeps it open; true when it did (or it was not open).
    static bool ReleaseRetained(const std::filesystem::path& path);
    // Removes the journal, log and shared-memory files beside a table file.
    static void RemoveCompanions(const std::filesystem::path& path);
    // Copies a table file whole into `target` (replaced) through the engine, with the
    // rows committed so far whether or not the file is open here or elsewhere.
    static void Backup(const std::filesystem::path& source, const std::filesystem::path& target);
    // Backup in two steps: the file's committed pages as they are now, taken into memory
    // (through the connection open here, if any), and written later as the copy (on any
    // one thread at a time: the snapshot belongs to no file).
    struct SnapshotDeleter {
        void operator()(sqlite3* db) const;
    };
    using Snapshot = std::unique_ptr<sqlite3, SnapshotDeleter>;
    static Snapshot TakeSnapshot(const std::filesystem::path& source);
    // `into`: an earlier snapshot to take it into (its database is replaced).
    static Snapshot TakeSnapshot(sqlite3* from, const std::string& what, Snapshot into = {});
    static void WriteSnapshot(sqlite3* snapshot, const std::filesystem::path& target);
    // Makes every commit so far of the files open here durable: the log of each file
    // committed to since its last sync is synced to the disk (a commit of a log with
    // synchronous=NORMAL is not, until a checkpoint). Raises EDBEngineError naming the
    // file when a sync fails. `hook`, when set, is called with each file synced.
    static void SyncCommitted();
    static std::function<void(const std::filesystem::path&)>
    SetSyncHook(std::function<void(const std::filesystem::path&)> hook);
    // Runs `sql` (no result) on a raw connection; raises EDBEngineError.
    static void Exec(sqlite3* db, const std::string& sql);

    const std::filesystem::path& Path() const { return path_; }
    sqlite3* Handle() const { return db_; }
    const TFieldDefs& Fields() const { return fields_; }
    const TIndexDefs& Indexes() const { return indexes_; }
    int AutoIncField() const { return autoInc_; } // the field stored as the rowid, -1 when none
    const std::string& QuotedName(int field) const { return quoted_[field]; } // Quote of its name

    // A cached prepared statement for this text.
    Stmt Prepare(const std::string& sql);
    // INSERT of every field, and UPDATE of every field by rowid, prepared once.
    Stmt PrepareInsert();
    Stmt PrepareUpdate();
    // UPDATE of these fields (ascending field numbers) by rowid, one statement a set of fields.
    Stmt PrepareUpdate(const std::vector<int>& fields);
    const std::string& InsertSql() const { return insertSql_; }
    // "SELECT rowid, <every field> FROM data", made once with the definitions.
    const std::string& SelectSql() const { return selectSql_; }
    void Exec(const std::string& sql);
    // Raises the engine error for the connection's last failure (key violation for
    // constraint failures).
    [[noreturn]] void Fail(int rc, const std::string& what) const;

    // The file's rows as this connection can tell now. Invalid with no log, with the file
    // held exclusively, or with a read transaction open here (its snapshot may be older
    // than the log's header).
    RowState State() const;

    // Transactions on this file's connection.
    bool InTransaction() const;
    void Begin();
    void CommitTx();
    void RollbackTx();

    // Table objects of this process using the file; an exclusive one keeps others out.
    int users = 0;
    bool exclusive = false;
    void SetExclusiveLock(bool on);

    // Marks on rows (by rowid), kept beside the rows in the file and written on this
    // connection, so inside a transaction a mark comes and goes with the rows.
    void SetMark(std::int64_t rowid, bool on);
    std::vector<std::int64_t> Marks();

    // Index maintenance (the file open here by this connection only).
    void AddIndex(const TIndexDef& def);
    void DeleteIndex(const std::string& name);

    // Quoted SQL identifier.
    static std::string Quote(const std::string& ident);
    // SQL column declaration of a field.
    static std::string ColumnDecl(const TFieldDef& def, bool rowidAlias);
    static std::string IndexSql(const TFieldDefs& fields, const TIndexDef& def, int number);

private:
    TableFile() = default;
    void readDefinitions();
    void Step(const char* sql); // a statement without rows, prepared once
    // Whether the file has its marks table: read from its schema until it is seen
    // committed (it comes with a transaction, and a rollback takes it away again).
    bool hasMarksTable();
    bool marksTableKnown_ = false, marksCreatedInTx_ = false;

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    TFieldDefs fields_;
    TIndexDefs indexes_;
    int autoInc_ = -1;
    bool logged_ = false;                      // in write-ahead log mode
    mutable sqlite3_file* mainFile_ = nullptr; // the file's handle in the connection, once asked for
    std::uint64_t rollbacks_ = 0;
    bool unsynced_ = false; // committed to since the log was last synced
    std::vector<std::string> quoted_;
    std::string insertSql_, updateSql_, selectSql_;
    sqlite3_stmt* insertStmt_ = nullptr;
    sqlite3_stmt* updateStmt_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> cache_;
    std::unordered_map<std::string, std::string> updateSqlOf_; // the fields' numbers as bytes → text
};

// Raises EDBEngineError from an SQLite result code.
[[noreturn]] void RaiseSqlite(sqlite3* db, int rc, const std::string& what);

} // namespace ecr::db
