/*
 * Creates the seven folders of a run below one base and sets the process environment to them,
 * overwriting any values already set.
 */
#include "bench/support/BenchFolders.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace ecr::bench {

void PointFoldersInto(const fs::path& base) {
    for (const char* d : {"home", "config", "cache", "data", "runtime", "engine", "tables"})
        fs::create_directories(base / d);
    // Owner access alone, as the XDG rules ask of a runtime folder; replace drops whatever bits
    // the umask left.
    fs::permissions(base / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    setenv("HOME", (base / "home").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (base / "config").c_str(), 1);
    setenv("XDG_CACHE_HOME", (base / "cache").c_str(), 1);
    setenv("XDG_DATA_HOME", (base / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (base / "runtime").c_str(), 1);
    setenv("ECRPOLL_ENGINE_DIR", (base / "engine").c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
}

} // namespace ecr::bench
