/*
 * Sends and receives the key and text programs through the shared fixture: rows are set, the send
 * is captured as blocks, and record characters are fed back and read as rows. Block 0 of a send is
 * the /HDR1/ header. A data block opens with ten characters: a four-digit hex byte offset, a
 * four-digit hex byte length and a two-digit mark that is 01 on the last block. Record data
 * follows at two hex characters a byte, so the tests strip ten characters from a sent block and
 * put 00 in front when they feed it back.
 */
#include "models/sharp450/Sharp450Keys.h"
#include "tests/models/sharp450/Sharp450TestSupport.h"

#include <gtest/gtest.h>

namespace ecr::test {
namespace {

using Sharp450Keys = Sharp450Test;

// The fill constructor of std::string repeats a single character, so codes such as FFFF need this;
// an n of zero or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

TEST_F(Sharp450Keys, AutoKeySequenceEndsWithFfffFromTheFirstEmptyKey) {
    tEcrPrg& keys = Prg("tEcrPrgSharp450AutoKey");
    // A record is 25 keys of two bytes, hence the length 0032 (50). Soft Key 2, 1280, goes out as
    // 0500. Soft Key 3 is zero, so it and the keys after it become FFFF, even Soft Key 4 with its
    // 257: two codes, then 23 fillers.
    SetRows(keys, {{{"Auto Key Num", "1"},
                    {"Soft Key 1", std::to_string(0x1B01)},
                    {"Soft Key 2", "1280"},
                    {"Soft Key 3", "0"},
                    {"Soft Key 4", "257"}}});
    const auto blocks = SendBlocks(keys);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0], "/HDR1/00D4" + std::string(46, '0'));
    EXPECT_EQ(blocks[1], "0000"
                         "0032"
                         "01"
                         "1B01"
                         "0500" +
                             Repeat("FFFF", 23));
}

TEST_F(Sharp450Keys, TenAutoKeysTravelInBlocksOf990Characters) {
    tEcrPrg& keys = Prg("tEcrPrgSharp450AutoKey");
    std::vector<TFieldValues> rows;
    for (int i = 1; i <= 10; ++i)
        rows.push_back({{"Auto Key Num", std::to_string(i)}, {"Soft Key 1", std::to_string(256 + i)}});
    // Ten records of 100 characters make 1000. The first data block takes 990 of them, 01EF (495)
    // bytes, and the second starts at offset 01EF with the 5 bytes left, so record 10 is split
    // across the two.
    SetRows(keys, rows);
    const auto blocks = SendBlocks(keys);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[1].size(), 10u + 990);
    EXPECT_EQ(blocks[1].substr(0, 10), "0000"
                                       "01EF"
                                       "00");
    EXPECT_EQ(blocks[2], "01EF"
                         "0005"
                         "01"
                         "FFFFFFFFFF");
    // Ten header characters and nine records of 100 put record 10 at 910; its key is 256 + 10 =
    // 266, hex 010A.
    EXPECT_EQ(blocks[1].substr(910, 4), "010A"); // key 1 of record 10
}

TEST_F(Sharp450Keys, ReceivedAutoKeyCharactersMakeOneRowAWholeGroup) {
    tEcrPrg& keys = Prg("tEcrPrgSharp450AutoKey");
    const std::string group1 = "0101"
                               "0102"
                               "FFFF"
                               "0103" +
                               Repeat("0104", 21);
    const std::string group2 = "0105" + Repeat("FFFF", 24);
    // 250 characters over two blocks: the last 50 are an incomplete group.
    const std::string stream = group1 + group2 + std::string(50, '1');
    // The cut at 150 falls inside group 2 (characters 100 to 199), so row 2 comes out right only
    // if blocks are joined before they are split into groups.
    Receive(keys, {ReceivedHeader(0, 0xD4, 0, {}), ReceivedData(2, "00" + stream.substr(0, 150), false),
                   ReceivedData(3, "00" + stream.substr(150))});
    TTable& t = keys.OpenPrgTable();
    // FFFF in third place ends row 1: its later keys read as 0 although the group still holds 0103
    // and 0104 there.
    EXPECT_EQ(
        Rows(t, {"Auto Key Num", "Soft Key 1", "Soft Key 2", "Soft Key 3", "Soft Key 4", "Soft Key 25"}),
        (std::vector<std::string>{"1|257|258|0|0|0", "2|261|0|0|0|0"}));
}

TEST_F(Sharp450Keys, AReceivedAutoKeyOfTheWidestCodeLiesWithinItsLimits) {
    tEcrPrg& keys = Prg("tEcrPrgSharp450AutoKey");
    // FFFE is the highest code below the FFFF end mark, so it must pass as a key and go out again
    // unchanged.
    const std::string group = "FFFE"
                              "0001" +
                              Repeat("FFFF", 23);
    Receive(keys, {ReceivedHeader(0, 0xD4, 0, {}), ReceivedData(2, "00" + group)});
    TTable& t = keys.OpenPrgTable();
    ASSERT_EQ(t.RecordCount(), 1);
    t.First();
    EXPECT_EQ(keys.RowRefusal(t), "");
    EXPECT_EQ(SendBlocks(keys).at(1).substr(10), group);
}

TEST_F(Sharp450Keys, TransactionTextIsEightCharactersPaddedWithBlanks) {
    tEcrPrg& texts = Prg("tEcrPrgSharp450TransactionText");
    SetRows(texts, {{{"Number", "1"}, {"Descriptor", "CASH"}}, {{"Number", "2"}, {"Descriptor", "CHECK"}}});
    const auto blocks = SendBlocks(texts);
    ASSERT_EQ(blocks.size(), 2u);
    // Length 0010 is 16 bytes, two texts of eight. CASH takes four blanks (20) and CHECK three,
    // and the blanks are gone again when the rows are read back.
    EXPECT_EQ(blocks[1], "0000"
                         "0010"
                         "01"
                         "43415348"
                         "20202020"
                         "434845434B"
                         "202020");
    Receive(texts, {ReceivedHeader(0, 0xD6, 0, {}), ReceivedData(2, "00" + blocks[1].substr(10))});
    TTable& t = texts.OpenPrgTable();
    EXPECT_EQ(Rows(t, {"Number", "Descriptor"}), (std::vector<std::string>{"1|CASH", "2|CHECK"}));
}

TEST_F(Sharp450Keys, DirectKeysByType) {
    tEcrPrg& keys = Prg("tEcrPrgSharp450DirectKey");
    SetRows(keys, {{{"Number", "1"}, {"Type", "2"}, {"Code", "1234"}},
                   {{"Number", "2"}, {"Type", "1"}, {"Code", "7"}},
                   {{"Number", "3"}, {"Type", "0"}, {"Code", "55"}}});
    const auto blocks = SendBlocks(keys);
    ASSERT_EQ(blocks.size(), 2u);
    // Three bytes a key: type 2 sends its code as six digits, type 1 puts FE before four digits,
    // and type 0 sends FF0000 whatever its code, so the 55 reads back as 0.
    EXPECT_EQ(blocks[1].substr(10), "001234"
                                    "FE0007"
                                    "FF0000");
    Receive(keys, {ReceivedHeader(0, 0xD5, 0, {}), ReceivedData(2, "00" + blocks[1].substr(10))});
    TTable& t = keys.OpenPrgTable();
    EXPECT_EQ(Rows(t, {"Number", "Type", "Code"}), (std::vector<std::string>{"1|2|1234", "2|1|7", "3|0|0"}));
}

TEST_F(Sharp450Keys, LogoAndSlipTextsAreTwentyFourCharacterLines) {
    tEcrPrg& logo = Prg("tEcrPrgSharp450LogoText");
    // Each line is 48 characters: two letters as four hex characters and 44 zeros. Zero bytes end
    // the text on receipt, and the row number comes from the line's position.
    Receive(logo, {ReceivedHeader(0, 0xD2, 0, {}),
                   ReceivedData(2, "00" + std::string("4849") + std::string(44, '0') + "4F4B" +
                                       std::string(44, '0'))});
    TTable& t = logo.OpenPrgTable();
    EXPECT_EQ(Rows(t, {"Number", "Logo"}), (std::vector<std::string>{"1|HI", "2|OK"}));
    tEcrPrg& slip = Prg("tEcrPrgSharp450SlipVPText");
    EXPECT_EQ(slip.PrgName(), "Slip VP Text");
    EXPECT_EQ(slip.MaxRecsInBlk(), 6);
    // Logo 2 is left unset and still takes its 48 zeros, which keeps Logo 3 at its place.
    SetRows(slip, {{{"Logo 1", "A"}, {"Logo 3", "C"}}});
    const auto blocks = SendBlocks(slip);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].substr(10),
              "41" + std::string(46, '0') + std::string(48, '0') + "43" + std::string(46, '0'));
}

} // namespace
} // namespace ecr::test
