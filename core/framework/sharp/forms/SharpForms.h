#pragma once

namespace ecr {

// Registers the forms of the Sharp bases by class name:
// "TFrmEcrPrgSharpFileAllocQr", the file-allocation table's printout.
void RegisterSharpForms();

} // namespace ecr
