/*
 * Registers fifteen further Sharp 600 reports, from customer sales to the transaction log, in one
 * table; RegisterSharp600 calls it last, after the report base they descend from is registered.
 */
#include "models/sharp600/Sharp600Families.h"

#include "core/framework/Ecr.h"
#include "models/sharp600/EcrRptSharp600Checks.h"
#include "models/sharp600/EcrRptSharp600Depts.h"
#include "models/sharp600/EcrRptSharp600Items.h"
#include "models/sharp600/EcrRptSharp600People.h"
#include "models/sharp600/EcrRptSharp600TLog.h"

namespace ecr {

void RegisterSharp600MoreReports() {
    TEcrModelTable table;
    // The second argument names the ancestor, which for some reports is another report: the
    // department groups build on the department report and the closed GLU report on the GLU one.
    // Entries are not in ancestor order, as tEcrRptSharp600DynUpc stands before
    // tEcrRptSharp600Plu.
    table.rpts = {
        EcrClass<tEcrRptSharp600CustSales, tEcrRptSharp600>(),
        EcrClass<tEcrRptSharp600CustSales1, tEcrRptSharp600CustSales>(),
        EcrClass<tEcrRptSharp600Dept, tEcrRptSharp600>(),
        EcrClass<tEcrRptSharp600DeptGrp, tEcrRptSharp600Dept>(),
        EcrClass<tEcrRptSharp600DeptMrkDwn, tEcrRptSharp600>(),
        EcrClass<tEcrRptSharp600DynUpc, tEcrRptSharp600Plu>(),
        EcrClass<tEcrRptSharp600DynUpcByDept, tEcrRptSharp600>(),
        EcrClass<tEcrRptSharp600Glu, tEcrRptSharp600>(),
        EcrClass<tEcrRptSharp600GluClsd, tEcrRptSharp600Glu>(),
        EcrClass<tEcrRptSharp600KeyCapture, tEcrRptSharp600>(),
        EcrClass<tEcrRptSharp600Plu, tEcrRptSharp600>(),
        EcrClass<tEcrRptSharp600PluByDept, tEcrRptSharp600>(),
        EcrClass<tEcrRptSharp600PluStck, tEcrRptSharp600>(),
        EcrClass<tEcrRptSharp600Srvr, tEcrRptSharp600>(),
        EcrClass<tEcrRptSharp600TLog, tEcrRptSharp600>(),
    };
    RegisterEcrModels(table);
}

} // namespace ecr
