#pragma once
#include "platform/base/DateTime.h"

namespace ecr {

class tEcrPrg;

// The moment after which a record counts as changed for a changes-only send:
// the latest of the table's own last send, the main table's last send and save,
// and the last sends of the changes-only and append tables (any may be missing).
TDateTime ChangesOnlySince(TDateTime lastSent, const tEcrPrg* main, const tEcrPrg* changesOnly,
                           const tEcrPrg* append);

} // namespace ecr
