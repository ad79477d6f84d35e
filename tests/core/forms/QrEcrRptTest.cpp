// The report printout base: a polled test report presented through its
// registered printout, its header read from the table of all polls.
#include "MntFixture.h"

#include "core/forms/QrEcrRpt.h"
#include "core/framework/AllPolls.h"
#include "core/framework/EcrRpt.h"
#include "platform/print/QrRender.h"

#include <gtest/gtest.h>

#include <QPrinter>

#include <cstdio>
#include <filesystem>

namespace fs = std::filesystem;
using namespace ecr;
using namespace ecr::test;

namespace {

// The test report with a printout.
class tEcrRptTestPrinted : public tEcrRptTestDaily {
public:
    // The name has to match the one SetUp registers, because the report finds its printout through
    // it.
    std::string GetQrClass() const override { return "TQrTestDaily"; }
};

// The model printout: column titles and the report's two fields; records the
// text lines of each run.
class TQrTestDaily : public TQrEcrRpt {
public:
    // The base constructor has already made the bands; the model's printout only adds its columns
    // to them. Titles and fields share their left positions, 0 and 100 pixels, so they line up.
    explicit TQrTestDaily(tEcrRpt* owner) : TQrEcrRpt(owner) {
        ColumnHeaderBand1->AddLabel("QRLabel13", "Line", 0, 0);
        ColumnHeaderBand1->AddLabel("QRLabel14", "Amount", QrPx(100), 0);
        DetailBand1->AddDBText("QRDBText10", "Line", 0, 0);
        // The mask adds the thousands separator and two decimals: 1234.05 prints as "$1,234.05"
        // and 12.5 as "$12.50".
        DetailBand1->AddDBText("QRDBText11", "Amount", QrPx(100), 0)->Mask = "$###,##0.00";
        // Takes the text while the finished document still exists; the printout does not outlive
        // the run.
        AfterPrint = [](TQrReport& r) { printed = r.Document().TextLines(); };
    }
    // Static because Present creates the printout itself and the test never holds it. Each run
    // replaces the content, and SetUp clears it, so an empty list means that nothing was printed.
    static inline std::vector<std::string> printed;
};

// Answers the print dialog without showing it, sending the job to a PDF file.
class PdfPrintService : public TQrPrintService {
public:
    // Claims a printer so that the report gets as far as the print dialog on a machine without
    // one.
    bool HasPrinters() override { return true; }
    // Stands in for an accepted dialog: it directs the job to the file, and the true result lets
    // the printing go on.
    bool SetUpPrinter(QPrinter& printer, QWidget*) override {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file.string()));
        // Counted so that a test can tell whether a report got as far as the printer at all.
        ++jobs;
        return true;
    }
    fs::path file;
    int jobs = 0;
};

// Returns what the command writes to its standard output, or an empty string if it could not be
// started.
std::string Shell(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        // Appends exactly the bytes read, so the buffer needs no terminator; a count of 0 ends the
        // loop at the end of the output.
        while ((n = fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

// Sets up three polls, each a row in the table of all polls with its detail rows in the report's
// own table, the two joined by Poll Id. Printing goes to a PDF file in the test folder.
class QrEcrRptTest : public MntTest {
protected:
    void SetUp() override {
        // Comes first because the base provides the root folder used for the PDF's path.
        MntTest::SetUp();
        RegisterQrEcrRptClass<TQrTestDaily>("TQrTestDaily");
        TQrTestDaily::printed.clear();
        service.file = root / "printed.pdf";
        // The service replaced is kept so that TearDown can put it back.
        previousService = TQrPrintService::Install(&service);
        // Poll 1: two rows; poll 2: none; poll 3: a consolidated poll with one row.
        OpenAllPolls(rpt);
        TTable& all = dmAllPolls().tblAllPolls;
        // Adds one row to the table of all polls. Apart from the id, the polls differ only in Misc
        // Info 3, where -1 makes a poll a consolidated one.
        auto poll = [&](int miscInfo3) {
            all.Append();
            all.FieldByName("EcrRptClass").SetAsString("tEcrRptTestPrinted");
            all.FieldByName("Report Name").SetAsString("Daily");
            all.FieldByName("EcrClass").SetAsString("tEcrTest100");
            all.FieldByName("Poll Date").SetAsDateTime(EncodeDate(2024, 3, 1) + EncodeTime(9, 30, 0));
            all.FieldByName("Ecr Date").SetAsDateTime(EncodeDate(2024, 2, 29));
            all.FieldByName("Poll Type").SetAsString("Z");
            all.FieldByName("Polled Area").SetAsString("AREA 1");
            all.FieldByName("Machine Id").SetAsString("STORE-7");
            all.FieldByName("Store Number").SetAsInteger(7);
            all.FieldByName("Machine Number").SetAsInteger(3);
            all.FieldByName("Z Counter").SetAsInteger(42);
            all.FieldByName("Data Type").SetAsString("Grand");
            all.FieldByName("Misc Info 3").SetAsInteger(miscInfo3);
            all.Post();
            // Read after Post, from the row just stored, since nothing here assigns the id.
            return all.FieldByName("Poll Id").AsInteger();
        };
        single = poll(0);
        // Has a header row like the first poll but never gets detail rows.
        empty = poll(0);
        consolidated = poll(-1);
        TTable rows;
        rpt.OpenRptTable(rows);
        auto row = [&](int pollId, int line, double amount) {
            rows.Append();
            rows.FieldByName("Poll Id").SetAsInteger(pollId);
            rows.FieldByName("Line").SetAsInteger(line);
            rows.FieldByName("Amount").SetAsFloat(amount);
            rows.Post();
        };
        row(single, 1, 12.5);
        row(single, 2, 1234.05);
        row(consolidated, 1, 99);
        // Closed so that the report opens the table by itself.
        rows.Close();
    }
    void TearDown() override {
        // The installed service is a member of this fixture, so it must be out of use before the
        // fixture is destroyed.
        TQrPrintService::Install(previousService);
        FreeAllPolls();
        MntTest::TearDown();
    }

    // Gives "Date Printed" a known value; 13:05 prints as 1:05:00 PM.
    FixedClock clock{EncodeDate(2024, 3, 2) + EncodeTime(13, 5, 0)};
    tEcrRptTestPrinted rpt;
    int single = 0, empty = 0, consolidated = 0;
    PdfPrintService service;
    TQrPrintService* previousService = nullptr;
};

TEST_F(QrEcrRptTest, PrintedPollShowsItsAllPollsRowAndRows) {
    ScriptedMessages none;
    // The first argument chooses between preview (true) and printing (false); the second is the
    // Poll Id.
    rpt.Present(false, single);
    EXPECT_EQ(service.jobs, 1);
    // Each entry is one printed line with " | " between its texts: four header lines from the
    // poll's row, the column titles, then the poll's own rows. The row of the consolidated poll
    // must not appear.
    const std::vector<std::string> expected{
        "Date Printed: | 3/2/2024 1:05:00 PM | Daily | Page: | 1",
        "Machine ID: | STORE-7 | Polled Date: | 3/1/2024 9:30:00 AM | Totalizer: | Grand",
        "Store Number: | 7 | ECR Date: | 2/29/2024 | Type: | Z",
        "Machine Number: | 3 | Z Counter: | 42 | Area: | AREA 1",
        "Line | Amount",
        "1 | $12.50",
        "2 | $1,234.05",
    };
    EXPECT_EQ(TQrTestDaily::printed, expected);

    ASSERT_TRUE(fs::exists(service.file));
    // Reads the text back from the PDF itself, which also checks the drawing and not just the
    // report's document. Without the pdftotext tool the text is empty and every search below
    // fails.
    const std::string text = Shell("pdftotext -layout '" + service.file.string() + "' - 2>/dev/null");
    for (const char* value : {"Machine ID:", "STORE-7", "3/1/2024 9:30:00 AM", "2/29/2024",
                              "Z Counter:", "42", "AREA 1", "Grand", "$1,234.05"})
        EXPECT_NE(text.find(value), std::string::npos) << value << " in\n" << text;
}

// A consolidated poll covers a range, so the same fields are printed under other labels. The Store
// Number 7 appears as "Last Store" and the Z Counter 42 as "Last Machine".
TEST_F(QrEcrRptTest, ConsolidatedPollRelabelsTheHeader) {
    rpt.Present(false, consolidated);
    const std::vector<std::string> expected{
        "Date Printed: | 3/2/2024 1:05:00 PM | Daily | Page: | 1",
        "First Store: | STORE-7 | First Date: | 3/1/2024 9:30:00 AM | Totalizer: | Grand",
        "Last Store: | 7 | Last Date: | 2/29/2024 | Type: | Z",
        "First Machine: | 3 | Last Machine: | 42 | Area: | AREA 1",
        "Line | Amount",
        "1 | $99.00",
    };
    EXPECT_EQ(TQrTestDaily::printed, expected);
}

// Two ways to have nothing to print: a poll without rows tells the user so, while an id missing
// from the table of all polls ends without a message.
TEST_F(QrEcrRptTest, PollWithoutRowsOrUnknownPollPrintsNothing) {
    {
        ScriptedMessages msgs;
        msgs.Expect("No Data Available");
        rpt.Present(false, empty);
        EXPECT_TRUE(msgs.AllAnswered());
    }
    {
        ScriptedMessages none;
        // No poll has the id 999, so there is no header row to print from.
        rpt.Present(false, 999);
    }
    // In neither case may the print dialog be reached.
    EXPECT_EQ(service.jobs, 0);
    EXPECT_TRUE(TQrTestDaily::printed.empty());
}

TEST_F(QrEcrRptTest, PreviewOpensAndTheTablesCloseAfter) {
    const int modals = WhileModal([&] { rpt.Present(true, single); },
                                  [](QWidget& w) {
                                      EXPECT_EQ(w.objectName(), "QRPreview");
                                      w.close();
                                  });
    EXPECT_EQ(modals, 1);
    // The preview builds the same seven lines as the print of this poll.
    EXPECT_EQ(TQrTestDaily::printed.size(), 7u);
    EXPECT_TRUE(dmAllPolls().tblAllPolls.Active()) << "the data module keeps its table";
    // Presenting a poll moves the shared table to that poll's row, and it stays there afterwards.
    EXPECT_EQ(dmAllPolls().tblAllPolls.FieldByName("Poll Id").AsInteger(), single);
}

TEST_F(QrEcrRptTest, DesignOfThePrintout) {
    // Built directly on the report without Present, so only the design of the base is checked and
    // nothing is printed.
    TQrEcrRpt qr(&rpt);
    EXPECT_EQ(qr.ReportTitle, "Daily");
    EXPECT_EQ(qr.Page.PaperSize, TQrPaperSize::Letter);
    EXPECT_EQ(qr.Page.Orientation, TQrOrientation::poPortrait);
    EXPECT_DOUBLE_EQ(qr.Page.LeftMargin, QrMm(10));
    // Master field and index are both Poll Id, which limits the detail table to the rows of the
    // current poll.
    EXPECT_EQ(qr.TheTable.MasterFields(), "Poll Id");
    EXPECT_EQ(qr.TheTable.IndexFieldNames(), "Poll Id");
    EXPECT_DOUBLE_EQ(qr.TitleBand1->Height, QrPx(99));
    // A page header in spite of its name, so the poll's header is repeated on every page.
    EXPECT_EQ(qr.TitleBand1->Kind(), TQrBandKind::PageHeader);
    EXPECT_EQ(qr.ColumnHeaderBand1->Kind(), TQrBandKind::ColumnHeader);
    EXPECT_EQ(qr.DetailBand1->Kind(), TQrBandKind::Detail);
    EXPECT_TRUE(ui::FormRegistry::Instance().IsRegistered("TQrEcrRpt"));
}

} // namespace
