// The 600's report printouts, printed offscreen to a PDF file and read back
// as text lines: their columns, names looked up at print time, child lines,
// department subtotals and zero skip.
#include "core/framework/EcrRpt.h"
#include "models/sharp600/EcrRptSharp600Checks.h"
#include "models/sharp600/EcrRptSharp600Depts.h"
#include "models/sharp600/EcrRptSharp600Items.h"
#include "models/sharp600/EcrRptSharp600People.h"
#include "models/sharp600/EcrRptSharp600TLog.h"
#include "models/sharp600/forms/Sharp600Forms.h"
#include "models/sharp750/forms/Sharp750Printouts.h"
#include "tests/models/PrintoutTestSupport.h"
#include "tests/models/sharp600/reports/Rpt600MoreSupport.h"
#include "tests/support/ScriptedMessages.h"

#include <QPrinter>
#include <gtest/gtest.h>

#include <algorithm>

namespace ecr::test::rpt600 {
namespace {

using Lines = std::vector<std::string>;

// Fixture that fills a report table, prints it and reads the text back. AddPoll stores rows under
// a new poll id, Print renders that id and hands back the trimmed lines, and `lines` from the
// capture base still holds the full page, header included. In the expected lines cells are joined
// with " | " and empty cells leave no gap, so the place of a value in a line is not its column
// number.
class Printout600Test : public Rpt600MoreTest, protected TPrintoutCapture {
protected:
    void SetUp() override {
        // The base goes first: it sets `model`, through which Rpt and SetRows find the tables a
        // test fills.
        Rpt600MoreTest::SetUp();
        RegisterSharp600Forms();
        StartPrinting(root, Sharp750PrintoutObserver());
    }
    void TearDown() override {
        // Undoes SetUp in reverse order, so printing ends before the base fixture is taken down.
        StopPrinting();
        Rpt600MoreTest::TearDown();
    }
    // A poll of the report with its rows (field texts by name); answers its poll id.
    int AddPoll(tEcrRpt& rpt, const std::vector<TFieldValues>& rows, int miscInfo3 = 0) {
        // The register texts are fixed, so a test varies the rows and miscInfo3 alone. The default
        // 0 gives a poll of one register; the consolidated PLU test passes -1.
        const int pollId = AddPrintoutPoll(rpt, miscInfo3, "tEcrSharp600", "Stand Alone Register", "", "");
        AddRows(rpt, pollId, rows);
        return pollId;
    }
    // The printed lines after the page header and the "Polled Register:" line.
    Lines Print(tEcrRpt& rpt, int pollId) {
        // The qualified name is needed: this Print hides the base's method, and a plain call would
        // call itself without end.
        TPrintoutCapture::Print(rpt, pollId);
        auto at = std::find_if(lines.begin(), lines.end(), [](const std::string& l) {
            return l.find("Polled Register:") != std::string::npos;
        });
        // The marker line itself is dropped too (`at + 1`). When it is not found the full capture
        // comes back, so a failing comparison shows what was printed instead of an empty list.
        return at == lines.end() ? lines : Lines(at + 1, lines.end());
    }
};

// Zero skip looks at more than one value: EMPTY has amount 0 and quantity 0 and goes, RETURNS has
// quantity 0 but amount -2 and stays.
TEST_F(Printout600Test, DepartmentGroupTotalsAndZeroSkip) {
    auto& grp = Rpt<tEcrRptSharp600DeptGrp>();
    const int poll = AddPoll(grp, {{{"Dept Group Num", "1"},
                                    {"Index", "0"},
                                    {"Dept Group Name", "FOOD"},
                                    {"Amount", "12.5"},
                                    {"Quantity", "3"}},
                                   {{"Dept Group Num", "2"},
                                    {"Index", "2"},
                                    {"Dept Group Name", "EMPTY"},
                                    {"Amount", "0"},
                                    {"Quantity", "0"}},
                                   {{"Dept Group Num", "3"},
                                    {"Index", "3"},
                                    {"Dept Group Name", "RETURNS"},
                                    {"Amount", "-2"},
                                    {"Quantity", "0"}}});
    PrintZeroSkip = true;
    // The total is 12.50 - 2.00 = 10.50 with quantity 3 + 0 = 3. A negative amount carries its
    // sign before the dollar sign.
    EXPECT_EQ(Print(grp, poll),
              (Lines{"Group Number | Group Name | Quantity | Amount", "1 | FOOD | 3 | $12.50",
                     "3 | RETURNS | 0 | -$2.00", "Totals: | 3 | $10.50"}));
    PrintZeroSkip = false;
    // The same poll is printed again with the switch off: heading, three groups and the total make
    // 5 lines, so the EMPTY row is back.
    EXPECT_EQ(Print(grp, poll).size(), 5u);
}

// A consolidated poll names each line after its level from the PLU table.
TEST_F(Printout600Test, PluOfAConsolidatedPollTakesTheLevelsName) {
    // Two names for PLU 5, both different from the "OLD NAME" stored in the poll row, so the
    // printed name tells which source was used.
    SetRows("tEcrPrgSharp600PLU", {{{"PLU Num", "5"},
                                    {"Type", "PLU"},
                                    {"Index", "1"},
                                    {"Price Name 1", "APPLE"},
                                    {"Price Name 2", "APPLE BIG"}}});
    auto& plu = Rpt<tEcrRptSharp600Plu>();
    // Item 6 has amount 0 and quantity 0 but a Combo Amt of 4. With zero skip on it still gets no
    // line in this printout, and its 4 is not in the total, which shows $.00 for Combo Amt.
    const std::vector<TFieldValues> rows = {{{"Number", "1"},
                                             {"PLU NUM", "5"},
                                             {"Type", "PLU"},
                                             {"Level", "2"},
                                             {"Description", "OLD NAME"},
                                             {"Amount", "3"},
                                             {"Quantity", "1"}},
                                            {{"Number", "2"},
                                             {"PLU NUM", "6"},
                                             {"Type", "PLU"},
                                             {"Level", "1"},
                                             {"Description", "Undefined"},
                                             {"Amount", "0"},
                                             {"Quantity", "0"},
                                             {"Combo Amt", "4"}}};
    PrintZeroSkip = true;
    const int single = AddPoll(plu, rows);
    // In a poll of one register the stored description is printed, whatever the PLU table says.
    // The 2 at the end of the item line is the level; the blank waste and combo cells before it
    // leave no trace, while the totals print them as 0, 0 and $.00.
    EXPECT_EQ(Print(plu, single),
              (Lines{"Number | Type | Descriptor | Quantity | Amount | Waste | Combo Qty | Combo Amt | Level",
                     "5 | PLU | OLD NAME | 1 | $3.00 | 2", "Totals: | 1 | $3.00 | 0 | 0 | $.00"}));
    // The same rows again, with -1 in miscInfo3 making the poll a consolidated one. Level 2 now
    // picks Price Name 2, so "OLD NAME" gives way to "APPLE BIG".
    const int consolidated = AddPoll(plu, rows, -1);
    const Lines printed = Print(plu, consolidated);
    // Stops the test before printed[1] is read from a list that is too short; printed[0] is the
    // column heading.
    ASSERT_GE(printed.size(), 2u);
    EXPECT_EQ(printed[1], "5 | PLU | APPLE BIG | 1 | $3.00 | 2");
}

TEST_F(Printout600Test, PluByDeptGroupsWithSubtotalsAndValueLines) {
    // The poll rows below carry no description, so "APPLE" can come from this table alone.
    SetRows("tEcrPrgSharp600PLU",
            {{{"PLU Num", "5"}, {"Type", "PLU"}, {"Index", "1"}, {"Price Name 1", "APPLE"}}});
    auto& plu = Rpt<tEcrRptSharp600PluByDept>();
    // PLU 7 has no row in the PLU table and no sales, just a combo of 1 for 1.50. PLU 5 occurs in
    // both departments, which shows that lines are grouped by department and not merged by PLU.
    const int poll = AddPoll(plu, {{{"Dept", "1"},
                                    {"Number", "1"},
                                    {"PLU NUM", "5"},
                                    {"Level", "1"},
                                    {"Amount", "3"},
                                    {"Quantity", "1"},
                                    {"Waste", "2"}},
                                   {{"Dept", "1"},
                                    {"Number", "2"},
                                    {"PLU NUM", "7"},
                                    {"Level", "1"},
                                    {"Amount", "0"},
                                    {"Quantity", "0"},
                                    {"Combo Qty", "1"},
                                    {"Combo Amt", "1.5"}},
                                   {{"Dept", "2"},
                                    {"Number", "3"},
                                    {"PLU NUM", "5"},
                                    {"Level", "1"},
                                    {"Amount", "2"},
                                    {"Quantity", "4"}}});
    PrintZeroSkip = true;
    // Waste and combo values print as lines of their own below the item. Zero skip drops the main
    // line of PLU 7 but keeps its combo line. Combos stay out of the sums: department 1 ends at
    // $3.00 and not $4.50, and the total is 1 + 4 = 5 for 3.00 + 2.00 = 5.00.
    EXPECT_EQ(Print(plu, poll),
              (Lines{"Number | Descriptor | Quantity | Amount", "Dept: | 1", "5 | APPLE | 1 | $3.00",
                     "Waste | 2", "Combo | 1 | $1.50", "1.00 | $3.00", "Dept: | 2", "5 | APPLE | 4 | $2.00",
                     "4.00 | $2.00", "Totals: | 5 | $5.00"}));
}

// Zero skip leaves the net line of an empty item in the plain printout, not in the one by department.
TEST_F(Printout600Test, DynamicUpcValueLinesAndNetLine) {
    SetRows("tEcrPrgSharp600DynUpc",
            {{{"PLU Num", "7"}, {"Type", "PLU"}, {"Index", "1"}, {"Price Name 1", "MILK"}}});
    // Item 7 has zero waste and coupon values, given explicitly, and a refund of -1 for -1.00.
    // Item 8 is empty and absent from the table, to see what zero skip leaves of it.
    const std::vector<TFieldValues> rows = {
        {{"Number", "1"},
         {"PLU NUM", "7"},
         {"Level", "1"},
         {"Amount", "2"},
         {"Quantity", "1"},
         {"Waste Amt", "0"},
         {"Waste Qty", "0"},
         {"Refund Amt", "-1"},
         {"Refund Qty", "-1"},
         {"Coupon Amt", "0"},
         {"Coupon Qty", "0"}},
        {{"Number", "2"}, {"PLU NUM", "8"}, {"Level", "1"}, {"Amount", "0"}, {"Quantity", "0"}}};
    PrintZeroSkip = true;
    auto& dyn = Rpt<tEcrRptSharp600DynUpc>();
    // The net line adds the refund to the sale: 1 - 1 = 0 pieces and 2.00 - 1.00 = $1.00. The zero
    // waste and coupon lines are dropped. The second net line belongs to item 8, whose main line
    // is skipped. The total stays at the sale itself, 1 for $2.00, before the refund.
    EXPECT_EQ(
        Print(dyn, AddPoll(dyn, rows)),
        (Lines{"Number | Descriptor | Quantity | Amount", "7 | MILK | 1 | $2.00", "Refund | -1 | -$1.00",
               "Net Sales | 0 | $1.00", "Net Sales | 0 | $.00", "Totals: | 1 | $2.00"}));
    auto& byDept = Rpt<tEcrRptSharp600DynUpcByDept>();
    // A copy of the same rows with a department added, so a difference between the two printouts
    // comes from the report and not from the data.
    std::vector<TFieldValues> deptRows = rows;
    for (TFieldValues& r : deptRows)
        r.push_back({"Dept", "3"});
    // Here the empty item 8 leaves no line at all. The department subtotal, like the grand total,
    // counts the $2.00 of the sale and not the net $1.00.
    EXPECT_EQ(
        Print(byDept, AddPoll(byDept, deptRows)),
        (Lines{"Number | Descriptor | Quantity | Amount", "Dept: | 3", "7 | MILK | 1 | $2.00",
               "Refund | -1 | -$1.00", "Net Sales | 0 | $1.00", "1.00 | $2.00", "Totals: | 1 | $2.00"}));
}

TEST_F(Printout600Test, StockAndClosedGluZeroSkip) {
    auto& stock = Rpt<tEcrRptSharp600PluStck>();
    PrintZeroSkip = true;
    // Item 5 stays although its stock is 0, because its Min Stock is 5, a value that has no column
    // of its own; item 6 has zero in both and goes. The price total is -$10.00, the single price
    // given.
    EXPECT_EQ(Print(stock,
                    AddPoll(stock, {{{"Number", "5"}, {"Name", "NUTS"}, {"Stock", "0"}, {"Min Stock", "5"}},
                                    {{"Number", "6"}, {"Name", "NONE"}, {"Stock", "0"}, {"Min Stock", "0"}},
                                    {{"Number", "7"}, {"Name", "BOLTS"}, {"Stock", "4"}, {"Price", "-10"}}})),
              (Lines{"Number | Name | Stock | Price", "5 | NUTS | .00", "7 | BOLTS | 4.00 | -$10.00",
                     "Totals: | 4.00 | -$10.00"}));
    auto& glu = Rpt<tEcrRptSharp600GluClsd>();
    // Zero skip is still on from above, so GLU 32 with amount 0 gets no line. "Check Total:" is a
    // label on the item's own line, read back between table 17 and machine 2.
    EXPECT_EQ(Print(glu, AddPoll(glu, {{{"Rec Num", "1"},
                                        {"GLU Code", "31"},
                                        {"Amount", "25"},
                                        {"Date", "1/2/2004"},
                                        {"Time", "8:15"},
                                        {"Server", "4"},
                                        {"Table Num", "17"},
                                        {"Machine", "2"}},
                                       {{"Rec Num", "2"}, {"GLU Code", "32"}, {"Amount", "0"}}})),
              (Lines{"GLU Num | Amount | Date | Time | Server | Table No. | Machine No.",
                     "31 | $25.00 | 1/2/2004 | 8:15 | 4 | 17 | Check Total: | 2", "Total: | $25.00"}));
}

// Two kinds of row share the report table. Entry No 0 opens a capture and prints table, date, time
// and server; a higher Entry No prints one captured key with its text.
TEST_F(Printout600Test, KeyCaptureNamesClerksAndCaptureKeys) {
    SetRows("tEcrPrgSharp600Server", {{{"Server Code", "9"}, {"Server Name", "ANN"}}});
    SetRows("tEcrPrgSharp600CaptureKey", {{{"Capture No", "3"}, {"Text", "PHONE"}}});
    auto& kc = Rpt<tEcrRptSharp600KeyCapture>();
    // SKSN 6903 leads to Capture No 3, "PHONE", while 6899 finds no capture key. Clerk 9 is in the
    // Server table and clerk 8 is not, so both lookups are tried with a hit and a miss.
    const int poll = AddPoll(kc, {{{"Index", "1"},
                                   {"Entry No", "0"},
                                   {"Table No", "7"},
                                   {"Date", "04/05/2003"},
                                   {"Time", "9:05"},
                                   {"CC No", "123"},
                                   {"CLK No", "9"}},
                                  {{"Index", "2"}, {"Entry No", "1"}, {"Text", "5551234"}, {"SKSN", "6903"}},
                                  {{"Index", "3"}, {"Entry No", "2"}, {"Text", "X"}, {"SKSN", "6899"}},
                                  {{"Index", "4"}, {"Entry No", "0"}, {"CLK No", "8"}}});
    // A failed lookup prints "Undefined" and keeps the rest of the line: the captured text "X" and
    // the clerk number 8 are still there.
    EXPECT_EQ(
        Print(kc, poll),
        (Lines{"Table | Date | Time | CC # | Server Name & # | Capture Name | Capture Text",
               "7 | 04/05/2003 | 9:05 | 123 | ANN 9", "PHONE | 5551234", "Undefined | X", "Undefined 8"}));
}

TEST_F(Printout600Test, CustomerSalesLinesByKind) {
    auto& cs = Rpt<tEcrRptSharp600CustSales>();
    // Record Type decides the layout of a line: 1 the customer with count and amount, 2 the
    // charge, 3 a date, 4 a department, 5 a PLU. Customer 88 has nothing but a name and a zero
    // charge.
    const int poll = AddPoll(
        cs,
        {{{"Index", "1"},
          {"Cust Code", "77"},
          {"Record Type", "1"},
          {"Cust Desc", "SMITH"},
          {"Trans Count", "12"},
          {"Total Amount", "10"}},
         {{"Index", "2"},
          {"Cust Code", "77"},
          {"Record Type", "2"},
          {"ChargeAmt", "9.9"},
          {"Number Of Items", "5"}},
         {{"Index", "3"}, {"Cust Code", "77"}, {"Record Type", "3"}, {"Date", "3/5/2004"}, {"Amount", "1"}},
         {{"Index", "4"},
          {"Cust Code", "77"},
          {"Record Type", "4"},
          {"Dept Code", "3"},
          {"Dept Desc", "DELI"},
          {"Amount", "2"},
          {"Quantity", "3"}},
         {{"Index", "5"},
          {"Cust Code", "77"},
          {"Record Type", "5"},
          {"PLU UPC Type", "PLU"},
          {"PLU UPC Num", "12345"},
          {"Level", "2"},
          {"PLU UPC Desc", "HAM 2"},
          {"Amount", "3"},
          {"Quantity", "4"}},
         {{"Index", "6"}, {"Cust Code", "88"}, {"Record Type", "1"}, {"Cust Desc", "NOBODY"}},
         {{"Index", "7"}, {"Cust Code", "88"}, {"Record Type", "2"}, {"ChargeAmt", "0"}}});
    PrintZeroSkip = true;
    // The customer code and the PLU number are filled with zeros on the left, 12345 becoming
    // 012345. Both lines of customer 88 are skipped. The totals take 12 and $10.00 from the type 1
    // record and $9.90 from the type 2 record; the department and PLU amounts of 2 and 3 are not
    // added again.
    EXPECT_EQ(Print(cs, poll), (Lines{"Customer | Description | Level | Quantity | Amount",
                                      "0000000000077 | SMITH | 12 | $10.00", "CHARGE | $9.90", "3/5/2004",
                                      "Dept | DELI | 3 | 3 | $2.00", "012345 | HAM 2 | 2 | PLU | 4 | $3.00",
                                      "TOTALS: | CHARGE | $9.90 | 12 | $10.00"}));
}

// The T-LOG prints with the 750's transaction-log printout, titled with its name.
TEST_F(Printout600Test, TLogPrintsThroughTheTransactionLogPrintout) {
    auto& tlog = Rpt<tEcrRptSharp600TLog>();
    const int poll = AddPoll(tlog, {{{"Rec Type", "1"},
                                     {"Descriptor", "Record Header"},
                                     {"Date", "4/5/03"},
                                     {"Time", "9:05"},
                                     {"MNo", "1"},
                                     {"CCNo", "45"},
                                     {"Clerk Num", "3"}},
                                    {{"Rec Type", "1201"}, {"Descriptor", "Cash 1"}, {"Amount", "5"}}});
    // The result is ignored on purpose: the title is in the page header, which this Print cuts
    // off, so the checks read the full `lines`.
    Print(tlog, poll);
    // Guards lines[0] below, which must not be read from an empty capture.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find("T-LOG"), std::string::npos) << lines[0];
    // Joined into one text so that the search does not depend on the line a record lands on, and a
    // failure shows the whole page.
    const std::string all = [&] {
        std::string text;
        for (const std::string& l : lines)
            text += l + "\n";
        return text;
    }();
    EXPECT_NE(all.find("Record Header"), std::string::npos) << all;
    EXPECT_NE(all.find("Cash 1"), std::string::npos) << all;
}

// The header line names the transaction's server from the 600's Server table.
TEST_F(Printout600Test, TLogNamesTheServerFromTheServerTable) {
    // Server Code 3 matches the Clerk Num of the header record below. The poll row holds the
    // number alone, so "ALICE" on the page proves the lookup.
    SetRows("tEcrPrgSharp600Server", {{{"Server Code", "3"}, {"Server Name", "ALICE"}}});
    auto& tlog = Rpt<tEcrRptSharp600TLog>();
    const int poll = AddPoll(tlog, {{{"Rec Type", "1"},
                                     {"Descriptor", "Record Header"},
                                     {"Date", "4/5/03"},
                                     {"Time", "9:05"},
                                     {"MNo", "1"},
                                     {"CCNo", "45"},
                                     {"Clerk Num", "3"}}});
    Print(tlog, poll);
    std::string all;
    for (const std::string& l : lines)
        all += l + "\n";
    EXPECT_NE(all.find("ALICE"), std::string::npos) << all;
}

} // namespace
} // namespace ecr::test::rpt600
