/*
 * Keeps a running maximum from the table's own last send, so a null table pointer leaves the
 * moment as it is.
 */
#include "core/framework/PrgChanges.h"

#include "core/framework/EcrPrg.h"

#include <algorithm>

namespace ecr {

TDateTime ChangesOnlySince(TDateTime lastSent, const tEcrPrg* main, const tEcrPrg* changesOnly,
                           const tEcrPrg* append) {
    TDateTime since = lastSent;
    if (main)
        since = std::max({since, main->LastSnt(), main->LastSvd()});
    // Only sends count here, not saves.
    if (changesOnly)
        since = std::max(since, changesOnly->LastSnt());
    if (append)
        since = std::max(since, append->LastSnt());
    return since;
}

} // namespace ecr
