/*
 * Passes the registration on to RegisterSharp750Printouts, which does its work once.
 */
#include "models/sharp750/forms/Sharp750Forms.h"
#include "models/sharp750/forms/Sharp750Printouts.h"

namespace ecr {

void RegisterSharp750PrintoutsForms() {
    RegisterSharp750Printouts();
}

} // namespace ecr
