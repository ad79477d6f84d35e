#include "tests/models/sharp450/Sharp450TestSupport.h"

#include "core/framework/AllPolls.h"
#include "core/framework/AllPollsSharp.h"
#include "core/framework/Globals.h"
#include "core/framework/TableScan.h"
#include "core/framework/sharp/EcrRptSharp.h"
#include "platform/base/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/Session.h"
#include "tests/sim/SharpImage.h"

#include <cstdio>
#include <stdexcept>

namespace ecr::test {

std::string ReceivedHeader(int fileNumber, int tableNumber, int records, const std::vector<int>& byteWidths) {
    return sim::Frame("0" + sim::HeaderBlock(fileNumber, tableNumber, records, 1, 2, byteWidths));
}

std::string ReceivedData(int number, const std::string& records, bool last) {
    return sim::Frame("0" + sim::DataBlock(number, last, records));
}

void Sharp450Test::SetUp() {
    TempEnvTest::SetUp();
    UnloadTableScanDll();
    WriteFileBytes(EngineConfigPath(), std::string("[SYSTEM]\nDLLPath=") + TBLSCN_DIR + "\n");
    Session().AddStandardAlias(GetDataAlias(), dataDir);
    RegisterSharp450();
    RegisterMachineUnit();
    RegisterSharpAllPolls();
    machine.MachineId = "REG1";
    machine.MachineNumber = 1;
    machine.SetEcr(std::make_unique<tEcrSharp450>());
    model = machine.FEcr();
}

void Sharp450Test::TearDown() {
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

tEcrPrg& Sharp450Test::Prg(const std::string& className) {
    tEcrPrg* p = model->FindPrgByClass(className);
    if (!p)
        throw std::runtime_error("the model has no " + className);
    return *p;
}

tEcrRpt& Sharp450Test::Rpt(const std::string& className) {
    tEcrRpt* r = model->FindRptByClass(className);
    if (!r)
        throw std::runtime_error("the model has no " + className);
    return *r;
}

void Sharp450Test::SetRows(tEcrPrg& prg, const std::vector<TFieldValues>& rows) {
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

void Sharp450Test::AddFileAlloc(int fileNumber, int tableNumber, int records, std::vector<int> widths) {
    TTable& t = Prg("tEcrPrgSharp450FileAlloc").OpenPrgTable();
    t.Append();
    t.FieldByName("File Number").SetAsInteger(fileNumber);
    t.FieldByName("Table Number").SetAsInteger(tableNumber);
    t.FieldByName("Records").SetAsInteger(records);
    t.FieldByName("First Block").SetAsInteger(1);
    t.FieldByName("Max Block").SetAsInteger(9);
    for (int k = 0; k < 48; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "Field %02d", k);
        t.FieldByName(name).SetAsInteger(k < static_cast<int>(widths.size()) ? widths[static_cast<size_t>(k)]
                                                                             : 0);
    }
    t.Post();
}

std::vector<std::string> Sharp450Test::SendBlocks(tEcrPrg& prg) {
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

void Sharp450Test::Receive(tEcrPrg& prg, const std::vector<std::string>& blocks) {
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

void Sharp450Test::Decode(tEcrRpt& rpt, const std::vector<std::string>& blocks) {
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

std::vector<std::string> Sharp450Test::Rows(TDataSet& t, const std::vector<std::string>& fields) {
    std::vector<std::string> out;
    for (t.First(); !t.Eof(); t.Next()) {
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i)
            line += (i ? "|" : "") + t.FieldByName(fields[i]).AsString();
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> Sharp450Test::RptRows(tEcrRpt& rpt, const std::vector<std::string>& fields) {
    TTable t;
    rpt.OpenRptTable(t);
    std::vector<std::string> out = Rows(t, fields);
    t.Close();
    return out;
}

std::string Sharp450Test::LastAllPollsRow(const std::vector<std::string>& fields) {
    TTable& t = dmAllPolls().tblAllPolls;
    dmAllPolls().OpenAllPolls(GetDataAlias(), ttParadox);
    t.Last();
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? "|" : "") + t.FieldByName(fields[i]).AsString();
    t.Close();
    return line;
}

} // namespace ecr::test
