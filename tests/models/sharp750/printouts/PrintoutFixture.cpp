#include "tests/models/sharp750/printouts/PrintoutFixture.h"

#include "core/framework/AllPolls.h"
#include "core/framework/EcrRpt.h"
#include "models/sharp750/forms/Sharp750Forms.h"
#include "models/sharp750/forms/Sharp750Printouts.h"
#include "platform/db/Table.h"

#include <QPrinter>

namespace ecr::test::rpt750 {

bool PdfPrintService::SetUpPrinter(QPrinter& printer, QWidget*) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file));
    ++jobs;
    return true;
}

void PrintoutTest::SetUp() {
    Rpt750Test::SetUp();
    RegisterSharp750Forms();
    service.file = (root / "printed.pdf").string();
    previousService = TQrPrintService::Install(&service);
    zeroSkip = PrintZeroSkip;
    Sharp750PrintoutObserver() = [this](TQrEcrRpt& qr) {
        qr.AfterPrint = [this](TQrReport& r) { lines = r.Document().TextLines(); };
    };
}

void PrintoutTest::TearDown() {
    Sharp750PrintoutObserver() = {};
    PrintZeroSkip = zeroSkip;
    TQrPrintService::Install(previousService);
    Rpt750Test::TearDown();
}

int PrintoutTest::AddPoll(tEcrRpt& rpt, int miscInfo3, const std::string& ecrClass) {
    OpenAllPolls(rpt);
    TTable& all = dmAllPolls().tblAllPolls;
    all.Append();
    all.FieldByName("EcrRptClass").SetAsString(rpt.ClassName());
    all.FieldByName("Report Name").SetAsString(rpt.RptName());
    all.FieldByName("EcrClass").SetAsString(ecrClass);
    all.FieldByName("Machine Id").SetAsString("REG1");
    all.FieldByName("Misc Data 1").SetAsString("Stand Alone Register");
    all.FieldByName("Misc Info 3").SetAsInteger(miscInfo3);
    all.Post();
    return all.FieldByName("Poll Id").AsInteger();
}

void PrintoutTest::AddRows(tEcrRpt& rpt, int pollId, const std::vector<TFieldValues>& rows) {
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

std::vector<std::string> PrintoutTest::Print(tEcrRpt& rpt, int pollId) {
    lines.clear();
    rpt.Present(false, pollId);
    return lines;
}

std::vector<std::string> PrintoutTest::Body(const std::vector<std::string>& lines) {
    return lines.size() > 5 ? std::vector<std::string>(lines.begin() + 5, lines.end())
                            : std::vector<std::string>{};
}

} // namespace ecr::test::rpt750
