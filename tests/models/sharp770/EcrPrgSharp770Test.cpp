// The 770 programming-table base: the "/HDR1/" header of a file and of a RAM
// file, send blocks and their heads, received blocks and the blank table.
#include "core/framework/EcrFnct.h"
#include "platform/db/Table.h"
#include "tests/models/sharp770/Sharp770TestSupport.h"

#include <gtest/gtest.h>

namespace ecr {
namespace {

using test::DataBlock;
using test::HeaderBlock;
using test::Sharp770Test;

// Builds tables of two-character records, turns them into send blocks or feeds received blocks in,
// and compares the results with literal text or rows. AddPair supplies a table for a file code,
// FillPairs stores a number of rows, and SendBlocks returns the header block first with the data
// blocks after it; Receive takes its blocks in that same order. Settings such as MaxRecs,
// ExtraWidth and the widths are made on the table before the transfer that uses them. Codes 0x30
// and 0x31 exercise the file layout, 0xC5 and 0xC6 the RAM file layout.
std::string Zeros(size_t n) {
    return std::string(n, '0');
}

TEST_F(Sharp770Test, EmptyTableSendsTheHeaderAlone) {
    auto& prg = AddPair();
    FillPairs(prg, 0);
    const auto blocks = SendBlocks(prg);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].size(), 184u);
}

// A file's header takes its values and first seven widths from the file's
// allocation row, always says first and last block 1, and clears widths 7..47.
TEST_F(Sharp770Test, FileHeaderFromTheAllocationRow) {
    auto& prg = AddPair(0x30);
    // Nonzero widths beforehand make the clearing visible: without them slots 7 to 47 would read 0
    // even if the send left them alone.
    prg.FieldWidth.fill(2);
    // The row gives 3 and 9 for the blocks and ten widths, so a header that copied them unchanged
    // would differ from the expected 0101 and seven widths.
    AddFileAlloc(0x30, 2, 0x1A5, 3, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    FillPairs(prg, 1);
    const auto blocks = SendBlocks(prg);
    ASSERT_EQ(blocks.size(), 2u);
    // File 30, table 02, 01A5 records, six zeros, blocks 01 and 01, then seven widths: 10 + 4 + 6
    // + 4 + 14 = 38 characters, and zeros fill the block to 184.
    EXPECT_EQ(blocks[0], "/HDR1/3002"
                         "01A5" +
                             Zeros(6) +
                             "0101"
                             "01020304050607" +
                             Zeros(184 - 38));
    EXPECT_EQ(prg.FileNumber, 0x30);
    EXPECT_EQ(prg.FirstBlock, 1);
    EXPECT_EQ(prg.MaxBlock, 1);
    // FieldWidth counts characters while the header counts bytes, two characters each: header
    // width 03 in slot 2 is stored as 6.
    for (int k = 0; k < 48; ++k)
        EXPECT_EQ(prg.FieldWidth[static_cast<size_t>(k)], k < 7 ? 2 * (k + 1) : 0) << k;
}

// Without an allocation row the header carries the values the table holds;
// the extra-width flag adds width slot 20 at 64.
TEST_F(Sharp770Test, FileHeaderWithoutRowAndWithExtraWidth) {
    auto& prg = AddPair(0x31);
    prg.ExtraWidth = true;
    prg.TableNumber = 5;
    prg.Records = 7;
    prg.FieldWidth[0] = 4;
    // 0x24 is 36 characters, so the header shows 18 bytes, written in hex as 12.
    prg.FieldWidth[20] = 0x24;
    FillPairs(prg, 1);
    const auto blocks = SendBlocks(prg);
    std::string expected = "/HDR1/3105"
                           "0007" +
                           Zeros(6) +
                           "0101"
                           "02" +
                           Zeros(12) + Zeros(184 - 38);
    // Widths start at 24 and take two characters each, so slot 20 lands at 24 + 2 * 20 = 64.
    expected.replace(64, 2, "12");
    EXPECT_EQ(blocks[0], expected);
}

TEST_F(Sharp770Test, RamHeaderCarriesOnlyTheCode) {
    auto& prg = AddPair(0xC5);
    prg.FieldWidth.fill(6);
    prg.Records = 3;
    FillPairs(prg, 1);
    const auto blocks = SendBlocks(prg);
    // Ten characters of tag and code plus 174 zeros keep the RAM header at the same 184 characters
    // as a file's header.
    EXPECT_EQ(blocks[0], "/HDR1/00C5" + Zeros(174));
    // Building the header also changes the table object: the code becomes the table number, and
    // the records and widths set above are reset.
    EXPECT_EQ(prg.TableNumber, 0xC5);
    EXPECT_EQ(prg.Records, 0);
    EXPECT_EQ(prg.FieldWidth[0], 0);
}

struct SendCase {
    const char* name;
    uint8_t code;
    int rows;
    int maxRecs; // 0: the model's rule
    std::vector<std::string> dataBlocks;
};

class SendBlocksTest : public Sharp770Test, public ::testing::WithParamInterface<SendCase> {};

TEST_P(SendBlocksTest, DataBlocks) {
    const SendCase& c = GetParam();
    auto& prg = AddPair(c.code);
    prg.MaxRecs = c.maxRecs;
    FillPairs(prg, c.rows);
    auto blocks = SendBlocks(prg);
    // Erasing from an empty vector is undefined, so the test stops here when nothing was sent.
    ASSERT_FALSE(blocks.empty());
    // The header block goes away so that the cases list data blocks alone.
    blocks.erase(blocks.begin());
    EXPECT_EQ(blocks, c.dataBlocks);
}

// A file block is four zeros, a two-digit record count, the last-block mark, then records at 8.
// ExactlyFull shows that four rows at four per block give one block marked 01, with no empty block
// after it. Split turns nine rows into 4 + 4 + 1, and the mark is 01 on the third alone. In
// RamFile the first four digits do move: the second block starts at byte 0004, after four one-byte
// records.
INSTANTIATE_TEST_SUITE_P(
    Sharp770, SendBlocksTest,
    ::testing::Values(SendCase{"ThreeRecords",
                               0x30,
                               3,
                               0,
                               {"0000"
                                "03"
                                "01"
                                "000102"}},
                      SendCase{"ExactlyFull",
                               0x30,
                               4,
                               4,
                               {"0000"
                                "04"
                                "01"
                                "00010203"}},
                      SendCase{"Split",
                               0x30,
                               9,
                               4,
                               {"0000"
                                "04"
                                "00"
                                "00010203",
                                "0000"
                                "04"
                                "00"
                                "04050607",
                                "0000"
                                "01"
                                "01"
                                "08"}},
                      // A RAM file: byte offset, byte count, last-block mark, then the records at 10.
                      SendCase{"RamFile",
                               0xC5,
                               6,
                               4,
                               {"0000"
                                "0004"
                                "00"
                                "00010203",
                                "0004"
                                "0002"
                                "01"
                                "0405"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Sharp770Test, SendCapacityIs992CharactersOfRecords) {
    auto& prg = AddPair(0x30);
    EXPECT_EQ(prg.SendCapacity(), 496); // 992 div 2, MaxRecsInBlk the same
    prg.MaxRecs = 100;
    EXPECT_EQ(prg.SendCapacity(), 100);
    // MaxRecs can lower the capacity but not raise it above what fits in the block.
    prg.MaxRecs = 600;
    EXPECT_EQ(prg.SendCapacity(), 496);
}

// A receive reads all 48 widths from the header block, and the records at 10
// (12 for a RAM file) of each later block.
TEST_F(Sharp770Test, ReceiveReadsHeaderAndRecords) {
    auto& prg = AddPair(0x30);
    std::vector<int> widths(48);
    for (int k = 0; k < 48; ++k)
        widths[static_cast<size_t>(k)] = k + 1;
    Receive(prg, {HeaderBlock(widths), DataBlock(2, "1234"), DataBlock(3, "56")});
    // Two characters make one record, the first digit Hi and the second Lo, so 1234 yields the
    // rows 1|2 and 3|4, and the rows of both data blocks are kept.
    EXPECT_EQ(PrgRows(prg, {"Hi", "Lo"}), (std::vector<std::string>{"1|2", "3|4", "5|6"}));
    for (int k = 0; k < 48; ++k)
        EXPECT_EQ(prg.FieldWidth[static_cast<size_t>(k)], 2 * (k + 1)) << k;

    // Both objects use one stored table, so it is emptied first; otherwise the rows of the file
    // receive would mix with those of the RAM receive.
    FillPairs(prg, 0);
    auto& ram = AddPair(0xC5); // the same Paradox table
    Receive(ram, {HeaderBlock({}), DataBlock(2, "7890", true, true)});
    EXPECT_EQ(PrgRows(ram, {"Hi", "Lo"}), (std::vector<std::string>{"7|8", "9|0"}));
}

TEST_F(Sharp770Test, ReceivedBlockOfPartRecordsIsRefused) {
    auto& prg = AddPair(0x30);
    // Three characters are one and a half records, which cannot be split into rows.
    EXPECT_THROW(Receive(prg, {HeaderBlock({}), DataBlock(2, "123")}), ERecMismatch);
    prg.MaxRecs = 2;
    // Six characters are three whole records, yet the block is refused because MaxRecs allows two.
    EXPECT_THROW(Receive(prg, {HeaderBlock({}), DataBlock(2, "123456")}), ERecMismatch);
}

TEST_F(Sharp770Test, BlankTableFromBlocksOfZeros) {
    auto& prg = AddPair(0x30);
    prg.DfltNumRecs = 5;
    prg.MaxRecs = 2;
    // Five default records at two per block need blocks of 2, 2 and 1; the exact row count shows
    // that the short last block is not padded to a full one.
    EXPECT_EQ(PrgRows(prg, {"Hi", "Lo"}), std::vector<std::string>(5, "0|0"));
}

TEST_F(Sharp770Test, BlankRamTableFromBlocksOfZeros) {
    auto& ram = AddPair(0xC6);
    ram.DfltNumRecs = 3;
    ram.MaxRecs = 2;
    // Three records at two per block end in a block of one, this time with the RAM layout, whose
    // records start further in.
    EXPECT_EQ(PrgRows(ram, {"Hi", "Lo"}), std::vector<std::string>(3, "0|0"));
}

} // namespace
} // namespace ecr
