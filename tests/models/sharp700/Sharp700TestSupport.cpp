/*
 * Registers the 700's classes together with the test table class and creates the model for the
 * machine; the helpers add test tables and file-allocation rows or feed received blocks to a
 * table.
 */
#include "tests/models/sharp700/Sharp700TestSupport.h"

#include "core/framework/Ecr.h"
#include "core/framework/sharp/SharpCodecs.h"

#include <cstdio>

namespace ecr::test {

void RegisterSharp700TestClasses() {
    RegisterSharp700();
    TEcrModelTable table;
    table.prgs = {EcrClass<tEcrPrgSharp700TestPair, tEcrPrgSharp700>()};
    RegisterEcrModels(table);
}

void Sharp700Test::RegisterModel() {
    RegisterSharp700TestClasses();
}

std::unique_ptr<tEcr> Sharp700Test::NewEcr() {
    return std::make_unique<tEcrSharp700>();
}

tEcrPrgSharp700TestPair& Sharp700Test::AddPair(tEcr& model, uint8_t code) {
    return AddTestPair<tEcrPrgSharp700TestPair>(model, code);
}

void Sharp700Test::AddFileAlloc(tEcr& model, int fileNumber, int tableNumber, int records, int first, int max,
                                std::vector<int> widths) {
    // The 700 model keeps its file allocations under the 600's class name, so the lookup uses
    // that.
    AppendFileAllocRow(model.FindPrgByClass("tEcrPrgSharp600FileAlloc")->OpenPrgTable(), fileNumber,
                       tableNumber, records, first, max, widths, 80);
}

void Sharp700Test::Receive(tEcrPrg& prg, const std::vector<std::string>& blocks) {
    TTable& t = prg.OpenPrgTable();
    prg.BlkCnt = 0;
    for (const std::string& b : blocks) {
        tEcrBuf buf = MakeEcrBuf(b);
        // Length and number are set before BufToTbl, so it finds those of the block in hand,
        // counted from 1.
        prg.BlkLen = static_cast<int32_t>(b.size());
        ++prg.BlkCnt;
        prg.BufToTbl(t, buf);
    }
}

std::string Hex2(int v) {
    char s[8];
    std::snprintf(s, sizeof s, "%02X", v);
    return s;
}

} // namespace ecr::test
