#pragma once
// The table of all polls' part in storing a report poll whole or not at all: it
// is made ready before the store's transaction, and the poll's row, marked
// unfinished when it is added, is marked complete once the rows are committed.
#include <functional>

namespace ecr {

class tEcrRpt;

struct TPollStoreHooks {
    // Opens the table of all polls for the report (before the transaction).
    std::function<void(tEcrRpt&)> Prepare;
    // Takes the mark "unfinished" off the report's poll (its PollId).
    std::function<void(tEcrRpt&)> Complete;
};
// Installs the hooks (RegisterAllPolls does); returns the previous ones.
TPollStoreHooks SetPollStoreHooks(TPollStoreHooks hooks);
const TPollStoreHooks& PollStoreHooks();

// The table of all polls' own operations behind the hooks.
void CompleteAllPollsRec(tEcrRpt& rpt);
// Whether the poll still carries the mark "unfinished".
bool IsPollUnfinished(tEcrRpt& rpt, int pollId);

} // namespace ecr
