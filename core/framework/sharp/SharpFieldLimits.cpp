/*
 * Works out which values a table field may hold from the way record layouts store it.
 * LayoutFieldLimits visits the layout entries of a field, gets each one's range from
 * LayoutEntryLimits and combines them with Within. TKindLimits builds on it for records whose
 * layout depends on a kind field, using EitherLimits to join the kinds when the row's kind is
 * unknown. The last two functions handle auto keys, where one code is reserved.
 */
#include "core/framework/sharp/SharpFieldLimits.h"

#include "platform/base/Ansi.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <limits>

namespace ecr {
namespace {

// Eighteen nines fit an int64 and nineteen do not, so AllNines stops here for longer fields.
constexpr int kMaxDigits = 18;

std::int64_t AllNines(int digits) {
    std::int64_t v = 0;
    for (int i = 0; i < digits && i < kMaxDigits; ++i)
        v = v * 10 + 9;
    return v;
}

// 2^bits - 1, capped at the largest int64.
std::int64_t AllOnes(int bits) {
    // Shifting a signed 1 by 63 or more would leave the range of int64.
    if (bits >= 63)
        return std::numeric_limits<std::int64_t>::max();
    return (std::int64_t{1} << bits) - 1;
}

} // namespace

// Limits are in units of the last decimal: a signed decimal field of length 6 with 2 decimals
// spans -99999..99999, which is -999.99..999.99. For Bits the length counts bits, for the other
// codecs characters.
TFieldLimits LayoutEntryLimits(const TLayoutField& d, int length) {
    std::int64_t low = 0, high = 0;
    switch (d.codec) {
    case TImageCodec::Bcd:
        if (d.isSigned) {
            // One character is taken by the sign, so no digit is left and zero is the one value
            // that fits.
            if (length < 2)
                return TFieldLimits::Number(0, 0, d.decimals);
            high = AllNines(length - 1);
            low = -high;
        } else {
            high = AllNines(length);
        }
        break;
    case TImageCodec::Bin:
        // Follows NumToHexStr: length 1 is a single digit, otherwise whole bytes count and length
        // 3 allows 255.
        high = length == 1 ? 15 : AllOnes(8 * (length / 2));
        break;
    case TImageCodec::Bits:
        high = AllOnes(length);
        break;
    case TImageCodec::Text:
        return TFieldLimits::Text(length / 2);
    default:
        return {};
    }
    // The image holds value + bias.
    return TFieldLimits::Number(low - d.bias, high - d.bias, d.decimals);
}

TFieldLimits EitherLimits(const TFieldLimits& a, const TFieldLimits& b) {
    // A side without limits yields to the other, which lets Widest start from an empty value. A
    // number against a text has no common range, so the result is unlimited.
    if (!a.Any() || !b.Any() || a.kind != b.kind)
        return a.Any() && b.Any() ? TFieldLimits{} : (a.Any() ? a : b);
    if (a.kind == TFieldLimits::TKind::Text)
        return TFieldLimits::Text(std::max(a.maxLength, b.maxLength));
    const int d = std::max(a.decimals, b.decimals);
    // Brings both sides to the finer scale before comparing: 99 with 0 decimals against 500 with 2
    // decimals compares 9900 with 500. Products beyond int64 stick at its ends instead of
    // overflowing.
    const auto scaled = [d](std::int64_t units, int from) {
        for (int i = from; i < d; ++i)
            units = units > std::numeric_limits<std::int64_t>::max() / 10
                        ? std::numeric_limits<std::int64_t>::max()
                    : units < std::numeric_limits<std::int64_t>::min() / 10
                        ? std::numeric_limits<std::int64_t>::min()
                        : units * 10;
        return units;
    };
    TFieldLimits either =
        TFieldLimits::Number(std::min(scaled(a.lowUnits, a.decimals), scaled(b.lowUnits, b.decimals)),
                             std::max(scaled(a.highUnits, a.decimals), scaled(b.highUnits, b.decimals)), d);
    either.orZero = a.orZero || b.orZero;
    return either;
}

// The layouts are kept as plain pointers and not owned, so they must outlive this object.
TKindLimits::TKindLimits(std::string kindField, const TRecordLayout* common, std::vector<TKind> kinds)
    : kindField_(std::move(kindField)), common_(common), kinds_(std::move(kinds)) {}

TFieldLimits TKindLimits::Widest(const std::string& fieldName) const {
    if (SameText(fieldName, kindField_)) {
        // One span covers the kinds: values 0, 1 and 5 give 0..5, gaps included. No kinds at all
        // give 0..0.
        std::int64_t low = kinds_.empty() ? 0 : kinds_.front().value, high = low;
        for (const TKind& k : kinds_) {
            low = std::min(low, k.value);
            high = std::max(high, k.value);
        }
        return TFieldLimits::Number(low, high);
    }
    TFieldLimits widest;
    for (const TKind& k : kinds_)
        if (k.layout)
            widest = EitherLimits(widest, LayoutFieldLimits(*k.layout, fieldName));
    return common_ ? LayoutFieldLimits(*common_, fieldName).Within(widest) : widest;
}

// Falls back to Widest when the row cannot tell its kind: dataset closed, kind field missing or
// null, or a value that matches no known kind. The kind field itself also goes there, as its range
// must not depend on its present value.
TFieldLimits TKindLimits::ForRow(const std::string& fieldName, const TDataSet& row) const {
    const TField* kind = row.Active() ? row.FindField(kindField_) : nullptr;
    if (SameText(fieldName, kindField_) || !kind || kind->IsNull())
        return Widest(fieldName);
    for (const TKind& k : kinds_)
        if (k.value == kind->AsLargeInt()) {
            const TFieldLimits own = k.layout ? LayoutFieldLimits(*k.layout, fieldName) : TFieldLimits{};
            return common_ ? LayoutFieldLimits(*common_, fieldName).Within(own) : own;
        }
    return Widest(fieldName);
}

TFieldLimits LayoutFieldLimits(const TRecordLayout& layout, const std::string& fieldName,
                               const TFieldWidths* widths) {
    TFieldLimits limits;
    for (const TLayoutEntry& e : layout.Entries()) {
        const TLayoutField& d = e.field;
        // Entries used just for decoding are not written to the image and so cannot restrict the
        // value.
        if (d.side == TLayoutSide::DecodeOnly || e.name.empty() || !SameText(e.name, fieldName))
            continue;
        int length = d.length;
        // For such an entry the declared length is an adjustment to the file's width, so width 8
        // and length -2 give 6. Without a positive width it adds no limit.
        if (d.widthIndex >= 0) {
            if (!widths || d.widthIndex >= static_cast<int>(widths->size()))
                continue;
            const int width = (*widths)[static_cast<std::size_t>(d.widthIndex)];
            if (width <= 0)
                continue;
            length = width + d.length;
        }
        limits = limits.Within(LayoutEntryLimits(d, length));
    }
    return limits;
}

namespace {
constexpr std::int64_t kAutoKeyEnd = 0xFFFF;
}

TFieldLimits AutoKeyLimits(const std::string& fieldName, TFieldLimits limits) {
    // The upper limit is lowered to 65534 at most; a smaller one stays, and other fields pass
    // through unchanged.
    if (limits.kind == TFieldLimits::TKind::Number && AnsiUpperCase(fieldName).rfind("SKSN ", 0) == 0)
        limits.highUnits = std::min(limits.highUnits, kAutoKeyEnd - 1);
    return limits;
}

void RefuseAutoKeyEnds(const TDataSet& row, int keys, const std::string& where) {
    TRecordFaults faults;
    // Missing and null keys are skipped. A bad key is recorded in faults and the loop goes on,
    // with the check made once after the last key.
    for (int n = 1; n <= keys; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "SKSN %02d", n);
        const TField* key = row.FindField(name);
        if (key && !key->IsNull() && key->AsLargeInt() == kAutoKeyEnd)
            faults.Field(name, key->AsString(), [] { throw ERangeError("FFFF ends the sequence"); });
    }
    faults.Check(where);
}

} // namespace ecr
