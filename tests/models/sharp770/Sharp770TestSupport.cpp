/*
 * Builds the register's messages as text and prepares a machine with the 770 model for the tests.
 * The block builders wrap a simulated body in a frame, and the digit helpers make the fields that
 * go into the records. The fixture registers the classes, supplies the model object and, once the
 * shared set-up has run, keeps a typed pointer to it that the table helpers use.
 */
#include "tests/models/sharp770/Sharp770TestSupport.h"

#include "core/framework/Ecr.h"
#include "core/objects/Streamable.h"
#include "platform/db/Database.h"
#include "platform/db/Table.h"
#include "tests/sim/SharpImage.h"

#include <cstdio>

namespace ecr::test {

std::string HeaderBlock(const std::vector<int>& byteWidths, int fileNumber, int firstBlock) {
    return sim::Frame("0" + sim::HeaderBlock(fileNumber, 1, 1, firstBlock, 2, byteWidths));
}

std::string DataBlock(int number, const std::string& records, bool last, bool ram) {
    std::string prefix = sim::DataBlock(number, last, "");
    if (ram)
        prefix += "00";
    return sim::Frame("0" + prefix + records);
}

void Sharp770Test::RegisterModel() {
    RegisterSharp770();
    // A function-local static runs the lambda on the first call only, so the test pair class is
    // registered once per process however many tests run.
    static const bool registered = [] {
        TEcrModelTable table;
        table.prgs = {EcrClass<tEcrPrgSharp770TestPair, tEcrPrgSharp770>()};
        RegisterEcrModels(table);
        return true;
    }();
    (void)registered;
}

std::unique_ptr<tEcr> Sharp770Test::NewEcr() {
    return std::make_unique<tEcrSharp770>();
}

void Sharp770Test::SetUp() {
    SharpModelTest::SetUp();
    // Must follow the base set-up, since the model is taken from the machine; the cast gives null
    // for any other model.
    model = dynamic_cast<tEcrSharp770*>(machine.FEcr());
}

tEcrPrgSharp770TestPair& Sharp770Test::AddPair(uint8_t code) {
    return AddTestPair<tEcrPrgSharp770TestPair>(*model, code);
}

void Sharp770Test::AddFileAlloc(int fileNumber, int tableNumber, int records, int first, int max,
                                std::vector<int> widths) {
    AddFileAllocRow("tEcrPrgSharp770FileAlloc", fileNumber, tableNumber, records, first, max, widths);
}

std::vector<std::string> Sharp770Test::PrgRows(tEcrPrg& prg, const std::vector<std::string>& fields) {
    std::vector<std::string> out = SharpModelTest::PrgRows(prg, fields);
    prg.OpenPrgTable().First();
    return out;
}

std::vector<std::string> Sharp770Test::Rows(tEcrRpt& rpt, const std::vector<std::string>& fields) {
    return RptRows(rpt, fields);
}

// Hex("AB", 6) takes both bytes and gives "414200". The unsigned char keeps bytes from 0x80 up
// within the 16-entry digit table.
std::string Hex(const std::string& text, size_t chars) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text.substr(0, chars / 2))
        out += std::string{hex[c >> 4], hex[c & 15]};
    return out + std::string(chars - out.size(), '0');
}

// The width is a minimum: Digits(42, 5) is "00042", but Digits(1234, 2) stays "1234" and would
// lengthen a record.
std::string Digits(long long v, int n) {
    char b[32];
    std::snprintf(b, sizeof b, "%0*lld", n, v);
    return b;
}

} // namespace ecr::test
