/*
 * Covers the PLU and UPC/EAN item tables: the records they send and receive, the changes-only and
 * append variants, and the sale lists that override prices. Rows go in through SetRows, SendBlocks
 * turns them into a header block and data blocks, and the tests cut fields out of the data by
 * character position. Field widths come from the file allocation rows, so a test adds these before
 * it sends. Sale dates and modification stamps are measured against a clock fixed at kNow.
 */
#include "models/sharp450/Sharp450Items.h"
#include "models/sharp450/Sharp450Sales.h"
#include "platform/base/DateTime.h"
#include "platform/base/RtlErrors.h"
#include "platform/db/Field.h"
#include "tests/models/sharp450/Sharp450TestSupport.h"
#include "tests/support/FixedClock.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace ecr::test {
namespace {

// Sale lists are placed relative to this day. The 30 seconds in kNow make it visible that stamps
// are cut to the minute.
const TDateTime kToday = EncodeDate(2026, 12, 17);
const TDateTime kNow = kToday + EncodeTime(10, 20, 30);

// Replaces the clock for the length of a test and gives the PLU file its widths. The UPC file gets
// none here, because its tests vary them.
class Sharp450Items : public Sharp450Test {
protected:
    void SetUp() override {
        Sharp450Test::SetUp();
        Clock::Install(&clock_);
        AddFileAlloc(17, 17, 99, {3, 1, 1, 1, 12}); // 12-letter descriptor: 50-character PLU records
    }
    void TearDown() override {
        // The installed pointer refers to a member, so it has to be withdrawn before the fixture
        // is destroyed.
        Clock::Install(nullptr);
        Sharp450Test::TearDown();
    }
    tEcrPrg& Plu() { return Prg("tEcrPrgSharp450PLU"); }
    tEcrPrg& Upc() { return Prg("tEcrPrgSharp450UPCEAN"); }
    // One sale list row; items as code and sale price.
    void AddSaleList(tEcrPrg& sales, int num, TDateTime begin, TDateTime end,
                     const std::vector<std::pair<std::string, double>>& items) {
        // Items are stored as one text in the row. The regular price of $9.99 is the same for all,
        // since the tests look at the sale price.
        std::vector<TSharp450SaleItem> list;
        for (const auto& [code, price] : items)
            list.push_back({code, "ITEM", "$9.99", Sharp450CurrencyText(price)});
        TTable& t = sales.OpenPrgTable();
        t.Append();
        t.FieldByName("List Num").SetAsInteger(num);
        t.FieldByName("List Name").SetAsString("LIST " + std::to_string(num));
        t.FieldByName("List Begin Date").SetAsDateTime(begin);
        t.FieldByName("List End Date").SetAsDateTime(end);
        t.FieldByName("List Items").SetAsBytes(Sharp450ListText(list));
        t.Post();
    }
    // Moves the table's cursor to the row. A missing key is reported but does not stop the test,
    // so the value returned is then that of another row.
    TDateTime Modified(tEcrPrg& prg, const std::string& keyField, const TVariant& key) {
        TTable& t = prg.OpenPrgTable();
        EXPECT_TRUE(t.Locate(keyField, {key}));
        return t.FieldByName("DtModified").AsDateTime();
    }
    SettableClock clock_{kNow};
};

const TFieldValues kPlu42 = {{"PLU Code", "42"},         {"Dept Num", "3"},       {"Base Quantity", "1"},
                             {"Amount Entry Type", "1"}, {"Taxable 1", "True"},   {"Sign", "True"},
                             {"Price", "1.25"},          {"Descriptor", "COFFEE"}};
// Fifty characters: code, seven single bytes, price at position 20, then the descriptor padded
// with zeros to 12 bytes. 81 joins the two flags set in kPlu42, Taxable 1 and Sign, and 1.25 is
// sent as 125 hundredths.
const std::string kPlu42Image = "000042"
                                "03"
                                "01"
                                "01"
                                "81"
                                "00"
                                "00"
                                "00"
                                "000125"
                                "434F46464545"
                                "000000000000";

TEST_F(Sharp450Items, PluEncodesItsFieldsOverTheFileWidths) {
    SetRows(Plu(), {kPlu42});
    const auto blocks = SendBlocks(Plu());
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(Plu().PrgRecSize(), 50);
    EXPECT_EQ(Plu().MaxRecsInBlk(), 20);
    // The file number 17 appears in hex as 11.
    EXPECT_EQ(blocks[0].substr(0, 8), "/HDR1/11");
    // Eight characters precede the records: the offset, the number of records and the mark of the
    // last block. Other tests skip them with the 8 in their positions.
    EXPECT_EQ(blocks[1], "0000"
                         "01"
                         "01" +
                             kPlu42Image);
}

// The sale's last day still counts, since the list ends on kToday. After the send the row is
// stamped five minutes ahead, so that the next changes-only send picks it up again and can restore
// the regular price.
TEST_F(Sharp450Items, PluOnARunningSaleIsSentAtTheSalePriceAndMarkedForTheNextChangesOnly) {
    SetRows(Plu(), {kPlu42});
    AddSaleList(Prg("tEcrPrgSharp450PLUSale"), 1, kToday - 1, kToday, {{"42", 0.99}});
    const auto blocks = SendBlocks(Plu());
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].substr(8 + 20, 6), "000099");
    // Now cut to the minute, plus five minutes.
    EXPECT_NEAR(Modified(Plu(), "PLU Code", 42), kToday + EncodeTime(10, 25, 0), 1e-9);
}

// List 1 ended late yesterday and list 2 starts tomorrow, so neither covers today and 1.25 is
// sent.
TEST_F(Sharp450Items, EndedOrFutureSaleListsLeaveTheRegularPrice) {
    SetRows(Plu(), {kPlu42});
    tEcrPrg& sales = Prg("tEcrPrgSharp450PLUSale");
    AddSaleList(sales, 1, kToday - 5, kToday - 1 + 0.99, {{"42", 0.50}});
    AddSaleList(sales, 2, kToday + 1, kToday + 3, {{"42", 0.60}});
    const auto blocks = SendBlocks(Plu());
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].substr(8 + 20, 6), "000125");
}

TEST_F(Sharp450Items, ReceivedPluRowsAreStampedAndAChangesOnlySendRightAfterSendsNone) {
    Receive(Plu(), {ReceivedHeader(17, 17, 1, {3, 1, 1, 1, 12}), ReceivedData(2, kPlu42Image)});
    TTable& t = Plu().OpenPrgTable();
    EXPECT_EQ(Rows(t, {"PLU Code", "Dept Num", "Price", "Descriptor", "Sign", "Taxable 1"}),
              std::vector<std::string>{"42|3|1.25|COFFEE|True|True"});
    // The stamp is 10:20:30 cut to the minute, less one minute. It lies before the saved time set
    // below, so data that just came from the register does not count as a change.
    EXPECT_NEAR(Modified(Plu(), "PLU Code", 42), kToday + EncodeTime(10, 19, 0), 1e-9);
    EXPECT_EQ(t.FieldByName("DtDeleted").AsDateTime(), 0);
    Plu().SetLastSvd(kNow);
    const auto blocks = SendBlocks(Prg("tEcrPrgSharp450PluCO"));
    ASSERT_EQ(blocks.size(), 2u);
    // With nothing to send there is still one data block, with a count of zero and marked as the
    // last.
    EXPECT_EQ(blocks[1], "0000"
                         "00"
                         "01");
}

TEST_F(Sharp450Items, ChangesOnlyCarriesAnUnchangedPluWhileItIsOnSale) {
    SetRows(Plu(), {kPlu42, {{"PLU Code", "43"}, {"Descriptor", "TEA"}}});
    tEcrPrg& co = Prg("tEcrPrgSharp450PluCO");
    // Neither row counts as changed, so PLU 43 can get into the send only through its sale, and
    // PLU 42 stays out.
    Plu().SetLastSnt(kNow + 1); // every row older than the last whole send
    AddSaleList(Prg("tEcrPrgSharp450PLUSale"), 1, kToday, kToday, {{"43", 0.10}});
    const auto blocks = SendBlocks(co);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].substr(0, 8), "0000"
                                      "01"
                                      "01");
    EXPECT_EQ(blocks[1].substr(8, 6), "000043");
    EXPECT_EQ(blocks[1].substr(8 + 20, 6), "000010");
    EXPECT_EQ(co.MaxRecsInBlk(), 20);
}

// UPC/EAN: the symbology lives in the leading code digits.
struct TUpcCase {
    int type;
    long long code;
    const char* digits;
};
class Sharp450UpcCodes : public ::testing::TestWithParam<TUpcCase> {};

// The type is a leading value added to the code: type 1 puts 40000000000000 before 12345678901,
// type 0 uses 5 and type 2 uses 1 as the first digit. Type 3 fills the remaining 13 digits itself.
// Reading back must give the same pair.
TEST_P(Sharp450UpcCodes, CodeAndTypeMakeTheFourteenDigitsAndBack) {
    const TUpcCase& c = GetParam();
    EXPECT_EQ(Sharp450UpcDigits(c.type, c.code), c.digits);
    int type = -1;
    long long code = -1;
    ASSERT_TRUE(Sharp450UpcFromDigits(c.digits, type, code));
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(code, c.code);
}
INSTANTIATE_TEST_SUITE_P(Types, Sharp450UpcCodes,
                         ::testing::Values(TUpcCase{1, 12345678901, "40012345678901"},
                                           TUpcCase{0, 123456, "50000000123456"},
                                           TUpcCase{2, 1234567, "10000001234567"},
                                           TUpcCase{3, 1234567890123, "01234567890123"}));

TEST(Sharp450UpcDigitsRefused, UnknownTypesAndTooLongCodesHaveNoDigits) {
    EXPECT_THROW(Sharp450UpcDigits(4, 1), ERangeError);
    EXPECT_THROW(Sharp450UpcDigits(0, 1234567), ERangeError); // UPC-E holds six digits
    int type = 0;
    long long code = 0;
    // Reading digits reports an unknown prefix by returning false, whereas making them throws.
    EXPECT_FALSE(Sharp450UpcFromDigits("99999999999999", type, code));
}

const TFieldValues kUpc = {{"UPCEAN Code", "123456"},
                           {"Type", "0"},
                           {"Dept Num", "7"},
                           {"Price", "2.5"},
                           {"Price 2", "3"},
                           {"Price 3", "4"},
                           {"Descriptor", "AB"},
                           {"Taxable 2", "True"},
                           {"Last Purch Date Day", "9"},
                           {"Last Purch Date Mo", "11"}};

// The widths are the input, and the tail is what must follow the fixed 32 characters for them.
struct TUpcLayoutCase {
    const char* name;
    std::vector<int> widths; // bytes of fields 0..4
    int recSize;
    std::string tail; // from character 32 on
};
class Sharp450UpcLayout : public Sharp450Items, public ::testing::WithParamInterface<TUpcLayoutCase> {};

// The first 32 characters are the same for both layouts: 14 code digits and nine single bytes.
// After them come the optional date, one or three prices of three bytes, and the descriptor. One
// price gives 32 + 6 + 4 = 42 characters; a date and three prices give 32 + 4 + 18 + 4 = 58.
TEST_P(Sharp450UpcLayout, PricesAndDescriptorFollowTheDateAndPriceWidths) {
    const TUpcLayoutCase& c = GetParam();
    AddFileAlloc(49, 49, 9, c.widths);
    SetRows(Upc(), {kUpc});
    const auto blocks = SendBlocks(Upc());
    ASSERT_EQ(blocks.size(), 2u) << c.name;
    EXPECT_EQ(Upc().PrgRecSize(), c.recSize) << c.name;
    const std::string record = blocks[1].substr(8);
    // 07 is the department and 02 the flag of Taxable 2.
    EXPECT_EQ(record.substr(0, 32), "50000000123456"
                                    "07"
                                    "00"
                                    "00"
                                    "02"
                                    "00"
                                    "00"
                                    "00"
                                    "00"
                                    "00")
        << c.name;
    EXPECT_EQ(record.substr(32), c.tail) << c.name;

    // The record just sent is received under the same widths, so both directions must agree on the
    // positions.
    Receive(Upc(), {ReceivedHeader(49, 49, 1, c.widths), ReceivedData(2, record)});
    TTable& t = Upc().OpenPrgTable();
    EXPECT_EQ(Rows(t, {"UPCEAN Code", "Type", "Dept Num", "Price", "Descriptor", "Taxable 2"}),
              std::vector<std::string>{"123456|0|7|2.5|AB|True"})
        << c.name;
}
// Day and month are written as decimal digits, so month 11 is sent as 11 and not as hex 0B.
INSTANTIATE_TEST_SUITE_P(Widths, Sharp450UpcLayout,
                         ::testing::Values(TUpcLayoutCase{"one price, no date",
                                                          {7, 1, 0, 3, 2},
                                                          42,
                                                          "000250"
                                                          "4142"},
                                           TUpcLayoutCase{"three prices and the date",
                                                          {7, 1, 2, 9, 2},
                                                          58,
                                                          "09"
                                                          "11"
                                                          "000250"
                                                          "000300"
                                                          "000400"
                                                          "4142"}),
                         [](const auto& info) {
                             // Test names may hold letters and digits but no spaces or commas, so
                             // the descriptive names of the cases cannot be used.
                             return info.index == 0 ? std::string("OnePrice") : std::string("ThreePrices");
                         });

TEST_F(Sharp450Items, UpcEanOptionMarksTheReceiveAndItsSendsDoNot) {
    EXPECT_EQ(Upc().PrgName(), "UPC/EAN");
    EXPECT_EQ(Upc().Opts[9], 180);
    EXPECT_EQ(Prg("tEcrPrgSharp450UPCAppend").PrgName(), "UPC/EAN Append");
    EXPECT_EQ(Prg("tEcrPrgSharp450UPCAppend").Opts[9], 0);
    EXPECT_EQ(Prg("tEcrPrgSharp450UPCCO").Opts[9], 0);
}

// Append sends an item on sale as two records in a row, the second at the sale price: two table
// rows become three records of 42 characters. Changes only sends the item once.
TEST_F(Sharp450Items, UpcOnSaleIsSentTwiceByAppendAndOnceByChangesOnly) {
    AddFileAlloc(49, 49, 9, {7, 1, 0, 3, 2});
    SetRows(Upc(), {kUpc, {{"UPCEAN Code", "99"}, {"Type", "3"}, {"Price", "1"}}});
    AddSaleList(Prg("tEcrPrgSharp450UPCSale"), 1, kToday, kToday + 2, {{"123456", 1.99}});
    const auto append = SendBlocks(Prg("tEcrPrgSharp450UPCAppend"));
    ASSERT_EQ(append.size(), 2u);
    ASSERT_EQ(append[1].size(), 8u + 3 * 42);
    EXPECT_EQ(append[1].substr(4, 2), "03");
    EXPECT_EQ(append[1].substr(8, 14), "00000000000099"); // EAN 13 code 99, first in key order
    EXPECT_EQ(append[1].substr(8 + 42, 14), "50000000123456");
    EXPECT_EQ(append[1].substr(8 + 84, 14), "50000000123456");
    // The third record starts at 84, and its price stands at 32 because these widths have no date.
    EXPECT_EQ(append[1].substr(8 + 84 + 32, 6), "000199");

    tEcrPrg& co = Prg("tEcrPrgSharp450UPCCO");
    // All three send times are moved past the rows' stamps, which leaves the sale as the one
    // reason for a record to be sent.
    for (const char* cls : {"tEcrPrgSharp450UPCEAN", "tEcrPrgSharp450UPCAppend", "tEcrPrgSharp450UPCCO"})
        Prg(cls).SetLastSnt(kNow + 1);
    const auto changes = SendBlocks(co);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].substr(4, 2), "01");
    EXPECT_EQ(changes[1].substr(8, 14), "50000000123456");
}

TEST_F(Sharp450Items, AUpcOfAnUnknownTypeAbortsTheSend) {
    AddFileAlloc(49, 49, 9, {7, 1, 0, 3, 2});
    // Type 7 has no digits, so the conversion throws. The send shows its message and stops with
    // just the header block made.
    SetRows(Upc(), {{{"UPCEAN Code", "5"}, {"Type", "7"}}});
    ScriptedMessages boxes;
    boxes.Expect("Got Exception Converting Data, Aborting");
    EXPECT_EQ(SendBlocks(Upc()).size(), 1u);
    EXPECT_TRUE(boxes.AllAnswered());
}

// Widths of fields 0 to 4 in bytes; none: no allocation row for the file.
class Sharp450UpcWidthsRefused : public Sharp450Items,
                                 public ::testing::WithParamInterface<std::vector<int>> {};

// The rows themselves can be converted, so the widths alone cause the abort: no allocation row, a
// price area of 0 or 6 bytes where 3 and 9 are known, and a date of 1 byte where 0 and 2 are
// known.
TEST_P(Sharp450UpcWidthsRefused, APriceAreaOrDateOfNoPlaceAbortsTheSend) {
    if (!GetParam().empty())
        AddFileAlloc(49, 49, 9, GetParam());
    SetRows(Upc(), {kUpc, {{"UPCEAN Code", "99"}, {"Type", "3"}, {"Price", "1"}}});
    ScriptedMessages boxes;
    boxes.Expect("Got Exception Converting Data, Aborting");
    EXPECT_EQ(SendBlocks(Upc()).size(), 1u);
    EXPECT_TRUE(boxes.AllAnswered());
}
INSTANTIATE_TEST_SUITE_P(Widths, Sharp450UpcWidthsRefused,
                         ::testing::Values(std::vector<int>{}, std::vector<int>{7, 1, 0, 0, 2},
                                           std::vector<int>{7, 1, 0, 6, 2}, std::vector<int>{7, 1, 1, 3, 2}));

// The sale-price lookup over the lists table.
TEST_F(Sharp450Items, SaleListsAreActiveAllDayAndTheFirstListWins) {
    tEcrPrg& sales = Prg("tEcrPrgSharp450PLUSale");
    // List 2 runs for part of the evening, yet it is a candidate at noon, because the times of day
    // are ignored. It is also added first, so list 1 can win only by its lower number.
    AddSaleList(sales, 2, kToday + 0.9, kToday + 0.95, {{"7", 2.00}});
    AddSaleList(sales, 1, kToday - 1 + 0.5, kToday + 0.1, {{"7", 1.00}, {"8", 3.00}, {"7", 1.50}});
    TTable& t = sales.OpenPrgTable();
    double price = 0;
    ASSERT_TRUE(Sharp450SalePrice(t, "7", kToday + 0.5, price));
    EXPECT_DOUBLE_EQ(price, 1.50); // list 1 first; its later line of code 7
    ASSERT_TRUE(Sharp450SalePrice(t, "8", kToday + 0.99, price));
    EXPECT_DOUBLE_EQ(price, 3.00);
    // List 1 ends today at 0.1 of the day: it still holds at 0.99, but no longer at the next
    // midnight.
    EXPECT_FALSE(Sharp450SalePrice(t, "8", kToday + 1, price));
    EXPECT_FALSE(Sharp450SalePrice(t, "9", kToday, price));
}

// A count line comes first, then code, name, price and sale price for every item, so two items
// make 1 + 2 * 4 = 9 lines. An empty text reads as a count of 0.
TEST(Sharp450SaleListText, ItemsAreFourLinesAfterTheirCount) {
    EXPECT_EQ(Sharp450ListText({}), "0\r\n");
    const std::string two = Sharp450ListText({{"1", "A", "$1.00", "$0.50"}, {"2", "B", "$2.00", "$1.50"}});
    EXPECT_EQ(Sharp450ListLines(two).size(), 9u);
    const auto items = Sharp450ListItems(two);
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1].salePrice, "$1.50");
    EXPECT_EQ(Sharp450ListLines(""), std::vector<std::string>{"0"});
    EXPECT_THROW(Sharp450ListItems("x\r\n"), EConvertError);
    // The count promises one item of four lines, but two follow, and this throws rather than
    // giving a half-filled item.
    EXPECT_THROW(Sharp450ListItems("1\r\n7\r\nA\r\n"), EConvertError);
    EXPECT_EQ(Sharp450CurrencyText(1.5), "$1.50");
    // Thousands separators are accepted when a price is read.
    EXPECT_DOUBLE_EQ(Sharp450CurrencyValue("$1,234.50"), 1234.5);
    EXPECT_THROW(Sharp450CurrencyValue("$abc"), EConvertError);
}

} // namespace
} // namespace ecr::test
