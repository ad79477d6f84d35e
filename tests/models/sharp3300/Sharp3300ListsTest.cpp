// The 3300's fixed-record tables: the exact characters each field takes in
// its record, the special codes (empty auto keys, menu references, GLU time),
// the blocks they travel in and the condiment form's gap closing.
#include "models/sharp3300/Sharp3300Lists.h"
#include "platform/base/DateTime.h"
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

// Uses the 2A model because SaleListsReachThePluSends needs "tEcrPrgSharp3300PluCO", a table the
// 1E and 1F versions do not create. The model lives between the base fixture's SetUp and TearDown.
class Sharp3300ListsTest : public Sharp3300Test {
protected:
    void SetUp() override {
        Sharp3300Test::SetUp();
        model = std::make_unique<tEcrSharp33002A>();
    }
    void TearDown() override {
        model.reset();
        Sharp3300Test::TearDown();
    }
    std::unique_ptr<tEcrSharp3300> model;
};

// One expectation about an encoded record: `size` is the length of the whole record, `offset` the
// character where `chars` must stand. Fields missing from `row` keep their defaults, and what lies
// outside `chars` is not compared.
struct TImageCase {
    const char* cls;
    TRow row;
    int size;
    int offset;
    std::string chars;
};

// Offsets follow from the field widths. Auto key 25 stands at 4 + 24 * 4 = 100, condiment PLU 51
// at 2 + 50 * 6 = 302, recipe quantity 20 at 4 + 20 * 4 + 19 * 8 = 236, menu PLU 30 at 2 + 29 * 6
// = 176. In the combo meal, nine PLUs from 16 and nine prices from 70 put price 3 at 82 and the
// text at 124.
TEST_F(Sharp3300ListsTest, RecordImages) {
    // Most numbers travel as decimal digits, but auto key entries are hexadecimal (4660 is 1234),
    // as are the combo meal's key attribute (14 is 0E) and control character (255 is FF). Prices
    // drop the point after two decimals, recipe quantities after three: 1.5 is 00001500. An
    // employee name is cut to 8 characters. Some Preset options are sent inverted: "Time Print"
    // set to False sends 02, while an empty row with its default of True sends zeros. A menu entry
    // puts FC before four digits.
    const TImageCase cases[] = {
        {"tEcrPrgSharp3300AutoKey", {{"Auto Num", "12"}, {"SKSN 01", "4660"}}, 154, 0, "00121234FFFF"},
        {"tEcrPrgSharp3300AutoKey", {{"SKSN 25", "1"}}, 154, 100, "0001" + Zeros(50)},
        {"tEcrPrgSharp3300CondTbl", {{"Cond Tbl Num", "3"}, {"PLU 01", "123456"}}, 312, 0, "03123456"},
        {"tEcrPrgSharp3300CondTbl",
         {{"PLU 51", "7"}, {"Next Tbl Num", "4"}, {"Repeat", "2"}},
         312,
         302,
         "0000070402"},
        {"tEcrPrgSharp3300RecipeTbl",
         {{"Table Number", "7"}, {"Ingredient 02", "15"}},
         244,
         0,
         "000700000015"},
        {"tEcrPrgSharp3300RecipeTbl", {{"Quantity 20", "1.5"}}, 244, 236, "00001500"},
        {"tEcrPrgSharp3300Employee",
         {{"Employee Code", "1234567890"}, {"Secret Code", "4321"}, {"Server Code", "55"}},
         56,
         0,
         "123456789043210055"},
        {"tEcrPrgSharp3300Employee",
         {{"Location 7", "12"}, {"Empl Sal Limit", "9"}, {"Name", "ABCDEFGHIJ"}},
         56,
         36,
         "1209" + TextImage("ABCDEFGH", 16)},
        {"tEcrPrgSharp3300GLUCode",
         {{"GLU Start Code", "12345678"}, {"Drive Thru End Code", "5"}, {"Drive Thru Code", "1234"}},
         40,
         0,
         "12345678000000000000" + Zeros(8) + "000000051234"},
        {"tEcrPrgSharp3300KeySizeTable", {{"Key Size", "True"}, {"Window Size", "5"}}, 4, 0, "0105"},
        {"tEcrPrgSharp3300KeySizeTable", {{"Key Size", "False"}, {"Window Size", "0"}}, 4, 0, "0000"},
        {"tEcrPrgSharp3300ComboMealTbl", {{"PLU 03", "12345"}, {"Price 03", "1.50"}}, 188, 28, "012345"},
        {"tEcrPrgSharp3300ComboMealTbl", {{"Price 03", "1.50"}}, 188, 82, "000150"},
        {"tEcrPrgSharp3300ComboMealTbl",
         {{"Table Number", "4"},
          {"Cond. Tbl Num", "2"},
          {"Cond. Entry To Menu Item", "True"},
          {"Cond. Type", "True"},
          {"Priority Group", "23"},
          {"Kp. No 1", "3"},
          {"Kp. No 2", "5"},
          {"Chit Receipt", "True"},
          {"Key Attribute", "14"},
          {"IRC Cntrl Char", "255"}},
         188,
         0,
         "0402032335010EFF"},
        {"tEcrPrgSharp3300ComboMealTbl",
         {{"Text", "AB"}, {"Key Text", "C"}},
         188,
         124,
         TextImage("AB", 32) + TextImage("C", 32)},
        {"tEcrPrgSharp3300Preset", {}, 28, 0, Zeros(28)},
        {"tEcrPrgSharp3300Preset",
         {{"Auto Hourly Report", "True"}, {"Cover Count Entry", "True"}},
         28,
         4,
         "2080"},
        {"tEcrPrgSharp3300Preset", {{"Journal Select", "True"}}, 28, 10, "04"},
        {"tEcrPrgSharp3300Preset",
         {{"Time Print", "False"}, {"Zero Skip Daily", "False"}},
         28,
         10,
         "02002000"},
        {"tEcrPrgSharp3300Preset",
         {{"Disc Entry In REG", "False"}, {"Void Mode In REG", "False"}},
         28,
         0,
         "0180"},
        {"tEcrPrgSharp3300Preset",
         {{"Till Timer", "2345"}, {"Save Secret Code", "34"}, {"Hourly Report Start Time", "12"}},
         28,
         16,
         "2345"
         "34"
         "0012"
         "00"},
        {"tEcrPrgSharp3300PLUMenu",
         {{"Number", "3"}, {"PLU 1", "1234"}, {"PLU 2", "5"}, {"Is Menu 2", "True"}},
         182,
         0,
         "03001234FC0005"},
        {"tEcrPrgSharp3300PLUMenu", {{"PLU 30", "999999"}}, 182, 176, "999999"},
    };
    // An allocation whose menu titles have no width.
    dynamic_cast<tEcrPrgSharp&>(Prg(*model, "tEcrPrgSharp3300PLUMenu")).SetWidthsKnown(true);
    for (const TImageCase& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " at " + std::to_string(c.offset));
        const std::string record = EncodeRow(Prg(*model, c.cls), c.row);
        // Must hold before the cut below, since substr throws when the offset lies past the end of
        // the string.
        ASSERT_EQ(record.size(), static_cast<size_t>(c.size));
        EXPECT_EQ(record.substr(static_cast<size_t>(c.offset), c.chars.size()), c.chars);
    }
    // A number too wide for its digits is refused, never sent as its low digits.
    const std::vector<std::pair<const char*, TRow>> tooWide = {
        {"tEcrPrgSharp3300ComboMealTbl", {{"Priority Group", "123"}}},
        {"tEcrPrgSharp3300Preset", {{"Till Timer", "12345"}}},
        {"tEcrPrgSharp3300Preset", {{"Save Secret Code", "1234"}}},
        {"tEcrPrgSharp3300PLUMenu", {{"PLU 30", "1000000"}}},
    };
    // Each value has at least one digit more than its field: 1000000 has seven where a menu PLU
    // has six.
    for (const auto& [cls, row] : tooWide) {
        SCOPED_TRACE(std::string(cls) + " " + row.front().first);
        EXPECT_THROW(EncodeRow(Prg(*model, cls), row), std::exception);
    }
}

TEST_F(Sharp3300ListsTest, EmptyAutoKeysTravelAsFFFF) {
    tEcrPrg& keys = Prg(*model, "tEcrPrgSharp3300AutoKey");
    const std::string record = EncodeRow(keys, {{"SKSN 01", "1"}, {"SKSN 02", "2"}});
    // Character 12 is 4 for the number and 2 * 4 for the first two entries.
    EXPECT_EQ(record.substr(12, 4), "FFFF"); // "SKSN 03" = 0

    // Receiving takes both FFFF and 0000 as an empty key, although sending writes FFFF. Entry 3 is
    // hexadecimal, so 0010 is 16. The length is 4 + 3 * 4 + 88 + 50 = 154; the nines fill the tail
    // where a send writes zeros.
    std::string image = "0001"
                        "FFFF"
                        "0000"
                        "0010" +
                        Zeros(4 * 22) + std::string(50, '9');
    Receive(keys, image);
    TTable& t = keys.OpenPrgTable();
    EXPECT_EQ(t.FieldByName("Auto Num").AsInteger(), 1);
    EXPECT_EQ(t.FieldByName("SKSN 01").AsInteger(), 0);
    EXPECT_EQ(t.FieldByName("SKSN 02").AsInteger(), 0);
    EXPECT_EQ(t.FieldByName("SKSN 03").AsInteger(), 16);
}

TEST_F(Sharp3300ListsTest, MenuEntriesAndTitleWidth) {
    auto& menu = dynamic_cast<tEcrPrgSharp3300PLUMenu&>(Prg(*model, "tEcrPrgSharp3300PLUMenu"));
    // 2 for the number and 30 entries of 6, with no title width yet.
    EXPECT_EQ(menu.PrgRecSize(), 182);
    EXPECT_EQ(menu.MaxRecsInBlk(), 4);
    EXPECT_EQ(menu.GetPrgRjeCode(), "4218");
    EXPECT_EQ(menu.FieldLimits("PLU 30"), TFieldLimits::Number(0, 999999))
        << "coded by hand, declared for its limits";
    // The title's width counts characters of the record, two for each letter, and is added to the
    // record size: 182 + 24 = 206. Code that keeps an earlier PrgRecSize would be wrong after
    // this.
    menu.FieldWidth[4] = 24; // a title of 12 characters
    menu.SetWidthsKnown(true);
    EXPECT_EQ(menu.PrgRecSize(), 206);
    EXPECT_EQ(EncodeRow(menu, {{"Text", "LUNCH"}}).substr(182), TextImage("LUNCH", 24));

    // The same number 12 comes twice, once behind FC and once behind 00. Just the mark tells a
    // reference to a menu from a PLU.
    std::string image = "07"
                        "FC0012"
                        "000012" +
                        Zeros(6 * 28) + TextImage("MENU", 24);
    Receive(menu, image);
    TTable& t = menu.OpenPrgTable();
    EXPECT_EQ(t.FieldByName("Number").AsInteger(), 7);
    EXPECT_TRUE(t.FieldByName("Is Menu 1").AsBoolean());
    EXPECT_EQ(t.FieldByName("PLU 1").AsInteger(), 12);
    EXPECT_FALSE(t.FieldByName("Is Menu 2").AsBoolean());
    EXPECT_EQ(t.FieldByName("PLU 2").AsInteger(), 12);
    EXPECT_EQ(t.FieldByName("Text").AsString(), "MENU");

    // A menu number has at most two digits. A longer one keeps its first two, so 1234 becomes 12,
    // and 99 is left alone. Without the menu mark the number stays as it is.
    EXPECT_EQ(MenuEntryNumber(1234, true), 12);
    EXPECT_EQ(MenuEntryNumber(99, true), 99);
    EXPECT_EQ(MenuEntryNumber(1234, false), 1234);
}

TEST_F(Sharp3300ListsTest, BlankTablesDecodeTheirDefaults) {
    TTable& preset = Prg(*model, "tEcrPrgSharp3300Preset").OpenPrgTable();
    // Opening a blank table creates one row with the defaults. The True values here go with a
    // record of zeros, as these options are stored inverted; "Journal Select" is stored directly
    // and starts as False.
    ASSERT_EQ(preset.RecordCount(), 1);
    EXPECT_TRUE(preset.FieldByName("Time Print").AsBoolean());
    EXPECT_TRUE(preset.FieldByName("Zero Skip PLU").AsBoolean());
    EXPECT_FALSE(preset.FieldByName("Journal Select").AsBoolean());
    EXPECT_EQ(preset.FieldCount(), 46);

    TTable& menu = Prg(*model, "tEcrPrgSharp3300PLUMenu").OpenPrgTable();
    ASSERT_EQ(menu.RecordCount(), 1);
    EXPECT_EQ(menu.FieldByName("PLU 30").AsInteger(), 0);
    EXPECT_FALSE(menu.FieldByName("Is Menu 30").AsBoolean());
    // Number, text, 30 PLU fields and 30 menu marks: 2 + 60 = 62.
    EXPECT_EQ(menu.FieldCount(), 62);

    tEcrPrg& sale = Prg(*model, "tEcrPrgSharp3300PLUSale");
    EXPECT_EQ(sale.OpenPrgTable().RecordCount(), 0);
    // The sale lists have no record of their own on the register, hence the zero sizes and the
    // single maintenance capability. They take effect through the PLU tables, as
    // SaleListsReachThePluSends shows.
    EXPECT_EQ(sale.PrgRecSize(), 0);
    EXPECT_EQ(sale.MaxRecsInBlk(), 0);
    EXPECT_EQ(sale.PrgCapSet(), tEcrPrgCapSet{EcrPrgMaint});
    EXPECT_EQ(sale.GetDetailForm(), "TfrmEcrPrgSharp3300PLUSale");
}

TEST_F(Sharp3300ListsTest, GluTimeTravelsAsWholeDays) {
    tEcrPrg& glu = Prg(*model, "tEcrPrgSharp3300GLUCode");
    TTable& t = glu.OpenPrgTable();
    struct Case {
        double value;
        const char* chars;
    };
    // The values are fractions of a day, rounded to whole days in the record: 0.75 gives 1, while
    // 0.25 and 0.5 give 0.
    for (const Case& c : {Case{0.25, "0000"}, Case{0.75, "0001"}, Case{0.5, "0000"}}) {
        t.First();
        t.Edit();
        t.FieldByName("GLU Time").SetAsDateTime(c.value);
        t.Post();
        // Encodes the current row directly, since the value was set as a number and not as the
        // text that EncodeRow takes. The time's four digits stand at character 16.
        tEcrBuf buf = MakeEcrBuf("", '0');
        int off = 0;
        glu.BufFromRec(buf, t, 0, off);
        EXPECT_EQ(std::string(buf.data() + 16, 4), c.chars) << c.value;
    }
    Receive(glu, Zeros(16) + "0001" + Zeros(20));
    EXPECT_EQ(glu.OpenPrgTable().FieldByName("GLU Time").AsDateTime(), 0.0) << "midnight";
}

TEST_F(Sharp3300ListsTest, Blocks) {
    // A file program: four recipes a block.
    tEcrPrg& recipes = Prg(*model, "tEcrPrgSharp3300RecipeTbl");
    std::vector<TRow> rows;
    // Five rows are one more than a block takes, as 4 * 244 = 976 characters. The prefixes give
    // the counts 04 and 01, and the end mark is set on the second block alone.
    for (int n = 1; n <= 5; ++n)
        rows.push_back({{"Table Number", std::to_string(n)}});
    FillRows(recipes, rows);
    auto blocks = SendBlocks(recipes);
    ASSERT_EQ(blocks.size(), 3u);
    EXPECT_EQ(blocks[1].substr(0, 8), "00000400");
    EXPECT_EQ(blocks[1].size(), 8u + 4u * 244u);
    EXPECT_EQ(blocks[2].substr(0, 8), "00000101");

    // RAM programs: the header names the code, the data carries the RAM prefix.
    struct Case {
        const char* cls;
        const char* code;
        const char* prefix;
        size_t recSize;
    };
    // The prefix gives the length in bytes and in hexadecimal, half the record's characters: 40
    // are 20 bytes, 0014; 4 are 0002; 28 are 000E. One record fills the single data block, so the
    // end mark is 01.
    for (const Case& c : {Case{"tEcrPrgSharp3300GLUCode", "E9", "0000001401", 40},
                          Case{"tEcrPrgSharp3300KeySizeTable", "CC", "0000000201", 4},
                          Case{"tEcrPrgSharp3300Preset", "D1", "0000000E01", 28}}) {
        blocks = SendBlocks(Prg(*model, c.cls));
        ASSERT_EQ(blocks.size(), 2u) << c.cls;
        EXPECT_EQ(blocks[0], "/HDR1/00" + std::string(c.code) + Zeros(174)) << c.cls;
        EXPECT_EQ(blocks[1].substr(0, 10), c.prefix) << c.cls;
        EXPECT_EQ(blocks[1].size(), 10u + c.recSize) << c.cls;
    }
}

TEST_F(Sharp3300ListsTest, CondimentGapsClose) {
    tEcrPrg& cond = Prg(*model, "tEcrPrgSharp3300CondTbl");
    struct Case {
        std::vector<int> plus, expected;
        bool moved;
    };
    // Entries move forward over the zeros and keep their order: 5, 0, 7 becomes 5, 7, 0. Zeros at
    // the end are no gap, so the second case reports that nothing moved.
    const Case cases[] = {
        {{5, 0, 7}, {5, 7, 0}, true},
        {{5, 7, 0}, {5, 7, 0}, false},
        {{0, 0, 9}, {9, 0, 0}, true},
    };
    for (const Case& c : cases) {
        FillRows(cond, {{{"Cond Tbl Num", "1"},
                         {"PLU 01", std::to_string(c.plus[0])},
                         {"PLU 02", std::to_string(c.plus[1])},
                         {"PLU 03", std::to_string(c.plus[2])}}});
        TTable& t = cond.OpenPrgTable();
        // CloseCondimentGaps is handed the table positioned on the row it is to work on.
        t.First();
        EXPECT_EQ(CloseCondimentGaps(t), c.moved);
        t.First();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(t.FieldByName("PLU 0" + std::to_string(i + 1)).AsInteger(), c.expected[i]);
    }
}

TEST_F(Sharp3300ListsTest, SaleListsReachThePluSends) {
    const TDateTime day = EncodeDate(2024, 3, 5);
    // Stops the clock at 9:00 on the day, inside the list's span of 8:00 to 20:00 below. Whether a
    // PLU is on sale depends on the current time.
    test::FixedClock clock(day + EncodeTime(9, 0, 0, 0));
    tEcrPrg& plu = Prg(*model, "tEcrPrgSharp3300PLU");
    FillRows(plu, {{{"PLU Num", "42"}, {"Price 1", "2.00"}, {"DtModified", "3/1/2024"}},
                   {{"PLU Num", "43"}, {"Price 1", "3.00"}, {"DtModified", "3/1/2024"}}});
    // Both PLUs were modified on 1 March, before this date, so neither counts as changed and the
    // sale list alone can bring one into the changes-only table.
    plu.SetLastSvd(day);
    tEcrPrg& co = Prg(*model, "tEcrPrgSharp3300PluCO");
    // The PLU file's widths as after a receive of it.
    for (tEcrPrg* known : {&plu, &co})
        dynamic_cast<tEcrPrgSharp&>(*known).SetWidthsKnown(true);
    auto blocks = SendBlocks(co);
    ASSERT_EQ(blocks.size(), 2u);
    // With no rows to send a data block still goes out, with the count 00 and the end mark 01.
    EXPECT_EQ(blocks[1], "00000001") << "nothing changed, nothing on sale";

    // A list in force from this morning to tonight puts PLU 43 on sale.
    tEcrPrg& sale = Prg(*model, "tEcrPrgSharp3300PLUSale");
    TTable& lists = sale.OpenPrgTable();
    lists.Append();
    lists.FieldByName("List Num").SetAsInteger(1);
    lists.FieldByName("List Name").SetAsString("Spring");
    lists.FieldByName("List Begin Date").SetAsDateTime(day + EncodeTime(8, 0, 0, 0));
    lists.FieldByName("List End Date").SetAsDateTime(day + EncodeTime(20, 0, 0, 0));
    lists.FieldByName("List Items").SetAsBytes("1\r\n43\r\nWidget\r\n$3.00\r\n$1.25");
    lists.Post();

    blocks = SendBlocks(co);
    ASSERT_EQ(blocks.size(), 2u);
    ASSERT_EQ(blocks[1].substr(0, 8), "00000101");
    EXPECT_EQ(blocks[1].substr(8, 6), "000043");
    // 8 characters of prefix, then character 80 of the record, where Price 1 stands; $1.25 travels
    // as 000125.
    EXPECT_EQ(blocks[1].substr(8 + 80, 6), "000125") << "the sale price in place of Price 1";

    // The whole table sends the regular price of the PLU not on sale.
    blocks = SendBlocks(plu);
    ASSERT_EQ(blocks.size(), 2u);
    const int rec = plu.PrgRecSize();
    EXPECT_EQ(blocks[1].substr(8 + 80, 6), "000200");
    // The second record starts one record length after the first. PLU 43 carries its sale price in
    // the full send too, while its row in the PLU table was filled with 3.00.
    EXPECT_EQ(blocks[1].substr(static_cast<size_t>(8 + rec + 80), 6), "000125");
}

} // namespace
} // namespace ecr
