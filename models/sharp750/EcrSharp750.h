#pragma once
#include "core/framework/sharp/EcrSharp.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ecr {

// The Sharp 750 register model: its geometry, its link, the ROM versions a
// machine can be set to and the field maps of the query answers. A machine
// holds one of the ROM variants below, never the bare model; each variant
// creates its own list of tables and reports (the classes registered so far).
class tEcrSharp750 : public tEcrSharp {
public:
    tEcrSharp750() = default;

    std::string ModelName() const override { return "750"; }
    TdmCommBase* NewCommModule(QObject* owner) override;

    // 392 under tEcrSharp750RAC1A and its descendants, else 244.
    std::int16_t BlkMaxBytes() const override;
    std::int16_t PtrnStrLen() const override { return 12; }
    std::int16_t RamFlByteSz() const override { return 2; }
    std::string GetFileAllocPrgName() const override { return "tEcrPrgSharp750FileAlloc"; }
    int GetNumOfHeaderBytes() const override { return 120; }
    // The in-line settings of "tEcrPrgSharp750Srv"; the 750 grand totals and Z counters.
    bool ReadInlineSettings(bool& inlineSystem, int& broadcast) override;
    bool ReportInline() override;
    TRptLinkCodes RptLinkCodes() const override {
        TRptLinkCodes codes;
        codes.consldtRange = "000001-999999";
        return codes;
    }
    TReportPreReads ReportPreReads() const override;

    void GetFnclRptFields(TFnclRptFields& map) const override;
    // The hours each employee worked at each job location in one poll of the
    // "Employee Time" report, from its clock-in and clock-out rows. The answer's
    // first line holds the poll day (a whole day number) on entry.
    void GetTKPoll(std::vector<std::string>& answer, const std::string& pollId) override;

protected:
    // The classes of the other field maps (SharpQueryFields.h).
    const TSharpQueryClasses* QueryClasses() const override;
    struct TNoLists {};
};

class tEcrSharp750RAA1B : public tEcrSharp750 {
public:
    tEcrSharp750RAA1B();
    std::string RomName() const override { return "RAA1B"; }

protected:
    explicit tEcrSharp750RAA1B(TNoLists) {}
};

class tEcrSharp750RAC1A : public tEcrSharp750RAA1B {
public:
    tEcrSharp750RAC1A();
    std::string RomName() const override { return "RAC1A"; }

protected:
    explicit tEcrSharp750RAC1A(TNoLists n) : tEcrSharp750RAA1B(n) {}
};

class tEcrSharp750RAC1B : public tEcrSharp750RAC1A {
public:
    tEcrSharp750RAC1B();
    std::string RomName() const override { return "RAC1B"; }
};

// One row of the financial code table: the register's totaliser code and the
// label an outside query receives.
struct TSharp750FnclCode {
    std::int32_t code;
    const char* label;
};
// The 119 rows, in order; a lookup by code takes the first matching row.
const std::vector<TSharp750FnclCode>& Sharp750FnclCodes();

// Registers the 750 model, its ROM variants, the programming-table base and
// the file-allocation table with the object stream and the model selection.
// Idempotent; table and report classes register with their own families.
void RegisterSharp750();

} // namespace ecr
