#pragma once
// The environment the Sharp model tests share: the data alias on the test's
// data folder, the built table-definition library, the machine and all-polls
// units registered and a machine holding the model; the model's tables filled,
// sent and received as the link does, and their rows as text.
#include "core/framework/Machine.h"
#include "core/framework/sharp/EcrSharp.h"
#include "platform/base/DateTime.h"
#include "platform/db/Table.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/FixedClock.h"
#include "tests/support/TempEnv.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace ecr::test {

using TFieldValues = std::vector<std::pair<std::string, std::string>>;

// `n` characters "0".
std::string Zeros(int n);
// A text as the image holds it: two hexadecimal digits a character, "0" after.
std::string TextImage(const std::string& text, int chars);

// The geometry a Sharp model answers.
struct TSharpGeometry {
    const char* modelName;
    int blkMaxBytes;
    int ptrnStrLen;
    int ramFlByteSz;
    int ramFileExtraBytes;
    int headerBytes;
    const char* fileAllocPrg;
};
// Expects the model under the manufacturer "Sharp" with that geometry.
void ExpectSharpGeometry(const tEcrSharp& model, const TSharpGeometry& expected);
// Expects the model of class `cls` offered under Sharp and asking no ROM
// version: choosing it answers the model itself.
void ExpectChosenAsItIs(tEcr& model, TClassRef cls);

class SharpModelTest : public EngineTest {
protected:
    // Registers the model's classes (after the data alias, before the units).
    virtual void RegisterModel() = 0;
    // The model the machine holds.
    virtual std::unique_ptr<tEcr> NewEcr() = 0;

    void SetUp() override;
    void TearDown() override;

    tEcrPrg& Prg(const std::string& className);
    tEcrRpt& Rpt(const std::string& className);
    // Empties the program's table and appends one row per entry (values as text).
    void SetRows(tEcrPrg& prg, const std::vector<TFieldValues>& rows);
    // The current record's texts of the fields `row` names.
    static TFieldValues ReadFields(TDataSet& t, const TFieldValues& row);
    // Empties a table of the two-field test class, then appends rows whose
    // records read "00", "01", ... (row i: i mod 100).
    static void FillPairs(tEcrPrg& prg, int rows);
    // Appends a row to the file-allocation table of `className` (widths in bytes).
    void AddFileAllocRow(const std::string& className, int fileNumber, int tableNumber, int records,
                         int first, int max, const std::vector<int>& widths);
    // The blocks of a whole send: BufFromTbl from block number 0 until it answers 0.
    std::vector<std::string> SendBlocks(tEcrPrg& prg);
    // Empties the program's table, then hands it the blocks as a receive does (block 1 first).
    void Receive(tEcrPrg& prg, const std::vector<std::string>& blocks);
    // Decodes the blocks into the report's table as the report's reading of a work file does.
    void Decode(tEcrRpt& rpt, const std::vector<std::string>& blocks);
    // The rows of a table: the fields' texts joined by "|".
    static std::vector<std::string> Rows(TDataSet& t, const std::vector<std::string>& fields);
    std::vector<std::string> PrgRows(tEcrPrg& prg, const std::vector<std::string>& fields);
    std::vector<std::string> RptRows(tEcrRpt& rpt, const std::vector<std::string>& fields);
    // The fields of the newest row of all polls, joined by "|".
    std::string LastAllPollsRow(const std::vector<std::string>& fields);

    tMachine machine;
};

} // namespace ecr::test
