/*
 * Tells the shared query code which tables and reports hold a 770's PLUs, groups, employees and
 * financial totals. The first three are given as class names, which must match the registered
 * classes; the totals come from a code list copied from the 3300's.
 */
#include "models/sharp770/EcrSharp770.h"

#include "core/framework/sharp/SharpQueryFields.h"
#include "models/sharp3300/EcrSharp3300.h"

namespace ecr {

const std::vector<TSharp770FnclCode>& Sharp770FnclCodes() {
    // The 770 totals the 3300's codes, in the 3300's order.
    static const std::vector<TSharp770FnclCode> codes = [] {
        // Copied on the first call only and then kept, so the returned reference stays valid while
        // the program runs normally.
        std::vector<TSharp770FnclCode> list;
        for (const TSharp750FnclCode& row : Sharp3300FnclCodes())
            list.push_back({row.code, row.label});
        return list;
    }();
    return codes;
}

const TSharpQueryClasses* tEcrSharp770::QueryClasses() const {
    // The 770 keeps its departments in the 3300's table and report.
    static const TSharpQueryClasses classes = {
        .PluPrg = "tEcrPrgSharp770PLU",
        .PluDated = true,
        .PluRpt = "tEcrRptSharp770Plu",
        .GroupPrg = "tEcrPrgSharp3300Dept",
        .GroupRpt = "tEcrRptSharp3300Dept",
        .EmplPrg = "tEcrPrgSharp770Employee",
        .EmplJobs = 7,
        .EmplRpt = "tEcrRptSharp770EmplTim",
    };
    return &classes;
}

void tEcrSharp770::GetFnclRptFields(TFnclRptFields& map) const {
    SharpFnclRptFields(map, "tEcrRptSharp770Trans", Sharp770FnclCodes());
}

void tEcrSharp770::GetTKPoll(std::vector<std::string>& answer, const std::string& pollId) {
    GetClockedTKPoll(answer, pollId);
}

} // namespace ecr
