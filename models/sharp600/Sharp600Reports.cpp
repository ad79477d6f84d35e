/*
 * Registers the daily, hourly, hourly group and transaction reports; the hourly group must stay
 * although no new model creates it, because stored objects are read back by class.
 */
#include "models/sharp600/Sharp600Families.h"

#include "core/framework/Ecr.h"
#include "models/sharp600/EcrRptSharp600Totals.h"

namespace ecr {

void RegisterSharp600Reports() {
    TEcrModelTable table;
    table.rpts = {
        EcrClass<tEcrRptSharp600Daily, tEcrRptSharp600>(),
        EcrClass<tEcrRptSharp600Hourly, tEcrRptSharp600>(),
        EcrClass<tEcrRptSharp600HourlyGrp, tEcrRptSharp600>(),
        EcrClass<tEcrRptSharp600Trans, tEcrRptSharp600>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
