#pragma once
// The environment of the Sharp base tests: a data alias on the test's data
// folder, the built table-definition library, the Sharp framework and a small
// Sharp test model, and All Polls hooks that record what a poll writes.
#include "core/framework/Globals.h"
#include "core/framework/TableScan.h"
#include "core/framework/sharp/EcrPrgSharp.h"
#include "core/framework/sharp/EcrPrgSharpFileAlloc.h"
#include "core/framework/sharp/EcrRptSharp.h"
#include "core/framework/sharp/EcrSharp.h"
#include "platform/base/Paths.h"
#include "platform/db/Session.h"
#include "platform/db/Table.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempEnv.h"

#include <memory>
#include <string>
#include <vector>

namespace ecr::test {

// "Departments" of the test model: Dept Num (2 digits), Price (6 digits in
// hundredths), Descriptor over FieldWidth[4] characters (8 by default).
class tEcrPrgSharpTestDept : public tEcrPrgSharp {
public:
    tEcrPrgSharpTestDept() { FieldWidth[4] = 8; }
    std::string PrgName() const override { return "Department"; }
    uint8_t PrgCode() const override { return 1; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// "Texts" of the test model: a RAM program (0xC5) of one text field.
class tEcrPrgSharpTestRam : public tEcrPrgSharp {
public:
    std::string PrgName() const override { return "RAM Texts"; }
    uint8_t PrgCode() const override { return 0xC5; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// "Daily" of the test model: records of Line (2 digits) and Amount (8 digits
// and a sign, hundredths); 13 characters of a data block are not records.
class tEcrRptSharpTestDaily : public tEcrRptSharp {
public:
    std::string GetRptName() const override { return "Daily"; }
    uint8_t RptCode() const override { return 1; }
    int GetRptBlkAdnlBytes() const override { return AdnlBytes; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    int AdnlBytes = 13;
};

// A Sharp model with the 750's geometry: blocks of 244, a 120-character header.
class tEcrSharpTest : public tEcrSharp {
public:
    tEcrSharpTest();
    std::string ModelName() const override { return "Test"; }
    std::int16_t BlkMaxBytes() const override { return 244; }
    int GetNumOfHeaderBytes() const override { return 120; }
};

void RegisterSharpTestModel();

// A test with the alias "SHARPTEST" on its own data folder and tables made there.
class SharpTableTest : public TempEnvTest {
protected:
    void SetUp() override {
        TempEnvTest::SetUp();
        Session().AddStandardAlias("SHARPTEST", dataDir);
    }
    // Creates the table with the given fields and returns it open.
    std::unique_ptr<TTable> create(const std::string& name, const TFieldDefs& fields) {
        auto t = std::make_unique<TTable>();
        t->SetDatabaseName("SHARPTEST");
        t->SetTableName(name);
        t->FieldDefs() = fields;
        t->CreateTable();
        t->Open();
        return t;
    }
};

class SharpFrameworkTest : public EngineTest {
protected:
    SharpFrameworkTest() { RegisterSharpTestModel(); } // before the fixtures' models are built
    void SetUp() override;
    void TearDown() override;

    // Appends a file-allocation row (widths in bytes).
    void AddFileAlloc(tEcrSharp& model, int fileNumber, int tableNumber, int records, int first, int max,
                      std::vector<int> widths);

    // What the All Polls hooks saw.
    int pollIds = 0;
    std::vector<TAllPollsRowValues> rows;
    TEcrRptHooks savedHooks;
    TAllPollsRowWriter savedWriter;
};

} // namespace ecr::test
