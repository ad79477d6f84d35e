// The 770's system presets, combo meals, direct keys, ingredients, key sizes
// and link PLUs: record images both ways, the direct key's slot forms and the
// ingredient's record sizes.
#include "models/sharp770/Sharp770Lists.h"
#include "core/objects/Streamable.h"
#include "platform/base/Messages.h"
#include "platform/db/Table.h"
#include "tests/models/sharp770/Sharp770TestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace ecr {
namespace {

using test::DataBlock;
using test::HeaderBlock;
using test::Sharp770Test;
using test::TFieldValues;

using test::Digits;
using test::Hex;

std::string Repeat(const std::string& s, int n) {
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// The head of a one-block send of `chars` record characters: a file's or a RAM file's.
std::string FileHead(int records) {
    // A file block counts records in two digits, so its head is 8 characters long: one record
    // gives 00000101. The RAM head below counts bytes in four hex digits and is 10 characters
    // long.
    return "0000" + Digits(records, 2) + "01";
}
std::string RamHead(int chars) {
    // Two characters make a byte: a 32-character record gives 0000001001. An odd count would lose
    // its half byte in the division.
    char b[16];
    std::snprintf(b, sizeof b, "0000%04X01", chars / 2);
    return b;
}

// Every Preset option with the value a blank record gives (inverted ones true), then the overrides.
TFieldValues PresetRow(const std::map<std::string, std::string>& overrides) {
    const char* inverted[] = {"No Sale In REG",       "Final In REG Zero Subttl",  "Tip Paid In REG",
                              "Trans In Out In REG",  "Indirect VoidRefundReturn", "Open GLU Display",
                              "OP XZ Report",         "PO Operation In REG",       "Refund Return In REG",
                              "First Last Item Void", "Direct Void In REG",        "Indirect Void In REG",
                              "Subtotal Void In REG", "Void Mode In REG",          "Time Print",
                              "Print GLU On Roll",    "Share Print Int Dept",      "Zero Skip Server",
                              "Zero Skip Mgr",        "Zero Skip Trans",           "Zero Skip Dept",
                              "Zero Skip PLU",        "Zero Skip Hourly",          "Zero Skip Daily"};
    const char* set[] = {"Tip Entry Method",
                         "Server Drawer Assignment",
                         "Shift Key Action",
                         "Employee Sales",
                         "Auto Hourly Report",
                         "Drive Screen",
                         "Compuls Condmt Cancel",
                         "Server PopUp",
                         "PLU Level Shift Type",
                         "PLU Level Shift Mode",
                         "PLU Price Shift Type",
                         "PLU Price Shift Mode",
                         "Level Returns To One",
                         "Return Timing",
                         "Person Number Entry",
                         "Cover Count Entry",
                         "TLog Full",
                         "EJ Full",
                         "Last 5 EJ",
                         "Print Num Of Purchases",
                         "Journal Select",
                         "Journal Letters",
                         "Reorder KP"};
    TFieldValues row;
    // Looks the option up by name and falls back to the default. An override whose name is in
    // neither list nor one of the two timers is dropped without a word, so a misspelt name tests
    // the default instead.
    auto put = [&](const std::string& name, const std::string& dflt) {
        auto it = overrides.find(name);
        row.emplace_back(name, it == overrides.end() ? dflt : it->second);
    };
    for (const char* f : inverted)
        put(f, "True");
    for (const char* f : set)
        put(f, "False");
    put("Till Timer", "0");
    put("Screen Saver", "0");
    return row;
}

// One record in both forms. The values in row are compared as text after the receive, so they must
// be written the way the table shows them: "3" and not "03", "1.55" and not "1.550".
struct ListImageCase {
    const char* name;
    const char* cls;
    // Counted in characters, two to a byte, and it must match the length of image.
    int recSize;
    // Chooses the block head of the expected send and the block form used for the receive.
    bool ram;
    std::vector<int> byteWidths; // the file's allocation (send) and the received header's widths
    TFieldValues row;
    std::string image;
};

class Lists770ImageTest : public Sharp770Test, public ::testing::WithParamInterface<ListImageCase> {
protected:
    // The model's table, or one added to it for the classes no model lists.
    tEcrPrg& ModelPrg(const std::string& cls) {
        // A class outside the model is created by its streaming name and handed over. The pointer
        // is released and wrapped again because unique_ptr has no checked downcast; after that the
        // model owns the program, and Prg finds it like the others.
        if (!model->FindPrgByClass(cls)) {
            std::unique_ptr<TObject> obj = FindStreamableClass(cls)->CreateInstance();
            model->AddPrg(std::unique_ptr<tEcrPrg>(dynamic_cast<tEcrPrg*>(obj.release())));
        }
        return Prg(cls);
    }
};

// Sends the row and compares the block with the image, then receives that same image and compares
// the rows, so both directions are held against one literal and cannot agree on a shared mistake.
TEST_P(Lists770ImageTest, EncodesAndDecodes) {
    const ListImageCase& c = GetParam();
    // Stops a case whose literal was miscounted before it can look like an encoding error.
    ASSERT_EQ(c.image.size(), static_cast<size_t>(c.recSize));
    tEcrPrg& prg = ModelPrg(c.cls);
    // The allocation has to be in place before the send, because it can change the record: the
    // ingredient takes 26 characters without one and 34 with stock in the widths.
    if (!c.byteWidths.empty())
        AddFileAlloc(prg.PrgCode(), 1, 10, 1, 1, c.byteWidths);
    SetRows(prg, {c.row});
    const auto blocks = SendBlocks(prg);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(prg.PrgRecSize(), c.recSize);
    EXPECT_EQ(blocks[1], (c.ram ? RamHead(c.recSize) : FileHead(1)) + c.image);
    Receive(prg, {HeaderBlock(c.byteWidths), DataBlock(2, c.image, true, c.ram)});
    std::vector<std::string> fields;
    std::string joined;
    // Builds the text PrgRows returns for one row. The bar is added once joined holds something,
    // so the first value of a case must not be empty.
    for (const auto& [f, v] : c.row) {
        fields.push_back(f);
        joined += (joined.empty() ? "" : "|") + v;
    }
    EXPECT_EQ(PrgRows(prg, fields), std::vector<std::string>{joined});
}

// 180 characters: 16 of numbers and flags, nine PLUs and nine prices of six digits (54 each), a
// 32-character text and a 24-character kitchen text. Kitchen printers 2 and 5 share the byte 25,
// the third printer 7 shares 71 with the chit flag, and 171 is the hex byte AB.
const std::string kComboImage = "12"
                                "03"
                                "01"
                                "04"
                                "25"
                                "71"
                                "0E"
                                "AB" +
                                [] {
                                    // The numbers follow ComboRow: PLU 1 is 100, stored as 000100,
                                    // and price 1.25 is stored in cents as 000125. Changing one
                                    // loop means changing its partner there.
                                    std::string s;
                                    for (int i = 1; i <= 9; ++i)
                                        s += Digits(i * 100, 6);
                                    for (int i = 1; i <= 9; ++i)
                                        s += Digits(i * 100 + 25, 6);
                                    return s;
                                }() +
                                Hex("COMBO", 32) + Hex("KP", 24);

// Must describe the same record as kComboImage field by field, since the test compares the two in
// both directions.
TFieldValues ComboRow() {
    TFieldValues row = {
        {"Table Number", "12"},   {"Cond. Tbl Num", "3"},   {"Cond. Entry To Menu Item", "True"},
        {"Priority Group", "4"},  {"Kp. No 1", "2"},        {"Kp. No 2", "5"},
        {"Kp. No 3", "7"},        {"Chit Receipt", "True"}, {"Modified", "False"},
        {"IRC Cntrl Char", "171"}};
    for (int i = 1; i <= 9; ++i)
        row.emplace_back("PLU 0" + std::to_string(i), std::to_string(i * 100));
    for (int i = 1; i <= 9; ++i)
        row.emplace_back("Price 0" + std::to_string(i), std::to_string(i) + ".25");
    row.emplace_back("Text", "COMBO");
    row.emplace_back("KP Text", "KP");
    return row;
}

// Images mix decimal and hex: link table 7 is 07 and its PLUs take six digits, while window size
// 12 is the hex byte 0C. The ingredient widths 2 + 3 + 8 are 13 bytes or 26 characters; four more
// bytes in slot 6 add the stock and make 34. Stock -1.25 is written in thousandths, seven digits
// and a D for the minus: 0001250D. Cost 1.55 is written in cents as 000155.
INSTANTIATE_TEST_SUITE_P(
    Sharp770, Lists770ImageTest,
    ::testing::Values(
        // Byte 0 keeps bit 0 only (No Sale off), byte 14: purchases, letters, GLU roll off, reorder.
        ListImageCase{"Preset",
                      "tEcrPrgSharp770Preset",
                      32,
                      true,
                      {},
                      PresetRow({{"No Sale In REG", "False"},
                                 {"Void Mode In REG", "False"},
                                 {"Tip Entry Method", "True"},
                                 {"Server PopUp", "True"},
                                 {"PLU Level Shift Type", "True"},
                                 {"Return Timing", "True"},
                                 {"TLog Full", "True"},
                                 {"Last 5 EJ", "True"},
                                 {"Print Num Of Purchases", "True"},
                                 {"Journal Letters", "True"},
                                 {"Print GLU On Roll", "False"},
                                 {"Reorder KP", "True"},
                                 {"Zero Skip Daily", "False"},
                                 {"Till Timer", "12345678"},
                                 {"Screen Saver", "30"}}),
                      "01"
                      "80"
                      "81"
                      "21"
                      "00"
                      "05"
                      "00"
                      "59"
                      "00"
                      "40"
                      "12345678"
                      "0030"},
        ListImageCase{"ComboMeal", "tEcrPrgSharp770ComboMealTbl", 180, false, {}, ComboRow(), kComboImage},
        ListImageCase{"LinkPlu",
                      "tEcrPrgSharp770LnkPLUTbl",
                      32,
                      false,
                      {},
                      {{"Link Tbl Num", "7"},
                       {"Linked PLU 1", "101"},
                       {"Linked PLU 2", "102"},
                       {"Linked PLU 3", "103"},
                       {"Linked PLU 4", "104"},
                       {"Linked PLU 5", "999999"}},
                      "07000101000102000103000104999999"},
        ListImageCase{"KeySize",
                      "tEcrPrgSharp770KeySizeTable",
                      4,
                      true,
                      {},
                      {{"Key Size", "True"}, {"Window Size", "12"}},
                      "010C"},
        ListImageCase{
            "Ingredient",
            "tEcrPrgSharp770Ingrdnt",
            26,
            false,
            {},
            {{"Ingredient Tbl Num", "12"}, {"Cost", "1.55"}, {"Descriptor", "SALT"}, {"Stock", "0"}},
            "0012000155" + Hex("SALT", 16)},
        ListImageCase{
            "IngredientWithStock",
            "tEcrPrgSharp770Ingrdnt",
            34,
            false,
            {2, 3, 8, 0, 0, 0, 4},
            {{"Ingredient Tbl Num", "12"}, {"Cost", "1.55"}, {"Descriptor", "SALT"}, {"Stock", "-1.25"}},
            "0012000155" + Hex("SALT", 16) + "0001250D"}),
    [](const auto& info) { return std::string(info.param.name); });

// Each option of the first byte is stored inverted.
TEST_F(Sharp770Test, PresetFirstByteIsInverted) {
    tEcrPrg& prg = Prg("tEcrPrgSharp770Preset");
    const char* first[] = {"No Sale In REG",      "Final In REG Zero Subttl",  "Tip Paid In REG",
                           "Trans In Out In REG", "Indirect VoidRefundReturn", "Open GLU Display"};
    std::vector<std::string> fields(std::begin(first), std::end(first));
    // 3F has its six low bits set and turns all six options off; 00 turns them all on. The 30
    // zeros fill the record up to its 32 characters.
    for (const auto& [byte, value] : {std::pair{"3F", "False"}, std::pair{"00", "True"}}) {
        Receive(prg, {HeaderBlock({}), DataBlock(2, std::string(byte) + std::string(30, '0'), true, true)});
        const auto rows = PrgRows(prg, fields);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0], Repeat(std::string(value) + "|", 5) + value) << byte;
    }
}

// A too-wide till timer is not cut to its eight digits: the send ends with the conversion message.
TEST_F(Sharp770Test, PresetTooWideTillTimerAbortsTheSend) {
    tEcrPrg& prg = Prg("tEcrPrgSharp770Preset");
    SetRows(prg, {PresetRow({{"Till Timer", "123456789"}})});
    // Collects the message texts and answers OK, so the test can read what the user would have
    // been told.
    struct Recorder : MessageHandler {
        std::vector<std::string> texts;
        int Ask(const MessageRequest& r) override {
            texts.push_back(r.text);
            return mrOk;
        }
    } recorder;
    // The old handler goes back in before the first ASSERT. A failing ASSERT returns at once and
    // would otherwise leave a pointer to the local recorder installed for later tests.
    MessageHandler* old = SetMessageHandler(&recorder);
    const auto blocks = SendBlocks(prg);
    SetMessageHandler(old);
    EXPECT_EQ(blocks.size(), 1u); // the header only
    ASSERT_EQ(recorder.texts.size(), 1u);
    // rfind from position 0 asks whether the text starts with the phrase; the next check wants the
    // field and its full nine-digit value named as well.
    EXPECT_EQ(recorder.texts[0].rfind("Got Exception Converting Data, Aborting", 0), 0u);
    EXPECT_NE(recorder.texts[0].find("Till Timer: 123456789"), std::string::npos) << recorder.texts[0];
}

// A new Preset table holds the blank record: inverted options true, the others false.
TEST_F(Sharp770Test, PresetBlankRecord) {
    // Reads the table without a receive or SetRows before it, so the values come from the record
    // the program itself puts into a new table.
    tEcrPrg& prg = Prg("tEcrPrgSharp770Preset");
    EXPECT_EQ(PrgRows(prg, {"No Sale In REG", "Tip Entry Method", "Time Print", "Till Timer"}),
              std::vector<std::string>{"True|False|True|0"});
}

// A direct key as the table holds it, as the register holds it, and as it reads back. The back
// fields are separate because the trip is not lossless for some key types.
struct DirectKeyCase {
    const char* name;
    int keyType;
    // Level1 onwards; levels beyond the end of the list are stored as 0, and backLevels is read
    // the same way.
    std::vector<int> levels;
    // Ten slots of six characters, one for each level, without the key position in front.
    std::string slots;
    int backType;
    std::vector<int> backLevels;
};

class DirectKey770Test : public Sharp770Test, public ::testing::WithParamInterface<DirectKeyCase> {};

TEST_P(DirectKey770Test, SlotsByKeyType) {
    const DirectKeyCase& c = GetParam();
    tEcrPrg& prg = Prg("tEcrPrgSharp770DirectKey");
    // Key position 42 is sent as the hex byte 2A, which stands before the slots in both
    // directions.
    TFieldValues row = {{"Number", "1"}, {"Key Pos", "42"}, {"Key Type", std::to_string(c.keyType)}};
    for (int i = 1; i <= 10; ++i)
        row.emplace_back("Level" + std::to_string(i),
                         std::to_string(i <= static_cast<int>(c.levels.size()) ? c.levels[i - 1] : 0));
    SetRows(prg, {row});
    const auto blocks = SendBlocks(prg);
    ASSERT_EQ(blocks.size(), 2u);
    ASSERT_EQ(c.slots.size(), 60u);
    EXPECT_EQ(blocks[1], FileHead(1) + "2A" + c.slots);

    // Receives the slots just sent, so a key whose type or levels the slots do not carry comes
    // back changed, as backType and backLevels say.
    Receive(prg, {HeaderBlock({}), DataBlock(2, "2A" + c.slots)});
    std::vector<std::string> fields = {"Key Pos", "Key Type"};
    std::string expected = "42|" + std::to_string(c.backType);
    for (int i = 1; i <= 10; ++i) {
        fields.push_back("Level" + std::to_string(i));
        expected +=
            "|" + std::to_string(i <= static_cast<int>(c.backLevels.size()) ? c.backLevels[i - 1] : 0);
    }
    EXPECT_EQ(PrgRows(prg, fields), std::vector<std::string>{expected});
}

// FF0000 is an empty slot, FE marks a department, FC a combo, and a plain PLU is its six digits. A
// department uses the first level alone, and 123 goes out as FE0123 but reads back as 23. A PLU
// key without a first level loses its 9 and sends ten zero slots, and so does the unknown type 4;
// zero slots read back as type 2 with no levels.
INSTANTIATE_TEST_SUITE_P(
    Sharp770, DirectKey770Test,
    ::testing::Values(
        DirectKeyCase{"Unused", 0, {5}, Repeat("FF0000", 10), 0, {}},
        DirectKeyCase{"Dept", 1, {123, 4}, "FE0123" + Repeat("FF0000", 9), 1, {23}},
        DirectKeyCase{"Plu", 2, {5, 0, 7}, "000005FF0000000007" + Repeat("FF0000", 7), 2, {5, 0, 7}},
        DirectKeyCase{"PluWithoutFirstLevel", 2, {0, 9}, Repeat("000000", 10), 2, {}},
        DirectKeyCase{"ComboPlu", 3, {12, 0, 34}, "FC0012FF0000FC0034" + Repeat("FF0000", 7), 3, {12, 0, 34}},
        DirectKeyCase{"UnknownType", 4, {5, 6}, Repeat("000000", 10), 2, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// "Number" runs on from the block: sixteen keys a block, the first data block being block 2.
TEST_F(Sharp770Test, DirectKeyNumbersRunFromTheBlock) {
    tEcrPrg& prg = Prg("tEcrPrgSharp770DirectKey");
    const std::string key = "01" + Repeat("FF0000", 10);
    // Block 2 starts at 16 + 1 = 17 and block 3 at 32 + 1 = 33. Block 2 carries two keys here, so
    // the jump from 18 to 33 shows that the number comes from the block and the place in it, not
    // from a running count of rows.
    Receive(prg, {HeaderBlock({}), DataBlock(2, key + key, false), DataBlock(3, key)});
    EXPECT_EQ(PrgRows(prg, {"Number"}), (std::vector<std::string>{"17", "18", "33"}));
}

// A receive whose widths 0 to 30 add up to 50 characters reads 50-character
// records; the next send is back to 26.
TEST_F(Sharp770Test, IngredientReceivesFiftyCharacterRecords) {
    tEcrPrg& prg = Prg("tEcrPrgSharp770Ingrdnt");
    // With the four-digit number in front this makes 4 + 6 + 16 + 24 = 50 characters, matching
    // widths of 2 + 3 + 8 + 12 = 25 bytes. The 24 nines must be stepped over: stock reads as 0,
    // and the second record still starts in the right place.
    const std::string tail = "000155" + Hex("SALT", 16) + std::string(24, '9');
    Receive(prg, {HeaderBlock({2, 3, 8, 12}), DataBlock(2, "0012" + tail + "0013" + tail)});
    EXPECT_EQ(PrgRows(prg, {"Ingredient Tbl Num", "Cost", "Descriptor", "Stock"}),
              (std::vector<std::string>{"12|1.55|SALT|0", "13|1.55|SALT|0"}));
    SetRows(prg, {{{"Ingredient Tbl Num", "1"}, {"Cost", "0"}, {"Descriptor", "A"}}});
    const auto blocks = SendBlocks(prg);
    ASSERT_EQ(blocks.size(), 2u);
    // The 8-character file head and one short record; the 50 from the receive must not carry over
    // into the send.
    EXPECT_EQ(blocks[1].size(), 8u + 26u);
}

// An ingredient whose cost and stock are both too wide for the file is
// refused with both named.
TEST_F(Sharp770Test, AnIngredientRefusalNamesTheCostAndTheStock) {
    tEcrPrg& prg = Prg("tEcrPrgSharp770Ingrdnt");
    // The stock width in slot 6 is needed, or the stock would not be part of the record and could
    // not be refused.
    AddFileAlloc(23, 1, 100, 1, 1, {2, 3, 8, 0, 0, 0, 4});
    // Cost has six digits in cents, at most 9999.99, and stock seven digits in thousandths, at
    // most 9999.999, so 10000 is just too much for both.
    SetRows(prg, {{{"Ingredient Tbl Num", "1"}, {"Cost", "10000"}, {"Stock", "10000"}}});
    test::ScriptedMessages boxes;
    // Both fields stand in one message, cost first, so the check must go on after the first value
    // that does not fit.
    boxes.Expect("Ingredient Tbl Num 1, Cost: 10000\nIngredient Tbl Num 1, Stock: 10000");
    SendBlocks(prg);
    EXPECT_TRUE(boxes.AllAnswered());
}

} // namespace
} // namespace ecr
