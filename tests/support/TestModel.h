#pragma once
// A small register family declared the way the real models are: a model table
// lists the classes, each table declares its identity, its Paradox table and
// its record layout as data, and the framework does the rest. Not part of the product.
#include "core/framework/Ecr.h"

#include <functional>
#include <string>
#include <vector>

namespace ecr::test {

// One field of a test record layout: byte offset and length in the record, the
// base codec that carries it and the Paradox field. Money travels in hundredths.
struct TTestField {
    enum Codec { Bcd, SignedBcd, Money, Text, Date, Time, Flag } codec;
    int off;
    int len;
    const char* field;
    int bit = 0; // Flag: the bit of the byte
};

// The generic walkers over a layout, through the function's (virtual) codecs.
// Encoding errors name the field.
void DecodeRecord(tEcrFnct& f, const std::vector<TTestField>& layout, TDataSet& ds, const tEcrBuf& buf,
                  int off);
void EncodeRecord(tEcrFnct& f, const std::vector<TTestField>& layout, TDataSet& ds, tEcrBuf& buf, int off);

// A programming table whose blocks are whole records (at most MaxRecsInBlk each).
class tEcrPrgTest : public tEcrPrg {
public:
    virtual const std::vector<TTestField>& Layout() const = 0;
    int GetPrgRecSize() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    void BufFromRec(tEcrBuf& buf, TDataSet& ds, int index, int& off) override;
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& ds) override;
    void BufToTbl(TDataSet& ds, const tEcrBuf& buf) override;
    void InitTable(TTable& table) override;

    // Counts for the tests.
    int InitTableCalls = 0;
    int BufToTblCalls = 0;
};

// "Departments": Dept Num (2-byte BCD, key), Price (3-byte signed BCD hundredths),
// Descriptor (3 characters). Three records a block.
class tEcrPrgTestDept : public tEcrPrgTest {
public:
    std::string PrgName() const override { return "Departments"; }
    uint8_t PrgCode() const override { return 0x10; }
    int MaxRecsInBlk() const override { return 3; }
    int GetDfltNumRecs() const override { return 2; }
    std::string GetFormClass() const override { return "TfrmEcrPrgTestDeptGrd"; }
    TTableDef TableDefinition() const override;
    const std::vector<TTestField>& Layout() const override;
};

// "Texts": send only, left out of the send-all list; Line, Text (8), Date (mmddyy), Time.
class tEcrPrgTestText : public tEcrPrgTest {
public:
    std::string PrgName() const override { return "Texts"; }
    uint8_t PrgCode() const override { return 0x20; }
    tEcrPrgCapSet PrgCapSet() const override { return {EcrPrgSend, EcrPrgNotSendAll}; }
    int MaxRecsInBlk() const override { return 2; }
    TTableDef TableDefinition() const override;
    const std::vector<TTestField>& Layout() const override;
};

// "Daily": block 1 is the header (it adds the poll's All Polls row), every
// further block holds Line (1-byte BCD) and Amount (4-byte signed BCD hundredths) records.
class tEcrRptTestDaily : public tEcrRpt {
public:
    std::string GetRptName() const override { return "Daily"; }
    uint8_t RptCode() const override { return 1; }
    int GetPrgRecSize() const override { return 5; }
    TTableDef TableDefinition() const override;
    void RptBufToTbl(TTable& table, const tEcrBuf& buf) override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

protected:
    void SetSQLGroupList() override;
    void SetSQLFieldsList() override;
    void SetSQLSumFieldsList() override;
};

// A second report named like the first but for letter case.
class tEcrRptTestDailyCopy : public tEcrRptTestDaily {
public:
    std::string GetRptName() const override { return "DAILY"; }
};

// The family: the manufacturer "Testmaker" offers "100" (no variants) and
// "200" with the ROM versions "A" and "B"; the "200" class itself defines no
// tables (its variants do, and "A" is its ROM code).
class tEcrTestMfg : public tEcr {
public:
    tEcrTestMfg() { ++Live; }
    ~tEcrTestMfg() override { --Live; }
    std::string MfgName() const override { return "Testmaker"; }
    static inline int Live = 0; // objects of the family alive
};
class tEcrTest100 : public tEcrTestMfg {
public:
    tEcrTest100();
    std::string ModelName() const override { return "100"; }
};
class tEcrTest200 : public tEcrTestMfg {
public:
    std::string ModelName() const override { return "200"; }
    std::string GetRomCode() const override { return "A"; }
};
class tEcrTest200A : public tEcrTest200 {
public:
    tEcrTest200A();
    std::string RomName() const override { return "A"; }
};
class tEcrTest200B : public tEcrTest200A {
public:
    tEcrTest200B();
    std::string RomName() const override { return "B"; }
};

// The family's model table, and its registration (idempotent).
const TEcrModelTable& TestModelTable();
void RegisterTestModels();

// Stores the machine `id` of the model tEcrTest100 on `port` in the machine file.
void StoreTestMachine(const std::string& id, const std::string& port);

// A stand-in for the table of all polls: numbers the polls from 1 and records
// each report that asked; installed for the object's lifetime.
class FakeAllPolls {
public:
    FakeAllPolls();
    ~FakeAllPolls();
    std::vector<std::string> Added; // report class names in order
    int NextId = 1;

private:
    TEcrRptHooks previous_;
};

} // namespace ecr::test
