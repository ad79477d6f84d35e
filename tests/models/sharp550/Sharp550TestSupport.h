#pragma once
// The environment of the 550 model tests: the shared Sharp model environment
// with the 550 registered (its object data alias too) and a machine holding a
// tEcrSharp550RAC1E, and the blocks of a transfer as the link stores them.
#include "core/framework/Globals.h"
#include "core/framework/Machine.h"
#include "core/framework/TableScan.h"
#include "models/sharp550/EcrPrgSharp550.h"
#include "models/sharp550/EcrRptSharp550.h"
#include "models/sharp550/EcrSharp550.h"
#include "platform/db/Table.h"
#include "tests/models/SharpModelTest.h"
#include "tests/support/TempEnv.h"

#include <string>
#include <utility>
#include <vector>

namespace ecr::test {

// A stored frame: start-of-text, sequence digit, the register's block, two check characters, CR.
std::string Frame(const std::string& block);
// A received header block of the 550 (widths in register bytes, slots 0 to 15).
std::string HeaderFrame(int fileNumber, const std::vector<int>& byteWidths);
// A received data block: "0000", the record count, the last-block mark, the records.
std::string DataFrame(int records, const std::string& images, bool last = true);

class Sharp550Test : public SharpModelTest {
protected:
    void RegisterModel() override;
    std::unique_ptr<tEcr> NewEcr() override;
    void SetUp() override;

    template <class R> R& Rpt() {
        auto* r = dynamic_cast<R*>(model->FindRptByClass(ClassOf<R>()->Name()));
        if (!r)
            throw std::runtime_error("the model has no " + ClassOf<R>()->Name());
        return *r;
    }

    // Appends a row of the file-allocation table (widths in register bytes).
    void AddFileAlloc(int fileNumber, int first, int max, const std::vector<int>& byteWidths);

    tEcr* model = nullptr;
};

} // namespace ecr::test
