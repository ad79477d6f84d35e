#pragma once
#include "platform/base/Exception.h"
#include "platform/base/FileReadCache.h"
#include "platform/db/DbTypes.h"
#include "platform/tblscn/TblScnApi.h"

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ecr {

// A failed table check: the library's error text, or its path + " Invalid version".
ECR_DECLARE_EXCEPTION(ETableScanError, Exception);

// Paradox field types of table definitions (type code = 256 + type).
enum TPxFieldType : int {
    pxAlpha = 1,
    pxNumber = 2,
    pxMoney = 3,
    pxDate = 4,
    pxShort = 5,
    pxMemo = 6,
    pxBinary = 7,
    pxLongInt = 11,
    pxTime = 12,
    pxTimestamp = 13,
    pxLogical = 14,
    pxAutoInc = 15,
    pxBytes = 16,
};

// One column: its name (further names of the same column after ";"), its Paradox
// type and its size (characters for alpha, bytes for bytes, else 1).
struct TTableFieldDef {
    std::string name;
    int type = pxAlpha;
    int size = 1;
    bool operator==(const TTableFieldDef&) const = default;
};

// One index: name (empty for the primary key), key column numbers from 1 in key
// order, index number, option bits (64 = case-insensitive).
struct TTableIndexDef {
    std::string name;
    std::vector<int> keyFields;
    int number = 0;
    int options = 0;
    int blockSize = 2048;
    bool operator==(const TTableIndexDef&) const = default;
};

// The primary key over the first `keyCount` columns.
TTableIndexDef PrimaryIndex(int keyCount);
// A secondary index with the option bits its table gives (64 = case-insensitive).
TTableIndexDef SecondaryIndex(std::string name, std::vector<int> keyFields, int number, int options);

// A table's whole definition as data: every table of the system declares one.
struct TTableDef {
    std::string fileName; // "AllPolls.DB", "<ProgramID>.<TableName>.DB"
    std::vector<TTableFieldDef> fields;
    std::vector<TTableIndexDef> indexes; // primary key first
    // The index count the header declares, when it is not indexes.size() (some
    // tables declare 0 and still give their primary key).
    int headerIndexCount = -1;
    std::string languageDriver = "DBWINUS0";
    bool operator==(const TTableDef&) const = default;
};

// The engine's field and index definitions of `def`, as the library builds them
// (first names only; a case-insensitive index gets ixCaseInsensitive, an unnamed
// secondary index its first field's name). For tables that must be created
// through the engine when the library is not there.
void FillTableDefs(const TTableDef& def, TFieldDefs& fields, TIndexDefs& indexes);

// A list of typed values for the library's "DEF" entry. Holds its texts.
class TTsValueList {
public:
    TTsValueList() = default;
    TTsValueList& Int(int value);
    TTsValueList& Bool(bool value);
    TTsValueList& Text(std::string value);
    TTsValueList& Proc(TsDefineProc proc, void* context);
    const TsValue* Data();
    int32_t Count() const { return static_cast<int32_t>(items.size()); }

private:
    std::vector<TsValue> items;
    std::vector<std::unique_ptr<std::string>> texts;
};

// The definition records of `def` as value lists, in the order the library takes them.
std::vector<TTsValueList> DefinitionRecords(const TTableDef& def);

// Loads the table-definition library once per run: from the engine
// configuration's [SYSTEM] "DLLPath" (folders separated by ";"), else the
// program's folder, else the library search path (never the current folder).
// `path` receives the path loaded or tried. A file that is there but does not
// load shows "Unable to Load " + path; finding none shows "Could not find
// TBLSCN.DLL"; either is shown once and the result is false for the rest of the
// run. A library without "DEF" raises path + " Invalid version".
bool LoadTableScanDll(std::string& path);
// Unloads the library and forgets the outcome of the last load (program end).
void UnloadTableScanDll();

// Checks one table of `folder` against its definition: creates it when missing,
// restructures it when it differs. False when the library is not available (the
// caller goes on without the check); ETableScanError with the library's text
// when the check fails. A table found matching this definition is not looked up
// again while the file it was compared in stays open here (its definitions are
// compared again), nor checked again while its file and log stay as they were
// after that check (same file, size, modification and change times).
bool CheckTableDefinition(const std::filesystem::path& folder, const TTableDef& def);

// The loaded library's entry points (null before a successful load).
struct TTableScanEntries {
    TsDefFunc def = nullptr;
    TsGetFunc get = nullptr;
};
TTableScanEntries TableScanEntries();

} // namespace ecr
