/*
 * Converts text between Windows-1252 and UTF-8, and folds and compares Windows-1252 text byte by
 * byte. Both conversions go through a code point and share one table for the bytes 0x80 to 0x9F,
 * where the two sets differ. The compares rest on the upper-case folding: the case-insensitive one
 * decides first, and the case-sensitive one only breaks its ties.
 */
#include "Ansi.h"

namespace ecr {
namespace {

// Code points of 0x80..0x9F in Windows-1252; the five unassigned bytes map to
// the C1 control of the same value, as Windows itself does.
const char32_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                            0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                            0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                            0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t toCodePoint(unsigned char c) {
    if (c >= 0x80 && c <= 0x9F)
        return kHigh[c - 0x80];
    return c;
}

// The inverse of toCodePoint: 0x20AC is found at index 0 and gives 0x80. A code point without a
// byte gives -1, which the caller must test before narrowing to char.
int fromCodePoint(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == cp)
            return 0x80 + i;
    return -1;
}

// Three bytes are enough, since no code point from toCodePoint exceeds 0x2122. For example 0x20AC
// becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string AnsiToUtf8(std::string_view ansi) {
    std::string out;
    out.reserve(ansi.size());
    for (unsigned char c : ansi)
        appendUtf8(out, toCodePoint(c));
    return out;
}

std::string Utf8ToAnsi(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        char32_t cp = 0;
        size_t len = 0;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        }
        // A length of 0 means the byte cannot start a sequence. The size test comes before the
        // loop so that a sequence cut off at the end is not read past it.
        bool ok = len > 0 && i + len <= s.size();
        for (size_t k = 1; ok && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (cc & 0x3F);
        }
        if (!ok) {
            out += static_cast<char>(c); // stray byte: keep it as Latin-1
            // Only the lead byte is consumed, so the bytes after it are decoded afresh: C3 41
            // gives C3 and then "A".
            ++i;
            continue;
        }
        int b = fromCodePoint(cp);
        out += b < 0 ? '?' : static_cast<char>(b);
        i += len;
    }
    return out;
}

char AnsiUpper(char ch) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z')
        return static_cast<char>(c - 32);
    // Accented letters lie 32 apart like the ASCII ones; 0xF7 is the division sign and has no
    // case.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return static_cast<char>(c - 32);
    // These three letters sit in the 0x80 to 0x9F block, where the cases are 16 apart: 0x9A
    // becomes 0x8A.
    if (c == 0x9A || c == 0x9C || c == 0x9E)
        return static_cast<char>(c - 16);
    if (c == 0xFF)
        return static_cast<char>(0x9F);
    return ch;
}

char AnsiLower(char ch) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 'A' && c <= 'Z')
        return static_cast<char>(c + 32);
    // Mirrors AnsiUpper; the byte left out here, 0xD7, is the multiplication sign.
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return static_cast<char>(c + 32);
    if (c == 0x8A || c == 0x8C || c == 0x8E)
        return static_cast<char>(c + 16);
    if (c == 0x9F)
        return static_cast<char>(0xFF);
    return ch;
}

std::string AnsiUpperCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = AnsiUpper(c);
    return r;
}

std::string AnsiLowerCase(std::string_view s) {
    std::string r(s);
    for (char& c : r)
        c = AnsiLower(c);
    return r;
}

// Locale-aware in the way the system's sort orders rely on: letters compare
// alphabetically whatever their case, and only equal texts are ordered by case,
// lower case first ("a" < "A" < "b").
int AnsiCompareStr(std::string_view a, std::string_view b) {
    int primary = AnsiCompareText(a, b);
    if (primary != 0)
        return primary;
    // A tie in AnsiCompareText implies equal lengths, so indexing b by a's size stays in range.
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        // A byte counts as lower case when upper-casing changes it.
        bool aLower = AnsiUpper(a[i]) != a[i];
        bool bLower = AnsiUpper(b[i]) != b[i];
        if (aLower != bLower)
            return aLower ? -1 : 1;
        return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
    }
    return 0;
}

int AnsiCompareText(std::string_view a, std::string_view b) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        // Compared unsigned, so that bytes from 0x80 up sort after the ASCII letters instead of
        // before them as negative chars.
        unsigned char x = static_cast<unsigned char>(AnsiUpper(a[i]));
        unsigned char y = static_cast<unsigned char>(AnsiUpper(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    // When one text is the start of the other, the shorter comes first: "ab" before "ABC".
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && AnsiCompareText(a, b) == 0;
}

} // namespace ecr
