#pragma once
#include "platform/settings/StRegIni.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace ecr {

// Program-wide values: the data alias, the settings file and its opener.

// The engine alias of the data folder, fixed for the program.
const std::string& GetDataAlias(); // "OD_SHARP_DATA"
// Name of the engine database of the programming tables.
extern const char* const ProgDatabaseName; // "ProgDatabase"

// The settings file of an alias: "ipsh424.cgr" for OD_SHARP_DATA ("ipcr424.cgr",
// "ipsa424.cgr", "ipte424.cgr" for the other editions), in the engine folder when
// it exists, else beside the program; for any other alias the program's own path
// with ".cgr" as extension. Aliases compare exactly. `programPath` is the program
// whose folder and name count (the installer passes the polling program's).
std::filesystem::path SettingsFilePath(const std::string& alias,
                                       const std::filesystem::path& programPath = {});

// The settings file of the data alias on `section`: the section (and the file)
// is created when missing and is the current one. The caller owns the object.
// EStRegIniError when the file cannot be created.
std::unique_ptr<TStRegIni> OpenSettings(const std::string& section);
// The same for another alias's settings file (the installer writes all four).
std::unique_ptr<TStRegIni> OpenSettingsOf(const std::string& alias, const std::string& section,
                                          const std::filesystem::path& programPath = {});

class TDatabase;
class TObjectDatabase;

// The shared object database on the data alias (engine driver), created and
// opened once; later calls return it. When it cannot be opened the "Got Error: "
// message is shown, the application is asked to end, the database is forgotten
// (the next call tries again) and nullptr is returned.
TObjectDatabase* OpenObjectDatabase();
// The shared object database, nullptr when not open.
TObjectDatabase* ObjectDatabase();
// Closes, frees and forgets the object database unless object files are still counted.
void CloseObjectDatabase();
// The count of open object files: every opener of an object file adds one after
// opening it; releasing subtracts one and calls CloseObjectDatabase.
int OpenObjectFileCount();
void AddOpenObjectFile();
void ReleaseObjectFile();

// The folder the engine's description of `alias` names; EDBEngineError when
// the alias is not defined.
std::filesystem::path GetAliasDirectory(const std::string& alias);

// The engine database "ProgDatabase" of the programming tables, on the data
// folder's "Program Data" (created and opened on first use). When it cannot be
// opened, "Got Error: <text>.   Can not find DB.  Program will terminate." is
// shown, the application is asked to end and nullptr is returned (the next call
// tries again). An undefined data alias raises EDBEngineError before that.
TDatabase* OpenProgDatabase();
// Frees the programming database (program end).
void CloseProgDatabase();

// The message shown when a shared database cannot be opened.
std::string CanNotFindDbMessage(const std::string& errorText);
// Asks the application to end after a fatal start-up error. The default ends
// the event loop with exit code 1; tests install their own.
void SetTerminateHook(std::function<void()> hook);
void RequestTerminate();

} // namespace ecr
