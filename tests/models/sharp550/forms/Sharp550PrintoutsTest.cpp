// The 550 report printouts printed to a PDF file without a dialog, compared by
// their text lines: columns and masks, sums, zero skip, the consolidation
// label and the hourly time periods.
#include "models/sharp550/forms/Sharp550Printouts.h"
#include "core/framework/AllPolls.h"
#include "core/framework/EcrRpt.h"
#include "models/sharp550/Sharp550TransRpts.h"
#include "models/sharp550/forms/Sharp550Forms.h"
#include "platform/print/QrRender.h"
#include "tests/models/sharp550/Sharp550TestSupport.h"

#include <QPrinter>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace ecr::test {
namespace {

class PdfPrintService : public TQrPrintService {
public:
    bool HasPrinters() override { return true; }
    bool SetUpPrinter(QPrinter& printer, QWidget*) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file));
        return true;
    }
    bool UseDefaultPrinter(QPrinter& printer) override { return SetUpPrinter(printer, nullptr); }
    std::string file;
};

class Sharp550Printouts : public Sharp550Test {
protected:
    void SetUp() override {
        Sharp550Test::SetUp();
        RegisterSharp550Forms();
        service.file = (root / "printed.pdf").string();
        previous = TQrPrintService::Install(&service);
        zeroSkip = PrintZeroSkip;
    }
    void TearDown() override {
        PrintZeroSkip = zeroSkip;
        TQrPrintService::Install(previous);
        Sharp550Test::TearDown();
    }
    int AddPoll(tEcrRpt& rpt, int miscInfo3 = 0) {
        OpenAllPolls(rpt);
        TTable& all = dmAllPolls().tblAllPolls;
        all.Append();
        all.FieldByName("EcrRptClass").SetAsString(rpt.ClassName());
        all.FieldByName("Report Name").SetAsString(rpt.RptName());
        all.FieldByName("Machine Id").SetAsString("REG1");
        all.FieldByName("Misc Data 1").SetAsString("1   3   ");
        all.FieldByName("Misc Info 3").SetAsInteger(miscInfo3);
        all.Post();
        return all.FieldByName("Poll Id").AsInteger();
    }
    void AddRows(tEcrRpt& rpt, int pollId, const std::vector<TFieldValues>& rows) {
        TTable t;
        rpt.OpenRptTable(t);
        for (const TFieldValues& row : rows) {
            t.Append();
            t.FieldByName("Poll Id").SetAsInteger(pollId);
            for (const auto& [f, v] : row)
                t.FieldByName(f).SetAsString(v);
            t.Post();
        }
        t.Close();
    }
    std::vector<std::string> Print(tEcrRpt& rpt, int pollId) {
        std::unique_ptr<TQrEcrRptSharp550> qr;
        if (rpt.GetQrClass() == "TQrEcrRptSharp550Hourly") {
            qr = std::make_unique<TQrEcrRptSharp550Hourly>(&rpt);
        } else {
            for (const TSharp550QrLayout& l : Sharp550QrLayouts())
                if (rpt.GetQrClass() == l.className)
                    qr = std::make_unique<TQrEcrRptSharp550>(&rpt, l);
        }
        if (!qr)
            throw std::runtime_error("no printout for " + rpt.ClassName());
        std::vector<std::string> lines;
        qr->AfterPrint = [&lines](TQrReport& r) { lines = r.Document().TextLines(); };
        qr->PresentPoll(pollId, false);
        return lines;
    }
    static bool Has(const std::vector<std::string>& lines, const std::string& text) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    PdfPrintService service;
    TQrPrintService* previous = nullptr;
    bool zeroSkip = true;
};

TEST_F(Sharp550Printouts, EveryReportNamesARegisteredLayout) {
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
    PrintZeroSkip = true;
    const auto lines = Print(rpt, poll);
    EXPECT_TRUE(Has(lines, "Cashier Report"));
    EXPECT_TRUE(Has(lines, "Polled Register: | 1   3"));
    EXPECT_TRUE(Has(lines, "Cashier Num | Cashier Name | Descriptor | Quantity | Amount"));
    EXPECT_TRUE(Has(lines, "1 | ANNE | CASH | 3.00 | $1,234.50"));
    EXPECT_FALSE(Has(lines, "CHECK"));
    EXPECT_TRUE(Has(lines, "2 | BOB | CASH | 0.00 | $5.00"));
    EXPECT_FALSE(Has(lines, "CONSOLIDATION"));
    PrintZeroSkip = false;
    EXPECT_TRUE(Has(Print(rpt, poll), "1 | ANNE | CHECK | 0.00 | $0.00"));
}

TEST_F(Sharp550Printouts, DepartmentSumsAndTheConsolidationLabel) {
    tEcrRpt& rpt = Rpt<tEcrRptSharp550Dept>();
    const int poll = AddPoll(rpt, -1);
    AddRows(rpt, poll,
            {{{"Dept Num", "1"}, {"Dept Name", "MEAT"}, {"Quantity", "2"}, {"Amount", "10.25"}},
             {{"Dept Num", "2"}, {"Dept Name", "FISH"}, {"Quantity", "1.5"}, {"Amount", "1000"}}});
    const auto lines = Print(rpt, poll);
    EXPECT_TRUE(Has(lines, "Department Report"));
    EXPECT_TRUE(Has(lines, "Dept Num | Dept Name | Quantity | Amount"));
    EXPECT_TRUE(Has(lines, "3.50 | $1,010.25"));
    EXPECT_TRUE(Has(lines, "CONSOLIDATION"));
}

TEST_F(Sharp550Printouts, TransactionPrintsDescriptorsWithoutTotals) {
    tEcrRpt& rpt = Rpt<tEcrRptSharp550TranactnTotal>();
    const int poll = AddPoll(rpt);
    AddRows(rpt, poll,
            {{{"Trans Label", "1"}, {"Descriptor", "Current GT 1"}, {"Amount", "99"}},
             {{"Trans Label", "28673"}, {"Descriptor", "CASH"}, {"Quantity", "4"}, {"Amount", "12"}}});
    const auto lines = Print(rpt, poll);
    EXPECT_TRUE(Has(lines, "Descriptor | Quantity | Amount"));
    EXPECT_TRUE(Has(lines, "Current GT 1 | $99.00"));
    EXPECT_TRUE(Has(lines, "CASH | 4.00 | $12.00"));
    EXPECT_FALSE(Has(lines, "$111.00"));
}

TEST(Sharp550HourlyPeriod, SlotsBecomeTimePeriods) {
    struct Case {
        int start;
        bool quarter;
        int slot;
        const char* text;
    };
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
    SetRows(Prg("tEcrPrgSharp550Preset1"), {{{"Hourly Start Hour", "8"}, {"Hourly Start Type", "0"}}});
    tEcrRpt& rpt = Rpt<tEcrRptSharp550HrlyTotal>();
    const int poll = AddPoll(rpt);
    AddRows(rpt, poll,
            {{{"Hour", "1"}, {"Quantity", "2"}, {"Amount", "20"}},
             {{"Hour", "2"}, {"Quantity", "0"}, {"Amount", "0"}},
             {{"Hour", "10"}, {"Quantity", "1"}, {"Amount", "5.5"}}});
    PrintZeroSkip = true;
    const auto lines = Print(rpt, poll);
    EXPECT_TRUE(Has(lines, "Time Period | Time | Quantity | Amount"));
    EXPECT_TRUE(Has(lines, "1 |  8:00 AM -  8:30 AM | 2.00 | $20.00"));
    EXPECT_FALSE(Has(lines, "8:30 AM -  9:00 AM"));
    EXPECT_TRUE(Has(lines, "12:30 PM -  1:00 PM | 1.00 | $5.50"));
    EXPECT_TRUE(Has(lines, "TOTALS: | 3.00 | $25.50"));

    // The report's own presentation prints through the registered printout.
    std::filesystem::remove(service.file);
    rpt.Present(false, poll);
    EXPECT_TRUE(std::filesystem::exists(service.file));
}

} // namespace
} // namespace ecr::test
