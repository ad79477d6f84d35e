#pragma once
#include "models/sharp600/EcrPrgSharp600.h"
#include "models/sharp600/EcrRptSharp600.h"
#include "models/sharp600/EcrSharp600.h"
#include "models/sharp700/Sharp700Catalogue.h"

#include <cstdint>
#include <string>
#include <vector>

namespace ecr {

// The Sharp 700 register model. It has the 600's geometry and field maps (the
// 600 file-allocation table, the 600 PLU, department and transaction classes)
// and its own financial codes; its lists are the 600's tables with the 700
// keyboard and the two graphic logos, six 750 tables and the 600 reports
// (Sharp700PrgClasses, Sharp700RptClasses). No ROM versions.
//
// Built on the 600 descriptor's code; stored and selected as a Sharp model of
// its own (its stream parent is tEcrSharp).
class tEcrSharp700 : public tEcrSharp600 {
public:
    tEcrSharp700();

    std::string ModelName() const override { return "700"; }
    // The 600's, its T-LOG reset and broadcast naming table 08.
    TRptLinkCodes RptLinkCodes() const override {
        TRptLinkCodes codes = tEcrSharp600::RptLinkCodes();
        codes.tlogResetTail = "///08/";
        codes.broadcastTail = "////08/";
        return codes;
    }
    // The 600's map with the 700's 167 financial codes.
    void GetFnclRptFields(TFnclRptFields& map) const override;
};

// The 700's financial codes: the 600's labels in the 600's order, their codes
// the 600's but at positions 115 to 131; then the six pairs the map leaves out.
// A lookup by code takes the first matching row (57344 stands at "NET3 (SALES)"
// and at "CASH+CHECK IN DRAWER").
const std::vector<TSharp600FnclCode>& Sharp700FnclCodes();
// Number of pairs the financial map hands out.
inline constexpr int kSharp700FnclCount = 167;

// The base of the 700's own tables (keyboard and the PLU tables): the 600
// base's header, blocks and receive, with the constants from the 700 catalogue
// (a class without a row answers the Sharp base's values, not the 600's).
// The file header carries the first eight width slots (all eighty for "Combo
// Meal Table") from the model's file-allocation row and never a pattern's.
class tEcrPrgSharp700 : public TSharpSpecPrg<FindSharp700PrgSpec, tEcrPrgSharp700, tEcrPrgSharp600> {
public:
    bool HasExtraFieldWidth() const final { return false; }
    std::string GetPtrnStr() const final { return {}; }
};

// The base of the 700's own reports: the 600 report base's header and records,
// with the 750-family option form, no row for the header block (every record
// appends its own), a poll row without Z counter or inline mark, and the
// framework's text decoding (0xFF stays as it is).
class tEcrRptSharp700 : public tEcrRptSharp600 {
public:
    std::string StrFromBuf(const tEcrBuf& buf, int off, int len) override;
    std::string GetOptFrmClass() const override { return "TfmEcrRptOptSharp750"; }
    void RptBufToTbl(TTable& table, const tEcrBuf& buf) override;
    // The base values ("Z Counter" 0) and the register text in "Misc Data 1" to "Misc Data 3".
    TAllPollsRowValues AllPollsValues() override;
};

// Registers the 700 model, its two bases and every 700 class with the object
// stream and the model selection (and the 600 and 750 families whose classes
// the 700 lists). Idempotent.
void RegisterSharp700();

} // namespace ecr
