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
    // The kit's files a build puts beside the installer, small stand-ins; its folder.
    std::filesystem::path MakeKit() const {
        const std::filesystem::path kit = root / "kit";
        Put(kit / "ecrpoll", "#!/bin/sh\n");
        Put(kit / "libtblscn.so", "lib");
        Put(kit / "OD_readme.txt", "sharp readme");
        Put(kit / "OD_QB_readme.txt", "qb readme");
        return kit;
    }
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
