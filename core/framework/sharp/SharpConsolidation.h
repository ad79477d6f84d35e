#pragma once
// The poll a consolidated grand-totals table completes: the register's report
// of that consolidation waits in the data folder's all-polls table, marked in
// "Misc Info 2", until the totals arrive.
#include "platform/db/Table.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ecr {

// The database alias of the report tables and of all polls.
inline constexpr const char* kSharpDataDatabase = "OD_Sharp_Data";

// Looks through the newest `rowsSearched` rows of all polls for the newest one
// of `rptClass` marked `mark` in "Misc Info 2", clears the mark (so the totals
// land in one report only) and answers its poll id. Nothing when the data
// folder holds no "AllPolls.db" or no row is marked.
std::optional<std::int64_t> TakeMarkedPoll(const std::string& rptClass, int mark, int rowsSearched,
                                           TTableType type);

} // namespace ecr
