#pragma once
#include "core/objects/OdbDriver.h"
#include "core/objects/OdbError.h"
#include "core/objects/OdbField.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ecr {

class TObjectDatabase;

// A table of key columns and one "Object" column holding an object record.
// Subclasses name the key columns and indexes and copy the keys between the
// object and the columns. The file works on one current object at a time.
class TObjectFile {
public:
    using TNotifyEvent = std::function<void(TObjectFile&)>;
    using TStreamEvent = std::function<void(TObjectFile&, TMemoryStream&)>;

    TObjectFile(TObjectDatabase& database, TClassRef itemClass, std::string fileName);
    // Closes the file when open; a subclass overriding the close notifications
    // closes it in its own destructor, where its overrides still run.
    virtual ~TObjectFile();
    TObjectFile(const TObjectFile&) = delete;
    TObjectFile& operator=(const TObjectFile&) = delete;

    TObjectDatabase* Database() const { return database_; }
    const std::string& FileName() const { return fileName_; }
    TClassRef ItemClass() const { return itemClass_; }
    int32_t Handle() const { return handle_; }
    // The declared key fields and indexes (DefineFields and DefineIndexes run on first use).
    TUnorderedList& KeyFields();
    TUnorderedList& Indexes();
    std::vector<TOdbIndex*> IndexList();

    void AddField(const std::string& name, TOdbFieldKind kind, uint8_t size = 0); // EOdbFieldTypeNotSupported
    void AddIndex(const std::string& name, TOdbIndexOptions options, const std::vector<std::string>& columns);
    TOdbField& FieldByName(const std::string& name); // EOdbFieldDoesNotExist

    void CreateFile();
    void Open();
    void Close();
    bool IsOpen() const { return handle_ != 0; }

    // The current object itself; EOdbObjectFileNotPositioned when there is none.
    TObject& GetCurObject() const;
    template <class T> T& CurObject() const { return const_cast<T&>(ItemAs<T>(GetCurObject())); }
    bool HasCurObject() const { return current_ != nullptr; }
    // A deep copy of obj becomes current (EInvalidObjectType for another class); nil clears.
    void SetCurObject(const TObject* obj);

    void Insert();
    void Update();
    void Delete();     // the next record becomes the current object
    void DeleteOnly(); // the file is left without a current object: the next record is not read
    bool Find();
    // Find without reading the record found: the file is positioned on it and the
    // current object stays the one whose keys were looked for (to update or delete it).
    bool Seek();
    // Seek by the keys of `probe` alone, to write the record over (UpdateFrom) or
    // delete it: no copy of it is made, the file is left without a current object,
    // and a file still on the record last found by these keys stays there.
    bool SeekKeysOf(const TObject& probe);
    // SeekKeysOf that always searches: the record found is to be read (ReadCurrent).
    bool FindKeysOf(const TObject& probe);
    // The current object, handed on to the caller (no copy); the file is left without one.
    std::unique_ptr<TObject> TakeCurObject();
    // Update of the record the file is on from `obj` itself (EInvalidObjectType for
    // another class), no copy of it becoming current: the file is left without a
    // current object. `image`, when given, is obj's object record as WriteObject
    // writes it. When the record holds obj's keys and these bytes already, nothing
    // is written and no update notification fires: false.
    bool UpdateFrom(const TObject& obj, const std::string* image = nullptr);
    // The object of the record the file is on, read as positioning reads it and
    // handed on (the file is left without a current object), with the object
    // record it was read from (after DoAfterRead) in `record`.
    std::unique_ptr<TObject> ReadCurrent(std::string& record);
    // The declared index now selected; EOdbIndexDoesNotExist.
    TOdbIndex& SelectedIndex();
    // The stored text of key field `name` of the record the file is on, its object
    // not read (to tell a found key from the probe's, e.g. in letter case).
    std::string StoredKeyText(const std::string& name) { return Driver().ReadKeyText(handle_, name); }
    // TOdbDriver::ChangeStamp of the file: equal stamps, not empty, mean no record changed in between.
    std::string ChangeStamp() { return Driver().ChangeStamp(handle_); }
    bool First();
    bool Last();
    bool Next();
    bool Prior();
    // Reads the record at `position` (from 0) of the selected index; false, the file
    // not moved, when it holds no more than `position` records.
    bool MoveTo(int position);
    // The position (from 0) in the selected index of the record the file is on, -1 when none.
    int Position() { return Driver().Position(handle_); }
    bool IsEmpty();
    int RecordCount();
    void SetIndexName(const std::string& name);
    std::string GetIndexName();

    TNotifyEvent OnBeforeInsert, OnAfterInsert, OnBeforeUpdate, OnAfterUpdate, OnBeforeDelete, OnAfterDelete;
    TStreamEvent OnBeforeWrite, OnAfterRead;
    TNotifyEvent OnBeforeOpen, OnAfterOpen, OnBeforeClose, OnAfterClose;

protected:
    virtual void ObjectToKeys(const TObject& obj) = 0;
    virtual void KeysToObject(TObject& obj) {}
    virtual void DefineFields() = 0;
    virtual void DefineIndexes() = 0;
    virtual void DoBeforeInsert() { Fire(OnBeforeInsert); }
    virtual void DoAfterInsert() { Fire(OnAfterInsert); }
    virtual void DoBeforeUpdate() { Fire(OnBeforeUpdate); }
    virtual void DoAfterUpdate() { Fire(OnAfterUpdate); }
    virtual void DoBeforeDelete() { Fire(OnBeforeDelete); }
    virtual void DoAfterDelete() { Fire(OnAfterDelete); }
    // The record's bytes just before they are stored / just after they are read.
    virtual void DoBeforeWrite(TMemoryStream& stream);
    virtual void DoAfterRead(TMemoryStream& stream);
    virtual void DoBeforeOpen() { Fire(OnBeforeOpen); }
    virtual void DoAfterOpen() { Fire(OnAfterOpen); }
    virtual void DoBeforeClose() { Fire(OnBeforeClose); }
    virtual void DoAfterClose() { Fire(OnAfterClose); }

private:
    friend class TObjectDatabase;
    void Fire(const TNotifyEvent& e) {
        if (e)
            e(*this);
    }
    void Define();
    TOdbDriver& Driver() const;
    TObject& RequireCurrent() const;
    void LoadCurrent();
    std::unique_ptr<TObject> ReadRecord(std::string* record);
    // `toWrite`: the record is to be written over or deleted, not read (TOdbDriver::SeekKey).
    bool FindKey(const TObject& keysOf, bool toWrite = false);
    std::unique_ptr<TMemoryStream> WriteRecord(const TObject& obj, const std::string* image = nullptr);
    bool StoredAs(const TMemoryStream& record);
    void UpdateRecordOf(const TObject& obj, TMemoryStream* record);
    void KeyCheck(const std::vector<TOdbIndex*>& indexes);
    // The key fields' values, to put back when a write fails.
    std::vector<TOdbField> SavedKeys() const;
    void RestoreKeys(const std::vector<TOdbField>& saved);
    std::vector<TOdbIndex*> KeyIndexes() const;

    int32_t handle_ = 0;
    std::unique_ptr<TObject> current_;
    TObjectDatabase* database_;
    std::string fileName_;
    TClassRef itemClass_;
    std::unique_ptr<TUnorderedList> keyFields_;
    std::unique_ptr<TUnorderedList> indexes_;
    bool defined_ = false;
};

// The object files of the program and the driver they are stored through.
class TObjectDatabase {
public:
    TObjectDatabase(const TOdbDriverClass& driverClass, const std::string& databaseName);
    ~TObjectDatabase();
    TObjectDatabase(const TObjectDatabase&) = delete;
    TObjectDatabase& operator=(const TObjectDatabase&) = delete;

    void Open(const std::string& serverName = {}, const std::string& userName = {},
              const std::string& password = {});
    // Closes every open object file, then the driver.
    void Close();
    bool IsOpen() const { return driver_->IsOpen(); }
    TOdbDriver& Driver() const { return *driver_; }
    const std::vector<TObjectFile*>& Files() const { return files_; }

private:
    friend class TObjectFile;
    std::unique_ptr<TOdbDriver> driver_;
    std::vector<TObjectFile*> files_;
};

} // namespace ecr
