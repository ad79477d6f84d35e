#include "models/sharp600/Sharp600Families.h"

namespace ecr {

void RegisterSharp600Tables() {}

} // namespace ecr
