/*
 * Stores objects as records through a database driver, each record being key fields plus the
 * object's serialised bytes. On writing, ObjectToKeys fills the key fields, WriteRecord serialises
 * the object and the driver appends or updates; reading runs the other way through ReadRecord. The
 * position lives in the driver, while current_ is a separate in-memory object that may be absent
 * or differ from the record there. A database owns the driver and keeps unowned pointers to its
 * files, so each side detaches from the other when destroyed.
 */
#include "core/objects/ObjectFile.h"

#include "platform/base/Ansi.h"

#include <algorithm>

namespace ecr {

// ---- TObjectFile

TObjectFile::TObjectFile(TObjectDatabase& database, TClassRef itemClass, std::string fileName)
    : database_(&database), fileName_(std::move(fileName)), itemClass_(itemClass),
      keyFields_(std::make_unique<TUnorderedList>(ClassOf<TOdbField>(), &CompareOdbField)),
      indexes_(std::make_unique<TUnorderedList>(ClassOf<TOdbIndex>(), &CompareOdbIndex)) {
    database_->files_.push_back(this);
}

TObjectFile::~TObjectFile() {
    try {
        Close();
    } catch (const std::exception&) {
        // the handle is gone with the driver; nothing left to release
    }
    if (database_) {
        auto& files = database_->files_;
        files.erase(std::remove(files.begin(), files.end(), this), files.end());
    }
}

// Subclasses declare their columns and indexes in overrides, which a base
// constructor cannot call; they run on first use instead.
void TObjectFile::Define() {
    if (defined_)
        return;
    // Set before the overrides run, because they may reach KeyFields or Indexes, which call Define
    // again and would otherwise recurse without end.
    defined_ = true;
    DefineFields();
    DefineIndexes();
}

TUnorderedList& TObjectFile::KeyFields() {
    Define();
    return *keyFields_;
}

TUnorderedList& TObjectFile::Indexes() {
    Define();
    return *indexes_;
}

std::vector<TOdbIndex*> TObjectFile::IndexList() {
    std::vector<TOdbIndex*> list;
    Indexes().ForEach([&](TObject* o) { list.push_back(static_cast<TOdbIndex*>(o)); });
    return list;
}

TOdbDriver& TObjectFile::Driver() const {
    if (!database_)
        OdbError<EOdbDatabaseNotOpened>();
    return database_->Driver();
}

void TObjectFile::AddField(const std::string& name, TOdbFieldKind kind, uint8_t size) {
    if (!Driver().Supports(kind))
        OdbError<EOdbFieldTypeNotSupported>();
    // Marks the file as defined, so columns added by hand before first use replace the
    // DefineFields and DefineIndexes overrides.
    defined_ = true;
    keyFields_->AddLast(std::make_unique<TOdbField>(name, kind, size));
}

void TObjectFile::AddIndex(const std::string& name, TOdbIndexOptions options,
                           const std::vector<std::string>& columns) {
    defined_ = true;
    auto index = std::make_unique<TOdbIndex>(name, options);
    for (const std::string& c : columns)
        index->AddFieldName(c);
    indexes_->AddLast(std::move(index));
}

TOdbField& TObjectFile::FieldByName(const std::string& name) {
    return KeyFieldByName(KeyFields(), name);
}

void TObjectFile::CreateFile() {
    Define();
    Driver().CreateFile(fileName_, *this);
}

void TObjectFile::Open() {
    if (IsOpen())
        return;
    Define();
    DoBeforeOpen();
    handle_ = Driver().OpenFile(fileName_, *this);
    DoAfterOpen();
    // The first declared index becomes the selected one, and this precedes First, which would
    // otherwise run under whatever index the driver had chosen.
    if (indexes_->Count() > 0)
        SetIndexName(static_cast<TOdbIndex*>(indexes_->GoTo(1))->Name());
    // On the first record without reading it: a record that cannot be read is met
    // (and reported, and passed over) by the reader that reads it, not by the open.
    current_.reset();
    Driver().First(handle_);
}

void TObjectFile::Close() {
    if (!IsOpen())
        return;
    DoBeforeClose();
    int32_t handle = handle_;
    // Cleared before the driver call, so a throwing CloseFile does not leave a dead handle behind.
    // If the database is already closed, the driver is not asked at all.
    handle_ = 0;
    if (database_ && database_->IsOpen())
        Driver().CloseFile(handle);
    DoAfterClose();
}

TObject& TObjectFile::RequireCurrent() const {
    if (!current_)
        OdbError<EOdbObjectFileNotPositioned>();
    return *current_;
}

TObject& TObjectFile::GetCurObject() const {
    return RequireCurrent();
}

// Keeps a clone, so the caller's object stays its own. A refused object leaves the old one in
// place, and neither key fields nor file position move.
void TObjectFile::SetCurObject(const TObject* obj) {
    if (!obj) {
        current_.reset();
        return;
    }
    if (!itemClass_->IsInstance(obj))
        throw EInvalidObjectType("Invalid object type in TContainer");
    current_ = CloneObject(obj);
}

void TObjectFile::DoBeforeWrite(TMemoryStream& stream) {
    if (OnBeforeWrite)
        OnBeforeWrite(*this, stream);
}

void TObjectFile::DoAfterRead(TMemoryStream& stream) {
    if (OnAfterRead)
        OnAfterRead(*this, stream);
}

// Reads the record at the driver's position. The hook may change the bytes, so the stream is
// rewound on both sides of it. The bytes handed back through record are those left by the hook; a
// nil object skips the class check.
std::unique_ptr<TObject> TObjectFile::ReadRecord(std::string* record) {
    TObjectStream s;
    Driver().ReadObject(handle_, s.Stream());
    s.Rewind();
    DoAfterRead(s.Stream());
    s.Rewind();
    std::unique_ptr<TObject> obj = s.ReadObject();
    if (obj && !itemClass_->IsInstance(obj.get()))
        throw EInvalidObjectType("Invalid object type in TContainer");
    if (record)
        *record = s.Stream().Bytes();
    return obj;
}

void TObjectFile::LoadCurrent() {
    // current_ is replaced only once the read succeeds; a throwing ReadRecord keeps the previous
    // object although the driver may already have moved.
    current_ = ReadRecord(nullptr);
    if (current_)
        ObjectToKeys(*current_);
}

std::unique_ptr<TObject> TObjectFile::ReadCurrent(std::string& record) {
    current_.reset();
    std::unique_ptr<TObject> obj = ReadRecord(&record);
    if (obj)
        ObjectToKeys(*obj);
    return obj;
}

// Uses image as the record when given and serialises obj otherwise; the before-write hook runs in
// both cases, and the stream is returned at its start.
std::unique_ptr<TMemoryStream> TObjectFile::WriteRecord(const TObject& obj, const std::string* image) {
    TObjectStream s;
    if (image)
        s.Stream().LoadFromString(*image);
    else
        s.WriteObject(&obj);
    s.Rewind();
    DoBeforeWrite(s.Stream());
    s.Rewind();
    return s.ReleaseStream();
}

bool TObjectFile::First() {
    bool found = Driver().First(handle_);
    if (found)
        LoadCurrent();
    return found;
}

bool TObjectFile::Last() {
    bool found = Driver().Last(handle_);
    if (found)
        LoadCurrent();
    return found;
}

// When the driver finds no further record, nothing is loaded, so current_ and the key fields stay
// as they were.
bool TObjectFile::Next() {
    bool found = Driver().Next(handle_);
    if (found)
        LoadCurrent();
    return found;
}

bool TObjectFile::Prior() {
    bool found = Driver().Prior(handle_);
    if (found)
        LoadCurrent();
    return found;
}

bool TObjectFile::MoveTo(int position) {
    bool found = Driver().MoveTo(handle_, position);
    if (found)
        LoadCurrent();
    return found;
}

bool TObjectFile::IsEmpty() {
    return Driver().IsEmpty(handle_);
}

int TObjectFile::RecordCount() {
    return Driver().RecordCount(handle_);
}

std::string TObjectFile::GetIndexName() {
    return Driver().GetIndexName(handle_);
}

void TObjectFile::SetIndexName(const std::string& name) {
    if (SameText(GetIndexName(), name))
        return;
    Driver().SetIndexName(handle_, name);
}

bool TObjectFile::Find() {
    const bool found = current_ && FindKey(*current_);
    if (found)
        LoadCurrent();
    return found;
}

// Moves to the record with the current object's keys but keeps that object, so it can then be
// written by Update.
bool TObjectFile::Seek() {
    return current_ && FindKey(*current_);
}

// Drops the current object first, since it need not match the position being sought; probe must
// therefore not be that object. The true argument selects the driver's SeekKey over FindKey.
bool TObjectFile::SeekKeysOf(const TObject& probe) {
    current_.reset();
    return FindKey(probe, true);
}

bool TObjectFile::FindKeysOf(const TObject& probe) {
    current_.reset();
    return FindKey(probe);
}

std::unique_ptr<TObject> TObjectFile::TakeCurObject() {
    return std::move(current_);
}

bool TObjectFile::FindKey(const TObject& keysOf, bool toWrite) {
    Define();
    ObjectToKeys(keysOf);
    TOdbIndex& index = SelectedIndex();
    return toWrite ? Driver().SeekKey(handle_, *keyFields_, index)
                   : Driver().FindKey(handle_, *keyFields_, index);
}

TOdbIndex& TObjectFile::SelectedIndex() {
    Define();
    std::string name = GetIndexName();
    TOdbIndex* index = nullptr;
    for (TOdbIndex* i : IndexList())
        if (SameText(i->Name(), name)) {
            index = i;
            break;
        }
    if (!index)
        OdbError<EOdbIndexDoesNotExist>(name);
    return *index;
}

std::vector<TOdbIndex*> TObjectFile::KeyIndexes() const {
    std::vector<TOdbIndex*> list;
    indexes_->ForEach([&](TObject* o) {
        auto* i = static_cast<TOdbIndex*>(o);
        if (i->Options() & (ioPrimary | ioUnique))
            list.push_back(i);
    });
    return list;
}

// Looks up the values now in the key fields under each given index; a hit is a duplicate and
// throws with that index's name. Callers fill the key fields first and pass only indexes whose key
// is new.
void TObjectFile::KeyCheck(const std::vector<TOdbIndex*>& indexes) {
    TOdbDriver& driver = Driver();
    std::string selected = driver.GetIndexName(handle_);
    TOdbDriverBookmark mark = driver.GetBookmark(handle_);
    struct Restore {
        TObjectFile& f;
        TOdbDriver& driver;
        const std::string& selected;
        TOdbDriverBookmark& mark;
        // Runs on return and on throw alike. The index comes back before the bookmark, which was
        // taken under it. Exceptions stop here, because one leaving a destructor during unwinding
        // would end the program.
        ~Restore() {
            try {
                driver.SetIndexName(f.handle_, selected);
                driver.GotoBookmark(f.handle_, mark);
                driver.FreeBookmark(f.handle_, mark);
            } catch (const std::exception&) {
                // the check's own outcome is what the caller needs to see
            }
        }
    } restore{*this, driver, selected, mark};
    for (TOdbIndex* index : indexes) {
        driver.SetIndexName(handle_, index->Name());
        if (driver.FindKey(handle_, *keyFields_, *index))
            OdbError<EOdbKeyViolation>(index->Name());
    }
}

std::vector<TOdbField> TObjectFile::SavedKeys() const {
    std::vector<TOdbField> saved;
    keyFields_->ForEach([&](TObject* o) { saved.push_back(*static_cast<const TOdbField*>(o)); });
    return saved;
}

void TObjectFile::RestoreKeys(const std::vector<TOdbField>& saved) {
    size_t i = 0;
    keyFields_->ForEach([&](TObject* o) {
        if (i < saved.size())
            *static_cast<TOdbField*>(o) = saved[i++];
    });
}

void TObjectFile::Insert() {
    Define();
    DoBeforeInsert();
    TObject& obj = RequireCurrent();
    const std::vector<TOdbField> saved = SavedKeys();
    try {
        ObjectToKeys(obj);
        // An empty file cannot hold a duplicate, so the check is skipped there.
        if (Driver().NeedsKeyCheckOnInsert() && !IsEmpty())
            KeyCheck(KeyIndexes());
        bool autoInc = false;
        keyFields_->ForEach([&](TObject* o) { autoInc |= static_cast<TOdbField*>(o)->Kind() == okAutoInc; });
        if (autoInc) {
            // The auto-increment number becomes known with the append. An empty record is
            // appended, KeysToObject copies the number into the object, and the update then writes
            // bytes that already contain it.
            TMemoryStream empty;
            Driver().AppendRecord(handle_, *keyFields_, empty);
            KeysToObject(obj);
            Driver().UpdateRecord(handle_, *keyFields_, *WriteRecord(obj));
        } else {
            Driver().AppendRecord(handle_, *keyFields_, *WriteRecord(obj));
        }
    } catch (...) {
        RestoreKeys(saved);
        throw;
    }
    DoAfterInsert();
}

void TObjectFile::Update() {
    // With no record passed, the object is serialised inside UpdateRecordOf, after the
    // before-update hook, so changes the hook makes to it are saved.
    UpdateRecordOf(RequireCurrent(), nullptr);
}

// The record the file is on holds the keys now in the key fields and `record`'s
// bytes. Text and integer keys are compared by their text; a file with a
// floating-point key is always written.
bool TObjectFile::StoredAs(const TMemoryStream& record) {
    bool same = true;
    keyFields_->ForEach([&](TObject* o) {
        const auto& f = *static_cast<const TOdbField*>(o);
        // ForEach cannot stop early, so after the first difference the remaining calls return at
        // once without asking the driver.
        if (!same || f.Kind() == okFloat) {
            same = false;
            return;
        }
        const std::string value = f.Kind() == okString ? f.AsString() : std::to_string(f.AsInteger());
        same = Driver().ReadKeyText(handle_, f.Name()) == value;
    });
    if (!same)
        return false;
    TMemoryStream stored;
    Driver().ReadObject(handle_, stored);
    return stored.Bytes() == record.Bytes();
}

// Writes obj to the record the file is on and returns false when keys and bytes already match it.
// obj must not be the current object, which is dropped first.
bool TObjectFile::UpdateFrom(const TObject& obj, const std::string* image) {
    if (!itemClass_->IsInstance(&obj))
        throw EInvalidObjectType("Invalid object type in TContainer");
    Define();
    current_.reset();
    std::unique_ptr<TMemoryStream> record = WriteRecord(obj, image);
    const std::vector<TOdbField> positioned = SavedKeys(); // the keys the file was positioned by
    ObjectToKeys(obj);
    const bool same = StoredAs(*record);
    // UpdateRecordOf compares the old key fields with the new ones to find changed indexes. If
    // obj's keys stayed here, both sides would match and the key violation check would be skipped.
    RestoreKeys(positioned);
    if (same)
        return false;
    UpdateRecordOf(obj, record.get());
    return true;
}

// Update of the record the file is on from `obj`, written as `record` when given.
void TObjectFile::UpdateRecordOf(const TObject& obj, TMemoryStream* record) {
    Define();
    DoBeforeUpdate();
    const std::vector<TOdbField> saved = SavedKeys();
    try {
        ObjectToKeys(obj);
        if (Driver().NeedsKeyCheckOnUpdate()) {
            // Only indexes with a changed column are checked: an unchanged key would be found in
            // the very record being updated and reported as a violation.
            std::vector<TOdbIndex*> changed;
            for (TOdbIndex* index : KeyIndexes()) {
                bool differs = false;
                for (const std::string& column : index->FieldNames()) {
                    const TOdbField& now = KeyFieldByName(*keyFields_, column);
                    for (const TOdbField& before : saved)
                        if (SameText(before.Name(), column))
                            differs |= !before.Equal(now);
                }
                if (differs)
                    changed.push_back(index);
            }
            if (!changed.empty())
                KeyCheck(changed);
        }
        if (record)
            Driver().UpdateRecord(handle_, *keyFields_, *record);
        else
            Driver().UpdateRecord(handle_, *keyFields_, *WriteRecord(obj));
    } catch (...) {
        RestoreKeys(saved);
        throw;
    }
    DoAfterUpdate();
}

void TObjectFile::DeleteOnly() {
    RequireCurrent();
    DoBeforeDelete();
    Driver().DeleteRecord(handle_);
    // Dropped before DoAfterDelete, so that hook finds no current object; in Delete the deleted
    // object is still there when it runs.
    current_.reset();
    DoAfterDelete();
}

void TObjectFile::Delete() {
    RequireCurrent();
    DoBeforeDelete();
    Driver().DeleteRecord(handle_);
    DoAfterDelete();
    if (IsEmpty())
        current_.reset();
    else
        LoadCurrent();
}

// ---- TObjectDatabase

TObjectDatabase::TObjectDatabase(const TOdbDriverClass& driverClass, const std::string& databaseName)
    : driver_(driverClass(databaseName)) {}

TObjectDatabase::~TObjectDatabase() {
    try {
        if (IsOpen())
            Close();
    } catch (const std::exception&) {
        // freeing goes on whatever the engine says
    }
    for (TObjectFile* f : files_) { // files that outlive the database report it as not opened
        f->handle_ = 0;
        f->database_ = nullptr;
    }
}

void TObjectDatabase::Open(const std::string& serverName, const std::string& userName,
                           const std::string& password) {
    driver_->Open(serverName, userName, password);
}

void TObjectDatabase::Close() {
    // Loops over a copy, because hooks run by Close may change files_. Files go first, since
    // TObjectFile::Close skips the driver once the database is closed.
    for (TObjectFile* f : std::vector<TObjectFile*>(files_))
        f->Close();
    driver_->Close();
}

} // namespace ecr
