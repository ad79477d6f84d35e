/*
 * Registering these report forms amounts to registering the report printouts.
 */
#include "models/sharp600/forms/Sharp600Forms.h"
#include "models/sharp600/forms/Sharp600ReportPrintouts.h"

namespace ecr {

void RegisterSharp600MoreReportsForms() {
    RegisterSharp600ReportPrintouts();
}

} // namespace ecr
