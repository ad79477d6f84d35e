#pragma once
#include "core/framework/Globals.h"
#include "core/objects/ObjectFile.h"
#include "core/objects/OdbError.h"
#include "platform/db/DbError.h"

#include <exception>
#include <memory>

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

} // namespace ecr
