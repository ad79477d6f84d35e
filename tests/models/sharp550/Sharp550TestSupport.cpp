#include "tests/models/sharp550/Sharp550TestSupport.h"

#include "core/framework/AllPolls.h"
#include "core/framework/AllPollsSharp.h"
#include "core/framework/Ecr.h"
#include "core/framework/sharp/EcrRptSharp.h"
#include "platform/base/Paths.h"
#include "platform/db/Database.h"
#include "platform/db/Session.h"

#include <cstdio>

namespace ecr::test {

namespace {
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

void Sharp550Test::SetUp() {
    TempEnvTest::SetUp();
    UnloadTableScanDll();
    WriteFileBytes(EngineConfigPath(), std::string("[SYSTEM]\nDLLPath=") + TBLSCN_DIR + "\n");
    Session().AddStandardAlias(GetDataAlias(), dataDir);
    Session().AddStandardAlias("OD_Sharp_Data", dataDir);
    RegisterSharp550();
    RegisterMachineUnit();
    RegisterSharpAllPolls();
    machine.MachineId = "REG1";
    machine.MachineNumber = 1;
    machine.SetEcr(std::make_unique<tEcrSharp550RAC1E>());
    model = machine.FEcr();
}

void Sharp550Test::TearDown() {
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

tEcrPrg& Sharp550Test::Prg(const std::string& className) {
    tEcrPrg* p = model->FindPrgByClass(className);
    if (!p)
        throw std::runtime_error("the model has no " + className);
    return *p;
}

void Sharp550Test::AddFileAlloc(int fileNumber, int first, int max, const std::vector<int>& byteWidths) {
    TTable& t = Prg("tEcrPrgSharpFileAlloc").OpenPrgTable();
    t.Append();
    t.FieldByName("File Number").SetAsInteger(fileNumber);
    t.FieldByName("Table Number").SetAsInteger(1);
    t.FieldByName("Records").SetAsInteger(500);
    t.FieldByName("First Block").SetAsInteger(first);
    t.FieldByName("Max Block").SetAsInteger(max);
    for (int k = 0; k < 48; ++k) {
        char name[16];
        std::snprintf(name, sizeof name, "Field %02d", k);
        t.FieldByName(name).SetAsInteger(
            k < static_cast<int>(byteWidths.size()) ? byteWidths[static_cast<size_t>(k)] : 0);
    }
    t.Post();
}

void Sharp550Test::SetRows(tEcrPrg& prg, const std::vector<TFieldValues>& rows) {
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

std::vector<std::string> Sharp550Test::SendBlocks(tEcrPrg& prg) {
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

void Sharp550Test::Receive(tEcrPrg& prg, const std::vector<std::string>& blocks) {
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

std::vector<std::string> Sharp550Test::Rows(TDataSet& t, const std::vector<std::string>& fields) {
    std::vector<std::string> out;
    for (t.First(); !t.Eof(); t.Next()) {
        std::string line;
        for (std::size_t i = 0; i < fields.size(); ++i)
            line += (i ? "|" : "") + t.FieldByName(fields[i]).AsString();
        out.push_back(line);
    }
    return out;
}

std::vector<std::string> Sharp550Test::PrgRows(tEcrPrg& prg, const std::vector<std::string>& fields) {
    return Rows(prg.OpenPrgTable(), fields);
}

void Sharp550Test::Decode(tEcrRpt& rpt, const std::vector<std::string>& blocks) {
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

std::vector<std::string> Sharp550Test::RptRows(tEcrRpt& rpt, const std::vector<std::string>& fields) {
    TTable t;
    rpt.OpenRptTable(t);
    std::vector<std::string> out = Rows(t, fields);
    t.Close();
    return out;
}

std::string Sharp550Test::LastAllPollsRow(const std::vector<std::string>& fields) {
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
