/*
 * Builds the transfer text that the 550 tests feed to tables and reports, and prepares their
 * model. Header and data blocks are assembled from upper-case hex fields and then wrapped by one
 * shared framing function. The model pointer is taken from the machine, so the base setup has to
 * run first.
 */
#include "tests/models/sharp550/Sharp550TestSupport.h"

#include "platform/db/Session.h"

#include <cstdio>

namespace ecr::test {

namespace {
// The digit count is a minimum: 60 in two digits gives "3C", but 256 gives "100" and would shift
// every field after it.
std::string Hex(int value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}
} // namespace

std::string Frame(const std::string& block) {
    return "\x02"
           "0" +
           block + "00\r";
}

std::string HeaderFrame(int fileNumber, const std::vector<int>& byteWidths) {
    std::string h = "/HDR1/" + Hex(fileNumber, 2) + Hex(1, 2) + Hex(0, 4) + "000000" + Hex(1, 2) + Hex(1, 2);
    for (int i = 0; i < 16; ++i)
        h += Hex(i < static_cast<int>(byteWidths.size()) ? byteWidths[static_cast<size_t>(i)] : 0, 2);
    return Frame(h);
}

std::string DataFrame(int records, const std::string& images, bool last) {
    return Frame("0000" + Hex(records, 2) + (last ? "01" : "00") + images);
}

void Sharp550Test::RegisterModel() {
    Session().AddStandardAlias("OD_Sharp_Data", dataDir);
    RegisterSharp550();
}

std::unique_ptr<tEcr> Sharp550Test::NewEcr() {
    return std::make_unique<tEcrSharp550RAC1E>();
}

void Sharp550Test::SetUp() {
    SharpModelTest::SetUp();
    model = machine.FEcr();
}

void Sharp550Test::AddFileAlloc(int fileNumber, int first, int max, const std::vector<int>& byteWidths) {
    AddFileAllocRow("tEcrPrgSharpFileAlloc", fileNumber, 1, 500, first, max, byteWidths);
}

} // namespace ecr::test
