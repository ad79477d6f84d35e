/*
 * Defines the 770's report registration as a call without effect.
 */
#include "models/sharp770/Sharp770Families.h"

namespace ecr {

void RegisterSharp770Reports() {}

} // namespace ecr
