#pragma once
// The 750's text and code tables, its ingredient table and its tax table. Each
// class declares its record image and its Paradox table; the constants (code,
// name, record size, capabilities, block limit, forms) come from its row of the
// 750 catalogue.
#include "models/sharp750/EcrPrgSharp750.h"

namespace ecr {

class tEcrPrgSharp750CurrencyTxt : public tEcrPrgSharp750 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

class tEcrPrgSharp750DeptGrp : public tEcrPrgSharp750 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// "Function Num" is not in the image: a received record is numbered from its
// block, MaxRecsInBlk x (BlkCnt - 2) + its index, so the first is number 0. A
// new table holds the three records "Text1" to "Text3".
class tEcrPrgSharp750FunctionText : public tEcrPrgSharp750 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    void InitTable(TTable& table) override;
};

class tEcrPrgSharp750LogoText : public tEcrPrgSharp750 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

class tEcrPrgSharp750PLUGrp : public tEcrPrgSharp750 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

class tEcrPrgSharp750PLUHourlyGrp : public tEcrPrgSharp750 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

class tEcrPrgSharp750Mngr : public tEcrPrgSharp750 {
public:
    std::vector<std::string> SecretFields() const override { return {"Secret Code"}; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// "Number" is not in the image: MaxRecsInBlk x (BlkCnt - 2) + the record's
// index + 1, so the first SSP received is number 1.
class tEcrPrgSharp750Ssp : public tEcrPrgSharp750 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
};

class tEcrPrgSharp750ScaleTbl : public tEcrPrgSharp750 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// One record of GLU and drive-thru code ranges; the table has no key.
class tEcrPrgSharp750GLUCode : public tEcrPrgSharp750 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

class tEcrPrgSharp750JobLocTbl : public tEcrPrgSharp750 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// Ingredients. The stock travels only when the register's ingredient file
// gives field 6 a width of 8 characters; a received table whose first 31
// widths add up to 50 comes in 50-character records.
class tEcrPrgSharp750Ingrdnt : public tEcrPrgSharp750 {
public:
    static constexpr int kRecSize = 26;
    static constexpr int kRecSizeStock = 34;
    static constexpr int kRecSizeWide = 50;

    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    // The stock where the file has it: its limits also before the allocation is known.
    const TRecordLayout* HandCodedFields() const override;
    int GetPrgRecSize() const override;
    void BufFromTbl(tEcrBuf& buf, int& blkNo, int& blkLen, TDataSet& dataSet) override;
    void BufToTbl(TDataSet& dataSet, const tEcrBuf& buf) override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;

    // Whether the stock field travels (field 6 is 8 characters wide).
    bool HasStock() const { return FieldWidth[6] == 8; }

    bool Receiving = false;
};

// The register's tax tables: type, rate, cycle, lower limit, initial tax and
// 73 break points, each travelling as its increase over the one before it.
// "Number" is not in the image (numbered from the block like the SSPs).
class tEcrPrgSharp750TaxTbl : public tEcrPrgSharp750 {
public:
    static constexpr int kBreakPoints = 73;
    // Characters of a record on send and receive alike: the 178-character
    // image and unused "0" characters up to the first data block's size.
    static constexpr int kRecSize = 196;

    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    int GetPrgRecSize() const override { return kRecSize; }
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
};

// "Break Point 1" .. "Break Point 73".
std::string TaxBreakPointName(int n);

} // namespace ecr
