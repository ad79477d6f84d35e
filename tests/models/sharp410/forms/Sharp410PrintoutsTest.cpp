// The 410 and 420 report printouts, compared by their text lines: columns and
// masks, sums, zero skip, the consolidation label, the quantity or amount of a
// PBLU line, and the cashier and department group totals.
#include "models/sharp410/forms/Sharp410Printouts.h"
#include "core/framework/AllPolls.h"
#include "core/framework/EcrRpt.h"
#include "models/sharp410/forms/Sharp410Forms.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/PrintoutTestSupport.h"
#include "tests/models/sharp410/Sharp410ReportSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace ecr::test {
namespace {

// Fixture that keeps the global PrintZeroSkip from leaking between tests. A test may overwrite it
// freely, because TearDown puts back the value that SetUp saved.
class Sharp410Printouts : public Sharp410ReportTest {
protected:
    void SetUp() override {
        Sharp410ReportTest::SetUp();
        RegisterSharp410Forms();
        zeroSkip = PrintZeroSkip;
    }
    void TearDown() override {
        PrintZeroSkip = zeroSkip;
        Sharp410ReportTest::TearDown();
    }
    // A miscInfo3 of -1 makes the poll print as a consolidation: the Department test passes it and
    // expects the CONSOLIDATION line.
    int AddPoll(tEcrRpt& rpt, int miscInfo3 = 0) {
        return AddPrintoutPoll(rpt, miscInfo3, "", "Stand Alone Register", "SECOND");
    }
    // Lays out a new printout on each call and returns its text, with the cells of a line joined
    // by " | ". PrintZeroSkip has to be set before the call, since the lines are produced here.
    std::vector<std::string> Print(tEcrRpt& rpt, int pollId) {
        return PrintedLines(*LayoutPrintout<TQrEcrRptSharp410>(rpt, Sharp410QrLayouts()), pollId);
    }

    bool zeroSkip = true;
};

TEST_F(Sharp410Printouts, EveryReportOfBothModelsHasItsPrintout) {
    for (int m = 0; m < 2; ++m) {
        // The second pass replaces the fixture's model, so the inner loop then walks the 420
        // reports. Reports are numbered from 1 to RptCount() inclusive.
        if (m == 1)
            UseModel(std::make_unique<tEcrSharp420>());
        for (int i = 1; i <= model->RptCount(); ++i)
            EXPECT_TRUE(ui::FormRegistry::Instance().IsRegistered(model->Rpt(i)->GetQrClass()))
                << model->Rpt(i)->ClassName();
    }
}

TEST_F(Sharp410Printouts, DepartmentSkipsEmptyLinesAndSumsTheRest) {
    tEcrRpt& rpt = Rpt("Department");
    const int poll = AddPoll(rpt, -1);
    AddRows(rpt, poll,
            {{{"Department", "1"}, {"Descriptor", "BREAD"}, {"Quantity", "5"}, {"Amount", "1234.5"}},
             {{"Department", "2"}, {"Descriptor", "MILK"}, {"Quantity", "0"}, {"Amount", "0"}},
             {{"Department", "3"}, {"Descriptor", "EGGS"}, {"Quantity", "2"}, {"Amount", "0"}}});
    // Zero skip drops a line only when quantity and amount are both zero: MILK goes, while EGGS
    // stays with quantity 2 and amount 0. The sums are then 5 + 2 = 7.000 and $1,234.50.
    PrintZeroSkip = true;
    const auto lines = Print(rpt, poll);
    EXPECT_TRUE(HasLine(lines, "Polled Register: | Stand Alone Register"));
    EXPECT_TRUE(HasLine(lines, "SECOND"));
    EXPECT_TRUE(HasLine(lines, "CONSOLIDATION"));
    EXPECT_TRUE(HasLine(lines, "Dept Num | Descriptor | Quantity | Amount"));
    EXPECT_TRUE(HasLine(lines, "1 | BREAD | 5.000 | $1,234.50"));
    EXPECT_FALSE(HasLine(lines, "MILK"));
    EXPECT_TRUE(HasLine(lines, "3 | EGGS | 2.000 | $0.00"));
    EXPECT_TRUE(HasLine(lines, "7.000 | $1,234.50"));
}

TEST_F(Sharp410Printouts, CashierGroupsCloseWithTheirTotals) {
    tEcrRpt& rpt = Rpt("Cashier");
    const int poll = AddPoll(rpt);
    // Rows of one cashier stand together, and the change from 1 to 2 closes the first group. Its
    // totals are 10 + 2.5 = 12.50 and 1000 + 234.567 = 1234.567, printed as 1234.57. Label 7002 is
    // zero in both values and is skipped.
    AddRows(
        rpt, poll,
        {{{"Cashier", "1"},
          {"Label", "1201"},
          {"Cashier Name", "ANN"},
          {"Quantity", "10"},
          {"Amount", "1000"}},
         {{"Cashier", "1"},
          {"Label", "7001"},
          {"Cashier Name", "ANN"},
          {"Quantity", "2.5"},
          {"Amount", "234.567"}},
         {{"Cashier", "1"}, {"Label", "7002"}, {"Cashier Name", "ANN"}, {"Quantity", "0"}, {"Amount", "0"}},
         {{"Cashier", "2"}, {"Label", "1201"}, {"Cashier Name", "BOB"}, {"Quantity", "3"}, {"Amount", "0"}}});
    PrintZeroSkip = true;
    const auto lines = Print(rpt, poll);
    EXPECT_TRUE(HasLine(lines, "1 | ANN"));
    EXPECT_TRUE(HasLine(lines, "Label | Descriptor | Quantity | Amount"));
    EXPECT_TRUE(HasLine(lines, "Total: | 12.50 | 1234.57"));
    EXPECT_FALSE(HasLine(lines, "7002"));
    EXPECT_TRUE(HasLine(lines, "Total: | 3.00 | 0.00"));
}

TEST_F(Sharp410Printouts, PbluLinesShowTheirQuantityOrTheirAmount) {
    tEcrRpt& rpt = Rpt("PBLU");
    const int poll = AddPoll(rpt);
    // The row with Number 0 supplies the cashier shown in the heading. Each later row fills just
    // one of Quantity and Amount, and the other must stay blank rather than print as zero. The
    // amount 8.005 also checks that half a cent rounds up, to $8.01.
    AddRows(rpt, poll,
            {{{"PBLU", "42"}, {"Number", "0"}, {"Cashier Code", "3"}, {"Cashier Name", "CAROL"}},
             {{"PBLU", "42"}, {"Number", "8"}, {"Descriptor", "Previous Balance"}, {"Amount", "8.005"}},
             {{"PBLU", "42"}, {"Number", "44"}, {"Descriptor", "Sales Qty"}, {"Quantity", "4"}}});
    PrintZeroSkip = true;
    const auto lines = Print(rpt, poll);
    EXPECT_TRUE(HasLine(lines, "PBLU Code: | 42 | Cashier Code: | 3"));
    EXPECT_TRUE(HasLine(lines, "Cashier Name: | CAROL"));
    EXPECT_TRUE(HasLine(lines, "8 | Previous Balance | $8.01"));
    EXPECT_FALSE(HasLine(lines, "Previous Balance | 0.000"));
    EXPECT_TRUE(HasLine(lines, "44 | Sales Qty | 4.000"));
    EXPECT_FALSE(HasLine(lines, "Sales Qty | 4.000 | $"));
}

TEST_F(Sharp410Printouts, PluByDeptTotalsEveryDepartment) {
    tEcrRpt& rpt = Rpt("PLUByDept");
    const int poll = AddPoll(rpt);
    // Department 1 adds up to 1 + 2 = 3.00 and 1.5 + 2.25 = 3.75, department 2 to 4.00 and 10.00.
    // The closing line covers both, 7.000 and $13.75, and unlike the group totals it uses three
    // decimals for quantity and a currency sign.
    AddRows(rpt, poll,
            {{{"Dept", "1"}, {"PLU", "10"}, {"Descriptor", "A"}, {"Quantity", "1"}, {"Amount", "1.5"}},
             {{"Dept", "1"}, {"PLU", "11"}, {"Descriptor", "B"}, {"Quantity", "2"}, {"Amount", "2.25"}},
             {{"Dept", "2"}, {"PLU", "20"}, {"Descriptor", "C"}, {"Quantity", "4"}, {"Amount", "10"}}});
    const auto lines = Print(rpt, poll);
    EXPECT_TRUE(HasLine(lines, "Dept: | 1"));
    EXPECT_TRUE(HasLine(lines, "3.00 | 3.75"));
    EXPECT_TRUE(HasLine(lines, "Dept: | 2"));
    EXPECT_TRUE(HasLine(lines, "4.00 | 10.00"));
    EXPECT_TRUE(HasLine(lines, "Totals: | 7.000 | $13.75"));
}

// Group totals have two rounded decimals, no thousands separator and no currency sign, and keep
// the zero before the point for values below one.
TEST_F(Sharp410Printouts, TotalTexts) {
    EXPECT_EQ(Sharp410TotalText(12.5), "12.50");
    EXPECT_EQ(Sharp410TotalText(1234.567), "1234.57");
    EXPECT_EQ(Sharp410TotalText(-0.5), "-0.50");
}

} // namespace
} // namespace ecr::test
