// The rows of bench_year about the event queue and a received table: the
// history window over a year of events, start-up to an idle main form with the
// events an interrupted night left pending, and the store of a received PLU
// table, each beside a baseline of the same rows in the same run.
#include "bench/year/YearBench.h"

#include "core/framework/EcrPrg.h"
#include "core/framework/EcrRpt.h"
#include "core/framework/Globals.h"
#include "core/framework/Machine.h"
#include "core/framework/WorkFile.h"
#include "core/objects/ObjectStream.h"
#include "models/sharp750/EcrSharp750.h"
#include "platform/base/DateTime.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/ui/FormRegistry.h"
#include "polling/Actn.h"
#include "polling/History.h"
#include "polling/forms/HistoryMaintFm.h"
#include "polling/forms/HistoryRows.h"
#include "shell/app/MainMenu.h"
#include "shell/app/MainProgram.h"

#include <QApplication>
#include <QTableView>
#include <QTableWidget>

#include <malloc.h>
#include <sqlite3.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace ecr::bench {
namespace fs = std::filesystem;

namespace {

// The machines among the events: 1,000 for the history window, 50 for the start-up.
int kMachines = 50;
constexpr int kPorts = 8;

fs::path Tables() {
    return Session().DatabaseDirectory(GetDataAlias());
}

// Every object file and table closed, the data folder emptied.
void ClearTables() {
    DoneHistory();
    DoneMachineUnit();
    CloseObjectDatabase();
    for (const fs::directory_entry& e : fs::directory_iterator(Tables()))
        fs::remove_all(e.path());
}

void CopyFolder(const fs::path& from, const fs::path& to) {
    fs::remove_all(to);
    fs::create_directories(to);
    for (const fs::directory_entry& e : fs::directory_iterator(from))
        fs::copy(e.path(), to / e.path().filename(), fs::copy_options::recursive);
}

std::string MachineName(int m) {
    return "STORE" + std::to_string(m % kMachines + 1);
}

std::string PortOf(int m) {
    return "Direct to COM " + std::to_string(m % kPorts + 1);
}

// Fifty 750s on eight ports.
void StoreMachines() {
    tMachineFile& file = OpenMachineFile();
    for (int m = 0; m < kMachines; ++m) {
        tMachine machine;
        machine.MachineId = MachineName(m);
        machine.CommPort = PortOf(m);
        machine.StoreNumber = m + 1;
        machine.MachineNumber = 1;
        machine.SetEcr(std::make_unique<tEcrSharp750RAC1A>());
        file.SetCurObject(&machine);
        file.Insert();
    }
}

// `count` report polls over the machines and the 750's reports, written straight
// into the object file `name` ("Pending" or "History") in one transaction:
// pending (status 5 on the machine's port) or finished (statuses in turn).
// Gives each event's row of the history window as its texts.
std::vector<std::array<QString, 9>> StoreEvents(const std::string& name, int count, bool finished) {
    TActnMachineCache cache;
    std::vector<std::unique_ptr<tActnRpt>> actions; // one a machine and report
    std::vector<std::unique_ptr<tMachine>> machines;
    for (int m = 0; m < kMachines; ++m)
        machines.push_back(GetMachine(MachineName(m)));
    const int reports = machines[0]->FEcr()->RptCount();
    // The file exists and is closed again.
    if (name == "Pending")
        History().PendingFile();
    else
        History().HistoryFile();
    DoneHistory();
    TTable t;
    t.SetDatabaseName(GetDataAlias());
    t.SetTableName(name);
    t.Open();
    const int statuses[] = {HisSuccessful, HisSuccessful,       HisSuccessful,
                            HisFailed,     HisSuccessWithRetry, HisUserCancel};
    std::vector<std::array<QString, 9>> rows;
    AppendRows(t, count, [&](TTable& events, int i) {
        const int m = i % kMachines;
        tMachine& machine = *machines[size_t(m)];
        tActnRpt action(nullptr, *machine.FEcr());
        action.SetActnObj(*machine.FEcr()->Rpt(i / kMachines % reports + 1));
        tHistoryEvent e;
        e.SetActn(action);
        e.HisEvId = FormatEventId(finished ? i : i + 1);
        e.MachId = machine.MachineId;
        e.ComPort = machine.CommPort;
        e.Mode = finished ? "History" : machine.CommPort;
        e.Status = finished ? statuses[i % 6] : HisPending;
        e.State = finished ? HisPolling : HisPending;
        e.Created = EncodeDate(2026, 1, 1) + i / 150.0;
        e.ScriptId = "Nightly";
        e.SchedId = "SCHED1";
        TObjectStream s;
        s.WriteObject(e);
        events.FieldByName("HisEvId").SetAsString(e.HisEvId);
        events.FieldByName("Object").SetAsBytes(s.Stream().Bytes());
        rows.push_back({QString(), QString::fromStdString(e.HisEvId), QString::fromStdString(e.MachId),
                        "Report", QString::fromStdString(action.GetObjName()),
                        QString::fromStdString(tHistory::StatusText(e.Status)),
                        QString::fromStdString(DateToStr(e.Created)),
                        QString::fromStdString(TimeToStr(e.Created)),
                        QString::number(HistoryStatusColor(e.Status))});
    });
    t.Close();
    return rows;
}

// The heap in use, in MB: what a window holds shows here whether or not the
// process had freed memory to reuse (the resident size does not).
double HeapMb() {
    return double(mallinfo2().uordblks) / (1024.0 * 1024.0);
}

// A difference of HeapMb to a tenth, without a sign for the noise about 0.
double TenthsMb(double mb) {
    return std::round(mb * 10) / 10 + 0.0;
}

void Settle() {
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// ---- the history window ----

void HistoryWindow(int events) {
    ClearTables();
    kMachines = 1000;
    StoreMachines();
    const std::vector<std::array<QString, 9>> rows = StoreEvents("History", events, true);
    History();
    double mb = 0;
    const double open = Median3([&] {
        THistoryMaintContext context;
        context.Mode = "History";
        std::unique_ptr<ui::FormHandle> window;
        const double before = HeapMb();
        const double s = Seconds([&] {
            window = ui::FormRegistry::Instance().Create("TfmHistoryMaint", &context);
            window->Show();
            Settle();
        });
        mb = HeapMb() - before;
        window.reset();
        Settle();
        return s;
    });
    const double fill = Median3([&] {
        return Seconds([&] {
            QTableWidget grid(int(rows.size()), 9);
            for (int r = 0; r < int(rows.size()); ++r)
                for (int c = 0; c < 9; ++c)
                    grid.setItem(r, c, new QTableWidgetItem(rows[size_t(r)][size_t(c)]));
            grid.show();
            Settle();
        });
    });
    char note[64];
    std::snprintf(note, sizeof note, "%+.1f MB", TenthsMb(mb));
    Row("open the history window", std::to_string(events) + " events", open, fill, note);

    // "Last": the events counted, the last one selected and its screen painted.
    double lastMb = 0;
    int held = 0;
    const double last = Median3([&] {
        THistoryMaintContext context;
        context.Mode = "History";
        std::unique_ptr<ui::FormHandle> window =
            ui::FormRegistry::Instance().Create("TfmHistoryMaint", &context);
        window->Show();
        Settle();
        auto* form = qobject_cast<TfmHistoryMaint*>(window->Object());
        const double before = HeapMb();
        const double s = Seconds([&] {
            form->LastClick();
            Settle();
            form->grdHistory->viewport()->repaint();
        });
        lastMb = HeapMb() - before;
        held = form->Rows().HeldRows();
        const int current = form->grdHistory->currentIndex().row();
        if (form->Rows().rowCount() != events || current != events - 1 ||
            form->Rows().RowId(current) != FormatEventId(events - 1))
            std::printf("Last: row %d of %d, not the last event\n", current, form->Rows().rowCount());
        window.reset();
        Settle();
        return s;
    });
    std::snprintf(note, sizeof note, "%+.1f MB, %d rows held", TenthsMb(lastMb), held);
    Row("history window \"Last\", 1,000 machines", std::to_string(events) + " events", last, fill, note);
    DoneHistory();
    kMachines = 50;
}

// ---- start-up with pending events ----

// The program started on a copy of `snapshot` until its main form is idle after
// its first activation; then ended (not timed).
double StartUpOnce(const fs::path& snapshot, int* pendingAfter, int* historyAfter) {
    ClearTables();
    CopyFolder(snapshot, Tables());
    TMainProgram program;
    const double s = Seconds([&] {
        program.Start();
        program.Show();
        while (program.MainForm()->FirstActivationPending())
            QApplication::processEvents();
        Settle();
    });
    *pendingAfter = int(History().GetPendingList().size());
    *historyAfter = History().HistoryFile().RecordCount();
    program.Shutdown();
    return s;
}

void StartUp(const fs::path& base) {
    const fs::path empty = base / "snapshot-empty";
    fs::create_directories(empty);
    int pending = 0, history = 0;
    const double baseline = Median3([&] { return StartUpOnce(empty, &pending, &history); });
    std::vector<int> sizes{1000 / gScale, 5000 / gScale};
    if (const char* only = std::getenv("ECRPOLL_BENCH_PENDING")) // one size instead
        sizes = {std::atoi(only)};
    for (int events : sizes) {
        ClearTables();
        StoreMachines();
        StoreEvents("Pending", events, false);
        // Every file closed: the snapshot is the folder a killed program left.
        DoneHistory();
        DoneMachineUnit();
        CloseObjectDatabase();
        const fs::path snapshot = base / ("snapshot-" + std::to_string(events));
        CopyFolder(Tables(), snapshot);
        const double now = Median3([&] { return StartUpOnce(snapshot, &pending, &history); });
        char note[64];
        std::snprintf(note, sizeof note, "then %d pending, %d in History", pending, history);
        Row("start-up to an idle main form", std::to_string(events) + " pending events", now, baseline, note);
    }
    ClearTables();
}

// ---- a received table stored ----

// A PLU table of `records` items sent into a work file, then stored from it as a
// receive does; the baseline inserts the same rows with one prepared statement in
// one transaction.
void StoreReceived(int records) {
    ClearTables();
    tEcrSharp750RAA1B model;
    tEcrPrg& plu = *model.FindPrgByClass("tEcrPrgSharp750PLU");
    {
        TTable& t = plu.OpenPrgTable();
        t.EmptyTable();
        AppendRows(t, records, [](TTable& plu, int r) {
            plu.FieldByName("PLU Num").SetAsInteger(1000 + r);
            plu.FieldByName("Department").SetAsInteger(r % 99 + 1);
            plu.FieldByName("Amt Entry Type").SetAsInteger(2);
            plu.FieldByName("Price Name 1").SetAsString("ITEM " + std::to_string(r));
        });
        t.Close();
    }
    TWorkFile sent(Tables() / "bench-sent.ecr");
    TWorkFile work(Tables() / "bench-received.ecr");
    double store = 0;
    try {
        plu.TblToWorkFile(sent, true);
        // Each block as the link stores a received one: two characters ahead of
        // the register's data, the check digits and CR after it.
        sent.Reset();
        work.Rewrite();
        for (std::string block; sent.ReadBlock(block);)
            work.AppendBlock(std::string(1, '\x02') + "1" + block + "00\r");
        sent.CloseRead();
        work.WriteCount();
        store = Median3([&] { return Seconds([&] { plu.WorkFileToTbl(work); }); });
    } catch (const std::exception& e) {
        std::printf("store a received PLU table: %s\n", e.what());
        return;
    }
    int stored = 0;
    fs::path file;
    {
        TTable& t = plu.OpenPrgTable();
        stored = t.RecordCount();
        file = t.FilePath();
        t.Close();
    }
    // The same rows, read once, inserted raw into a copy of the table's file.
    const fs::path copy = Tables() / "bench-raw.db";
    fs::copy_file(file, copy, fs::copy_options::overwrite_existing);
    Raw raw(copy);
    std::vector<std::vector<std::string>> values;
    int columns = 0;
    {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(raw.Handle(), "SELECT * FROM data", -1, &st, nullptr);
        columns = sqlite3_column_count(st);
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < columns; ++c) {
                const unsigned char* text = sqlite3_column_text(st, c);
                row.push_back(text ? reinterpret_cast<const char*>(text) : "");
            }
            values.push_back(std::move(row));
        }
        sqlite3_finalize(st);
    }
    const double inserts = Median3([&] {
        raw.Exec("DELETE FROM data");
        return Seconds([&] {
            raw.Exec("BEGIN");
            std::string sql = "INSERT INTO data VALUES (?";
            for (int c = 1; c < columns; ++c)
                sql += ", ?";
            sql += ")";
            sqlite3_stmt* st = nullptr;
            sqlite3_prepare_v2(raw.Handle(), sql.c_str(), -1, &st, nullptr);
            for (const std::vector<std::string>& row : values) {
                for (int c = 0; c < columns; ++c)
                    sqlite3_bind_text(st, c + 1, row[size_t(c)].c_str(), -1, SQLITE_STATIC);
                sqlite3_step(st);
                sqlite3_reset(st);
            }
            sqlite3_finalize(st);
            raw.Exec("COMMIT");
        });
    });
    char note[48];
    std::snprintf(note, sizeof note, "%d rows stored", stored);
    Row("store a received PLU table (WorkFileToTbl)", std::to_string(records) + " records", store, inserts,
        note);
    ClearTables();
}

} // namespace

void QueueRows(const fs::path& base) {
    TMainProgram::RegisterUnits();
    const char* only = std::getenv("ECRPOLL_BENCH_ROWS"); // "history", "startup" or "store"
    const auto wanted = [only](const char* row) { return !only || std::string(only) == row; };
    if (wanted("history"))
        for (int events : {10000, 50000, 100000})
            HistoryWindow(events / gScale);
    if (wanted("startup"))
        StartUp(base);
    if (wanted("store"))
        StoreReceived(50000 / gScale);
}

} // namespace ecr::bench
