// The 600 PLU menu's entries hold what their record holds: a kind its code
// tells apart (0 to 2) and twelve digits; an entry at those limits comes back
// as it went.
#include "tests/models/sharp600/tables/TablesTestSupport.h"

#include <gtest/gtest.h>

namespace ecr {
namespace {

using test::Sharp600TablesTest;

TEST_F(Sharp600TablesTest, PluMenuEntriesAtTheirLimitsComeBackUnchanged) {
    auto& m = Prg("tEcrPrgSharp600PLUMenu");
    for (int n : {1, 15}) {
        EXPECT_EQ(m.FieldLimits("MenuType " + std::to_string(n)), TFieldLimits::Number(0, 2)) << n;
        EXPECT_EQ(m.FieldLimits("PLU " + std::to_string(n)), TFieldLimits::Number(0, 999999999999)) << n;
    }
    EXPECT_EQ(m.FieldLimits("Number"), TFieldLimits::Number(0, 99));
    const std::string rec = "99"
                            "FC999999999999"
                            "00999999999999" +
                            std::string(14 * 13, '0') + std::string(32, '0');
    TTable& t = Receive(m, rec);
    EXPECT_EQ(t.FieldByName("MenuType 1").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("MenuType 2").AsInteger(), 2);
    EXPECT_EQ(t.FieldByName("MenuType 3").AsInteger(), 0);
    EXPECT_EQ(m.RowRefusal(t), "") << "what the register sent lies within the limits";
    EXPECT_EQ(Send(m, 244), rec);
}

} // namespace
} // namespace ecr
