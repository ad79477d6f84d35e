// The function-key table: the key lengths, its new table, the send blocks of
// the 632 option characters and the receive of blocks 2 and 3.
#include "models/sharp750/EcrPrgSharp750FuncKeysDm.h"
#include "platform/db/DataSet.h"
#include "tests/models/sharp750/Sharp750TestSupport.h"
#include "tests/models/sharp750/keys/KeysTestSupport.h"

#include <gtest/gtest.h>

namespace ecr {
namespace {

using test::ReceivedBlock;
using test::RecordingMessages;
using test::Sharp750Test;

// Counted in characters, two to a byte on the wire, so the whole file is 316 bytes. It must equal
// the sum of the key lengths, which the send test asserts on FilePattern().
constexpr int kFileChars = 632;

// A hexadecimal digit that differs from key to key and character to character.
char PatternChar(int key, int j) {
    // The step of 7 shifts neighbouring keys: key 1 starts at '7', key 2 at 'E' (14). The digits
    // repeat after 16 characters, so keys 16 apart start alike.
    return "0123456789ABCDEF"[(key * 7 + j) % 16];
}

// Uses the key's own length, so key 23 yields 2 characters and an out-of-range key, with length 0,
// an empty string.
std::string KeyPattern(int key) {
    std::string s;
    for (int j = 0; j < Sharp750FuncKeyLength(key); ++j)
        s += PatternChar(key, j);
    return s;
}

// Joins the patterns in key order without separators, giving the expected character stream for
// both sending and receiving.
std::string FilePattern() {
    std::string s;
    for (int key = 1; key <= kSharp750FuncKeyCount; ++key)
        s += KeyPattern(key);
    return s;
}

// Googletest builds a new fixture object for each test, so the model member is not shared between
// tests.
class FuncKeysTest : public Sharp750Test {
protected:
    // The lookup result is dereferenced unchecked, so the model must hold a program under exactly
    // this class name.
    tEcrPrg& Keys() { return *model.FindPrgByClass("tEcrPrgSharp750FuncKeys"); }
    TTable& Table() { return Keys().OpenPrgTable(); }
    // Each key's options: its pattern, then `tail` up to the field's width.
    void FillPattern(char tail) {
        TTable& t = Table();
        for (t.First(); !t.Eof(); t.Next()) {
            const int key = t.FieldByName("Key Number").AsInteger();
            std::string options = KeyPattern(key);
            // With 'F' as tail the padding is itself a valid hexadecimal digit, so a send that ran
            // past a key's length would shift the stream rather than abort.
            options.resize(kSharp750FuncKeyOptionsSize, tail);
            t.Edit();
            t.FieldByName("Options").SetAsBytes(options);
            t.Post();
        }
    }
    tEcrSharp750RAC1B model;
};

TEST_F(FuncKeysTest, KeyLengthsAndForms) {
    struct Case {
        int key, length, start;
        TSharp750FuncKeyKind kind;
    };
    using K = TSharp750FuncKeyKind;
    // A start is the sum of the lengths before it: key 23 starts at 284 with 2 characters, so key
    // 24 starts at 286. Key 56 ends at 622 + 10 = 632, which is also the start reported for key
    // 57. Keys 0 and 57 pin the out-of-range answers.
    const Case cases[] = {
        {1, 16, 0, K::Percent},
        {2, 16, 16, K::Percent},
        {10, 12, 144, K::Discount},
        {19, 8, 252, K::Conversion},
        {23, 2, 284, K::None},
        {24, 2, 286, K::None},
        {25, 2, 288, K::RaPo},
        {30, 14, 298, K::CashTender},
        {32, 14, 326, K::Tender},
        {44, 14, 494, K::Service},
        {46, 14, 522, K::EatIn},
        {49, 10, 564, K::CashInDrawerHalo},
        {50, 8, 574, K::CheckCashingHalo},
        {54, 8, 606, K::CheckChangeHalo},
        {55, 8, 614, K::Tip},
        {56, 10, 622, K::Gratuity},
        {0, 0, 0, K::None},
        {57, 0, kFileChars, K::None},
    };
    for (const Case& c : cases) {
        // The checks below don't stop the loop, so the trace names the key that failed.
        SCOPED_TRACE(c.key);
        EXPECT_EQ(Sharp750FuncKeyLength(c.key), c.length);
        EXPECT_EQ(Sharp750FuncKeyStart(c.key), c.start);
        EXPECT_EQ(Sharp750FuncKeyKind(c.key), c.kind);
    }
}

TEST_F(FuncKeysTest, ConstantsAndNewTable) {
    tEcrPrg& k = Keys();
    EXPECT_EQ(k.PrgName(), "Function Keys");
    EXPECT_EQ(k.PrgCode(), 216);
    EXPECT_EQ(k.PrgRecSize(), 1504);
    // A cast to a reference throws std::bad_cast if the program is not a tEcrPrgSharp.
    EXPECT_EQ(dynamic_cast<tEcrPrgSharp&>(k).GetPrgRjeCode(), "4629");
    EXPECT_EQ(k.GetFormClass(), "TfrmEcrPrgSharp750FuncKeys");
    EXPECT_EQ(k.GetDetailForm(), "");
    EXPECT_TRUE(k.PrgCapSet().Contains(EcrPrgSend));
    EXPECT_TRUE(k.PrgCapSet().Contains(EcrPrgReceive));
    EXPECT_TRUE(k.PrgCapSet().Contains(EcrPrgMaint));
    TTable& t = Table();
    ASSERT_EQ(t.RecordCount(), kSharp750FuncKeyCount);
    int expected = 1;
    for (t.First(); !t.Eof(); t.Next(), ++expected) {
        EXPECT_EQ(t.FieldByName("Key Number").AsInteger(), expected);
        // New rows hold zero bytes, not the character '0', over the field's full width.
        EXPECT_EQ(t.FieldByName("Options").AsBytes(), std::string(kSharp750FuncKeyOptionsSize, '\0'));
    }
}

// Header, 392 characters at byte 0 (196 bytes, not last), 240 at byte 196
// (120 bytes, last); the characters past each key's length stay behind.
TEST_F(FuncKeysTest, SendStreamsTheKeysInTwoBlocks) {
    FillPattern('F');
    const auto blocks = SendBlocks(Keys());
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[0], "/HDR1/00D8" + std::string(110, '0'));
    const std::string file = FilePattern();
    // Stops the test before the substr calls, which depend on this length.
    ASSERT_EQ(file.size(), static_cast<size_t>(kFileChars));
    EXPECT_EQ(blocks[1], "0000C400" + file.substr(0, 392));
    EXPECT_EQ(blocks[2], "00C47801" + file.substr(392));
}

// The rows keep their initial zero bytes, and the send turns these into '0' characters instead of
// treating them as invalid digits.
TEST_F(FuncKeysTest, KeysNeverStoredAreSentAsZeros) {
    const auto blocks = SendBlocks(Keys());
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[1], "0000C400" + std::string(392, '0'));
    EXPECT_EQ(blocks[2], "00C47801" + std::string(240, '0'));
}

TEST_F(FuncKeysTest, OptionThatIsNoHexDigitAbortsTheSend) {
    TTable& t = Table();
    t.First();
    t.MoveBy(40); // key 41, in the second data block
    t.Edit();
    // 'G' sits at index 2 counting from zero, the position the message reports.
    t.FieldByName("Options").SetAsBytes("12G4");
    t.Post();
    RecordingMessages messages;
    const auto blocks = SendBlocks(Keys());
    // The header and first data block are already out when key 41 fails; only the second data
    // block is withheld.
    EXPECT_EQ(blocks.size(), 2u);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_EQ(messages.texts[0],
              std::string(kConvertAbortMessage) +
                  "\nKey Number 41: Key 41: option character 2 is not a hexadecimal digit");
}

// Blocks 2 and 3 carry 392 characters each from character 10; the 56 rows
// take the first 632 of them. Block 1 is the header and a block 4 is ignored.
TEST_F(FuncKeysTest, ReceiveTakesBlocksTwoAndThree) {
    const std::string file = FilePattern();
    // Block 3 needs 240 characters of the file, leaving 152 of filler. 'E' is a valid digit, so
    // filler stored by mistake would show up in the last rows.
    const std::string tail(392 - (kFileChars - 392), 'E');
    TTable& t = Table();
    // A new table already has its 56 rows; emptying it makes the counts below prove what the
    // receive adds.
    t.EmptyTable();
    test::Receive(Keys(), t, 2, ReceivedBlock(file.substr(0, 392)));
    // Block 2 alone adds no rows; they appear once block 3 has completed the file.
    EXPECT_EQ(t.RecordCount(), 0);
    test::Receive(Keys(), t, 3, ReceivedBlock(file.substr(392) + tail));
    test::Receive(Keys(), t, 4, ReceivedBlock(std::string(392, '9')));
    ASSERT_EQ(t.RecordCount(), kSharp750FuncKeyCount);
    int key = 1;
    for (t.First(); !t.Eof(); t.Next(), ++key) {
        SCOPED_TRACE(key);
        EXPECT_EQ(t.FieldByName("Key Number").AsInteger(), key);
        std::string expected = KeyPattern(key);
        // Received options are padded with zero bytes past the key's length.
        expected.resize(kSharp750FuncKeyOptionsSize, '\0');
        EXPECT_EQ(t.FieldByName("Options").AsBytes(), expected);
    }
}

// What is received is sent back unchanged.
TEST_F(FuncKeysTest, ReceivedKeysSendBack) {
    const std::string file = FilePattern();
    TTable& t = Table();
    t.EmptyTable();
    test::Receive(Keys(), t, 2, ReceivedBlock(file.substr(0, 392)));
    test::Receive(Keys(), t, 3, ReceivedBlock(file.substr(392) + std::string(152, '0')));
    const auto blocks = SendBlocks(Keys());
    ASSERT_EQ(blocks.size(), 3u);
    // Dropping the first 8 characters removes the offset, byte count and last-block flag, leaving
    // only option characters to compare.
    EXPECT_EQ(blocks[1].substr(8) + blocks[2].substr(8), file);
}

} // namespace
} // namespace ecr
