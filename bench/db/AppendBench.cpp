// Appends 100,000 rows of a 20-field report table in one transaction, once through
// TTable and once as raw prepared SQLite inserts, and prints both times and the ratio.
#include "platform/db/Database.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

using namespace ecr;
namespace fs = std::filesystem;

namespace {

// Both sides insert this many rows, so their times can be divided directly.
constexpr int kRows = 100000;

// The order here is a contract: viaEngine fills the fields by position, with the totals at 6 to
// 13, the counts at 14 to 17, then Dept at 18 and Stamp at 19. A field added or moved needs the
// same change there and in viaSqlite's table and bindings.
TFieldDefs reportFields() {
    TFieldDefs f;
    f.Add("Poll Id", ftInteger);
    f.Add("Label", ftInteger);
    f.Add("Function", ftInteger);
    f.Add("Desc", ftString, 30);
    f.Add("Amount", ftCurrency);
    f.Add("Quantity", ftFloat);
    for (int i = 1; i <= 8; ++i)
        f.Add("Total " + std::to_string(i), ftCurrency);
    for (int i = 1; i <= 4; ++i)
        f.Add("Count " + std::to_string(i), ftInteger);
    f.Add("Dept", ftSmallint);
    f.Add("Stamp", ftDateTime);
    return f;
}

// The steady clock never steps back, so a change of the system time can't distort a run.
double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

double viaEngine(const fs::path& dir) {
    TTable t;
    t.SetDatabaseName(dir.string());
    t.SetTableName("Report.DB");
    t.FieldDefs() = reportFields();
    // Poll Id is 1 in every row, so the pair stays unique only because Label takes the row number.
    t.IndexDefs().Add("", "Poll Id;Label", ixPrimary | ixUnique);
    t.CreateTable();
    t.Open();
    // Fetched once before the clock starts, so that the loop measures appending and not finding
    // fields.
    std::vector<TField*> f;
    for (int i = 0; i < t.FieldCount(); ++i)
        f.push_back(&t.Fields(i));
    // Creating and opening the table stay outside the measured time, as they do in viaSqlite.
    auto start = std::chrono::steady_clock::now();
    TDatabase& db = t.Database();
    db.StartTransaction();
    for (int r = 0; r < kRows; ++r) {
        t.Append();
        f[0]->SetAsInteger(1);
        f[1]->SetAsInteger(r);
        f[2]->SetAsInteger(r % 120);
        f[3]->SetAsString("Department " + std::to_string(r % 99));
        f[4]->SetAsFloat(r * 0.25);
        f[5]->SetAsFloat(r % 17);
        for (int i = 0; i < 8; ++i)
            f[6 + i]->SetAsFloat(r + i * 0.5);
        for (int i = 0; i < 4; ++i)
            f[14 + i]->SetAsInteger(r + i);
        f[18]->SetAsInteger(r % 99);
        f[19]->SetAsDateTime(37000.5 + r / 1000.0);
        t.Post();
    }
    // The commit belongs to the measured time, because the rows' cost includes making them
    // permanent.
    db.Commit();
    return seconds(start);
}

double viaSqlite(const fs::path& dir) {
    fs::path p = dir / "Raw.db";
    sqlite3* db = nullptr;
    sqlite3_open(p.c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL; PRAGMA cache_size=-16000", nullptr,
                 nullptr, nullptr);
    std::string create = "CREATE TABLE data (\"Poll Id\" INTEGER, \"Label\" INTEGER, \"Function\" INTEGER, "
                         "\"Desc\" CHAR(30), \"Amount\" REAL, \"Quantity\" REAL";
    for (int i = 1; i <= 8; ++i)
        create += ", \"Total " + std::to_string(i) + "\" REAL";
    for (int i = 1; i <= 4; ++i)
        create += ", \"Count " + std::to_string(i) + "\" INTEGER";
    create += ", \"Dept\" INTEGER, \"Stamp\" REAL); CREATE UNIQUE INDEX ix ON data (\"Poll Id\", \"Label\")";
    sqlite3_exec(db, create.c_str(), nullptr, nullptr, nullptr);
    std::string ins = "INSERT INTO data VALUES (?";
    for (int i = 1; i < 20; ++i)
        ins += ",?";
    ins += ")";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, ins.c_str(), -1, &st, nullptr);
    auto start = std::chrono::steady_clock::now();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (int r = 0; r < kRows; ++r) {
        // SQLite numbers parameters from 1, so each is one above the field's index in viaEngine:
        // the totals start at 7 rather than 6.
        sqlite3_bind_int(st, 1, 1);
        sqlite3_bind_int(st, 2, r);
        sqlite3_bind_int(st, 3, r % 120);
        std::string desc = "Department " + std::to_string(r % 99);
        // SQLITE_TRANSIENT has SQLite copy the text, so the binding doesn't depend on how long
        // desc lives.
        sqlite3_bind_text(st, 4, desc.c_str(), static_cast<int>(desc.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 5, r * 0.25);
        sqlite3_bind_double(st, 6, r % 17);
        for (int i = 0; i < 8; ++i)
            sqlite3_bind_double(st, 7 + i, r + i * 0.5);
        for (int i = 0; i < 4; ++i)
            sqlite3_bind_int(st, 15 + i, r + i);
        sqlite3_bind_int(st, 19, r % 99);
        sqlite3_bind_double(st, 20, 37000.5 + r / 1000.0);
        sqlite3_step(st);
        // A statement must be reset before its parameters can be bound again for the next row.
        sqlite3_reset(st);
    }
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    double s = seconds(start);
    // The statement goes first: sqlite3_close refuses to close a connection that still has one.
    sqlite3_finalize(st);
    sqlite3_close(db);
    return s;
}

} // namespace

int main() {
    std::string tmpl = (fs::temp_directory_path() / "ecrpoll-bench-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in tmpl, so dir may be taken from it only
    // afterwards.
    if (!mkdtemp(tmpl.data()))
        return 1;
    fs::path dir = tmpl;
    // Best of three alternating runs, so that neither side gets the warm caches alone.
    double raw = 1e9, engine = 1e9;
    for (int round = 0; round < 3; ++round) {
        raw = std::min(raw, viaSqlite(dir));
        engine = std::min(engine, viaEngine(dir));
        // Each round inserts the same keys, which the unique index would refuse in a table left
        // from the round before.
        fs::remove(dir / "Raw.db");
        fs::remove(dir / "Report.DB");
    }
    // A ratio above 1 means the engine is slower: 0.6 s against 0.4 s gives 1.50.
    std::printf("rows: %d\nraw SQLite: %.3f s\ntable engine: %.3f s\nratio: %.2f\n", kRows, raw, engine,
                engine / raw);
    fs::remove_all(dir);
    return 0;
}
