#pragma once
#include "platform/comm/CommErrors.h"
#include "platform/comm/Modem.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ecr {

// The modem configuration file could not be written, or a modem in it is not valid.
ECR_DECLARE_EXCEPTION(EModemConfigError, ECommError);

// The configured modems live in "modems.cfg" in the engine folder: an INI file with one
// section per modem, named after the modem, and the keys "Device" (a device path, empty
// for the port number), "ComNumber", "Baud", "Init", "Dial" and "AnswerSeconds".
std::filesystem::path ModemConfigPath();

// The modems of a file's text, in the file's order. Sections with a name that is not a
// valid modem name are skipped; missing or unreadable numbers take their defaults and
// commands that could not go to the modem are dropped (the default command is used).
std::vector<TModemInfo> ParseModemConfig(const std::string& text);
// The file's text for `modems` (EModemConfigError for an invalid modem or a name twice).
std::string ModemConfigText(const std::vector<TModemInfo>& modems);

// Why `name` cannot name a modem, or empty when it can: it must not be empty, nor hold
// "]", control characters (line breaks) or "Direct to COM" (the text of a direct line).
std::string ModemNameProblem(const std::string& name);
// Why `command` cannot go to the modem as a command line, or empty when it can: printable
// ASCII only (a CR or LF would end the line and start another command).
std::string ModemCommandProblem(const std::string& command);
// Why the device path cannot be stored, or empty when it can: no control characters.
std::string ModemDeviceProblem(const std::string& device);
// The first problem of `modem` (name, device, init and dial commands, numbers), or empty.
std::string ModemProblem(const TModemInfo& modem);

// Reads the file into TModem::SetModems (a missing file: no modems configured).
void LoadModemConfig();
// Writes `modems` to the file (a new file renamed over the old one, so that the file is
// always whole) and loads it again. EModemConfigError when it cannot.
void SaveModemConfig(const std::vector<TModemInfo>& modems);

// Writes a configuration file of the engine folder whole (a new file renamed over the old
// one). EModemConfigError naming `what` and the file when it cannot.
void WriteCommConfigFile(const std::filesystem::path& file, const std::string& text, const std::string& what);

} // namespace ecr
