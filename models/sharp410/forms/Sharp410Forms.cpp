#include "models/sharp410/forms/Sharp410Forms.h"

#include "core/forms/MntForms.h"
#include "models/sharp410/EcrSharp410.h"
#include "models/sharp410/forms/EcrRptSharp410OptFm.h"
#include "models/sharp410/forms/Sharp410Printouts.h"

namespace ecr {

void RegisterSharp410Forms() {
    static bool done = false;
    if (done)
        return;
    done = true;
    RegisterSharp410();
    RegisterMntForms(); // the base option dialog TfmEcrRptOptSharp410
    RegisterSharp410ReportOptForms();
    RegisterSharp410Printouts();
}

} // namespace ecr
