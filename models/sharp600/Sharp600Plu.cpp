/*
 * Registers the four PLU tables, three of them a chain in which Changes Only descends from Append
 * and Append from the full PLU table, so a change to the full table can reach all three.
 */
#include "models/sharp600/Sharp600Families.h"

#include "core/framework/Ecr.h"
#include "models/sharp600/EcrPrgSharp600Plu.h"

namespace ecr {

void RegisterSharp600Plu() {
    TEcrModelTable table;
    table.prgs = {EcrClass<tEcrPrgSharp600PLU, tEcrPrgSharp600>(),
                  EcrClass<tEcrPrgSharp600PLUAppend, tEcrPrgSharp600PLU>(),
                  EcrClass<tEcrPrgSharp600PluCO, tEcrPrgSharp600PLUAppend>(),
                  EcrClass<tEcrPrgSharp600PluSale, tEcrPrgSharp600>()};
    RegisterEcrModels(table);
}

} // namespace ecr
