#include "models/sharp600/forms/Sharp600Forms.h"

#include "core/forms/QrEcrRpt.h"
#include "models/sharp600/EcrSharp600.h"
#include "models/sharp600/forms/EcrRptSharp600TransQr.h"
#include "models/sharp600/forms/Sharp600ReportOptForms.h"

namespace ecr {

void RegisterSharp600Forms() {
    RegisterSharp600();
    RegisterSharp600ReportOptForms();
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterQrEcrRptClass<TQrEcrRptSharp600Trans>("TQrEcrRptSharp600Trans");
    RegisterSharp600TablesForms();
    RegisterSharp600MoreReportsForms();
}

} // namespace ecr
