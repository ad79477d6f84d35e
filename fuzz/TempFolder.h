#pragma once
// A target's own scratch folder in memory (/dev/shm), made on first use and
// removed with everything in it when the process ends normally (a replay, or a
// libFuzzer run reaching its limit).
#include <cstdlib>
#include <filesystem>
#include <string>

namespace ecr::fuzz {

inline const std::filesystem::path& TempFolder(const std::string& name) {
    struct Folder {
        std::filesystem::path path;
        explicit Folder(const std::string& name) {
            std::string tmpl = "/dev/shm/" + name + ".XXXXXX";
            if (!::mkdtemp(tmpl.data()))
                __builtin_trap();
            path = tmpl;
        }
        ~Folder() {
            std::error_code ec;
            std::filesystem::remove_all(path, ec);
        }
    };
    static const Folder folder(name);
    return folder.path;
}

} // namespace ecr::fuzz
