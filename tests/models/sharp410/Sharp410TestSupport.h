#pragma once
// The environment of the 410 and 420 model tests: the shared Sharp model
// environment with the models registered and a machine holding a tEcrSharp410;
// helpers that encode one row, decode one record and receive whole blocks.
#include "core/framework/Globals.h"
#include "core/framework/TableScan.h"
#include "models/sharp410/EcrPrgSharp410.h"
#include "models/sharp410/EcrSharp410.h"
#include "tests/models/SharpModelTest.h"

#include <functional>
#include <string>
#include <vector>

namespace ecr::test {

class Sharp410Test : public SharpModelTest {
protected:
    void RegisterModel() override;
    std::unique_ptr<tEcr> NewEcr() override;

    // The model's table of that class (it must exist).
    tEcrPrgSharp410& Prg(tEcr& model, const std::string& className);
    // Empties the table and appends `rows` rows, each set by `fill` (row index).
    void FillRows(tEcrPrg& prg, int rows, const std::function<void(TDataSet&, int)>& fill);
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

// `n` characters `c`.
std::string Chars(int n, char c = '0');
// `text`'s bytes as upper-case hex digits.
std::string Hex(const std::string& text);
// `s` repeated `n` times.
std::string Rep(const std::string& s, int n);

} // namespace ecr::test
