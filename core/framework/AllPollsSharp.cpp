/*
 * Connects Sharp reports to the table of all polls: it installs the general operations, then
 * callbacks that pass a report's collected values to WriteAllPollsRow or AddAllPollsRec.
 */
#include "core/framework/AllPollsSharp.h"

#include "core/framework/AllPolls.h"
#include "core/framework/sharp/EcrRptSharp.h"

namespace ecr {

void RegisterSharpAllPolls() {
    RegisterAllPolls();
    SetAllPollsRowWriter(
        [](tEcrRpt& report, const TAllPollsRowValues& values) { WriteAllPollsRow(report, values.Fields); },
        [](tEcrRpt& report, const TAllPollsRowValues& values) {
            return AddAllPollsRec(report, values.Fields);
        });
}

} // namespace ecr
