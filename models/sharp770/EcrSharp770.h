#pragma once
#include "core/framework/sharp/EcrSharp.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ecr {

// The Sharp 770 register model. It has no ROM variants: choosing it in the
// model selection asks for nothing more. Its lists mix tables and reports of
// its own with 750 and 3300 ones, named in Sharp770Catalogue.h; classes not
// registered (yet) are left out when a model is built.
class tEcrSharp770 : public tEcrSharp {
public:
    tEcrSharp770();

    std::string ModelName() const override { return "770"; }
    TdmCommBase* NewCommModule(QObject* owner) override;

    std::int16_t BlkMaxBytes() const override { return 992; }
    std::int16_t PtrnStrLen() const override { return 20; }
    std::int16_t RamFlByteSz() const override { return 4; }
    std::string GetFileAllocPrgName() const override { return "tEcrPrgSharp770FileAlloc"; }
    int RAMFileExtraBytes() const override { return 2; }
    int GetNumOfHeaderBytes() const override { return 184; }
    // The in-line settings of the 3300's "tEcrPrgSharp3300Srv"; the 770 grand totals and Z counters.
    bool ReadInlineSettings(bool& inlineSystem, int& broadcast) override;
    bool ReportInline() override;
    TRptLinkCodes RptLinkCodes() const override {
        TRptLinkCodes codes;
        codes.consldtRange = "000001-999999";
        return codes;
    }
    // The PLU report's range opens with 0.
    bool RptRangeFromZero(const tEcrRpt& rpt) const override { return rpt.RptName() == "PLU"; }
    // The Server report's reset: 1 when no register is chosen, else 0; the job then runs stand-alone.
    std::string RptResetSelection(tEcrRpt& rpt) const override {
        if (rpt.RptName() != "Server")
            return {};
        const std::string digit = rpt.GetOpt(7) == 0 ? "1" : "0";
        rpt.SetOpt(7, 1);
        return digit;
    }
    TReportPreReads ReportPreReads() const override;

    void GetFnclRptFields(TFnclRptFields& map) const override;
    // The hours each employee worked at each job location in one poll of the
    // "Employee Time" report; the answer's first line holds the poll day (a
    // whole day number) on entry.
    void GetTKPoll(std::vector<std::string>& answer, const std::string& pollId) override;

protected:
    // The classes of the other field maps (SharpQueryFields.h).
    const TSharpQueryClasses* QueryClasses() const override;
};

// One row of the 770 financial code table: the register's totaliser code and
// the label an outside query receives.
struct TSharp770FnclCode {
    std::int32_t code;
    std::string label;
};
// The 142 rows, in order (seven codes stand twice; a lookup takes the first).
const std::vector<TSharp770FnclCode>& Sharp770FnclCodes();

// Registers the 770 model with the model selection under Sharp, its table and
// report bases and every 770 table and report class. Idempotent.
void RegisterSharp770();

} // namespace ecr
