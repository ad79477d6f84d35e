/*
 * Starts and stops the engine for a test. Starting closes first, so nothing an earlier test left
 * open or cached carries over, then rewrites the whole configuration file and adds the alias;
 * `dataDir` must be set by then.
 */
#include "tests/support/EngineFixture.h"

#include "core/framework/Globals.h"
#include "core/framework/TableScan.h"
#include "platform/base/Paths.h"
#include "platform/base/ProcessCaches.h"
#include "platform/db/Session.h"

#include <string>

namespace ecr::test {

namespace {

void CloseEngine() {
    CloseProgDatabase();
    CloseObjectDatabase();
    UnloadTableScanDll();
    ClearProcessCaches();
}

} // namespace

void StartTestEngine(const std::filesystem::path& dataDir) {
    CloseEngine();
    WriteFileBytes(EngineConfigPath(), std::string("[SYSTEM]\nDLLPath=") + TBLSCN_DIR + "\n");
    Session().AddStandardAlias(GetDataAlias(), dataDir);
}

void StopTestEngine() {
    CloseEngine();
}

} // namespace ecr::test
