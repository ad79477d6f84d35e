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

void Rpt750Test::SetUp() {
    Sharp750Test::SetUp();
    RegisterRpt750Test();
    RegisterMachineUnit();
    RegisterSharpAllPolls();
    machine.MachineId = "REG1";
    machine.MachineNumber = 1;
    machine.SetEcr(std::make_unique<tEcrSharp750RAC1A>());
    model = machine.FEcr();
}

void Rpt750Test::TearDown() {
    machine.SetEcr(nullptr);
    SetAllPollsRowWriter({});
    SetEcrRptHooks({});
    FreeAllPolls();
    DoneMachineUnit();
    Sharp750Test::TearDown();
}

void Rpt750Test::SetRows(tEcrPrg& prg, const std::vector<TFieldValues>& rows) {
    TTable& t = prg.OpenPrgTable();
    t.EmptyTable();
    for (const TFieldValues& row : rows) {
        t.Append();
        for (const auto& [f, v] : row)
            t.FieldByName(f).SetAsString(v);
        t.Post();
    }
    t.First();
}

void Rpt750Test::Decode(tEcrRpt& rpt, const std::vector<std::string>& blocks) {
    TTable t;
    rpt.OpenRptTable(t);
    rpt.BlkCnt = 0;
    try {
        for (const std::string& b : blocks) {
            tEcrBuf buf{};
            std::copy(b.begin(), b.end(), buf.begin());
            rpt.BlkLen = static_cast<int32_t>(b.size());
            ++rpt.BlkCnt;
            rpt.RptBufToTbl(t, buf);
        }
    } catch (...) {
        t.Close();
        throw;
    }
    t.Close();
}

std::vector<std::string> Rpt750Test::Rows(tEcrRpt& rpt, const std::vector<std::string>& fields) {
    TTable t;
    rpt.OpenRptTable(t);
    std::vector<std::string> out;
    for (t.First(); !t.Eof(); t.Next()) {
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i)
            line += (i ? "|" : "") + t.FieldByName(fields[i]).AsString();
        out.push_back(line);
    }
    t.Close();
    return out;
}

std::string Rpt750Test::LastAllPollsRow(const std::vector<std::string>& fields) {
    TTable& t = dmAllPolls().tblAllPolls;
    dmAllPolls().OpenAllPolls(GetDataAlias(), ttParadox);
    t.Last();
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? "|" : "") + t.FieldByName(fields[i]).AsString();
    t.Close();
    return line;
}

} // namespace ecr::test::rpt750
