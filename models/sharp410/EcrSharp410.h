#pragma once
#include "core/framework/sharp/EcrSharp.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ecr {

// The Sharp 410 register model: its geometry, its link, its tables and
// reports (the tEcrPrgSharp410... and tEcrRptSharp410... classes registered so
// far) and the field maps of the query answers. A leaf of the model selection:
// no ROM version is asked for.
class tEcrSharp410 : public tEcrSharp {
public:
    tEcrSharp410();

    std::string ModelName() const override { return "410"; }
    // A reset job lists no inline registers.
    TRptLinkCodes RptLinkCodes() const override {
        TRptLinkCodes codes;
        codes.resetListsRegisters = false;
        return codes;
    }
    // The current grand totals and Z counters read before a report.
    TReportPreReads ReportPreReads() const override {
        return {nullptr, "tEcrPrgSharp410CurrentGT", "tEcrPrgSharp410CurrentZCount"};
    }
    TdmCommBase* NewCommModule(QObject* owner) override;
    std::int16_t PtrnStrLen() const override { return 4; }
    std::int16_t RamFlByteSz() const override { return 4; }
    // Neither model has a file-allocation table: each table gives its own widths.
    std::string GetFileAllocPrgName() const override { return {}; }
    int RAMFileExtraBytes() const override { return 2; }

    void GetPLUPrgFields(TItemPrgFields& map) const override;
    void GetPLURptFields(TItemRptFields& map) const override;
    void GetFnclRptFields(TFnclRptFields& map) const override;
    void GetGroupPrgFields(TGroupPrgFields& map) const override;
    void GetGroupRptFields(TGroupRptFields& map) const override;
    // Each PLU once, with both prices: code, descriptor, "Price 1", "Price 2".
    void GetPLUList(std::vector<std::string>& answer) override;
};

// The Sharp 420: the same values as the 410, with the 420 class set (every
// 420 table and report class derives from its 410 twin).
class tEcrSharp420 : public tEcrSharp {
public:
    tEcrSharp420();

    std::string ModelName() const override { return "420"; }
    // A reset job lists no inline registers.
    TRptLinkCodes RptLinkCodes() const override {
        TRptLinkCodes codes;
        codes.resetListsRegisters = false;
        return codes;
    }
    TReportPreReads ReportPreReads() const override {
        return {nullptr, "tEcrPrgSharp420CurrentGT", "tEcrPrgSharp420CurrentZCount"};
    }
    TdmCommBase* NewCommModule(QObject* owner) override;
    std::int16_t PtrnStrLen() const override { return 4; }
    std::int16_t RamFlByteSz() const override { return 4; }
    std::string GetFileAllocPrgName() const override { return {}; }
    int RAMFileExtraBytes() const override { return 2; }

    void GetPLUPrgFields(TItemPrgFields& map) const override;
    void GetPLURptFields(TItemRptFields& map) const override;
    void GetFnclRptFields(TFnclRptFields& map) const override;
    void GetGroupPrgFields(TGroupPrgFields& map) const override;
    void GetGroupRptFields(TGroupRptFields& map) const override;
    void GetPLUList(std::vector<std::string>& answer) override;
};

// One row of the financial code table: the transaction totaliser's code and its label.
struct TSharp410FnclCode {
    std::int32_t code;
    const char* label;
};
// The 99 rows of both models, in order.
const std::vector<TSharp410FnclCode>& Sharp410FnclCodes();

// Registers the 410 and 420 models (selectable under Sharp), the table base
// and every table class with the object stream. Idempotent.
void RegisterSharp410();

} // namespace ecr
