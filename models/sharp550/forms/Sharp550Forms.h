#pragma once

namespace ecr {

// Registers the 550 model (RegisterSharp550) and its forms and printouts by
// class name. Idempotent.
void RegisterSharp550Forms();

} // namespace ecr
