/*
 * Runs RegisterSharp750 and then each family's registration, once per process.
 */
#include "models/sharp750/forms/Sharp750Forms.h"

#include "models/sharp750/EcrSharp750.h"

namespace ecr {

void RegisterSharp750Forms() {
    static bool done = false;
    if (done)
        return;
    // Set before the calls, so a call made from within them returns instead of recursing.
    done = true;
    RegisterSharp750();
    RegisterSharp750SystemForms();
    RegisterSharp750ReportsForms();
    RegisterSharp750DeptsForms();
    RegisterSharp750TextsForms();
    RegisterSharp750PluListsForms();
    RegisterSharp750KeysForms();
    RegisterSharp750PluForms();
    RegisterSharp750PrintoutsForms();
}

} // namespace ecr
