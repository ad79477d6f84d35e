/*
 * Keeps one row for each polled report and removes a poll together with the rows it left in the
 * report's own table. Each report operation opens the table through the single data module and
 * then appends, completes, edits or deletes a row. Deleting a poll row fires the before-delete
 * event, which empties that poll's part of the report table first. TheTable is linked to the
 * current poll by Poll Id, so the current row decides what the cascade deletes. A new row carries
 * an unfinished mark until CompleteAllPollsRec clears it, and the first open of a data module
 * removes the rows still marked.
 */
#include "core/framework/AllPolls.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrForms.h"
#include "core/framework/EcrRpt.h"
#include "core/framework/Globals.h"
#include "core/framework/Machine.h"
#include "core/framework/PollStore.h"
#include "platform/base/DateTime.h"
#include "platform/base/Messages.h"
#include "platform/db/Database.h"
#include "platform/db/TableFileOps.h"
#include "platform/ui/FormRegistry.h"

#include <memory>

namespace fs = std::filesystem;

namespace ecr {

namespace {

constexpr const char* kTableName = "AllPolls";

// The pointer is null until dmAllPolls fills it and again after FreeAllPolls, so a later
// dmAllPolls call builds a new module.
std::unique_ptr<TdmAllPolls>& module() {
    static std::unique_ptr<TdmAllPolls> dm;
    return dm;
}

// Made anew with each data module; true once its first open removed the
// unfinished polls.
bool& unfinishedRemoved() {
    static bool removed = false;
    return removed;
}

// Deletes every poll still marked unfinished, with its report rows: what a
// crash left of a store.
void RemoveUnfinishedPolls(TdmAllPolls& dm) {
    TTable& polls = dm.tblAllPolls;
    TDatabase& db = polls.Database();
    for (const TBookmark& mark : RecordMarks(polls)) {
        if (db.InTransaction())
            return; // inside another store: the next start removes them
        db.StartTransaction();
        try {
            // A mark may have no row any more; then nothing is deleted and just the mark is
            // cleared.
            if (polls.BookmarkValid(mark)) {
                polls.GotoBookmark(mark);
                // The before-delete event finds the transaction already open and joins it, so the
                // row, its mark and the report rows in the same database go in one commit.
                polls.Delete();
            }
            SetRecordMark(polls, mark, false);
            db.Commit();
        } catch (const std::exception& e) {
            // A failure is shown and the loop goes on with the next mark, so one poll that cannot
            // be removed does not keep the table from opening.
            if (db.InTransaction())
                db.Rollback();
            ShowMessage("An unfinished poll (Poll Id " + std::to_string(mark.id) +
                        ") could not be removed from " + polls.FilePath().string() + ": " + e.what());
        }
    }
    // The loop has moved the cursor, so the last row is made current, provided one is left.
    if (!polls.IsEmpty())
        polls.Last();
}

// Closes the wait message and lets the application catch up, also on errors.
struct TWaitScope {
    explicit TWaitScope(const std::string& text) : view(ShowWaitMessage(text)) {}
    ~TWaitScope() {
        // The message goes before the pending events are handled, so they run without it on the
        // screen.
        view.reset();
        ProcessMessages();
    }
    std::unique_ptr<TWaitView> view;
};

// Climbs from the report to its model and on to the machine. A report without a model and a model
// whose owner is no machine both end in the exception.
tMachine* OwningMachine(tEcrRpt& rpt) {
    tEcr* ecr = rpt.Owner();
    auto* machine = ecr ? dynamic_cast<tMachine*>(ecr->Owner()) : nullptr;
    if (!machine)
        throw ui::EInvalidCast("Invalid class typecast");
    return machine;
}

// The type is tested while obj still owns the object, so an object of the wrong class is freed
// when the exception leaves.
template <class T> std::unique_ptr<T> CreateRegistered(const std::string& className) {
    std::unique_ptr<TObject> obj = GetStreamableClass(className)->CreateInstance();
    if (!dynamic_cast<T*>(obj.get()))
        throw ui::EInvalidCast("Invalid class typecast");
    return std::unique_ptr<T>(static_cast<T*>(obj.release()));
}

} // namespace

// The secondary indexes name their fields by position, counted from 1 in the list: {11, 5} is
// Machine Id then Poll Date, {3} is Report Name. Inserting or moving a field means renumbering
// them.
const TTableDef& AllPollsTableDef() {
    static const TTableDef def{
        "AllPolls.DB",
        {
            {"Poll Id", pxAutoInc},        {"EcrRptClass", pxAlpha, 32},
            {"Report Name", pxAlpha, 24},  {"EcrClass", pxAlpha, 24},
            {"Poll Date", pxTimestamp},    {"Ecr Date", pxTimestamp},
            {"From Date", pxTimestamp},    {"To Date", pxTimestamp},
            {"Poll Type", pxAlpha, 16},    {"Polled Area", pxAlpha, 16},
            {"Machine Id", pxAlpha, 24},   {"Store Number", pxLongInt},
            {"Machine Number", pxLongInt}, {"Z Counter", pxLongInt},
            {"Data Type", pxAlpha, 24},    {"ROM", pxLongInt},
            {"Misc Info 1", pxLongInt},    {"Misc Info 2", pxLongInt},
            {"Misc Info 3", pxLongInt},    {"Misc Info 4", pxLongInt},
            {"Misc Info 5", pxLongInt},    {"Misc Data 1", pxAlpha, 32},
            {"Misc Data 2", pxAlpha, 32},  {"Misc Data 3", pxAlpha, 32},
        },
        {
            PrimaryIndex(2),
            SecondaryIndex("Machine Id", {11, 5}, 256, 64),
            SecondaryIndex("Ecr Date", {6}, 6, 0),
            SecondaryIndex("Poll Date", {5}, 5, 0),
            SecondaryIndex("Report Name", {3}, 257, 64),
        },
    };
    return def;
}

// Uses the same definition as CheckAllPollsTable, so a table created here and the check follow one
// source.
void DefineAllPollsTable(TTable& table) {
    FillTableDefs(AllPollsTableDef(), table.FieldDefs(), table.IndexDefs());
}

void CheckAllPollsTable(bool, const fs::path& folder) {
    CheckTableDefinition(folder, AllPollsTableDef());
}

// ---------------------------------------------------------------------------
// TdmAllPolls

TdmAllPolls::TdmAllPolls() {
    tblAllPolls.SetTableName("AllPolls.DB");
    // The handlers capture this, so the module must stay at its address for as long as the table
    // can delete rows.
    tblAllPolls.BeforeDelete = [this](TDataSet& ds) { tblAllPollsBeforeDelete(ds); };
    tblAllPolls.AfterDelete = [this](TDataSet& ds) { tblAllPollsAfterDelete(ds); };
    dsAllPolls.SetDataSet(&tblAllPolls);
    // Makes TheTable the detail of tblAllPolls. It has no database or table name yet;
    // DeleteReportRows gives it those before each open.
    TheTable.SetMasterSource(&dsAllPolls);
    TheTable.SetMasterFields("Poll Id");
    TheTable.SetIndexFieldNames("Poll Id");
}

// The detail is closed before its master. Exceptions end here because one that leaves a destructor
// terminates the program.
TdmAllPolls::~TdmAllPolls() {
    try {
        TheTable.Close();
        tblAllPolls.Close();
    } catch (const std::exception&) {
        // freeing goes on whatever the engine says
    }
}

void TdmAllPolls::OpenAllPolls(const std::string& databaseName, TTableType tableType) {
    // An open table is left as it is, whatever the arguments say; it must be closed before another
    // database can be bound.
    if (tblAllPolls.Active())
        return;
    TWaitScope wait("Opening New Table... Please Wait");
    ProcessMessages();
    if (tblAllPolls.Active())
        return; // another session's store opened it meanwhile
    tblAllPolls.SetDatabaseName(databaseName);
    tblAllPolls.SetTableType(tableType);
    tblAllPolls.SetTableName(kTableName);
    // A definition that fails the check raises here, before the table is created or opened.
    CheckAllPollsTable(false, GetAliasDirectory(databaseName));
    if (!tblAllPolls.Exists()) {
        // Without the library the engine creates it. A file that is there but
        // cannot be opened is refused, never replaced.
        DefineAllPollsTable(tblAllPolls);
        tblAllPolls.CreateTable();
    }
    tblAllPolls.Open();
    if (!unfinishedRemoved()) {
        // Set before the work starts, so the clean-up is tried once for each data module even when
        // it stops early.
        unfinishedRemoved() = true;
        RemoveUnfinishedPolls(*this);
    }
}

// Opening the transaction here makes the before-delete event leave ownTransaction_ null, so the
// commit comes after the report rows and the poll row are both gone. Inside a caller's transaction
// nothing is committed or rolled back here; the caller ends it.
void TdmAllPolls::DeleteCurrentPoll() {
    TDatabase& db = tblAllPolls.Database();
    const bool own = !db.InTransaction();
    if (own)
        db.StartTransaction();
    try {
        tblAllPolls.Delete();
        if (own)
            db.Commit();
    } catch (...) {
        if (own && db.InTransaction())
            db.Rollback();
        // Reads the table again after the failure. An error from Refresh is dropped so that the
        // first exception is the one the caller gets.
        try {
            tblAllPolls.Refresh();
        } catch (const std::exception&) {
        }
        throw;
    }
}

void TdmAllPolls::tblAllPollsBeforeDelete(TDataSet& dataSet) {
    // A deletion outside DeleteCurrentPoll gets its own transaction, committed
    // after the row is gone (tblAllPollsAfterDelete).
    TDatabase& db = tblAllPolls.Database();
    if (!db.InTransaction()) {
        db.StartTransaction();
        // Set only when this event began the transaction: it tells the catch below and the
        // after-delete event that ending it is their task.
        ownTransaction_ = &db;
    }
    try {
        const std::string rptClass = dataSet.FieldByName("EcrRptClass").AsString();
        const std::string ecrClass = dataSet.FieldByName("EcrClass").AsString();
        std::unique_ptr<tMachine> machine = GetMachine(dataSet.FieldByName("Machine Id").AsString());

        // Takes the first report of the machine's model whose class name is exactly the stored
        // one; the report list counts from 1.
        tEcrRpt* rpt = nullptr;
        if (machine && machine->FEcr())
            for (int i = 1; i <= machine->FEcr()->RptCount(); ++i)
                if (machine->FEcr()->Rpt(i)->ClassName() == rptClass) {
                    rpt = machine->FEcr()->Rpt(i);
                    break;
                }
        // Without the machine's own report, blank objects of the stored classes
        // give the report table's database and name.
        std::unique_ptr<tEcr> blankEcr;
        std::unique_ptr<tEcrRpt> blankRpt;
        // The blank report needs a model as owner: the machine's own if there is one, else a blank
        // one of the stored class. A stored class of the wrong type raises, and the poll row
        // stays.
        if (!rpt) {
            blankRpt = CreateRegistered<tEcrRpt>(rptClass);
            tEcr* owner = machine ? machine->FEcr() : nullptr;
            if (!owner) {
                blankEcr = CreateRegistered<tEcr>(ecrClass);
                owner = blankEcr.get();
            }
            blankRpt->SetOwner(owner);
            rpt = blankRpt.get();
        }
        DeleteReportRows(*rpt);
        // The report goes before the model it points to as its owner. The order of the
        // declarations gives the same when an exception unwinds.
        blankRpt.reset();
        blankEcr.reset();
    } catch (...) {
        // A transaction begun by someone else is left open for its owner, who sees the exception.
        if (ownTransaction_) {
            ownTransaction_ = nullptr;
            if (db.InTransaction())
                db.Rollback();
        }
        throw;
    }
}

void TdmAllPolls::DeleteReportRows(tEcrRpt& rpt) {
    // Each poll can belong to a different report table, so the table is closed and bound again for
    // each deletion.
    TheTable.Close();
    TheTable.SetDatabaseName(rpt.DataBaseName());
    TheTable.SetTableType(rpt.TableType());
    TheTable.SetTableName(rpt.TableName());
    try {
        // A table that cannot be opened gives a message, not an exception, so the deletion of the
        // poll row goes on.
        TheTable.Open();
    } catch (const EDatabaseError&) {
        ShowMessage("Error. Table could not be opened.");
        return;
    }
    TDatabase& db = TheTable.Database();
    // A report table in another database joins the deletion's transaction too.
    const bool own = !db.InTransaction();
    // In the poll table's own database a transaction is already open at this point, and nothing is
    // committed until the poll row has gone.
    if (own)
        db.StartTransaction();
    try {
        TheTable.First();
        // The master link shows just the current poll's rows, so the loop ends when these are
        // gone; without the link it would empty the whole table.
        while (!TheTable.IsEmpty())
            TheTable.Delete();
        TheTable.Close();
        if (own)
            db.Commit();
    } catch (...) {
        TheTable.Close();
        if (own && db.InTransaction())
            db.Rollback();
        throw;
    }
}

void TdmAllPolls::tblAllPollsAfterDelete(TDataSet&) {
    if (TDatabase* db = ownTransaction_) {
        // Cleared before the commit, so a commit that fails leaves no old pointer for the next
        // deletion.
        ownTransaction_ = nullptr;
        if (db->InTransaction())
            db->Commit();
    }
}

// The reference is good until FreeAllPolls, so fetch it for each use instead of keeping it.
TdmAllPolls& dmAllPolls() {
    auto& dm = module();
    if (!dm) {
        dm = std::make_unique<TdmAllPolls>();
        unfinishedRemoved() = false;
    }
    return *dm;
}

void FreeAllPolls() {
    module().reset();
}

// ---------------------------------------------------------------------------
// Report operations

void OpenAllPolls(tEcrRpt& rpt) {
    dmAllPolls().OpenAllPolls(rpt.DataBaseName(), rpt.TableType());
}

int AddAllPollsRec(tEcrRpt& rpt) {
    return AddAllPollsRec(rpt, {});
}

int AddAllPollsRec(tEcrRpt& rpt, const std::vector<std::pair<std::string, TVariant>>& fields) {
    // Comes first, so a report without a machine raises before the table is opened or a row begun.
    tMachine* machine = OwningMachine(rpt);
    OpenAllPolls(rpt);
    TTable& t = dmAllPolls().tblAllPolls;
    // The row and its mark "unfinished" go in together (CompleteAllPollsRec takes
    // the mark away): a crash before that leaves a row the next start removes.
    TDatabase& db = t.Database();
    const bool own = !db.InTransaction();
    if (own)
        db.StartTransaction();
    t.Append();
    try {
        t.FieldByName("EcrRptClass").SetAsString(rpt.ClassName());
        t.FieldByName("Report Name").SetAsString(rpt.RptName());
        t.FieldByName("EcrClass").SetAsString(rpt.Owner() ? rpt.Owner()->ClassName() : "NIL");
        t.FieldByName("Poll Date").SetAsDateTime(Now());
        t.FieldByName("Machine Id").SetAsString(machine->MachineId);
        t.FieldByName("Store Number").SetAsInteger(machine->StoreNumber);
        t.FieldByName("Machine Number").SetAsInteger(machine->MachineNumber);
        // Applied last, so a given field overrides the value set above; a "Poll Date" among them
        // replaces Now().
        for (const auto& [name, value] : fields)
            t.FieldByName(name).SetAsVariant(value);
        t.Post();
        // The mark needs the row's bookmark, which is its autoincrement Poll Id, so it can be set
        // only after Post.
        SetRecordMark(t, t.GetBookmark(), true);
        if (own)
            db.Commit();
    } catch (...) {
        // Until Post succeeds the new row is dropped by Cancel; after that only a rollback takes
        // it back.
        if (t.State() == dsInsert)
            t.Cancel();
        if (own && db.InTransaction())
            db.Rollback();
        throw;
    }
    // Reached only when all went well; after an exception the report keeps its earlier PollId.
    rpt.PollId = t.FieldByName("Poll Id").AsInteger();
    return rpt.PollId;
}

// Ends what AddAllPollsRec began. The mark is found by rpt.PollId, so that must still be the id it
// gave.
void CompleteAllPollsRec(tEcrRpt& rpt) {
    OpenAllPolls(rpt);
    TTable& t = dmAllPolls().tblAllPolls;
    // The autoincrement "Poll Id" is the record's bookmark.
    SetRecordMark(t, TBookmark{rpt.PollId, true}, false);
}

// An id without a mark gives false, whether the poll is finished or unknown. If this call is the
// first to open the table, unfinished polls are removed before the marks are read.
bool IsPollUnfinished(tEcrRpt& rpt, int pollId) {
    OpenAllPolls(rpt);
    for (const TBookmark& mark : RecordMarks(dmAllPolls().tblAllPolls))
        if (mark.id == pollId)
            return true;
    return false;
}

void DeleteLastPoll(tEcrRpt& rpt) {
    OpenAllPolls(rpt);
    TdmAllPolls& dm = dmAllPolls();
    // The report's own poll when it knows it: with several ports polling, the
    // last row may be another session's poll. Without an id, the last row.
    bool found;
    if (rpt.PollId > 0) {
        // Locate also makes the row current, as DeleteCurrentPoll needs. An id that is not found
        // deletes nothing; the last row is no substitute.
        found = dm.tblAllPolls.Locate("Poll Id", {TVariant(rpt.PollId)});
    } else {
        dm.tblAllPolls.Last();
        found = !dm.tblAllPolls.IsEmpty();
    }
    if (found)
        dm.DeleteCurrentPoll();
    dm.tblAllPolls.Close();
}

void WriteAllPollsRow(tEcrRpt& rpt, const std::vector<std::pair<std::string, TVariant>>& fields) {
    OpenAllPolls(rpt);
    TTable& t = dmAllPolls().tblAllPolls;
    // The search is saved when the poll's row is still current, as it is after AddAllPollsRec. An
    // empty table has no row to compare, so that is tested first.
    if (t.IsEmpty() || t.FieldByName("Poll Id").AsInteger() != rpt.PollId) {
        if (!t.Locate("Poll Id", {TVariant(rpt.PollId)}))
            throw EDatabaseError("Poll " + std::to_string(rpt.PollId) + " is not in the table of all polls");
    }
    t.Edit();
    try {
        for (const auto& [name, value] : fields)
            t.FieldByName(name).SetAsVariant(value);
        t.Post();
    } catch (...) {
        // Drops all the values together, so the row is never left with some of them.
        t.Cancel();
        throw;
    }
}

void RegisterAllPolls() {
    // Starts from the hooks already installed and replaces two, so the others stay in force.
    TEcrRptHooks hooks = EcrRptHooks();
    hooks.AddAllPollsRec = [](tEcrRpt& rpt) { return AddAllPollsRec(rpt); };
    hooks.DeleteLastPoll = [](tEcrRpt& rpt) { DeleteLastPoll(rpt); };
    SetEcrRptHooks(std::move(hooks));
    SetPollStoreHooks(
        {[](tEcrRpt& rpt) { OpenAllPolls(rpt); }, [](tEcrRpt& rpt) { CompleteAllPollsRec(rpt); }});
}

} // namespace ecr
