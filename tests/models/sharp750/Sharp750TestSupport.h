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
#include "tests/models/SharpTestPair.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace ecr::test {

// Decodes the whole `block` as received block `blkCnt` into the program's table,
// emptied first unless `empty` is false; the table left on its first row.
void DecodeBlock(tEcrPrg& prg, const std::string& block, int blkCnt, bool empty);

class tEcrPrgSharp750TestPair : public tTestPairOn<tEcrPrgSharp750> {
public:
    bool HasKeyText() const override { return KeyText; }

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
    // Appends a file-allocation row to the model's file-allocation table (widths in bytes).
    void AddFileAlloc(tEcr& model, int fileNumber, int tableNumber, int records, int first, int max,
                      std::vector<int> widths);
    // The 750 table of class `cls` in `model`.
    static tEcrPrgSharp750& Prg750(tEcr& model, const std::string& cls);
    // One received data block of `records` (10 characters ahead, 3 after) decoded as block
    // `blkCnt`, into the table emptied first unless `empty` is false; the table left on its first row.
    static void ReceiveRecords(tEcrPrgSharp750& prg, const std::string& records, int blkCnt = 2,
                               bool empty = true);
};

// The fixture of the 750 record-layout tests: a model's tables by class, and
// blocks received into them read back as rows.
class Sharp750BlocksTest : public Sharp750Test {
protected:
    // The model's table object of that class (throws when missing).
    tEcrPrgSharp750& Prg(tEcr& model, const std::string& className) { return Prg750(model, className); }
    // Decodes `records` (whole records; 10 characters "0" ahead, three CRs after) as
    // received block `blkCnt` into the table, emptied first unless `empty` is false;
    // answers the rows in key order as "a|b|c" of `fields`.
    std::vector<std::string> Receive(tEcrPrg& prg, int blkCnt, const std::string& records,
                                     const std::vector<std::string>& fields, bool empty = true);
    // The rows of the table in its order, as "a|b|c" of `fields`.
    std::vector<std::string> Rows(tEcrPrg& prg, const std::vector<std::string>& fields) {
        return PrgRows(prg, fields);
    }
};

// A record layout case of those tests: a row set from field texts, the exact
// image it is sent as, and the fields compared after decoding that image.
struct TLayoutCase {
    const char* label;
    const char* className;
    TFieldValues fields;
    std::string image;
    std::vector<std::string> readBack; // fields compared after decoding
    std::string decoded;               // their values, "|"-separated
};

inline void PrintTo(const TLayoutCase& c, std::ostream* os) {
    *os << c.label;
}

// The fixture of the 750 table tests: besides the machine's, a model of class `Model` of their own.
template <class Model> class Sharp750ModelTest : public Sharp750Test {
protected:
    void SetUp() override {
        Sharp750Test::SetUp();
        model = std::make_unique<Model>();
    }
    void TearDown() override {
        model.reset();
        Sharp750Test::TearDown();
    }
    tEcrPrgSharp750& Prg(const std::string& cls) { return Prg750(*model, cls); }

    std::unique_ptr<Model> model;
};

} // namespace ecr::test
