#include "tests/models/sharp770/forms/Sharp770PrintFixture.h"

#include "core/framework/EcrRpt.h"
#include "core/framework/Globals.h"
#include "models/sharp750/forms/Sharp750Printouts.h"
#include "models/sharp770/forms/Sharp770Forms.h"

namespace ecr::test {

void Sharp770FormsTest::SetUp() {
    Sharp770Test::SetUp();
    RegisterSharp770Forms();
    printing.Start(root);
    Sharp750PrintoutObserver() = [this](TQrEcrRpt& qr) {
        qr.AfterPrint = [this](TQrReport& r) { lines = r.Document().TextLines(); };
    };
}

void Sharp770FormsTest::TearDown() {
    Sharp750PrintoutObserver() = {};
    printing.Stop();
    Sharp770Test::TearDown();
}

int Sharp770FormsTest::AddPoll(tEcrRpt& rpt, int miscInfo3) {
    return AddPrintoutPoll(rpt, miscInfo3, "tEcrSharp770");
}

std::vector<std::string> Sharp770FormsTest::PrintBody(tEcrRpt& rpt, int pollId) {
    lines.clear();
    rpt.Present(false, pollId);
    return lines.size() > 5 ? std::vector<std::string>(lines.begin() + 5, lines.end()) : lines;
}

} // namespace ecr::test
