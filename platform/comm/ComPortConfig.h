#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace ecr {

// The operator's choice of device for each "Direct to COM n" lives in "comports.cfg" in
// the engine folder, beside "modems.cfg": section "Ports", one key "COM<n>" per port
// holding the device path (preferably its /dev/serial/by-id name).
std::filesystem::path ComPortConfigPath();

// The ports of a file's text; keys that name no port number and paths with control
// characters are skipped.
std::map<int, std::string> ParseComPortConfig(const std::string& text);
std::string ComPortConfigText(const std::map<int, std::string>& devices);

// Reads the file into TComPort's stored choices (a missing file: none).
void LoadComPortConfig();
// Gives COM `number` the device `path` (empty: back to /dev/ttyS<n-1>), writes the file
// whole and loads it again. EModemConfigError when the file cannot be written or the
// choice is not valid.
void SaveComPortDevice(int number, const std::string& path);

} // namespace ecr
