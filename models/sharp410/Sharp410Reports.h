#pragma once
// The nine reports of the Sharp 410 and their 420 twins. A 420 report decodes
// as its 410 twin; the tables it reads are those of its own model (the report
// base picks the 420 classes by the report's class name).
#include "models/sharp410/EcrRptSharp410.h"

namespace ecr {

// "Daily Net": one row a day, numbered through the reading.
class tEcrRptSharp410Daily : public tEcrRptSharp410 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "Department": quantities in thousandths when the SRV parameters say so.
class tEcrRptSharp410Department : public tEcrRptSharp410 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

private:
    TSharp410PrgRef srv_{"SRVParameter"};
};

// "Department/Trans Z Out": a reset-only poll that stores only its row (in the
// 450's table) and its row of all polls.
class tEcrRptSharp410DepartmentTransZ : public tEcrRptSharp410 {
public:
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet&, const tEcrBuf&, int, int&) override {}
    void RptBufToTbl(TTable& table, const tEcrBuf& buf) override;
};

// "Hourly": one row a half hour, described in the 24-hour or the 12-hour form
// as the preset options choose.
class tEcrRptSharp410Hourly : public tEcrRptSharp410 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

private:
    TSharp410PrgRef preset_{"Preset"};
};

// "PLU": quantities in thousandths when the SRV parameters say so.
class tEcrRptSharp410PLU : public tEcrRptSharp410 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

protected:
    TSharp410PrgRef srv_{"SRVParameter"};
};

// "PLU By Dept": the PLU report again, each row with the department of its
// PLU in the PLU table (0 for a PLU the table does not hold).
class tEcrRptSharp410PLUByDept : public tEcrRptSharp410PLU {
public:
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

private:
    TSharp410PrgRef plu_{"PLU"};
};

// "Cashier": the cashiers' sections one after the other, each opened by the
// line of code 1201; names from the cashier table, line texts from the
// transaction texts.
class tEcrRptSharp410Cashier : public tEcrRptSharp410 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

protected:
    void SetSQLGroupList() override;
    void SetSQLFieldsList() override;
    void SetSQLSumFieldsList() override;

private:
    TSharp410PrgRef texts_{"TransactionText"};
    TSharp410PrgRef cashiers_{"Cashier"};
    int cashier_ = 0;
};

// "PBLU": each register record spread over 41 rows: "Number" 0 with the
// record's flags, then 8 to 47 with its labelled totals.
class tEcrRptSharp410PBLU : public tEcrRptSharp410 {
public:
    TTableDef TableDefinition() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
    // The label of total row n (8 to 47); empty for other rows.
    static std::string LineLabel(int n);

private:
    TSharp410PrgRef srv_{"SRVParameter"};
    TSharp410PrgRef cashiers_{"Cashier"};
};

// "Transaction": four rows of the current grand totals, then one row a
// totaliser, named from the programmed transaction texts or the code table.
class tEcrRptSharp410Transaction : public tEcrRptSharp410 {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

private:
    void AddGrandTotals(TDataSet& ds);
    TSharp410PrgRef texts_{"TransactionText"};
    TSharp410PrgRef grandTotals_{"CurrentGT"};
};

class tEcrRptSharp420Cashier : public tEcrRptSharp410Cashier {};
class tEcrRptSharp420Daily : public tEcrRptSharp410Daily {};
class tEcrRptSharp420Department : public tEcrRptSharp410Department {};
class tEcrRptSharp420DepartmentTransZ : public tEcrRptSharp410DepartmentTransZ {};
class tEcrRptSharp420Hourly : public tEcrRptSharp410Hourly {};
class tEcrRptSharp420PBLU : public tEcrRptSharp410PBLU {};
class tEcrRptSharp420PLU : public tEcrRptSharp410PLU {};
class tEcrRptSharp420PLUByDept : public tEcrRptSharp410PLUByDept {};
class tEcrRptSharp420Transaction : public tEcrRptSharp410Transaction {};

} // namespace ecr
