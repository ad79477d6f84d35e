// The limits a record layout gives each table field: what its place in the
// register's memory image holds.
#include "core/framework/sharp/SharpFieldLimits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ecr {
namespace {

using namespace layout;

// The table is laid out so that one field covers each way a limit can arise. Amount has five
// places but one holds the sign, leaving four digits. Kind is three bits, 0 to 7, less its bias of
// 1, so -1 to 6. Stock repeats twice, two characters apart, filling 43 to 46.
const TRecordLayout kLayout("LimitsLayout", {
                                                Bcd(0, 2, "Number"),
                                                Bcd(2, 5, "Amount").Signed().Scaled(2),
                                                Bcd(7, 6, "Price").Scaled(2),
                                                Bin(13, 4, "Code"),
                                                Bin(17, 1, "Digit"),
                                                Bits(18, 0, 3, "Kind").Bias(1),
                                                Flag(18, 4, "Active"),
                                                Text(20, 0, "Name").Width(3),
                                                Text(20, 8, "Short"),
                                                Date(28, 6, 0, "Day"),
                                                Bcd(34, 3, "Twice"),
                                                Bcd(37, 2, "Twice"),
                                                Bcd(39, 4, "Received").DecodeOnly(),
                                                Bcd(43, 2, "Stock ##").Repeat(2, 2),
                                                Bcd(47, 1, "Signed One").Signed(),
                                            });

TEST(SharpFieldLimits, EachCodecGivesWhatItsFieldHolds) {
    TFieldWidths widths{};
    widths[3] = 24; // twelve characters
    struct TCase {
        const char* field;
        TFieldLimits limits;
    };
    // Text takes two image characters for each letter, so Short's 8 hold 4. Twice stands in two
    // places, of three and two digits, and the narrower one sets the limit, 99 rather than 999.
    // Signed One has only room for its sign, so nothing but 0 fits. Empty limits mean that no
    // limit is given, as for a flag, a date, a decode-only field or an unknown name.
    const std::vector<TCase> cases = {
        {"Number", TFieldLimits::Number(0, 99)},
        {"number", TFieldLimits::Number(0, 99)},
        {"Amount", TFieldLimits::Number(-9999, 9999, 2)},
        {"Price", TFieldLimits::Number(0, 999999, 2)},
        {"Code", TFieldLimits::Number(0, 65535)},
        {"Digit", TFieldLimits::Number(0, 15)},
        {"Kind", TFieldLimits::Number(-1, 6)},
        {"Name", TFieldLimits::Text(12)},
        {"Short", TFieldLimits::Text(4)},
        {"Twice", TFieldLimits::Number(0, 99)},
        {"Stock 02", TFieldLimits::Number(0, 99)},
        {"Signed One", TFieldLimits::Number(0, 0)},
        {"Active", {}},
        {"Day", {}},
        {"Received", {}},
        {"Missing", {}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(LayoutFieldLimits(kLayout, c.field, &widths), c.limits) << c.field;
}

// A zero width and an absent width table both have to mean "no limit". Reading them as a limit of
// zero characters would refuse every name.
TEST(SharpFieldLimits, AWidthTheFileDoesNotGiveYetLimitsNothing) {
    TFieldWidths widths{};
    EXPECT_FALSE(LayoutFieldLimits(kLayout, "Name", &widths).Any());
    EXPECT_FALSE(LayoutFieldLimits(kLayout, "Name").Any());
}

} // namespace
} // namespace ecr
