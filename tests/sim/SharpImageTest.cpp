/*
 * Pins the wire text of the builders and the command parser to literal values, so that a change of
 * layout, padding or check arithmetic fails a comparison. The tests call free functions only and
 * need no simulator, terminal or event loop.
 */
#include "tests/sim/SharpImage.h"
#include "tests/sim/SharpSim.h"

#include <gtest/gtest.h>

namespace ecr::sim {
namespace {

TEST(SharpImage, CheckDigitsMatchTheLinksVectors) {
    struct Case {
        std::string body;
        std::string check;
    };
    // The first body sums to 397, which has nine binary digits, so the value is 512 - 397 = 115,
    // hexadecimal 73.
    const Case cases[] = {
        {"0/99-00/", "73"},       // status request
        {"1/10-01/", "82"},       // program send, replacing form
        {SelectionBody(1), "CE"}, // selection of machine 1
        {"5", "0B"},              // sum below 128: not the two's complement CB
        {"", "01"},               // empty body: 2^0 - 0
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckDigits(c.body), c.check) << Printable(c.body);
}

TEST(SharpImage, SelectionBodyAndFrame) {
    EXPECT_EQ(SelectionBody(1), std::string("\x04\x04\x04") + "000001" + "\x05");
    EXPECT_EQ(SelectionBody(1234567).substr(3, 6), "******");
    EXPECT_EQ(Frame("5"), std::string("\x02") + "50B" + "\r");
}

TEST(SharpImage, HeaderBlockPlacesTheFileFields) {
    const std::string h = HeaderBlock(0x17, 3, 0x1A2B, 1, 9, {16, 5, 10});
    ASSERT_EQ(h.size(), 120u);
    EXPECT_EQ(h.substr(0, 6), "/HDR1/");
    EXPECT_EQ(h.substr(6, 2), "17");
    EXPECT_EQ(h.substr(8, 2), "03");
    EXPECT_EQ(h.substr(10, 4), "1A2B");
    EXPECT_EQ(h.substr(14, 6), "000000");
    EXPECT_EQ(h.substr(20, 4), "0109");
    // Widths 16, 5 and 10 read 10, 05 and 0A in hexadecimal; the fourth is not given and reads 00.
    EXPECT_EQ(h.substr(24, 8), "10050A00");
}

TEST(SharpImage, ImageBlocksMarkOnlyTheLastDataBlock) {
    const std::vector<std::string> blocks = ImageBlocks("HDR", "AAAABBBBCCCC", 4, 2);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0], "HDR");
    EXPECT_EQ(blocks[1], "00010000AAAABBBB");
    EXPECT_EQ(blocks[2], "00020001CCCC");
    // A header with no records still ends with a (last, empty) data block.
    EXPECT_EQ(ImageBlocks("HDR", "", 4, 2).back(), "00010001");
}

TEST(SharpImage, StatusBlockHoldsValuesAndRegisterErrors) {
    const std::string s = StatusBlock(5, 12, {0, 17});
    ASSERT_EQ(s.size(), 8u + 32u);
    EXPECT_EQ(s.substr(0, 8), "05120000");
    EXPECT_EQ(s.substr(8, 4), "0017");
    // 31 codes exceed the minimum of 16, so the list grows to 31 * 2 = 62 characters.
    EXPECT_EQ(StatusBlock(0, 0, std::vector<int>(31, 1)).size(), 8u + 62u);
}

TEST(SharpImage, ParseCommandSplitsFields) {
    // The two empty fields after "71" have to survive, since fields are looked up by position.
    const auto cmd = ParseCommand("0/20-00/71///110000000000/");
    ASSERT_TRUE(cmd);
    EXPECT_EQ(cmd->sequence, '0');
    EXPECT_EQ(cmd->command, "20");
    EXPECT_EQ(cmd->subCommand, "00");
    EXPECT_EQ(cmd->fields, (std::vector<std::string>{"71", "", "", "110000000000"}));
    EXPECT_EQ(cmd->field(5), "");

    const auto bare = ParseCommand("0/99-00/");
    ASSERT_TRUE(bare);
    EXPECT_TRUE(bare->fields.empty());

    // In turn: empty, too short for a digit and a slash, no leading digit, no dash in the command.
    for (const char* bad : {"", "0", "X/99-00/", "0/9900/"})
        EXPECT_FALSE(ParseCommand(bad)) << bad;
}

} // namespace
} // namespace ecr::sim
