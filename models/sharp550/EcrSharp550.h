#pragma once
#include "core/framework/sharp/EcrSharp.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ecr {

// The Sharp 550 register model: names, geometry, link and the field maps of
// the query answers. It holds no tables: a machine is always set to one of the
// two ROM versions, which build the same 31 tables and 8 reports.
class tEcrSharp550 : public tEcrSharp {
public:
    tEcrSharp550() = default;

    std::string ModelName() const override { return "550"; }
    // Inline when S-mode option 902 has Param 1 of 1; the broadcast by the workstation
    // unless "Broadcast" is set in the inline broadcast table.
    bool ReadInlineSettings(bool& inlineSystem, int& broadcast) override;
    bool ReportInline() override;
    // Field 1 opens with 0 and carries the report code plus 5; consolidation range 0001-9999.
    TRptLinkCodes RptLinkCodes() const override {
        TRptLinkCodes codes;
        codes.consldtSelection = "0";
        codes.codePlus5 = true;
        codes.consldtRange = "0001-9999";
        return codes;
    }
    std::string RptResetSelection(tEcrRpt& rpt) const override {
        (void)rpt;
        return "0";
    }
    TReportPreReads ReportPreReads() const override {
        return {"tEcrPrgSharp550ConsolidationGT", "tEcrPrgSharp550CurrentGT", "tEcrPrgSharp550CurrentZ"};
    }
    std::string InlinePresetClass() const override { return "tEcrPrgSharp550InlinePreset"; }
    TdmCommBase* NewCommModule(QObject* owner) override;
    std::int16_t PtrnStrLen() const override { return 4; }
    std::int16_t RamFlByteSz() const override { return 2; }

    void GetPLUPrgFields(TItemPrgFields& map) const override;
    void GetPLURptFields(TItemRptFields& map) const override;
    void GetFnclRptFields(TFnclRptFields& map) const override;
    void GetGroupPrgFields(TGroupPrgFields& map) const override;
    void GetGroupRptFields(TGroupRptFields& map) const override;
};

class tEcrSharp550RAC1E : public tEcrSharp550 {
public:
    tEcrSharp550RAC1E();
    std::string RomName() const override { return "RAC1E"; }
};

class tEcrSharp550RAC1F : public tEcrSharp550 {
public:
    tEcrSharp550RAC1F();
    std::string RomName() const override { return "RAC1F"; }
};

// One row of the 550's financial code table: a totaliser code (high byte the
// group, low byte the member) and the label an outside query receives.
struct TSharp550FnclCode {
    std::int32_t code;
    const char* label;
};
// The 83 rows, in order.
const std::vector<TSharp550FnclCode>& Sharp550FnclCodes();

// Registers the 550 model, its ROM versions and every 550 table and report
// class with the object stream and the model selection. Idempotent.
void RegisterSharp550();

} // namespace ecr
