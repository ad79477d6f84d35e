#include "tests/models/SharpModelTest.h"

#include "core/framework/AllPolls.h"
#include "core/framework/AllPollsSharp.h"
#include "core/framework/Ecr.h"
#include "core/framework/Globals.h"
#include "core/framework/TableScan.h"
#include "core/framework/sharp/EcrRptSharp.h"
#include "platform/base/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/Session.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace ecr::test {

namespace {

std::string Joined(TDataSet& t, const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? "|" : "") + t.FieldByName(fields[i]).AsString();
    return line;
}

} // namespace

void SharpModelTest::SetUp() {
    TempEnvTest::SetUp();
    UnloadTableScanDll();
    WriteFileBytes(EngineConfigPath(), std::string("[SYSTEM]\nDLLPath=") + TBLSCN_DIR + "\n");
    Session().AddStandardAlias(GetDataAlias(), dataDir);
    RegisterModel();
    RegisterMachineUnit();
    RegisterSharpAllPolls();
    machine.MachineId = "REG1";
    machine.MachineNumber = 1;
    machine.SetEcr(NewEcr());
}

void SharpModelTest::TearDown() {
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

tEcrPrg& SharpModelTest::Prg(const std::string& className) {
    tEcrPrg* p = machine.FEcr()->FindPrgByClass(className);
    if (!p)
        throw std::runtime_error("the model has no " + className);
    return *p;
}

tEcrRpt& SharpModelTest::Rpt(const std::string& className) {
    tEcrRpt* r = machine.FEcr()->FindRptByClass(className);
    if (!r)
        throw std::runtime_error("the model has no " + className);
    return *r;
}

void SharpModelTest::SetRows(tEcrPrg& prg, const std::vector<TFieldValues>& rows) {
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

void SharpModelTest::AddFileAllocRow(const std::string& className, int fileNumber, int tableNumber,
                                     int records, int first, int max, const std::vector<int>& widths) {
    TTable& t = Prg(className).OpenPrgTable();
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

std::vector<std::string> SharpModelTest::SendBlocks(tEcrPrg& prg) {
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

void SharpModelTest::Receive(tEcrPrg& prg, const std::vector<std::string>& blocks) {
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

void SharpModelTest::Decode(tEcrRpt& rpt, const std::vector<std::string>& blocks) {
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

std::vector<std::string> SharpModelTest::Rows(TDataSet& t, const std::vector<std::string>& fields) {
    std::vector<std::string> out;
    for (t.First(); !t.Eof(); t.Next())
        out.push_back(Joined(t, fields));
    return out;
}

std::vector<std::string> SharpModelTest::PrgRows(tEcrPrg& prg, const std::vector<std::string>& fields) {
    return Rows(prg.OpenPrgTable(), fields);
}

std::vector<std::string> SharpModelTest::RptRows(tEcrRpt& rpt, const std::vector<std::string>& fields) {
    TTable t;
    rpt.OpenRptTable(t);
    std::vector<std::string> out = Rows(t, fields);
    t.Close();
    return out;
}

std::string SharpModelTest::LastAllPollsRow(const std::vector<std::string>& fields) {
    TTable& t = dmAllPolls().tblAllPolls;
    dmAllPolls().OpenAllPolls(GetDataAlias(), ttParadox);
    t.Last();
    std::string line = Joined(t, fields);
    t.Close();
    return line;
}

} // namespace ecr::test
