#pragma once
// The environment of the 550 model tests: the data alias on the test's data
// folder, the built table-definition library, the 550 registered, a machine
// holding a tEcrSharp550RAC1E, the table of all polls, and the blocks of a
// transfer as the link stores them.
#include "core/framework/Globals.h"
#include "core/framework/Machine.h"
#include "core/framework/TableScan.h"
#include "models/sharp550/EcrPrgSharp550.h"
#include "models/sharp550/EcrRptSharp550.h"
#include "models/sharp550/EcrSharp550.h"
#include "platform/db/Table.h"
#include "tests/support/TempEnv.h"

#include <string>
#include <utility>
#include <vector>

namespace ecr::test {

using TFieldValues = std::vector<std::pair<std::string, std::string>>;

// A stored frame: start-of-text, sequence digit, the register's block, two check characters, CR.
std::string Frame(const std::string& block);
// A received header block of the 550 (widths in register bytes, slots 0 to 15).
std::string HeaderFrame(int fileNumber, const std::vector<int>& byteWidths);
// A received data block: "0000", the record count, the last-block mark, the records.
std::string DataFrame(int records, const std::string& images, bool last = true);

class Sharp550Test : public TempEnvTest {
protected:
    void SetUp() override;
    void TearDown() override;

    tEcrPrg& Prg(const std::string& className);
    template <class R> R& Rpt() {
        auto* r = dynamic_cast<R*>(model->FindRptByClass(ClassOf<R>()->Name()));
        if (!r)
            throw std::runtime_error("the model has no " + ClassOf<R>()->Name());
        return *r;
    }

    // Appends a row of the file-allocation table (widths in register bytes).
    void AddFileAlloc(int fileNumber, int first, int max, const std::vector<int>& byteWidths);
    // Empties the program's table and appends one row per entry (values as text).
    void SetRows(tEcrPrg& prg, const std::vector<TFieldValues>& rows);
    // The blocks of a whole send: BufFromTbl from block number 0 until it answers 0.
    std::vector<std::string> SendBlocks(tEcrPrg& prg);
    // Empties the table, then decodes the stored blocks as a receive does (block 1 first).
    void Receive(tEcrPrg& prg, const std::vector<std::string>& blocks);
    // The table's rows: the fields' texts joined by "|".
    std::vector<std::string> Rows(TDataSet& t, const std::vector<std::string>& fields);
    std::vector<std::string> PrgRows(tEcrPrg& prg, const std::vector<std::string>& fields);

    // Reports: the blocks decoded as a reading of a work file does.
    void Decode(tEcrRpt& rpt, const std::vector<std::string>& blocks);
    std::vector<std::string> RptRows(tEcrRpt& rpt, const std::vector<std::string>& fields);
    std::string LastAllPollsRow(const std::vector<std::string>& fields);

    tMachine machine;
    tEcr* model = nullptr;
};

} // namespace ecr::test
