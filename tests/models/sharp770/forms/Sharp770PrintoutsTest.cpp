// The 770's own report printouts, printed from report rows and read back as
// text lines, and the Server report's option dialog.
#include "core/framework/EcrForms.h"
#include "core/framework/EcrRpt.h"
#include "models/sharp750/forms/Sharp750Printouts.h"
#include "models/sharp770/forms/Sharp770ReportsForms.h"
#include "platform/db/Table.h"
#include "tests/models/sharp770/forms/Sharp770PrintFixture.h"

#include <QCheckBox>

#include <algorithm>

#include <gtest/gtest.h>

namespace ecr {
namespace {

using test::AddRows;
using test::Sharp770FormsTest;
using test::TFieldValues;

// Most tests here take a report by class name with Rpt, get a poll id from AddPoll, store rows
// under that id with AddRows and then print. PrintBody hands back the lines below the page header,
// while a direct Present leaves the header in the fixture's lines as well, for tests that need it.
// PrintZeroSkip is shared state that the printing reads, so it is set before the print it is meant
// for. Cells of a printed line are joined with " | " and an empty cell leaves no gap, so a short
// line does not match its headings by position.
class Printout770Test : public Sharp770FormsTest {};

TEST_F(Printout770Test, ClosedDriveThruPrintsCarAmountAndServer) {
    PrintZeroSkip = true;
    tEcrRpt& rpt = Rpt("tEcrRptSharp770DrvThruClsd");
    const int poll = AddPoll(rpt);
    // Car 12 keeps its line although its amount is 0 and zero skip is on. In "12 | $.00 | 3" the 3
    // is the server: the stored quantity of 4 is not printed, although the heading names a
    // Quantity column. The total is 0 + 1234.5.
    AddRows(rpt, poll,
            {{{"Rec Num", "1"}, {"Car Code", "12"}, {"Amount", "0"}, {"Server", "3"}, {"Quantity", "4"}},
             {{"Rec Num", "2"}, {"Car Code", "13"}, {"Amount", "1234.5"}, {"Server", "4"}}});
    EXPECT_EQ(PrintBody(rpt, poll),
              (std::vector<std::string>{"Car Num | Amount | Quantity | Date | Time | Server | Final Bal",
                                        "12 | $.00 | 3", "13 | $1,234.50 | 4", "Totals: | $1,234.50"}));
}

// Data Num decides what a row becomes. Row 1 (Data Num 1) opens the GLU code with its date, server
// and machine, and the rows with Data Num 6 print amount and quantity. Row 3 (Data Num 200) prints
// nothing and its 9 stays out of the total, and row 4 goes because both its values are 0. That
// leaves 12.50 + 1.25 = 13.75 and 2 + 1 = 3.
TEST_F(Printout770Test, GluTotalsRunAndZeroLinesDisappear) {
    tEcrRpt& rpt = Rpt("tEcrRptSharp770Glu");
    // The -1 goes into the poll's miscInfo3; the CONSOLIDATION line checked below belongs to a
    // poll stored this way.
    const int poll = AddPoll(rpt, -1);
    const std::vector<TFieldValues> rows = {
        {{"Rec Num", "1"},
         {"Data Num", "1"},
         {"GLU Code", "100"},
         {"Date", "3/1/2024"},
         {"Server", "7"},
         {"Machine", "2"}},
        {{"Rec Num", "2"}, {"Data Num", "6"}, {"Amount", "12.5"}, {"Quantity", "2"}},
        {{"Rec Num", "3"}, {"Data Num", "200"}, {"Amount", "9"}},
        {{"Rec Num", "4"}, {"Data Num", "6"}, {"Amount", "0"}, {"Quantity", "0"}},
        {{"Rec Num", "5"}, {"Data Num", "6"}, {"Amount", "1.25"}, {"Quantity", "1"}}};
    AddRows(rpt, poll, rows);
    PrintZeroSkip = true;
    // Present is called directly because the consolidation text stands in the page header, which
    // PrintBody would cut off.
    rpt.Present(false, poll);
    // Has to stop the test on a short printout: begin() + 5 below would otherwise run past the end
    // of the vector.
    ASSERT_GT(lines.size(), 5u);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("CONSOLIDATION") != std::string::npos;
    }));
    std::vector<std::string> body(lines.begin() + 5, lines.end());
    EXPECT_EQ(body, (std::vector<std::string>{
                        "GLU Num | Amount | Quantity | Date | Time | Server | Machine | Table",
                        "100 | 3/1/2024 | 7 | 2", "$12.50 | 2.00 | Check Total:",
                        "$1.25 | 1.00 | Check Total:", "Total: | $13.75 | 3"}));
}

// The 770's own layouts name their consolidation label lblConsol2.
TEST_F(Printout770Test, OwnLayoutsNameTheConsolidationLabelConsol2) {
    // Keeps the observer that was installed before, so that the new one can pass each printout on
    // to it and it can be put back afterwards.
    std::function<void(TQrEcrRpt&)> printing = Sharp750PrintoutObserver();
    std::vector<std::string> names;
    Sharp750PrintoutObserver() = [&](TQrEcrRpt& qr) {
        const bool own = qr.FindControl("lblConsol2") != nullptr;
        const bool shared = qr.FindControl("lblConsolidation") != nullptr;
        // A layout holding both labels counts as lblConsolidation, so "lblConsol2" is recorded
        // only when the shared label is absent.
        names.push_back(own && !shared ? "lblConsol2" : shared ? "lblConsolidation" : "none");
        if (printing)
            printing(qr);
    };
    const std::pair<const char*, TFieldValues> polls[] = {
        {"tEcrRptSharp770DrvThruClsd", {{"Rec Num", "1"}, {"Car Code", "12"}, {"Amount", "1"}}},
        {"tEcrRptSharp770Glu", {{"Rec Num", "1"}, {"Data Num", "1"}, {"GLU Code", "100"}}},
        {"tEcrRptSharp770Plu", {{"PLU NUM", "1"}, {"Level", "1"}, {"Amount", "1"}}}};
    // Each report is presented once with a single row, so the observer adds one name per report,
    // in the order of the list.
    for (const auto& [cls, row] : polls) {
        tEcrRpt& rpt = Rpt(cls);
        const int poll = AddPoll(rpt, -1);
        AddRows(rpt, poll, {row});
        rpt.Present(false, poll);
    }
    // The lambda holds references to names and printing, both locals of this test; left installed,
    // it would be called with dangling references by a later printout.
    Sharp750PrintoutObserver() = printing;
    EXPECT_EQ(names, (std::vector<std::string>{"lblConsol2", "lblConsol2", "lblConsol2"}));
}

TEST_F(Printout770Test, PluSkipsZeroLines) {
    tEcrRpt& rpt = Rpt("tEcrRptSharp770Plu");
    const int poll = AddPoll(rpt);
    AddRows(
        rpt, poll,
        {{{"PLU NUM", "1"}, {"Level", "1"}, {"Description", "COFFEE"}, {"Amount", "3.5"}, {"Quantity", "2"}},
         {{"PLU NUM", "2"}, {"Level", "1"}, {"Description", "TEA"}, {"Amount", "0"}, {"Quantity", "0"}}});
    PrintZeroSkip = true;
    // TEA has amount and quantity 0 and drops out, leaving the heading, COFFEE and the totals.
    EXPECT_EQ(PrintBody(rpt, poll),
              (std::vector<std::string>{"Number | Descriptor | Amount | Quantity | Level",
                                        "1 | COFFEE | $3.50 | 2 | 1", "Totals: | $3.50 | 2"}));
    // The same poll printed again without zero skip gains the TEA line: 3 + 1 = 4 lines.
    PrintZeroSkip = false;
    EXPECT_EQ(PrintBody(rpt, poll).size(), 4u);
}

// In at 8:00, a break from 12:00 to 12:30, out at 17:00: eight and a half hours.
TEST_F(Printout770Test, EmployeeTimeTakesTheBreakOff) {
    PrintZeroSkip = false;
    tEcrRpt& rpt = Rpt("tEcrRptSharp770EmplTim");
    const int poll = AddPoll(rpt);
    // Builds one clock entry of employee 5. The entries differ in number, type and time alone, so
    // the hours can come from nothing else.
    auto clock = [](int entry, const char* type, const char* time) {
        return TFieldValues{{"Number", "5"},          {"Entry", std::to_string(entry)},
                            {"Employee Name", "ANN"}, {"Job Name", "COOK"},
                            {"DataType", type},       {"Date", "3/1/2024"},
                            {"Time", time},           {"Location", "1"},
                            {"Edit Time", ""}};
    };
    // Entry 0 carries no clock type or time; it stands ahead of the four clock entries, numbered 1
    // to 4.
    TFieldValues summary = {{"Number", "5"}, {"Entry", "0"}, {"Employee Name", "ANN"}, {"Data count", "5"}};
    AddRows(rpt, poll,
            {summary, clock(1, "Time-In", "8:00"), clock(2, "Brk-In", "12:00"), clock(3, "Brk-Out", "12:30"),
             clock(4, "Time-Out", "17:00")});
    const auto body = PrintBody(rpt, poll);
    // Guards body.back() below, which is undefined on an empty vector.
    ASSERT_GE(body.size(), 3u);
    // The employee line is looked for anywhere in the body, so the lines around it may change
    // freely. The two blanks after 8:30:00 are the one that ends the hours text and the one that
    // starts the separator.
    EXPECT_NE(std::find(body.begin(), body.end(), "Employee Time: | 8:30:00  | 5 | ANN"), body.end())
        << ::testing::PrintToString(body);
    // With a single employee the grand total equals that employee's time, and it has to be the
    // last line.
    EXPECT_EQ(body.back(), "Total Time: | 8:30:00 ");
}

// The first argument is a fraction of a day, the second a number of whole days, each adding 24
// hours: 2.0 / 24 with 1 day gives 2 + 24 = 26. Hours from 1 to 9 have no leading zero, but hour 0
// is written "00", and the text ends in a blank.
TEST(Sharp770HoursText, TwentyFourHourClockWithDays) {
    EXPECT_EQ(Sharp770HoursText(8.5 / 24, 0), "8:30:00 ");
    EXPECT_EQ(Sharp770HoursText(17.0 / 24, 0), "17:00:00 ");
    EXPECT_EQ(Sharp770HoursText(0.25 / 24, 0), "00:15:00 ");
    EXPECT_EQ(Sharp770HoursText(2.0 / 24, 1), "26:00:00 ");
}

TEST_F(Printout770Test, ServerOptionsPollTheMasterOnly) {
    tEcrRpt& rpt = Rpt("tEcrRptSharp770Srvr");
    // The two rounds differ only in the Register 1 value of the inline preset table, so the change
    // of option 7 from 1 to 0 follows from that value. The row is stored before the form is
    // created.
    for (const auto& [name, expected] : {std::pair{"000000", 1}, std::pair{"000123", 0}}) {
        SetRows(Prg("tEcrPrgSharp750InlinePreset"), {{{"Register 1", name}}});
        std::unique_ptr<TfmEcrRptOptSharp770Srvr> form(
            TfmEcrRptOpt::Create<TfmEcrRptOptSharp770Srvr>(nullptr, &rpt));
        EXPECT_EQ(form->windowTitle(), "No Zero Skip Options Form");
        EXPECT_FALSE(form->RgZeroSkip->isEnabled());
        EXPECT_EQ(form->RgZeroSkip->ItemIndex(), 1);
        EXPECT_FALSE(form->cbAll->isEnabled());
        EXPECT_FALSE(form->cbAll->isChecked());
        EXPECT_EQ(form->cbStandAlone->text(), "Stand Alone/Master");
        // cb01 is found by its Qt object name; the assertion comes first because the pointer is
        // dereferenced right after.
        auto* cb01 = form->findChild<QCheckBox*>("cb01");
        ASSERT_NE(cb01, nullptr);
        EXPECT_FALSE(cb01->isEnabled());
        // Accept is called directly, without showing the form, and has to come before the option
        // is read back.
        form->btnAcceptClick();
        EXPECT_EQ(rpt.GetOpt(7), expected) << name;
    }
}

// The transaction header names its server from the 770's Server table; the
// employee line is the 750's own and stays hidden on a 770.
TEST_F(Printout770Test, TLogNamesTheServerOfEachTransaction) {
    // The table knows server 7 but not 8, so the first header ends in "7 | ANN" and the second
    // just in "8". Employee 5 exists as BOB and both headers refer to him, so a printed employee
    // line would show up in the comparison.
    SetRows(Prg("tEcrPrgSharp770Server"), {{{"Server Code", "7"}, {"Server Name", "ANN"}}});
    SetRows(Prg("tEcrPrgSharp770Employee"), {{{"Employee Code", "5"}, {"Name", "BOB"}}});
    tEcrRpt& rpt = Rpt("tEcrRptSharp770TLog");
    const int poll = AddPoll(rpt);
    auto header = [](const char* rec, const char* clerk) {
        return TFieldValues{{"Rec Num", rec},   {"Rec Type", "1"},    {"Descriptor", "Record Header"},
                            {"Date", "3/1/24"}, {"Time", "9:05"},     {"MNo", "1"},
                            {"CCNo", "45"},     {"Clerk Num", clerk}, {"Employee Num", "5"}};
    };
    AddRows(rpt, poll,
            {header("1", "7"),
             {{"Rec Num", "2"}, {"Rec Type", "1201"}, {"Descriptor", "Cash 1"}, {"Amount", "5"}},
             header("3", "8")});
    const auto body = PrintBody(rpt, poll);
    EXPECT_EQ(body, (std::vector<std::string>{
                        "Record Header | 3/1/24 | 9:05 | Mach No: | 1 | CC-No: | 45 | Clerk: | 7 | ANN",
                        "Week:", "Cash 1 | $5.00",
                        "Record Header | 3/1/24 | 9:05 | Mach No: | 1 | CC-No: | 45 | Clerk: | 8", "Week:"}));
}

} // namespace
} // namespace ecr
