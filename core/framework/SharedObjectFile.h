#pragma once
#include "core/framework/Globals.h"
#include "core/objects/ObjectFile.h"
#include "core/objects/OdbError.h"
#include "platform/db/DbError.h"

#include <exception>
#include <memory>
#include <string>

namespace ecr {

// Opens one of the program's object files ("Machine", "Scripts", "Pending",
// "History") on the shared object database: creates its table when the engine
// reports it missing, and counts it once among the open object files.
template <class F> F& OpenSharedObjectFile(std::unique_ptr<F>& file, bool& counted) {
    if (file && file->IsOpen())
        return *file;
    TObjectDatabase* db = OpenObjectDatabase();
    if (!db)
        OdbError<EOdbDatabaseNotOpened>();
    if (!file || file->Database() != db)
        file = std::make_unique<F>(*db);
    try {
        file->Open();
    } catch (const EDBEngineError& e) {
        if (!IsMissingTableError(e))
            throw;
        file->CreateFile();
        file->Open();
    }
    if (!counted) {
        AddOpenObjectFile();
        counted = true;
    }
    return *file;
}

// Closes and frees the file at program end, whatever the engine says, and
// releases its count (which closes the shared database after the last one).
template <class F> void CloseSharedObjectFile(std::unique_ptr<F>& file, bool& counted) {
    if (file) {
        try {
            file->Close();
        } catch (const std::exception&) {
        }
        file.reset();
    }
    if (counted) {
        counted = false;
        ReleaseObjectFile();
    }
}

// Keyed records of an object file whose objects carry their key in a string
// member: the record of `id` made current through the key index `index`.
template <class T, class F>
bool LocateKeyed(F& file, const char* index, std::string T::*key, const std::string& id) {
    if (file.IsEmpty())
        return false;
    file.SetIndexName(index);
    T probe;
    probe.*key = id;
    file.SetCurObject(&probe);
    return file.Find() && file.template CurObject<T>().*key == id;
}

// Stores `object` as a new record, or over the current one (`replace`); the file
// holds no pointer to it afterwards, whatever happens.
template <class F> void StoreRecord(F& file, const TObject& object, bool replace) {
    file.SetCurObject(&object);
    try {
        if (replace)
            file.Update();
        else
            file.Insert();
    } catch (...) {
        file.SetCurObject(nullptr);
        throw;
    }
    file.SetCurObject(nullptr);
}

// Replaces the record of `oldId` by `object` (which may carry another key);
// false when there is none.
template <class T, class F>
bool ReplaceKeyed(F& file, const char* index, std::string T::*key, const std::string& oldId,
                  const T& object) {
    if (!LocateKeyed(file, index, key, oldId)) {
        file.SetCurObject(nullptr);
        return false;
    }
    StoreRecord(file, object, true);
    return true;
}

// Deletes the record of `id` when there is one.
template <class T, class F>
void DeleteKeyed(F& file, const char* index, std::string T::*key, const std::string& id) {
    if (LocateKeyed(file, index, key, id))
        file.Delete();
    file.SetCurObject(nullptr);
}

} // namespace ecr
