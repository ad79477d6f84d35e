#pragma once

namespace ecr {

// Registers the 600's forms (report option dialogs, the transaction printout) by class name, and the
// 600 model itself. Idempotent.
void RegisterSharp600Forms();

} // namespace ecr
