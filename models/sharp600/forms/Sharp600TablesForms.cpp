/*
 * Registers the 600's forms and listings through one function, which calls four registration
 * functions in turn: table forms, system forms, listings, then PLU forms.
 */
#include "models/sharp600/forms/Sharp600Forms.h"

#include "models/sharp600/forms/Sharp600Listings.h"
#include "models/sharp600/forms/Sharp600PluForms.h"
#include "models/sharp600/forms/Sharp600SystemForms.h"
#include "models/sharp600/forms/Sharp600TableForms.h"

namespace ecr {

void RegisterSharp600TablesForms() {
    RegisterSharp600TableFormClasses();
    RegisterSharp600SystemFormClasses();
    RegisterSharp600Listings();
    RegisterSharp600PluFormClasses();
}

} // namespace ecr
