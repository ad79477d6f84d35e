/*
 * Readies the 770 forms and captured printing for a test, and stops printing before the base
 * fixture is torn down.
 */
#include "tests/models/sharp770/forms/Sharp770PrintFixture.h"

#include "core/framework/EcrRpt.h"
#include "core/framework/Globals.h"
#include "models/sharp750/forms/Sharp750Printouts.h"
#include "models/sharp770/forms/Sharp770Forms.h"

namespace ecr::test {

void Sharp770FormsTest::SetUp() {
    Sharp770Test::SetUp();
    RegisterSharp770Forms();
    StartPrinting(root, Sharp750PrintoutObserver());
}

void Sharp770FormsTest::TearDown() {
    StopPrinting();
    Sharp770Test::TearDown();
}

int Sharp770FormsTest::AddPoll(tEcrRpt& rpt, int miscInfo3) {
    return AddPrintoutPoll(rpt, miscInfo3, "tEcrSharp770");
}

std::vector<std::string> Sharp770FormsTest::PrintBody(tEcrRpt& rpt, int pollId) {
    Print(rpt, pollId);
    // Eight lines give the last three; five or fewer come back whole, so a short printout stays
    // visible.
    return lines.size() > 5 ? std::vector<std::string>(lines.begin() + 5, lines.end()) : lines;
}

} // namespace ecr::test
