#include "tests/models/sharp770/forms/Sharp770PrintFixture.h"

#include "core/framework/AllPolls.h"
#include "core/framework/EcrRpt.h"
#include "core/framework/Globals.h"
#include "models/sharp750/forms/Sharp750Printouts.h"
#include "models/sharp770/forms/Sharp770Forms.h"
#include "platform/db/Table.h"

#include <QPrinter>

namespace ecr::test {

bool PdfPrintService::SetUpPrinter(QPrinter& printer, QWidget*) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file));
    return true;
}

void Sharp770FormsTest::SetUp() {
    Sharp770Test::SetUp();
    RegisterSharp770Forms();
    service.file = (root / "printed.pdf").string();
    previousService = TQrPrintService::Install(&service);
    zeroSkip = PrintZeroSkip;
    Sharp750PrintoutObserver() = [this](TQrEcrRpt& qr) {
        qr.AfterPrint = [this](TQrReport& r) { lines = r.Document().TextLines(); };
    };
}

void Sharp770FormsTest::TearDown() {
    Sharp750PrintoutObserver() = {};
    PrintZeroSkip = zeroSkip;
    TQrPrintService::Install(previousService);
    Sharp770Test::TearDown();
}

int Sharp770FormsTest::AddPoll(tEcrRpt& rpt, int miscInfo3) {
    dmAllPolls().OpenAllPolls(GetDataAlias(), ttParadox);
    TTable& all = dmAllPolls().tblAllPolls;
    all.Append();
    all.FieldByName("EcrRptClass").SetAsString(rpt.ClassName());
    all.FieldByName("Report Name").SetAsString(rpt.RptName());
    all.FieldByName("EcrClass").SetAsString("tEcrSharp770");
    all.FieldByName("Machine Id").SetAsString("REG1");
    all.FieldByName("Misc Data 1").SetAsString("Stand Alone Register");
    all.FieldByName("Misc Info 3").SetAsInteger(miscInfo3);
    all.Post();
    return all.FieldByName("Poll Id").AsInteger();
}

void Sharp770FormsTest::AddRows(tEcrRpt& rpt, int pollId, const std::vector<TFieldValues>& rows) {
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

std::vector<std::string> Sharp770FormsTest::PrintBody(tEcrRpt& rpt, int pollId) {
    lines.clear();
    rpt.Present(false, pollId);
    return lines.size() > 5 ? std::vector<std::string>(lines.begin() + 5, lines.end()) : lines;
}

} // namespace ecr::test
