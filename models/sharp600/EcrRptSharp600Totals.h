#pragma once
#include "core/framework/sharp/SharpRptSpec.h"
#include "models/sharp600/EcrRptSharp600.h"
#include "models/sharp750/EcrRptSharp750.h"

#include <string>

namespace ecr {

// "Daily Net": one record a day, its date as the text mm/dd/yyyy. A
// stand-alone poll reads the register's own file (113), any other the
// consolidated one (121).
inline constexpr TSharpRptSpec kEcrRptSharp600DailySpec("Daily Net", kBaseCode, "70", kBase, kBase,
                                                        "TfrmEcrRptOptSharp600NoArea1NoZero",
                                                        "TQrEcrRptSharp750Daily");
class tEcrRptSharp600Daily : public TSharpRpt<tEcrRptSharp600, kEcrRptSharp600DailySpec> {
public:
    uint8_t RptCode() const override { return StandAlonePoll() ? 113 : 121; }
    std::string GetCode3() const override { return StandAlonePoll() ? "010000000000" : "001000000000"; }
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "Transactions": one record a financial totaliser, named from the 750
// function texts; the poll's first record brings the four grand totals
// (current, or consolidated on an inline system) before it.
inline constexpr TSharpRptSpec kEcrRptSharp600TransSpec("Transactions", 49, "30", kBase, kBase, kBase,
                                                        "TQrEcrRptSharp600Trans");
class tEcrRptSharp600Trans : public TSharpRpt<tEcrRptSharp600, kEcrRptSharp600TransSpec> {
public:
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
inline constexpr TSharpSqlLists kEcrRptSharp600HourlySql{
    "Period;Hour", "Period;Hour;Amount;Quantity;Guest Count", "Amount;Quantity;Guest Count"};
inline constexpr TSharpRptSpec kEcrRptSharp600HourlySpec("Hourly", 97, "60", kBase, kBase,
                                                         "TfrmEcrRptOptSharp600NoArea2",
                                                         "TQrEcrRptSharp750Hourly", 0,
                                                         &kEcrRptSharp600HourlySql);
class tEcrRptSharp600Hourly : public TSharpRpt<tEcrRptSharp600, kEcrRptSharp600HourlySpec> {
public:
    TTableDef TableDefinition() const override { return tEcrRptSharp750Hourly::HourlyTable(); }
    const TRecordLayout* RecordLayout() const override { return tEcrRptSharp750Hourly::HourlyLayout(); }
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;
};

// "Hourly Group": the hourly lines of one PLU group a header block, the group
// number being the header's first block; named from the 750 hourly groups.
// No descriptor creates it: it comes back only from stored objects.
inline constexpr TSharpRptSpec kEcrRptSharp600HourlyGrpSpec("Hourly Group", 98, kBase, kBase,
                                                            "tEcrRptSharp600HlyGp",
                                                            "TfrmEcrRptOptSharp600NoArea2",
                                                            "TQrEcrRptSharp750HourlyGrp");
class tEcrRptSharp600HourlyGrp : public TSharpRpt<tEcrRptSharp600, kEcrRptSharp600HourlyGrpSpec> {
public:
    TTableDef TableDefinition() const override;
    const TRecordLayout* RecordLayout() const override;
    void BufToRec(TDataSet& ds, const tEcrBuf& buf, int index, int& off) override;

private:
    TRptPrgTable hourlyGrp_{"tEcrPrgSharp750PLUHourlyGrp"};
};

} // namespace ecr
