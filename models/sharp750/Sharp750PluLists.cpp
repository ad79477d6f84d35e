#include "models/sharp750/Sharp750Families.h"

namespace ecr {

void RegisterSharp750PluLists() {}

} // namespace ecr
