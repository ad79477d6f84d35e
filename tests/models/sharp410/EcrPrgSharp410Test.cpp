// The 410 programming-table base: the "/HDR1/" blocks of file and RAM
// programs, the data blocks of a send with their leading fields and end mark,
// received blocks and headers, and a send that fails while encoding.
#include "core/framework/Ecr.h"
#include "core/framework/sharp/SharpCodecs.h"
#include "models/sharp410/Sharp410Tables.h"
#include "platform/db/DataSet.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/sharp410/Sharp410TestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace ecr {
namespace {

using namespace ecr::layout;

std::string Zeros(int n) {
    return std::string(static_cast<size_t>(n), '0');
}

// A RAM table of one-digit records, 990 to a block.
class tEcrPrgSharp410TestDigit : public tEcrPrgSharp410 {
public:
    uint8_t PrgCode() const override { return 0xF0; }
    int MaxRecsInBlk() const override { return 990; }
    int GetPrgRecSize() const override { return 1; }
    TTableDef TableDefinition() const override { return {{}, {{"Digit", pxShort}}, {}}; }
    const TRecordLayout* RecordLayout() const override {
        static const TRecordLayout layout("Digit", {Bcd(0, 1, "Digit")});
        return &layout;
    }
};

class EcrPrgSharp410Test : public test::Sharp410Test {
protected:
    void SetUp() override {
        Sharp410Test::SetUp();
        TEcrModelTable table;
        table.prgs = {EcrClass<tEcrPrgSharp410TestDigit, tEcrPrgSharp410>()};
        RegisterEcrModels(table);
    }
    void FillDepts(tEcrPrg& prg, int rows) {
        FillRows(prg, rows, [](TDataSet& t, int i) {
            t.FieldByName("Dept Code").SetAsInteger(i + 1);
            t.FieldByName("Descriptor").SetAsString("DEPT");
        });
    }
};

TEST_F(EcrPrgSharp410Test, FileProgramHeaderCarriesTheTablesOwnHalvedWidths) {
    tEcrSharp410 model;
    tEcrPrgSharp410& dept = Prg(model, "tEcrPrgSharp410Dept");
    dept.Records = 77; // whatever was there: the header's count is 0
    tEcrBuf buf{};
    int blkNo = 0, blkLen = -1;
    dept.BufFromTbl(buf, blkNo, blkLen, dept.OpenPrgTable());
    EXPECT_EQ(blkNo, 1);
    ASSERT_EQ(blkLen, 56);
    EXPECT_EQ(std::string(buf.data(), 56), "/HDR1/"
                                           "01"
                                           "00"
                                           "0000"
                                           "000000"
                                           "01"
                                           "01"
                                           "01070003100000000909000000000000");
}

TEST_F(EcrPrgSharp410Test, RamProgramHeaderHoldsOnlyItsCodeAsTableNumber) {
    tEcrSharp420 model;
    tEcrPrgSharp410& srv = Prg(model, "tEcrPrgSharp420SRVParameter");
    srv.FieldWidth[3] = 40; // left from a receive: a RAM header carries none
    const std::vector<std::string> blocks = SendBlocks(srv);
    ASSERT_FALSE(blocks.empty());
    EXPECT_EQ(blocks[0], "/HDR1/00C1" + Zeros(46));
    EXPECT_EQ(srv.FieldWidth[3], 0);
}

// Department records are 90 characters, 11 a block; the blocks carry "0000",
// the record count and the end mark ahead of their records.
TEST_F(EcrPrgSharp410Test, FileProgramDataBlocks) {
    struct Case {
        int rows;
        std::vector<std::pair<int, std::string>> blocks; // length and first 8 characters after the header
    };
    const Case cases[] = {
        {25, {{998, "00000B00"}, {998, "00000B00"}, {278, "00000301"}}},
        {11, {{998, "00000B01"}}},
        {1, {{98, "00000101"}}},
        {0, {}},
    };
    tEcrSharp410 model;
    tEcrPrgSharp410& dept = Prg(model, "tEcrPrgSharp410Dept");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        FillDepts(dept, c.rows);
        const std::vector<std::string> blocks = SendBlocks(dept);
        ASSERT_EQ(blocks.size(), c.blocks.size() + 1);
        EXPECT_EQ(blocks[0].size(), 56u);
        for (size_t i = 0; i < c.blocks.size(); ++i) {
            EXPECT_EQ(blocks[i + 1].size(), static_cast<size_t>(c.blocks[i].first));
            EXPECT_EQ(blocks[i + 1].substr(0, 8), c.blocks[i].second);
        }
        if (c.rows > 0) {
            EXPECT_EQ(blocks[1].substr(8, 2), "01"); // the first department's code
        }
    }
}

// A RAM block begins with the byte offset of its first record and its byte count.
TEST_F(EcrPrgSharp410Test, RamProgramDataBlocksCarryOffsetAndByteCount) {
    tEcrSharp410 model;
    model.AddPrg(std::make_unique<tEcrPrgSharp410TestDigit>());
    tEcrPrgSharp410& digits = Prg(model, "tEcrPrgSharp410TestDigit");
    FillRows(digits, 1000, [](TDataSet& t, int i) { t.FieldByName("Digit").SetAsInteger(i % 10); });
    const std::vector<std::string> blocks = SendBlocks(digits);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[1].size(), 10u + 990u);
    EXPECT_EQ(blocks[1].substr(0, 13), "000001EF00012");
    EXPECT_EQ(blocks[2], "01EF000501" + std::string("0123456789"));
}

TEST_F(EcrPrgSharp410Test, OneRecordRamTableGoesAsOneBlock) {
    tEcrSharp410 model;
    tEcrPrgSharp410& srv = Prg(model, "tEcrPrgSharp410SRVParameter");
    FillRows(srv, 1, [](TDataSet& t, int) { t.FieldByName("Tax 1 2 Method").SetAsInteger(0); });
    const std::vector<std::string> blocks = SendBlocks(srv);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].size(), 138u);
    EXPECT_EQ(blocks[1].substr(0, 10), "0000004001");
}

// A received block holds 10 characters (12 for RAM) ahead of its records and 3
// after them; anything but whole records is refused.
TEST_F(EcrPrgSharp410Test, ReceivedBlocksOfWholeRecords) {
    tEcrSharp410 model;
    tEcrPrgSharp410& cashier = Prg(model, "tEcrPrgSharp410Cashier");
    TTable& t = cashier.OpenPrgTable();
    t.EmptyTable();
    tEcrBuf buf;
    buf.fill('0');
    for (int i = 0; i < 3; ++i)
        PutChars(buf, 10 + 26 * i, "0" + std::to_string(i + 1) + "1234000041424320202020202020");
    cashier.BlkCnt = 2;
    cashier.BlkLen = 13 + 3 * 26;
    cashier.BufToTbl(t, buf);
    EXPECT_EQ(t.RecordCount(), 3);
    t.Last();
    EXPECT_EQ(t.FieldByName("Cashier Num").AsInteger(), 3);
    EXPECT_EQ(t.FieldByName("Code").AsInteger(), 1234);

    cashier.BlkLen = 13 + 3 * 26 + 1;
    EXPECT_THROW(cashier.BufToTbl(t, buf), ERecMismatch);
    cashier.BlkLen = 13 + 39 * 26; // one more than a block holds
    EXPECT_THROW(cashier.BufToTbl(t, buf), ERecMismatch);
    EXPECT_EQ(t.RecordCount(), 3);
}

// Block 1 is the register's header: it stores nothing and its widths decide
// the PLU record size until the next send header sets the table's own.
TEST_F(EcrPrgSharp410Test, ReceivedHeaderSetsTheWidthsOfAVariableRecord) {
    tEcrSharp410 model;
    tEcrPrgSharp410& plu = Prg(model, "tEcrPrgSharp410PLU");
    EXPECT_EQ(plu.PrgRecSize(), 0);
    EXPECT_EQ(plu.MaxRecsInBlk(), 0);
    TTable& t = plu.OpenPrgTable();
    tEcrBuf buf;
    buf.fill('0');
    PutChars(buf, 0,
             "\x02"
             "0/HDR1/110000050000000102"
             "03080000100004");
    plu.BlkCnt = 1;
    plu.BlkLen = 63;
    plu.BufToTbl(t, buf);
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(plu.Records, 5);
    EXPECT_EQ(plu.FirstBlock, 1);
    EXPECT_EQ(plu.MaxBlock, 2);
    EXPECT_EQ(plu.FieldWidth[0], 6);
    EXPECT_EQ(plu.FieldWidth[1], 16);
    EXPECT_EQ(plu.FieldWidth[3], 0);
    EXPECT_EQ(plu.FieldWidth[4], 32);
    EXPECT_EQ(plu.FieldWidth[6], 8);
    EXPECT_EQ(plu.PrgRecSize(), 6 + 16 + 32 + 8);

    plu.BlkLen = 40; // too short to hold the widths
    EXPECT_THROW(plu.BufToTbl(t, buf), ERecMismatch);

    plu.SetFieldWidths();
    EXPECT_EQ(plu.PrgRecSize(), 146);
    EXPECT_EQ(plu.MaxRecsInBlk(), 6);
}

TEST_F(EcrPrgSharp410Test, ASendThatCannotEncodeEndsWithTheMessage) {
    test::ScriptedMessages messages;
    messages.Expect("Got Exception Converting Data, Aborting");
    tEcrSharp410 model;
    tEcrPrgSharp410& dept = Prg(model, "tEcrPrgSharp410Dept");
    FillRows(dept, 2, [](TDataSet& t, int i) {
        t.FieldByName("Dept Code").SetAsInteger(i + 1);
        t.FieldByName("Price").SetAsFloat(i == 1 ? 10000.0 : 1.0); // six digits hold 9999.99
    });
    const std::vector<std::string> blocks = SendBlocks(dept);
    EXPECT_EQ(blocks.size(), 1u); // the header only
    EXPECT_TRUE(messages.AllAnswered());
}

TEST_F(EcrPrgSharp410Test, ATableOfNoSharpModelCannotBeSent) {
    tEcrPrgSharp410Dept dept;
    tEcrBuf buf{};
    int blkNo = 0, blkLen = 0;
    TTable& t = dept.OpenPrgTable();
    EXPECT_THROW(dept.BufFromTbl(buf, blkNo, blkLen, t), ui::EInvalidCast);
}

} // namespace
} // namespace ecr
