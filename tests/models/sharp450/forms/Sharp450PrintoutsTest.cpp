// The 450 report printouts printed to a PDF file without a dialog, compared by
// their text lines: columns and masks, the summary sums, zero skip and the
// consolidation label.
#include "models/sharp450/forms/Sharp450Printouts.h"
#include "core/framework/AllPolls.h"
#include "core/framework/EcrRpt.h"
#include "models/sharp450/forms/Sharp450Forms.h"
#include "tests/models/PrintoutTestSupport.h"
#include "tests/models/sharp450/Sharp450TestSupport.h"

#include <QPrinter>
#include <gtest/gtest.h>

#include <algorithm>

namespace ecr::test {
namespace {

// Each test stores report rows under a poll, prints that poll to a PDF and compares the text lines
// found in it, with the columns of a line joined by bars. AddPoll comes first, because its id ties
// the rows to the printout, then AddRows, then Print. The fixture starts the printing service for
// each test and stops it afterwards. PrintZeroSkip is a global setting that takes effect when
// printing, so one poll can be printed both ways.
class Sharp450Printouts : public Sharp450Test {
protected:
    void SetUp() override {
        // The base fixture is set up first, since printing starts from its root; TearDown goes the
        // other way round and stops printing while that root still stands.
        Sharp450Test::SetUp();
        RegisterSharp450Forms();
        printing.service.asDefault = true;
        printing.Start(root);
    }
    void TearDown() override {
        printing.Stop();
        Sharp450Test::TearDown();
    }
    // The third miscellaneous value of the poll marks a consolidation when it is -1; the default 0
    // is an ordinary poll.
    int AddPoll(tEcrRpt& rpt, int miscInfo3 = 0) { return AddPrintoutPoll(rpt, miscInfo3); }
    std::vector<std::string> Print(tEcrRpt& rpt, int pollId) {
        // The layout object is a temporary that lives until the end of this statement, so the
        // lines must be returned as values, as they are here.
        return PrintedLines(*LayoutPrintout<TQrEcrRptSharp450>(rpt, Sharp450QrLayouts()), pollId);
    }

    TPdfPrinting printing;
};

TEST_F(Sharp450Printouts, DailyPrintsItsColumnsAndTotals) {
    tEcrRpt& rpt = Rpt("tEcrRptSharp450Daily");
    const int poll = AddPoll(rpt);
    AddRows(rpt, poll,
            {{{"Day", "1"}, {"Date", "12/31/2026"}, {"Quantity", "5"}, {"Amount", "1234.5"}},
             {{"Day", "2"}, {"Date", "1/1/2027"}, {"Quantity", "0"}, {"Amount", "0"}},
             {{"Day", "3"}, {"Date", "1/2/2027"}, {"Quantity", "2.5"}, {"Amount", "0"}}});
    PrintZeroSkip = true;
    const auto lines = Print(rpt, poll);
    EXPECT_TRUE(HasLine(lines, "Polled Register: | Stand Alone Register"));
    EXPECT_TRUE(HasLine(lines, "Day | Date | Quantity | Amount"));
    EXPECT_TRUE(HasLine(lines, "1 | 12/31/2026 | 5.000 | $1,234.50"));
    EXPECT_FALSE(HasLine(lines, "1/1/2027"));                    // both zero: skipped
    EXPECT_TRUE(HasLine(lines, "3 | 1/2/2027 | 2.500 | $0.00")); // a quantity alone prints
    // The sums are 5 + 0 + 2.5 = 7.5 and 1234.5; leaving out the zero row does not change them.
    EXPECT_TRUE(HasLine(lines, "7.500 | $1,234.50"));
    EXPECT_FALSE(HasLine(lines, "CONSOLIDATION"));
    PrintZeroSkip = false;
    // The same poll is printed again with zero skip off, and now the row of day 2 appears.
    EXPECT_TRUE(HasLine(Print(rpt, poll), "2 | 1/1/2027 | 0.000 | $0.00"));
}

TEST_F(Sharp450Printouts, TransactionHasNoTotalsAndShowsTheConsolidation) {
    tEcrRpt& rpt = Rpt("tEcrRptSharp450Transaction");
    const int poll = AddPoll(rpt, -1);
    AddRows(rpt, poll,
            {{{"Label", "12289"}, {"Descriptor", "NET1"}, {"Quantity", "10"}, {"Amount", "123.45"}}});
    const auto lines = Print(rpt, poll);
    EXPECT_TRUE(HasLine(lines, "Label | Descriptor | Quantity | Amount"));
    EXPECT_TRUE(HasLine(lines, "12289 | NET1 | 10.000 | $123.45"));
    // With a single row, a totals line would repeat its amount, so finding $123.45 exactly once
    // shows that no totals are printed.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("$123.45") != std::string::npos; }),
              1);
    EXPECT_TRUE(HasLine(lines, "CONSOLIDATION"));
}

// Covers the group header, subtotal and grand total, and where the PLU and UPC printouts treat a
// department of zeros differently.
TEST_F(Sharp450Printouts, ByDepartmentPrintoutsSubtotalEachDepartment) {
    tEcrRpt& rpt = Rpt("tEcrRptSharp450PLUByDept");
    const int poll = AddPoll(rpt);
    AddRows(rpt, poll,
            {{{"Dept", "1"}, {"PLU", "10"}, {"Descriptor", "TEA"}, {"Quantity", "2"}, {"Amount", "1234"}},
             {{"Dept", "1"}, {"PLU", "11"}, {"Descriptor", "MILK"}, {"Quantity", "0"}, {"Amount", "0.5"}},
             {{"Dept", "2"}, {"PLU", "20"}, {"Descriptor", "SALT"}, {"Quantity", "0"}, {"Amount", "0"}}});
    const auto lines = Print(rpt, poll);
    EXPECT_TRUE(HasLine(lines, "Dept: | 1"));
    EXPECT_TRUE(HasLine(lines, "10 | TEA | 2.000 | $1,234.00"));
    // The subtotal uses two plain decimals, without currency sign or thousands separator, unlike
    // the grand total below. MILK has no quantity but its 0.5 still counts: 1234 + 0.5.
    EXPECT_TRUE(HasLine(lines, "2.00 | 1234.50"));
    EXPECT_TRUE(HasLine(lines, "Dept: | 2"));
    EXPECT_FALSE(HasLine(lines, "SALT")); // zero skip
    // Department 2 keeps its header and a zero subtotal although its only row was skipped.
    EXPECT_TRUE(HasLine(lines, "0.00 | 0.00"));
    EXPECT_TRUE(HasLine(lines, "Totals: | 2.000 | $1,234.50"));

    tEcrRpt& upc = Rpt("tEcrRptSharp450UPCByDept");
    const int upcPoll = AddPoll(upc);
    AddRows(upc, upcPoll,
            {{{"Dept", "3"},
              {"UPCType", "0"},
              {"UPCEAN", "5"},
              {"Quantity", "1"},
              {"Amount", "2"},
              {"Level", "1"}},
             {{"Dept", "4"},
              {"UPCType", "0"},
              {"UPCEAN", "6"},
              {"Quantity", "0"},
              {"Amount", "0"},
              {"Level", "1"}}});
    const auto upcLines = Print(upc, upcPoll);
    EXPECT_TRUE(HasLine(upcLines, "UPC Number | Descriptor | Quantity | Amount | Price Level"));
    EXPECT_TRUE(HasLine(upcLines, "1.00 | 2.00"));
    EXPECT_TRUE(HasLine(upcLines, "Dept: | 4"));
    EXPECT_FALSE(HasLine(upcLines, "0.00 | 0.00")); // a department of zeros has no footer
    EXPECT_TRUE(HasLine(upcLines, "Totals : | 1.000 | $2.00"));
}

TEST_F(Sharp450Printouts, CashierAndPbluGroupTheirLines) {
    tEcrRpt& cashier = Rpt("tEcrRptSharp450Cashier");
    const int poll = AddPoll(cashier);
    AddRows(cashier, poll,
            {{{"Cashier", "1"},
              {"Cashier Name", "ANN"},
              {"Label", "4097"},
              {"Descriptor", "1%"},
              {"Amount", "3"}},
             {{"Cashier", "2"},
              {"Cashier Name", "BOB"},
              {"Label", "4097"},
              {"Descriptor", "1%"},
              {"Amount", "4"}}});
    const auto lines = Print(cashier, poll);
    EXPECT_TRUE(HasLine(lines, "1 | ANN"));
    EXPECT_TRUE(HasLine(lines, "2 | BOB"));
    // The column heading is repeated for each cashier, so two cashiers give two headings.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& l) { return l == "Label | Descriptor | Quantity | Amount"; }),
        2);
    // Cashier rows have no quantity here, and the empty column may or may not leave a mark in the
    // extracted text, so both forms are accepted.
    EXPECT_TRUE(HasLine(lines, "4097 | 1% | | $4.00") || HasLine(lines, "4097 | 1% | $4.00"));

    tEcrRpt& pblu = Rpt("tEcrRptSharp450PBLU");
    const int pbluPoll = AddPoll(pblu);
    // The row numbered 0 holds the cashier for the group header and is no amount line. Row 8
    // checks the rounding to cents, 1.234 to $1.23, row 9 a zero amount, and row 44 a quantity
    // without an amount.
    AddRows(pblu, pbluPoll,
            {{{"PBLU", "42"}, {"Number", "0"}, {"Cashier Code", "3"}, {"Cashier Name", "CAT"}},
             {{"PBLU", "42"}, {"Number", "8"}, {"Descriptor", "Previous Balance"}, {"Amount", "1.234"}},
             {{"PBLU", "42"}, {"Number", "9"}, {"Descriptor", "Gross MDSE SBTL"}, {"Amount", "0"}},
             {{"PBLU", "42"}, {"Number", "44"}, {"Descriptor", "Sales Qty"}, {"Quantity", "1.5"}}});
    auto pbluLines = Print(pblu, pbluPoll);
    EXPECT_TRUE(HasLine(pbluLines, "PBLU Code: | 42 | Cashier Code: | 3 | Cashier Name: | CAT"));
    EXPECT_TRUE(HasLine(pbluLines, "8 | Previous Balance | $1.23"));
    EXPECT_TRUE(HasLine(pbluLines, "44 | Sales Qty | 1.500"));
    EXPECT_FALSE(HasLine(pbluLines, "Gross MDSE SBTL"));
    // Compares whole lines, since a 0 occurs inside many others: with zero skip on, row 0 must not
    // appear as a line of its own. With it off, below, it does.
    EXPECT_FALSE(
        std::any_of(pbluLines.begin(), pbluLines.end(), [](const std::string& l) { return l == "0"; }));
    PrintZeroSkip = false;
    pbluLines = Print(pblu, pbluPoll);
    EXPECT_TRUE(
        std::any_of(pbluLines.begin(), pbluLines.end(), [](const std::string& l) { return l == "0"; }));
}

// Printouts are looked up by class name, so a name without a registration would only show when
// someone prints it. Both sources of names are checked, the layout table and the reports of the
// model, whose index runs from 1 to RptCount inclusive.
TEST_F(Sharp450Printouts, EveryNamedPrintoutIsRegistered) {
    for (const TSharp450QrLayout& l : Sharp450QrLayouts())
        EXPECT_TRUE(ui::FormRegistry::Instance().IsRegistered(l.className)) << l.className;
    for (int i = 1; i <= model->RptCount(); ++i)
        EXPECT_TRUE(ui::FormRegistry::Instance().IsRegistered(model->Rpt(i)->GetQrClass()))
            << model->Rpt(i)->ClassName();
}

} // namespace
} // namespace ecr::test
