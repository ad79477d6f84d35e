#pragma once
// The functions the 3300's keyboard editor offers for a key, and the rules
// that turn an edited key back into its keyboard row.
#include <string>
#include <vector>

namespace ecr {

struct TSharp3300KeyFunction {
    std::string title;
    int code;      // "Soft Key Num"
    int attribute; // "Attribute Num" of a key with this function
};

inline constexpr int kSharp3300DirectKeys = 65;
inline constexpr int kSharp3300CondimentKeys = 51;
inline constexpr int kSharp3300FirstCondimentCode = 0x6001;
inline constexpr int kSharp3300DirectKeyAttribute = 228;
inline constexpr int kSharp3300MenuKeyAttribute = 230;
inline constexpr int kSharp3300InhibitAttribute = 231;
inline constexpr int kSharp3300InhibitCode = 65535;
inline constexpr int kSharp3300EmptyAreaCode = 0;
inline constexpr const char* kSharp3300Inhibit = "INHIBIT";
inline constexpr const char* kSharp3300EmptyArea = "EMPTY AREA";
// A key with no function keeps this colour (light grey).
inline constexpr int kSharp3300NoFunctionColor = 12632256;

// The editor's function list for a screen (1 to 18): the built-in functions,
// the direct keys "Direct Key 01" .. "Direct Key 65" (codes 1 to 65) and, on
// the condiment screens 7 to 9, "Condiment Key 01" .. "Condiment Key 51"
// (codes 0x6001 ..), sorted by title; "INHIBIT" (65535) last.
std::vector<TSharp3300KeyFunction> Sharp3300KeyFunctions(int screen);
// "Attribute Num" of a key: 228 a direct key, 0 the empty area, 230 the
// condiment keys and the PLU menu key, 231 "INHIBIT", else the built-in's.
int Sharp3300KeyAttributeNum(int code);
// The first entry with the code; the last ("INHIBIT") when none has it.
int Sharp3300FunctionIndex(const std::vector<TSharp3300KeyFunction>& list, int code);

struct TSharp3300KeySize {
    int height, width;
};
// "Disp Height" and "Disp Width" of a key of the button type over its cell.
TSharp3300KeySize Sharp3300DisplaySize(int btnType, int height, int width);

} // namespace ecr
