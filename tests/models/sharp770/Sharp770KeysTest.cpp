// The 770's function keys (the option stream over blocks 2 to 5 and back)
// and its keyboard (codes updated in place, the look of each key kept).
#include "models/sharp770/Sharp770Keys.h"
#include "platform/db/Table.h"
#include "tests/models/sharp770/Sharp770TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace ecr {
namespace {

using test::DataBlock;
using test::HeaderBlock;
using test::Sharp770Test;

// A stream of 3,150 hexadecimal characters that differs from position to position.
std::string FuncKeyImage() {
    static const char* hex = "0123456789ABCDEF";
    std::string image;
    // Seven is odd, so 16 characters in a row take 16 different digits, and p / 16 moves the next
    // run on by one: p = 0, 1, 2 give 0, 7, E, and p = 16 gives 113 % 16 = 1. The pattern repeats
    // after 256 characters, so a key read a few characters off its place shows up in the
    // comparison.
    for (int p = 0; p < kSharp770FuncKeyImageSize; ++p)
        image += hex[(p * 7 + p / 16) % 16];
    return image;
}

// Cuts the stream the way a receive delivers it, a header and then data blocks numbered from 2.
// 3,150 is 3 * 990 + 180, so blocks 2 to 4 are full and block 5 holds 180 characters. The
// last-block flag is set where at + 990 reaches the end: at 1980 that gives 2970, still short, and
// at 2970 it gives 3960.
std::vector<std::string> FuncKeyBlocks(const std::string& image) {
    std::vector<std::string> blocks = {HeaderBlock({})};
    for (size_t at = 0, n = 2; at < image.size(); at += 990, ++n)
        blocks.push_back(
            DataBlock(static_cast<int>(n), image.substr(at, 990), at + 990 >= image.size(), true));
    return blocks;
}

// A key starts where the lengths before it end: key 2 at 136, key 10 at 9 * 136 = 1224. The listed
// keys sit where the key length changes, so a wrong length moves a later start. Key 70 is one past
// the last key, and its start must equal the stream's 3,150 characters.
TEST(Sharp770FuncKeyStream, KeysFollowEachOtherWithoutGaps) {
    const std::pair<int, int> starts[] = {{1, 0},     {2, 136},   {10, 1224}, {19, 2412}, {23, 2444},
                                          {30, 2458}, {31, 2488}, {50, 3058}, {51, 3068}, {55, 3100},
                                          {67, 3124}, {68, 3132}, {69, 3140}, {70, 3150}};
    for (const auto& [key, start] : starts)
        EXPECT_EQ(Sharp770FuncKeyStart(key), start) << key;
    // Numbers outside 1 to 69 have length 0 rather than an error.
    EXPECT_EQ(Sharp770FuncKeyLength(0), 0);
    EXPECT_EQ(Sharp770FuncKeyLength(70), 0);
}

TEST(Sharp770FuncKeyStream, TitlesAndForms) {
    using K = TSharp770FuncKeyKind;
    // The cases sit mostly at the first or last key of a group, where an off-by-one in the key
    // ranges would give a neighbour's title or kind. Keys 23 and 24 lie inside the range but have
    // neither title nor kind, the same answer as key 70 beyond the end.
    const struct {
        int key;
        const char* title;
        K kind;
    } cases[] = {{1, "%1", K::Percent},
                 {9, "%9", K::Percent},
                 {10, "(-)1", K::Discount},
                 {22, "Conversion 4", K::Conversion},
                 {23, "", K::None},
                 {24, "", K::None},
                 {25, "Manual Tax", K::RaPo},
                 {27, "RA2", K::RaPo},
                 {29, "PO2", K::RaPo},
                 {31, "Cash 2", K::CashTender},
                 {35, "Check 4", K::Tender},
                 {43, "Charge 8", K::Tender},
                 {44, "Employee Charge", K::EmplChg},
                 {46, "Final", K::Service},
                 {49, "Eat In 3", K::EatIn},
                 {50, "CID Halo", K::CID},
                 {51, "Check Cashing 1 Halo", K::CaChkHalo},
                 {58, "Check Cashing CAT 4", K::CaChkCat},
                 {59, "Check Cashing CATF 1", K::CaChkCatF},
                 {66, "Check Cashing CATR 4", K::CaChkCatr},
                 {67, "Check Change Halo", K::ChkChangeHalo},
                 {68, "Tip", K::Tip},
                 {69, "Gratuity", K::Gratuity},
                 {70, "", K::None}};
    for (const auto& c : cases) {
        EXPECT_EQ(Sharp770FuncKeyTitle(c.key), c.title) << c.key;
        EXPECT_EQ(Sharp770FuncKeyKind(c.key), c.kind) << c.key;
    }
}

TEST_F(Sharp770Test, FuncKeysReceiveOneRowAKey) {
    tEcrPrg& prg = Prg("tEcrPrgSharp770FuncKeys");
    EXPECT_EQ(prg.OpenPrgTable().RecordCount(), 0); // a new table has no rows
    const std::string image = FuncKeyImage();
    Receive(prg, FuncKeyBlocks(image));
    TTable& t = prg.OpenPrgTable();
    ASSERT_EQ(t.RecordCount(), 69);
    // Counted apart from the table, so the loop checks the row order as well as the contents.
    int key = 0;
    for (t.First(); !t.Eof(); t.Next()) {
        ++key;
        EXPECT_EQ(t.FieldByName("Key Number").AsInteger(), key);
        const int len = Sharp770FuncKeyLength(key);
        // Options has one width for all keys, 136 characters, and a shorter key is filled up with
        // '0' on the right. Key 68 takes 8 characters from 3132 and then 128 zeros.
        const std::string expected =
            image.substr(static_cast<size_t>(Sharp770FuncKeyStart(key)), static_cast<size_t>(len)) +
            std::string(static_cast<size_t>(136 - len), '0');
        EXPECT_EQ(t.FieldByName("Options").AsBytes(), expected) << key;
    }
}

// The stream goes back in the same four blocks, keys running over block
// boundaries (key 8 spans blocks 2 and 3), and again the same on a second send.
TEST_F(Sharp770Test, FuncKeysSendTheStreamBack) {
    tEcrPrg& prg = Prg("tEcrPrgSharp770FuncKeys");
    const std::string image = FuncKeyImage();
    Receive(prg, FuncKeyBlocks(image));
    for (int send = 0; send < 2; ++send) {
        const auto blocks = SendBlocks(prg);
        ASSERT_EQ(blocks.size(), 5u);
        EXPECT_EQ(blocks[0].substr(0, 10), "/HDR1/00D8");
        // Offset and length in bytes as four hex digits each, then the last-block flag. 990
        // characters are 495 bytes (01EF), so the offsets run 0, 495, 990 (03DE), 1485 (05CD), and
        // the remaining 180 characters are 90 bytes (005A).
        const char* prefixes[] = {"000001EF00", "01EF01EF00", "03DE01EF00", "05CD005A01"};
        std::string data;
        for (int b = 1; b <= 4; ++b) {
            EXPECT_EQ(blocks[static_cast<size_t>(b)].substr(0, 10), prefixes[b - 1]) << send << b;
            data += blocks[static_cast<size_t>(b)].substr(10);
        }
        EXPECT_EQ(data, image);
    }
}

// A received short block (fewer than 69 keys' worth) still writes rows only once, at block 5.
TEST_F(Sharp770Test, FuncKeysIgnoreBlocksAfterTheStream) {
    tEcrPrg& prg = Prg("tEcrPrgSharp770FuncKeys");
    // Block 5 is already marked as the last one here, and a full block 6 still follows it. Its 990
    // characters must not add rows or write the 69 keys again.
    auto blocks = FuncKeyBlocks(FuncKeyImage());
    blocks.push_back(DataBlock(6, std::string(990, '1'), true, true));
    Receive(prg, blocks);
    EXPECT_EQ(prg.OpenPrgTable().RecordCount(), 69);
}

std::string Codes(int count, int first) {
    std::string s;
    char b[8];
    // The format pads to four digits but does not cut, so first + count - 1 must stay within FFFF
    // or the later codes shift. Codes(3, 0xFFFD) gives FFFDFFFEFFFF.
    for (int i = 0; i < count; ++i) {
        std::snprintf(b, sizeof b, "%04X", first + i);
        s += b;
    }
    return s;
}

TEST_F(Sharp770Test, KeyboardNewTableHasWhiteKeys) {
    tEcrPrg& prg = Prg("tEcrPrgSharp770Keyboard");
    const auto rows = PrgRows(prg, {"Key Num", "Key Code 1", "BtnType", "Color", "FontName", "FontSize",
                                    "FontColor", "FontBold", "Title"});
    ASSERT_EQ(rows.size(), 156u);
    EXPECT_EQ(rows.front(), "1|0|0|16777215|Arial|8|0|False|");
    EXPECT_EQ(rows.back(), "156|0|0|16777215|Arial|8|0|False|");
}

// A receive keeps every row's look, resets the key type and updates the codes.
TEST_F(Sharp770Test, KeyboardReceiveKeepsTheLook) {
    tEcrPrg& prg = Prg("tEcrPrgSharp770Keyboard");
    TTable& t = prg.OpenPrgTable();
    // Row 1 alone gets a look of its own; the other rows keep the new table's defaults, so row 156
    // shows that untouched rows stay as they were.
    t.First();
    t.Edit();
    t.FieldByName("Title").SetAsString("CASH");
    t.FieldByName("Color").SetAsInteger(255);
    t.FieldByName("BtnType").SetAsInteger(3);
    t.FieldByName("Picture").SetAsBytes("BMP");
    t.Post();
    const std::vector<std::string> blocks = {HeaderBlock({}), DataBlock(2, Codes(156, 0x0A00), true, true)};
    // The blocks go straight into BufToTbl so that they meet the 156 rows already in the table;
    // the Receive helper, as the next test shows, starts from an empty one. BlkCnt must be raised
    // before the call, making the header block 1 and the codes block 2, and BlkLen gives the used
    // part of the zero-filled buffer.
    prg.BlkCnt = 0;
    for (const std::string& b : blocks) {
        tEcrBuf buf{};
        std::copy(b.begin(), b.end(), buf.begin());
        prg.BlkLen = static_cast<int32_t>(b.size());
        ++prg.BlkCnt;
        prg.BufToTbl(t, buf);
    }
    const auto rows = PrgRows(prg, {"Key Num", "Key Code 1", "Title", "Color", "BtnType", "Picture"});
    ASSERT_EQ(rows.size(), 156u);
    // 0x0A00 is 2560, and key 156 gets 2560 + 155 = 2715. Button type 3 falls back to 0 while
    // title, colour and picture survive.
    EXPECT_EQ(rows[0], "1|2560|CASH|255|0|BMP");
    EXPECT_EQ(rows[155], "156|2715||16777215|0|");
}

// Into an empty table each record makes a row: "Arial" 8 in black on grey.
TEST_F(Sharp770Test, KeyboardReceiveIntoAnEmptyTable) {
    tEcrPrg& prg = Prg("tEcrPrgSharp770Keyboard");
    // FFFD to FFFF must come out as 65533 to 65535, not as negative numbers. Three codes make
    // three rows, without filling up to 156, and their grey 8421504 (0x808080) differs from the
    // white of a new table.
    Receive(prg, {HeaderBlock({}), DataBlock(2, Codes(3, 0xFFFD), true, true)});
    EXPECT_EQ(
        PrgRows(prg, {"Key Num", "Key Code 1", "FontName", "FontSize", "FontColor", "Color", "FontItalic"}),
        (std::vector<std::string>{"1|65533|Arial|8|0|8421504|False", "2|65534|Arial|8|0|8421504|False",
                                  "3|65535|Arial|8|0|8421504|False"}));
}

TEST_F(Sharp770Test, KeyboardSendsEveryCodeInKeyOrder) {
    tEcrPrg& prg = Prg("tEcrPrgSharp770Keyboard");
    Receive(prg, {HeaderBlock({}), DataBlock(2, Codes(156, 0x0100), true, true)});
    const auto blocks = SendBlocks(prg);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].substr(0, 10), "/HDR1/00C3");
    // 156 codes of four digits are 624 characters, or 312 bytes (0138), so one block holds them
    // all and carries the last-block flag.
    EXPECT_EQ(blocks[1], "0000013801" + Codes(156, 0x0100));
}

} // namespace
} // namespace ecr
