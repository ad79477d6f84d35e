// Numbers derived from the block counter, new tables, the ingredient record
// size rules and the tax table's break points.
#include "core/framework/sharp/SharpCodecs.h"
#include "tests/models/sharp750/texts/TextsFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ecr {
namespace {

using test::TextsTest;

using test::Zeros;

// Builds received blocks and single rows for the text, ingredient and tax tables and checks how
// records are numbered, sized and encoded. Receive decodes one block under a given block count and
// returns the chosen fields of the rows joined by "|"; a final false keeps the rows of earlier
// blocks. Counts start at 2 for the first data block, so a record's number comes from the count
// and the block limit, not from the rows already present. The ingredient tests depend on
// FieldWidth and Receiving, which the program object keeps between calls.
std::string Repeat(const std::string& s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i)
        r += s;
    return r;
}

// Function-text records of label `first` onward, text "T".
std::string FunctionTexts(int first, int count) {
    // A record is 20 characters: four hexadecimal digits of label, "54" for the letter T, and 14
    // zeros that pad the text.
    std::string s;
    for (int i = first; i < first + count; ++i) {
        char label[8];
        std::snprintf(label, sizeof label, "%04X", i);
        s += std::string(label) + "54" + Zeros(14);
    }
    return s;
}

struct NumberingCase {
    const char* label;
    // A factory rather than a model, so a test builds its own instance when it runs instead of
    // sharing one created with the static case table.
    std::function<std::unique_ptr<tEcr>()> model;
    int perBlock; // MaxRecsInBlk of a function text (20 characters)
};

// GoogleTest calls this to print a parameter; without it a failing case would be shown as raw
// bytes.
void PrintTo(const NumberingCase& c, std::ostream* os) {
    *os << c.label;
}

class NumberingTest : public TextsTest, public ::testing::WithParamInterface<NumberingCase> {};

// The second block's first record is numbered from the block limit, whatever
// count the first block held.
TEST_P(NumberingTest, FunctionTextsNumberedFromTheBlockLimit) {
    std::unique_ptr<tEcr> model = GetParam().model();
    auto own = std::make_unique<tEcrPrgSharp750FunctionText>();
    // The reference is taken before ownership moves to the model. It stays valid because the move
    // passes on the pointer, not the object, and the model lives until the test ends.
    tEcrPrgSharp750FunctionText& prg = *own;
    model->AddPrg(std::move(own));
    const int n = GetParam().perBlock;
    ASSERT_EQ(prg.MaxRecsInBlk(), n);
    // Block 2 carries three records although it could hold n. Block 3 still starts at (3 - 2) * n,
    // so with n = 12 its rows are numbered 12 and 13 and the numbers from 3 to 11 are left out.
    Receive(prg, 2, FunctionTexts(0, 3), {});
    const auto rows = Receive(prg, 3, FunctionTexts(3, 2), {"Function Num", "Label"}, false);
    EXPECT_EQ(rows, (std::vector<std::string>{"0|0", "1|1", "2|2", std::to_string(n) + "|3",
                                              std::to_string(n + 1) + "|4"}));
}

// The counts are the block length divided by 20 and rounded down: 244 gives 12, 392 gives 19 and
// 992 gives 49.
const NumberingCase kNumberingCases[] = {
    {"Block244", [] { return std::make_unique<tEcrSharp750RAA1B>(); }, 12},
    {"Block392", [] { return std::make_unique<tEcrSharp750RAC1A>(); }, 19},
    {"Block992", [] { return std::make_unique<test::tEcrSharpTestWide>(); }, 49},
};

INSTANTIATE_TEST_SUITE_P(Models, NumberingTest, ::testing::ValuesIn(kNumberingCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(TextsTest, SspNumberedFromOneAcrossBlocks) {
    for (bool wide : {false, true}) {
        SCOPED_TRACE(wide ? "RAC1A" : "RAA1B");
        std::unique_ptr<tEcr> model = wide ? std::unique_ptr<tEcr>(std::make_unique<tEcrSharp750RAC1A>())
                                           : std::make_unique<tEcrSharp750RAA1B>();
        tEcrPrgSharp750& prg = Prg(*model, "tEcrPrgSharp750Ssp");
        // Records of two characters fit 392 / 2 = 196 or 244 / 2 = 122 times in a block.
        const int n = wide ? 196 : 122;
        ASSERT_EQ(prg.MaxRecsInBlk(), n);
        Receive(prg, 2, "0102", {});
        const auto rows = Receive(prg, 3, "07", {"Number", "SSP"}, false);
        // Numbers start at 1 here, unlike the function texts, so block 3 begins at n + 1, which is
        // 123 on the smaller model.
        EXPECT_EQ(rows, (std::vector<std::string>{"1|1", "2|2", std::to_string(n + 1) + "|7"}));
    }
}

struct NewTableCase {
    const char* className;
    std::vector<std::string> fields;
    std::vector<std::string> rows;
};

// A new table holds the decoding of an all-"0" record, except the function
// texts' three sample records.
TEST_F(TextsTest, NewTablesHoldTheirDefaultRecords) {
    // The sample function texts are numbered from 1 while received ones count from 0, so code must
    // not assume one base for that table.
    const NewTableCase cases[] = {
        {"tEcrPrgSharp750FunctionText",
         {"Function Num", "Label", "Text"},
         {"1|0|Text1", "2|1|Text2", "3|2|Text3"}},
        {"tEcrPrgSharp750CurrencyTxt", {"Currency Descriptor Num", "Currency Text"}, {"0|"}},
        {"tEcrPrgSharp750GLUCode",
         {"GLU Start Code", "GLU End Code", "Drive Thru Start Code", "Drive Thru End Code"},
         {"0|0|0|0"}},
        {"tEcrPrgSharp750Ssp", {"Number", "SSP"}, {"1|0"}},
        {"tEcrPrgSharp750JobLocTbl", {"Tbl Num", "Text", "Salary Amount", "Overtime Rate"}, {"0||0|0"}},
        {"tEcrPrgSharp750Ingrdnt", {"Ingredient Tbl Num", "Descriptor", "Cost", "Stock"}, {"0||0|0"}},
        {"tEcrPrgSharp750TaxTbl", {"Number", "Type", "Rate", "Break Point 73"}, {"1|0|0|0"}},
    };
    tEcrSharp750RAA1B model;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.className);
        EXPECT_EQ(Rows(Prg(model, c.className), c.fields), c.rows);
    }
}

TEST_F(TextsTest, FunctionTextsRenumberedFromZeroAfterReceive) {
    tEcrSharp750RAA1B model;
    tEcrPrgSharp750& prg = Prg(model, "tEcrPrgSharp750FunctionText");
    // Opening the table first puts the three sample records in it. The two rows expected below
    // show that a receive replaces them and that the number follows the position, not the label:
    // label 5 becomes number 0.
    ASSERT_EQ(Rows(prg, {"Function Num"}).size(), 3u);
    EXPECT_EQ(Receive(prg, 2, FunctionTexts(5, 2), {"Function Num", "Label", "Text"}),
              (std::vector<std::string>{"0|5|T", "1|6|T"}));
}

// The GLU table has no key: equal rows stand side by side.
TEST_F(TextsTest, GluTableHasNoKey) {
    tEcrSharp750RAA1B model;
    TTable& t = Prg(model, "tEcrPrgSharp750GLUCode").OpenPrgTable();
    // The new table already holds a row of zeros, so this one repeats its start code; a unique key
    // would not let both stand.
    t.Append();
    t.FieldByName("GLU Start Code").SetAsInteger(0);
    t.Post();
    EXPECT_EQ(t.RecordCount(), 2);
}

// ---- ingredients -----------------------------------------------------------

struct IngredientSizeCase {
    bool receiving;
    // Index into FieldWidth, then the width in characters, which is twice the byte count the
    // register reports.
    std::vector<std::pair<int, int>> widths; // index, characters
    int size;
};

TEST_F(TextsTest, IngredientRecordSizeFollowsTheWidths) {
    // The base record is 4 + 6 + 16 = 26 characters, and a field 6 of exactly 8 adds the stock for
    // 34. While receiving, widths at indexes 0 to 30 that add up to 50 select the 50-character
    // record, whichever fields they come from. A total of 48 falls back to the field-6 rule, and a
    // width at index 31 is not counted. When sending, the total plays no part.
    const IngredientSizeCase cases[] = {
        {false, {}, 26},
        {true, {}, 26},
        {false, {{6, 8}}, 34},
        {false, {{6, 4}}, 26},
        {true, {{0, 4}, {1, 6}, {2, 16}, {3, 16}, {6, 8}}, 50},
        {false, {{0, 4}, {1, 6}, {2, 16}, {3, 16}, {6, 8}}, 34},
        {true, {{0, 4}, {1, 6}, {2, 16}, {3, 18}, {6, 6}}, 50},
        {false, {{0, 4}, {1, 6}, {2, 16}, {3, 18}, {6, 6}}, 26},
        {true, {{0, 4}, {1, 6}, {2, 16}, {3, 14}, {6, 8}}, 34},
        {true, {{0, 4}, {30, 46}}, 50},
        {true, {{0, 4}, {31, 46}}, 26},
    };
    tEcrSharp750RAA1B model;
    auto& prg = dynamic_cast<tEcrPrgSharp750Ingrdnt&>(Prg(model, "tEcrPrgSharp750Ingrdnt"));
    EXPECT_FALSE(prg.Receiving);
    for (const auto& c : cases) {
        // Widths left by the previous case would count towards the total, so the array is cleared
        // first.
        prg.FieldWidth.fill(0);
        std::string trace = c.receiving ? "receiving" : "sending";
        for (const auto& [i, w] : c.widths) {
            prg.FieldWidth[static_cast<size_t>(i)] = static_cast<int16_t>(w);
            trace += " w" + std::to_string(i) + "=" + std::to_string(w);
        }
        SCOPED_TRACE(trace);
        prg.Receiving = c.receiving;
        EXPECT_EQ(prg.PrgRecSize(), c.size);
    }
}

// Field 6 of 4 bytes in the register's file-allocation row: 34-character
// records with the stock, seven digits and the sign.
TEST_F(TextsTest, IngredientSentWithStockFromFileAllocation) {
    tEcrSharp750RAA1B model;
    auto& prg = dynamic_cast<tEcrPrgSharp750Ingrdnt&>(Prg(model, "tEcrPrgSharp750Ingrdnt"));
    // The list gives bytes per field: 2, 3 and 8 are the 4, 6 and 16 characters of number, cost
    // and descriptor, and the 4 at index 6 is the 8 characters of stock.
    AddFileAlloc(model, 23, 1, 10, 1, 5, {2, 3, 8, 0, 0, 0, 4});
    SetOneRow(prg,
              {{"Ingredient Tbl Num", "12"}, {"Descriptor", "Flour"}, {"Cost", "1.5"}, {"Stock", "-1.5"}});
    const auto blocks = SendBlocks(prg);
    ASSERT_EQ(blocks.size(), 2u);
    // Cost 1.5 is written in hundredths as 000150 and stock in thousandths as 0001500, followed by
    // D for the minus sign. "Flour" is sent as hexadecimal character codes and padded with zeros
    // to eight bytes.
    EXPECT_EQ(blocks[1], "0000"
                         "01"
                         "01"
                         "0012"
                         "000150"
                         "466C6F7572000000"
                         "0001500D");
    // 244 div 34 is 7, so the block limit follows the record size in force.
    EXPECT_EQ(prg.MaxRecsInBlk(), 7);
}

// A received table of 50-character records keeps its stock; sent back it
// travels in 34 characters by the field-6 rule.
TEST_F(TextsTest, IngredientReceivedInWideRecordsSentNarrow) {
    tEcrSharp750RAA1B model;
    auto& prg = dynamic_cast<tEcrPrgSharp750Ingrdnt&>(Prg(model, "tEcrPrgSharp750Ingrdnt"));
    prg.FieldWidth.fill(0);
    // 4 + 6 + 16 + 16 + 8 = 50 selects the wide record for receiving, and the 8 at index 6 selects
    // 34 characters when the table is sent.
    for (auto [i, w] : {std::pair{0, 4}, {1, 6}, {2, 16}, {3, 16}, {6, 8}})
        prg.FieldWidth[static_cast<size_t>(i)] = static_cast<int16_t>(w);
    const std::string record = "0012"
                               "000150"
                               "466C6F7572000000"
                               "0002250D" +
                               std::string(16, '9');
    // The second record differs in its fourth digit alone and becomes number 13. The trailing
    // nines belong to no field read here, and a wrong record size would shift this second row.
    EXPECT_EQ(Receive(prg, 2, record + record.substr(0, 3) + "3" + record.substr(4),
                      {"Ingredient Tbl Num", "Descriptor", "Cost", "Stock"}),
              (std::vector<std::string>{"12|Flour|1.5|-2.25", "13|Flour|1.5|-2.25"}));
    EXPECT_TRUE(prg.Receiving);
    const auto blocks = SendBlocks(prg);
    // Receiving stays set after a receive, so the send has to clear it before asking for the
    // record size; otherwise the rows would go out 50 characters wide.
    EXPECT_FALSE(prg.Receiving);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].size(), 8u + 2 * 34);
}

// ---- tax table -------------------------------------------------------------

std::string TaxHead(const std::string& type) {
    // With the two-digit type this makes 32 characters. The rate 0.0825 is written in
    // ten-thousandths, the cycle 1, lower limit 0.9 and initial tax 0.05 in hundredths.
    return type + "00000825"
                  "0100"
                  "00000090"
                  "0005"
                  "000000";
}

struct TaxCase {
    const char* label;
    test::TFieldTexts breaks; // break points set
    std::string type;
    // 146 characters, enough for 73 two-digit increases or 36 four-digit ones with two characters
    // left over.
    std::string area;    // characters 32 to 177
    std::string decoded; // break points 1, 2, 3, 4, 36, 37, 73
};

void PrintTo(const TaxCase& c, std::ostream* os) {
    *os << c.label;
}

// The first increase counts from the lower limit: 1.00 - 0.90 gives "10", then 1.15 - 1.00 gives
// "15" and 1.40 - 1.15 gives "25". A zero break point ends the list, so the 1.40 behind it is
// lost, and unused places hold F. Type 3 uses four digits, 2.50 - 1.00 being "0150", and has no
// place for break point 37.
const TaxCase kTaxCases[] = {
    {"Type2Increases",
     {{"Break Point 1", "1"}, {"Break Point 2", "1.15"}, {"Break Point 3", "1.4"}},
     "02",
     "101525" + Repeat("FF", 70),
     "1|1.15|1.4|0|0|0|0"},
    {"Type2EndsAtFirstZero",
     {{"Break Point 1", "1"}, {"Break Point 2", "0"}, {"Break Point 3", "1.4"}},
     "02",
     "10" + Repeat("FF", 72),
     "1|0|0|0|0|0|0"},
    {"Type3FourDigitIncreases",
     {{"Break Point 1", "1"}, {"Break Point 2", "2.5"}, {"Break Point 37", "9"}},
     "03",
     "0010"
     "0150" +
         Repeat("FFFF", 34) + "00",
     "1|2.5|0|0|0|0|0"},
    {"Type1AreaAllZero", {{"Break Point 1", "1"}}, "01", Zeros(146), "0|0|0|0|0|0|0"},
};

class TaxTableTest : public TextsTest, public ::testing::WithParamInterface<TaxCase> {};

TEST_P(TaxTableTest, BreakPointsTravelAsIncreases) {
    const TaxCase& c = GetParam();
    tEcrSharp750RAA1B model;
    tEcrPrgSharp750& prg = Prg(model, "tEcrPrgSharp750TaxTbl");
    test::TFieldTexts fields = {{"Type", c.type},
                                {"Rate", "0.0825"},
                                {"Cycle", "1"},
                                {"Lower Limit", "0.9"},
                                {"Initial Tax", "0.05"}};
    fields.insert(fields.end(), c.breaks.begin(), c.breaks.end());
    SetOneRow(prg, fields);
    const std::string image = TaxHead(c.type) + c.area + Zeros(18);
    // 32 characters of head, 146 of break points and 18 zeros; the check guards the hand-built
    // image before the codec is tried on it.
    ASSERT_EQ(image.size(), 196u);
    EXPECT_EQ(EncodeCurrent(prg), image);
    // The same image is decoded into an emptied table, so what follows comes from the image and
    // not from the row set above.
    EXPECT_EQ(Receive(prg, 2, image,
                      {"Break Point 1", "Break Point 2", "Break Point 3", "Break Point 4", "Break Point 36",
                       "Break Point 37", "Break Point 73"}),
              std::vector<std::string>{c.decoded});
    EXPECT_EQ(Rows(prg, {"Number", "Type", "Rate", "Cycle", "Lower Limit", "Initial Tax"}),
              std::vector<std::string>{"1|" + std::to_string(std::stoi(c.type)) + "|0.0825|1|0.9|0.05"});
}

INSTANTIATE_TEST_SUITE_P(Types, TaxTableTest, ::testing::ValuesIn(kTaxCases),
                         [](const auto& info) { return std::string(info.param.label); });

// Decoding: a type-0 record reads no break points whatever its area holds; a
// type-2 list ends at a place holding other than digits; records are numbered
// from the block.
TEST_F(TextsTest, TaxTableDecodingEndsAndNumbers) {
    tEcrSharp750RAA1B model;
    tEcrPrgSharp750& prg = Prg(model, "tEcrPrgSharp750TaxTbl");
    ASSERT_EQ(prg.MaxRecsInBlk(), 1);
    const std::string type0 = TaxHead("00") + Repeat("12", 73) + Zeros(18);
    // The first place reads 0.90 + 0.10 = 1.00. "FF" then ends the list, so the digits after it
    // are ignored and break point 3 stays 0.
    const std::string type2 = TaxHead("02") + "10" + "FF" + "20" + Repeat("05", 70) + Zeros(18);
    Receive(prg, 2, type0, {});
    const auto rows =
        Receive(prg, 5, type2, {"Number", "Type", "Break Point 1", "Break Point 2", "Break Point 3"}, false);
    // With one record per block the number is the count minus 1: block 2 gives 1 and block 5 gives
    // 4, even though blocks 3 and 4 were not received.
    EXPECT_EQ(rows, (std::vector<std::string>{"1|0|0|0|0", "4|2|1|0|0"}));
}

// An increase that its digits cannot hold, or a break point below the one
// before it, is refused rather than sent wrong.
TEST_F(TextsTest, TaxBreakPointsThatCannotTravelAreRefused) {
    // From the lower limit 0.9, 1.9 needs an increase of 100, too long for two digits, and 101
    // needs 10010, too long for four. In the second case the first step of 60 fits, and the drop
    // from 1.5 to 1.2 is what gets refused.
    const test::TFieldTexts cases[] = {
        {{"Type", "2"}, {"Break Point 1", "1.9"}},
        {{"Type", "2"}, {"Break Point 1", "1.5"}, {"Break Point 2", "1.2"}},
        {{"Type", "3"}, {"Break Point 1", "101"}},
    };
    tEcrSharp750RAA1B model;
    tEcrPrgSharp750& prg = Prg(model, "tEcrPrgSharp750TaxTbl");
    for (const auto& breaks : cases) {
        SCOPED_TRACE(breaks.back().first + " " + breaks.back().second);
        test::TFieldTexts fields = {{"Lower Limit", "0.9"}};
        fields.insert(fields.end(), breaks.begin(), breaks.end());
        SetOneRow(prg, fields);
        EXPECT_THROW(EncodeCurrent(prg), std::exception);
    }
}

TEST_F(TextsTest, TaxTableIsNeitherSentReceivedNorMaintained) {
    tEcrSharp750RAA1B model;
    // An empty capability set does not hinder the tests above, because EncodeCurrent calls
    // BufFromRec directly.
    EXPECT_TRUE(Prg(model, "tEcrPrgSharp750TaxTbl").PrgCapSet().Empty());
}

} // namespace
} // namespace ecr
