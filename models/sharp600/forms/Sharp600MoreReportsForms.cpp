#include "models/sharp600/forms/Sharp600Forms.h"

namespace ecr {

void RegisterSharp600MoreReportsForms() {}

} // namespace ecr
