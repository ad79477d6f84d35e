#pragma once

namespace ecr {

// Lets polled Sharp reports write their row of the table of all polls: installs
// the Sharp report base's row writer (SetAllPollsRowWriter) over
// WriteAllPollsRow with AddAllPollsRec as its adder, and the reports' All Polls operations
// (RegisterAllPolls). Library core_framework_allpolls_sharp; the program calls it at start-up.
void RegisterSharpAllPolls();

} // namespace ecr
