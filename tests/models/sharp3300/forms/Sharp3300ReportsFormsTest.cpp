// The 3300's report option dialogs, opened by the class names the reports
// give and driven offscreen, and its report printouts, printed from report
// rows and read back as text lines.
#include "core/forms/EcrRptOpt.h"
#include "core/forms/MntForms.h"
#include "core/framework/AllPolls.h"
#include "core/framework/EcrRpt.h"
#include "core/framework/sharp/EcrRptSharp.h"
#include "models/sharp3300/forms/Sharp3300Forms.h"
#include "models/sharp3300/forms/Sharp3300Printouts.h"
#include "models/sharp3300/forms/Sharp3300ReportOptForms.h"
#include "platform/base/Messages.h"
#include "platform/db/Table.h"
#include "platform/ui/FormRegistry.h"
#include "tests/models/EmplTimeCases.h"
#include "tests/models/FormTestSupport.h"
#include "tests/models/PrintoutTestSupport.h"
#include "tests/models/sharp3300/Sharp3300TestSupport.h"

#include <QPrinter>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace ecr {
namespace {

using test::AddPrintoutPoll;
using test::AddRows;
using test::PrintoutBody;
using test::TPdfPrinting;
using test::TRow;
using TOpts = std::map<int, int32_t>; // option index -> value

// Drives the 3300's report option dialogs and report printouts through one fixture that registers
// the forms and starts the print capture before each test. A dialog test stores options in a
// report, opens the dialog the report names, clicks a button and reads the options back. A
// printout test adds a poll, adds rows under that poll's id, prints the same id and compares the
// captured lines. PrintZeroSkip, set before Print, decides whether rows without figures are left
// out. Employee time has its own derived fixture, which boils a list of punches down to the
// printed time worked.
class Sharp3300ReportsFormsTest : public test::Sharp3300Test,
                                  protected test::TRptOptOpener,
                                  protected test::TPrintoutCapture {
protected:
    void SetUp() override {
        Sharp3300Test::SetUp();
        RegisterMntForms();
        RegisterSharp3300Forms();
        model = machine.FEcr();
        // Comes after the base SetUp and the form registration, since printouts are found by
        // registered class name just as the dialogs are.
        StartPrinting(root, Sharp750PrintoutObserver());
    }
    // Undoes SetUp in reverse: the dialog and the print capture are shut down while the base
    // fixture still stands, and the base goes last.
    void TearDown() override {
        CloseRptOpt();
        StopPrinting();
        Sharp3300Test::TearDown();
    }
    // Throws when the model lacks the report, so the test fails with the missing class name and
    // callers can use the reference without a null check.
    tEcrRpt& Report(const std::string& className) {
        tEcrRpt* rpt = model->FindRptByClass(className);
        if (!rpt)
            throw std::runtime_error("the model has no " + className);
        return *rpt;
    }

    // ---- Option dialogs ----
    TfmEcrRptOptSharp3300& Open(tEcrRpt& rpt) {
        // The form class comes from the report itself, while the result is typed as the base 3300
        // dialog. Tests thus reach the controls of every variant through the same members.
        return OpenRptOpt<TfmEcrRptOptSharp3300>(rpt, rpt.GetOptFrmClass(), "3300 option dialog");
    }
    // Fills a single row of the inline preset, where the position in the list picks the field:
    // {"000101", "000102"} sets "Register 1" to 000101 and "Register 2" to 000102.
    void SetInlineRegisters(const std::vector<std::string>& numbers) {
        TRow row;
        for (size_t n = 0; n < numbers.size(); ++n)
            row.emplace_back("Register " + std::to_string(n + 1), numbers[n]);
        FillRows(Prg(*model, kInlinePresetClass), {row});
    }
    static std::set<std::string> Disabled(TfmEcrRptOptSharp3300& dlg) {
        return test::DisabledWithRegisters(dlg);
    }

    // ---- Printouts ----
    // Appends the poll's row of all polls and answers its poll id.
    int AddPoll(tEcrRpt& rpt) { return AddPrintoutPoll(rpt, std::nullopt, "tEcrSharp33002A"); }
    static std::vector<std::string> Body(const std::vector<std::string>& lines) {
        return PrintoutBody(lines);
    }

    // Null until SetUp takes it from the machine; Report and SetInlineRegisters dereference it
    // unchecked, so neither may be called earlier.
    tEcr* model = nullptr;
};

// ---- Option dialogs ----------------------------------------------------------------------

TEST_F(Sharp3300ReportsFormsTest, EveryDialogAndPrintoutTheReportsNameExists) {
    // Forms are looked up by name at run time, so a misspelt or unregistered class would compile
    // and only show when an operator opens it. Checking both names of each report here catches
    // that early.
    for (const char* cls : {"tEcrRptSharp3300Dept", "tEcrRptSharp3300DrvThru", "tEcrRptSharp3300EmplSls",
                            "tEcrRptSharp3300EmplTim", "tEcrRptSharp3300Plu", "tEcrRptSharp3300PluStck",
                            "tEcrRptSharp3300Trans"}) {
        tEcrRpt& rpt = Report(cls);
        EXPECT_TRUE(ui::FormRegistry::Instance().IsRegistered(rpt.GetOptFrmClass())) << rpt.GetOptFrmClass();
        EXPECT_TRUE(ui::FormRegistry::Instance().IsRegistered(rpt.GetQrClass())) << rpt.GetQrClass();
    }
}

// Register bits of option 7 start at bit 2: register 1 is 4, register 2 is 8, and both together
// are 12. The value 1, which the employee time dialog stores for the master only, lies below them.
constexpr int32_t kReg1 = 1 << 2, kReg2 = 1 << 3;

// One run of the dialog test: stored goes into the report before opening, disabled and opened are
// checked on the open dialog, and accepted is checked after the accept button. An option missing
// from opened or accepted is not checked at that stage.
struct DialogCase {
    const char* report;
    const char* expectForm;
    TOpts stored;
    std::set<std::string> disabled;
    TOpts opened; // items on opening: 1 area, 5 mode, 6 retrieve
    TOpts accepted;
};

class Sharp3300RptOptTest : public Sharp3300ReportsFormsTest,
                            public ::testing::WithParamInterface<DialogCase> {};

TEST_P(Sharp3300RptOptTest, FixesItsOptionsOnAccept) {
    const DialogCase& c = GetParam();
    // Programmed before the dialog opens, so that the disabled checkboxes are judged on a model
    // with registers 1 and 2 set up.
    SetInlineRegisters({"000101", "000102"});
    tEcrRpt& rpt = Report(c.report);
    for (auto [index, value] : c.stored)
        rpt.SetOpt(index, value);
    TfmEcrRptOptSharp3300& dlg = Open(rpt);
    // The static type is only the base dialog, so the Qt meta object is asked for the real class.
    // Its name carries the namespace, hence the "ecr::" put in front.
    EXPECT_STREQ(dlg.metaObject()->className(), (std::string("ecr::") + c.expectForm).c_str());
    EXPECT_EQ(Disabled(dlg), c.disabled);
    // Maps an option index to the radio group that shows it. Since at() throws for other keys, a
    // case may list only 1, 5 and 6 under opened; options 2 and 7 are checked through accepted
    // alone.
    const std::map<int, TRadioGroup*> groups = {{1, dlg.rgArea}, {5, dlg.rgMode}, {6, dlg.RgZeroSkip}};
    for (auto [index, item] : c.opened)
        EXPECT_EQ(groups.at(index)->ItemIndex(), item) << "item of Opts[" << index << "]";
    // The options are read only after this click, because accepting is what carries the dialog's
    // state, forced choices included, into the report.
    dlg.btnAccept->click();
    EXPECT_EQ(dlg.result(), mrOk);
    for (auto [index, value] : c.accepted)
        EXPECT_EQ(rpt.GetOpt(index), value) << "Opts[" << index << "]";
}

// Stored values are picked to differ from what a variant forces. For employee sales, area 0
// becomes 1, mode 1 becomes 0 and zero skip 0 becomes 1, while register value 8 passes through
// unchanged. Employee time turns option 7 into 1 both from 2 and from 4; its second case leaves
// opened empty, so there only the disabled controls and option 7 count.
INSTANTIATE_TEST_SUITE_P(
    Variants, Sharp3300RptOptTest,
    ::testing::Values(
        // The base dialog: every choice the operator's.
        DialogCase{"tEcrRptSharp3300Dept",
                   "TfmEcrRptOptSharp3300",
                   {{1, 1}, {2, 2}, {5, 1}, {6, 0}, {7, kReg1 | kReg2}},
                   {},
                   {{1, 1}, {5, 1}, {6, 0}},
                   {{1, 1}, {2, 2}, {5, 1}, {6, 0}, {7, kReg1 | kReg2}}},
        // Employee sales: periodic area and every item; a stored Z opens as X; registers kept.
        DialogCase{"tEcrRptSharp3300EmplSls",
                   "TfmEcrRptOptSharp3300EmpSales",
                   {{1, 0}, {2, 2}, {5, 1}, {6, 0}, {7, kReg2}},
                   {"rgArea", "RgZeroSkip"},
                   {{1, 1}, {5, 0}, {6, 1}},
                   {{1, 1}, {2, 2}, {5, 0}, {6, 1}, {7, kReg2}}},
        // Employee time: the master only, whatever was stored.
        DialogCase{"tEcrRptSharp3300EmplTim",
                   "TfrmEcrRptOptSharp3300EmplTime",
                   {{1, 0}, {2, 1}, {5, 1}, {6, 0}, {7, 2}},
                   {"rgArea", "RgZeroSkip", "cbStandAlone", "cbAll", "cb01..cb16"},
                   {{1, 1}, {5, 0}, {6, 1}},
                   {{1, 1}, {2, 1}, {5, 0}, {6, 1}, {7, 1}}},
        DialogCase{"tEcrRptSharp3300EmplTim",
                   "TfrmEcrRptOptSharp3300EmplTime",
                   {{7, kReg1}},
                   {"rgArea", "RgZeroSkip", "cbStandAlone", "cbAll", "cb01..cb16"},
                   {},
                   {{7, 1}}},
        // PLU stock: daily area, read only, every item.
        DialogCase{"tEcrRptSharp3300PluStck",
                   "TfrmEcrRptOptSharp3300NoArea2NoZNoZero",
                   {{1, 1}, {2, 0}, {5, 1}, {6, 0}, {7, kReg1}},
                   {"rgArea", "rgMode", "RgZeroSkip"},
                   {{1, 0}, {5, 0}, {6, 1}},
                   {{1, 0}, {2, 0}, {5, 0}, {6, 1}, {7, kReg1}}}));

TEST_F(Sharp3300ReportsFormsTest, TheModeStaysTheOperatorsChoice) {
    for (const char* cls : {"tEcrRptSharp3300EmplSls", "tEcrRptSharp3300EmplTim"}) {
        SCOPED_TRACE(cls);
        tEcrRpt& rpt = Report(cls);
        // Starts from 0 so that the 1 read at the end can only come from the click. Starting from
        // 1 would prove nothing about what was stored before.
        rpt.SetOpt(5, 0);
        TfmEcrRptOptSharp3300& dlg = Open(rpt);
        // A click on a disabled button does nothing in Qt, so an enabled group is a precondition
        // for the steps below and the test stops here without it.
        ASSERT_TRUE(dlg.rgMode->isEnabled());
        dlg.rgMode->Button(1)->click();
        dlg.btnAccept->click();
        EXPECT_EQ(rpt.GetOpt(5), 1);
    }
}

TEST_F(Sharp3300ReportsFormsTest, EmployeeTimeReadsMasterOnly) {
    tEcrRpt& rpt = Report("tEcrRptSharp3300EmplTim");
    // Stores a value other than the master's 1, so the checked box below shows that the dialog
    // overrides the stored choice on opening, before anything is accepted.
    rpt.SetOpt(7, 2);
    TfmEcrRptOptSharp3300& dlg = Open(rpt);
    EXPECT_EQ(dlg.cbStandAlone->text(), "Master Only");
    EXPECT_TRUE(dlg.cbStandAlone->isChecked());
    EXPECT_FALSE(dlg.cbAll->isChecked());
}

TEST_F(Sharp3300ReportsFormsTest, CancelLeavesTheOptions) {
    tEcrRpt& rpt = Report("tEcrRptSharp3300EmplTim");
    // Accepting this dialog would turn options 1, 5, 6 and 7 into 1, 0, 1 and 1, all different
    // from these values. A cancel that wrote the dialog's state anyway would therefore be noticed.
    const TOpts stored = {{1, 0}, {2, 1}, {5, 1}, {6, 0}, {7, 2}};
    for (auto [index, value] : stored)
        rpt.SetOpt(index, value);
    TfmEcrRptOptSharp3300& dlg = Open(rpt);
    dlg.btnCancel->click();
    EXPECT_EQ(dlg.result(), mrCancel);
    for (auto [index, value] : stored)
        EXPECT_EQ(rpt.GetOpt(index), value) << "Opts[" << index << "]";
}

// ---- Printouts ---------------------------------------------------------------------------

TEST_F(Sharp3300ReportsFormsTest, DepartmentSumsThePrintedRows) {
    tEcrRpt& rpt = Report("tEcrRptSharp3300Dept");
    const int poll = AddPoll(rpt);
    // Row 2 has quantity 0 and no amount, so zero skip drops it. Row 3 also has quantity 0 but an
    // amount of 0.01, which is enough to keep it.
    AddRows(rpt, poll,
            {{{"Department", "1"}, {"Description", "Food"}, {"Quantity", "2"}, {"Amount", "5.5"}},
             {{"Department", "2"}, {"Description", "Drinks"}, {"Quantity", "0"}},
             {{"Department", "3"}, {"Description", "Misc"}, {"Quantity", "0"}, {"Amount", "0.01"}},
             {{"Department", "4"}, {"Description", "Bakery"}, {"Quantity", "1"}, {"Amount", "1234.25"}}});
    PrintZeroSkip = true;
    const std::vector<std::string> printed = Print(rpt, poll);
    ASSERT_FALSE(printed.empty());
    EXPECT_NE(printed[0].find("| Department Report |"), std::string::npos) << printed[0];
    // The totals follow from the three rows left: 2 + 0 + 1 = 3.00 and 5.50 + 0.01 + 1,234.25 =
    // 1,239.76.
    EXPECT_EQ(Body(printed), (std::vector<std::string>{
                                 "Number | Descriptor | Quantity | Amount",
                                 "1 | Food | 2.00 | $5.50",
                                 "3 | Misc | .00 | $.01",
                                 "4 | Bakery | 1.00 | $1,234.25",
                                 "Total: | 3.00 | $1,239.76",
                             }));
    // Without zero skip the Drinks row comes back: one heading, four departments and the total
    // make six lines.
    PrintZeroSkip = false;
    EXPECT_EQ(Body(Print(rpt, poll)).size(), 6u);
}

TEST_F(Sharp3300ReportsFormsTest, DriveThruShowsEachKindsColumnsAndHalfTheSums) {
    tEcrRpt& rpt = Report("tEcrRptSharp3300DrvThru");
    const int poll = AddPoll(rpt);
    // "Data Num" decides the shape of a line: 1 prints the car's date, time and server, 200 an
    // item and 6 the check total. The row with 7 adds no line to the expected body.
    AddRows(rpt, poll,
            {{{"Rec Num", "1"},
              {"Car Code", "12"},
              {"Data Num", "1"},
              {"Date", "3/15/2001"},
              {"Time", "9:05"},
              {"Server", "4"}},
             {{"Rec Num", "2"},
              {"Car Code", "12"},
              {"Data Num", "200"},
              {"PLU Num", "7"},
              {"PLU Desc", "Fries"},
              {"Quantity", "2"},
              {"Amount", "2.5"}},
             {{"Rec Num", "3"}, {"Car Code", "12"}, {"Data Num", "6"}, {"Quantity", "2"}, {"Amount", "2.5"}},
             {{"Rec Num", "4"}, {"Car Code", "12"}, {"Data Num", "7"}}});
    PrintZeroSkip = true;
    const std::vector<std::string> printed = Print(rpt, poll);
    ASSERT_FALSE(printed.empty());
    // Printed through its own step: titled with the report's name.
    EXPECT_NE(printed[0].find("| Drive Thru |"), std::string::npos) << printed[0];
    // The item and the check total both carry quantity 2 and amount 2.50, so a plain sum gives 4
    // and 5.00, counting the sale twice. Half of that, 2.00 and $2.50, is what the last line must
    // show.
    EXPECT_EQ(Body(printed), (std::vector<std::string>{
                                 "Car Num | Date | Time | Server | PLU Num | Quantity | Amount",
                                 "12 | 3/15/2001 | 9:05 | 4",
                                 "7 | Fries | 2.00 | $2.50",
                                 "Check Total: | 2.00 | $2.50",
                                 "Totals: | 2.00 | $2.50",
                             }));
}

TEST_F(Sharp3300ReportsFormsTest, SalesAndStockPrintAsThe750s) {
    struct Case {
        const char* report;
        const char* title;
        std::vector<TRow> rows;
        std::vector<std::string> body;
    };
    // Each set of rows probes one point. Employee 6 has only zeros and is dropped, and the sales
    // total has no label. PLU 1 appears twice because its levels print as separate lines. Cake has
    // no stock figures and is dropped, stock prints with three decimals, and that report has no
    // total line.
    const Case cases[] = {
        {"tEcrRptSharp3300EmplSls",
         "Employee Sales",
         {{{"Rec Num", "2"}, {"Number", "5"}, {"Quantity", "3"}, {"Amount", "12"}},
          {{"Rec Num", "4"}, {"Number", "6"}, {"Quantity", "0"}, {"Amount", "0"}}},
         {"Employee Number | Quantity | Amount", "5 | 3.00 | $12.00", "3.00 | $12.00"}},
        {"tEcrRptSharp3300Plu",
         "PLU Report",
         {{{"PLU NUM", "1"}, {"Level", "1"}, {"Description", "Tea"}, {"Quantity", "2"}, {"Amount", "3"}},
          {{"PLU NUM", "1"},
           {"Level", "2"},
           {"Description", "Large Tea"},
           {"Quantity", "1"},
           {"Amount", "2"}}},
         {"Number | Descriptor | Quantity | Amount | Level", "1 | Tea | 2.00 | $3.00 | 1",
          "1 | Large Tea | 1.00 | $2.00 | 2", "Totals: | 3.00 | $5.00"}},
        {"tEcrRptSharp3300PluStck",
         "PLU Stock",
         {{{"Number", "1"}, {"Name", "Tea"}, {"Stock", "12.5"}, {"Min Stock", "2"}},
          {{"Number", "2"}, {"Name", "Cake"}}},
         {"Number | Name | Stock | Minimum Stock", "1 | Tea | 12.500 | 2.000"}},
    };
    PrintZeroSkip = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.report);
        tEcrRpt& rpt = Report(c.report);
        // A fresh poll id ties the rows added next to the printing after them; all three calls
        // must use the same id.
        const int poll = AddPoll(rpt);
        AddRows(rpt, poll, c.rows);
        const std::vector<std::string> printed = Print(rpt, poll);
        ASSERT_FALSE(printed.empty());
        EXPECT_NE(printed[0].find(std::string("| ") + c.title + " |"), std::string::npos) << printed[0];
        EXPECT_EQ(Body(printed), c.body);
    }
}

// ---- Employee Time -------------------------------------------------------------------------

using Punch = test::TPunch;

// The rows of one employee as the report stores them: the header row (entry 0,
// with the count of its records), then a row a punch.
std::vector<TRow> Employee(const char* number, const char* name, const std::vector<Punch>& punches,
                           int count = -1) {
    // The default count includes the header row itself, so two punches give "Data count" 3.
    // Passing a count of 0 or more replaces it, which lets a test declare fewer records than there
    // are rows.
    std::vector<TRow> rows = {{{"Number", number},
                               {"Employee Name", name},
                               {"Entry", "0"},
                               {"Data count", std::to_string(count >= 0 ? count : int(punches.size()) + 1)}}};
    int entry = 1;
    // Entries number from 1, after the header's 0. A punch without an edited time repeats its own
    // time in "Edit Time"; the pointer is dereferenced for that test, so it must not be null.
    // Location and Hrs are set to 1 so that zero skip keeps the line unless a test clears them.
    for (const Punch& p : punches)
        rows.push_back({{"Number", number},
                        {"Employee Name", name},
                        {"Entry", std::to_string(entry++)},
                        {"DataType", p.type},
                        {"Date", p.date},
                        {"Time", p.time},
                        {"Edit Time", *p.edited ? p.edited : p.time},
                        {"Location", "1"},
                        {"Hrs", "1"},
                        {"Job Name", "Cook"}});
    return rows;
}

class Sharp3300EmplTimPrintoutTest : public Sharp3300ReportsFormsTest {
protected:
    tEcrRpt& Rpt() { return Report("tEcrRptSharp3300EmplTim"); }
    // The time worked of one employee, as the employee's total line prints it.
    std::string Worked(const std::vector<Punch>& punches, int count = -1) {
        // Each call gets its own poll, so the cases run in a loop never add up in one printout.
        const int poll = AddPoll(Rpt());
        AddRows(Rpt(), poll, Employee("1", "Ann", punches, count));
        // Must match the number and name given to Employee above. What follows the prefix is
        // returned as printed, trailing blank included, which is why expected times end in a
        // space.
        const std::string prefix = "1 | Ann | Employee Time: | ";
        for (const std::string& l : Print(Rpt(), poll))
            if (l.starts_with(prefix))
                return l.substr(prefix.size());
        // This text can equal no time, so a missing total fails the comparison and names the cause
        // in the message.
        return "(no total line)";
    }
};

TEST_F(Sharp3300EmplTimPrintoutTest, TimeWorkedTakesBreaksOff) {
    // The shared cases are copied and then extended with this report's own. An edited time-in of
    // 7:00:00 AM against 4:00:00 PM gives 9 hours. Edited to "7:00" without AM or PM, the punch
    // keeps its original 8:00:00 AM and gives 8. With the 0/0/2000 punch ignored, 8:00 to 10:00
    // leaves 2 hours.
    std::vector<test::TWorkedCase> cases = test::SharedWorkedCases();
    cases.insert(
        cases.end(),
        {
            {"an edited time counts",
             {{"Time-In", "3/1/2024", "8:00:00 AM", "7:00:00 AM"}, {"Time-Out", "3/1/2024", "4:00:00 PM"}},
             "9:00:00 "},
            {"an edited time without AM or PM does not",
             {{"Time-In", "3/1/2024", "8:00:00 AM", "7:00"}, {"Time-Out", "3/1/2024", "4:00:00 PM"}},
             "8:00:00 "},
            {"a time-out dated 0/0/2000 is left out",
             {{"Time-In", "3/1/2024", "8:00:00 AM"},
              {"Time-Out", "3/1/2024", "10:00:00 AM"},
              {"Time-Out", "0/0/2000", "12:00:00 AM"}},
             "2:00:00 "},
        });
    for (const test::TWorkedCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Worked(c.punches), c.worked);
    }
}

TEST_F(Sharp3300EmplTimPrintoutTest, TheHeaderCountsTheEventsWalked) {
    const std::vector<Punch> punches = {{"Time-In", "3/1/2024", "8:00:00 AM"},
                                        {"Time-Out", "3/1/2024", "10:00:00 AM"},
                                        {"Time-In", "3/1/2024", "11:00:00 AM"},
                                        {"Time-Out", "3/1/2024", "12:00:00 PM"}};
    // "Data count" 4: the three events after the header row.
    EXPECT_EQ(Worked(punches, 4), "2:00:00 ");
    // With the header counted, 5 covers all four events: 8:00 to 10:00 and 11:00 to 12:00 make 3
    // hours. A count of 4 stops before the last time-out, and the time-in at 11:00, left without
    // an end, adds nothing.
    EXPECT_EQ(Worked(punches, 5), "3:00:00 ");
}

TEST_F(Sharp3300EmplTimPrintoutTest, EventLinesEmployeeTotalsAndTheTimeOfAll) {
    // Ann works past midnight, from 8:00 AM to 4:00 AM the next day, which is 20 hours. The
    // 0/0/2000 punch between them must neither end that span nor print a line.
    std::vector<TRow> rows = Employee("1", "Ann",
                                      {{"Time-In", "3/1/2024", "8:00:00 AM"},
                                       {"Time-Out", "0/0/2000", "12:00:00 AM"},
                                       {"Time-Out", "3/2/2024", "4:00:00 AM"}});
    // Bob has no time-out: his last event is a break, and the time up to it, 6:00 AM to 2:00 AM
    // the next day, still counts as 20 hours.
    const std::vector<TRow> bob =
        Employee("2", "Bob", {{"Time-In", "3/1/2024", "6:00:00 AM"}, {"Brk-In", "3/2/2024", "2:00:00 AM"}});
    rows.insert(rows.end(), bob.begin(), bob.end());
    const int poll = AddPoll(Rpt());
    AddRows(Rpt(), poll, rows);
    PrintZeroSkip = true;
    const std::vector<std::string> printed = Print(Rpt(), poll);
    ASSERT_FALSE(printed.empty());
    EXPECT_NE(printed[0].find("| Employee Time |"), std::string::npos) << printed[0];
    // In the captured lines each employee's total stands ahead of that employee's last event, and
    // the expected list keeps this order. The job name shows on time-in lines only. The final sum
    // of 20 + 20 prints as 40:00:00, so hours run on past 24 instead of turning into days.
    EXPECT_EQ(Body(printed),
              (std::vector<std::string>{
                  "Employee Number | Employee Name | Entry Type | Date | Time | Edited Time | Location",
                  "Time-In | 3/1/2024 | 8:00:00 AM | 8:00:00 AM | Cook",
                  "1 | Ann | Employee Time: | 20:00:00 ",
                  "Time-Out | 3/2/2024 | 4:00:00 AM | 4:00:00 AM",
                  "Time-In | 3/1/2024 | 6:00:00 AM | 6:00:00 AM | Cook",
                  "2 | Bob | Employee Time: | 20:00:00 ",
                  "Brk-In | 3/2/2024 | 2:00:00 AM | 2:00:00 AM",
                  "Total Time: | 40:00:00 ",
              }));
    // Printing again starts the time of all from zero.
    EXPECT_EQ(Print(Rpt(), poll).back(), "Total Time: | 40:00:00 ");
}

TEST_F(Sharp3300EmplTimPrintoutTest, ZeroSkipLeavesOutEventsWithoutLocationAndTime) {
    std::vector<TRow> rows =
        Employee("1", "Ann", {{"Time-In", "3/1/2024", "8:00:00 AM"}, {"Time-Out", "3/1/2024", "4:00:00 PM"}});
    // The last row is the time-out. Both fields are cleared by reference in the row itself, before
    // AddRows stores it.
    for (auto& [field, value] : rows.back())
        if (field == "Location" || field == "Hrs")
            value = "0";
    const int poll = AddPoll(Rpt());
    AddRows(Rpt(), poll, rows);
    const std::string out = "Time-Out | 3/1/2024 | 4:00:00 PM | 4:00:00 PM";
    PrintZeroSkip = true;
    std::vector<std::string> body = Body(Print(Rpt(), poll));
    EXPECT_EQ(std::count(body.begin(), body.end(), out), 0);
    // Zero skip hides the line but not its effect: the hidden time-out still closes the span from
    // 8:00 AM to 4:00 PM, so the total stays at 8 hours.
    EXPECT_EQ(body.back(), "Total Time: | 8:00:00 ");
    // Prints the same poll again without zero skip, showing that the line was missing because of
    // the setting and not because of the stored rows.
    PrintZeroSkip = false;
    body = Body(Print(Rpt(), poll));
    EXPECT_EQ(std::count(body.begin(), body.end(), out), 1);
}

} // namespace
} // namespace ecr
