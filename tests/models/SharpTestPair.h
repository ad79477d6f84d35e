#pragma once
// The small table the Sharp model tests add to a model: two one-digit fields
// ("Hi", "Lo": a record of 2 characters) on the model's table base, whose name,
// program code and default record count a test sets; and the file-allocation
// rows the tests describe a register's files with.
#include "core/framework/Ecr.h"
#include "core/framework/TableScan.h"
#include "core/framework/sharp/RecordLayout.h"
#include "platform/db/Table.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ecr::test {

TTableDef PairTableDefinition();
const TRecordLayout* PairRecordLayout();

template <class Base> class tTestPairOn : public Base {
public:
    std::string PrgName() const override { return Name; }
    uint8_t PrgCode() const override { return Code; }
    int GetDfltNumRecs() const override { return DfltNumRecs; }
    TTableDef TableDefinition() const override { return PairTableDefinition(); }
    const TRecordLayout* RecordLayout() const override { return PairRecordLayout(); }

    std::string Name = "Pairs";
    uint8_t Code = 0x30;
    int DfltNumRecs = 1;
};

// A test table of class `Pair` added to `model` (which owns it).
template <class Pair> Pair& AddTestPair(tEcr& model, uint8_t code) {
    auto prg = std::make_unique<Pair>();
    prg->Code = code;
    Pair& ref = *prg;
    model.AddPrg(std::move(prg));
    return ref;
}

// What a send says when the register's allocation of `file` is not known:
// `cause` tells what has no width.
std::string UnknownAllocationText(int file, const std::string& cause = ": its records have no width");

// Appends a row to a file-allocation table: widths in bytes in "Field 00" onwards,
// `slots` width fields in all (those past `widths` set to 0).
void AppendFileAllocRow(TTable& t, int fileNumber, int tableNumber, int records, int first, int max,
                        const std::vector<int>& widths, int slots = 48);

} // namespace ecr::test
