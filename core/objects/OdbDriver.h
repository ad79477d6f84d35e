#pragma once
#include "core/objects/Array.h"
#include "core/objects/OdbField.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace ecr {

class TObjectFile;

// A position a driver can return to.
struct TOdbDriverBookmark {
    std::int64_t Id = 0;
    bool Valid = false;
};

// One open file of a driver: its handle number and the driver's table object,
// which is freed with the entry.
class TObjectFileData : public TObject {
public:
    TObjectFileData() = default;
    TObjectFileData(int32_t handle, std::unique_ptr<TObject> table)
        : Handle(handle), Table(std::move(table)) {}
    int32_t Handle = 0;
    std::unique_ptr<TObject> Table;
};

// Set over the field kinds 0..7.
using TOdbFieldKinds = uint8_t;

// The storage interface of the object database: every table operation by file
// handle. The public operations require the driver to be open
// (EOdbDatabaseNotOpened) and call the protected Do... operations a driver implements.
class TOdbDriver {
public:
    explicit TOdbDriver(std::string databaseName);
    virtual ~TOdbDriver();
    TOdbDriver(const TOdbDriver&) = delete;
    TOdbDriver& operator=(const TOdbDriver&) = delete;

    const std::string& DatabaseName() const { return databaseName_; }
    bool IsOpen() const { return open_; }
    bool Supports(TOdbFieldKind kind) const { return (supportedKinds_ >> kind) & 1; }

    virtual bool NeedsKeyCheckOnInsert() const { return false; }
    virtual bool NeedsKeyCheckOnUpdate() const { return false; }

    void Open(const std::string& serverName, const std::string& userName, const std::string& password);
    void Close();

    void StartTransaction();
    void Commit();
    void Rollback();
    int32_t OpenFile(const std::string& name, TObjectFile& file);
    int32_t OpenFileExclusive(const std::string& name, TObjectFile& file);
    void CloseFile(int32_t handle);
    void DeleteFile(const std::string& name);
    void CreateFile(const std::string& name, TObjectFile& file);
    void AppendRecord(int32_t handle, TUnorderedList& keyFields, TMemoryStream& stream);
    void UpdateRecord(int32_t handle, TUnorderedList& keyFields, TMemoryStream& stream);
    void DeleteRecord(int32_t handle);
    std::string GetIndexName(int32_t handle);
    void SetIndexName(int32_t handle, const std::string& name);
    void ReadObject(int32_t handle, TMemoryStream& stream);
    // The stored text of a key field of the current record, its object not read.
    std::string ReadKeyText(int32_t handle, const std::string& field);
    bool LockRecord(int32_t handle);
    void UnlockRecord(int32_t handle);
    bool Next(int32_t handle);
    bool Prior(int32_t handle);
    bool First(int32_t handle);
    bool Last(int32_t handle);
    // Moves to the record at `position` (from 0) of the current order; false, not
    // moved, when there are not that many records.
    bool MoveTo(int32_t handle, int position);
    // The position (from 0) of the record the file is on in the current order, -1 when none.
    int Position(int32_t handle);
    bool FindKey(int32_t handle, TUnorderedList& keyFields, const TOdbIndex& index);
    // Positions on the record of these keys to write it over or delete it, its
    // object not read: as FindKey, but a driver that knows it is on that record
    // (found by these keys through a primary or unique index, nothing moved or
    // rolled back since) may stay without a search.
    bool SeekKey(int32_t handle, TUnorderedList& keyFields, const TOdbIndex& index);
    void FindNearest(int32_t handle, TUnorderedList& keyFields, const TOdbIndex& index);
    int RecordCount(int32_t handle);
    TOdbDriverBookmark GetBookmark(int32_t handle);
    void GotoBookmark(int32_t handle, const TOdbDriverBookmark& bookmark);
    void FreeBookmark(int32_t handle, TOdbDriverBookmark& bookmark);
    bool IsEmpty(int32_t handle);
    void Pack(int32_t handle);
    // What the file's records are now, as a token: two equal tokens, not empty,
    // mean that no record changed in between, through this driver or by another
    // program. Empty when the driver cannot tell.
    std::string ChangeStamp(int32_t handle);

    // Handle bookkeeping for drivers.
    int32_t AddHandle(std::unique_ptr<TObject> table); // the smallest free number from 1
    TObject& TableOf(int32_t handle) const;            // EOdbInvalidObjectFileHandle
    void RemoveHandle(int32_t handle);                 // frees the table object
    int HandleCount() const { return handles_.Count(); }
    // Every open file's table object.
    void ForEachTable(const std::function<void(TObject& table)>& f) const;

protected:
    // Call from the constructor of a driver (the base constructor cannot ask it).
    void SetSupportedFieldKinds(TOdbFieldKinds kinds) { supportedKinds_ = kinds; }
    // A driver's destructor calls this while its own Close still works.
    void CloseIfOpen();

    virtual void DoOpen(const std::string& serverName, const std::string& userName,
                        const std::string& password) {}
    virtual void DoClose() {}
    virtual void DoStartTransaction();
    virtual void DoCommit();
    virtual void DoRollback();
    virtual int32_t DoOpenFile(const std::string& name, TObjectFile& file) = 0;
    virtual int32_t DoOpenFileExclusive(const std::string& name, TObjectFile& file);
    virtual void DoCloseFile(int32_t handle) = 0;
    virtual void DoDeleteFile(const std::string& name) = 0;
    virtual void DoCreateFile(const std::string& name, TObjectFile& file) = 0;
    virtual void DoAppendRecord(int32_t handle, TUnorderedList& keyFields, TMemoryStream& stream) = 0;
    virtual void DoUpdateRecord(int32_t handle, TUnorderedList& keyFields, TMemoryStream& stream) = 0;
    virtual void DoDeleteRecord(int32_t handle) = 0;
    virtual std::string DoGetIndexName(int32_t handle) = 0;
    virtual void DoSetIndexName(int32_t handle, const std::string& name) = 0;
    virtual void DoReadObject(int32_t handle, TMemoryStream& stream) = 0;
    virtual std::string DoReadKeyText(int32_t handle, const std::string& field) = 0;
    virtual bool DoLockRecord(int32_t handle);
    virtual void DoUnlockRecord(int32_t handle);
    virtual bool DoNext(int32_t handle) = 0;
    virtual bool DoPrior(int32_t handle) = 0;
    virtual bool DoFirst(int32_t handle) = 0;
    virtual bool DoLast(int32_t handle) = 0;
    virtual bool DoMoveTo(int32_t handle, int position) = 0;
    virtual int DoPosition(int32_t handle) = 0;
    virtual bool DoFindKey(int32_t handle, TUnorderedList& keyFields, const TOdbIndex& index) = 0;
    virtual bool DoSeekKey(int32_t handle, TUnorderedList& keyFields, const TOdbIndex& index) {
        return DoFindKey(handle, keyFields, index);
    }
    virtual void DoFindNearest(int32_t handle, TUnorderedList& keyFields, const TOdbIndex& index) = 0;
    virtual int DoRecordCount(int32_t handle) = 0;
    virtual TOdbDriverBookmark DoGetBookmark(int32_t handle) = 0;
    virtual void DoGotoBookmark(int32_t handle, const TOdbDriverBookmark& bookmark) = 0;
    virtual void DoFreeBookmark(int32_t handle, TOdbDriverBookmark& bookmark) = 0;
    virtual bool DoIsEmpty(int32_t handle) { return DoRecordCount(handle) == 0; }
    virtual void DoPack(int32_t handle) {}
    virtual std::string DoChangeStamp(int32_t) { return {}; }

    // Drops every handle (and table object), for a driver's Close.
    void ClearHandles() { handles_.Clear(); }

private:
    void RequireOpen() const;

    TArray handles_;
    std::string databaseName_;
    bool open_ = false;
    TOdbFieldKinds supportedKinds_ = 0;
};

// The key field of that name in a key-field list (case-insensitive); EOdbFieldDoesNotExist.
TOdbField& KeyFieldByName(const TUnorderedList& keyFields, const std::string& name);

// Driver classes by name (case-insensitive).
using TOdbDriverClass = std::function<std::unique_ptr<TOdbDriver>(const std::string& databaseName)>;
template <class D> TOdbDriverClass OdbDriverClassOf() {
    return [](const std::string& name) -> std::unique_ptr<TOdbDriver> { return std::make_unique<D>(name); };
}
void RegisterOdbDriver(const std::string& name, TOdbDriverClass driverClass); // EOdbDriverAlreadyRegistered
// An empty function when none is registered under the name.
TOdbDriverClass FindOdbDriver(const std::string& name);

} // namespace ecr
