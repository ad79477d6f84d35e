/*
 * Supplies the two-digit test table's definition and record layout, and writes file-allocation
 * rows and the message expected when an allocation is missing.
 */
#include "tests/models/SharpTestPair.h"

#include "platform/db/DataSet.h"

#include <cstdio>

namespace ecr::test {

using namespace ecr::layout;

TTableDef PairTableDefinition() {
    return {{}, {{"Hi", pxShort}, {"Lo", pxShort}}, {}};
}

const TRecordLayout* PairRecordLayout() {
    // Built on the first call and kept until the program ends, so the pointer stays valid for
    // every test table.
    static const TRecordLayout layout("TestPair", {Bcd(0, 1, "Hi"), Bcd(1, 1, "Lo")});
    return &layout;
}

std::string UnknownAllocationText(int file, const std::string& cause) {
    return "The register's allocation of file " + std::to_string(file) + " is not known" + cause +
           ". Receive the file allocations or the table from the register first";
}

// Widths {52, 18} set "Field 00" to 52, "Field 01" to 18 and the remaining slots to 0; widths past
// `slots` are ignored.
void AppendFileAllocRow(TTable& t, int fileNumber, int tableNumber, int records, int first, int max,
                        const std::vector<int>& widths, int slots) {
    t.Append();
    t.FieldByName("File Number").SetAsInteger(fileNumber);
    t.FieldByName("Table Number").SetAsInteger(tableNumber);
    t.FieldByName("Records").SetAsInteger(records);
    t.FieldByName("First Block").SetAsInteger(first);
    t.FieldByName("Max Block").SetAsInteger(max);
    for (int k = 0; k < slots; ++k) {
        char name[24];
        std::snprintf(name, sizeof name, "Field %02d", k);
        t.FieldByName(name).SetAsInteger(k < static_cast<int>(widths.size()) ? widths[static_cast<size_t>(k)]
                                                                             : 0);
    }
    t.Post();
}

} // namespace ecr::test
