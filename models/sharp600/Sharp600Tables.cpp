#include "models/sharp600/Sharp600Families.h"

#include "core/framework/Ecr.h"
#include "models/sharp600/EcrPrgSharp600Dept.h"
#include "models/sharp600/EcrPrgSharp600Dm.h"
#include "models/sharp600/EcrPrgSharp600DynUpc.h"
#include "models/sharp600/EcrPrgSharp600Preset.h"
#include "models/sharp600/EcrPrgSharp600Server.h"

namespace ecr {

void RegisterSharp600Tables() {
    TEcrModelTable table;
    table.prgs = {
        EcrClass<tEcrPrgSharp600Dept, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600DeptAppend, tEcrPrgSharp600Dept>(),
        EcrClass<tEcrPrgSharp600DeptCO, tEcrPrgSharp600DeptAppend>(),
        EcrClass<tEcrPrgSharp600DynUpc, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600DynUPCSale, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600GT, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600GTCnsldt, tEcrPrgSharp600GT>(),
        EcrClass<tEcrPrgSharp600GTCurnt, tEcrPrgSharp600GT>(),
        EcrClass<tEcrPrgSharp600InlinePreset, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600Preset, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600Server, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600ServerAppend, tEcrPrgSharp600Server>(),
        EcrClass<tEcrPrgSharp600Ssp, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600TaxQuantity, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600TaxTbl, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600VPText, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600ZCounts, tEcrPrgSharp600>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
