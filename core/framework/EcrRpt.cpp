#include "core/framework/EcrRpt.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrForms.h"
#include "core/framework/Globals.h"
#include "core/framework/PollStore.h"
#include "core/framework/WorkFile.h"
#include "core/framework/WorkFileBlocks.h"
#include "core/objects/ObjectStream.h"
#include "platform/base/Messages.h"
#include "platform/db/Database.h"
#include "platform/db/TableFileOps.h"

#include <system_error>

namespace fs = std::filesystem;

namespace ecr {

bool PrintZeroSkip = true;
const char* const SupportContact = "your dealer's technical support";

namespace {

TEcrRptHooks& hooks() {
    static TEcrRptHooks h;
    return h;
}

// Copies the open report table's files into "Backup": the table, then its
// companion files while they exist. The copy is taken now and written on the
// copies' worker (TableFileOps.h); the first file that cannot be copied ends it.
void BackupTableFiles(TTable& table, const fs::path& folder, const std::string& tableName) {
    const fs::path backup = folder / "Backup";
    const fs::path source = table.OpenFilePath();
    std::vector<TTableCopyFile> then;
    std::error_code ec;
    for (const char* ext : {".HBK", ".PX"}) {
        // The engine keeps the folder's listing while the folder stays as it was.
        const fs::path companion = ResolveTableFile(folder, tableName + ext);
        if (!fs::is_regular_file(companion, ec))
            break;
        then.push_back({companion, backup / companion.filename()});
    }
    try {
        QueueTableCopy(table, backup / source.filename(), then);
    } catch (const std::exception&) {
    }
}

} // namespace

namespace {
TPollStoreHooks& storeHooks() {
    static TPollStoreHooks h;
    return h;
}
} // namespace

TEcrRptHooks SetEcrRptHooks(TEcrRptHooks h) {
    std::swap(hooks(), h);
    return h;
}

const TEcrRptHooks& EcrRptHooks() {
    return hooks();
}

TPollStoreHooks SetPollStoreHooks(TPollStoreHooks h) {
    std::swap(storeHooks(), h);
    return h;
}

const TPollStoreHooks& PollStoreHooks() {
    return storeHooks();
}

std::string& AllPollsExportFileOverride() {
    static std::string name;
    return name;
}

tEcrRpt::tEcrRpt() = default;
tEcrRpt::~tEcrRpt() = default;

void tEcrRpt::MakeSQLLists() {
    if (sqlListsMade_)
        return;
    sqlListsMade_ = true;
    SetSQLGroupList();
    SetSQLSumFieldsList();
    SetSQLFieldsList();
}

const std::vector<std::string>* tEcrRpt::SQLGroupList() {
    MakeSQLLists();
    return sqlGroupList_.get();
}

const std::vector<std::string>* tEcrRpt::SQLFieldsList() {
    MakeSQLLists();
    return sqlFieldsList_.get();
}

const std::vector<std::string>* tEcrRpt::SQLSumFieldsList() {
    MakeSQLLists();
    return sqlSumFieldsList_.get();
}

void tEcrRpt::DefineRptTable(TTable& table) {
    FillTableDefs(TableDefinition(), table.FieldDefs(), table.IndexDefs());
}

void tEcrRpt::RptTableRestruct(const fs::path& folder) {
    TTableDef def = TableDefinition();
    if (def.fields.empty())
        return;
    // A definition may name its file with an older file after ";"
    // ("New.DB;Old.DB"): the library takes the older one over when the new is missing.
    if (def.fileName.empty())
        def.fileName = RptTableFileName();
    CheckTableDefinition(folder, def);
}

void tEcrRpt::CheckRptTable(const fs::path& folder) {
    try {
        RptTableRestruct(folder);
    } catch (const ETableScanError& e) {
        ShowMessage(e.what());
    }
}

void tEcrRpt::AddAllPollsRec() {
    if (!hooks().AddAllPollsRec)
        throw ERptTransferError("The table of all polls is not available: the poll of " + RptName() +
                                " cannot be stored");
    PollId = hooks().AddAllPollsRec(*this);
}

void tEcrRpt::DeleteLastPoll() {
    if (hooks().DeleteLastPoll)
        hooks().DeleteLastPoll(*this);
}

void tEcrRpt::RptBufToTbl(TTable&, const tEcrBuf&) {}

void tEcrRpt::OpenRptTable(TTable& table) {
    std::unique_ptr<TWaitView> wait = ShowWaitMessage("Opening New Table... Please Wait");
    const std::string dbName = DataBaseName();
    const fs::path folder = GetAliasDirectory(dbName);
    CheckRptTable(folder);
    ProcessMessages();

    table.SetDatabaseName(dbName);
    table.SetTableType(TableType());
    table.SetTableName(TableName());
    bool opened = false;
    try {
        if (!table.Exists() && !TableDefinition().fields.empty()) {
            // Without the table-definition library the engine creates the table.
            DefineRptTable(table);
            table.CreateTable();
        }
        // Copied once it opens (a table that cannot be opened is not copied over
        // its last good copy), through the open table's own connection.
        table.Open();
        BackupTableFiles(table, folder, TableName());
        opened = true;
    } catch (const std::exception&) {
        try {
            table.Close();
        } catch (...) {
        }
    }
    if (!opened)
        ShowMessage("The table " + TableName() + " has been corrupted.  Please report this error to " +
                    SupportContact);
    wait.reset();
    ProcessMessages();
}

void tEcrRpt::RptWorkFileToTbl(TWorkFile& workFile) {
    std::exception_ptr error;
    auto table = std::make_unique<TTable>();
    TDatabase* transaction = nullptr;
    try {
        workFile.Reset();
        OpenRptTable(*table);
        if (PollStoreHooks().Prepare)
            PollStoreHooks().Prepare(*this);
        BlkCnt = 0;
        // A poll is stored whole or not at all: its rows and its All Polls row in
        // one transaction that no other session's write joins (no messages run
        // meanwhile). The All Polls row, written first, commits first, marked
        // unfinished; the mark goes once the rows are committed too.
        if (table->Active() && !table->Database().InTransaction()) {
            transaction = &table->Database();
            transaction->StartTransaction();
        }
        DecodeWorkFileBlocks(
            *this, workFile, [&](const tEcrBuf& buf) { RptBufToTbl(*table, buf); }, transaction == nullptr);
        if (transaction) {
            transaction = nullptr;
            table->Database().Commit();
        }
        if (PollId != 0 && PollStoreHooks().Complete)
            PollStoreHooks().Complete(*this);
    } catch (...) {
        error = std::current_exception();
    }
    workFile.CloseRead();
    try {
        if (table->State() == dsEdit || table->State() == dsInsert)
            table->Cancel();
        if (transaction && transaction->InTransaction())
            transaction->Rollback();
    } catch (...) {
    }
    try {
        table->Close();
    } catch (...) {
    }
    table.reset();

    // A failed poll is not there to export: the newest poll would be an earlier one.
    if (!error && AutoExport && hooks().AutoExport) {
        struct ClearOverride {
            ~ClearOverride() { AllPollsExportFileOverride().clear(); }
        } clear;
        AllPollsExportFileOverride() = FileName;
        hooks().AutoExport(*this);
    }
    AfterRptWorkFileToTbl(workFile);
    if (error)
        std::rethrow_exception(error);

    if (AutoReport) {
        PrintZeroSkip = OpenSettings("Reports")->ReadBoolean("Zero Skip", true);
        // The automatic report opens its preview as a window of its own: the
        // poll's session goes on without waiting for anyone to close it.
        TPreviewWithoutWaiting window;
        Present(true, PollId);
    }
}

void tEcrRpt::AfterRptWorkFileToTbl(TWorkFile&) {}

void tEcrRpt::Present(bool preview, int pollId) {
    const std::string printout = GetQrClass();
    if (printout.empty()) {
        ShowMessage("ReportFormClass is NIL.");
        return;
    }
    TEcrRptPrintContext context;
    context.Rpt = this;
    context.PollId = pollId;
    context.Preview = preview;
    std::unique_ptr<ui::FormHandle> form = CreateEcrForm(printout, &context);
    form->ShowModal();
}

bool tEcrRpt::MntRptOpts() {
    const std::string formClass = GetOptFrmClass();
    if (formClass == "TfmEcrRptOptNone")
        return true;
    TEcrFnctFormContext context(this);
    std::unique_ptr<ui::FormHandle> form = CreateEcrForm(formClass, &context, RptName());
    return form->ShowModal() == mrOk;
}

void WriteEcrRpt(const TObject& obj, TObjectWriter& w) {
    const auto& r = static_cast<const tEcrRpt&>(obj);
    w.WriteDate(r.LastRead());
    for (int64_t v : r.NumOpts)
        w.WriteFloat(static_cast<double>(v));
    for (int32_t v : r.Opts)
        w.WriteInteger(v);
}

void ReadEcrRpt(TObject& obj, TObjectReader& r) {
    auto& rpt = static_cast<tEcrRpt&>(obj);
    rpt.SetOwner(StreamingEcr());
    rpt.SetLastRead(r.ReadDate());
    ReadNumOpts(rpt, r);
    for (int32_t& v : rpt.Opts)
        v = r.ReadInteger();
}

// By character code, case-sensitive, as the programs.
int CompareRpts(const TObject& a, const TObject& b) {
    const int c = static_cast<const tEcrRpt&>(a).RptName().compare(static_cast<const tEcrRpt&>(b).RptName());
    return c < 0 ? 1 : (c > 0 ? 2 : 0);
}

} // namespace ecr
