#pragma once
#include "core/framework/sharp/EcrSharp.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ecr {

// The Sharp 450 register model: its geometry, its link, the field maps of the
// query answers and its tables and reports (one object of every registered
// class of its lists). It has no ROM variants.
class tEcrSharp450 : public tEcrSharp {
public:
    tEcrSharp450();

    std::string ModelName() const override { return "450"; }
    // A reset job lists no inline registers.
    TRptLinkCodes RptLinkCodes() const override {
        TRptLinkCodes codes;
        codes.resetListsRegisters = false;
        return codes;
    }
    // The current grand totals and Z counters read before a report.
    TReportPreReads ReportPreReads() const override {
        return {nullptr, "tEcrPrgSharp450CurrentGT", "tEcrPrgSharp450CurrentZCount"};
    }
    TdmCommBase* NewCommModule(QObject* owner) override;

    std::int16_t PtrnStrLen() const override { return 4; }
    std::int16_t RamFlByteSz() const override { return 4; }
    int RAMFileExtraBytes() const override { return 2; }
    std::string GetFileAllocPrgName() const override { return "tEcrPrgSharp450FileAlloc"; }

    void GetPLUPrgFields(TItemPrgFields& map) const override;
    void GetUPCPrgFields(TItemPrgFields& map) const override;
    // On entry RptClass holds the report name (compared upper-cased).
    void GetPLURptFields(TItemRptFields& map) const override;
    void GetFnclRptFields(TFnclRptFields& map) const override;
    void GetGroupPrgFields(TGroupPrgFields& map) const override;
    void GetGroupRptFields(TGroupRptFields& map) const override;
    // The PLU list followed by the UPC/EAN items, the count covering both.
    void GetPLUList(std::vector<std::string>& answer) override;
    // The rows of one PLU or UPC/EAN poll (level 1 only), the report chosen by
    // the poll's "Report Name"; a poll of neither answers the count 0.
    void GetPLUPoll(std::vector<std::string>& answer, const std::string& pollId) override;
};

// One row of the 450's financial code table: the totaliser code the register
// sends in its transaction records and its label. The row's position (from 1)
// is also the key of the register's own text in the Transaction Text table.
struct TSharp450FnclCode {
    std::int32_t code;
    const char* label;
};
// The 89 rows, in order.
const std::vector<TSharp450FnclCode>& Sharp450FnclCodes();
// The position (1..89) of the first row with the code; 89 when none has it.
int Sharp450FnclPosition(std::int32_t code);

// Registers the 450 model, its bases and every table and report class of the
// model with the object stream and the model selection. Idempotent.
void RegisterSharp450();

} // namespace ecr
