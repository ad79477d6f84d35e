/*
 * Supplies the setup shared by the 450 tests: it registers the model, gives the machine a
 * tEcrSharp450 and builds received blocks as framed text for the decoding tests.
 */
#include "tests/models/sharp450/Sharp450TestSupport.h"

#include "tests/sim/SharpImage.h"

namespace ecr::test {

std::string ReceivedHeader(int fileNumber, int tableNumber, int records, const std::vector<int>& byteWidths) {
    return sim::Frame("0" + sim::HeaderBlock(fileNumber, tableNumber, records, 1, 2, byteWidths));
}

std::string ReceivedData(int number, const std::string& records, bool last) {
    return sim::Frame("0" + sim::DataBlock(number, last, records));
}

void Sharp450Test::RegisterModel() {
    RegisterSharp450();
}

std::unique_ptr<tEcr> Sharp450Test::NewEcr() {
    return std::make_unique<tEcrSharp450>();
}

void Sharp450Test::SetUp() {
    SharpModelTest::SetUp();
    // Taken after the base SetUp, which prepares the machine; model is a plain pointer and owns
    // nothing.
    model = machine.FEcr();
}

void Sharp450Test::AddFileAlloc(int fileNumber, int tableNumber, int records, std::vector<int> widths) {
    AddFileAllocRow("tEcrPrgSharp450FileAlloc", fileNumber, tableNumber, records, 1, 9, widths);
}

} // namespace ecr::test
