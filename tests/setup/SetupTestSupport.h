#pragma once
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "platform/install/Registry.h"
#include "tests/support/TempEnv.h"

#include <cstdlib>
#include <filesystem>
#include <string>

namespace ecr::test {

// Writes a file, making its folder first.
inline void Put(const std::filesystem::path& p, const std::string& bytes) {
    std::filesystem::create_directories(p.parent_path());
    ecr::test::WriteFileBytes(p, bytes);
}

// A test with its own programs folder, desktop and menu folder.
class SetupTest : public TempEnvTest {
protected:
    void SetUp() override {
        TempEnvTest::SetUp();
        setenv("ECRPOLL_PROGRAM_FILES", (root / "programs").c_str(), 1);
        setenv("XDG_DATA_HOME", (root / "share").c_str(), 1);
        setenv("XDG_DESKTOP_DIR", (root / "Desktop").c_str(), 1);
        std::filesystem::create_directories(root / "programs");
    }
    void TearDown() override {
        unsetenv("ECRPOLL_PROGRAM_FILES");
        TempEnvTest::TearDown();
    }
    std::filesystem::path programs() const { return root / "programs"; }
    std::filesystem::path base() const { return root / "programs" / "Zentry SYSTEMS"; }

    // A small table of this engine.
    static void MakeTable(const std::filesystem::path& folder, const std::string& name) {
        std::filesystem::create_directories(folder);
        TTable t;
        t.SetDatabaseName(folder.string());
        t.SetTableName(name);
        t.FieldDefs().Add("Name", ftString, 20);
        t.CreateTable();
    }
};

} // namespace ecr::test
