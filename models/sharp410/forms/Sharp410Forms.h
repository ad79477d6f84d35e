#pragma once

namespace ecr {

// Registers the 410 and 420 models (RegisterSharp410) and their report option
// forms and printouts by class name. Idempotent.
void RegisterSharp410Forms();

} // namespace ecr
