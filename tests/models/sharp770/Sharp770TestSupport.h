#pragma once
// The environment of the 770 model tests: the data alias on the test's data
// folder, the built table-definition library, the 770 and the table of all
// polls registered (the 3300 classes the 770 lists with it), a machine holding a tEcrSharp770, and a small
// table class of two one-digit fields ("Hi", "Lo": a record of 2 characters) whose program code, record count
// and extra-width answer a test sets.
#include "core/framework/Machine.h"
#include "models/sharp770/EcrPrgSharp770.h"
#include "models/sharp770/EcrSharp770.h"
#include "tests/support/TempEnv.h"

#include <string>
#include <utility>
#include <vector>

namespace ecr::test {

class tEcrPrgSharp770TestPair : public tEcrPrgSharp770 {
public:
    std::string PrgName() const override { return "Pairs"; }
    uint8_t PrgCode() const override { return Code; }
    int GetDfltNumRecs() const override { return DfltNumRecs; }
    int MaxRecsInBlk() const override { return MaxRecs > 0 ? MaxRecs : tEcrPrgSharp770::MaxRecsInBlk(); }
    bool HasExtraFieldWidth() const override { return ExtraWidth; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;

    uint8_t Code = 0x30;
    int DfltNumRecs = 1;
    int MaxRecs = 0;
    bool ExtraWidth = false;
};

using TFieldValues = std::vector<std::pair<std::string, std::string>>;

class Sharp770Test : public TempEnvTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A test table added to the model (which owns it).
    tEcrPrgSharp770TestPair& AddPair(uint8_t code = 0x30);
    // Empties the table, then appends rows whose records read "00", "01", ... (row i: i mod 100).
    void FillPairs(tEcrPrg& prg, int rows);
    // Appends a row to the model's file-allocation table (widths in bytes).
    void AddFileAlloc(int fileNumber, int tableNumber, int records, int first, int max,
                      std::vector<int> widths);
    // The blocks of a whole send: BufFromTbl from block number 0 until it answers 0.
    std::vector<std::string> SendBlocks(tEcrPrg& prg);
    // Hands the blocks to the program as a receive does, numbered from 1 (the table is emptied first).
    void Receive(tEcrPrg& prg, const std::vector<std::string>& blocks);
    // Empties the program's table and appends one row per entry.
    void SetRows(tEcrPrg& prg, const std::vector<TFieldValues>& rows);
    // The program's rows: the fields' texts joined by "|".
    std::vector<std::string> PrgRows(tEcrPrg& prg, const std::vector<std::string>& fields);

    // Decodes the blocks as the report's reading of a work file does.
    void Decode(tEcrRpt& rpt, const std::vector<std::string>& blocks);
    // The report table's rows: the fields' texts joined by "|".
    std::vector<std::string> Rows(tEcrRpt& rpt, const std::vector<std::string>& fields);
    // The fields of the newest row of all polls, joined by "|".
    std::string LastAllPollsRow(const std::vector<std::string>& fields);

    tEcrPrg& Prg(const std::string& className);
    tEcrRpt& Rpt(const std::string& className);

    tMachine machine;
    tEcrSharp770* model = nullptr;
};

// Received blocks as the link stores them (STX, sequence digit, body, check digits, CR).
// A header block (widths in bytes) and a data block (10 characters before the records, 12 for a RAM file).
std::string HeaderBlock(const std::vector<int>& byteWidths, int fileNumber = 0x51, int firstBlock = 1);
std::string DataBlock(int number, const std::string& records, bool last = true, bool ram = false);

} // namespace ecr::test
