#pragma once
// The environment of the 450 model tests: the shared Sharp model environment
// with the 450 registered and a machine holding a tEcrSharp450; blocks as the
// link stores them.
#include "core/framework/Machine.h"
#include "models/sharp450/EcrSharp450.h"
#include "platform/db/Table.h"
#include "tests/models/SharpModelTest.h"
#include "tests/support/TempEnv.h"

#include <string>
#include <utility>
#include <vector>

namespace ecr::test {

// A received header block (widths in bytes) and a received data block, framed as stored.
std::string ReceivedHeader(int fileNumber, int tableNumber, int records, const std::vector<int>& byteWidths);
std::string ReceivedData(int number, const std::string& records, bool last = true);

class Sharp450Test : public SharpModelTest {
protected:
    void RegisterModel() override;
    std::unique_ptr<tEcr> NewEcr() override;
    void SetUp() override;

    // Appends a row to the model's file-allocation table (widths in bytes).
    void AddFileAlloc(int fileNumber, int tableNumber, int records, std::vector<int> widths);

    tEcr* model = nullptr;
};

} // namespace ecr::test
