#pragma once

namespace ecr {

// Registers the 450 model (RegisterSharp450) and its forms and printouts by
// class name. Idempotent.
void RegisterSharp450Forms();

} // namespace ecr
