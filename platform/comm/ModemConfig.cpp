/*
 * Turns the modem list into INI text and back, and keeps it in a file of the engine folder.
 * Reading is lenient: a section with an unusable name is skipped and a bad value falls back to its
 * default. Writing is strict: ModemConfigText refuses the whole list at the first invalid modem or
 * repeated name, before the file is touched. The same Problem functions serve both directions and
 * return a message, or an empty string when there is nothing to object to. Saving ends with a
 * reload, so the list in TModem is what the file really yields.
 */
#include "platform/comm/ModemConfig.h"

#include "platform/base/Paths.h"

// Byte strings only; this unit instantiates the parser it uses.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace ecr {

namespace {

constexpr const char* kFileName = "modems.cfg";

// Takes a whole decimal number with blanks around it: " 9600 " gives 9600, while "9600 baud", "+5"
// or a number too large for int fails. On failure `out` keeps its value, though after an earlier
// success that is the earlier key's number, so callers must test the result.
bool ReadInt(const char* text, int& out) {
    if (!text)
        return false;
    std::string s(text);
    const auto first = s.find_first_not_of(' ');
    if (first == std::string::npos)
        return false;
    const auto last = s.find_last_not_of(' ');
    s = s.substr(first, last - first + 1);
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size())
        return false;
    out = v;
    return true;
}

// Section names are matched without regard to case when the file is read, so "Office" and "OFFICE"
// would merge into one modem.
bool SameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The error number is passed in, because the clean-up calls made before this one may overwrite
// errno.
[[noreturn]] void WriteFailed(const std::string& what, const fs::path& file, int err) {
    throw EModemConfigError("Unable to write the " + what + " " + file.string() + ": " + std::strerror(err));
}

} // namespace

fs::path ModemConfigPath() {
    return EngineDir() / kFileName;
}

std::string ModemNameProblem(const std::string& name) {
    // Catches the empty name as well as one of blanks only, so front() and back() below have a
    // character to look at.
    if (name.find_first_not_of(' ') == std::string::npos)
        return "The modem needs a name.";
    if (name.front() == ' ' || name.back() == ' ')
        return "A modem's name cannot begin or end with a blank.";
    // The name is written between square brackets, and this character would end the section header
    // early.
    if (name.find(']') != std::string::npos)
        return "A modem's name cannot contain \"]\".";
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F)
            return "A modem's name cannot contain line breaks or control characters.";
    if (name.find("Direct to COM") != std::string::npos)
        return "A modem's name cannot contain \"Direct to COM\", the name of a direct line.";
    return {};
}

// Bytes from 0x7F up are refused too, which excludes accented letters in any encoding. An empty
// command passes, since an empty initialisation string is allowed; ModemProblem rejects an empty
// dial command itself.
std::string ModemCommandProblem(const std::string& command) {
    for (unsigned char c : command)
        if (c < 0x20 || c > 0x7E)
            return "A modem command may hold printable characters only, no line breaks.";
    return {};
}

std::string ModemDeviceProblem(const std::string& device) {
    for (unsigned char c : device)
        if (c < 0x20 || c == 0x7F)
            return "The device path cannot contain line breaks or control characters.";
    return {};
}

std::string ModemProblem(const TModemInfo& m) {
    if (auto p = ModemNameProblem(m.name); !p.empty())
        return p;
    if (auto p = ModemDeviceProblem(m.device); !p.empty())
        return p;
    // Port number 0 is acceptable only beside a device path, which then names the port.
    if (m.device.empty() && m.comNumber <= 0)
        return "Choose the serial device the modem is on.";
    if (m.comNumber < 0)
        return "Invalid port number " + std::to_string(m.comNumber) + ".";
    if (m.baud <= 0)
        return "Invalid baud rate " + std::to_string(m.baud) + ".";
    if (auto p = ModemCommandProblem(m.initString); !p.empty())
        return "Init: " + p;
    if (auto p = ModemCommandProblem(m.dialCommand); !p.empty())
        return "Dial: " + p;
    if (m.dialCommand.empty())
        return "The modem needs a dial command.";
    if (m.answerSeconds <= 0)
        return "The time to wait for an answer must be at least one second.";
    return {};
}

std::vector<TModemInfo> ParseModemConfig(const std::string& text) {
    CSimpleIniA ini;
    ini.SetUnicode(false);
    // A key given twice in a section counts once instead of yielding several values.
    ini.SetMultiKey(false);
    ini.SetMultiLine(false);
    std::vector<TModemInfo> out;
    // Negative results are the parser's errors; the text then counts as holding no modems.
    if (ini.LoadData(text) < 0)
        return out;
    CSimpleIniA::TNamesDepend sections;
    ini.GetAllSections(sections);
    // The parser hands the sections out in its own sorted order; this brings back the order of the
    // file.
    sections.sort(CSimpleIniA::Entry::LoadOrder());
    for (const auto& section : sections) {
        // Starts with the defaults of TModemInfo, so each key below only has to replace a value
        // when it is usable.
        TModemInfo m;
        m.name = section.pItem;
        if (!ModemNameProblem(m.name).empty())
            continue;
        const char* s = m.name.c_str();
        m.device = ini.GetValue(s, "Device", "");
        if (!ModemDeviceProblem(m.device).empty())
            m.device.clear();
        int v = 0;
        if (ReadInt(ini.GetValue(s, "ComNumber"), v) && v >= 0)
            m.comNumber = v;
        if (ReadInt(ini.GetValue(s, "Baud"), v) && v > 0)
            m.baud = v;
        if (ReadInt(ini.GetValue(s, "AnswerSeconds"), v) && v > 0)
            m.answerSeconds = v;
        // An empty value is taken over here and means that no initialisation command is sent,
        // whereas an empty Dial value leaves the default in place.
        if (const char* init = ini.GetValue(s, "Init"); init && ModemCommandProblem(init).empty())
            m.initString = init;
        if (const char* dial = ini.GetValue(s, "Dial"); dial && *dial && ModemCommandProblem(dial).empty())
            m.dialCommand = dial;
        out.push_back(std::move(m));
    }
    return out;
}

std::string ModemConfigText(const std::vector<TModemInfo>& modems) {
    std::ostringstream text;
    for (std::size_t i = 0; i < modems.size(); ++i) {
        const TModemInfo& m = modems[i];
        if (auto p = ModemProblem(m); !p.empty())
            throw EModemConfigError("Modem \"" + m.name + "\": " + p);
        // Each modem is compared with those before it, which covers every pair once.
        for (std::size_t j = 0; j < i; ++j)
            if (SameNameIgnoringCase(modems[j].name, m.name))
                throw EModemConfigError("Two modems are named \"" + m.name + "\".");
        if (i > 0)
            text << "\n";
        text << "[" << m.name << "]\n"
             << "Device=" << m.device << "\n"
             << "ComNumber=" << m.comNumber << "\n"
             << "Baud=" << m.baud << "\n"
             << "Init=" << m.initString << "\n"
             << "Dial=" << m.dialCommand << "\n"
             << "AnswerSeconds=" << m.answerSeconds << "\n";
    }
    return text.str();
}

void LoadModemConfig() {
    std::ifstream in(ModemConfigPath(), std::ios::binary);
    if (!in) {
        TModem::SetModems({});
        return;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    TModem::SetModems(ParseModemConfig(buf.str()));
}

// The text goes to a temporary file first and takes the real name only when it is completely
// written. On a failure after the temporary file exists, that file is removed and the old
// configuration stays.
void WriteCommConfigFile(const fs::path& file, const std::string& text, const std::string& what) {
    std::error_code ec;
    // The error is not looked at here: if the folder is missing, creating the temporary file fails
    // and reports it.
    fs::create_directories(file.parent_path(), ec);
    // In the same folder as the target, because rename cannot cross file systems. mkstemp replaces
    // the six X in this buffer, so `tmpl` holds the real name afterwards.
    std::string tmpl = (file.parent_path() / ("." + file.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        WriteFailed(what, file, errno);
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        // Interrupted by a signal before anything was written; the same bytes are tried again.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int err = errno;
            ::close(fd);
            ::unlink(tmpl.c_str());
            WriteFailed(what, file, err);
        }
        // write may take less than it was offered: if 60 of 100 bytes went out, the next round
        // offers the remaining 40.
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    ::fchmod(fd, 0600);
    // The data must reach the disk before the rename, or a crash could leave the new name on an
    // incomplete file. The first error is kept, even if close fails as well.
    int err = ::fsync(fd) == 0 ? 0 : errno;
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0) {
        ::unlink(tmpl.c_str());
        WriteFailed(what, file, err);
    }
    if (::rename(tmpl.c_str(), file.c_str()) != 0) {
        const int err = errno;
        ::unlink(tmpl.c_str());
        WriteFailed(what, file, err);
    }
}

// The text is built, and with it the list checked, before the writer runs, so an invalid modem
// leaves the file alone.
void SaveModemConfig(const std::vector<TModemInfo>& modems) {
    WriteCommConfigFile(ModemConfigPath(), ModemConfigText(modems), "modem configuration");
    LoadModemConfig();
}

} // namespace ecr
