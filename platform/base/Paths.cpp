/*
 * Works out the program's folders from environment variables, read again on each call. An empty
 * variable counts as unset, and the last resort is a folder under HOME or, without it, the
 * temporary folder. DefaultFileFolder instead asks the function stored by SetDefaultFileFolder,
 * and gives an empty path until one is set.
 */
#include "Paths.h"
#include "DefaultFileFolder.h"

#include <cstdlib>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ecr {
namespace {

fs::path envPath(const char* name) {
    const char* v = std::getenv(name);
    return v && *v ? fs::path(v) : fs::path();
}

fs::path homeDir() {
    fs::path h = envPath("HOME");
    return h.empty() ? fs::temp_directory_path() : h;
}

} // namespace

fs::path EngineDir() {
    fs::path p = envPath("ECRPOLL_ENGINE_DIR");
    if (!p.empty())
        return p;
    fs::path cfg = envPath("XDG_CONFIG_HOME");
    if (cfg.empty())
        cfg = homeDir() / ".config";
    return cfg / "ecrpoll";
}

bool EngineDirExists() {
    std::error_code ec;
    return fs::is_directory(EngineDir(), ec);
}

fs::path EngineConfigPath() {
    return EngineDir() / "engine.cfg";
}

fs::path ProgramPath() {
    std::error_code ec;
    // The link names the running executable; if it cannot be read, this path and the ProgramDir
    // taken from it are both empty.
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : p;
}

fs::path ProgramDir() {
    return ProgramPath().parent_path();
}

fs::path RuntimeDir() {
    fs::path base = envPath("XDG_RUNTIME_DIR");
    fs::path dir;
    if (!base.empty()) {
        dir = base / "ecrpoll";
    } else {
        fs::path cache = envPath("XDG_CACHE_HOME");
        if (cache.empty())
            cache = homeDir() / ".cache";
        dir = cache / "ecrpoll" / "run";
    }
    std::error_code ec;
    fs::create_directories(dir, ec);
    // Creation is subject to the umask, so the mode is set afterwards, on each call and for an
    // existing folder too.
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::replace, ec);
    return dir;
}

namespace {
TFolderSource& FileFolderSource() {
    static TFolderSource source;
    return source;
}
} // namespace

void SetDefaultFileFolder(TFolderSource source) {
    FileFolderSource() = std::move(source);
}

std::filesystem::path DefaultFileFolder() {
    if (!FileFolderSource())
        return {};
    std::filesystem::path folder = FileFolderSource()();
    std::error_code ec;
    // create_directories also returns false for a folder that already exists, so only false
    // together with an error counts as failure.
    if (folder.empty() || (!std::filesystem::create_directories(folder, ec) && ec))
        return {};
    return folder;
}

} // namespace ecr
