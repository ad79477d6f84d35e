#pragma once
// The environment of the 750 printout tests: the report environment, the
// printouts registered, printing sent to a PDF file without a dialog, and the
// text lines of each printed run.
#include "platform/print/QrRender.h"
#include "tests/models/sharp750/reports/Rpt750TestSupport.h"

#include <string>
#include <vector>

namespace ecr::test::rpt750 {

class PdfPrintService : public TQrPrintService {
public:
    bool HasPrinters() override { return true; }
    bool SetUpPrinter(QPrinter& printer, QWidget* parent) override;
    std::string file;
    int jobs = 0;
};

class PrintoutTest : public Rpt750Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Appends the poll's row of all polls and answers its poll id.
    int AddPoll(tEcrRpt& rpt, int miscInfo3 = 0, const std::string& ecrClass = "tEcrSharp750RAC1A");
    // Appends report rows of the poll (field texts by name).
    void AddRows(tEcrRpt& rpt, int pollId, const std::vector<TFieldValues>& rows);
    // Prints the poll through the report's printing and answers the text lines.
    std::vector<std::string> Print(tEcrRpt& rpt, int pollId);
    // The lines after the page header (the base's four lines and "Polled Register:").
    static std::vector<std::string> Body(const std::vector<std::string>& lines);

    PdfPrintService service;
    TQrPrintService* previousService = nullptr;
    std::vector<std::string> lines;
    bool zeroSkip = true;
};

} // namespace ecr::test::rpt750
