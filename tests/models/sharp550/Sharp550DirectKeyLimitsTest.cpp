// A 550 direct key's code holds what its kind writes, and a key at those
// limits comes back as it went.
#include "tests/models/sharp550/Sharp550TestSupport.h"

#include <gtest/gtest.h>

namespace ecr::test {
namespace {

using Sharp550DirectKeyLimits = Sharp550Test;

// Checks that the range allowed for a direct key's code depends on the row's Is PLU and Inhibit
// flags, and that codes at the top of each range survive being sent and received. The flags decide
// how a key is written, so the limits must agree with the digits that the second test expects.
TEST_F(Sharp550DirectKeyLimits, TheCodeFollowsTheKeysFlags) {
    tEcrPrg& direct = Prg("tEcrPrgSharp550DirectKey");
    const struct {
        const char* isPlu;
        const char* inhibit;
        TFieldLimits code;
    } cases[] = {{"True", "False", TFieldLimits::Number(0, 9999)},
                 {"True", "True", TFieldLimits::Number(0, 9999)}, // sent as a PLU
                 {"False", "False", TFieldLimits::Number(0, 99)},
                 {"False", "True", TFieldLimits{}}};
    for (const auto& c : cases) {
        SetRows(direct, {{{"Key Number", "1"}, {"Is PLU", c.isPlu}, {"Inhibit", c.inhibit}}});
        TTable& t = direct.OpenPrgTable();
        // The limits are read from the current row, so the table is moved to its first row before
        // asking.
        t.First();
        EXPECT_EQ(direct.RowFieldLimits("Code", t), c.code) << c.isPlu << " " << c.inhibit;
    }
    EXPECT_EQ(direct.FieldLimits("Code"), TFieldLimits::Number(0, 9999)) << "the widest kind";
}

TEST_F(Sharp550DirectKeyLimits, KeysAtTheirLimitsComeBackUnchanged) {
    tEcrPrg& direct = Prg("tEcrPrgSharp550DirectKey");
    SetRows(direct, {{{"Key Number", "1"}, {"Code", "9999"}, {"Is PLU", "True"}, {"Inhibit", "False"}},
                     {{"Key Number", "2"}, {"Code", "99"}, {"Is PLU", "False"}, {"Inhibit", "False"}},
                     {{"Key Number", "3"}, {"Code", "0"}, {"Is PLU", "False"}, {"Inhibit", "True"}}});
    const auto blocks = SendBlocks(direct);
    ASSERT_EQ(blocks.size(), 2u);
    // The first 8 digits are the block's prefix and are skipped. A PLU fills four digits, a
    // department is FE and two digits, and an inhibited key is FF00.
    EXPECT_EQ(blocks[1].substr(8), "9999"
                                   "FE99"
                                   "FF00");
    // Taken before the receive, which writes to the same table, so that there is something
    // independent to compare with.
    const std::vector<std::string> sent = PrgRows(direct, {"Key Number", "Code", "Is PLU", "Inhibit"});
    Receive(direct, {HeaderFrame(0, {}), DataFrame(0, blocks[1].substr(8))});
    EXPECT_EQ(PrgRows(direct, {"Key Number", "Code", "Is PLU", "Inhibit"}), sent);
    TTable& t = direct.OpenPrgTable();
    for (t.First(); !t.Eof(); t.Next())
        EXPECT_EQ(direct.RowRefusal(t), "") << t.FieldByName("Key Number").AsInteger();
}

} // namespace
} // namespace ecr::test
