#pragma once

namespace ecr {

// Registers the 600's forms (report option dialogs, the transaction printout) by class name, and the
// 600 model itself. Idempotent.
void RegisterSharp600Forms();

} // namespace ecr

namespace ecr {

// The forms of the families developed side by side (called by RegisterSharp600Forms).
void RegisterSharp600TablesForms();      // Sharp600TablesForms.cpp, forms/tables.cmake
void RegisterSharp600MoreReportsForms(); // Sharp600MoreReportsForms.cpp, forms/reports.cmake

} // namespace ecr
