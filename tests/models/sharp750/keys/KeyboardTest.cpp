// The keyboard table: its fresh 156 positions, the exact blocks a send
// writes, and a receive that updates the key codes in place.
#include "core/framework/WorkFile.h"
#include "models/sharp750/EcrPrgSharp750Keyboard.h"
#include "platform/db/DataSet.h"
#include "tests/models/sharp750/Sharp750TestSupport.h"
#include "tests/models/sharp750/keys/KeysTestSupport.h"

#include <gtest/gtest.h>

namespace ecr {
namespace {

using test::Sharp750Test;

// Exercises the keyboard program's table, its send and its receive on a model owned by the
// fixture. A row packs into four hex characters, two for each key code, and 98 rows fill a block,
// so the 156 rows go out as a header and two data blocks. Received records are matched to rows by
// position; they change the codes, reset BtnType and leave legend and colour alone. The helpers
// share one table cursor: Go, SetCodes and Int move it, and Table() sends it to the first row, so
// a test selects its row again after using them.
class KeyboardTest : public Sharp750Test {
protected:
    // EXPECT_NE is used because the ASSERT macros need a void function and this one returns a
    // reference.
    tEcrPrg& Keyboard() {
        tEcrPrg* p = model.FindPrgByClass("tEcrPrgSharp750Keyboard");
        EXPECT_NE(p, nullptr);
        return *p;
    }
    // The open table (opening moves to the first row).
    TTable& Table() { return Keyboard().OpenPrgTable(); }
    // Locate comes after Table(), whose move to the first row would otherwise undo the search.
    bool Go(int key) {
        TTable& t = Table();
        return t.Locate("Key Num", {TVariant(key)});
    }
    void SetCodes(int key, int code1, int code2) {
        TTable& t = Table();
        ASSERT_TRUE(Go(key));
        t.Edit();
        t.FieldByName("Key Code 1").SetAsInteger(code1);
        t.FieldByName("Key Code 2").SetAsInteger(code2);
        t.Post();
    }
    // Selects the row itself, so calls may come in any order; the cursor stays on that row
    // afterwards.
    int Int(int key, const char* field) {
        TTable& t = Table();
        EXPECT_TRUE(Go(key));
        return t.FieldByName(field).AsInteger();
    }
    // Data block `blkCnt` of records "0000" with `records` placed at their indexes.
    void ReceiveBlock(int blkCnt, int count, const std::vector<std::pair<int, std::string>>& records) {
        // Four characters per record, so index 4 starts at character 16. Indexes count from 0
        // within the block: index 4 of block 2 is Key Num 5, index 0 of block 3 is Key Num 99.
        std::string data(static_cast<size_t>(count) * 4, '0');
        for (const auto& [index, rec] : records)
            data.replace(static_cast<size_t>(index) * 4, 4, rec);
        test::Receive(Keyboard(), Table(), blkCnt, test::ReceivedBlock(data));
    }
    tEcrSharp750RAC1A model;
};

TEST_F(KeyboardTest, ConstantsAndTable) {
    tEcrPrg& k = Keyboard();
    EXPECT_EQ(k.PrgName(), "Keyboard");
    EXPECT_EQ(k.PrgCode(), 0xC3);
    EXPECT_EQ(k.PrgRecSize(), 4);
    EXPECT_EQ(k.GetDfltNumRecs(), 156);
    EXPECT_EQ(k.MaxRecsInBlk(), 98); // 392 / 4
    EXPECT_EQ(k.GetFormClass(), "TfrmEcrPrgSharp750Keyboard");
    EXPECT_EQ(k.GetDetailForm(), "");
    EXPECT_EQ(k.GetGrdRptForm(), "");
    // The cast to a reference throws std::bad_cast if the program is not a tEcrPrgSharp, which
    // fails the test.
    EXPECT_EQ(dynamic_cast<tEcrPrgSharp&>(k).GetPrgRjeCode(), "");
    const TTableDef def = k.TableDefinition();
    std::vector<std::string> names;
    for (const auto& f : def.fields)
        names.push_back(f.name);
    // Compared as an ordered list, so a moved field fails as well as a renamed one.
    EXPECT_EQ(names, (std::vector<std::string>{"Key Num", "Key Code 1", "Key Code 2", "BtnType", "Title",
                                               "Color", "FontName", "FontColor", "FontSize", "FontBold",
                                               "FontItalic", "FontUnderline", "FontStrikeOut", "Picture"}));
    ASSERT_EQ(def.indexes.size(), 1u);
    EXPECT_EQ(def.indexes[0].keyFields, std::vector<int>{1});
}

TEST_F(KeyboardTest, FreshTableHas156GreySingleKeys) {
    TTable& t = Table();
    ASSERT_EQ(t.RecordCount(), 156);
    int expected = 1;
    // Counting along with the walk shows that the key numbers run from 1 without gaps, in cursor
    // order.
    for (t.First(); !t.Eof(); t.Next(), ++expected) {
        EXPECT_EQ(t.FieldByName("Key Num").AsInteger(), expected);
        EXPECT_EQ(t.FieldByName("Key Code 1").AsInteger(), 0);
        EXPECT_EQ(t.FieldByName("Key Code 2").AsInteger(), 0);
        EXPECT_EQ(t.FieldByName("BtnType").AsInteger(), 0);
        EXPECT_EQ(t.FieldByName("Color").AsInteger(), 0x808080);
        EXPECT_EQ(t.FieldByName("FontName").AsString(), "Arial");
        EXPECT_EQ(t.FieldByName("FontSize").AsInteger(), 8);
        EXPECT_EQ(t.FieldByName("FontColor").AsInteger(), 0);
        EXPECT_FALSE(t.FieldByName("FontBold").AsBoolean());
        EXPECT_FALSE(t.FieldByName("FontStrikeOut").AsBoolean());
        // Null, not an empty string: no legend has been set yet, and the keyboard editor then
        // shows the function's name.
        EXPECT_TRUE(t.FieldByName("Title").IsNull());
        EXPECT_TRUE(t.FieldByName("Picture").IsNull());
    }
}

TEST_F(KeyboardTest, RecordImageIsTwoHexCodes) {
    struct Case {
        int code1, code2;
        const char* image;
    };
    // 35 is hex 23 and 25 is hex 19, giving 2319. Codes from 0 to 255 fit two upper-case digits,
    // with a leading zero below 16.
    const Case cases[] = {
        {0, 0, "0000"}, {1, 10, "010A"}, {255, 255, "FFFF"}, {35, 25, "2319"}, {77, 1, "4D01"}};
    for (const Case& c : cases) {
        SetCodes(1, c.code1, c.code2);
        // The encoder works on the current row, so row 1 is selected right before it.
        ASSERT_TRUE(Go(1));
        EXPECT_EQ(test::EncodeCurrentOver(Keyboard(), '.'), c.image) << c.code1 << "/" << c.code2;
    }
}

TEST_F(KeyboardTest, SendWritesRamHeaderAndTwoDataBlocks) {
    // Keys 1 and 98 are the ends of the first data block, 99 and 156 those of the second, so a
    // record shifted across the boundary shows up.
    SetCodes(1, 255, 255);
    SetCodes(2, 1, 10);
    SetCodes(98, 5, 2);
    SetCodes(99, 35, 25);
    SetCodes(156, 77, 10);
    const std::vector<std::string> blocks = SendBlocks(Keyboard());
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0], "/HDR1/00C3" + std::string(110, '0'));
    // Byte offset 0, 196 bytes (98 records), not last.
    std::string first = "0000C400FFFF010A" + std::string(95 * 4, '0') + "0502";
    // The prefix is the offset in four hex digits, the length in two and the last-block flag in
    // two: 0000, C4, 00. The records add up to 2 + 95 + 1 = 98.
    EXPECT_EQ(blocks[1], first);
    // Byte offset 196, 116 bytes (58 records), last.
    std::string second = "00C474012319" + std::string(56 * 4, '0') + "4D0A";
    // The prefix reads 00C4, 74, 01: this block starts where the first one's 196 bytes end. Its
    // records are 1 + 56 + 1 = 58.
    EXPECT_EQ(blocks[2], second);
}

TEST_F(KeyboardTest, ReceiveUpdatesCodesAndKeepsTheLook) {
    TTable& t = Table();
    // Key 5 gets a look of its own, to tell which fields a receive leaves alone.
    ASSERT_TRUE(Go(5));
    t.Edit();
    t.FieldByName("Title").SetAsString("Cash");
    t.FieldByName("Color").SetAsInteger(0x0000FF);
    t.FieldByName("BtnType").SetAsInteger(2);
    t.FieldByName("FontSize").SetAsInteger(12);
    t.FieldByName("FontBold").SetAsBoolean(true);
    t.Post();
    // With row 100 gone, the second data block has to insert it instead of updating it.
    ASSERT_TRUE(Go(100));
    t.Delete();

    // Data blocks are numbered from 2. Here 0A01 at index 4 sets key 5 to 10/1; in the next block
    // 4D0A at index 1 sets key 100 to 77/10.
    ReceiveBlock(2, 98, {{0, "FFFF"}, {4, "0A01"}, {97, "1304"}});
    ReceiveBlock(3, 58, {{0, "2319"}, {1, "4D0A"}, {57, "0105"}});

    EXPECT_EQ(t.RecordCount(), 156);
    struct Case {
        int key, code1, code2;
    };
    const Case cases[] = {{1, 255, 255}, {5, 10, 1},  {98, 19, 4}, {99, 35, 25},
                          {100, 77, 10}, {156, 1, 5}, {2, 0, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(Int(c.key, "Key Code 1"), c.code1) << c.key;
        EXPECT_EQ(Int(c.key, "Key Code 2"), c.code2) << c.key;
        // The type is reset even for key 5, which was set to 2 above.
        EXPECT_EQ(Int(c.key, "BtnType"), 0) << c.key;
    }
    // Int has moved the shared cursor, so key 5 is selected again before t is read.
    ASSERT_TRUE(Go(5));
    EXPECT_EQ(t.FieldByName("Title").AsString(), "Cash");
    EXPECT_EQ(t.FieldByName("Color").AsInteger(), 0x0000FF);
    EXPECT_EQ(t.FieldByName("FontSize").AsInteger(), 12);
    EXPECT_TRUE(t.FieldByName("FontBold").AsBoolean());
    // The inserted position gets the look defaults.
    ASSERT_TRUE(Go(100));
    EXPECT_EQ(t.FieldByName("FontName").AsString(), "Arial");
    EXPECT_EQ(t.FieldByName("FontSize").AsInteger(), 8);
    EXPECT_EQ(t.FieldByName("Color").AsInteger(), 0x808080);
    EXPECT_FALSE(t.FieldByName("FontItalic").AsBoolean());
    EXPECT_TRUE(t.FieldByName("Title").IsNull());
}

// 7 and 256 share no factor and there are fewer than 256 keys, so the second code differs for
// every key and a misplaced record cannot go unnoticed. Key 100, for example, gets 22 and 700 %
// 256 = 188.
TEST_F(KeyboardTest, SentBlocksReceiveBackUnchanged) {
    for (int key = 1; key <= 156; ++key)
        SetCodes(key, key % 78, (key * 7) % 256);
    const std::vector<std::string> blocks = SendBlocks(Keyboard());
    ASSERT_EQ(blocks.size(), 3u);
    // Cleared so that the values checked below have to come from the received blocks.
    for (int key = 1; key <= 156; ++key)
        SetCodes(key, 0, 0);
    for (int b = 1; b <= 2; ++b) {
        // Drops the eight characters of offset, length and flag, leaving just the records.
        std::string data = blocks[static_cast<size_t>(b)].substr(8);
        test::Receive(Keyboard(), Table(), b + 1, test::ReceivedBlock(data));
    }
    for (int key = 1; key <= 156; ++key) {
        EXPECT_EQ(Int(key, "Key Code 1"), key % 78);
        EXPECT_EQ(Int(key, "Key Code 2"), (key * 7) % 256);
    }
}

} // namespace
} // namespace ecr

namespace ecr {
namespace {

// A receive through the work file keeps the rows it does not get and their look.
TEST_F(KeyboardTest, WorkFileReceiveKeepsTheTable) {
    TTable& t = Table();
    ASSERT_TRUE(Go(20));
    t.Edit();
    t.FieldByName("Title").SetAsString("TAX");
    t.FieldByName("BtnType").SetAsInteger(3);
    t.Post();
    // Key 150 lies beyond the 98 records of the single data block written below.
    SetCodes(150, 28, 0);

    TWorkFile wf(root / "receive.ECR");
    wf.Rewrite();
    wf.AppendBlock("S1/HDR1/00C3" + std::string(110, '0') + "4AC");
    std::string data(98 * 4, '0');
    // Index 19 is Key Num 20, and 1C00 decodes to 28/0.
    data.replace(19 * 4, 4, "1C00");
    wf.AppendBlock("S1" + std::string(8, '0') + data + "4AC");
    // Written after the last block has been appended, so that the count covers both.
    wf.WriteCount();
    Keyboard().WorkFileToTbl(wf);

    // The file brings 98 records; the other 58 rows have to survive the receive.
    EXPECT_EQ(Table().RecordCount(), 156);
    EXPECT_EQ(Int(20, "Key Code 1"), 28);
    EXPECT_EQ(Int(20, "BtnType"), 0);
    TTable& reopened = Table();
    ASSERT_TRUE(Go(20));
    EXPECT_EQ(reopened.FieldByName("Title").AsString(), "TAX");
    EXPECT_EQ(Int(150, "Key Code 1"), 28); // not in the received blocks: kept
    EXPECT_GT(Keyboard().LastSvd(), 0);
}

} // namespace
} // namespace ecr
