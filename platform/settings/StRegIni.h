#pragma once
#include "platform/base/DateTime.h"
#include "platform/base/Exception.h"

#include <filesystem>
#include <string>
#include <vector>

namespace ecr {

// Raised when the settings file cannot be created or written.
ECR_DECLARE_EXCEPTION(EStRegIniError, Exception);

// An INI-format settings file, opened on one file with a current section.
// Nothing is cached: every read loads the file as it is on disk and every write
// loads it, changes the one value and writes it back (new file, then rename),
// so two settings objects on one file never lose each other's keys. The file's
// order of sections and keys and its comments are kept. Text is Windows-1252
// as it stands in the file; section and key names compare without regard to
// case. Missing files, sections and keys give the caller's default.
class TStRegIni {
public:
    TStRegIni(std::filesystem::path fileName, std::string section = {});

    const std::filesystem::path& FileName() const { return fileName; }

    // The current section, the one the reads and writes below address.
    const std::string& CurSubKey() const { return section; }
    void SetCurSubKey(const std::string& name) { section = name; }

    // Makes sure the section exists in the file (and the file itself).
    void CreateKey(const std::string& name);
    bool SectionExists(const std::string& name) const;
    bool KeyExists(const std::string& key) const;

    std::string ReadString(const std::string& key, const std::string& def) const;
    int ReadInteger(const std::string& key, int def) const;
    bool ReadBoolean(const std::string& key, bool def) const;
    double ReadFloat(const std::string& key, double def) const;
    TDateTime ReadDateTime(const std::string& key, TDateTime def) const;

    void WriteString(const std::string& key, const std::string& value);
    void WriteInteger(const std::string& key, int value);
    void WriteBoolean(const std::string& key, bool value); // "TRUE" / "FALSE"
    void WriteFloat(const std::string& key, double value);
    void WriteDateTime(const std::string& key, TDateTime value); // as floating-point text

    // Section names of the file, and key names / key=value lines of the current section, in file order.
    std::vector<std::string> GetSubKeys() const;
    std::vector<std::string> GetValueNames() const;
    std::vector<std::pair<std::string, std::string>> GetValues() const;

    void EraseSection(const std::string& name);
    void DeleteKey(const std::string& key);

    // The text forms of the file's values.
    static std::string FloatToText(double value);
    static bool TextToFloat(const std::string& text, double& value);

private:
    bool readRaw(const std::string& key, std::string& value) const;
    void writeRaw(const std::string& key, const std::string& value);

    std::filesystem::path fileName;
    std::string section;
};

} // namespace ecr
