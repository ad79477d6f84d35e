/*
 * Checks typed or imported texts against a field's limits, with numbers counted in whole units so
 * that decimals compare exactly. FieldRefusal takes a text apart with SplitNumber, rebuilds it as
 * units and compares them with the bounds; its field-naming overload and RefuseUnfit pass that
 * answer on. FieldAcceptsTyping shares SplitNumber but is looser, because a half-typed value need
 * not fit yet. Number clamps the decimals to 0 to kMaxDigits, and the powers of ten rely on that
 * range.
 */
#include "platform/base/FieldLimits.h"

#include <algorithm>
#include <cstddef>

namespace ecr {
namespace {

constexpr int kMaxDigits = 18; // every number of 18 digits fits an int64

// Negates in unsigned arithmetic, since the lowest int64 has no positive int64 counterpart.
std::uint64_t Magnitude(std::int64_t v) {
    return v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
}

// Holds for n up to 19; one more factor of ten would wrap the 64 bits.
std::uint64_t Pow10(int n) {
    std::uint64_t p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Counts from the bound farther from zero: -999 to 9999 with 2 decimals gives 9999 / 100 = 99, so
// 2 digits. A range below one whole still gives 1, for the digit of "0".
int IntegerDigits(const TFieldLimits& l) {
    const std::uint64_t widest = std::max(Magnitude(l.lowUnits), Magnitude(l.highUnits)) / Pow10(l.decimals);
    return static_cast<int>(std::to_string(widest).size());
}

// A number's text taken apart: sign, integer digits, decimal digits.
struct TNumberText {
    bool negative = false;
    std::string whole;
    std::string fraction;
    bool point = false;
};

// Checks the characters only: an empty text, "-" and "." all pass, as typing needs, so a caller
// wanting a value must look for digits itself. Expects a fresh `n`, since it appends to what is
// there.
bool SplitNumber(const std::string& text, TNumberText& n) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '-') {
        n.negative = true;
        ++i;
    }
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.') {
            if (n.point)
                return false;
            n.point = true;
        } else if (c >= '0' && c <= '9') {
            (n.point ? n.fraction : n.whole) += c;
        } else {
            return false;
        }
    }
    return true;
}

std::string Between(const TFieldLimits& l) {
    const bool zeroApart = l.orZero && (l.lowUnits > 0 || l.highUnits < 0);
    return std::string(zeroApart ? "0 or " : "") + "between " + l.LowText() + " and " + l.HighText();
}

std::string RangeMessage(const TFieldLimits& l) {
    return "The number must be " + Between(l) + ".";
}

} // namespace

std::string UnitsText(std::int64_t units, int decimals) {
    const std::uint64_t m = Magnitude(units);
    const std::uint64_t scale = Pow10(decimals);
    std::string text = std::to_string(m / scale);
    if (decimals > 0) {
        // The remainder has lost its leading zeros, so they are put back: -5 with 2 decimals gives
        // 0 and "5", padded to "05", and so "-0.05".
        std::string frac = std::to_string(m % scale);
        text += "." + std::string(static_cast<std::size_t>(decimals) - frac.size(), '0') + frac;
    }
    return units < 0 ? "-" + text : text;
}

TFieldLimits TFieldLimits::Number(std::int64_t lowUnits, std::int64_t highUnits, int decimals) {
    TFieldLimits l;
    l.kind = TKind::Number;
    l.lowUnits = lowUnits;
    l.highUnits = highUnits;
    l.decimals = std::clamp(decimals, 0, kMaxDigits);
    return l;
}

TFieldLimits TFieldLimits::NumberOrZero(std::int64_t lowUnits, std::int64_t highUnits, int decimals) {
    TFieldLimits l = Number(lowUnits, highUnits, decimals);
    l.orZero = true;
    return l;
}

bool TFieldLimits::ZeroFits() const {
    return kind != TKind::Number || orZero || (lowUnits <= 0 && highUnits >= 0);
}

TFieldLimits TFieldLimits::Text(int maxLength) {
    TFieldLimits l;
    l.kind = TKind::Text;
    l.maxLength = std::max(maxLength, 0);
    return l;
}

TFieldLimits TFieldLimits::Choice(std::vector<std::string> values) {
    std::size_t longest = 0;
    for (const std::string& v : values)
        longest = std::max(longest, v.size());
    // An empty list leaves length 0, so only an empty text fits.
    TFieldLimits l = Text(static_cast<int>(longest));
    l.choices = std::move(values);
    return l;
}

std::string TFieldLimits::LowText() const {
    return UnitsText(lowUnits, decimals);
}

std::string TFieldLimits::HighText() const {
    return UnitsText(highUnits, decimals);
}

TFieldLimits TFieldLimits::Within(const TFieldLimits& other) const {
    if (!Any())
        return other;
    if (!other.Any() || other.kind != kind)
        return *this;
    if (kind == TKind::Text) {
        TFieldLimits both = Text(std::min(maxLength, other.maxLength));
        if (choices.empty() || other.choices.empty()) {
            both.choices = choices.empty() ? other.choices : choices;
        } else {
            for (const std::string& c : choices)
                if (std::find(other.choices.begin(), other.choices.end(), c) != other.choices.end())
                    both.choices.push_back(c);
        }
        return both;
    }
    // Both as units of the finer scale.
    const int d = std::max(decimals, other.decimals);
    const auto scaled = [d](std::int64_t units, int from) {
        return static_cast<std::int64_t>(static_cast<long double>(units) *
                                         static_cast<long double>(Pow10(d - from)));
    };
    // 15 to 90 in tenths and 200 to 1000 in hundredths meet at 200 to 900 in hundredths. Ranges
    // that do not overlap end with low above high, which no number but an allowed 0 satisfies.
    TFieldLimits both =
        Number(std::max(scaled(lowUnits, decimals), scaled(other.lowUnits, other.decimals)),
               std::min(scaled(highUnits, decimals), scaled(other.highUnits, other.decimals)), d);
    // Zero must fit both sides, though one may take it by range and the other by exception: 0 or 5
    // to 10 within -3 to 20 keeps it.
    both.orZero = (orZero || other.orZero) && ZeroFits() && other.ZeroFits();
    return both;
}

int TFieldLimits::MaxChars() const {
    switch (kind) {
    case TKind::Text:
        return maxLength;
    case TKind::Number:
        // For -999 to 999 with 2 decimals: sign 1, integer digit 1, point and decimals 3, so 5 as
        // in "-9.99".
        return (lowUnits < 0 ? 1 : 0) + IntegerDigits(*this) + (decimals > 0 ? 1 + decimals : 0);
    default:
        return 0;
    }
}

std::string FieldRefusal(const TFieldLimits& limits, const std::string& text) {
    if (!limits.Any() || text.empty())
        return {};
    if (limits.kind == TFieldLimits::TKind::Text) {
        if (static_cast<int>(text.size()) > limits.maxLength)
            return "The text can hold at most " + std::to_string(limits.maxLength) + " characters.";
        if (limits.choices.empty() ||
            std::find(limits.choices.begin(), limits.choices.end(), text) != limits.choices.end())
            return {};
        std::string list;
        for (const std::string& c : limits.choices)
            list += (list.empty() ? "" : ", ") + c;
        return "The text must be one of " + list + ".";
    }
    TNumberText n;
    if (!SplitNumber(text, n) || (n.whole.empty() && n.fraction.empty()))
        return "\"" + text + "\" is not a number. " + RangeMessage(limits);
    // Leading zeros go first, so that they do not count towards kMaxDigits below; for all zeros
    // the search answers npos and the min makes the rest empty.
    const std::string whole = n.whole.substr(std::min(n.whole.find_first_not_of('0'), n.whole.size()));
    const std::size_t d = static_cast<std::size_t>(limits.decimals);
    // With 2 decimals "1.500" passes and "1.505" does not.
    if (n.fraction.size() > d && n.fraction.find_first_not_of('0', d) != std::string::npos) {
        if (d == 0)
            return "The number must be a whole number " + Between(limits) + ".";
        return "The number must be " + Between(limits) + ", with at most " + std::to_string(d) + " decimals.";
    }
    // Must come before the digits are summed: beyond 18 the sum could overflow int64.
    if (static_cast<int>(whole.size() + d) > kMaxDigits)
        return RangeMessage(limits);
    // Puts the text in units: "1.5" with 2 decimals joins to "15" and is padded to "150".
    std::string digits = whole + n.fraction.substr(0, d);
    digits.append(d - std::min(d, n.fraction.size()), '0');
    std::uint64_t m = 0;
    for (const char c : digits)
        m = m * 10 + static_cast<std::uint64_t>(c - '0');
    const auto units = static_cast<std::int64_t>(m);
    const std::int64_t value = n.negative ? -units : units;
    if ((value < limits.lowUnits || value > limits.highUnits) && !(value == 0 && limits.orZero))
        return RangeMessage(limits);
    return {};
}

std::string FieldRefusal(const TFieldLimits& limits, const std::string& field, const std::string& text) {
    const std::string why = FieldRefusal(limits, text);
    return why.empty() ? why : field + ": " + why;
}

void RefuseUnfit(const TFieldLimits& limits, const std::string& text) {
    if (const std::string why = FieldRefusal(limits, text); !why.empty())
        throw EFieldRefused(why);
}

bool FieldAcceptsTyping(const TFieldLimits& limits, const std::string& text) {
    switch (limits.kind) {
    case TFieldLimits::TKind::Text:
        if (!limits.choices.empty())
            return std::any_of(limits.choices.begin(), limits.choices.end(), [&text](const std::string& c) {
                return c.compare(0, text.size(), text) == 0;
            });
        return static_cast<int>(text.size()) <= limits.maxLength;
    case TFieldLimits::TKind::Number: {
        TNumberText n;
        if (!SplitNumber(text, n))
            return false;
        if (n.negative && limits.lowUnits >= 0)
            return false;
        if (n.point && limits.decimals == 0)
            return false;
        // Only lengths count here: with 0 to 50 the text "99" may be typed and FieldRefusal turns
        // it down later, while "007" is already too long.
        return static_cast<int>(n.fraction.size()) <= limits.decimals &&
               static_cast<int>(n.whole.size()) <= IntegerDigits(limits);
    }
    default:
        return true;
    }
}

} // namespace ecr
