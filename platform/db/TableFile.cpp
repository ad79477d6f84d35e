#include "platform/db/TableFile.h"

#include "platform/base/Ansi.h"
#include "platform/base/ProcessCaches.h"
#include "platform/db/DbError.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>
#include <system_error>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace ecr::db {
namespace {

std::map<std::string, std::weak_ptr<TableFile>>& registry() {
    static std::map<std::string, std::weak_ptr<TableFile>> r;
    return r;
}

// Files kept open while a retention lasts.
struct Retention {
    int scopes = 0;
    std::vector<std::shared_ptr<TableFile>> files;
};
Retention& retention() {
    static Retention r;
    return r;
}
void retain(const std::shared_ptr<TableFile>& file) {
    Retention& r = retention();
    if (r.scopes > 0 && std::find(r.files.begin(), r.files.end(), file) == r.files.end())
        r.files.push_back(file);
}

std::string canonicalKey(const fs::path& p) {
    std::error_code ec;
    fs::path c = fs::weakly_canonical(p, ec);
    return (ec ? p : c).string();
}

// The registry's key of a path: its canonical form, found again for a path seen before
// with one look at the file while the path names the same file (device and inode).
std::string keyOf(const fs::path& p) {
    struct Seen {
        std::string key;
        dev_t device;
        ino_t inode;
    };
    static auto& seen = *new std::map<std::string, Seen>; // never destroyed: files close at exit too
    struct stat st {};
    const bool exists = ::stat(p.c_str(), &st) == 0;
    auto it = seen.find(p.native());
    if (exists && it != seen.end() && it->second.device == st.st_dev && it->second.inode == st.st_ino)
        return it->second.key;
    std::string key = canonicalKey(p);
    if (exists)
        seen[p.native()] = {key, st.st_dev, st.st_ino};
    else if (it != seen.end())
        seen.erase(it);
    return key;
}

constexpr int kBusyTimeoutMs = 15000;

void configure(sqlite3* db) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
    // Syncs at the log's checkpoints only (see useLog): no commit waits for the
    // disk, since every session shares the one thread.
    TableFile::Exec(db, "PRAGMA synchronous=NORMAL; PRAGMA cache_size=-16000");
}

// A write-ahead log: a commit survives the program's death at once and a power
// loss once the log has been checkpointed, and a power loss never corrupts the
// table (a torn end of the log is ignored). The last connection to close
// checkpoints the log and removes it, so a closed table is one file again. It is
// switched on (a change of the file) only once the file is known to be a table; a
// folder where the log cannot be made keeps the rollback journal.
bool useLog(sqlite3* db) {
    bool wal = false;
    sqlite3_exec(
        db, "PRAGMA journal_mode=WAL",
        [](void* on, int, char** values, char**) {
            *static_cast<bool*>(on) = values[0] && sqlite3_stricmp(values[0], "wal") == 0;
            return 0;
        },
        &wal, nullptr);
    return wal;
}

// Version of the table file's layout (its user_version); files of a later one are refused.
constexpr int kFormatVersion = 1;

[[noreturn]] void refuse(const fs::path& path, const std::string& why) {
    throw EDBEngineError(why + "\nFile: " + path.string(), {dbierr::InvalidTable});
}

// A file shorter than the pages its header counts lost its end (valid only while no
// log holds later pages).
void checkLength(const fs::path& path) {
    std::error_code ec;
    fs::path wal = path;
    wal += "-wal";
    if (fs::exists(wal, ec))
        return;
    const auto size = fs::file_size(path, ec);
    if (ec || size == 0)
        return;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f)
        return;
    unsigned char h[100] = {};
    const size_t got = fread(h, 1, sizeof h, f);
    fclose(f);
    if (got < sizeof h)
        refuse(path, "Corrupt table file (truncated).");
    if (memcmp(h, "SQLite format 3", 16) != 0)
        return; // sqlite says what it is
    const auto be32 = [&](int at) {
        return (std::uint32_t(h[at]) << 24) | (std::uint32_t(h[at + 1]) << 16) |
               (std::uint32_t(h[at + 2]) << 8) | h[at + 3];
    };
    std::uint32_t pageSize = (std::uint32_t(h[16]) << 8) | h[17];
    if (pageSize == 1)
        pageSize = 65536;
    const std::uint32_t pages = be32(28);
    if (pages != 0 && be32(24) == be32(92) && std::uint64_t(pages) * pageSize > size)
        refuse(path, "Corrupt table file (truncated).");
}

std::uint32_t be32At(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// The frames of a write-ahead log that SQLite would apply: those up to its last
// commit frame whose salts and running checksums hold (as its recovery reads
// them). A log with none changes nothing however it came there. `pageSize` gets
// the log's page size.
std::uint64_t replayedFrames(const fs::path& wal, std::uint32_t& pageSize) {
    pageSize = 0;
    FILE* f = fopen(wal.c_str(), "rb");
    if (!f)
        return 0;
    std::unique_ptr<FILE, int (*)(FILE*)> closing(f, fclose);
    unsigned char h[32];
    if (fread(h, 1, sizeof h, f) != sizeof h)
        return 0;
    const std::uint32_t magic = be32At(h);
    if ((magic & 0xFFFFFFFEu) != 0x377f0682u || be32At(h + 4) != 3007000u)
        return 0;
    const std::uint32_t size = be32At(h + 8);
    if (size < 512 || size > 65536 || (size & (size - 1)) != 0)
        return 0;
    // Words in the byte order the magic number names.
    const bool bigEndian = magic & 1;
    std::uint32_t s1 = 0, s2 = 0;
    const auto sum = [&](const unsigned char* p, size_t n) {
        for (size_t i = 0; i + 8 <= n; i += 8) {
            std::uint32_t a, b;
            if (bigEndian) {
                a = be32At(p + i);
                b = be32At(p + i + 4);
            } else {
                a = p[i] | (p[i + 1] << 8) | (p[i + 2] << 16) | (std::uint32_t(p[i + 3]) << 24);
                b = p[i + 4] | (p[i + 5] << 8) | (p[i + 6] << 16) | (std::uint32_t(p[i + 7]) << 24);
            }
            s1 += a + s2;
            s2 += b + s1;
        }
    };
    sum(h, 24);
    if (s1 != be32At(h + 24) || s2 != be32At(h + 28))
        return 0;
    pageSize = size;
    std::vector<unsigned char> frame(24 + size);
    std::uint64_t frames = 0, committed = 0;
    while (fread(frame.data(), 1, frame.size(), f) == frame.size()) {
        if (be32At(frame.data()) == 0 || memcmp(frame.data() + 8, h + 16, 8) != 0)
            break;
        sum(frame.data(), 8);
        sum(frame.data() + 24, size);
        if (s1 != be32At(frame.data() + 16) || s2 != be32At(frame.data() + 20))
            break;
        ++frames;
        if (be32At(frame.data() + 4) != 0)
            committed = frames;
    }
    return committed;
}

// Whether another process has the file open: each of its connections holds a
// read lock on the dead-man byte of the log's shared memory (byte 128 in SQLite's
// Unix layout) for as long as it is open.
bool logInUseElsewhere(const fs::path& shm) {
    const int fd = ::open(shm.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct flock lk {};
    lk.l_type = F_WRLCK;
    lk.l_whence = SEEK_SET;
    lk.l_start = 128;
    lk.l_len = 1;
    const bool held = ::fcntl(fd, F_GETLK, &lk) == 0 && lk.l_type != F_UNLCK;
    ::close(fd);
    return held;
}

std::string uriOf(const fs::path& path, const char* query) {
    std::string uri = "file:";
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || std::strchr("/-_.~", c))
            uri += static_cast<char>(c);
        else {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", c);
            uri += hex;
        }
    }
    return uri + "?" + query;
}

// The file's field list as read through a read-only connection (`query`:
// "immutable=1", the file alone; "mode=ro", with its log applied), and whether
// SQLite finds its pages sound. Nothing is written to the file or its log.
struct Seen {
    bool ok = false;
    std::string fields;
};
Seen readOnlyView(const fs::path& path, const char* query, bool check) {
    Seen seen;
    sqlite3* db = nullptr;
    const std::string uri = uriOf(path, query);
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        return seen;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_stmt* st = nullptr;
    const std::string sql = std::string("SELECT name, type, size FROM ") + kFieldsTable + " ORDER BY no";
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            for (int c = 0; c < 3; ++c) {
                const unsigned char* t = sqlite3_column_text(st, c);
                seen.fields += t ? reinterpret_cast<const char*>(t) : "";
                seen.fields += '\x1f';
            }
        seen.ok = rc == SQLITE_DONE && !seen.fields.empty();
    }
    sqlite3_finalize(st);
    // The file's own number (set at its creation) tells two tables of one layout apart
    // where the log holds the first page.
    st = nullptr;
    if (seen.ok && sqlite3_prepare_v2(db, "PRAGMA application_id", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        seen.fields += std::to_string(sqlite3_column_int64(st, 0));
    else
        seen.ok = false;
    sqlite3_finalize(st);
    if (seen.ok && check) {
        st = nullptr;
        seen.ok = sqlite3_prepare_v2(db, "PRAGMA quick_check(1)", -1, &st, nullptr) == SQLITE_OK &&
                  sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0) &&
                  strcmp(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)), "ok") == 0;
        sqlite3_finalize(st);
    }
    sqlite3_close_v2(db);
    return seen;
}

// A log left beside a table by a crash holds its last commits and is applied by
// the open; one that is not the table's own (another database's, or the log of a
// newer file an older copy was put over) would be applied just the same and
// checkpointed into the table, destroying it. Before the first read-write open
// of a file with a log no other process holds, the log must be one SQLite would
// apply to nothing (no valid commit frame), or fit the file: its page size, a
// file whose header says it runs a log (a copy from a backup never does), and,
// applied on a read-only connection, the file's own field list over sound pages.
// A log that does not fit is refused with both names; neither file is written.
void checkCompanionLog(const fs::path& path) {
    fs::path wal = path, shm = path;
    wal += "-wal";
    shm += "-shm";
    std::error_code ec;
    if (!fs::is_regular_file(wal, ec) || logInUseElsewhere(shm))
        return;
    std::uint32_t logPage = 0;
    if (replayedFrames(wal, logPage) == 0)
        return;
    unsigned char h[100] = {};
    bool fits = false;
    if (FILE* f = fopen(path.c_str(), "rb")) {
        fits = fread(h, 1, sizeof h, f) == sizeof h && memcmp(h, "SQLite format 3", 16) == 0;
        fclose(f);
    }
    std::uint32_t pageSize = (std::uint32_t(h[16]) << 8) | h[17];
    if (pageSize == 1)
        pageSize = 65536;
    fits = fits && pageSize == logPage && h[18] == 2 && h[19] == 2;
    if (fits) {
        const bool hadShm = fs::exists(shm, ec);
        const Seen own = readOnlyView(path, "immutable=1", false);
        const Seen logged = readOnlyView(path, "mode=ro", true);
        if (!hadShm && !logInUseElsewhere(shm))
            fs::remove(shm, ec); // made by the read-only look
        fits = own.ok && logged.ok && own.fields == logged.fields;
    }
    if (!fits)
        throw EDBEngineError(
            "The log beside the table file belongs to another file; neither is changed.\nFile: " +
                path.string() + "\nLog: " + wal.string(),
            {dbierr::InvalidTable});
}

// SQLite's own reason for a failure that says nothing about what the file holds
// (a full disk, a companion file that cannot be made, an input/output error), with
// the file's name; such a file is not refused as not being a table.
[[noreturn]] void failOpening(sqlite3* db, int rc, const fs::path& path) {
    const char* why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    throw EDBEngineError(std::string(why) + ".\nFile: " + path.string(), {dbierr::EngineFailure});
}

// Whether a failure while reading the definitions is the file's own content (not a
// database, no or bad definitions) rather than the file system's.
bool saysWhatTheFileHolds(int rc) {
    switch (rc & 0xff) {
    case SQLITE_ERROR:
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_MISMATCH:
    case SQLITE_SCHEMA:
    case SQLITE_RANGE:
    case SQLITE_FORMAT:
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return true;
    default:
        return false;
    }
}

// A table being built or copied is written as "<file>.tmp<process id>" beside its
// target and renamed over it; a crash leaves that file behind. The first use of a
// folder by this process removes those of processes that no longer run (and
// their journals and logs).
void sweepTemporaries(const fs::path& folder) {
    static std::mutex guard;
    static std::set<std::string> swept;
    // Forgotten with the other process caches, so a folder made anew is swept anew.
    static const auto forget = [] {
        std::lock_guard<std::mutex> lock(guard);
        swept.clear();
    };
    static const bool registered = (RegisterProcessCache(&swept, forget), true);
    (void)registered;
    const std::string key = folder.native(); // another spelling only sweeps once more
    {
        std::lock_guard<std::mutex> lock(guard);
        if (!swept.insert(key).second)
            return;
    }
    std::error_code ec;
    for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        for (const char* suffix : {"-journal", "-wal", "-shm"})
            if (name.size() > strlen(suffix) &&
                name.compare(name.size() - strlen(suffix), std::string::npos, suffix) == 0) {
                name.resize(name.size() - strlen(suffix));
                break;
            }
        const size_t at = name.rfind(".tmp");
        if (at == std::string::npos || at == 0 || at + 4 == name.size() ||
            name.find_first_not_of("0123456789", at + 4) != std::string::npos || name.size() - at - 4 > 9)
            continue;
        const long pid = std::strtol(name.c_str() + at + 4, nullptr, 10);
        if (pid <= 0 || pid == getpid() || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        std::error_code rm;
        if (it->is_regular_file(rm))
            fs::remove(it->path(), rm);
    }
}

} // namespace

void RaiseSqlite(sqlite3* db, int rc, const std::string& what) {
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
    for (auto& [sql, st] : cache_)
        sqlite3_finalize(st);
    if (db_)
        sqlite3_close_v2(db_);
    auto& r = registry();
    auto it = r.find(keyOf(path_));
    if (it != r.end() && it->second.expired())
        r.erase(it);
}

void TableFile::RemoveCompanions(const fs::path& path) {
    std::error_code ec;
    for (const char* suffix : {"-journal", "-wal", "-shm"}) {
        fs::path p = path;
        p += suffix;
        fs::remove(p, ec);
    }
}

bool TableFile::IsOpenHere(const fs::path& path) {
    auto it = registry().find(keyOf(path));
    return it != registry().end() && !it->second.expired();
}

std::shared_ptr<TableFile> TableFile::Open(const fs::path& path) {
    std::string key = keyOf(path);
    auto& r = registry();
    if (auto it = r.find(key); it != r.end())
        if (auto sp = it->second.lock()) {
            retain(sp);
            return sp;
        }
    std::error_code ec;
    if (!fs::is_directory(path.parent_path().empty() ? fs::path(".") : path.parent_path(), ec))
        throw EDBEngineError("File does not exist.\nPath: " + path.parent_path().string(),
                             {dbierr::NoSuchFile});
    sweepTemporaries(path.parent_path());
    if (!fs::is_regular_file(path, ec))
        throw EDBEngineError("Table does not exist.\nFile: " + path.string(), {dbierr::NoSuchTable});
    checkLength(path);
    checkCompanionLog(path);
    std::shared_ptr<TableFile> tf(new TableFile());
    tf->path_ = path;
    int rc = sqlite3_open_v2(path.c_str(), &tf->db_, SQLITE_OPEN_READWRITE, nullptr);
    if (rc != SQLITE_OK)
        failOpening(tf->db_, rc, path); // the file is there: its absence is not the reason
    try {
        configure(tf->db_);
    } catch (const EDBEngineError& e) {
        if (e.LastErrorCode() == dbierr::TableBusy)
            throw;
        if (!saysWhatTheFileHolds(sqlite3_extended_errcode(tf->db_)))
            failOpening(tf->db_, sqlite3_extended_errcode(tf->db_), path);
        refuse(path, "Not a table file of this engine.");
    }
    tf->readDefinitions();
    tf->logged_ = useLog(tf->db_);
    sqlite3_rollback_hook(
        tf->db_, [](void* file) { ++static_cast<TableFile*>(file)->rollbacks_; }, tf.get());
    sqlite3_commit_hook(
        tf->db_,
        [](void* file) {
            static_cast<TableFile*>(file)->unsynced_ = true;
            return 0;
        },
        tf.get());
    r[key] = tf;
    retain(tf);
    return tf;
}

namespace {
std::function<void(const fs::path&)>& syncHook() {
    static std::function<void(const fs::path&)> hook;
    return hook;
}
} // namespace

std::function<void(const fs::path&)> TableFile::SetSyncHook(std::function<void(const fs::path&)> hook) {
    std::swap(syncHook(), hook);
    return hook;
}

void TableFile::SyncCommitted() {
    std::vector<std::shared_ptr<TableFile>> files;
    for (auto& [key, weak] : registry())
        if (auto file = weak.lock(); file && file->unsynced_)
            files.push_back(std::move(file));
    for (const std::shared_ptr<TableFile>& file : files) {
        // The log's own handle in the connection (a rollback journal syncs at every commit).
        sqlite3_file* log = nullptr;
        if (file->logged_ &&
            sqlite3_file_control(file->db_, "main", SQLITE_FCNTL_JOURNAL_POINTER, &log) == SQLITE_OK && log &&
            log->pMethods) {
            if (const int rc = log->pMethods->xSync(log, SQLITE_SYNC_NORMAL); rc != SQLITE_OK)
                throw EDBEngineError(std::string(sqlite3_errstr(rc)) + ".\nFile: " + file->path_.string(),
                                     {dbierr::EngineFailure});
        }
        file->unsynced_ = false;
        if (syncHook())
            syncHook()(file->path_);
    }
}

void TableFile::BeginRetention() {
    ++retention().scopes;
}

bool TableFile::EndRetention() {
    Retention& r = retention();
    if (r.scopes > 0 && --r.scopes == 0) {
        // Closed outside the list: a closing file may look the registry up.
        std::vector<std::shared_ptr<TableFile>> files = std::move(r.files);
        r.files.clear();
        files.clear();
        return true;
    }
    return false;
}

bool TableFile::ReleaseRetained(const fs::path& path) {
    auto it = registry().find(keyOf(path));
    if (it == registry().end() || it->second.expired())
        return true;
    auto& files = retention().files;
    auto held = std::find_if(files.begin(), files.end(),
                             [&](const std::shared_ptr<TableFile>& f) { return f == it->second.lock(); });
    if (held == files.end() || held->use_count() > 1)
        return false;
    std::shared_ptr<TableFile> last = std::move(*held);
    files.erase(held);
    last.reset();
    return true;
}

void TableFile::readDefinitions() {
    fields_.Clear();
    indexes_.Clear();
    autoInc_ = -1;
    // Definitions this engine cannot have written (another program's file, a later
    // version, a damaged one) are refused before any row is read.
    const auto text = [](sqlite3_stmt* st, int col) -> std::string {
        const unsigned char* t = sqlite3_column_text(st, col);
        return t ? reinterpret_cast<const char*>(t) : "";
    };
    const char* unknownVersion = "Table file of an unknown version.";
    bool bad = false, newer = false;
    try {
        {
            Stmt st = Prepare("PRAGMA user_version");
            newer = sqlite3_step(st) == SQLITE_ROW &&
                    (sqlite3_column_int(st, 0) < 0 || sqlite3_column_int(st, 0) > kFormatVersion);
        }
        {
            Stmt st = Prepare(std::string("SELECT name, type, size, required FROM ") + kFieldsTable +
                              " ORDER BY no");
            int rc;
            while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
                const std::string name = text(st, 0);
                const TFieldType type = FieldTypeFromParadox(sqlite3_column_int(st, 1));
                const int size = sqlite3_column_int(st, 2);
                if (name.empty() || type == ftUnknown || size < 0 || fields_.IndexOf(name) >= 0) {
                    newer = newer || (type == ftUnknown && !name.empty());
                    bad = true;
                    break;
                }
                auto& d = fields_.Add(name, type, size, sqlite3_column_int(st, 3) != 0);
                if (d.DataType == ftAutoInc && autoInc_ < 0)
                    autoInc_ = fields_.Count() - 1;
            }
            if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                Fail(rc, "File: " + path_.string());
        }
        Stmt st = Prepare(std::string("SELECT name, fields, options FROM ") + kIndexesTable + " ORDER BY no");
        int rc;
        while (!bad && (rc = sqlite3_step(st)) == SQLITE_ROW) {
            const std::string fields = text(st, 1);
            const int options = sqlite3_column_int(st, 2);
            if (fields.empty() || options < 0 || options > 0xff) {
                bad = true;
                break;
            }
            indexes_.Add(text(st, 0), fields, static_cast<TIndexOptions>(options));
        }
        if (!bad && rc != SQLITE_DONE)
            Fail(rc, "File: " + path_.string());
    } catch (const EDBEngineError& e) {
        if (e.LastErrorCode() == dbierr::TableBusy ||
            std::string(e.what()).rfind("Corrupt table file", 0) == 0)
            throw;
        if (const int rc = sqlite3_extended_errcode(db_); !saysWhatTheFileHolds(rc))
            failOpening(db_, rc, path_);
        refuse(path_, newer ? unknownVersion : "Not a table file of this engine.");
    }
    if (newer)
        refuse(path_, unknownVersion);
    if (bad || fields_.Count() == 0)
        refuse(path_, "Not a table file of this engine.");
    insertSql_ = std::string("INSERT INTO ") + kDataTable + " (";
    updateSql_ = std::string("UPDATE ") + kDataTable + " SET ";
    selectSql_ = "SELECT rowid";
    std::string vals;
    quoted_.clear();
    for (int i = 0; i < fields_.Count(); ++i) {
        std::string sep = i ? ", " : "";
        quoted_.push_back(Quote(fields_[i].Name));
        selectSql_ += ", " + quoted_[i];
        insertSql_ += sep + quoted_[i];
        vals += sep + "?";
        updateSql_ += sep + quoted_[i] + " = ?";
    }
    insertSql_ += ") VALUES (" + vals + ")";
    updateSql_ += " WHERE rowid = ?";
    selectSql_ += std::string(" FROM ") + kDataTable;
    insertStmt_ = updateStmt_ = nullptr;
    updateSqlOf_.clear();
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

Stmt TableFile::PrepareUpdate(const std::vector<int>& fields) {
    // Few sets of fields change together; an unusual one beyond the kept ones is
    // prepared for its post alone.
    constexpr size_t kKeptSets = 256;
    std::string key;
    for (int f : fields)
        key.append(reinterpret_cast<const char*>(&f), sizeof f);
    auto it = updateSqlOf_.find(key);
    if (it == updateSqlOf_.end()) {
        std::string sql = std::string("UPDATE ") + kDataTable + " SET ";
        for (size_t i = 0; i < fields.size(); ++i)
            sql += (i ? ", " : "") + quoted_[fields[i]] + " = ?";
        sql += " WHERE rowid = ?";
        if (updateSqlOf_.size() >= kKeptSets) {
            sqlite3_stmt* st = nullptr;
            int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &st, nullptr);
            if (rc != SQLITE_OK)
                RaiseSqlite(db_, rc, "File: " + path_.string());
            return Stmt(st, true);
        }
        it = updateSqlOf_.emplace(std::move(key), std::move(sql)).first;
    }
    return Prepare(it->second);
}

Stmt TableFile::Prepare(const std::string& sql) {
    auto it = cache_.find(sql);
    if (it != cache_.end() && !sqlite3_stmt_busy(it->second))
        return Stmt(it->second, false);
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                &st, nullptr);
    if (rc != SQLITE_OK)
        RaiseSqlite(db_, rc, "File: " + path_.string());
    if (it != cache_.end())
        return Stmt(st, true); // the cached one is in use further up the stack
    cache_.emplace(sql, st);
    return Stmt(st, false);
}

void TableFile::Exec(sqlite3* db, const std::string& sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::string what = err ? err : "";
        sqlite3_free(err);
        RaiseSqlite(db, rc, what);
    }
}

void TableFile::Exec(const std::string& sql) {
    char* err = nullptr;
    int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err);
    sqlite3_free(err);
    if (rc != SQLITE_OK)
        Fail(rc, "File: " + path_.string());
}

void TableFile::Fail(int rc, const std::string& what) const {
    const int primary = rc & 0xff;
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT)
        refuse(path_, "Corrupt table file.\n" + what);
    RaiseSqlite(db_, rc, what);
}

RowState TableFile::State() const {
    RowState state;
    // The connection has no other schema than its file's (and the empty temporary one).
    if (!logged_ || exclusive || sqlite3_txn_state(db_, nullptr) == SQLITE_TXN_READ)
        return state;
    // The log's index in shared memory begins with two copies of its header; a writer
    // writes the second, then the first: equal copies are a header no commit is
    // writing. Mapped already while the log is in use (a region is mapped once).
    // The file's handle lives as long as the connection.
    if (!mainFile_ &&
        (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &mainFile_) != SQLITE_OK || !mainFile_))
        return state;
    sqlite3_file* file = mainFile_;
    if (!file->pMethods || file->pMethods->iVersion < 2 || !file->pMethods->xShmMap)
        return state;
    volatile void* region = nullptr;
    if (file->pMethods->xShmMap(file, 0, 32768, 0, &region) != SQLITE_OK || !region)
        return state;
    const volatile unsigned char* hdr = static_cast<const volatile unsigned char*>(region);
    unsigned char second[sizeof state.logHeader];
    for (size_t i = 0; i < sizeof state.logHeader; ++i)
        state.logHeader[i] = hdr[i];
    std::atomic_thread_fence(std::memory_order_seq_cst);
    for (size_t i = 0; i < sizeof second; ++i)
        second[i] = hdr[sizeof state.logHeader + i];
    if (memcmp(state.logHeader, second, sizeof second) != 0 || state.logHeader[12] == 0) // isInit
        return state;
    state.changes = sqlite3_total_changes64(db_);
    state.rollbacks = rollbacks_;
    state.valid = true;
    return state;
}

bool TableFile::InTransaction() const {
    return sqlite3_get_autocommit(db_) == 0;
}
// Transaction statements are prepared once a connection, as the others.
void TableFile::Step(const char* sql) {
    Stmt st = Prepare(sql);
    if (int rc = sqlite3_step(st); rc != SQLITE_DONE)
        Fail(rc, "File: " + path_.string());
}
void TableFile::Begin() {
    Step("BEGIN IMMEDIATE");
}
void TableFile::CommitTx() {
    const bool created = std::exchange(marksCreatedInTx_, false);
    if (InTransaction()) {
        Step("COMMIT");
        marksTableKnown_ = marksTableKnown_ || created;
    }
}
void TableFile::RollbackTx() {
    marksCreatedInTx_ = false;
    if (InTransaction())
        Step("ROLLBACK");
}

void TableFile::SetMark(std::int64_t rowid, bool on) {
    // Outside a transaction the look-up of the marks and their change are one; once the
    // marks table is known to be there, the change is a statement of its own.
    if (!InTransaction() && !marksTableKnown_) {
        Begin();
        try {
            SetMark(rowid, on);
            CommitTx();
        } catch (...) {
            try {
                RollbackTx();
            } catch (...) {
            }
            throw;
        }
        return;
    }
    if (on) {
        if (!hasMarksTable()) {
            Exec(std::string("CREATE TABLE ") + kMarksTable + " (row INTEGER PRIMARY KEY)");
            marksCreatedInTx_ = true;
        }
        Stmt st = Prepare(std::string("INSERT OR IGNORE INTO ") + kMarksTable + " VALUES (?)");
        sqlite3_bind_int64(st, 1, rowid);
        if (int rc = sqlite3_step(st); rc != SQLITE_DONE)
            Fail(rc, "File: " + path_.string());
        return;
    }
    if (!hasMarksTable())
        return;
    Stmt st = Prepare(std::string("DELETE FROM ") + kMarksTable + " WHERE row = ?");
    sqlite3_bind_int64(st, 1, rowid);
    if (int rc = sqlite3_step(st); rc != SQLITE_DONE)
        Fail(rc, "File: " + path_.string());
}

bool TableFile::hasMarksTable() {
    if (marksTableKnown_)
        return true;
    Stmt st = Prepare("SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = '" +
                      std::string(kMarksTable) + "'");
    const bool found = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) != 0;
    // Committed, unless this transaction made it: nothing removes the table again.
    if (found && !marksCreatedInTx_)
        marksTableKnown_ = true;
    return found;
}

std::vector<std::int64_t> TableFile::Marks() {
    std::vector<std::int64_t> rows;
    if (!hasMarksTable())
        return rows;
    Stmt st = Prepare(std::string("SELECT row FROM ") + kMarksTable + " ORDER BY row");
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        rows.push_back(sqlite3_column_int64(st, 0));
    if (rc != SQLITE_DONE)
        Fail(rc, "File: " + path_.string());
    return rows;
}

namespace {
void MarkRollbackJournalAndSync(const fs::path& file) {
    const int fd = ::open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        throw EDBEngineError("Cannot write the copy.\nFile: " + file.string(), {dbierr::NoSuchFile});
    const unsigned char legacy[2] = {1, 1};
    const bool ok = ::pwrite(fd, legacy, sizeof legacy, 18) == 2 && ::fdatasync(fd) == 0;
    ::close(fd);
    if (!ok)
        throw EDBEngineError("Cannot write the copy.\nFile: " + file.string(), {dbierr::NoSuchFile});
}
} // namespace

void TableFile::SnapshotDeleter::operator()(sqlite3* db) const {
    sqlite3_close_v2(db);
}

TableFile::Snapshot TableFile::TakeSnapshot(sqlite3* from, const std::string& what, Snapshot into) {
    if (into) {
        // An earlier snapshot's database, replaced whole; a new one when it cannot be.
        sqlite3_backup* b = sqlite3_backup_init(into.get(), "main", from, "main");
        if (b && sqlite3_backup_step(b, -1) == SQLITE_DONE && sqlite3_backup_finish(b) == SQLITE_OK)
            return into;
        if (b)
            sqlite3_backup_finish(b);
    }
    sqlite3* mem = nullptr;
    int rc = sqlite3_open_v2(":memory:", &mem, SQLITE_OPEN_READWRITE, nullptr);
    Snapshot snapshot(mem);
    if (rc != SQLITE_OK)
        RaiseSqlite(mem, rc, what);
    // Taken again into, it keeps no journal of the pages it replaces: a snapshot cut
    // short is not used (a new one is taken).
    Exec(mem, "PRAGMA journal_mode=OFF");
    sqlite3_backup* b = sqlite3_backup_init(mem, "main", from, "main");
    if (!b)
        RaiseSqlite(mem, sqlite3_errcode(mem), what);
    rc = sqlite3_backup_step(b, -1);
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE)
        RaiseSqlite(mem, rc, what);
    return snapshot;
}

TableFile::Snapshot TableFile::TakeSnapshot(const fs::path& source) {
    const std::string what = "File: " + source.string();
    if (IsOpenHere(source))
        return TakeSnapshot(Open(source)->db_, what);
    sqlite3* from = nullptr;
    int rc = sqlite3_open_v2(source.c_str(), &from, SQLITE_OPEN_READONLY, nullptr);
    Snapshot closing(from);
    if (rc != SQLITE_OK)
        RaiseSqlite(from, rc, what);
    sqlite3_busy_timeout(from, kBusyTimeoutMs);
    return TakeSnapshot(from, what);
}

void TableFile::WriteSnapshot(sqlite3* snapshot, const fs::path& target) {
    sqlite3* to = nullptr;
    std::error_code ec;
    sweepTemporaries(target.parent_path());
    fs::path tmp = target;
    tmp += ".tmp" + std::to_string(getpid());
    fs::remove(tmp, ec);
    try {
        int rc = sqlite3_open_v2(tmp.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        Snapshot closing(to);
        if (rc != SQLITE_OK)
            RaiseSqlite(to, rc, "File: " + target.string());
        // A copy cut short is a temporary file removed by the next copy: it is
        // written without a journal, and made durable once, before it replaces the target.
        Exec(to, "PRAGMA journal_mode=OFF");
        Exec(to, "PRAGMA synchronous=OFF");
        sqlite3_backup* b = sqlite3_backup_init(to, "main", snapshot, "main");
        if (!b)
            RaiseSqlite(to, sqlite3_errcode(to), "File: " + target.string());
        rc = sqlite3_backup_step(b, -1);
        sqlite3_backup_finish(b);
        if (rc != SQLITE_DONE)
            RaiseSqlite(to, rc, "File: " + target.string());
        closing.reset();
        // The copy is one file in the rollback-journal mode, whatever the source
        // used: its header's format bytes (18 and 19) say 1, not 2 (write-ahead
        // log). Nothing of the copy is in a log: it never had one.
        MarkRollbackJournalAndSync(tmp);
        RemoveCompanions(target);
        fs::rename(tmp, target);
    } catch (...) {
        fs::remove(tmp, ec);
        throw;
    }
}

void TableFile::Backup(const fs::path& source, const fs::path& target) {
    WriteSnapshot(TakeSnapshot(source).get(), target);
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

std::string TableFile::Quote(const std::string& ident) {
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
std::string TableFile::ColumnDecl(const TFieldDef& d, bool rowidAlias) {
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

std::string TableFile::IndexSql(const TFieldDefs& fields, const TIndexDef& def, int number) {
    auto names = def.FieldList();
    if (names.empty())
        throw EDBEngineError("Index has no fields.\nIndex: " + def.Name, {dbierr::EngineFailure});
    std::string cols;
    for (const auto& n : names) {
        const TFieldDef* f = fields.Find(n);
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

void TableFile::Create(const fs::path& path, const TFieldDefs& fields, const TIndexDefs& indexes) {
    if (!ReleaseRetained(path) || IsOpenHere(path))
        throw EDBEngineError("Table is busy.\nTable: " + path.string(), {dbierr::TableBusy});
    if (fields.Count() == 0)
        throw EDatabaseError("Missing field definitions");
    for (int i = 0; i < fields.Count(); ++i) {
        const auto& f = fields[i];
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
    sweepTemporaries(path.parent_path());
    fs::path tmp = path;
    tmp += ".tmp" + std::to_string(getpid());
    fs::remove(tmp, ec);
    sqlite3* db = nullptr;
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
            sqlite3_stmt* st = nullptr;
            std::string ins = std::string("INSERT INTO ") + kFieldsTable + " VALUES (?,?,?,?,?,?)";
            sqlite3_prepare_v2(db, ins.c_str(), -1, &st, nullptr);
            for (int i = 0; i < fields.Count(); ++i) {
                const auto& f = fields[i];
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
            sqlite3_stmt* st = nullptr;
            std::string ins = std::string("INSERT INTO ") + kIndexesTable + " VALUES (?,?,?,?)";
            sqlite3_prepare_v2(db, ins.c_str(), -1, &st, nullptr);
            int n = 0;
            for (const auto& ix : indexes) {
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
        // Born with the log switched on, so that opening it changes nothing in the file.
        // A number of its own, which a log of another table of the same layout does not carry.
        std::int32_t own = 0;
        sqlite3_randomness(sizeof own, &own);
        Exec(db, "COMMIT; PRAGMA user_version=" + std::to_string(kFormatVersion) +
                     "; PRAGMA application_id=" + std::to_string(own));
        useLog(db);
        sqlite3_close_v2(db);
        db = nullptr;
        // A log or journal left beside the old file would be applied to the new one.
        RemoveCompanions(path);
        fs::rename(tmp, path);
    } catch (...) {
        if (db)
            sqlite3_close_v2(db);
        fs::remove(tmp, ec);
        throw;
    }
}

void TableFile::AddIndex(const TIndexDef& def) {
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

void TableFile::DeleteIndex(const std::string& name) {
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
