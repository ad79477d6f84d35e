#pragma once
// The environment of the 600 model tests: the shared Sharp model environment
// with the 600 registered, a machine holding a tEcrSharp600, and a small table
// class of two one-digit fields ("Hi", "Lo": a record of 2 characters) whose
// name, program code, pattern, default record count and extra-width answer a
// test sets.
#include "core/framework/Globals.h"
#include "models/sharp600/EcrPrgSharp600.h"
#include "models/sharp600/EcrSharp600.h"
#include "platform/db/Table.h"
#include "tests/models/SharpModelTest.h"
#include "tests/models/SharpTestPair.h"

#include <memory>
#include <string>
#include <vector>

namespace ecr::test {

class tEcrPrgSharp600TestPair : public tTestPairOn<tEcrPrgSharp600> {
public:
    int MaxRecsInBlk() const override { return MaxRecs > 0 ? MaxRecs : tEcrPrgSharp600::MaxRecsInBlk(); }
    bool HasExtraFieldWidth() const override { return ExtraWidth; }
    std::string GetPtrnStr() const override { return Pattern; }
    // Records the length of every block handed over, then stores it.
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override {
        ReceivedLens.push_back(BlkLen);
        tEcrPrgSharp600::BufToTbl(dataSet, buf);
    }

    std::vector<int> ReceivedLens;
    int MaxRecs = 0; // 0: the base's rule
    bool ExtraWidth = false;
    std::string Pattern;
};

void RegisterSharp600TestClasses();

class Sharp600Test : public SharpModelTest {
protected:
    void RegisterModel() override;
    std::unique_ptr<tEcr> NewEcr() override;

    // A test table added to `model` (which owns it).
    tEcrPrgSharp600TestPair& AddPair(tEcr& model, uint8_t code = 0x30);
    // Appends a file-allocation row to the model's file-allocation table (widths in bytes).
    void AddFileAlloc(tEcr& model, int fileNumber, int tableNumber, int records, int first, int max,
                      std::vector<int> widths);
};

} // namespace ecr::test
