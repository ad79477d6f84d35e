#pragma once
#include <string>

namespace ecr {
class TTable;
}

namespace ecr::setup {

// Changes a table-level option of an open, exclusively opened Paradox table.
// Tables of this engine carry no Paradox level or block size: every table is
// already what level 7 stands for, so the restructure itself has nothing to
// change. The preconditions are checked as the engine would, the table is
// closed and opened again, and the change is answered as done.
void SetParadoxTableOption(TTable& table, const std::string& option, const std::string& value);
void SetParadoxTableLevel(TTable& table, unsigned char level);

} // namespace ecr::setup
