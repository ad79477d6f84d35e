/*
 * Keeps the operator's choice of device per COM port in an ini file and mirrors it into TComPort's
 * stored choices. Loading parses the file text into a map and replaces the whole stored table with
 * it. Saving is a read-change-write cycle: load, alter one entry, write the full text, load again.
 * Since the written text is built from the parsed map, only entries the parser accepts survive a
 * save.
 */
#include "platform/comm/ComPortConfig.h"

#include "platform/base/Paths.h"
#include "platform/comm/ComPort.h"
#include "platform/comm/ModemConfig.h"

// Byte strings only; this unit instantiates the parser it uses.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <charconv>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace ecr {

namespace {

constexpr const char* kComPortsFileName = "comports.cfg";
constexpr const char* kSection = "Ports";
constexpr int kHighestPort = 256;

// Returns 0 for a key that names no port. "COM12" gives 12, while "COM0", "COM257", "COM3x" and
// the mixed-case "Com3" give 0.
int PortNumberOfKey(const std::string& key) {
    if (key.size() < 4 || (key.compare(0, 3, "COM") != 0 && key.compare(0, 3, "com") != 0))
        return 0;
    int n = 0;
    const auto [end, ec] = std::from_chars(key.data() + 3, key.data() + key.size(), n);
    // The end check rejects trailing characters, which from_chars alone would leave unread and
    // still report as success.
    if (ec != std::errc() || end != key.data() + key.size() || n < 1 || n > kHighestPort)
        return 0;
    return n;
}

} // namespace

fs::path ComPortConfigPath() {
    return EngineDir() / kComPortsFileName;
}

std::map<int, std::string> ParseComPortConfig(const std::string& text) {
    CSimpleIniA ini;
    ini.SetUnicode(false);
    std::map<int, std::string> out;
    // A negative result is SimpleIni's error code; unparsable text counts as a file without ports.
    if (ini.LoadData(text) < 0)
        return out;
    CSimpleIniA::TNamesDepend keys;
    ini.GetAllKeys(kSection, keys);
    for (const auto& key : keys) {
        // "COM3" and "COM03" both give 3, so the one visited later wins.
        const int n = PortNumberOfKey(key.pItem);
        const std::string path = ini.GetValue(kSection, key.pItem, "");
        if (n > 0 && !path.empty() && ModemDeviceProblem(path).empty())
            out[n] = path;
    }
    return out;
}

std::string ComPortConfigText(const std::map<int, std::string>& devices) {
    std::ostringstream text;
    text << "[" << kSection << "]\n";
    for (const auto& [n, path] : devices)
        text << "COM" << n << "=" << path << "\n";
    return text.str();
}

void LoadComPortConfig() {
    std::ifstream in(ComPortConfigPath(), std::ios::binary);
    if (!in) {
        TComPort::SetStoredComDevices({});
        return;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    TComPort::SetStoredComDevices(ParseComPortConfig(buf.str()));
}

void SaveComPortDevice(int number, const std::string& path) {
    if (number < 1 || number > kHighestPort)
        throw EModemConfigError("There is no port COM" + std::to_string(number) + ".");
    if (auto problem = ModemDeviceProblem(path); !problem.empty())
        throw EModemConfigError(problem);
    LoadComPortConfig(); // another program may have written it since
    std::map<int, std::string> devices = TComPort::StoredComDevices();
    if (path.empty())
        devices.erase(number);
    else
        devices[number] = path;
    WriteCommConfigFile(ComPortConfigPath(), ComPortConfigText(devices), "port configuration");
    // Brings the stored choices in line with the file. If the write throws, they stay as loaded
    // before the change.
    LoadComPortConfig();
}

} // namespace ecr
