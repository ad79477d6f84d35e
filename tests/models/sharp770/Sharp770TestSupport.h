#pragma once
// The environment of the 770 model tests: the shared Sharp model environment
// with the 770 registered (the 3300 classes the 770 lists with it), a machine holding a tEcrSharp770, and a
// small table class of two one-digit fields ("Hi", "Lo": a record of 2 characters) whose program code, record
// count and extra-width answer a test sets.
#include "core/framework/Machine.h"
#include "models/sharp770/EcrPrgSharp770.h"
#include "models/sharp770/EcrSharp770.h"
#include "tests/models/SharpModelTest.h"
#include "tests/models/SharpTestPair.h"
#include "tests/support/TempEnv.h"

#include <string>
#include <utility>
#include <vector>

namespace ecr::test {

class tEcrPrgSharp770TestPair : public tTestPairOn<tEcrPrgSharp770> {
public:
    int MaxRecsInBlk() const override { return MaxRecs > 0 ? MaxRecs : tEcrPrgSharp770::MaxRecsInBlk(); }
    bool HasExtraFieldWidth() const override { return ExtraWidth; }

    int MaxRecs = 0;
    bool ExtraWidth = false;
};

class Sharp770Test : public SharpModelTest {
protected:
    void RegisterModel() override;
    std::unique_ptr<tEcr> NewEcr() override;
    void SetUp() override;

    // A test table added to the model (which owns it).
    tEcrPrgSharp770TestPair& AddPair(uint8_t code = 0x30);
    // Appends a row to the model's file-allocation table (widths in bytes).
    void AddFileAlloc(int fileNumber, int tableNumber, int records, int first, int max,
                      std::vector<int> widths);
    // The program's rows: the fields' texts joined by "|" (the table left on its first row).
    std::vector<std::string> PrgRows(tEcrPrg& prg, const std::vector<std::string>& fields);
    // The report table's rows: the fields' texts joined by "|".
    std::vector<std::string> Rows(tEcrRpt& rpt, const std::vector<std::string>& fields);

    tEcrSharp770* model = nullptr;
};

// Received blocks as the link stores them (STX, sequence digit, body, check digits, CR).
// A header block (widths in bytes) and a data block (10 characters before the records, 12 for a RAM file).
std::string HeaderBlock(const std::vector<int>& byteWidths, int fileNumber = 0x51, int firstBlock = 1);
std::string DataBlock(int number, const std::string& records, bool last = true, bool ram = false);

// The first `chars` hex digits of `text`'s bytes, padded with '0' (a BCD or hex field as the register sends
// it).
std::string Hex(const std::string& text, size_t chars);
// `v` as `n` decimal digits with leading zeros.
std::string Digits(long long v, int n);

} // namespace ecr::test
