/*
 * Passes registration of the reports forms on to the report option forms' own routine.
 */
#include "models/sharp750/forms/Sharp750Forms.h"
#include "models/sharp750/forms/Sharp750ReportOptForms.h"

namespace ecr {

void RegisterSharp750ReportsForms() {
    RegisterSharp750ReportOptForms();
}

} // namespace ecr
