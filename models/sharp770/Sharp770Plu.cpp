#include "models/sharp770/Sharp770Plu.h"

#include "core/framework/Ecr.h"
#include "models/sharp770/Sharp770Families.h"

namespace ecr {

void RegisterSharp770Plu() {}

} // namespace ecr
