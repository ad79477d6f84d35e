#include "polling/CommLog.h"

#include "core/framework/Globals.h"
#include "platform/base/Messages.h"
#include "platform/db/DbError.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

namespace ecr {

namespace {
constexpr const char* kTableName = "CommLog.DB";

// The table the rows are written through while a TCommLogWriter lives.
struct TSharedLog {
    int writers = 0;
    std::unique_ptr<TTable> table;
    std::string databaseName;
};

TSharedLog& SharedLog() {
    static TSharedLog log;
    return log;
}

// Leaves `t` in browse state after a failed write, whatever the engine says.
void CancelQuietly(TTable& t) {
    try {
        t.Cancel();
    } catch (const std::exception&) {
    }
}
} // namespace

TCommLogWriter::TCommLogWriter() {
    ++SharedLog().writers;
}

TCommLogWriter::~TCommLogWriter() {
    TSharedLog& log = SharedLog();
    if (--log.writers > 0 || !log.table)
        return;
    try {
        log.table->Close();
    } catch (const std::exception&) {
    }
    log.table.reset();
}

const TTableDef& CommLogTableDef() {
    static const TTableDef def{
        kTableName,
        {
            {"ID", pxAutoInc},
            {"StartTime", pxTimestamp},
            {"EndTime", pxTimestamp},
            {"Duration", pxAlpha, 20},
            {"CommType;Comm Type", pxAlpha, 30},
            {"Result", pxAlpha, 20},
            {"StoreNumber;Store Number", pxLongInt},
            {"MachineNumber;Machine Number", pxLongInt},
            {"MachineID;Machine ID", pxAlpha, 30},
            {"LogEntry", pxMemo},
            // Why a failed session failed: the progress line that says so.
            {"Reason", pxAlpha, 255},
        },
        {PrimaryIndex(1)},
    };
    return def;
}

void DefineCommLogTable(TTable& table) {
    FillTableDefs(CommLogTableDef(), table.FieldDefs(), table.IndexDefs());
}

void OpenCommLogTable(TTable& table, const std::string& databaseName) {
    table.SetDatabaseName(databaseName);
    table.SetTableName(kTableName);
    try {
        table.Open();
        if (table.FindField("Reason"))
            return;
        // A log written before rows carried their reason: the library adds the
        // column and keeps the rows.
        table.Close();
    } catch (const EDatabaseError&) {
    }
    bool checked = false;
    try {
        checked = CheckTableDefinition(GetAliasDirectory(databaseName), CommLogTableDef());
    } catch (const ETableScanError& e) {
        if (*e.what())
            ShowMessage(e.what());
    }
    if (checked) {
        table.Open();
        return;
    }
    if (std::filesystem::exists(GetAliasDirectory(databaseName) / kTableName)) {
        // An older log and no library to add the column: its rows go on without a reason.
        table.Open();
        return;
    }
    // Without the library the engine creates it.
    DefineCommLogTable(table);
    table.CreateTable();
    table.Open();
}

std::string CommLogDurationSeconds(double seconds) {
    long long whole = static_cast<long long>(std::floor(seconds + 0.5));
    whole %= 86400;
    if (whole < 0)
        whole += 86400;
    char text[32];
    std::snprintf(text, sizeof text, "%lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

std::string CommLogDuration(TDateTime start, TDateTime end) {
    // Whole milliseconds first, so that binary fractions of a day do not move
    // a half second across the rounding point.
    const double ms = std::round((end - start) * 86400000.0);
    return CommLogDurationSeconds(ms / 1000.0);
}

std::vector<std::string> SplitLogLines(const std::string& text) {
    std::vector<std::string> lines;
    if (text.empty())
        return lines;
    std::string line;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

std::string JoinLogLines(const std::vector<std::string>& lines) {
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i)
            text += "\r\n";
        text += lines[i];
    }
    return text;
}

TCommLogRow::TCommLogRow() = default;

TCommLogRow::~TCommLogRow() {
    try {
        tblLog_.Close();
    } catch (const std::exception&) {
        // freeing goes on whatever the engine says
    }
}

TTable& TCommLogRow::Writer(const std::string& databaseName) {
    TSharedLog& log = SharedLog();
    shared_ = log.writers > 0 && (!log.table || log.databaseName == databaseName);
    if (!shared_) {
        OpenCommLogTable(tblLog_, databaseName);
        return tblLog_;
    }
    if (!log.table) {
        log.table = std::make_unique<TTable>();
        log.databaseName = databaseName;
    }
    if (!log.table->Active())
        OpenCommLogTable(*log.table, databaseName);
    return *log.table;
}

void TCommLogRow::Start(const std::string& databaseName, const TCommLogStart& start) {
    databaseName_ = databaseName;
    TTable& t = Writer(databaseName);
    startTime_ = Now();
    t.Append();
    try {
        t.FieldByName("StartTime").SetAsDateTime(startTime_);
        t.FieldByName("StoreNumber").SetAsInteger(start.storeNumber);
        t.FieldByName("MachineNumber").SetAsInteger(start.machineNumber);
        t.FieldByName("MachineID").SetAsString(start.machineId);
        t.FieldByName("CommType").SetAsString(start.commType);
        t.FieldByName("LogEntry").SetAsString("");
        t.Post();
    } catch (...) {
        CancelQuietly(t);
        throw;
    }
    id_ = t.FieldByName("ID").AsInteger();
    started_ = true;
}

void TCommLogRow::End(const std::string& result, const std::vector<std::string>& progressLines,
                      const std::string& reason) {
    if (!started_)
        return;
    TSharedLog& log = SharedLog();
    const bool shared = shared_ && log.table && log.table->Active();
    TTable& t = shared ? *log.table : tblLog_;
    if (!t.Active())
        OpenCommLogTable(t, databaseName_);
    // The table is still on the row Start appended unless it was moved or closed
    // meanwhile (the writer's table writes every session's row).
    if (t.FieldByName("ID").AsInteger() != id_ && !t.FindKey({TVariant(id_)}))
        throw EDatabaseError("Record not found");
    const TDateTime endTime = Now();
    t.Edit();
    try {
        t.FieldByName("EndTime").SetAsDateTime(endTime);
        t.FieldByName("Duration").SetAsString(CommLogDuration(startTime_, endTime));
        t.FieldByName("LogEntry").SetAsString(JoinLogLines(progressLines));
        t.FieldByName("Result").SetAsString(result);
        if (TField* field = t.FindField("Reason"))
            field->SetAsString(reason);
        t.Post();
    } catch (...) {
        CancelQuietly(t);
        throw;
    }
    if (!shared)
        tblLog_.Close();
    started_ = false;
}

} // namespace ecr
