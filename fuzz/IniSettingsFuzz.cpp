// libFuzzer target: the INI settings reader on any file. Every read gives a
// value or the caller's default; a write keeps every other named section with
// its keys as read before, and leaves no other file in the folder.
#include "fuzz/TempFolder.h"
#include "platform/settings/StRegIni.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace ecr;

namespace {

std::vector<std::pair<std::string, std::string>> Keys(TStRegIni& ini, const std::string& section) {
    const std::string current = ini.CurSubKey();
    ini.SetCurSubKey(section);
    auto values = ini.GetValues();
    ini.SetCurSubKey(current);
    return values;
}

// Section names compare as the reader compares them: ASCII letters without
// regard to case, every other byte as it is ("[FUzz]" is the section "Fuzz").
bool SameSection(const std::string& a, const std::string& b) {
    const auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return fold(x) == fold(y); });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = [] {
        const fs::path tmpl = ecr::fuzz::TempFolder("fuzz_ini");
        return fs::path(tmpl);
    }();
    const fs::path file = dir / "ecrpoll.ini";
    {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    TStRegIni ini(file);
    const std::vector<std::string> sections = ini.GetSubKeys();
    for (size_t i = 0; i < sections.size() && i < 8; ++i) {
        ini.SetCurSubKey(sections[i]);
        for (const auto& [key, value] : ini.GetValues()) {
            (void)ini.ReadString(key, "");
            (void)ini.ReadInteger(key, 0);
            (void)ini.ReadBoolean(key, false);
            (void)ini.ReadFloat(key, 0);
            (void)ini.ReadDateTime(key, 0);
        }
    }
    std::vector<std::pair<std::string, std::vector<std::pair<std::string, std::string>>>> before;
    for (const std::string& name : sections)
        if (!SameSection(name, "Fuzz"))
            before.emplace_back(name, Keys(ini, name));
    ini.SetCurSubKey("Fuzz");
    try {
        ini.WriteString("Key", "Value");
        if (ini.ReadString("Key", "") != "Value")
            __builtin_trap();
        // Every named section keeps its keys (a nameless one is the file's head).
        for (const auto& [name, keys] : before)
            if (!name.empty() && Keys(ini, name) != keys)
                __builtin_trap(); // keys lost or moved by the write
    } catch (const EStRegIniError&) {
    }
    int files = 0;
    for (const auto& e : fs::directory_iterator(dir)) {
        (void)e;
        ++files;
    }
    if (files != 1)
        __builtin_trap(); // a stray temporary file
    return 0;
}
