/*
 * Picks the settings file for a data alias and keeps two lazily opened shared databases, one for
 * the programming tables and one for objects. Both openers follow the same path: return the held
 * database, else create and open it, and on failure drop it, show the message and request
 * termination, which may return to the caller. The object database is also tied to a count of open
 * object files: releasing one lowers the count and then tries to close, and closing does nothing
 * while the count is above zero.
 */
#include "Globals.h"

#include "core/objects/BdeOdbDriver.h"
#include "core/objects/ObjectFile.h"
#include "platform/base/Messages.h"
#include "platform/base/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/Session.h"

#include <QCoreApplication>

namespace fs = std::filesystem;

namespace ecr {

const char* const ProgDatabaseName = "ProgDatabase";

const std::string& GetDataAlias() {
    static const std::string alias = "OD_SHARP_DATA";
    return alias;
}

fs::path SettingsFilePath(const std::string& alias, const fs::path& programPath) {
    static const struct {
        const char* alias;
        const char* file;
    } editions[] = {
        {"OD_CRS_DATA", "ipcr424.cgr"},
        {"OD_SAMSUNG_DATA", "ipsa424.cgr"},
        {"OD_SHARP_DATA", "ipsh424.cgr"},
        {"OD_TEC_DATA", "ipte424.cgr"},
    };
    // The program's own path only when the file lies beside it (it is looked up in /proc).
    const auto program = [&] { return programPath.empty() ? ProgramPath() : programPath; };
    // The first exact match wins: "OD_TEC_DATA" gives ipte424.cgr in the engine folder, or beside
    // the program when that folder does not exist.
    for (const auto& e : editions)
        if (alias == e.alias)
            return (EngineDirExists() ? EngineDir() : program().parent_path()) / e.file;
    // An alias outside the table ignores the engine folder: a program path of /opt/app/poll gives
    // /opt/app/poll.cgr.
    return program().replace_extension(".cgr");
}

std::unique_ptr<TStRegIni> OpenSettingsOf(const std::string& alias, const std::string& section,
                                          const fs::path& programPath) {
    auto ini = std::make_unique<TStRegIni>(SettingsFilePath(alias, programPath), section);
    ini->CreateKey(section);
    return ini;
}

std::unique_ptr<TStRegIni> OpenSettings(const std::string& section) {
    return OpenSettingsOf(GetDataAlias(), section);
}

namespace {

std::unique_ptr<TDatabase>& progDatabase() {
    static std::unique_ptr<TDatabase> db;
    return db;
}

std::unique_ptr<TObjectDatabase>& objectDatabase() {
    static std::unique_ptr<TObjectDatabase> db;
    return db;
}

int32_t gOpenObjectFiles = 0;

std::function<void()>& terminateHook() {
    static std::function<void()> hook;
    return hook;
}

} // namespace

fs::path GetAliasDirectory(const std::string& alias) {
    return Session().GetAliasPath(alias);
}

std::string CanNotFindDbMessage(const std::string& errorText) {
    return "Got Error: " + errorText + ".   Can not find DB.  Program will terminate.";
}

void SetTerminateHook(std::function<void()> hook) {
    terminateHook() = std::move(hook);
}

// With neither a hook nor a Qt application this does nothing, so callers must still handle the
// null database they get.
void RequestTerminate() {
    if (terminateHook())
        terminateHook()();
    else if (QCoreApplication::instance())
        QCoreApplication::exit(1);
}

TDatabase* OpenProgDatabase() {
    auto& db = progDatabase();
    if (db)
        return db.get();
    // Looked up outside the try block, so an undefined alias raises to the caller while the shared
    // pointer is still null.
    const fs::path folder = GetAliasDirectory(GetDataAlias()) / "Program Data";
    db = std::make_unique<TDatabase>();
    try {
        db->SetDatabaseName(ProgDatabaseName);
        db->SetDriverName("STANDARD");
        db->Params() = {"PATH=" + folder.string(), "DEFAULT DRIVER=PARADOX", "ENABLE BCD=FALSE"};
        db->Open();
    } catch (const std::exception& e) {
        // Dropped so that the early return above cannot hand out an unopened database on the next
        // call.
        db.reset();
        ShowMessage(CanNotFindDbMessage(e.what()));
        RequestTerminate();
        return nullptr;
    }
    return db.get();
}

void CloseProgDatabase() {
    progDatabase().reset();
}

TObjectDatabase* OpenObjectDatabase() {
    auto& db = objectDatabase();
    if (db)
        return db.get();
    try {
        db = std::make_unique<TObjectDatabase>(OdbDriverClassOf<TBdeOdbDriver>(), GetDataAlias());
        db->Open("", "", "");
    } catch (const std::exception& e) {
        db.reset();
        ShowMessage(CanNotFindDbMessage(e.what()));
        RequestTerminate();
        return nullptr;
    }
    return db.get();
}

TObjectDatabase* ObjectDatabase() {
    return objectDatabase().get();
}

void CloseObjectDatabase() {
    if (gOpenObjectFiles > 0)
        return;
    auto& db = objectDatabase();
    if (!db)
        return;
    // Taken out of the shared pointer first: if Close raises, the object is still freed and the
    // next open starts afresh.
    std::unique_ptr<TObjectDatabase> closing = std::move(db);
    closing->Close();
}

int OpenObjectFileCount() {
    return gOpenObjectFiles;
}

void AddOpenObjectFile() {
    ++gOpenObjectFiles;
}

void ReleaseObjectFile() {
    // Must pair with an earlier AddOpenObjectFile: going from 2 to 1 keeps the database open, from
    // 1 to 0 closes it.
    --gOpenObjectFiles;
    CloseObjectDatabase();
}

} // namespace ecr
