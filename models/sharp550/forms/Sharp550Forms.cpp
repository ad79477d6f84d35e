/*
 * Registers the 550 model and then its forms, printouts and listings under their class names, once
 * per process however often it is called.
 */
#include "models/sharp550/forms/Sharp550Forms.h"

#include "core/forms/MntForms.h"
#include "core/framework/sharp/forms/SharpForms.h"
#include "models/sharp550/EcrSharp550.h"
#include "models/sharp550/forms/EcrPrgSharp550KeyboardFm.h"
#include "models/sharp550/forms/EcrRptOptSharp550.h"
#include "models/sharp550/forms/Sharp550GridForms.h"
#include "models/sharp550/forms/Sharp550PrgListings.h"
#include "models/sharp550/forms/Sharp550Printouts.h"
#include "models/sharp550/forms/Sharp550RecordForms.h"
#include "models/sharp550/forms/Sharp550SmallForms.h"

namespace ecr {

void RegisterSharp550Forms() {
    static bool done = false;
    if (done)
        return;
    // Set before the calls below, so a nested call made by one of them returns at once; if one
    // throws, a later call does not run them again.
    done = true;
    RegisterSharp550();
    RegisterMntForms();   // the plain grid and "no options" dialog its tables name
    RegisterSharpForms(); // the Sharp file-allocation listing
    RegisterSharp550ReportOptForms();
    RegisterSharp550Printouts();
    RegisterSharp550GridForms();
    RegisterSharp550RecordForms();
    RegisterSharp550SmallForms();
    RegisterSharp550Listings();
    RegisterSharp550KeyboardForm();
}

} // namespace ecr
