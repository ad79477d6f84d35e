#include "StRegIni.h"

#include "platform/base/Ansi.h"
#include "platform/base/FileReadCache.h"

// Byte strings only: no wide-character converter is needed.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ecr {
namespace {

// Names compare without regard to case; values pass through as bytes.
using Ini = CSimpleIniA;

void setUp(Ini& ini) {
    ini.SetUnicode(false);
    ini.SetMultiKey(false);
    ini.SetMultiLine(false);
    ini.SetSpaces(false);
}

// A section header is one line. A line that opens one and never closes it (a
// damaged file) would make the reader run the header on into the next lines
// and take their keys for part of its name: it is read as a comment instead.
// The reader passes over a UTF-8 byte order mark, so the first line is looked at
// behind it.
std::string withoutOpenHeaders(std::string text) {
    size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    while (start < text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos)
            end = text.size();
        const size_t first = text.find_first_not_of(" \t", start);
        if (first < end && text[first] == '[' && text.find(']', first) >= end) {
            text.insert(first, 1, ';');
            ++end;
        }
        start = end + 1;
    }
    return text;
}

// Loads the file as it is now; a missing or unreadable file is an empty one.
void load(const fs::path& file, Ini& ini) {
    setUp(ini);
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return;
    std::ostringstream buf;
    buf << in.rdbuf();
    ini.LoadData(withoutOpenHeaders(buf.str()));
}

// The file as last read, while it is unchanged (settings are read at every use);
// writes read it anew.
std::shared_ptr<const Ini> loaded(const fs::path& file) {
    static TFileReadCache<Ini> cache;
    return cache.Get(file, [&](Ini& ini) { load(file, ini); });
}

[[noreturn]] void fail(const fs::path& file, int err) {
    throw EStRegIniError("Unable to write settings file " + file.string() + ": " + std::strerror(err));
}

// A temporary file of a write that never finished (the program was killed in
// between): its name is "." + the file's name + "." + six characters. Removed
// when older than a minute, so that a write running in another process keeps its own.
void removeStrayTemporaries(const fs::path& dir, const fs::path& file) {
    const std::string prefix = "." + file.filename().string() + ".";
    std::error_code ec;
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0)
            continue;
        std::error_code tec;
        const auto when = fs::last_write_time(it->path(), tec);
        if (!tec && now - when > std::chrono::minutes(1))
            fs::remove(it->path(), tec);
    }
}

// Writes the whole file anew beside the old one and renames it over it, so that
// a crash leaves either the old or the new file, never half of one. The new file
// has no name until it is whole (O_TMPFILE, where the file system offers it),
// so a crash while writing leaves nothing behind; it is for the user alone.
void save(const fs::path& file, const Ini& ini) {
    std::string text;
    if (ini.Save(text, false) < 0)
        throw EStRegIniError("Unable to write settings file " + file.string());
    fs::path dir = file.parent_path();
    if (dir.empty())
        dir = ".";
    removeStrayTemporaries(dir, file);
    std::string tmpl = (dir / ("." + file.filename().string() + ".XXXXXX")).string();
    int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    const bool unnamed = fd >= 0;
    if (!unnamed)
        fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        fail(file, errno);
    const auto drop = [&](int err) {
        ::close(fd);
        if (!unnamed)
            ::unlink(tmpl.c_str());
        fail(file, err);
    };
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            drop(errno);
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    ::fchmod(fd, 0600);
    if (::fsync(fd) != 0)
        drop(errno);
    if (unnamed) {
        // Give it a name only now, for the rename.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        for (int attempt = 0;; ++attempt) {
            tmpl = (dir / ("." + file.filename().string() + ".XXXXXX")).string();
            static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
            unsigned seed = unsigned(::getpid()) * 2654435761u ^ unsigned(attempt) * 40503u ^ unsigned(fd) ^
                            unsigned(std::chrono::steady_clock::now().time_since_epoch().count());
            for (size_t i = tmpl.size() - 6; i < tmpl.size(); ++i, seed = seed * 1103515245u + 12345u)
                tmpl[i] = letters[(seed >> 16) % (sizeof letters - 1)];
            if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tmpl.c_str(), AT_SYMLINK_FOLLOW) == 0)
                break;
            if (errno != EEXIST || attempt > 100) {
                const int err = errno;
                ::close(fd);
                fail(file, err);
            }
        }
    }
    if (::close(fd) != 0) {
        int err = errno;
        ::unlink(tmpl.c_str());
        fail(file, err);
    }
    if (::rename(tmpl.c_str(), file.c_str()) != 0) {
        int err = errno;
        ::unlink(tmpl.c_str());
        fail(file, err);
    }
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    if (b == std::string::npos)
        return {};
    size_t e = s.find_last_not_of(" \t");
    return s.substr(b, e - b + 1);
}

bool parseInt(const std::string& text, int& value) {
    std::string t = trim(text);
    if (t.empty())
        return false;
    const char* b = t.data();
    const char* e = b + t.size();
    if (*b == '+')
        ++b;
    int base = 10;
    bool neg = false;
    if (b < e && *b == '-') {
        neg = true;
        ++b;
    }
    if (b < e && *b == '$') { // the platform's hexadecimal form
        base = 16;
        ++b;
    }
    if (b == e)
        return false;
    long long v = 0;
    auto r = std::from_chars(b, e, v, base);
    if (r.ec != std::errc() || r.ptr != e)
        return false;
    if (neg)
        v = -v;
    if (v < INT32_MIN || v > INT32_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

TStRegIni::TStRegIni(fs::path file, std::string sectionName)
    : fileName(std::move(file)), section(std::move(sectionName)) {}

std::string TStRegIni::FloatToText(double value) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

bool TStRegIni::TextToFloat(const std::string& text, double& value) {
    std::string t = trim(text);
    if (t.empty())
        return false;
    const char* b = t.data();
    const char* e = b + t.size();
    if (*b == '+')
        ++b;
    double v = 0;
    auto r = std::from_chars(b, e, v);
    if (r.ec != std::errc() || r.ptr != e || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool TStRegIni::readRaw(const std::string& key, std::string& value) const {
    const auto ini = loaded(fileName);
    const char* v = ini->GetValue(section.c_str(), key.c_str(), nullptr);
    if (!v)
        return false;
    value = v;
    return true;
}

void TStRegIni::writeRaw(const std::string& key, const std::string& value) {
    Ini ini;
    load(fileName, ini);
    if (ini.SetValue(section.c_str(), key.c_str(), value.c_str()) < 0)
        throw EStRegIniError("Unable to write settings file " + fileName.string());
    save(fileName, ini);
}

void TStRegIni::CreateKey(const std::string& name) {
    std::error_code ec;
    if (loaded(fileName)->GetSectionSize(name.c_str()) >= 0 && fs::exists(fileName, ec))
        return;
    Ini ini;
    load(fileName, ini);
    ini.SetValue(name.c_str(), nullptr, nullptr);
    save(fileName, ini);
}

bool TStRegIni::SectionExists(const std::string& name) const {
    return loaded(fileName)->GetSectionSize(name.c_str()) >= 0;
}

bool TStRegIni::KeyExists(const std::string& key) const {
    std::string v;
    return readRaw(key, v);
}

std::string TStRegIni::ReadString(const std::string& key, const std::string& def) const {
    std::string v;
    return readRaw(key, v) ? v : def;
}

int TStRegIni::ReadInteger(const std::string& key, int def) const {
    std::string v;
    int n = 0;
    return readRaw(key, v) && parseInt(v, n) ? n : def;
}

bool TStRegIni::ReadBoolean(const std::string& key, bool def) const {
    std::string v;
    if (!readRaw(key, v))
        return def;
    v = trim(v);
    if (SameText(v, "TRUE"))
        return true;
    if (SameText(v, "FALSE"))
        return false;
    int n = 0;
    return parseInt(v, n) ? n != 0 : def;
}

double TStRegIni::ReadFloat(const std::string& key, double def) const {
    std::string v;
    double d = 0;
    return readRaw(key, v) && TextToFloat(v, d) ? d : def;
}

TDateTime TStRegIni::ReadDateTime(const std::string& key, TDateTime def) const {
    return ReadFloat(key, def);
}

void TStRegIni::WriteString(const std::string& key, const std::string& value) {
    writeRaw(key, value);
}

void TStRegIni::WriteInteger(const std::string& key, int value) {
    writeRaw(key, std::to_string(value));
}

void TStRegIni::WriteBoolean(const std::string& key, bool value) {
    writeRaw(key, value ? "TRUE" : "FALSE");
}

void TStRegIni::WriteFloat(const std::string& key, double value) {
    writeRaw(key, FloatToText(value));
}

void TStRegIni::WriteDateTime(const std::string& key, TDateTime value) {
    WriteFloat(key, value);
}

std::vector<std::string> TStRegIni::GetSubKeys() const {
    const auto ini = loaded(fileName);
    Ini::TNamesDepend names;
    ini->GetAllSections(names);
    names.sort(Ini::Entry::LoadOrder());
    std::vector<std::string> out;
    for (const auto& n : names)
        out.emplace_back(n.pItem);
    return out;
}

std::vector<std::pair<std::string, std::string>> TStRegIni::GetValues() const {
    const auto ini = loaded(fileName);
    Ini::TNamesDepend keys;
    ini->GetAllKeys(section.c_str(), keys);
    keys.sort(Ini::Entry::LoadOrder());
    std::vector<std::pair<std::string, std::string>> out;
    for (const auto& k : keys)
        out.emplace_back(k.pItem, ini->GetValue(section.c_str(), k.pItem, ""));
    return out;
}

std::vector<std::string> TStRegIni::GetValueNames() const {
    std::vector<std::string> out;
    for (auto& [k, v] : GetValues())
        out.push_back(k);
    return out;
}

void TStRegIni::EraseSection(const std::string& name) {
    Ini ini;
    load(fileName, ini);
    if (ini.Delete(name.c_str(), nullptr))
        save(fileName, ini);
}

void TStRegIni::DeleteKey(const std::string& key) {
    Ini ini;
    load(fileName, ini);
    if (ini.Delete(section.c_str(), key.c_str()))
        save(fileName, ini);
}

} // namespace ecr
