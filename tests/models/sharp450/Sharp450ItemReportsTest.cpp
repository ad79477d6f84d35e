/*
 * Feeds hand-built poll blocks to the sales reports and compares the rows they decode. A test
 * seeds the programming tables a report consults, passes a header block and data blocks to Decode,
 * then reads the report table. That table keeps the rows of earlier polls, so tests that decode
 * twice tell them apart by Poll Id. The fractional quantity switch and the file allocation row
 * must be set before decoding, because they change how the same characters are read.
 */
#include "models/sharp450/Sharp450ItemReports.h"
#include "tests/models/sharp450/Sharp450TestSupport.h"

#include <gtest/gtest.h>

namespace ecr::test {
namespace {

// Adds the switch that decides whether a count is read as whole units or as thousandths.
class Sharp450ItemReports : public Sharp450Test {
protected:
    void SetFractional(bool on) {
        SetRows(Prg("tEcrPrgSharp450SRVParameter"), {{{"Fractional Quantity", on ? "True" : "False"}}});
    }
};

// Ten signed digits of an amount in hundredths and eight of a count.
const std::string kAmount1234 = "0000012340"; // 12.34
// The last character holds the sign, so the digits are 0001500: 1500 with the fractional switch
// off, 1.5 with it on.
const std::string kQty1500 = "00015000";      // 1500
const std::string kQtyMinus3 = "0000003D";    // -3

TEST_F(Sharp450ItemReports, DepartmentDescriptorFollowsFieldWidthFourAndQuantitiesTheSrvSwitch) {
    tEcrRpt& rpt = Rpt("tEcrRptSharp450Department");
    // The record has 2 characters of department, 24 of descriptor, 10 of amount and 8 of quantity,
    // 44 in all. The 24 come from the width of 12 bytes in the header, two hex characters to a
    // byte.
    const std::string rec = "07"
                            "4D454154" +
                            std::string(16, '0') + kAmount1234 + kQty1500; // MEAT in 12 characters
    for (const bool fractional : {true, false}) {
        SetFractional(fractional);
        // The second record is the first with its department changed from 07 to 08.
        Decode(rpt, {ReceivedHeader(1, 1, 2, {1, 1, 1, 1, 12}),
                     ReceivedData(2, rec + rec.substr(0, 1) + "8" + rec.substr(2))});
        EXPECT_EQ(rpt.PrgRecSize(), 44);
        EXPECT_EQ(dynamic_cast<tEcrRptSharp450&>(rpt).GetMaxRecsInBlk(), 22);
        const auto rows = RptRows(rpt, {"Department", "Descriptor", "Amount", "Quantity"});
        ASSERT_EQ(rows.size(), 4u - (fractional ? 2u : 0u)); // two polls in one table by the second pass
    }
    // The first poll was decoded with the switch on and keeps 1.5 after the second is decoded with
    // it off, so quantities are converted when they are stored, not when they are read.
    const auto rows = RptRows(rpt, {"Poll Id", "Department", "Descriptor", "Amount", "Quantity"});
    const std::string first = std::to_string(rpt.PollId - 1);
    const std::string second = std::to_string(rpt.PollId);
    EXPECT_EQ(rows, (std::vector<std::string>{first + "|7|MEAT|12.34|1.5", first + "|8|MEAT|12.34|1.5",
                                              second + "|7|MEAT|12.34|1500", second + "|8|MEAT|12.34|1500"}));
    EXPECT_EQ(LastAllPollsRow({"EcrRptClass", "Poll Type", "Z Counter", "Misc Data 1"}),
              "tEcrRptSharp450Department|X|0|Stand Alone Register");
}

// A record with code 1001 opens the next cashier's run, and records before the first one belong to
// cashier 0. Run 2 is named BOB although his Cashier Num is 4: the name comes from the second row
// of the table, not from a matching number.
TEST_F(Sharp450ItemReports, CashierRunsAreNumberedAndNamedFromTheCashierTable) {
    SetRows(Prg("tEcrPrgSharp450Cashier"),
            {{{"Cashier Num", "1"}, {"Descriptor", "ANN"}}, {{"Cashier Num", "4"}, {"Descriptor", "BOB"}}});
    // Text 5 replaces the label of code 1001, while 1002 has no row here and shows its built-in
    // 2%.
    SetRows(Prg("tEcrPrgSharp450TransactionText"), {{{"Number", "5"}, {"Descriptor", "ONE PCT"}}});
    tEcrRpt& rpt = Rpt("tEcrRptSharp450Cashier");
    // Twenty characters: the code, then 100 hundredths and a count of 2, both followed by a sign
    // digit. The Label column is the code in decimal, so 3001 becomes 12289.
    auto rec = [](const char* code) { return code + std::string("0000001000") + "000020"; };
    const auto blocks = std::vector<std::string>{
        ReceivedHeader(66, 1, 6, {2}),
        ReceivedData(2, rec("3001") + rec("1001") + rec("1002") + rec("1001"), false),
        ReceivedData(3, rec("1001") + rec("9999"))};
    // The second pass shows that the run number restarts with a new poll instead of going on from
    // 3.
    for (int pass = 0; pass < 2; ++pass) {
        Decode(rpt, blocks);
        const auto rows =
            RptRows(rpt, {"Poll Id", "Cashier", "Cashier Name", "Label", "Descriptor", "Amount", "Quantity"});
        // The separator belongs to the prefix, so that poll 1 does not also match the rows of poll
        // 10.
        const std::string id = std::to_string(rpt.PollId) + "|";
        std::vector<std::string> mine;
        for (const std::string& r : rows)
            if (r.rfind(id, 0) == 0)
                mine.push_back(r.substr(id.size()));
        // The second block's first record is the poll's 51st. "Undefined" fills
        // the eight characters of "Cashier Name".
        EXPECT_EQ(mine, (std::vector<std::string>{"0|Undefine|12289|NET1|1|2", "1|ANN|4097|ONE PCT|1|2",
                                                  "1|ANN|4098|2%|1|2", "2|BOB|4097|ONE PCT|1|2",
                                                  "3|Undefine|4097|ONE PCT|1|2",
                                                  "3|Undefine|39321|CASH IN DRAWER|1|2"}))
            << "pass " << pass;
    }
}

// One record becomes 41 rows: row 0 takes the eight leading fields, and the totals numbered 8 to
// 47 take a row apiece. A total fills either Amount or Quantity and leaves the other empty.
TEST_F(Sharp450ItemReports, PbluRecordFillsRowZeroAndItsFortyTotals) {
    SetFractional(true);
    // The only cashier row has number 3, the code in the record, so here the name is found by
    // number and not by position.
    SetRows(Prg("tEcrPrgSharp450Cashier"), {{{"Cashier Num", "3"}, {"Descriptor", "CAT"}}});
    std::string rec = "0042"
                      "0000"
                      "03"
                      "05"
                      "0A"
                      "00"
                      "0C"  // print tax and final
                      "40"; // train mode
    for (int k = 8; k <= 47; ++k)
        rec += k == 8 ? "0000001234" : k == 44 ? "0000000015" : "0000000000";
    // The leading fields take 20 characters and the forty totals 400.
    ASSERT_EQ(rec.size(), 420u);
    tEcrRpt& rpt = Rpt("tEcrRptSharp450PBLU");
    EXPECT_EQ(dynamic_cast<tEcrRptSharp450&>(rpt).GetCode3(), "8000");
    Decode(rpt, {ReceivedHeader(149, 1, 1, {2}), ReceivedData(2, rec)});
    const auto rows =
        RptRows(rpt, {"PBLU", "Number", "Cashier Code", "Cashier Name", "Discount Flag", "Slip Print Line",
                      "Train Mode", "Print Tax", "Final", "Item Entry", "Descriptor", "Amount", "Quantity"});
    ASSERT_EQ(rows.size(), 41u);
    EXPECT_EQ(rows[0], "42|0|3|CAT|5|10|True|True|True|False|||");
    EXPECT_EQ(rows[1], "42|8|||||||||Previous Balance|1.234|");
    // Row index and total number differ by seven: index 37 holds total 44.
    EXPECT_EQ(rows[37], "42|44|||||||||Sales Qty||1.5");
    EXPECT_EQ(rows[40], "42|47|||||||||Final|0|");
}

TEST_F(Sharp450ItemReports, PluRecordsAndTheirDepartments) {
    SetFractional(false);
    AddFileAlloc(17, 17, 9, {3, 1, 1, 1, 12});
    // PLU 43 has no programming row, so the department report files it under department 0, ahead
    // of PLU 42 in department 6.
    SetRows(Prg("tEcrPrgSharp450PLU"), {{{"PLU Code", "42"}, {"Dept Num", "6"}}});
    const std::string rec42 = "000042"
                              "434F46464545" +
                              std::string(12, '0') + kAmount1234 + kQtyMinus3;
    // A descriptor of zeros decodes to an empty text.
    const std::string rec43 = "000043" + std::string(24, '0') + kAmount1234 + kQty1500;
    for (const char* cls : {"tEcrRptSharp450PLU", "tEcrRptSharp450PLUByDept"}) {
        tEcrRpt& rpt = Rpt(cls);
        Decode(rpt, {ReceivedHeader(17, 1, 2, {3, 1, 1, 1, 12}), ReceivedData(2, rec42 + rec43)});
        EXPECT_EQ(rpt.PrgRecSize(), 48) << cls;
        EXPECT_EQ(dynamic_cast<tEcrRptSharp450&>(rpt).GetMaxRecsInBlk(), 20) << cls;
    }
    EXPECT_EQ(RptRows(Rpt("tEcrRptSharp450PLU"), {"PLU", "Descriptor", "Amount", "Quantity"}),
              (std::vector<std::string>{"42|COFFEE|12.34|-3", "43||12.34|1500"}));
    EXPECT_EQ(RptRows(Rpt("tEcrRptSharp450PLUByDept"), {"Dept", "PLU", "Descriptor"}),
              (std::vector<std::string>{"0|43|", "6|42|COFFEE"}));
}

struct TItemCodeCase {
    long long digits;
    double code;
    int type;
};
class Sharp450ItemCodes : public ::testing::TestWithParam<TItemCodeCase> {};
// The leading digit gives the type and is taken off: 40123456789012 becomes type 1 with code
// 123456789012. Thirteen digits are type 3 and stay whole, and an unknown prefix gives type -1
// with the code unchanged.
TEST_P(Sharp450ItemCodes, LeadingDigitsGiveTheType) {
    // Neither start value is an expected result, so an output left unset fails the test.
    double code = -1;
    int type = -9;
    Sharp450SplitItemCode(GetParam().digits, code, type);
    EXPECT_EQ(type, GetParam().type);
    EXPECT_EQ(code, GetParam().code);
}
INSTANTIATE_TEST_SUITE_P(Codes, Sharp450ItemCodes,
                         ::testing::Values(TItemCodeCase{9999999999999LL, 9999999999999.0, 3},
                                           TItemCodeCase{40123456789012LL, 123456789012.0, 1},
                                           TItemCodeCase{10000012345678LL, 12345678.0, 2},
                                           TItemCodeCase{50000000654321LL, 654321.0, 0},
                                           TItemCodeCase{99000000000001LL, 99000000000001.0, -1}));

TEST_F(Sharp450ItemReports, UpcPriceLevelModeNamesItemsFromTheTableAndCountsLevels) {
    SetFractional(false);
    SetRows(Prg("tEcrPrgSharp450UPCEAN"),
            {{{"UPCEAN Code", "654321"}, {"Type", "0"}, {"Descriptor", "JAM"}, {"Dept Num", "4"}}});
    auto& upc = dynamic_cast<tEcrRptSharp450&>(Rpt("tEcrRptSharp450UPCEAN"));
    // File 49 with four fields: price levels; the records carry no descriptor.
    AddFileAlloc(49, 49, 9, {7, 1, 0, 4, 2, 0, 0, 0, 5, 4});
    EXPECT_EQ(upc.GetCode3(), "0100");
    // Both modes have records of 36 characters, so the length cannot tell them apart. Here four
    // zeros end the record; without levels, four descriptor characters stand after the code.
    const std::string a = "50000000654321" + kAmount1234 + kQtyMinus3 + "0000";
    const std::string b = "50000000999999" + kAmount1234 + kQtyMinus3 + "0000";
    // The header says 3 for field 03 while the allocation row says 4, and levels are still
    // counted: the allocation row selects the mode. The level counts earlier records of the same
    // code in the poll, so the second 654321 is level 2 even with another item between.
    Decode(upc, {ReceivedHeader(49, 1, 3, {7, 1, 0, 3, 2, 0, 0, 0, 5, 4}), ReceivedData(2, a + b + a)});
    EXPECT_EQ(RptRows(upc, {"UPCEAN", "UPCType", "Level", "Descriptor", "Amount", "Quantity"}),
              (std::vector<std::string>{"654321|0|1|JAM|12.34|-3", "654321|0|2|JAM|12.34|-3",
                                        "999999|0|1|Undefined|12.34|-3"}));

    // Three fields: no levels, the descriptors come with the records.
    TTable& alloc = Prg("tEcrPrgSharp450FileAlloc").OpenPrgTable();
    ASSERT_TRUE(alloc.Locate("File Number", {49}));
    alloc.Edit();
    alloc.FieldByName("Field 03").SetAsInteger(3);
    alloc.Post();
    EXPECT_EQ(upc.GetCode3(), "");
    const std::string c = "50000000654321"
                          "4142" +
                          kAmount1234 + kQty1500;
    tEcrRpt& byDept = Rpt("tEcrRptSharp450UPCByDept");
    // The cast gives both list elements one pointer type, which the braced list needs.
    for (tEcrRpt* rpt : {static_cast<tEcrRpt*>(&upc), &byDept})
        Decode(*rpt, {ReceivedHeader(49, 1, 1, {7, 1, 0, 3, 2, 0, 0, 0, 5, 4}), ReceivedData(2, c)});
    const auto rows = RptRows(upc, {"Poll Id", "UPCEAN", "Level", "Descriptor", "Quantity"});
    // The table still holds the first poll, so the last row is taken and its poll id cut off. The
    // name is AB from the record, not JAM from the table.
    EXPECT_EQ(rows.back().substr(rows.back().find('|') + 1), "654321|1|AB|1500");
    EXPECT_EQ(RptRows(byDept, {"Dept", "UPCType", "UPCEAN", "Level", "Descriptor"}),
              std::vector<std::string>{"4|0|654321|1|AB"});
    auto* sums = byDept.SQLSumFieldsList();
    ASSERT_NE(sums, nullptr);
    EXPECT_EQ(*sums, (std::vector<std::string>{"Amount", "Quantity"}));
}

} // namespace
} // namespace ecr::test
