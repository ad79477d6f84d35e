/*
 * Reads and writes registry keys as sections of an INI file, opening that file anew in each call
 * that needs it. The only state kept between calls is the file name and the current key path.
 * OpenKey must succeed on a non-empty path before values can be read or written, while the key
 * methods take full paths and work without it. Key arguments are stripped of outer backslashes
 * first, and an empty result stands for the root.
 */
#include "platform/install/Registry.h"

#include "platform/base/Ansi.h"
#include "platform/base/Paths.h"
#include "platform/settings/StRegIni.h"

#include <cstdlib>

namespace fs = std::filesystem;

namespace ecr::install {
namespace {

// Key paths without leading or trailing backslashes, so that "\SOFTWARE\X" and "SOFTWARE\X\" meet.
std::string normal(const std::string& key) {
    // Only the ends are trimmed; backslashes between elements stay. A path of nothing but
    // backslashes gives the empty root path.
    size_t b = key.find_first_not_of('\\');
    if (b == std::string::npos)
        return {};
    size_t e = key.find_last_not_of('\\');
    return key.substr(b, e - b + 1);
}

// Expects key already trimmed. The added backslash makes the match end at an element border:
// "SOFTWARE\AB" is not below "SOFTWARE\A", but "SOFTWARE\A\B" is. A key is not below itself.
bool isBelow(const std::string& section, const std::string& key) {
    const std::string s = AnsiUpperCase(normal(section)), k = AnsiUpperCase(key) + "\\";
    return s.size() > k.size() && s.compare(0, k.size(), k) == 0;
}

} // namespace

TRegistry::TRegistry(fs::path fileName) : fileName_(std::move(fileName)) {}

fs::path TRegistry::DefaultPath() {
    return EngineDir() / "registry.ini";
}

bool TRegistry::KeyExists(const std::string& key) const {
    const std::string k = normal(key);
    if (k.empty())
        return true;
    TStRegIni ini(fileName_);
    for (const auto& s : ini.GetSubKeys())
        if (SameText(normal(s), k) || isBelow(s, k))
            return true;
    return false;
}

// When it returns false or throws, the key opened earlier stays current. Opening the root succeeds
// but leaves the current path empty, so value calls then behave as if no key were open.
bool TRegistry::OpenKey(const std::string& key, bool canCreate) {
    const std::string k = normal(key);
    if (!KeyExists(k)) {
        if (!canCreate)
            return false;
        try {
            TStRegIni(fileName_).CreateKey(k);
        } catch (const Exception& e) {
            throw ERegistryError("Unable to create key " + k + ": " + e.what());
        }
    }
    current_ = k;
    return true;
}

bool TRegistry::ValueExists(const std::string& name) const {
    return !current_.empty() && TStRegIni(fileName_, current_).KeyExists(name);
}

std::string TRegistry::ReadString(const std::string& name, const std::string& def) const {
    if (!ValueExists(name))
        return def;
    return TStRegIni(fileName_, current_).ReadString(name, def);
}

int TRegistry::ReadInteger(const std::string& name, int def) const {
    const std::string text = ReadString(name, {});
    if (text.empty())
        return def;
    char* end = nullptr;
    long v = std::strtol(text.c_str(), &end, 10);
    // The number must run to the end of the text: "12" gives 12, "12x" gives the default.
    return (end && *end == 0) ? static_cast<int>(v) : def;
}

bool TRegistry::ReadBool(const std::string& name, bool def) const {
    if (!ValueExists(name))
        return def;
    // The value is known to exist here, so text that is neither FALSE nor a number counts as true
    // rather than giving the default.
    const std::string text = ReadString(name, {});
    if (SameText(text, "FALSE"))
        return false;
    double v = 0;
    if (TStRegIni::TextToFloat(text, v))
        return v != 0;
    return true;
}

double TRegistry::ReadFloat(const std::string& name, double def) const {
    double v = 0;
    return TStRegIni::TextToFloat(ReadString(name, {}), v) ? v : def;
}

void TRegistry::WriteString(const std::string& name, const std::string& value) {
    if (current_.empty())
        throw ERegistryError("No registry key open");
    TStRegIni(fileName_, current_).WriteString(name, value);
}

std::vector<std::string> TRegistry::GetValueNames() const {
    if (current_.empty())
        return {};
    return TStRegIni(fileName_, current_).GetValueNames();
}

// A sub-key needs no section of its own: asked for "SOFTWARE", a lone section "SOFTWARE\A\B" gives
// "A". Names differing only in case are listed once, in the spelling met first.
std::vector<std::string> TRegistry::GetKeyNames(const std::string& key) const {
    const std::string k = normal(key);
    std::vector<std::string> names;
    for (const auto& s : TStRegIni(fileName_).GetSubKeys()) {
        std::string n = normal(s);
        if (!k.empty()) {
            if (!isBelow(n, k))
                continue;
            n = n.substr(k.size() + 1);
        }
        n = n.substr(0, n.find('\\'));
        bool seen = false;
        for (const auto& x : names)
            seen = seen || SameText(x, n);
        // The name is empty when two backslashes follow each other in a section path; such an
        // entry is left out.
        if (!seen && !n.empty())
            names.push_back(n);
    }
    return names;
}

bool TRegistry::DeleteKey(const std::string& key) {
    const std::string k = normal(key);
    // The root cannot be deleted; the call ends before the file is opened.
    if (k.empty())
        return false;
    TStRegIni ini(fileName_);
    bool found = false;
    for (const auto& s : ini.GetSubKeys())
        if (SameText(normal(s), k) || isBelow(s, k)) {
            ini.EraseSection(s);
            found = true;
        }
    // Closes the current key if it is the one just deleted, so later value calls do not address a
    // removed section.
    if (found && SameText(current_, k))
        current_.clear();
    return found;
}

} // namespace ecr::install
