#include "models/sharp600/Sharp600Families.h"

namespace ecr {

void RegisterSharp600MoreReports() {}

} // namespace ecr
