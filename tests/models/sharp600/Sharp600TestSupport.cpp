/*
 * Registers the 600 model and then the two-field test class, and supplies the models and rows that
 * the fixture's tests work on.
 */
#include "tests/models/sharp600/Sharp600TestSupport.h"

#include "core/framework/Ecr.h"

namespace ecr::test {

void RegisterSharp600TestClasses() {
    RegisterSharp600();
    TEcrModelTable table;
    table.prgs = {EcrClass<tEcrPrgSharp600TestPair, tEcrPrgSharp600>()};
    RegisterEcrModels(table);
}

void Sharp600Test::RegisterModel() {
    RegisterSharp600TestClasses();
}

std::unique_ptr<tEcr> Sharp600Test::NewEcr() {
    return std::make_unique<tEcrSharp600>();
}

tEcrPrgSharp600TestPair& Sharp600Test::AddPair(tEcr& model, uint8_t code) {
    return AddTestPair<tEcrPrgSharp600TestPair>(model, code);
}

void Sharp600Test::AddFileAlloc(tEcr& model, int fileNumber, int tableNumber, int records, int first, int max,
                                std::vector<int> widths) {
    // The lookup result is used unchecked, so the model passed in must already have its
    // file-allocation class.
    AppendFileAllocRow(model.FindPrgByClass("tEcrPrgSharp600FileAlloc")->OpenPrgTable(), fileNumber,
                       tableNumber, records, first, max, widths, 80);
}

} // namespace ecr::test
