/*
 * Carries out the object database's file, record and navigation calls on Paradox tables, with one
 * TTable per open handle. Keys go into columns of their own and the object's bytes into a BLOB
 * column, so the engine's indexes do the searching. Each table entry can remember the unique key
 * its record was found by, which lets DoSeekKey skip a repeated search; calls that may change or
 * leave the current record therefore have to go through MovingTable or Moved first. Tables are
 * released before the database they use.
 */
#include "core/objects/BdeOdbDriver.h"

#include "core/objects/ObjectFile.h"
#include "core/objects/OdbError.h"
#include "platform/base/Ansi.h"
#include "platform/db/Database.h"
#include "platform/db/RowState.h"
#include "platform/db/Table.h"
#include "platform/db/TableFile.h"

#include <filesystem>

namespace ecr {

namespace {

constexpr const char* kObjectColumn = "Object";

// Key values for the engine's key search, in the index's column order.
std::vector<TVariant> KeyValues(const TUnorderedList& keyFields, const TOdbIndex& index) {
    std::vector<TVariant> values;
    for (const std::string& column : index.FieldNames()) {
        const TOdbField& f = KeyFieldByName(keyFields, column);
        switch (f.Kind()) {
        case okString:
            values.emplace_back(f.AsString());
            break;
        case okFloat:
            values.emplace_back(f.AsFloat());
            break;
        default:
            values.emplace_back(int(f.AsInteger()));
            break;
        }
    }
    return values;
}

// The keys' text in the index's column order; empty when a key cannot be told
// by its text (a floating-point column).
std::string KeyText(const TUnorderedList& keyFields, const TOdbIndex& index) {
    std::string text;
    for (const std::string& column : index.FieldNames()) {
        const TOdbField& f = KeyFieldByName(keyFields, column);
        // An empty text makes DoFindKey leave OnIndex null, so a key with a floating-point column
        // is searched afresh each time.
        if (f.Kind() == okFloat)
            return {};
        text += f.Kind() == okString ? f.AsString() : std::to_string(f.AsInteger());
        // The separator keeps different keys from joining to the same text, such as 1 and 23
        // against 12 and 3.
        text += '\x1f';
    }
    return text;
}

// Writes the key fields into their columns; auto-increment columns belong to the engine.
void WriteKeys(TTable& t, const TUnorderedList& keyFields) {
    keyFields.ForEach([&](TObject* o) {
        const auto& f = static_cast<const TOdbField&>(*o);
        TField& column = t.FieldByName(f.Name());
        switch (f.Kind()) {
        case okString:
            column.SetAsString(f.AsString());
            break;
        case okFloat:
            column.SetAsFloat(f.AsFloat());
            break;
        case okInteger:
            column.SetAsInteger(f.AsInteger());
            break;
        default:
            break;
        }
    });
}

} // namespace

TOdbBdeTable::TOdbBdeTable() : table_(std::make_unique<TTable>()) {}
TOdbBdeTable::~TOdbBdeTable() = default;

TBdeOdbDriver::TBdeOdbDriver(std::string databaseName)
    : TOdbDriver(std::move(databaseName)), database_(std::make_unique<TDatabase>()) {
    // With an error_code, a failed lookup counts as "not a directory" instead of throwing, so a
    // name that is no existing folder is taken as an alias.
    std::error_code ec;
    if (!std::filesystem::is_directory(DatabaseName(), ec))
        database_->SetAliasName(DatabaseName());
    database_->SetDatabaseName(DatabaseName());
    SetSupportedFieldKinds((1 << okString) | (1 << okFloat) | (1 << okInteger) | (1 << okAutoInc));
}

// The handle list is inherited and would outlive database_, a member of this class, so the tables
// are dropped here while their database still exists. An exception leaving the destructor would
// end the program, hence the catch.
TBdeOdbDriver::~TBdeOdbDriver() {
    try {
        CloseIfOpen();
    } catch (const std::exception&) {
        // the engine's objects are freed below in any case
    }
    ClearHandles();
}

void TBdeOdbDriver::DoOpen(const std::string& serverName, const std::string& userName, const std::string&) {
    database_->KeepConnection = true;
    database_->LoginPrompt = false;
    // The engine has no log-in; the password is not kept in the parameters.
    auto& params = database_->Params();
    // Entries of an earlier open are removed first, so that reopening does not pile up server and
    // user names. Searching with rfind at position 0 is a prefix test.
    std::erase_if(params, [](const std::string& p) {
        return p.rfind("SERVER NAME=", 0) == 0 || p.rfind("USER NAME=", 0) == 0 ||
               p.rfind("PASSWORD=", 0) == 0;
    });
    params.push_back("SERVER NAME=" + serverName);
    params.push_back("USER NAME=" + userName);
    database_->Open();
    // The engine's tables are all of the Paradox kind, whatever the alias's default driver says.
    tableKind_ = tkParadox;
}

void TBdeOdbDriver::DoClose() {
    ClearHandles(); // closes the tables
    database_->Close();
}

void TBdeOdbDriver::DoStartTransaction() {
    database_->StartTransaction();
}
void TBdeOdbDriver::DoCommit() {
    database_->Commit();
}
// Records are forgotten before the engine rolls back, so they stay forgotten even if Rollback
// throws. The downcast relies on DoOpenFile registering its tables as TOdbBdeTable.
void TBdeOdbDriver::DoRollback() {
    // A record written over since it was found holds its old bytes again.
    ForEachTable([](TObject& table) { static_cast<TOdbBdeTable&>(table).Moved(); });
    database_->Rollback();
}

std::unique_ptr<TTable> TBdeOdbDriver::NewTable(const std::string& name) const {
    auto t = std::make_unique<TTable>();
    t->SetDatabaseName(DatabaseName());
    t->SetTableName(name);
    t->SetTableType(ttParadox);
    return t;
}

TOdbBdeTable& TBdeOdbDriver::BdeTable(int32_t handle) const {
    return static_cast<TOdbBdeTable&>(TableOf(handle));
}

// Used by calls that change or leave the current record. Forgetting comes before the engine call,
// so a move that fails cannot leave a stale match for DoSeekKey.
TTable& TBdeOdbDriver::MovingTable(int32_t handle) const {
    TOdbBdeTable& e = BdeTable(handle);
    e.Moved();
    return e.Table();
}

int32_t TBdeOdbDriver::DoOpenFile(const std::string& name, TObjectFile& file) {
    auto entry = std::make_unique<TOdbBdeTable>();
    TTable& t = entry->Table();
    t.SetDatabaseName(DatabaseName());
    t.SetTableName(name);
    t.SetTableType(ttParadox);
    t.SetExclusive(false);
    t.Open();
    // The first index marked primary supplies the name that stands for the engine's unnamed key in
    // DoGetIndexName and DoSetIndexName.
    for (TOdbIndex* index : file.IndexList())
        if (index->Options() & ioPrimary) {
            entry->PrimaryIndexName = index->Name();
            break;
        }
    // Until this point the local pointer owns the table, so a failing Open frees it and leaves no
    // handle behind.
    return AddHandle(std::move(entry));
}

void TBdeOdbDriver::DoCloseFile(int32_t handle) {
    MovingTable(handle).Close();
    RemoveHandle(handle);
}

void TBdeOdbDriver::DoDeleteFile(const std::string& name) {
    NewTable(name)->DeleteTable();
}

void TBdeOdbDriver::DoCreateFile(const std::string& name, TObjectFile& file) {
    auto t = NewTable(name);
    TFieldDefs& fields = t->FieldDefs();
    fields.Clear();
    file.KeyFields().ForEach([&](TObject* o) {
        const auto& f = static_cast<const TOdbField&>(*o);
        switch (f.Kind()) {
        case okString:
            // The column is one shorter than the field's Size: a Size of 21 gives a column of 20.
            fields.Add(f.Name(), ftString, f.Size() - 1);
            break;
        case okFloat:
            fields.Add(f.Name(), ftFloat);
            break;
        case okInteger:
            fields.Add(f.Name(), ftInteger);
            break;
        case okAutoInc:
            fields.Add(f.Name(), ftAutoInc);
            break;
        }
    });
    fields.Add(kObjectColumn, ftBlob);
    TIndexDefs& indexes = t->IndexDefs();
    indexes.Clear();
    for (TOdbIndex* index : file.IndexList()) {
        TIndexOptions options = 0;
        if (index->Options() & ioPrimary)
            options |= ixPrimary;
        if (index->Options() & ioUnique)
            options |= ixUnique;
        if (index->Options() & ioCaseInsensitive)
            options |= ixCaseInsensitive;
        if (index->Options() & ioDescending)
            options |= ixDescending;
        // A Paradox primary index is the table's unnamed primary key.
        indexes.Add((options & ixPrimary) ? std::string() : index->Name(), index->FieldList(';'), options);
    }
    t->CreateTable();
}

void TBdeOdbDriver::DoAppendRecord(int32_t handle, TUnorderedList& keyFields, TMemoryStream& stream) {
    TTable& t = MovingTable(handle);
    t.Append();
    try {
        WriteKeys(t, keyFields);
        t.FieldByName(kObjectColumn).SetAsBytes(stream.Bytes());
        t.Post();
    } catch (...) {
        t.Cancel();
        throw;
    }
    // The engine assigns auto-increment values, so they are read back after Post; the caller's key
    // fields then match the stored record.
    keyFields.ForEach([&](TObject* o) {
        auto& f = static_cast<TOdbField&>(*o);
        if (f.Kind() == okAutoInc)
            f.SetAsInteger(t.FieldByName(f.Name()).AsInteger());
    });
}

void TBdeOdbDriver::DoUpdateRecord(int32_t handle, TUnorderedList& keyFields, TMemoryStream& stream) {
    TOdbBdeTable& e = BdeTable(handle);
    // The record stays the one found by its keys when they are written unchanged.
    const TOdbIndex* on = e.OnIndex;
    // This has to be worked out before Moved clears OnIndex. The match is put back only after Post
    // succeeds, so after an exception the next DoSeekKey searches again. OnKeys needs no
    // restoring, because Moved leaves it alone.
    const bool sameKeys = on && KeyText(keyFields, *on) == e.OnKeys;
    e.Moved();
    TTable& t = e.Table();
    // A second failing Edit is not caught and reaches the caller, with the record already
    // forgotten.
    try {
        t.Edit();
    } catch (const EDBEngineError&) {
        // The engine keeps no record locks of ours to release; one more try.
        t.Edit();
    }
    try {
        WriteKeys(t, keyFields);
        t.FieldByName(kObjectColumn).SetAsBytes(stream.Bytes());
        t.Post();
    } catch (...) {
        t.Cancel();
        throw;
    }
    if (sameKeys)
        e.OnIndex = on;
}

// Without the forgetting in MovingTable, DoSeekKey with the same keys would report the deleted
// record as found.
void TBdeOdbDriver::DoDeleteRecord(int32_t handle) {
    MovingTable(handle).Delete();
}

std::string TBdeOdbDriver::DoGetIndexName(int32_t handle) {
    TOdbBdeTable& e = BdeTable(handle);
    const std::string& name = e.Table().IndexName();
    return name.empty() ? e.PrimaryIndexName : name;
}

void TBdeOdbDriver::DoSetIndexName(int32_t handle, const std::string& name) {
    TOdbBdeTable& e = BdeTable(handle);
    // The declared primary name, compared without regard to case, becomes the empty name the
    // engine knows its primary key by; DoGetIndexName translates the other way.
    bool primary = !e.PrimaryIndexName.empty() && SameText(name, e.PrimaryIndexName);
    e.Moved();
    e.Table().SetIndexName(primary ? std::string() : name);
}

// Reading leaves the table on its record, so BdeTable is enough and the remembered key stays
// valid.
void TBdeOdbDriver::DoReadObject(int32_t handle, TMemoryStream& stream) {
    stream.LoadFromString(BdeTable(handle).Table().FieldByName(kObjectColumn).AsBytes());
}

std::string TBdeOdbDriver::DoReadKeyText(int32_t handle, const std::string& field) {
    return BdeTable(handle).Table().FieldByName(field).AsString();
}

std::string TBdeOdbDriver::DoChangeStamp(int32_t handle) {
    // The engine's own test of whether rows may have changed (an edit's test for
    // taking the record it read): its connection's writes and rollbacks, and the
    // header of the log, which every commit of any program rewrites.
    std::shared_ptr<db::TableFile> file = BdeTable(handle).Table().FileHandle();
    if (!file)
        return {};
    const db::RowState state = file->State();
    if (!state.valid)
        return {};
    // The parts are joined as raw bytes of fixed width, so equal stamps mean that all three parts
    // are equal. The string is binary, not text, and is empty when there is no file or its state
    // is not valid.
    std::string stamp(reinterpret_cast<const char*>(&state.changes), sizeof state.changes);
    stamp.append(reinterpret_cast<const char*>(&state.rollbacks), sizeof state.rollbacks);
    stamp.append(reinterpret_cast<const char*>(state.logHeader), sizeof state.logHeader);
    return stamp;
}

bool TBdeOdbDriver::DoNext(int32_t handle) {
    TTable& t = MovingTable(handle);
    t.Next();
    return !t.Eof();
}

bool TBdeOdbDriver::DoPrior(int32_t handle) {
    TTable& t = MovingTable(handle);
    t.Prior();
    return !t.Bof();
}

bool TBdeOdbDriver::DoFirst(int32_t handle) {
    TTable& t = MovingTable(handle);
    t.First();
    // Bof and Eof together mean there is no record to stand on; either one alone does not.
    return !(t.Bof() && t.Eof());
}

bool TBdeOdbDriver::DoLast(int32_t handle) {
    TTable& t = MovingTable(handle);
    t.Last();
    return !(t.Bof() && t.Eof());
}

// Positions count from 0 and record numbers from 1: position 0 is record 1, and with 5 records
// position 5 is refused. Even a refused call forgets the remembered key.
bool TBdeOdbDriver::DoMoveTo(int32_t handle, int position) {
    TTable& t = MovingTable(handle);
    // One indexed read that skips the records before it.
    if (position >= t.RecordCount())
        return false;
    t.SetRecNo(position + 1);
    return true;
}

int TBdeOdbDriver::DoPosition(int32_t handle) {
    // The records before it in the current order, counted by the engine.
    return BdeTable(handle).Table().RecNo() - 1;
}

bool TBdeOdbDriver::DoFindKey(int32_t handle, TUnorderedList& keyFields, const TOdbIndex& index) {
    TOdbBdeTable& e = BdeTable(handle);
    e.Moved();
    if (!e.Table().FindKey(KeyValues(keyFields, index)))
        return false;
    // Keys stand for a single record only in a primary or unique index. Under any other index
    // several records may share them, so nothing is remembered.
    if (index.Options() & (ioPrimary | ioUnique)) {
        e.OnKeys = KeyText(keyFields, index);
        if (!e.OnKeys.empty())
            e.OnIndex = &index;
    }
    return true;
}

bool TBdeOdbDriver::DoSeekKey(int32_t handle, TUnorderedList& keyFields, const TOdbIndex& index) {
    // Writes of this process reach the file through its one table here; every
    // move, write of other keys or rollback forgets the record.
    TOdbBdeTable& e = BdeTable(handle);
    // The index is compared by address and the keys by exact text; any difference leads to a full
    // search. Keys that differ only in case are thus searched again even on a case-insensitive
    // index.
    if (e.OnIndex == &index && e.Table().Active() && KeyText(keyFields, index) == e.OnKeys)
        return true;
    return DoFindKey(handle, keyFields, index);
}

void TBdeOdbDriver::DoFindNearest(int32_t handle, TUnorderedList& keyFields, const TOdbIndex& index) {
    MovingTable(handle).FindNearest(KeyValues(keyFields, index));
}

int TBdeOdbDriver::DoRecordCount(int32_t handle) {
    return BdeTable(handle).Table().RecordCount();
}

TOdbDriverBookmark TBdeOdbDriver::DoGetBookmark(int32_t handle) {
    TBookmark b = BdeTable(handle).Table().GetBookmark();
    return {b.id, b.valid};
}

void TBdeOdbDriver::DoGotoBookmark(int32_t handle, const TOdbDriverBookmark& bookmark) {
    // An invalid bookmark leaves both the table's position and its remembered key as they are.
    if (!bookmark.Valid)
        return;
    TBookmark b;
    b.id = bookmark.Id;
    b.valid = true;
    MovingTable(handle).GotoBookmark(b);
}

void TBdeOdbDriver::DoFreeBookmark(int32_t handle, TOdbDriverBookmark& bookmark) {
    BdeTable(handle);
    // The bookmark is a plain id and flag with no engine resource behind it, so freeing it only
    // resets the caller's copy.
    bookmark = {};
}

bool TBdeOdbDriver::DoIsEmpty(int32_t handle) {
    return BdeTable(handle).Table().IsEmpty();
}

// Packing is refused for every table, since DoOpenFile opens them all as Paradox.
void TBdeOdbDriver::DoPack(int32_t handle) {
    BdeTable(handle);
    OdbError<EBdePackOnlyAppliesToDbaseTables>();
}

void RegisterBdeOdbDriver() {
    RegisterOdbDriver("BDE", OdbDriverClassOf<TBdeOdbDriver>());
}

} // namespace ecr
