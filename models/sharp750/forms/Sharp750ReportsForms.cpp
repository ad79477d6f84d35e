#include "models/sharp750/forms/Sharp750Forms.h"

namespace ecr {

void RegisterSharp750ReportsForms() {}

} // namespace ecr
