#include "core/framework/Ecr.h"
#include "models/sharp750/EcrPrgSharp750DateTime.h"
#include "models/sharp750/EcrPrgSharp750GT.h"
#include "models/sharp750/EcrPrgSharp750SrvDm.h"
#include "models/sharp750/Sharp750Families.h"

namespace ecr {

// The date-time and inline preset tables, the grand totals and Z counters and
// the system parameters. The grand-total base is no table of its own and is
// not registered.
void RegisterSharp750System() {
    TEcrModelTable table;
    table.prgs = {EcrClass<tEcrPrgSharp750DateTime, tEcrPrgSharp750>(),
                  EcrClass<tEcrPrgSharp750InlinePreset, tEcrPrgSharp750>(),
                  EcrClass<tEcrPrgSharp750GTCurnt, tEcrPrgSharp750>(),
                  EcrClass<tEcrPrgSharp750GTCnsldt, tEcrPrgSharp750>(),
                  EcrClass<tEcrPrgSharp750ZCounts, tEcrPrgSharp750>(),
                  EcrClass<tEcrPrgSharp750Srv, tEcrPrgSharp750>()};
    RegisterEcrModels(table);
}

} // namespace ecr
