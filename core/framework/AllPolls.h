#pragma once
#include "core/framework/TableScan.h"
#include "platform/db/DataSet.h"
#include "platform/db/DbTypes.h"
#include "platform/db/Table.h"

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace ecr {

class TDatabase;
class tEcrRpt;

// The table of all polls, "AllPolls.DB": one row for each polled report. A
// report's rows in its own table carry the row's "Poll Id".

// Its definition as the table-definition library takes it: 24 fields, the
// primary key ("Poll Id", "EcrRptClass") and the indexes "Machine Id",
// "Ecr Date", "Poll Date" and "Report Name"; file name "AllPolls.DB".
const TTableDef& AllPollsTableDef();
// The engine's field and index definitions of the table (creation without the library).
void DefineAllPollsTable(TTable& table);
// The library check of the table in `folder`; a failure's text is raised
// (ETableScanError). Without the library nothing is checked.
void CheckAllPollsTable(bool argument, const std::filesystem::path& folder);

// The data module of the table, one for the program (dmAllPolls).
class TdmAllPolls {
public:
    TdmAllPolls();
    ~TdmAllPolls();
    TdmAllPolls(const TdmAllPolls&) = delete;
    TdmAllPolls& operator=(const TdmAllPolls&) = delete;

    // "AllPolls.DB"; its before-delete event runs the cascade.
    TTable tblAllPolls;
    TDataSource dsAllPolls;
    // The rows of one report table that belong to tblAllPolls's current row
    // (master "Poll Id", index fields "Poll Id"); bound anew for each cascade.
    TTable TheTable;

    // Binds tblAllPolls to the database and opens it when it is not open: the
    // library check first ("Opening New Table... Please Wait" meanwhile), then
    // the table; when it cannot be opened it is defined and created through the
    // engine.
    void OpenAllPolls(const std::string& databaseName, TTableType tableType);

    // Deletes tblAllPolls's current row with its report rows, in one
    // transaction: both go, or (on any error) neither. Every deletion through
    // tblAllPolls runs the cascade; this is the one that is atomic as a whole.
    void DeleteCurrentPoll();

    // The cascade (tblAllPolls's before-delete event).
    void tblAllPollsBeforeDelete(TDataSet& dataSet);

private:
    void DeleteReportRows(tEcrRpt& rpt);
    void tblAllPollsAfterDelete(TDataSet& dataSet);
    TDatabase* ownTransaction_ = nullptr; // begun by the before-delete event itself
};

// The data module, created on first use; FreeAllPolls frees it (program end).
TdmAllPolls& dmAllPolls();
void FreeAllPolls();

// The operations of a report on the table.
// Makes sure the data module exists and tblAllPolls is open on the report's database.
void OpenAllPolls(tEcrRpt& rpt);
// Appends the row of a new poll of the report and answers its "Poll Id": the
// report's class and name, its model's class ("NIL" without one), "Poll Date"
// now, the machine's id, store and machine number. The report's owner's owner
// must be a machine (else ui::EInvalidCast). The row stays current.
int AddAllPollsRec(tEcrRpt& rpt);
// The same row given `fields` too (by field name, after the values above), in
// the one write: what AddAllPollsRec and then WriteAllPollsRow leave.
int AddAllPollsRec(tEcrRpt& rpt, const std::vector<std::pair<std::string, TVariant>>& fields);
// Deletes the last row (the highest "Poll Id") with its report rows, then
// closes tblAllPolls. Nothing when the table is empty.
void DeleteLastPoll(tEcrRpt& rpt);
// Gives the row of the report's poll (its PollId) these values, by field name.
void WriteAllPollsRow(tEcrRpt& rpt, const std::vector<std::pair<std::string, TVariant>>& fields);

// Installs AddAllPollsRec and DeleteLastPoll as the reports' All Polls
// operations (the automatic export hook is kept).
void RegisterAllPolls();

} // namespace ecr
