#include "models/sharp750/Sharp750Families.h"

namespace ecr {

void RegisterSharp750Keys() {}

} // namespace ecr
