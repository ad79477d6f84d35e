// The 550 report printouts printed to a PDF file without a dialog, compared by
// their text lines: columns and masks, sums, zero skip, the consolidation
// label and the hourly time periods.
#include "models/sharp550/forms/Sharp550Printouts.h"
#include "core/framework/AllPolls.h"
#include "core/framework/EcrRpt.h"
#include "models/sharp550/Sharp550TransRpts.h"
#include "models/sharp550/forms/Sharp550Forms.h"
#include "tests/models/PrintoutTestSupport.h"
#include "tests/models/sharp550/Sharp550TestSupport.h"

#include <QPrinter>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace ecr::test {
namespace {

// Prints each kind of 550 report from rows put into its table and compares the text lines found in
// the output. A test adds a poll, adds rows under that poll's number and hands both to Print,
// which picks the printout by the report's own class name. The fixture redirects printing to a
// file before any report runs and ends that before the base fixture is taken down. Two checks
// stand apart from this path: the registration of the report layouts and the plain function that
// turns an hourly slot into a time period.
class Sharp550Printouts : public Sharp550Test {
protected:
    void SetUp() override {
        Sharp550Test::SetUp();
        RegisterSharp550Forms();
        // Set before Start, so that the printing service is already marked as the default when it
        // starts.
        printing.service.asDefault = true;
        printing.Start(root);
    }
    void TearDown() override {
        printing.Stop();
        Sharp550Test::TearDown();
    }
    // The register text has inner and trailing blanks; the inner ones are expected back in the
    // "Polled Register" line as "1   3".
    int AddPoll(tEcrRpt& rpt, int miscInfo3 = 0) { return AddPrintoutPoll(rpt, miscInfo3, "", "1   3   "); }
    std::vector<std::string> Print(tEcrRpt& rpt, int pollId) {
        // The hourly report has a printout class of its own, made here directly; the other reports
        // share one class that is filled from the layout table.
        if (rpt.GetQrClass() == "TQrEcrRptSharp550Hourly") {
            TQrEcrRptSharp550Hourly qr(&rpt);
            return PrintedLines(qr, pollId);
        }
        return PrintedLines(*LayoutPrintout<TQrEcrRptSharp550>(rpt, Sharp550QrLayouts()), pollId);
    }
    TPdfPrinting printing;
};

TEST_F(Sharp550Printouts, EveryReportNamesARegisteredLayout) {
    // The casts give the list a single element type, since the reports are of different classes
    // and a braced list cannot mix their pointers.
    for (tEcrRpt* rpt : {static_cast<tEcrRpt*>(&Rpt<tEcrRptSharp550CashrTotal>()),
                         static_cast<tEcrRpt*>(&Rpt<tEcrRptSharp550Dept>()),
                         static_cast<tEcrRpt*>(&Rpt<tEcrRptSharp550DeptTransZ>()),
                         static_cast<tEcrRpt*>(&Rpt<tEcrRptSharp550DlyConTotal>()),
                         static_cast<tEcrRpt*>(&Rpt<tEcrRptSharp550DlyTotal>()),
                         static_cast<tEcrRpt*>(&Rpt<tEcrRptSharp550HrlyTotal>()),
                         static_cast<tEcrRpt*>(&Rpt<tEcrRptSharp550PLU>()),
                         static_cast<tEcrRpt*>(&Rpt<tEcrRptSharp550TranactnTotal>())})
        EXPECT_TRUE(ui::FormRegistry::Instance().IsRegistered(rpt->GetQrClass())) << rpt->GetQrClass();
}

TEST_F(Sharp550Printouts, CashierLinesUnderZeroSkip) {
    tEcrRpt& rpt = Rpt<tEcrRptSharp550CashrTotal>();
    const int poll = AddPoll(rpt);
    AddRows(rpt, poll,
            {{{"Cashier", "1"},
              {"Cashier Name", "ANNE"},
              {"Descriptor", "CASH"},
              {"Quantity", "3"},
              {"Amount", "1234.5"}},
             {{"Cashier", "1"},
              {"Cashier Name", "ANNE"},
              {"Descriptor", "CHECK"},
              {"Quantity", "0"},
              {"Amount", "0"}},
             {{"Cashier", "2"},
              {"Cashier Name", "BOB"},
              {"Descriptor", "CASH"},
              {"Quantity", "0"},
              {"Amount", "5"}}});
    // A row is skipped only when quantity and amount are both zero. CHECK with 0 and 0 disappears,
    // while BOB's CASH with quantity 0 and amount 5 stays as "0.00 | $5.00".
    PrintZeroSkip = true;
    const auto lines = Print(rpt, poll);
    EXPECT_TRUE(HasLine(lines, "Cashier Report"));
    EXPECT_TRUE(HasLine(lines, "Polled Register: | 1   3"));
    EXPECT_TRUE(HasLine(lines, "Cashier Num | Cashier Name | Descriptor | Quantity | Amount"));
    EXPECT_TRUE(HasLine(lines, "1 | ANNE | CASH | 3.00 | $1,234.50"));
    EXPECT_FALSE(HasLine(lines, "CHECK"));
    EXPECT_TRUE(HasLine(lines, "2 | BOB | CASH | 0.00 | $5.00"));
    EXPECT_FALSE(HasLine(lines, "CONSOLIDATION"));
    // The same poll printed with the flag off brings the CHECK row back, which shows that the row
    // was left out in printing and not lost from the table.
    PrintZeroSkip = false;
    EXPECT_TRUE(HasLine(Print(rpt, poll), "1 | ANNE | CHECK | 0.00 | $0.00"));
}

TEST_F(Sharp550Printouts, DepartmentSumsAndTheConsolidationLabel) {
    tEcrRpt& rpt = Rpt<tEcrRptSharp550Dept>();
    // The -1 is what brings the "CONSOLIDATION" label; the cashier test uses the default 0 and
    // expects no label.
    const int poll = AddPoll(rpt, -1);
    AddRows(rpt, poll,
            {{{"Dept Num", "1"}, {"Dept Name", "MEAT"}, {"Quantity", "2"}, {"Amount", "10.25"}},
             {{"Dept Num", "2"}, {"Dept Name", "FISH"}, {"Quantity", "1.5"}, {"Amount", "1000"}}});
    const auto lines = Print(rpt, poll);
    EXPECT_TRUE(HasLine(lines, "Department Report"));
    EXPECT_TRUE(HasLine(lines, "Dept Num | Dept Name | Quantity | Amount"));
    // The sum line adds both rows: 2 + 1.5 gives 3.50, and 10.25 + 1000 gives $1,010.25 with the
    // thousands separator.
    EXPECT_TRUE(HasLine(lines, "3.50 | $1,010.25"));
    EXPECT_TRUE(HasLine(lines, "CONSOLIDATION"));
}

TEST_F(Sharp550Printouts, TransactionPrintsDescriptorsWithoutTotals) {
    tEcrRpt& rpt = Rpt<tEcrRptSharp550TranactnTotal>();
    const int poll = AddPoll(rpt);
    AddRows(rpt, poll,
            {{{"Trans Label", "1"}, {"Descriptor", "Current GT 1"}, {"Amount", "99"}},
             {{"Trans Label", "28673"}, {"Descriptor", "CASH"}, {"Quantity", "4"}, {"Amount", "12"}}});
    const auto lines = Print(rpt, poll);
    EXPECT_TRUE(HasLine(lines, "Descriptor | Quantity | Amount"));
    // The first row has no quantity, so its line goes straight from descriptor to amount. The
    // Trans Label values serve the table only and are not among the printed columns.
    EXPECT_TRUE(HasLine(lines, "Current GT 1 | $99.00"));
    EXPECT_TRUE(HasLine(lines, "CASH | 4.00 | $12.00"));
    // 99 + 12 would be 111, so this amount could only come from a total line.
    EXPECT_FALSE(HasLine(lines, "$111.00"));
}

TEST(Sharp550HourlyPeriod, SlotsBecomeTimePeriods) {
    struct Case {
        int start;
        bool quarter;
        int slot;
        const char* text;
    };
    // Slots count from 1, so a half-hour slot begins (slot - 1) * 30 minutes after the start hour:
    // start 8 and slot 10 give 8:00 plus 270 minutes, 12:30 PM. Quarter slots are 15 minutes wide.
    // A day has 48 half hours, so slot 48 from midnight ends at 12:00 AM, and slot 49 is answered
    // with asterisks. One-digit hours are padded with a blank.
    const Case cases[] = {
        {8, false, 1, " 8:00 AM -  8:30 AM"},  {8, false, 2, " 8:30 AM -  9:00 AM"},
        {8, false, 8, "11:30 AM - 12:00 PM"},  {8, false, 9, "12:00 PM - 12:30 PM"},
        {8, false, 10, "12:30 PM -  1:00 PM"}, {0, false, 1, "12:00 AM - 12:30 AM"},
        {0, false, 24, "11:30 AM - 12:00 PM"}, {0, false, 25, "12:00 PM - 12:30 PM"},
        {13, true, 1, " 1:00 AM -  1:15 AM"},  {13, true, 4, " 1:45 AM -  2:00 AM"},
        {24, false, 1, "12:00 AM - 12:30 AM"}, {8, false, 49, "**:** - **:**"},
        {0, false, 48, "11:30 PM - 12:00 AM"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sharp550HourlyPeriod(c.start, c.quarter, c.slot), c.text)
            << c.start << (c.quarter ? " quarter " : " half ") << c.slot;
}

TEST_F(Sharp550Printouts, HourlyReadsItsStartFromThePresetTable) {
    // Start hour 8 with start type 0 gives half-hour slots from 8:00 AM, so the report's hours 1,
    // 2 and 10 are slot numbers, not hours of the day.
    SetRows(Prg("tEcrPrgSharp550Preset1"), {{{"Hourly Start Hour", "8"}, {"Hourly Start Type", "0"}}});
    tEcrRpt& rpt = Rpt<tEcrRptSharp550HrlyTotal>();
    const int poll = AddPoll(rpt);
    AddRows(rpt, poll,
            {{{"Hour", "1"}, {"Quantity", "2"}, {"Amount", "20"}},
             {{"Hour", "2"}, {"Quantity", "0"}, {"Amount", "0"}},
             {{"Hour", "10"}, {"Quantity", "1"}, {"Amount", "5.5"}}});
    PrintZeroSkip = true;
    const auto lines = Print(rpt, poll);
    EXPECT_TRUE(HasLine(lines, "Time Period | Time | Quantity | Amount"));
    EXPECT_TRUE(HasLine(lines, "1 |  8:00 AM -  8:30 AM | 2.00 | $20.00"));
    EXPECT_FALSE(HasLine(lines, "8:30 AM -  9:00 AM"));
    EXPECT_TRUE(HasLine(lines, "12:30 PM -  1:00 PM | 1.00 | $5.50"));
    // The skipped slot 2 adds nothing: 2 + 1 gives 3.00 and 20 + 5.5 gives $25.50.
    EXPECT_TRUE(HasLine(lines, "TOTALS: | 3.00 | $25.50"));

    // The report's own presentation prints through the registered printout.
    std::filesystem::remove(printing.service.file);
    rpt.Present(false, poll);
    EXPECT_TRUE(std::filesystem::exists(printing.service.file));
}

} // namespace
} // namespace ecr::test
