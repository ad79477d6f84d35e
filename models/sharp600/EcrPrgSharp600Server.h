#pragma once
#include "models/sharp600/Sharp600TablesCatalogue.h"

namespace ecr {

// "Server": the register's sales staff, 256 characters a server (codes, drawer,
// rate, 50 GLU numbers, flags, terminal and name).
class tEcrPrgSharp600Server : public tEcrPrgSharp600Listed {
public:
    std::vector<std::string> SecretFields() const override { return {"Secret Code"}; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    // The layout, then the fixed bytes 00 00 01 00 01 99 99 99 99 at 10.
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
};

// "Server Append": the server table's file under the append command.
class tEcrPrgSharp600ServerAppend : public tEcrPrgSharp600Server {
public:
    std::string TableName() const override { return "tEcrPrgSharp600Server"; }
};

// Tables whose rows are numbered on receive by their place in the transfer.
class tEcrPrgSharp600Numbered : public tEcrPrgSharp600Listed {
public:
    // The layout, then "Number" := (block - 2) * MaxRecsInBlk + index + 1.
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
};

// "SSP": two digits a record.
class tEcrPrgSharp600Ssp : public tEcrPrgSharp600Numbered {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// "Tax Quantity Table": two digits.
class tEcrPrgSharp600TaxQuantity : public tEcrPrgSharp600Listed {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// "Tax Table": type, rate, cycle, limits and 73 break points sent as steps
// (two digits for type 2, four digits for the first 36 for type 3, closed by FF).
class tEcrPrgSharp600TaxTbl : public tEcrPrgSharp600Numbered {
public:
    static constexpr int kBreakPoints = 73;
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& dataSet, const tEcrBuf& buf, int index, int& off) override;
    void BufFromRec(tEcrBuf& buf, TDataSet& dataSet, int index, int& off) override;
    // A break point holds a step the row's type writes above the break point
    // before it (the lower limit for the first), or 0, which ends the list.
    TFieldLimits FieldLimits(const std::string& fieldName) const override;
    TFieldLimits RowFieldLimits(const std::string& fieldName, const TDataSet& row) const override;
    static std::string BreakPointField(int n) { return "Break Point " + std::to_string(n); }
};

// "VP Text": a number and 30 characters of text.
class tEcrPrgSharp600VPText : public tEcrPrgSharp600Listed {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
};

// "Z Counters": eleven four-digit counters; the 600 reports number their Z polls from them.
class tEcrPrgSharp600ZCounts : public tEcrPrgSharp600Listed {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    // One row with every counter empty.
    void InitTable(TTable& table) override;
    // The counters in the record's order.
    static const std::vector<std::string>& CounterFields();
};

} // namespace ecr
