#pragma once
// What the Sharp printout tests share: printing sent to a PDF file without a
// dialog, a poll's row of all polls and its report rows, a printout built from
// a model's layout table and the text lines it prints.
#include "core/forms/QrEcrRpt.h"
#include "core/framework/EcrRpt.h"
#include "platform/base/DateTime.h"
#include "platform/print/QrRender.h"
#include "tests/models/SharpModelTest.h"
#include "tests/support/FixedClock.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace ecr::test {

// Prints to `file` as PDF without a dialog; the default printer too when `asDefault`.
class PdfPrintService : public TQrPrintService {
public:
    bool HasPrinters() override { return true; }
    bool SetUpPrinter(QPrinter& printer, QWidget* parent) override;
    bool UseDefaultPrinter(QPrinter& printer) override;

    std::string file;
    bool asDefault = false;
    int jobs = 0; // the printers set up
};

// While a test runs: printing to "printed.pdf" in the test's folder through
// `service`; the print service and the zero-skip choice put back after.
class TPdfPrinting {
public:
    void Start(const std::filesystem::path& folder);
    void Stop();

    PdfPrintService service;

private:
    TQrPrintService* previous_ = nullptr;
    bool zeroSkip_ = true;
};

// A fixture's printing of report printouts: to PDF as TPdfPrinting does, the
// text lines of each printed run kept through the family's printout observer.
class TPrintoutCapture {
protected:
    // Printing to "printed.pdf" in `folder`; `observer` gets each printout made. The clock
    // stands at the widest date and time (12/31/2026 12:59:59 PM), so that the headers' dates
    // and times are printed as wide as they ever are, whatever the hour of the run.
    void StartPrinting(const std::filesystem::path& folder, std::function<void(TQrEcrRpt&)>& observer);
    // Empties the observer and puts the printing back.
    void StopPrinting();
    // Presents the poll through the report's printing, without a preview; answers the lines printed.
    std::vector<std::string> Print(tEcrRpt& rpt, int pollId);

    TPdfPrinting printing;
    std::vector<std::string> lines;

private:
    test::SettableClock clock_{EncodeDateTime({2026, 12, 31, 12, 59, 59, 0})};
    std::function<void(TQrEcrRpt&)>* observer_ = nullptr;
};

// Appends the poll's row of all polls (opened as the report opens it) and
// answers its poll id. An empty text, or no "Misc Info 3", leaves the field null.
int AddPrintoutPoll(tEcrRpt& rpt, std::optional<int> miscInfo3, const std::string& ecrClass = "",
                    const std::string& miscData1 = "Stand Alone Register", const std::string& miscData2 = "",
                    const std::string& machineId = "REG1");
// Appends report rows of the poll (field texts by name); fields not named stay null.
void AddRows(tEcrRpt& rpt, int pollId, const std::vector<TFieldValues>& rows);
// Whether one of the lines holds `text`.
bool HasLine(const std::vector<std::string>& lines, const std::string& text);
// The lines after the page header (the base's four lines and "Polled Register:").
std::vector<std::string> PrintoutBody(const std::vector<std::string>& lines);
// Prints the poll through the printout, without a preview, and answers its text lines.
std::vector<std::string> PrintedLines(TQrEcrRpt& qr, int pollId);

// The printout `Qr` of the report from the layout of its printout class in
// `layouts` (the last one named so); throws when there is none.
template <class Qr, class Layout>
std::unique_ptr<Qr> LayoutPrintout(tEcrRpt& rpt, const std::vector<Layout>& layouts) {
    const Layout* layout = nullptr;
    for (const Layout& l : layouts)
        if (rpt.GetQrClass() == l.className)
            layout = &l;
    if (!layout)
        throw std::runtime_error("no printout for " + rpt.ClassName());
    return std::make_unique<Qr>(&rpt, *layout);
}

} // namespace ecr::test
