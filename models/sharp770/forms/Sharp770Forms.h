#pragma once

namespace ecr {

// Registers the 770's forms: installs the duplicate-record notice (TdlgRptErr)
// as the 770 reports' hook. Idempotent; calls RegisterSharp770 first.
void RegisterSharp770Forms();

} // namespace ecr
