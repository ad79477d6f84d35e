/*
 * Gives the Sharp model tests a machine holding a model, and helpers that drive the model's tables
 * in memory. SetUp registers the classes and units and hands the machine a new model, whose tables
 * Prg and Rpt then find by class name. A test fills a program table, turns it into raw blocks with
 * SendBlocks, and feeds blocks back through Receive or Decode, which set the block counter and
 * length before each block. Rows and the helpers built on it turn the result into text to compare.
 */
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
#include "tests/models/SharpTestPair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace ecr::test {

namespace {

// Reads the current record only and leaves the cursor where it is. An empty field keeps its bar,
// so "1", "" and "3" read "1||3".
std::string Joined(TDataSet& t, const std::vector<std::string>& fields) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i)
        line += (i ? "|" : "") + t.FieldByName(fields[i]).AsString();
    return line;
}

} // namespace

std::string Zeros(int n) {
    return std::string(static_cast<size_t>(n), '0');
}

// Here `chars` counts digits of the image, not characters of the text: "AB" with 6 gives "414200".
// It must be at least twice the text's length, since the difference goes to Zeros as a count.
std::string TextImage(const std::string& text, int chars) {
    static const char* digits = "0123456789ABCDEF";
    std::string s;
    // Unsigned, so that a byte above 7F still shifts down to an index between 0 and 15.
    for (unsigned char c : text) {
        s += digits[c >> 4];
        s += digits[c & 15];
    }
    return s + Zeros(chars - static_cast<int>(s.size()));
}

void ExpectSharpGeometry(const tEcrSharp& model, const TSharpGeometry& expected) {
    EXPECT_EQ(model.MfgName(), "Sharp");
    EXPECT_EQ(model.ModelName(), expected.modelName);
    EXPECT_EQ(model.BlkMaxBytes(), expected.blkMaxBytes);
    EXPECT_EQ(model.PtrnStrLen(), expected.ptrnStrLen);
    EXPECT_EQ(model.RamFlByteSz(), expected.ramFlByteSz);
    EXPECT_EQ(model.RAMFileExtraBytes(), expected.ramFileExtraBytes);
    EXPECT_EQ(model.GetNumOfHeaderBytes(), expected.headerBytes);
    EXPECT_EQ(model.GetFileAllocPrgName(), expected.fileAllocPrg);
}

void ExpectChosenAsItIs(tEcr& model, TClassRef cls) {
    tEcrSharp sharp;
    const std::vector<TClassRef> models = sharp.GetSubClasses();
    EXPECT_NE(std::find(models.begin(), models.end(), cls), models.end());
    // Starts null, so the comparison below holds only if GetModel itself sets it.
    tEcr* chosen = nullptr;
    model.GetModel(chosen);
    EXPECT_EQ(chosen, &model);
    EXPECT_EQ(model.GetSubClasses(), std::vector<TClassRef>{cls});
}

void SharpModelTest::SetUp() {
    EngineTest::SetUp();
    RegisterModel();
    RegisterMachineUnit();
    RegisterSharpAllPolls();
    machine.MachineId = "REG1";
    machine.MachineNumber = 1;
    // Comes last: NewEcr builds the model once its classes and the units are registered.
    machine.SetEcr(NewEcr());
}

void SharpModelTest::TearDown() {
    // The machine gives up its model while the units are still registered; the base fixture, set
    // up first, goes last.
    machine.SetEcr(nullptr);
    SetAllPollsRowWriter({});
    SetEcrRptHooks({});
    FreeAllPolls();
    DoneMachineUnit();
    EngineTest::TearDown();
}

// Throws instead of answering null, so a wrong class name fails the test with that name in the
// message.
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

// A field named twice in a row keeps its later value. The cursor ends on the first row.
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

// Uses only the names in `row` and keeps their order, so the answer compares directly with the row
// that was written.
TFieldValues SharpModelTest::ReadFields(TDataSet& t, const TFieldValues& row) {
    TFieldValues read;
    for (const auto& [field, value] : row)
        read.emplace_back(field, t.FieldByName(field).AsString());
    return read;
}

void SharpModelTest::FillPairs(tEcrPrg& prg, int rows) {
    TTable& t = prg.OpenPrgTable();
    t.EmptyTable(); // a new table starts with its blank record
    // One transaction spans all the appends, so they are committed together.
    t.Database().StartTransaction();
    for (int i = 0; i < rows; ++i) {
        t.Append();
        t.FieldByName("Hi").SetAsInteger(i / 10 % 10);
        t.FieldByName("Lo").SetAsInteger(i % 10);
        t.Post();
    }
    t.Database().Commit();
}

void SharpModelTest::AddFileAllocRow(const std::string& className, int fileNumber, int tableNumber,
                                     int records, int first, int max, const std::vector<int>& widths) {
    AppendFileAllocRow(Prg(className).OpenPrgTable(), fileNumber, tableNumber, records, first, max, widths);
}

std::vector<std::string> SharpModelTest::SendBlocks(tEcrPrg& prg) {
    std::vector<std::string> blocks;
    TTable& t = prg.OpenPrgTable();
    int blkNo = 0;
    // The bound ends a send that never answers a length of 0; such a send yields 1000 blocks. The
    // block number is not advanced here: that is left to BufFromTbl.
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
        // Counted before the call, so the first block is handled with BlkCnt at 1. A block must
        // fit into tEcrBuf, as the copy checks no length.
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
        // Closes the table on a failed decode too, then passes the exception on so that a test can
        // expect it.
        t.Close();
        throw;
    }
    t.Close();
}

// Moves the cursor: afterwards the table stands at its end, and a caller that needs a record must
// position it again.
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
    // The text is built before the shared table is closed, as it reads the current record.
    std::string line = Joined(t, fields);
    t.Close();
    return line;
}

} // namespace ecr::test
