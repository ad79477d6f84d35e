/*
 * Moves settings from the registry into the settings of the four data aliases and then deletes old
 * keys. MoveInfo decides which of two layouts is present, one with a key per alias or a flat one
 * shared by all, and calls MoveToIni for each alias concerned. SetRegKey selects the section to
 * read, and AliasFolder finds the folder that may hold the old retry file. Deletion comes last,
 * after the values have been written.
 */
#include "setup/MoveInfo.h"

#include "core/framework/Globals.h"
#include "platform/db/Session.h"
#include "setup/SetupConfig.h"

#include <cstdlib>
#include <fstream>
#include <system_error>

namespace fs = std::filesystem;

namespace ecr::setup {
namespace {

const char* const ZentryKey = "SOFTWARE\\Zentry SYSTEMS";
// Kept in upper case, because AliasFolder looks for them in upper-cased alias names.
const char* const Aliases[] = {"OD_CRS_DATA", "OD_SAMSUNG_DATA", "OD_SHARP_DATA", "OD_TEC_DATA"};

enum class VT { Bool, Float, DateTime, Integer, String };
// Section and name are the same in the registry and in the new settings. The default is converted
// according to type, and a Bool is true only for the exact text TRUE.
struct Value {
    const char *section, *name;
    VT type;
    const char* def; // default as text
};
// The old sections and values, in the order they are migrated.
const Value Values[] = {
    {"COMM_MONITOR", "PORT", VT::Bool, "FALSE"},
    {"COMM_MONITOR", "TAPI", VT::Bool, "FALSE"},
    {"Quindle", "Value", VT::Bool, "FALSE"},
    {"Quindle", "Tax", VT::Float, "0"},
    {"Reports", "Zero Skip", VT::Bool, "TRUE"},
    {"ExportFormat", "Format", VT::Integer, "0"},
    {"CalendarFiles", "Active", VT::Bool, "FALSE"},
    {"CalendarFiles", "Start Time", VT::DateTime, "0"}, // midnight
    {"CalendarFiles", "Last Time Ran", VT::DateTime, "0"},
    {"ODInvtUpdate", "File Name", VT::String, "NO FILE ON RECORD"},
};
// Lists flat sections as well as alias keys, so the same pass serves both layouts.
const char* const Deleted[] = {"CalendarFiles", "COMM_MONITOR", "ExportFormat",    "Reports",
                               "TAPI_MODEM",    "OD_CRS_DATA",  "OD_SAMSUNG_DATA", "OD_SHARP_DATA",
                               "OD_TEC_DATA",   "ODInvtUpdate"};

// Accepts a line only if it is one whole number apart from blanks around it: " 30 " gives 30,
// while "30 sec" fails because parsing stops at the space. A trailing carriage return is trimmed
// too, and value is untouched on failure.
bool parseInt(const std::string& line, int& value) {
    size_t b = line.find_first_not_of(" \t"), e = line.find_last_not_of(" \t\r");
    if (b == std::string::npos)
        return false;
    const std::string t = line.substr(b, e - b + 1);
    char* end = nullptr;
    long v = std::strtol(t.c_str(), &end, 10);
    if (!end || *end != 0)
        return false;
    value = static_cast<int>(v);
    return true;
}

} // namespace

TSettingsMigration::TSettingsMigration(install::TRegistry& registry, fs::path programPath)
    : reg_(registry), programPath_(std::move(programPath)) {}

// With perAlias the path below the vendor key is like OD_TEC_DATA\Reports, otherwise just Reports.
// MoveToIni goes on even after a false answer, handing each read a default.
bool TSettingsMigration::SetRegKey(const std::string& alias, const std::string& section, bool perAlias) {
    std::string key = ZentryKey;
    if (perAlias)
        key += "\\" + alias;
    key += "\\" + section;
    if (reg_.OpenKey(key, false))
        return true;
    reg_.CloseKey();
    return false;
}

fs::path TSettingsMigration::AliasFolder(const std::string& alias) {
    fs::path folder;
    TSession& s = Session();
    for (const auto& name : s.GetAliasNames())
        if (Contains(Upper(name), alias))
            folder = s.GetAliasPath(name); // the last match wins
    return folder;
}

void TSettingsMigration::MoveToIni(const std::string& alias, bool perAlias) {
    for (const auto& v : Values) {
        SetRegKey(alias, v.section, perAlias);
        auto ini = OpenSettingsOf(alias, v.section, programPath_);
        switch (v.type) {
        case VT::Bool:
            ini->WriteBoolean(v.name, reg_.ReadBool(v.name, std::string(v.def) == "TRUE"));
            break;
        case VT::Float:
            ini->WriteFloat(v.name, reg_.ReadFloat(v.name, std::atof(v.def)));
            break;
        case VT::DateTime:
            // Read as a floating-point number like the Float case; only the writing differs.
            ini->WriteDateTime(v.name, reg_.ReadFloat(v.name, std::atof(v.def)));
            break;
        case VT::Integer:
            ini->WriteInteger(v.name, reg_.ReadInteger(v.name, std::atoi(v.def)));
            break;
        case VT::String:
            ini->WriteString(v.name, reg_.ReadString(v.name, v.def));
            break;
        }
        reg_.CloseKey();
    }

    // Retry values: from the alias folder's History.txt when there is one.
    const fs::path folder = AliasFolder(alias);
    auto ini = OpenSettingsOf(alias, "History", programPath_);
    const char* names[] = {"InitRetry", "DefRetry", "WaitTime"};
    // Defaults, names and the lines of History.txt match by position. Lines of 3, x and 45 give
    // InitRetry 3, DefRetry 1 and WaitTime 45, and the file is not deleted.
    int values[] = {1, 1, 30};
    std::error_code ec;
    const fs::path history = folder.empty() ? fs::path() : folder / "History.txt";
    if (!history.empty() && fs::is_regular_file(history, ec)) {
        std::ifstream in(history);
        std::string line;
        bool allRead = true;
        for (int& v : values) {
            int n = 0;
            if (std::getline(in, line) && parseInt(line, n))
                v = n;
            else
                allRead = false; // that value keeps its default
        }
        in.close();
        for (int i = 0; i < 3; ++i)
            ini->WriteInteger(names[i], values[i]);
        // A file that did not read whole stays, so that none of its values is lost.
        if (allRead)
            fs::remove(history, ec);
    } else {
        for (int i = 0; i < 3; ++i)
            ini->WriteInteger(names[i], values[i]);
    }
}

bool TSettingsMigration::MoveInfo() {
    const std::string base = ZentryKey;
    bool present[4];
    bool any = false;
    for (int i = 0; i < 4; ++i) {
        present[i] = reg_.KeyExists(base + "\\" + Aliases[i]);
        any = any || present[i];
    }
    const bool flat = reg_.KeyExists(base + "\\CalendarFiles");
    if (!any && !flat)
        return false;
    // When alias keys exist, only those aliases are migrated; in the flat layout the one set of
    // values goes to all four.
    for (int i = 0; i < 4; ++i)
        if (any ? present[i] : true)
            MoveToIni(Aliases[i], any);
    if (reg_.KeyExists("SOFTWARE") && reg_.KeyExists(base)) {
        for (const char* k : Deleted)
            reg_.DeleteKey(base + "\\" + k);
        // The parent key goes only when neither subkeys nor values are left in it, so anything
        // else stored there survives.
        if (!reg_.HasSubKeys(base)) {
            reg_.OpenKey(base, false);
            const bool hasValues = !reg_.GetValueNames().empty();
            reg_.CloseKey();
            if (!hasValues)
                reg_.DeleteKey(base);
        }
    }
    return true;
}

} // namespace ecr::setup
