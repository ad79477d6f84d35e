#pragma once
#include <string>
#include <string_view>

namespace ecr {

// The one conversion pair between the core's single-byte Windows-1252 text and
// UTF-8 at the edges (table engine, GUI, files written for Linux tools).
std::string AnsiToUtf8(std::string_view ansi);
// Characters with no Windows-1252 form become '?'; malformed UTF-8 bytes are
// taken as Latin-1 so that no input is lost silently.
std::string Utf8ToAnsi(std::string_view utf8);

// Case folding of Windows-1252 text, as the system's case-insensitive compares use.
char AnsiUpper(char c);
char AnsiLower(char c);
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);
// Three-way compares returning <0, 0, >0 (locale-free, Windows-1252 collation by code).
int AnsiCompareStr(std::string_view a, std::string_view b);
int AnsiCompareText(std::string_view a, std::string_view b);
bool SameText(std::string_view a, std::string_view b);

} // namespace ecr
