/*
 * Converts the break amounts of a tax row into the cent steps the register takes, and tells
 * beforehand which amounts will fit. The row's type picks the count and width of the steps, and
 * amounts become whole cents under the table's rounding before they are compared or subtracted.
 * Limits holds the range rule that RowLimits and EntryRefusal apply to rows and typed amounts.
 * WriteSteps tests the same bounds itself while encoding, walking the breaks in order because each
 * step needs the amount before it.
 */
#include "core/framework/sharp/SharpTaxSteps.h"

#include "platform/base/Ansi.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/DataSet.h"

#include <algorithm>
#include <cctype>

namespace ecr {
namespace {

constexpr TTaxSteps kSteps2{73, 2};
constexpr TTaxSteps kSteps3{36, 4};

// A type without steps has 0 digits and gets 0 here.
std::int64_t WidestStep(const TTaxSteps& steps) {
    return steps.digits == 2 ? 99 : steps.digits == 4 ? 9999 : 0;
}

constexpr std::int64_t kWidestLowerLimit = 99999999; // eight digits of cents

} // namespace

TTaxSteps TaxStepsOf(std::int64_t type) {
    return type == 2 ? kSteps2 : type == 3 ? kSteps3 : TTaxSteps{};
}

int TTaxBreaks::BreakOf(const std::string& fieldName) const {
    // A name must be longer than the stem, so the digits below are never empty and front() can be
    // read.
    if (fieldName.size() <= stem_.size() || !SameText(fieldName.substr(0, stem_.size()), stem_))
        return 0;
    const std::string digits = fieldName.substr(stem_.size());
    // A leading zero is refused, so "07" after the stem is no break while "7" is. Two digits at
    // most also keep stoi from overflowing; "74" gets that far and fails the range test.
    if (digits.size() > 2 || digits.front() == '0' || !std::all_of(digits.begin(), digits.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        }))
        return 0;
    const int n = std::stoi(digits);
    return n >= 1 && n <= kBreaks ? n : 0;
}

TFieldLimits TTaxBreaks::Limits(const TTaxSteps& steps, int n, std::int64_t previousCents) {
    if (n < 1 || n > steps.count)
        return {};
    return TFieldLimits::NumberOrZero(previousCents, previousCents + WidestStep(steps), 2);
}

TFieldLimits TTaxBreaks::Widest(int n) {
    if (n < 1 || n > kBreaks)
        return {};
    // Type 3 holds the widest steps of the first 36 breaks, type 2 the others.
    const TTaxSteps& widest = n <= kSteps3.count ? kSteps3 : kSteps2;
    // Assumes every step up to n is at its widest: break 36 reaches 99999999 + 36 * 9999 =
    // 100359963 cents.
    return TFieldLimits::Number(0, kWidestLowerLimit + n * WidestStep(widest), 2);
}

std::int64_t TTaxBreaks::Cents(const TField* f) const {
    return !f || f->IsNull() ? 0 : ToScaled(f->AsFloat(), 2, rounding_);
}

TFieldLimits TTaxBreaks::RowLimits(int n, const TDataSet& row) const {
    const TField* type = row.Active() ? row.FindField("Type") : nullptr;
    if (!type)
        return Widest(n);
    // A null type counts as 0 and so has no steps, unlike a missing type field, which got the
    // widest range above.
    const TTaxSteps steps = TaxStepsOf(type->IsNull() ? 0 : type->AsLargeInt());
    if (n < 1 || n > steps.count)
        return {};
    std::int64_t previous = Cents(row.FindField("Lower Limit"));
    // Leaves `previous` at break n - 1, or at the lower limit when n is 1.
    for (int k = 1; k < n; ++k) {
        previous = Cents(row.FindField(Field(k)));
        if (previous == 0)
            return {}; // the list ended before this break
    }
    return Limits(steps, n, previous);
}

std::string TTaxBreaks::EntryRefusal(std::int64_t type, int n, double previous, const std::string& typed,
                                     double amount, double next) const {
    const TTaxSteps steps = TaxStepsOf(type);
    const std::int64_t at = ToScaled(amount, 2, rounding_);
    if (std::string why = FieldRefusal(Limits(steps, n, ToScaled(previous, 2, rounding_)), Field(n), typed);
        !why.empty())
        return why;
    const std::int64_t after = ToScaled(next, 2, rounding_);
    // An amount of 0 ends the list and a next of 0 is no break, so neither leaves a step to test.
    // For type 2 with 1.00 before, 1.50 typed and 2.60 next, the first step of 50 fits but the
    // second of 110 exceeds 99, and the next break is refused.
    if (at == 0 || after == 0)
        return {};
    return FieldRefusal(Limits(steps, n + 1, at), Field(n + 1), UnitsText(after, 2));
}

void TTaxBreaks::WriteSteps(tEcrBuf& buf, int at, TDataSet& row, const TImageCodecs& codecs,
                            TRecordFaults& faults) const {
    const TField* type = row.FindField("Type");
    const TTaxSteps steps = TaxStepsOf(!type || type->IsNull() ? 0 : type->AsLargeInt());
    std::int64_t previous = Cents(row.FindField("Lower Limit"));
    bool ended = false;
    for (int n = 1; n <= steps.count; ++n) {
        const int stepAt = at + steps.digits * (n - 1);
        const TField& field = row.FieldByName(Field(n));
        const std::int64_t cents = Cents(&field);
        // Once set this stays set, so an amount entered after the first 0 is not sent.
        ended = ended || cents == 0;
        if (ended) {
            PutChars(buf, stepAt, std::string(static_cast<std::size_t>(steps.digits), 'F'));
            continue;
        }
        const std::int64_t step = cents - previous;
        faults.Field(field.FieldName(), field.AsString(), [&] {
            if (step < 0)
                throw ERangeError("below the break before it");
            if (step > WidestStep(steps))
                throw ERangeError("a step of " + std::to_string(step) + " cents does not fit " +
                                  std::to_string(steps.digits) + " digits");
            codecs.BcdNumToBuf(buf, stepAt, steps.digits, false, step);
        });
        // Moves on after a refused step too, so the next break is measured from the amount in the
        // row.
        previous = cents;
    }
}

} // namespace ecr
