/*
 * Puts an open check in front of a driver's storage operations and keeps the numbers of its open
 * files. A public table operation first requires the driver to be open, then goes to the matching
 * virtual operation of the concrete driver. Drivers keep their table objects in one array sorted
 * by handle, and find them again from the number the caller passes. A separate process-wide list
 * maps driver names to factory functions.
 */
#include "core/objects/OdbDriver.h"

#include "core/objects/OdbError.h"
#include "platform/base/Ansi.h"

#include <vector>

namespace ecr {

namespace {

// Looks at the handle alone, so a search key can be built with a null table.
int CompareFileData(const TObject& a, const TObject& b) {
    return CompareIntValues(ItemAs<TObjectFileData>(a).Handle, ItemAs<TObjectFileData>(b).Handle);
}

std::vector<std::pair<std::string, TOdbDriverClass>>& Drivers() {
    static std::vector<std::pair<std::string, TOdbDriverClass>> drivers;
    return drivers;
}

} // namespace

TOdbDriver::TOdbDriver(std::string databaseName)
    : handles_(ClassOf<TObjectFileData>(), &CompareFileData, 200, 50),
      databaseName_(std::move(databaseName)) {}

// DoClose cannot reach the driver's override here, because the derived part is already destroyed.
// A driver's own destructor has to call CloseIfOpen.
TOdbDriver::~TOdbDriver() {
    open_ = false;
}

void TOdbDriver::CloseIfOpen() {
    if (open_)
        Close();
}

void TOdbDriver::RequireOpen() const {
    if (!open_)
        OdbError<EOdbDatabaseNotOpened>();
}

void TOdbDriver::Open(const std::string& serverName, const std::string& userName,
                      const std::string& password) {
    // The flag is set after DoOpen returns, so a first open that throws leaves the driver closed.
    DoOpen(serverName, userName, password);
    open_ = true;
}

void TOdbDriver::Close() {
    // The flag drops last, so DoClose can still use the checked operations, and it stays set if
    // DoClose throws.
    DoClose();
    open_ = false;
}

// Transactions, exclusive opening and record locks are optional: a driver that does not override
// these raises the matching error when they are called.
void TOdbDriver::DoStartTransaction() {
    OdbError<EOdbTransactionNotSupported>();
}
void TOdbDriver::DoCommit() {
    OdbError<EOdbTransactionNotSupported>();
}
void TOdbDriver::DoRollback() {
    OdbError<EOdbTransactionNotSupported>();
}
int32_t TOdbDriver::DoOpenFileExclusive(const std::string&, TObjectFile&) {
    OdbError<EOdbFileLockingNotSupported>();
}
bool TOdbDriver::DoLockRecord(int32_t) {
    OdbError<EOdbObjectLockingNotSupported>();
}
void TOdbDriver::DoUnlockRecord(int32_t) {
    OdbError<EOdbObjectLockingNotSupported>();
}

// Checked wrappers.
void TOdbDriver::StartTransaction() {
    RequireOpen();
    DoStartTransaction();
}
void TOdbDriver::Commit() {
    RequireOpen();
    DoCommit();
}
void TOdbDriver::Rollback() {
    RequireOpen();
    DoRollback();
}
int32_t TOdbDriver::OpenFile(const std::string& name, TObjectFile& file) {
    RequireOpen();
    return DoOpenFile(name, file);
}
int32_t TOdbDriver::OpenFileExclusive(const std::string& name, TObjectFile& file) {
    RequireOpen();
    return DoOpenFileExclusive(name, file);
}
void TOdbDriver::CloseFile(int32_t handle) {
    RequireOpen();
    DoCloseFile(handle);
}
void TOdbDriver::DeleteFile(const std::string& name) {
    RequireOpen();
    DoDeleteFile(name);
}
void TOdbDriver::CreateFile(const std::string& name, TObjectFile& file) {
    RequireOpen();
    DoCreateFile(name, file);
}
void TOdbDriver::AppendRecord(int32_t handle, TUnorderedList& keyFields, TMemoryStream& stream) {
    RequireOpen();
    DoAppendRecord(handle, keyFields, stream);
}
void TOdbDriver::UpdateRecord(int32_t handle, TUnorderedList& keyFields, TMemoryStream& stream) {
    RequireOpen();
    DoUpdateRecord(handle, keyFields, stream);
}
void TOdbDriver::DeleteRecord(int32_t handle) {
    RequireOpen();
    DoDeleteRecord(handle);
}
std::string TOdbDriver::GetIndexName(int32_t handle) {
    RequireOpen();
    return DoGetIndexName(handle);
}
void TOdbDriver::SetIndexName(int32_t handle, const std::string& name) {
    RequireOpen();
    DoSetIndexName(handle, name);
}
void TOdbDriver::ReadObject(int32_t handle, TMemoryStream& stream) {
    RequireOpen();
    DoReadObject(handle, stream);
}
std::string TOdbDriver::ChangeStamp(int32_t handle) {
    RequireOpen();
    // Without an override this gives an empty string, which callers must read as unknown, not as
    // unchanged.
    return DoChangeStamp(handle);
}

std::string TOdbDriver::ReadKeyText(int32_t handle, const std::string& field) {
    RequireOpen();
    return DoReadKeyText(handle, field);
}
bool TOdbDriver::LockRecord(int32_t handle) {
    RequireOpen();
    return DoLockRecord(handle);
}
void TOdbDriver::UnlockRecord(int32_t handle) {
    RequireOpen();
    DoUnlockRecord(handle);
}
bool TOdbDriver::Next(int32_t handle) {
    RequireOpen();
    return DoNext(handle);
}
bool TOdbDriver::Prior(int32_t handle) {
    RequireOpen();
    return DoPrior(handle);
}
bool TOdbDriver::First(int32_t handle) {
    RequireOpen();
    return DoFirst(handle);
}
bool TOdbDriver::Last(int32_t handle) {
    RequireOpen();
    return DoLast(handle);
}
bool TOdbDriver::MoveTo(int32_t handle, int position) {
    RequireOpen();
    // A negative position, such as the -1 that stands for no record, returns false without calling
    // the driver.
    return position >= 0 && DoMoveTo(handle, position);
}
int TOdbDriver::Position(int32_t handle) {
    RequireOpen();
    return DoPosition(handle);
}
bool TOdbDriver::FindKey(int32_t handle, TUnorderedList& keyFields, const TOdbIndex& index) {
    RequireOpen();
    return DoFindKey(handle, keyFields, index);
}
bool TOdbDriver::SeekKey(int32_t handle, TUnorderedList& keyFields, const TOdbIndex& index) {
    RequireOpen();
    return DoSeekKey(handle, keyFields, index);
}
void TOdbDriver::FindNearest(int32_t handle, TUnorderedList& keyFields, const TOdbIndex& index) {
    RequireOpen();
    DoFindNearest(handle, keyFields, index);
}
int TOdbDriver::RecordCount(int32_t handle) {
    RequireOpen();
    return DoRecordCount(handle);
}
TOdbDriverBookmark TOdbDriver::GetBookmark(int32_t handle) {
    RequireOpen();
    return DoGetBookmark(handle);
}
void TOdbDriver::GotoBookmark(int32_t handle, const TOdbDriverBookmark& bookmark) {
    RequireOpen();
    DoGotoBookmark(handle, bookmark);
}
void TOdbDriver::FreeBookmark(int32_t handle, TOdbDriverBookmark& bookmark) {
    RequireOpen();
    DoFreeBookmark(handle, bookmark);
}
bool TOdbDriver::IsEmpty(int32_t handle) {
    RequireOpen();
    return DoIsEmpty(handle);
}
void TOdbDriver::Pack(int32_t handle) {
    RequireOpen();
    DoPack(handle);
}

int32_t TOdbDriver::AddHandle(std::unique_ptr<TObject> table) {
    int32_t handle = 1;
    // Finds the first gap by walking up from 1: with handles 1, 2 and 4 the loop stops at 4 while
    // handle is 3, so 3 is given out. With no gap it ends one past the highest, and an empty array
    // gives 1. Numbers are reused after RemoveHandle.
    for (TObject* item : handles_) { // sorted by handle
        if (static_cast<TObjectFileData*>(item)->Handle != handle)
            break;
        ++handle;
    }
    handles_.Add(std::make_unique<TObjectFileData>(handle, std::move(table)));
    // The new entry may fill a gap, so the order is restored for the next walk.
    handles_.Sort();
    return handle;
}

TObject& TOdbDriver::TableOf(int32_t handle) const {
    TObjectFileData key(handle, nullptr);
    // Search gives positions from 1, with 0 for not found. An entry without a table object is
    // refused like an unknown handle. The returned table belongs to the entry, so the reference
    // ends with RemoveHandle or ClearHandles.
    int at = handles_.Search(key);
    if (at == 0 || !handles_.Items<TObjectFileData>(at)->Table)
        OdbError<EOdbInvalidObjectFileHandle>();
    return *handles_.Items<TObjectFileData>(at)->Table;
}

// Entries without a table are skipped. The callback must not add or remove handles, since the loop
// runs over the live array.
void TOdbDriver::ForEachTable(const std::function<void(TObject& table)>& f) const {
    for (TObject* item : handles_)
        if (auto& table = static_cast<TObjectFileData*>(item)->Table)
            f(*table);
}

void TOdbDriver::RemoveHandle(int32_t handle) {
    TObjectFileData key(handle, nullptr);
    int at = handles_.Search(key);
    if (at == 0)
        OdbError<EOdbInvalidObjectFileHandle>();
    handles_.Delete(at);
    handles_.Sort();
}

TOdbField& KeyFieldByName(const TUnorderedList& keyFields, const std::string& name) {
    TOdbField* found = nullptr;
    keyFields.ForEach([&](TObject* o) {
        auto& f = const_cast<TOdbField&>(ItemAs<TOdbField>(*o));
        // ForEach runs on after a match, so the test on found keeps the first one when names
        // repeat.
        if (!found && SameText(f.Name(), name))
            found = &f;
    });
    if (!found)
        OdbError<EOdbFieldDoesNotExist>(name);
    // The reference points into the caller's list, so a value set through it changes that list's
    // field.
    return *found;
}

void RegisterOdbDriver(const std::string& name, TOdbDriverClass driverClass) {
    RegisterObjectLibrary();
    // The check runs before the insert, so a duplicate leaves the first registration in place;
    // Local and LOCAL count as one name.
    for (const auto& [n, c] : Drivers())
        if (SameText(n, name))
            OdbError<EOdbDriverAlreadyRegistered>(name);
    Drivers().emplace_back(name, std::move(driverClass));
}

TOdbDriverClass FindOdbDriver(const std::string& name) {
    RegisterObjectLibrary();
    for (const auto& [n, c] : Drivers())
        if (SameText(n, name))
            return c;
    // Callers must test the result, since calling an empty std::function throws
    // std::bad_function_call.
    return {};
}

} // namespace ecr
