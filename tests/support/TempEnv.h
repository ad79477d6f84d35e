#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace ecr::test {

// Root of this test process's private temporary folder. The test main creates it
// and points HOME, the XDG folders and ECRPOLL_ENGINE_DIR into it, so no test
// ever touches the user's files.
const std::filesystem::path& ProcessTempRoot();

// Makes a fresh, empty folder below the process root.
std::filesystem::path MakeTempDir(const std::string& prefix = "t");

// Folder of the checked-in expected bytes (tests/data).
std::filesystem::path TestDataDir();

// Each test gets its own engine folder (ECRPOLL_ENGINE_DIR) and data folder.
class TempEnvTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    std::filesystem::path root;      // this test's own folder
    std::filesystem::path engineDir; // ECRPOLL_ENGINE_DIR
    std::filesystem::path dataDir;   // a data folder the test may use

private:
    std::string savedEngineDir;
};

std::string ReadFileBytes(const std::filesystem::path& p);
void WriteFileBytes(const std::filesystem::path& p, const std::string& bytes);
// "54 50 46 30" → bytes, for expectations written as the hex the formats give.
std::string HexBytes(const std::string& hex);
std::string ToHex(const std::string& bytes);

} // namespace ecr::test
