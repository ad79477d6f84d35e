#include "tests/models/sharp750/reports/Rpt750TestSupport.h"

#include "core/framework/AllPolls.h"
#include "core/framework/AllPollsSharp.h"
#include "tests/sim/SharpImage.h"

namespace ecr::test::rpt750 {

TTableDef tEcrPrgSharp750Srv::TableDefinition() const {
    return {{}, {{"Fractional Quantity", pxLogical}, {"InLine System", pxLogical}}, {}};
}

TTableDef tEcrPrgSharp750GTCurnt::TableDefinition() const {
    return {{}, {{"GT 1", pxMoney}, {"GT 2", pxMoney}, {"GT 3", pxMoney}}, {}};
}

TTableDef tEcrPrgSharp750FunctionText::TableDefinition() const {
    return {{},
            {{"Function Num", pxShort}, {"Label", pxLongInt}, {"Text", pxAlpha, 8}},
            {PrimaryIndex(1), SecondaryIndex("Label", {2}, 1, 0)}};
}

TTableDef tEcrPrgSharp750ZCounts::TableDefinition() const {
    TTableDef def;
    for (const char* f : {"Transaction Z1", "Cons Trans Z1", "Server", "Hourly", "PLU", "GLU", "Drive Thru",
                          "Transaction Z2", "Cons Trans Z2", "Daily", "Department Z1", "Department Z2"})
        def.fields.push_back({f, pxLongInt});
    return def;
}

TTableDef tEcrPrgSharp750PLUHourlyGrp::TableDefinition() const {
    return {{}, {{"Number", pxLongInt}, {"Text", pxAlpha, 16}}, {PrimaryIndex(1)}};
}

// The "0" goes in before framing, so the frame is built over it as well.
std::string HeaderBlock(const std::vector<int>& byteWidths, int firstBlock) {
    return sim::Frame("0" + sim::HeaderBlock(0x51, 1, 1, firstBlock, 2, byteWidths));
}

std::string DataBlock(int number, const std::string& records, bool last) {
    return sim::Frame("0" + sim::DataBlock(number, last, records));
}

void RegisterRpt750Test() {
    RegisterSharp750TestClasses();
    TEcrModelTable table;
    table.prgs = {EcrClass<TStandInPrg, tEcrPrgSharp750>()};
    RegisterEcrModels(table);
}

void Rpt750Test::RegisterModel() {
    Sharp750Test::RegisterModel();
    RegisterRpt750Test();
}

std::unique_ptr<tEcr> Rpt750Test::NewEcr() {
    return std::make_unique<tEcrSharp750RAC1A>();
}

void Rpt750Test::SetUp() {
    Sharp750Test::SetUp();
    model = machine.FEcr();
}

// Pads but never cuts: 7 gives "07", 12 gives "12" and 100 stays "100".
std::string Two(int n) {
    return (n < 10 ? "0" : "") + std::to_string(n);
}

} // namespace ecr::test::rpt750
