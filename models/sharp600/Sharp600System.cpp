/*
 * Registers the Srv parameters table, the class the model names when it reads its in-line
 * settings.
 */
#include "models/sharp600/Sharp600Families.h"

#include "core/framework/Ecr.h"
#include "models/sharp600/EcrPrgSharp600Srv.h"

namespace ecr {

void RegisterSharp600System() {
    TEcrModelTable table;
    table.prgs = {EcrClass<tEcrPrgSharp600Srv, tEcrPrgSharp600>()};
    RegisterEcrModels(table);
}

} // namespace ecr
