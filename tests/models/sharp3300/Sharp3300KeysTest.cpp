// The 3300's key programming: the attribute stream cut into blocks, the
// direct keys screen by screen, the keyboard's half-key records, the function
// keys' option stream and the keyboard send chain through the model's tables.
#include "models/sharp3300/Sharp3300Keys.h"
#include "core/framework/WorkFile.h"
#include "models/sharp3300/Sharp3300KeyFunctions.h"
#include "platform/base/Ansi.h"
#include "platform/db/DataSet.h"
#include "platform/db/Table.h"
#include "tests/models/sharp3300/Sharp3300TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace ecr {
namespace {

using test::Sharp3300Test;
using test::TextImage;
using test::TRow;
using test::Zeros;

// A count of zero or less gives an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// Fills the string from the right, one hexadecimal digit a step: for 65 and two characters, 65 &
// 15 = 1 goes last, then 65 >> 4 = 4 goes before it, giving "41". Digits that do not fit into
// `chars` are dropped without notice.
std::string Hex(int value, int chars) {
    static const char* digits = "0123456789ABCDEF";
    std::string s(static_cast<size_t>(chars), '0');
    for (int i = chars - 1; i >= 0; --i, value >>= 4)
        s[static_cast<size_t>(i)] = digits[value & 15];
    return s;
}

// Fixture that plays the register's side of a receive. ReceiveHeader must run before the first
// ReceiveBlock, since it opens and empties the table and sets the `rxTable` that ReceiveBlock
// writes through. The model is made after the base fixture is set up and released before that is
// torn down.
class Sharp3300KeysTest : public Sharp3300Test {
protected:
    void SetUp() override {
        Sharp3300Test::SetUp();
        model = std::make_unique<tEcrSharp33001E>();
    }
    void TearDown() override {
        model.reset();
        Sharp3300Test::TearDown();
    }
    // Hands the program one received block: `blkCnt`, records from character
    // 12 (a RAM program) or 10, three characters after them.
    void ReceiveBlock(tEcrPrg& prg, int blkCnt, const std::string& data, bool ram = true) {
        // BlkLen covers the prefix and the three closing characters as well as the data: 20
        // characters of records in a RAM block make 12 + 20 + 3 = 35.
        const std::string block = (ram ? Zeros(12) : Zeros(10)) + data + "000";
        tEcrBuf buf = MakeEcrBuf(block, '0');
        prg.BlkCnt = blkCnt;
        prg.BlkLen = static_cast<int32_t>(block.size());
        prg.BufToTbl(*rxTable, buf); // a key may continue in the next block: no repositioning
    }
    // Block 1 of a receive into the emptied table, which the later blocks fill.
    void ReceiveHeader(tEcrPrg& prg) {
        // The table is kept for the blocks that follow and emptied, so that later record counts
        // show received rows and not the placeholder of a blank table.
        TTable& t = prg.OpenPrgTable();
        rxTable = &t;
        t.EmptyTable();
        // 8 + 176 = 184 characters. Together with BlkCnt = 1 this is the opening block of a
        // transfer; DirectKeyReceiveNumbersTheScreens passes the same text with a later block
        // number.
        const std::string header = "00/HDR1/" + Zeros(176);
        tEcrBuf buf = MakeEcrBuf(header, '0');
        prg.BlkCnt = 1;
        prg.BlkLen = static_cast<int32_t>(header.size());
        prg.BufToTbl(t, buf);
    }
    std::unique_ptr<tEcrSharp3300> model;
    // Not owned. Null until ReceiveHeader has run.
    TTable* rxTable = nullptr;
};

// ---- key attributes --------------------------------------------------------

std::vector<TRow> AttributeRows(int n) {
    // Row i gets its own text "T<i>", so a lost or shifted entry shows up. The attribute wraps at
    // 16: row 16 has 0 again.
    std::vector<TRow> rows;
    for (int i = 0; i < n; ++i)
        rows.push_back({{"Number", std::to_string(i)},
                        {"Key Attribute", std::to_string(i % 16)},
                        {"Text", "T" + std::to_string(i)}});
    return rows;
}

// One entry in the stream: 2 characters of attribute and 34 of text, 36 in all. The row's number
// is not among them, so a receive has to derive it from the entry's position.
std::string AttributeEntry(int i) {
    return Hex(i % 16, 2) + TextImage("T" + std::to_string(i), 34);
}

TEST_F(Sharp3300KeysTest, AttributeStreamBlocks) {
    tEcrPrg& attr = Prg(*model, "tEcrPrgSharp3300AttributeTbl");
    // One record is a single character of the stream, not an entry. Blocks are therefore cut at
    // 990 characters, which is 27 entries of 36 and 18 characters of the next.
    EXPECT_EQ(attr.PrgRecSize(), 1);
    EXPECT_EQ(attr.MaxRecsInBlk(), 990);
    struct Case {
        int rows;
        std::vector<std::string> prefixes;
        std::vector<size_t> chars;
    };
    // A prefix is a four-digit offset, a four-digit length and a two-digit end mark. Offset and
    // length are hexadecimal and count bytes, two characters each: 108 characters are 54 bytes,
    // 0036, and 972 are 486 bytes, 01E6. With 30 rows the first block holds 495 bytes (01EF, end
    // mark 00), and the second starts at 01EF with 36 bytes (0024, end mark 01).
    const Case cases[] = {
        {3, {"0000003601"}, {108}},
        {27, {"000001E601"}, {972}},
        // The second block starts 18 characters into an entry, so its count of
        // whole entries' characters is reached 18 characters into the last one.
        {30, {"000001EF00", "01EF002401"}, {990, 72}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        FillRows(attr, AttributeRows(c.rows));
        const auto blocks = SendBlocks(attr);
        // The header comes first, then one block for each expected prefix. The check is an ASSERT
        // because the loop below indexes the blocks.
        ASSERT_EQ(blocks.size(), 1 + c.prefixes.size());
        EXPECT_EQ(blocks[0], "/HDR1/00CE" + Zeros(174));
        std::string stream;
        for (size_t b = 0; b < c.prefixes.size(); ++b) {
            EXPECT_EQ(blocks[b + 1].substr(0, 10), c.prefixes[b]);
            EXPECT_EQ(blocks[b + 1].size(), 10 + c.chars[b]);
            stream += blocks[b + 1].substr(10);
        }
        std::string expected;
        for (int i = 0; i < c.rows; ++i)
            expected += AttributeEntry(i);
        if (c.rows == 30) // the last entry is cut after 18 characters
            expected.resize(expected.size() - 18);
        EXPECT_EQ(stream, expected);
    }
}

TEST_F(Sharp3300KeysTest, AttributeReceiveKeepsCompleteEntries) {
    tEcrPrg& attr = Prg(*model, "tEcrPrgSharp3300AttributeTbl");
    TTable& t = attr.OpenPrgTable();
    EXPECT_EQ(t.RecordCount(), 1) << "the placeholder of a blank table";
    ReceiveHeader(attr);
    // Two whole entries and 28 of the third one's 36 characters. The third must not become a row
    // yet, and its characters must be kept for the next block.
    ReceiveBlock(attr, 2, AttributeEntry(0) + AttributeEntry(1) + AttributeEntry(2).substr(0, 28));
    ASSERT_EQ(t.RecordCount(), 2);
    t.First();
    EXPECT_EQ(t.FieldByName("Number").AsInteger(), 0);
    t.Next();
    EXPECT_EQ(t.FieldByName("Number").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("Key Attribute").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("Text").AsString(), "T1");
    // The entry cut at the block's end completes in the next block.
    ReceiveBlock(attr, 3, AttributeEntry(2).substr(28));
    ASSERT_EQ(t.RecordCount(), 3);
    t.Last();
    EXPECT_EQ(t.FieldByName("Text").AsString(), "T2");
}

// ---- direct keys -----------------------------------------------------------

TEST_F(Sharp3300KeysTest, DirectKeyRecords) {
    tEcrPrg& keys = Prg(*model, "tEcrPrgSharp3300DirectKey");
    // 2 characters for the key number and 6 for each of the ten levels: 2 + 10 * 6 = 62. Sixteen
    // such records make 992 characters.
    EXPECT_EQ(keys.PrgRecSize(), 62);
    EXPECT_EQ(keys.MaxRecsInBlk(), 16);
    // A level that has nothing assigned.
    const std::string empty = "FF0000";
    struct Case {
        TRow row;
        std::string image;
        int type;
        std::vector<int> levels;
    };
    // The key number travels in hexadecimal (65 is 41), the level values as decimal digits. Type 1
    // marks a level with FE before four digits; type 2 uses the full six digits, so 123 is 000123;
    // type 3 marks it with FC. A type 3 key keeps FC0000 at level 1 even when that level is 0,
    // which is how its type survives the trip. Type 0 sends ten empty levels, so its Level1 of 9
    // comes back as 0.
    const Case cases[] = {
        {{{"Key Num", "5"}, {"Key Type", "1"}, {"Level1", "12"}}, "05FE0012" + Repeat(empty, 9), 1, {12, 0}},
        {{{"Key Num", "6"}, {"Key Type", "2"}, {"Level1", "123"}, {"Level3", "7"}},
         "06000123" + empty + "000007" + Repeat(empty, 7),
         2,
         {123, 0, 7}},
        {{{"Key Num", "7"}, {"Key Type", "3"}}, "07FC0000" + Repeat(empty, 9), 3, {0, 0}},
        {{{"Key Num", "8"}, {"Key Type", "3"}, {"Level2", "44"}},
         "08FC0000FC0044" + Repeat(empty, 8),
         3,
         {0, 44}},
        {{{"Key Num", "65"}, {"Key Type", "0"}, {"Level1", "9"}}, "41" + Repeat(empty, 10), 0, {0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        TRow row = c.row;
        // The record has no place for the screen number; it is given here to complete the row, and
        // the expected image does not show it.
        row.push_back({"Screen Num", "1"});
        EXPECT_EQ(EncodeRow(keys, row), c.image);
        Receive(keys, c.image);
        TTable& t = keys.OpenPrgTable();
        EXPECT_EQ(t.FieldByName("Key Type").AsInteger(), c.type);
        for (size_t n = 0; n < c.levels.size(); ++n)
            EXPECT_EQ(t.FieldByName("Level" + std::to_string(n + 1)).AsInteger(), c.levels[n]) << n + 1;
    }
}

TEST_F(Sharp3300KeysTest, DirectKeyReceiveNumbersTheScreens) {
    tEcrPrg& keys = Prg(*model, "tEcrPrgSharp3300DirectKey");
    ReceiveHeader(keys);
    std::string data;
    int blkCnt = 2;
    // Sends what has been collected as the next block and moves the block number on. The variables
    // are captured by reference, so the loop and the lambda share them. `false` puts the records
    // at character 10, as this is not a RAM program.
    auto flush = [&] {
        if (!data.empty())
            ReceiveBlock(keys, blkCnt++, data, false);
        data.clear();
    };
    // The data holds key numbers but no screen numbers, so the program has to number the screens
    // itself as the keys run from 1 to 65 three times. Each screen is cut after keys 16, 32, 48,
    // 64 and 65, which makes five blocks a screen and fifteen in all.
    for (int screen = 1; screen <= 3; ++screen)
        for (int key = 1; key <= 65; ++key) {
            data += Hex(key, 2) + Repeat("FF0000", 10);
            if (key % 16 == 0 || key == 65)
                flush();
        }
    // A later screen's header inside the transfer is dropped.
    const std::string header = "00/HDR1/" + Zeros(176);
    tEcrBuf buf = MakeEcrBuf(header, '0');
    // Block 17 by now, after the fifteen blocks from 2 to 16. The number is what sets this header
    // apart from the opening one, which comes as block 1.
    keys.BlkCnt = blkCnt;
    keys.BlkLen = static_cast<int32_t>(header.size());
    keys.BufToTbl(keys.OpenPrgTable(), buf);

    TTable& t = keys.OpenPrgTable();
    // 3 * 65 keys: the extra header has neither added a row nor emptied the table.
    ASSERT_EQ(t.RecordCount(), 195);
    for (int screen = 1; screen <= 3; ++screen) {
        // The key is screen number, then key number. Finding key 65 under each screen shows that
        // no screen ran over into the next.
        ASSERT_TRUE(t.FindKey({TVariant(static_cast<int64_t>(screen)), TVariant(static_cast<int64_t>(65))}));
        EXPECT_EQ(t.FieldByName("Screen").AsString(), Sharp3300ScreenName(screen));
    }
    EXPECT_EQ(Sharp3300ScreenName(1), "Home");
    EXPECT_EQ(Sharp3300ScreenName(3), "Main 3");
    EXPECT_EQ(Sharp3300ScreenName(18), "Drive Thru");
}

TEST_F(Sharp3300KeysTest, DirectKeySendsEighteenScreens) {
    // The cast gives access to ScreenCounter; on a reference it throws if the model's table is of
    // another class.
    auto& keys = dynamic_cast<tEcrPrgSharp3300DirectKey&>(Prg(*model, "tEcrPrgSharp3300DirectKey"));
    std::vector<TRow> rows;
    for (int key = 1; key <= 65; ++key)
        rows.push_back({{"Screen Num", "1"}, {"Key Num", std::to_string(key)}});
    for (int key = 1; key <= 3; ++key)
        rows.push_back({{"Screen Num", "2"}, {"Key Num", std::to_string(key)}});
    FillRows(keys, rows);
    EXPECT_EQ(keys.PrgName(), "Direct Key");
    // One send covers one screen. The same table object is sent 18 times and remembers in between
    // which screen is due, so SendBlocks and GetNextSendClass have to alternate as they do here.
    for (int screen = 1; screen <= 18; ++screen) {
        SCOPED_TRACE(screen);
        const auto blocks = SendBlocks(keys);
        EXPECT_EQ(keys.PrgName(), "Direct Key " + std::to_string(screen));
        ASSERT_FALSE(blocks.empty());
        // Characters 20 and 21 of the header carry the screen number in hexadecimal: screen 18 is
        // "12".
        EXPECT_EQ(blocks[0].substr(20, 2), Hex(screen, 2));
        // Screen 1 has 65 keys, four blocks of 16 and one of a single key, plus the header. Screen
        // 2 has three keys in one block plus the header. The other screens have no rows and send
        // the header alone.
        const size_t expected = screen == 1 ? 6 : screen == 2 ? 2 : 1;
        ASSERT_EQ(blocks.size(), expected);
        if (screen == 1) {
            // Four digits, then the record count in hexadecimal (10 is 16 keys), then the end
            // mark. Screen 1's last block still has 00 there; 01 comes with screen 2's block,
            // which holds the table's last rows.
            EXPECT_EQ(blocks[1].substr(0, 8), "00001000");
            EXPECT_EQ(blocks[5].substr(0, 10), "0000010041"); // key 65 alone
        }
        if (screen == 2) {
            EXPECT_EQ(blocks[1].substr(0, 8), "00000301");
        }
        TClassRef next = keys.GetNextSendClass();
        if (screen < 18) {
            ASSERT_NE(next, nullptr);
            // The class named next resolves to this very object, which is what keeps the screen
            // count going from send to send.
            EXPECT_EQ(model->FindPrgByClass(next->Name()), &keys);
        } else {
            EXPECT_EQ(next, nullptr);
        }
    }
    // After screen 18 the counter and the plain name are back, so a further send starts from the
    // first screen.
    EXPECT_EQ(keys.ScreenCounter, 0);
    EXPECT_EQ(keys.PrgName(), "Direct Key");
}

// ---- keyboard --------------------------------------------------------------

TEST_F(Sharp3300KeysTest, KeyboardSendsHalfKeys) {
    tEcrPrg& kb = Prg(*model, "tEcrPrgSharp3300Keyboard");
    // Unlike the attribute table, a blank keyboard table has no placeholder row.
    EXPECT_EQ(kb.OpenPrgTable().RecordCount(), 0);
    // A record is half a key, 10 characters, so a block holds 99 * 10 = 990 characters, or 49 and
    // a half keys.
    EXPECT_EQ(kb.MaxRecsInBlk(), 99);
    // 100 keys are 200 half records, sent as 99, 99 and 2.
    std::vector<TRow> rows;
    for (int key = 1; key <= 100; ++key)
        rows.push_back({{"Screen", "1"},
                        {"Key Num", std::to_string(key)},
                        {"X Pos", std::to_string(key)},
                        {"Y Pos", "2"},
                        {"Height", "4"},
                        {"Width", "8"},
                        {"Disp Height", "4"},
                        {"Disp Width", "16"},
                        {"Soft Key Num", "4660"},
                        {"Attribute Num", "11"}});
    FillRows(kb, rows);
    const auto blocks = SendBlocks(kb);
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(blocks[0], "/HDR1/00C3" + Zeros(174));
    EXPECT_EQ(blocks[1].substr(0, 10), "0000"
                                       "01EF"
                                       "00");
    EXPECT_EQ(blocks[1].size(), 10u + 990u);
    // Key 1 in hexadecimal. The first half holds X 01, Y 02, height 04, width 08 and display
    // height 04; the second half holds display width 16 as 10, soft key 4660 as 1234 and attribute
    // 11 as 000B.
    EXPECT_EQ(blocks[1].substr(10, 20), "0102040804"
                                        "101234000B");
    EXPECT_EQ(blocks[2].substr(0, 20), "01EF"
                                       "01EF"
                                       "00"
                                       "101234000B"); // key 50's second half
    // Offset 03DE is 990 bytes, the 2 * 495 already sent. Length 000A is 10 bytes, the 20
    // characters of key 100, and 01 marks the end.
    EXPECT_EQ(blocks[3].substr(0, 10), "03DE"
                                       "000A"
                                       "01");
    EXPECT_EQ(blocks[3].size(), 30u);
}

TEST_F(Sharp3300KeysTest, KeyboardReceive) {
    tEcrPrg& kb = Prg(*model, "tEcrPrgSharp3300Keyboard");
    ReceiveHeader(kb);
    // A double-high key, a window area, the screen's end, then the next screen's first key.
    ReceiveBlock(kb, 2,
                 "0000040808"
                 "0800010002"
                 "01000408FF"
                 "FF00000000"
                 "FFFF0000FF"
                 "FF00000000"
                 "0000040804"); // the first half of a key that continues
    ReceiveBlock(kb, 3, "1000050006");
    TTable& t = kb.OpenPrgTable();
    // The record that ends a screen is stored as a row too; the unfinished key of the first block
    // became a row when its second half came.
    ASSERT_EQ(t.RecordCount(), 4);
    struct Expect {
        int screen, key, type;
    };
    // Key 1 is 4 by 8 shown as 8 by 8, type 2. The window area has a display size of 255 by 255,
    // type -1. The end record, which begins with FFFF, is stored as key 255 and makes the
    // numbering start again at screen 2, key 1. That key is shown as 4 by 16, type 1.
    const Expect rows[] = {{1, 1, 2}, {1, 2, -1}, {1, 255, -1}, {2, 1, 1}};
    t.First();
    for (const Expect& e : rows) {
        EXPECT_EQ(t.FieldByName("Screen").AsInteger(), e.screen);
        EXPECT_EQ(t.FieldByName("Key Num").AsInteger(), e.key);
        EXPECT_EQ(t.FieldByName("BtnType").AsInteger(), e.type) << e.key;
        // Font and colour are not in the received data; each row gets these defaults.
        EXPECT_EQ(t.FieldByName("FontName").AsString(), "Terminal");
        EXPECT_EQ(t.FieldByName("Color").AsInteger(), tEcrPrgSharp3300Keyboard::kButtonFace);
        t.Next();
    }
    t.First();
    EXPECT_EQ(t.FieldByName("Soft Key Num").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("Attribute Num").AsInteger(), 2);
}

// A key the register sends with the largest values its bytes carry is within
// what the forms and the import accept, and goes back unchanged.
TEST_F(Sharp3300KeysTest, AReceivedKeyIsWithinItsLimitsAndGoesBackUnchanged) {
    tEcrPrg& kb = Prg(*model, "tEcrPrgSharp3300Keyboard");
    ReceiveHeader(kb);
    // X is 1 while the other values are at their highest: FFFF in both X and Y is how the screen's
    // end begins.
    const std::string keys = "01FFFFFFFF"
                             "FFFFFFFFFF"
                             "FFFF000000"
                             "0000000000"; // the screen's end
    ReceiveBlock(kb, 2, keys);
    struct TFieldCase {
        const char* field;
        std::int64_t highest;
    };
    // One-byte fields reach 255, the two-byte soft key and attribute numbers 65535.
    const TFieldCase fields[] = {{"X Pos", 255},          {"Y Pos", 255},          {"Height", 255},
                                 {"Width", 255},          {"Disp Height", 255},    {"Disp Width", 255},
                                 {"Soft Key Num", 65535}, {"Attribute Num", 65535}};
    TTable& t = kb.OpenPrgTable();
    ASSERT_EQ(t.RecordCount(), 2);
    for (const TFieldCase& f : fields) {
        const TFieldLimits limits = kb.FieldLimits(f.field);
        EXPECT_EQ(limits, TFieldLimits::Number(0, f.highest)) << f.field;
        // An empty refusal means the value is accepted. The loop also passes over the row of the
        // screen's end, so its values have to be within the limits as well.
        for (t.First(); !t.Eof(); t.Next())
            EXPECT_EQ(FieldRefusal(limits, t.FieldByName(f.field).AsString()), "") << f.field;
    }
    const auto blocks = SendBlocks(kb);
    ASSERT_EQ(blocks.size(), 2u);
    // Past the 10 characters of prefix, the data must equal what came in, the screen's end
    // included.
    EXPECT_EQ(blocks[1].substr(10), keys);
}

TEST_F(Sharp3300KeysTest, KeyShapesAndColours) {
    struct Case {
        int h, w, dh, dw, type;
    };
    // The type follows from the display size measured against the key size: double width 1, double
    // height 2, both 3, triple width 4. A display size of 255 by 255 gives -1. A shape with no
    // type of its own, such as triple height, gives 0, and so does a key of size 0 by 0.
    for (const Case& c :
         {Case{4, 8, 4, 8, 0}, Case{4, 8, 4, 16, 1}, Case{4, 8, 8, 8, 2}, Case{4, 8, 8, 16, 3},
          Case{4, 8, 4, 24, 4}, Case{4, 8, 255, 255, -1}, Case{4, 8, 12, 8, 0}, Case{0, 0, 4, 8, 0}})
        EXPECT_EQ(Sharp3300ButtonType(c.h, c.w, c.dh, c.dw), c.type) << c.dh << "x" << c.dw;
    EXPECT_EQ(Sharp3300NearestKeyColor(0xBE0000), 4);
    EXPECT_EQ(Sharp3300NearestKeyColor(0xFFFFFF), 15);
    EXPECT_EQ(Sharp3300NearestKeyColor(0xA0A0A0), 8) << "between 7 and 8 the higher index";
    EXPECT_EQ(Sharp3300KeyCaptionColor(4), 0xFFFFFFu);
    EXPECT_EQ(Sharp3300KeyCaptionColor(7), 0x000000u);
}

TEST_F(Sharp3300KeysTest, KeyboardEditorFunctions) {
    const auto home = Sharp3300KeyFunctions(1);
    const auto condiments = Sharp3300KeyFunctions(8);
    // 241 functions, 65 direct keys and "INHIBIT". Screen 8 has the 51 condiment keys as well.
    EXPECT_EQ(home.size(), 241u + 65u + 1u);
    EXPECT_EQ(condiments.size(), 241u + 65u + 51u + 1u);
    EXPECT_EQ(home.back().title, "INHIBIT");
    EXPECT_EQ(home.back().code, 65535);
    // The order is checked up to the entry before the last: "INHIBIT" stands at the end whatever
    // its place in the alphabet. Equal titles may follow each other.
    for (size_t i = 1; i + 1 < home.size(); ++i)
        EXPECT_LE(AnsiCompareText(home[i - 1].title, home[i].title), 0) << home[i].title;
    // Gives -1 for a title that is not listed, which is how the missing condiment keys of screen 1
    // are checked.
    auto find = [](const std::vector<TSharp3300KeyFunction>& list, const std::string& title) {
        for (const auto& f : list)
            if (f.title == title)
                return f.code;
        return -1;
    };
    EXPECT_EQ(find(home, "Direct Key 01"), 1);
    EXPECT_EQ(find(home, "Direct Key 65"), 65);
    EXPECT_EQ(find(home, "Condiment Key 01"), -1);
    // 0x6000 plus the key's number: 51 is 0x33.
    EXPECT_EQ(find(condiments, "Condiment Key 51"), 0x6033);
    EXPECT_EQ(find(home, "SBTL"), 1280);
    // A code no function has shows as "INHIBIT".
    EXPECT_EQ(home[static_cast<size_t>(Sharp3300FunctionIndex(home, 12345))].title, "INHIBIT");
    EXPECT_EQ(home[static_cast<size_t>(Sharp3300FunctionIndex(home, 1280))].title, "SBTL");

    struct Case {
        int code, attribute;
    };
    // Code 5 is a direct key. 0x6001 and 24576, which is 0x6000, share attribute 230, so the
    // condiment range includes its base value. The codes 0 and 99999 give attribute 0.
    for (const Case& c : {Case{5, 228}, Case{0, 0}, Case{0x6001, 230}, Case{24576, 230}, Case{65535, 231},
                          Case{1280, 25}, Case{2048, 1}, Case{99999, 0}})
        EXPECT_EQ(Sharp3300KeyAttributeNum(c.code), c.attribute) << c.code;
    struct Size {
        int type, dh, dw;
    };
    // Sharp3300DisplaySize has to undo Sharp3300ButtonType: for a 4 by 8 key, type 3 gives 8 by
    // 16, and that size gives type 3 again. A change to one function needs the matching change in
    // the other.
    for (const Size& c :
         {Size{0, 4, 8}, Size{1, 4, 16}, Size{2, 8, 8}, Size{3, 8, 16}, Size{4, 4, 24}, Size{-1, 255, 255}}) {
        const TSharp3300KeySize size = Sharp3300DisplaySize(c.type, 4, 8);
        EXPECT_EQ(size.height, c.dh) << c.type;
        EXPECT_EQ(size.width, c.dw) << c.type;
        EXPECT_EQ(Sharp3300ButtonType(4, 8, size.height, size.width), c.type);
    }
}

// ---- function keys ---------------------------------------------------------

TEST_F(Sharp3300KeysTest, FunctionKeyStreamRoundTrip) {
    tEcrPrg& fk = Prg(*model, "tEcrPrgSharp3300FuncKeys");
    TTable& t = fk.OpenPrgTable();
    ASSERT_EQ(t.RecordCount(), 61);
    int total = 0;
    for (int n = 1; n <= 61; ++n)
        total += Sharp3300FuncKeyLength(n);
    // The keys' options laid end to end: three blocks of 990 characters and one of 84.
    EXPECT_EQ(total, 3054);
    EXPECT_EQ(Sharp3300FuncKeyTitle(25), "Manual Tax");
    EXPECT_EQ(Sharp3300FuncKeyTitle(58), "Check Cashing 4 CAT");
    EXPECT_EQ(Sharp3300FuncKeyTitle(23), "");
    EXPECT_EQ(Sharp3300FuncKeyKind(44), TSharp3300FuncKeyKind::EmplChg);

    // Each key's options: its number's hexadecimal digit, then zero bytes.
    static const char* digits = "0123456789ABCDEF";
    std::string expected;
    t.First();
    // The table is walked in step with n, so its rows must be in key order. Neighbouring keys get
    // different digits, which makes a cut in the wrong place visible. The field holds 136 bytes
    // whatever the key; just the first Sharp3300FuncKeyLength(n) of them are sent.
    for (int n = 1; n <= 61; ++n, t.Next()) {
        std::string options(136, '\0');
        for (int i = 0; i < Sharp3300FuncKeyLength(n); ++i)
            options[static_cast<size_t>(i)] = digits[n % 16];
        expected += options.substr(0, static_cast<size_t>(Sharp3300FuncKeyLength(n)));
        t.Edit();
        t.FieldByName("Options").SetAsBytes(options);
        t.Post();
    }
    // The first pass sends the edited rows and receives them back into the emptied table; the
    // second sends what was received and must produce the same stream.
    for (int send = 0; send < 2; ++send) {
        const auto blocks = SendBlocks(fk);
        ASSERT_EQ(blocks.size(), 5u);
        // Offsets step by 495 bytes: 0000, 01EF, 03DE, 05CD. The last length, 002A, is 42 bytes,
        // the remaining 84 characters.
        const char* prefixes[] = {"0000"
                                  "01EF"
                                  "00",
                                  "01EF"
                                  "01EF"
                                  "00",
                                  "03DE"
                                  "01EF"
                                  "00",
                                  "05CD"
                                  "002A"
                                  "01"};
        std::string stream;
        for (int b = 0; b < 4; ++b) {
            EXPECT_EQ(blocks[static_cast<size_t>(b + 1)].substr(0, 10), prefixes[b]);
            stream += blocks[static_cast<size_t>(b + 1)].substr(10);
        }
        EXPECT_EQ(stream, expected);
        if (send == 1)
            break;
        // Receive the four data blocks back.
        ReceiveHeader(fk);
        for (int b = 0; b < 4; ++b) {
            ReceiveBlock(fk, b + 2, blocks[static_cast<size_t>(b + 1)].substr(10));
            if (b < 3) {
                EXPECT_EQ(t.RecordCount(), 0) << "no key is cut before all data arrived";
            }
        }
        ASSERT_EQ(t.RecordCount(), 61);
    }
    t.First();
    // Key 1 uses the full 136 characters, so none of its bytes are left as zero.
    EXPECT_EQ(t.FieldByName("Options").AsBytes(), std::string(136, '1'));
}

// A receive whose option data does not arrive as the register's four blocks
// (990, 990, 990 and 84 characters) fails, and the table keeps its keys: too
// few blocks, or blocks of other sizes.
TEST_F(Sharp3300KeysTest, AFunctionKeyStreamNotInItsFourBlocksFailsAndKeepsTheTable) {
    tEcrPrg& fk = Prg(*model, "tEcrPrgSharp3300FuncKeys");
    TTable& t = fk.OpenPrgTable();
    t.First();
    t.Edit();
    // Sevens mark the old contents of key 1; the incoming stream is ones throughout, so one look
    // at this field tells which of the two the table holds.
    t.FieldByName("Options").SetAsBytes(std::string(136, '7'));
    t.Post();
    t.Close();
    const std::string stream(3054, '1');
    // One block as the work file keeps it: the start character 0x02, one character, the data, two
    // characters and a carriage return.
    auto frame = [](const std::string& data) { return std::string(1, '\x02') + "0" + data + "00\r"; };
    const std::string header = frame("/HDR1/" + Zeros(178));
    // The prefix is zeros in the good transfer as well as in the bad ones, so the outcome here
    // rests on the number and sizes of the blocks.
    auto dataBlock = [&](int at, int chars) {
        return frame(Zeros(10) + stream.substr(static_cast<size_t>(at), static_cast<size_t>(chars)));
    };
    const std::vector<std::vector<std::string>> cases = {
        {header, dataBlock(0, 990), dataBlock(990, 990)},                       // two blocks of four
        {header, dataBlock(0, 500), dataBlock(500, 990), dataBlock(1490, 990)}, // shares of other sizes
        {header},                                                               // the header alone
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        TWorkFile file(root / "fk.ecr");
        // The cases share one file name, so the file is begun anew each time. The count is written
        // after the last block and before the file is read.
        file.Rewrite();
        for (const std::string& b : cases[c])
            file.AppendBlock(b);
        file.WriteCount();
        EXPECT_THROW(fk.WorkFileToTbl(file), EPrgTransferError);
        TTable& kept = fk.OpenPrgTable();
        // Both the number of keys and the marker must survive: the old rows may not be given up
        // before the whole stream has been accepted.
        EXPECT_EQ(kept.RecordCount(), 61);
        kept.First();
        EXPECT_EQ(kept.FieldByName("Options").AsBytes(), std::string(136, '7'));
        kept.Close();
    }
    // The four blocks as the register sends them are taken.
    TWorkFile file(root / "fk.ecr");
    file.Rewrite();
    for (const std::string& b :
         {header, dataBlock(0, 990), dataBlock(990, 990), dataBlock(1980, 990), dataBlock(2970, 84)})
        file.AppendBlock(b);
    file.WriteCount();
    fk.WorkFileToTbl(file);
    TTable& got = fk.OpenPrgTable();
    EXPECT_EQ(got.RecordCount(), 61);
    got.First();
    // The ones have replaced the sevens, so this transfer did reach the table.
    EXPECT_EQ(got.FieldByName("Options").AsBytes(), std::string(136, '1'));
}

// ---- keyboard chain --------------------------------------------------------

TEST_F(Sharp3300KeysTest, KeyboardChainRunsThroughTheModelsTables) {
    // Begins with the table the user sends; each following name is what the last table sent gives
    // as its successor.
    std::vector<std::string> sent = {"tEcrPrgSharp3300Keyboard"};
    // The limit keeps a chain that leads back to itself from running forever; the comparison with
    // `chain` would then fail.
    for (int guard = 0; guard < 10; ++guard) {
        TClassRef next = Prg(*model, sent.back()).GetNextSendClass();
        if (!next)
            break;
        ASSERT_NE(model->FindPrgByClass(next->Name()), nullptr) << next->Name();
        sent.push_back(next->Name());
    }
    const std::vector<std::string> chain = {"tEcrPrgSharp3300Keyboard", "tEcrPrgSharp3300AttributeTbl",
                                            "tEcrPrgSharp3300ComboMealTbl", "tEcrPrgSharp3300DeptAppend",
                                            "tEcrPrgSharp3300PluAppend"};
    EXPECT_EQ(sent, chain);
    // The last table ends the chain and clears the flag on the model. The checks below depend on
    // that: the same attribute and combo-meal tables that passed the chain on above now name no
    // successor.
    EXPECT_FALSE(model->SendChainActive);
    // Alone, the attribute and combo-meal tables end after themselves.
    EXPECT_EQ(Prg(*model, "tEcrPrgSharp3300AttributeTbl").GetNextSendClass(), nullptr);
    EXPECT_EQ(Prg(*model, "tEcrPrgSharp3300ComboMealTbl").GetNextSendClass(), nullptr);
    // A chain broken after the keyboard continues from the next table sent.
    Prg(*model, "tEcrPrgSharp3300Keyboard").GetNextSendClass();
    // The keyboard call above has started the chain again. The department table goes on from its
    // own place, although the attribute and combo-meal tables were skipped.
    TClassRef next = Prg(*model, "tEcrPrgSharp3300DeptAppend").GetNextSendClass();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->Name(), "tEcrPrgSharp3300PluAppend");
}

} // namespace
} // namespace ecr
