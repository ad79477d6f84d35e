// A year of polling: builds the data sets of a busy chain with the project's own
// classes and times what an operator waits for, each beside a baseline of the
// same rows in the same run (raw SQLite on the same file), as a ratio. Every
// figure is the median of three runs. Not run by ctest.
//
//   bench_year [--small]     (--small: a tenth of every size, for a quick look)
#include "bench/year/YearBench.h"
#include "bench/support/BenchFolders.h"
#include "core/framework/AllPolls.h"
#include "core/framework/EcrRpt.h"
#include "core/framework/Globals.h"
#include "core/framework/Machine.h"
#include "core/framework/TableScan.h"
#include "models/sharp750/EcrSharp750.h"
#include "platform/base/DateTime.h"
#include "platform/base/Messages.h"
#include "platform/base/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/ui/DBGridModel.h"
#include "shell/allpolls/Consolidation.h"
#include "shell/allpolls/RowReport.h"

#include <QApplication>

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace ecr;
using namespace ecr::bench;
namespace fs = std::filesystem;

namespace ecr::bench {

int gScale = 1;

// Takes the steady clock, which a change of the system time doesn't move. Objects made inside the
// work are destroyed before the second reading, so their teardown counts too; set-up to be left
// out belongs outside the callable.
double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Median3(const std::function<double()>& run) {
    // Braces evaluate from left to right, so the runs follow one another and a callable that flips
    // or counts something sees them in order. Sorting then puts the median at index 1: 0.9, 0.2,
    // 0.3 gives 0.3.
    std::vector<double> t{run(), run(), run()};
    std::sort(t.begin(), t.end());
    return t[1];
}

double ResidentMb() {
    std::ifstream in("/proc/self/statm");
    // The second number of statm is the resident size in pages, hence the page size below. If the
    // file can't be read, both stay 0 and the result is 0 MB.
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void Row(const std::string& operation, const std::string& size, double now, double baseline,
         const std::string& note) {
    // The floor of 1e-6 keeps a baseline of zero from dividing by zero. A figure of 0.5 s over a
    // baseline of 0.25 s prints as 2x.
    std::printf("| %s | %s | %.4f s%s | %.4f s | %.3gx |\n", operation.c_str(), size.c_str(), now,
                note.empty() ? "" : (", " + note).c_str(), baseline, now / std::max(baseline, 1e-6));
    std::fflush(stdout);
}

void AppendRows(TTable& table, int rows, const std::function<void(TTable&, int row)>& fill) {
    TDatabase& db = table.Database();
    db.StartTransaction();
    for (int r = 0; r < rows; ++r) {
        table.Append();
        fill(table, r);
        table.Post();
    }
    db.Commit();
}

Raw::Raw(const fs::path& file) {
    sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr);
}

Raw::~Raw() {
    sqlite3_close(db_);
}

long Raw::ReadAll(const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
        std::printf("raw SQL failed: %s\n", sqlite3_errmsg(db_));
        std::exit(1);
    }
    long rows = 0;
    std::size_t bytes = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++rows;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            const unsigned char* t = sqlite3_column_text(st, c);
            // Each value is copied into a string, so the baseline pays for fetching the text and
            // not just for stepping. NULL comes back as a null pointer and adds nothing.
            bytes += t ? std::string(reinterpret_cast<const char*>(t)).size() : 0;
        }
    }
    sqlite3_finalize(st);
    // Both branches give the row count; the condition merely uses the byte sum.
    return bytes ? rows : rows;
}

void Raw::Exec(const std::string& sql) {
    sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
}

} // namespace ecr::bench

namespace {

constexpr const char* kPluRpt = "tEcrRptSharp750Plu";
// ---- consolidation ----

// `polls` polls of the 750 PLU report, `rows` PLUs each, in the table of all polls.
void BuildPluPolls(int polls, int rows) {
    TTable& all = dmAllPolls().tblAllPolls;
    auto rpt = CreateBareReport(kPluRpt);
    TTable t;
    t.SetDatabaseName(GetDataAlias());
    t.SetTableName(rpt->TableName());
    if (!t.Exists()) {
        rpt->DefineRptTable(t);
        t.CreateTable();
    }
    t.Open();
    // The table outlives a call: the next size finds it made and has to clear the previous rows,
    // or the raw sums would read them as well.
    t.EmptyTable();
    TDatabase& db = t.Database();
    db.StartTransaction();
    for (int p = 0; p < polls; ++p) {
        all.Append();
        all.FieldByName("EcrRptClass").SetAsString(kPluRpt);
        all.FieldByName("Report Name").SetAsString("PLU");
        all.FieldByName("EcrClass").SetAsString("tEcrSharp750");
        // Fifty polls make one day: polls 0 to 49 are STORE1 to STORE50 on 1 March, poll 50 is
        // STORE1 again on 2 March, through the integer division p / 50.
        all.FieldByName("Machine Id").SetAsString("STORE" + std::to_string(p % 50 + 1));
        all.FieldByName("Store Number").SetAsInteger(p % 50 + 1);
        all.FieldByName("Machine Number").SetAsInteger(1);
        all.FieldByName("Poll Date").SetAsDateTime(EncodeDate(2026, 3, 1) + p / 50);
        all.FieldByName("Poll Type").SetAsString("Z");
        all.FieldByName("Polled Area").SetAsString("AREA 1");
        all.Post();
        // The id isn't set above; it is read back from the posted record and ties the PLU rows to
        // their poll, so this has to follow Post and precede the next Append.
        const int id = all.FieldByName("Poll Id").AsInteger();
        for (int r = 0; r < rows; ++r) {
            t.Append();
            t.FieldByName("Poll Id").SetAsInteger(id);
            // The same PLU numbers recur in each poll, which gives the consolidation something to
            // sum: 100 polls of 250 rows come down to 250 groups.
            t.FieldByName("PLU NUM").SetAsInteger(1000 + r);
            t.FieldByName("Level").SetAsInteger(1);
            t.FieldByName("Description").SetAsString("ITEM " + std::to_string(r) + " P" + std::to_string(p));
            t.FieldByName("Amount").SetAsFloat((r % 97) * 1.25);
            t.FieldByName("Quantity").SetAsFloat(r % 7 + 1);
            t.Post();
        }
    }
    db.Commit();
}

void Consolidation(int polls, int rows) {
    TTable& all = dmAllPolls().tblAllPolls;
    all.EmptyTable(); // a fresh table of all polls for each size
    BuildPluPolls(polls, rows);
    TConsolidationRanges ranges;
    // The ranges take in the whole data set: 100 polls fall on 1 and 2 March 2026, in stores 1 to
    // 50 with machine 1.
    ranges.startDay = EncodeDate(2026, 1, 1);
    ranges.endDay = EncodeDate(2027, 1, 1);
    ranges.firstStore = 1;
    ranges.lastStore = 50;
    ranges.firstMachine = 1;
    ranges.lastMachine = 9;
    const double now = Median3([&] {
        all.First();
        TConsolidation cons;
        return Seconds([&] {
            try {
                cons.Run(ranges);
            } catch (const std::exception&) {
                // The printout's form is not part of this program: the preview fails
                // after the rows were summed and before they are removed again.
            }
        });
    });
    auto rpt = CreateBareReport(kPluRpt);
    Raw raw(ResolveTableFile(Session().DatabaseDirectory(GetDataAlias()), rpt->TableName()));
    const double base = Median3([&] {
        return Seconds([&] {
            raw.ReadAll(
                "SELECT \"PLU NUM\", \"Level\", MAX(\"Description\"), SUM(\"Amount\"), SUM(\"Quantity\") "
                "FROM data GROUP BY \"PLU NUM\", \"Level\"");
        });
    });
    Row("consolidate " + std::to_string(polls) + " polls of a PLU report",
        std::to_string(rows) + " rows a poll", now, base);
}

// ---- grids over tables ----

// Opens a grid model over the table (as a grid window does) and reads the cells of
// its first screen.
double OpenGrid(TTable& t, double* mb) {
    TDataSource ds(&t);
    const double before = ResidentMb();
    double s = Seconds([&] {
        ui::TDBGridModel model;
        model.SetDataSource(&ds);
        for (int r = 0; r < std::min(model.rowCount(), 40); ++r)
            for (int c = 0; c < model.columnCount(); ++c)
                model.data(model.index(r, c));
        // Measured while the model is still attached, before its memory can be given back. Under
        // Median3 each run overwrites the value, so the caller keeps the last run's figure and not
        // the median.
        if (mb)
            *mb = ResidentMb() - before;
        model.SetDataSource(nullptr);
    });
    return s;
}

void AllPollsGrid(int polls) {
    dmAllPolls().tblAllPolls.EmptyTable();
    BuildPluPolls(polls, 0);
    TTable t;
    t.SetDatabaseName(GetDataAlias());
    t.SetTableName("AllPolls.DB");
    t.Open();
    double mb = 0;
    const double open = Median3([&] { return OpenGrid(t, &mb); });
    Raw raw(t.FilePath());
    const double read =
        Median3([&] { return Seconds([&] { raw.ReadAll("SELECT * FROM data ORDER BY rowid"); }); });
    char note[32];
    std::snprintf(note, sizeof note, "+%.0f MB", mb);
    Row("open \"All Polls\"", std::to_string(polls) + " polls", open, read, note);

    TDataSource ds(&t);
    ui::TDBGridModel model;
    // The model stays attached through the sorts and deletes below, so the timings include
    // whatever it does in answer to the table's changes.
    model.SetDataSource(&ds);
    bool byDate = false;
    const double sort = Median3([&] {
        // Flipped outside the timed part: runs 1 and 3 switch to the Poll Date index and run 2
        // switches away from it, so each run changes the index.
        byDate = !byDate;
        return Seconds([&] { t.SetIndexName(byDate ? "Poll Date" : ""); });
    });
    const double sorted = Median3(
        [&] { return Seconds([&] { raw.ReadAll("SELECT * FROM data ORDER BY \"Poll Date\", rowid"); }); });
    Row("sort All Polls by a column", std::to_string(polls) + " polls", sort, sorted);
    t.SetIndexName("");
    const double del = Median3([&] {
        // The move to the last record isn't timed. Each run removes a different poll, so the table
        // ends three shorter.
        t.Last();
        return Seconds([&] { t.Delete(); });
    });
    // The delete is set against the sorted raw read, not against a raw delete.
    Row("delete one poll", std::to_string(polls) + " polls", del, sorted);
    model.SetDataSource(nullptr);
}

// A programming table of `rows` PLUs with the 750 PLU table's width (30 fields).
void PluGrid(int rows) {
    TTable t;
    t.SetDatabaseName(GetDataAlias());
    t.SetTableName("Bench.tEcrPrgSharp750PLU002.db");
    if (t.Exists())
        t.DeleteTable();
    t.FieldDefs().Add("PLU Code", ftInteger);
    t.FieldDefs().Add("Description", ftString, 16);
    for (int i = 1; i <= 6; ++i)
        t.FieldDefs().Add("Price " + std::to_string(i), ftCurrency);
    for (int i = 1; i <= 18; ++i)
        t.FieldDefs().Add("Flag " + std::to_string(i), ftSmallint);
    t.FieldDefs().Add("Department", ftSmallint);
    t.FieldDefs().Add("DtAdded", ftDateTime);
    t.FieldDefs().Add("DtModified", ftDateTime);
    t.FieldDefs().Add("DtDeleted", ftDateTime);
    t.IndexDefs().Add("", "PLU Code", ixPrimary | ixUnique);
    t.CreateTable();
    t.Open();
    AppendRows(t, rows, [](TTable& plu, int r) {
        plu.FieldByName("PLU Code").SetAsInteger(r + 1);
        plu.FieldByName("Description").SetAsString("PLU " + std::to_string(r + 1));
        for (int i = 1; i <= 6; ++i)
            plu.FieldByName("Price " + std::to_string(i)).SetAsFloat(r % 500 * 0.05 + i);
        for (int i = 1; i <= 18; ++i)
            plu.FieldByName("Flag " + std::to_string(i)).SetAsInteger((r + i) % 2);
        plu.FieldByName("Department").SetAsInteger(r % 99 + 1);
        plu.FieldByName("DtAdded").SetAsDateTime(EncodeDate(2026, 1, 1));
    });
    t.First();
    double mb = 0;
    const double open = Median3([&] { return OpenGrid(t, &mb); });
    Raw raw(t.FilePath());
    const double read =
        Median3([&] { return Seconds([&] { raw.ReadAll("SELECT * FROM data ORDER BY \"PLU Code\""); }); });
    char note[32];
    std::snprintf(note, sizeof note, "+%.0f MB", mb);
    Row("open a PLU grid", std::to_string(rows) + " PLUs", open, read, note);

    TDataSource ds(&t);
    ui::TDBGridModel model;
    model.SetDataSource(&ds);
    // Shared by both timed writes so that each stores a new value: the grid writes 101 to 103, the
    // raw update 104 to 106.
    int price = 100;
    const double post = Median3([&] {
        return Seconds([&] {
            // Row and column count from 0: row 1 is PLU Code 2 and column 2 is Price 1, the cell
            // that the raw UPDATE below also writes. Post belongs to the timed work, because it
            // saves the edit.
            model.setData(model.index(1, 2), QString::number(++price));
            t.Post();
        });
    });
    const double update = Median3([&] {
        return Seconds([&] {
            raw.Exec("UPDATE data SET \"Price 1\" = " + std::to_string(++price) + " WHERE \"PLU Code\" = 2");
        });
    });
    Row("post one edited cell in that grid", std::to_string(rows) + " PLUs", post, update);
    model.SetDataSource(nullptr);
}

} // namespace

int main(int argc, char** argv) {
    // --queue and --year each switch the other part off, so both together leave just the table
    // heading. --forms overrides them further down. Unknown arguments are passed over here.
    bool yearRows = true, queueRows = true, formsOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--small")
            gScale = 10;
        else if (arg == "--queue")
            yearRows = false;
        else if (arg == "--year")
            queueRows = false;
        else if (arg == "--forms")
            formsOnly = true;
    }
    // mkdtemp replaces the six X in place, so it needs a writable string, and base is read from
    // that string afterwards.
    std::string tmpl = (fs::temp_directory_path() / "ecrpoll-bench-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) {
        std::perror("mkdtemp");
        return 1;
    }
    const fs::path base = tmpl;
    PointFoldersInto(base);
    {
        QApplication app(argc, argv);
        // The temporary stream closes at the end of the statement, so the file is complete before
        // anything below reads it.
        std::ofstream(EngineConfigPath()) << "[SYSTEM]\nDLLPath=" << TBLSCN_DIR << "\n";
        Session().AddStandardAlias(GetDataAlias(), base / "tables");
        RegisterSharp750();
        RegisterMachineUnit();
        RegisterAllPolls();
        // The consolidation's preview has no printout here: its message goes nowhere.
        struct Quiet : MessageHandler {
            int Ask(const MessageRequest&) override { return mrOk; }
        } quiet;
        // quiet is a local object, so the handler is reset to null below before the block ends and
        // destroys it.
        SetMessageHandler(&quiet);

        std::printf("| operation | size | now | baseline | ratio |\n|---|---|---|---|---|\n");
        if (formsOnly) {
            FormRows();
            FreeAllPolls();
            DoneMachineUnit();
            CloseObjectDatabase();
            yearRows = queueRows = false;
        }
        if (yearRows) {
            // Opened first because the consolidation and the All Polls grid work on this shared
            // table; the calls after FormRows release what was opened before QueueRows starts.
            dmAllPolls().OpenAllPolls(GetDataAlias(), ttDefault);
            // The polls stay fixed while the rows double, so growth with the rows shows. With
            // --small this is 10 polls of 25, 50 and 100 rows.
            for (int rows : {250, 500, 1000})
                Consolidation(100 / gScale, rows / gScale);
            AllPollsGrid(100000 / gScale);
            PluGrid(50000 / gScale);
            FormRows();
            FreeAllPolls();
            DoneMachineUnit();
            CloseObjectDatabase();
        }
        if (queueRows)
            QueueRows(base);

        SetMessageHandler(nullptr);
    }
    // Comes after the inner block, so the application object is gone before its folders are.
    fs::remove_all(base);
    return 0;
}
