/*
 * Runs a table of masks and values through QrFormatFloat and compares the exact text, including
 * grouping, rounding, signs and optional digits. A new case needs just one more row in the list.
 */
#include "platform/print/QrFormat.h"

#include <gtest/gtest.h>

namespace ecr {
namespace {

struct MaskCase {
    const char* mask;
    double value;
    const char* expected;
};

class QrFormatFloatTest : public ::testing::TestWithParam<MaskCase> {};

TEST_P(QrFormatFloatTest, FormatsByMask) {
    const MaskCase& c = GetParam();
    // The mask and value are added to the message, because the generated test names carry just an
    // index.
    EXPECT_EQ(QrFormatFloat(c.mask, c.value), c.expected) << c.mask << " " << c.value;
}

// Rounding follows the decimal digits as written: 1.005 is stored slightly below that value, so
// rounding the binary number would give 1.00 instead of 1.01. A negative that rounds to zero loses
// its sign. Semicolons split a mask into positive, negative and zero parts.
INSTANTIATE_TEST_SUITE_P(
    Masks, QrFormatFloatTest,
    ::testing::Values(
        // the printouts' masks
        MaskCase{"$###,###,##0.00", 1234.5, "$1,234.50"}, MaskCase{"$###,###,##0.00", 0, "$0.00"},
        MaskCase{"$###,###,###.00", 0.5, "$.50"}, MaskCase{"###,###,###.00", 0, ".00"},
        MaskCase{"###,###,###.00", 1234567.891, "1,234,567.89"}, MaskCase{"###,###,##0.000", 12.5, "12.500"},
        MaskCase{"###.00%", 8.25, "8.25%"}, MaskCase{"################", 0, ""},
        MaskCase{"################", 12345678901234.0, "12345678901234"},
        // decimal rounding, halves away from zero
        MaskCase{"0.00", 1.005, "1.01"}, MaskCase{"0.00", 2.675, "2.68"}, MaskCase{"0.00", -1.005, "-1.01"},
        MaskCase{"#,##0", 999.6, "1,000"}, MaskCase{"0.00", 9.999, "10.00"},
        // signs and sections
        MaskCase{"$###,###,##0.00", -5, "-$5.00"}, MaskCase{"0.00", -0.001, "0.00"},
        MaskCase{"0.00;(0.00)", -5, "(5.00)"}, MaskCase{"0.00;(0.00);\"nil\"", 0, "nil"},
        // optional and forced digits
        MaskCase{"0.##", 1.5, "1.5"}, MaskCase{"0.##", 2, "2"}, MaskCase{"000", 7, "007"},
        MaskCase{"#,##0.00", 1000000, "1,000,000.00"}));

} // namespace
} // namespace ecr
