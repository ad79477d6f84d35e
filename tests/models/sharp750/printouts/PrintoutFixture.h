#pragma once
// The environment of the 750 printout tests: the report environment, the
// printouts registered, printing sent to a PDF file without a dialog, and the
// text lines of each printed run.
#include "tests/models/PrintoutTestSupport.h"
#include "tests/models/sharp750/reports/Rpt750TestSupport.h"

#include <string>
#include <vector>

namespace ecr::test::rpt750 {

class PrintoutTest : public Rpt750Test, protected TPrintoutCapture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Appends the poll's row of all polls and answers its poll id.
    int AddPoll(tEcrRpt& rpt, int miscInfo3 = 0, const std::string& ecrClass = "tEcrSharp750RAC1A");
    static std::vector<std::string> Body(const std::vector<std::string>& lines) {
        return PrintoutBody(lines);
    }
};

} // namespace ecr::test::rpt750
