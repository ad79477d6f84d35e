/*
 * Gives the shared query code what it needs to read this register's data: the class names of its
 * PLU, department and employee tables, and a table of function codes with their labels. The code
 * table is the 750's with the 3300's own rows spliced in, and it also feeds the field map of the
 * financial report. Both tables are built on first use and then shared by every caller.
 */
#include "models/sharp3300/EcrSharp3300.h"

#include "core/framework/sharp/SharpQueryFields.h"

#include <cstring>

namespace ecr {

namespace {

constexpr TSharp750FnclCode kCombos[] = {
    {39681, "COMBO1"},  {39682, "COMBO2"},  {39683, "COMBO3"},  {39684, "COMBO4"},  {39685, "COMBO5"},
    {39686, "COMBO6"},  {39687, "COMBO7"},  {39688, "COMBO8"},  {39689, "COMBO9"},  {39690, "COMBO10"},
    {39691, "COMBO11"}, {39692, "COMBO12"}, {39693, "COMBO13"}, {39694, "COMBO14"}, {39695, "COMBO15"},
    {39696, "COMBO16"}, {39697, "COMBO17"}, {39698, "COMBO18"}, {39699, "COMBO19"}, {39700, "COMBO20"},
};
constexpr TSharp750FnclCode kHashTotal[] = {{13056, "HASH TOTAL"}};
constexpr TSharp750FnclCode kEmployeeCharges[] = {{38657, "EMPLOYEE GROSS CHARGE"},
                                                  {38913, "EMPLOYEE REFUND CHARGE"}};

} // namespace

// The list is a function-local static, so the reference stays valid for the rest of the program.
const std::vector<TSharp750FnclCode>& Sharp3300FnclCodes() {
    // The 750's rows, each group of 3300 rows after the 750 row it follows.
    static const std::vector<TSharp750FnclCode> codes = [] {
        std::vector<TSharp750FnclCode> list;
        for (const TSharp750FnclCode& row : Sharp750FnclCodes()) {
            list.push_back(row);
            // The place is found by the exact label text. The 750 row goes in first and its group
            // behind it, so NET2 is followed by COMBO1 to COMBO20. If a 750 label were reworded,
            // its group would drop out without an error.
            if (std::strcmp(row.label, "NET2") == 0)
                list.insert(list.end(), std::begin(kCombos), std::end(kCombos));
            else if (std::strcmp(row.label, "NET3 (SALES)") == 0)
                list.insert(list.end(), std::begin(kHashTotal), std::end(kHashTotal));
            else if (std::strcmp(row.label, "REFUND CHARGE8") == 0)
                list.insert(list.end(), std::begin(kEmployeeCharges), std::end(kEmployeeCharges));
        }
        return list;
    }();
    return codes;
}

// Nothing here depends on the instance, and the returned pointer outlives it.
const TSharpQueryClasses* tEcrSharp3300::QueryClasses() const {
    // The 3300's PLU table does not date its rows.
    static const TSharpQueryClasses classes = {
        .PluPrg = "tEcrPrgSharp3300PLU",
        .PluDated = false,
        .PluRpt = "tEcrRptSharp3300Plu",
        .GroupPrg = "tEcrPrgSharp3300Dept",
        .GroupRpt = "tEcrRptSharp3300Dept",
        .EmplPrg = "tEcrPrgSharp3300Employee",
        .EmplJobs = 7,
        .EmplRpt = "tEcrRptSharp3300EmplTim",
    };
    return &classes;
}

void tEcrSharp3300::GetFnclRptFields(TFnclRptFields& map) const {
    SharpFnclRptFields(map, "tEcrRptSharp3300Trans", Sharp3300FnclCodes());
}

void tEcrSharp3300::GetTKPoll(std::vector<std::string>& answer, const std::string& pollId) {
    GetClockedTKPoll(answer, pollId);
}

} // namespace ecr
