#pragma once
#include "core/framework/sharp/EcrSharp.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ecr {

// The Sharp 600 register model: its geometry, its link, its field maps and its
// lists of tables and reports (the classes registered so far, in the order of
// Sharp600PrgClasses and Sharp600RptClasses). No ROM versions: the model
// selection ends at the 600 itself.
class tEcrSharp600 : public tEcrSharp {
public:
    tEcrSharp600();

    std::string ModelName() const override { return "600"; }
    TdmCommBase* NewCommModule(QObject* owner) override;

    std::int16_t BlkMaxBytes() const override { return 992; }
    std::int16_t PtrnStrLen() const override { return 20; }
    std::int16_t RamFlByteSz() const override { return 4; }
    std::string GetFileAllocPrgName() const override { return "tEcrPrgSharp600FileAlloc"; }
    int RAMFileExtraBytes() const override { return 2; }
    int GetNumOfHeaderBytes() const override { return 184; }
    // The in-line settings of "tEcrPrgSharp600Srv", its grand totals, Z counters and inline registers.
    bool ReadInlineSettings(bool& inlineSystem, int& broadcast) override;
    bool ReportInline() override;
    TReportPreReads ReportPreReads() const override;
    std::string InlinePresetClass() const override { return "tEcrPrgSharp600InlinePreset"; }
    // The 31-register inline system, its reset and consolidation fields (table 07).
    TRptLinkCodes RptLinkCodes() const override {
        TRptLinkCodes codes;
        codes.registers31 = true;
        codes.resetFieldsFromReport = true;
        codes.tlogResetTail = "///07/";
        codes.broadcastTail = "////07/";
        codes.consldtRange = "000000000001-999999999999";
        codes.consldtTable = "07";
        codes.consldtPluTable = "07";
        return codes;
    }
    bool RptRangeByArea(const tEcrRpt& rpt) const override {
        return rpt.RptName() == "PLU/UPC" || rpt.RptName() == "Server";
    }

    void GetPLUPrgFields(TItemPrgFields& map) const override;
    void GetPLURptFields(TItemRptFields& map) const override;
    void GetFnclRptFields(TFnclRptFields& map) const override;
    void GetGroupPrgFields(TGroupPrgFields& map) const override;
    void GetGroupRptFields(TGroupRptFields& map) const override;

protected:
    struct TNoLists {};
    // For a descendant that builds lists of its own.
    explicit tEcrSharp600(TNoLists) {}
};

// One row of the 600's financial code table: the register's totaliser code
// (high byte the kind, low byte its number) and its label.
struct TSharp600FnclCode {
    std::int32_t code;
    std::string label;
};
// The 167 rows the financial map answers, in order; a lookup by code takes the
// first matching row (57344 stands at "GRATUITY" and at "CASH+CHECK IN DRAWER").
const std::vector<TSharp600FnclCode>& Sharp600FnclCodes();

// Registers the 600 model, its programming-table and report bases and every
// 600 table and report class built so far with the object stream and the model
// selection (and the 750 family whose tables the 600 lists). Idempotent.
void RegisterSharp600();

} // namespace ecr
