#pragma once
#include "platform/base/Exception.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ecr {

// What a register field can hold, as the edit controls, the grids' cell
// editors and the text import check a value before it is stored: a number of
// whole units (the value times 10^decimals) between a lowest and a highest, or
// a text of at most so many characters. Limits of no kind accept everything.
struct TFieldLimits {
    enum class TKind : std::uint8_t { None, Number, Text };

    TKind kind = TKind::None;
    std::int64_t lowUnits = 0;
    std::int64_t highUnits = 0;
    int decimals = 0;
    int maxLength = 0;   // Text: characters
    bool orZero = false; // Number: 0 fits too, whatever the range (a list's end mark)
    // Text: the only texts it takes, as they are spelled (none: any text).
    std::vector<std::string> choices;

    static TFieldLimits Number(std::int64_t lowUnits, std::int64_t highUnits, int decimals = 0);
    // A number between the bounds, or 0.
    static TFieldLimits NumberOrZero(std::int64_t lowUnits, std::int64_t highUnits, int decimals = 0);
    static TFieldLimits Text(int maxLength);
    // One of `values` (as long as the longest of them), or empty.
    static TFieldLimits Choice(std::vector<std::string> values);

    bool Any() const { return kind != TKind::None; }
    // Whether the value 0 fits.
    bool ZeroFits() const;
    bool operator==(const TFieldLimits&) const = default;

    // The bounds as they are shown: "-9.99", "9999".
    std::string LowText() const;
    std::string HighText() const;
    // What both limits accept (a field written in two places of a record).
    TFieldLimits Within(const TFieldLimits& other) const;
    // The most characters a fitting value can be typed with (0: no limit).
    int MaxChars() const;
};

// A value refused because its field cannot hold it; the message says why.
ECR_DECLARE_EXCEPTION(EFieldRefused, Exception);

// `units` as the number they stand for: 140 with 2 decimals as "1.40".
std::string UnitsText(std::int64_t units, int decimals);

// Why `text`, a value as typed or imported, does not fit; empty when it fits.
// An empty text fits (it is stored as 0 or blank). A number is digits with an
// optional leading "-" and "."; decimals beyond the field's must be zeros.
std::string FieldRefusal(const TFieldLimits& limits, const std::string& text);
// The same, naming the field: "<field>: " + the refusal.
std::string FieldRefusal(const TFieldLimits& limits, const std::string& field, const std::string& text);
// Throws EFieldRefused, saying why, when `text` does not fit.
void RefuseUnfit(const TFieldLimits& limits, const std::string& text);
// Whether a text being typed can still become a fitting value: only the
// characters a number of the field may hold, a "-" only first and only where
// the field holds negative values, a "." only where it holds decimals, no
// more decimals and integer digits than it holds. Texts: at most maxLength,
// and the start of one of the choices where there are choices.
bool FieldAcceptsTyping(const TFieldLimits& limits, const std::string& text);

} // namespace ecr
