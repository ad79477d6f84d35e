#pragma once
#include "core/framework/sharp/EcrSharp.h"
#include "models/sharp750/EcrSharp750.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ecr {

class tEcrFnct;

// The Sharp 3300 register model: its geometry, its link, the ROM versions a
// machine can be set to and the field maps of the query answers. A machine
// holds one of the ROM variants, never the bare model; each variant creates
// its own list of tables and reports (those of the registered classes).
class tEcrSharp3300 : public tEcrSharp {
public:
    tEcrSharp3300() = default;

    std::string ModelName() const override { return "3300"; }
    TdmCommBase* NewCommModule(QObject* owner) override;
    std::string GetRomCode() const override { return "2A"; }

    std::int16_t BlkMaxBytes() const override { return 992; }
    std::int16_t PtrnStrLen() const override { return 20; }
    std::int16_t RamFlByteSz() const override { return 4; }
    std::string GetFileAllocPrgName() const override { return "tEcrPrgSharp3300FileAlloc"; }
    int RAMFileExtraBytes() const override { return 2; }
    int GetNumOfHeaderBytes() const override { return 184; }
    // The in-line settings of "tEcrPrgSharp3300Srv"; the 750 grand totals and Z counters.
    bool ReadInlineSettings(bool& inlineSystem, int& broadcast) override;
    bool ReportInline() override;
    TReportPreReads ReportPreReads() const override;

    void GetFnclRptFields(TFnclRptFields& map) const override;
    // The hours each employee worked at each job location in one poll of the
    // "Employee Time" report, as the 750 answers them. The answer's first line
    // holds the poll day (a whole day number) on entry.
    void GetTKPoll(std::vector<std::string>& answer, const std::string& pollId) override;

protected:
    // The classes of the other field maps (SharpQueryFields.h).
    const TSharpQueryClasses* QueryClasses() const override;

public:
    // Set while a keyboard send has started the chain of dependent tables and
    // the chain has not reached "PLU Append". Never stored with the machine.
    bool SendChainActive = false;

protected:
    struct TNoLists {};
};

class tEcrSharp33001E : public tEcrSharp3300 {
public:
    tEcrSharp33001E();
    std::string RomName() const override { return "Ver.1.E"; }

protected:
    explicit tEcrSharp33001E(TNoLists) {}
};

class tEcrSharp33001F : public tEcrSharp33001E {
public:
    tEcrSharp33001F();
    std::string RomName() const override { return "Ver.1.F"; }

protected:
    explicit tEcrSharp33001F(TNoLists n) : tEcrSharp33001E(n) {}
};

class tEcrSharp33002A : public tEcrSharp33001F {
public:
    tEcrSharp33002A();
    std::string RomName() const override { return "Ver.2.A"; }
};

// The owner of a table as a 3300 descriptor (any ROM version); null for a
// table without owner or owned by another model (the 770 creates 3300 tables).
tEcrSharp3300* Sharp3300Owner(const tEcrFnct& function);

// The 142 rows of the 3300's financial code table, in order (the 750's with
// the combo meals, the hash total and the employee charges added).
const std::vector<TSharp750FnclCode>& Sharp3300FnclCodes();

// Registers the 3300 model, its ROM variants, the table and report bases and
// every 3300 table class with the object stream and the model selection.
// Idempotent; registers the 750 first, whose tables the 3300 lists.
void RegisterSharp3300();

} // namespace ecr
