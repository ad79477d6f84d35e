// The 750 report printouts, printed from report rows and read back as text
// lines: columns, masks, summaries, zero skip, the check printouts' row kinds,
// running totals, the consolidation mark and the titles.
#include "core/framework/EcrRpt.h"
#include "models/sharp750/forms/Sharp750Printouts.h"
#include "tests/models/sharp750/printouts/PrintoutFixture.h"
#include "tests/support/ScriptedMessages.h"

#include <gtest/gtest.h>

namespace ecr::test::rpt750 {
namespace {

// One run of a report: the rows go in under a fresh poll, the report prints with the given zero
// skip, and the text after the page header must equal body line for line, in order.
struct LayoutCase {
    const char* what;
    const char* rptClass;
    bool zeroSkip;
    // A field left out of a row prints no text, while a field given as zero does print: the second
    // daily row has a quantity of 0 and no amount, and comes out as "3/2/2024 | .00".
    std::vector<TFieldValues> rows;
    std::vector<std::string> body; // the lines after the page header
};

// Money drops a leading zero (0.01 prints $.01), groups thousands ($1,234.50) and puts the minus
// before the dollar sign (-$2.50). Zero skip in the hourly report weighs quantity and amount
// alone: period 2 has a guest count of 1 but neither of those, so it goes and the guest sum stays
// 3. In the hourly group the average is amount by quantity, 5 / 2 = 2.50 and in all 8 / 2 = 4.00,
// and a quantity of zero gives an average of 0.
const std::vector<LayoutCase> kCases = {
    {"daily: an empty row is skipped, the sums count printed rows",
     "tEcrRptSharp750Daily",
     true,
     {{{"Date", "3/1/2024"}, {"Quantity", "5"}, {"Amount", "12.5"}},
      {{"Date", "3/2/2024"}, {"Quantity", "0"}}},
     {"Date | Quantity | Amount", "3/1/2024 | 5.00 | $12.50", "Totals | 5.00 | $12.50"}},
    {"daily without zero skip prints every row",
     "tEcrRptSharp750Daily",
     false,
     {{{"Date", "3/1/2024"}, {"Quantity", "5"}, {"Amount", "12.5"}},
      {{"Date", "3/2/2024"}, {"Quantity", "0"}}},
     {"Date | Quantity | Amount", "3/1/2024 | 5.00 | $12.50", "3/2/2024 | .00", "Totals | 5.00 | $12.50"}},
    {"markdowns: negative amounts",
     "tEcrRptSharp750DeptMrkDwn",
     true,
     {{{"Markdown ID", "1"},
       {"Markdown Desc", "Item (-) 1"},
       {"Department", "3"},
       {"Quantity", "1"},
       {"Amount", "-2.5"}}},
     {"Description | Department | Quantity | Amount", "Item (-) 1 | 3 | 1.00 | -$2.50", "1.00 | -$2.50"}},
    {"employee sales",
     "tEcrRptSharp750EmplSls",
     true,
     {{{"Number", "7"}, {"Quantity", "3"}, {"Amount", "1234.5"}}},
     {"Employee Number | Quantity | Amount", "7 | 3.00 | $1,234.50", "3.00 | $1,234.50"}},
    {"hourly: the amounts print as money, as their sum does",
     "tEcrRptSharp750Hourly",
     true,
     {{{"Period", "1"}, {"Quantity", "2"}, {"Amount", "12.5"}, {"Guest Count", "3"}},
      {{"Period", "2"}, {"Quantity", "0"}, {"Amount", "0"}, {"Guest Count", "1"}}},
     {"Period | Hour | Quantity | Amount | Guest Count", "1 | 2.00 | $12.50 | 3", "2.00 | $12.50 | 3"}},
    {"ingredient stock without zero skip: a zero stock prints",
     "tEcrRptSharp750IngrdntStck",
     false,
     {{{"Number", "1"}, {"Name", "Flour"}, {"Stock", "0"}},
      {{"Number", "2"}, {"Name", "Salt"}, {"Stock", "1.25"}}},
     {"Number | Name | Stock", "1 | Flour | .000", "2 | Salt | 1.250"}},
    {"ingredient stock: zero skip on the stock alone",
     "tEcrRptSharp750IngrdntStck",
     true,
     {{{"Number", "1"}, {"Name", "Flour"}, {"Stock", "0"}},
      {{"Number", "2"}, {"Name", "Salt"}, {"Stock", "1.25"}}},
     {"Number | Name | Stock", "2 | Salt | 1.250"}},
    {"PLU: totals",
     "tEcrRptSharp750Plu",
     true,
     {{{"PLU NUM", "12"}, {"Level", "1"}, {"Description", "Coffee"}, {"Quantity", "2"}, {"Amount", "4.5"}}},
     {"Number | Descriptor | Quantity | Amount | Level", "12 | Coffee | 2.00 | $4.50 | 1",
      "Totals: | 2.00 | $4.50"}},
    {"PLU stock: a row is kept while the minimum stock is set",
     "tEcrRptSharp750PluStck",
     true,
     {{{"Number", "1"}, {"Name", "Tea"}, {"Stock", "0"}, {"Min Stock", "2"}},
      {{"Number", "2"}, {"Name", "Jam"}, {"Stock", "0"}, {"Min Stock", "0"}}},
     {"Number | Name | Stock | Minimum Stock", "1 | Tea | .000 | 2.000"}},
    {"server: the totals never print",
     "tEcrRptSharp750Srvr",
     true,
     {{{"Clerk", "1"}, {"Func No", "4097"}, {"Desc", "Net"}, {"Quantity", "2"}, {"Amount", "10"}}},
     {"Server No | Func No | Desc | Quantity | Amount", "1 | 4097 | Net | 2.00 | $10.00"}},
    {"transactions: no summary",
     "tEcrRptSharp750Trans",
     true,
     {{{"Label", "1"}, {"Desc", "Net"}, {"Quantity", "2"}, {"Amount", "10"}},
      {{"Label", "2"}, {"Desc", "Void"}, {"Quantity", "0"}}},
     {"Function | Description | Quantity | Amount", "1 | Net | 2.00 | $10.00"}},
    {"department: the running total counts printed rows",
     "tEcrRptSharp750Dept",
     true,
     {{{"Department", "1"}, {"Description", "Bread"}, {"Quantity", "0"}},
      {{"Department", "2"}, {"Description", "Milk"}, {"Quantity", "0"}, {"Amount", "0.01"}},
      {{"Department", "3"}, {"Description", "Eggs"}, {"Quantity", "2"}, {"Amount", "1234.5"}}},
     {"Number | Descriptor | Quantity | Amount", "2 | Milk | .00 | $.01", "3 | Eggs | 2.00 | $1,234.50",
      "Total: | 2.00 | $1,234.51"}},
    {"hourly group: a group of empty rows prints its header without a footer",
     "tEcrRptSharp750HourlyGrp",
     true,
     {{{"Group Number", "1"},
       {"Hourly Label", "1"},
       {"Group Name", "Food"},
       {"Quantity", "2"},
       {"Amount", "5"}},
      {{"Group Number", "1"},
       {"Hourly Label", "2"},
       {"Group Name", "Food"},
       {"Quantity", "0"},
       {"Amount", "0"}},
      {{"Group Number", "2"}, {"Hourly Label", "1"}, {"Group Name", "Drink"}, {"Quantity", "0"}},
      {{"Group Number", "3"},
       {"Hourly Label", "1"},
       {"Group Name", "Cake"},
       {"Quantity", "0"},
       {"Amount", "3"}}},
     {"Hourly Label | Quantity | Amount | Average", "1 | Food", "1 | 2.00 | $5.00 | $2.50",
      "2.00 | $5.00 | $2.50", "2 | Drink", "3 | Cake", "1 | .00 | $3.00 | $.00", "0.00 | $3.00 | 0",
      "Total: | 2.00 | $8.00 | $4.00"}},
};

class PrintoutLayoutTest : public PrintoutTest {};

TEST_F(PrintoutLayoutTest, LayoutsPrintTheirColumnsAndSummaries) {
    for (const LayoutCase& c : kCases) {
        SCOPED_TRACE(c.what);
        tEcrRpt& rpt = *model->FindRptByClass(c.rptClass);
        // Daily and ingredient stock come twice in the table with different settings; a poll of
        // its own for each case keeps the rows of an earlier run out of the print.
        const int poll = AddPoll(rpt);
        AddRows(rpt, poll, c.rows);
        // Set on each pass, since the table mixes both settings and a value left from the case
        // before would change which rows print.
        PrintZeroSkip = c.zeroSkip;
        const std::vector<std::string> printed = Print(rpt, poll);
        ASSERT_FALSE(printed.empty());
        // The title is looked up in the layout by the printout class the report names, and
        // searched for within the first line because other text may stand beside it.
        EXPECT_NE(printed[0].find(Sharp750Layout(rpt.GetQrClass()).title), std::string::npos) << printed[0];
        EXPECT_EQ(printed[4], "Polled Register: | Stand Alone Register");
        EXPECT_EQ(Body(printed), c.body);
    }
}

// Rows of a check: its opening, an item line and its totals.
const std::vector<TFieldValues> kCheck = {
    {{"Rec Num", "1"},
     {"Car Code", "17"},
     {"Data Num", "1"},
     {"Date", "3/7/2024"},
     {"Time", "8:05"},
     {"Server", "4"}},
    {{"Rec Num", "2"},
     {"Car Code", "17"},
     {"Data Num", "200"},
     {"PLU Num", "12"},
     {"PLU Desc", "Coffee"},
     {"Quantity", "2"},
     {"Amount", "4.5"}},
    {{"Rec Num", "3"}, {"Car Code", "17"}, {"Data Num", "6"}, {"Quantity", "2"}, {"Amount", "4.5"}},
    {{"Rec Num", "4"}, {"Car Code", "17"}, {"Data Num", "7"}, {"Quantity", "9"}},
};

// Both reports print the same check rows. Drive Thru drops the item line (data number 200) and
// takes its totals from the totals row alone: 2 and $4.50. Drive Thru Closed prints the item line,
// and its last line adds item line and totals row: 2 + 2 = 4.00 and 4.5 + 4.5 = $9.00. The row
// with data number 7 prints in neither, and its quantity of 9 enters no sum.
TEST_F(PrintoutLayoutTest, DriveThruLeavesItemLinesOutAndTheClosedChecksPrintThem) {
    struct Case {
        const char* rptClass;
        std::vector<std::string> body;
    };
    const Case cases[] = {
        {"tEcrRptSharp750DrvThru",
         {"Car Num | Date | Time | Server | Quantity | Amount", "17 | 3/7/2024 | 8:05 | 4",
          "Check Total: | 2 | $4.50", "Totals: | 2 | $4.50"}},
        {"tEcrRptSharp750DrvThruClsd",
         {"Car Num | Date | Time | Server | PLU Num | Quantity | Amount", "17 | 3/7/2024 | 8:05 | 4",
          "12 | Coffee | 2.00 | $4.50", "Check Total: | 2.00 | $4.50", "Totals: | 4.00 | $9.00"}},
    };
    PrintZeroSkip = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rptClass);
        tEcrRpt& rpt = *model->FindRptByClass(c.rptClass);
        const int poll = AddPoll(rpt);
        AddRows(rpt, poll, kCheck);
        const std::vector<std::string> printed = Print(rpt, poll);
        ASSERT_FALSE(printed.empty());
        // Their own printing titles the printout with the report's name.
        EXPECT_NE(printed[0].find("| " + rpt.RptName() + " |"), std::string::npos) << printed[0];
        EXPECT_EQ(Body(printed), c.body);
    }
}

// Two checks under one GLU code, 5: an opening, an item line, its totals and an item line of
// zeros, then a second opening with totals and a totals row of zeros. Rows 4 and 7 are there to be
// skipped, and the second opening must start a new check although the code is the same.
std::vector<TFieldValues> GluRows() {
    auto open = [](const char* rec) {
        return TFieldValues{{"Rec Num", rec},     {"GLU Code", "5"}, {"Data Num", "1"},
                            {"Date", "3/7/2024"}, {"Time", "8:05"},  {"Server", "4"}};
    };
    auto row = [](const char* rec, const char* dataNum, const char* qty, const char* amount) {
        return TFieldValues{{"Rec Num", rec},  {"GLU Code", "5"}, {"Data Num", dataNum},
                            {"PLU Num", "12"}, {"Quantity", qty}, {"Amount", amount}};
    };
    return {open("1"), row("2", "200", "2", "5"), row("3", "6", "2", "5"), row("4", "200", "0", "0"),
            open("5"), row("6", "6", "1", "3"),   row("7", "6", "0", "0")};
}

TEST_F(PrintoutLayoutTest, GuestLookUpPrintoutsSkipEmptyLinesAndKeepRunningTotals) {
    struct Case {
        const char* rptClass;
        std::vector<std::string> body;
    };
    // The closing sums differ by what they count. Glu Closed adds item lines and totals rows, 2 +
    // 2 + 1 = 5.00 and 5 + 5 + 3 = $13.00; Glu adds the totals rows alone, 2 + 1 = 3 and 5 + 3 =
    // 8, and prints them without a mask.
    const Case cases[] = {
        {"tEcrRptSharp750GluClsd",
         {"GLU Num | Date | Time | Server | PLU Num | Quantity | Amount", "5 | 3/7/2024 | 8:05 | 4",
          "12 | 2.00 | $5.00", "Check Total: | 2.00 | $5.00", "5 | 3/7/2024 | 8:05 | 4",
          "Check Total: | 1.00 | $3.00", "Total: | 5.00 | $13.00"}},
        // The 600 layout: a machine column (not in the 750 table) and the running totals.
        {"tEcrRptSharp750Glu",
         {"GLU Num | Date | Time | Server | Machine | PLU Num | Quantity | Amount", "5 | 3/7/2024 | 8:05 | 4",
          "12 | 2.00 | $5.00", "Check Total: | 2.00 | $5.00", "5 | 3/7/2024 | 8:05 | 4",
          "Check Total: | 1.00 | $3.00", "Total: | 3 | 8"}},
    };
    PrintZeroSkip = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rptClass);
        tEcrRpt& rpt = *model->FindRptByClass(c.rptClass);
        const int poll = AddPoll(rpt);
        AddRows(rpt, poll, GluRows());
        const std::vector<std::string> printed = Print(rpt, poll);
        ASSERT_FALSE(printed.empty());
        EXPECT_NE(printed[0].find("| " + rpt.RptName() + " |"), std::string::npos) << printed[0];
        EXPECT_EQ(Body(printed), c.body);
    }
}

// The mark follows the poll's row and not the report: the same report prints one poll with it and
// one without.
TEST_F(PrintoutLayoutTest, AConsolidatedPollIsMarkedOnThePolledRegisterLine) {
    tEcrRpt& rpt = *model->FindRptByClass("tEcrRptSharp750Daily");
    // A miscInfo3 of -1 is what turns the mark on; 0, the default of AddPoll, leaves it off.
    const int consolidated = AddPoll(rpt, -1);
    const int single = AddPoll(rpt, 0);
    AddRows(rpt, consolidated, {{{"Date", "3/1/2024"}, {"Quantity", "1"}}});
    AddRows(rpt, single, {{{"Date", "3/1/2024"}, {"Quantity", "1"}}});
    // Checked access: a print that is too short throws here and fails the test instead of reading
    // past the end.
    EXPECT_EQ(Print(rpt, consolidated).at(4), "Polled Register: | Stand Alone Register | CONSOLIDATION");
    EXPECT_EQ(Print(rpt, single).at(4), "Polled Register: | Stand Alone Register");
}

// A drive-thru report whose printout no forms library registered.
class tEcrRptDrvThruNoPrintout : public tEcrRptSharp750DrvThru {
public:
    // Names a printout class that the form registry does not hold; all else, the printing
    // included, is inherited from Drive Thru.
    std::string GetQrClass() const override { return "TQrNotRegistered"; }
};

TEST_F(PrintoutLayoutTest, OwnPrintingWithoutItsPrintoutSaysSoAndAPollWithoutRowsHasNoData) {
    {
        tEcrRptDrvThruNoPrintout rpt;
        // The report is not put in the model's list; it gets the model as its owner alone, and it
        // lives on the stack until the block ends.
        rpt.SetOwner(model);
        ScriptedMessages msgs;
        msgs.Expect("Report Undefined!  Call for assistance.");
        rpt.Present(false, 1);
        // Proves that the message did appear; without this check a silent return would pass as
        // well.
        EXPECT_TRUE(msgs.AllAnswered());
    }
    tEcrRpt& rpt = *model->FindRptByClass("tEcrRptSharp750DrvThru");
    const int poll = AddPoll(rpt);
    ScriptedMessages msgs;
    msgs.Expect("No Data Available");
    EXPECT_TRUE(Print(rpt, poll).empty());
    EXPECT_TRUE(msgs.AllAnswered());
    // An empty result alone could also mean a page without text; a job count of zero shows that
    // nothing was handed to the print service.
    EXPECT_EQ(printing.service.jobs, 0);
}

TEST_F(PrintoutLayoutTest, EveryPrintoutOfTheReportsIsRegistered) {
    // The list counts from 1, so the last index is Count() itself.
    for (int i = 1; i <= model->Rpts()->Count(); ++i) {
        auto& rpt = static_cast<tEcrRpt&>(*model->Rpts()->GetItem(i));
        EXPECT_TRUE(ui::FormRegistry::Instance().IsRegistered(rpt.GetQrClass())) << rpt.GetQrClass();
    }
}

} // namespace
} // namespace ecr::test::rpt750
