/*
 * Fills the program list of a local model table with three classes, each naming tEcrPrgSharp750 as
 * its second template argument, and passes the table to RegisterEcrModels in one call.
 */
#include "core/framework/Ecr.h"
#include "models/sharp750/EcrPrgSharp750FuncKeysDm.h"
#include "models/sharp750/EcrPrgSharp750Keyboard.h"
#include "models/sharp750/EcrPrgSharp750Preset.h"
#include "models/sharp750/Sharp750Families.h"

namespace ecr {

// The preset, function-key and keyboard tables.
void RegisterSharp750Keys() {
    TEcrModelTable table;
    table.prgs = {EcrClass<tEcrPrgSharp750Preset, tEcrPrgSharp750>(),
                  EcrClass<tEcrPrgSharp750FuncKeys, tEcrPrgSharp750>(),
                  EcrClass<tEcrPrgSharp750Keyboard, tEcrPrgSharp750>()};
    RegisterEcrModels(table);
}

} // namespace ecr
