// The 750 programming-table base: the header block, the data blocks of a send
// with their leading fields and end mark, the decoding of received blocks, the
// record count of a block and the blank records of a new table.
#include "core/framework/WorkFile.h"
#include "core/framework/sharp/EcrPrgSharpFileAlloc.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "platform/db/DataSet.h"
#include "tests/models/sharp750/Sharp750TestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>

namespace ecr {
namespace {

using test::Sharp750Test;
using test::tEcrPrgSharp750TestPair;

std::string Zeros(int n) {
    return std::string(static_cast<size_t>(n), '0');
}

std::string Hex2(int v) {
    char s[8];
    std::snprintf(s, sizeof s, "%02X", v);
    return s;
}

// The records "00", "01", ... of rows first .. first + count - 1.
std::string Pairs(int first, int count) {
    std::string s;
    for (int i = first; i < first + count; ++i) {
        s += char('0' + i / 10 % 10);
        s += char('0' + i % 10);
    }
    return s;
}

class EcrPrgSharp750Test : public Sharp750Test {};

// The header of a file program comes from the model's file-allocation row of
// its code, with first and last block "01" whatever the row holds; the width of
// field 20 only for a table with key text.
TEST_F(EcrPrgSharp750Test, FileProgramHeaderFromTheFileAllocationRow) {
    tEcrSharp750RAA1B model;
    tEcrPrgSharp750TestPair& prg = AddPair(model, 0x30);
    std::vector<int> widths(48, 0);
    widths[0] = 16;
    widths[1] = 4;
    widths[4] = 12;
    widths[20] = 5;
    AddFileAlloc(model, 0x30, 2, 100, 3, 9, widths);
    for (bool keyText : {false, true}) {
        SCOPED_TRACE(keyText ? "key text" : "no key text");
        prg.KeyText = keyText;
        tEcrBuf buf{};
        int blkNo = 0, blkLen = -1;
        prg.BufFromTbl(buf, blkNo, blkLen, prg.OpenPrgTable());
        EXPECT_EQ(blkNo, 1);
        ASSERT_EQ(blkLen, 120);
        const std::string expected = "/HDR1/"
                                     "30"
                                     "02"
                                     "0064"
                                     "000000"
                                     "01"
                                     "01"
                                     "10"
                                     "04"
                                     "00"
                                     "00"
                                     "0C"
                                     "00"
                                     "00" +
                                     Zeros(26) + (keyText ? "05" : "00") + Zeros(54);
        EXPECT_EQ(std::string(buf.data(), 120), expected);
        EXPECT_EQ(prg.FirstBlock, 1);
        EXPECT_EQ(prg.MaxBlock, 1);
        EXPECT_EQ(prg.FieldWidth[4], 24); // widths are kept in characters
    }
}

// A RAM program's header never consults the file-allocation table.
TEST_F(EcrPrgSharp750Test, RamProgramHeaderIsAllZeroWithItsCode) {
    tEcrSharp750RAC1B model;
    tEcrPrgSharp750TestPair& prg = AddPair(model, 0xC5);
    prg.KeyText = true;
    prg.FieldWidth[0] = 8;
    prg.Records = 7;
    AddFileAlloc(model, 0xC5, 4, 10, 1, 1, {3, 3, 3});
    FillPairs(prg, 0);
    const std::vector<std::string> blocks = SendBlocks(prg);
    ASSERT_EQ(blocks.size(), 1u); // an empty table sends the header only
    EXPECT_EQ(blocks[0], "/HDR1/00C5" + Zeros(110));
    EXPECT_EQ(prg.TableNumber, 0xC5);
    EXPECT_EQ(prg.Records, 0);
    EXPECT_EQ(prg.FieldWidth[0], 0);
}

TEST_F(EcrPrgSharp750Test, FileProgramDataBlockHasCountAndEndMark) {
    tEcrSharp750RAA1B model;
    tEcrPrgSharp750TestPair& prg = AddPair(model);
    FillPairs(prg, 3);
    const std::vector<std::string> blocks = SendBlocks(prg);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].size(), 120u);
    EXPECT_EQ(blocks[1], "0000"
                         "03"
                         "01"
                         "000102");
}

// Records a block: 242 characters of data (not the model's 244) on an RAA1B,
// 392 under RAC1A and RAC1B; only the table's last block carries "01".
struct BlockCase {
    const char* variant;
    std::function<std::unique_ptr<tEcr>()> make;
    int rows;
    std::vector<int> perBlock;
};

class BlockSplitTest : public Sharp750Test, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockSplitTest, RecordsPerBlockFollowTheVariant) {
    const BlockCase& c = GetParam();
    std::unique_ptr<tEcr> model = c.make();
    tEcrPrgSharp750TestPair& prg = AddPair(*model);
    FillPairs(prg, c.rows);
    const std::vector<std::string> blocks = SendBlocks(prg);
    ASSERT_EQ(blocks.size(), c.perBlock.size() + 1);
    int row = 0;
    for (size_t b = 0; b < c.perBlock.size(); ++b) {
        SCOPED_TRACE("data block " + std::to_string(b));
        const int k = c.perBlock[b];
        const bool last = b + 1 == c.perBlock.size();
        EXPECT_EQ(blocks[b + 1], "0000" + Hex2(k) + (last ? "01" : "00") + Pairs(row, k));
        row += k;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Variants, BlockSplitTest,
    ::testing::Values(
        BlockCase{"RAA1BFull", [] { return std::make_unique<tEcrSharp750RAA1B>(); }, 121, {121}},
        BlockCase{"RAA1B", [] { return std::make_unique<tEcrSharp750RAA1B>(); }, 250, {121, 121, 8}},
        BlockCase{"RAC1A", [] { return std::make_unique<tEcrSharp750RAC1A>(); }, 250, {196, 54}},
        BlockCase{"RAC1BFull", [] { return std::make_unique<tEcrSharp750RAC1B>(); }, 196, {196}}),
    [](const auto& info) { return std::string(info.param.variant); });

// A RAM program's blocks start with the byte offset of their first record and
// their byte count in place of "0000" and the record count.
TEST_F(EcrPrgSharp750Test, RamProgramBlocksCarryByteOffsetAndLength) {
    tEcrSharp750RAC1A model;
    tEcrPrgSharp750TestPair& prg = AddPair(model, 0xC0);
    FillPairs(prg, 200);
    const std::vector<std::string> blocks = SendBlocks(prg);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[1], "0000"
                         "C4"
                         "00" +
                             Pairs(0, 196));
    EXPECT_EQ(blocks[2], "00C4"
                         "04"
                         "01" +
                             Pairs(196, 4));
}

// Under a model whose RAM programs carry two more characters, the offset takes
// six characters and the records start at 10 of a sent block, 12 of a received one.
TEST_F(EcrPrgSharp750Test, RamProgramUnderAWiderModel) {
    test::tEcrSharpTestWide model;
    tEcrPrgSharp750TestPair& prg = AddPair(model, 0xD0);
    FillPairs(prg, 3);
    const std::vector<std::string> blocks = SendBlocks(prg);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0], "/HDR1/00D0" + Zeros(174));
    EXPECT_EQ(blocks[1], "000000"
                         "03"
                         "01"
                         "000102");

    TTable& t = prg.OpenPrgTable();
    t.EmptyTable();
    const std::string received = "S1"
                                 "0000000301"
                                 "1742"
                                 "9XC";
    tEcrBuf buf = MakeEcrBuf(received);
    prg.BlkCnt = 2;
    prg.BlkLen = static_cast<int>(received.size());
    prg.BufToTbl(t, buf);
    ASSERT_EQ(t.RecordCount(), 2);
    t.First();
    EXPECT_EQ(t.FieldByName("Hi").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("Lo").AsInteger(), 7);
    t.Next();
    EXPECT_EQ(t.FieldByName("Hi").AsInteger(), 4);
    EXPECT_EQ(t.FieldByName("Lo").AsInteger(), 2);
}

TEST_F(EcrPrgSharp750Test, ConversionErrorAbortsTheSend) {
    tEcrSharp750RAA1B model;
    tEcrPrgSharp750TestPair& prg = AddPair(model);
    FillPairs(prg, 1);
    TTable& t = prg.OpenPrgTable();
    t.Append();
    t.FieldByName("Hi").SetAsInteger(12); // two digits in a one-digit field
    t.FieldByName("Lo").SetAsInteger(0);
    t.Post();
    test::ScriptedMessages boxes;
    boxes.Expect("Got Exception Converting Data, Aborting");
    const std::vector<std::string> blocks = SendBlocks(prg);
    EXPECT_EQ(blocks.size(), 1u); // the header; the failed block ends the send
    EXPECT_TRUE(boxes.AllAnswered());

    // Through the work file the send fails: no partial file, LastSnt unchanged.
    boxes.Expect("Got Exception Converting Data, Aborting");
    prg.SetLastSnt(0);
    TWorkFile work(root / "send.wrk");
    EXPECT_THROW(prg.TblToWorkFile(work, true), EPrgTransferError);
    EXPECT_FALSE(std::filesystem::exists(root / "send.wrk"));
    EXPECT_EQ(prg.LastSnt(), 0);
}

// Block 1 is the header: it fills the file values and widths and adds no row;
// later blocks hold 10 characters before their records and 3 after them.
TEST_F(EcrPrgSharp750Test, ReceivedHeaderThenRecords) {
    tEcrSharp750RAA1B model;
    tEcrPrgSharp750TestPair& prg = AddPair(model);
    FillPairs(prg, 0);
    TTable& t = prg.OpenPrgTable();
    std::string header = "S1/HDR1/"
                         "30"
                         "02"
                         "0064"
                         "000000"
                         "01"
                         "03";
    header += "10"
              "05";
    header += Zeros(2 * 46);
    tEcrBuf buf = MakeEcrBuf(header);
    prg.BlkCnt = 1;
    prg.BlkLen = static_cast<int>(header.size());
    prg.BufToTbl(t, buf);
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(prg.FileNumber, 0x30);
    EXPECT_EQ(prg.TableNumber, 2);
    EXPECT_EQ(prg.Records, 100);
    EXPECT_EQ(prg.FirstBlock, 1);
    EXPECT_EQ(prg.MaxBlock, 3);
    EXPECT_EQ(prg.FieldWidth[0], 32);
    EXPECT_EQ(prg.FieldWidth[1], 10);

    const std::string data = "S100000301"
                             "050607"
                             "4AC";
    buf = MakeEcrBuf(data);
    prg.BlkCnt = 2;
    prg.BlkLen = static_cast<int>(data.size());
    prg.BufToTbl(t, buf);
    ASSERT_EQ(t.RecordCount(), 3);
    t.Last();
    EXPECT_EQ(t.FieldByName("Hi").AsInteger(), 0);
    EXPECT_EQ(t.FieldByName("Lo").AsInteger(), 7);
}

// 13 characters of a received block are framing (15 for a RAM program under a
// model with two extra characters); the rest must be whole records, no more
// than MaxRecsInBlk.
struct RecsCase {
    bool wide;
    uint8_t code;
    int length;
    int records; // -1: ERecMismatch
    const char* message;
};

class RecsInThisBlockTest : public Sharp750Test, public ::testing::WithParamInterface<RecsCase> {};

TEST_P(RecsInThisBlockTest, CountsRecordsOrRefusesTheBlock) {
    const RecsCase& c = GetParam();
    std::unique_ptr<tEcr> model;
    if (c.wide)
        model = std::make_unique<test::tEcrSharpTestWide>();
    else
        model = std::make_unique<tEcrSharp750RAA1B>();
    tEcrPrgSharp750TestPair& prg = AddPair(*model, c.code);
    if (c.records >= 0) {
        EXPECT_EQ(prg.RecsInThisBlock(c.length, prg.PrgRecSize(), prg.MaxRecsInBlk()), c.records);
        return;
    }
    try {
        prg.RecsInThisBlock(c.length, prg.PrgRecSize(), prg.MaxRecsInBlk());
        ADD_FAILURE() << "a block of " << c.length << " characters was accepted";
    } catch (const ERecMismatch& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, RecsInThisBlockTest,
    ::testing::Values(RecsCase{false, 0x30, 13, 0, ""}, RecsCase{false, 0x30, 15, 1, ""},
                      RecsCase{false, 0x30, 13 + 244, 122, ""},
                      RecsCase{false, 0x30, 16, -1, "Block Size Mismatch, got: 3\r  expecting: 244"},
                      RecsCase{false, 0x30, 13 + 246, -1, "Block Size Mismatch, got: 246\r  expecting: 244"},
                      RecsCase{false, 0xC0, 15, 1, ""}, RecsCase{true, 0xC0, 17, 1, ""},
                      RecsCase{true, 0x30, 17, 2, ""},
                      RecsCase{true, 0xC0, 16, -1, "Block Size Mismatch, got: 1\r  expecting: 992"}));

TEST_F(EcrPrgSharp750Test, MismatchedBlockWritesNoRow) {
    tEcrSharp750RAA1B model;
    tEcrPrgSharp750TestPair& prg = AddPair(model);
    FillPairs(prg, 0);
    TTable& t = prg.OpenPrgTable();
    const std::string data = "S100000301"
                             "050"
                             "4AC";
    tEcrBuf buf = MakeEcrBuf(data);
    prg.BlkCnt = 2;
    prg.BlkLen = static_cast<int>(data.size());
    EXPECT_THROW(prg.BufToTbl(t, buf), ERecMismatch);
    EXPECT_EQ(t.RecordCount(), 0);
}

// A new table holds the decoding of an all-"0" image: one record by default,
// several blocks' worth when the table asks for more than a block holds.
TEST_F(EcrPrgSharp750Test, InitTableDecodesBlankRecords) {
    for (int count : {1, 250}) {
        SCOPED_TRACE(count);
        tEcrSharp750RAA1B model;
        tEcrPrgSharp750TestPair& prg = AddPair(model);
        prg.DfltNumRecs = count;
        TTable& t = prg.OpenPrgTable();
        t.EmptyTable();
        prg.BlkLen = 77;
        prg.InitTable(t);
        EXPECT_EQ(prg.BlkLen, 77);
        ASSERT_EQ(t.RecordCount(), count);
        for (t.First(); !t.Eof(); t.Next()) {
            EXPECT_EQ(t.FieldByName("Hi").AsInteger(), 0);
            EXPECT_EQ(t.FieldByName("Lo").AsInteger(), 0);
        }
        prg.Table()->Close();
    }
}

} // namespace
} // namespace ecr
