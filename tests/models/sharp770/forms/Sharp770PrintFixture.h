#pragma once
// The 770 model environment with its forms registered, printing sent to a PDF
// file without a dialog and the text lines of each printed run kept.
#include "tests/models/PrintoutTestSupport.h"
#include "tests/models/sharp770/Sharp770TestSupport.h"

#include <string>
#include <vector>

namespace ecr::test {

class Sharp770FormsTest : public Sharp770Test, protected TPrintoutCapture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Appends the poll's row of all polls and answers its poll id.
    int AddPoll(tEcrRpt& rpt, int miscInfo3 = 0);
    // Prints the poll through the report and answers the lines after the page header.
    std::vector<std::string> PrintBody(tEcrRpt& rpt, int pollId);
};

} // namespace ecr::test
