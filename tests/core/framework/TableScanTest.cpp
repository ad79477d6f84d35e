/*
 * Checks how a table definition becomes typed records for the table scan library, and what the
 * loader does when that library is missing, unreadable or lacks its entry points. The record tests
 * dump each record as text and compare it with a literal. The loader tests name a library folder
 * in a temporary engine configuration, then repeat the same call to see what is remembered between
 * calls. That memory belongs to the process, so each loader test starts and ends with the library
 * unloaded.
 */
#include "core/framework/TableScan.h"

#include "platform/base/Paths.h"
#include "tests/support/ScriptedMessages.h"
#include "tests/support/TempEnv.h"

#include <QtGlobal>
#include <dlfcn.h>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using namespace ecr;

namespace {

// A value list as text: I12 B1 T"x" P, for comparing whole records.
std::string DumpTyped(TTsValueList& l) {
    std::string out;
    const TsValue* v = l.Data();
    for (int i = 0; i < l.Count(); ++i) {
        if (i)
            out += ' ';
        switch (v[i].type) {
        case tsInteger:
            out += std::to_string(v[i].number);
            break;
        case tsBoolean:
            out += v[i].number ? "true" : "false";
            break;
        case tsText:
            out += std::string("\"") + v[i].text + "\"";
            break;
        case tsProcedure:
            out += "proc";
            break;
        }
    }
    return out;
}

TEST(TableDefinitionRecords, HeaderFieldsAndIndexes) {
    TTableDef def{"DEFAULT.tEcrPrgSharp750Plu.DB",
                  {{"PLU Number", pxAlpha, 13},
                   {"Desc", pxAlpha, 12},
                   {"Price", pxMoney},
                   {"CommType;Comm Type", pxShort},
                   {"Logo", pxBinary}},
                  {PrimaryIndex(1), SecondaryIndex("ByDesc", {2}, 256, 64), SecondaryIndex("", {3}, 3, 0)}};
    // One header, five fields and three indexes make nine records; the first value of a record
    // tells which of the three it is.
    auto recs = DefinitionRecords(def);
    ASSERT_EQ(recs.size(), 9u);
    // The header gives the field and index counts, 5 and 3. An alpha field carries its declared
    // length, 13 for the first, and the other types carry 1. An index lists its field numbers up
    // to a -1: ByDesc gives 2 -1, then its 256, the field count 1 and, at the end, its 64.
    std::vector<std::string> want = {
        R"(1 "DEFAULT.tEcrPrgSharp750Plu.DB" "" "DBWINUS0" 5 3 0 0 0)",
        R"(2 "PLU Number" 257 0 13 0)",
        R"(2 "Desc" 257 0 12 0)",
        R"(2 "Price" 259 0 1 0)",
        R"(2 "CommType;Comm Type" 261 0 1 0)",
        R"(2 "Logo" 263 0 1 0)",
        R"(3 "" "" "" "" 1 -1 0 1 0 2048 6)",
        R"(3 "ByDesc" "" "" "" 2 -1 256 1 0 2048 64)",
        R"(3 "" "" "" "" 3 -1 3 1 0 2048 0)",
    };
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(DumpTyped(recs[i]), want[i]) << "record " << i;
}

TEST(TableDefinitionRecords, DeclaredIndexCountMayDiffer) {
    // The trailing 0 replaces the index count in the header, yet the index record is still
    // produced: 1 + 2 + 1 = 4 records. Its two key fields come as 1 2 -1, with the count 2 further
    // on.
    TTableDef def{"Preset.DB", {{"Number", pxLongInt}, {"Key", pxShort}}, {PrimaryIndex(2)}, 0};
    auto recs = DefinitionRecords(def);
    ASSERT_EQ(recs.size(), 4u);
    EXPECT_EQ(DumpTyped(recs[0]), R"(1 "Preset.DB" "" "DBWINUS0" 2 0 0 0 0)");
    EXPECT_EQ(DumpTyped(recs[3]), R"(3 "" "" "" "" 1 2 -1 0 2 0 2048 6)");
}

class TableScanLoaderTest : public ecr::test::TempEnvTest {
protected:
    void SetUp() override {
        TempEnvTest::SetUp();
        UnloadTableScanDll();
    }
    void TearDown() override {
        UnloadTableScanDll();
        TempEnvTest::TearDown();
    }
    void SetDllPath(const fs::path& folder) {
        ecr::test::WriteFileBytes(EngineConfigPath(), "[SYSTEM]\nDLLPath=" + folder.string() + "\n");
    }
    TTableDef def{"T.DB", {{"A", pxAlpha, 4}}, {}};
};

TEST_F(TableScanLoaderTest, MissingLibraryIsReportedOnceAndChecksAreSkipped) {
    SetDllPath(root / "nowhere");
    ecr::test::ScriptedMessages msgs;
    msgs.Expect("Could not find TBLSCN.DLL");
    std::string path;
    EXPECT_FALSE(LoadTableScanDll(path));
    // Repeated failures stay silent: these four calls leave a single message between them.
    EXPECT_FALSE(LoadTableScanDll(path));
    EXPECT_FALSE(CheckTableDefinition(dataDir, def));
    EXPECT_FALSE(CheckTableDefinition(dataDir, def));
    EXPECT_EQ(msgs.SeenTexts(), std::vector<std::string>{"Could not find TBLSCN.DLL"});
}

TEST_F(TableScanLoaderTest, BrokenLibraryIsReportedWithItsPath) {
    fs::path lib = root / "lib";
    fs::create_directories(lib);
    // The file exists, so the search succeeds and it is the load that fails, which gives a
    // different message.
    ecr::test::WriteFileBytes(lib / TBLSCN_FILE_NAME, "not a shared object");
    SetDllPath(lib);
    ecr::test::ScriptedMessages msgs;
    msgs.Expect("Unable to Load ");
    EXPECT_FALSE(CheckTableDefinition(dataDir, def));
    EXPECT_FALSE(CheckTableDefinition(dataDir, def));
    EXPECT_EQ(msgs.SeenTexts(),
              std::vector<std::string>{"Unable to Load " + (lib / TBLSCN_FILE_NAME).string()});
}

TEST_F(TableScanLoaderTest, LibraryWithoutDefIsAnInvalidVersion) {
    // Any real shared object without the entry points will do: Qt's core library.
    Dl_info info{};
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(&qVersion), &info), 0);
    fs::path lib = root / "lib";
    fs::create_directories(lib);
    fs::copy_file(info.dli_fname, lib / TBLSCN_FILE_NAME);
    SetDllPath(lib);
    const std::string want = (lib / TBLSCN_FILE_NAME).string() + " Invalid version";
    // Unlike the one-time messages above, this error has to be thrown again on the second call.
    for (int i = 0; i < 2; ++i) {
        try {
            CheckTableDefinition(dataDir, def);
            FAIL() << "no error";
        } catch (const ETableScanError& e) {
            EXPECT_EQ(std::string(e.what()), want);
        }
    }
}

} // namespace
