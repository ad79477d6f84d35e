// The 600 keyboard (function list, rows kept on receive, white keys) and the
// graphic logos (a stream of characters split into rows of 90 and back).
#include "models/sharp600/EcrPrgSharp600Keyboard.h"
#include "platform/base/Ansi.h"
#include "tests/models/sharp600/tables/TablesTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace ecr {
namespace {

using test::Sharp600TablesTest;

// Checks the fixed list, the direct keys behind it and the sorted copy that adds INHIBIT. Since a
// set drops repeats, equal sizes show that no title occurs twice, so a search by title has one
// answer.
TEST(Sharp600KeyboardFunctions, TheFixedListAndTheDirectKeys) {
    const auto& f = tEcrPrgSharp600Keyboard::Functions();
    ASSERT_EQ(f.size(), 246u + 142u);
    EXPECT_EQ(f.front().title, "000 Key");
    EXPECT_EQ(f.front().code, 237);
    std::set<std::string> titles;
    for (const auto& k : f)
        titles.insert(k.title);
    EXPECT_EQ(titles.size(), f.size());
    // Returns -1 for a title that is not in the list, which no expected code below equals.
    auto code = [&f](const std::string& title) {
        for (const auto& k : f)
            if (k.title == title)
                return k.code;
        return -1;
    };
    EXPECT_EQ(code("00 Key"), 256 + 10);
    EXPECT_EQ(code("PRICE SHIFT"), 20 * 256 + 10);
    // The plain "AUTO" is number 1 of group 35, 8961, and "AUTO 25" is number 25 of the same
    // group, 8985.
    EXPECT_EQ(code("AUTO"), 35 * 256 + 1);
    EXPECT_EQ(code("AUTO 25"), 35 * 256 + 25);
    EXPECT_EQ(code("PLU MENU50"), 77 * 256 + 50);
    EXPECT_EQ(code("FNC MENU"), 107 * 256);
    EXPECT_EQ(code("Direct Key 142"), 142);
    const auto sorted = tEcrPrgSharp600Keyboard::SortedFunctions();
    ASSERT_EQ(sorted.size(), f.size() + 1);
    // Each entry is compared with the one before it, so the loop starts at 1; equal neighbours are
    // allowed.
    for (size_t i = 1; i < sorted.size(); ++i)
        EXPECT_LE(AnsiCompareText(sorted[i - 1].title, sorted[i].title), 0) << sorted[i].title;
    EXPECT_EQ(
        std::count_if(sorted.begin(), sorted.end(),
                      [](const TSharp600KeyFunction& k) { return k.title == "INHIBIT" && k.code == 65535; }),
        1);
}

// A received record carries only the key's code. A row that exists keeps its Title and Color,
// while its BtnType goes back to 0; rows that the block does not mention stay in the table.
TEST_F(Sharp600TablesTest, KeyboardReceiveKeepsTheLookOfItsRows) {
    auto& k = Prg("tEcrPrgSharp600Keyboard");
    EXPECT_EQ(k.PrgCode(), 195);
    EXPECT_EQ(k.MaxRecsInBlk(), 248);
    TTable& t = k.OpenPrgTable();
    ASSERT_EQ(t.RecordCount(), 141);
    EXPECT_EQ(t.FieldByName("Color").AsInteger(), 16777215);
    ASSERT_TRUE(t.Locate("Key Num", {2}));
    t.Edit();
    t.FieldByName("Title").SetAsString("MY KEY");
    t.FieldByName("Color").SetAsInteger(255);
    t.FieldByName("BtnType").SetAsInteger(3);
    t.Post();
    // Two records: positions 1 and 2.
    tEcrBuf buf = MakeEcrBuf(std::string(12, '0') + "0A01"
                                                    "FFFF"
                                                    "000",
                             '0');
    // BufToTbl is called directly here, so the block's count and length are set by hand
    // beforehand.
    k.BlkCnt = 2;
    k.BlkLen = 23;
    k.BufToTbl(t, buf);
    EXPECT_EQ(t.RecordCount(), 141);
    ASSERT_TRUE(t.Locate("Key Num", {2}));
    EXPECT_EQ(t.FieldByName("Key Code 1").AsInteger(), 65535);
    EXPECT_EQ(t.FieldByName("Title").AsString(), "MY KEY");
    EXPECT_EQ(t.FieldByName("Color").AsInteger(), 255);
    EXPECT_EQ(t.FieldByName("BtnType").AsInteger(), 0);
    ASSERT_TRUE(t.Locate("Key Num", {1}));
    EXPECT_EQ(t.FieldByName("Key Code 1").AsInteger(), 0x0A01);
    // Into an empty table: new rows with white buttons.
    t.EmptyTable();
    k.BufToTbl(t, buf);
    // Only the rows in the block are made; the table is not filled up to 141.
    EXPECT_EQ(t.RecordCount(), 2);
    t.First();
    EXPECT_EQ(t.FieldByName("Color").AsInteger(), 16777215);
    EXPECT_EQ(t.FieldByName("FontName").AsString(), "Arial");
    EXPECT_EQ(t.FieldByName("FontSize").AsInteger(), 8);
}

// ---- Graphic logos --------------------------------------------------------------------------

// Row n's 90 characters: byte b is (n + b) mod 256.
std::string LogoRow(int n) {
    static const char* hex = "0123456789ABCDEF";
    std::string s;
    for (int b = 0; b < 45; ++b) {
        const int v = (n + b) % 256;
        s += hex[v >> 4];
        s += hex[v & 15];
    }
    return s;
}

// Received blocks of up to 990 characters (RAM blocks: 12 ahead, 3 after).
std::vector<std::string> LogoBlocks(const std::string& stream) {
    std::vector<std::string> blocks = {"/HDR1/" + std::string(178, '0') + "000"};
    // 990 characters are 11 whole rows, so no row is split between blocks. The last block is
    // shorter, as substr stops at the end of the stream.
    for (size_t at = 0; at < stream.size(); at += 990)
        blocks.push_back(std::string(12, '0') + stream.substr(at, 990) + "000");
    return blocks;
}

// Lists the line numbers in the table's order. It leaves the cursor at the end, so a caller has to
// find a row again before reading it.
std::vector<int> Lines(TTable& t) {
    std::vector<int> lines;
    for (t.First(); !t.Eof(); t.Next())
        lines.push_back(t.FieldByName("Line").AsInteger());
    return lines;
}

TEST_F(Sharp600TablesTest, GraphicLogoConstantsAndBlankTable) {
    tEcrPrgSharp600GraphicLogo2 two;
    EXPECT_EQ(two.PrgName(), "Graphic Logo 2");
    EXPECT_EQ(two.PrgCode(), 239);
    tEcrPrgSharp600GraphicLogo1 one;
    EXPECT_EQ(one.PrgName(), "Graphic Logo 1");
    EXPECT_EQ(one.PrgCode(), 238);
    EXPECT_EQ(one.MaxRecsInBlk(), 990);
    EXPECT_EQ(one.GetFormClass(), "TFrmEcrPrgSharp600GraphicLogo");
    // The 600 does not list them.
    EXPECT_EQ(model->FindPrgByClass("tEcrPrgSharp600GraphicLogo1"), nullptr);
}

// Adds the first logo to the model, which then owns it; prg only points to it and is taken before
// the move empties the unique pointer.
class Sharp600LogoTest : public Sharp600TablesTest {
protected:
    void SetUp() override {
        Sharp600TablesTest::SetUp();
        auto logo = std::make_unique<tEcrPrgSharp600GraphicLogo1>();
        prg = logo.get();
        model->AddPrg(std::move(logo));
    }
    tEcrPrgSharp600GraphicLogo1* prg = nullptr;
};

// The stand-by record has line -1, which is no picture line, and holds no data.
TEST_F(Sharp600LogoTest, ANewTableHoldsTheStandByRecord) {
    TTable& t = prg->OpenPrgTable();
    EXPECT_EQ(Lines(t), (std::vector<int>{-1}));
    EXPECT_TRUE(t.FieldByName("Data").IsNull() || t.FieldByName("Data").AsBytes().empty());
}

TEST_F(Sharp600LogoTest, ReceivedStreamBecomesRows) {
    ReceiveBlocks(*prg, LogoBlocks(LogoRow(1)));
    EXPECT_EQ(Lines(prg->OpenPrgTable()), (std::vector<int>{-1, 1}));

    std::string stream;
    for (int n = 1; n <= 130; ++n)
        stream += LogoRow(n);
    ReceiveBlocks(*prg, LogoBlocks(stream));
    TTable& t = prg->OpenPrgTable();
    std::vector<int> expected;
    for (int n = 1; n <= 130; ++n)
        expected.push_back(n);
    EXPECT_EQ(Lines(t), expected);
    ASSERT_TRUE(t.Locate("Line", {12}));
    const std::string data = t.FieldByName("Data").AsBytes();
    ASSERT_EQ(data.size(), 45u);
    EXPECT_EQ(static_cast<unsigned char>(data[0]), 12);
    EXPECT_EQ(static_cast<unsigned char>(data[44]), 56);

    // Sent back: exactly the 11,700 characters, 990 a block.
    const std::vector<std::string> blocks = SendBlocks(*prg);
    // 11700 characters at 990 a block are 11 full blocks and one of 810, with the header ahead of
    // them.
    ASSERT_EQ(blocks.size(), 1u + 12u);
    std::string sent;
    for (size_t b = 1; b < blocks.size(); ++b) {
        // The two characters at place 8 mark the last block with "01". The data starts right after
        // them, at place 10.
        EXPECT_EQ(blocks[b].substr(8, 2), b + 1 == blocks.size() ? "01" : "00");
        sent += blocks[b].substr(10);
    }
    EXPECT_EQ(sent.size(), 11700u);
    EXPECT_EQ(sent, stream);
}

} // namespace
} // namespace ecr
