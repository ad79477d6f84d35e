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

void TCommLogRow::Start(const std::string& databaseName, const TCommLogStart& start) {
    OpenCommLogTable(tblLog_, databaseName);
    startTime_ = Now();
    tblLog_.Append();
    tblLog_.FieldByName("StartTime").SetAsDateTime(startTime_);
    tblLog_.FieldByName("StoreNumber").SetAsInteger(start.storeNumber);
    tblLog_.FieldByName("MachineNumber").SetAsInteger(start.machineNumber);
    tblLog_.FieldByName("MachineID").SetAsString(start.machineId);
    tblLog_.FieldByName("CommType").SetAsString(start.commType);
    tblLog_.FieldByName("LogEntry").SetAsString("");
    tblLog_.Post();
    id_ = tblLog_.FieldByName("ID").AsInteger();
    started_ = true;
}

void TCommLogRow::End(const std::string& result, const std::vector<std::string>& progressLines,
                      const std::string& reason) {
    if (!started_)
        return;
    if (!tblLog_.Active())
        OpenCommLogTable(tblLog_, tblLog_.DatabaseName());
    // The table is still on the row Start appended unless it was moved or closed meanwhile.
    if (tblLog_.FieldByName("ID").AsInteger() != id_ && !tblLog_.FindKey({TVariant(id_)}))
        throw EDatabaseError("Record not found");
    const TDateTime endTime = Now();
    tblLog_.Edit();
    tblLog_.FieldByName("EndTime").SetAsDateTime(endTime);
    tblLog_.FieldByName("Duration").SetAsString(CommLogDuration(startTime_, endTime));
    tblLog_.FieldByName("LogEntry").SetAsString(JoinLogLines(progressLines));
    tblLog_.FieldByName("Result").SetAsString(result);
    if (TField* field = tblLog_.FindField("Reason"))
        field->SetAsString(reason);
    tblLog_.Post();
    tblLog_.Close();
    started_ = false;
}

} // namespace ecr
