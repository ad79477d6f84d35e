/*
 * Brackets each printout test: the report environment comes up first, then the forms and the print
 * capture, and teardown stops the capture before that environment goes.
 */
#include "tests/models/sharp750/printouts/PrintoutFixture.h"

#include "core/framework/EcrRpt.h"
#include "models/sharp750/forms/Sharp750Forms.h"
#include "models/sharp750/forms/Sharp750Printouts.h"

namespace ecr::test::rpt750 {

void PrintoutTest::SetUp() {
    Rpt750Test::SetUp();
    RegisterSharp750Forms();
    StartPrinting(root, Sharp750PrintoutObserver());
}

void PrintoutTest::TearDown() {
    StopPrinting();
    Rpt750Test::TearDown();
}

int PrintoutTest::AddPoll(tEcrRpt& rpt, int miscInfo3, const std::string& ecrClass) {
    return AddPrintoutPoll(rpt, miscInfo3, ecrClass);
}

} // namespace ecr::test::rpt750
