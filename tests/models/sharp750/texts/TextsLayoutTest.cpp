// Record images of the text and code tables: each case sets a record, checks
// the exact characters it is sent as, and decodes those characters back.
#include "core/framework/sharp/RecordLayout.h"
#include "tests/models/sharp750/texts/TextsFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace ecr {
namespace {

using test::TextsTest;
using test::TFieldTexts;

using test::Zeros;

using LayoutCase = test::TLayoutCase;

// Images are hexadecimal text, two characters to a byte, with numbers as zero-padded decimal
// digits: number 5 and "AB" give 05 41420000. The decoded row differs from the input where the
// image loses something. "ABCDE" is cut to "ABCD", the ingredient's stock returns as 0, and
// function 7 and SSP 9 return as 0 and 1 because their numbers are not in the image. The function
// label is sent in hexadecimal, 6699 as 1A2B. Weights halfway between two hundredths go to the
// even one: 12.345 becomes 12.34 and 0.135 becomes 0.14.
const LayoutCase kLayoutCases[] = {
    {"CurrencyTextCutToFour",
     "tEcrPrgSharp750CurrencyTxt",
     {{"Currency Descriptor Num", "5"}, {"Currency Text", "ABCDE"}},
     "05"
     "41424344",
     {"Currency Descriptor Num", "Currency Text"},
     "5|ABCD"},
    {"CurrencyTextShortLeavesZeros",
     "tEcrPrgSharp750CurrencyTxt",
     {{"Currency Descriptor Num", "5"}, {"Currency Text", "AB"}},
     "05"
     "41420000",
     {"Currency Descriptor Num", "Currency Text"},
     "5|AB"},
    {"DeptGroupWithSpecialCharacters",
     "tEcrPrgSharp750DeptGrp",
     {{"Dept Num", "12"}, {"Desc", "A~`"}},
     "12"
     "41FDFF" +
         Zeros(10),
     {"Dept Num", "Desc"},
     "12|A~`"},
    {"FunctionTextLabelInHexNumberFromBlock",
     "tEcrPrgSharp750FunctionText",
     {{"Function Num", "7"}, {"Label", "6699"}, {"Text", "CASH"}},
     "1A2B"
     "43415348" +
         Zeros(8),
     {"Function Num", "Label", "Text"},
     "0|6699|CASH"},
    {"LogoText",
     "tEcrPrgSharp750LogoText",
     {{"Logo Num", "3"}, {"Logo Text", "HI"}},
     "03"
     "4849" +
         Zeros(76),
     {"Logo Num", "Logo Text"},
     "3|HI"},
    {"PluGroupText",
     "tEcrPrgSharp750PLUGrp",
     {{"Num", "7"}, {"Text", "Meat"}},
     "07"
     "4D656174" +
         Zeros(8),
     {"Num", "Text"},
     "7|Meat"},
    {"PluHourlyGroupText",
     "tEcrPrgSharp750PLUHourlyGrp",
     {{"Number", "8"}, {"Text", "Lunch"}},
     "08"
     "4C756E6368" +
         Zeros(6),
     {"Number", "Text"},
     "8|Lunch"},
    {"ManagerCodes",
     "tEcrPrgSharp750Mngr",
     {{"Manager Code", "2"}, {"Secret Code", "1234"}},
     "02"
     "1234",
     {"Manager Code", "Secret Code"},
     "2|1234"},
    {"SspNumberFromBlock",
     "tEcrPrgSharp750Ssp",
     {{"Number", "9"}, {"SSP", "45"}},
     "45",
     {"Number", "SSP"},
     "1|45"},
    {"ScaleWeightHalfToEven",
     "tEcrPrgSharp750ScaleTbl",
     {{"Table Number", "3"}, {"Weight", "12.345"}},
     "03"
     "1234",
     {"Table Number", "Weight"},
     "3|12.34"},
    {"ScaleWeightHalfUpToEven",
     "tEcrPrgSharp750ScaleTbl",
     {{"Table Number", "1"}, {"Weight", "0.135"}},
     "01"
     "0014",
     {"Table Number", "Weight"},
     "1|0.14"},
    {"GluAndDriveThruRanges",
     "tEcrPrgSharp750GLUCode",
     {{"GLU Start Code", "1"},
      {"GLU End Code", "20000000"},
      {"Drive Thru Start Code", "300"},
      {"Drive Thru End Code", "99999999"}},
     "00000001"
     "20000000"
     "00000300"
     "99999999",
     {"GLU Start Code", "GLU End Code", "Drive Thru Start Code", "Drive Thru End Code"},
     "1|20000000|300|99999999"},
    {"JobLocationImageOrder",
     "tEcrPrgSharp750JobLocTbl",
     {{"Tbl Num", "4"}, {"Text", "Cook"}, {"Salary Amount", "12.5"}, {"Overtime Rate", "1.25"}},
     "04"
     "1250"
     "0125"
     "00"
     "436F6F6B" +
         Zeros(8),
     {"Tbl Num", "Text", "Salary Amount", "Overtime Rate"},
     "4|Cook|12.5|1.25"},
    {"IngredientWithoutStockField",
     "tEcrPrgSharp750Ingrdnt",
     {{"Ingredient Tbl Num", "12"}, {"Descriptor", "Flour"}, {"Cost", "1.5"}, {"Stock", "3"}},
     "0012"
     "000150"
     "466C6F7572000000",
     {"Ingredient Tbl Num", "Descriptor", "Cost", "Stock"},
     "12|Flour|1.5|0"},
};

// Joins the text table helpers with the case parameter; googletest builds a fresh fixture for each
// case.
class TextsLayoutTest : public test::TextsTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(TextsLayoutTest, EncodesExactImageAndDecodesItBack) {
    const LayoutCase& c = GetParam();
    tEcrSharp750RAA1B model;
    tEcrPrgSharp750& prg = Prg(model, c.className);
    // Checked first because EncodeCurrent cuts its result to this size. It counts characters, not
    // bytes: a currency text record has 2 + 8 = 10.
    ASSERT_EQ(prg.PrgRecSize(), static_cast<int>(c.image.size()));
    SetOneRow(prg, c.fields);
    EXPECT_EQ(EncodeCurrent(prg), c.image);
    // Exactly one row is expected, so the row set for encoding must not survive the receive. In
    // the function text case a leftover row 7 would stand beside the received row 0.
    EXPECT_EQ(Receive(prg, 2, c.image, c.readBack), std::vector<std::string>{c.decoded});
}

// The label becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Tables, TextsLayoutTest, ::testing::ValuesIn(kLayoutCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A weight beyond the four digits of its field is refused, naming the field,
// and the send ends with the conversion message rather than cutting digits.
TEST_F(TextsTest, ScaleWeightTooWideIsRefused) {
    tEcrSharp750RAA1B model;
    tEcrPrgSharp750& prg = Prg(model, "tEcrPrgSharp750ScaleTbl");
    // With two decimals 123.45 needs the digits 12345, one more than the field has.
    SetOneRow(prg, {{"Table Number", "1"}, {"Weight", "123.45"}});
    try {
        EncodeCurrent(prg);
        // Reached only if nothing was thrown. An exception of another type passes the handler
        // below and fails the test too.
        FAIL() << "encoded";
    } catch (const ELayoutFieldError& e) {
        EXPECT_NE(std::string(e.what()).find("Weight"), std::string::npos) << e.what();
    }
    test::ScriptedMessages boxes;
    // The expected message has to be registered before the send that raises it.
    boxes.Expect("Got Exception Converting Data, Aborting");
    // The same bad row now goes through the whole send, which reports the error in a message and
    // returns normally instead of letting the exception out.
    const std::vector<std::string> blocks = SendBlocks(prg);
    EXPECT_EQ(blocks.size(), 1u); // the header only
}

} // namespace
} // namespace ecr
