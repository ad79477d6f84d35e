/*
 * Formats a number by a display mask without keeping any state between calls. QrFormatFloat splits
 * the mask at its semicolons, picks the section that fits the sign of the value, parses it into
 * literals and digit counts, and has FormatSection build the text. Rounding is done in
 * DecimalParts on decimal digits, not in binary. Everything below QrFormatFloat works on the
 * absolute value, so the minus sign is decided there alone.
 */
#include "platform/print/QrFormat.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace ecr {
namespace {

// Returns at least one section, even for an empty mask, so the caller may read the first
// unchecked. A semicolon inside quotes does not split. The quotes stay in the text because
// ParseSection still needs them to tell literals from placeholders.
std::vector<std::string> SplitSections(const std::string& mask) {
    std::vector<std::string> sections(1);
    char quote = 0;
    for (char c : mask) {
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

struct Section {
    std::string prefix, suffix;
    int minInt = 0;      // integer digits always shown
    int decimals = 0;    // placeholders after the point
    int minDecimals = 0; // of which forced by "0"
    bool thousands = false;
    // Set by "0" or "#" only; a section with none of them is printed as plain text.
    bool hasDigits = false;
};

// Takes "$#,##0.00 USD" to prefix "$", suffix " USD", minInt 1, decimals 2, minDecimals 2 and
// thousands on. An unclosed quote makes the rest of the section literal.
Section ParseSection(const std::string& s) {
    Section out;
    char quote = 0;
    bool afterPoint = false, seenPlaceholder = false;
    int intPlaces = 0, firstZeroInt = -1;
    std::string pending; // literals after the last placeholder seen so far
    for (char c : s) {
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                pending += c;
            continue;
        }
        if (c == '"' || c == '\'') {
            quote = c;
            continue;
        }
        bool placeholder = c == '0' || c == '#' || (c == '.' && !afterPoint) || c == ',';
        if (!placeholder) {
            pending += c;
            continue;
        }
        if (!seenPlaceholder) {
            out.prefix = pending;
            seenPlaceholder = true;
        }
        // Drops literals that stand between two placeholders; only those after the last one
        // survive as the suffix.
        pending.clear();
        if (c == '.') {
            afterPoint = true;
        } else if (c == ',') {
            out.thousands = true;
        } else if (afterPoint) {
            ++out.decimals;
            // Digits up to the last "0" are forced, so "0.0#" forces one decimal and "0.#0" forces
            // two.
            if (c == '0')
                out.minDecimals = out.decimals;
            out.hasDigits = true;
        } else {
            if (c == '0' && firstZeroInt < 0)
                firstZeroInt = intPlaces;
            ++intPlaces;
            out.hasDigits = true;
        }
    }
    if (!seenPlaceholder)
        out.prefix = pending;
    else
        out.suffix = pending;
    // Counts from the first "0" to the point: "0##" gives 3, so 5 prints as "005", while "##0"
    // gives 1.
    if (firstZeroInt >= 0)
        out.minInt = intPlaces - firstZeroInt;
    return out;
}

// |value| rounded to `decimals` places on its 15-digit decimal form.
void DecimalParts(double value, int decimals, std::string& intPart, std::string& fracPart) {
    char buf[64];
    // Fifteen significant digits hide the binary error: 1.005 is stored slightly too low, yet
    // gives the digits 1005 followed by zeros, and two decimals round it to 1.01.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string digits;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            digits += *p;
    int exp10 = std::atoi(p + 1) + 1; // value = 0.digits * 10^exp10
    if (std::fabs(value) == 0.0) {
        digits = std::string(15, '0');
        exp10 = 1;
    }
    // The number of leading digits that stay. It is 0 for 0.05 at one decimal, where the first
    // digit alone decides and the carry yields 0.1; below 0 the value is too small to round up.
    int keep = exp10 + decimals;
    if (keep < 0) {
        digits = std::string(15, '0');
    } else if (keep < static_cast<int>(digits.size())) {
        bool up = digits[keep] >= '5';
        digits.resize(keep);
        if (up) {
            int i = keep - 1;
            for (; i >= 0; --i) {
                if (digits[i] == '9') {
                    digits[i] = '0';
                } else {
                    ++digits[i];
                    break;
                }
            }
            // All kept digits were nines: 9.99 at one decimal goes from "99" to "00", then to
            // "100" with the point one place further right, giving 10.0.
            if (i < 0) {
                digits.insert(digits.begin(), '1');
                ++exp10;
            }
        }
    }
    intPart.clear();
    fracPart.clear();
    for (int i = 0; i < exp10; ++i)
        intPart += i < static_cast<int>(digits.size()) ? digits[i] : '0';
    // A negative index stands for a zero between the point and the first digit: 0.05 at two
    // decimals gives "05".
    for (int i = 0; i < decimals; ++i) {
        int idx = exp10 + i;
        fracPart += (idx >= 0 && idx < static_cast<int>(digits.size())) ? digits[idx] : '0';
    }
    // Zero leaves an empty integer part, which is how "###.00" prints ".00"; FormatSection puts
    // back the zeros the mask forces.
    size_t nz = intPart.find_first_not_of('0');
    intPart = nz == std::string::npos ? std::string() : intPart.substr(nz);
}

std::string FormatSection(const Section& sec, double value) {
    if (!sec.hasDigits)
        return sec.prefix + sec.suffix;
    std::string intPart, fracPart;
    DecimalParts(value, sec.decimals, intPart, fracPart);
    // Only optional decimals are cut: 2.5 with "0.0##" goes from "500" to "5". If none remain, the
    // point is left out too.
    while (static_cast<int>(fracPart.size()) > sec.minDecimals && fracPart.back() == '0')
        fracPart.pop_back();
    // Padding precedes grouping, so forced zeros get separators as well.
    while (static_cast<int>(intPart.size()) < sec.minInt)
        intPart.insert(intPart.begin(), '0');
    if (sec.thousands && intPart.size() > 3) {
        std::string grouped;
        int n = static_cast<int>(intPart.size());
        for (int i = 0; i < n; ++i) {
            grouped += intPart[i];
            int left = n - 1 - i;
            if (left > 0 && left % 3 == 0)
                grouped += ',';
        }
        intPart = grouped;
    }
    std::string number = intPart;
    if (!fracPart.empty())
        number += "." + fracPart;
    return sec.prefix + number + sec.suffix;
}

// Rounds with the same decimals as the printed text, so that -0.001 with "0.00" prints "0.00" and
// not "-0.00".
bool RoundsToZero(const Section& sec, double value) {
    std::string i, f;
    DecimalParts(value, sec.decimals, i, f);
    return i.empty() && f.find_first_not_of('0') == std::string::npos;
}

} // namespace

// The zero section is chosen for an exact zero only; 0.001 still uses the positive one. A negative
// section must show the sign itself: -5 with "0.00;(0.00)" gives "(5.00)". An empty section counts
// as absent.
std::string QrFormatFloat(const std::string& mask, double value) {
    std::vector<std::string> sections = SplitSections(mask);
    Section positive = ParseSection(sections[0]);
    if (value == 0.0 && sections.size() > 2 && !sections[2].empty())
        return FormatSection(ParseSection(sections[2]), value);
    if (value < 0.0) {
        if (sections.size() > 1 && !sections[1].empty())
            return FormatSection(ParseSection(sections[1]), value);
        std::string text = FormatSection(positive, value);
        return RoundsToZero(positive, value) ? text : "-" + text;
    }
    return FormatSection(positive, value);
}

} // namespace ecr
