// The T-LOG printout (a band style a record type, the header's server and
// employee names) and the Employee Time printout (time worked per employee and
// in all), printed from report rows and read back as text lines.
#include "core/framework/EcrRpt.h"
#include "models/sharp750/forms/EcrRptSharp750EmplTimQr.h"
#include "platform/base/Exception.h"
#include "tests/models/EmplTimeCases.h"
#include "tests/models/sharp750/printouts/PrintoutFixture.h"

#include <gtest/gtest.h>

namespace ecr::test::rpt750 {
namespace {

class TLogPrintoutTest : public PrintoutTest {
protected:
    void SetUp() override {
        PrintoutTest::SetUp();
        // Clerk 7 becomes Anna through this row and employee 1234 becomes Bob through the next;
        // the report rows carry numbers and no names.
        SetRows(*model->FindPrgByClass("tEcrPrgSharp750Server"),
                {{{"Server Code", "7"}, {"Server Name", "Anna"}}});
        SetRows(*model->FindPrgByClass("tEcrPrgSharp750Employee"),
                {{{"Employee Code", "1234"}, {"Name", "Bob"}}});
    }
    tEcrRpt& TLog() { return *model->FindRptByClass("tEcrRptSharp750TLog"); }
    static TFieldValues Header(const char* clerk) {
        return {{"Rec Type", "1"},
                {"Descriptor", "Record Header"},
                {"Date", "3/7/05"},
                {"Time", "8:05"},
                {"MNo", "1"},
                {"CCNo", "42"},
                {"Clerk Num", clerk},
                {"Week", "4"},
                {"Employee Num", "1234"}};
    }
};

// Ten rows that print in differing shapes, and two that must leave no line: types 205 and 11803
// have an amount of 1, so it is their record type and not zero skip that keeps them out. The row
// of type 2200 is the reverse: it has no figures at all, and yet it prints.
const std::vector<TFieldValues> kJournal = {
    {{"Rec Type", "200"},
     {"Descriptor", "PLU/SUB Dept"},
     {"PLU Code", "12"},
     {"PLU Desc", "Coffee"},
     {"Dept Code", "3"},
     {"Combo Num", "0"},
     {"Quantity", "2"},
     {"Price", "2.25"},
     {"Amount", "4.5"}},
    {{"Rec Type", "205"}, {"Amount", "1"}},
    {{"Rec Type", "100"},
     {"Descriptor", "Department"},
     {"Dept Code", "3"},
     {"PLU Desc", "Bakery"},
     {"Quantity", "1"},
     {"Price", "1.5"},
     {"Amount", "1.5"}},
    {{"Rec Type", "302"},
     {"Descriptor", "% 2"},
     {"PLU Code", "12"},
     {"PLU Desc", "Coffee"},
     {"Rate", "10"},
     {"Amount", "-0.45"}},
    {{"Rec Type", "509"}, {"Descriptor", "Subtotal % 9"}, {"Rate", "5"}, {"Amount", "-0.3"}},
    {{"Rec Type", "401"}, {"Descriptor", "(-) 1"}, {"PLU Code", "12"}, {"Price", "0.5"}, {"Amount", "-0.5"}},
    {{"Rec Type", "1420"}, {"Descriptor", "Max Tax Gross (+)"}, {"Amount", "1"}},
    {{"Rec Type", "1201"}, {"Descriptor", "Cash 1"}, {"Amount", "10"}},
    {{"Rec Type", "11801"}, {"Descriptor", "RA 1 Empl Sales"}, {"Employee Code", "4711"}, {"Amount", "9.9"}},
    {{"Rec Type", "11803"}, {"Amount", "1"}},
    {{"Rec Type", "2100"}, {"Descriptor", "Non-Add Non Compulsory"}, {"Non Add Code", "42"}, {"Amount", "5"}},
    {{"Rec Type", "2200"}, {"Descriptor", "No Sale"}},
};

TEST_F(TLogPrintoutTest, EachRecordTypePrintsInItsBandStyle) {
    std::vector<TFieldValues> rows = {Header("7")};
    rows.insert(rows.end(), kJournal.begin(), kJournal.end());
    const int poll = AddPoll(TLog());
    AddRows(TLog(), poll, rows);
    PrintZeroSkip = true;
    const std::vector<std::string> printed = Print(TLog(), poll);
    ASSERT_FALSE(printed.empty());
    EXPECT_NE(printed[0].find("| T-LOG |"), std::string::npos) << printed[0];
    // The header row fills two lines and ten of the twelve journal rows one line each. Rates print
    // as percentages with two decimals, 10 as 10.00%, and an amount of -0.45 as -$.45.
    EXPECT_EQ(Body(printed),
              (std::vector<std::string>{
                  "Record Header | 3/7/05 | 8:05 | Mach No: | 1 | CC-No: | 42 | Clerk: | 7 | Anna",
                  "Week: | 4 | Employee: | 1234 | Bob",
                  "PLU/SUB Dept | 12 | Coffee | Dept: | 3 | Combo: | 0 | 2.00 | $2.25 | $4.50",
                  "Department | 3 | Bakery | 1.00 | $1.50 | $1.50",
                  "% 2 | 12 | Coffee | 10.00% | -$.45",
                  "Subtotal % 9 | 5.00% | -$.30",
                  "(-) 1 | 12 | $.50 | -$.50",
                  "Max Tax Gross (+) | $1.00",
                  "Cash 1 | $10.00",
                  "RA 1 Empl Sales | 4711 | $9.90",
                  "Non-Add Non Compulsory | 42 | $5.00",
                  "No Sale",
              }));
}

TEST_F(TLogPrintoutTest, APolledJournalPrintsUnderTheReportsName) {
    // Record header (clerk 7, employee 1234), a sale of PLU 12 and a cash tender, as received.
    std::string header(52, '0'), sale(52, '0'), cash(52, '0');
    // Record type 0001, year 0005, month 03, day 07, week 04, then 08 and 05 for the time: these
    // print as 3/7/05, Week 4 and 8:05.
    header.replace(0, 18, "000100050307040805");
    header.replace(28, 4, "0007");
    header.replace(36, 12, "000000001234");
    // Type 0200, then 03 for the department and, at the end, 12 for the PLU. The price digits are
    // left zero, so the line shows $.00 as its price beside a quantity of 1.00.
    sale.replace(0, 12, "020003000012");
    sale.replace(20, 8, "00010000");
    // Amounts are in thousandths: 2250 prints as $2.25, here and in the cash record.
    sale.replace(38, 10, "0000002250");
    cash.replace(0, 4, "1201");
    cash.replace(38, 10, "0000002250");
    SetRows(*model->FindPrgByClass("tEcrPrgSharp750PLU002"),
            {{{"PLU Num", "12"}, {"Price Name 1", "Coffee"}}});
    // The three records are joined without separators, so each must stay exactly 52 characters
    // long; every replace above puts in as many digits as it takes out. The header block comes
    // first and the data follows as block 2.
    Decode(TLog(), {HeaderBlock({}), DataBlock(2, header + sale + cash)});
    const std::vector<std::string> printed = Print(TLog(), TLog().PollId);
    ASSERT_FALSE(printed.empty());
    EXPECT_NE(printed[0].find("| T-LOG |"), std::string::npos) << printed[0];
    EXPECT_EQ(Body(printed),
              (std::vector<std::string>{
                  "Record Header | 3/7/05 | 8:05 | Mach No: | 0 | CC-No: | 0 | Clerk: | 7 | Anna",
                  "Week: | 4 | Employee: | 1234 | Bob",
                  "PLU/SUB Dept | 12 | Coffee | Dept: | 3 | Combo: | 0 | 1.00 | $.00 | $2.25",
                  "Cash 1 | $2.25",
              }));
}

// A name that is not found leaves the number in place: clerk 8 prints with nothing after it. For a
// poll of another register class the employee part is gone as a whole, number included, though the
// row still holds 1234 and Bob is still in the table.
TEST_F(TLogPrintoutTest, NamesShowOnlyWhereFound) {
    struct Case {
        const char* what;
        const char* ecrClass;
        const char* clerk;
        std::vector<std::string> header;
    };
    const Case cases[] = {
        {"a clerk missing from the server table",
         "tEcrSharp750RAC1A",
         "8",
         {"Record Header | 3/7/05 | 8:05 | Mach No: | 1 | CC-No: | 42 | Clerk: | 8",
          "Week: | 4 | Employee: | 1234 | Bob"}},
        {"a register class outside the 7xx and 3300",
         "tEcrSharp600",
         "7",
         {"Record Header | 3/7/05 | 8:05 | Mach No: | 1 | CC-No: | 42 | Clerk: | 7 | Anna", "Week: | 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int poll = AddPoll(TLog(), 0, c.ecrClass);
        AddRows(TLog(), poll, {Header(c.clerk)});
        EXPECT_EQ(Body(Print(TLog(), poll)), c.header);
    }
}

// ---- Employee Time -------------------------------------------------------------------------

using Punch = test::TPunch;

// The rows of one employee: the header row (entry 0), then a row a punch.
std::vector<TFieldValues> Employee(const char* number, const char* name, const std::vector<Punch>& punches) {
    // The header row has no clock data; its entry number 0 sets it apart from the punches, which
    // count from 1. With no punches the result is this row alone.
    std::vector<TFieldValues> rows = {{{"Number", number}, {"Employee Name", name}, {"Entry", "0"}}};
    int entry = 1;
    // The edited time repeats the punch time, so both columns print the same text. The job name is
    // put on every punch row, but the expected lines below show it after Time-In and not after
    // Time-Out or Brk-In.
    for (const Punch& p : punches)
        rows.push_back({{"Number", number},
                        {"Employee Name", name},
                        {"Entry", std::to_string(entry++)},
                        {"DataType", p.type},
                        {"Date", p.date},
                        {"Time", p.time},
                        {"Edit Time", p.time},
                        {"Location", "1"},
                        {"Job Name", "Cook"}});
    return rows;
}

class EmplTimPrintoutTest : public PrintoutTest {
protected:
    tEcrRpt& Rpt() { return *model->FindRptByClass("tEcrRptSharp750EmplTim"); }
    // The time worked of one employee, as the employee line prints it.
    std::string Worked(const std::vector<Punch>& punches) {
        const int poll = AddPoll(Rpt());
        AddRows(Rpt(), poll, Employee("1", "Ann", punches));
        for (const std::string& l : Print(Rpt(), poll))
            if (l.starts_with("1 | Ann | Employee Time: | "))
                return l.substr(std::string("1 | Ann | Employee Time: | ").size());
        // This text equals no expected time, so a missing line shows up as a readable mismatch.
        return "(no employee line)";
    }
};

TEST_F(EmplTimPrintoutTest, TimeWorkedTakesBreaksOff) {
    std::vector<test::TWorkedCase> cases = test::SharedWorkedCases();
    cases.insert(cases.end(),
                 {
                     {"twenty minutes",
                      {{"Time-In", "3/1/2024", "8:00:00 AM"}, {"Time-Out", "3/1/2024", "8:20:00 AM"}},
                      "00:20:00 "},
                     // A record of zeros (no clock event) adds no time and stops no printout.
                     {"a record without a clock event", {{"", "0/0/2000", "12:00:00 AM"}}, "00:00:00 "},
                     {"a record without a clock event among others",
                      {{"", "0/0/2000", "12:00:00 AM"},
                       {"Time-In", "3/1/2024", "8:00:00 AM"},
                       {"Time-Out", "3/1/2024", "8:20:00 AM"}},
                      "00:20:00 "},
                 });
    for (const test::TWorkedCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Worked(c.punches), c.worked);
    }
}

TEST_F(EmplTimPrintoutTest, EmployeeLinesClockEventsAndTheTimeOfAll) {
    // Both employees work across midnight: Ann from 8:00 AM to 4:00 AM the next day, Bob from 6:00
    // AM to 2:00 AM, each 20 hours. Bob's last punch is a Brk-In, which ends his time as a
    // Time-Out would.
    std::vector<TFieldValues> rows =
        Employee("1", "Ann", {{"Time-In", "3/1/2024", "8:00:00 AM"}, {"Time-Out", "3/2/2024", "4:00:00 AM"}});
    const std::vector<TFieldValues> bob =
        Employee("2", "Bob", {{"Time-In", "3/1/2024", "6:00:00 AM"}, {"Brk-In", "3/2/2024", "2:00:00 AM"}});
    rows.insert(rows.end(), bob.begin(), bob.end());
    const int poll = AddPoll(Rpt());
    AddRows(Rpt(), poll, rows);
    PrintZeroSkip = true;
    const std::vector<std::string> printed = Print(Rpt(), poll);
    // The employee line stands above its punches yet shows their sum, so the time has to be worked
    // out before they print. The total runs past a day without turning into days: 20 + 20 =
    // 40:00:00.
    EXPECT_EQ(Body(printed),
              (std::vector<std::string>{
                  "Employee Number | Employee Name | Entry Type | Date | Time | Edited Time | Location",
                  "1 | Ann | Employee Time: | 20:00:00 ",
                  "Time-In | 3/1/2024 | 8:00:00 AM | 8:00:00 AM | Cook",
                  "Time-Out | 3/2/2024 | 4:00:00 AM | 4:00:00 AM",
                  "2 | Bob | Employee Time: | 20:00:00 ",
                  "Time-In | 3/1/2024 | 6:00:00 AM | 6:00:00 AM | Cook",
                  "Brk-In | 3/2/2024 | 2:00:00 AM | 2:00:00 AM",
                  "Total Time: | 40:00:00 ",
              }));
    // Printing again starts the time of all from zero.
    EXPECT_EQ(Print(Rpt(), poll).back(), "Total Time: | 40:00:00 ");
}

// Hours are days * 24 plus the fraction's share: 8.5 / 24 and 1 day give 32:30:00, 0.75 and 2 days
// give 48 + 18 = 66:00:00. Afternoon fractions keep the 24-hour count, 13 / 24 giving 13:00:00.
TEST(EmplTimDurationTest, HoursCountTwentyFourADay) {
    struct Case {
        double fraction;
        int days;
        const char* text;
    };
    const Case cases[] = {
        {8.5 / 24, 1, "32:30:00 "},  {20.0 / 1440, 0, "00:20:00 "}, {0, 1, "24:00:00 "},
        {13.0 / 24, 0, "13:00:00 "}, {12.5 / 24, 0, "12:30:00 "},   {0.75, 2, "66:00:00 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EmplTimDurationText(c.fraction, c.days), c.text) << c.fraction << " " << c.days;
    // Parts out of range raise an error and are not carried over: hour 25 does not become 1:00 the
    // next day, nor February 30 March 1.
    EXPECT_THROW(EmplTimStrToTime("25:00"), EConvertError);
    EXPECT_THROW(EmplTimStrToDate("2/30/2024"), EConvertError);
    // 12 AM is hour 0, so a quarter past midnight is 15 / 1440 of a day, not 12:15 at noon.
    EXPECT_DOUBLE_EQ(EmplTimStrToTime("12:15:00 AM"), EncodeTime(0, 15, 0));
}

} // namespace
} // namespace ecr::test::rpt750
