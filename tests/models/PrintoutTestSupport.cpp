/*
 * Captures what a report prints as text lines, with no dialog shown. A poll row is added first,
 * and its id then ties the report rows to it and selects what is printed. Between start and stop,
 * a fixture swaps the global print service and clock and hooks each printout through the observer,
 * so that a finished run leaves its lines in the fixture. A printout already at hand can instead
 * be run alone, under a service that declines to print.
 */
#include "tests/models/PrintoutTestSupport.h"

#include "platform/ui/testing/TextFit.h"

#include "platform/print/QrRender.h"

#include "core/framework/AllPolls.h"
#include "platform/db/Table.h"

#include <QPrinter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace ecr::test {

bool PdfPrintService::SetUpPrinter(QPrinter& printer, QWidget*) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file));
    ++jobs;
    return true;
}

bool PdfPrintService::UseDefaultPrinter(QPrinter& printer) {
    // Going through the same setup sends the default printer's output to the file too, and counts
    // it as a job.
    return asDefault ? SetUpPrinter(printer, nullptr) : TQrPrintService::UseDefaultPrinter(printer);
}

void TPdfPrinting::Start(const std::filesystem::path& folder) {
    service.file = (folder / "printed.pdf").string();
    // The service installed before is kept, as stopping has to put it back.
    previous_ = TQrPrintService::Install(&service);
    zeroSkip_ = PrintZeroSkip;
}

void TPdfPrinting::Stop() {
    // With ECRPOLL_SHOTS naming a folder, the printed file is kept there under the test's name.
    const char* shots = std::getenv("ECRPOLL_SHOTS");
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // The error code keeps file system failures from throwing, so a copy that fails does not stop
    // the restoring below.
    std::error_code ec;
    if (shots && *shots && test && std::filesystem::exists(service.file, ec)) {
        std::filesystem::create_directories(shots, ec);
        std::filesystem::copy_file(service.file,
                                   std::filesystem::path(shots) /
                                       (std::string(test->test_suite_name()) + "." + test->name() + ".pdf"),
                                   std::filesystem::copy_options::overwrite_existing, ec);
    }
    PrintZeroSkip = zeroSkip_;
    TQrPrintService::Install(previous_);
}

int AddPrintoutPoll(tEcrRpt& rpt, std::optional<int> miscInfo3, const std::string& ecrClass,
                    const std::string& miscData1, const std::string& miscData2,
                    const std::string& machineId) {
    // The table of all polls is shared through its data module and must be open before a row is
    // appended.
    OpenAllPolls(rpt);
    TTable& all = dmAllPolls().tblAllPolls;
    all.Append();
    all.FieldByName("EcrRptClass").SetAsString(rpt.ClassName());
    all.FieldByName("Report Name").SetAsString(rpt.RptName());
    const std::pair<const char*, const std::string*> texts[] = {{"EcrClass", &ecrClass},
                                                                {"Machine Id", &machineId},
                                                                {"Misc Data 1", &miscData1},
                                                                {"Misc Data 2", &miscData2}};
    // Empty texts are skipped rather than written, which keeps the field null instead of holding
    // an empty string.
    for (const auto& [field, text] : texts)
        if (!text->empty())
            all.FieldByName(field).SetAsString(*text);
    if (miscInfo3)
        all.FieldByName("Misc Info 3").SetAsInteger(*miscInfo3);
    all.Post();
    // The id is not set here; it is read back from the row just posted, which is still the current
    // one.
    return all.FieldByName("Poll Id").AsInteger();
}

void AddRows(tEcrRpt& rpt, int pollId, const std::vector<TFieldValues>& rows) {
    TTable t;
    rpt.OpenRptTable(t);
    for (const TFieldValues& row : rows) {
        t.Append();
        // Every row carries the poll's id, which links it to the row of all polls.
        t.FieldByName("Poll Id").SetAsInteger(pollId);
        for (const auto& [f, v] : row)
            t.FieldByName(f).SetAsString(v);
        t.Post();
    }
    t.Close();
}

bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
    return std::any_of(lines.begin(), lines.end(),
                       [&](const std::string& l) { return l.find(text) != std::string::npos; });
}

std::vector<std::string> PrintoutBody(const std::vector<std::string>& lines) {
    // With five lines or fewer the result is empty, which also keeps the iterator from running
    // past the end; seven lines give the last two.
    return lines.size() > 5 ? std::vector<std::string>(lines.begin() + 5, lines.end())
                            : std::vector<std::string>{};
}

void TPrintoutCapture::StartPrinting(const std::filesystem::path& folder,
                                     std::function<void(TQrEcrRpt&)>& observer) {
    // The clock is set before anything prints, so headers that read it come out the same on every
    // run.
    Clock::Install(&clock_);
    printing.Start(folder);
    observer_ = &observer;
    // The observer only hooks the printout; the lines are taken later, when its printing is over.
    // Both callbacks hold this fixture's address, and the observer itself is kept by pointer, so
    // it must live until printing is stopped.
    observer = [this](TQrEcrRpt& qr) {
        qr.AfterPrint = [this](TQrReport& r) {
            lines = r.Document().TextLines();
            // Every band, the poll's header included: each text within its box and clear of the next.
            ui::test::ExpectTextFits(r.Document(), r.Name());
        };
    };
}

void TPrintoutCapture::StopPrinting() {
    // The check lets this run even if printing was never started. Emptying the observer drops the
    // callback that points to this fixture.
    if (observer_)
        *observer_ = {};
    observer_ = nullptr;
    printing.Stop();
    Clock::Install(nullptr);
}

std::vector<std::string> TPrintoutCapture::Print(tEcrRpt& rpt, int pollId) {
    // Cleared first, so that a run that prints nothing answers no lines instead of those of the
    // run before.
    lines.clear();
    rpt.Present(false, pollId);
    return lines;
}

namespace {
// No printer is chosen: the print dialog is declined, the printout's lines are still captured.
class TDeclinedPrint : public TQrPrintService {
public:
    bool SetUpPrinter(QPrinter&, QWidget*) override { return false; }
    bool UseDefaultPrinter(QPrinter&) override { return false; }
};
} // namespace

std::vector<std::string> PrintedLines(TQrEcrRpt& qr, int pollId) {
    std::vector<std::string> lines;
    qr.AfterPrint = [&lines](TQrReport& r) { lines = r.Document().TextLines(); };
    TDeclinedPrint declined;
    // The declining service is a local, so the previous one has to be back in place before this
    // function returns.
    TQrPrintService* previous = TQrPrintService::Install(&declined);
    qr.PresentPoll(pollId, false);
    TQrPrintService::Install(previous);
    return lines;
}

} // namespace ecr::test
