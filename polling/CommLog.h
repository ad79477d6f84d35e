#pragma once
#include "core/framework/TableScan.h"
#include "platform/base/DateTime.h"
#include "platform/db/Table.h"

#include <memory>
#include <string>
#include <vector>

namespace ecr {

// The communication log "CommLog.DB" of the data database: one row for each
// poll session, opened when the session's window is made and completed when
// its line is closed.

// Its definition as the table-definition library takes it: eleven fields (the
// tenth, "LogEntry", then "Reason": why a failed session failed), the primary key on "ID".
const TTableDef& CommLogTableDef();
// The engine's field and index definitions of the table (creation without the library).
void DefineCommLogTable(TTable& table);

// Binds `table` to the database and opens "CommLog.DB". When it cannot be
// opened, or has no "Reason" yet, the library checks (and creates or
// restructures) it in the alias's folder; a
// library error is shown in a message box; without the library the engine
// creates it. Errors of the last attempt are passed on.
void OpenCommLogTable(TTable& table, const std::string& databaseName);

// The elapsed time from `start` to `end` as the log writes it: rounded to the
// nearest whole second (halves up), hours without a leading zero, minutes and
// seconds with two digits, counting only the time of day (below 24 hours).
std::string CommLogDuration(TDateTime start, TDateTime end);
// The same for a count of seconds.
std::string CommLogDurationSeconds(double seconds);

// What a session knows of itself when its window is made.
struct TCommLogStart {
    std::string commType; // the communication type's text
    int storeNumber = 0;
    int machineNumber = 0;
    std::string machineId;
};

// While one lives, the rows of the data alias's log are written through one
// table opened once (the sessions' owner holds one while sessions run) instead
// of each row opening and closing a table of its own. Every row is still
// committed when Start and End write it.
class TCommLogWriter {
public:
    TCommLogWriter();
    ~TCommLogWriter();
    TCommLogWriter(const TCommLogWriter&) = delete;
    TCommLogWriter& operator=(const TCommLogWriter&) = delete;
};

// The log row of one session. Start appends the row ("StartTime" now) and
// keeps it; End completes it with the end time, duration, result text, the
// progress lines (joined by CR LF) and the reason, and closes the table.
class TCommLogRow {
public:
    TCommLogRow();
    ~TCommLogRow();
    TCommLogRow(const TCommLogRow&) = delete;
    TCommLogRow& operator=(const TCommLogRow&) = delete;

    void Start(const std::string& databaseName, const TCommLogStart& start);
    void End(const std::string& result, const std::vector<std::string>& progressLines,
             const std::string& reason = {});

    bool Started() const { return started_; }
    // The row's "ID" (0 before Start).
    int Id() const { return id_; }
    TDateTime StartTime() const { return startTime_; }
    // The row's own table (the one it was written through unless a TCommLogWriter lived).
    TTable& Table() { return tblLog_; }

private:
    // The table the row is written through: the writer's while one lives.
    TTable& Writer(const std::string& databaseName);
    TTable tblLog_;
    bool shared_ = false; // started through the writer's table
    std::string databaseName_;
    bool started_ = false;
    int id_ = 0;
    TDateTime startTime_ = 0;
};

// Progress lines of a memo's text: split at CR LF, LF or CR.
std::vector<std::string> SplitLogLines(const std::string& text);
// Lines joined with CR LF, as the stored memos are.
std::string JoinLogLines(const std::vector<std::string>& lines);

} // namespace ecr
