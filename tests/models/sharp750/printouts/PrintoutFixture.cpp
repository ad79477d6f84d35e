#include "tests/models/sharp750/printouts/PrintoutFixture.h"

#include "core/framework/EcrRpt.h"
#include "models/sharp750/forms/Sharp750Forms.h"
#include "models/sharp750/forms/Sharp750Printouts.h"

namespace ecr::test::rpt750 {

void PrintoutTest::SetUp() {
    Rpt750Test::SetUp();
    RegisterSharp750Forms();
    printing.Start(root);
    Sharp750PrintoutObserver() = [this](TQrEcrRpt& qr) {
        qr.AfterPrint = [this](TQrReport& r) { lines = r.Document().TextLines(); };
    };
}

void PrintoutTest::TearDown() {
    Sharp750PrintoutObserver() = {};
    printing.Stop();
    Rpt750Test::TearDown();
}

int PrintoutTest::AddPoll(tEcrRpt& rpt, int miscInfo3, const std::string& ecrClass) {
    return AddPrintoutPoll(rpt, miscInfo3, ecrClass);
}

std::vector<std::string> PrintoutTest::Print(tEcrRpt& rpt, int pollId) {
    lines.clear();
    rpt.Present(false, pollId);
    return lines;
}

} // namespace ecr::test::rpt750
