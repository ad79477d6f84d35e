/*
 * Registers the 750's report classes with the framework in a single call, pairing each class with
 * its parent.
 */
#include "models/sharp750/Sharp750Families.h"

#include "core/framework/Ecr.h"
#include "models/sharp750/EcrRptSharp750.h"

namespace ecr {

void RegisterSharp750Reports() {
    TEcrModelTable table;
    // Most classes hang directly under tEcrRptSharp750, which itself hangs under tEcrRptSharp. The
    // closed drive-thru and closed guest look-up reports name their open counterparts as parents
    // instead. Parents stand above their children in this list, an order worth keeping when a
    // report is added.
    table.rpts = {
        EcrClass<tEcrRptSharp750, tEcrRptSharp>(),
        EcrClass<tEcrRptSharp750Daily, tEcrRptSharp750>(),
        EcrClass<tEcrRptSharp750Dept, tEcrRptSharp750>(),
        EcrClass<tEcrRptSharp750DeptMrkDwn, tEcrRptSharp750>(),
        EcrClass<tEcrRptSharp750DrvThru, tEcrRptSharp750>(),
        EcrClass<tEcrRptSharp750DrvThruClsd, tEcrRptSharp750DrvThru>(),
        EcrClass<tEcrRptSharp750EmplSls, tEcrRptSharp750>(),
        EcrClass<tEcrRptSharp750EmplTim, tEcrRptSharp750>(),
        EcrClass<tEcrRptSharp750Glu, tEcrRptSharp750>(),
        EcrClass<tEcrRptSharp750GluClsd, tEcrRptSharp750Glu>(),
        EcrClass<tEcrRptSharp750Hourly, tEcrRptSharp750>(),
        EcrClass<tEcrRptSharp750HourlyGrp, tEcrRptSharp750>(),
        EcrClass<tEcrRptSharp750Ingrdnt, tEcrRptSharp750>(),
        EcrClass<tEcrRptSharp750IngrdntStck, tEcrRptSharp750>(),
        EcrClass<tEcrRptSharp750Plu, tEcrRptSharp750>(),
        EcrClass<tEcrRptSharp750PluStck, tEcrRptSharp750>(),
        EcrClass<tEcrRptSharp750Srvr, tEcrRptSharp750>(),
        EcrClass<tEcrRptSharp750SrvrTrans, tEcrRptSharp750>(),
        EcrClass<tEcrRptSharp750TLog, tEcrRptSharp750>(),
        EcrClass<tEcrRptSharp750Trans, tEcrRptSharp750>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
