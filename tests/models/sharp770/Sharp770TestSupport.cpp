#include "tests/models/sharp770/Sharp770TestSupport.h"

#include "core/framework/AllPolls.h"
#include "core/framework/AllPollsSharp.h"
#include "core/framework/Ecr.h"
#include "core/framework/Globals.h"
#include "core/framework/TableScan.h"
#include "core/framework/sharp/EcrRptSharp.h"
#include "core/objects/Streamable.h"
#include "platform/base/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "tests/sim/SharpImage.h"

#include <cstdio>
#include <stdexcept>

namespace ecr::test {

using namespace ecr::layout;

TTableDef tEcrPrgSharp770TestPair::TableDefinition() const {
    return {{}, {{"Hi", pxShort}, {"Lo", pxShort}}, {}};
}

const TRecordLayout* tEcrPrgSharp770TestPair::RecordLayout() const {
    static const TRecordLayout layout("TestPair770", {Bcd(0, 1, "Hi"), Bcd(1, 1, "Lo")});
    return &layout;
}

std::string HeaderBlock(const std::vector<int>& byteWidths, int fileNumber, int firstBlock) {
    return sim::Frame("0" + sim::HeaderBlock(fileNumber, 1, 1, firstBlock, 2, byteWidths));
}

std::string DataBlock(int number, const std::string& records, bool last, bool ram) {
    std::string prefix = sim::DataBlock(number, last, "");
    if (ram)
        prefix += "00";
    return sim::Frame("0" + prefix + records);
}

void Sharp770Test::SetUp() {
    TempEnvTest::SetUp();
    UnloadTableScanDll();
    WriteFileBytes(EngineConfigPath(), std::string("[SYSTEM]\nDLLPath=") + TBLSCN_DIR + "\n");
    Session().AddStandardAlias(GetDataAlias(), dataDir);
    RegisterSharp770();
    static const bool registered = [] {
        TEcrModelTable table;
        table.prgs = {EcrClass<tEcrPrgSharp770TestPair, tEcrPrgSharp770>()};
        RegisterEcrModels(table);
        return true;
    }();
    (void)registered;
    RegisterMachineUnit();
    RegisterSharpAllPolls();
    machine.MachineId = "REG1";
    machine.MachineNumber = 1;
    machine.SetEcr(std::make_unique<tEcrSharp770>());
    model = dynamic_cast<tEcrSharp770*>(machine.FEcr());
}

void Sharp770Test::TearDown() {
    machine.SetEcr(nullptr);
    SetAllPollsRowWriter({});
    SetEcrRptHooks({});
    FreeAllPolls();
    DoneMachineUnit();
    CloseProgDatabase();
    CloseObjectDatabase();
    UnloadTableScanDll();
    TempEnvTest::TearDown();
}

tEcrPrgSharp770TestPair& Sharp770Test::AddPair(uint8_t code) {
    auto prg = std::make_unique<tEcrPrgSharp770TestPair>();
    prg->Code = code;
    tEcrPrgSharp770TestPair& ref = *prg;
    model->AddPrg(std::move(prg));
    return ref;
}

void Sharp770Test::FillPairs(tEcrPrg& prg, int rows) {
    TTable& t = prg.OpenPrgTable();
    t.EmptyTable();
    t.Database().StartTransaction();
    for (int i = 0; i < rows; ++i) {
        t.Append();
        t.FieldByName("Hi").SetAsInteger(i / 10 % 10);
        t.FieldByName("Lo").SetAsInteger(i % 10);
        t.Post();
    }
    t.Database().Commit();
}

void Sharp770Test::AddFileAlloc(int fileNumber, int tableNumber, int records, int first, int max,
                                std::vector<int> widths) {
    TTable& t = Prg("tEcrPrgSharp770FileAlloc").OpenPrgTable();
    t.Append();
    t.FieldByName("File Number").SetAsInteger(fileNumber);
    t.FieldByName("Table Number").SetAsInteger(tableNumber);
    t.FieldByName("Records").SetAsInteger(records);
    t.FieldByName("First Block").SetAsInteger(first);
    t.FieldByName("Max Block").SetAsInteger(max);
    for (int k = 0; k < 48; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "Field %02d", k);
        t.FieldByName(name).SetAsInteger(k < static_cast<int>(widths.size()) ? widths[static_cast<size_t>(k)]
                                                                             : 0);
    }
    t.Post();
}

std::vector<std::string> Sharp770Test::SendBlocks(tEcrPrg& prg) {
    std::vector<std::string> blocks;
    TTable& t = prg.OpenPrgTable();
    int blkNo = 0;
    for (int guard = 0; guard < 1000; ++guard) {
        tEcrBuf buf{};
        int blkLen = 0;
        prg.BufFromTbl(buf, blkNo, blkLen, t);
        if (blkLen <= 0)
            break;
        blocks.emplace_back(buf.data(), static_cast<size_t>(blkLen));
    }
    return blocks;
}

void Sharp770Test::Receive(tEcrPrg& prg, const std::vector<std::string>& blocks) {
    TTable& t = prg.OpenPrgTable();
    t.EmptyTable();
    prg.BlkCnt = 0;
    for (const std::string& b : blocks) {
        tEcrBuf buf{};
        std::copy(b.begin(), b.end(), buf.begin());
        prg.BlkLen = static_cast<int32_t>(b.size());
        ++prg.BlkCnt;
        prg.BufToTbl(t, buf);
    }
    t.First();
}

void Sharp770Test::SetRows(tEcrPrg& prg, const std::vector<TFieldValues>& rows) {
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

std::vector<std::string> Sharp770Test::PrgRows(tEcrPrg& prg, const std::vector<std::string>& fields) {
    TTable& t = prg.OpenPrgTable();
    std::vector<std::string> out;
    for (t.First(); !t.Eof(); t.Next()) {
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i)
            line += (i ? "|" : "") + t.FieldByName(fields[i]).AsString();
        out.push_back(line);
    }
    t.First();
    return out;
}

void Sharp770Test::Decode(tEcrRpt& rpt, const std::vector<std::string>& blocks) {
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

std::vector<std::string> Sharp770Test::Rows(tEcrRpt& rpt, const std::vector<std::string>& fields) {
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

std::string Sharp770Test::LastAllPollsRow(const std::vector<std::string>& fields) {
    TTable& t = dmAllPolls().tblAllPolls;
    dmAllPolls().OpenAllPolls(GetDataAlias(), ttParadox);
    t.Last();
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? "|" : "") + t.FieldByName(fields[i]).AsString();
    t.Close();
    return line;
}

tEcrPrg& Sharp770Test::Prg(const std::string& className) {
    tEcrPrg* p = model->FindPrgByClass(className);
    if (!p)
        throw std::runtime_error("the model has no " + className);
    return *p;
}

tEcrRpt& Sharp770Test::Rpt(const std::string& className) {
    tEcrRpt* r = model->FindRptByClass(className);
    if (!r)
        throw std::runtime_error("the model has no " + className);
    return *r;
}

} // namespace ecr::test
