#pragma once
// The environment of the 700 model tests: the shared Sharp model environment
// with the 700 registered, a machine holding a tEcrSharp700, and a small table
// class on the 700 base of two one-digit fields ("Hi", "Lo": a record of
// 2 characters) whose name and program code a test sets.
#include "models/sharp700/EcrSharp700.h"
#include "platform/db/Table.h"
#include "tests/models/SharpModelTest.h"
#include "tests/models/SharpTestPair.h"

#include <memory>
#include <string>
#include <vector>

namespace ecr::test {

class tEcrPrgSharp700TestPair : public tTestPairOn<tEcrPrgSharp700> {
public:
    int GetPrgRecSize() const override { return 2; }
};

void RegisterSharp700TestClasses();

class Sharp700Test : public SharpModelTest {
protected:
    void RegisterModel() override;
    std::unique_ptr<tEcr> NewEcr() override;

    // A test table added to `model` (which owns it).
    tEcrPrgSharp700TestPair& AddPair(tEcr& model, uint8_t code = 0x30);
    // Appends a file-allocation row to the model's file-allocation table (widths in bytes).
    void AddFileAlloc(tEcr& model, int fileNumber, int tableNumber, int records, int first, int max,
                      std::vector<int> widths);
    // Hands `blocks` to the table's BufToTbl as blocks 1, 2, ... of a receive
    // (the table neither emptied first nor moved to its first row after).
    void Receive(tEcrPrg& prg, const std::vector<std::string>& blocks);
};

// `v` as two upper-case hexadecimal digits.
std::string Hex2(int v);

} // namespace ecr::test
