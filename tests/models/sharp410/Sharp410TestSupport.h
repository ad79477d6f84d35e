#pragma once
// The environment of the 410 and 420 model tests: the data alias on the test's
// data folder, the built table-definition library and the models registered;
// helpers that send a whole table, encode one row and decode one record.
#include "core/framework/Globals.h"
#include "core/framework/TableScan.h"
#include "models/sharp410/EcrPrgSharp410.h"
#include "models/sharp410/EcrSharp410.h"
#include "tests/support/TempEnv.h"

#include <functional>
#include <string>
#include <vector>

namespace ecr::test {

class Sharp410Test : public TempEnvTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The model's table of that class (it must exist).
    tEcrPrgSharp410& Prg(tEcr& model, const std::string& className);
    // Empties the table and appends `rows` rows, each set by `fill` (row index).
    void FillRows(tEcrPrg& prg, int rows, const std::function<void(TDataSet&, int)>& fill);
    // The blocks of a whole send: BufFromTbl from block number 0 until it answers 0.
    std::vector<std::string> SendBlocks(tEcrPrg& prg);
    // The record the table's first row encodes to (in a buffer of "0").
    std::string EncodeFirstRow(tEcrPrg& prg);
    // Decodes one received record (`record`, as sent) into a new row of the
    // emptied table, through a received block of one record, and leaves the
    // table on it.
    TDataSet& DecodeRecord(tEcrPrgSharp410& prg, const std::string& record);
    // Receives a header block and then one data block per entry of `chunks`
    // (the record characters of that block) into the emptied table.
    TTable& ReceiveBlocks(tEcrPrgSharp410& prg, const std::vector<std::string>& chunks, bool empty = true);
};

} // namespace ecr::test
