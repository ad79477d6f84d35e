/*
 * Moves a programming table between its database file and a work file of blocks, and opens it for
 * maintenance. Both transfers and Maintain get the table from OpenPrgTable, which checks, creates
 * or reopens it. Sending asks BufFromTbl for one block after another until the length is 0;
 * receiving hands each decoded block to BufToTbl inside a transaction. BlkCnt and BlkLen carry the
 * transfer's position. A successful transfer stamps its date, closes the table and then calls its
 * After hook. The stream procedures store the ID, dates and options.
 */
#include "core/framework/EcrPrg.h"

#include "core/framework/Ecr.h"
#include "core/framework/EcrForms.h"
#include "core/framework/Globals.h"
#include "core/framework/WorkFile.h"
#include "core/framework/WorkFileBlocks.h"
#include "core/objects/ObjectStream.h"
#include "platform/base/Messages.h"
#include "platform/db/Database.h"

#include <cmath>
#include <system_error>

namespace fs = std::filesystem;

namespace ecr {

namespace {

bool IsAsciiAlnum(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

} // namespace

// The ID becomes part of a file name in PrgTableFileName, so path separators and ".." are refused.
// An empty ID passes, since ProgramID() turns it into "Default". The reason is written to why on
// refusal, if the caller gave one.
bool IsValidProgramID(const std::string& id, std::string* why) {
    auto refuse = [&](const std::string& reason) {
        if (why)
            *why = reason;
        return false;
    };
    for (char c : id)
        if (!IsAsciiAlnum(c) && c != ' ' && c != '-' && c != '_' && c != '.')
            return refuse("The Program ID \"" + id +
                          "\" may hold only letters, digits, blanks, \"-\", \"_\" and \".\".");
    if (id.find("..") != std::string::npos)
        return refuse("The Program ID \"" + id + "\" may not contain \"..\".");
    return true;
}

void ValidateProgramID(const std::string& id) {
    std::string why;
    if (!IsValidProgramID(id, &why))
        throw EInvalidProgramID(why);
}

tEcrPrg::tEcrPrg() = default;

tEcrPrg::~tEcrPrg() {
    // The data source refers to the table, so it goes first. A failing Close is swallowed because
    // an exception must not leave a destructor.
    maint_.reset();
    if (table_) {
        try {
            table_->Close();
        } catch (...) {
        }
    }
}

std::string tEcrPrg::ProgramID() const {
    return programId_.empty() ? std::string("Default") : programId_;
}

void tEcrPrg::SetProgramID(const std::string& id) {
    if (programId_ != id)
        programId_ = id;
}

TFieldLimits tEcrPrg::FieldLimits(const std::string&) const {
    return {};
}

TFieldLimits tEcrPrg::RowFieldLimits(const std::string& fieldName, const TDataSet&) const {
    return FieldLimits(fieldName);
}

std::string tEcrPrg::RowRefusal(const TDataSet& row) const {
    // Returns the reason of the first field refused, or an empty string when the row is
    // acceptable. Booleans, blobs and nulls are not tested.
    for (int i = 0; i < row.FieldCount(); ++i) {
        const TField& f = row.Fields(i);
        if (f.DataType() == ftBoolean || f.IsBlob() || f.IsNull())
            continue;
        if (std::string why = FieldRefusal(RowFieldLimits(f.FieldName(), row), f.FieldName(), f.AsString());
            !why.empty())
            return why;
    }
    return {};
}

std::string tEcrPrg::PrgTableFileName() const {
    return ProgramID() + "." + TableName() + ".DB";
}

std::string tEcrPrg::DataBaseName() {
    const fs::path folder = GetAliasDirectory(GetDataAlias()) / "Program Data";
    std::error_code ec;
    // The error_code overload does not throw, and a folder that already exists is no error.
    fs::create_directories(folder, ec);
    OpenProgDatabase();
    return ProgDatabaseName;
}

void tEcrPrg::BufFromRec(tEcrBuf&, TDataSet&, int, int&) {
    throw EPrgTransferError("Table " + PrgName() + " (" + ClassName() + ") declares no record encoder");
}

void tEcrPrg::BufFromTbl(tEcrBuf&, int&, int& blkLen, TDataSet&) {
    // A length of 0 ends the send loop at once, so a class without its own override sends no
    // blocks.
    blkLen = 0;
}

void tEcrPrg::BufToTbl(TDataSet&, const tEcrBuf&) {}

void tEcrPrg::NewTable() {
    table_ = std::make_unique<TTable>();
}

void tEcrPrg::InitTable(TTable&) {}

void tEcrPrg::DefineTable(TTable& table) {
    TTableDef def = TableDefinition();
    FillTableDefs(def, table.FieldDefs(), table.IndexDefs());
}

void tEcrPrg::PrgTableRestruct(const fs::path& folder) {
    TTableDef def = TableDefinition();
    // A definition without fields gives nothing to check the file against, so the file is left
    // alone.
    if (def.fields.empty())
        return;
    def.fileName = PrgTableFileName();
    CheckTableDefinition(folder, def);
}

void tEcrPrg::CheckPrgTable(const fs::path& folder) {
    PrgTableRestruct(folder);
}

TTable& tEcrPrg::OpenPrgTable() {
    if (table_) {
        // The table object survives between calls. Its handlers are cleared so that those set
        // during an earlier use do not fire in this one. This path skips the ID and structure
        // checks made below.
        table_->AfterPost = nullptr;
        table_->AfterDelete = nullptr;
        if (!table_->Active())
            table_->Open();
        table_->First();
        return *table_;
    }
    ValidateProgramID(StoredProgramID());
    const std::string dbName = DataBaseName();
    TDatabase* db = OpenProgDatabase();
    const fs::path folder = db ? db->Directory() : GetAliasDirectory(GetDataAlias()) / "Program Data";
    // Must be asked before CheckPrgTable and Open, so that a file made by either still counts as
    // new and gets its first rows from InitTable.
    const bool existed = TableFileExists(folder, PrgTableFileName());

    CheckPrgTable(folder);

    NewTable();
    table_->SetDatabaseName(dbName);
    table_->SetTableType(TableType());
    table_->SetTableName(PrgTableFileName());
    try {
        table_->Open();
        if (!existed)
            InitTable(*table_);
        table_->First();
    } catch (const std::exception&) {
        // Reached when Open, InitTable or First fails: the table is defined from TableDefinition,
        // created and filled again. A failure in this second attempt goes to the caller.
        table_->Close();
        DefineTable(*table_);
        table_->CreateTable();
        table_->Open();
        InitTable(*table_);
        table_->First();
    }
    return *table_;
}

void tEcrPrg::TblToWorkFile(TWorkFile& workFile, bool newFile) {
    if (newFile)
        workFile.Rewrite();
    else
        workFile.OpenAppend();
    tEcrBuf buf{};
    // Opened first: a table file made now is filled by InitTable, which runs the
    // block counters of a receive; the send starts from block 0, its header.
    TTable& table = OpenPrgTable();
    BlkLen = 0;
    BlkCnt = 0;
    sendAborted_ = false;
    try {
        for (;;) {
            // The override works on copies passed by reference, and both are stored back, so the
            // next round starts from the number and length it left.
            int blkNo = BlkCnt, blkLen = BlkLen;
            BufFromTbl(buf, blkNo, blkLen, table);
            BlkCnt = blkNo;
            BlkLen = blkLen;
            // Tested before the append, so a block whose conversion was aborted does not reach the
            // work file.
            if (sendAborted_ || BlkLen <= 0)
                break;
            if (BlkLen > kEcrBufSize)
                throw EPrgTransferError("Block of " + std::to_string(BlkLen) +
                                        " characters; a block holds at most " + std::to_string(kEcrBufSize));
            workFile.AppendBlock(std::string(buf.data(), static_cast<size_t>(BlkLen)));
            // Zeros keep bytes of this block from turning up in a shorter one that follows.
            buf.fill('\0');
        }
        CheckSent(table);
        if (sendAborted_)
            throw EPrgTransferError("Got Exception Converting Data, Aborting");
        // The count is written last, after CheckSent has accepted the table.
        workFile.WriteCount();
    } catch (const std::exception& e) {
        // The record number must be read before the table is closed below; "?" remains when it
        // cannot be read.
        std::string record = "?";
        try {
            if (table.Active())
                record = std::to_string(table.RecNo());
        } catch (...) {
        }
        // Cleanup errors are swallowed so that Remove still runs and the original error is the one
        // reported.
        try {
            if (table.State() == dsEdit || table.State() == dsInsert)
                table.Cancel();
            table.Close();
        } catch (...) {
        }
        workFile.Remove();
        BlkLen = 0;
        // A user abort passes unchanged and a refusal keeps its type with the table named; other
        // errors become EPrgTransferError with the record number added.
        if (dynamic_cast<const EUserAbort*>(&e))
            throw;
        if (dynamic_cast<const ESendRefused*>(&e))
            throw ESendRefused("Table " + PrgName() + " (" + PrgTableFileName() + "): " + e.what());
        throw EPrgTransferError("Table " + PrgName() + " (" + PrgTableFileName() + "), record " + record +
                                ": " + e.what());
    }
    SetLastSnt(Now());
    table.Close();
    AfterTblToWorkFile(workFile);
}

void tEcrPrg::AfterTblToWorkFile(TWorkFile&) {}

void tEcrPrg::DecodeWorkFile(TWorkFile& workFile, TTable& table, int32_t count) {
    // Progress is shown for more than one block, which also keeps the division below away from a
    // count of 0. With a count of 8, BlkCnt 2 shows 25 percent.
    std::unique_ptr<TProgressView> progress = count > 1 ? ShowSaveProgress(*this) : nullptr;
    DecodeWorkFileBlocks(*this, workFile, [&](const tEcrBuf& buf) {
        if (progress)
            progress->SetPercent(BlkCnt * 100 / count);
        BufToTbl(table, buf);
    });
}

void tEcrPrg::WorkFileToTbl(TWorkFile& workFile) {
    ReceiveWorkFile(workFile, true);
}

void tEcrPrg::WorkFileToTblKeepingRows(TWorkFile& workFile) {
    ReceiveWorkFile(workFile, false);
}

void tEcrPrg::ReceiveWorkFile(TWorkFile& workFile, bool emptyFirst) {
    const int32_t count = workFile.Reset();
    TTable& table = OpenPrgTable();
    // Set after OpenPrgTable, because filling a new table can move the counter.
    BlkCnt = 0;
    TDatabase& db = table.Database();
    // A transaction already running belongs to the caller, who then decides on commit or rollback,
    // also after a failure here.
    const bool ownTransaction = !db.InTransaction();
    // The received rows replace the old ones only when every block decoded.
    if (ownTransaction)
        db.StartTransaction();
    try {
        if (emptyFirst)
            table.EmptyTable();
        DecodeWorkFile(workFile, table, count);
        // The last decoded row may still be open for editing; it has to be posted before
        // CheckReceived looks at the table and the transaction commits.
        if (table.State() == dsEdit || table.State() == dsInsert)
            table.Post();
        CheckReceived(table);
        if (ownTransaction)
            db.Commit();
    } catch (...) {
        // The pending row is cancelled before the rollback. Errors in here are dropped so that the
        // bare throw below passes on the one that stopped the transfer.
        try {
            if (table.State() == dsEdit || table.State() == dsInsert)
                table.Cancel();
            if (ownTransaction)
                db.Rollback();
            table.First();
        } catch (...) {
        }
        workFile.CloseRead();
        BlkLen = 0;
        throw;
    }
    workFile.CloseRead();
    SetLastSvd(Now());
    table.Close();
    AfterWorkFileToTbl(workFile);
}

void tEcrPrg::AfterWorkFileToTbl(TWorkFile&) {}

void tEcrPrg::CheckReceived(TDataSet&) {}

void tEcrPrg::CheckSent(TDataSet&) {}

tEcrPrgMaint::tEcrPrgMaint(tEcrPrg& prg, TTable& table) : TDataSource(&table), prg_(prg) {
    SetEnabled(true);
}

void tEcrPrg::Maintain() {
    TTable& table = OpenPrgTable();
    // Destroys the data source of an earlier call before a new one attaches to the same table.
    maint_.reset();
    maint_ = std::make_unique<tEcrPrgMaint>(*this, table);
    const std::string formClass = GetFormClass();
    if (formClass.empty()) {
        ShowMessage("Not Implemented");
    } else if (!ui::FormRegistry::Instance().IsRegistered(formClass)) {
        ShowMessage("Not Implemented: the form " + formClass + " of " + PrgName() +
                    " is not available in this program");
    } else {
        // The context lives on the stack and must outlast the form. ShowModal returns after the
        // form closes, and form, declared later, is destroyed first.
        TEcrPrgMntContext context;
        context.Prg = this;
        context.Table = &table;
        context.Source = maint_.get();
        std::unique_ptr<ui::FormHandle> form = CreateEcrForm(formClass, &context, PrgName());
        form->ShowModal();
    }
    table.Close();
}

bool tEcrPrg::MntPrgOpts() {
    const std::string formClass = GetPrgOptFrmClass();
    // This class name stands for a function without options: no dialog is shown and the answer
    // counts as accepted. Unlike Maintain, an unregistered class raises EClassNotFound here.
    if (formClass == "TfmEcrRptOptNone")
        return true;
    TEcrFnctFormContext context(this);
    std::unique_ptr<ui::FormHandle> form = CreateEcrForm(formClass, &context, PrgName());
    return form->ShowModal() == mrOk;
}

void WriteEcrPrg(const TObject& obj, TObjectWriter& w) {
    const auto& p = static_cast<const tEcrPrg&>(obj);
    // The order of writes is the record format and must match ReadEcrPrg: ID, three dates, numeric
    // options, integer options. An empty ID is stored as "Default".
    w.WriteString(p.ProgramID());
    w.WriteDate(p.LastMod());
    w.WriteDate(p.LastSvd());
    w.WriteDate(p.LastSnt());
    for (int64_t v : p.NumOpts)
        w.WriteFloat(static_cast<double>(v));
    for (int32_t v : p.Opts)
        w.WriteInteger(v);
}

// Reads the ten numeric options where the record holds them (records written
// before they existed hold only the ten integers).
void ReadNumOpts(tEcrFnct& f, TObjectReader& r) {
    // NextValue looks at the type without consuming the value. In an older record the next value
    // is an integer, so the numeric options become 0 and the integers stay in place for the loop
    // over Opts.
    for (int64_t& v : f.NumOpts) {
        v = 0;
        if (r.NextValue() == vaExtended)
            v = static_cast<int64_t>(std::llround(r.ReadFloat()));
    }
}

void ReadEcrPrg(TObject& obj, TObjectReader& r) {
    auto& p = static_cast<tEcrPrg&>(obj);
    // The owner is not part of the record; it comes from the model being streamed.
    p.SetOwner(StreamingEcr());
    p.SetProgramID(r.ReadString());
    p.SetLastMod(r.ReadDate());
    p.SetLastSvd(r.ReadDate());
    p.SetLastSnt(r.ReadDate());
    ReadNumOpts(p, r);
    for (int32_t& v : p.Opts)
        v = r.ReadInteger();
}

// By character code, case-sensitive ("SSP" before "Scale Table").
int ComparePrgs(const TObject& a, const TObject& b) {
    const int c = static_cast<const tEcrPrg&>(a).PrgName().compare(static_cast<const tEcrPrg&>(b).PrgName());
    // The result is a code, not a sign: 1 when a comes first, 2 when b does, 0 when the names are
    // equal. "SSP" against "Scale Table" gives 1, because 'S' has a lower code than 'c'.
    return c < 0 ? 1 : (c > 0 ? 2 : 0);
}

} // namespace ecr
