#pragma once
// The environment of the 410 and 420 report tests: a machine with a model, the
// table of all polls, blocks framed as the link stores them, and the rows a
// poll left in its report table.
#include "models/sharp410/Sharp410Reports.h"
#include "tests/models/sharp410/Sharp410TestSupport.h"

#include <memory>
#include <string>
#include <vector>

namespace ecr::test {

// A received header block and a received data block, framed as stored.
std::string ReportHeader(int records = 1);
std::string ReportData(int number, const std::string& records, bool last = true);
// Two hexadecimal characters a character.

class Sharp410ReportTest : public Sharp410Test {
protected:
    void SetUp() override;

    // The machine's model becomes `ecr`.
    void UseModel(std::unique_ptr<tEcr> ecr);
    // The model's report or table of that suffix ("Daily", "Cashier").
    tEcrRptSharp410& Rpt(const std::string& suffix);
    tEcrPrgSharp410& Table(const std::string& suffix);
    // The rows of the report's latest poll: the fields' texts joined by "|".
    std::vector<std::string> Rows(tEcrRpt& rpt, const std::vector<std::string>& fields);
    // Current Z counters 10, 20, ... 70 and the SRV parameter "Fractional Quantity".
    void SetZCounters();
    void SetFractional(bool on);

    tEcr* model = nullptr;
};

} // namespace ecr::test
