#pragma once
#include "models/sharp600/EcrRptSharp600.h"
#include "models/sharp750/EcrRptSharp750.h"

#include <string>

namespace ecr {

// "Daily Net": one record a day, its date as the text mm/dd/yyyy. A
// stand-alone poll reads the register's own file (113), any other the
// consolidated one (121).
class tEcrRptSharp600Daily : public tEcrRptSharp600 {
public:
    std::string GetRptName() const override { return "Daily Net"; }
    uint8_t RptCode() const override { return StandAlonePoll() ? 113 : 121; }
    std::string GetRjeCode() const override { return "70"; }
    std::string GetCode3() const override { return StandAlonePoll() ? "010000000000" : "001000000000"; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp600NoArea1NoZero"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750Daily"; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "Transactions": one record a financial totaliser, named from the 750
// function texts; the poll's first record brings the four grand totals
// (current, or consolidated on an inline system) before it.
class tEcrRptSharp600Trans : public tEcrRptSharp600 {
public:
    std::string GetRptName() const override { return "Transactions"; }
    uint8_t RptCode() const override { return 49; }
    std::string GetRjeCode() const override { return "30"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp600Trans"; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

private:
    // The four grand-total rows, the first in the row the base prepared; then
    // a new row for the record itself.
    void AddGrandTotals(TDataSet& ds);
    TRptPrgTable functionText_{"tEcrPrgSharp750FunctionText"};
    TRptPrgTable srv_{"tEcrPrgSharp600Srv"};
};

// "Hourly": one record a half hour of the day.
class tEcrRptSharp600Hourly : public tEcrRptSharp600 {
public:
    std::string GetRptName() const override { return "Hourly"; }
    uint8_t RptCode() const override { return 97; }
    std::string GetRjeCode() const override { return "60"; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp600NoArea2"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750Hourly"; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

protected:
    void SetSQLGroupList() override;
    void SetSQLFieldsList() override;
    void SetSQLSumFieldsList() override;
};

// "Hourly Group": the hourly lines of one PLU group a header block, the group
// number being the header's first block; named from the 750 hourly groups.
// No descriptor creates it: it comes back only from stored objects.
class tEcrRptSharp600HourlyGrp : public tEcrRptSharp600 {
public:
    std::string GetRptName() const override { return "Hourly Group"; }
    uint8_t RptCode() const override { return 98; }
    std::string TableName() const override { return "tEcrRptSharp600HlyGp"; }
    std::string GetOptFrmClass() const override { return "TfrmEcrRptOptSharp600NoArea2"; }
    std::string GetQrClass() const override { return "TQrEcrRptSharp750HourlyGrp"; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

private:
    TRptPrgTable hourlyGrp_{"tEcrPrgSharp750PLUHourlyGrp"};
};

} // namespace ecr
