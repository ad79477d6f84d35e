/*
 * Checks how link, mix and match, non-PLU, tax and stack report rows become register records and
 * what they read back as. Most tests set rows, cut the header off the captured data block, compare
 * the record digit by digit, then feed a record in and read the rows. The header is eight
 * characters for the link and mix and match programs and ten for the others, which add a two-digit
 * mark. Several values are changed on the way: codes gain a type digit, amounts are scaled and tax
 * breaks become increments. The stack list functions are also tested directly, without the
 * fixture.
 */
#include "models/sharp450/Sharp450Links.h"
#include "models/sharp450/Sharp450TaxStack.h"
#include "tests/models/sharp450/Sharp450TestSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace ecr::test {
namespace {

using Sharp450LinksTax = Sharp450Test;

// The caller passes the header length, 8 or 10, since the programs here use both forms. The size
// is tested twice because EXPECT lets the test run on, and blocks[1] must not be read when it is
// absent.
std::string DataOf(const std::vector<std::string>& blocks, int header) {
    EXPECT_EQ(blocks.size(), 2u);
    return blocks.size() == 2 ? blocks[1].substr(static_cast<std::size_t>(header)) : std::string();
}

TEST_F(Sharp450LinksTax, UpcEanLinkCodesCarryTheirTypeAndReadBack) {
    struct Case {
        const char* type;
        const char* code;
        const char* digits;
    };
    // The code is filled to 13 digits behind a lead digit for its type: 4 for type 1, 5 for type
    // 0, 1 for type 2 and 0 for type 3. So 123456 of type 0 becomes 5 and 0000000123456. Type 7
    // has no lead digit of its own, and its fourteen digits go out as they stand.
    const Case cases[] = {{"1", "12345678905", "40012345678905"},
                          {"0", "123456", "50000000123456"},
                          {"2", "1234567", "10000001234567"},
                          {"3", "4012345678901", "04012345678901"},
                          {"7", "20000000000001", "20000000000001"}};
    tEcrPrg& link = Prg("tEcrPrgSharp450UPCEANLink");
    for (const Case& c : cases) {
        SetRows(link, {{{"UPC Code", c.code}, {"Type", c.type}, {"Link PLU 1", "42"}, {"Link PLU 5", "7"}}});
        const std::string record = DataOf(SendBlocks(link), 8);
        // Five links of six digits follow the code; the 18 zeros are links 2 to 4, which keep
        // their places when unset.
        EXPECT_EQ(record, std::string(c.digits) + "000042" + std::string(18, '0') + "000007") << c.type;
        Receive(link, {ReceivedHeader(54, 1, 1, {}), ReceivedData(2, record)});
        // A lead digit of 2 belongs to none of the four types, so code and type read back blank
        // while the links are still read.
        const std::string expected =
            std::string(c.type) == "7" ? "||42" : std::string(c.code) + "|" + c.type + "|42";
        EXPECT_EQ(Rows(link.OpenPrgTable(), {"UPC Code", "Type", "Link PLU 1"}),
                  std::vector<std::string>{expected})
            << c.type;
    }
}

TEST_F(Sharp450LinksTax, LinkPluMixMatchAndNonPluRecords) {
    tEcrPrg& link = Prg("tEcrPrgSharp450LinkPLU");
    SetRows(link, {{{"PLU Code", "12"}, {"Link PLU 2", "345"}}});
    // The PLU code and five links, six digits each: 12, an empty first link, 345, then 18 zeros
    // for links 3 to 5.
    EXPECT_EQ(DataOf(SendBlocks(link), 8), "000012"
                                           "000000"
                                           "000345" +
                                               std::string(18, '0'));

    tEcrPrg& mix = Prg("tEcrPrgSharp450MixMatch");
    SetRows(mix, {{{"Table Num", "3"}, {"Match Count", "2"}, {"Adjust Amount", "150"}}});
    const std::string mixRecord = DataOf(SendBlocks(mix), 8);
    // Adjust Amount is divided by 100 for its six digits, and a half goes to the even neighbour:
    // 150 gives 1.5 and is sent as 000002. Receiving multiplies, so 000150 below reads as 15000.
    // An amount that is not a multiple of 100 therefore does not survive a round trip.
    EXPECT_EQ(mixRecord, "03"
                         "02"
                         "00"
                         "000002"
                         "00"
                         "00000000"); // 1.5 to the even 2
    Receive(mix, {ReceivedHeader(21, 1, 1, {}), ReceivedData(2, "03"
                                                                "02"
                                                                "00"
                                                                "000150"
                                                                "00"
                                                                "00000000")});
    EXPECT_EQ(Rows(mix.OpenPrgTable(), {"Table Num", "Match Count", "Adjust Amount"}),
              std::vector<std::string>{"3|2|15000"});

    tEcrPrg& nonPlu = Prg("tEcrPrgSharp450NonPLU");
    SetRows(nonPlu, {{{"Number", "1"},
                      {"Data Type", "2"},
                      {"System Sign", "02"},
                      {"Length Field 1", "5"},
                      {"Meaning Field 2", "2"},
                      {"Check Digit Used", "True"},
                      {"Tab Field 2", "2"}}});
    const std::string nonRecord = DataOf(SendBlocks(nonPlu), 10);
    // Eight bytes, one a field, with unset fields as 00 and True as 01. The row number is not
    // among them; on receipt it follows from the record's position.
    EXPECT_EQ(nonRecord, "02"
                         "02"
                         "05"
                         "00"
                         "00"
                         "02"
                         "01"
                         "02");
    // The second record differs from the first only in its data type, 1 instead of 2. Both carry
    // 02 as system sign, yet it reads back as 02 for type 2 and as 2 for type 1, so the type has
    // to be known before the sign can be turned into text.
    Receive(nonPlu, {ReceivedHeader(0, 0xE8, 1, {}), ReceivedData(2, "00" + nonRecord +
                                                                         "01"
                                                                         "02" +
                                                                         nonRecord.substr(4))});
    EXPECT_EQ(Rows(nonPlu.OpenPrgTable(), {"Number", "Data Type", "System Sign", "Check Digit Used"}),
              (std::vector<std::string>{"1|2|02|True", "2|1|2|True"}));
}

// The fields the tax table writes by hand hold what their digits hold.
TEST_F(Sharp450LinksTax, TaxTableFieldsHoldWhatTheirDigitsHold) {
    tEcrPrg& tax = Prg("tEcrPrgSharp450TaxTable");
    // The last argument is the number of decimals. Rate has eight digits with four decimals, so
    // 6.25 travels as 00062500; Cycle has four digits with two, so 1 travels as 0100.
    EXPECT_EQ(tax.FieldLimits("Rate"), TFieldLimits::Number(0, 99999999, 4));
    EXPECT_EQ(tax.FieldLimits("Cycle"), TFieldLimits::Number(0, 9999, 2));
    EXPECT_EQ(tax.FieldLimits("Break Point"), TFieldLimits::Number(0, 999999, 2));
    // A pitch follows its row; without the row, the widest lower limit and step.
    EXPECT_EQ(tax.FieldLimits("Pitch 1"), TFieldLimits::Number(0, 99999999 + 9999, 2));
}

TEST_F(Sharp450LinksTax, TaxBreaksTravelAsIncrementsAndComeBackAsAmounts) {
    tEcrPrg& tax = Prg("tEcrPrgSharp450TaxTable");
    // Each pitch is sent as its distance from the one before, the first from Lower Limit: 0.15 -
    // 0.10 gives 05 and 0.29 - 0.15 gives 14. Pitch 3 is zero and ends the list, so the 0.50 in
    // Pitch 4 is not sent.
    SetRows(tax, {{{"Number", "1"},
                   {"Type", "2"},
                   {"Rate", "6.25"},
                   {"Cycle", "1"},
                   {"Lower Limit", "0.10"},
                   {"Pitch 1", "0.15"},
                   {"Pitch 2", "0.29"},
                   {"Pitch 3", "0"},
                   {"Pitch 4", "0.50"}}});
    const std::string record = DataOf(SendBlocks(tax), 10);
    // 32 characters of fixed fields and 73 increments of two digits: 32 + 146 = 178.
    ASSERT_EQ(record.size(), 178u);
    EXPECT_EQ(record.substr(0, 32), "02"
                                    "00062500"
                                    "0100"
                                    "00000010"
                                    "0000"
                                    "000000");
    // Two increments are used; the other 71 are FF, which makes 142 characters.
    EXPECT_EQ(record.substr(32), "05"
                                 "14" +
                                     std::string(142, 'F'));
    Receive(tax, {ReceivedHeader(0, 0xD7, 1, {}), ReceivedData(2, "00" + record)});
    // Receiving adds the increments up again from Lower Limit, 0.10 + 0.05 + 0.14 = 0.29, and
    // reads the pitches after the first FF as 0.
    EXPECT_EQ(Rows(tax.OpenPrgTable(),
                   {"Type", "Rate", "Cycle", "Lower Limit", "Pitch 1", "Pitch 2", "Pitch 3", "Pitch 73"}),
              std::vector<std::string>{"2|6.25|1|0.1|0.15|0.29|0|0"});

    SetRows(tax,
            {{{"Number", "1"}, {"Type", "3"}, {"Lower Limit", "1"}, {"Pitch 1", "2.5"}, {"Pitch 2", "14"}}});
    const std::string wide = DataOf(SendBlocks(tax), 10);
    // Type 3 uses four digits an increment: 2.5 - 1 gives 0150 and 14 - 2.5 gives 1150.
    EXPECT_EQ(wide.substr(32, 12), "0150"
                                   "1150"
                                   "FFFF");
    // The same 146 characters hold only 36 four-digit increments, up to 176; the two left over are
    // 00, not FF. Pitch 37 has no place in the record and reads as 0.
    EXPECT_EQ(wide.substr(176), "00");
    Receive(tax, {ReceivedHeader(0, 0xD7, 1, {}), ReceivedData(2, "00" + wide)});
    EXPECT_EQ(Rows(tax.OpenPrgTable(), {"Pitch 1", "Pitch 2", "Pitch 3", "Pitch 37"}),
              std::vector<std::string>{"2.5|14|0|0"});

    // An increment too wide for two digits is not cut: the send aborts.
    SetRows(tax, {{{"Number", "1"}, {"Type", "2"}, {"Pitch 1", "1.00"}}});
    // With no Lower Limit the first increment is 1.00, or 100 hundredths, one digit too many for
    // type 2. The header has already gone out by then, so one block is still captured.
    ScriptedMessages boxes;
    boxes.Expect("Got Exception Converting Data, Aborting");
    EXPECT_EQ(SendBlocks(tax).size(), 1u);
    EXPECT_TRUE(boxes.AllAnswered());
}

TEST_F(Sharp450LinksTax, StackReportAndTaxQuantityTravelAsTheyAre) {
    tEcrPrg& stack = Prg("tEcrPrgSharp450StackReport");
    SetRows(stack, {{}});
    const std::string empty = DataOf(SendBlocks(stack), 10);
    // A row without reports sends the end mark FF at once; the record is still filled to its full
    // 142 characters.
    EXPECT_EQ(empty, "FF" + std::string(140, 'F'));
    const std::string list = "00"
                             "F620000001000500"
                             "F46006001800"
                             "FF";
    const std::string record = list + std::string(142 - list.size(), 'F');
    Receive(stack, {ReceivedHeader(0, 0xD3, 1, {}), ReceivedData(2, "00" + record)});
    // The received list goes out again character for character, so entries, end mark and filling
    // all survive the table.
    EXPECT_EQ(DataOf(SendBlocks(stack), 10), record);

    tEcrPrg& quantity = Prg("tEcrPrgSharp450TaxQuantity");
    SetRows(quantity, {{{"Dougnut Tax", "6"}}});
    EXPECT_EQ(DataOf(SendBlocks(quantity), 10), "06");
}

// A whole report is its code alone, one byte. A report with a range is F and its digit count, the
// code, then first and last in that many digits: {0x20, 6, 1, 500} gives F6 20 000001 000500. FF
// ends the list, so reading stops there and ignores the filling.
TEST(Sharp450StackList, EntriesTakeTheirBytesAndEndWithFf) {
    const std::vector<TSharp450StackEntry> entries = {{0x00}, {0x20, 6, 1, 500}, {0x60, 4, 600, 1800}};
    const std::string data = Sharp450WriteStack(entries);
    const std::string list = "00"
                             "F620000001000500"
                             "F46006001800"
                             "FF";
    EXPECT_EQ(data, list + std::string(142 - list.size(), 'F'));
    const auto back = Sharp450ReadStack(data);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[1].last, 500);
    EXPECT_EQ(back[2].first, 600);
    // 1 byte for the whole report, 2 + 3 + 3 = 8 for the six-digit range and 2 + 2 + 2 = 6 for the
    // four-digit one; the end mark is not counted.
    EXPECT_EQ(back[0].Bytes() + back[1].Bytes() + back[2].Bytes(), 15);
    EXPECT_TRUE(Sharp450ReadStack("").empty());
    // Seventy whole reports fill the budget: 140 characters and the end mark.
    const std::vector<TSharp450StackEntry> full(70, TSharp450StackEntry{0x10});
    std::string seventy;
    for (int i = 0; i < 70; ++i)
        seventy += "10";
    EXPECT_EQ(Sharp450WriteStack(full), seventy + "FF");
    EXPECT_EQ(Sharp450StackReportName(0x29), "PLU Category");
    // A code with no report gives an empty name instead of an error.
    EXPECT_EQ(Sharp450StackReportName(0x99), "");
}

} // namespace
} // namespace ecr::test
