#include "models/sharp600/forms/Sharp600Forms.h"

#include "core/forms/QrEcrRpt.h"
#include "core/framework/sharp/forms/SharpForms.h"
#include "models/sharp3300/forms/Sharp3300Forms.h"
#include "models/sharp600/EcrSharp600.h"
#include "models/sharp600/forms/EcrRptSharp600TransQr.h"
#include "models/sharp600/forms/Sharp600ReportOptForms.h"
#include "models/sharp750/forms/Sharp750Forms.h"

namespace ecr {

void RegisterSharp600Forms() {
    RegisterSharp600();
    RegisterSharp600ReportOptForms();
    static bool done = false;
    if (done)
        return;
    done = true;
    // The 750 tables the 600 creates keep their forms; the combo-meal and GLU
    // tables print with the 3300 listings; the file allocations with the Sharp one.
    RegisterSharp750Forms();
    RegisterSharp3300Forms();
    RegisterSharpForms();
    RegisterQrEcrRptClass<TQrEcrRptSharp600Trans>("TQrEcrRptSharp600Trans");
    RegisterSharp600TablesForms();
    RegisterSharp600MoreReportsForms();
}

} // namespace ecr
