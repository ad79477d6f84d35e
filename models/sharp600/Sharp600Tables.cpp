/*
 * Registers the bulk of the Sharp 600's programming tables, from keys and texts to departments,
 * customers and grand totals, in a single call. It has no guard against a second run; the flag in
 * RegisterSharp600 keeps it to one. Registering a class only makes it known by name, while
 * Sharp600PrgClasses decides whether a new model creates it.
 */
#include "models/sharp600/Sharp600Families.h"

#include "core/framework/Ecr.h"
#include "models/sharp600/EcrPrgSharp600Dept.h"
#include "models/sharp600/EcrPrgSharp600Dm.h"
#include "models/sharp600/EcrPrgSharp600DynUpc.h"
#include "models/sharp600/EcrPrgSharp600Keyboard.h"
#include "models/sharp600/EcrPrgSharp600Keys.h"
#include "models/sharp600/EcrPrgSharp600Preset.h"
#include "models/sharp600/EcrPrgSharp600Server.h"
#include "models/sharp600/EcrPrgSharp600Texts.h"

namespace ecr {

void RegisterSharp600Tables() {
    TEcrModelTable table;
    // Four of these are not in Sharp600PrgClasses, so a new model does not create them:
    // GraphicLogo1, GraphicLogo2, GT and ServerAppend. GT is the common ancestor of the current
    // and consolidated grand totals. A new table needs an entry here and, if models are to have
    // it, its name in that list as well. Variants name their nearest ancestor: DeptCO descends
    // from DeptAppend, which descends from Dept.
    table.prgs = {
        EcrClass<tEcrPrgSharp600AutoKey, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600CaptureJob, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600CaptureKey, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600ComboMealTbl, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600CondTbl, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600Customer, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600CustomerSls, tEcrPrgSharp600Customer>(),
        EcrClass<tEcrPrgSharp600CustomerMaintDL, tEcrPrgSharp600Customer>(),
        EcrClass<tEcrPrgSharp600Dept, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600DeptAppend, tEcrPrgSharp600Dept>(),
        EcrClass<tEcrPrgSharp600DeptCO, tEcrPrgSharp600DeptAppend>(),
        EcrClass<tEcrPrgSharp600DynUpc, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600DynUPCSale, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600DirectKey, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600GLUCode, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600GraphicLogo1, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600GraphicLogo2, tEcrPrgSharp600GraphicLogo1>(),
        EcrClass<tEcrPrgSharp600GT, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600GTCnsldt, tEcrPrgSharp600GT>(),
        EcrClass<tEcrPrgSharp600GTCurnt, tEcrPrgSharp600GT>(),
        EcrClass<tEcrPrgSharp600InlinePreset, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600Keyboard, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600KPMessage, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600LogoText, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600LnkPLUTbl, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600MixandMtchTbl, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600Negative, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600PLUMenu, tEcrPrgSharp600>(),
        EcrClass<tEcrPrgSharp600Positive, tEcrPrgSharp600>(),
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
