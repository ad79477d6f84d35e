#pragma once
// The environment of the 450 model tests: the data alias on the test's data
// folder, the built table-definition library, the table of all polls, the 450
// registered and a machine holding a tEcrSharp450; blocks as the link stores them.
#include "core/framework/Machine.h"
#include "models/sharp450/EcrSharp450.h"
#include "platform/db/Table.h"
#include "tests/support/TempEnv.h"

#include <string>
#include <utility>
#include <vector>

namespace ecr::test {

using TFieldValues = std::vector<std::pair<std::string, std::string>>;

// A received header block (widths in bytes) and a received data block, framed as stored.
std::string ReceivedHeader(int fileNumber, int tableNumber, int records, const std::vector<int>& byteWidths);
std::string ReceivedData(int number, const std::string& records, bool last = true);

class Sharp450Test : public TempEnvTest {
protected:
    void SetUp() override;
    void TearDown() override;

    tEcrPrg& Prg(const std::string& className);
    tEcrRpt& Rpt(const std::string& className);
    // Empties the program's table and appends one row per entry.
    void SetRows(tEcrPrg& prg, const std::vector<TFieldValues>& rows);
    // Appends a row to the model's file-allocation table (widths in bytes).
    void AddFileAlloc(int fileNumber, int tableNumber, int records, std::vector<int> widths);
    // The blocks of a whole send: BufFromTbl from block number 0 until it answers 0.
    std::vector<std::string> SendBlocks(tEcrPrg& prg);
    // Receives the blocks into the program's table as the work-file reader does.
    void Receive(tEcrPrg& prg, const std::vector<std::string>& blocks);
    // Decodes the blocks into the report's table as the report's work-file reader does.
    void Decode(tEcrRpt& rpt, const std::vector<std::string>& blocks);
    // The rows of a table: the fields' texts joined by "|".
    std::vector<std::string> Rows(TDataSet& t, const std::vector<std::string>& fields);
    std::vector<std::string> RptRows(tEcrRpt& rpt, const std::vector<std::string>& fields);
    // The fields of the newest row of all polls, joined by "|".
    std::string LastAllPollsRow(const std::vector<std::string>& fields);

    tMachine machine;
    tEcr* model = nullptr;
};

} // namespace ecr::test
