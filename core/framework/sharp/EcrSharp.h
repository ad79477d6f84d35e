#pragma once
#include "core/framework/Ecr.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QObject;

namespace ecr {

class tEcrFnct;
struct TSharpQueryClasses;

// The register model base of every Sharp model: the manufacturer, the model
// classes of the model selection, and the block geometry the Sharp tables,
// reports and link read from the model that owns them. A model descriptor
// overrides the geometry; the base values (0) are those of a model that
// declares none.
class tEcrSharp : public tEcr {
public:
    std::string MfgName() const override { return "Sharp"; }

    // Largest number of buffer characters of one data block.
    virtual std::int16_t BlkMaxBytes() const { return 0; }
    // Length of the pattern and range texts of the report commands.
    virtual std::int16_t PtrnStrLen() const { return 0; }
    // RAM-file byte size: the last-block mark of a received RAM program is at RamFlByteSz + 7.
    virtual std::int16_t RamFlByteSz() const { return 0; }
    // Class name of the model's file-allocation table.
    virtual std::string GetFileAllocPrgName() const { return "tEcrPrgSharpFileAlloc"; }
    // Characters of a RAM program's data block ahead of its records.
    virtual int RAMFileExtraBytes() const { return 0; }
    // Length of the "/HDR1/" block that opens a program download (0: none).
    virtual int GetNumOfHeaderBytes() const { return 0; }

    // What the link reads of the model's own tables.
    // The in-line settings a send reads: whether the registers run inline and how the
    // programming is broadcast (0: by the workstation). False when the model lists no
    // table for them; a model without inline registers answers true and leaves both.
    virtual bool ReadInlineSettings(bool& inlineSystem, int& broadcast) {
        (void)inlineSystem;
        (void)broadcast;
        return true;
    }
    // Whether the registers run inline, for the model's reports (false: never).
    virtual bool ReportInline() { return false; }
    // The tables read before a report, by class name (null: none).
    struct TReportPreReads {
        const char* gtInline = nullptr;    // grand totals before a transaction report, inline
        const char* gtNotInline = nullptr; // and on a register that stands alone
        const char* zCounters = nullptr;   // Z counters before a reset report
    };
    virtual TReportPreReads ReportPreReads() const { return {}; }
    // Class name of the inline registers' identifiers.
    virtual std::string InlinePresetClass() const { return "tEcrPrgSharp750InlinePreset"; }

    // The fields of the link's report, reset, consolidation and broadcast commands that differ
    // by model; the defaults are those of a model that names none of them.
    struct TRptLinkCodes {
        // The 31-register inline system: register lists from the 31 packed register texts, an
        // inline error block of 31 registers and "01" in the status request after a report.
        bool registers31 = false;
        // Whether a reset job lists the inline registers chosen.
        bool resetListsRegisters = true;
        // The first digit of a reset job's field 1 (null: from the register selection).
        const char* resetSelection = nullptr;
        // The first digit of a consolidation's field 1.
        const char* consldtSelection = "1";
        // The report code sent plus 5: in a consolidation, and in an inline reset of chosen registers.
        bool codePlus5 = false;
        // Field 3 and 5 of a reset job come from the report (tEcrRptSharp::InlineResetFields).
        bool resetFieldsFromReport = false;
        // Appended to the T-LOG reset job.
        const char* tlogResetTail = "";
        // Ends the broadcast reset job after the table's code.
        const char* broadcastTail = "/";
        // Field 3 and 5 of a consolidation of a report other than the PLU report.
        const char* consldtRange = "";
        const char* consldtTable = "";
        // Field 5 of a consolidation of the PLU report.
        const char* consldtPluTable = "";
    };
    virtual TRptLinkCodes RptLinkCodes() const { return {}; }
    // Whether the report's range is sent by area whatever its register selection.
    virtual bool RptRangeByArea(const tEcrRpt& rpt) const {
        (void)rpt;
        return false;
    }
    // Whether the report's range pattern opens with 0 (the selection's patterns, their 1 made 0).
    virtual bool RptRangeFromZero(const tEcrRpt& rpt) const {
        (void)rpt;
        return false;
    }
    // The first digit of the report's reset job when the model chooses it (may set the report's
    // selection for the job); empty: from the register selection.
    virtual std::string RptResetSelection(tEcrRpt& rpt) const {
        (void)rpt;
        return {};
    }

    // The field maps from QueryClasses() when the model names its classes there
    // (SharpQueryFields.h), else the base model's.
    void GetPLUPrgFields(TItemPrgFields& map) const override;
    void GetPLURptFields(TItemRptFields& map) const override;
    void GetGroupPrgFields(TGroupPrgFields& map) const override;
    void GetGroupRptFields(TGroupRptFields& map) const override;
    void GetEmplPrgFields(TEmplPrgFields& map) const override;
    void GetEmplRptFields(TEmplRptFields& map) const override;

protected:
    // The classes of the shared Sharp field maps; none (the default) where the
    // model answers its maps itself.
    virtual const TSharpQueryClasses* QueryClasses() const { return nullptr; }

    // Builds the model's lists: adds one object of every registered class named,
    // in order. A name not registered (yet), abstract or of the wrong kind is skipped.
    void CreateListedFunctions(const std::vector<std::string>& prgs, const std::vector<std::string>& rpts);

    // GetTKPoll of the models whose time-keeping report holds clock rows
    // ("Time-In", "Brk-Out", "Time-Out", "Brk-In"): answer holds the poll day on
    // entry and, on return, the number of entries, then per employee and job its
    // label and its hours worked ("hh:nn", a day past 23 hours on further entries).
    void GetClockedTKPoll(std::vector<std::string>& answer, const std::string& pollId);
};

// The in-line settings from the model's system-parameter table `cls` (its first row's
// "InLine System" and "Broadcast Comm"): false when the model lists no such table.
bool ReadServerInlineSettings(const tEcr& model, const std::string& cls, bool& inlineSystem, int& broadcast);
// That table's "InLine System" alone: false when the model lists no such table.
bool ServerInline(const tEcr& model, const std::string& cls);

// The Sharp model classes the model selection offers, in order (those not
// registered yet are left out of the list).
const std::vector<std::string>& SharpModelClassNames();

// The owner of a Sharp table or report as a Sharp model; ui::EInvalidCast
// ("Invalid class typecast") when it has none or another kind.
tEcrSharp& SharpOwner(const tEcrFnct& function);

// The Sharp link data module for a model's NewCommModule. The link library
// installs the factory at start-up; until then (and for models without a link)
// there is none.
using TSharpCommFactory = std::function<TdmCommBase*(tEcrSharp& model, QObject* owner)>;
TSharpCommFactory SetSharpCommFactory(TSharpCommFactory factory); // returns the previous one
TdmCommBase* NewSharpCommModule(tEcrSharp& model, QObject* owner);

// A model that answers no link data module cannot be polled.
ECR_DECLARE_EXCEPTION(ENoCommModule, Exception);
// "The register model Sharp 460 has no link: it cannot be polled."
std::string NoCommModuleMessage(const tEcr& model);
// The model's link data module (the caller owns it); ENoCommModule with the
// message above when it has none, so a poll of such a model fails at once.
TdmCommBase* RequireCommModule(tEcr& model, QObject* owner);

// Registers tEcrSharp with its model selection, the Sharp table and report
// bases, the file-allocation table and the listed models. Idempotent.
void RegisterSharpFramework();

} // namespace ecr
