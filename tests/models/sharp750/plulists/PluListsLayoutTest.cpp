// Record images of the PLU list tables: each case sets a record, checks the
// exact characters it is sent as, and decodes those characters back.
#include "tests/models/sharp750/plulists/PluListsFixture.h"

#include <gtest/gtest.h>

namespace ecr {
namespace {

using test::PluListsTest;
using test::TFieldTexts;
using test::Times;
using test::Zeros;

using LayoutCase = test::TLayoutCase;

// Each case gives the fields to set, the image expected, the fields to read back and their values
// joined by "|". Numbers are zero-filled on the left, and the Zeros runs cover the PLUs not set:
// 48 of 6 digits between PLU 02 and PLU 51. Prices travel in hundredths, so 1.5 is 00000150; a
// half goes to the even neighbour, 0.125 to 12 and 1.135 to 114. Auto key codes are four hex
// digits, 6699 being 1A2B, with 0 sent as FFFF, while the key's own number stays decimal.
const LayoutCase kLayoutCases[] = {
    {"CondimentFirstSecondAndLastPlu",
     "tEcrPrgSharp750CondTbl",
     {{"Cond Tbl Num", "12"},
      {"PLU 01", "1"},
      {"PLU 02", "123456"},
      {"PLU 51", "999999"},
      {"Next Tbl Num", "13"}},
     "12"
     "000001"
     "123456" +
         Zeros(6 * 48) +
         "999999"
         "13",
     {"Cond Tbl Num", "PLU 01", "PLU 02", "PLU 03", "PLU 50", "PLU 51", "Next Tbl Num"},
     "12|1|123456|0|0|999999|13"},
    {"LinkedPlus",
     "tEcrPrgSharp750LnkPLUTbl",
     {{"Link Tbl Num", "3"},
      {"Linked PLU 1", "10"},
      {"Linked PLU 2", "20"},
      {"Linked PLU 4", "40"},
      {"Linked PLU 5", "999999"}},
     "03"
     "000010"
     "000020"
     "000000"
     "000040"
     "999999",
     {"Link Tbl Num", "Linked PLU 1", "Linked PLU 2", "Linked PLU 3", "Linked PLU 4", "Linked PLU 5"},
     "3|10|20|0|40|999999"},
    {"SetPlusTied",
     "tEcrPrgSharp750SetPLUtbl",
     {{"Table Number", "7"}, {"PLU 01", "5"}, {"PLU 10", "1010"}, {"PLU 25", "77"}},
     "07"
     "000005" +
         Zeros(6 * 8) + "001010" + Zeros(6 * 14) + "000077",
     {"Table Number", "PLU 01", "PLU 10", "PLU 24", "PLU 25"},
     "7|5|1010|0|77"},
    {"MixAndMatchPriceInHundredths",
     "tEcrPrgSharp750MixandMtchTbl",
     {{"Tbl Num", "4"}, {"Base Qty", "12"}, {"Price", "1.5"}},
     "04"
     "12"
     "00000150"
     "00000"
     "00000",
     {"Tbl Num", "Base Qty", "Price"},
     "4|12|1.5"},
    {"MixAndMatchHalfRoundsDownToEven",
     "tEcrPrgSharp750MixandMtchTbl",
     {{"Tbl Num", "1"}, {"Base Qty", "2"}, {"Price", "0.125"}},
     "01"
     "02"
     "00000012" +
         Zeros(10),
     {"Price"},
     "0.12"},
    {"MixAndMatchHalfRoundsUpToEven",
     "tEcrPrgSharp750MixandMtchTbl",
     {{"Tbl Num", "1"}, {"Base Qty", "2"}, {"Price", "1.135"}},
     "01"
     "02"
     "00000114" +
         Zeros(10),
     {"Price"},
     "1.14"},
    {"PluMenuWithoutTitleWidthHasNoText",
     "tEcrPrgSharp750PLUMenu",
     {{"Number", "2"}, {"PLU 1", "11"}, {"PLU 30", "30"}},
     "02"
     "000011" +
         Zeros(6 * 28) + "000030",
     {"Number", "PLU 1", "PLU 2", "PLU 30", "Text"},
     "2|11|0|30|"},
    {"AutoKeyZeroTravelsAsFFFF",
     "tEcrPrgSharp750AutoKey",
     {{"Auto Num", "1"}, {"SKSN 02", "6699"}, {"SKSN 24", "171"}},
     "0001"
     "FFFF"
     "1A2B" +
         Times("FFFF", 21) + "00AB" + "FFFF",
     {"Auto Num", "SKSN 01", "SKSN 02", "SKSN 03", "SKSN 24", "SKSN 25"},
     "1|0|6699|0|171|0"},
};

// Joins the shared PLU list helpers to gtest's parameter interface, so that each layout case runs
// as a test of its own.
class PluListsLayoutTest : public PluListsTest, public ::testing::WithParamInterface<LayoutCase> {};

// On a RAC1A, so that the condiment table's 310 characters fit a block.
TEST_P(PluListsLayoutTest, EncodesExactImageAndDecodesItBack) {
    const LayoutCase& c = GetParam();
    tEcrSharp750RAC1A model;
    tEcrPrgSharp750& prg = Prg(model, c.className);
    // Checks the case itself as well as the table: the set PLU image must be 2 + 25 x 6 = 152
    // characters. A miscounted run of zeros stops here, before any contents are compared.
    ASSERT_EQ(prg.PrgRecSize(), static_cast<int>(c.image.size()));
    prg.SetWidthsKnown(true); // widths as they stand: a menu title of none
    SetRows(prg, {c.fields});
    // SetRows leaves the table on its first record, which is the one encoded here.
    EXPECT_EQ(EncodeCurrent(prg), c.image);
    // Decoding starts from the expected image, not from the encoder's output, so an error made
    // alike in both directions cannot cancel out.
    EXPECT_EQ(Receive(prg, 2, c.image, c.readBack), std::vector<std::string>{c.decoded});
}

// Tests are named by label instead of by index. gtest needs these names to be unique and made of
// letters and digits, so a new label may hold no spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(Tables, PluListsLayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Received images that differ from what is sent: the auto key's FFFF and the
// mix-and-match's unused fields.
TEST_F(PluListsTest, ReceivedOnlyImages) {
    tEcrSharp750RAA1B model;
    // Both 0000 and FFFF are read as code 0, though only FFFF is sent for it. The key number 0042
    // reads as 42, which shows that it is decimal and not hex.
    EXPECT_EQ(Receive(Prg(model, "tEcrPrgSharp750AutoKey"), 2, "0042" + Times("0000", 24) + "FFFF",
                      {"Auto Num", "SKSN 01", "SKSN 25"}),
              std::vector<std::string>{"42|0|0"});
    // Table 05, base quantity 03 and price 00012345, read as 123.45. The last ten digits are sent
    // as zeros but are filled here, to show that they do not disturb the other fields.
    EXPECT_EQ(Receive(Prg(model, "tEcrPrgSharp750MixandMtchTbl"), 2,
                      "0503"
                      "00012345"
                      "12345"
                      "67890",
                      {"Tbl Num", "Base Qty", "Price"}),
              std::vector<std::string>{"5|3|123.45"});
}

// The PLU menu's title travels over field 4's width from the file-allocation
// row (8 bytes: 16 characters, 8 letters of the 16 the field holds).
TEST_F(PluListsTest, PluMenuTextTravelsOverFieldFourWidth) {
    tEcrSharp750RAA1B model;
    tEcrPrgSharp750& prg = Prg(model, "tEcrPrgSharp750PLUMenu");
    // Without a title the record is 2 digits of menu number and 30 PLUs of 6 digits, 182 in all.
    EXPECT_EQ(prg.PrgRecSize(), 182);
    // The widths count from 0, so field 4 is the last one, 8. It has to be in place before the
    // send, which takes it up.
    AddFileAlloc(model, 171, 1, 10, 1, 5, {1, 3, 3, 3, 8});
    SetRows(prg, {{{"Number", "1"}, {"PLU 5", "55"}, {"Text", "Breakfas"}}});
    const auto blocks = test::Sharp750Test::SendBlocks(prg);
    ASSERT_EQ(blocks.size(), 2u);
    // The title's 16 characters have been added to the 182 once the blocks are built.
    EXPECT_EQ(prg.PrgRecSize(), 198);
    // The record follows 8 leading characters. PLU 5 has four empty PLUs before it and 25 after
    // it, and the title comes last with two hex digits for each letter, B being 42.
    EXPECT_EQ(blocks[1], "0000"
                         "01"
                         "01"
                         "01" +
                             Zeros(6 * 4) + "000055" + Zeros(6 * 25) + "427265616B666173");
    // Cuts off those 8 leading characters, leaving the 198 of the record itself.
    EXPECT_EQ(Receive(prg, 2, blocks[1].substr(8), {"Number", "PLU 5", "Text"}),
              std::vector<std::string>{"1|55|Breakfas"});
}

// 310 characters do not fit the RAA1B's 244-character blocks: no record a
// block there, one on a RAC1A.
TEST_F(PluListsTest, CondimentRecordsPerBlockFollowTheModel) {
    tEcrSharp750RAA1B small;
    tEcrSharp750RAC1A wide;
    EXPECT_EQ(Prg(small, "tEcrPrgSharp750CondTbl").MaxRecsInBlk(), 0);
    EXPECT_EQ(Prg(wide, "tEcrPrgSharp750CondTbl").MaxRecsInBlk(), 1);
}

// The fields to read from a table and the text expected for them, joined by "|".
struct NewTableCase {
    const char* className;
    std::vector<std::string> fields;
    std::string row;
};

// A new table holds one record decoded from an all-"0" image.
TEST_F(PluListsTest, NewTablesHoldOneZeroRecord) {
    const NewTableCase cases[] = {
        {"tEcrPrgSharp750CondTbl", {"Cond Tbl Num", "Next Tbl Num", "PLU 01", "PLU 51"}, "0|0|0|0"},
        {"tEcrPrgSharp750LnkPLUTbl", {"Link Tbl Num", "Linked PLU 5"}, "0|0"},
        {"tEcrPrgSharp750SetPLUtbl", {"Table Number", "PLU 25"}, "0|0"},
        {"tEcrPrgSharp750MixandMtchTbl", {"Tbl Num", "Base Qty", "Price"}, "0|0|0"},
        {"tEcrPrgSharp750PLUMenu", {"Number", "Text", "PLU 30"}, "0||0"},
        {"tEcrPrgSharp750AutoKey", {"Auto Num", "SKSN 25"}, "0|0"},
    };
    tEcrSharp750RAC1A model;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        // SetRows is not called, so the record is the one the table comes with. The menu's Text is
        // empty and not "0", which gives "0||0".
        EXPECT_EQ(Rows(Prg(model, c.className), c.fields), std::vector<std::string>{c.row});
    }
}

struct FieldOrderCase {
    const char* className;
    std::vector<std::string> first; // the table's first fields, in order
    // All fields of the table: the condiment has 2 numbers and 51 PLUs, 53 in all, and the menu a
    // number, a title and 30 PLUs, 32 in all.
    int count;
};

// The Paradox field order: the condiment's next-table number and the menu's
// title ahead of their PLU lists.
TEST_F(PluListsTest, TableFieldOrder) {
    // This is not the order of the image, where the next-table number and the title come after the
    // PLUs. A change to one order must not be carried over to the other.
    const FieldOrderCase cases[] = {
        {"tEcrPrgSharp750CondTbl", {"Cond Tbl Num", "Next Tbl Num", "PLU 01", "PLU 02"}, 53},
        {"tEcrPrgSharp750PLUMenu", {"Number", "Text", "PLU 1", "PLU 2"}, 32},
        {"tEcrPrgSharp750LnkPLUTbl", {"Link Tbl Num", "Linked PLU 1"}, 6},
        {"tEcrPrgSharp750SetPLUtbl", {"Table Number", "PLU 01"}, 26},
        {"tEcrPrgSharp750MixandMtchTbl", {"Tbl Num", "Base Qty", "Price"}, 3},
        {"tEcrPrgSharp750AutoKey", {"Auto Num", "SKSN 01"}, 26},
    };
    tEcrSharp750RAC1A model;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        const TTableDef def = Prg(model, c.className).TableDefinition();
        // Fatal, so that the loop below cannot read past the end of a table with too few fields.
        ASSERT_EQ(def.fields.size(), static_cast<size_t>(c.count));
        for (size_t i = 0; i < c.first.size(); ++i)
            EXPECT_EQ(def.fields[i].name, c.first[i]);
        ASSERT_EQ(def.indexes.size(), 1u);
    }
}

} // namespace
} // namespace ecr
