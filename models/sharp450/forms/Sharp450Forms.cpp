/*
 * Gathers the start-up registration of the 450 model, the shared maintenance forms and each group
 * of 450 forms and printouts behind one call. Code that looks up one of these forms by class name
 * needs that call to have run first; a local flag turns repeated calls into no-ops.
 */
#include "models/sharp450/forms/Sharp450Forms.h"

#include "core/forms/MntForms.h"
#include "models/sharp450/EcrSharp450.h"
#include "models/sharp450/forms/EcrRptSharp450OptFm.h"
#include "models/sharp450/forms/Sharp450DeptsForms.h"
#include "models/sharp450/forms/Sharp450FunctionKeyForms.h"
#include "models/sharp450/forms/Sharp450GridForms.h"
#include "models/sharp450/forms/Sharp450ItemForms.h"
#include "models/sharp450/forms/Sharp450KeyForms.h"
#include "models/sharp450/forms/Sharp450KeyboardLogoForms.h"
#include "models/sharp450/forms/Sharp450Listings.h"
#include "models/sharp450/forms/Sharp450OptionForms.h"
#include "models/sharp450/forms/Sharp450Printouts.h"
#include "models/sharp450/forms/Sharp450SaleForms.h"
#include "models/sharp450/forms/Sharp450SettingsForms.h"
#include "models/sharp450/forms/Sharp450TaxStackForms.h"

namespace ecr {

void RegisterSharp450Forms() {
    static bool done = false;
    if (done)
        return;
    // Set before the calls below, so a nested call from one of them returns at once instead of
    // registering everything a second time.
    done = true;
    RegisterSharp450();
    RegisterMntForms(); // the plain grid and "no options" dialog its tables name
    RegisterSharp450ReportOptForms();
    RegisterSharp450Printouts();
    RegisterSharp450SettingsForms();
    RegisterSharp450DeptsForms();
    RegisterSharp450GridForms();
    RegisterSharp450OptionForms();
    RegisterSharp450ItemForms();
    RegisterSharp450Listings();
    RegisterSharp450KeyForms();
    RegisterSharp450SaleForms();
    RegisterSharp450FunctionKeyForms();
    RegisterSharp450TaxStackForms();
    RegisterSharp450KeyboardLogoForms();
}

} // namespace ecr
