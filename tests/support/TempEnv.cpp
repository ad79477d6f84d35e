/*
 * Keeps a test process inside one temporary root, made on first use, and gives each test case its
 * own folders below it. The environment is redirected when the root is made, so that must come
 * before code that reads those variables. The byte and hex helpers serve expectations on file
 * contents.
 */
#include "TempEnv.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ecr::test {
namespace {
fs::path gRoot;
int gCounter = 0;
} // namespace

void InitProcessTempRoot() {
    if (!gRoot.empty())
        return;
    // mkdtemp overwrites the X's in place, hence the modifiable string.
    std::string tmpl = (fs::temp_directory_path() / "ecrpoll-test-XXXXXX").string();
    if (!mkdtemp(tmpl.data()))
        throw std::runtime_error("cannot create the test folder");
    gRoot = tmpl;
    for (const char* sub : {"home", "config", "cache", "data", "runtime", "engine"})
        fs::create_directories(gRoot / sub);
    // XDG wants the runtime folder open to its owner alone.
    fs::permissions(gRoot / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    setenv("HOME", (gRoot / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (gRoot / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (gRoot / "cache").c_str(), 1);
    setenv("XDG_DATA_HOME", (gRoot / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (gRoot / "runtime").c_str(), 1);
    setenv("ECRPOLL_ENGINE_DIR", (gRoot / "engine").c_str(), 1);
    // The final 0 keeps a platform the caller has already chosen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
}

void RemoveProcessTempRoot() {
    if (gRoot.empty() || std::getenv("ECRPOLL_KEEP_TEST_FILES"))
        return;
    // With an error code, a failed removal does not throw at the end of the run. `gRoot` stays
    // set, so no folder may be asked for afterwards.
    std::error_code ec;
    fs::remove_all(gRoot, ec);
}

const fs::path& ProcessTempRoot() {
    InitProcessTempRoot();
    return gRoot;
}

fs::path MakeTempDir(const std::string& prefix) {
    // The counter keeps names apart within the process: prefix "case" gives "case-<pid>-1", then
    // "case-<pid>-2".
    fs::path p =
        ProcessTempRoot() / (prefix + "-" + std::to_string(getpid()) + "-" + std::to_string(++gCounter));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

fs::path TestDataDir() {
    if (const char* d = std::getenv("ECRPOLL_TEST_DATA"))
        return d;
    return fs::path(ECRPOLL_SOURCE_DIR) / "tests" / "data";
}

// A derived fixture must call this before using the folders. They stay on disk after TearDown,
// until the process root is removed.
void TempEnvTest::SetUp() {
    const char* saved = std::getenv("ECRPOLL_ENGINE_DIR");
    savedEngineDir = saved ? saved : "";
    root = MakeTempDir("case");
    engineDir = root / "engine";
    dataDir = root / "data";
    fs::create_directories(engineDir);
    fs::create_directories(dataDir);
    setenv("ECRPOLL_ENGINE_DIR", engineDir.c_str(), 1);
}

void TempEnvTest::TearDown() {
    setenv("ECRPOLL_ENGINE_DIR", savedEngineDir.c_str(), 1);
}

// A file that cannot be opened gives an empty string, the same as an empty file.
std::string ReadFileBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

void WriteFileBytes(const fs::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Characters other than hex digits are skipped, even between the two digits of a byte, and an odd
// last digit is dropped: "54 50 4" gives the two bytes 84 and 80.
std::string HexBytes(const std::string& hex) {
    std::string out;
    int nibble = -1;
    for (char c : hex) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else
            continue;
        if (nibble < 0) {
            nibble = v;
        } else {
            out += static_cast<char>(nibble * 16 + v);
            nibble = -1;
        }
    }
    return out;
}

std::string ToHex(const std::string& bytes) {
    static const char* d = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so that bytes from 80 hex up do not index `d` with a negative number.
    for (unsigned char c : bytes) {
        if (!out.empty())
            out += ' ';
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

} // namespace ecr::test
