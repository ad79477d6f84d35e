#pragma once
// The break points of a Sharp tax table. The table keeps the break amounts;
// the register keeps the steps between them in cents: 73 steps of two digits
// (type 2) or 36 of four (type 3). The first break of 0 ends the list: it and
// every later break go out as F characters. A step is a break less the one
// before it (the lower limit for the first break), so what a break can hold
// follows the row's type, its lower limit and the breaks before it.
#include "core/framework/sharp/RecordLayout.h"
#include "core/framework/sharp/ScaledNumbers.h"
#include "platform/base/FieldLimits.h"

#include <cstdint>
#include <string>

namespace ecr {

class TDataSet;

struct TTaxSteps {
    int count = 0;  // breaks the register holds; 0: the type writes none
    int digits = 0; // characters of one step
};
// Type 2: 73 steps of two digits; type 3: 36 of four; any other type: none.
TTaxSteps TaxStepsOf(std::int64_t type);

// The break fields of a table, "<stem><n>" for n from 1 to 73, and how the
// table turns their amounts into cents.
class TTaxBreaks {
public:
    static constexpr int kBreaks = 73;

    TTaxBreaks(std::string stem, TRounding rounding) : stem_(std::move(stem)), rounding_(rounding) {}

    std::string Field(int n) const { return stem_ + std::to_string(n); }
    // The break a field name is (1 to 73), else 0.
    int BreakOf(const std::string& fieldName) const;

    // What break n can hold after `previousCents`: 0, which ends the list, or
    // an amount from the break before to the widest step above it.
    static TFieldLimits Limits(const TTaxSteps& steps, int n, std::int64_t previousCents);
    // Break n in any row: from 0 to the widest lower limit and steps.
    static TFieldLimits Widest(int n);
    // Break n of the row: by its "Type", "Lower Limit" and the breaks before
    // it; none where the type, or an earlier break of 0, leaves it unsent.
    TFieldLimits RowLimits(int n, const TDataSet& row) const;

    // Why an amount typed for break n of a row of `type` does not fit, empty
    // when it does: the step from the amount before it (the lower limit for
    // the first) and the step it leaves to the break after it (0: none), each
    // refused under its break's field as a grid or an edit refuses it.
    std::string EntryRefusal(std::int64_t type, int n, double previous, const std::string& typed,
                             double amount, double next) const;

    // Writes the steps of a row of type 2 or 3 from `at` (nothing for another
    // type). A step its digits cannot hold, wider or below the break before
    // it, is kept in `faults` under its break's field.
    void WriteSteps(tEcrBuf& buf, int at, TDataSet& row, const TImageCodecs& codecs,
                    TRecordFaults& faults) const;

private:
    std::int64_t Cents(const class TField* f) const;

    std::string stem_;
    TRounding rounding_;
};

} // namespace ecr
