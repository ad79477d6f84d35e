#include "models/sharp600/forms/Sharp600Forms.h"

#include "models/sharp600/EcrSharp600.h"
#include "models/sharp600/forms/Sharp600ReportOptForms.h"

namespace ecr {

void RegisterSharp600Forms() {
    RegisterSharp600();
    RegisterSharp600ReportOptForms();
}

} // namespace ecr
