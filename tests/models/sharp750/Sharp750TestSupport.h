#pragma once
// The environment of the 750 model tests: the shared Sharp model environment
// with the 750 registered, a machine holding a tEcrSharp750, and a small table
// class of two one-digit fields ("Hi", "Lo": a record of 2 characters) whose
// program code, default record count and key-text answer a test sets.
#include "core/framework/Globals.h"
#include "core/framework/TableScan.h"
#include "models/sharp750/EcrPrgSharp750.h"
#include "models/sharp750/EcrSharp750.h"
#include "platform/base/Paths.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "tests/models/SharpModelTest.h"

#include <memory>
#include <string>
#include <vector>

namespace ecr::test {

class tEcrPrgSharp750TestPair : public tEcrPrgSharp750 {
public:
    std::string PrgName() const override { return "Pairs"; }
    uint8_t PrgCode() const override { return Code; }
    int GetDfltNumRecs() const override { return DfltNumRecs; }
    bool HasKeyText() const override { return KeyText; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;

    uint8_t Code = 0x30;
    int DfltNumRecs = 1;
    bool KeyText = false;
};

// A model of the 3300's geometry for the 750 tables it creates: RAM programs
// carry two more characters ahead of their records.
class tEcrSharpTestWide : public tEcrSharp {
public:
    std::string ModelName() const override { return "Wide"; }
    std::int16_t BlkMaxBytes() const override { return 992; }
    int RAMFileExtraBytes() const override { return 2; }
    int GetNumOfHeaderBytes() const override { return 184; }
    std::string GetFileAllocPrgName() const override { return "tEcrPrgSharp750FileAlloc"; }
};

void RegisterSharp750TestClasses();

class Sharp750Test : public SharpModelTest {
protected:
    void RegisterModel() override;
    std::unique_ptr<tEcr> NewEcr() override;

    // A test table added to `model` (which owns it).
    tEcrPrgSharp750TestPair& AddPair(tEcr& model, uint8_t code = 0x30);
    // Empties the table, then appends rows whose records read "00", "01", ... (row i: i mod 100).
    void FillPairs(tEcrPrg& prg, int rows);
    // Appends a file-allocation row to the model's file-allocation table (widths in bytes).
    void AddFileAlloc(tEcr& model, int fileNumber, int tableNumber, int records, int first, int max,
                      std::vector<int> widths);
};

} // namespace ecr::test
